/*
 * Runs segment and sphere queries against one hand-made mesh of separate floor pieces and compares
 * hit, point, normal and fraction with worked values. Segment rows repeat with and without the
 * grid and in both word widths, since neither may change an answer. A query threads its work
 * through the caller's links and has to return them reset to -1, which the tests check after hits
 * and misses. Attributes and ground kinds go through the same mask argument, and a value of -1
 * passes whatever the mask. The nudge tests compare floats exactly because a single last place is
 * what they measure.
 */
#include "Engine/Touch/PolyTouch.h"
#include "Source_Dx11/System/StrCrc.h"

#include "tests/Engine/Touch/TouchTestMesh.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

namespace {

using valkor::test::PrintTo;

using datakit::CollisionMesh;
using touchtest::BuiltMesh;
using touchtest::UpQuad;
using touchtest::V;

constexpr std::int32_t kMaskedAttribute = 3;

// Floor pieces side by side along x, one per case family:
//   part 0: x 0..10 at y 0 with a hole 4..6                      (attribute -1)
//   part 1: x 20..30 at y 0, then the same at y 2 listed after it
//   part 2: x 40..50 at y 0, material "masked"                   (attribute 3)
//   part 3: x 60..70 at y 0                                       (disabled by some rows)
//   part 4: an L at x 80..90 whose outline is split by a flagged word; a degenerate polygon at x 100..110
CollisionMesh QueryMesh() {
    CollisionMesh mesh;
    mesh.materials = {{"stone", 7}, {"masked", 8}};
    datakit::CollisionPolygon holed = UpQuad(mesh, 0, 0, 10, 10, 0);
    // UpQuad also appends its four vertices to the mesh; just its outline is taken, as a second
    // loop that cuts the hole.
    holed.loops.push_back(UpQuad(mesh, 4, 4, 6, 6, 0).loops[0]);
    datakit::CollisionPart part4;
    {
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const auto& [x, z] : std::initializer_list<std::pair<float, float>>{
                 {0, 10}, {10, 10}, {10, 5}, {5, 5}, {5, 0}, {0, 0}}) {
            mesh.vertices.push_back({80 + x, 0, z});
        }
        // The flag sits on the inner corner (85, 5), the one place where the outline turns the
        // other way.
        part4.objects.push_back(
            {0,
             {datakit::Polygon(
                 {base, base + 1, base + 2, (base + 3) | datakit::kCollisionFlag30, base + 4, base + 5})}});
        const auto line = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.vertices.push_back({100, 0, 0});
        mesh.vertices.push_back({105, 0, 0});
        mesh.vertices.push_back({110, 0, 0});
        // Three points on one line span no area and so define no plane; neither segments nor
        // spheres may hit this polygon.
        part4.objects.push_back({0, {datakit::Polygon({line, line + 1, line + 2})}});
    }
    mesh.parts = {
        {{{0, {holed}}}},
        {{{0, {UpQuad(mesh, 20, 0, 30, 10, 0)}}, {0, {UpQuad(mesh, 20, 0, 30, 10, 2)}}}},
        {{{1, {UpQuad(mesh, 40, 0, 50, 10, 0)}}}},
        {{{0, {UpQuad(mesh, 60, 0, 70, 10, 0)}}}},
        part4,
    };
    return mesh;
}

struct SegmentCase {
    const char* name;
    Vector4 start, end;
    // When false, y and t are not compared and stand at 0.
    bool hits;
    float y, t;
    std::uint32_t mask;
    bool disablePart3;
};

