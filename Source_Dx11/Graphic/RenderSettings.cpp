/*
 * Holds two full sets of render settings and the free functions that read and write the first. The
 * setters go through S(), so a change lands in the game set and reaches the drawing passes only
 * when SyncRenderSettings copies that set over the draw set. The adapted luminance is the
 * exception: the draw set keeps its own. There is no lock, so the copy must run while nothing
 * writes. Indices and vector pointers from callers are used unchecked.
 */
#include "Source_Dx11/Graphic/RenderSettings.h"

namespace Vyxlib {
namespace {

// Builds the default flare elements from a compact table; the colour is white in all of them and
// only its alpha comes from the row. Row 2, for instance, gives colour (1, 1, 1, 0.7), position
// rate 0.19, scale 0.74 and texture 3.
std::array<LensFlareElement, kLensFlareCount> DefaultLensFlare() {
    struct Row {
        float alpha, rate, scale;
        std::int32_t texture;
    };
    constexpr Row rows[kLensFlareCount] = {
        {0.66f, 0.0f, 1.2f, 0},   {0.9f, 0.05f, 0.64f, 1}, {0.7f, 0.19f, 0.74f, 3},
        {0.7f, 0.35f, 0.6f, 3},   {0.9f, 0.53f, 0.35f, 2}, {0.53f, 0.65f, 0.4f, 3},
        {0.55f, 0.87f, 0.97f, 3}, {0.47f, 1.33f, 1.0f, 4}, {0.4f, 1.9f, 1.26f, 5},
    };
    std::array<LensFlareElement, kLensFlareCount> elements{};
    for (std::size_t i = 0; i < elements.size(); ++i) {
        elements[i].m_Color = {1.0f, 1.0f, 1.0f, rows[i].alpha};
        elements[i].m_PositionRate = rows[i].rate;
        elements[i].m_Scale = rows[i].scale;
        elements[i].m_TextureId = rows[i].texture;
    }
    return elements;
}

// The member initialisers cover everything but the flares, which would otherwise be nine equal
// elements. Startup and reset both come through here, so they cannot drift apart.
RenderSettings Defaults() {
    RenderSettings values;
    values.m_LensFlare = DefaultLensFlare();
    return values;
}

RenderSettings settings = Defaults();
RenderSettings drawSettings = Defaults();

} // namespace

RenderSettings& GetRenderSettings() {
    return settings;
}

RenderSettings& GetDrawRenderSettings() {
    return drawSettings;
}

void SyncRenderSettings() {
    // Carried across the copy because the current value is in the draw set. If it has moved to 0.3
    // there while the game set still holds 0.08, a plain copy would throw it back to 0.08 at each
    // sync.
    const float adapted = drawSettings.m_ToneMap.m_AdaptedLuma;
    drawSettings = settings;
    drawSettings.m_ToneMap.m_AdaptedLuma = adapted;
}

// Unlike the sync, this also overwrites the adapted luminance, so adaptation starts again from
// 0.08. The objects are assigned in place, so references handed out earlier stay valid.
void ResetRenderSettings() {
    settings = Defaults();
    drawSettings = settings;
}

} // namespace Vyxlib

namespace {

// The accessors read the game set too, so a getter returns the last value written even if the
// passes have not received it yet.
Vyxlib::RenderSettings& S() {
    return Vyxlib::GetRenderSettings();
}
Vyxlib::PostEffectSwitches& Sw() {
    return S().m_Switch;
}

std::int32_t Store(std::int32_t& word, bool on) {
    word = on ? 1 : 0;
    return word;
}

// Copies four consecutive floats, so the pointer must not be null and must lead to at least four.
// It is not kept afterwards.
Vector4 Load(const float* xyzw) {
    return {xyzw[0], xyzw[1], xyzw[2], xyzw[3]};
}

// Converts without a range check: -1 would become the largest size_t. Callers must stay within the
// array, which is 0..1 for glare, 0..3 for shadows and the display filter, and 0..8 for lens
// flares.
std::size_t At(std::int32_t index) {
    return static_cast<std::size_t>(index);
}

} // namespace

