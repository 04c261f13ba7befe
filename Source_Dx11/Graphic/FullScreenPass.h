#pragma once
// The full-screen pass every post effect draws with: a static quad over the bound target, the pass
// state and the plain copies. Render worker only, except the quad's creation and release, which run
// with the post effects' start and end on the main thread.

#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
class CRenderTarget;
class CTextureBase;
struct sTextureImage;
} // namespace Vyxlib

// False without a device or when a buffer is refused (nothing is kept then).
bool CreateScreenQuad();
void ReleaseScreenQuad();

// The source target's texture over the whole bound target, with the vertex shader of the tag.
void RenderCopy(std::uint32_t vertexTag, Vyxlib::CRenderTarget* source, Vyxlib::CRenderDevice* device);
// The same plain copy from image 0 of any texture; the depth compare becomes always.
void RenderCopyTexture(void* ignored, Vyxlib::CTextureBase* texture, Vyxlib::CRenderDevice* device);
// Binds the static quad; callers set the triangle-strip topology first.
void DrawScreenQuad(Vyxlib::CRenderDevice* device);
// The full-screen pass state: no blending, depth or stencil, no culling, and the two shaders.
void BeginFullScreenPass(std::uint32_t vertexTag, std::uint32_t pixelTag, Vyxlib::CRenderDevice* device);
// The same state without the shaders, applied.
void ApplyFullScreenPassState(Vyxlib::CRenderDevice* device);
// The source at pixel-shader slot 0 (nothing bound for null) with sampler record 0, the strip and the
// quad; then slot 0 is emptied.
void DrawFullScreenPass(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);
// The same onto a target of the source's own size: every sample falls on a texel centre, where the
// point twin of record 0 returns what the linear record does, with one fetch instead of four.
void DrawTexelPass(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);
