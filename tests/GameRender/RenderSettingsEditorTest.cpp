// The render-settings editor driven through the input layer: navigation, edits with their steps and
// clamps, the per-frame writes, the visible flag and the printed lines.
#include "GameRender/RenderSettingsEditor.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/Io/TextConvert.h"
#include "tests/Source_Dx11/Graphic/RecordingTextPrinter.h"
#include "tests/Source_Dx11/Io/InputFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace Vyxlib;
using namespace platform::input;

constexpr std::uint16_t kUp = kXInputDpadUp;
constexpr std::uint16_t kDown = kXInputDpadDown;
constexpr std::uint16_t kLeft = kXInputDpadLeft;
constexpr std::uint16_t kRight = kXInputDpadRight;
// Circle and cross are the XInput buttons B and A, the right and the bottom face button, so A goes
// back and B confirms.
constexpr std::uint16_t kCircle = kXInputB;
constexpr std::uint16_t kCross = kXInputA;
constexpr std::uint16_t kSelect = kXInputBack;
constexpr std::uint16_t kRB = kXInputRightShoulder;
constexpr std::uint16_t kLB = kXInputLeftShoulder;

// Short access to the update side's parameters, the set the editor edits; the draw side has its
// own copy, filled by the sync.
CShaderParamSet& Shader() {
    return GetUpdateShaderParams();
}

// The buffer starts zeroed and the conversion may use all but its last byte, so the result stays
// terminated. A failed conversion returns a marker text, which then shows up in the failed
// comparison.
std::string SjisToUtf8(const std::string& sjis) {
    char out[256] = {};
    if (ConvertAnsiToUtf8(out, sizeof(out) - 1, sjis.data(), sjis.size()) != 0) {
        return "<not convertible>";
    }
    return out;
}

// The editor visible on a plugged pad; each Step is one frame: the pad state read, then the editor.
class RenderSettingsEditorTest : public test::InputFixture {
protected:
    // The order matters: initialising the editor state also hides the editor, so it has to come
    // before the call that makes it visible. The pad is connected last, and the redetect request
    // lets the next frame pick it up.
    void SetUp() override {
        test::InputFixture::SetUp();
        ResetRenderSettings();
        SetShaderParamDefaults();
        InitRenderSettingsEditorState(m_state);
        SetRenderSettingsEditorVisible(1);
        SelectCtrlImage = 0;
        m_source.ConnectXInput(0);
        RequestPadRedetect();
    }
    void TearDown() override {
        // Initialising also makes the editor available and hidden again, which undoes what a test
        // did to those shared flags.
        InitRenderSettingsEditorState(m_state);
        SelectCtrlImage = 0;
        ResetRenderSettings();
        SetShaderParamDefaults();
        test::InputFixture::TearDown();
    }

    // The editor works on the pad state that Frame() has just read, so the update has to follow
    // it. Called without arguments, a step is a frame with everything released.
    void Step(std::uint16_t buttons = 0, std::int16_t thumbLX = 0) {
        XInputState state;
        state.buttons = buttons;
        state.thumbLX = thumbLX;
        m_source.SetXInput(0, state);
        Frame();
        UpdateRenderSettingsEditor(m_state);
    }
    // Pressed for one frame, then released for one.
    void Tap(std::uint16_t buttons, int times = 1) {
        // The released frame makes the next tap a fresh press. Without it, several taps would run
        // together into one long hold and act only on the repeat frames.
        for (int i = 0; i < times; ++i) {
            Step(buttons);
            Step();
        }
    }
    // Jumps straight into a section by setting level 1, the open level; level 0 is the section
    // list.
    void Open(std::int32_t section, std::int32_t item = 0) { m_state = {section, item, 1}; }

    RenderSettingsEditorState m_state;
};

TEST_F(RenderSettingsEditorTest, theSectionListWrapsAtBothEnds) {
    // There are 17 sections, 0 to 16, so one step up from the first lands on the last.
    Tap(kUp);
    EXPECT_EQ(m_state.section, 16);
    EXPECT_STREQ(GetRenderSettingsEditorSectionName(m_state.section), "ToonLightDir");
    Tap(kDown);
    EXPECT_EQ(m_state.section, 0);
    Tap(kDown, 3);
    EXPECT_EQ(m_state.section, 3);
    EXPECT_EQ(m_state.level, 0);
}

TEST_F(RenderSettingsEditorTest, aHeldDirectionMovesOnTheRepeatFrames) {
    // Sixteen frames are just enough for the press and the first repeat, which gives two moves
    // rather than sixteen.
    for (int frame = 0; frame < 16; ++frame) {
        Step(kDown);
    }
    EXPECT_EQ(m_state.section, 2); // frames 1 and 16
}

// The count is the number of selectable items, which can be smaller than the number of printed
// lines: Shadow has 23 items but prints 25 lines under its title, since its three direction lines
// share item 22.
struct SectionCase {
    std::int32_t section;
    const char* name;
    std::int32_t count;
};

// GoogleTest finds this overload through the argument's type and uses it to show the section's
// name for a parameter instead of its raw bytes.
void PrintTo(const SectionCase& c, std::ostream* out) {
    *out << c.name;
}

const SectionCase kSections[] = {
    {0, "Fxaa", 1},          {1, "DepthOfField", 6},    {2, "Tonemap", 5},     {3, "ColorCorrect", 4},
    {4, "HSVCorrect", 4},    {5, "Bloom", 6},           {6, "EffectBloom", 6}, {7, "ShadowColor", 4},
    {8, "ToonShadowDir", 1}, {9, "FieldColorScale", 4}, {10, "Fog", 8},        {11, "Shadow", 23},
    {12, "VelocityBlur", 5}, {13, "LensFlare", 6},      {14, "WaterBend", 2},  {15, "DisplayFilter", 18},
    {16, "ToonLightDir", 2},
};

class EditorSection : public RenderSettingsEditorTest, public testing::WithParamInterface<SectionCase> {};

