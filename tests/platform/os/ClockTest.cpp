/*
 * Checks that the real clocks give plausible values and that a ScopedClock replaces both, and the
 * sleep with them, only while it lives.
 */
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

namespace platform::os {
namespace {

TEST(Clock, realMonotonicClockNeverGoesBackwards) {
    std::uint64_t previous = MonotonicNanoseconds();
    for (int i = 0; i < 1000; ++i) {
        const std::uint64_t now = MonotonicNanoseconds();
        // Equal readings are allowed, as two calls may fall within the clock's resolution.
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(Clock, installedSourcesReplaceBothClocksUntilTheGuardEnds) {
    std::uint64_t fake = 1000;
    const std::uint64_t before = MonotonicNanoseconds();
    {
        LocalDateTime fixed;
        fixed.year = 2026;
        fixed.month = 12;
        fixed.day = 21;
        // fake is captured by reference, so changing it later moves the clock; the date is copied
        // and stays fixed.
        ScopedClock clock([&] { return fake; }, [fixed] { return fixed; });
        EXPECT_EQ(MonotonicNanoseconds(), 1000u);
        fake = 5000;
        EXPECT_EQ(MonotonicNanoseconds(), 5000u);
        EXPECT_EQ(LocalTime().year, 2026);
        EXPECT_EQ(LocalTime().day, 21);
        // Under a test clock sleeping returns at once: a long sleep here would hang the test.
        SleepMilliseconds(60 * 60 * 1000);
    }
    // The guard is gone, so this is real time again.
    EXPECT_GE(MonotonicNanoseconds(), before);
}

TEST(Clock, realLocalTimeIsInRange) {
    const LocalDateTime now = LocalTime();
    EXPECT_GE(now.year, 2000);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
}

} // namespace
} // namespace platform::os