std::int32_t SetFxaaEnable(bool on) {
    return Store(Sw().m_FxaaEnable, on);
}
bool IsFxaaEnable() {
    return Sw().m_FxaaEnable != 0;
}
std::int32_t SetDofEnable(bool on) {
    return Store(Sw().m_DofEnable, on);
}
bool IsDofEnable() {
    return Sw().m_DofEnable != 0;
}
std::int32_t SetDofMaskEnable(bool on) {
    return Store(Sw().m_DofMaskEnable, on);
}
bool IsDofMaskEnable() {
    return Sw().m_DofMaskEnable != 0;
}
std::int32_t SetToneMapEnable(bool on) {
    return Store(Sw().m_ToneMapEnable, on);
}
bool IsToneMapEnable() {
    return Sw().m_ToneMapEnable != 0;
}
std::int32_t SetGlareEnable(bool on) {
    return Store(Sw().m_GlareEnable, on);
}
bool IsGlareEnable() {
    return Sw().m_GlareEnable != 0;
}
std::int32_t SetColorCorrectEnable(bool on) {
    return Store(Sw().m_ColorCorrectEnable, on);
}
bool IsColorCorrectEnable() {
    return Sw().m_ColorCorrectEnable != 0;
}
std::int32_t SetHsvCorrectEnable(bool on) {
    return Store(Sw().m_HsvCorrectEnable, on);
}
bool IsHsvCorrectEnable() {
    return Sw().m_HsvCorrectEnable != 0;
}
std::int32_t SetVelocityBlurEnable(bool on) {
    return Store(Sw().m_VelocityBlurEnable, on);
}
bool IsVelocityBlurEnable() {
    return Sw().m_VelocityBlurEnable != 0;
}
std::int32_t SetVelocityBlurEnemyEnable(bool on) {
    return Store(Sw().m_VelocityBlurEnemyEnable, on);
}
bool IsVelocityBlurEnemyEnable() {
    return Sw().m_VelocityBlurEnemyEnable != 0;
}
std::int32_t SetVelocityBlurBackgroundEnable(bool on) {
    return Store(Sw().m_VelocityBlurBackgroundEnable, on);
}
bool IsVelocityBlurBackgroundEnable() {
    return Sw().m_VelocityBlurBackgroundEnable != 0;
}
std::int32_t SetLinearDepthRequest(bool on) {
    return Store(Sw().m_LinearDepthRequest, on);
}
bool IsLinearDepthRequest() {
    return Sw().m_LinearDepthRequest != 0;
}
std::int32_t SetCharacterRenderSwitch(bool on) {
    return Store(S().m_CharacterRenderSwitch, on);
}
// Tests for greater than zero where the other switches test for not zero, so a negative word
// written straight into the set counts as off.
bool IsCharacterRenderSwitch() {
    return S().m_CharacterRenderSwitch > 0;
}
std::uint8_t SetDisplayFilterEnable(std::uint8_t value) {
    Sw().m_DisplayFilterEnable = value;
    return value;
}
bool IsDisplayFilterEnable() {
    return Sw().m_DisplayFilterEnable != 0;
}
// Only the off direction has a function here; turning the switch on takes a direct write to
// m_LensFlareEnable through GetRenderSettings.
void DisableLensFlareEnable() {
    Sw().m_LensFlareEnable = 0;
}
bool IsLensFlareEnable() {
    return Sw().m_LensFlareEnable != 0;
}
void DisableParamBankFlag() {
    S().m_ParamBankFlag = 0;
}
bool IsParamBankFlag() {
    return S().m_ParamBankFlag != 0;
}

// The tone-map setters store their value as given, with no clamp and no recomputing of the other
// fields.
void SetAverageLuma(float value) {
    S().m_ToneMap.SetAverageLuma(value);
}
float GetAverageLuma() {
    return S().m_ToneMap.m_AverageLuma;
}
void SetBaseLuma(float value) {
    S().m_ToneMap.SetBaseLuma(value);
}
float GetBaseLuma() {
    return S().m_ToneMap.m_BaseLuma;
}
void SetBrightness(float value) {
    S().m_ToneMap.m_Brightness = value;
}
void SetContrast(float value) {
    S().m_ToneMap.SetContrast(value);
}
float GetContrast() {
    return S().m_ToneMap.m_Contrast;
}

void SetColorCorrect(float r, float g, float b) {
    S().m_ColorCorrect.SetColor(r, g, b, 1.0f);
}
float GetColorCorrectRed() {
    return S().m_ColorCorrect.m_Color[0];
}
float GetColorCorrectGreen() {
    return S().m_ColorCorrect.m_Color[1];
}
float GetColorCorrectBlue() {
    return S().m_ColorCorrect.m_Color[2];
}
float GetColorCorrectAlpha() {
    return S().m_ColorCorrect.m_Color[3];
}
// Replaces three of the four stored floats; the fourth keeps its value, which is 1 after a reset.
void SetHsv(float h, float s, float v) {
    S().m_Hsv.SetHsv(h, s, v);
}
float GetHsvHue() {
    return S().m_Hsv.m_Hsv[0];
}
float GetHsvSaturation() {
    return S().m_Hsv.m_Hsv[1];
}
float GetHsvValue() {
    return S().m_Hsv.m_Hsv[2];
}