TEST_P(EditorSection, opensFromTheListAndItsItemsWrapOverItsCount) {
    const SectionCase& c = GetParam();
    EXPECT_STREQ(GetRenderSettingsEditorSectionName(c.section), c.name);
    // The list starts at section 0, so the section number is also the number of taps needed to
    // reach it.
    Tap(kDown, c.section);
    Tap(kCircle);
    ASSERT_EQ(m_state.section, c.section);
    ASSERT_EQ(m_state.level, 1);
    EXPECT_EQ(m_state.item, 0);
    // Up from item 0 shows the count directly: Fog, with 8 items, lands on 7. A section with a
    // single item stays on 0 throughout.
    Tap(kUp);
    EXPECT_EQ(m_state.item, c.count - 1);
    Tap(kDown);
    EXPECT_EQ(m_state.item, 0);
    // As many steps as there are items is one full round, which ends on item 0 without leaving the
    // section.
    Tap(kDown, c.count);
    EXPECT_EQ(m_state.item, 0);
    EXPECT_EQ(m_state.section, c.section);
    // Cross backs out one level at a time: from an open section it returns to the list and leaves
    // the editor visible.
    Tap(kCross);
    EXPECT_EQ(m_state.level, 0);
    EXPECT_EQ(IsRenderSettingsEditorVisible(), 1);
}

INSTANTIATE_TEST_SUITE_P(AllSections, EditorSection, testing::ValuesIn(kSections));

TEST_F(RenderSettingsEditorTest, circleOnAnOpenSectionGoesBackToItsFirstItem) {
    // An item other than the first is chosen so that the reset to 0 can be seen.
    Open(11, 7);
    Tap(kCircle);
    EXPECT_EQ(m_state.level, 1);
    EXPECT_EQ(m_state.item, 0);
}

TEST_F(RenderSettingsEditorTest, crossOnTheListHidesTheEditorUnlessSelectIsPressedWithIt) {
    // Select suppresses the hiding, so the same cross press that closes the editor on its own does
    // nothing here.
    Tap(kCross | kSelect);
    EXPECT_EQ(IsRenderSettingsEditorVisible(), 1);
    Tap(kCross);
    EXPECT_EQ(IsRenderSettingsEditorVisible(), 0);
    EXPECT_EQ(m_state.level, 0);

    // Hidden, it neither moves nor takes the pad; shown again it is where it was left.
    m_state.section = 4;
    Step(kDown);
    EXPECT_EQ(m_state.section, 4);
    // The press is still in the pad work after the update, so whatever reads the pad next receives
    // it; a visible editor would have cleared it.
    EXPECT_EQ(GetPadWork().pressed, kPadDown);
    // Down is released here so that the tap below counts as a new press rather than a continued
    // hold.
    Step();
    ToggleRenderSettingsEditor();
    EXPECT_EQ(IsRenderSettingsEditorVisible(), 1);
    Tap(kDown);
    EXPECT_EQ(m_state.section, 5);
}

TEST_F(RenderSettingsEditorTest, doesNothingWhileUnavailable) {
    // The availability switch outranks the visible flag: the editor is still set visible here, yet
    // it neither moves nor clears the pad.
    RenderSettingsEditorAvailable = 0;
    Step(kDown);
    EXPECT_EQ(m_state.section, 0);
    EXPECT_EQ(GetPadWork().pressed, kPadDown);
    InitRenderSettingsEditorState(m_state);
    EXPECT_EQ(RenderSettingsEditorAvailable, 1);
    EXPECT_EQ(IsRenderSettingsEditorVisible(), 0);
}

TEST_F(RenderSettingsEditorTest, swallowsTheFramesPadInputEvenWhenNothingIsEdited) {
    Open(0);
    // Neither Y nor RB edits anything in this section, yet buttons, repeat and stick are all
    // cleared. This keeps input meant for the open editor from also reaching code that reads the
    // pad later in the frame.
    Step(kXInputY | kRB, 32767);
    const PadWork& work = GetPadWork();
    EXPECT_EQ(work.pressed, 0u);
    EXPECT_EQ(work.held, 0u);
    EXPECT_EQ(work.repeat, 0u);
    EXPECT_EQ(work.leftX, 0.0f);
    EXPECT_TRUE(IsFxaaEnable());
}

