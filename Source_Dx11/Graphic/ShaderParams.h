#pragma once
// The shader constants: eight parameter groups, each mirroring one constant buffer that every engine
// and model shader declares under the same name and register. Writers store values and mark their
// group dirty; CommitShaderParams uploads exactly the dirty groups.
//
// Two copies of the six plain groups exist. The draw side (render worker) is what the free functions
// below write and what the commit uploads; its dirty word is ShaderDirtyWord. The update worker writes
// its own copy (GetUpdateShaderParams: the game clock, scene looks) and SyncShaderParams, in the sync
// walk, moves what it wrote across. So the commit's reset of the dirty word never races an update-side
// write and no bit is lost.
//
// Matrices are stored and uploaded as rows (row vectors, translation in row 3); the shaders declare
// their blocks row_major and multiply v * M, so nothing is transposed on the way.

#include "Source_Dx11/System/Matrix44.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
class Device;
} // namespace platform::gpu

namespace Vyxlib {
class CRenderDevice;
}

// Bit n set: group n changed since the last commit. Draw side only (and the main thread while no
// frame is drawn).
extern std::uint32_t ShaderDirtyWord;

inline constexpr std::uint32_t kShaderGroupConstants = 0;
inline constexpr std::uint32_t kShaderGroupBones = 1;
inline constexpr std::uint32_t kShaderGroupShadow = 2;
inline constexpr std::uint32_t kShaderGroupOutline = 3;
inline constexpr std::uint32_t kShaderGroupParam = 4;
inline constexpr std::uint32_t kShaderGroupColor = 5;
inline constexpr std::uint32_t kShaderGroupBlur = 6;
inline constexpr std::uint32_t kShaderGroupBonesPre = 7;
inline constexpr std::uint32_t kShaderGroupCount = 8;

inline constexpr std::uint32_t kMaterialParamCount = 32;
inline constexpr std::uint32_t kMaterialParamAlphaIndex = 19;
inline constexpr std::uint32_t kMaxBoneMatrices = 256;

// "Constants", b0.
struct ShaderGroupConstants {
    Matrix44 m_ViewProjectMatrix;
    Matrix44 m_ViewMatrix;
    Matrix44 m_ProjectMatrix;
    Vector4 m_EyePos;
    Vector4 m_EyeDirection;
    Vector4 m_CameraParam;
};

// "Shadow", b2.
struct ShaderGroupShadow {
    Matrix44 m_ShadowMatrix;
    Matrix44 m_ShadowFieldMatrix;
    Matrix44 m_CascadeMatrix[4];
    Vector4 m_CascadeBorder[2];
    Vector4 m_CascadeValid;
    Vector4 m_ShadowParam;
    Vector4 m_ShadowDir;
    Vector4 m_VariantPower;
    Vector4 m_ExShadowParam[2];
    Vector4 m_ShadowCenter;
    Vector4 m_ScreenSize;
    Vector4 m_AddRimParam;
    Vector4 m_JetPackColor;
    Vector4 m_CameraBank;
};

// "Outline", b3.
struct ShaderGroupOutline {
    Vector4 m_UVOffset;
    Vector4 m_UVOffset2;
    Vector4 m_UVScale;
    Vector4 m_UVScale2;
    Vector4 m_OutlineColor;
    Vector4 m_OutlineParam;
    Vector4 m_RendOffset;
    Vector4 m_BendPower;
    Vector4 m_MaskParam;
    Vector4 m_ToonLightDir;
};

// "Param", b4.
struct ShaderGroupParam {
    Matrix44 m_ModelMatrix;
    Vector4 m_Param[kMaterialParamCount / 4];
    Vector4 m_AlphaParam;
};

// "Color", b5.
struct ShaderGroupColor {
    Vector4 m_ColorScale;
    Vector4 m_LightDirection;
    Vector4 m_HighLightDirection;
    Vector4 m_HighLightColor;
    Vector4 m_FieldShadowColor;
    Vector4 m_FieldColorScale;
    Vector4 m_CharaParameter;
    Vector4 m_NearFogColor;
    Vector4 m_FarFogColor;
    Vector4 m_FogParameter;
    Vector4 m_SasParameter;
    Vector4 m_CharaPosition;
    Vector4 m_RimParam;
};

