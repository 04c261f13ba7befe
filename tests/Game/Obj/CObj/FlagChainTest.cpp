// The flag's cloth chain on joint layouts built in code: set-up, the fold limit, the speed limit and
// the bones following the points.
#include "Game/Obj/CObj/FlagChain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the chain on a layout simple enough to work out by hand. Setup takes the joint offsets,
// AddWind and AddGravity add to the velocities, Step moves the points behind a root matrix, and
// WriteBack turns the result into bone matrices. Point 0 follows the root and has no velocity or
// rest length, so index i - 1 of those arrays belongs to point i.
float Length(const Vector4& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Every joint 0.1 above the next: the chain hangs straight down from the root.
FlagChain Hanging() {
    Vector4 offsets[FlagChain::kPoints];
    for (Vector4& o : offsets) {
        o = Vector4{0.0f, 0.1f, 0.0f, 0.0f};
    }
    FlagChain chain;
    chain.Setup(offsets);
    return chain;
}

// The translation sits in row 3, since these matrices multiply row vectors.
Matrix44 RootAt(float x, float y, float z) {
    Matrix44 m = kIdentityMatrix;
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

TEST(FlagChain, setUpLaysThePointsAlongTheJointsAndStandsStill) {
    const FlagChain chain = Hanging();
    for (std::int32_t i = 1; i < FlagChain::kPoints; ++i) {
        // The root's own offset counts too, so point 0 lies at -0.1 and point 1 at -0.2.
        EXPECT_NEAR(chain.points[i].y, -0.1f * static_cast<float>(i + 1), 1e-5f) << i;
        EXPECT_NEAR(chain.rest[i - 1], 0.1f, 1e-6f);
        EXPECT_EQ(Length(chain.velocities[i - 1]), 0.0f);
    }
    EXPECT_FLOAT_EQ(chain.damping, 0.96f);
    EXPECT_FLOAT_EQ(chain.speedLimit, 0.05f);
}

TEST(FlagChain, theFoldLimitGrowsDownTheCloth) {
    // The first three segments share 1.3, then each adds 0.3: segment 8 gives 1.3 + 5 * 0.3 = 2.8.
    const float limits[] = {1.3f, 1.3f, 1.3f, 1.6f, 1.9f, 2.2f, 2.5f, 2.8f};
    for (std::int32_t i = 1; i <= FlagChain::kSegments; ++i) {
        EXPECT_NEAR(FlagChain::FoldLimit(i), limits[i - 1], 1e-6f) << i;
    }
}

TEST(FlagChain, aStraightChainAtRestStaysStraightAndAMovedRootDragsItAtItsRestLengths) {
    FlagChain chain = Hanging();
    // This root lies where Setup put point 0, so the step has nothing to drag and the points must
    // not drift.
    chain.Step(RootAt(0.0f, -0.1f, 0.0f));
    for (std::int32_t i = 0; i < FlagChain::kPoints; ++i) {
        EXPECT_NEAR(chain.points[i].x, 0.0f, 1e-6f) << i;
        EXPECT_NEAR(chain.points[i].y, -0.1f - 0.1f * static_cast<float>(i), 1e-5f) << i;
    }
    // A jump of several units in one step: the rest lengths have to hold at once, not after
    // several steps.
    chain.Step(RootAt(2.0f, 5.0f, -1.0f));
    EXPECT_FLOAT_EQ(chain.points[0].x, 2.0f);
    for (std::int32_t i = 1; i < FlagChain::kPoints; ++i) {
        const Vector4 d{chain.points[i].x - chain.points[i - 1].x, chain.points[i].y - chain.points[i - 1].y,
                        chain.points[i].z - chain.points[i - 1].z, 0.0f};
        EXPECT_NEAR(Length(d), 0.1f, 1e-5f) << i;
    }
}

TEST(FlagChain, aSegmentSwungAsideIsFoldedBackTowardTheChainAtItsRestLength) {
    FlagChain chain = Hanging();
    // Entry 0 moves point 1. The speed is already at the limit, and damping brings it to 0.05 *
    // 0.96 = 0.048, so the limit does not interfere with the test.
    chain.velocities[0] = Vector4{0.05f, 0.0f, 0.0f, 0.0f};
    chain.Step(RootAt(0.0f, -0.1f, 0.0f));
    const Vector4 d{chain.points[1].x - chain.points[0].x, chain.points[1].y - chain.points[0].y,
                    chain.points[1].z - chain.points[0].z, 0.0f};
    EXPECT_NEAR(Length(d), 0.1f, 1e-5f);
    EXPECT_GT(d.x, 0.0f);
    // Unfolded, the segment would lean out by 0.05 in 0.1: the fold keeps it close to the chain.
    EXPECT_LT(d.x / 0.1f, 0.05f / std::sqrt(0.05f * 0.05f + 0.1f * 0.1f));
    EXPECT_FLOAT_EQ(chain.velocities[0].x, 0.05f * 0.96f) << "the fold leaves the velocity alone";
}

TEST(FlagChain, aVelocityAboveTheLimitLeavesAtTheLimit) {
    struct Case {
        float speed, after;
    };
    // Damping first, then anything faster than 0.05 is brought back to 0.05.
    const Case cases[] = {{0.1f, 0.05f}, {0.06f, 0.05f}, {0.04f, 0.0384f}, {0.0f, 0.0f}};
    // 0.06 shows the clamp after damping, as 0.0576 is still too fast; 0.04 becomes 0.04 * 0.96 =
    // 0.0384 and is left alone.
    for (const Case& c : cases) {
        FlagChain chain = Hanging();
        chain.velocities[3] = Vector4{0.0f, 0.0f, c.speed, 0.0f};
        chain.Step(RootAt(0.0f, -0.1f, 0.0f));
        EXPECT_NEAR(Length(chain.velocities[3]), c.after, 1e-6f) << c.speed;
    }
}

TEST(FlagChain, windAndGravityReachEveryPointButTheRoot) {
    FlagChain chain = Hanging();
    // No Step follows, so the velocities hold the plain sums, without damping or limit.
    chain.AddGravity();
    chain.AddWind(Vector4{0.01f, 0.0f, 0.0f, 0.0f});
    for (const Vector4& v : chain.velocities) {
        EXPECT_FLOAT_EQ(v.y, FlagChain::kGravity);
        EXPECT_FLOAT_EQ(v.x, 0.01f);
    }
}

// A bone's near end (its offset to the joint before it, turned by the bone) meets the point before it:
// the segments join and keep their length.
TEST(FlagChain, theBonesSitOnThePointsTurnedAlongTheirSegments) {
    FlagChain chain = Hanging();
    chain.AddWind(Vector4{0.03f, 0.0f, 0.01f, 0.0f});
    chain.Step(RootAt(1.0f, 2.0f, 0.5f));
    Matrix44 bones[FlagChain::kPoints];
    // The bones start as copies of the root matrix, so the first can be checked as unchanged and
    // the others must be moved by WriteBack.
    for (Matrix44& b : bones) {
        b = RootAt(1.0f, 2.0f, 0.5f);
    }
    chain.WriteBack(bones);
    for (std::int32_t i = 1; i < FlagChain::kPoints; ++i) {
        const Matrix44& b = bones[i];
        EXPECT_NEAR(b.m[3][0], chain.points[i].x, 1e-5f) << i;
        EXPECT_NEAR(b.m[3][1], chain.points[i].y, 1e-5f) << i;
        EXPECT_NEAR(b.m[3][2], chain.points[i].z, 1e-5f) << i;
        const Vector4& o = chain.offsets[i];
        // Each offset component scales one matrix row, and row 3 is the bone's position. With an
        // offset of 0.1 on y, the near end is the position plus 0.1 times row 1.
        const float nearX = b.m[3][0] + o.x * b.m[0][0] + o.y * b.m[1][0] + o.z * b.m[2][0];
        const float nearY = b.m[3][1] + o.x * b.m[0][1] + o.y * b.m[1][1] + o.z * b.m[2][1];
        const float nearZ = b.m[3][2] + o.x * b.m[0][2] + o.y * b.m[1][2] + o.z * b.m[2][2];
        EXPECT_NEAR(nearX, chain.points[i - 1].x, 1e-4f) << i;
        EXPECT_NEAR(nearY, chain.points[i - 1].y, 1e-4f) << i;
        EXPECT_NEAR(nearZ, chain.points[i - 1].z, 1e-4f) << i;
    }
    EXPECT_NEAR(bones[0].m[3][1], 2.0f, 1e-6f) << "the root is the model's";
}

} // namespace
