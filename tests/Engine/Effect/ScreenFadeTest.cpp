/*
 * Starts the screen fades, the still image and the zoom afterimage, steps them by hand and checks
 * their values and flags at the frames where they should change. Fades live in numbered channels
 * that Update moves together, while the two image effects are records advanced by their own step
 * functions. All of this state is static in ScreenFade, so the fixture calls Exit around each test
 * that changes it. Rounding can leave a tiny remainder after the nominal last step, so several end
 * checks allow one extra step.
 */
#include "Engine/Effect/ScreenFade.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using valkor::test::PrintTo;

// Exit runs before the test as well as after it, so state left behind by other code in the same
// program cannot leak in.
class ScreenFadeRecords : public testing::Test {
protected:
    void SetUp() override { ScreenFade::Exit(); }
    void TearDown() override { ScreenFade::Exit(); }
    static ScreenFade::FadeChannels& Fade() { return ScreenFade::GetFadeChannels(); }
    // The factor is the length of one update in frames: 14 updates at 2.0 pass 28 frames.
    static void Frames(int n, float factor = 1.0f) {
        for (int i = 0; i < n; ++i) {
            ScreenFade::Update(factor);
        }
    }
};

TEST_F(ScreenFadeRecords, aFadeInReachesBlackInThirtyFramesAndAFadeOutClearsIt) {
    // Each frame adds 1/30, so after 29 frames the value is about 0.97 and the done flag is still
    // clear. SetFadeIn and SetFadeOut work on channel 1.
    ScreenFade::SetFadeIn(30.0f, 1.0f);
    Frames(29);
    EXPECT_LT(Fade().value[1], 1.0f);
    EXPECT_EQ(Fade().flags[1] & ScreenFade::kFadeRaisingDone, 0u);
    Frames(1);
    EXPECT_FLOAT_EQ(Fade().value[1], 1.0f);
    EXPECT_NE(Fade().flags[1] & ScreenFade::kFadeRaisingDone, 0u);
    Frames(5);
    EXPECT_EQ(Fade().value[1], 1.0f) << "a finished fade keeps covering at its target";
    EXPECT_NE(Fade().flags[1] & ScreenFade::kFadeActive, 0u);
    ScreenFade::SetFadeOut(30.0f, 0.0f, 0);
    // 28 of the 30 frames have passed, which leaves about 2/30 of the cover.
    Frames(14, 2.0f);
    EXPECT_GT(Fade().value[1], 0.0f);
    Frames(2, 2.0f); // 30 frame units, and one more for the f32 crumb of 15 steps of 1/15
    EXPECT_EQ(Fade().value[1], 0.0f);
    // An exact match: the raising bits are gone, and the channel stays active even though its
    // value is 0.
    EXPECT_EQ(Fade().flags[1],
              ScreenFade::kFadeActive | ScreenFade::kFadeLowering | ScreenFade::kFadeLoweringDone);
    EXPECT_EQ(Fade().value[0], 0.0f) << "channel 0 untouched";
}

// One way to start a fade and the channel state expected straight after it. `start` is a callable
// because some rows need an earlier call to set the scene.
struct FadeStartCase {
    const char* name;
    std::function<void()> start;
    std::size_t channel;
    float value; // right after the start
    std::int32_t colour;
    std::uint32_t flags;
};

