/*
 * Sends vertical segments through a checker that can hold three mesh sources, obstacle boxes and a
 * virtual field, and looks at which of them answers. The table-driven test puts the same floor
 * height in each bound source, so that only the ranking decides; the later tests use different
 * heights, so that distance decides. The checker borrows its meshes, field and work links by
 * pointer, so each test keeps them alive beside it and sets the work before asking. The switch
 * that drops source 2 is static and outlives a checker.
 */
#include "Engine/Touch/ChkPolyTch.h"

#include "Engine/Touch/VirtualFieldTouch.h"
#include "tests/Engine/Touch/TouchTestMesh.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using valkor::test::PrintTo;

using touchtest::BuiltMesh;
using touchtest::V;

// A floor quad over x, z -10..10 at height y.
datakit::CollisionMesh Floor(float y) {
    // UpQuad is given the mesh itself, so the mesh has to exist before its part list is put
    // together.
    datakit::CollisionMesh mesh;
    mesh.materials = {{"stone", 1}};
    mesh.parts = {{{{0, {touchtest::UpQuad(mesh, -10, -10, 10, 10, y)}}}}};
    return mesh;
}

// A box whose top face lies at y 0 under the origin.
TouchBoxWords BoxBelowOrigin() {
    // The base lies at y -1 and the height is 1, which puts the top at 0, level with Floor(0). The
    // box of height 2 based at 0 in the last test has its top at 2 in the same way.
    return {{0, -1, 0}, {0, 0, 0}, 1, 4, 4, 0, 5};
}

struct PrecedenceCase {
    const char* name;
    bool source1, source2, source3, obstacles, useSource3, dropSource2;
    std::int32_t kind; // -1: no hit
};

// Every source holds the same floor, so each hit lies at the same distance.
const PrecedenceCase kPrecedenceCases[] = {
    {"source2OverSource1", true, true, false, false, false, false, CChkPolyTch::kHitSource2},
    {"source2OverSource3", true, true, true, false, true, false, CChkPolyTch::kHitSource2},
    {"source3OverObstacles", true, false, true, true, true, false, CChkPolyTch::kHitSource3},
    {"obstaclesOverSource1", true, false, false, true, false, false, CChkPolyTch::kHitObstacle},
    {"source3OnlyWhenAskedFor", true, false, true, false, false, false, CChkPolyTch::kHitSource1},
    {"source1Alone", true, false, false, false, false, false, CChkPolyTch::kHitSource1},
    {"playWorkSwitchDropsSource2", true, true, false, false, false, true, CChkPolyTch::kHitSource1},
    {"nothingBound", false, false, false, false, false, false, -1},
};

class CheckLinePrecedence : public testing::TestWithParam<PrecedenceCase> {
protected:
    // The switch is shared by all checkers, so it is unbound after each row, also when an
    // assertion ends the row early; otherwise later rows would lose source 2.
    ~CheckLinePrecedence() override { CChkPolyTch::BindSource2Switch(nullptr); }
};

