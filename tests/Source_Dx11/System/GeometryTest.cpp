/*
 * Holds the overlap, distance, angle, rotation and projection functions to values worked out by
 * hand. The table-driven suites share one pattern: a row carries its inputs, or a ready call or
 * result, next to the expected value, and one test body compares them. Vector results go through a
 * shared helper that also looks at w, so the expected values fix whether a result is a point or a
 * direction. The single tests add rules such as outputs left alone on a miss, null output pointers
 * and inputs of zero length.
 */
#include "Source_Dx11/System/Geometry.h"
#include "tests/Source_Dx11/System/MathPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr float kQuarter = kPi / 4;

// Makes a position, with w = 1. Extents, angles and directions are written as plain braces with w
// = 0 instead.
Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

// Compares w as well, so a function that returns the right place with the wrong w still fails.
void ExpectNear(const Vector4& actual, const Vector4& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// One row per pair of shapes: a name that reads as the case and whether it hits.
struct PairCase {
    // Becomes part of the generated test name, so it has to be unique in its table and use only
    // letters, digits and underscores.
    std::string name;
    // A plain function pointer, so a row's lambda cannot capture. It can still use kUnitBox, which
    // lives at namespace scope.
    bool (*test)();
    bool hits;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on a failure;
// without it the row would be shown as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

class HitPair : public testing::TestWithParam<PairCase> {};

TEST_P(HitPair, reportsTheExpectedOverlap) {
    EXPECT_EQ(GetParam().test(), GetParam().hits);
}

// The members are the rotation angles, the centre and the half extents, so this box spans -1 to 1
// on each axis and is 2 wide.
const HitBox kUnitBox{{}, P(0, 0, 0), {1.0f, 1.0f, 1.0f, 0.0f}};

const PairCase kPairCases[] = {
    {"spheresAtTheSumOfRadiiDoNotHit",
     [] {
         // The centres are 3 apart and the radii add up to 3. The sphere test is strict, so
         // touching is a miss.
         return IsHitSpheres({P(0, 0, 0), 1.0f}, {P(3, 0, 0), 2.0f});
     },
     false},
    {"overlappingSpheresHit",
     [] {
         return IsHitSpheres({P(0, 0, 0), 1.0f}, {P(2.9f, 0, 0), 2.0f});
     },
     true},
    {"sphereTouchingACapsuleDoesNotHit",
     [] {
         // The sphere centre is 2 from the capsule's axis and the radii add up to 2, again a miss
         // at equality.
         return IsHitSphereCapsule({P(5, 2, 0), 1.0f}, {P(0, 0, 0), P(10, 0, 0), 1.0f});
     },
     false},
    {"sphereBesideTheCapsuleMiddleHits",
     [] {
         return IsHitSphereCapsule({P(5, 1.9f, 0), 1.0f}, {P(0, 0, 0), P(10, 0, 0), 1.0f});
     },
     true},
    {"sphereBeyondTheCapsuleEndMeasuresFromTheEnd",
     [] {
         // The end at x = 10 is 2.5 away and the radii reach only 1.5. Measured from the endless
         // line through the capsule, the distance would be 0 and this would hit.
         return IsHitSphereCapsule({P(12.5f, 0, 0), 0.5f}, {P(0, 0, 0), P(10, 0, 0), 1.0f});
     },
     false},
    {"capsulesAtTheSumOfRadiiHit",
     [] {
         // The axes pass 2 apart, at (5, 0, 0) and (5, 0, 2), and the radii add up to 2. Unlike
         // the sphere tests, this one counts equality as a hit. A null contact is accepted.
         return IsHitCapsules({P(0, 0, 0), P(10, 0, 0), 1.0f}, {P(5, -5, 2), P(5, 5, 2), 1.0f}, nullptr);
     },
     true},
    {"capsulesFartherApartMiss",
     [] {
         return IsHitCapsules({P(0, 0, 0), P(10, 0, 0), 1.0f}, {P(5, -5, 2.1f), P(5, 5, 2.1f), 1.0f},
                              nullptr);
     },
     false},
    {"aabbsWhoseFacesTouchHit",
     [] {
         // The centres differ by 2 on x, exactly the sum of the half extents, and touching faces
         // count as a hit.
         return IsHitAabbs({P(0, 0, 0), {1, 1, 1, 0}}, {P(2, 0.5f, -0.5f), {1, 1, 1, 0}});
     },
     true},
    {"aabbsApartOnOneAxisMiss",
     [] {
         return IsHitAabbs({P(0, 0, 0), {1, 1, 1, 0}}, {P(0, 0, 2.01f), {1, 1, 1, 0}});
     },
     false},
    {"circleTestIgnoresZ",
     [] {
         // In three dimensions the centre is 3 from the segment, beyond the radius of 2; without z
         // it lies on the segment.
         return IsHitSphereSegmentXY(P(0, 0, 0), P(10, 0, 0), {P(5, 0, 3), 2.0f});
     },
     true},
    {"circleTouchingTheSegmentDoesNotHit",
     [] {
         return IsHitSphereSegmentXY(P(0, 0, 0), P(10, 0, 0), {P(5, 2, 0), 2.0f});
     },
     false},
    {"circleBeyondTheSegmentEndMisses",
     [] {
         return IsHitSphereSegmentXY(P(0, 0, 0), P(10, 0, 0), {P(12.5f, 0, 0), 2.0f});
     },
     false},
    {"orientedBoxesOverlappingHit",
     [] {
         // Turned by 45 degrees about z, the second box reaches sqrt(2), about 1.414, along x.
         // With the 1 of the unit box the limit is 2.414, so a distance of 2.3 hits and the 2.5 of
         // the next row misses.
         return IsHitOrientedBoxes(kUnitBox, {{0, 0, kQuarter, 0}, P(2.3f, 0, 0), {1, 1, 1, 0}});
     },
     true},
    {"orientedBoxesApartOnAFaceAxisMiss",
     [] {
         return IsHitOrientedBoxes(kUnitBox, {{0, 0, kQuarter, 0}, P(2.5f, 0, 0), {1, 1, 1, 0}});
     },
     false},
    {"orientedBoxesWithFacesTouchingHit",
     [] {
         return IsHitOrientedBoxes(kUnitBox, {{}, P(2, 0, 0), {1, 1, 1, 0}});
     },
     true},
    // Only the cross product of the two z axes separates these two.
    {"orientedBoxesApartOnlyOnAnEdgeAxisMiss",
     [] {
         // Along that axis the two boxes together reach about 2.79. An offset of 2.1 on both x and
         // y projects to about 2.93, which leaves a gap; the 1.9 of the next row projects to about
         // 2.65 and overlaps. Dropping the edge axes from the test would turn this miss into a
         // hit.
         return IsHitOrientedBoxes(kUnitBox, {{kQuarter, kQuarter, 0, 0}, P(2.1f, 2.1f, 0), {1, 1, 1, 0}});
     },
     false},
    {"orientedBoxesCloserOnThatEdgeAxisHit",
     [] {
         return IsHitOrientedBoxes(kUnitBox, {{kQuarter, kQuarter, 0, 0}, P(1.9f, 1.9f, 0), {1, 1, 1, 0}});
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Shapes, HitPair, testing::ValuesIn(kPairCases),
                         [](const auto& param) { return param.param.name; });

TEST(IsHitCapsules, fillsTheContactOnlyOnAHit) {
    SegmentContact contact;
    // The radii add up to 2.5 against a distance of 2. The contact points lie on the capsules'
    // axes, not on their surfaces, and m_Distance is the plain distance, not its square.
    ASSERT_TRUE(IsHitCapsules({P(0, 0, 0), P(10, 0, 0), 1.5f}, {P(5, -5, 2), P(5, 5, 2), 1.0f}, &contact));
    ExpectNear(contact.m_Point1, P(5, 0, 0));
    ExpectNear(contact.m_Point2, P(5, 0, 2));
    EXPECT_FLOAT_EQ(contact.m_S, 0.5f);
    EXPECT_FLOAT_EQ(contact.m_T, 0.5f);
    EXPECT_FLOAT_EQ(contact.m_Distance, 2.0f);

    // The same axes with radii adding up to 1.5 miss, and the marker of -1 shows that the contact
    // was not written.
    SegmentContact untouched;
    untouched.m_Distance = -1.0f;
    EXPECT_FALSE(IsHitCapsules({P(0, 0, 0), P(10, 0, 0), 0.5f}, {P(5, -5, 2), P(5, 5, 2), 1.0f}, &untouched));
    EXPECT_EQ(untouched.m_Distance, -1.0f);
}

struct SegmentCase {
    std::string name;
    Vector4 p0, p1, q0, q1;
    // The closest points lie at the fractions s of p0-p1 and t of q0-q1, both from 0 to 1.
    float distanceSq, s, t;
};

void PrintTo(const SegmentCase& c, std::ostream* os) {
    *os << c.name;
}

class SegmentDistance : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentDistance, givesTheSquaredDistanceAndTheClosestPoints) {
    const SegmentCase& c = GetParam();
    Vector4 c1;
    Vector4 c2;
    // Start outside the range of 0 to 1, so a fraction that is never written cannot pass for a
    // result.
    float s = -1.0f;
    float t = -1.0f;
    EXPECT_NEAR(GetSegmentDistance(c.p0, c.p1, c.q0, c.q1, &c1, &c2, &s, &t), c.distanceSq, 1e-4f);
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(t, c.t, 1e-6f);
    // Rebuilds each closest point from the expected fraction, so the points and the fractions have
    // to agree. The w of 1 means the function must return positions.
    const auto along = [](const Vector4& a, const Vector4& b, float k) {
        return Vector4{a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k, 1.0f};
    };
    ExpectNear(c1, along(c.p0, c.p1, c.s));
    ExpectNear(c2, along(c.q0, c.q1, c.t));
}

// A segment of no length has the fraction 0. For the point (3, 4, 0) against a segment of length
// 10 along x, t is 0.3 and the squared distance 16. Parallel segments have many closest pairs; the
// row fixes the one at the start of the second segment, x = 2, so s is 0.2 and t is 0. In the last
// two rows both fractions end up at a limit: (0, 10, 0) to (2, 12, 1) gives 4 + 4 + 1 = 9, and (0,
// 0, 0) to (2, -3, 0) gives 13.
INSTANTIATE_TEST_SUITE_P(Cases, SegmentDistance,
                         testing::Values(SegmentCase{"crossing", P(0, 0, 0), P(10, 0, 0), P(5, -5, 2),
                                                     P(5, 5, 2), 4.0f, 0.5f, 0.5f},
                                         SegmentCase{"twoPoints", P(1, 2, 3), P(1, 2, 3), P(4, 6, 3),
                                                     P(4, 6, 3), 25.0f, 0.0f, 0.0f},
                                         SegmentCase{"pointAgainstSegment", P(3, 4, 0), P(3, 4, 0),
                                                     P(0, 0, 0), P(10, 0, 0), 16.0f, 0.0f, 0.3f},
                                         SegmentCase{"segmentAgainstPointBeyondItsEnd", P(0, 0, 0),
                                                     P(10, 0, 0), P(12, 0, 0), P(12, 0, 0), 4.0f, 1.0f, 0.0f},
                                         SegmentCase{"parallelOverlapping", P(0, 0, 0), P(10, 0, 0),
                                                     P(2, 3, 0), P(8, 3, 0), 9.0f, 0.2f, 0.0f},
                                         SegmentCase{"closestBeforeTheSecondStart", P(0, 0, 0), P(0, 10, 0),
                                                     P(2, 12, 1), P(5, 12, 1), 9.0f, 1.0f, 0.0f},
                                         SegmentCase{"closestPastTheSecondEnd", P(0, 0, 0), P(0, 10, 0),
                                                     P(5, -3, 0), P(2, -3, 0), 13.0f, 0.0f, 1.0f}),
                         [](const auto& param) { return param.param.name; });

TEST(IsPointNearSegment, measuresFromTheNearestPartAndWritesTheDistance) {
    // The arguments are the segment as a vector, the point relative to p0, the point relative to
    // p1 and the squared limit. The second difference must equal the first minus the segment, as
    // in 4 - 10 = -6.
    float d2 = -1.0f;
    // Beside the middle of (0,0,0)-(10,0,0).
    EXPECT_TRUE(IsPointNearSegment({10, 0, 0, 0}, {4, 2, 0, 0}, {-6, 2, 0, 0}, 4.01f, &d2));
    EXPECT_FLOAT_EQ(d2, 4.0f);
    // Before p0 and past p1.
    EXPECT_FALSE(IsPointNearSegment({10, 0, 0, 0}, {-3, 0, 0, 0}, {-13, 0, 0, 0}, 9.0f, &d2));
    // A squared distance of 9 against a limit of 9 is refused, so the test is strict, yet the
    // distance is written on a refusal too.
    EXPECT_FLOAT_EQ(d2, 9.0f);
    // The point is 2 past p1, so 4 is under 5. The distance output may be null.
    EXPECT_TRUE(IsPointNearSegment({10, 0, 0, 0}, {12, 0, 0, 0}, {2, 0, 0, 0}, 5.0f, nullptr));
    // A segment of no length measures from p0.
    EXPECT_FALSE(IsPointNearSegment({0, 0, 0, 0}, {0, 3, 0, 0}, {0, 3, 0, 0}, 9.0f, &d2));
    EXPECT_FLOAT_EQ(d2, 9.0f);
}

struct BoxCase {
    std::string name;
    HitSphere sphere;
    HitBox box;
    float depth;
    Vector4 contact;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class SphereAgainstBox : public testing::TestWithParam<BoxCase> {};

TEST_P(SphereAgainstBox, givesTheDepthAndTheContactPoint) {
    const BoxCase& c = GetParam();
    float depth = 0.0f;
    Vector4 contact;
    // A miss would leave nothing to compare, so the test stops here; a row in this table has to be
    // a hit.
    ASSERT_TRUE(IsHitOrientedBox(c.sphere, c.box, &depth, &contact));
    EXPECT_NEAR(depth, c.depth, 1e-4f);
    ExpectNear(contact, c.contact);
}

// With the centre outside, the depth is the radius minus the distance to the box: near the corner
// that is 1 - 0.70711 = 0.29289. The expected contact is the sphere centre moved by that distance
// along one box axis, here down y from 1.5 to 0.79289. With the centre inside, the depth is the
// whole radius and the contact is the centre moved by the radius towards the box centre, which can
// carry it past: (0.5, 0.2) is 0.53852 out, so it ends 0.46148 on the other side. With both
// centres equal there is no direction and the contact stays put.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, SphereAgainstBox,
    testing::Values(
        BoxCase{"nearACorner", {P(1.5f, 1.5f, 0), 1.0f}, kUnitBox, 0.29289f, P(1.5f, 0.79289f, 0)},
        BoxCase{"centreInside", {P(0.5f, 0.2f, 0), 1.0f}, kUnitBox, 1.0f, P(-0.42848f, -0.17139f, 0)},
        BoxCase{"centreAtTheBoxCentre", {P(0, 0, 0), 0.5f}, kUnitBox, 0.5f, P(0, 0, 0)},
        BoxCase{"outsideOnTheNegativeSide", {P(-1.5f, 0, 0), 1.0f}, kUnitBox, 0.5f, P(-1, 0, 0)},
        BoxCase{"outsideARotatedBox",
                {P(2, 2, 0), 1.0f},
                {{0, 0, kQuarter, 0}, P(0, 0, 0), {2.5f, 1, 1, 0}},
                1.0f - (std::sqrt(8.0f) - 2.5f),
                P(std::sqrt(0.5f) * 2.5f, std::sqrt(0.5f) * 2.5f, 0)},
        BoxCase{"aFlatBoxMeasuresOffItsPlane",
                {P(0.5f, 0, 0.3f), 0.5f},
                {{}, P(0, 0, 0), {1, 1, 0, 0}},
                0.2f,
                P(0.5f, 0, 0)}),
    [](const auto& param) { return param.param.name; });

TEST(IsHitOrientedBox, leavesTheOutputsAloneOnAMiss) {
    float depth = -7.0f;
    Vector4 contact{9, 9, 9, 9};
    // The nearest face is at x = 1, which is 1.5 from the centre and beyond the radius of 1.
    EXPECT_FALSE(IsHitOrientedBox({P(2.5f, 0, 0), 1.0f}, kUnitBox, &depth, &contact));
    EXPECT_EQ(depth, -7.0f);
    EXPECT_EQ(contact.x, 9.0f);
}

TEST(IsHitOrientedBox, doesNotReachAcrossAFlatBoxFromAfar) {
    float depth = 0.0f;
    Vector4 contact;
    // The box has no thickness on z, so the sphere is 3 from its plane with a radius of only 0.5.
    EXPECT_FALSE(IsHitOrientedBox({P(0.5f, 0, 3), 0.5f}, {{}, P(0, 0, 0), {1, 1, 0, 0}}, &depth, &contact));
}

TEST(IsHitFan, reachesTheCapsuleFromEitherEdgeTip) {
    // Fan at the origin facing +z (angle 0), length 10, opening 90 degrees: tips at (+-7.07, 0, 7.07).
    const HitSphere fan{P(0, 0, 0), 10.0f};
    float d2 = -1.0f;
    const HitCapsule nearRightTip{P(7.07f, 0, 17.0f), P(7.07f, 5, 17.0f), 0.5f};
    // The tip is at z = 7.071 and the capsule's axis at z = 17, so the distance is 9.929 and its
    // square 98.58. From the fan's origin the capsule is more than 18 away.
    EXPECT_TRUE(IsHitFan(fan, nearRightTip, 0.0f, kPi / 2, &d2));
    EXPECT_NEAR(d2, 98.58f, 0.05f);
    const HitCapsule nearLeftTip{P(-7.07f, 0, 17.0f), P(-7.07f, 5, 17.0f), 0.5f};
    EXPECT_TRUE(IsHitFan(fan, nearLeftTip, 0.0f, kPi / 2, &d2));
    EXPECT_NEAR(d2, 98.58f, 0.05f);
    const HitCapsule behind{P(0, 0, -20.0f), P(0, 5, -20.0f), 0.5f};
    EXPECT_FALSE(IsHitFan(fan, behind, 0.0f, kPi / 2, &d2));
    // The distance is taken from an edge tip even when the origin is closer: the origin is 20
    // away, a square of 400, but the expected value is about 783. It is written on a miss as well.
    EXPECT_NEAR(d2, 7.07f * 7.07f + 27.07f * 27.07f, 1.0f);
}

TEST(Vec3Normalize, scalesWAlikeAndLeavesAZeroVectorAlone) {
    // The length comes from x, y and z alone, sqrt(9 + 16) = 5, and then divides w too, 5 / 5 = 1.
    const Vector4 unit = Vec3Normalize({3.0f, 0.0f, 4.0f, 5.0f});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.z, 0.8f);
    EXPECT_FLOAT_EQ(unit.w, 1.0f);
    // Dividing by the zero length would spoil w; it keeps its 1.
    const Vector4 zero = Vec3Normalize({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(zero.w, 1.0f);
}

TEST(BoxProjectedRadius, sumsTheAbsoluteProjections) {
    const Vector4 axis{0, 1, 0, 0};
    // Each edge vector adds its absolute projection on the axis, 2 + 1 = 3. Without the absolute
    // values the two would partly cancel to 1. The third edge may be null; given, it adds 4.
    EXPECT_EQ(BoxProjectedRadius(axis, {0, -2, 5, 0}, {3, 1, 0, 0}, nullptr), 3.0f);
    const Vector4 e3{0, -4, 0, 9};
    EXPECT_EQ(BoxProjectedRadius(axis, {0, -2, 5, 0}, {3, 1, 0, 0}, &e3), 7.0f);
}

TEST(PlaneHelpers, measureExactlyInXY) {
    // This is twice the triangle's area, positive when the points run counter-clockwise; the z of
    // 5 plays no part.
    EXPECT_EQ(SignedArea2D(P(0, 0, 5), P(1, 0, 0), P(0, 1, 0)), 1.0f);
    EXPECT_EQ(SignedArea2D(P(0, 0, 0), P(0, 1, 0), P(1, 0, 0)), -1.0f);
    EXPECT_TRUE(IsSamePoint2D(P(1, 2, 3), P(1, 2, -3)));
    // 2.0000002f is the next float above 2, so the comparison has no tolerance.
    EXPECT_FALSE(IsSamePoint2D(P(1, 2, 3), P(1, 2.0000002f, 3)));
    // The point comes first and the segment may run either way. The ends belong to it; (6, 3) is
    // on the line but past the end, and (2, 1.5) is off the line.
    EXPECT_TRUE(IsPointOnSegment2D(P(2, 1, 0), P(4, 2, 0), P(0, 0, 0)));
    EXPECT_TRUE(IsPointOnSegment2D(P(4, 2, 0), P(0, 0, 0), P(4, 2, 0)));
    EXPECT_FALSE(IsPointOnSegment2D(P(6, 3, 0), P(0, 0, 0), P(4, 2, 0)));
    EXPECT_FALSE(IsPointOnSegment2D(P(2, 1.5f, 0), P(0, 0, 0), P(4, 2, 0)));
}

struct AngleCase {
    std::string name;
    // Computed while the value list is built, before the test body runs, so the body only compares
    // two numbers.
    float actual;
    float expected;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

class AngleOf : public testing::TestWithParam<AngleCase> {};

TEST_P(AngleOf, givesTheWorkedValue) {
    EXPECT_NEAR(GetParam().actual, GetParam().expected, 1e-5f);
}

// Yaw is 0 towards +z and grows towards +x. The vertical vector carries z = -0.0f because atan2(0,
// -0.0) is pi, while the expected yaw is 0. Differences wrap: pi minus -pi/2 is 3pi/2, which
// becomes -pi/2. Roll is 0 towards +y and negative towards +x, pitch is negative upwards, and
// GetAngle2D counts from 0 up to 2pi, so (3, -4) gives 2pi - 0.92730 = 5.35589.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, AngleOf,
    testing::Values(AngleCase{"yawBackwardsIsPi", GetYaw({0, 0, -1, 0}), kPi},
                    AngleCase{"yawToMinusXIsMinusHalfPi", GetYaw({-1, 0, 0, 0}), -kPi / 2},
                    AngleCase{"yawOfAVerticalVectorIsZero", GetYaw({0, 5, -0.0f, 0}), 0.0f},
                    AngleCase{"yawToAPoint", GetYawTo(P(1, 0, 1), P(2, 0, 2)), kQuarter},
                    AngleCase{"yawDiffWraps", GetYawDiff({0, 0, -1, 0}, -kPi / 2), -kPi / 2},
                    AngleCase{"yawDiffToAPoint", GetYawDiffTo(P(0, 0, 0), P(1, 0, 0), kPi), -kPi / 2},
                    AngleCase{"rollOfUpIsZero", GetRollDiff({0, 1, 0, 0}, 0.0f), 0.0f},
                    AngleCase{"rollTowardsPlusX", GetRollDiff({1, 0, 0, 0}, 0.0f), -kPi / 2},
                    AngleCase{"rollOfAZeroVectorIsMinusTheReference", GetRollDiff({0, 0, 3, 0}, 0.5f), -0.5f},
                    AngleCase{"rollDiffToAPoint", GetRollDiffTo(P(1, 1, 0), P(0, 2, 0), 0.0f), kQuarter},
                    AngleCase{"pitchLookingUpIsNegative", GetPitch({0, 1, 1, 0}), -kQuarter},
                    AngleCase{"pitchOfALevelVectorIsZero", GetPitch({1, 0, 0, 0}), 0.0f},
                    AngleCase{"pitchToAPointBelow", GetPitchTo(P(0, 5, 0), P(3, 1, 0)), 0.9272952f},
                    AngleCase{"angle2DDownIsThreeHalvesPi", GetAngle2D(0, -1), 3 * kPi / 2},
                    AngleCase{"angle2DOfThreeMinusFour", GetAngle2D(3, -4), 5.3558901f},
                    AngleCase{"angle2DUp", GetAngle2D(0, 2), kPi / 2},
                    AngleCase{"angle2DOfNothingIsZero", GetAngle2D(0, 0), 0.0f}),
    [](const auto& param) { return param.param.name; });

TEST(RotateVector, turnsAsTheElementaryMatricesWithZTheOtherWay) {
    const Vector4 v{1, 2, 3, 1};
    const float a = 0.6f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    Vector4 out;
    EXPECT_EQ(RotateVectorX(&out, v, a), &out);
    // The input w is 1 and the expected w is 0, so the result is a direction whatever came in.
    ExpectNear(out, {1, 2 * c - 3 * s, 2 * s + 3 * c, 0});
    RotateVectorY(&out, v, a);
    ExpectNear(out, {c + 3 * s, 2, 3 * c - s, 0});
    RotateVectorZ(&out, v, a);
    // The usual matrix would give c - 2s for x; here the sign of the angle is reversed about z
    // only.
    ExpectNear(out, {c + 2 * s, 2 * c - s, 3, 0});
}

TEST(Projections, mapClipPositionsOntoTheirScreens) {
    // Vectors are rows multiplied from the left, so m[2][3] feeds z into w and the third row holds
    // the translation.
    Matrix44 projection = kIdentityMatrix;
    projection.m[2][3] = 1.0f; // w = z
    projection.m[3][3] = 0.0f;
    // Clip (1, -1, 2, 2) divides to (0.5, -0.5), which the half sizes 960 and 540 turn into (480,
    // -270). Y is not flipped and z stays 2, undivided.
    const Vector4 centred = ProjectToScreenCentred({1, -1, 2, 0}, projection);
    ExpectNear(centred, {480.0f, -270.0f, 2.0f, 1.0f});

    Matrix44 local = kIdentityMatrix;
    local.m[3][0] = 1.0f;
    local.m[3][2] = 1.0f;
    Matrix44 parent = kIdentityMatrix;
    parent.m[3][1] = 1.0f;
    parent.m[3][2] = 1.0f; // translation (1, 1, 2): clip (1, 1, 2, 2)
    Vector4 out;
    // Reaches the same clip position through two matrices; local and parent must both apply, since
    // each holds part of the translation. The offset variant below differs only in the sign of x.
    EXPECT_FLOAT_EQ(ProjectToPortraitScreen(&out, local, parent, projection), 0.02f);
    ExpectNear(out, {100.0f, 60.0f, 0, 0});
    EXPECT_FLOAT_EQ(ProjectToPortraitOffset(&out, local, parent, projection), 0.02f);
    ExpectNear(out, {-100.0f, 60.0f, 0, 0});

    Matrix44 first = kIdentityMatrix;
    first.m[3][3] = 5.0f; // a w the second step ignores
    EXPECT_FLOAT_EQ(ProjectToPortraitScreenPoint(&out, {1, 1, 2, 0}, first, projection, false), 0.02f);
    ExpectNear(out, {100.0f, 60.0f, 0, 0});
    // The flag moves x from 100 to 80 and leaves y and the returned value as they were.
    EXPECT_FLOAT_EQ(ProjectToPortraitScreenPoint(&out, {1, 1, 2, 0}, first, projection, true), 0.02f);
    ExpectNear(out, {80.0f, 60.0f, 0, 0});
}

} // namespace
