// The software tier's merged per-pixel pass against the chain of passes it replaces: the steps it
// takes from the switches, one draw where the full tier draws up to four, and the same picture within
// a few steps of 255 on an image with a bright square (glare), an out-of-focus depth (depth of field)
// and both corrections. The full tier keeps its passes and their bytes.
#include "Source_Dx11/Graphic/ColorCorrect.h"
#include "Source_Dx11/Graphic/MergedPixelPass.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace {

namespace gpu = platform::gpu;
using Vyxlib::PostEffectSwitches;
using Vyxlib::RenderTier;

struct StepsCase {
    const char* name;
    RenderTier tier;
    bool glare, dof, mask, colour, hsv;
    MergedSteps wanted;
};
void PrintTo(const StepsCase& row, std::ostream* out) {
    *out << row.name;
}

class MergedStepsOf : public testing::TestWithParam<StepsCase> {
protected:
    void TearDown() override { Vyxlib::SetRenderTier(RenderTier::kFull); }
};

TEST_P(MergedStepsOf, theSwitchesInTheSoftwareTierWhenTwoOrMoreAreOn) {
    const StepsCase& c = GetParam();
    Vyxlib::SetRenderTier(c.tier);
    PostEffectSwitches on{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    on.m_GlareEnable = c.glare;
    on.m_DofEnable = c.dof;
    on.m_DofMaskEnable = c.mask;
    on.m_ColorCorrectEnable = c.colour;
    on.m_HsvCorrectEnable = c.hsv;
    const MergedSteps steps = MergedStepsFor(on);
    EXPECT_EQ(steps.m_Glare, c.wanted.m_Glare);
    EXPECT_EQ(steps.m_Dof, c.wanted.m_Dof);
    EXPECT_EQ(steps.m_DofMask, c.wanted.m_DofMask);
    EXPECT_EQ(steps.m_ColorCorrect, c.wanted.m_ColorCorrect);
    EXPECT_EQ(steps.m_Hsv, c.wanted.m_Hsv);
    EXPECT_EQ(steps.Variant(), c.wanted.Variant());
}

constexpr RenderTier kFull = RenderTier::kFull;
constexpr RenderTier kSoft = RenderTier::kSoftware;
const StepsCase kStepsCases[] = {
    {"fullTierNeverMerges", kFull, true, true, true, true, true, {}},
    {"oneStepAloneKeepsItsPass", kSoft, false, true, true, false, false, {}},
    {"theMaskAloneIsNoStep", kSoft, false, false, true, true, false, {}},
    {"twoCorrections", kSoft, false, false, false, true, true, {false, false, false, true, true}},
    {"glareAndDepthOfField", kSoft, true, true, false, false, false, {true, true, false, false, false}},
    {"everyStepWithTheMask", kSoft, true, true, true, true, true, {true, true, true, true, true}},
};
INSTANTIATE_TEST_SUITE_P(Switches, MergedStepsOf, testing::ValuesIn(kStepsCases),
                         [](const auto& param) { return std::string(param.param.name); });

struct ChainCase {
    const char* name;
    bool glare, dof, mask, colour, hsv;
    std::size_t fullDraws; // full-screen draws into the buffer pair
    int largest;           // the largest channel difference allowed, of 255
};
void PrintTo(const ChainCase& row, std::ostream* out) {
    *out << row.name;
}

// The chain's steps on an image in buffer 0, with the scene targets they read set.
class ChainFixture : public PostEffectFixture {
protected:
    // The chain in one tier from the scene; the draws it made into the buffer pair.
    std::size_t DrawChain(RenderTier tier) {
        Vyxlib::SetRenderTier(tier);
        BeginScene(0.0f);
        FillScene();
        StartTrace();
        RenderPostEffects(nullptr, false, &m_device);
        const std::vector<std::string> targets = DrawTargets();
        Context().SetTrace(nullptr);
        return static_cast<std::size_t>(std::count_if(targets.begin(), targets.end(), [](const std::string& t) {
            return t == "buffer0" || t == "buffer1";
        }));
    }
    void TearDown() override {
        Vyxlib::SetRenderTier(RenderTier::kFull);
        Vyxlib::ResetRenderSettings();
        Vyxlib::SyncRenderSettings();
        PostEffectFixture::TearDown();
    }

    // A gradient with a white square in the middle, into buffer 0.
    static void FillScene() {
        gpu::Texture2D& texture = *GetPostEffectBufferAt(0)->m_Image.m_Texture;
        const std::uint32_t w = texture.Desc().width;
        const std::uint32_t h = texture.Desc().height;
        std::vector<std::uint8_t> bytes(std::size_t{w} * h * 4);
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint8_t* p = &bytes[(std::size_t{y} * w + x) * 4];
                const bool square = x >= w / 2 - 20 && x < w / 2 + 20 && y >= h / 2 - 20 && y < h / 2 + 20;
                p[0] = square ? 255 : static_cast<std::uint8_t>(x * 255 / w);
                p[1] = square ? 255 : static_cast<std::uint8_t>(y * 255 / h);
                p[2] = square ? 255 : static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) * 120 + 40);
                p[3] = 255;
            }
        }
        Context().UpdateSubresource(&texture, 0, nullptr, bytes.data(), w * 4, 0);
    }

    // The steps' values: a glare over bright parts, the far plane halfway down the depth of field's
    // ramp out (half sharp), both corrections away from identity.
    static void SetSteps(bool glare, bool dof, bool mask, bool colour, bool hsv) {
        AllSwitchesOff();
        SetGlareEnable(glare);
        SetDofEnable(dof);
        SetDofMaskEnable(mask);
        SetColorCorrectEnable(colour);
        SetHsvCorrectEnable(hsv);
        Vyxlib::RenderSettings& settings = Vyxlib::GetRenderSettings();
        settings.m_Glare[0] = {0.5f, 0.5f, 1.0f, 4.0f, 0.0f};
        const float range = GetDepthOfField().GetFar() - GetDepthOfField().GetNear();
        SetDofDistances(0.0f, 0.001f, 0.5f * range, 1.5f * range);
        settings.m_ColorCorrect.SetColor(0.9f, 1.0f, 0.8f, 1.1f);
        settings.m_Hsv.SetHsv(0.05f, 0.8f, 0.9f);
        Vyxlib::SyncRenderSettings();
    }
    // The frame begun, the glare mask on everywhere, the depth of field's mask at `sharp`, the depth at
    // the far plane.
    void BeginScene(float sharp) {
        Vyxlib::ResetRenderStates();
        BeginPostEffectFrame(&m_device);
        const float glareMask[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        Context().ClearRenderTargetView(GetGlareMaskTarget()->m_Views.m_View.get(), glareMask);
        const float dofMask[4] = {sharp, 0.0f, 0.0f, 0.0f};
        Context().ClearRenderTargetView(GetDofMaskTarget()->m_Views.m_View.get(), dofMask);
        Context().ClearDepthStencilView(GetPostDepthTarget()->GetDepthBuffer()->m_View.get(),
                                        gpu::kClearDepth | gpu::kClearStencil, 1.0f, 0);
    }
};