// One edit case: the open section and item, what is set before, the buttons of one frame and the
// value the setting named by the case holds afterwards.
struct EditCase {
    // The name doubles as the test's name suffix, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    std::int32_t section;
    std::int32_t item;
    std::function<void()> before;
    std::uint16_t buttons;
    // Every setting is read as a float, so switches compare as 0 or 1 and integers share the same
    // check.
    std::function<float()> value;
    float expected;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

// Near sits in x and far in y of the fog parameter; both are set together because each one limits
// the other.
void SetFogNearFar(float nearValue, float farValue) {
    Shader().Set(&ShaderGroupColor::m_FogParameter, Vector4{nearValue, farValue, 0.0f, 0.0f});
}

void SetComponent(Vector4 ShaderGroupColor::*field, int c, float v) {
    Shader().SetComponent(field, c, v);
}

float ColorComponent(Vector4 ShaderGroupColor::*field, int c) {
    Vector4 v = Shader().Get(field);
    return CShaderParamSet::ComponentOf(v, c);
}

// Rows with this step start from the defaults set in SetUp, so their expected values depend on
// those defaults and must change with them.
const auto kNothing = [] {};

// Both shoulders multiply the step: focus near goes from 5 by 50 to 55, but only to 40 when focus
// far is 40. Fog differs, as its far value pushes near along: 550 - 100 = 450 lies below a near of
// 500, so near drops to 450. Cyclic values wrap instead of stopping: the selected image stays
// within 0..8, and a filter mode of 9 stepped right gives 1, which is 10 modulo 3. The row without
// buttons shows that an open section limits a stored value even without input: 25 samples come
// down to 20.
const EditCase kEdits[] = {
    {"FxaaToggles", 0, 0, kNothing, kLeft, [] { return IsFxaaEnable() ? 1.0f : 0.0f; }, 0.0f},
    {"DofFocusNearWithBothShouldersClampsToFocusFar", 1, 1,
     [] { SetDofDistances(5.0f, 40.0f, 500.0f, 5000.0f); }, kRight | kLB | kRB,
     [] { return GetDofFocusNear(); }, 40.0f},
    {"DofFocusNearWithBothShouldersAdds50", 1, 1, kNothing, kRight | kLB | kRB,
     [] { return GetDofFocusNear(); }, 55.0f},
    {"DofFocusNearStopsAtTheMinimum", 1, 1, [] { SetDofDistances(1.5f, 100.0f, 500.0f, 5000.0f); }, kLeft,
     [] { return GetDofFocusNear(); }, 1.0f},
    {"DofFocusFarStopsAtFocusNear", 1, 2, [] { SetDofDistances(5.0f, 5.5f, 500.0f, 5000.0f); }, kLeft,
     [] { return GetDofFocusFar(); }, 5.0f},
    {"DofBlurNearStopsAtBlurFar", 1, 3, [] { SetDofDistances(5.0f, 100.0f, 4999.0f, 5000.0f); }, kRight | kRB,
     [] { return GetDofBlurNear(); }, 5000.0f},
    {"DofBlurFarStopsAtTheMaximum", 1, 4, [] { SetDofDistances(5.0f, 100.0f, 500.0f, 8495.0f); },
     kRight | kLB, [] { return GetDofBlurFar(); }, 8500.0f},
    {"DofMaskToggles", 1, 5, kNothing, kRight, [] { return IsDofMaskEnable() ? 1.0f : 0.0f; }, 0.0f},
    {"BaseLumaStopsAtZero", 2, 1, [] { SetBaseLuma(0.005f); }, kLeft, [] { return GetBaseLuma(); }, 0.0f},
    {"BrightnessSteps", 2, 2, kNothing, kRight, [] { return GetRenderSettings().m_ToneMap.m_Brightness; },
     0.81f},
    {"ContrastStepsTimesFive", 2, 3, kNothing, kLeft | kRB, [] { return GetContrast(); }, 1.1f},
    {"AverageLumaStopsAtOne", 2, 4, [] { SetAverageLuma(0.99f); }, kRight | kRB,
     [] { return GetAverageLuma(); }, 1.0f},
    {"ColorCorrectRedStepsOneByte", 3, 1, [] { SetColorCorrect(0.5f, 0.5f, 0.5f); }, kRight,
     [] { return GetColorCorrectRed(); }, 0.5f + 1.0f / 255.0f},
    {"ColorCorrectBlueStopsAtZero", 3, 3, [] { SetColorCorrect(1.0f, 1.0f, 0.0f); }, kLeft | kLB,
     [] { return GetColorCorrectBlue(); }, 0.0f},
    {"HsvValueStopsAtOne", 4, 3, kNothing, kRight | kRB | kLB, [] { return GetHsvValue(); }, 1.0f},
    {"HsvHueStepsTimesTwo", 4, 1, kNothing, kLeft | kRB, [] { return GetHsvHue(); }, 1.0f - 2.0f / 255.0f},
    {"GlareToggles", 5, 0, kNothing, kRight, [] { return IsGlareEnable() ? 1.0f : 0.0f; }, 1.0f},
    {"GlareThresholdStopsAtOne", 5, 1, kNothing, kRight, [] { return GetGlareThreshold(0); }, 1.0f},
    {"GlareStrengthStopsAtTwo", 5, 2, [] { SetGlareStrength(0, 1.99f); }, kRight | kRB,
     [] { return GetGlareStrength(0); }, 2.0f},
    {"GlareWidthStopsAtZero", 5, 3, kNothing, kLeft, [] { return GetGlareWidth(0); }, 0.0f},
    {"GlareWidthStopsAtFifty", 5, 3, [] { SetGlareWidth(0, 49.95f); }, kRight | kRB | kLB,
     [] { return GetGlareWidth(0); }, 50.0f},
    {"EffectBloomExposureIsEntryOnes", 6, 4, [] { SetGlareExposure(1, 9.95f); }, kRight | kRB,
     [] { return GetGlareExposure(1); }, 10.0f},
    {"EffectBloomLeavesEntryZerosExposure", 6, 4, kNothing, kRight, [] { return GetGlareExposure(0); }, 0.0f},
    {"EffectBloomCharaRateIsEntryZeros", 6, 5, kNothing, kRight | kLB, [] { return GetGlareCharaRate(); },
     0.1f},
    {"CharaRateStopsAtOne", 5, 5, [] { SetGlareCharaRate(0.95f); }, kRight | kLB,
     [] { return GetGlareCharaRate(); }, 1.0f},
    {"ShadowColorAlphaStopsAtOne", 7, 3,
     [] { SetComponent(&ShaderGroupColor::m_FieldShadowColor, 3, 0.95f); }, kRight | kRB,
     [] { return ColorComponent(&ShaderGroupColor::m_FieldShadowColor, 3); }, 1.0f},
    {"ShadowColorRedStepsTimesFiveWithLB", 7, 0,
     [] { SetComponent(&ShaderGroupColor::m_FieldShadowColor, 0, 0.5f); }, kRight | kLB,
     [] { return ColorComponent(&ShaderGroupColor::m_FieldShadowColor, 0); }, 0.55f},
    {"FieldColorScaleStopsAtZero", 9, 2, [] { SetComponent(&ShaderGroupColor::m_FieldColorScale, 2, 0.05f); },
     kLeft | kRB, [] { return ColorComponent(&ShaderGroupColor::m_FieldColorScale, 2); }, 0.0f},
    {"FogColorStopsAtOne", 10, 1, [] { SetComponent(&ShaderGroupColor::m_NearFogColor, 1, 0.99f); }, kRight,
     [] { return ColorComponent(&ShaderGroupColor::m_NearFogColor, 1); }, 1.0f},
    {"FogNearStopsAtFar", 10, 4, [] { SetFogNearFar(950.0f, 1000.0f); }, kRight,
     [] { return ColorComponent(&ShaderGroupColor::m_FogParameter, 0); }, 1000.0f},
    {"FogNearStopsAtZero", 10, 4, [] { SetFogNearFar(50.0f, 1000.0f); }, kLeft,
     [] { return ColorComponent(&ShaderGroupColor::m_FogParameter, 0); }, 0.0f},
    {"FogFarStopsAtTheLimit", 10, 5, [] { SetFogNearFar(50.0f, 999000.0f); }, kRight | kLB,
     [] { return ColorComponent(&ShaderGroupColor::m_FogParameter, 1); }, 1000000.0f},
    {"FogFarBelowNearTakesNearDown", 10, 5, [] { SetFogNearFar(500.0f, 550.0f); }, kLeft,
     [] { return ColorComponent(&ShaderGroupColor::m_FogParameter, 0); }, 450.0f},
    {"FogFarStopsAtZero", 10, 5, [] { SetFogNearFar(0.0f, 50.0f); }, kLeft,
     [] { return ColorComponent(&ShaderGroupColor::m_FogParameter, 1); }, 0.0f},
    {"ShadowBiasSteps", 11, 1, kNothing, kRight | kRB, [] { return GetShadowBias(1); }, 0.000015f},
    {"ShadowBlurWithRBStepsATenth", 11, 4, kNothing, kRight | kRB, [] { return GetShadowBlur(0); }, 1.1f},
    {"ShadowBlurHasNoLowerBound", 11, 7, kNothing, kLeft | kLB, [] { return GetShadowBlur(3); }, -9.0f},
    {"ShadowPowerSteps", 11, 10, kNothing, kLeft, [] { return GetShadowPower(2); }, 1.9f},
    {"ShadowCamDivideSteps", 11, 15, kNothing, kRight | kRB, [] { return GetShadowCamDivide(3); }, 1.1f},
    {"ShadowCamNearWithLBStepsATenThousandth", 11, 16, kNothing, kRight | kLB,
     [] { return GetShadowCamNear(); }, 1.0001f},
    {"ShadowCamFarSteps", 11, 17, kNothing, kLeft | kLB, [] { return GetShadowCamFar(); }, 190.0f},
    {"ShadowAutoDivideLeftFlips", 11, 18, kNothing, kLeft,
     [] { return IsShadowCamAutoDivide() ? 1.0f : 0.0f; }, 0.0f},
    {"ShadowAutoDivideRightSetsOn", 11, 18, [] { DisableShadowCamAutoDivide(); }, kRight,
     [] { return IsShadowCamAutoDivide() ? 1.0f : 0.0f; }, 1.0f},
    {"ShadeBrightnessSteps", 11, 19, kNothing, kRight, [] { return GetShadeBrightness(); }, 0.1f},
    {"DepthShadowPowerSteps", 11, 20, kNothing, kRight | kRB,
     [] { return Shader().Groups().m_Shadow.m_ExShadowParam[1].y; }, 1.0f},
    {"EsmConstantSteps", 11, 21, kNothing, kLeft,
     [] { return Shader().Groups().m_Shadow.m_ExShadowParam[1].z; }, -0.1f},
    {"VelocityBlurEnemyToggles", 12, 1, kNothing, kRight,
     [] { return IsVelocityBlurEnemyEnable() ? 1.0f : 0.0f; }, 1.0f},
    {"VelocityBlurSamplingIgnoresTheShoulders", 12, 3, kNothing, kRight | kRB | kLB,
     [] { return GetRenderSettings().m_VelocityBlur.m_Sampling; }, 11.0f},
    {"VelocityBlurSamplingStopsAtOne", 12, 3, [] { SetVelocityBlurSampling(1); }, kLeft,
     [] { return GetRenderSettings().m_VelocityBlur.m_Sampling; }, 1.0f},
    {"VelocityBlurSamplingAboveTheLimitIsTakenDown", 12, 3, [] { SetVelocityBlurSampling(25); }, 0,
     [] { return GetRenderSettings().m_VelocityBlur.m_Sampling; }, 20.0f},
    {"VelocityBlurSamplingOfAHugeStoredValueComesDown", 12, 3,
     [] { GetRenderSettings().m_VelocityBlur.m_Sampling = 1.0e30f; }, kRight,
     [] { return GetRenderSettings().m_VelocityBlur.m_Sampling; }, 20.0f},
    {"VelocityBlurScaleStopsAtTheMinimum", 12, 4, kNothing, kLeft | kLB,
     [] { return GetVelocityBlurScale(); }, 0.01f},
    {"VelocityBlurScaleStopsAtTwenty", 12, 4, [] { SetVelocityBlurScale(19.99f); }, kRight,
     [] { return GetVelocityBlurScale(); }, 20.0f},
    {"SelectCtrlImageWrapsBelowZero", 13, 0, kNothing, kLeft | kLB, [] { return float(SelectCtrlImage); },
     8.0f},
    {"SelectCtrlImageWrapsAboveEight", 13, 0, [] { SelectCtrlImage = 6; }, kRight | kRB,
     [] { return float(SelectCtrlImage); }, 2.0f},
    {"LensFlarePositionRateOfTheSelectedElement", 13, 1, [] { SelectCtrlImage = 4; }, kRight | kRB,
     [] { return GetLensFlarePositionRate(4); }, 0.58f},
    {"LensFlareScaleOfTheSelectedElement", 13, 2, [] { SelectCtrlImage = 2; }, kLeft,
     [] { return GetLensFlareScale(2); }, 0.73f},
    {"LensFlareAlphaStopsAtOne", 13, 3, [] { SelectCtrlImage = 1; }, kRight | kLB,
     [] { return GetLensFlareColor(1).w; }, 1.0f},
    {"LensFlareAlphaStopsAtZero", 13, 3, [] { SelectCtrlImage = 8; }, kLeft | kRB | kLB,
     [] { return GetLensFlareColor(8).w; }, 0.0f},
    {"LensFlareTextureIdSteps", 13, 4, [] { SelectCtrlImage = 3; }, kRight | kRB,
     [] { return float(GetLensFlareTextureId(3)); }, 8.0f},
    {"LensFlareToggles", 13, 5, kNothing, kRight, [] { return IsLensFlareEnable() ? 1.0f : 0.0f; }, 1.0f},
    {"WaterBendStopsAtTen", 14, 0,
     [] { GetUpdateShaderParams().SetComponent(&ShaderGroupOutline::m_BendPower, 1, 9.99f); }, kRight | kLB,
     [] { return Shader().Get(&ShaderGroupOutline::m_BendPower).y; }, 10.0f},
    {"WaterBendNoiseStopsAtZero", 14, 1,
     [] { GetUpdateShaderParams().SetComponent(&ShaderGroupOutline::m_BendPower, 2, 0.05f); }, kLeft | kRB,
     [] { return Shader().Get(&ShaderGroupOutline::m_BendPower).z; }, 0.0f},
    {"DisplayFilterToggles", 15, 0, [] { SetDisplayFilterEnable(2); }, kRight,
     [] { return float(GetRenderSettings().m_Switch.m_DisplayFilterEnable); }, 0.0f},
    {"DisplayFilterModeLeftThenRightGivesZeroBack", 15, 1, kNothing, kLeft | kRight,
     [] { return float(GetDisplayFilterMode()); }, 0.0f},
    {"DisplayFilterModeLeftGoesToTwo", 15, 1, kNothing, kLeft, [] { return float(GetDisplayFilterMode()); },
     2.0f},
    {"DisplayFilterModeOfAPresetCyclesBackIn", 15, 1, [] { SetDisplayFilterMode(9); }, kRight,
     [] { return float(GetDisplayFilterMode()); }, 1.0f},
    {"DisplayFilterColourRightWinsOverLeft", 15, 7, kNothing, kLeft | kRight | kRB,
     [] { return GetDisplayFilterColor(1).y; }, 0.1f},
    {"DisplayFilterColourStopsAtZero", 15, 17, kNothing, kLeft, [] { return GetDisplayFilterColor(3).w; },
     0.0f},
    {"ToonLightOffWithLeft", 16, 0,
     [] { Shader().SetComponent(&ShaderGroupOutline::m_ToonLightDir, 3, 1.0f); }, kLeft | kRight,
     [] { return Shader().Get(&ShaderGroupOutline::m_ToonLightDir).w; }, 0.0f},
    {"ToonLightOnWithRight", 16, 0,
     [] { Shader().SetComponent(&ShaderGroupOutline::m_ToonLightDir, 3, 0.0f); }, kRight,
     [] { return Shader().Get(&ShaderGroupOutline::m_ToonLightDir).w; }, 1.0f},
};

class EditorEdit : public RenderSettingsEditorTest, public testing::WithParamInterface<EditCase> {};

TEST_P(EditorEdit, changesTheNamedSettingByItsStepWithinItsRange) {
    const EditCase& c = GetParam();
    // The starting value is set before the section opens, so the single frame below already works
    // on it.
    c.before();
    Open(c.section, c.item);
    // The buttons are newly pressed in this frame, and a fresh press counts as a repeat frame, so
    // exactly one step is applied.
    Step(c.buttons);
    // The tolerance grows with the expected value, since a float's spacing does too: it is 0.085
    // at 8500 and stays at 1e-5 for values of 1 and below.
    EXPECT_NEAR(c.value(), c.expected, 1e-5f * std::max(1.0f, std::fabs(c.expected)));
    // Left, right and the shoulders change the value only; the selection must not move with them.
    EXPECT_EQ(m_state.item, c.item);
}

INSTANTIATE_TEST_SUITE_P(Items, EditorEdit, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& p) { return p.param.name; });

