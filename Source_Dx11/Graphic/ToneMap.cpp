/*
 * Draws the tone-map pass and measures how bright an image is. MeasureAverageLuma shrinks the
 * source through four targets, copies the last to a staging texture and averages it on the CPU; it
 * returns and keeps the result but does not write it to the settings. UpdateAdaptedLuma moves the
 * adapted value toward the average held in the settings, and DrawToneMap sends the adapted value
 * to the shader. The targets and the constant buffer live in two static slots and must be created
 * before they are drawn with.
 */
#include "Source_Dx11/Graphic/ToneMap.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

namespace {

namespace gpu = platform::gpu;

struct LumaMeasure {
    std::array<Vyxlib::CColorRenderTarget, 4> m_Target;
    // The CPU-readable copy of the last target.
    std::shared_ptr<gpu::Texture2D> m_Staging;
    // Last result on a scale of 0 to 1, and 0 when the measurement failed or found no texel to
    // count.
    float m_Average = 0.0f;
};

// constinit has the slot initialised at compile time, so it does not depend on the order in which
// static objects are set up.
constinit Vyxlib::CStaticSlot<LumaMeasure> luma("luminance targets");

LumaMeasure& Luma() {
    return luma.Get();
}

gpu::Device* Device() {
    DeviceDx11* device = GetDeviceObject();
    // Null both when there is no device object and when that object holds no GPU device.
    return device != nullptr ? device->m_Device.get() : nullptr;
}

} // namespace

Vyxlib::ToneMapValues& ToneMapRecord::Values() const {
    // A reference into the draw-side settings, so a write through it changes them, even though the
    // method is const.
    return Vyxlib::GetDrawRenderSettings().m_ToneMap;
}

namespace {
constinit Vyxlib::CStaticSlot<ToneMapRecord> toneMapRecord("tone-map buffer");
} // namespace

Vyxlib::CStaticSlotBase& LuminanceTargetsStatic() {
    // Handed out as the base type, so other code can handle the slot without knowing LumaMeasure.
    return luma;
}
Vyxlib::CStaticSlotBase& ToneMapStatic() {
    return toneMapRecord;
}

ToneMapRecord& GetToneMapRecord() {
    return toneMapRecord.Get();
}

std::array<float, 4> ToneMapConstants(const Vyxlib::ToneMapValues& values) {
    // A brightness of 0.25 gives 0.75 and one of 1.5 gives 0. The other three values are passed on
    // unclamped.
    const float c = std::clamp(1.0f - values.m_Brightness, 0.0f, 1.0f);
    return {values.m_AdaptedLuma, values.m_BaseLuma, c, values.m_Contrast};
}

void CreateToneMapBuffer(ToneMapRecord& record) {
    if (gpu::Device* device = Device(); device != nullptr) {
        // 16 bytes hold the four floats of ToneMapConstants. Without a device the buffer is left
        // as it was.
        CreateConstantBuffer(record.m_Buffer, 16, *device);
    }
}

void ReleaseToneMapBuffer(ToneMapRecord& record) {
    record.m_Buffer.reset();
}

void DrawToneMap(ToneMapRecord& record, Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device) {
    // The pass is set up first, then its constants are filled, and the draw comes last. The device
    // is dereferenced here, so it must not be null.
    BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("TONE"), device);
    const std::array<float, 4> constants = ToneMapConstants(record.Values());
    UpdatePsConstantBuffer(record.m_Buffer.get(), 0, constants.data(), *device);
    DrawFullScreenPass(source, device);
}

void DrawToneMapTo(ToneMapRecord& record, Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* source,
                   Vyxlib::CRenderDevice* device) {
    // With a null dst the pass draws into whatever target is bound already.
    if (dst != nullptr) {
        dst->Begin(device);
    }
    DrawToneMap(record, source, device);
    if (dst != nullptr) {
        dst->End(device);
    }
}

void DrawToneMapFromTarget(ToneMapRecord& record, Vyxlib::CColorRenderTarget* dst,
                           Vyxlib::CRenderTarget* source, Vyxlib::CRenderDevice* device) {
    DrawToneMapTo(record, dst, source != nullptr ? source->GetTexture() : nullptr, device);
}

void UpdateAdaptedLuma() {
    Vyxlib::ToneMapValues& values = Vyxlib::GetDrawRenderSettings().m_ToneMap;
    // The step depends on the number of calls, not on elapsed time. From 0.5 toward 1.0 one call
    // gives 0.505, and after 100 calls about 37 percent of the gap is left.
    values.m_AdaptedLuma += (values.m_AverageLuma - values.m_AdaptedLuma) * 0.01f;
}

