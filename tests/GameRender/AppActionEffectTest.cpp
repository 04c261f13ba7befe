// The action effect: the radial blur's decay, centre and pixels, its hand-over to the render worker,
// and the glow's tap counts, weights, intensities and passes.
#include "GameRender/AppActionEffect.h"
#include "Game/Task/TaskCommon.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "tests/GameRender/GamePostFixture.h"
#include "tests/support/NamedRows.h"

#include <cmath>
#include <limits>
#include <numeric>
#include <ostream>

namespace {

using valkor::test::PrintTo;

// Looks at the update side's copy of the blur; what the render worker draws from is a separate
// copy, read through GetDrawRadialBlur.
void ExpectBlur(const CAppActionEffect& effect, float strength, bool enabled) {
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_Strength, strength);
    EXPECT_EQ(effect.GetRadialBlur().m_Enabled, enabled ? 1 : 0);
}

// The decay per frame is strength over frames, 1.0 / 4 = 0.25. The fourth update reaches zero, and
// that same update switches the blur off, so no frame is drawn at strength 0.
TEST(RadialBlur, aBlurOverFourFramesDecaysByAQuarterEachFrameThenTurnsOff) {
    CAppActionEffect effect;
    effect.StartRadialBlur(1.0f, 4.0f);
    for (const float wanted : {0.75f, 0.5f, 0.25f}) {
        effect.UpdateRadialBlur(1.0f);
        ExpectBlur(effect, wanted, true);
    }
    effect.UpdateRadialBlur(1.0f);
    ExpectBlur(effect, 0.0f, false);
}

class RadialBlurFrames : public testing::TestWithParam<float> {};

// The frame count is raised to at least one before the division, so every row decays by 0.8 / 1
// and is over after one update.
TEST_P(RadialBlurFrames, aBlurOfLessThanOneFrameLastsOneFrameInsteadOfDividingByZero) {
    CAppActionEffect effect;
    effect.StartRadialBlur(0.8f, GetParam());
    EXPECT_FLOAT_EQ(effect.GetRadialDecay(), 0.8f);
    ExpectBlur(effect, 0.8f, true);
    effect.UpdateRadialBlur(1.0f);
    ExpectBlur(effect, 0.0f, false);
}

// NaN has its own row because every ordered comparison with it is false: a plain test for "less
// than one" would let it through to the division.
INSTANTIATE_TEST_SUITE_P(ZeroNegativeAndNoNumber, RadialBlurFrames,
                         testing::Values(0.0f, 0.5f, -3.0f, std::numeric_limits<float>::quiet_NaN()));

TEST(RadialBlur, aStrengthOfZeroOrBelowChangesNothing) {
    CAppActionEffect effect;
    effect.StartRadialBlur(0.5f, 10.0f);
    // A start without strength neither cancels the running blur nor takes over its frame count:
    // the decay stays at 0.5 / 10 = 0.05.
    effect.StartRadialBlur(0.0f, 2.0f);
    effect.StartRadialBlur(-1.0f, 2.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_Strength, 0.5f);
    EXPECT_FLOAT_EQ(effect.GetRadialDecay(), 0.05f);
}

// The virtual screen is 1920 x 1080, and a fifth of it is 384 and 216. So x may run from -384 to
// 1920 + 384 = 2304 and y from -216 to 1080 + 216 = 1296.
TEST(RadialBlur, theCentreIsClampedToAFifthBeyondTheVirtualScreen) {
    CAppActionEffect effect;
    effect.SetRadialCenter(-1000.0f, 2000.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterX, -384.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterY, 1296.0f);
    effect.SetRadialCenter(700.0f, 300.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterX, 700.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterY, 300.0f);
}

