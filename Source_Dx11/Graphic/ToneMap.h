#pragma once
// The tone map, first pass of the post-effect chain, and the luminance measurement: a brightness
// pass reduced by four in each direction through four small targets and read back on the CPU.
// Render worker only (made and released with the post effects).

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {
class CRenderDevice;
class CRenderTarget;
class CColorRenderTarget;
struct sTextureImage;
struct ToneMapValues;
} // namespace Vyxlib

// The tone-map values (the render worker's copy of the settings) and the pass's constant buffer.
struct ToneMapRecord {
    Vyxlib::ToneMapValues& Values() const;
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};
ToneMapRecord& GetToneMapRecord();

// The pass's constant block: adapted luminance, base luminance, 1 - brightness clamped to 0..1, contrast.
std::array<float, 4> ToneMapConstants(const Vyxlib::ToneMapValues& values);

void CreateToneMapBuffer(ToneMapRecord& record);
void ReleaseToneMapBuffer(ToneMapRecord& record);
// Draws into the bound target.
void DrawToneMap(ToneMapRecord& record, Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);
// Inside dst's Begin and End when dst is given.
void DrawToneMapTo(ToneMapRecord& record, Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* source,
                   Vyxlib::CRenderDevice* device);
void DrawToneMapFromTarget(ToneMapRecord& record, Vyxlib::CColorRenderTarget* dst,
                           Vyxlib::CRenderTarget* source, Vyxlib::CRenderDevice* device);
// One step of the exposure toward the average luminance: a hundredth of what is left.
void UpdateAdaptedLuma();

inline constexpr std::array<std::uint32_t, 4> kLumaTargetSizes = {256, 64, 16, 4};

void InitLumaTargets();
void CreateLumaTargets();
void ReleaseLumaTargets();
// Brightness of the source reduced to 4 x 4 and averaged on the CPU over the texels with non-zero
// alpha; 0 when none counts or the readback fails. The result is also kept.
float MeasureAverageLuma(Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device);
float GetMeasuredAverageLuma();
Vyxlib::CColorRenderTarget* GetLumaTarget(std::size_t index);
