#pragma once
// Screen-space ambient occlusion: an occlusion pass ("SSAO") over a depth texture, turned per pixel by
// a 32 x 32 rotation texture, a Gaussian blur of its result and a composite ("AOCP") that darkens the
// colour by it. The engine makes its targets and texture at start; drawing it is up to a caller.
// Render worker only, except start and end.

#include "Source_Dx11/Graphic/Gaussian.h"
#include "Source_Dx11/Graphic/RenderTarget.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {
struct AmbientOcclusionValues;
}

// 1,024 texels of four 16-bit values, 32 to a row of 256 bytes.
inline constexpr std::size_t kAoNoiseBytes = 8192;
using AoNoise = std::array<std::uint8_t, kAoNoiseBytes>;

struct AmbientOcclusion {
    // The render worker's copy of the field of view, angle, radius, distance scale and strength.
    Vyxlib::AmbientOcclusionValues& Values() const;

    Vyxlib::CColorRenderTarget m_Occlusion;
    Vyxlib::CColorRenderTarget m_Blurred;
    Vyxlib::CGaussian m_Blur;
    Vyxlib::sTextureImage m_Rotation;
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};
AmbientOcclusion& GetAmbientOcclusion();

// Per texel an angle a from 0 to pi / 4 and a fraction s from the C library's generator:
// (cos a, sin a, s, 0) as signed 16-bit fractions of 32768, kept to 32767.
AoNoise& MakeAoNoise();
AoNoise& GetAoNoise();

// Five vectors, with r the radius, t = tan (angle), c = 1 / tan (field of view / 2) and
// d = 1 / (c x 0.5625): (r, r r, -1 / (r r), distance scale x 720), (angle, t, strength, 1),
// (1280, 720, 1 / 1280, 1 / 720), (2d, -2 / c, -d, 1 / c), (c x 0.5625, c, d, 1 / c).
std::array<float, 20> AmbientOcclusionConstants(const Vyxlib::AmbientOcclusionValues& values);

void InitAmbientOcclusion();
void CreateAmbientOcclusionTargets(std::int32_t width, std::int32_t height);
void CreateAmbientOcclusion();
void ReleaseAmbientOcclusion();
// Occlusion of the depth texture, blurred, then the colour darkened by it into dst (Begin and End
// when given, else the bound target).
void DrawAmbientOcclusion(Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* colour,
                          Vyxlib::sTextureImage* depth, Vyxlib::CRenderDevice* device);
// The composite alone: colour a darkened by occlusion b, into the bound target.
void DrawAoComposite(Vyxlib::sTextureImage* a, Vyxlib::sTextureImage* b, Vyxlib::CRenderDevice* device);