TEST(RadialBlur, theRenderWorkerSeesTheBlurOnlyFromTheNextSyncWalk) {
    CAppActionEffect effect;
    effect.SetRadialCenter(100.0f, 200.0f);
    effect.StartRadialBlur(1.0f, 4.0f);
    EXPECT_EQ(effect.GetDrawRadialBlur().m_Enabled, 0);
    effect.Sync();
    EXPECT_EQ(effect.GetDrawRadialBlur().m_Enabled, 1);
    EXPECT_FLOAT_EQ(effect.GetDrawRadialBlur().m_Strength, 1.0f);
    EXPECT_FLOAT_EQ(effect.GetDrawRadialBlur().m_CenterX, 100.0f);
    // The update side is at 0.75 after this, but the drawn copy keeps 1.0 until the next Sync, so
    // a frame being rendered doesn't change under the render worker.
    effect.UpdateRadialBlur(1.0f);
    EXPECT_FLOAT_EQ(effect.GetDrawRadialBlur().m_Strength, 1.0f);
}

// Works on the global effect, which the task's Sync advances by one frame: 1.0 / 2 = 0.5 each
// time. The second call also leaves the blur switched off for whatever uses the global effect
// next.
TEST(RadialBlur, theCommonBackTaskDecaysTheGlobalBlurInItsSync) {
    CAppActionEffect& effect = GetAppActionEffect();
    effect.StartRadialBlur(1.0f, 2.0f);
    CTaskCommonBack back;
    back.Sync();
    ExpectBlur(effect, 0.5f, true);
    back.Sync();
    ExpectBlur(effect, 0.0f, false);
}

// A camera at the origin looking down -z with the default field of view.
const Vyxlib::CCamera* TestCamera() {
    static Vyxlib::CCamera camera;
    // The initializer runs once, at the first call, so later calls hand out the same computed
    // camera. Both objects are static because the lookup's caller keeps using the pointer after
    // this function has returned.
    static const bool ready = [] {
        camera.SetEye({0.0f, 0.0f, 0.0f, 1.0f});
        camera.Calc(1.0f);
        return true;
    }();
    return ready ? &camera : nullptr;
}

class RadialCenterFromWorld : public testing::Test {
protected:
    // Starts at a centre that none of the projections below gives, so an unchanged centre can be
    // told from a computed one.
    void SetUp() override { m_Effect.SetRadialCenter(100.0f, 200.0f); }
    // The lookup is global. Left in place, it would make a later test look as if an action stage
    // were running.
    void TearDown() override { SetActionCameraLookup(nullptr); }
    void ExpectCenter(float x, float y) {
        EXPECT_NEAR(m_Effect.GetRadialBlur().m_CenterX, x, 1e-2f);
        EXPECT_NEAR(m_Effect.GetRadialBlur().m_CenterY, y, 1e-2f);
    }
    CAppActionEffect m_Effect;
};

TEST_F(RadialCenterFromWorld, outsideTheActionStageTheCentreStays) {
    // No lookup is set here, so there is no camera to project with and the call leaves the centre
    // as it was.
    m_Effect.SetRadialCenterFromWorld({0.0f, 0.0f, -10.0f, 1.0f});
    ExpectCenter(100.0f, 200.0f);
}

TEST_F(RadialCenterFromWorld, aPointAheadGoesToItsPlaceOnTheVirtualScreen) {
    SetActionCameraLookup(&TestCamera);
    m_Effect.SetRadialCenterFromWorld({0.0f, 0.0f, -10.0f, 1.0f});
    ExpectCenter(960.0f, 540.0f);
    // The top-left corner of the view at depth 10.
    const float t = std::tan(0.69813174f * 0.5f);
    // The field of view is 0.698 radians, or 40 degrees, from bottom to top. At depth 10 the view
    // is therefore 10 x tan(20 degrees) high on each side of the middle, and 16/9 of that wide.
    m_Effect.SetRadialCenterFromWorld({-10.0f * t * 16.0f / 9.0f, 10.0f * t, -10.0f, 1.0f});
    ExpectCenter(0.0f, 0.0f);
    // Far to the right and below: clamped.
    m_Effect.SetRadialCenterFromWorld({1000.0f, -1000.0f, -10.0f, 1.0f});
    ExpectCenter(2304.0f, 1296.0f);
}

