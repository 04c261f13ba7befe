// The Gaussian family: weights at sigma 5, the sixteen-tap passes on one-texel-thin targets, the
// sigma-0 no-op, and the cascade blur that keeps each atlas cell to itself.
#include "Source_Dx11/Graphic/Gaussian.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <cmath>
#include <numeric>

namespace {

namespace gpu = platform::gpu;

constexpr std::array<float, 8> kSigma5 = {0.15662f, 0.13346f, 0.09691f, 0.05997f,
                                          0.03162f, 0.01421f, 0.00544f, 0.00178f};

TEST(GaussianWeights, atSigmaFiveMatchTheTableAndSumToOneHalf) {
    Vyxlib::CGaussian blur;
    blur.Init();
    blur.UpdateWeights();
    for (std::size_t i = 0; i < kSigma5.size(); ++i) {
        EXPECT_NEAR(blur.m_Weight[i], kSigma5[i], 5e-6f) << "w" << i;
    }
    EXPECT_FLOAT_EQ(std::accumulate(blur.m_Weight.begin(), blur.m_Weight.end(), 0.0f), 0.5f);
}

TEST(GaussianWeights, theQuadKernelsGiveTheSameEightTapsInSinglePrecision) {
    Vyxlib::CQuadGaussian blur;
    blur.Init();
    blur.SetSigma(2, 5.0f);
    blur.UpdateKernel(2);
    for (std::size_t i = 0; i < kSigma5.size(); ++i) {
        EXPECT_NEAR(blur.m_Kernel[4 + i / 4][i % 4], kSigma5[i], 5e-6f) << "w" << i;
    }
}

TEST(GaussianWeights, theCascadeHasThreeTapsInTheFirstVectorOfItsKernel) {
    Vyxlib::CGaussianCascade blur;
    blur.Init();
    blur.SetSigma(3, 5.0f);
    blur.UpdateKernel(3);
    EXPECT_NEAR(blur.m_Kernel[6][0], 0.20235f, 5e-6f);
    EXPECT_NEAR(blur.m_Kernel[6][1], 0.17243f, 5e-6f);
    EXPECT_NEAR(blur.m_Kernel[6][2], 0.12521f, 5e-6f);
    EXPECT_EQ(blur.m_Kernel[6][3], 0.0f);
    EXPECT_EQ(blur.m_Kernel[7], (std::array<float, 4>{}));
}

TEST(GaussianWeights, theCascadeStepsAreSixTexels) {
    Vyxlib::CGaussianCascade cascade;
    cascade.SetWidth(600.0f);
    EXPECT_FLOAT_EQ(cascade.m_StepX, 0.01f);
    Vyxlib::CQuadGaussian quad;
    quad.SetHeight(160.0f);
    EXPECT_FLOAT_EQ(quad.m_StepY, 0.1f);
}

class Gaussian : public PostEffectFixture {
protected:
    void TearDown() override {
        m_blur.Release();
        m_cascade.Release();
        for (auto& target : m_targets) {
            target.Release();
        }
        PostEffectFixture::TearDown();
    }

    // The blurs take the screen size for their constants, so the tiny target is the screen.
    void UseScreen(std::uint32_t width, std::uint32_t height) {
        SetScreenWidth(static_cast<std::int32_t>(width));
        SetScreenHeight(static_cast<std::int32_t>(height));
    }

    // A square cascade atlas of four cells that is also the screen.
    void MakeCascade(std::uint32_t side) {
        UseScreen(side, side);
        m_cascade.Init();
        m_cascade.SetSize(side, side);
        m_cascade.SetFormat(gpu::Format::kR32G32B32A32Float);
        ASSERT_EQ(m_cascade.Create(0), 0);
    }

    void MakeBlur(std::uint32_t width, std::uint32_t height) {
        m_blur.Init();
        m_blur.SetSize(width, height);
        m_blur.SetFormat(gpu::Format::kR32G32B32A32Float);
        ASSERT_EQ(m_blur.Create(0), 0);
    }

