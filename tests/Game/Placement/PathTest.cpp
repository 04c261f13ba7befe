// Paths read in place from the stage file's path block: walking a cursor along segments, finding the
// nearest point, and blocks whose counts or offsets pass their bytes.

#include "Game/Placement/Path.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/StageFileWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using datakit::Bytes;
using datakit::PathPointDesc;

// Points along x, one per segment length given (the last point's own length is the last entry).
std::vector<PathPointDesc> Line(const std::vector<float>& lengths) {
    std::vector<PathPointDesc> points;
    float x = 0.0f;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        // The index doubles as the point's attribute, so a test that reads attribute 2 knows it
        // reached point 2.
        points.push_back({{x, 0.0f, 0.0f}, lengths[i], static_cast<std::int32_t>(i)});
        // Positions are the running sum of the lengths: {10, 20, 0} puts points at x = 0, 10 and
        // 30.
        x += lengths[i];
    }
    return points;
}

// The length stays at the descriptor's default, which leaves the writer to measure it from the
// positions.
PathPointDesc At(float x, float y, float z) {
    PathPointDesc point;
    point.pos = {x, y, z};
    return point;
}

// Holds the block next to the path that reads it. The path works on these bytes in place, so
// m_block must stay unchanged in size and alive while m_path is bound.
class PathBlock : public testing::Test {
protected:
    Bytes m_block;
    CPath m_path;

    void Bind(const std::vector<std::vector<PathPointDesc>>& paths) {
        m_block = datakit::PathBlock(paths);
        // A failed ASSERT in a helper returns from Bind alone; the calling test would go on with
        // an unbound path.
        ASSERT_TRUE(m_path.SetData(m_block.data(), m_block.size()));
    }
};

// One walk: the cursor's start (point, t), a signed distance and the cursor expected afterwards. t
// is the fraction of the segment that begins at the point, not a length.
struct MoveCase {
    const char* name;
    std::vector<float> lengths;
    std::int32_t point;
    float t;
    float distance;
    std::int32_t endPoint;
    float endT;
};

// In the leftover row, t 0.9 of a 10 long segment leaves 1 to walk; the other 2 of the 3 fall on
// the 20 long segment, giving t 0.1. Going back 4 from t 0.1 of 20 uses 2 there and 2 of the
// previous 10, giving 0.8. A zero length segment has no fraction to compute: the walk steps over
// it and drops the rest of the distance, ending at t 0 forwards and t 1 backwards.
const MoveCase kMoveCases[] = {
    {"withinTheSegment", {10, 20, 0}, 0, 0.2f, 3, 0, 0.5f},
    {"leftoverMeasuredOnTheNextSegment", {10, 20, 0}, 0, 0.9f, 3, 1, 0.1f},
    {"severalSegmentsInOneCall", {10, 10, 10, 0}, 0, 0.5f, 20, 2, 0.5f},
    {"theLastPointStaysAtZero", {10, 20, 0}, 2, 0.0f, 5, 2, 0.0f},
    {"pastTheEndStopsAtTheLastPoint", {10, 20, 0}, 0, 0.0f, 500, 2, 0.0f},
    {"backBeforePointZeroStaysAtZero", {10, 20, 0}, 0, 0.1f, -5, 0, 0.0f},
    {"backIntoThePreviousSegment", {10, 20, 0}, 1, 0.1f, -4, 0, 0.8f},
    {"aZeroSegmentIsPassedOverAndEndsTheCall", {0, 10, 0}, 0, 0.0f, 1, 1, 0.0f},
    {"aZeroSegmentIsPassedOverBackwards", {10, 0, 0}, 1, 0.0f, -1, 0, 1.0f},
    {"noDistanceKeepsTheCursor", {10, 20, 0}, 1, 0.3f, 0, 1, 0.3f},
};

class PathMove : public PathBlock, public testing::WithParamInterface<MoveCase> {};