TEST_F(RadialCenterFromWorld, aPointInTheCameraPlaneLeavesTheCentre) {
    SetActionCameraLookup(&TestCamera);
    // A point at the eye has depth 0, and projecting it would divide by zero; the old centre is
    // kept instead.
    m_Effect.SetRadialCenterFromWorld({0.0f, 0.0f, 0.0f, 1.0f});
    ExpectCenter(100.0f, 200.0f);
}

TEST(EffectGlow, levelTapCountsRiseFromTwoToFiveAtTheStartValues) {
    EffectGlow glow;
    const std::int32_t wanted[EffectGlow::kLevelCount] = {2, 2, 3, 4, 5};
    for (std::int32_t level = 0; level < EffectGlow::kLevelCount; ++level) {
        EXPECT_EQ(glow.TapCount(level), wanted[level]) << "level " << level;
        const std::array<float, EffectGlow::kMaxTaps> w = glow.TapWeights(level);
        // The centre tap is taken once and every other tap on both sides, so these must add up to
        // 1 for a flat image to keep its brightness.
        EXPECT_NEAR(w[0] + 2.0f * std::accumulate(w.begin() + 1, w.end(), 0.0f), 1.0f, 1e-6f);
        // The array has room for the widest level; places past the level's own tap count must be
        // zero, as a shader that reads them would otherwise add light.
        for (std::size_t k = static_cast<std::size_t>(wanted[level]); k < w.size(); ++k) {
            EXPECT_EQ(w[k], 0.0f);
        }
    }
}

// A level with n taps uses row 2(n - 1) of Pascal's triangle, from the middle outwards. Two taps
// give 1 2 1 over 4, so 0.5 and 0.25; three give 1 4 6 4 1 over 16.
TEST(EffectGlow, weightsAreTheNormalisedBinomialRow) {
    EffectGlow glow;
    const std::array<float, EffectGlow::kMaxTaps> two = glow.TapWeights(0);
    EXPECT_FLOAT_EQ(two[0], 0.5f);
    EXPECT_FLOAT_EQ(two[1], 0.25f);
    const std::array<float, EffectGlow::kMaxTaps> three = glow.TapWeights(2);
    EXPECT_FLOAT_EQ(three[0], 6.0f / 16.0f);
    EXPECT_FLOAT_EQ(three[1], 4.0f / 16.0f);
    EXPECT_FLOAT_EQ(three[2], 1.0f / 16.0f);
}

TEST(EffectGlow, theFirstLevelBlurAndCompositeFollowTheStartValues) {
    EffectGlow glow;
    // On each side of the centre there are m_A taps at full weight and m_B taps at m_OneMinusF.
    // That makes 1 + 2 x (3 + 2 x 0.5) = 9, the sum the first level's weights are divided by.
    const EffectGlow::FirstLevelBlur first = glow.FirstLevel();
    EXPECT_EQ(first.m_A, 3);
    EXPECT_EQ(first.m_B, 2);
    EXPECT_FLOAT_EQ(first.m_OneMinusF, 0.5f);
    EXPECT_FLOAT_EQ(first.m_Scale, 1.0f / 3.0f);
    // The intensity falls evenly from 2 at the first level to 1 at the last, a quarter per level.
    const float wanted[EffectGlow::kLevelCount] = {2.0f, 1.75f, 1.5f, 1.25f, 1.0f};
    for (std::int32_t level = 0; level < EffectGlow::kLevelCount; ++level) {
        EXPECT_FLOAT_EQ(glow.CompositeIntensity(level), wanted[level]);
    }
}