void SetGlareThreshold(std::int32_t entry, float value) {
    S().m_Glare[At(entry)].m_Threshold = value;
}
float GetGlareThreshold(std::int32_t entry) {
    return S().m_Glare[At(entry)].m_Threshold;
}
void SetGlareStrength(std::int32_t entry, float value) {
    S().m_Glare[At(entry)].m_Strength = value;
}
float GetGlareStrength(std::int32_t entry) {
    return S().m_Glare[At(entry)].m_Strength;
}
void SetGlareWidth(std::int32_t entry, float value) {
    S().m_Glare[At(entry)].m_Width = value;
}
float GetGlareWidth(std::int32_t entry) {
    return S().m_Glare[At(entry)].m_Width;
}
void SetGlareExposure(std::int32_t entry, float value) {
    S().m_Glare[At(entry)].m_Exposure = value;
}
float GetGlareExposure(std::int32_t entry) {
    return S().m_Glare[At(entry)].m_Exposure;
}
// Works on entry 0 only; entry 1 has the field too, but this setter and its getter do not reach
// it.
void SetGlareCharaRate(float value) {
    S().m_Glare[0].m_CharaRate = value;
}
float GetGlareCharaRate() {
    return S().m_Glare[0].m_CharaRate;
}

// The braces fill DofDistances in declaration order, so reordering the fields of that struct would
// silently swap distances here. The values are not clamped to the 1..8500 range that the minimum
// and maximum getters report.
void SetDofDistances(float focusNear, float focusFar, float blurNear, float blurFar) {
    S().m_Dof = {focusNear, focusFar, blurNear, blurFar};
}
float GetDofFocusNear() {
    return S().m_Dof.m_FocusNear;
}
float GetDofFocusFar() {
    return S().m_Dof.m_FocusFar;
}
float GetDofBlurNear() {
    return S().m_Dof.m_BlurNear;
}
float GetDofBlurFar() {
    return S().m_Dof.m_BlurFar;
}
float GetDofMinDistance() {
    return Vyxlib::kDofMinDistance;
}
float GetDofMaxDistance() {
    return Vyxlib::kDofMaxDistance;
}

void SetLinearDepthNear(float value) {
    S().m_LinearDepth.m_Near = value;
}
float GetLinearDepthNear() {
    return S().m_LinearDepth.m_Near;
}
void SetLinearDepthFar(float value) {
    S().m_LinearDepth.m_Far = value;
}
float GetLinearDepthFar() {
    return S().m_LinearDepth.m_Far;
}

void SetVelocityBlurSampling(std::int32_t count) {
    S().m_VelocityBlur.SetSampling(count);
}
// A count set as 12 comes back as 12, since a float holds whole numbers exactly up to 16777216. A
// 12.7 written straight into the set also reads as 12.
std::int32_t GetVelocityBlurSampling() {
    return static_cast<std::int32_t>(S().m_VelocityBlur.m_Sampling);
}
void SetVelocityBlurScale(float value) {
    S().m_VelocityBlur.SetScale(value);
}
float GetVelocityBlurScale() {
    return S().m_VelocityBlur.m_Scale;
}

Vector4 GetDisplayFilterColor(std::int32_t k) {
    return S().m_DisplayFilter.m_Color[At(k)];
}
void SetDisplayFilterColor(std::int32_t k, const float* rgba) {
    S().m_DisplayFilter.m_Color[At(k)] = Load(rgba);
}
std::int32_t GetDisplayFilterMode() {
    return S().m_DisplayFilter.m_Mode;
}
void SetDisplayFilterMode(std::int32_t mode) {
    S().m_DisplayFilter.m_Mode = mode;
}

