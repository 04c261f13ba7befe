/*
 * Puts two hit shapes at known places, passes their views to CheckShapeHit and compares the
 * returned hit and the shift of both nextPos targets with hand-worked numbers. A table row's setUp
 * fills two fresh casts through At and the shape helpers, and one parameterised body checks the
 * result. Separate tests cover argument order, the touched hit part, which outlives the call in
 * shared state, and shape kinds outside the table.
 */
#include "Game/Obj/ActCast/ShapePair.h"

#include "Source_Dx11/System/Matrix44.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using valkor::test::PrintTo;

// Points carry w = 1, while offsets and extents in the rows are written with w = 0.
Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// A cast as the pair tests see it, standing at one point with nothing moved yet.
struct TestCast {
    ActHitShape shape;
    ActHitPart parts[kActHitPartCount];
    ActShapeCast view;

    // The view points at this object's own shape, so a copied cast would still test the source's
    // shape; copying is deleted for that reason.
    TestCast() { view.shape = &shape; }
    TestCast(const TestCast&) = delete;
    TestCast& operator=(const TestCast&) = delete;

    // Sets all three positions alike, so the cast starts with no movement, and replaces the flags,
    // with 0 unless given. The common weight of 50 makes two movable casts split a push evenly.
    // Anything that should differ, such as moveStart or weight, must be set after this call.
    TestCast& At(const Vector4& p, std::uint32_t flags = 0) {
        view.position = view.nextPos = view.moveStart = p;
        view.flags = flags;
        view.weight = 50.0f;
        return *this;
    }
    TestCast& Yaw(float yaw) {
        view.rotation.y = yaw;
        return *this;
    }
};

void Sphere(TestCast& c, float r) {
    SetHitSphere(c.shape, r);
}

// An angle of kTwoPi is the full round; a smaller one leaves a sector about the facing direction,
// which is +z at yaw 0.
void Cylinder(TestCast& c, float r, float angle) {
    SetHitCylinder(c.shape, r, 2.0f, angle, 0.0f);
}

// The extent e is half an edge: boxes with e = 1 whose centres are 1.5 apart overlap by 0.5.
void Box(TestCast& c, HIT_SHAPE kind, float e) {
    kind == HIT_SHAPE_BOX ? SetHitBox(c.shape, {e, e, e, 0}) : SetHitRotBox(c.shape, {e, e, e, 0});
}

struct PairCase {
    const char* name;
    // A plain function pointer, so the rows' lambdas can't capture anything.
    void (*setUp)(TestCast& a, TestCast& b);
    bool hit;
    Vector4 moveA; // how far each move target moved
    Vector4 moveB;
};