// t is the fraction of the segment travelled: from y 3 to -1 the floor comes at 3 / 4 = 0.75. From
// y 5 to -5 the upper quad comes at 0.3 and the lower at 0.5, so the nearer must win whatever the
// listing order. Faces count from their upper side alone, so the upward segment misses. At z 8 the
// hit area of the L ends at x 85, the line through its flagged corner, which is why x 88 misses
// although the outline reaches 90.
const SegmentCase kSegmentCases[] = {
    {"floorAtThePlaneFraction", V(2, 3, 2), V(2, -1, 2), true, 0, 0.75f, kTouchDefaultMask, false},
    {"reverseSegmentMisses", V(2, -1, 2), V(2, 3, 2), false, 0, 0, kTouchDefaultMask, false},
    {"nearerPolygonThoughListedSecond", V(25, 5, 5), V(25, -5, 5), true, 2, 0.3f, kTouchDefaultMask, false},
    {"disabledPartNeverHit", V(65, 1, 5), V(65, -1, 5), false, 0, 0, kTouchDefaultMask, true},
    {"enabledPartHitAgain", V(65, 1, 5), V(65, -1, 5), true, 0, 0.5f, kTouchDefaultMask, false},
    {"maskedAttributeNotHit", V(45, 1, 5), V(45, -1, 5), false, 0, 0, ~(1u << kMaskedAttribute), false},
    {"maskedAttributeHitWithItsBit", V(45, 1, 5), V(45, -1, 5), true, 0, 0.5f, 1u << kMaskedAttribute, false},
    {"attributeMinusOneAlwaysEligible", V(2, 1, 8), V(2, -1, 8), true, 0, 0.5f, 0, false},
    {"pointInTheHoleMisses", V(5, 1, 5), V(5, -1, 5), false, 0, 0, kTouchDefaultMask, false},
    {"splitOutlinePieceHits", V(82, 1, 8), V(82, -1, 8), true, 0, 0.5f, kTouchDefaultMask, false},
    {"splitOutlineNotchMisses", V(88, 1, 8), V(88, -1, 8), false, 0, 0, kTouchDefaultMask, false},
    // 0.01 and 0.03 past the piece's edge at x 85.
    {"withinTheEdgeTolerance", V(85.01f, 1, 8), V(85.01f, -1, 8), true, 0, 0.5f, kTouchDefaultMask, false},
    {"pastTheEdgeTolerance", V(85.03f, 1, 8), V(85.03f, -1, 8), false, 0, 0, kTouchDefaultMask, false},
    {"degeneratePolygonNeverHit", V(105, 1, 0), V(105, -1, 0), false, 0, 0, kTouchDefaultMask, false},
};

// Every row with and without the grid, in both word widths: the answers must agree.
class SegmentQuery : public testing::TestWithParam<std::tuple<SegmentCase, bool, bool>> {};

TEST_P(SegmentQuery, findsTheFirstHit) {
    const auto& [row, grid, wide] = GetParam();
    datakit::CollisionBlockOptions options;
    options.wideWords = wide;
    if (grid) {
        options.gridCell = 10.0f;
    }
    BuiltMesh built(QueryMesh(), options);
    ASSERT_TRUE(built.Ok());
    CPolyTouch& touch = built.Touch();
    touch.SetAttributeByName(kMaskedAttribute, "masked");
    if (row.disablePart3) {
        // Must precede the query; the mesh is built anew for each row, so the switch does not
        // carry over.
        touch.SetPartEnable(3, false);
    }
    TouchHit hit;
    ASSERT_EQ(touch.QuerySegment(built.Links(), &hit, row.start, row.end, row.mask), row.hits);
    // The bound is inclusive because there is one link more than there are polygons. A link left
    // set would leak into the next query that uses the same buffer.
    for (std::int32_t p = 0; p <= touch.GetPolygonCount(); ++p) {
        ASSERT_EQ(built.Links()[p].next, -1) << "link " << p << " left set";
    }
    if (row.hits) {
        EXPECT_NEAR(hit.point.y, row.y, 1e-5f);
        EXPECT_NEAR(hit.t, row.t, 1e-5f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        EXPECT_EQ(hit.normal.w, 0.0f);
    }
    // The mesh's own query (its links, under its lock) answers alike.
    EXPECT_EQ(touch.CheckSegmentTree(nullptr, row.start, row.end, row.mask), row.hits);
}

// 14 rows times two grid settings times two word widths: 56 tests, told apart by the suffixes
// below.
INSTANTIATE_TEST_SUITE_P(Rows, SegmentQuery,
                         testing::Combine(testing::ValuesIn(kSegmentCases), testing::Bool(), testing::Bool()),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) ? "_grid" : "_noGrid") +
                                    (std::get<2>(row.param) ? "_32" : "_16");
                         });

TEST(SegmentQuery, hitRecordCarriesTheMaterialIdAndAttribute) {
    BuiltMesh built(QueryMesh(), {true, 10.0f});
    ASSERT_TRUE(built.Ok());
    built.Touch().SetAttributeByName(kMaskedAttribute, "masked");
    TouchHit hit;
    ASSERT_TRUE(
        built.Touch().QuerySegment(built.Links(), &hit, V(45, 1, 5), V(45, -1, 5), kTouchDefaultMask));
    // The material's id from the mesh, not its position in the list, which is 1.
    EXPECT_EQ(hit.material, 8u);
    EXPECT_EQ(hit.attribute, kMaskedAttribute);
    EXPECT_FLOAT_EQ(hit.point.x, 45.0f);
}