TEST_F(RenderSettingsEditorTest, aHeldRightKeepsSteppingOnTheRepeatFramesOnly) {
    Open(1, 2);
    // The hold acts on the press, after a wait of 15 frames and then 6 frames later, so focus far
    // takes three steps of 1 from 100 to 103.
    for (int frame = 0; frame < 22; ++frame) {
        Step(kRight);
    }
    EXPECT_FLOAT_EQ(GetDofFocusFar(), 103.0f); // frames 1, 16 and 22
}

TEST_F(RenderSettingsEditorTest, anOpenSectionWritesItsValuesBackEveryFrame) {
    Open(3, 0);
    // The section writes red, green and blue back with an alpha of 1, so the 0.2 stored here does
    // not survive a frame, even one without input.
    GetRenderSettings().m_ColorCorrect.SetColor(0.5f, 0.5f, 0.5f, 0.2f);
    Step();
    EXPECT_FLOAT_EQ(GetColorCorrectAlpha(), 1.0f);

    Open(10, 6);
    // Near and far lie within their limits and must come back unchanged, while the section
    // rewrites z and w as 0; the 5 and 6 are there to show that.
    Shader().Set(&ShaderGroupColor::m_FogParameter, Vector4{20.0f, 300.0f, 5.0f, 6.0f});
    // The word is emptied first, so the mark found below can only come from this one frame.
    Shader().DirtyWord() = 0;
    Step();
    const Vector4 fog = Shader().Get(&ShaderGroupColor::m_FogParameter);
    EXPECT_EQ(fog.x, 20.0f);
    EXPECT_EQ(fog.y, 300.0f);
    EXPECT_EQ(fog.z, 0.0f);
    EXPECT_EQ(fog.w, 0.0f);
    EXPECT_EQ(Shader().DirtyWord(), 1u << kShaderGroupColor);
}

