// The glare's extraction, level sizes and place in the chain, and the highlight bloom, on tiny targets.
#include "Source_Dx11/Graphic/Glare.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"
#include "tests/support/NamedRows.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;

constexpr std::uint32_t kSide = 64;

class Glare : public PostEffectFixture {
protected:
    void SetUp() override {
        PostEffectFixture::SetUp();
        m_screen = GetScreenSizeParam();
        m_offsets = GetScreenOffsets();
        m_width = GetScreenWidth();
        m_height = GetScreenHeight();
    }
    void TearDown() override {
        m_glare.Release();
        m_bloom.Release();
        m_mask.Release();
        m_dst.Release();
        SetScreenSizeParam(m_screen[0], m_screen[1]);
        SetScreenOffsets(m_offsets.m_X, m_offsets.m_Y, m_offsets.m_Width, m_offsets.m_Height);
        SetScreenWidth(m_width);
        SetScreenHeight(m_height);
        PostEffectFixture::TearDown();
    }

    // The tiny target is the whole screen, for the passes that read the screen's size.
    static void UseScreen(std::uint32_t side) {
        const auto f = static_cast<float>(side);
        SetScreenSizeParam(f, f);
        SetScreenWidth(static_cast<std::int32_t>(side));
        SetScreenHeight(static_cast<std::int32_t>(side));
    }

    // A kSide square source, black but for the lit texels (x, y), each of the given value.
    static std::vector<float> Texels(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& lit,
                                     float value) {
        std::vector<float> rgba(std::size_t{kSide} * kSide * 4, 0.0f);
        for (std::size_t i = 3; i < rgba.size(); i += 4) {
            rgba[i] = 1.0f;
        }
        for (const auto& [x, y] : lit) {
            const std::size_t at = (std::size_t{y} * kSide + x) * 4;
            rgba[at] = rgba[at + 1] = rgba[at + 2] = value;
        }
        return rgba;
    }

    static std::vector<std::pair<std::uint32_t, std::uint32_t>> Square(std::uint32_t x0, std::uint32_t side) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> lit;
        for (std::uint32_t y = x0; y < x0 + side; ++y) {
            for (std::uint32_t x = x0; x < x0 + side; ++x) {
                lit.emplace_back(x, y);
            }
        }
        return lit;
    }

    // Copies the source into the bound target.
    void CopyInto(Vyxlib::sTextureImage& source) {
        BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("CP00"), &m_device);
        DrawFullScreenPass(&source, &m_device);
    }

    // An all-white mask target.
    void MakeWhiteMask() {
        MakeFloatTarget(m_mask, kSide, kSide);
        Vyxlib::sTextureImage& white =
            MakeSource(kSide, kSide, std::vector<float>(std::size_t{kSide} * kSide * 4, 1.0f));
        m_mask.Begin(&m_device);
        CopyInto(white);
        m_mask.End(&m_device);
    }

    static float Red(const std::vector<float>& texels, std::uint32_t width, std::uint32_t x,
                     std::uint32_t y) {
        return texels[(std::size_t{y} * width + x) * 4];
    }

    // The steam bloom of a lit 8 x 8 square at (x0, x0) drawn into a tiny float target, over a copy
    // of the source when asked, with the 2-D origin moved right by originX virtual pixels.
    std::vector<float> SteamBloom(std::uint32_t x0, float originX, bool overSource) {
        UseScreen(kSide);
        SetScreenOffsets(originX, 0.0f, 1280.0f, 720.0f);
        m_bloom.Init();
        m_bloom.SetSize(kSide, kSide);
        EXPECT_EQ(m_bloom.Create(0), 0);
        Vyxlib::sTextureImage& source = MakeSource(kSide, kSide, Texels(Square(x0, 8), 1.0f));
        m_bloom.Extract(&source, &m_device);
        MakeFloatTarget(m_dst, kSide, kSide);
        Vyxlib::SetRenderTarget(0, &m_dst);
        Vyxlib::SetRenderTargetCount(1);
        // The screen's depth buffer is larger than the tiny target.
        Vyxlib::SetDepthTarget(nullptr, &m_device);
        Vyxlib::SetViewport(0.0f, static_cast<float>(kSide), static_cast<float>(kSide), 0.0f, 1.0f,
                            &m_device);
        if (overSource) {
            CopyInto(source);
        }
        m_bloom.DrawBloom(nullptr, &m_device);
        return ReadFloats(*m_dst.m_Image.m_Texture);
    }

    Vyxlib::CScaleBufferBloom m_glare;
    Vyxlib::CBloomSteam m_bloom;
    Vyxlib::CColorRenderTarget m_mask;
    Vyxlib::CColorRenderTarget m_dst;
    std::array<float, 4> m_screen{};
    ScreenOffsets m_offsets;
    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
};

