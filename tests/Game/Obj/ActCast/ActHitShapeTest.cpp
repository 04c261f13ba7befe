/*
 * Checks a cast's hit shape on its own, without a stage or collision mesh. Setters fill an
 * ActHitShape and answer whether it counts as small, and an ActShapeCast then points at that shape
 * so radius, part count and part position can be asked through the cast. The shape's kind decides
 * which stored values mean anything, so several tests change the kind or use a getter of another
 * kind. The last test adds hit part records, which replace the sphere only where a record is in
 * use.
 */
#include "Game/Obj/ActCast/ActHitShape.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using valkor::test::PrintTo;

Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

void ExpectPoint(const Vector4& v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, 1.0f);
}

struct SmallCase {
    const char* name;
    // Returns the setter's own answer, so a row tests the rule itself and not a stored flag. The
    // lambdas capture nothing, which lets them convert to this plain pointer.
    bool (*setUp)(ActHitShape&);
    bool small;
};

// The limit of 3.0 is inclusive and measures something different for each kind. A sphere compares
// its radius, not its diameter. A capsule compares twice the radius plus the distance between its
// ends, so offsets of 0.6 and -0.6 give 2.0 + 1.2 = 3.2 and fail. A cylinder 9.0 high still passes
// when the last argument is 3.0, so its own height does not decide.
const SmallCase kSmallCases[] = {
    {"sphereOfThree", [](ActHitShape& s) { return SetHitSphere(s, 3.0f); }, true},
    {"sphereAboveThree", [](ActHitShape& s) { return SetHitSphere(s, 3.01f); }, false},
    {"capsuleOneApartJustFits",
     [](ActHitShape& s) {
         return SetHitCapsule(s, 1.0f, {0, 0.5f, 0, 0}, {0, -0.5f, 0, 0}, P(0, 0, 0));
     },
     true},
    // 2 x 1.0 + 0.6 <= 3.0: small by the rule.
    {"capsuleSixTenthsApart",
     [](ActHitShape& s) {
         return SetHitCapsule(s, 1.0f, {0, 0.3f, 0, 0}, {0, -0.3f, 0, 0}, P(0, 0, 0));
     },
     true},
    {"capsuleLongerOnZ",
     [](ActHitShape& s) {
         return SetHitCapsule(s, 1.0f, {0, 0, 0.6f, 0}, {0, 0, -0.6f, 0}, P(0, 0, 0));
     },
     false},
    {"cylinderOnATallCast", [](ActHitShape& s) { return SetHitCylinder(s, 2.0f, 1.0f, 6.3f, 4.0f); }, false},
    {"cylinderOnAShortCast", [](ActHitShape& s) { return SetHitCylinder(s, 2.0f, 9.0f, 1.0f, 3.0f); }, true},
    {"boxWithinThree",
     [](ActHitShape& s) {
         return SetHitBox(s, {1.0f, 2.0f, 0.5f, 0});
     },
     true},
    {"rotBoxTooWide",
     [](ActHitShape& s) {
         return SetHitRotBox(s, {3.5f, 1.0f, 1.0f, 0});
     },
     false},
};

class SmallShapeTest : public testing::TestWithParam<SmallCase> {};

