#include "Source_Dx11/Graphic/Fxaa.h"

#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"

namespace Vyxlib {

CColorRenderTarget* CFxaa::Draw(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device) {
    if (dst != nullptr) {
        dst->Begin(device);
    }
    const std::uint32_t tag = MakeShaderTag("FXAA");
    BeginFullScreenPass(tag, tag, device);
    SetSamplerFilterMode(0, 3);
    SetSamplerAnisotropy(0, 2);
    SetSamplerAddressMode(0, 2, 2, 2);
    DrawFullScreenPass(source, device);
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