TEST_F(Glare, theLevelsHalveTheScreenSixTimesInIntegerSteps) {
    m_glare.Init();
    m_glare.SetSize(1920, 1080);
    const std::uint32_t wanted[6][2] = {{960, 540}, {480, 270}, {240, 135}, {120, 67}, {60, 33}, {30, 16}};
    for (std::size_t k = 0; k < Vyxlib::kGlareLevelCount; ++k) {
        for (const Vyxlib::CColorRenderTarget& target : m_glare.m_Level[k]) {
            EXPECT_EQ(target.m_Width, wanted[k][0]) << "level " << k;
            EXPECT_EQ(target.m_Height, wanted[k][1]) << "level " << k;
        }
    }
    EXPECT_EQ(m_glare.m_Extract.m_Width, 1920u);
}

TEST_F(Glare, theEnginesGlareFollowsTheScreenThroughAResize) {
    EXPECT_EQ(Vyxlib::GetGlare().m_Extract.m_Width, static_cast<std::uint32_t>(GetScreenWidth()));
    ResizePostEffects(320, 180);
    EXPECT_EQ(Vyxlib::GetGlare().m_Extract.m_Width, 320u);
    EXPECT_EQ(Vyxlib::GetGlare().m_Level[5][1].m_Width, 5u);
    EXPECT_EQ(Vyxlib::GetGlare().m_Level[5][1].m_Height, 2u);
    EXPECT_NE(Vyxlib::GetGlare().m_Level[5][1].m_Image.m_Texture, nullptr);
    EXPECT_NE(Vyxlib::GetGlare().m_Buffer, nullptr);
}

class GlareEntry : public Glare, public ::testing::WithParamInterface<std::int32_t> {};

