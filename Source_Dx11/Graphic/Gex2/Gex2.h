#pragma once
// The GEX2 model: objects with their bindings (materials, meshes, skin palettes), a skeleton with
// inverse bind matrices, object and material animation tracks and one interleaved vertex stream. Set-up
// (Gex2Setup.cpp) checks the file data, copies what stays into a set-up block, converts the vertices into
// staging memory and creates the GPU buffers; from then on the model is shared read-only by its
// instances.

#include "Source_Dx11/Graphic/Gex2/Gex2Mtl.h"
#include "Source_Dx11/Graphic/Gex2Shader.h"
#include "Source_Dx11/System/Matrix44.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
class InputLayout;
} // namespace platform::gpu

namespace Vyxlib {

class CTextureBase;

inline constexpr std::uint32_t kGex2HeaderSize = 224;
inline constexpr std::uint32_t kGex2ExtendedHeaderSize = 272;
inline constexpr std::uint32_t kGex2SectionCount = 14;
inline constexpr std::uint32_t kGex2ExtendedCount = 4;
inline constexpr std::uint32_t kGex2KeyVersion = 513;

// Header flags: vertex attributes, 32-bit indices and the extended block.
enum Gex2Flag : std::uint16_t {
    kGex2Position = 0x2,
    kGex2Normal = 0x4,
    kGex2Tangent = 0x8, // tangent and binormal
    kGex2Uv0 = 0x10,
    kGex2Uv1 = 0x20,
    kGex2Uv2 = 0x40,
    kGex2Color = 0x80,
    kGex2Extra0 = 0x100,
    kGex2Extra1 = 0x200,
    kGex2Skin = 0x400, // weights and joint indices
    kGex2Index32 = 0x800,
    kGex2Extended = 0x2000,
};

enum Gex2Section : std::uint32_t {
    kGex2Objects = 0,
    kGex2StaticTransforms = 1,
    kGex2AnimTransforms = 2,
    kGex2BindingCodes = 3,
    kGex2Materials = 4,
    kGex2Tracks = 5,
    kGex2Names = 6,
    kGex2Values = 7,
    kGex2Meshes = 8,
    kGex2Indices = 9,
    kGex2Section10 = 10,
    kGex2Section11 = 11,
    kGex2TextureRefs = 12,
    kGex2Vertices = 13,
};

enum Gex2ExtendedSection : std::uint32_t {
    kGex2Palettes = 0,
    kGex2PaletteLists = 1,
    kGex2InverseBinds = 2,
    kGex2Joints = 3,
};

struct Gex2SkinPalette {
    std::int32_t m_JointCount;
    std::uint8_t m_Reserved4[4];
    // The list's offset within the palette-list block in the file; its address after set-up.
    union {
        std::uint64_t m_ListOffset;
        const std::uint8_t* m_List;
    };
};
static_assert(sizeof(Gex2SkinPalette) == 16);
static_assert(offsetof(Gex2SkinPalette, m_ListOffset) == 8);

// +23 is the scale-compensation byte: the joint does not inherit its parent's scale.
struct Gex2Joint {
    std::uint32_t m_NameHash;
    float m_Offset[3];
    std::int32_t m_Parent;
    std::uint16_t m_MotionMap; // 0xFFFF: the joint's own index
    std::uint8_t m_Reserved22;
    std::uint8_t m_ScaleCompensate;
};
static_assert(sizeof(Gex2Joint) == 24);
static_assert(offsetof(Gex2Joint, m_Parent) == 16);
static_assert(offsetof(Gex2Joint, m_MotionMap) == 20);
static_assert(offsetof(Gex2Joint, m_ScaleCompensate) == 23);

struct Gex2FileMesh {
    std::uint32_t m_TriangleCount;
    std::uint8_t m_Reserved4[4];
    std::uint64_t m_FirstTriangle;
};
static_assert(sizeof(Gex2FileMesh) == 16);

// A set-up mesh owns its index buffer (none for a mesh without triangles).
struct Gex2Mesh {
    std::shared_ptr<platform::gpu::Buffer> m_IndexBuffer;
    std::uint32_t m_IndexCount = 0;
};

enum Gex2BindingKind : std::uint32_t {
    kGex2BindNothing = 1,
    kGex2BindMaterial = 2,
    kGex2BindMesh = 3,
    kGex2BindPalette = 4,
};

struct Gex2Binding {
    std::uint32_t m_Kind;
    std::uint32_t m_Index; // the code's index
    const void* m_Address; // material, set-up mesh or skin palette; null for kind 1
    std::uint8_t m_Reserved[24];
};
static_assert(sizeof(Gex2Binding) == 40);

struct Gex2VertexStream {
    std::shared_ptr<platform::gpu::Buffer> m_Buffer; // stream 0 only
    std::uint32_t m_Format = 0;
    std::uint32_t m_Stride = 0;
    std::uint32_t m_VertexCount = 0;
    std::uint32_t m_Offset = 0;
};

// Every present section and extended block of a model's data with the sizes set-up gives them.
struct Gex2SectionInfo {
    const std::uint8_t* m_Sections[kGex2SectionCount] = {};
    std::uint32_t m_Counts[kGex2SectionCount] = {};
    const std::uint8_t* m_Extended[kGex2ExtendedCount] = {};
    std::uint32_t m_ExtendedCounts[kGex2ExtendedCount] = {};
    std::uint16_t m_Flags = 0;
    std::uint16_t m_PaletteMode = 0;
    std::uint16_t m_Version = 0;
    std::uint16_t m_FrameCount = 0;

