#pragma once
// FXAA, the anti-aliasing step of the post-effect chain. Its texel sizes are constants of its
// shaders, so it has no constant buffer. Render worker only.

namespace Vyxlib {

class CRenderDevice;
class CRenderTarget;
class CColorRenderTarget;
struct sTextureImage;

class CFxaa {
public:
    virtual ~CFxaa() = default;
    // Inside dst's Begin and End when dst is given, else into the bound target; returns dst. Texture
    // slot 0's sampler is anisotropic and clamped for the pass, then back to linear, wrapped, with
    // its default anisotropy.
    virtual CColorRenderTarget* Draw(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device);
    virtual CColorRenderTarget* DrawFromTarget(CColorRenderTarget* dst, CRenderTarget* source,
                                               CRenderDevice* device);
};

CFxaa& GetFxaa();

} // namespace Vyxlib