void InitLumaTargets() {
    LumaMeasure& luma = Luma();
    for (Vyxlib::CColorRenderTarget& target : luma.m_Target) {
        target.Init();
    }
    luma.m_Average = 0.0f;
}

void CreateLumaTargets() {
    LumaMeasure& luma = Luma();
    for (std::size_t i = 0; i < luma.m_Target.size(); ++i) {
        luma.m_Target[i].SetSize(kLumaTargetSizes[i], kLumaTargetSizes[i], 0);
        luma.m_Target[i].Create();
    }
    gpu::Device* device = Device();
    // Without a device there is no staging texture, and MeasureAverageLuma then returns 0.
    if (device == nullptr) {
        return;
    }
    gpu::Texture2DDesc staging;
    // Size and format must equal those of the last target, as CopyResource does not scale or
    // convert.
    staging.width = kLumaTargetSizes[3];
    staging.height = kLumaTargetSizes[3];
    staging.format = luma.m_Target[3].m_Format;
    staging.usage = gpu::Usage::kStaging;
    staging.cpuAccessFlags = gpu::kCpuAccessRead;
    luma.m_Staging = device->CreateTexture2D(staging);
}

void ReleaseLumaTargets() {
    LumaMeasure& luma = Luma();
    for (Vyxlib::CColorRenderTarget& target : luma.m_Target) {
        target.Release();
    }
    luma.m_Staging.reset();
}

float MeasureAverageLuma(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device) {
    LumaMeasure& luma = Luma();
    // The first target takes the brightness of the source and each later one a copy of the target
    // before it, so the sides go 256, 64, 16, 4.
    for (std::size_t i = 0; i < luma.m_Target.size(); ++i) {
        luma.m_Target[i].Begin(device);
        if (i == 0) {
            // The full-screen state too: left to what was drawn before, a culling state drops the quad.
            BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("BRT0"), device);
            DrawFullScreenPass(source, device);
        } else {
            RenderCopy(MakeShaderTag("PE00"), &luma.m_Target[i - 1], device);
        }
        // Ended before the next round samples it, since a texture cannot be render target and
        // shader input at once.
        luma.m_Target[i].End(device);
    }
    // Cleared before the early returns, so a failed readback leaves 0 and not the previous result.
    luma.m_Average = 0.0f;
    gpu::Texture2D* last = luma.m_Target[3].GetTexture()->m_Texture.get();
    if (last == nullptr || !luma.m_Staging) {
        return 0.0f;
    }
    gpu::DeviceContext* context = device->GetContext();
    context->CopyResource(luma.m_Staging.get(), last);
    gpu::MappedSubresource mapped;
    if (!context->Map(luma.m_Staging.get(), 0, gpu::MapType::kRead, &mapped)) {
        platform::os::DebugPrint("MeasureAverageLuma: the 4 x 4 readback could not be mapped\n");
        return 0.0f;
    }
    std::uint32_t sum = 0;
    std::uint32_t count = 0;
    const auto* bytes = static_cast<const std::uint8_t*>(mapped.data);
    for (std::uint32_t y = 0; y < 4; ++y) {
        for (std::uint32_t x = 0; x < 4; ++x) {
            // Rows are stepped by the mapped pitch, which may be larger than the 16 bytes of four
            // texels. Each texel is read as four bytes, with the brightness in the first and alpha
            // in the last.
            const std::uint8_t* texel = bytes + y * mapped.rowPitch + x * 4;
            if (texel[3] != 0) {
                sum += texel[0];
                ++count;
            }
        }
    }
    context->Unmap(luma.m_Staging.get(), 0);
    // If all 16 texels count and each holds 51, the sum is 816, the mean 51 and the result 0.2.
    // The count is tested to avoid dividing by zero.
    luma.m_Average = count != 0 ? static_cast<float>(sum) / static_cast<float>(count) / 255.0f : 0.0f;
    return luma.m_Average;
}

float GetMeasuredAverageLuma() {
    return Luma().m_Average;
}

Vyxlib::CColorRenderTarget* GetLumaTarget(std::size_t index) {
    // An index beyond the last target gives the 4 x 4 one.
    return &Luma().m_Target[std::min<std::size_t>(index, 3)];
}