// Draws the global effect into the post buffers and reads pixels back. The blur tests measure how
// far white spreads over a sharp edge in the middle of the image.
class ActionEffectPixels : public GamePostFixture {
protected:
    // Draws as a frame does: the sync walk's hand-over, then the chain's appended step.
    static void SyncAndDraw() {
        SyncAppActionEffect();
        GetAppActionEffect().Draw();
    }
    // White on the left half, black on the right.
    void FillHalves() {
        // One row of 640 RGBA texels is enough, since the fill stretches it over the height of the
        // buffer.
        std::vector<float> texels(640 * 4, 0.0f);
        for (std::size_t x = 0; x < 640; ++x) {
            const float v = x < 320 ? 1.0f : 0.0f;
            texels[x * 4] = texels[x * 4 + 1] = texels[x * 4 + 2] = v;
            texels[x * 4 + 3] = 1.0f;
        }
        FillCurrentBufferFrom(MakeSource(640, 1, texels));
    }
    // How far the white reaches into the black half of row 180.
    int WhiteReach() {
        int reach = 0;
        // Counts from the first black column to the first pixel whose red is exactly 0, so even
        // the faintest grey belongs to the reach.
        for (std::uint32_t x = 320; x < 640 && CurrentPixel(x, 180)[0] > 0; ++x) {
            ++reach;
        }
        return reach;
    }
};

TEST_F(ActionEffectPixels, theRadialBlurLeavesAFlatImageAloneAndFlipsTheBuffers) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    CAppActionEffect& effect = GetAppActionEffect();
    effect.SetRadialCenter(960.0f, 540.0f);
    effect.StartRadialBlur(1.0f, 4.0f);
    StartTrace();
    SyncAndDraw();
    // All three passes of the blur write to the other buffer, and the index then names that one as
    // current. The strength is still 1.0 afterwards, because drawing doesn't decay it.
    EXPECT_EQ(DrawTargets(), (std::vector<std::string>{"buffer1", "buffer1", "buffer1"}));
    EXPECT_EQ(GetPostEffectIndex(), 1);
    EXPECT_FLOAT_EQ(effect.GetDrawRadialBlur().m_Strength, 1.0f);
    // The buffers take turns as source and target. A slot still holding one would leave it bound
    // for reading when a later pass wants to draw into it.
    for (std::uint32_t slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(Vyxlib::PsTextureCache()[slot].m_Image, nullptr) << "slot " << slot;
    }
    const std::array<int, 4> pixel = CurrentPixel(100, 50);
    // 0.25, 0.5 and 0.75 of 255 are about 64, 128 and 191.
    EXPECT_NEAR(pixel[0], 64, 2);
    EXPECT_NEAR(pixel[1], 128, 2);
    EXPECT_NEAR(pixel[2], 191, 2);
}

TEST_F(ActionEffectPixels, aBlurStartedOnTheUpdateSideIsNotDrawnBeforeTheSyncWalk) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    GetAppActionEffect().StartRadialBlur(1.0f, 4.0f);
    StartTrace();
    // Draw is called without the sync walk, so the drawn copy is still switched off: no pass runs
    // and the buffers don't flip.
    GetAppActionEffect().Draw();
    EXPECT_TRUE(DrawTargets().empty());
    EXPECT_EQ(GetPostEffectIndex(), 0);
}

// Taps reach 7/8 of the drawn strength (a quarter of the stored one) towards the centre at the left
// edge, so a pixel at u turns grey while u (1 - 7 s / 32) < 1/2.
int PredictedReach(float strength) {
    // For 0.75 this is 320 / (1 - 0.164) = 382, less 320 = 62 pixels. For 0.5 it is 39 and for
    // 0.25 it is 18.
    return static_cast<int>(320.0f / (1.0f - 7.0f * strength / 32.0f)) - 320;
}

