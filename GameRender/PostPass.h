#pragma once
// What the game's own full-screen passes share: a pass constant buffer of their own, the flip to the
// other post-effect buffer, the pass draw with the engine's full-screen vertex shader and the re-bind
// of the slot table's targets afterwards. Render worker, inside the post-effect chain.

#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
class DeviceContext;
} // namespace platform::gpu

namespace Vyxlib {
class CRenderDevice;
}

// The constant buffer a pass owns; the first member of each pass object.
struct PassConstantBuffer {
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};

// (bytes + 15) rounded down to 16; 0 on success, a failure code (and a null buffer) otherwise.
std::int32_t CreatePassConstantBuffer(PassConstantBuffer& pass, std::uint32_t bytes);
// The whole buffer from `data` into the pixel stage's slot `reg`; b0's shared buffer comes back at the
// next commit.
void UploadPassConstantBuffer(PassConstantBuffer& pass, std::uint32_t reg, const void* data,
                              const Vyxlib::CRenderDevice& device);
void ReleasePassConstantBuffer(PassConstantBuffer& pass);

// Flips the post-effect index and begins the buffer it now names.
void BeginNextPostEffectBuffer(platform::gpu::DeviceContext* context);
void ReapplyRenderTargets();
// A full-screen pass of the pixel shader `pixelTag` into the bound target; `clearTextures` empties
// pixel-shader slots 0 to 2 afterwards.
void DrawPostPass(void* ignored, std::uint32_t pixelTag, bool clearTextures, Vyxlib::CRenderDevice* device);
void CopyFloat4(float* destination, const float* source);