class MergedAgainstChain : public ChainFixture, public testing::WithParamInterface<ChainCase> {
protected:
    // The chain in one tier from the same scene; the draws into the buffer pair and the result.
    std::vector<std::uint8_t> RunChain(RenderTier tier, std::size_t& draws) {
        draws = DrawChain(tier);
        // The frame goes on in the buffer the chain left current, bound as the frame's target.
        EXPECT_EQ(Vyxlib::RenderTargetSlots().m_Color[0].m_Target, GetPostEffectBuffer());
        return ReadPixels(*GetPostEffectBuffer()->m_Image.m_Texture);
    }
};

TEST_P(MergedAgainstChain, drawsOncePerFrameAndKeepsThePictureWithinABound) {
    const ChainCase& c = GetParam();
    SetSteps(c.glare, c.dof, c.mask, c.colour, c.hsv);

    std::size_t fullDraws = 0;
    std::size_t softDraws = 0;
    const std::vector<std::uint8_t> full = RunChain(RenderTier::kFull, fullDraws);
    const std::vector<std::uint8_t> soft = RunChain(RenderTier::kSoftware, softDraws);
    EXPECT_EQ(fullDraws, c.fullDraws);
    // One merged pass, its image left in buffer 1 rather than copied back to 0.
    EXPECT_EQ(softDraws, 1u);
    ASSERT_EQ(full.size(), soft.size());
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < full.size(); i += 4) {
        int most = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            most = std::max(most, std::abs(full[i + k] - soft[i + k]));
        }
        differing += most != 0 ? 1 : 0;
        largest = std::max(largest, most);
        EXPECT_EQ(soft[i + 3], full[i + 3]);
    }
    std::printf("[ merged ] %s: %zu of %zu pixels differ, largest %d\n", c.name, differing, full.size() / 4,
                largest);
    EXPECT_LE(largest, c.largest);
}