TEST_F(ActionEffectPixels, theBlurShrinksFrameByFrameAsItDecaysAndEndsWithTheImageUntouched) {
    CAppActionEffect& effect = GetAppActionEffect();
    // With the centre on the left edge, the samples of a pixel lie to its left, so white can
    // spread into the black half but black doesn't eat into the white one.
    effect.SetRadialCenter(0.0f, 540.0f);
    effect.StartRadialBlur(1.0f, 4.0f);
    CTaskCommonBack back;
    // Larger than any possible reach, so the first comparison holds and the following ones really
    // test the shrinking.
    int previous = 640;
    for (const float drawn : {0.75f, 0.5f, 0.25f}) {
        // The task decays the blur before it is handed over, so the first strength drawn is 0.75
        // and not the 1.0 it was started with.
        back.Sync();
        // Every round needs fresh halves, as the current buffer holds the blurred image of the
        // round before.
        FillHalves();
        SyncAndDraw();
        const int reach = WhiteReach();
        EXPECT_NEAR(reach, PredictedReach(drawn), 3) << "strength " << drawn;
        EXPECT_LT(reach, previous);
        EXPECT_EQ(CurrentPixel(100, 180)[0], 255);
        EXPECT_EQ(CurrentPixel(639, 180)[0], 0);
        previous = reach;
    }
    back.Sync();
    FillHalves();
    // Earlier draws have flipped the buffers, so the index is compared with its value just before
    // the draw and not with a fixed number.
    const std::int32_t index = GetPostEffectIndex();
    SyncAndDraw();
    EXPECT_EQ(GetPostEffectIndex(), index);
    EXPECT_EQ(WhiteReach(), 0);
}

TEST_F(ActionEffectPixels, withoutABlurOrATableTheActionEffectDrawsNothing) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    StartTrace();
    SyncAndDraw();
    EXPECT_TRUE(DrawTargets().empty());
    // If the index flipped without a pass, the next step in the chain would read a buffer that
    // nothing was drawn into.
    EXPECT_EQ(GetPostEffectIndex(), 0);
}

// One glow pass over a 16 x 1 float line holding a single 1 at x 8: the line it leaves is the pass's
// tap weights, centre first, and nothing beyond its reach.
struct GlowTapCase {
    const char* name;
    std::uint32_t tag;
    // Builds the pass's shader constants from a glow. It is a plain function pointer, so both
    // kinds of pass can stand in one table.
    std::array<float, 12> (*constants)(const EffectGlow&);
    std::vector<float> weights;
};

class GlowTaps : public GamePostFixture, public testing::WithParamInterface<GlowTapCase> {
protected:
    static constexpr std::uint32_t kWidth = 16;
    // The pass over a line holding a single 1 at x `lit`; the red channel of the line it leaves.
    std::vector<float> LinePass(std::uint32_t tag, const std::array<float, 12>& constants,
                                std::uint32_t lit) {
        // The line is RGBA floats, four to a texel. Red carries the signal and is the channel read
        // back; alpha is lit along with it.
        std::vector<float> line(kWidth * 4, 0.0f);
        line[lit * 4] = line[lit * 4 + 3] = 1.0f;
        Vyxlib::sTextureImage& source = MakeSource(kWidth, 1, line);
        Vyxlib::CColorRenderTarget target;
        MakeFloatTarget(target, kWidth, 1);
        PassConstantBuffer buffer;
        // The 48 bytes are the twelve floats of `constants`. EXPECT is used because ASSERT needs a
        // function that returns nothing.
        EXPECT_EQ(CreatePassConstantBuffer(buffer, 48), 0);
        target.Begin(&m_device);
        UploadPassConstantBuffer(buffer, 0, constants.data(), m_device);
        ApplySampler(0, m_device);
        Vyxlib::SetPsTexture(0, &source);
        // SetPsTexture records the choice in the texture cache; the commit hands it to the device,
        // so it has to come before the draw.
        Vyxlib::CommitPsTextures(&m_device);
        DrawPostPass(nullptr, tag, true, &m_device);
        target.End(&m_device);
        const std::vector<float> texels = ReadFloats(*target.m_Image.m_Texture);
        std::vector<float> red(kWidth);
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            red[x] = texels[x * 4];
        }
        ReleasePassConstantBuffer(buffer);
        target.Release();
        return red;
    }
};