const PairCase kPairCases[] = {
    {"softSpheresShareHalfTheDepth",
     [](TestCast& a, TestCast& b) {
         // Radii 0.5 + 0.5 less the distance 0.8 give a depth of 0.2; soft casts resolve half of
         // it, 0.1, so each moves 0.05.
         Sphere(a.At(P(0, 0, 0), kActFlagSoft), 0.5f);
         Sphere(b.At(P(0.8f, 0, 0), kActFlagSoft), 0.5f);
     },
     true,
     {-0.05f, 0, 0},
     {0.05f, 0, 0}},
    {"aFixedSphereLeavesTheWholePushToTheOther",
     [](TestCast& a, TestCast& b) {
         Sphere(a.At(P(0, 0, 0), kActFlagSoft | kActFlagFixed), 0.5f);
         Sphere(b.At(P(0.8f, 0, 0), kActFlagSoft), 0.5f);
     },
     true,
     {0, 0, 0},
     {0.1f, 0, 0}},
    {"aGhostHitsButNothingMoves",
     [](TestCast& a, TestCast& b) {
         Sphere(a.At(P(0, 0, 0), kActFlagGhost), 0.5f);
         Sphere(b.At(P(0.8f, 0, 0)), 0.5f);
     },
     true,
     {0, 0, 0},
     {0, 0, 0}},
    {"spheresAtOnePointPartAlongX",
     [](TestCast& a, TestCast& b) {
         // With equal centres there is no direction to push along, so the X axis stands in; the
         // full depth of 1 is split into 0.5 each.
         Sphere(a.At(P(2, 0, 2)), 0.5f);
         Sphere(b.At(P(2, 0, 2)), 0.5f);
     },
     true,
     {0.5f, 0, 0},
     {-0.5f, 0, 0}},
    {"aSphereTouchingTheMiddleOfALongCapsuleIsPushedOff",
     [](TestCast& a, TestCast& b) {
         // Both capsule ends are over 2 away, so only the nearest point on the segment, the
         // origin, finds the depth of 0.2.
         Sphere(a.At(P(0, 0, 0.8f)), 0.5f);
         SetHitCapsule(b.At(P(0, 0, 0)).shape, 0.5f, {-2, 0, 0, 0}, {2, 0, 0, 0}, P(0, 0, 0));
     },
     true,
     {0, 0, 0.1f},
     {0, 0, -0.1f}},
    {"aCylinderAndABoxTouchWithoutAPush",
     [](TestCast& a, TestCast& b) {
         Cylinder(a.At(P(0, 0, 0)), 1.0f, kTwoPi);
         Box(b.At(P(1.2f, 0, 0)), HIT_SHAPE_BOX, 0.5f);
     },
     true,
     {0, 0, 0},
     {0, 0, 0}},
    {"aSectorTurnedAwayFromABoxMisses",
     [](TestCast& a, TestCast& b) {
         // The box's near face at z = 0.7 is within the radius of 1, but yaw kPi turns the sector
         // toward -z.
         Cylinder(a.At(P(0, 0, 0)).Yaw(kPi), 1.0f, kPi / 2);
         Box(b.At(P(0, 0, 1.2f)), HIT_SHAPE_ROT_BOX, 0.5f);
     },
     false,
     {0, 0, 0},
     {0, 0, 0}},
    {"sectorsFacingAwayTouchWithoutAPush",
     [](TestCast& a, TestCast& b) {
         Cylinder(a.At(P(0, 0, 0)).Yaw(kPi), 1.0f, kPi / 2);
         Cylinder(b.At(P(0, 0, 1.5f)), 1.0f, kPi / 2);
     },
     true,
     {0, 0, 0},
     {0, 0, 0}},
    {"sectorsFacingEachOtherPartAlongTheirLine",
     [](TestCast& a, TestCast& b) {
         Cylinder(a.At(P(0, 0, 0)), 1.0f, kPi / 2);
         Cylinder(b.At(P(0, 0, 1.5f)).Yaw(kPi), 1.0f, kPi / 2);
     },
     true,
     {0, 0, -0.25f},
     {0, 0, 0.25f}},
    {"aCapsuleMeetsACylinderWhoseAngleFromDataIsHuge",
     [](TestCast& a, TestCast& b) {
         // Subtracting a full turn from a float of 1e30 leaves it unchanged, so reducing the angle
         // by a loop would never end.
         SetHitCapsule(a.At(P(0, 0, 0)).shape, 0.5f, {0, 0, 0, 0}, {0, 1, 0, 0}, P(0, 0, 0));
         Cylinder(b.At(P(1.2f, 0, 0)), 1.0f, 1e30f);
     },
     true,
     {-0.65f, 0, 0},
     {0.65f, 0, 0}},
    {"axisAlignedBoxesPartByTheSmallestOverlap",
     [](TestCast& a, TestCast& b) {
         // The overlaps are 0.5 in x, 1.6 in y and 2 in z, so the push goes along x, 0.25 each.
         Box(a.At(P(0, 0, 0)), HIT_SHAPE_BOX, 1.0f);
         Box(b.At(P(1.5f, 0.4f, 0)), HIT_SHAPE_BOX, 1.0f);
     },
     true,
     {-0.25f, 0, 0},
     {0.25f, 0, 0}},
    {"orientedBoxesPartByTheirFacePenetration",
     [](TestCast& a, TestCast& b) {
         Box(a.At(P(0, 0, 0)), HIT_SHAPE_ROT_BOX, 1.0f);
         Box(b.At(P(1.5f, 0, 0)), HIT_SHAPE_BOX, 1.0f);
     },
     true,
     {-0.25f, 0, 0},
     {0.25f, 0, 0}},
    {"aCylinderMeetsASweptPoint",
     [](TestCast& a, TestCast& b) {
         Cylinder(a.At(P(0, 0, 0)), 1.0f, kTwoPi);
         b.At(P(0, 0, -1.2f)).shape.kind = HIT_SHAPE_SWEPT;
         // The target at 1.2 is outside the radius of 1 and the start at 0.5 is inside, so the hit
         // depends on the path.
         b.view.moveStart = P(0, 0, -0.5f);
     },
     true,
     {0, 0, 0.5f},
     {0, 0, -0.5f}},
    {"anAxisAlignedBoxNeverMeetsASweptPoint",
     [](TestCast& a, TestCast& b) {
         Box(a.At(P(0, 0, 0)), HIT_SHAPE_BOX, 1.0f);
         b.At(P(0, 0, -1)).shape.kind = HIT_SHAPE_SWEPT;
         b.view.moveStart = P(0, 0, 1);
     },
     false,
     {0, 0, 0},
     {0, 0, 0}},
};

