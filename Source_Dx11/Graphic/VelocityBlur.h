#pragma once
// The velocity blur: owns the screen-size velocity target the scene's velocity pass draws into, and
// its own pass ("VLBL") that blurs the scene colour along each pixel's velocity. Its sample count and
// scale are render settings. Render worker only, except start, resize and end.

#include <array>
#include <cstdint>
#include <memory>

#include "Source_Dx11/Graphic/RenderTarget.h"

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {

class CRenderDevice;
struct VelocityBlurValues;

class CVelocityBlur {
public:
    virtual ~CVelocityBlur() = default;
    virtual sTextureImage* GetTexture() { return m_Target.GetTexture(); }

    // The render worker's copy of the sample count and scale.
    VelocityBlurValues& Values() const;
    // The game's side of the two settings; the draw copy takes them in the sync walk.
    void SetSampling(std::int32_t count);
    void SetScale(float scale);

    CColorRenderTarget m_Target;
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
};

CVelocityBlur& GetVelocityBlur();

// (sample count, scale, 0, 0).
std::array<float, 4> VelocityBlurConstants(const VelocityBlurValues& values);

} // namespace Vyxlib

void InitVelocityBlur();
void CreateVelocityBlur();
void ResizeVelocityBlur(std::int32_t width, std::int32_t height);
void ReleaseVelocityBlur();
// The pass from colour, the velocity target and depth, inside dst's Begin and End when dst is given.
void DrawVelocityBlur(Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* colour,
                      Vyxlib::sTextureImage* depth, Vyxlib::CRenderDevice* device);
void DrawVelocityBlurFromTarget(Vyxlib::CColorRenderTarget* dst, Vyxlib::CRenderTarget* colour,
                                Vyxlib::sTextureImage* depth, Vyxlib::CRenderDevice* device);
