// The occlusion's constants, its rotation data, what the engine start makes, and the composite over a
// flat depth and over a depth step.
#include "Source_Dx11/Graphic/AmbientOcclusion.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/System/Random.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <cmath>

namespace {

TEST(AmbientOcclusionConstants, followFromTheDefaultParameters) {
    const std::array<float, 20> k = AmbientOcclusionConstants(Vyxlib::AmbientOcclusionValues{});
    // c is the cotangent of half the vertical field of view: 0.6981317 radians are 40 degrees, so
    // c = 1 / tan(20 degrees), about 2.7475.
    const float c = 1.0f / std::tan(0.6981317f * 0.5f);
    // 0.5625 is 720 / 1280. It turns c into the horizontal scale, and d, about 0.6471, is the half
    // width of the view at distance 1.
    const float d = 1.0f / (c * 0.5625f);
    // Several values derive from others: 20.25 is 4.5 squared and 0.8390996 is the tangent of
    // 0.6981317. Taken as scale and offset, 2 * d with -d maps 0 .. 1 to -d .. d, and -2 / c with
    // 1 / c maps it to 1 / c .. -1 / c, top to bottom.
    const float wanted[20] = {4.5f, 20.25f,  -1.0f / 20.25f, 72.0f,      0.6981317f, 0.8390996f, 4.5f,
                              1.0f, 1280.0f, 720.0f,         1 / 1280.f, 1 / 720.f,  2 * d,      -2 / c,
                              -d,   1 / c,   c * 0.5625f,    c,          d,          1 / c};
    for (std::size_t i = 0; i < 20; ++i) {
        EXPECT_NEAR(k[i], wanted[i], 1e-5f) << "value " << i;
    }
}

TEST(AmbientOcclusionNoise, holdsTurnsOfAtMostAnEighthCircleAndFractionsThatFit) {
    const AoNoise& noise = MakeAoNoise();
    for (std::size_t texel = 0; texel < kAoNoiseBytes / 8; ++texel) {
        std::int16_t v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            // Each texel is four signed 16-bit values, low byte first: the bytes 0x00, 0x40 give
            // 16384, which is 0.5 after the division by 32768.
            v[i] = static_cast<std::int16_t>(noise[texel * 8 + i * 2] | noise[texel * 8 + i * 2 + 1] << 8);
        }
        const float x = v[0] / 32768.0f;
        const float y = v[1] / 32768.0f;
        // x and y are the cosine and sine of one turn, so their squares add up to 1. The tolerance
        // leaves room for 16-bit rounding.
        ASSERT_NEAR(x * x + y * y, 1.0f, 1e-3f) << "texel " << texel;
        // cos(45 degrees) is 0.7071, so this bound together with y >= 0 keeps the turn between 0
        // and 45 degrees.
        ASSERT_GE(x, 0.7070f) << "texel " << texel;
        ASSERT_GE(y, 0) << "texel " << texel;
        // A fraction of 1 or more would not fit a signed 16-bit value and would turn negative,
        // which this catches.
        ASSERT_GE(v[2], 0) << "texel " << texel;
        ASSERT_EQ(v[3], 0) << "texel " << texel;
    }
}

// The data follows the engine's seed of the C generator: the same seed gives the same texture.
TEST(AmbientOcclusionNoise, comesFromTheEnginesSeededCGenerator) {
    Vyxlib::SeedRand(7);
    const AoNoise first = MakeAoNoise();
    // Making the data advances the generator, so it is seeded again before the second call.
    Vyxlib::SeedRand(7);
    EXPECT_EQ(MakeAoNoise(), first);
    Vyxlib::SeedRand(8);
    EXPECT_NE(MakeAoNoise(), first);
}

