/*
 * Checks that IsOverlapRange finds the shared part of two ranges, accepts a call without an
 * output, and writes nothing when the ranges miss each other.
 */
#include "Game/Obj/OverlapRange.h"

#include <gtest/gtest.h>

namespace {

TEST(IsOverlapRange, takesEndsInEitherOrderAndCountsTouching) {
    OverlapRange out;
    EXPECT_TRUE(IsOverlapRange(3.0f, 1.0f, 2.0f, 5.0f, &out));
    EXPECT_FLOAT_EQ(out.low, 2.0f);
    EXPECT_FLOAT_EQ(out.high, 3.0f);
    EXPECT_TRUE(IsOverlapRange(0.0f, 1.0f, 1.0f, 2.0f));
    out = {-7.0f, -7.0f};
    EXPECT_FALSE(IsOverlapRange(0.0f, 1.0f, 1.5f, 2.0f, &out));
    EXPECT_FLOAT_EQ(out.low, -7.0f); // untouched on a miss
}

} // namespace
