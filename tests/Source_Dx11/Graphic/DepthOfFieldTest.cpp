// The depth of field: its constants, the sharpness ramps by depth with and without the scene's mask,
// the blend-value and across-the-screen variants, and its steps in the post-effect chain.
#include "Source_Dx11/Graphic/DepthOfField.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>

namespace {

namespace gpu = platform::gpu;
using Names = std::vector<std::string>;

// The depth-buffer value at view distance `distance` past the near plane of a 1 .. 8500 projection.
float DepthAt(double distance) {
    const double n = 1.0;
    const double f = 8500.0;
    const double z = n + distance;
    return static_cast<float>((f - n * f / z) / (f - n));
}

class DepthOfFieldTest : public PostEffectFixture {
protected:
    // The images and targets are released before the fixture's own teardown, whether or not the
    // test filled them, so releasing an unused one has to work.
    void TearDown() override {
        for (Vyxlib::sTextureImage* image : {&m_depth, &m_white}) {
            ReleaseTextureImage(image);
        }
        m_dst.Release();
        m_mask.Release();
        PostEffectFixture::TearDown();
    }

    // With the blur switched off the blur target keeps what it holds: black, so each output texel
    // of a white source is that texel's sharpness.
    void BlackBlur() {
        // Sigma 0 is what switches the blur off. The clear goes to m_Target because that is the
        // image the draws mix with the source: a white source gives sharpness * 1 + (1 -
        // sharpness) * 0.
        DepthOfField& dof = GetDepthOfField();
        dof.m_Blur.SetSigma(0.0f);
        const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        Context().ClearRenderTargetView(dof.m_Target.m_Views.m_View.get(), black);
    }

    Vyxlib::sTextureImage& WhiteSource(std::uint32_t width) {
        return MakeSource(width, 1, std::vector<float>(std::size_t{width} * 4, 1.0f));
    }

    // The red channel of each texel of the destination.
    std::vector<float> Reds() {
        const std::vector<float> texels = ReadFloats(*m_dst.m_Image.m_Texture);
        std::vector<float> reds;
        for (std::size_t i = 0; i < texels.size(); i += 4) {
            reds.push_back(texels[i]);
        }
        return reds;
    }