class ShapePairTest : public testing::TestWithParam<PairCase> {};

TEST_P(ShapePairTest, hitsAndPushesTheMoveTargets) {
    TestCast a;
    TestCast b;
    GetParam().setUp(a, b);
    // Taken after setUp has placed the casts, because CheckShapeHit writes the push into nextPos.
    const Vector4 startA = a.view.nextPos;
    const Vector4 startB = b.view.nextPos;
    Vector4 contact;
    EXPECT_EQ(CheckShapeHit(a.view, b.view, contact, nullptr), GetParam().hit);
    const auto expectMoved = [](const Vector4& now, const Vector4& start, const Vector4& by) {
        EXPECT_NEAR(now.x - start.x, by.x, 1e-5f);
        EXPECT_NEAR(now.y - start.y, by.y, 1e-5f);
        EXPECT_NEAR(now.z - start.z, by.z, 1e-5f);
    };
    expectMoved(a.view.nextPos, startA, GetParam().moveA);
    expectMoved(b.view.nextPos, startB, GetParam().moveB);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShapePairTest, testing::ValuesIn(kPairCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Each order gets fresh casts, since the first test's push would shift the second. The depth is
// 0.2 and the weights 50 and 150, so the sphere moves 0.2 * 150 / 200 = 0.15.
TEST(ShapePair, eitherOrderTestsTheSphereFirstAndPushesAlike) {
    Vector4 moved[2][2];
    for (int order = 0; order < 2; ++order) {
        TestCast sphere;
        TestCast capsule;
        Sphere(sphere.At(P(0, 0, 0.8f)), 0.5f);
        SetHitCapsule(capsule.At(P(0, 0, 0)).shape, 0.5f, {0, 0, 0, 0}, {0, 2, 0, 0}, P(0, 0, 0));
        capsule.view.weight = 150.0f;
        Vector4 contact;
        const bool hit = order == 0 ? CheckShapeHit(sphere.view, capsule.view, contact, nullptr)
                                    : CheckShapeHit(capsule.view, sphere.view, contact, nullptr);
        EXPECT_TRUE(hit);
        moved[order][0] = sphere.view.nextPos;
        moved[order][1] = capsule.view.nextPos;
    }
    for (int c = 0; c < 2; ++c) {
        EXPECT_FLOAT_EQ(moved[0][c].z, moved[1][c].z);
    }
    EXPECT_NEAR(moved[0][0].z - 0.8f, 0.15f, 1e-5f); // the lighter sphere takes three quarters
}

TEST(ShapePair, theTouchingHitPartIsReportedAndResetByTheNextTest) {
    TestCast body;
    TestCast box;
    Sphere(body.At(P(0, 0, 0)), 0.5f);
    body.view.hitParts = body.parts;
    body.view.useHitParts = true;
    for (int i = 0; i < 3; ++i) {
        // The parts sit at z = -3, -1 and 1. The box spans z = 1 to 3, so only part 2 reaches it,
        // while the body's own sphere ends at 0.5.
        body.parts[i] = {1, 1, 0, i, -1, 0.0f, -1, 0.3f, P(0, 0, -3.0f + 2.0f * i)};
    }
    Box(box.At(P(0, 0, 2.0f)), HIT_SHAPE_ROT_BOX, 1.0f);
    Vector4 contact;
    // Neither a part index nor the -1 that means no part, so a call that leaves it unwritten
    // shows.
    std::int32_t part = -5;
    EXPECT_TRUE(CheckShapeHit(box.view, body.view, contact, &part));
    EXPECT_EQ(part, 2);
    EXPECT_EQ(GetTouchedHitPart(), 2);

    box.At(P(0, 0, 9.0f));
    EXPECT_FALSE(CheckShapeHit(body.view, box.view, contact, &part));
    EXPECT_EQ(part, -1);
}

TEST(ShapePair, aKindOutsideTheTableIsNoHit) {
    TestCast a;
    TestCast b;
    // Both casts share one point, so distance can't be what causes the miss.
    a.At(P(0, 0, 0)).shape.kind = -1;
    Sphere(b.At(P(0, 0, 0)), 0.5f);
    Vector4 contact;
    EXPECT_FALSE(CheckShapeHit(a.view, b.view, contact, nullptr));
    a.shape.kind = 9;
    EXPECT_FALSE(CheckShapeHit(a.view, b.view, contact, nullptr));
}

} // namespace
