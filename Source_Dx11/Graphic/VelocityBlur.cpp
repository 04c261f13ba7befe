/*
 * Draws the velocity blur pass and looks after its target and constant buffer. Game code changes
 * the sampling and scale in its own settings, while drawing reads the render side's copy.
 * InitVelocityBlur resets both copies, ResizeVelocityBlur sets the size and rebuilds the
 * resources, and DrawVelocityBlur combines the colour image with the blur's own texture and the
 * depth.
 */
#include "Source_Dx11/Graphic/VelocityBlur.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <algorithm>

namespace Vyxlib {

VelocityBlurValues& CVelocityBlur::Values() const {
    // Reads the draw-side copy, so a value set through SetSampling or SetScale shows up here only
    // after the settings have been synced.
    return GetDrawRenderSettings().m_VelocityBlur;
}
// Game code sets them like the global setters: on its own side, handed over in the sync walk.
void CVelocityBlur::SetSampling(std::int32_t count) {
    GetRenderSettings().m_VelocityBlur.SetSampling(count);
}
void CVelocityBlur::SetScale(float scale) {
    GetRenderSettings().m_VelocityBlur.SetScale(scale);
}

namespace {
constinit CStaticSlot<CVelocityBlur> velocityBlur("velocity blur");
} // namespace

CVelocityBlur& GetVelocityBlur() {
    return velocityBlur.Get();
}

std::array<float, 4> VelocityBlurConstants(const VelocityBlurValues& values) {
    // The two zeros fill the block to 16 bytes, the size the buffer is created with and the unit
    // in which constant buffers are sized.
    return {values.m_Sampling, values.m_Scale, 0.0f, 0.0f};
}

} // namespace Vyxlib

void InitVelocityBlur() {
    Vyxlib::CVelocityBlur& blur = Vyxlib::GetVelocityBlur();
    blur.m_Target.Init();
    blur.m_Buffer.reset();
    // Both copies are reset, so neither side starts with values left from earlier use.
    Vyxlib::GetRenderSettings().m_VelocityBlur = {};
    Vyxlib::GetDrawRenderSettings().m_VelocityBlur = {};
}

void CreateVelocityBlur() {
    Vyxlib::CVelocityBlur& blur = Vyxlib::GetVelocityBlur();
    // Set before Create so that the target is made with it. The signed format stores values from
    // -1 to 1, so a component can point either way.
    blur.m_Target.m_Format = platform::gpu::Format::kR8G8B8A8Snorm;
    blur.m_Target.Create();
    DeviceDx11* object = GetDeviceObject();
    if (object != nullptr && object->m_Device) {
        CreateConstantBuffer(blur.m_Buffer, 16, *object->m_Device);
    }
}

void ResizeVelocityBlur(std::int32_t width, std::int32_t height) {
    Vyxlib::CVelocityBlur& blur = Vyxlib::GetVelocityBlur();
    // The old target and buffer go before the size changes, and CreateVelocityBlur then makes both
    // anew.
    ReleaseVelocityBlur();
    // A width or height of 0 or less becomes 1. Without the limit, -1 would turn into 4294967295
    // in the cast.
    blur.m_Target.SetSize(static_cast<std::uint32_t>(std::max(width, 1)),
                          static_cast<std::uint32_t>(std::max(height, 1)), 0);
    CreateVelocityBlur();
}

void ReleaseVelocityBlur() {
    Vyxlib::CVelocityBlur& blur = Vyxlib::GetVelocityBlur();
    blur.m_Target.Release();
    blur.m_Buffer.reset();
}

void DrawVelocityBlur(Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* colour,
                      Vyxlib::sTextureImage* depth, Vyxlib::CRenderDevice* device) {
    Vyxlib::CVelocityBlur& blur = Vyxlib::GetVelocityBlur();
    if (dst != nullptr) {
        dst->Begin(device);
    }
    BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("VLBL"), device);
    const std::array<float, 4> constants = Vyxlib::VelocityBlurConstants(blur.Values());
    UpdatePsConstantBuffer(blur.m_Buffer.get(), 0, constants.data(), *device);
    // Slots 1 and 2 get their textures and samplers before the draw, while the colour image is
    // handed to DrawFullScreenPass itself.
    Vyxlib::SetPsTexture(1, blur.GetTexture());
    Vyxlib::SetPsTexture(2, depth);
    ApplySampler(1, *device);
    ApplySampler(2, *device);
    DrawFullScreenPass(colour, device);
    // Direct3D 11 does not allow a texture to be read while it is a render target, so the bindings
    // are dropped before later passes draw into these textures.
    Vyxlib::ClearPsTextures(0, 3, device);
    if (dst != nullptr) {
        dst->End(device);
    }
}

void DrawVelocityBlurFromTarget(Vyxlib::CColorRenderTarget* dst, Vyxlib::CRenderTarget* colour,
                                Vyxlib::sTextureImage* depth, Vyxlib::CRenderDevice* device) {
    // A null colour target is passed on as a null image and not dereferenced.
    DrawVelocityBlur(dst, colour != nullptr ? colour->GetTexture() : nullptr, depth, device);
}

Vyxlib::CStaticSlotBase& VelocityBlurStatic() {
    return Vyxlib::velocityBlur;
}
