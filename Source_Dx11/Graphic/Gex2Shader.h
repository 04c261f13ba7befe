#pragma once
// The model material base: the vertex and pixel shaders a mesh is drawn with (resolved from the
// material registry before each use), the textures it binds by the mesh's texture references, and the
// default rasterizer, blend and depth values of a model draw. The game's materials derive from it.

#include <cstddef>
#include <cstdint>

namespace Vyxlib {

class CPsShader;
class CRenderDevice;
class CTextureBase;
class CVsShader;

// What a material reads of a model mesh: its run of consecutive texture references.
struct Gex2MeshRecord {
    std::uint16_t m_FirstTexture;
    std::uint16_t m_TextureCount;
};

// One texture reference of a model (12 bytes in the model data): the image within the model's texture
// and its kind (0, 1, 2 select pixel-shader texture slots 0, 1, 2).
struct Gex2TextureRef {
    std::uint8_t m_Head[4];
    std::uint16_t m_ImageIndex;
    std::uint8_t m_Flags;
    std::uint8_t m_Kind;
    std::uint8_t m_Tail[4];
};
static_assert(sizeof(Gex2TextureRef) == 12);
static_assert(offsetof(Gex2TextureRef, m_ImageIndex) == 4);
static_assert(offsetof(Gex2TextureRef, m_Kind) == 7);

class CGex2Shader {
public:
    CGex2Shader() = default;
    virtual ~CGex2Shader() = default;
    CGex2Shader(const CGex2Shader&) = delete;
    CGex2Shader& operator=(const CGex2Shader&) = delete;

    // Binds the shaders; with `applyStates` also sets the default rasterizer and depth values and
    // applies the render-state cache's blend, depth-stencil and rasterizer states.
    virtual void Apply(const Gex2MeshRecord* mesh, bool applyStates, const CRenderDevice& device);
    // The model's per-material upload. Mode 0 binds by kind, any other mode in order. `passOn` (the
    // model's 20-byte section-11 records) is handed on and not read here.
    virtual void BindMeshTextures(CTextureBase* texture, const Gex2MeshRecord* mesh,
                                  const Gex2TextureRef* refs, const void* passOn, std::int32_t mode,
                                  const CRenderDevice& device);
    // Input layout and vertex shader, then the pixel shader, when enabled.
    virtual void BindShaders(const CRenderDevice& device);
    // Image of each reference to slot 0, 1 or 2 by its kind; other kinds are skipped.
    virtual void BindTexturesByKind(CTextureBase* texture, const Gex2MeshRecord* mesh,
                                    const Gex2TextureRef* refs, const void* passOn,
                                    const CRenderDevice& device);
    // Image of every kind-0 reference to the slot of its position in the mesh's list.
    virtual void BindTexturesInOrder(CTextureBase* texture, const Gex2MeshRecord* mesh,
                                     const Gex2TextureRef* refs, const void* passOn,
                                     const CRenderDevice& device);
    // Back faces culled, counter-clockwise front faces.
    virtual void SetDefaultRasterizer();
    // Blend override on with blend mode 0.
    virtual void SetDefaultBlend();
    // Depth test and write on, comparison number 3.
    virtual void SetDefaultDepth();

    // The registered shaders of the key (null for a missing one).
    void SetMaterialShaders(std::uint32_t tag, std::uint32_t variant);
    void SetShaderPair(CVsShader* vs, CPsShader* ps);

    CVsShader* m_VsShader = nullptr;
    CPsShader* m_PsShader = nullptr;
    std::uint32_t m_Enabled = 0;
};

} // namespace Vyxlib