// "Blur", b6.
struct ShaderGroupBlur {
    Matrix44 m_ViewProjectMatrixPre;
    Matrix44 m_ModelMatrixPre;
    Matrix44 m_ViewMatrixPre;
    Vector4 m_SpParam;
};

// The six plain groups back to back, as one copy of the constants holds them.
struct ShaderGroups {
    ShaderGroupConstants m_Constants;
    ShaderGroupShadow m_Shadow;
    ShaderGroupOutline m_Outline;
    ShaderGroupParam m_Param;
    ShaderGroupColor m_Color;
    ShaderGroupBlur m_Blur;
};

// The GPU reads these bytes: the shaders' blocks declare the same fields at the same offsets.
static_assert(sizeof(ShaderGroupConstants) == 240);
static_assert(sizeof(ShaderGroupShadow) == 592);
static_assert(sizeof(ShaderGroupOutline) == 160);
static_assert(sizeof(ShaderGroupParam) == 208);
static_assert(sizeof(ShaderGroupColor) == 208);
static_assert(sizeof(ShaderGroupBlur) == 208);
static_assert(offsetof(ShaderGroupConstants, m_CameraParam) == 224);
static_assert(offsetof(ShaderGroupShadow, m_CascadeBorder) == 384);
static_assert(offsetof(ShaderGroupShadow, m_ExShadowParam) == 480);
static_assert(offsetof(ShaderGroupShadow, m_ScreenSize) == 528);
static_assert(offsetof(ShaderGroupShadow, m_CameraBank) == 576);
static_assert(offsetof(ShaderGroupOutline, m_ToonLightDir) == 144);
static_assert(offsetof(ShaderGroupParam, m_AlphaParam) == 192);
static_assert(offsetof(ShaderGroupColor, m_SasParameter) == 160);
static_assert(offsetof(ShaderGroupBlur, m_SpParam) == 192);

template <typename Group> inline constexpr std::uint32_t kShaderGroupBitOf = 0;
template <> inline constexpr std::uint32_t kShaderGroupBitOf<ShaderGroupShadow> = kShaderGroupShadow;
template <> inline constexpr std::uint32_t kShaderGroupBitOf<ShaderGroupOutline> = kShaderGroupOutline;
template <> inline constexpr std::uint32_t kShaderGroupBitOf<ShaderGroupParam> = kShaderGroupParam;
template <> inline constexpr std::uint32_t kShaderGroupBitOf<ShaderGroupColor> = kShaderGroupColor;
template <> inline constexpr std::uint32_t kShaderGroupBitOf<ShaderGroupBlur> = kShaderGroupBlur;

// Equal within FLT_MIN, component by component.
bool IsSameVector(const Vector4& a, const Vector4& b);
bool IsSameMatrix(const Matrix44& a, const Matrix44& b);

// One copy of the six plain groups with its dirty word. Every store records which 16-byte vectors it
// touched, so a hand-over moves exactly those and leaves the receiver's other fields alone.
class CShaderParamSet {
public:
    // dirtyWord: the word this copy marks (null: a word of its own).
    explicit CShaderParamSet(std::uint32_t* dirtyWord = nullptr);
    CShaderParamSet(const CShaderParamSet&) = delete;
    CShaderParamSet& operator=(const CShaderParamSet&) = delete;

    // Every group at its engine-start value, except the screen size, which the device keeps. Clears
    // the record of written vectors, not the dirty word.
    void SetDefaults();

    std::uint32_t& DirtyWord() { return *m_DirtyWord; }
    void SetShaderDirty(std::uint32_t group) { *m_DirtyWord |= 1u << group; }

    const ShaderGroups& Groups() const { return m_Groups; }
    // Storage for code that writes a group directly and marks it dirty itself; the whole group counts
    // as written, so a hand-over moves all of it (and marks it).
    template <typename Group> Group& Storage() {
        Group& group = GroupOf<Group>();
        MarkWritten(&group, sizeof(Group));
        return group;
    }

