// The action effect: the radial blur's decay, centre clamp and pixels, and the glow's tap counts,
// weights and intensities at the start values.
#include "GameRender/AppActionEffect.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "tests/GameRender/GamePostFixture.h"

#include <cmath>
#include <numeric>

namespace {

void ExpectBlur(const CAppActionEffect& effect, float strength, bool enabled) {
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_Strength, strength);
    EXPECT_EQ(effect.GetRadialBlur().m_Enabled, enabled ? 1 : 0);
}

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

TEST(RadialBlur, aBlurOfZeroFramesLastsOneFrameInsteadOfDividingByZero) {
    CAppActionEffect effect;
    effect.StartRadialBlur(0.8f, 0.0f);
    EXPECT_TRUE(std::isfinite(effect.GetRadialDecay()));
    ExpectBlur(effect, 0.8f, true);
    effect.UpdateRadialBlur(1.0f);
    ExpectBlur(effect, 0.0f, false);
}

TEST(RadialBlur, aStrengthOfZeroOrBelowChangesNothing) {
    CAppActionEffect effect;
    effect.StartRadialBlur(0.5f, 10.0f);
    effect.StartRadialBlur(0.0f, 2.0f);
    effect.StartRadialBlur(-1.0f, 2.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_Strength, 0.5f);
    EXPECT_FLOAT_EQ(effect.GetRadialDecay(), 0.05f);
}

TEST(RadialBlur, theCentreIsClampedToAFifthBeyondTheVirtualScreen) {
    CAppActionEffect effect;
    effect.SetRadialCenter(-1000.0f, 2000.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterX, -384.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterY, 1296.0f);
    effect.SetRadialCenter(700.0f, 300.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterX, 700.0f);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_CenterY, 300.0f);
}

TEST(EffectGlow, levelTapCountsRiseFromTwoToFiveAtTheStartValues) {
    EffectGlow glow;
    const std::int32_t wanted[EffectGlow::kLevelCount] = {2, 2, 3, 4, 5};
    for (std::int32_t level = 0; level < EffectGlow::kLevelCount; ++level) {
        EXPECT_EQ(glow.TapCount(level), wanted[level]) << "level " << level;
        const std::array<float, EffectGlow::kMaxTaps> w = glow.TapWeights(level);
        EXPECT_NEAR(w[0] + 2.0f * std::accumulate(w.begin() + 1, w.end(), 0.0f), 1.0f, 1e-6f);
        for (std::size_t k = static_cast<std::size_t>(wanted[level]); k < w.size(); ++k) {
            EXPECT_EQ(w[k], 0.0f);
        }
    }
}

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
    const EffectGlow::FirstLevelBlur first = glow.FirstLevel();
    EXPECT_EQ(first.m_A, 3);
    EXPECT_EQ(first.m_B, 2);
    EXPECT_FLOAT_EQ(first.m_OneMinusF, 0.5f);
    EXPECT_FLOAT_EQ(first.m_Scale, 1.0f / 3.0f);
    const float wanted[EffectGlow::kLevelCount] = {2.0f, 1.75f, 1.5f, 1.25f, 1.0f};
    for (std::int32_t level = 0; level < EffectGlow::kLevelCount; ++level) {
        EXPECT_FLOAT_EQ(glow.CompositeIntensity(level), wanted[level]);
    }
}

TEST_F(GamePostFixture, theRadialBlurLeavesAFlatImageAloneAndFlipsTheBuffers) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    CAppActionEffect& effect = GetAppActionEffect();
    effect.SetRadialCenter(960.0f, 540.0f);
    effect.StartRadialBlur(1.0f, 4.0f);
    StartTrace();
    effect.Draw();
    EXPECT_EQ(DrawTargets(), (std::vector<std::string>{"buffer1", "buffer1", "buffer1"}));
    EXPECT_EQ(GetPostEffectIndex(), 1);
    EXPECT_FLOAT_EQ(effect.GetRadialBlur().m_Strength, 1.0f);
    const std::array<int, 4> pixel = CurrentPixel(100, 50);
    EXPECT_NEAR(pixel[0], 64, 2);
    EXPECT_NEAR(pixel[1], 128, 2);
    EXPECT_NEAR(pixel[2], 191, 2);
}

TEST_F(GamePostFixture, theRadialBlurSmearsTheImageTowardsTheCentre) {
    // White on the left half, black on the right; the centre sits at the left edge.
    std::vector<float> texels(640 * 4, 0.0f);
    for (std::size_t x = 0; x < 640; ++x) {
        const float v = x < 320 ? 1.0f : 0.0f;
        texels[x * 4] = texels[x * 4 + 1] = texels[x * 4 + 2] = v;
        texels[x * 4 + 3] = 1.0f;
    }
    FillCurrentBufferFrom(MakeSource(640, 1, texels));
    EXPECT_EQ(CurrentPixel(400, 180)[0], 0);
    CAppActionEffect& effect = GetAppActionEffect();
    effect.SetRadialCenter(0.0f, 540.0f);
    effect.StartRadialBlur(1.0f, 1.0f);
    effect.Draw();
    // The last of the three draws (strength 1/4) reaches from x 400 back past 320.
    EXPECT_GT(CurrentPixel(400, 180)[0], 0);
    EXPECT_EQ(CurrentPixel(639, 180)[0], 0);
    EXPECT_EQ(CurrentPixel(100, 180)[0], 255);
}

TEST_F(GamePostFixture, withoutABlurOrATableTheActionEffectDrawsNothing) {
    FillCurrentBuffer(0.25f, 0.5f, 0.75f);
    StartTrace();
    GetAppActionEffect().Draw();
    EXPECT_TRUE(DrawTargets().empty());
    EXPECT_EQ(GetPostEffectIndex(), 0);
}

struct GlowCase {
    std::uint8_t stencil;
    int wanted;
};

class EffectGlowPixels : public GamePostFixture, public testing::WithParamInterface<GlowCase> {};

// A flat 0.1 keeps its value through every blur (its weights sum to one); the composite adds it five
// times at 2, 1.75, 1.5, 1.25 and 1, so 7.5 x 26/255.
TEST_P(EffectGlowPixels, theGlowAddsItsLevelsOnlyWhereTheEffectPassLeftStencil) {
    FillCurrentBuffer(0.0f, 0.0f, 0.0f);
    Vyxlib::sDepthViews* depth = GetPostDepthTarget()->GetDepthBuffer();
    ASSERT_NE(depth->m_StencilView, nullptr);
    Context().ClearDepthStencilView(depth->m_View.get(), platform::gpu::kClearStencil, 1.0f,
                                    GetParam().stencil);
    Vyxlib::sTextureImage stencil;
    stencil.m_View = depth->m_StencilView;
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

const GlowCase kGlowCases[] = {{1, 195}, {0, 0}};
INSTANTIATE_TEST_SUITE_P(StencilSetAndClear, EffectGlowPixels, testing::ValuesIn(kGlowCases));

TEST_F(GamePostFixture, anEffectPassWithoutAGlowRequestDrawsNothingAndRestoresTheTarget) {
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

} // namespace
