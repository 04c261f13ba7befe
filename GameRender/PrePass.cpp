/*
 * Sets the render state for a biased depth pass over the casts and for stencil marking.
 * DrawPrePass opens the scope, which applies the bias, and then walks the casts once per shader
 * tag. Leaving the scope switches the bias off and rebinds the targets.
 */
#include "GameRender/PrePass.h"

#include "GameRender/ShadowCaster.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Shader.h"

namespace {

void ApplyThreeStates() {
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::SetBlendState(device);
    Vyxlib::SetDepthStencilState(device);
    Vyxlib::SetRasterizerState(device);
}

void SetPrePassTag(std::uint32_t tag, std::uint32_t blendMode) {
    // The casts read this shared tag while drawing, so it has to be set before their draw calls.
    CasterShaderTag = tag;
    Vyxlib::SetBlendEnable(false);
    Vyxlib::SetBlendMode(blendMode);
}

} // namespace

void BeginPrePass() {
    SetDepthBiasEnable(true);
    SetDepthBias(5.0f, 6000.0f);
    ApplyThreeStates();
}

void SetPrePassTagPRN0() {
    SetPrePassTag(MakeShaderTag("PRN0"), Vyxlib::kBlendModeOpaque);
}

void SetPrePassTagPRA0() {
    SetPrePassTag(MakeShaderTag("PRA0"), 0);
}

void EndPrePass() {
    SetDepthBiasEnable(false);
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::ApplyRenderTargets(&device);
}

bool DrawPrePass(CPrePassCaster* const* casts, std::uint32_t count) {
    // Tested before the scope opens, so a skipped pass changes no state.
    if (Vyxlib::GetDrawRenderSettings().m_ParamBankFlag == 0) {
        return false;
    }
    PrePassScope scope;
    SetPrePassTagPRN0();
    // Opaque parts of all casts come first; the tag changes once, not once per cast.
    for (std::uint32_t i = 0; i < count; ++i) {
        casts[i]->DrawPrePass(0);
    }
    SetPrePassTagPRA0();
    for (std::uint32_t i = 0; i < count; ++i) {
        casts[i]->DrawPrePass(1);
    }
    return true;
}

void SetStencilMark(std::uint32_t reference) {
    SetStencilEnable(true);
    SetStencilFuncAlways();
    SetStencilRef(reference);
    ApplyThreeStates();
}

void ClearStencilMark() {
    SetStencilEnable(false);
}
