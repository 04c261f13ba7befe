#pragma once
// A shadow renderer with one blurred exponential-variance map and one orthographic light camera, fitted
// each frame around a box that follows the viewer. Used like the cascade renderer: Setup, the caster pass
// between BeginShadowPass and EndShadowPass, then BindShadowMap before the receivers. It writes no shader
// constants: the casters draw with cascade matrix 0 and the receivers read it, so its user writes the
// light camera's view-projection there (with one valid cascade). Render worker only.

#include "GameRender/ShadowRender.h"
#include "Source_Dx11/Graphic/Shadow.h"

#include <cstdint>

inline constexpr std::uint32_t kVariantShadowMapSize = 4096;

class CVariantShadowRender : public CShadowRender {
public:
    CVariantShadowRender();
    ~CVariantShadowRender() override;

    // The base pass, with the map's blur width from the first shadow blur setting.
    void BeginShadowPass(std::int32_t index) override;
    // Places the light camera 50 units back along the light from the origin and fits its rectangle over
    // the box moved to the camera's eye (draw side). The normalised direction is kept here, not written
    // back: callers pass the shared shadow direction, which the update side writes.
    void Setup(Vyxlib::CCamera* camera, const Vector4& lightDirection, const Vector4& boxMin,
               const Vector4& boxMax) override;
    Vyxlib::CShadowCamera* GetShadowCamera(std::int32_t) override { return &m_LightCamera; }

    const Vector4& GetLightDirection() const { return m_LightDirection; }

    Vyxlib::CShadowVsmBlur m_ShadowMap;
    Vyxlib::CShadowCamera m_LightCamera;
    Vector4 m_LightDirection{0.0f, -1.0f, 0.0f, 0.0f};
};
