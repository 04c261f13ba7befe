/*
 * Checks that a clock step applies the game speed, advances the clock in seconds and adds a dirty
 * bit.
 */
#include "Source_Dx11/System/GameClock.h"

#include <gtest/gtest.h>

namespace {

TEST(AdvanceGameClock, scalesTheStepByTheGameSpeedAndMarksTheClockGroup) {
    GameTimeState time;
    time.gameSpeed = 0.5f;
    float clock = 1.0f;
    std::uint32_t dirty = 0x1;
    // 0.5 times 2.0 is a scaled factor of 1.0, worth 1/60 on the clock, and 0x20 joins the 0x1
    // already set.
    AdvanceGameClock(time, 2.0f, clock, dirty);
    EXPECT_EQ(time.frameFactorCopy, 2.0f);
    EXPECT_EQ(time.scaledFactor, 1.0f);
    EXPECT_FLOAT_EQ(clock, 1.016667f);
    EXPECT_EQ(dirty, 0x21u);
}

TEST(AdvanceGameClock, runsInSecondsAtNominalSpeed) {
    GameTimeState time;
    float clock = 0.0f;
    std::uint32_t dirty = 0;
    for (int frame = 0; frame < 60; ++frame) {
        AdvanceGameClock(time, 1.0f, clock, dirty);
    }
    EXPECT_NEAR(clock, 1.0f, 1e-4f);
}

} // namespace