    Vyxlib::CColorRenderTarget m_dst;
    Vyxlib::CColorRenderTarget m_mask;
    Vyxlib::sTextureImage m_depth;
    Vyxlib::sTextureImage m_white;
};

TEST_F(DepthOfFieldTest, theStartMakesHalfScreenTargetsWithTheDefaults) {
    const DepthOfField& dof = GetDepthOfField();
    EXPECT_EQ(dof.m_Target.m_Image.m_Width, 320u);
    EXPECT_EQ(dof.m_Target.m_Image.m_Height, 180u);
    EXPECT_EQ(dof.m_Blur.m_Target.m_Image.m_Width, 320u);
    EXPECT_NE(dof.m_Buffer, nullptr);
    EXPECT_FLOAT_EQ(dof.GetNear(), 1.0f);
    EXPECT_FLOAT_EQ(dof.GetFar(), 8500.0f);
    EXPECT_FLOAT_EQ(dof.GetBlend(), 1.0f);
    EXPECT_FLOAT_EQ(dof.m_Blur.GetSigma(), 5.0f);
    EXPECT_FLOAT_EQ(dof.Distances().m_BlurFar, 5000.0f);
}

// The depth form divides by far minus near, 8500 - 1 = 8499, so 5 becomes about 0.00059;
// m_Projection carries near, far and the blend value. The across-the-screen form takes the four
// numbers undivided, because there the first two are a start and a width in fractions of the
// screen.
TEST_F(DepthOfFieldTest, theDepthConstantsAreTheDistancesOverTheRangeAndTheScreenOnesAsTheyAre) {
    DepthOfField& dof = GetDepthOfField();
    dof.SetDistances(5.0f, 100.0f, 500.0f, 5000.0f);
    dof.SetBlend(0.25f);
    const DofConstants depth = DofDepthConstants(dof);
    EXPECT_FLOAT_EQ(depth.m_Focus[0], 5.0f / 8499.0f);
    EXPECT_FLOAT_EQ(depth.m_Focus[1], 100.0f / 8499.0f);
    EXPECT_FLOAT_EQ(depth.m_Focus[2], 500.0f / 8499.0f);
    EXPECT_FLOAT_EQ(depth.m_Focus[3], 5000.0f / 8499.0f);
    EXPECT_EQ(depth.m_Projection, (std::array<float, 4>{1.0f, 8500.0f, 0.25f, 0.0f}));
    EXPECT_EQ(DofOnlyConstants(dof).m_Focus, (std::array<float, 4>{5.0f, 100.0f, 500.0f, 5000.0f}));
}

// Distances 1000, 3000, 5000, 7000: blurred before 1000, sharpening to 3000, sharp to 5000,
// blurring to 7000, blurred beyond.
struct DepthColumn {
    double distance;
    float sharpness;
};
// Each ramp is 2000 long: distance 1500 gives (1500 - 1000) / 2000 = 0.25, and 5500 gives 1 -
// (5500 - 5000) / 2000 = 0.75. The number of columns also sets the width of the test's textures.
const DepthColumn kColumns[] = {{0.0, 0.0f},    {500.0, 0.0f},  {1500.0, 0.25f}, {2000.0, 0.5f},
                                {3500.0, 1.0f}, {4900.0, 1.0f}, {5500.0, 0.75f}, {6000.0, 0.5f},
                                {8000.0, 0.0f}, {8499.0, 0.0f}};

// The mask's value is added to the sharpness from the depth, and the sum stops at 1. With `mask`
// false no mask is passed, which must give the same result as a mask of 0.
struct MaskCase {
    const char* name;
    bool mask;
    float value;
};

void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.name;
}

class SharpnessByDepth : public DepthOfFieldTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(SharpnessByDepth, rampsInAndOutOfTheFocusRange) {
    const MaskCase& c = GetParam();
    constexpr std::uint32_t kWidth = std::size(kColumns);
    std::vector<float> depths;
    for (const DepthColumn& column : kColumns) {
        // The depth goes into the red channel of a float texture, one texel per column, in place
        // of a real depth buffer.
        depths.insert(depths.end(), {DepthAt(column.distance), 0.0f, 0.0f, 1.0f});
    }
    MakeFloatTexture(m_depth, kWidth, 1, depths);
    MakeFloatTarget(m_dst, kWidth, 1);
    Vyxlib::sTextureImage& source = WhiteSource(kWidth);
    // An earlier pass left a white texture at the mask's slot: without a mask it must not count.
    Vyxlib::SetPsTexture(3, &MakeFloatTexture(m_white, 1, 1, {1.0f, 1.0f, 1.0f, 1.0f}));
    // The commit puts the white texture into the device's slot before the draw, so the case
    // without a mask really starts with a stale texture bound there.
    Vyxlib::CommitPsTextures(&m_device);
    if (c.mask) {
        MakeFloatTarget(m_mask, kWidth, 1);
        const float value[4] = {c.value, 0.0f, 0.0f, 1.0f};
        Context().ClearRenderTargetView(m_mask.m_Views.m_View.get(), value);
    }
    GetDepthOfField().SetDistances(1000.0f, 3000.0f, 5000.0f, 7000.0f);
    BlackBlur();
    DrawDepthOfField(&m_dst, &source, &m_depth, c.mask ? &m_mask : nullptr, &m_device);
    const std::vector<float> reds = Reds();
    for (std::size_t i = 0; i < kWidth; ++i) {
        // A half mask lifts 0.25 to 0.75, and 0.75 to 1 after the clamp. The tolerance leaves room
        // for depth precision: near distance 6000 one float step, about 6e-8, is worth about 2
        // units of distance, or 0.001 of a ramp.
        EXPECT_NEAR(reds[i], std::min(kColumns[i].sharpness + c.value, 1.0f), 5e-3f)
            << "distance " << kColumns[i].distance;
    }
}

