/*
 * Blurs the source image into a smaller target, then mixes sharp and blurred pixels in one
 * full-screen pass. The three draw functions differ in shader tag, constants and optional inputs,
 * and meet in BlurAndMix. They share one static record with the blur, its target, the constant
 * buffer and the projection values, while the four distances stay in the draw settings. The order
 * is InitDepthOfField, then a size, then CreateDepthOfField, before a draw; ResizeDepthOfField
 * repeats the last two after a release.
 */
#include "Source_Dx11/Graphic/DepthOfField.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Device.h"

#include <algorithm>

namespace {

using Vyxlib::CColorRenderTarget;
using Vyxlib::CRenderDevice;
using Vyxlib::sTextureImage;

// The source itself goes through DrawFullScreenPass, so the extra inputs start at slot 1. Their
// order matters to BlurAndMix, which counts slots up to the highest one in use.
constexpr std::uint32_t kBlurSlot = 1;
constexpr std::uint32_t kDepthSlot = 2;
constexpr std::uint32_t kMaskSlot = 3;

// The scale touches the four distances and nothing else; near, far and blend go to the shader
// unscaled.
DofConstants MakeConstants(const DepthOfField& dof, float scale) {
    const Vyxlib::DofDistances& d = dof.Distances();
    return {{d.m_FocusNear * scale, d.m_FocusFar * scale, d.m_BlurNear * scale, d.m_BlurFar * scale},
            {dof.m_Near, dof.m_Far, dof.m_Blend, 0.0f}};
}

// The blur of the source into the blur target, then one mixing pass of the source, the blur target
// and the optional depth and mask into dst (or the bound target).
void BlurAndMix(std::uint32_t pixelTag, const DofConstants& constants, CColorRenderTarget* dst,
                sTextureImage* src, sTextureImage* depth, sTextureImage* mask, CRenderDevice* device) {
    DepthOfField& dof = GetDepthOfField();
    // Has to finish before dst begins, because the blur renders into its own target, which the
    // mixing pass then reads as a texture.
    dof.m_Blur.Draw(&dof.m_Target, src, device);
    if (dst != nullptr) {
        dst->Begin(device);
    }
    BeginFullScreenPass(MakeShaderTag("PE00"), pixelTag, device);
    UpdatePsConstantBuffer(dof.m_Buffer.get(), 0, &constants, *device);
    // One past the highest slot in use: 2 with the blur alone, 3 with depth, 4 with a mask. The
    // sampler loop and the clearing below both stop there.
    std::uint32_t slots = kBlurSlot + 1;
    Vyxlib::SetPsTexture(kBlurSlot, dof.m_Target.GetTexture());
    if (depth != nullptr) {
        Vyxlib::SetPsTexture(kDepthSlot, depth);
        slots = kDepthSlot + 1;
    }
    if (mask != nullptr) {
        Vyxlib::SetPsTexture(kMaskSlot, mask);
        slots = kMaskSlot + 1;
    }
    // The half-size blur is filtered up: clamped, so the screen's edges take nothing from the far side.
    Vyxlib::SetSamplerAddressMode(kBlurSlot, 2, 2, 2);
    // Comes after the address mode is set, so that the clamping reaches the device before the
    // draw.
    for (std::uint32_t slot = kBlurSlot; slot < slots; ++slot) {
        ApplySampler(slot, *device);
    }
    DrawFullScreenPass(src, device);
    // Starts at slot 0 to drop the source too. The blur target must not stay bound as an input,
    // since the next blur renders into it.
    Vyxlib::ClearPsTextures(0, slots, device);
    // Puts the slot's address mode back to 0, so the clamping does not carry over to later passes
    // that sample from slot 1.
    Vyxlib::SetSamplerAddressMode(kBlurSlot, 0, 0, 0);
    if (dst != nullptr) {
        dst->End(device);
    }
}

} // namespace

Vyxlib::DofDistances& DepthOfField::Distances() const {
    return Vyxlib::GetDrawRenderSettings().m_Dof;
}

// Changes the draw copy alone, not the settings behind GetRenderSettings.
void DepthOfField::SetDistances(float focusNear, float focusFar, float blurNear, float blurFar) const {
    Distances() = {focusNear, focusFar, blurNear, blurFar};
}

namespace {
constinit Vyxlib::CStaticSlot<DepthOfField> depthOfField("depth of field");
} // namespace