TEST_P(PathMove, endsWhereTheWalkStops) {
    const MoveCase& row = GetParam();
    Bind({Line(row.lengths)});
    const PathCursor start{&m_path, 0, row.point, row.t};
    PathCursor end;
    m_path.Move(&end, start, row.distance);
    EXPECT_EQ(end.m_PathNo, 0);
    EXPECT_EQ(end.m_PointNo, row.endPoint);
    // The expected t comes from divisions by segment lengths, hence a tolerance and not equality.
    EXPECT_NEAR(end.m_T, row.endT, 1e-5f);
}

// The row name becomes part of the test name, so it must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PathMove, testing::ValuesIn(kMoveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PathBlock, aHundredThousandPointPathIsWalkedWholeBothWays) {
    Bind({Line(std::vector<float>(100000, 1.0f))});
    PathCursor end;
    // The distance is ten times the path's length. The last point has length 1 here as well, yet t
    // stays 0, so the walk ends by point index and not by finding a zero length.
    m_path.Move(&end, {&m_path, 0, 0, 0.0f}, 1.0e6f);
    EXPECT_EQ(end.m_PointNo, 99999);
    EXPECT_EQ(end.m_T, 0.0f);
    PathCursor back;
    m_path.Move(&back, {&m_path, 0, 99998, 0.5f}, -1.0e6f);
    EXPECT_EQ(back.m_PointNo, 0);
    EXPECT_EQ(back.m_T, 0.0f);
}

TEST_F(PathBlock, aCursorOffThePathIsLeftAlone) {
    Bind({Line({10, 0})});
    // The sevens mark the output: a Move that refuses its start cursor must leave them there.
    PathCursor out{nullptr, 7, 7, 0.7f};
    // Point 2 is one past the end of a two-point path, and the next call names path 1 of a block
    // that holds path 0 alone.
    m_path.Move(&out, {&m_path, 0, 2, 0.0f}, 1.0f);
    m_path.Move(&out, {&m_path, 1, 0, 0.0f}, 1.0f);
    EXPECT_EQ(out.m_PathNo, 7);
    EXPECT_EQ(out.m_T, 0.7f);
}

TEST_F(PathBlock, nearestPointsTakeTheFirstOnTies) {
    // Path 0's points 1 and 2 are both 1 from (5, 0, 1); path 1's point 0 is as near.
    Bind({{At(0, 0, 0), At(5, 0, 0), At(5, 0, 2)}, {At(5, 1, 1), At(9, 9, 9)}});
    float distance = 0.0f;
    EXPECT_EQ(m_path.FindNearestPoint({5, 0, 1, 1}, 0, &distance), 1);
    EXPECT_FLOAT_EQ(distance, 1.0f);
    EXPECT_EQ(m_path.FindNearestPoint({5, 0, 1, 1}, 1, nullptr), 0);
    EXPECT_EQ(m_path.FindNearestPoint({5, 0, 1, 1}, 2, nullptr), -1);

    PathCursor cursor{nullptr, 5, 5, 0.5f};
    ASSERT_TRUE(m_path.FindNearest(&cursor, {5, 0, 1, 1}));
    EXPECT_EQ(cursor.m_pPath, &m_path);
    EXPECT_EQ(cursor.m_PathNo, 0) << "equal distances: the lower path";
    EXPECT_EQ(cursor.m_PointNo, 1);
    EXPECT_EQ(cursor.m_T, 0.0f);
    // (9, 9, 9) is 1 away, so path 1 wins. The search held to path 0 below has to settle for point
    // 2, at squared distance 129 against 161 for point 1.
    ASSERT_TRUE(m_path.FindNearest(&cursor, {9, 8, 9, 1}));
    EXPECT_EQ(cursor.m_PathNo, 1);
    EXPECT_EQ(cursor.m_PointNo, 1);
    ASSERT_TRUE(m_path.FindNearestOnPath(&cursor, 0, {9, 8, 9, 1}));
    EXPECT_EQ(cursor.m_PointNo, 2);
    // The cursor is optional; the result still tells whether the path has a nearest point.
    EXPECT_TRUE(m_path.FindNearestOnPath(nullptr, 0, {0, 0, 0, 1}));
    EXPECT_FALSE(m_path.FindNearestOnPath(&cursor, 2, {0, 0, 0, 1}));
}