struct DirtyCase {
    const char* name;
    std::int32_t section;
    std::int32_t item;
    // This is the complete expected word rather than one bit to look for, so a mark on an
    // unrelated group fails the case too.
    std::uint32_t dirty;
};

void PrintTo(const DirtyCase& c, std::ostream* out) {
    *out << c.name;
}

// In some sections the mark depends on the selected item: Shadow marks its group on items 20 and
// 21, which live in the shader constants, but not on item 0, a bias. The toon light likewise marks
// its group for the direction and not for the switch.
const DirtyCase kDirty[] = {
    {"ShadowColor", 7, 2, 1u << kShaderGroupColor},
    {"FieldColorScale", 9, 0, 1u << kShaderGroupColor},
    {"Fog", 10, 7, 1u << kShaderGroupColor},
    {"ShadowDepthPower", 11, 20, 1u << kShaderGroupShadow},
    {"ShadowEsmConstant", 11, 21, 1u << kShaderGroupShadow},
    {"ShadowBias", 11, 0, 0},
    {"WaterBend", 14, 1, 1u << kShaderGroupOutline},
    {"ToonLightDirection", 16, 1, 1u << kShaderGroupOutline},
    {"ToonLightSwitch", 16, 0, 0},
    {"Tonemap", 2, 1, 0},
};

class EditorDirty : public RenderSettingsEditorTest, public testing::WithParamInterface<DirtyCase> {};

TEST_P(EditorDirty, marksItsConstantGroupEveryFrameWithoutInput) {
    Open(GetParam().section, GetParam().item);
    // Setting the defaults may have left marks behind, so they are dropped before the frame under
    // test.
    Shader().DirtyWord() = 0;
    Step();
    EXPECT_EQ(Shader().DirtyWord(), GetParam().dirty);
}

INSTANTIATE_TEST_SUITE_P(Sections, EditorDirty, testing::ValuesIn(kDirty),
                         [](const testing::TestParamInfo<DirtyCase>& p) { return p.param.name; });

