/*
 * Checks the play time counter and the easing of a focus level. The counter is global, so each of
 * its tests sets a start value first; the easing works on a FocusLevel passed in and needs no such
 * care.
 */
#include "Game/Task/TaskCommon.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

namespace {

using valkor::test::PrintTo;

TEST(PlayTime, addsTheFrameFactorAndGivesSeconds) {
    SetTotalPlayFrames(0.0f);
    AdvancePlayTime(1.0f);
    AdvancePlayTime(2.5f);
    EXPECT_FLOAT_EQ(GetTotalPlayFrames(), 3.5f);
    EXPECT_FLOAT_EQ(GetPlaySeconds(), 3.5f * 0.016666668f);
}

TEST(PlayTime, keepsCountingPastWhereAnF32SumStops) {
    // Two steps are added because 16777217 has no f32 form while 16777218 has one. The sum must be
    // held in a wider type between the calls.
    SetTotalPlayFrames(16777216.0f); // 2^24: adding 1.0 to this f32 gives it back unchanged
    AdvancePlayTime(1.0f);
    AdvancePlayTime(1.0f);
    EXPECT_EQ(GetTotalPlayFrames(), 16777218.0f);
}

TEST(PlayTime, stopsAtTheCap) {
    SetTotalPlayFrames(kPlayFramesCap - 1.0f);
    for (int i = 0; i < 100; ++i) {
        AdvancePlayTime(4.0f);
    }
    EXPECT_EQ(GetTotalPlayFrames(), kPlayFramesCap);
    // The setter clamps as well, at the cap and at zero.
    SetTotalPlayFrames(1e12f);
    EXPECT_EQ(GetTotalPlayFrames(), kPlayFramesCap);
    SetTotalPlayFrames(-5.0f);
    EXPECT_EQ(GetTotalPlayFrames(), 0.0f);
}

struct FocusRow {
    const char* name;
    FocusLevel start;
    float expected;
};

class FocusEasing : public testing::TestWithParam<FocusRow> {};

TEST_P(FocusEasing, stepsByOneOverItsFrameCount) {
    FocusLevel focus = GetParam().start;
    StepFocusLevel(focus);
    EXPECT_FLOAT_EQ(focus.level, GetParam().expected);
}

// With 4 frames a step is 1/4: 0.6 - 0.25 = 0.35 would pass the target and stops at 0.5, and 0.9 +
// 0.25 = 1.15 stops at 1. A frame count of 0 jumps instead of dividing.
const FocusRow kFocusRows[] = {
    {"easesDownTowardsTheTarget", {1.0f, 0.5f, 1, 4}, 0.75f},
    {"stopsAtTheTarget", {0.6f, 0.5f, 1, 4}, 0.5f},
    {"staysAtTheTarget", {0.5f, 0.5f, 1, 4}, 0.5f},
    {"easesBackUpWhenNotFocusing", {0.5f, 0.5f, 0, 4}, 0.75f},
    {"neverRisesAboveOne", {0.9f, 0.5f, 0, 4}, 1.0f},
    {"jumpsToTheTargetWithoutAFrameCount", {1.0f, 0.25f, 1, 0}, 0.25f},
    {"jumpsBackToOneWithoutAFrameCount", {0.25f, 0.25f, 0, 0}, 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Rows, FocusEasing, testing::ValuesIn(kFocusRows),
                         [](const testing::TestParamInfo<FocusRow>& row) { return row.param.name; });

TEST(FocusEasing, aBlurClearingOverTenStepsReachesOneAtTheTenthAndStays) {
    FocusLevel focus{0.0f, 0.0f, 0, 10, 0};
    // Nine steps of 0.1 stay below 1, and the two steps past the tenth show that the level doesn't
    // overshoot.
    for (int step = 1; step <= 12; ++step) {
        StepFocusLevel(focus);
        if (step == 9) {
            EXPECT_LT(focus.level, 1.0f);
        }
    }
    EXPECT_EQ(focus.level, 1.0f);
}

} // namespace
