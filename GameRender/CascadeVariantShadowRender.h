#pragma once
// The game's shadow renderer: four overlapping depth slices of the main camera, one light camera fitted
// over each (the two nearest warped towards the viewer), the casts that reach any slice drawn once per
// cascade into the quadrants of one exponential-variance map, and the map and shadow constants bound
// for the receivers. One renderer exists at a time; everything runs on the render worker.

#include "GameRender/ShadowRender.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/Shadow.h"
#include "Source_Dx11/System/Matrix44.h"

#include <cstdint>

inline constexpr std::int32_t kShadowCascadeCount = 4;

// The side of the cascade map, in texels: the software tier draws and blurs a quarter of the texels.
std::uint32_t CascadeMapSize();

// One cascade's receivers in light view space.
struct CascadeVolume {
    Matrix44 m_LightView = kIdentityMatrix;
    Vector4 m_Corners[8] = {};
    Vector4 m_Min{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
    Vector4 m_Max{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, -3.4028235e38f};

    // The box overlaps in x and y and is not wholly beyond the farthest receiver. Nothing bounds the
    // light side: a caster between the light and the receivers still throws its shadow.
    bool TestBox(const Vector4& boxMin, const Vector4& boxMax) const;
    // The cast's world box into this light view (through the two out vectors), then TestBox; false
    // when the cast has no box.
    bool TestCast(CShadowCaster* cast, Vector4* boxMin, Vector4* boxMax) const;
};

class CCascadeVariantShadowRender : public CShadowRender {
public:
    CCascadeVariantShadowRender();
    ~CCascadeVariantShadowRender() override;

    void BeginShadowPass(std::int32_t index) override;
    void EndShadowPass() override;
    bool TestCaster(CShadowCaster* cast) override;
    // The box is not used. The camera must not be null.
    void Setup(Vyxlib::CCamera* camera, const Vector4& lightDirection, const Vector4& boxMin,
               const Vector4& boxMax) override;
    void BindShadowMap() override;
    Vyxlib::CShadowCamera* GetShadowCamera(std::int32_t index) override { return &m_LightCameras[index]; }
    std::int32_t GetCascadeCount() override { return kShadowCascadeCount; }
    void DrawDebugMap() override;
    // Each light camera fitted over its view camera's frustum (the first step of a caster pass).
    void FitLightCameras();

    const Vyxlib::CCamera& GetViewCamera(std::int32_t index) const { return m_ViewCameras[index]; }
    const CascadeVolume& GetVolume(std::int32_t index) const { return m_Volumes[index]; }
    const Vector4& GetLightDirection() const { return m_LightDirection; }
    bool HasCasters() const { return m_HasCasters != 0; }

    Vyxlib::CShadowCamera m_LightCameras[kShadowCascadeCount];
    Vyxlib::CCamera m_ViewCameras[kShadowCascadeCount];
    CascadeVolume m_Volumes[kShadowCascadeCount];
    Vyxlib::CShadowVsmBlurCascade m_ShadowMap;
    Vector4 m_LightDirection{0.0f, -1.0f, 0.0f, 0.0f};
    std::uint8_t m_HasCasters = 0;

private:
    // The blurred targets hold the blurred empty map and nothing has been drawn into the map since.
    bool m_MapIsEmpty = false;

    void SetupCascadeCameras(Vyxlib::CCamera& camera);
    void ComputeCascadeShadowCamera(std::int32_t index, Vector4 lightDirection, Vector4 corners[8]);
    void UploadCascadeMatrices();
};

// The shared renderer, built in static storage on first use.
CCascadeVariantShadowRender* GetSharedCascadeShadowRender();
// Destroys the shared renderer and clears both pointers when `renderer` holds it; otherwise nothing.
void ReleaseSharedCascadeShadowRender(CCascadeVariantShadowRender*& renderer);
CCascadeVariantShadowRender* PeekSharedCascadeShadowRender();

// Light camera 0 looking from eye at target.
void PlaceShadowCamera(CShadowRender* renderer, const Vector4& eye, const Vector4& target);

// The view from eye towards target; the identity when eye and target are both the origin or up is zero.
void MakeLookAtView(Matrix44* out, const Vector4& eye, const Vector4& target, const Vector4& up);

// Sets the receivers' shade brightness (w of the first extra shadow parameter) for its lifetime.
class ShadeBrightnessScope {
public:
    ShadeBrightnessScope();
    explicit ShadeBrightnessScope(float value);
    ~ShadeBrightnessScope();
    ShadeBrightnessScope(const ShadeBrightnessScope&) = delete;
    ShadeBrightnessScope& operator=(const ShadeBrightnessScope&) = delete;

private:
    float m_Saved;
};
