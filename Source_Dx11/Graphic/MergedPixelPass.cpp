/*
 * Decides which post steps can share one pass, gathers their constants and draws them.
 * MergedStepsFor turns the switches into a step set, and DrawMergedSteps first runs the
 * preparatory glare and blur passes on their own targets, then binds the results at fixed texture
 * slots for the one final pass. The constant buffer is shared by the create, draw and release
 * functions, so creation must come before the first draw.
 */
#include "Source_Dx11/Graphic/MergedPixelPass.h"

#include "Source_Dx11/Graphic/ColorCorrect.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DepthOfField.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/Glare.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"

#include <memory>

namespace {

namespace gpu = platform::gpu;

constexpr std::uint32_t kSWPX = MakeShaderTag("SWPX");
constexpr std::uint32_t kGlareSlot = 1;
constexpr std::uint32_t kBlurSlot = 7;
constexpr std::uint32_t kDepthSlot = 8;
constexpr std::uint32_t kMaskSlot = 9;
constexpr std::uint32_t kBlurredGlareSlot = 10;

std::shared_ptr<gpu::Buffer>& Buffer() {
    static std::shared_ptr<gpu::Buffer> buffer;
    return buffer;
}

} // namespace

std::uint32_t MergedSteps::Variant() const {
    // The mask bit counts only together with depth of field: glare, depth of field and mask give 1
    // + 2 + 4 = 7, while a mask flag alone gives 0.
    return (m_Glare ? 1u : 0u) | (m_Dof ? 2u : 0u) | (m_Dof && m_DofMask ? 4u : 0u);
}

MergedSteps MergedStepsFor(const Vyxlib::PostEffectSwitches& on) {
    MergedSteps steps;
    if (!Vyxlib::IsSoftwareTier()) {
        return steps;
    }
    steps.m_Glare = on.m_GlareEnable != 0;
    steps.m_Dof = on.m_DofEnable != 0;
    steps.m_DofMask = steps.m_Dof && on.m_DofMaskEnable != 0;
    steps.m_ColorCorrect = on.m_ColorCorrectEnable != 0;
    steps.m_Hsv = on.m_HsvCorrectEnable != 0;
    // The mask is part of the depth of field and is not counted. Glare plus HSV makes 2 and
    // merges; depth of field with its mask makes 1, so the empty set comes back and the caller
    // draws the step as its own pass.
    const int count = int{steps.m_Glare} + int{steps.m_Dof} + int{steps.m_ColorCorrect} + int{steps.m_Hsv};
    return count >= 2 ? steps : MergedSteps{};
}

bool AnyMerged(const MergedSteps& steps) {
    return steps.m_Glare || steps.m_Dof || steps.m_ColorCorrect || steps.m_Hsv;
}

MergedPassConstants MergedConstantsFor(const MergedSteps& steps) {
    const Vyxlib::RenderSettings& settings = Vyxlib::GetDrawRenderSettings();
    const Vyxlib::GlareEntry& glare = settings.m_Glare[0];
    const DofConstants dof = DofDepthConstants(GetDepthOfField());
    MergedPassConstants constants{};
    constants.m_Bloom = {glare.m_Threshold, glare.m_Strength, glare.m_Width, glare.m_Exposure};
    constants.m_Focus = dof.m_Focus;
    constants.m_Projection = dof.m_Projection;
    // With HSV on alone, the colour factors are neutral ones instead of the settings' values.
    constants.m_Color = steps.m_ColorCorrect ? ColorCorrectConstants(settings.m_ColorCorrect)
                                             : std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f};
    constants.m_Hsv = HsvCorrectConstants(settings.m_Hsv);
    // The first value flags HSV, the second either correction: HSV alone gives 1, 1 and colour
    // correction alone gives 0, 1.
    constants.m_Steps = {steps.m_Hsv ? 1.0f : 0.0f, steps.m_ColorCorrect || steps.m_Hsv ? 1.0f : 0.0f, 0.0f,
                         0.0f};
    return constants;
}

