// The colour and HSV corrections on one-texel targets, the display filter's corners, offsets and
// blend modes, and the chain's switches of these passes and of FXAA.
#include "Source_Dx11/Graphic/ColorCorrect.h"
#include "Source_Dx11/Graphic/2D.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <array>
#include <ostream>

namespace {

using Names = std::vector<std::string>;
using Rgb = std::array<float, 3>;
using Values = std::array<float, 4>;

class Correction : public PostEffectFixture {
protected:
    // The target is released before the fixture's own teardown. This also runs after tests that
    // never made a target, so Release has to work on a default-constructed one.
    void TearDown() override {
        m_target.Release();
        PostEffectFixture::TearDown();
    }
    // The first texel of the target.
    Rgb First() {
        const std::vector<float> out = ReadFloats(*m_target.m_Image.m_Texture);
        return {out[0], out[1], out[2]};
    }
    Vyxlib::CColorRenderTarget m_target;
};

// One row of the correction table. `hsv` picks both the pass and the settings field that `values`
// goes into. `in` and `out` have no alpha because the test sets and checks that itself.
struct CorrectionCase {
    const char* name;
    bool hsv;
    Rgb in;
    Values values;
    Rgb out;
};

void PrintTo(const CorrectionCase& c, std::ostream* out) {
    *out << c.name;
}

class CorrectionOfPixel : public Correction, public testing::WithParamInterface<CorrectionCase> {};

TEST_P(CorrectionOfPixel, givesTheExpectedColourWithAlphaOne) {
    const CorrectionCase& c = GetParam();
    // The source alpha of 0.25 differs from the expected 1, so a pass that copied it through would
    // fail the last check.
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {c.in[0], c.in[1], c.in[2], 0.25f});
    MakeFloatTarget(m_target, 1, 1);
    if (c.hsv) {
        // The values go straight into the draw-side settings, so no SyncRenderSettings is needed
        // here. Tests that draw after using the setters sync first.
        Vyxlib::GetDrawRenderSettings().m_Hsv.m_Hsv = c.values;
        DrawHsvCorrectTo(GetHsvCorrectRecord(), &m_target, &source, &m_device);
    } else {
        Vyxlib::GetDrawRenderSettings().m_ColorCorrect.m_Color = c.values;
        DrawColorCorrectTo(GetColorCorrectRecord(), &m_target, &source, &m_device);
    }
    const std::vector<float> out = ReadFloats(*m_target.m_Image.m_Texture);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i], c.out[i], 1e-4f) << "channel " << i;
    }
    EXPECT_FLOAT_EQ(out[3], 1.0f);
}