    Vyxlib::CGaussian m_blur;
    Vyxlib::CGaussianCascade m_cascade;
    std::array<Vyxlib::CColorRenderTarget, 2> m_targets;
};

// A single lit texel spreads to the texels at odd distances 1 .. 15 with the weights w0 .. w7; the
// sixteen taps fall on texel centres, so even distances (the texel itself too) get nothing.
TEST_F(Gaussian, aSingleTexelSpreadsWithTheWeightsAlongEachAxis) {
    for (bool horizontal : {true, false}) {
        const std::uint32_t w = horizontal ? 64 : 1;
        const std::uint32_t h = horizontal ? 1 : 64;
        UseScreen(w, h);
        MakeBlur(w, h);
        std::vector<float> texels(64 * 4, 0.0f);
        for (int c = 0; c < 4; ++c) {
            texels[32 * 4 + c] = 1.0f;
        }
        Vyxlib::sTextureImage& source = MakeSource(w, h, texels);
        Vyxlib::CColorRenderTarget& dst = MakeFloatTarget(m_targets[0], w, h);
        EXPECT_EQ(m_blur.Draw(&dst, &source, &m_device), &dst);
        const std::vector<float> out = ReadFloats(*dst.m_Image.m_Texture);
        for (int d = 0; d < 8; ++d) {
            EXPECT_NEAR(out[std::size_t(32 + 2 * d + 1) * 4], kSigma5[std::size_t(d)], 1e-4f)
                << (horizontal ? "x" : "y") << " +" << 2 * d + 1;
            EXPECT_NEAR(out[std::size_t(32 - 2 * d - 1) * 4 + 3], kSigma5[std::size_t(d)], 1e-4f)
                << (horizontal ? "x" : "y") << " -" << 2 * d + 1;
            EXPECT_NEAR(out[std::size_t(32 + 2 * d) * 4], 0.0f, 1e-6f) << "even distance " << 2 * d;
        }
        m_blur.Release();
        m_targets[0].Release();
    }
}

TEST_F(Gaussian, aFlatImageStaysFlat) {
    UseScreen(32, 8);
    MakeBlur(32, 8);
    Vyxlib::sTextureImage& source = MakeSource(32, 8, std::vector<float>(32 * 8 * 4, 0.25f));
    Vyxlib::CColorRenderTarget& dst = MakeFloatTarget(m_targets[0], 32, 8);
    m_blur.Draw(&dst, &source, &m_device);
    for (float value : ReadFloats(*dst.m_Image.m_Texture)) {
        ASSERT_NEAR(value, 0.25f, 1e-5f);
    }
}

TEST_F(Gaussian, sigmaZeroDrawsNothingAndLeavesTheDestinationAsItWas) {
    UseScreen(8, 8);
    MakeBlur(8, 8);
    Vyxlib::CColorRenderTarget& dst = MakeFloatTarget(m_targets[0], 8, 8);
    const float colour[4] = {0.5f, 0.25f, 0.125f, 1.0f};
    Context().ClearRenderTargetView(dst.m_Views.m_View.get(), colour);
    m_blur.SetSigma(0.0f);
    StartTrace();
    EXPECT_EQ(m_blur.Draw(&dst, &MakeSource(8, 8, std::vector<float>(8 * 8 * 4, 1.0f)), &m_device), &dst);
    EXPECT_TRUE(m_trace.Entries().empty());
    EXPECT_FLOAT_EQ(ReadFloats(*dst.m_Image.m_Texture)[1], 0.25f);
}

TEST_F(Gaussian, theDrawTakesTheScreenSizeWhateverWidthWasSet) {
    UseScreen(16, 8);
    MakeBlur(16, 8);
    m_blur.SetWidth(960.0f);
    m_blur.Draw(nullptr, &MakeSource(16, 8, std::vector<float>(16 * 8 * 4, 1.0f)), &m_device);
    EXPECT_EQ(m_blur.m_Width, 16.0f);
    EXPECT_EQ(m_blur.m_StepX, 1.0f);
}

// A 16 x 16 atlas: cells 8 x 8; the left cells hold 0 and the right cells 1 in every channel. With
// every tap clamped to its own cell the edge columns 7 and 8 keep their values exactly.
TEST_F(Gaussian, theCascadeBlurKeepsEveryTapInsideItsCell) {
    ASSERT_NO_FATAL_FAILURE(MakeCascade(16));
    std::vector<float> texels;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const float v = x < 8 ? 0.0f : 1.0f;
            texels.insert(texels.end(), {v, v, v, 1.0f});
        }
    }
    Vyxlib::sTextureImage& source = MakeSource(16, 16, texels);
    Vyxlib::CColorRenderTarget& dst = MakeFloatTarget(m_targets[0], 16, 16);
    Vyxlib::CColorRenderTarget& dst2 = MakeFloatTarget(m_targets[1], 16, 16);
    EXPECT_EQ(m_cascade.DrawPair(&dst, &source, &dst2, &source, &m_device), &dst);
    const std::vector<float> moments = ReadFloats(*dst.m_Image.m_Texture);
    const std::vector<float> third = ReadFloats(*dst2.m_Image.m_Texture);
    for (int y : {0, 3, 7, 8, 15}) {
        for (int x = 0; x < 16; ++x) {
            const float v = x < 8 ? 0.0f : 1.0f;
            const std::size_t at = std::size_t(y * 16 + x) * 4;
            ASSERT_NEAR(moments[at], v, 1e-5f) << x << ", " << y;
            ASSERT_NEAR(moments[at + 1], v, 1e-5f) << x << ", " << y;
            ASSERT_NEAR(third[at], v, 1e-5f) << x << ", " << y;
        }
    }
}