// Leaves w out, because the toon light direction keeps its on/off switch there.
float Length3(const Vector4& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

TEST_F(RenderSettingsEditorTest, theLeftStickTurnsTheShadowDirectionAboutTheUpAxis) {
    Open(11, 22);
    // The stick is read directly as a turn, so it needs no button and no repeat frame: a single
    // frame is enough.
    Step(0, 32767); // left stick x = 1: a turn of 0.01 about y
    const Vector4 dir = GetShadowDir();
    // The default direction is (0.5, -1, -0.5), whose length is the root of 0.25 + 1 + 0.25 = 1.5.
    // The editor stores the turned vector normalised, so y becomes -1 / 1.2247, about -0.8165;
    // turning about y does not change it otherwise.
    const float length = std::sqrt(1.5f);
    EXPECT_NEAR(Length3(dir), 1.0f, 1e-6f);
    EXPECT_NEAR(dir.y, -1.0f / length, 1e-6f);
    EXPECT_EQ(dir.w, 0.0f);
    const float before = std::atan2(-0.5f, 0.5f);
    // The heading in the xz plane starts at -45 degrees, and normalising leaves it alone. The
    // absolute difference fixes the size of the turn but not its sense.
    EXPECT_NEAR(std::fabs(std::atan2(dir.z, dir.x) - before), 0.01f, 1e-5f);
}

TEST_F(RenderSettingsEditorTest, theToonLightKeepsItsSwitchWhenTurned) {
    // A length of 2 shows that the turn normalises x, y and z, and the 1 in w shows that the
    // switch is kept out of that.
    Shader().Set(&ShaderGroupOutline::m_ToonLightDir, Vector4{0.0f, 0.0f, 2.0f, 1.0f});
    Open(16, 1);
    Step(0, 32767);
    const Vector4 dir = Shader().Get(&ShaderGroupOutline::m_ToonLightDir);
    EXPECT_NEAR(Length3(dir), 1.0f, 1e-6f);
    // A vector along z turned by 0.01 about y gets an x of sin(0.01), about 0.01, in one direction
    // or the other.
    EXPECT_NEAR(std::fabs(dir.x), std::sin(0.01f), 1e-6f);
    EXPECT_EQ(dir.w, 1.0f);
}

TEST_F(RenderSettingsEditorTest, theToonShadowDirectionTurnsOnlyPastTheDeadZone) {
    Open(8);
    // With the stick at rest the direction is not rewritten, so the w of 1 is still there. The
    // first real turn stores a new vector with w at 0, which is how the two cases are told apart.
    Step();
    EXPECT_EQ(GetToonShadowDir().w, 1.0f);
    Step(0, 32767);
    const Vector4 dir = GetToonShadowDir();
    EXPECT_NEAR(Length3(dir), 1.0f, 1e-6f);
    EXPECT_EQ(dir.w, 0.0f);
    // A z below 1 at unit length means that the direction has left the z axis, so it has really
    // turned.
    EXPECT_LT(dir.z, 1.0f);
}

TEST_F(RenderSettingsEditorTest, aZeroDirectionStaysZero) {
    // Normalising a vector of length 0 would divide by zero and store not-a-number values, which
    // compare unequal to 0 and would fail the checks below.
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    SetShadowDir(zero);
    Open(11, 22);
    Step(0, 32767);
    const Vector4 dir = GetShadowDir();
    EXPECT_EQ(dir.x, 0.0f);
    EXPECT_EQ(dir.y, 0.0f);
    EXPECT_EQ(dir.z, 0.0f);
}

TEST_F(RenderSettingsEditorTest, editsReachTheDrawSideInTheSyncWalk) {
    Open(10, 5);
    Tap(kRight);
    Open(2, 2);
    Tap(kRight);
    // Edits change the update side only. The draw side sees them after these two calls, one for
    // the shader parameters and one for the render settings, so each of the two edits needs its
    // own.
    SyncShaderParams();
    SyncRenderSettings();
    EXPECT_FLOAT_EQ(GetDrawShaderParams().Get(&ShaderGroupColor::m_FogParameter).y,
                    Shader().Get(&ShaderGroupColor::m_FogParameter).y);
    // The sync also carries the group's mark over to ShaderDirtyWord, so the draw side knows that
    // these constants changed.
    EXPECT_NE(ShaderDirtyWord & (1u << kShaderGroupColor), 0u);
    EXPECT_FLOAT_EQ(GetDrawRenderSettings().m_ToneMap.m_Brightness, 0.81f);
}

// ---- Pad-step helpers ---------------------------------------------------------------------------

struct AdjustCase {
    const char* name;
    // The direction is taken from the repeat word and the shoulders from the held word; a
    // direction that is merely held does not step.
    std::uint32_t repeat;
    std::uint32_t held;
    float expectedFloat; // from 10 with a step of 0.5, RB x 3, LB x 7
    std::int32_t expectedInt;
};

void PrintTo(const AdjustCase& c, std::ostream* out) {
    *out << c.name;
}

// The shoulder factors multiply each other: both together give 3 x 7 = 21, so the float moves by
// 21 x 0.5 to 20.5 and the integer by 21 to 31. Left is tested first, so with both directions down
// the value falls.
const AdjustCase kAdjust[] = {
    {"nothing", 0, 0, 10.0f, 10},
    {"right", kPadRight, 0, 10.5f, 11},
    {"left", kPadLeft, 0, 9.5f, 9},
    {"leftWinsOverRight", kPadLeft | kPadRight, 0, 9.5f, 9},
    {"rightWithRB", kPadRight, kPadR1, 11.5f, 13},
    {"leftWithLB", kPadLeft, kPadL1, 6.5f, 3},
    {"rightWithBoth", kPadRight, kPadR1 | kPadL1, 20.5f, 31},
    {"shouldersAlone", 0, kPadR1 | kPadL1, 10.0f, 10},
    {"heldRightIsNotRepeat", 0, kPadRight, 10.0f, 10},
};

class PadStep : public testing::TestWithParam<AdjustCase> {
protected:
    // The pad work is shared, so the words set here would otherwise reach the next test as input.
    void TearDown() override { ResetPadWork(); }
};

TEST_P(PadStep, addsTheStepOfTheRepeatDirectionTimesTheHeldShoulders) {
    // The words are written directly instead of running an input frame, which tests the arithmetic
    // without a pad or any repeat timing.
    ResetPadWork();
    SetPadRepeat(GetParam().repeat);
    SetPadHeld(GetParam().held);
    const CPad pad;
    float f = 10.0f;
    AdjustFloatByPad(pad, f, 0.5f, 3.0f, 7.0f);
    EXPECT_FLOAT_EQ(f, GetParam().expectedFloat);
    std::int32_t i = 10;
    // The integer form takes no step: its unit is 1, and only the two shoulder factors are passed.
    AdjustIntByPad(pad, i, 3, 7);
    EXPECT_EQ(i, GetParam().expectedInt);
}

INSTANTIATE_TEST_SUITE_P(Cases, PadStep, testing::ValuesIn(kAdjust),
                         [](const testing::TestParamInfo<AdjustCase>& p) { return p.param.name; });

// ---- Draw ----------------------------------------------------------------------------------------

class RenderSettingsEditorDraw : public testing::Test {
protected:
    void SetUp() override {
        ResetRenderSettings();
        SetShaderParamDefaults();
        InitRenderSettingsEditorState(m_state);
        SetRenderSettingsEditorVisible(1);
        SelectCtrlImage = 0;
    }
    void TearDown() override {
        InitRenderSettingsEditorState(m_state);
        // The hidden state is passed on to the draw side as well; otherwise its copy would stay
        // visible into the next test.
        SyncRenderSettingsEditor(m_state, m_drawState);
        SelectCtrlImage = 0;
        ResetRenderSettings();
        SetShaderParamDefaults();
    }

    // The sync walk, then the render worker's draw at (100, 50).
    void Draw() {
        // All three syncs have to precede the draw, because it reads only the draw side's copies.
        // The printer is emptied so that the recorded lines belong to this draw alone.
        SyncShaderParams();
        SyncRenderSettings();
        SyncRenderSettingsEditor(m_state, m_drawState);
        m_printer.m_printed.clear();
        DrawRenderSettingsEditor(m_drawState, 100.0f, 50.0f, &m_device);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& p : m_printer.m_printed) {
            // Only lines flagged as Shift-JIS are converted; the others are plain text and are
            // compared as they are.
            out.push_back(p.sjis ? SjisToUtf8(p.text) : p.text);
        }
        return out;
    }
    // Also requires full opacity and a scale of 1, so a line of the right colour but the wrong
    // size fails. The comparison is exact because the colours are passed through as constants.
    static bool IsColour(const SettingTextParam& p, float r, float g, float b) {
        return p.r == r && p.g == g && p.b == b && p.a == 1.0f && p.scaleX == 1.0f && p.scaleY == 1.0f;
    }

    RenderSettingsEditorState m_state;
    RenderSettingsEditorState m_drawState;
    test::RecordingTextPrinter m_printer;
    CDeferredRenderDevice m_device{nullptr};
};