TEST_F(PathBlock, evaluateBlendsTowardTheNextPoint) {
    Bind({Line({10, 20, 0})});
    // Point 1 lies at x = 10 and point 2 at x = 30, so a quarter of the way is 15.
    const Vector4 mid = m_path.Evaluate({&m_path, 0, 1, 0.25f});
    EXPECT_FLOAT_EQ(mid.x, 15.0f);
    EXPECT_EQ(mid.w, 1.0f);
    // The last point has no next one to blend toward, so t is ignored and w turns 0 to tell the
    // caller the path has ended.
    const Vector4 end = m_path.Evaluate({&m_path, 0, 2, 0.5f});
    EXPECT_FLOAT_EQ(end.x, 30.0f);
    EXPECT_EQ(end.w, 0.0f) << "the end of the path";
    EXPECT_EQ(m_path.GetPointCount(0), 3);
    EXPECT_EQ(m_path.GetPointCount(1), -1);
    EXPECT_FLOAT_EQ(m_path.GetFirstPointPos(0).x, 0.0f);
    Vector4 pos{};
    EXPECT_TRUE(m_path.GetPointPos(0, 2, &pos));
    EXPECT_FALSE(m_path.GetPointPos(0, 3, &pos));
}

TEST_F(PathBlock, attributesAreReadThroughTheCurrentPath) {
    Bind({Line({10, 20, 0})});
    EXPECT_EQ(CPath::GetPointAttribute(0, 2), -1) << "nothing published";
    // The current path is a pointer shared by the whole process. It has to be cleared before
    // m_path is destroyed, or later tests would read through a dead object; the last ClearCurrent
    // here does that.
    CPath::SetCurrent(&m_path);
    EXPECT_EQ(CPath::GetPointAttribute(0, 2), 2);
    EXPECT_EQ(CPath::GetPointAttribute(0, 3), -1);
    CPath other;
    CPath::ClearCurrent(&other);
    EXPECT_EQ(CPath::GetCurrent(), &m_path) << "only the current path clears itself";
    CPath::ClearCurrent(&m_path);
    EXPECT_EQ(CPath::GetCurrent(), nullptr);
}

TEST_F(PathBlock, anUnboundPathAnswersNothing) {
    PathCursor cursor{nullptr, 3, 3, 0.5f};
    EXPECT_FALSE(m_path.IsValid());
    EXPECT_FALSE(m_path.FindNearest(&cursor, {}));
    EXPECT_FALSE(m_path.FindNearestOnPath(&cursor, 0, {}));
    EXPECT_EQ(m_path.GetPath(0), nullptr);
    EXPECT_EQ(m_path.GetPoints(0), nullptr);
    EXPECT_EQ(m_path.FindNearestPoint({}, 0, nullptr), -1);
    // The cursor names a path object that has no data yet, so the output keeps its 3.
    m_path.Move(&cursor, {&m_path, 0, 0, 0.0f}, 1.0f);
    EXPECT_EQ(cursor.m_PathNo, 3);
    Bind({Line({1, 0})});
    EXPECT_TRUE(m_path.IsValid());
    // Exit drops the binding while m_block still holds the bytes, so the null data pointer comes
    // from the path's own state.
    m_path.Exit();
    EXPECT_FALSE(m_path.IsValid());
    EXPECT_EQ(m_path.GetData(), nullptr);
}

// damage edits a well-formed block before it is bound. binds is the result expected from SetData,
// which can be true even when path 0 is rejected.
struct BadPathCase {
    const char* name;
    void (*damage)(Bytes& block);
    bool binds;
    std::int32_t presentPath0; // point count of path 0 (-1 absent)
};