const MaskCase kMasks[] = {
    {"withoutMask", false, 0.0f},
    {"withAnEmptyMask", true, 0.0f},
    {"withAHalfMask", true, 0.5f},
    {"withAFullMaskSharpAtEveryDepth", true, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(DepthOfField, SharpnessByDepth, testing::ValuesIn(kMasks),
                         [](const auto& param) { return std::string(param.param.name); });

// No depth is handed over, so the blend value is the sharpness of the whole image. The three
// values are exact in binary, which is why the reds can be compared for equality.
TEST_F(DepthOfFieldTest, theBlendVariantMixesByItsValueAlone) {
    MakeFloatTarget(m_dst, 4, 1);
    Vyxlib::sTextureImage& source = WhiteSource(4);
    for (float blend : {1.0f, 0.25f, 0.0f}) {
        GetDepthOfField().SetBlend(blend);
        BlackBlur();
        DrawDofBlur(&m_dst, &source, &m_device);
        EXPECT_EQ(Reds(), std::vector<float>(4, blend)) << "blend " << blend;
    }
}

// Columns of an 8-texel row lie at u = 1/16, 3/16, ... 15/16.
struct ScreenCase {
    const char* name;
    float start;
    float width;
    std::vector<float> sharpness;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class SharpnessAcrossTheScreen : public DepthOfFieldTest, public testing::WithParamInterface<ScreenCase> {};

TEST_P(SharpnessAcrossTheScreen, rampsFromTheStartOverTheWidth) {
    const ScreenCase& c = GetParam();
    MakeFloatTarget(m_dst, 8, 1);
    Vyxlib::sTextureImage& source = WhiteSource(8);
    // DrawDofOnly takes the first distance as the start of the ramp and the second as its width,
    // both in fractions of the screen; the last two are left at zero.
    GetDepthOfField().SetDistances(c.start, c.width, 0.0f, 0.0f);
    BlackBlur();
    DrawDofOnly(&m_dst, &source, &m_device);
    const std::vector<float> reds = Reds();
    ASSERT_EQ(reds.size(), c.sharpness.size());
    for (std::size_t i = 0; i < reds.size(); ++i) {
        EXPECT_NEAR(reds[i], c.sharpness[i], 1e-5f) << "column " << i;
    }
}

// Sharpness is (u - start) / width, held to 0 .. 1: column 2 has u = 5/16, so (0.3125 - 0.25) /
// 0.5 = 0.125. With width 0 it jumps from 0 to 1 at u = 0.5, which falls between column 3 at 7/16
// and column 4 at 9/16.
const ScreenCase kScreenCases[] = {
    {"aRampOfHalfTheScreen", 0.25f, 0.5f, {0.0f, 0.0f, 0.125f, 0.375f, 0.625f, 0.875f, 1.0f, 1.0f}},
    {"aRampOfNoWidthIsAHardEdge", 0.5f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
};
INSTANTIATE_TEST_SUITE_P(DepthOfField, SharpnessAcrossTheScreen, testing::ValuesIn(kScreenCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The chain hands the scene's depth: in focus the image stays as it was, far away a hard edge
// between black and white is blurred on both sides.
TEST_F(DepthOfFieldTest, theChainBlursOnlyWhatLiesOutOfFocus) {
    std::vector<float> rgba;
    for (std::int32_t y = 0; y < GetScreenHeight(); ++y) {
        for (std::int32_t x = 0; x < GetScreenWidth(); ++x) {
            const float v = x < GetScreenWidth() / 2 ? 0.0f : 1.0f;
            rgba.insert(rgba.end(), {v, v, v, 1.0f});
        }
    }
    Vyxlib::CTextureUser texture(&MakeSource(static_cast<std::uint32_t>(GetScreenWidth()),
                                             static_cast<std::uint32_t>(GetScreenHeight()), rgba));
    AllSwitchesOff();
    SetDofEnable(true);
    Vyxlib::SyncRenderSettings();
    gpu::DepthStencilView* depth = GetPostDepthTarget()->m_Views.m_View.get();
    // Byte offset of row 180, halfway down, at 640 texels of 4 bytes each.
    const std::size_t row = std::size_t{180} * 640 * 4;
    // Distance 300 lies in the default focus range; 1.0 is the far plane, beyond the default blur
    // distance of 5000.
    for (const float d : {DepthAt(300.0), 1.0f}) {
        Vyxlib::ResetRenderStates();
        BeginPostEffectFrame(&m_device);
        // Buffer 0 plays the scene: the edge image is copied into it and the depth target is
        // cleared to one distance for the whole screen. Both have to be in place before
        // RenderPostEffects, which reads them.
        GetPostEffectBufferAt(0)->Begin(&m_device);
        RenderCopyTexture(nullptr, &texture, &m_device);
        Vyxlib::ApplyRenderTargets(&m_device);
        Context().ClearDepthStencilView(depth, gpu::kClearDepth, d, 0);
        RenderPostEffects(nullptr, false, &m_device);
        ASSERT_EQ(GetPostEffectIndex(), 0);
        const auto pixels = ReadPixels(*GetPostEffectBufferAt(0)->m_Image.m_Texture);
        // White starts at x = 320, so 316 and 323 are the fourth texels on either side of the
        // edge.
        const int left = pixels[row + 316 * 4];
        const int right = pixels[row + 323 * 4];
        if (d < 1.0f) {
            EXPECT_NEAR(left, 0, 1);
            EXPECT_NEAR(right, 255, 1);
        } else {
            EXPECT_GT(left, 10);
            EXPECT_LT(right, 245);
        }
        EXPECT_NEAR(pixels[row], 0, 1) << "far from the edge";
        EXPECT_NEAR(pixels[row + 639 * 4], 255, 1) << "far from the edge";
        FinishFrameTargets(&m_device);
    }
}

TEST_F(DepthOfFieldTest, theMaskSwitchHandsTheSceneMaskToTheStep) {
    // The trace holds a call's arguments as text; this is the text of a call that binds one view,
    // the mask's, at slot 3.
    const std::string mask = "3, [#" + std::to_string(GetDofMaskTarget()->m_Image.m_View->Id()) + "]";
    for (bool on : {true, false}) {
        AllSwitchesOff();
        // Depth of field stays on in both rounds, so the step runs each time and the mask switch
        // alone decides the binding.
        SetDofEnable(true);
        SetDofMaskEnable(on);
        Vyxlib::SyncRenderSettings();
        BeginPostEffectFrame(&m_device);
        StartTrace();
        RenderPostEffects(nullptr, false, &m_device);
        bool bound = false;
        for (const gpu::TraceEntry& entry : m_trace.Calls("PSSetShaderResources")) {
            bound = bound || entry.args == mask;
        }
        EXPECT_EQ(bound, on) << (on ? "on" : "off");
        FinishFrameTargets(&m_device);
    }
}

// The chain's shorter variants: which targets they draw, where the index ends, per switch.
struct VariantCase {
    const char* name;
    std::function<void()> switches;
    std::function<void(Vyxlib::CRenderDevice*)> run;
    bool begin;
    // The whole list of draws, or with `tail` its last entries (the glare's own steps come before).
    Names draws;
    bool tail;
    std::int32_t index;
};

void PrintTo(const VariantCase& c, std::ostream* out) {
    *out << c.name;
}

class ChainVariant : public DepthOfFieldTest, public testing::WithParamInterface<VariantCase> {};

TEST_P(ChainVariant, drawsItsStepsAndEndsOnItsBuffer) {
    const VariantCase& c = GetParam();
    AllSwitchesOff();
    c.switches();
    Vyxlib::SyncRenderSettings();
    if (c.begin) {
        BeginPostEffectFrame(&m_device);
    }
    StartTrace();
    c.run(&m_device);
    const Names draws = DrawTargets();
    // Without this check a list that is too short would make the tail below start before
    // draws.begin().
    ASSERT_GE(draws.size(), c.draws.size());
    EXPECT_EQ(c.tail ? Names(draws.end() - static_cast<std::ptrdiff_t>(c.draws.size()), draws.end()) : draws,
              c.draws);
    EXPECT_EQ(GetPostEffectIndex(), c.index);
}

// Two blur draws, ending in the image that the mix reads, then the mix into buffer1 and the copy
// back to buffer0. This has to stay above kVariants, which copies it during static initialization.
const Names kDofSteps = {"dof blur", "dof target", "buffer1", "buffer0"};
const auto kDofOn = [] { SetDofEnable(true); };
const auto kNothingOn = [] {};
const auto kDofBlend = [](Vyxlib::CRenderDevice* device) { RenderDofBlend(nullptr, nullptr, 0.75f, device); };
const auto kDofOnly = [](Vyxlib::CRenderDevice* device) { RenderPostEffectsDofOnly(device); };
const auto kGlareOn = [] { SetGlareEnable(true); };

const auto kGlareFxaa = [](bool final) {
    return [final](Vyxlib::CRenderDevice* device) { RenderGlareFxaa(final, device); };
};
const auto kFxaaOn = [] { SetFxaaEnable(true); };

// When not final, the glare leaves its picture in buffer1 with the index at 1; when final, it is
// copied back and the index is 0. FXAA draws just in the final form. A row that expects no draws
// needs `tail` false, because an empty tail would match whatever was drawn.
const VariantCase kVariants[] = {
    {"dofBlendOn", kDofOn, kDofBlend, true, kDofSteps, false, 0},
    {"dofBlendOff", kNothingOn, kDofBlend, true, {}, false, 0},
    {"dofBlendBeforeTheFrameBegins", kDofOn, kDofBlend, false, {}, false, 0},
    {"dofOnlyOn", kDofOn, kDofOnly, true, kDofSteps, false, 0},
    {"dofOnlyOff", kNothingOn, kDofOnly, true, {}, false, 0},
    {"glareNotFinalLeavesItsBuffer", kGlareOn, kGlareFxaa(false), true, {"buffer1"}, true, 1},
    {"glareFinalCopiesBack", kGlareOn, kGlareFxaa(true), true, {"buffer1", "buffer0"}, true, 0},
    {"fxaaFinalThenCopiesBack", kFxaaOn, kGlareFxaa(true), true, {"buffer1", "buffer0"}, false, 0},
    {"fxaaNotFinalDrawsNothing", kFxaaOn, kGlareFxaa(false), true, {}, false, 0},
    {"glareBeforeTheFrameBeginsDrawsNothing", kGlareOn, kGlareFxaa(true), false, {}, false, 0},
};
INSTANTIATE_TEST_SUITE_P(DepthOfField, ChainVariant, testing::ValuesIn(kVariants),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DepthOfFieldTest, theBlendStepBlursByTheAmount) {
    SetDofEnable(true);
    Vyxlib::SyncRenderSettings();
    BeginPostEffectFrame(&m_device);
    RenderDofBlend(nullptr, nullptr, 0.75f, &m_device);
    // The step takes an amount of blur while the blend value is a sharpness, so 0.75 is stored as
    // 1 - 0.75 = 0.25.
    EXPECT_FLOAT_EQ(GetDepthOfField().GetBlend(), 0.25f);
}

// The software tier blurs at a quarter of the screen; the edge of the out-of-focus frame above comes
// out a little softer, and the full tier keeps the half-size blur.
TEST_F(DepthOfFieldTest, theSoftwareTierBlursAtAQuarterOfTheScreen) {
    std::vector<float> rgba;
    for (std::int32_t y = 0; y < 360; ++y) {
        for (std::int32_t x = 0; x < 640; ++x) {
            const float v = x < 320 ? 0.0f : 1.0f;
            rgba.insert(rgba.end(), {v, v, v, 1.0f});
        }
    }
    Vyxlib::CTextureUser texture(&MakeSource(640, 360, rgba));
    AllSwitchesOff();
    SetDofEnable(true);
    Vyxlib::SyncRenderSettings();
    const std::size_t row = std::size_t{180} * 640 * 4;
    std::vector<std::uint8_t> rows[2];
    for (const Vyxlib::RenderTier tier : {Vyxlib::RenderTier::kSoftware, Vyxlib::RenderTier::kFull}) {
        // The tier is set before the resize, which picks the blur size from it. Full comes last,
        // so the test ends on the full tier.
        Vyxlib::SetRenderTier(tier);
        ResizePostEffects(640, 360);
        const std::uint32_t blurWidth = tier == Vyxlib::RenderTier::kFull ? 320u : 160u;
        EXPECT_EQ(GetDepthOfField().m_Target.m_Image.m_Width, blurWidth);
        EXPECT_EQ(GetDepthOfField().m_Blur.m_Target.m_Image.m_Height, blurWidth * 9 / 16);
        Vyxlib::ResetRenderStates();
        BeginPostEffectFrame(&m_device);
        GetPostEffectBufferAt(0)->Begin(&m_device);
        RenderCopyTexture(nullptr, &texture, &m_device);
        Vyxlib::ApplyRenderTargets(&m_device);
        Context().ClearDepthStencilView(GetPostDepthTarget()->m_Views.m_View.get(), gpu::kClearDepth, 1.0f, 0);
        RenderPostEffects(nullptr, false, &m_device);
        const auto pixels = ReadPixels(*GetPostEffectBuffer()->m_Image.m_Texture);
        rows[tier == Vyxlib::RenderTier::kFull ? 0 : 1].assign(pixels.begin() + static_cast<std::ptrdiff_t>(row),
                                                               pixels.begin() + static_cast<std::ptrdiff_t>(row + 640 * 4));
        FinishFrameTargets(&m_device);
    }
    int differing = 0;
    int largest = 0;
    for (std::size_t i = 0; i < rows[0].size(); i += 4) {
        // The bytes are promoted to int before the subtraction, so the difference can go negative
        // and abs gives its true size. Red alone is compared, as the image is grey.
        const int d = std::abs(rows[0][i] - rows[1][i]);
        differing += d != 0 ? 1 : 0;
        largest = std::max(largest, d);
    }
    // At least one difference shows that the tiers really blur differently; the upper bounds hold
    // it to fewer than 64 of the 640 texels and to less than 64 of 255 levels.
    EXPECT_GT(differing, 0);
    EXPECT_LT(differing, 64) << "only near the edge";
    EXPECT_LT(largest, 64);
    EXPECT_NEAR(rows[1][0], 0, 1) << "far from the edge";
    EXPECT_NEAR(rows[1][639 * 4], 255, 1) << "far from the edge";
}

TEST_F(DepthOfFieldTest, aResizeGivesTheBlurHalfTheNewScreen) {
    ResizePostEffects(400, 200);
    const DepthOfField& dof = GetDepthOfField();
    EXPECT_EQ(dof.m_Target.m_Image.m_Width, 200u);
    EXPECT_EQ(dof.m_Target.m_Image.m_Height, 100u);
    EXPECT_EQ(dof.m_Blur.m_Target.m_Image.m_Height, 100u);
    EXPECT_NE(dof.m_Buffer, nullptr);
}

} // namespace
