#pragma once
// Depth of field: the image blurred at half size, then the sharp and the blurred image mixed per
// pixel, by depth (the chain's step), by one blend value (whole-screen focus blur) or across the
// screen (the depth-of-field-only chain). Render worker only, except the start, resize and end with
// the post effects.

#include "Source_Dx11/Graphic/Gaussian.h"
#include "Source_Dx11/Graphic/RenderTarget.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Buffer;
}

namespace Vyxlib {
class CRenderDevice;
struct DofDistances;
} // namespace Vyxlib

// The constant block of every mixing pass.
struct DofConstants {
    std::array<float, 4> m_Focus;      // the four distances, scaled to the linear-depth range or not
    std::array<float, 4> m_Projection; // near, far, blend value, unused
};
static_assert(sizeof(DofConstants) == 32);

struct DepthOfField {
    Vyxlib::CGaussian m_Blur;
    Vyxlib::CColorRenderTarget m_Target;
    std::shared_ptr<platform::gpu::Buffer> m_Buffer;
    float m_Near = 1.0f;
    float m_Far = 8500.0f;
    float m_Blend = 1.0f;

    // The four distances live in the render settings; this is the render worker's copy, which the
    // passes read and which render-worker callers may change for one draw and put back.
    Vyxlib::DofDistances& Distances() const;
    void SetDistances(float focusNear, float focusFar, float blurNear, float blurFar) const;
    void SetNearFar(float nearValue, float farValue) {
        m_Near = nearValue;
        m_Far = farValue;
    }
    float GetNear() const { return m_Near; }
    float GetFar() const { return m_Far; }
    void SetBlend(float value) { m_Blend = value; }
    float GetBlend() const { return m_Blend; }
};

DepthOfField& GetDepthOfField();

// The distances over (far - near), for the passes that mix by linear depth.
DofConstants DofDepthConstants(const DepthOfField& dof);
// The distances as they are, for the pass that mixes across the screen.
DofConstants DofOnlyConstants(const DepthOfField& dof);

// Blur and target initialised, no buffer, near 1, far 8500, the default distances, blend 1.
void InitDepthOfField();
// Both sizes (the post effects give half the screen).
void SetDepthOfFieldSize(std::int32_t width, std::int32_t height);
// The blur, the blur target at their sizes and the 32-byte constant buffer.
void CreateDepthOfField();
void ResizeDepthOfField(std::int32_t width, std::int32_t height);
void ReleaseDepthOfField();

// Each blurs the source into the blur target, then mixes into dst (inside its Begin and End) or,
// without dst, into the bound target.
// By depth: no depth takes the main depth target's; a mask (red 1 = sharp) switches to DOFN.
void DrawDepthOfField(Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* src,
                      Vyxlib::sTextureImage* depth, Vyxlib::CRenderTarget* mask,
                      Vyxlib::CRenderDevice* device);
// By the blend value: 1 is sharp, 0 fully blurred.
void DrawDofBlur(Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* src, Vyxlib::CRenderDevice* device);
// Across the screen: sharp from u = focus near over a ramp of focus far.
void DrawDofOnly(Vyxlib::CColorRenderTarget* dst, Vyxlib::sTextureImage* src, Vyxlib::CRenderDevice* device);