TEST_F(RenderSettingsEditorDraw, theListShowsEverySectionWithTheCurrentOneInRed) {
    m_state.section = 5;
    Draw();
    ASSERT_EQ(m_printer.m_printed.size(), 17u);
    for (std::size_t k = 0; k < 17; ++k) {
        const auto& p = m_printer.m_printed[k];
        EXPECT_EQ(p.text, GetRenderSettingsEditorSectionName(static_cast<std::int32_t>(k)));
        EXPECT_FALSE(p.sjis);
        EXPECT_EQ(p.param.x, 100.0f);
        // Lines are 32 units apart, starting at the given y: the selected section 5 stands at 50 +
        // 160 = 210.
        EXPECT_EQ(p.param.y, 50.0f + 32.0f * static_cast<float>(k));
        EXPECT_TRUE(k == 5 ? IsColour(p.param, 1.0f, 0.3f, 0.3f) : IsColour(p.param, 1.0f, 1.0f, 1.0f)) << k;
    }
    // The font is selected once for the whole draw rather than once per line. The checks after it
    // fix the states the text is drawn with: blending on, depth off.
    EXPECT_EQ(m_printer.m_font0Selections, 1);
    EXPECT_EQ(GetCullMode(), 1u);
    EXPECT_EQ(GetFrontFace(), 0u);
    EXPECT_TRUE(GetBlendEnable());
    EXPECT_EQ(GetBlendMode(), 0u);
    EXPECT_FALSE(GetDepthEnable());
}

TEST_F(RenderSettingsEditorDraw, anOpenSectionShowsItsNameAndItsLinesBelow) {
    // The three values are section, item and level, so this is Tonemap opened on its contrast
    // item.
    m_state = {2, 3, 1};
    Draw();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Tonemap", "off", "BaseLuma  :0.18", "Brightness:0.80",
                                                 "Constract :1.15", "AverageLuma:0.00"}));
    const auto& printed = m_printer.m_printed;
    EXPECT_EQ(printed[0].param.x, 100.0f);
    EXPECT_EQ(printed[0].param.y, 50.0f);
    for (std::size_t k = 1; k < printed.size(); ++k) {
        // Items are indented by 32 units under the section name, 100 + 32 = 132, and each has its
        // own row.
        EXPECT_EQ(printed[k].param.x, 132.0f);
        EXPECT_EQ(printed[k].param.y, 50.0f + 32.0f * static_cast<float>(k));
        EXPECT_TRUE(k == 4 ? IsColour(printed[k].param, 1.0f, 0.3f, 0.3f)
                           : IsColour(printed[k].param, 1, 1, 1));
    }
}

TEST_F(RenderSettingsEditorDraw, theGlareSectionsPrintTheirJapaneseLabelsAsShiftJis) {
    // The exposure comes from glare entry 1, the effect bloom's own entry, while the character
    // rate is a single value shown by both bloom sections.
    SetGlareExposure(1, 2.5f);
    SetGlareCharaRate(0.25f);
    m_state = {6, 1, 1};
    Draw();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"EffectBloom", "off", "閾値    :1.00", "強さ    :0.00",
                                                 "幅    :0.00", "露出    :2.50", "キャラRate  :0.25"}));
    const auto& printed = m_printer.m_printed;
    EXPECT_FALSE(printed[1].sjis);
    EXPECT_TRUE(printed[2].sjis);
    // Shift-JIS lines use their own pair of colours: pure red when selected and light red
    // otherwise. Light red therefore means selected on a plain line and not selected on one of
    // these.
    EXPECT_TRUE(IsColour(printed[2].param, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(IsColour(printed[3].param, 1.0f, 0.3f, 0.3f));
}

TEST_F(RenderSettingsEditorDraw, theVelocityBlurSwitchesOfEnemiesAndBackgroundReadInJapanese) {
    // Only one of the two switches is turned on, so mixing them up would change the printed lines.
    SetVelocityBlurEnemyEnable(true);
    m_state = {12, 0, 1};
    Draw();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"VelocityBlur", "on", "敵　オン", "背景　オフ",
                                                 "Sampling :10", "Scale :0.10"}));
}

