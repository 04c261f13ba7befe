/*
 * Works out screen-space occlusion from a depth texture, blurs it and combines it with a colour
 * texture. The passes share one AmbientOcclusion object, kept in a static slot and reached through
 * GetAmbientOcclusion. CreateAmbientOcclusionTargets must store the sizes and the blur's format
 * before CreateAmbientOcclusion, which passes none of its own. DrawAmbientOcclusion then runs the
 * three passes in order, each reading the result of the one before.
 */
#include "Source_Dx11/Graphic/AmbientOcclusion.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/TextureDx11.h"
#include "Source_Dx11/System/Random.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

namespace gpu = platform::gpu;

// A fraction 0..1 from the engine's C-rand wrapper, so the start-up seed decides the data.
float RandomFraction() {
    // Both values become float before the division; as integers the quotient would be 0 for every
    // draw below kRandMax.
    return static_cast<float>(Vyxlib::Rand()) / static_cast<float>(Vyxlib::kRandMax);
}

// A fraction as a signed 16-bit value: 1.0 would be 32768, which does not fit and would turn to -1.
std::uint16_t Fraction16(float value) {
    const auto whole = static_cast<std::int32_t>(value * 32768.0f);
    return static_cast<std::uint16_t>(std::clamp(whole, -32767, 32767));
}

void CreateOcclusionTarget(Vyxlib::CColorRenderTarget& target) {
    target.m_Format = gpu::Format::kR16G16Float;
    target.Create();
}

} // namespace

// The reference leads into the shared draw settings, so a write through it changes them although
// the method is const.
Vyxlib::AmbientOcclusionValues& AmbientOcclusion::Values() const {
    return Vyxlib::GetDrawRenderSettings().m_AmbientOcclusion;
}

namespace {
constinit Vyxlib::CStaticSlot<AmbientOcclusion> ambientOcclusion("ambient occlusion");
} // namespace

Vyxlib::CStaticSlotBase& AmbientOcclusionStatic() {
    return ambientOcclusion;
}

AmbientOcclusion& GetAmbientOcclusion() {
    return ambientOcclusion.Get();
}

AoNoise& GetAoNoise() {
    // Holds zeros until MakeAoNoise fills it.
    static AoNoise noise{};
    return noise;
}

AoNoise& MakeAoNoise() {
    AoNoise& noise = GetAoNoise();
    // Each texel takes two draws, angle first. Separate statements fix that order, so one seed
    // gives one texture; a later call overwrites the same array with new draws.
    for (std::size_t texel = 0; texel < kAoNoiseBytes / 8; ++texel) {
        const float a = RandomFraction() * 2.0f * std::numbers::pi_v<float> * 0.125f;
        const float s = RandomFraction();
        const std::uint16_t values[4] = {Fraction16(std::cos(a)), Fraction16(std::sin(a)), Fraction16(s), 0};
        for (std::size_t i = 0; i < 4; ++i) {
            // Low byte first: 0.5 is 16384, or 0x4000, stored as 00 then 40.
            noise[texel * 8 + i * 2] = static_cast<std::uint8_t>(values[i] & 0xFF);
            noise[texel * 8 + i * 2 + 1] = static_cast<std::uint8_t>(values[i] >> 8);
        }
    }
    return noise;
}

std::array<float, 20> AmbientOcclusionConstants(const Vyxlib::AmbientOcclusionValues& values) {
    const float r = values.m_Radius;
    const float angle = values.m_Angle * std::numbers::pi_v<float> / 180.0f;
    const float t = std::tan(angle);
    // The field of view goes into tan unconverted, so it is in radians, while m_Angle is in
    // degrees. For pi / 2, c is 1 and d is 1 / 0.5625 = 1.778. Neither the radius nor the field of
    // view may be 0, since both end up in divisors.
    const float c = 1.0f / std::tan(values.m_FieldOfView * 0.5f);
    const float d = 1.0f / (c * 0.5625f);
    return {r,
            r * r,
            -1.0f / (r * r),
            values.m_DistanceScale * 720.0f,
            angle,
            t,
            values.m_Fifth,
            1.0f,
            1280.0f,
            720.0f,
            1.0f / 1280.0f,
            1.0f / 720.0f,
            2.0f * d,
            -2.0f / c,
            -d,
            1.0f / c,
            c * 0.5625f,
            c,
            d,
            1.0f / c};
}

