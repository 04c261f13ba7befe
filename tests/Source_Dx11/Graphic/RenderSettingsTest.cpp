// The render settings: their defaults, the accessor rules, and the reset at engine start.
#include "Source_Dx11/Graphic/RenderSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The settings are shared state reached through free functions, so a value written by one test
// would otherwise still be there in the next. Resetting on both sides lets the tests run in any
// order, and leaves the defaults in place for other suites in the same program.
class RenderSettingsTest : public testing::Test {
protected:
    void SetUp() override { Vyxlib::ResetRenderSettings(); }
    void TearDown() override { Vyxlib::ResetRenderSettings(); }
};

// One row of the defaults table. The getter is stored and called later, after the reset, so a row
// reads the live value and not one taken when the table was built. Flags and integers are
// converted to float so that one table serves them all.
struct DefaultCase {
    const char* name;
    std::function<float()> get;
    float value;
};

// GoogleTest finds this overload by argument lookup, so it must stay in the same namespace as
// DefaultCase. A failing row then prints its name instead of the raw bytes of the struct.
void PrintTo(const DefaultCase& c, std::ostream* out) {
    *out << c.name;
}

class RenderSettingDefault : public RenderSettingsTest, public testing::WithParamInterface<DefaultCase> {};

// Every value is changed first, so the reset is what brings each one back.
TEST_P(RenderSettingDefault, comesBackWithTheReset) {
    Vyxlib::RenderSettings& s = Vyxlib::GetRenderSettings();
    // Five is neither 0 nor 1, so each switch differs from its default whichever way that default
    // goes. The fields are assigned directly because a setter such as SetFxaaEnable would store 1,
    // which is already the default for that switch.
    s.m_Switch = Vyxlib::PostEffectSwitches{5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
    SetAverageLuma(0.7f);
    SetBaseLuma(2.0f);
    SetBrightness(3.0f);
    SetContrast(4.0f);
    s.m_ColorCorrect.SetColor(0.1f, 0.2f, 0.3f, 0.4f);
    SetHsv(0.5f, 0.5f, 0.5f);
    // The indices used in these writes match the rows that read them back: glare threshold 1,
    // shadow divide 2, lens flare scale 8 and display filter colour 3. Change an index here and in
    // the table together.
    SetGlareThreshold(1, 0.3f);
    SetDofDistances(1.0f, 2.0f, 3.0f, 4.0f);
    SetLinearDepthFar(9.0f);
    SetVelocityBlurSampling(3);
    SetShadowCamDivide(2, 0.9f);
    DisableShadowCamAutoDivide();
    SetLensFlareScale(8, 7.0f);
    // No element is zero, so a component whose default is 0, such as the flare vector's y or the
    // filter colour's w, has to be put back by the reset.
    const float some[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    SetLensFlareVector(some);
    SetDisplayFilterColor(3, some);
    SetDisplayFilterMode(7);
    SetAmbientOcclusionRadius(1.0f);
    SetCharacterRenderSwitch(true);
    Vyxlib::ResetRenderSettings();
    // The body runs once for each row, so a wrong default fails only under its own name. The
    // comparison allows a few units of rounding in the last place, which scales with the value and
    // so stays strict even for 0.000005.
    EXPECT_FLOAT_EQ(GetParam().get(), GetParam().value);
}

// A new row proves the reset only if the test body above first moves its value away from the
// default.
const DefaultCase kDefaults[] = {
    {"fxaa", [] { return float(IsFxaaEnable()); }, 1.0f},
    {"dof", [] { return float(IsDofEnable()); }, 1.0f},
    {"dofMask", [] { return float(IsDofMaskEnable()); }, 1.0f},
    {"toneMap", [] { return float(IsToneMapEnable()); }, 0.0f},
    {"glare", [] { return float(IsGlareEnable()); }, 0.0f},
    {"colorCorrect", [] { return float(IsColorCorrectEnable()); }, 1.0f},
    {"hsv", [] { return float(IsHsvCorrectEnable()); }, 0.0f},
    {"displayFilter", [] { return float(IsDisplayFilterEnable()); }, 0.0f},
    {"velocityBlur", [] { return float(IsVelocityBlurEnable()); }, 1.0f},
    {"velocityEnemy", [] { return float(IsVelocityBlurEnemyEnable()); }, 0.0f},
    {"velocityBackground", [] { return float(IsVelocityBlurBackgroundEnable()); }, 0.0f},
    {"linearDepthRequest", [] { return float(IsLinearDepthRequest()); }, 0.0f},
    {"lensFlare", [] { return float(IsLensFlareEnable()); }, 0.0f},
    {"averageLuma", [] { return GetAverageLuma(); }, 0.0f},
    {"adaptedLuma", [] { return Vyxlib::GetRenderSettings().m_ToneMap.m_AdaptedLuma; }, 0.08f},
    {"baseLuma", [] { return GetBaseLuma(); }, 0.18f},
    {"brightness", [] { return Vyxlib::GetRenderSettings().m_ToneMap.m_Brightness; }, 0.8f},
    {"contrast", [] { return GetContrast(); }, 1.15f},
    {"colorCorrectAlpha", [] { return GetColorCorrectAlpha(); }, 1.0f},
    {"hsvValue", [] { return GetHsvValue(); }, 1.0f},
    {"glareThreshold1", [] { return GetGlareThreshold(1); }, 1.0f},
    {"dofFocusNear", [] { return GetDofFocusNear(); }, 5.0f},
    {"dofBlurFar", [] { return GetDofBlurFar(); }, 5000.0f},
    {"linearDepthNear", [] { return GetLinearDepthNear(); }, 0.1f},
    {"linearDepthFar", [] { return GetLinearDepthFar(); }, 500.0f},
    {"velocitySampling", [] { return float(GetVelocityBlurSampling()); }, 10.0f},
    {"velocityScale", [] { return GetVelocityBlurScale(); }, 0.1f},
    {"shadowBias", [] { return GetShadowBias(3); }, 0.000005f},
    {"shadowCamDivide2", [] { return GetShadowCamDivide(2); }, 0.3f},
    {"shadowCamFar", [] { return GetShadowCamFar(); }, 200.0f},
    {"shadowAutoDivide", [] { return float(IsShadowCamAutoDivide()); }, 1.0f},
    {"shadowDirZ", [] { return GetShadowDir().z; }, -0.5f},
    {"toonShadowDirW", [] { return GetToonShadowDir().w; }, 1.0f},
    {"lensFlareScale8", [] { return GetLensFlareScale(8); }, 1.26f},
    {"lensFlareAlpha5", [] { return GetLensFlareColor(5).w; }, 0.53f},
    {"lensFlareTexture4", [] { return float(GetLensFlareTextureId(4)); }, 2.0f},
    {"lensFlareVectorY", [] { return GetLensFlareVector().y; }, 0.0f},
    {"displayFilterColor3Alpha", [] { return GetDisplayFilterColor(3).w; }, 0.0f},
    {"displayFilterMode", [] { return float(GetDisplayFilterMode()); }, 0.0f},
    {"aoFieldOfView", [] { return GetAmbientOcclusionFieldOfView(); }, 0.6981317f},
    {"aoRadius", [] { return GetAmbientOcclusionRadius(); }, 4.5f},
    {"characterRender", [] { return float(IsCharacterRenderSwitch()); }, 0.0f},
};
// The row name becomes the end of the test name, as in
// Reset/RenderSettingDefault.comesBackWithTheReset/fxaa. Names must therefore be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Reset, RenderSettingDefault, testing::ValuesIn(kDefaults),
                         [](const auto& param) { return std::string(param.param.name); });

// The setters return what they stored. For the display filter 2 comes back as 2, and the getter
// still reports it as enabled because it is not zero.
TEST_F(RenderSettingsTest, switchSettersStoreOneOrZeroButTheDisplayFilterKeepsItsByte) {
    EXPECT_EQ(SetFxaaEnable(true), 1);
    EXPECT_EQ(Vyxlib::GetRenderSettings().m_Switch.m_FxaaEnable, 1);
    EXPECT_EQ(SetFxaaEnable(false), 0);
    EXPECT_EQ(SetDisplayFilterEnable(2), 2);
    EXPECT_EQ(Vyxlib::GetRenderSettings().m_Switch.m_DisplayFilterEnable, 2);
    EXPECT_TRUE(IsDisplayFilterEnable());
}

TEST_F(RenderSettingsTest, theVelocitySamplingIsStoredAsAFloatAndReadTruncated) {
    SetVelocityBlurSampling(7);
    EXPECT_EQ(GetVelocityBlurSampling(), 7);
    // The field is written directly to give it a fraction: 7.9 must read as 7, where rounding
    // would give 8.
    Vyxlib::GetRenderSettings().m_VelocityBlur.m_Sampling = 7.9f;
    EXPECT_EQ(GetVelocityBlurSampling(), 7);
}

TEST_F(RenderSettingsTest, theThreeValueColourSetterPutsTheAlphaBackToOne) {
    // Alpha is moved to 0.2 first because the reset already leaves it at 1, which would hide a
    // setter that did not touch it.
    Vyxlib::GetRenderSettings().m_ColorCorrect.SetColor(1.0f, 1.0f, 1.0f, 0.2f);
    SetColorCorrect(0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(GetColorCorrectRed(), 0.5f);
    EXPECT_FLOAT_EQ(GetColorCorrectAlpha(), 1.0f);
}

// The render worker reads its own copy: game writes reach it in the sync walk, and the exposure the
// chain moved stays with the draw side.
TEST_F(RenderSettingsTest, theDrawCopyTakesTheSettingsInTheSyncWalkButKeepsItsExposure) {
    Vyxlib::RenderSettings& draw = Vyxlib::GetDrawRenderSettings();
    SetToneMapEnable(true);
    SetContrast(2.0f);
    EXPECT_EQ(draw.m_Switch.m_ToneMapEnable, 0);
    // The two sides get different values, both away from the 0.08 default, so the final 0.5 can
    // only be the draw side's own.
    draw.m_ToneMap.m_AdaptedLuma = 0.5f;
    Vyxlib::GetRenderSettings().m_ToneMap.m_AdaptedLuma = 0.25f;
    Vyxlib::SyncRenderSettings();
    EXPECT_EQ(draw.m_Switch.m_ToneMapEnable, 1);
    EXPECT_FLOAT_EQ(draw.m_ToneMap.m_Contrast, 2.0f);
    EXPECT_FLOAT_EQ(draw.m_ToneMap.m_AdaptedLuma, 0.5f);
}

TEST_F(RenderSettingsTest, indexFreeShadowFormsAreElementZero) {
    SetShadowBias(0.25f);
    SetShadowBlur(3.0f);
    EXPECT_FLOAT_EQ(GetShadowBias(0), 0.25f);
    EXPECT_FLOAT_EQ(GetShadowBlur(0), 3.0f);
    // Element 1 still holds its default, so the form without an index did not spread 0.25 to it.
    EXPECT_FLOAT_EQ(GetShadowBias(1), 0.000005f);
}

} // namespace