TEST_P(SmallShapeTest, fitsInThreeUnitsByItsKindsRule) {
    ActHitShape shape;
    EXPECT_EQ(GetParam().setUp(shape), GetParam().small);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, SmallShapeTest, testing::ValuesIn(kSmallCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HitShape, aFreshShapeIsOneSphereAtTheRaisedMoveTarget) {
    ActHitShape shape;
    ActShapeCast cast;
    cast.shape = &shape;
    cast.height = 2.0f;
    cast.scale = {1.0f, 1.5f, 1.0f, 1.0f};
    cast.nextPos = P(1, 2, 3);
    EXPECT_EQ(shape.kind, HIT_SHAPE_SPHERE);
    EXPECT_FLOAT_EQ(GetHitRadius(cast, 0), 0.5f);
    EXPECT_EQ(CountHitParts(cast), 1);
    // The sphere sits half the scaled height above nextPos: 2 + 2.0 x 1.5 / 2 = 3.5.
    ExpectPoint(GetHitPartPos(cast, 0), 1, 3.5f, 3);
}

TEST(HitShape, capsuleEndsAreThePositionPlusTheOffsetsAndOffsetsChangeOnlyACapsule) {
    ActHitShape shape;
    SetHitCapsule(shape, 0.4f, {0, 1, 0, 0}, {0, -1, 0, 0}, P(5, 1, 0));
    ExpectPoint(*GetCapsuleEndA(shape), 5, 2, 0);
    ExpectPoint(*GetCapsuleEndB(shape), 5, 0, 0);
    SetCapsuleOffsetA(shape, {0, 3, 0, 0});
    // The radius lies in value[0] and offset A starts at value[1], so value[2] is the y of offset
    // A.
    EXPECT_FLOAT_EQ(shape.value[2], 3.0f);
    EXPECT_FLOAT_EQ(GetCapsuleEndA(shape)->y, 2.0f); // the world end waits for the next SetPos

    ActHitShape sphere;
    SetCapsuleOffsetA(sphere, {0, 3, 0, 0});
    SetCapsuleOffsetB(sphere, {0, 3, 0, 0});
    EXPECT_EQ(sphere.kind, HIT_SHAPE_SPHERE);
    // On a sphere the offset setters must write nothing, because the kinds share the value array
    // and value[0] is the sphere's radius.
    EXPECT_FLOAT_EQ(sphere.value[0], 0.5f);
    EXPECT_FLOAT_EQ(sphere.value[2], 0.0f);
    EXPECT_EQ(GetCapsuleEndA(sphere), nullptr);
    EXPECT_EQ(GetBoxExtents(sphere), nullptr);
}

TEST(HitShape, radiusByKind) {
    ActHitShape shape;
    ActShapeCast cast;
    cast.shape = &shape;
    SetHitBox(shape, {1.0f, 2.0f, 0.5f, 0});
    EXPECT_FLOAT_EQ(GetHitRadius(cast, 0), 2.0f);
    const Vector4& extents = *GetBoxExtents(shape);
    EXPECT_FLOAT_EQ(extents.x, 1.0f);
    EXPECT_FLOAT_EQ(extents.z, 0.5f);
    EXPECT_FLOAT_EQ(extents.w, 2.0f); // y again
    ExpectPoint(GetHitPartPos(cast, 0), 0, 0, 0);
    SetHitCylinder(shape, 1.5f, 4.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(GetHitRadius(cast, 0), 1.5f);
    EXPECT_FLOAT_EQ(GetCylinderHeight(shape), 4.0f);
    EXPECT_FLOAT_EQ(GetCylinderAngle(shape), 1.0f);
    // Only the kind changes here. The cylinder's numbers are still in the array, yet radius and
    // height answer 0 because the getters go by the kind.
    shape.kind = HIT_SHAPE_SWEPT;
    EXPECT_FLOAT_EQ(GetHitRadius(cast, 0), 0.0f);
    EXPECT_FLOAT_EQ(GetCylinderHeight(shape), 0.0f);
}

TEST(HitShape, aDescriptionKeepsTheBlocksOrderAndAnUnknownKindSetsNothing) {
    ActHitShape shape;
    bool small = true;
    // The description holds the height first, then 1.5, then the angle, whereas SetHitCylinder
    // takes the radius before the height. The height of 4.0 does not prevent a small result, since
    // the cast height passed is 1.0.
    EXPECT_TRUE(SetHitShape(shape, {HIT_SHAPE_CYLINDER, {4.0f, 1.5f, 2.0f}}, P(0, 0, 0), 1.0f, &small));
    EXPECT_FLOAT_EQ(GetCylinderHeight(shape), 4.0f);
    EXPECT_FLOAT_EQ(GetCylinderAngle(shape), 2.0f);
    EXPECT_FLOAT_EQ(shape.value[1], 1.5f);
    EXPECT_TRUE(small);

    // Radius, offset A, offset B. End A is 1 + 2 = 3 high, and 2 x 1.0 + 4.0 = 6.0 is over the
    // limit, so small turns false.
    EXPECT_TRUE(SetHitShape(shape, {HIT_SHAPE_CAPSULE, {1.0f, 0, 2, 0, 0, -2, 0}}, P(0, 1, 0), 1.0f, &small));
    ExpectPoint(shape.capsuleEndA, 0, 3, 0);
    EXPECT_FALSE(small);

    const ActHitShape before = shape;
    // A refused kind must leave the kind, the values and the caller's small flag as the capsule
    // left them.
    EXPECT_FALSE(SetHitShape(shape, {HIT_SHAPE_SWEPT, {9.0f}}, P(0, 0, 0), 1.0f, &small));
    EXPECT_FALSE(SetHitShape(shape, {-1, {9.0f}}, P(0, 0, 0), 1.0f, &small));
    EXPECT_EQ(shape.kind, before.kind);
    EXPECT_FLOAT_EQ(shape.value[0], before.value[0]);
    EXPECT_FALSE(small);
}

TEST(HitParts, onlyRecordsInUseCountPlaceAndSizeTheSphere) {
    ActHitShape shape;
    ActHitPart parts[kActHitPartCount];
    float scales[kActHitPartCount] = {};
    ActShapeCast cast;
    cast.shape = &shape;
    cast.hitParts = parts;
    cast.hitPartScale = scales;
    cast.useHitParts = true;
    // Record 3 has -1 where record 9 has a joint, so its scale of 0 is not applied and its radius
    // stays 0.25.
    parts[3] = {1, 1, 0, 2, -1, 0.0f, -1, 0.25f, P(1, 1, 1)};
    parts[9] = {1, 0, 0, 2, -1, 0.0f, 4, 0.5f, P(2, 2, 2)};
    scales[9] = 2.0f;
    parts[10].radius = 7.0f; // not in use

    EXPECT_EQ(CountHitParts(cast), 2);
    EXPECT_TRUE(IsHitPartValid(cast, 3));
    EXPECT_FALSE(IsHitPartValid(cast, 10));
    EXPECT_TRUE(IsHitPartValid(cast, 64)); // outside the records: the shape itself
    ExpectPoint(GetHitPartPos(cast, 9), 2, 2, 2);
    EXPECT_FLOAT_EQ(GetHitRadius(cast, 3), 0.25f);
    EXPECT_FLOAT_EQ(GetHitRadius(cast, 9), 1.0f); // scaled by its joint
    // A record not in use, like an index outside the records, falls back to the shape's own radius
    // of 0.5 and not to the record's 7.0.
    EXPECT_FLOAT_EQ(GetHitRadius(cast, 10), 0.5f);
    EXPECT_FLOAT_EQ(GetHitRadius(cast, -1), 0.5f);

    // A refused choice leaves the current part untouched, so -1 has to survive three refusals
    // before record 3 is accepted.
    std::int32_t current = -1;
    SetCurHitPart(parts, 64, current);
    SetCurHitPart(parts, 9, current); // in use but not selectable
    SetCurHitPart(parts, 10, current);
    EXPECT_EQ(current, -1);
    SetCurHitPart(parts, 3, current);
    EXPECT_EQ(current, 3);

    shape.kind = HIT_SHAPE_BOX;
    EXPECT_TRUE(IsHitPartValid(cast, 10)); // hit parts serve spheres only
}

} // namespace