    // Bytes of each block in the set-up block, in placement order.
    std::uint64_t m_MeshBytes = 0;
    std::uint64_t m_BindingBytes = 0;
    std::uint64_t m_ObjectBytes = 0;
    std::uint64_t m_StaticBytes = 0;
    std::uint64_t m_AnimatedBytes = 0;
    std::uint64_t m_MaterialBytes = 0;
    std::uint64_t m_NameBytes = 0;
    std::uint64_t m_TrackBytes = 0;
    std::uint64_t m_ValueBytes = 0;
    std::uint64_t m_TextureRefBytes = 0;
    std::uint64_t m_Section10Bytes = 0;
    std::uint64_t m_Section11Bytes = 0;
    std::uint64_t m_PaletteBytes = 0;
    std::uint64_t m_JointBytes = 0;
    std::uint64_t m_InverseBindBytes = 0;
    std::uint64_t m_PaletteListBytes = 0;

    std::uint64_t m_IndexBytes = 0;
    std::uint64_t m_VertexBytes = 0;
    std::uint32_t m_FileStride = 0;
    std::uint32_t m_Stride = 0;
    std::uint32_t m_BindingCount = 0;
};

// Bytes one vertex takes in the file and once converted, for a header's flags.
std::uint32_t Gex2FileStride(std::uint16_t flags);
std::uint32_t Gex2ConvertedStride(std::uint16_t flags);
// Converts `count` vertices from the file form into the drawn form (Gex2ConvertedStride bytes each).
void ConvertGex2Vertices(std::uint8_t* out, const std::uint8_t* in, std::uint32_t count, std::uint16_t flags);
// The vertex-format mask of every attribute a converted vertex of these flags holds. The converted
// vertex keeps the mask's bit order, so the mask's packed layout is the model's own.
std::uint32_t Gex2VertexMask(std::uint16_t flags);

class CRenderDevice;

class CGex2 {
public:
    static constexpr std::uint32_t kStreamSlots = 32;
    static constexpr std::uint32_t kStreamCount = 12;
    static constexpr std::uint32_t kTextureSlots = 256;
    static constexpr std::uint32_t kShaderOverrides = 8;

    CGex2();
    virtual ~CGex2();
    CGex2(const CGex2&) = delete;
    CGex2& operator=(const CGex2&) = delete;