    template <typename Group, typename T> const T& Get(T Group::*field) const {
        return GroupOf<Group>().*field;
    }
    template <typename Group, typename T> void Set(T Group::*field, const T& value) {
        Store(GroupOf<Group>().*field, value, kShaderGroupBitOf<Group>);
    }
    // Changes nothing, dirty bit included, when the stored value is the same.
    template <typename Group, typename T> bool SetIfChanged(T Group::*field, const T& value) {
        T& stored = GroupOf<Group>().*field;
        if (IsSame(stored, value)) {
            return false;
        }
        Store(stored, value, kShaderGroupBitOf<Group>);
        return true;
    }
    // Component 0..3 (x, y, z, w) of a vector.
    template <typename Group> void SetComponent(Vector4 Group::*field, int component, float value) {
        Vector4& stored = GroupOf<Group>().*field;
        Vector4 v = stored;
        ComponentOf(v, component) = value;
        Store(stored, v, kShaderGroupBitOf<Group>);
    }
    // Entry index of an array field; an index past the end is refused with a log line.
    template <typename Group, typename T, std::size_t N>
    bool SetAt(T (Group::*field)[N], std::size_t index, const T& value) {
        if (!CheckIndex(index, N, "CShaderParamSet::SetAt")) {
            return false;
        }
        Store((GroupOf<Group>().*field)[index], value, kShaderGroupBitOf<Group>);
        return true;
    }

    // (w, h, 1/w, 1/h) into m_ScreenSize.
    void SetScreenSizeParam(float width, float height);
    // cos and sin of the camera's bank angle into x and y of m_CameraBank.
    void SetShaderSinCos(float angle);
    // Component i of m_CascadeValid is 1 for i < count, else 0.
    void SetCascadeCount(int count);
    // Near and far border of cascade index (0..3).
    bool SetCascadeBorder(int index, float nearBorder, float farBorder);
    // m_SpParam: x = 1/v; z = 1/v; y = v; w = 1 or 0.
    void SetSpParamX(float value);
    void SetSpParamZ(float value);
    void SetSpParamY(float value);
    void SetSpParamFlag(bool on);
    // Switch 0..2: x, y, z of m_ExShadowParam[0]; switch 3: x of m_ExShadowParam[1]. Set to 1 only
    // from below 1, cleared only from above 0; nothing is marked when nothing changes.
    bool SetExShadowSwitch(int which, bool on);
    // w of m_ExShadowParam[0], compared first.
    void SetExShadowParamW(float value);
    void SetToonLightFlag(bool on);
    bool IsToonLightOn() const { return m_Groups.m_Outline.m_ToonLightDir.w > 0.5f; }
    // The game clock: x of m_SasParameter runs in seconds of game time.
    void AdvanceSasTime(float scaledFactor);
    // The clock for code that advances it in place (AdvanceGameClock); counts as written.
    float& GameClock();

    // Moves every vector written here since the last hand-over into `receiver` and adds this copy's
    // dirty bits (and those of the groups written) to the receiver's; then this copy forgets both and
    // takes the receiver's values, so the next frame's writers start from what the draw side holds.
    // Main thread, in the sync walk.
    void HandOverTo(CShaderParamSet& receiver);

    static float& ComponentOf(Vector4& v, int component);

private:
    static constexpr std::size_t kVectorCount = sizeof(ShaderGroups) / sizeof(Vector4);

    template <typename Group> Group& GroupOf();
    template <typename Group> const Group& GroupOf() const {
        return const_cast<CShaderParamSet*>(this)->GroupOf<Group>();
    }
    template <typename T> void Store(T& stored, const T& value, std::uint32_t group) {
        stored = value;
        MarkWritten(&stored, sizeof(T));
        SetShaderDirty(group);
    }
    static bool IsSame(const Vector4& a, const Vector4& b) { return IsSameVector(a, b); }
    static bool IsSame(const Matrix44& a, const Matrix44& b) { return IsSameMatrix(a, b); }
    static bool CheckIndex(std::size_t index, std::size_t count, const char* where);
    void MarkWritten(const void* field, std::size_t bytes);

    alignas(16) ShaderGroups m_Groups;
    std::uint64_t m_Written[(kVectorCount + 63) / 64] = {};
    std::uint32_t m_OwnDirtyWord = 0;
    std::uint32_t* m_DirtyWord;
};