DepthOfField& GetDepthOfField() {
    return depthOfField.Get();
}

Vyxlib::CStaticSlotBase& DepthOfFieldStatic() {
    return depthOfField;
}

// Far must differ from near, or the scale is not finite. With near 1 and far 8500 the scale is 1 /
// 8499, so a distance of 850 becomes about 0.1. Near is not subtracted from the distances.
DofConstants DofDepthConstants(const DepthOfField& dof) {
    return MakeConstants(dof, 1.0f / (dof.m_Far - dof.m_Near));
}

DofConstants DofOnlyConstants(const DepthOfField& dof) {
    return MakeConstants(dof, 1.0f);
}

// Sets values and empty objects; the GPU resources come later, from CreateDepthOfField.
void InitDepthOfField() {
    DepthOfField& dof = GetDepthOfField();
    dof.m_Blur.Init();
    dof.m_Target.Init();
    dof.m_Buffer.reset();
    dof.SetNearFar(Vyxlib::kDofMinDistance, Vyxlib::kDofMaxDistance);
    dof.Distances() = {};
    dof.m_Blend = 1.0f;
}

// Reads the render tier, which is decided when the device is created, so a size set earlier does
// not take account of that device. For 960 x 540 the software tier gets 480 x 270.
void SetDepthOfFieldSize(std::int32_t width, std::int32_t height) {
    DepthOfField& dof = GetDepthOfField();
    // The software tier blurs at half the size asked for: a quarter of the blur's fetches, which the
    // mixing pass filters up from a coarser image.
    const std::int32_t divisor = Vyxlib::IsSoftwareTier() ? 2 : 1;
    // The lower bound of 1 keeps a halved width of 1, a zero or a negative size from becoming an
    // empty or, after the cast, a huge target.
    const auto w = static_cast<std::uint32_t>(std::max(width / divisor, 1));
    const auto h = static_cast<std::uint32_t>(std::max(height / divisor, 1));
    dof.m_Blur.SetSize(w, h);
    dof.m_Target.SetSize(w, h, 0);
}

void CreateDepthOfField() {
    DepthOfField& dof = GetDepthOfField();
    dof.m_Blur.Create(0);
    dof.m_Target.Create();
    if (DeviceDx11* object = GetDeviceObject(); object != nullptr && object->m_Device) {
        CreateConstantBuffer(dof.m_Buffer, sizeof(DofConstants), *object->m_Device);
    }
}

// Releases first, because the new sizes take effect when the targets are created again. Distances,
// projection and blend value survive, as InitDepthOfField is not called.
void ResizeDepthOfField(std::int32_t width, std::int32_t height) {
    ReleaseDepthOfField();
    SetDepthOfFieldSize(width, height);
    CreateDepthOfField();
}

void ReleaseDepthOfField() {
    DepthOfField& dof = GetDepthOfField();
    dof.m_Blur.Release();
    dof.m_Target.Release();
    dof.m_Buffer.reset();
}

void DrawDepthOfField(CColorRenderTarget* dst, sTextureImage* src, sTextureImage* depth,
                      Vyxlib::CRenderTarget* mask, CRenderDevice* device) {
    // Without a device object the depth stays null and its slot is left unbound.
    if (depth == nullptr && GetDeviceObject() != nullptr) {
        depth = GetMainDepthTarget()->GetTexture();
    }
    // A mask target that has no texture counts as no mask, so the shader tag and the bound inputs
    // agree.
    sTextureImage* maskTexture = mask != nullptr ? mask->GetTexture() : nullptr;
    const std::uint32_t tag = maskTexture != nullptr ? MakeShaderTag("DOFN") : MakeShaderTag("DOF0");
    BlurAndMix(tag, DofDepthConstants(GetDepthOfField()), dst, src, depth, maskTexture, device);
}

void DrawDofBlur(CColorRenderTarget* dst, sTextureImage* src, CRenderDevice* device) {
    // The blend value travels as the third float of the projection block; no depth or mask is
    // bound.
    BlurAndMix(MakeShaderTag("DOF1"), DofDepthConstants(GetDepthOfField()), dst, src, nullptr, nullptr,
               device);
}

void DrawDofOnly(CColorRenderTarget* dst, sTextureImage* src, CRenderDevice* device) {
    BlurAndMix(MakeShaderTag("DOFH"), DofOnlyConstants(GetDepthOfField()), dst, src, nullptr, nullptr,
               device);
}