// One lit texel inside a cell: each pass taps 1, 3 and 5 texels to either side along its own axis and
// never the texel itself, so after both passes only texels an odd step away in x and in y are lit. A
// pass replaced by a copy would leave light on the texel's own row or column instead.
TEST_F(Gaussian, theCascadeBlurSpreadsASingleTexelAlongBothAxes) {
    ASSERT_NO_FATAL_FAILURE(MakeCascade(32));
    std::vector<float> texels(32 * 32 * 4, 0.0f);
    for (int c = 0; c < 3; ++c) {
        texels[std::size_t(8 * 32 + 8) * 4 + std::size_t(c)] = 1.0f;
    }
    Vyxlib::sTextureImage& source = MakeSource(32, 32, texels);
    Vyxlib::CColorRenderTarget& dst = MakeFloatTarget(m_targets[0], 32, 32);
    Vyxlib::CColorRenderTarget& dst2 = MakeFloatTarget(m_targets[1], 32, 32);
    m_cascade.DrawPair(&dst, &source, &dst2, &source, &m_device);
    const std::vector<float> out = ReadFloats(*dst.m_Image.m_Texture);
    const auto red = [&out](int x, int y) { return out[std::size_t(y * 32 + x) * 4]; };
    EXPECT_GT(red(9, 9), 0.01f);
    EXPECT_GT(red(7, 11), 0.005f);
    for (const auto& [x, y] : {std::pair{8, 8}, {9, 8}, {8, 9}, {11, 8}, {8, 7}}) {
        EXPECT_NEAR(red(x, y), 0.0f, 1e-6f) << x << ", " << y;
    }
}

// Where every tap falls on a texel centre (the screen as wide as the atlas) the linear record the full
// tier binds returns the texel itself, and the software tier's point twin gives the same moments bit
// for bit, on values as far apart as a moment map's.
TEST_F(Gaussian, onTexelCentresTheSoftwareTiersPointTapsGiveTheFullTiersCascadeBlur) {
    constexpr std::uint32_t kSide = 64;
    ASSERT_NO_FATAL_FAILURE(MakeCascade(kSide));
    std::vector<float> texels;
    std::uint32_t seed = 12345;
    for (std::uint32_t i = 0; i < kSide * kSide; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float depth = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        const float e = std::exp(20.0f * std::pow(depth, 10.0f));
        texels.insert(texels.end(), {e, e * e, depth, 1.0f});
    }
    Vyxlib::sTextureImage& source = MakeSource(kSide, kSide, texels);
    Vyxlib::CColorRenderTarget& dst = MakeFloatTarget(m_targets[0], kSide, kSide);
    Vyxlib::CColorRenderTarget& dst2 = MakeFloatTarget(m_targets[1], kSide, kSide);
    std::vector<float> out[2][2];
    for (const Vyxlib::RenderTier tier : {Vyxlib::RenderTier::kFull, Vyxlib::RenderTier::kSoftware}) {
        Vyxlib::SetRenderTier(tier);
        m_cascade.DrawPair(&dst, &source, &dst2, &source, &m_device);
        const int t = tier == Vyxlib::RenderTier::kFull ? 0 : 1;
        out[t][0] = ReadFloats(*dst.m_Image.m_Texture);
        out[t][1] = ReadFloats(*dst2.m_Image.m_Texture);
    }
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
    EXPECT_EQ(out[0][0], out[1][0]);
    EXPECT_EQ(out[0][1], out[1][1]);
}

// The game's screen is narrower than its 1536-texel map, so the taps fall between texel centres and
// the full tier filters them linearly. With the screen one and a half times the atlas's width the taps
// lie 2/3, 2 and 10/3 texels out: on columns alternating 0 and 1, an even column's linear taps read 2/3,
// 0 and 2/3 where the point twin reads 1, 0 and 1, so the full tier's blur is two thirds of the
// software tier's there.
TEST_F(Gaussian, betweenTexelCentresTheFullTierFiltersTheCascadeBlurLinearly) {
    ASSERT_NO_FATAL_FAILURE(MakeCascade(32));
    UseScreen(48, 48);
    std::vector<float> texels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float v = static_cast<float>(x % 2);
            texels.insert(texels.end(), {v, v, v, 1.0f});
        }
    }
    Vyxlib::sTextureImage& source = MakeSource(32, 32, texels);
    Vyxlib::CColorRenderTarget& dst = MakeFloatTarget(m_targets[0], 32, 32);
    Vyxlib::CColorRenderTarget& dst2 = MakeFloatTarget(m_targets[1], 32, 32);
    float even[2] = {};
    for (const Vyxlib::RenderTier tier : {Vyxlib::RenderTier::kFull, Vyxlib::RenderTier::kSoftware}) {
        Vyxlib::SetRenderTier(tier);
        m_cascade.DrawPair(&dst, &source, &dst2, &source, &m_device);
        even[tier == Vyxlib::RenderTier::kFull ? 0 : 1] = ReadFloats(*dst.m_Image.m_Texture)[(8 * 32 + 8) * 4];
    }
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
    EXPECT_GT(even[1], 0.1f);
    EXPECT_NEAR(even[0], even[1] * 2.0f / 3.0f, 1e-3f);
}

} // namespace