class AmbientOcclusionPass : public PostEffectFixture {
protected:
    void TearDown() override {
        // Release also runs after tests that never call Composite, so it has to accept a target
        // that was not made.
        m_depth.Release();
        m_target.Release();
        PostEffectFixture::TearDown();
    }
    // Depth 0.47 (near) left of the middle and 0.5 right of it, or 0.5 everywhere; colour 0.6 grey.
    std::vector<float> Composite(bool step) {
        std::vector<float> depth;
        for (std::uint32_t y = 0; y < kH; ++y) {
            for (std::uint32_t x = 0; x < kW; ++x) {
                const float z = step && x < kW / 2 ? 0.47f : 0.5f;
                depth.insert(depth.end(), {z, z, z, 1.0f});
            }
        }
        // The depth values are drawn into m_depth by a full-screen pass, so the occlusion reads
        // them from a render target's texture.
        Vyxlib::sTextureImage& depthSource = MakeSource(kW, kH, depth);
        MakeFloatTarget(m_depth, kW, kH);
        m_depth.Begin(&m_device);
        BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("CP00"), &m_device);
        DrawFullScreenPass(&depthSource, &m_device);
        // The target is ended before its texture is read, because Direct3D does not allow a
        // resource to be bound as output and input at once.
        m_depth.End(&m_device);
        // A single grey texel covers the whole pass, so differences between output pixels come
        // from the occlusion alone.
        Vyxlib::sTextureImage& colour = MakeSource(1, 1, {0.6f, 0.6f, 0.6f, 1.0f});
        MakeFloatTarget(m_target, kW, kH);
        DrawAmbientOcclusion(&m_target, &colour, m_depth.GetTexture(), &m_device);
        return ReadFloats(*m_target.m_Image.m_Texture);
    }
    static float RedAt(const std::vector<float>& out, std::uint32_t x) {
        return out[(std::size_t{kH / 2} * kW + x) * 4];
    }
    static constexpr std::uint32_t kW = 64;
    static constexpr std::uint32_t kH = 36;
    Vyxlib::CColorRenderTarget m_depth;
    Vyxlib::CColorRenderTarget m_target;
};

// Without registration a pass would draw with whatever shader was bound before it.
TEST_F(AmbientOcclusionPass, theEngineStartRegistersTheShadersOfTheCorrectionFxaaBlurAndOcclusionPasses) {
    const std::uint32_t tags[] = {MakeShaderTag("CLCR"), MakeShaderTag("HSCR"), MakeShaderTag("FXAA"),
                                  MakeShaderTag("VLBL"), MakeShaderTag("SSAO"), MakeShaderTag("AOCP")};
    for (std::uint32_t tag : tags) {
        EXPECT_NE(FindPsShader(tag, 0), nullptr) << std::hex << tag;
    }
    EXPECT_NE(FindVsShader(MakeShaderTag("FXAA"), 0), nullptr);
}

TEST_F(AmbientOcclusionPass, theEngineStartMakesTheRotationTextureAndHalfWidthTargets) {
    AmbientOcclusion& ao = GetAmbientOcclusion();
    EXPECT_NE(ao.m_Rotation.m_Texture, nullptr);
    EXPECT_NE(ao.m_Buffer, nullptr);
    EXPECT_EQ(ao.m_Occlusion.m_Format, platform::gpu::Format::kR16G16Float);
    ASSERT_NE(ao.m_Blurred.m_Image.m_Texture, nullptr);
    EXPECT_EQ(ao.m_Blurred.m_Image.m_Texture->Desc().width, 320u);
    EXPECT_EQ(ao.m_Blurred.m_Image.m_Texture->Desc().height, 360u);
}

TEST_F(AmbientOcclusionPass, aFlatDepthLeavesTheColour) {
    const std::vector<float> out = Composite(false);
    // Steps of 7 visit ten columns, among them both edges, 0 and 63.
    for (std::uint32_t x = 0; x < kW; x += 7) {
        EXPECT_NEAR(RedAt(out, x), 0.6f, 0.01f) << "x " << x;
    }
}

TEST_F(AmbientOcclusionPass, theFarSideOfADepthStepDarkensNextToItOnly) {
    const std::vector<float> out = Composite(true);
    // Column 32 is the first one at the far depth 0.5, right beside the near surface. Column 63 is
    // far from the step and column 20 lies on the near side, so both keep the 0.6 of the source.
    EXPECT_LT(RedAt(out, kW / 2), 0.55f);
    EXPECT_NEAR(RedAt(out, kW - 1), 0.6f, 0.01f);
    EXPECT_NEAR(RedAt(out, kW / 2 - 12), 0.6f, 0.01f);
}

} // namespace