    // Checks every offset, count and index of `size` bytes of GEX2 data (one log line for the first
    // fault) and fills the sections; false for data that does not hold together.
    [[nodiscard]] static bool GetSections(const void* data, std::uint64_t size, Gex2SectionInfo* info);
    // 0 for data GetSections refuses.
    static std::uint64_t CalcSetupSize(const void* data, std::uint64_t size);
    static std::uint64_t CalcGpuDataSize(const void* data, std::uint64_t size);
    // The same from sections GetSections filled.
    static std::uint64_t CalcSetupSize(const Gex2SectionInfo& info);
    static std::uint64_t CalcGpuDataSize(const Gex2SectionInfo& info);

    // Sets the model up from `size` bytes of data, which is only read. `setup` (CalcSetupSize bytes) and
    // `staging` (CalcGpuDataSize bytes), both 16-aligned, are taken from tracked memory when null and then
    // owned. 1 on success; 0 for refused data or a GPU buffer that cannot be created (what was made
    // stays with the model until it is destroyed).
    virtual std::int32_t Construct(const void* data, std::uint64_t size, void* setup = nullptr,
                                   void* staging = nullptr);

    // Drawing and joints (Gex2Draw.cpp), render worker unless said otherwise.
    using MaterialHook = const Gex2Material* (*)(std::uint32_t binding, void* context);
    virtual void SetUserData(void* value) { m_UserData = value; }
    virtual void* GetUserData() const { return m_UserData; }
    // Ignored when the table is full; cleared again at the end of each BeginDraw.
    virtual void AddTexture(CTextureBase* texture, std::int32_t id);
    virtual void SetTextureAnime(CTextureBase* texture, std::int32_t frames, std::int32_t first,
                                 std::int32_t offset);
    virtual void SetSkinMatrices(const Matrix44* matrices) { m_SkinMatrices = matrices; }
    virtual void SetPrevSkinMatrices(const Matrix44* matrices) { m_PrevSkinMatrices = matrices; }
    // Update worker: world matrices (into `world`, or in place in `skin`) from the local matrices picked
    // through `map` (identity for an undriven joint), then skin = inverse bind x world.
    virtual void CalcMatrices(Matrix44* skin, Matrix44* world, const Matrix44* local,
                              const std::int32_t* map) const;
    virtual void CalcMatricesDirect(Matrix44* skin, Matrix44* world, const Matrix44* motion) const;
    // Into the model's own arrays (nothing without them).
    virtual void UpdateJoints(const Matrix44* motion);
    virtual void BindJointNames(const std::uint32_t* hashes, std::int32_t count);
    virtual void UpdateOwnJoints();
    virtual void BeginDraw(const CRenderDevice& device);
    // The draw set-up every BeginDraw ends with: triangle lists from stream 0, the texture table empty.
    void BindFirstStream(const CRenderDevice& device);
    virtual void DrawObject(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjects(const CRenderDevice& device);
    virtual void DrawObjectFlipped(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjectsFlipped(const CRenderDevice& device);
    virtual void DrawObjectDepth(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjectsDepth(const CRenderDevice& device);
    virtual void DrawObjectThird(std::uint32_t i, const CRenderDevice& device);
    virtual void DrawObjectsThird(const CRenderDevice& device);
    virtual void ResetTextures(const CRenderDevice& device);
    // Number (from 1) of the entry; -1 when eight others are present.
    virtual std::int32_t RegisterShaderOverride(std::uint32_t tag, std::uint32_t variant);
    virtual bool SelectShaderTag(std::uint32_t tag);
    virtual void ClearShaderOverride() { m_SelectedOverride = 0; }
    virtual bool SelectShaderOverride(std::uint32_t tag, std::uint32_t variant);
    virtual bool SelectShaderOverrideIndex(std::int32_t n);
    virtual void SetMaterialHook(MaterialHook hook, void* context);
    virtual bool HasShaderTag(std::uint32_t tag) const;
    virtual void ReplaceShaderTag(std::uint32_t oldTag, std::uint32_t newTag);
    // kCurrentMode: the model's current mode bits.
    static constexpr std::uint32_t kCurrentMode = ~0u;
    virtual std::uint32_t GetShaderVariant(std::uint32_t tag, std::uint32_t mode) const;
    virtual void DrawMesh(const Gex2Binding& binding, const CRenderDevice& device);
    virtual void ApplySkinPalette(const Gex2Binding& binding, const CRenderDevice& device);
    virtual void ApplyMaterial(const Gex2Binding& binding, const CRenderDevice& device);
    virtual void BindMaterialTextures(const Gex2Material& material, const CRenderDevice& device);
    virtual void BindTextureAnime(const CRenderDevice& device);
    virtual void GetJointWorld(Matrix44* out, std::int32_t n) const;
    virtual void SetJointWorld(const Matrix44& world, std::int32_t n);
    virtual std::int32_t FindJointById(std::uint32_t hash) const;
    virtual std::int32_t FindJointByName(const char* name) const;

    // The n-th string of the name table (the table itself for 0; null without one).
    const char* GetName(std::uint32_t n) const;
    bool HasHRH0Material(std::uint32_t object) const;
    // A fourth character '2' becomes '0' and '3' becomes '1'; "BDS" draws as "BGS", "FRD" as "FRR".
    static std::uint32_t RemapShaderTag(std::uint32_t tag);
    void BindWaterTextures(const CRenderDevice& device);
    void BuildJointWorld(Matrix44* world, const Matrix44* motion) const;
    void BuildJointWorldMapped(Matrix44* world, const Matrix44* motion, const std::int32_t* map) const;
    void BuildSkinMatrices(Matrix44* skin, const Matrix44* world) const;
    // skin[joint] = inverse bind x world[joint].
    void BuildSkinMatrix(Matrix44* skin, const Matrix44* world, std::uint32_t joint) const;
    // out = the joint's inverse bind x world; nothing past the joints or without inverse binds.
    void CalcSkinMatrix(Matrix44* out, const Matrix44& world, std::int32_t joint) const;
    // One joint of the evaluation: `local` when it and `map` are given and the joint's map entry is a
    // joint, else identity; plus the rest offset; times the parent's matrix of `worlds` when it has one.
    void CalcJointWorld(Matrix44* out, const Matrix44* worlds, const Matrix44* local, const std::int32_t* map,
                        std::int32_t joint) const;
    bool UsesSkinPalettes() const { return m_PaletteMode != 0; }
    const platform::gpu::InputLayout* GetInputLayout() const { return m_InputLayout.get(); }

    static constexpr std::uint32_t kModeFlipped = 0x1;
    static constexpr std::uint32_t kModeDepth = 0x2;
    static constexpr std::uint32_t kModeThird = 0x4;

    std::uint32_t GetObjectCount() const { return m_ObjectCount; }
    std::uint32_t GetJointCount() const { return m_JointCount; }
    std::uint32_t GetMeshCount() const { return m_MeshCount; }
    std::uint32_t GetVertexCount() const { return m_VertexCount; }
    const Gex2Object* GetObject(std::uint32_t i) const;
    const Gex2Binding* GetBindings() const { return m_Bindings; }
    const Gex2Mesh* GetMesh(std::uint32_t i) const;
    const Gex2Joint* GetJoints() const { return m_Joints; }
    const Matrix44* GetInverseBinds() const { return m_InverseBinds; }
    const Gex2Material* GetMaterials() const { return m_Materials; }
    const Gex2VertexStream& GetStream(std::uint32_t k) const { return m_Streams[k]; }
    const CGex2ObjAnime& GetObjAnime() const { return m_ObjAnime; }
    const CGex2MatAnime& GetMatAnime() const { return m_MatAnime; }
    std::uint16_t GetFlags() const { return m_Flags; }
    std::uint16_t GetPaletteMode() const { return m_PaletteMode; }
    const std::uint8_t* GetStagingVertices() const { return m_StagingVertices; }
    // An object's model-space box and the index of the object whose name hash is `hash` (-1).
    bool GetObjectBox(std::uint32_t i, Vector4* boxMin, Vector4* boxMax) const;
    std::int32_t FindObjectByHash(std::uint32_t hash) const;

    // Fields read by the drawing, joint and instance code (in the model's field order).
    void* m_OwnedSetup = nullptr;
    void* m_OwnedStaging = nullptr;
    std::uint32_t m_VertexCount = 0;
    std::uint8_t m_HeaderCopy[40] = {};
    std::uint16_t m_Flags = 0;
    std::uint16_t m_PaletteMode = 0;
    std::uint16_t m_Version = 0;
    Gex2Mesh* m_Meshes = nullptr;
    Gex2Binding* m_Bindings = nullptr;
    Gex2Object* m_Objects = nullptr;
    Gex2StaticTransform* m_StaticTransforms = nullptr;
    Gex2AnimTransform* m_AnimTransforms = nullptr;
    Gex2Material* m_Materials = nullptr;
    Gex2Track* m_Tracks = nullptr;
    void* m_Values = nullptr;
    Gex2TextureRef* m_TextureRefs = nullptr;
    std::uint8_t* m_Section11 = nullptr;
    Gex2SkinPalette* m_Palettes = nullptr;
    Gex2Joint* m_Joints = nullptr;
    Matrix44* m_InverseBinds = nullptr;
    std::uint8_t* m_PaletteLists = nullptr;
    std::uint8_t* m_Section10 = nullptr;
    char* m_NameTable = nullptr;
    std::uint32_t m_NameBytes = 0;
    std::uint32_t m_MaterialCount = 0;
    std::uint32_t m_PaletteCount = 0;
    std::uint32_t m_BindingCount = 0;
    std::uint32_t m_DrawInstanceCount = 1;
    std::uint8_t m_FirstPass = 0;
    std::uint8_t m_Instancing = 0;
    std::uint8_t m_MaterialSkipped = 0;
    std::uint8_t m_PrevMatricesEnabled = 0;
    std::uint8_t m_WaterTexturesBound = 0;
    CGex2ObjAnime m_ObjAnime;
    CGex2MatAnime m_MatAnime;
    const Gex2Material* (*m_MaterialHook)(std::uint32_t binding, void* context) = nullptr;
    void* m_MaterialHookContext = nullptr;
    Gex2VertexStream m_Streams[kStreamSlots];
    std::uint32_t m_ObjectCount = 0;
    std::uint32_t m_JointCount = 0;
    std::uint32_t m_OverrideCount = 0;
    std::uint32_t m_SelectedOverride = 0;
    std::uint32_t m_MeshCount = 0;
    struct ShaderOverride {
        std::uint32_t m_Tag;
        std::uint32_t m_Variant;
    };
    ShaderOverride m_Overrides[kShaderOverrides] = {};
    void* m_UserData = nullptr;
    struct TextureEntry {
        CTextureBase* m_Texture;
        std::int32_t m_Id;
    };
    TextureEntry m_TextureTable[kTextureSlots];
    std::uint32_t m_TextureCount = 0;
    std::uint8_t m_TexturesAdded = 0;
    CTextureBase* m_TextureAnime = nullptr;
    std::int32_t m_TextureAnimeFrames = 0;
    std::int32_t m_TextureAnimeFirst = 0;
    std::int32_t m_TextureAnimeOffset = 0;
    Matrix44* m_OwnSkinMatrices = nullptr;
    Matrix44* m_OwnWorldMatrices = nullptr;
    Matrix44* m_OwnMotionMatrices = nullptr;
    const Matrix44* m_SkinMatrices = nullptr;
    const Matrix44* m_PrevSkinMatrices = nullptr;
    std::uint32_t m_DrawMode = 0;
    std::uint8_t m_DrawFlags[2] = {};
    // The shadow shader mode a cast's shadow and stencil passes set while they draw the model.
    std::uint32_t m_ShadowShaderMode = 1;

private:
    void ClearTextureTable();
    void UploadPalette(std::int32_t count, const std::uint8_t* list);
    const Gex2Material* PickMaterial(const Gex2Binding& binding) const;
    const std::uint8_t* m_StagingVertices = nullptr;
    // Laid out from the model's own attribute offsets, so that a shader reading fewer attributes than
    // the model holds still finds each at its place; made at the first draw.
    std::shared_ptr<platform::gpu::InputLayout> m_InputLayout;
    bool m_InputLayoutTried = false;
};

} // namespace Vyxlib
