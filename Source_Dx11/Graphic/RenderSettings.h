#pragma once
// The render settings: one global set of switches and values that decide which post-effect passes
// run and how, and that carry the shadow, lens-flare, velocity-blur and display-filter parameters.
// Game code writes them on the update worker and the main thread; the render worker reads a copy of
// its own, taken in the sync walk while both workers wait, so a frame never sees a half-written set.
// Nothing is saved: the post-effect start puts every setting back to its default.

#include "Source_Dx11/System/Vector4.h"

#include <array>
#include <cstdint>

namespace Vyxlib {

// A switch is a 32-bit word used as a bool.
struct PostEffectSwitches {
    std::int32_t m_FxaaEnable = 1;
    std::int32_t m_DofEnable = 1;
    std::int32_t m_DofMaskEnable = 1;
    std::int32_t m_ToneMapEnable = 0;
    std::int32_t m_GlareEnable = 0;
    std::int32_t m_ColorCorrectEnable = 1;
    std::int32_t m_HsvCorrectEnable = 0;
    std::uint8_t m_DisplayFilterEnable = 0;
    std::int32_t m_VelocityBlurEnable = 1;
    std::int32_t m_VelocityBlurEnemyEnable = 0;
    std::int32_t m_VelocityBlurBackgroundEnable = 0;
    std::int32_t m_LinearDepthRequest = 0;
    std::uint8_t m_LensFlareEnable = 0;
};

// The tone-map record; the constant buffer of the pass lives with the pass.
struct ToneMapValues {
    float m_AverageLuma = 0.0f;
    float m_AdaptedLuma = 0.08f;
    float m_BaseLuma = 0.18f;
    float m_Brightness = 0.8f;
    float m_Contrast = 1.15f;

