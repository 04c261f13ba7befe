#include "Source_Dx11/Graphic/Fxaa.h"

#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "platform/gpu/Context.h"

namespace Vyxlib {

namespace {

// Every FXAA sample is taken at an explicit level 0, where no anisotropic footprint exists, so the
// anisotropic record filters exactly like its linear twin, which the draw binds.
void DrawWithLinearTwin(sTextureImage* source, CRenderDevice* device) {
    SetPsTexture(0, source);
    CommitPsTextures(device);
    ApplyTwinSampler(0, 1, *device);
    device->GetContext()->IASetPrimitiveTopology(platform::gpu::PrimitiveTopology::kTriangleStrip);
    DrawScreenQuad(device);
}

} // namespace

CColorRenderTarget* CFxaa::Draw(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device) {
    if (dst != nullptr) {
        dst->Begin(device);
    }
    const std::uint32_t tag = MakeShaderTag("FXAA");
    SetVsShader(tag, 0, *device);
    // Variant 1: the software tier's, with its luma from single texel fetches.
    SetPsShader(tag, IsSoftwareTier() ? 1 : 0, *device);
    // Depth writes and the stencil stay as the caller left them.
    SetBlendEnable(false);
    SetDepthEnable(false);
    SetCullMode(0);
    SetSamplerFilterMode(0, 3);
    SetSamplerAnisotropy(0, 2);
    SetSamplerAddressMode(0, 2, 2, 2);
    ApplyRenderState(*device);
    DrawWithLinearTwin(source, device);
    SetSamplerFilterMode(0, 1);
    SetSamplerAddressMode(0, 0, 0, 0);
    RestoreSamplerAnisotropy();
    ClearPsTextures(0, 1, device);
    if (dst != nullptr) {
        dst->End(device);
    }
    return dst;
}

CColorRenderTarget* CFxaa::DrawFromTarget(CColorRenderTarget* dst, CRenderTarget* source,
                                          CRenderDevice* device) {
    return Draw(dst, source != nullptr ? source->GetTexture() : nullptr, device);
}

namespace {
constinit CStaticSlot<CFxaa> fxaa("FXAA");
} // namespace

CFxaa& GetFxaa() {
    return fxaa.Get();
}

} // namespace Vyxlib

Vyxlib::CStaticSlotBase& FxaaStatic() {
    return Vyxlib::fxaa;
}