template <> inline ShaderGroupConstants& CShaderParamSet::GroupOf() {
    return m_Groups.m_Constants;
}
template <> inline ShaderGroupShadow& CShaderParamSet::GroupOf() {
    return m_Groups.m_Shadow;
}
template <> inline ShaderGroupOutline& CShaderParamSet::GroupOf() {
    return m_Groups.m_Outline;
}
template <> inline ShaderGroupParam& CShaderParamSet::GroupOf() {
    return m_Groups.m_Param;
}
template <> inline ShaderGroupColor& CShaderParamSet::GroupOf() {
    return m_Groups.m_Color;
}
template <> inline ShaderGroupBlur& CShaderParamSet::GroupOf() {
    return m_Groups.m_Blur;
}

// The draw side's copy (what the functions below write and the commit uploads) and the update
// worker's copy.
CShaderParamSet& GetDrawShaderParams();
CShaderParamSet& GetUpdateShaderParams();
// Sync walk: the update side's writes of the last frame reach the draw side.
void SyncShaderParams();

// A constant buffer of bone matrices and its CPU array.
class CMatrixCBuffer {
public:
    CMatrixCBuffer(Matrix44* matrices, std::uint32_t capacity) : m_Matrices(matrices), m_Capacity(capacity) {}
    virtual ~CMatrixCBuffer();
    CMatrixCBuffer(const CMatrixCBuffer&) = delete;
    CMatrixCBuffer& operator=(const CMatrixCBuffer&) = delete;

    // The next smaller level; null for the smallest.
    virtual CMatrixCBuffer* GetNested() { return nullptr; }

    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
    Matrix44* m_Matrices;
    std::uint32_t m_Capacity;
};

// A bone level that holds its matrices and the next smaller level.
template <std::uint32_t Capacity, int Level> class CNestBuffer : public CMatrixCBuffer {
public:
    CNestBuffer() : CMatrixCBuffer(m_Array, Capacity) {
        for (Matrix44& m : m_Array) {
            m = kIdentityMatrix;
        }
    }
    CMatrixCBuffer* GetNested() override { return &m_Nested; }

private:
    Matrix44 m_Array[Capacity];
    CNestBuffer<Capacity / 2, Level - 1> m_Nested;
};

template <std::uint32_t Capacity> class CNestBuffer<Capacity, 0> : public CMatrixCBuffer {
public:
    CNestBuffer() : CMatrixCBuffer(m_Array, Capacity) {
        for (Matrix44& m : m_Array) {
            m = kIdentityMatrix;
        }
    }

private:
    Matrix44 m_Array[Capacity];
};

// Both bone chains, listed smallest level first, with the selected level and the register.
struct BoneChain {
    static constexpr std::size_t kLevelCount = 5;

    BoneChain(std::uint32_t reg, std::uint32_t group);
    bool Select(std::uint32_t count);
    bool SetMatrix(std::uint32_t index, const Matrix44& m);
    CMatrixCBuffer& Selected() { return *m_Levels[m_Selected]; }

    CNestBuffer<kMaxBoneMatrices, 4> m_Top;
    CMatrixCBuffer* m_Levels[kLevelCount] = {};
    std::size_t m_Selected = 0;
    std::uint32_t m_Register;
    std::uint32_t m_Group;
};
BoneChain& GetBoneChain();
BoneChain& GetPrevBoneChain();

// Every group, the material-parameter state and both copies back at their engine-start values, dirty
// words 0 (the first half of InitShaderParams).
void SetShaderParamDefaults();
// Sets every default, clears the dirty word, then creates the buffers; a refused buffer leaves it and
// the ones after it in the creation order absent (committing an absent buffer binds nothing).
void InitShaderParams(platform::gpu::Device& device);
void ExitShaderParams();
// Uploads the dirty groups in bit order and binds them on the render device's context; the dirty word
// ends at 0 (a render device without a context changes nothing).
void CommitShaderParams(const Vyxlib::CRenderDevice& device);
void SetShaderDirty(std::uint32_t group);
// The buffer of a plain group (null when absent, or for the bone groups, whose buffers are per level).
platform::gpu::Buffer* GetShaderGroupBuffer(std::uint32_t group);