    void SetAverageLuma(float value) { m_AverageLuma = value; }
    void SetBaseLuma(float value) { m_BaseLuma = value; }
    void SetContrast(float value) { m_Contrast = value; }
};

struct ColorCorrectValues {
    std::array<float, 4> m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    void SetColor(float r, float g, float b, float a) { m_Color = {r, g, b, a}; }
};

struct HsvCorrectValues {
    std::array<float, 4> m_Hsv{1.0f, 1.0f, 1.0f, 1.0f};
    void SetHsv(float h, float s, float v) {
        m_Hsv[0] = h;
        m_Hsv[1] = s;
        m_Hsv[2] = v;
    }
};

struct GlareEntry {
    float m_Threshold = 1.0f;
    float m_Strength = 0.0f;
    float m_Width = 0.0f;
    float m_Exposure = 0.0f;
    float m_CharaRate = 0.0f;
};

struct DofDistances {
    float m_FocusNear = 5.0f;
    float m_FocusFar = 100.0f;
    float m_BlurNear = 500.0f;
    float m_BlurFar = 5000.0f;
};

struct LinearDepthValues {
    float m_Near = 0.1f;
    float m_Far = 500.0f;
    void SetNearFar(float nearValue, float farValue) {
        m_Near = nearValue;
        m_Far = farValue;
    }
};

struct VelocityBlurValues {
    float m_Sampling = 10.0f; // a sample count kept as a float
    float m_Scale = 0.1f;
    void SetSampling(std::int32_t count) { m_Sampling = static_cast<float>(count); }
    void SetScale(float value) { m_Scale = value; }
};

struct DisplayFilterValues {
    // Top-left, top-right, bottom-left, bottom-right.
    std::array<Vector4, 4> m_Color{};
    std::int32_t m_Mode = 0;
    void ResetDisplayFilter() {
        m_Color = {};
        m_Mode = 0;
    }
    Vector4* GetColorAddress(std::int32_t k) { return &m_Color[static_cast<std::size_t>(k)]; }
};

struct ShadowValues {
    std::array<float, 4> m_Bias{0.000005f, 0.000005f, 0.000005f, 0.000005f};
    std::array<float, 4> m_Blur{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> m_Power{2.0f, 2.0f, 2.0f, 2.0f};
    std::array<float, 4> m_CamDivide{0.05f, 0.1f, 0.3f, 1.0f};
    float m_CamNear = 1.0f;
    float m_CamFar = 200.0f;
    std::uint8_t m_CamAutoDivide = 1;
    std::uint8_t m_AuxSwitch = 0;
    float m_ShadeBrightness = 0.0f;
    Vector4 m_Dir{0.5f, -1.0f, -0.5f, 0.0f};
    Vector4 m_ToonDir{0.0f, 0.0f, 1.0f, 1.0f};
};

struct LensFlareElement {
    Vector4 m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_PositionRate = 0.0f;
    float m_Scale = 1.0f;
    std::int32_t m_TextureId = 0;
};

inline constexpr std::int32_t kLensFlareCount = 9;

struct AmbientOcclusionValues {
    float m_FieldOfView = 0.6981317f; // radians
    float m_Angle = 40.0f;            // degrees
    float m_Radius = 4.5f;
    float m_DistanceScale = 0.1f; // used x 720
    float m_Fifth = 4.5f;
};

struct RenderSettings {
    PostEffectSwitches m_Switch;
    ToneMapValues m_ToneMap;
    ColorCorrectValues m_ColorCorrect;
    HsvCorrectValues m_Hsv;
    std::array<GlareEntry, 2> m_Glare{};
    DofDistances m_Dof;
    LinearDepthValues m_LinearDepth;
    VelocityBlurValues m_VelocityBlur;
    DisplayFilterValues m_DisplayFilter;
    ShadowValues m_Shadow;
    std::array<LensFlareElement, kLensFlareCount> m_LensFlare{};
    Vector4 m_LensFlareVector{};
    AmbientOcclusionValues m_AmbientOcclusion;
    std::int32_t m_CharacterRenderSwitch = 0;
    std::uint8_t m_ParamBankFlag = 0;
};

inline constexpr float kDofMinDistance = 1.0f;
inline constexpr float kDofMaxDistance = 8500.0f;

// The set game code reads and writes (directly or through the accessors below).
RenderSettings& GetRenderSettings();
// The render worker's copy, read by the passes; the adapted luminance lives here, moved by the chain.
RenderSettings& GetDrawRenderSettings();
// Sync walk (main thread, workers idle): the draw copy takes every setting but its adapted luminance.
void SyncRenderSettings();
// Every setting of both sets back to its default (engine start).
void ResetRenderSettings();

} // namespace Vyxlib

// Switches: the setter stores 1 or 0 and returns what it stored.
std::int32_t SetFxaaEnable(bool on);
bool IsFxaaEnable();
std::int32_t SetDofEnable(bool on);
bool IsDofEnable();
std::int32_t SetDofMaskEnable(bool on);
bool IsDofMaskEnable();
std::int32_t SetToneMapEnable(bool on);
bool IsToneMapEnable();
std::int32_t SetGlareEnable(bool on);
bool IsGlareEnable();
std::int32_t SetColorCorrectEnable(bool on);
bool IsColorCorrectEnable();
std::int32_t SetHsvCorrectEnable(bool on);
bool IsHsvCorrectEnable();
std::int32_t SetVelocityBlurEnable(bool on);
bool IsVelocityBlurEnable();
std::int32_t SetVelocityBlurEnemyEnable(bool on);
bool IsVelocityBlurEnemyEnable();
std::int32_t SetVelocityBlurBackgroundEnable(bool on);
bool IsVelocityBlurBackgroundEnable();
std::int32_t SetLinearDepthRequest(bool on);
bool IsLinearDepthRequest();
std::int32_t SetCharacterRenderSwitch(bool on);
bool IsCharacterRenderSwitch();
// Stores the byte as given: any non-zero byte is on.
std::uint8_t SetDisplayFilterEnable(std::uint8_t value);
bool IsDisplayFilterEnable();
void DisableLensFlareEnable();
bool IsLensFlareEnable();
void DisableParamBankFlag();
bool IsParamBankFlag();

// Tone map.
void SetAverageLuma(float value);
float GetAverageLuma();
void SetBaseLuma(float value);
float GetBaseLuma();
void SetBrightness(float value);
void SetContrast(float value);
float GetContrast();

// Colour and HSV correction; the three-value setter puts the alpha back to 1.
void SetColorCorrect(float r, float g, float b);
float GetColorCorrectRed();
float GetColorCorrectGreen();
float GetColorCorrectBlue();
float GetColorCorrectAlpha();
void SetHsv(float h, float s, float v);
float GetHsvHue();
float GetHsvSaturation();
float GetHsvValue();

// Glare: entry 0 or 1; the index is not checked against a bound.
void SetGlareThreshold(std::int32_t entry, float value);
float GetGlareThreshold(std::int32_t entry);
void SetGlareStrength(std::int32_t entry, float value);
float GetGlareStrength(std::int32_t entry);
void SetGlareWidth(std::int32_t entry, float value);
float GetGlareWidth(std::int32_t entry);
void SetGlareExposure(std::int32_t entry, float value);
float GetGlareExposure(std::int32_t entry);
void SetGlareCharaRate(float value);
float GetGlareCharaRate();

// Depth of field.
void SetDofDistances(float focusNear, float focusFar, float blurNear, float blurFar);
float GetDofFocusNear();
float GetDofFocusFar();
float GetDofBlurNear();
float GetDofBlurFar();
float GetDofMinDistance();
float GetDofMaxDistance();

void SetLinearDepthNear(float value);
float GetLinearDepthNear();
void SetLinearDepthFar(float value);
float GetLinearDepthFar();

// The sampling count is kept as a float; the getter truncates.
void SetVelocityBlurSampling(std::int32_t count);
std::int32_t GetVelocityBlurSampling();
void SetVelocityBlurScale(float value);
float GetVelocityBlurScale();

Vector4 GetDisplayFilterColor(std::int32_t k);
void SetDisplayFilterColor(std::int32_t k, const float* rgba);
std::int32_t GetDisplayFilterMode();
void SetDisplayFilterMode(std::int32_t mode);

// Shadows: index-free forms are element 0.
void SetShadowBias(std::int32_t index, float value);
float GetShadowBias(std::int32_t index);
void SetShadowBias(float value);
float GetShadowBias();
void SetShadowBlur(std::int32_t index, float value);
float GetShadowBlur(std::int32_t index);
void SetShadowBlur(float value);
float GetShadowBlur();
void SetShadowPower(std::int32_t index, float value);
float GetShadowPower(std::int32_t index);
void SetShadowCamDivide(std::int32_t index, float value);
float GetShadowCamDivide(std::int32_t index);
void SetShadowCamNear(float value);
float GetShadowCamNear();
void SetShadowCamFar(float value);
float GetShadowCamFar();
void EnableShadowCamAutoDivide();
void DisableShadowCamAutoDivide();
bool IsShadowCamAutoDivide();
void EnableShadowAuxSwitch();
void DisableShadowAuxSwitch();
bool IsShadowAuxSwitch();
void SetShadeBrightness(float value);
float GetShadeBrightness();
void SetShadowDir(const float* xyzw);
Vector4 GetShadowDir();
void SetToonShadowDir(const float* xyzw);
Vector4 GetToonShadowDir();

// Lens flare.
std::int32_t GetLensFlareCount();
float GetLensFlarePositionRate(std::int32_t i);
void SetLensFlarePositionRate(std::int32_t i, float value);
float GetLensFlareScale(std::int32_t i);
void SetLensFlareScale(std::int32_t i, float value);
Vector4 GetLensFlareColor(std::int32_t i);
void SetLensFlareColor(std::int32_t i, const float* rgba);
std::int32_t GetLensFlareTextureId(std::int32_t i);
void SetLensFlareTextureId(std::int32_t i, std::int32_t id);
void SetLensFlareVector(const float* xyzw);
Vector4 GetLensFlareVector();

// Ambient occlusion (the field of view has no setter).
float GetAmbientOcclusionFieldOfView();
void SetAmbientOcclusionAngle(float value);
float GetAmbientOcclusionAngle();
void SetAmbientOcclusionRadius(float value);
float GetAmbientOcclusionRadius();
void SetAmbientOcclusionDistanceScale(float value);
float GetAmbientOcclusionDistanceScale();
void SetAmbientOcclusionFifth(float value);
float GetAmbientOcclusionFifth();