TEST_F(RenderSettingsEditorDraw, theDisplayFilterShowsItsModeAndFourColoursUnderSeparators) {
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    SetDisplayFilterColor(2, colour);
    SetDisplayFilterMode(4);
    // Items 0 and 1 are the switch and the mode, and each colour then takes four: 2 + 2 x 4 + 2 =
    // 12 is the blue of colour 2.
    m_state = {15, 12, 1}; // colour 2, blue
    Draw();
    const std::vector<std::string> texts = Texts();
    // The 18 items come with a title and one separator before each of the four colours: 18 + 1 + 4
    // = 23 lines.
    ASSERT_EQ(texts.size(), 23u);
    EXPECT_EQ(texts[2], "アルファブレンドなし");
    EXPECT_EQ(texts[3], "=================");
    EXPECT_EQ(texts[4], "カラー0 R : 0.00");
    EXPECT_EQ(texts[13], "=================");
    EXPECT_EQ(texts[16], "カラー2 B : 0.75");
    EXPECT_EQ(texts[22], "カラー3 A : 0.00");
    const auto& printed = m_printer.m_printed;
    EXPECT_TRUE(printed[16].sjis);
    EXPECT_TRUE(IsColour(printed[16].param, 1.0f, 0.0f, 0.0f));
    EXPECT_TRUE(IsColour(printed[13].param, 1.0f, 0.3f, 0.3f));
    EXPECT_TRUE(IsColour(printed[15].param, 1.0f, 0.3f, 0.3f));
}

TEST_F(RenderSettingsEditorDraw, everyDisplayFilterModeNameDecodesAndPresetModesShowTheirNumber) {
    const char* names[] = {"通常(乗算)",
                           "加算",
                           "減算",
                           "半加算",
                           "アルファブレンドなし",
                           "カラー出力なし",
                           "加算 + アルファは無し",
                           "9"};
    // Modes 0 to 6 have a name; 9 has none and is printed as its number.
    const std::int32_t modes[] = {0, 1, 2, 3, 4, 5, 6, 9};
    m_state = {15, 0, 1};
    for (std::size_t i = 0; i < 8; ++i) {
        SetDisplayFilterMode(modes[i]);
        Draw();
        // The mode is the third line, after the section name and the switch.
        EXPECT_EQ(Texts()[2], names[i]);
    }
}

TEST_F(RenderSettingsEditorDraw, theShadowSectionSelectsOnlyDirXForTheDirection) {
    m_state = {11, 22, 1};
    Draw();
    const std::vector<std::string> texts = Texts();
    // The title, 22 lines for items 0 to 21 and three lines for the direction make 26.
    ASSERT_EQ(texts.size(), 26u);
    EXPECT_EQ(texts[1], "Bias0:0.000005");
    EXPECT_EQ(texts[19], "CamAutoDivide:1");
    EXPECT_EQ(texts[23], "DirX:0.500000");
    const auto& printed = m_printer.m_printed;
    EXPECT_TRUE(IsColour(printed[23].param, 1.0f, 0.3f, 0.3f));
    EXPECT_TRUE(IsColour(printed[24].param, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(IsColour(printed[25].param, 1.0f, 1.0f, 1.0f));
}

TEST_F(RenderSettingsEditorDraw, aLineOfAHugeValueIsCutToItsBuffer) {
    SetShadowCamFar(1.0e30f);
    m_state = {11, 17, 1};
    Draw();
    const std::string line = Texts()[18];
    // A value of 1e30 with its decimals is longer than the line may be. The text is cut at 31
    // characters, which is what 32 bytes hold beside the terminating zero, and keeps its label and
    // leading digits.
    EXPECT_EQ(line.size(), 31u);
    EXPECT_EQ(line.rfind("CamFar:1000000", 0), 0u);
}

TEST_F(RenderSettingsEditorDraw, fogShowsItsNearRateOverAFarOfAtLeastOne) {
    // The far value lies below 1 on purpose: the rate is 0.5 / 1 = 0.5, whereas dividing by the
    // real 0.25 would give 2. The far line itself still prints the unlimited 0.25.
    GetUpdateShaderParams().Set(&ShaderGroupColor::m_FogParameter, Vector4{0.5f, 0.25f, 0.0f, 0.0f});
    m_state = {10, 4, 1};
    Draw();
    EXPECT_EQ(Texts()[5], "Fog NearRate:0.500");
    EXPECT_EQ(Texts()[6], "Fog Far:0.250");
}

TEST_F(RenderSettingsEditorDraw, theToonLightDirectionLinesAreSelectedTogether) {
    m_state = {16, 1, 1};
    Draw();
    const auto& printed = m_printer.m_printed;
    // The title, the switch and three direction lines make five. Unlike in the Shadow section, all
    // three direction lines turn red for their one item.
    ASSERT_EQ(printed.size(), 5u);
    EXPECT_TRUE(IsColour(printed[1].param, 1.0f, 1.0f, 1.0f));
    for (std::size_t k = 2; k < 5; ++k) {
        EXPECT_TRUE(IsColour(printed[k].param, 1.0f, 0.3f, 0.3f));
    }
}

TEST_F(RenderSettingsEditorDraw, theDrawSideShowsTheStateOfTheLastSyncWalk) {
    m_state = {2, 0, 1};
    Draw();
    // These changes reach only the update side, since no sync follows, so the direct draw call
    // below must still show the section of the last sync.
    m_state = {0, 0, 0};
    SelectCtrlImage = 5;
    m_printer.m_printed.clear();
    DrawRenderSettingsEditor(m_drawState, 100.0f, 50.0f, &m_device);
    EXPECT_EQ(Texts()[0], "Tonemap");

    m_state = {13, 0, 1};
    Draw();
    // The selected image is handed over by the sync as well: the 5 set above appears only now that
    // Draw() has run one.
    EXPECT_EQ(Texts()[1], "SelectCtrlImage :5");
}

TEST_F(RenderSettingsEditorDraw, printsNothingWhileHidden) {
    SetRenderSettingsEditorVisible(0);
    Draw();
    EXPECT_TRUE(m_printer.m_printed.empty());
    // The draw leaves before selecting the font, so a hidden editor does not touch the printer at
    // all.
    EXPECT_EQ(m_printer.m_font0Selections, 0);
}

} // namespace