// Compare-first setters of the draw side.
void SetShaderViewProjectMatrix(const Matrix44& m);
void SetShaderViewMatrix(const Matrix44& m);
void SetShaderProjectMatrix(const Matrix44& m);
void SetShaderEyePos(const Vector4& v);
void SetShaderEyeDirection(const Vector4& v);
void SetShaderParamXY(float x, float y);
void SetShaderParamZW(float z, float w);
void SetShaderWorldMatrix(const Matrix44& m);
void SetShaderParamVector(const Vector4& v);
void SetShaderOutlineParam(const Vector4& v);

void SetScreenSizeParam(float width, float height);
// (w, h, 1/w, 1/h).
std::array<float, 4> GetScreenSizeParam();
void SetShaderSinCos(float angle);
void SetCascadeCount(int count);
void AdvanceSasTime(float scaledFactor);
bool SetCascadeMatrix(int index, const Matrix44& m);

// The shadow setting of the options code (1 at start): only while it is 1 does the commit let the
// shadow-receiving switch (x of m_ExShadowParam[0]) through.
void SetShadowOption(std::uint32_t option);
std::uint32_t GetShadowOption();

// Storage of the draw side's groups for code that writes them directly (and marks them dirty).
ShaderGroupConstants& GetShaderConstants();
ShaderGroupShadow& GetShaderShadow();
ShaderGroupParam& GetShaderParam();
ShaderGroupBlur& GetShaderBlur();

// Material parameters: the 32 floats of m_Param. Indices outside 0..31 are refused with a log line.
float GetMaterialParam(std::uint32_t index);
void SetAlphaParam(float value);
// The same, and the material parameters no longer count as cleared.
void SetAlphaParamUncleared(float value);
void ResetMaterialParams();
// Parameter `index` (0..31; index 19 also into the alpha vector's x), marked dirty and no longer cleared.
bool SetMaterialParam(std::uint32_t index, float value);
// Ignored when 32 entries are queued.
bool QueueMaterialParam(std::uint32_t index, float value);
void ApplyMaterialParamOverrides();
void ClearMaterialParamQueue();
std::uint32_t GetMaterialParamQueueCount();
// The outline values the model draw copies into floats 26..28 of m_Param for CSBB and CSWB meshes.
void SetMeshOutlineParam(const Vector4& v);
Vector4 GetMeshOutlineParam();
void ApplyMeshOutlineParam();
// Three extra colour vectors beside the groups (index 0..2).
bool SetExtraColor(std::uint32_t index, const Vector4& v);
Vector4 GetExtraColor(std::uint32_t index);

// Bones: the smallest level that holds `count` matrices (at most 256; more is refused with a log
// line). A matrix index past the selected level is refused likewise.
bool SelectBoneLevel(std::uint32_t count);
bool SetBoneMatrix(std::uint32_t index, const Matrix44& m);
bool SelectPrevBoneLevel(std::uint32_t count);
bool SetPrevBoneMatrix(std::uint32_t index, const Matrix44& m);

// A pass's own constant buffer: whole-buffer update, then bind at the register (vertex stage; the
// pixel form binds at b0 whatever is passed; the both form to both). The forms that bind b0 mark
// group 0, so the next commit puts "Constants" back.
void UpdateConstantBuffer(platform::gpu::Buffer* buffer, std::uint32_t reg, const void* data,
                          const Vyxlib::CRenderDevice& device);
void UpdatePsConstantBuffer(platform::gpu::Buffer* buffer, std::uint32_t reg, const void* data,
                            const Vyxlib::CRenderDevice& device);
void UpdateConstantBufferBoth(platform::gpu::Buffer* buffer, std::uint32_t reg, const void* data,
                              const Vyxlib::CRenderDevice& device);
// Releases the referenced buffer and creates a new one of that size (null when refused).
bool CreateConstantBuffer(std::shared_ptr<platform::gpu::Buffer>& buffer, std::uint32_t bytes,
                          platform::gpu::Device& device);

// The 2-D screen offsets and sizes with their reciprocals (read by 2-D drawing and fonts).
struct ScreenOffsets {
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 1920.0f;
    float m_Height = 1080.0f;
    float m_InvWidth = 1.0f / 1920.0f;
    float m_InvHeight = 1.0f / 1080.0f;
};
void SetScreenOffsets(float x, float y, float width, float height);
ScreenOffsets GetScreenOffsets();
