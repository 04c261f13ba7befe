/*
 * Sends segments at a virtual field, a floor at y 0 plus boxes added at run time, and checks where
 * they strike. Each test makes its own field, so no box carries over to the next. CheckVector
 * answers for the floor and the boxes, while CheckObstacles is tried on boxes and passes over one
 * when neither end of the segment is near it.
 */
#include "Engine/Touch/VirtualFieldTouch.h"

#include "tests/Engine/Touch/TouchTestMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using touchtest::V;

// The box is 2 wide, so one centred at x = 10 has its front face at x = 11.
TouchBoxWords Box(float x, float z, float angleY = 0.0f) {
    return {{x, 0, z}, {0, angleY, 0}, 2, 2, 2, 0, 3};
}

TEST(VirtualFieldFloor, aVerticalSegmentHitsTheFloorHalfWayAndMissesPastItsEdge) {
    const CVirtualFieldTouch field;
    TouchHit hit;
    ASSERT_TRUE(field.CheckVector(&hit, V(0, 5, 0), V(0, -5, 0)));
    EXPECT_FLOAT_EQ(hit.t, 0.5f);
    EXPECT_FLOAT_EQ(hit.point.x, 0.0f);
    EXPECT_FLOAT_EQ(hit.point.y, 0.0f);
    EXPECT_FLOAT_EQ(hit.normal.y, 1.0f);
    EXPECT_EQ(hit.material, 0xFFFFFFFFu);
    EXPECT_FALSE(field.CheckVector(&hit, V(40, 5, 0), V(40, -5, 0)));
    // The same line from below passes through, as the floor stops segments from above only.
    EXPECT_FALSE(field.CheckVector(&hit, V(0, -5, 0), V(0, 5, 0)));
}

TEST(VirtualFieldBoxes, aFaceStopsSegmentsFromItsFrontOnly) {
    CVirtualFieldTouch field;
    ASSERT_EQ(field.AddTouchObject(Box(10, 0)), 0);
    TouchHit hit;
    ASSERT_TRUE(field.CheckVector(&hit, V(13, 1, 0), V(10, 1, 0)));
    EXPECT_FLOAT_EQ(hit.point.x, 11.0f);
    EXPECT_FLOAT_EQ(hit.normal.x, 1.0f);
    EXPECT_FALSE(field.CheckVector(&hit, V(10, 1, 0), V(13, 1, 0))) << "leaving the box from inside";
    ASSERT_TRUE(field.CheckObstacles(&hit, V(13, 1, 0), V(10, 1, 0)));
    EXPECT_FLOAT_EQ(hit.point.x, 11.0f);
    // Neither end within the box's radius: the quick test skips it.
    EXPECT_FALSE(field.CheckObstacles(&hit, V(20, 1, 0), V(0, 1, 0)));
    EXPECT_TRUE(field.CheckVector(&hit, V(20, 1, 0), V(0, 1, 0)));
}

TEST(VirtualFieldBoxes, aTurnedBoxIsHitOnItsTurnedFace) {
    CVirtualFieldTouch field;
    ASSERT_EQ(field.AddTouchObject(Box(0, 10, 0.7853982f)), 0);
    TouchHit hit;
    ASSERT_TRUE(field.CheckObstacles(&hit, V(3, 1, 10), V(0, 1, 10)));
    // Turned by 45 degrees, the box points a corner along x, half its diagonal, sqrt(2), from the
    // centre instead of 1.
    EXPECT_NEAR(hit.point.x, std::sqrt(2.0f), 1e-5f);
}

TEST(VirtualFieldBoxes, recordsAreReusedAndTheHundredTwentyNinthIsRefused) {
    CVirtualFieldTouch field;
    for (std::int32_t i = 0; i < CVirtualFieldTouch::kBoxCount; ++i) {
        ASSERT_EQ(field.AddTouchObject(Box(static_cast<float>(i), 0)), i);
    }
    EXPECT_EQ(field.AddTouchObject(Box(0, 0)), -1);
    EXPECT_EQ(field.GetCount(), 128);
    field.RemoveTouchObject(5);
    // Removing a free record again must not lower the count a second time.
    field.RemoveTouchObject(5);
    EXPECT_EQ(field.GetCount(), 127);
    EXPECT_EQ(field.AddTouchObject(Box(0, 0)), 5);
    // A moved box answers where it is once its faces are rebuilt.
    TouchBoxWords* moved = field.GetTouchObject(5);
    ASSERT_NE(moved, nullptr);
    moved->position[2] = 20.0f;
    // The other boxes lie along z = 0, so a hit at z = 20 can only come from the rebuilt faces of
    // box 5.
    field.UpdateTouchObject(5);
    TouchHit hit;
    EXPECT_TRUE(field.CheckObstacles(&hit, V(0, 5, 20), V(0, 1, 20)));
    field.ClearTouch();
    EXPECT_EQ(field.GetCount(), 0);
}

} // namespace