class SphereQuery : public testing::Test {
protected:
    SphereQuery() : m_built(QueryMesh(), {true, 10.0f}) {}
    BuiltMesh m_built;
};

TEST_F(SphereQuery, aSphereOverAFaceTouchesItAtTheNudgedFootPoint) {
    ASSERT_TRUE(m_built.Ok());
    TouchHit hit;
    ASSERT_TRUE(m_built.Touch().QueryVolume(m_built.Links(), &hit, V(2, 0.5f, 2), 1.0f, kTouchDefaultMask));
    // The centre is 0.5 above the plane and the radius is 1, so t is (1 - 0.5) / 2 = 0.25: the
    // deeper the sphere reaches, the larger t gets.
    EXPECT_FLOAT_EQ(hit.t, 0.25f);
    EXPECT_FLOAT_EQ(hit.normal.y, 1.0f);
    EXPECT_FLOAT_EQ(hit.point.x, 2.0f);
    // The offset of -0.5 is pushed one unit in the last place of 0.5 further: just below the plane.
    EXPECT_EQ(hit.point.y, 0.5f - (0.5f + std::ldexp(1.0f, -24)));
    // 0.5 - (0.5 + 2^-24) leaves -2^-24, so the point lies strictly below the face instead of
    // exactly on it.
    EXPECT_LT(hit.point.y, 0.0f);
}

TEST_F(SphereQuery, aSpherePastAnEdgeTouchesTheEdgeWithItsFraction) {
    ASSERT_TRUE(m_built.Ok());
    TouchHit hit;
    ASSERT_TRUE(
        m_built.Touch().QueryVolume(m_built.Links(), &hit, V(50.5f, 0.3f, 5), 1.0f, kTouchDefaultMask));
    // The nearest point is on the edge at x 50, 0.5 across and 0.3 down from the centre, about
    // 0.583 away. The normal points from there to the centre, so it leans outward instead of
    // straight up.
    const float length = std::sqrt(0.5f * 0.5f + 0.3f * 0.3f);
    EXPECT_NEAR(hit.t, (1.0f - length) / 2.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, 0.5f / length, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 0.3f / length, 1e-5f);
    EXPECT_EQ(hit.material, 8u);
    for (std::int32_t p = 0; p <= m_built.Touch().GetPolygonCount(); ++p) {
        ASSERT_EQ(m_built.Links()[p].next, -1);
    }
}

TEST_F(SphereQuery, aSphereClearOfEveryPolygonTouchesNothing) {
    ASSERT_TRUE(m_built.Ok());
    // Too high by 0.5, too far past the edge at x 50, and centred right on the degenerate polygon:
    // three separate reasons to miss.
    EXPECT_FALSE(
        m_built.Touch().QueryVolume(m_built.Links(), nullptr, V(2, 1.5f, 2), 1.0f, kTouchDefaultMask));
    EXPECT_FALSE(
        m_built.Touch().QueryVolume(m_built.Links(), nullptr, V(52, 0.3f, 5), 1.0f, kTouchDefaultMask));
    EXPECT_FALSE(
        m_built.Touch().QueryVolume(m_built.Links(), nullptr, V(105, 0, 0), 1.0f, kTouchDefaultMask));
    EXPECT_TRUE(m_built.Touch().CheckVolumeTree(nullptr, V(2, 0.5f, 2), 1.0f, kTouchDefaultMask));
}

struct NudgeCase {
    const char* name;
    float base, offset, result;
};

// The step is the spacing of floats at the base, not at the offset: 2^-23 for 1.5. A base of 0
// uses 2^-126 instead, so 2^-125 becomes 1.5 * 2^-125. The step follows the offset's sign, and an
// offset of 0 gets none.
const NudgeCase kNudgeCases[] = {
    {"baseOneAndAHalfGrowsByTwoToMinus23", 1.5f, 0.25f, 1.75f + std::ldexp(1.0f, -23)},
    {"negativeOffsetGrowsAwayFromZero", 1.5f, -0.25f, 1.25f - std::ldexp(1.0f, -23)},
    {"baseZeroGrowsByTheSmallestNormal", 0.0f, std::ldexp(1.0f, -125), std::ldexp(1.5f, -125)},
    {"zeroOffsetStaysZero", 1.5f, 0.0f, 1.5f},
};