void DrawMergedSteps(const MergedSteps& steps, Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* src,
                     Vyxlib::sTextureImage* depth, Vyxlib::CRenderTarget* glareMask,
                     Vyxlib::CRenderTarget* dofMask, Vyxlib::CRenderDevice* device) {
    Vyxlib::CScaleBufferBloom& glare = Vyxlib::GetGlare();
    Vyxlib::sTextureImage* glareSum = nullptr;
    if (steps.m_Glare) {
        // The extraction, blur and sum run before dst's Begin because they draw into the glare's
        // own targets. The sum overwrites a level target, so it has to follow the blur.
        DrawGlareExtract(&glare, src, glareMask, 0, device);
        DrawGlareBlur(&glare, nullptr, 0, device);
        glareSum = DrawGlareLevelSum(&glare, 0, device);
    }
    DepthOfField& dof = GetDepthOfField();
    Vyxlib::sTextureImage* blurredGlare = nullptr;
    if (steps.m_Dof) {
        dof.m_Blur.Draw(&dof.m_Target, src, device);
        if (steps.m_Glare) {
            // The glare's sum through the same blur, into the first level's second target, free once
            // the sum is made: blurred image plus blurred glare is the blur of the glared image.
            Vyxlib::CColorRenderTarget& target = glare.m_Level[0][1];
            dof.m_Blur.Draw(&target, glareSum, device);
            blurredGlare = target.GetTexture();
        }
    }
    if (depth == nullptr && GetDeviceObject() != nullptr) {
        depth = GetMainDepthTarget()->GetTexture();
    }
    if (dst != nullptr) {
        dst->Begin(device);
    }
    BeginFullScreenPass(MakeShaderTag("PE00"), kSWPX, device);
    SetPsShader(kSWPX, steps.Variant(), *device);
    const MergedPassConstants constants = MergedConstantsFor(steps);
    UpdatePsConstantBuffer(Buffer().get(), 0, &constants, *device);
    // One past the highest slot bound so far, and the end of the range cleared after the draw.
    // Glare alone gives 2, depth of field 9, its mask 10 and the blurred glare 11.
    std::uint32_t slots = 1;
    if (steps.m_Glare) {
        Vyxlib::SetPsTexture(kGlareSlot, glareSum);
        slots = kGlareSlot + 1;
    }
    if (steps.m_Dof) {
        Vyxlib::SetPsTexture(kBlurSlot, dof.m_Target.GetTexture());
        Vyxlib::SetPsTexture(kDepthSlot, depth);
        slots = kDepthSlot + 1;
        if (steps.m_DofMask) {
            Vyxlib::SetPsTexture(kMaskSlot, dofMask != nullptr ? dofMask->GetTexture() : nullptr);
            slots = kMaskSlot + 1;
        }
        if (blurredGlare != nullptr) {
            Vyxlib::SetPsTexture(kBlurredGlareSlot, blurredGlare);
            slots = kBlurredGlareSlot + 1;
            Vyxlib::SetSamplerAddressMode(kBlurredGlareSlot, 2, 2, 2);
        }
        // The smaller blur is filtered up clamped, as the depth of field's own mix does.
        Vyxlib::SetSamplerAddressMode(kBlurSlot, 2, 2, 2);
        // Runs after the address modes are set, so that the samplers applied carry them. With mask
        // and blurred glare it covers slots 7 to 10.
        for (std::uint32_t slot = kBlurSlot; slot < slots; ++slot) {
            ApplySampler(slot, *device);
        }
    }
    // The image is read at its own size: texel centres, where the point twin gives the linear record's
    // texel.
    DrawTexelPass(src, device);
    // The inputs are unbound because several are render targets that later passes write again;
    // Direct3D 11 does not let a texture be input and output at once.
    Vyxlib::ClearPsTextures(0, slots, device);
    if (steps.m_Dof) {
        // Address mode 0 goes back on both slots, so later users of them do not inherit the
        // clamping.
        Vyxlib::SetSamplerAddressMode(kBlurSlot, 0, 0, 0);
        Vyxlib::SetSamplerAddressMode(kBlurredGlareSlot, 0, 0, 0);
    }
    if (dst != nullptr) {
        dst->End(device);
    }
}

void CreateMergedPassBuffer() {
    // Without a device the buffer simply stays empty.
    if (DeviceDx11* object = GetDeviceObject(); object != nullptr && object->m_Device) {
        CreateConstantBuffer(Buffer(), sizeof(MergedPassConstants), *object->m_Device);
    }
}

void ReleaseMergedPassBuffer() {
    Buffer().reset();
}