void InitAmbientOcclusion() {
    AmbientOcclusion& ao = GetAmbientOcclusion();
    ao.m_Occlusion.Init();
    ao.m_Blurred.Init();
    ao.m_Blur.Init();
    Vyxlib::ReleaseTextureImage(&ao.m_Rotation);
    ao.m_Buffer.reset();
    Vyxlib::GetRenderSettings().m_AmbientOcclusion = {};
    Vyxlib::GetDrawRenderSettings().m_AmbientOcclusion = {};
}

void CreateAmbientOcclusionTargets(std::int32_t width, std::int32_t height) {
    AmbientOcclusion& ao = GetAmbientOcclusion();
    // The clamp comes before the cast: a negative size would turn into a huge unsigned one, and a
    // texture cannot have a zero dimension.
    const auto w = static_cast<std::uint32_t>(std::max(width, 1));
    const auto h = static_cast<std::uint32_t>(std::max(height, 1));
    ao.m_Occlusion.SetSize(w, h, 0);
    ao.m_Blurred.SetSize(w, h, 0);
    ao.m_Blur.SetSize(w, h);
    ao.m_Blur.SetFormat(gpu::Format::kR16G16Float);
}

void CreateAmbientOcclusion() {
    AmbientOcclusion& ao = GetAmbientOcclusion();
    DeviceDx11* object = GetDeviceObject();
    if (object == nullptr || !object->m_Device) {
        return;
    }
    Vyxlib::PrepareTextureImage(&ao.m_Rotation, object->m_Device.get());
    Vyxlib::CreateNoiseTexture(&ao.m_Rotation, MakeAoNoise().data());
    // 80 bytes hold the 20 floats of AmbientOcclusionConstants; change both together, in steps of
    // 16 bytes as D3D11 requires.
    CreateConstantBuffer(ao.m_Buffer, 80, *object->m_Device);
    CreateOcclusionTarget(ao.m_Occlusion);
    CreateOcclusionTarget(ao.m_Blurred);
    ao.m_Blur.Create(0);
}

void ReleaseAmbientOcclusion() {
    AmbientOcclusion& ao = GetAmbientOcclusion();
    ao.m_Occlusion.Release();
    ao.m_Blurred.Release();
    ao.m_Blur.Release();
    Vyxlib::ReleaseTextureImage(&ao.m_Rotation);
    ao.m_Buffer.reset();
}

void DrawAmbientOcclusion(Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* colour,
                          Vyxlib::sTextureImage* depth, Vyxlib::CRenderDevice* device) {
    AmbientOcclusion& ao = GetAmbientOcclusion();
    ao.m_Occlusion.Begin(device);
    BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("SSAO"), device);
    const std::array<float, 20> constants = AmbientOcclusionConstants(ao.Values());
    UpdatePsConstantBuffer(ao.m_Buffer.get(), 0, constants.data(), *device);
    Vyxlib::SetPsTexture(1, &ao.m_Rotation);
    ApplySampler(1, *device);
    Vyxlib::SetSamplerAddressMode(0, 2, 2, 2);
    DrawFullScreenPass(depth, device);
    Vyxlib::SetSamplerAddressMode(0, 0, 0, 0);
    // Unbinds the inputs before later passes, as D3D11 does not let a texture be read while it is
    // the render target.
    Vyxlib::ClearPsTextures(0, 2, device);
    ao.m_Occlusion.End(device);

    // Runs after End, because the occlusion target is now the source.
    ao.m_Blur.Draw(&ao.m_Blurred, ao.m_Occlusion.GetTexture(), device);

    // The colour texture must not be dst's own, since the composite reads one while writing the
    // other.
    if (dst != nullptr) {
        dst->Begin(device);
    }
    DrawAoComposite(colour, ao.m_Blurred.GetTexture(), device);
    if (dst != nullptr) {
        dst->End(device);
    }
}

void DrawAoComposite(Vyxlib::sTextureImage* a, Vyxlib::sTextureImage* b, Vyxlib::CRenderDevice* device) {
    BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("AOCP"), device);
    Vyxlib::SetPsTexture(1, b);
    ApplySampler(1, *device);
    DrawFullScreenPass(a, device);
    Vyxlib::ClearPsTextures(0, 2, device);
}