class Nudge : public testing::TestWithParam<NudgeCase> {};

TEST_P(Nudge, growsTheOffsetByTheBasesLastPlace) {
    const NudgeCase& row = GetParam();
    const Vector4 out =
        NudgeOffset({row.base, row.base, row.base, 1.0f}, {row.offset, 0.0f, -row.offset, 0.0f});
    EXPECT_EQ(out.x, row.result);
    EXPECT_EQ(out.y, row.base);
    // z carries the negated offset, so its result must mirror x around the base; for 1.5 and 0.25
    // that is 1.25 - 2^-23.
    EXPECT_EQ(out.z, row.base - (row.result - row.base));
}

INSTANTIATE_TEST_SUITE_P(Rows, Nudge, testing::ValuesIn(kNudgeCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace

namespace {

// Ground kinds ride on the polygons: the hit carries them and the filter admits kind k only by bit k.
TEST(GroundKindQuery, hitsCarryTheKindAndTheFilterReadsIt) {
    BuiltMesh built(QueryMesh(), {true, 10.0f});
    ASSERT_TRUE(built.Ok());
    CPolyTouch& touch = built.Touch();
    TouchHit hit;
    // No attribute is set in this test, so it stays -1 and passes any mask; the ground kind alone
    // decides what is hit.
    ASSERT_TRUE(touch.QuerySegment(built.Links(), &hit, V(45, 1, 5), V(45, -1, 5), 0u));
    EXPECT_EQ(hit.groundKind, -1) << "no kind given: every filter admits it";

    // The general value comes first; in the other order it would overwrite the kind given to
    // "masked".
    touch.SetAllGroundKinds(0);
    touch.SetGroundKindByHash(CalcStrCrc("masked"), 5);
    touch.SetGroundKindByHash(CalcStrCrc("absent"), 9); // no material of that name: nothing
    ASSERT_TRUE(touch.QuerySegment(built.Links(), &hit, V(45, 1, 5), V(45, -1, 5), kTouchDefaultMask));
    EXPECT_EQ(hit.groundKind, 5);
    // Clears bit 5 alone, the kind of this polygon, so the floor that was just hit is passed
    // through.
    EXPECT_FALSE(touch.QuerySegment(built.Links(), &hit, V(45, 1, 5), V(45, -1, 5), ~(1u << 5)));
    ASSERT_TRUE(touch.QuerySegment(built.Links(), &hit, V(65, 1, 5), V(65, -1, 5), 1u));
    EXPECT_EQ(hit.groundKind, 0);
    // Bit 0 is clear, which shuts out kind 0.
    EXPECT_FALSE(touch.QuerySegment(built.Links(), &hit, V(65, 1, 5), V(65, -1, 5), 0x7FFFFFFEu));
    // Numbers outside the polygons, one past the end and -1, read as no kind.
    EXPECT_EQ(touch.GetGroundKind(touch.GetPolygonCount()), -1);
    EXPECT_EQ(touch.GetGroundKind(-1), -1);
}

// One object switched off leaves its neighbours of the same part standing.
TEST(GroundKindQuery, anObjectSwitchedOffFindsNothing) {
    BuiltMesh built(QueryMesh(), {true, 10.0f});
    ASSERT_TRUE(built.Ok());
    CPolyTouch& touch = built.Touch();
    // Part 1 holds objects 1 (y 0) and 2 (y 2).
    touch.SetObjectEnable(2, false);
    TouchHit hit;
    // With the upper quad off, the segment goes on through y 2 and reaches the lower one at y 0.
    ASSERT_TRUE(touch.QuerySegment(built.Links(), &hit, V(25, 5, 5), V(25, -1, 5), kTouchDefaultMask));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    EXPECT_FALSE(touch.IsObjectEnable(2));
    EXPECT_TRUE(touch.IsObjectEnable(1));
    // If either number reached a real object, the hit at y 2 below could be lost.
    touch.SetObjectEnable(touch.GetObjectCount(), false); // past the objects: nothing
    touch.SetObjectEnable(-1, false);
    touch.SetObjectEnable(2, true);
    ASSERT_TRUE(touch.QuerySegment(built.Links(), &hit, V(25, 5, 5), V(25, -1, 5), kTouchDefaultMask));
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-5f);
}

} // namespace