// Copies bytes, so the offset needs no alignment. It does not check the range: the offset plus 4
// must lie inside the block.
void SetI32(Bytes& block, std::size_t offset, std::int32_t value) {
    std::memcpy(block.data() + offset, &value, 4);
}

// The path count is at byte 12, path 0's point count at 16 and its offset at 20. A bad path count
// or a cut head refuses the whole block; a bad entry hides that path alone.
const BadPathCase kBadPathCases[] = {
    {"pathCountPastTheBlock", [](Bytes& b) { SetI32(b, 12, 1000); }, false, -1},
    {"negativePathCount", [](Bytes& b) { SetI32(b, 12, -1); }, false, -1},
    {"pointsPastTheBlock", [](Bytes& b) { SetI32(b, 16, 1000); }, true, -1},
    {"negativePointCount", [](Bytes& b) { SetI32(b, 16, -3); }, true, -1},
    {"offsetPastTheBlock", [](Bytes& b) { SetI32(b, 20, 0x7FFFFFF0); }, true, -1},
    {"misalignedOffset", [](Bytes& b) { SetI32(b, 20, 49); }, true, -1},
    {"shortHead", [](Bytes& b) { b.resize(8); }, false, -1},
};

class BadPathBlock : public PathBlock, public testing::WithParamInterface<BadPathCase> {};

TEST_P(BadPathBlock, leavesTheBadPathOut) {
    m_block = datakit::PathBlock({Line({10, 0}), Line({5, 5, 0})});
    GetParam().damage(m_block);
    EXPECT_EQ(m_path.SetData(m_block.data(), m_block.size()), GetParam().binds);
    EXPECT_EQ(m_path.GetPointCount(0), GetParam().presentPath0);
    EXPECT_EQ(m_path.GetPointCount(1), GetParam().binds ? 3 : -1) << "the sound path stays";
    PathCursor cursor;
    // With path 0 left out the search still succeeds through path 1, and fails when nothing was
    // bound.
    EXPECT_EQ(m_path.FindNearest(&cursor, {}), GetParam().binds);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadPathBlock, testing::ValuesIn(kBadPathCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Must be declared before the resource blocks, so that it is destroyed after them.
struct MemoryTrackScope {
    MemoryTrackScope() { Vyxlib::InitMemoryTrack(); }
    ~MemoryTrackScope() { Vyxlib::ExitMemoryTrack(); }
};

TEST(PathStageFile, bindsThePathBlockOfTheBuiltStageFile) {
    MemoryTrackScope track;
    ResourceBlocks blocks(13722);
    ASSERT_TRUE(blocks.Ready());
    CPath path;
    EXPECT_FALSE(path.SetStageFile(13722)) << "not built";
    datakit::StageFileWriter writer;
    writer.AddEvent({});
    writer.SetPaths({Line({10, 0}), {At(0, 0, 0), At(3, 4, 0)}});
    blocks.BuildFile(writer.BuildFile());
    ASSERT_TRUE(path.SetStageFile(13722));
    EXPECT_EQ(path.GetPathNum(), 2);
    // The points (0, 0, 0) and (3, 4, 0) are 5 apart.
    EXPECT_FLOAT_EQ(path.GetPoint(1, 0)->length, 5.0f) << "the writer measures unset lengths";
    path.Exit();
    EXPECT_FALSE(path.IsValid());
}

TEST(PathStageFile, aStageFileWithoutPathsLeavesThePathUnbound) {
    MemoryTrackScope track;
    ResourceBlocks blocks(13722);
    datakit::StageFileWriter writer;
    // The event gives the stage file some content, so that paths are what it lacks.
    writer.AddEvent({});
    blocks.BuildFile(writer.BuildFile());
    CPath path;
    EXPECT_FALSE(path.SetStageFile(13722));
    EXPECT_FALSE(path.IsValid());
}

} // namespace