TEST_P(CheckLinePrecedence, equalDistancesGoToTheRankedSource) {
    const PrecedenceCase& row = GetParam();
    BuiltMesh meshes[3] = {BuiltMesh(Floor(0), {}), BuiltMesh(Floor(0), {}), BuiltMesh(Floor(0), {})};
    CVirtualFieldTouch field;
    ASSERT_EQ(field.AddTouchObject(BoxBelowOrigin()), 0);
    // Scratch links for the mesh queries; a checker without them finds nothing in its sources.
    std::vector<TouchLink> work(8, TouchLink{-1, 0.0f});
    CChkPolyTch checker;
    checker.SetWork(work.data());
    if (row.source1) {
        checker.SetData1(&meshes[0].Touch());
    }
    if (row.source2) {
        checker.SetData2(&meshes[1].Touch());
    }
    if (row.source3) {
        checker.SetData3(&meshes[2].Touch());
    }
    if (row.obstacles) {
        checker.UseObstacles(&field);
    }
    if (row.dropSource2) {
        // Source 2 stays bound here; the switch alone takes it out, and source 1 answers.
        CChkPolyTch::BindSource2Switch([] { return true; });
    }
    TouchHit hit;
    // Starts at -1, the value expected for a miss, so a kind written without a hit would show.
    std::int32_t kind = -1;
    EXPECT_EQ(checker.CheckLine(V(0, 1, 0), V(0, -1, 0), &hit, kTouchDefaultMask, row.useSource3, &kind),
              row.kind >= 0);
    EXPECT_EQ(kind, row.kind);
    // The hit record and the kind are both optional: with null for each the answer must be the
    // same.
    EXPECT_EQ(checker.CheckLine(V(0, 1, 0), V(0, -1, 0), nullptr, kTouchDefaultMask, row.useSource3, nullptr),
              row.kind >= 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, CheckLinePrecedence, testing::ValuesIn(kPrecedenceCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CheckLine, theNearerHitWinsWhateverTheRank) {
    BuiltMesh low(Floor(0), {}), high(Floor(1), {});
    std::vector<TouchLink> work(8, TouchLink{-1, 0.0f});
    CChkPolyTch checker;
    checker.SetWork(work.data());
    // The lower-ranked source gets the nearer floor: from y 3 the segment meets y 1 before y 0,
    // although source 2 would win a tie.
    checker.SetData1(&high.Touch());
    checker.SetData2(&low.Touch());
    TouchHit hit;
    std::int32_t kind = -1;
    ASSERT_TRUE(checker.CheckLine(V(0, 3, 0), V(0, -3, 0), &hit, kTouchDefaultMask, false, &kind));
    EXPECT_EQ(kind, CChkPolyTch::kHitSource1);
    EXPECT_FLOAT_EQ(hit.point.y, 1.0f);
    // Source 1 is left out of this query, so the floor at 0 is found behind the one at 1.
    EXPECT_TRUE(checker.CheckLine23(V(0, 3, 0), V(0, -3, 0), &hit, kTouchDefaultMask));
    EXPECT_FLOAT_EQ(hit.point.y, 0.0f);
    EXPECT_TRUE(checker.CheckLine1(V(0, 3, 0), V(0, -3, 0), &hit, kTouchDefaultMask));
    // Source 3 was never set, and an unset source is a miss.
    EXPECT_FALSE(checker.CheckLine3(V(0, 3, 0), V(0, -3, 0), &hit, kTouchDefaultMask));
    // Without work the sources find nothing.
    checker.SetWork(nullptr);
    EXPECT_FALSE(checker.CheckLine(V(0, 3, 0), V(0, -3, 0), &hit, kTouchDefaultMask, false, &kind));
}

TEST(CheckLine, theVirtualFieldReplacesTheSources) {
    // At y 3 this floor would be met first from y 5. The hit at y 0 therefore shows that the mesh
    // was not asked.
    BuiltMesh floor(Floor(3), {});
    std::vector<TouchLink> work(8, TouchLink{-1, 0.0f});
    CVirtualFieldTouch field;
    CChkPolyTch checker;
    checker.SetWork(work.data());
    checker.SetData1(&floor.Touch());
    checker.UseVirtualField(&field);
    TouchHit hit;
    std::int32_t kind = -1;
    ASSERT_TRUE(checker.CheckLine(V(0, 5, 0), V(0, -5, 0), &hit, kTouchDefaultMask, false, &kind));
    EXPECT_EQ(kind, CChkPolyTch::kHitObstacle);
    EXPECT_FLOAT_EQ(hit.point.y, 0.0f);
    // The field's own floor has no mesh material, and all bits set marks that.
    EXPECT_EQ(hit.material, 0xFFFFFFFFu);
    // The single-source queries go silent too, although source 1 is still bound.
    EXPECT_FALSE(checker.CheckLine1(V(0, 5, 0), V(0, -5, 0), &hit, kTouchDefaultMask));
    EXPECT_FALSE(checker.CheckLine23(V(0, 5, 0), V(0, -5, 0), &hit, kTouchDefaultMask));
    // A box standing on the floor is met first.
    ASSERT_EQ(field.AddTouchObject({{0, 0, 0}, {0, 0, 0}, 2, 4, 4, 0, 5}), 0);
    // One field serves as both virtual floor and obstacle set; the box top at 2 is nearer to the
    // start than the floor at 0.
    checker.UseObstacles(&field);
    ASSERT_TRUE(checker.CheckLine(V(0, 5, 0), V(0, -5, 0), &hit, kTouchDefaultMask, false, &kind));
    EXPECT_FLOAT_EQ(hit.point.y, 2.0f);
}

} // namespace
