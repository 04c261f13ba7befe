#include "GameRender/VariantShadowRender.h"

#include "GameRender/ViewBounds.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ShaderParams.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLightNear = 0.01f;
constexpr float kLightFar = 200.0f;
constexpr float kEyeDistance = 50.0f;
constexpr float kTargetDistance = 15.0f;
// Capped like the cascade map's clear value, so the blur cannot overflow to infinity and NaN.
constexpr float kLargestMoment = Vyxlib::kShadowCascadeClear;

// All four components over the length of x, y and z; a zero vector stays zero.
Vector4 NormalizedByXyz(Vector4 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length != 0.0f) {
        ScaleVectorInverse(v, length);
    }
    return v;
}

// The default up (y) unless the light runs along it, where the look-at would have no side axis.
Vector4 LightUpVector(const Vector4& light) {
    const float side = light.x * light.x + light.z * light.z;
    return side > 1e-6f * (side + light.y * light.y) ? Vector4{0.0f, 1.0f, 0.0f, 0.0f}
                                                     : Vector4{0.0f, 0.0f, -1.0f, 0.0f};
}

} // namespace

CVariantShadowRender::CVariantShadowRender() {
    m_Map = &m_ShadowMap;
    m_LightCamera.Init();
    m_LightCamera.SetProjMode(Vyxlib::kProjModeOrtho);
    m_LightCamera.SetNear(kLightNear);
    m_LightCamera.SetFar(kLightFar);
    m_LightCamera.SetViewMode(Vyxlib::kViewModeLookAt);
    m_ShadowMap.Create(kVariantShadowMapSize, kVariantShadowMapSize);
}

CVariantShadowRender::~CVariantShadowRender() {
    m_ShadowMap.Release();
}

void CVariantShadowRender::BeginShadowPass(std::int32_t index) {
    // The casters store exponentials of depth, never below 1: the plain map's clear value of 1 would read
    // as an occluder at the light and shadow every receiver nothing was cast over. The far plane's
    // moments read as nothing cast, and blur into the casters' edges as a caster there would.
    const float c = GetDrawShaderParams().Get(&ShaderGroupShadow::m_ExShadowParam)[1].z;
    const float farMoment = std::min(std::exp(std::max(c, 0.0f)), kLargestMoment);
    m_ShadowMap.m_Map.SetClearColor(farMoment, std::min(farMoment * farMoment, kLargestMoment), 1.0f);
    CShadowRender::BeginShadowPass(index);
    m_ShadowMap.m_BlurInUse->SetSigma(Vyxlib::GetDrawRenderSettings().m_Shadow.m_Blur[0]);
}

void CVariantShadowRender::Setup(Vyxlib::CCamera* camera, const Vector4& lightDirection,
                                 const Vector4& boxMin, const Vector4& boxMax) {
    m_LightDirection = NormalizedByXyz(lightDirection);
    const Vector4& l = m_LightDirection;
    m_LightCamera.SetUp(LightUpVector(l));
    m_LightCamera.SetEye({-kEyeDistance * l.x, -kEyeDistance * l.y, -kEyeDistance * l.z, 1.0f});
    m_LightCamera.SetTarget({kTargetDistance * l.x, kTargetDistance * l.y, kTargetDistance * l.z, 1.0f});
    m_LightCamera.Calc(1.0f);
    m_LightCamera.Flip();

    Vector4 eye{0.0f, 0.0f, 0.0f, 1.0f};
    if (camera != nullptr) {
        camera->GetEye(&eye, true);
    }
    Vector4 corners[8];
    MakeBoxCorners(corners, boxMin, boxMax);
    for (Vector4& corner : corners) {
        corner = {corner.x + eye.x, corner.y + eye.y, corner.z + eye.z, 1.0f};
    }
    Matrix44 view;
    m_LightCamera.GetViewMatrix(&view, false);
    float rect[4];
    Vyxlib::CalcCornersExtent(rect, view, corners);
    m_LightCamera.SetRect4(rect[0], rect[1], rect[2], rect[3]);
    m_LightCamera.Calc(1.0f);
    m_LightCamera.Flip();
}