// The colour pass gives in * rgb * alpha: 0.8 * 1 * 0.5 = 0.4 in the third row. The HSV pass adds
// the first value to the hue as a fraction of a turn, so 0 and 1 both keep it and 1/3 takes red to
// green. It multiplies saturation and value by the second and third: saturation 0 leaves grey at
// the largest channel, 0.8, and value 0.5 turns (0.2, 0.5, 0.8) into (0.1, 0.25, 0.4).
const CorrectionCase kCorrections[] = {
    {"colourDefaultsKeepTheImage", false, {0.2f, 0.5f, 0.8f}, {1, 1, 1, 1}, {0.2f, 0.5f, 0.8f}},
    {"colourScalesEachChannel", false, {0.2f, 0.5f, 0.8f}, {0.5f, 1.0f, 0.25f, 1.0f}, {0.1f, 0.5f, 0.2f}},
    {"colourAlphaHalvesAllThree", false, {0.2f, 0.5f, 0.8f}, {1, 1, 1, 0.5f}, {0.1f, 0.25f, 0.4f}},
    {"colourKeepsBlackBlack", false, {0, 0, 0}, {0.3f, 0.6f, 0.9f, 2.0f}, {0, 0, 0}},
    {"hsvDefaultsKeepBlue", true, {0.2f, 0.5f, 0.8f}, {1, 1, 1, 1}, {0.2f, 0.5f, 0.8f}},
    {"hsvDefaultsKeepRed", true, {0.9f, 0.1f, 0.3f}, {1, 1, 1, 1}, {0.9f, 0.1f, 0.3f}},
    {"hsvDefaultsKeepGreen", true, {0.3f, 0.7f, 0.1f}, {1, 1, 1, 1}, {0.3f, 0.7f, 0.1f}},
    {"hsvDefaultsKeepGrey", true, {0.4f, 0.4f, 0.4f}, {1, 1, 1, 1}, {0.4f, 0.4f, 0.4f}},
    {"hsvHueZeroKeepsTheHue", true, {0.2f, 0.5f, 0.8f}, {0, 1, 1, 1}, {0.2f, 0.5f, 0.8f}},
    {"hsvSaturationZeroIsGreyAtTheLargestChannel",
     true,
     {0.2f, 0.5f, 0.8f},
     {1, 0, 1, 1},
     {0.8f, 0.8f, 0.8f}},
    {"hsvValueHalfHalvesTheColour", true, {0.2f, 0.5f, 0.8f}, {1, 1, 0.5f, 1}, {0.1f, 0.25f, 0.4f}},
    {"hsvHueThirdTurnsRedToGreen", true, {1, 0, 0}, {1.0f / 3.0f, 1, 1, 1}, {0, 1, 0}},
    {"hsvHueTwoThirdsTurnsRedToBlue", true, {1, 0, 0}, {2.0f / 3.0f, 1, 1, 1}, {0, 0, 1}},
    {"hsvKeepsBlackBlack", true, {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 0}},
};
INSTANTIATE_TEST_SUITE_P(Passes, CorrectionOfPixel, testing::ValuesIn(kCorrections),
                         [](const auto& param) { return std::string(param.param.name); });