const ChainCase kChainCases[] = {
    {"twoCorrections", false, false, false, true, true, 2, 2},
    {"depthOfFieldAndColour", false, true, false, true, false, 2, 2},
    {"depthOfFieldWithItsMaskAndBothCorrections", false, true, true, true, true, 4, 2},
    {"glareAndDepthOfField", true, true, false, false, false, 2, 30},
    {"everyStep", true, true, true, true, true, 4, 30},
};
INSTANTIATE_TEST_SUITE_P(Steps, MergedAgainstChain, testing::ValuesIn(kChainCases),
                         [](const auto& param) { return std::string(param.param.name); });

// One step alone keeps its own pass in both tiers, so the chain ends in buffer 1: the full tier copies it
// back into buffer 0, the software tier goes on from buffer 1; the frame's finish gives the same bytes.
TEST_F(ChainFixture, theSoftwareTierFinishesFromTheBufferTheChainLeftWithTheSameBytes) {
    SetSteps(false, false, false, true, false);
    std::vector<std::uint8_t> back[2];
    std::size_t draws[2] = {};
    for (const RenderTier tier : {RenderTier::kFull, RenderTier::kSoftware}) {
        const std::size_t i = tier == RenderTier::kFull ? 0 : 1;
        draws[i] = DrawChain(tier);
        EXPECT_EQ(GetPostEffectBuffer(), GetPostEffectBufferAt(static_cast<std::int32_t>(i))) << i;
        FinishFrameTargets(&m_device);
        back[i] = ReadPixels(*GetBackBufferTarget()->m_Image.m_Texture);
    }
    EXPECT_EQ(draws[0], 2u); // the step and the copy back
    EXPECT_EQ(draws[1], 1u);
    ASSERT_FALSE(back[0].empty());
    EXPECT_EQ(back[0], back[1]);
}

// The full tier's chain, every per-pixel step and FXAA on, holds the bytes it drew before the software
// tier merged its steps (FNV-1a of buffer 0 after the chain, recorded on this machine's Mesa llvmpipe
// from the tree before the merge; a Mesa update that moves them needs them recorded again).
struct FullTierCase {
    const char* name;
    bool glare, mask, hsv;
    std::uint64_t hash;
};
void PrintTo(const FullTierCase& row, std::ostream* out) {
    *out << row.name;
}

class FullTierPicture : public ChainFixture, public testing::WithParamInterface<FullTierCase> {
protected:
    // Blocks near white among a gradient over noise, diagonal stripes in blue.
    static void FillBlocks() {
        gpu::Texture2D& texture = *GetPostEffectBufferAt(0)->m_Image.m_Texture;
        const std::uint32_t w = texture.Desc().width;
        const std::uint32_t h = texture.Desc().height;
        std::vector<std::uint8_t> bytes(std::size_t{w} * h * 4);
        std::uint32_t state = 777;
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint8_t* p = &bytes[(std::size_t{y} * w + x) * 4];
                state = state * 1664525u + 1013904223u;
                const bool block = (x / 37 + y / 23) % 3 == 0;
                p[0] = block ? 255 : static_cast<std::uint8_t>(x * 255 / w);
                p[1] = block ? 250 : static_cast<std::uint8_t>(state >> 24);
                p[2] = static_cast<std::uint8_t>(((x + 2 * y) / 17 % 2) * 200 + 20);
                p[3] = 255;
            }
        }
        Context().UpdateSubresource(&texture, 0, nullptr, bytes.data(), w * 4, 0);
    }
};

TEST_P(FullTierPicture, keepsTheBytesOfItsPasses) {
    const FullTierCase& c = GetParam();
    SetSteps(c.glare, true, c.mask, true, c.hsv);
    SetFxaaEnable(true);
    Vyxlib::SyncRenderSettings();
    BeginScene(0.3f);
    FillBlocks();
    RenderPostEffects(nullptr, false, &m_device);
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::uint8_t byte : ReadPixels(*GetPostEffectBufferAt(0)->m_Image.m_Texture)) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    EXPECT_EQ(hash, c.hash) << std::hex << hash;
}

const FullTierCase kFullTierCases[] = {
    {"everyStep", true, false, true, 0x00c2d8f8c8e984d8ull},
    {"withoutTheGlare", false, false, true, 0x060fd83d0869da47ull},
    {"withTheDepthOfFieldsMask", true, true, true, 0x0f888872a74e315cull},
    {"withoutTheHsvCorrection", true, false, false, 0x2785773fe6bce975ull},
};
INSTANTIATE_TEST_SUITE_P(Chains, FullTierPicture, testing::ValuesIn(kFullTierCases),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