// Threshold 0.5 subtracts 1.0 and exposure 1.5 lifts a lit texel to 1.5, so what survives the
// cross-shaped minimum extracts as 0.5. Both entries extract; a plain copy bound beforehand must not
// leak into the second entry's draw.
TEST_P(GlareEntry, theCrossMinimumRemovesASingleBrightTexelAndKeepsTheInsideOfABrightArea) {
    const std::int32_t entry = GetParam();
    UseScreen(kSide);
    SetGlareThreshold(entry, 0.5f);
    SetGlareExposure(entry, 1.5f);
    Vyxlib::SyncRenderSettings();
    m_glare.Init();
    m_glare.SetSize(kSide, kSide);
    m_glare.m_Extract.m_Format = gpu::Format::kR32G32B32A32Float;
    ASSERT_EQ(m_glare.Create(0), 0);
    ASSERT_NE(FindPsShader(MakeShaderTag("GLDE"), 0), nullptr);
    MakeWhiteMask();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lit = Square(40, 3);
    lit.emplace_back(10, 10);
    Vyxlib::sTextureImage& source = MakeSource(kSide, kSide, Texels(lit, 1.0f));
    SetPsShader(MakeShaderTag("CP00"), 0, m_device);
    DrawGlareExtract(&m_glare, &source, &m_mask, entry, &m_device);
    const std::vector<float> out = ReadFloats(*m_glare.m_Extract.m_Image.m_Texture);
    EXPECT_NEAR(Red(out, kSide, 10, 10), 0.0f, 1e-6f);
    EXPECT_NEAR(Red(out, kSide, 41, 41), 0.5f, 1e-5f);
    EXPECT_NEAR(Red(out, kSide, 40, 41), 0.0f, 1e-6f) << "an edge texel has a dark neighbour";
    EXPECT_NEAR(Red(out, kSide, 20, 20), 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(BothEntries, GlareEntry, ::testing::Values(0, 1));

struct LevelBlurCase {
    const char* name;
    std::uint32_t tag;
    bool horizontal;
};

class GlareLevelBlur : public Glare, public ::testing::WithParamInterface<LevelBlurCase> {};

// A single bright texel through one level pass: its light moves to texels along the pass's axis and
// nowhere across it, and the texel keeps only a share. A plain copy keeps it whole and lights nothing.
TEST_P(GlareLevelBlur, spreadsASingleBrightTexelAlongItsAxisOnly) {
    UseScreen(kSide);
    SetGlareWidth(0, 4.0f);
    Vyxlib::SyncRenderSettings();
    m_glare.Init();
    m_glare.SetSize(kSide, kSide);
    ASSERT_EQ(m_glare.Create(0), 0);
    Vyxlib::sTextureImage& source = MakeSource(kSide, kSide, Texels({{32, 32}}, 13.0f));
    MakeFloatTarget(m_dst, kSide, kSide);
    m_dst.Begin(&m_device);
    m_glare.BindConstants(0, &m_device);
    Vyxlib::SetPsTexture(0, &source);
    Vyxlib::CommitPsTextures(&m_device);
    Vyxlib::CBloomPass(GetParam().tag).Draw(&m_device);
    m_dst.End(&m_device);
    const std::vector<float> out = ReadFloats(*m_dst.m_Image.m_Texture);
    const bool h = GetParam().horizontal;
    const auto along = [&](int d) { return h ? Red(out, kSide, 32 + d, 32) : Red(out, kSide, 32, 32 + d); };
    const auto across = [&](int d) { return h ? Red(out, kSide, 32, 32 + d) : Red(out, kSide, 32 + d, 32); };
    EXPECT_LT(along(0), 12.0f);
    EXPECT_GT(along(0), 0.5f);
    for (const int d : {-3, -1, 1, 3}) {
        EXPECT_GT(along(d), 0.1f) << d;
        EXPECT_NEAR(across(d), 0.0f, 1e-6f) << d;
    }
    EXPECT_NEAR(along(12), 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Passes, GlareLevelBlur,
                         ::testing::Values(LevelBlurCase{"horizontal", MakeShaderTag("BLH0"), true},
                                           LevelBlurCase{"vertical", MakeShaderTag("BLV0"), false}),
                         [](const auto& row) { return std::string(row.param.name); });

struct CompositeCase {
    float strength;
    // Red just outside the lit square, and whether it must exceed the source's black.
    bool glows;
};
void PrintTo(const CompositeCase& row, std::ostream* out) {
    *out << "strength " << row.strength;
}

class GlareComposite : public Glare, public ::testing::WithParamInterface<CompositeCase> {};

// The whole glare over a lit square: with strength 0 the result is the source's colour, with
// strength 1 the light spreads past the square's edge.
TEST_P(GlareComposite, theCompositeAddsTheLevelsScaledByTheStrength) {
    const CompositeCase& c = GetParam();
    UseScreen(kSide);
    SetGlareThreshold(0, 0.5f);
    SetGlareExposure(0, 2.0f);
    SetGlareWidth(0, 4.0f);
    SetGlareStrength(0, c.strength);
    Vyxlib::SyncRenderSettings();
    m_glare.Init();
    m_glare.Setup(kSide, kSide);
    MakeWhiteMask();
    Vyxlib::sTextureImage& source = MakeSource(kSide, kSide, Texels(Square(24, 16), 1.0f));
    MakeFloatTarget(m_dst, kSide, kSide);
    m_glare.Draw(&m_dst, &source, &m_mask, 0, &m_device);
    const std::vector<float> out = ReadFloats(*m_dst.m_Image.m_Texture);
    if (c.glows) {
        EXPECT_GT(Red(out, kSide, 22, 31), 0.01f);
        EXPECT_GT(Red(out, kSide, 31, 31), 1.0f);
        // The smallest levels reach the corners, but faintly.
        EXPECT_LT(Red(out, kSide, 1, 62), Red(out, kSide, 22, 31) * 0.5f);
    } else {
        EXPECT_FLOAT_EQ(Red(out, kSide, 22, 31), 0.0f);
        EXPECT_FLOAT_EQ(Red(out, kSide, 31, 31), 1.0f);
        EXPECT_FLOAT_EQ(Red(out, kSide, 1, 62), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Strengths, GlareComposite,
                         ::testing::Values(CompositeCase{0.0f, false}, CompositeCase{1.0f, true}));

// The software tier extracts at a quarter of the screen and starts its levels there, a level lower:
// the glare round a lit square still spreads past its edge, close to the full tier's, which extracts
// at the whole screen and starts at half of it.
TEST_F(Glare, theSoftwareTierExtractsAtAQuarterOfTheScreenAndGlowsAlmostAlike) {
    UseScreen(kSide);
    SetGlareThreshold(0, 0.5f);
    SetGlareExposure(0, 2.0f);
    SetGlareWidth(0, 4.0f);
    SetGlareStrength(0, 1.0f);
    Vyxlib::SyncRenderSettings();
    MakeWhiteMask();
    Vyxlib::sTextureImage& source = MakeSource(kSide, kSide, Texels(Square(24, 16), 1.0f));
    MakeFloatTarget(m_dst, kSide, kSide);
    std::vector<float> out[2];
    for (const Vyxlib::RenderTier tier : {Vyxlib::RenderTier::kFull, Vyxlib::RenderTier::kSoftware}) {
        const bool full = tier == Vyxlib::RenderTier::kFull;
        Vyxlib::SetRenderTier(tier);
        m_glare.Init();
        m_glare.Setup(kSide, kSide);
        EXPECT_EQ(m_glare.m_Extract.m_Width, full ? kSide : kSide / 4);
        EXPECT_EQ(m_glare.m_Extract.m_Height, full ? kSide : kSide / 4);
        EXPECT_EQ(m_glare.m_Level[0][1].m_Width, full ? kSide / 2 : kSide / 4);
        EXPECT_EQ(m_glare.m_Level[5][1].m_Width, full ? kSide / 64 : 1u);
        m_glare.Draw(&m_dst, &source, &m_mask, 0, &m_device);
        out[full ? 0 : 1] = ReadFloats(*m_dst.m_Image.m_Texture);
    }
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
    float largest = 0.0f;
    float brightest = 0.0f;
    for (std::size_t i = 0; i < out[0].size(); i += 4) {
        largest = std::max(largest, std::fabs(out[0][i] - out[1][i]));
        brightest = std::max(brightest, out[0][i]);
    }
    EXPECT_GT(largest, 0.0f) << "the tiers extract differently";
    EXPECT_LT(largest, 0.1f * brightest);
    EXPECT_GT(Red(out[1], kSide, 22, 31), 0.5f * Red(out[0], kSide, 22, 31)) << "the glow past the edge";
    EXPECT_GT(Red(out[1], kSide, 31, 31), 1.0f);
}

TEST_F(Glare, extractionDrawsNothingWithoutASourceOrAMask) {
    m_glare.Init();
    m_glare.Setup(kSide, kSide);
    MakeWhiteMask();
    StartTrace();
    DrawGlareExtract(&m_glare, nullptr, &m_mask, 0, &m_device);
    DrawGlareExtract(&m_glare, m_mask.GetTexture(), nullptr, 0, &m_device);
    EXPECT_TRUE(DrawTargets().empty());
}

// A lit 8 x 8 square on black: the texels just outside it gain light, the far corner stays dark,
// and the square itself keeps at least its own colour.
TEST_F(Glare, theBloomBrightensAroundABrightArea) {
    const std::vector<float> out = SteamBloom(28, 0.0f, true);
    EXPECT_GT(Red(out, kSide, 25, 31), 0.02f);
    EXPECT_GT(Red(out, kSide, 31, 38), 0.02f);
    EXPECT_GT(Red(out, kSide, 25, 31), Red(out, kSide, 20, 31)) << "the light falls off with distance";
    EXPECT_NEAR(Red(out, kSide, 0, 63), 0.0f, 1e-3f);
    EXPECT_GE(Red(out, kSide, 31, 31), 1.0f);
}

// With the 2-D origin half a screen to the right the composite covers the left half of the target
// and shows the right half of the bloom there, as every 2-D draw moves with that origin.
TEST_F(Glare, theBloomCompositeMovesWithTheTwoDimensionalOrigin) {
    const std::vector<float> out = SteamBloom(44, 640.0f, false);
    EXPECT_GT(Red(out, kSide, 15, 47), 0.05f) << "the square's light, moved half a target left";
    EXPECT_NEAR(Red(out, kSide, 47, 47), 0.0f, 1e-6f) << "nothing drawn right of the moved screen";
}

TEST_F(Glare, theHighlightKeepsFullColourAtTheThresholdAndBlackBelowNineTenthsOfIt) {
    UseScreen(kSide);
    m_bloom.Init();
    m_bloom.SetSize(kSide, kSide);
    m_bloom.m_Highlight.m_Format = gpu::Format::kR32G32B32A32Float;
    ASSERT_EQ(m_bloom.Create(0), 0);
    std::vector<float> rgba(std::size_t{kSide} * kSide * 4, 0.0f);
    const float grey[3] = {0.95f, 0.9025f, 0.85f};
    for (std::size_t i = 0; i < 3; ++i) {
        rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = rgba[i * 4 + 3] = grey[i];
    }
    Vyxlib::sTextureImage& source = MakeSource(kSide, kSide, rgba);
    m_bloom.Extract(&source, &m_device);
    const std::vector<float> out = ReadFloats(*m_bloom.m_Highlight.m_Image.m_Texture);
    EXPECT_NEAR(out[0], 0.95f, 1e-4f);
    EXPECT_NEAR(out[4], 0.9025f * 0.5f, 1e-3f);
    EXPECT_NEAR(out[8], 0.0f, 1e-6f);
}

struct ChainCase {
    bool tone, glare;
    // Draws into the chain's buffers, in order (the glare's own targets are left out).
    std::vector<std::string> buffers;
    std::size_t draws;
};
void PrintTo(const ChainCase& row, std::ostream* out) {
    *out << (row.tone ? "tone" : "no tone") << ", " << (row.glare ? "glare" : "no glare");
}

class GlareSwitch : public Glare, public ::testing::WithParamInterface<ChainCase> {};

// The glare runs after the tone map: extraction, twelve blur passes, then the composite into the
// other buffer.
TEST_P(GlareSwitch, theGlareSwitchTurnsTheGlareStepOnAndOff) {
    const ChainCase& c = GetParam();
    AllSwitchesOff();
    SetToneMapEnable(c.tone);
    SetGlareEnable(c.glare);
    Vyxlib::SyncRenderSettings();
    BeginPostEffectFrame(&m_device);
    StartTrace();
    RenderPostEffects(nullptr, false, &m_device);
    std::vector<std::string> all = DrawTargets();
    std::vector<std::string> buffers;
    std::copy_if(all.begin(), all.end(), std::back_inserter(buffers),
                 [](const std::string& name) { return name.rfind("buffer", 0) == 0; });
    EXPECT_EQ(buffers, c.buffers);
    EXPECT_EQ(all.size(), c.draws);
}

std::string ChainCaseName(const ::testing::TestParamInfo<ChainCase>& info) {
    return std::string(info.param.tone ? "toneOn" : "toneOff") + (info.param.glare ? "GlareOn" : "GlareOff");
}

INSTANTIATE_TEST_SUITE_P(Switches, GlareSwitch,
                         ::testing::Values(ChainCase{false, false, {}, 0},
                                           ChainCase{false, true, {"buffer1", "buffer0"}, 15},
                                           ChainCase{true, true, {"buffer1", "buffer0"}, 15},
                                           ChainCase{true, false, {"buffer1", "buffer0"}, 2}),
                         ChainCaseName);

} // namespace