const FadeStartCase kFadeStarts[] = {
    {"fadeOutOfAtMostATenthOfAFrameIsAtItsTargetAtOnce", [] { ScreenFade::SetFadeOut(0.1f, 0.5f, 1); }, 1,
     0.5f, 1, ScreenFade::kFadeActive | ScreenFade::kFadeLowering | ScreenFade::kFadeLoweringDone},
    {"fadeInStartsFromAClearBlackScreen",
     [] {
         // Leaves channel 1 at 0.7 with colour 2, so the row shows the fade-in resetting both to 0
         // instead of carrying on from them.
         ScreenFade::SetFadeOut(0.0f, 0.7f, 2);
         ScreenFade::SetFadeIn(10.0f, 1.0f);
     },
     1, 0.0f, 0, ScreenFade::kFadeActive | ScreenFade::kFadeRaising},
    {"raiseToATargetAlreadyPassedIsDone",
     [] {
         // A time of 0 puts the channel at 0.8 at once. The raise without reset then finds 0.8
         // already above its target of 0.5, so it takes the value 0.5 and is done.
         ScreenFade::LowerFade(0, 0.0f, 0.8f, 3, false);
         ScreenFade::RaiseFade(0, 20.0f, 0.5f, 3, false);
     },
     0, 0.5f, 3, ScreenFade::kFadeActive | ScreenFade::kFadeRaising | ScreenFade::kFadeRaisingDone},
    {"lowerWithResetStartsFromOne", [] { ScreenFade::LowerFade(0, 70.0f, 0.0f, 4, true); }, 0, 1.0f, 4,
     ScreenFade::kFadeActive | ScreenFade::kFadeLowering},
    {"clearZeroesTheChannel",
     [] {
         // Fills the channel first, so that the clear has a value, a colour and flags to remove.
         ScreenFade::RaiseFade(0, 0.0f, 1.0f, 2, true);
         ScreenFade::ClearFade(0);
     },
     0, 0.0f, 0, 0u},
};

// Takes the fixture for its Exit calls, so that no row sees the channels left by the one before.
class FadeStarts : public ScreenFadeRecords, public testing::WithParamInterface<FadeStartCase> {};

TEST_P(FadeStarts, setValueColourAndFlags) {
    const FadeStartCase& row = GetParam();
    // No update runs after this, so the checks see what the start call alone has set.
    row.start();
    EXPECT_FLOAT_EQ(Fade().value[row.channel], row.value);
    EXPECT_EQ(Fade().colour[row.channel], row.colour);
    EXPECT_EQ(Fade().flags[row.channel], row.flags);
}