TEST_P(GlowTaps, aSingleTexelSpreadsByThePassWeightsAndNoFurther) {
    constexpr std::uint32_t kCentre = 8;
    const std::vector<float> out = LinePass(GetParam().tag, GetParam().constants(EffectGlow()), kCentre);
    const std::vector<float>& w = GetParam().weights;
    // With the lit texel at 8, seven steps fit on both sides of the 16 texels. Steps past the last
    // weight must be black, which catches a pass that reaches too far.
    for (std::uint32_t k = 0; k < kCentre; ++k) {
        const float wanted = k < w.size() ? w[k] : 0.0f;
        EXPECT_NEAR(out[kCentre + k], wanted, 1e-4f) << "tap " << k << " right";
        EXPECT_NEAR(out[kCentre - k], wanted, 1e-4f) << "tap " << k << " left";
    }
}

// Taps past the left edge repeat the edge texel instead of wrapping round to the right.
TEST_P(GlowTaps, tapsPastAnEdgeStayOnTheirSide) {
    const std::vector<float> out = LinePass(GetParam().tag, GetParam().constants(EffectGlow()), 0);
    const std::vector<float>& w = GetParam().weights;
    // At the edge, the left-hand taps all land on texel 0 again, so their weights add to the
    // centre's. For two taps this is 0.5 + 0.25 = 0.75.
    const float wanted = w[0] + std::accumulate(w.begin() + 1, w.end(), 0.0f);
    EXPECT_NEAR(out[0], wanted, 1e-4f);
    // These are the columns a wrapped tap would light. The widest pass has six weights and reaches
    // x 5, while the check begins at x 10, so the two never meet.
    for (std::uint32_t x = kWidth - static_cast<std::uint32_t>(w.size()); x < kWidth; ++x) {
        EXPECT_EQ(out[x], 0.0f) << "x " << x;
    }
}

// The first level has eight constants and the others twelve. Padding with zeros gives both the
// same signature for the case table.
std::array<float, 12> FirstLevel(const EffectGlow& glow) {
    std::array<float, 12> c{};
    const std::array<float, 8> first = glow.FirstLevelConstants(1.0f / 16.0f, 1.0f);
    std::copy(first.begin(), first.end(), c.begin());
    return c;
}
// The level is a template argument so that each level is a function of its own with the signature
// the table needs. 1/16 and 1 are the texel sizes of the 16 x 1 line.
template <std::int32_t L> std::array<float, 12> Level(const EffectGlow& glow) {
    return glow.LevelBlurConstants(L, 1.0f / 16.0f, 1.0f);
}

// First level: a = 3 full taps, then b = 2 at 1 - f = 0.5, over their sum 9.
const GlowTapCase kGlowTapCases[] = {
    {"FirstLevel",
     MakeShaderTag("SBO0"),
     &FirstLevel,
     {1 / 9.0f, 1 / 9.0f, 1 / 9.0f, 1 / 9.0f, 0.5f / 9, 0.5f / 9}},
    {"Level0TwoTaps", MakeShaderTag("SBG0"), &Level<0>, {0.5f, 0.25f}},
    {"Level2ThreeTaps", MakeShaderTag("SBG0"), &Level<2>, {6 / 16.0f, 4 / 16.0f, 1 / 16.0f}},
    {"Level3FourTaps", MakeShaderTag("SBG0"), &Level<3>, {20 / 64.0f, 15 / 64.0f, 6 / 64.0f, 1 / 64.0f}},
    {"Level4FiveTaps",
     MakeShaderTag("SBG0"),
     &Level<4>,
     {70 / 256.0f, 56 / 256.0f, 28 / 256.0f, 8 / 256.0f, 1 / 256.0f}},
};
INSTANTIATE_TEST_SUITE_P(StartValues, GlowTaps, testing::ValuesIn(kGlowTapCases),
                         [](const testing::TestParamInfo<GlowTapCase>& row) { return row.param.name; });

struct CompositeCase {
    const char* name;
    std::uint32_t tag;
    float wantedAlpha;
};

class GlowComposite : public GamePostFixture, public testing::WithParamInterface<CompositeCase> {};