// No fixture is needed, since both functions turn plain values into constants without a device.
// The 0.25 stored as the fourth HSV value must not come out: the constants carry 1 there.
TEST(CorrectionConstants, theColourSendsItsAlphaAndTheHsvSendsOneInsteadOfItsFourth) {
    Vyxlib::ColorCorrectValues colour;
    colour.SetColor(0.3f, 0.4f, 0.5f, 0.5f);
    EXPECT_EQ(ColorCorrectConstants(colour), (Values{0.3f, 0.4f, 0.5f, 0.5f}));
    Vyxlib::HsvCorrectValues hsv;
    hsv.m_Hsv[3] = 0.25f;
    hsv.SetHsv(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(HsvCorrectConstants(hsv), (Values{0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST_F(Correction, theThreeValueSetterPutsTheAlphaBackToOne) {
    Vyxlib::GetRenderSettings().m_ColorCorrect.SetColor(0.2f, 0.2f, 0.2f, 0.2f);
    SetColorCorrect(0.5f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(GetColorCorrectAlpha(), 1.0f);
    Vyxlib::GetRenderSettings().m_ColorCorrect.SetColor(0.1f, 0.1f, 0.1f, 0.1f);
    Vyxlib::SyncRenderSettings();
    GetColorCorrectRecord().Reset();
    // This second sync would bring the 0.1 values back if Reset had left them in the settings that
    // SetColor wrote, so the check for ones below covers that side too.
    Vyxlib::SyncRenderSettings();
    EXPECT_EQ(GetColorCorrectRecord().Values().m_Color, (Values{1, 1, 1, 1}));
    EXPECT_EQ(GetColorCorrectRecord().m_Buffer, nullptr);
    CreateColorCorrectBuffer(GetColorCorrectRecord());
    EXPECT_NE(GetColorCorrectRecord().m_Buffer, nullptr);
}

// Unlike the other full-screen passes the corrections keep the caller's stencil flag.
TEST_F(Correction, bothCorrectionsLeaveTheStencilFlagAsItWas) {
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {0.5f, 0.5f, 0.5f, 1.0f});
    for (bool stencil : {true, false}) {
        SetStencilEnable(stencil);
        // Depth writing is turned on in each round, so finding it off afterwards shows that the
        // draw did it. The stencil flag is tried both ways, since a pass that forced it to one
        // value would still satisfy one of the two rounds.
        Vyxlib::SetDepthWrite(true);
        DrawColorCorrect(GetColorCorrectRecord(), &source, &m_device);
        EXPECT_EQ(GetStencilEnable(), stencil);
        EXPECT_FALSE(Vyxlib::GetDepthWrite());
        DrawHsvCorrect(GetHsvCorrectRecord(), &source, &m_device);
        EXPECT_EQ(GetStencilEnable(), stencil);
    }
}

TEST_F(Correction, theFilterQuadCoversTheVirtualScreenMovedByTheOffsetWithColourKAtCornerK) {
    for (std::int32_t k = 0; k < 4; ++k) {
        const float colour[4] = {0.1f * static_cast<float>(k), 0.2f, 0.3f, 0.4f};
        SetDisplayFilterColor(k, colour);
    }
    Vyxlib::SyncRenderSettings();
    struct Case {
        float ox, oy;
        std::array<float, 4> edges; // left, right, top, bottom
    };
    // Clip space is 2 wide, so the quad moves by twice the offset's share of the screen. 192 /
    // 1920 = 0.1 shifts x by -0.2, giving -1.2 to 0.8; -108 / 1080 = -0.1 shifts y by -0.2, giving
    // 0.8 at the top and -1.2 at the bottom. A positive x offset therefore moves the quad left.
    for (const Case& c : {Case{0, 0, {-1, 1, 1, -1}}, Case{192, -108, {-1.2f, 0.8f, 0.8f, -1.2f}}}) {
        SetScreenOffsets(c.ox, c.oy, 1920.0f, 1080.0f);
        const std::array<Vyxlib::C2DVertexColor, 4> v = DisplayFilterVertices();
        // Corners run top left, top right, bottom left, bottom right, the order of a triangle
        // strip, and the colour index k follows it.
        const float x[4] = {c.edges[0], c.edges[1], c.edges[0], c.edges[1]};
        const float y[4] = {c.edges[2], c.edges[2], c.edges[3], c.edges[3]};
        for (std::size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(v[k].x, x[k], 1e-6f) << "vertex " << k << " offset " << c.ox;
            EXPECT_NEAR(v[k].y, y[k], 1e-6f) << "vertex " << k << " offset " << c.oy;
            EXPECT_FLOAT_EQ(v[k].z, 0.0f);
            EXPECT_FLOAT_EQ(v[k].r, 0.1f * static_cast<float>(k));
            EXPECT_FLOAT_EQ(v[k].a, 0.4f);
        }
    }
    SetScreenOffsets(0, 0, 1920.0f, 1080.0f);
    ResetDisplayFilter();
    EXPECT_EQ(GetDisplayFilterMode(), 0);
    EXPECT_FLOAT_EQ(GetDisplayFilterColor(3).x, 0.0f);
}

// The image under the filter is (0.4, 0.6, 0.8); the filter colour is (0.5, 0.5, 0.5, 0.5).
struct BlendCase {
    std::int32_t mode;
    Rgb out;
};
void PrintTo(const BlendCase& row, std::ostream* out) {
    *out << "mode " << row.mode;
}

class DisplayFilterMode : public Correction, public testing::WithParamInterface<BlendCase> {};

TEST_P(DisplayFilterMode, blendsTheQuadOverTheImage) {
    const BlendCase& c = GetParam();
    const float filter[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    for (std::int32_t k = 0; k < 4; ++k) {
        SetDisplayFilterColor(k, filter);
    }
    SetDisplayFilterMode(c.mode);
    Vyxlib::SyncRenderSettings();
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {0.4f, 0.6f, 0.8f, 1.0f});
    // A float target keeps values above 1: the additive modes are expected to give 1.05 in blue,
    // which an 8-bit target would clamp to 1.
    MakeFloatTarget(m_target, 1, 1);
    m_target.Begin(&m_device);
    BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("CP00"), &m_device);
    DrawFullScreenPass(&source, &m_device);
    EXPECT_EQ(DrawDisplayFilterEntry(nullptr, nullptr, &m_device), 0);
    m_target.End(&m_device);
    const Rgb out = First();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i], c.out[i], 2e-3f) << "channel " << i;
    }
    // The override stays on for the next pass to reset.
    EXPECT_TRUE(Vyxlib::GetBlendEnable());
}

// Red under the filter is 0.4: mode 0 gives 0.5 * 0.5 + 0.5 * 0.4 = 0.45, mode 3 gives 0.5 * 0.5 +
// 0.4 * 0.4 = 0.41, and mode 4 gives 0.6 * 0.5 + 0.5 * 0.4 = 0.5. Modes 5, 6 and 7 match 0, 1 and
// 2 because each filter channel equals the filter's alpha, which makes src * src the same as src *
// alpha.
const BlendCase kBlendModes[] = {
    {0, {0.45f, 0.55f, 0.65f}}, // alpha blending
    {1, {0.65f, 0.85f, 1.05f}}, // additive
    {2, {0.15f, 0.35f, 0.55f}}, // reverse subtract
    {3, {0.41f, 0.61f, 0.89f}}, // (1 - src) src + dst dst
    {4, {0.5f, 0.5f, 0.5f}},    // (1 - dst) src + (1 - src alpha) dst
    {5, {0.45f, 0.55f, 0.65f}}, // src src + (1 - src alpha) dst
    {6, {0.65f, 0.85f, 1.05f}}, // src src + dst
    {7, {0.15f, 0.35f, 0.55f}}, // dst - src src
    {8, {0.5f, 0.5f, 0.5f}},    // no blending
    {9, {0.4f, 0.6f, 0.8f}},    // nothing written
    {12, {0.5f, 0.5f, 0.5f}},   // no such mode: drawn without blending
};
INSTANTIATE_TEST_SUITE_P(Modes, DisplayFilterMode, testing::ValuesIn(kBlendModes),
                         [](const auto& param) { return "mode" + std::to_string(param.param.mode); });

// Drawn after a scene that left culling and depth testing on, the quad still covers the target.
TEST_F(Correction, eachCornerOfTheTargetTakesMostlyItsOwnColourWhateverTheSceneLeftOn) {
    Vyxlib::SetCullMode(2);
    Vyxlib::SetDepthEnable(true);
    const float colours[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
    for (std::int32_t k = 0; k < 4; ++k) {
        SetDisplayFilterColor(k, colours[k]);
    }
    // Mode 8 draws without blending, so what the target held before, which is not cleared here,
    // does not show in the result.
    SetDisplayFilterMode(8);
    Vyxlib::SyncRenderSettings();
    MakeFloatTarget(m_target, 2, 2);
    m_target.Begin(&m_device);
    DrawDisplayFilter(nullptr, &m_device);
    m_target.End(&m_device);
    const std::vector<float> out = ReadFloats(*m_target.m_Image.m_Texture);
    // Top-left texel: half its own corner, a quarter of each neighbour; bottom-right: half black.
    const float topLeft[3] = {0.5f, 0.25f, 0.25f};
    // The quad is two triangles with colours interpolated linearly inside each. The bottom-right
    // texel centre lies at (0.75, 0.75), where corner 3 weighs 0.5 and corners 1 and 2 weigh 0.25
    // each: black, green and blue give (0, 0.25, 0.25).
    const float bottomRight[3] = {0.0f, 0.25f, 0.25f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(out[i], topLeft[i], 1e-3f) << "top left " << i;
        EXPECT_NEAR(out[12 + i], bottomRight[i], 1e-3f) << "bottom right " << i;
    }
}

// The chain's switches of these passes, each on and then off.
struct ChainSwitch {
    const char* name;
    std::int32_t Vyxlib::PostEffectSwitches::*sw;
    bool final;
    Names draws;
};

void PrintTo(const ChainSwitch& c, std::ostream* out) {
    *out << c.name;
}

class ChainSwitchTurnsItsPass : public PostEffectFixture, public testing::WithParamInterface<ChainSwitch> {};

TEST_P(ChainSwitchTurnsItsPass, onAndOffInTheFrame) {
    const ChainSwitch& c = GetParam();
    FinishFrameTargets(&m_device);
    for (bool on : {true, false}) {
        AllSwitchesOff();
        Vyxlib::GetRenderSettings().m_Switch.*c.sw = on ? 1 : 0;
        Vyxlib::SyncRenderSettings();
        StartTrace();
        BeginPostEffectFrame(&m_device);
        RenderPostEffects(nullptr, c.final, &m_device);
        // A final chain ends with the copy into the result target.
        Names wanted = on ? c.draws : Names{};
        if (c.final && !on) {
            wanted = {"result"};
        }
        EXPECT_EQ(DrawTargets(), wanted) << (on ? "on" : "off");
        FinishFrameTargets(&m_device);
    }
}

// A pass reads one buffer and draws into the other, so a single effect shows as buffer1 and is
// then copied back to buffer0. In the final chain the copy goes to the result target instead,
// which is why fxaaFinal lists no buffer0.
const ChainSwitch kChainSwitches[] = {
    {"colourCorrection", &Vyxlib::PostEffectSwitches::m_ColorCorrectEnable, false, {"buffer1", "buffer0"}},
    {"hsvCorrection", &Vyxlib::PostEffectSwitches::m_HsvCorrectEnable, false, {"buffer1", "buffer0"}},
    {"fxaa", &Vyxlib::PostEffectSwitches::m_FxaaEnable, false, {"buffer1", "buffer0"}},
    {"fxaaFinal", &Vyxlib::PostEffectSwitches::m_FxaaEnable, true, {"buffer1", "result"}},
};
INSTANTIATE_TEST_SUITE_P(Settings, ChainSwitchTurnsItsPass, testing::ValuesIn(kChainSwitches),
                         [](const auto& param) { return std::string(param.param.name); });

// The display-filter switch is a byte of its own: the filter is the last draw of either end.
TEST_F(PostEffectFixture, theDisplayFilterSwitchDrawsTheFilterLastInTheFrame) {
    struct Case {
        bool final;
        Names on;
    };
    FinishFrameTargets(&m_device);
    for (const Case& c : {Case{false, {"buffer0"}}, Case{true, {"result", "result"}}}) {
        // The value 2 checks that a switch byte other than 1 also counts as on.
        for (std::uint8_t on : {std::uint8_t{2}, std::uint8_t{0}}) {
            AllSwitchesOff();
            SetDisplayFilterEnable(on);
            Vyxlib::SyncRenderSettings();
            StartTrace();
            BeginPostEffectFrame(&m_device);
            RenderPostEffects(nullptr, c.final, &m_device);
            Names wanted = c.on;
            if (on == 0) {
                // With the filter off its draw, the last in the list, drops out: the plain chain
                // then draws nothing and the final one just its copy.
                wanted.pop_back();
            }
            EXPECT_EQ(DrawTargets(), wanted) << "final " << c.final << " on " << int{on};
            FinishFrameTargets(&m_device);
        }
    }
}

TEST_F(PostEffectFixture, theFxaaOnlyEndDrawsFxaaCopiesBackAndFilters) {
    AllSwitchesOff();
    SetFxaaEnable(true);
    SetDisplayFilterEnable(1);
    Vyxlib::SyncRenderSettings();
    FinishFrameTargets(&m_device);
    StartTrace();
    BeginPostEffectFrame(&m_device);
    RenderFxaaOnly(nullptr, nullptr, &m_device);
    // FXAA goes from buffer0 into buffer1, the copy brings the image back, and the filter is drawn
    // over buffer0. The index at 0 says that buffer0 is the current one again.
    EXPECT_EQ(DrawTargets(), (Names{"buffer1", "buffer0", "buffer0"}));
    EXPECT_EQ(GetPostEffectIndex(), 0);
    FinishFrameTargets(&m_device);
}

} // namespace