void SetShadowBias(std::int32_t index, float value) {
    S().m_Shadow.m_Bias[At(index)] = value;
}
float GetShadowBias(std::int32_t index) {
    return S().m_Shadow.m_Bias[At(index)];
}
// Elements 1 to 3 keep their values, so a bias meant for all four needs four indexed calls.
void SetShadowBias(float value) {
    SetShadowBias(0, value);
}
float GetShadowBias() {
    return GetShadowBias(0);
}
void SetShadowBlur(std::int32_t index, float value) {
    S().m_Shadow.m_Blur[At(index)] = value;
}
float GetShadowBlur(std::int32_t index) {
    return S().m_Shadow.m_Blur[At(index)];
}
void SetShadowBlur(float value) {
    SetShadowBlur(0, value);
}
float GetShadowBlur() {
    return GetShadowBlur(0);
}
void SetShadowPower(std::int32_t index, float value) {
    S().m_Shadow.m_Power[At(index)] = value;
}
float GetShadowPower(std::int32_t index) {
    return S().m_Shadow.m_Power[At(index)];
}
// Stored even while auto divide is on; neither setting changes the other.
void SetShadowCamDivide(std::int32_t index, float value) {
    S().m_Shadow.m_CamDivide[At(index)] = value;
}
float GetShadowCamDivide(std::int32_t index) {
    return S().m_Shadow.m_CamDivide[At(index)];
}
void SetShadowCamNear(float value) {
    S().m_Shadow.m_CamNear = value;
}
float GetShadowCamNear() {
    return S().m_Shadow.m_CamNear;
}
void SetShadowCamFar(float value) {
    S().m_Shadow.m_CamFar = value;
}
float GetShadowCamFar() {
    return S().m_Shadow.m_CamFar;
}
void EnableShadowCamAutoDivide() {
    S().m_Shadow.m_CamAutoDivide = 1;
}
void DisableShadowCamAutoDivide() {
    S().m_Shadow.m_CamAutoDivide = 0;
}
bool IsShadowCamAutoDivide() {
    return S().m_Shadow.m_CamAutoDivide != 0;
}
void EnableShadowAuxSwitch() {
    S().m_Shadow.m_AuxSwitch = 1;
}
void DisableShadowAuxSwitch() {
    S().m_Shadow.m_AuxSwitch = 0;
}
bool IsShadowAuxSwitch() {
    return S().m_Shadow.m_AuxSwitch != 0;
}
void SetShadeBrightness(float value) {
    S().m_Shadow.m_ShadeBrightness = value;
}
float GetShadeBrightness() {
    return S().m_Shadow.m_ShadeBrightness;
}
// Stored as given, without normalising. The default (0.5, -1, -0.5, 0) has a length of about 1.22,
// so readers cannot count on a unit vector.
void SetShadowDir(const float* xyzw) {
    S().m_Shadow.m_Dir = Load(xyzw);
}
Vector4 GetShadowDir() {
    return S().m_Shadow.m_Dir;
}
void SetToonShadowDir(const float* xyzw) {
    S().m_Shadow.m_ToonDir = Load(xyzw);
}
Vector4 GetToonShadowDir() {
    return S().m_Shadow.m_ToonDir;
}

// The loop bound for the indexed flare functions: valid indices run from 0 to 8.
std::int32_t GetLensFlareCount() {
    return Vyxlib::kLensFlareCount;
}
float GetLensFlarePositionRate(std::int32_t i) {
    return S().m_LensFlare[At(i)].m_PositionRate;
}
void SetLensFlarePositionRate(std::int32_t i, float value) {
    S().m_LensFlare[At(i)].m_PositionRate = value;
}
float GetLensFlareScale(std::int32_t i) {
    return S().m_LensFlare[At(i)].m_Scale;
}
void SetLensFlareScale(std::int32_t i, float value) {
    S().m_LensFlare[At(i)].m_Scale = value;
}
Vector4 GetLensFlareColor(std::int32_t i) {
    return S().m_LensFlare[At(i)].m_Color;
}
// Replaces alpha along with the colour, so a caller that wants to keep the default alpha must pass
// it again, such as 0.66 for element 0.
void SetLensFlareColor(std::int32_t i, const float* rgba) {
    S().m_LensFlare[At(i)].m_Color = Load(rgba);
}
std::int32_t GetLensFlareTextureId(std::int32_t i) {
    return S().m_LensFlare[At(i)].m_TextureId;
}
void SetLensFlareTextureId(std::int32_t i, std::int32_t id) {
    S().m_LensFlare[At(i)].m_TextureId = id;
}
void SetLensFlareVector(const float* xyzw) {
    S().m_LensFlareVector = Load(xyzw);
}
Vector4 GetLensFlareVector() {
    return S().m_LensFlareVector;
}

float GetAmbientOcclusionFieldOfView() {
    return S().m_AmbientOcclusion.m_FieldOfView;
}
// Not carried over to m_FieldOfView, which stays at 0.6981317 radians; that is 40 degrees, equal
// to this field's default.
void SetAmbientOcclusionAngle(float value) {
    S().m_AmbientOcclusion.m_Angle = value;
}
float GetAmbientOcclusionAngle() {
    return S().m_AmbientOcclusion.m_Angle;
}
void SetAmbientOcclusionRadius(float value) {
    S().m_AmbientOcclusion.m_Radius = value;
}
float GetAmbientOcclusionRadius() {
    return S().m_AmbientOcclusion.m_Radius;
}
// Takes the value before the x 720 step: the default 0.1 comes to 72.
void SetAmbientOcclusionDistanceScale(float value) {
    S().m_AmbientOcclusion.m_DistanceScale = value;
}
float GetAmbientOcclusionDistanceScale() {
    return S().m_AmbientOcclusion.m_DistanceScale;
}
// Independent of the radius, although both start at 4.5.
void SetAmbientOcclusionFifth(float value) {
    S().m_AmbientOcclusion.m_Fifth = value;
}
float GetAmbientOcclusionFifth() {
    return S().m_AmbientOcclusion.m_Fifth;
}