// Five levels of (0.1, 0.05, 0, 0.05) at 2 + 1.75 + 1.5 + 1.25 + 1 = 7.5.
TEST_P(GlowComposite, theLevelsAddUpAtTheirIntensities) {
    // A single texel is the same colour wherever it is sampled, so the result depends on the
    // intensities alone.
    Vyxlib::sTextureImage& level = MakeSource(1, 1, {0.1f, 0.05f, 0.0f, 0.05f});
    Vyxlib::CColorRenderTarget target;
    MakeFloatTarget(target, 4, 4);
    PassConstantBuffer buffer;
    ASSERT_EQ(CreatePassConstantBuffer(buffer, 32), 0);
    const std::array<float, 8> constants = EffectGlow().CompositeConstants();
    // The test wants the shader's plain output. With blending on, the old contents of the target
    // would be mixed into it.
    Vyxlib::SetBlendEnable(false);
    target.Begin(&m_device);
    UploadPassConstantBuffer(buffer, 0, constants.data(), m_device);
    for (std::uint32_t slot = 0; slot < EffectGlow::kLevelCount; ++slot) {
        // The same image stands in for all five levels, so the intensities can be added: 7.5 x 0.1
        // = 0.75 and 7.5 x 0.05 = 0.375.
        Vyxlib::SetPsTexture(slot, &level);
    }
    Vyxlib::CommitPsTextures(&m_device);
    DrawPostPass(nullptr, GetParam().tag, false, &m_device);
    Vyxlib::ClearPsTextures(0, EffectGlow::kLevelCount, &m_device);
    target.End(&m_device);
    const std::vector<float> out = ReadFloats(*target.m_Image.m_Texture);
    EXPECT_NEAR(out[0], 0.75f, 1e-4f);
    EXPECT_NEAR(out[1], 0.375f, 1e-4f);
    EXPECT_NEAR(out[2], 0.0f, 1e-4f);
    EXPECT_NEAR(out[3], GetParam().wantedAlpha, 1e-4f);
    ReleasePassConstantBuffer(buffer);
    target.Release();
}

// The two shaders differ in alpha: SBC0 writes 1 whatever the levels hold, while SBC1 adds up
// their alpha like a colour, 7.5 x 0.05 = 0.375.
const CompositeCase kCompositeCases[] = {{"SBC0", MakeShaderTag("SBC0"), 1.0f},
                                         {"SBC1", MakeShaderTag("SBC1"), 0.375f}};
INSTANTIATE_TEST_SUITE_P(OpaqueAndWithCoverage, GlowComposite, testing::ValuesIn(kCompositeCases),
                         [](const testing::TestParamInfo<CompositeCase>& row) { return row.param.name; });

struct GlowCase {
    std::uint8_t stencil;
    int wanted;
};
// Gives gtest a readable row. The cast is needed because a stream prints an 8-bit unsigned value
// as a character.
void PrintTo(const GlowCase& row, std::ostream* out) {
    *out << "stencil " << static_cast<int>(row.stencil);
}

class EffectGlowPixels : public GamePostFixture, public testing::WithParamInterface<GlowCase> {};

// A flat 0.1 keeps its value through every blur (its weights sum to one); the composite adds it five
// times at 2, 1.75, 1.5, 1.25 and 1, so 7.5 x 26/255.
TEST_P(EffectGlowPixels, theGlowAddsItsLevelsOnlyWhereTheEffectPassLeftStencil) {
    FillCurrentBuffer(0.0f, 0.0f, 0.0f);
    Vyxlib::sDepthViews* depth = GetPostDepthTarget()->GetDepthBuffer();
    // Has to stop the test on failure, as the view is handed to the glow as a texture further
    // down.
    ASSERT_NE(depth->m_StencilView, nullptr);
    // Fills the whole stencil with the row's value, so the glow is let through everywhere or
    // nowhere.
    Context().ClearDepthStencilView(depth->m_View.get(), platform::gpu::kClearStencil, 1.0f,
                                    GetParam().stencil);
    Vyxlib::sTextureImage stencil;
    stencil.m_View = depth->m_StencilView;
    // The view belongs to the depth buffer; this image merely borrows it for the draw.
    stencil.m_NotOwned = true;
    StartTrace();
    GetAppActionEffect().GetEffectGlow().Draw(&MakeSource(1, 1, {0.1f, 0.1f, 0.1f, 1.0f}), &stencil,
                                              &m_device);
    // Source, two first-level passes, four downsamples, ten level blurs and the composite.
    EXPECT_EQ(DrawTargets().size(), 18u);
    EXPECT_EQ(DrawTargets().back(), "buffer0");
    const std::array<int, 4> pixel = CurrentPixel(320, 180);
    EXPECT_NEAR(pixel[0], GetParam().wanted, 6);
    EXPECT_NEAR(pixel[2], GetParam().wanted, 6);
}