INSTANTIATE_TEST_SUITE_P(Rows, FadeStarts, testing::ValuesIn(kFadeStarts),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FadeColourTable, namesFiveColoursAndFallsBackToBlack) {
    EXPECT_EQ(ScreenFade::FadeColour(1), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(ScreenFade::FadeColour(4), (std::array<float, 3>{0.0f, 0.0f, 1.0f}));
    // The colours have the indices 0 to 4, so 5 is the first one past the end.
    EXPECT_EQ(ScreenFade::FadeColour(5), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ScreenFade::FadeColour(-1), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST_F(ScreenFadeRecords, aPendingStillImageShowsAtTheNextSyncAndEndsThirtySyncsLater) {
    ScreenFade::StartStillImage(30.0f);
    ScreenFade::StillImage& still = ScreenFade::GetStillImage();
    EXPECT_EQ(still.flags & ScreenFade::StillImage::kActive, 0u);
    // The first step only turns the pending image active at full alpha; the countdown begins with
    // the step after it.
    ScreenFade::StepStillImage(still, 1.0f);
    EXPECT_EQ(still.alpha, 1.0f);
    EXPECT_NE(still.flags & ScreenFade::StillImage::kActive, 0u);
    int syncs = 0;
    while ((still.flags & ScreenFade::StillImage::kActive) != 0 && syncs < 100) {
        ScreenFade::StepStillImage(still, 1.0f);
        ++syncs;
    }
    // 30 steps of 1/30 in f32 may leave a crumb above zero for one more step.
    EXPECT_GE(syncs, 30);
    EXPECT_LE(syncs, 31);
    EXPECT_EQ(still.alpha, 0.0f);
}

TEST_F(ScreenFadeRecords, aStillImageOfOneFrameOrLessIsNotStarted) {
    // Exactly one frame is the boundary, and it still counts as too short.
    ScreenFade::StartStillImage(1.0f);
    EXPECT_EQ(ScreenFade::GetStillImage().flags, 0u);
}

TEST_F(ScreenFadeRecords, aZoomAfterimageClampsItsCopiesAndEndsAtItsMaximumWithoutAlpha) {
    // Over 4 frames the alpha falls by 0.8 / 4 = 0.2 a step and the zoom grows from 1.0 by (1.2 -
    // 1.0) / 4 = 0.05. The 9 copies asked for are limited to 5, and the 0 further down is raised
    // to 1.
    ScreenFade::StartZoomAfterimage(4.0f, 0.8f, 1.2f, 9);
    ScreenFade::ZoomAfterimage& zoom = ScreenFade::GetZoomAfterimage();
    EXPECT_EQ(zoom.copies, 5);
    EXPECT_FLOAT_EQ(zoom.alphaStep, 0.2f);
    EXPECT_FLOAT_EQ(zoom.zoomStep, 0.05f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(zoom.flags & ScreenFade::ZoomAfterimage::kActive, 0u) << i;
        ScreenFade::StepZoomAfterimage(zoom);
    }
    // A fifth step for a rounding remainder. The exact comparisons below hold because the end sets
    // alpha to 0 and zoom to its maximum, whatever the sums came to.
    ScreenFade::StepZoomAfterimage(zoom);
    EXPECT_EQ(zoom.alpha, 0.0f);
    EXPECT_EQ(zoom.zoom, 1.2f);
    EXPECT_EQ(zoom.flags & ScreenFade::ZoomAfterimage::kActive, 0u);
    ScreenFade::StartZoomAfterimage(4.0f, 0.8f, 1.2f, 0);
    EXPECT_EQ(zoom.copies, 1);
    // At a frame factor of 0.5 each update is half a frame: eight updates for four frames.
    for (int i = 0; i < 7; ++i) {
        ScreenFade::StepZoomAfterimage(zoom, 0.5f);
    }
    // Seven half steps of 0.1 take 0.8 down to 0.1, so the effect is still active.
    EXPECT_NEAR(zoom.alpha, 0.1f, 1e-6f);
    EXPECT_NE(zoom.flags & ScreenFade::ZoomAfterimage::kActive, 0u);
    ScreenFade::StepZoomAfterimage(zoom, 0.5f);
    ScreenFade::StepZoomAfterimage(zoom, 0.5f);
    EXPECT_EQ(zoom.flags & ScreenFade::ZoomAfterimage::kActive, 0u);
}

TEST(AfterimageScales, multiplyByTheZoomWhichGrowsTwoTenthsOfAPercentPerCopy) {
    std::array<float, 5> scales{};
    // Each scale builds on the one before: 1.05, then about 1.1047, then about 1.1646. The extra
    // factor of 1.002 is applied once for the second copy and twice for the third.
    ASSERT_EQ(ScreenFade::AfterimageScales(1.05f, 3, scales), 3);
    EXPECT_FLOAT_EQ(scales[0], 1.05f);
    EXPECT_FLOAT_EQ(scales[1], 1.05f * 1.05f * 1.002f);
    EXPECT_FLOAT_EQ(scales[2], scales[1] * 1.05f * 1.002f * 1.002f);
}

// The render worker marks its capture on its own copy; a new start on the update side must still
// reach it as "capture again", however many syncs pass.
TEST_F(ScreenFadeRecords, aStartAfterTheHandOverAsksTheDrawSideForAFreshCapture) {
    ScreenFade::StartStillImageNow();
    // Sync marks the update side's own record as captured, so the flag set here means the request
    // has been passed on.
    ScreenFade::Sync();
    ScreenFade::StillImage& still = ScreenFade::GetStillImage();
    EXPECT_NE(still.flags & ScreenFade::StillImage::kCaptured, 0u) << "handed over";
    ScreenFade::StartStillImageNow();
    EXPECT_EQ(still.flags & ScreenFade::StillImage::kCaptured, 0u) << "a start clears it";
}

} // namespace
