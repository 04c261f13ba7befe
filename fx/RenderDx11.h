#pragma once
// The effect renderer: turns the particle kinds' vertex streams into draws. One dynamic vertex buffer
// of 36,864 bytes and a fixed index buffer 0..511; triangle lists of one shader and layout are merged
// up to 512 vertices, strips are drawn per call. Render worker only.

#include "Source_Dx11/System/Vector4.h"
#include "fx/EffectMath.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
class Device;
} // namespace platform::gpu

namespace Vyxlib {
class CTextureBase;
}

namespace Fx {

class fxShaderAccessorDx11;

inline constexpr std::uint32_t kMaxBatchVertices = 512;
inline constexpr std::uint32_t kVertexBufferBytes = 36864;

enum class fxTopology : std::int32_t { kNone = -1, kStrip = 0, kList = 1 };

// Packed arrays in the caller's memory: positions and normals 3 floats, colours 4, coordinates 2.
struct fxStreams {
    const float* position = nullptr;
    const float* normal = nullptr;
    const float* color0 = nullptr;
    const float* color1 = nullptr;
    const float* uv0 = nullptr;
    const float* uv1 = nullptr;

    std::uint32_t Mask() const;
    // The streams from vertex `first` on.
    fxStreams From(std::uint32_t first) const;
};

// Bytes of one vertex of a written layout; 0 for a mask outside the six.
std::uint32_t LayoutStride(std::uint32_t mask);

class fxRenderBase {
public:
    virtual ~fxRenderBase() = default;
    virtual bool Init(platform::gpu::Device* device) = 0;
    virtual void Exit() = 0;
    virtual void SetShader(const fxShaderAccessorDx11& accessor, std::uint32_t mask) = 0;
    virtual void ApplyState() = 0;
    virtual void BindTextures() = 0;
    virtual void ApplyAll() = 0;
    virtual void Flush() = 0;
    virtual void AddVertices(const fxStreams& streams, std::uint32_t count) = 0;
    virtual void SetTexture(Vyxlib::CTextureBase* texture, std::uint32_t sampler, std::int32_t slot) = 0;
    virtual void ClearTextures() = 0;
    virtual void Draw(const fxShaderAccessorDx11& accessor, fxTopology topology, const fxStreams& streams,
                      std::uint32_t count) = 0;
    virtual void Frame() {}
};

class fxRenderDx11 : public fxRenderBase {
public:
    fxRenderDx11();
    ~fxRenderDx11() override;
    bool Init(platform::gpu::Device* device) override;
    void Exit() override;
    void SetShader(const fxShaderAccessorDx11& accessor, std::uint32_t mask) override;
    void ApplyState() override;
    void BindTextures() override;
    void ApplyAll() override;
    void Flush() override;
    // More than 512 vertices are split: strips into pieces that start on an even vertex and repeat
    // the last two, lists on whole triangles.
    void AddVertices(const fxStreams& streams, std::uint32_t count) override;
    void SetTexture(Vyxlib::CTextureBase* texture, std::uint32_t sampler, std::int32_t slot) override;
    void ClearTextures() override;
    void Draw(const fxShaderAccessorDx11& accessor, fxTopology topology, const fxStreams& streams,
              std::uint32_t count) override;

    std::uint32_t Pending() const { return m_pending; }

private:
    struct TextureSlot {
        Vyxlib::CTextureBase* texture = nullptr;
        std::uint32_t sampler = 0;
    };
    void AddPiece(const fxStreams& streams, std::uint32_t count);
    bool HasProgram() const;

    TextureSlot m_slots[4];
    std::shared_ptr<platform::gpu::Buffer> m_vertices;
    std::shared_ptr<platform::gpu::Buffer> m_indices;
    std::uint32_t m_tag = 0;
    std::uint32_t m_mask = 0;
    std::uint32_t m_pending = 0;
    std::uint32_t m_stride = 0;
    fxTopology m_topology = fxTopology::kNone;
    bool m_skipping = false; // the current (tag, mask) has no program: its draws are dropped
};

// The one renderer the kinds draw through; tests may put their own in its place.
fxRenderBase& GetRenderInstance();
fxRenderDx11& GetRenderDx11();
void SetRenderInstance(fxRenderBase* renderer); // null: back to the library's own

[[nodiscard]] bool InitRender(platform::gpu::Device* device);
void ExitRender();
void FrameRender();

void DrawStrip(const fxShaderAccessorDx11& accessor, const fxStreams& streams, std::uint32_t count);
void DrawList(const fxShaderAccessorDx11& accessor, const fxStreams& streams, std::uint32_t count);
// ApplyState, SetShader, BindTextures, Flush.
void BeginLook(const fxShaderAccessorDx11& accessor, std::uint32_t mask);
// Flush, then ClearTextures.
void EndLook();
void ClearTextures();
void ClearTexturesUnless(std::uint32_t flag);

// Engine render states from look selectors.
void ApplyBlendSelector(std::uint8_t selector, std::uint8_t variant);
void ApplyCullSelector(std::uint8_t selector);
// Low nibble of an address byte: 1 or 2 clamp, 3 mirror, other wrap.
void ApplySamplerAddress(std::uint32_t slot, std::uint32_t nibble);

// The scene colour (distortion, sampler 2) and depth (soft billboards, sampler 3) textures; set once
// by the game's effect controller before any draw.
void SetScreenMap(Vyxlib::CTextureBase* texture);
void SetDepthMap(Vyxlib::CTextureBase* texture);
Vyxlib::CTextureBase* GetScreenMap();
Vyxlib::CTextureBase* GetDepthMap();

// The draws' scratch memory, made by InitRender (or on first use) and rewound per emitter draw.
CScratchArena& GetDrawArena();

} // namespace Fx