// 0.1 is stored as 26 of 255, and 26 x 7.5 = 195. With a clear stencil the black buffer stays as
// it was.
const GlowCase kGlowCases[] = {{1, 195}, {0, 0}};
INSTANTIATE_TEST_SUITE_P(StencilSetAndClear, EffectGlowPixels, testing::ValuesIn(kGlowCases));

TEST_F(GamePostFixture, anEffectPassWithoutAGlowRequestDrawsNothingAndRestoresTheTarget) {
    // Beginning the pass swaps the colour target for the glare mask, and ending it must bring back
    // exactly this one, even if no glow is drawn.
    Vyxlib::CRenderTarget* before = Vyxlib::RenderTargetSlots().m_Color[0].m_Target;
    StartTrace();
    BeginAppEffectPass(&m_device);
    EXPECT_EQ(EffectPassActive, 1);
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Color[0].m_Target, GetGlareMaskTarget());
    EndAppEffectPass(&m_device);
    EXPECT_EQ(EffectPassActive, 0);
    EXPECT_TRUE(DrawTargets().empty());
    EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Color[0].m_Target, before);
}

TEST_F(GamePostFixture, anEffectThatAsksForTheGlowGetsItAddedAroundWhatItDrew) {
    FillCurrentBuffer(0.0f, 0.0f, 0.0f);
    // The reference value is global state; it is put back near the end for the tests that follow.
    const std::uint32_t ref = GetStencilRef();
    BeginAppEffectPass(&m_device);
    // Colour over the whole mask, but an effect (marking stencil as the effect layer does) only over
    // the left half: the glow follows the stencil.
    SetVsShader(MakeShaderTag("PE00"), 0, m_device);
    SetPsShader(MakeShaderTag("CP00"), 0, m_device);
    Vyxlib::sTextureImage& colour = MakeSource(1, 1, {0.1f, 0.1f, 0.1f, 1.0f});
    // First draw: the whole mask gets colour, but with the stencil off nothing is marked. Each
    // state change needs ApplyRenderState before it affects a draw.
    SetStencilEnable(false);
    Vyxlib::ApplyRenderState(m_device);
    DrawFullScreenPass(&colour, &m_device);
    SetStencilEnable(true);
    SetStencilRef(1);
    Vyxlib::ApplyRenderState(m_device);
    // Second draw: the left half of the 640 x 360 target gets the same colour and the stencil
    // value 1.
    const platform::gpu::Viewport left{0.0f, 0.0f, 320.0f, 360.0f, 0.0f, 1.0f};
    Context().RSSetViewports(1, &left);
    DrawFullScreenPass(&colour, &m_device);
    // Set by hand in place of an effect asking for it; EndAppEffectPass draws the glow on this
    // request.
    EffectGlowRequest = 1;
    // Started after the two preparing draws, so the 18 counted are the glow's own.
    StartTrace();
    EndAppEffectPass(&m_device);
    SetStencilRef(ref);
    EXPECT_EQ(DrawTargets().size(), 18u);
    EXPECT_NEAR(CurrentPixel(20, 180)[0], 195, 8);
    // The mask holds colour here too, but no stencil, so the buffer must stay fully black.
    EXPECT_EQ(CurrentPixel(620, 180)[0], 0);
}

} // namespace
