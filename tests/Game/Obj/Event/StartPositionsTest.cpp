// Start positions and stage winds: the party's offsets, the stage numbers that start at the origin,
// the retry record, the nearest start point of 14205 and the wind table.

#include "Game/Global/GameWork.h"
#include "Game/Scene/StartPositions.h"
#include "tests/Game/Obj/Event/EventFixture.h"

#include <cmath>
#include <cstring>

namespace {

using eventtest::Event;
using eventtest::EventFixture;

// These tests check where a party starts and which way the stage winds blow. The offset, the point
// search and the wind table are tested on plain values, the point search with a small binary image
// built in memory. The start base, the group start points and the wind collection read event
// records instead, which have to be written before SetUp loads them. Results come back through
// output parameters, so several tests fill these first to see whether a call leaves them alone.
TEST(StartOffset, partnersStandBehindTurnedThirtyDegrees) {
    const Vector4 base{10.0f, 1.0f, 5.0f, 1.0f};
    const Vector4 rot{0.0f, 0.0f, 0.0f, 1.0f};
    const Vector4 leader = OffsetStartPosition(base, rot, 0);
    EXPECT_EQ(leader.x, 10.0f);
    const Vector4 left = OffsetStartPosition(base, rot, 1);
    const Vector4 right = OffsetStartPosition(base, rot, 2);
    // With no yaw the party faces plus z. A partner stands 1.5 away, turned 30 degrees from
    // straight behind: 1.5 * sin 30 = 0.75 to the side and 1.5 * cos 30 = 1.299 back, which puts z
    // at about 3.701.
    EXPECT_NEAR(left.x, 10.0f - 0.75f, 1e-4f);
    EXPECT_NEAR(right.x, 10.0f + 0.75f, 1e-4f);
    EXPECT_NEAR(left.z, 5.0f - 1.5f * std::cos(0.5235988f), 1e-4f);
    EXPECT_NEAR(std::hypot(left.x - base.x, left.z - base.z), 1.5f, 1e-4f);
    EXPECT_EQ(left.y, 1.0f);
}

// A 14205 image: a u32, then {count, offset} per stage number, then the points.
struct PointFile {
    std::vector<std::uint8_t> bytes;
    // Points into bytes, so it holds only while this object keeps its buffer; a copy's ref would
    // still point at the source's buffer.
    StaticTableRef ref;
    explicit PointFile(const std::vector<std::vector<std::array<float, 4>>>& stages, std::uint32_t badOffset = 0) {
        // Grown and copied rather than inserted: GCC 12 at -O3 takes an insert into the empty vector for
        // an overflow (a false stringop-overflow).
        auto u32 = [&](std::uint32_t v) {
            const std::size_t end = bytes.size();
            bytes.resize(end + 4);
            std::memcpy(bytes.data() + end, &v, 4);
        };
        u32(static_cast<std::uint32_t>(stages.size()));
        // Offsets count from the start of the image, past the u32 and 8 bytes per stage. Two
        // stages put the first point at 4 + 16 = 20, and each point takes 16 bytes.
        std::uint32_t at = 4 + 8 * static_cast<std::uint32_t>(stages.size());
        for (const auto& s : stages) {
            u32(static_cast<std::uint32_t>(s.size()));
            // A nonzero badOffset replaces the offset of each stage, while the points themselves
            // are still written in their usual place.
            u32(badOffset != 0 ? badOffset : at);
            at += 16 * static_cast<std::uint32_t>(s.size());
        }
        for (const auto& s : stages) {
            for (const auto& p : s) {
                const auto* b = reinterpret_cast<const std::uint8_t*>(p.data());
                bytes.insert(bytes.end(), b, b + 16);
            }
        }
        // Set last, because growing bytes can move the buffer. The table pointer skips the leading
        // u32 and lands on the first {count, offset} pair.
        ref = {bytes.data(), bytes.size(), static_cast<std::uint32_t>(stages.size()), bytes.data() + 4};
    }
};

TEST(StartPoints, theNearestOfTheStagesPointsWins) {
    // Stage 0 is empty and stage 1 has three points. From the origin they lie 10, about 3.16 and 9
    // away, so the second wins, and its fourth float becomes the yaw.
    const PointFile file({{}, {{{0, 0, 10, 0.5f}}, {{3, 0, 1, 1.5f}}, {{-9, 0, 0, 2.5f}}}});
    Vector4 pos{7, 7, 7, 7};
    Vector4 rot;
    EXPECT_FALSE(FindNearestStartPoint(file.ref, 0, {}, &pos, &rot)) << "a stage without points";
    // A failed search must leave the position as the caller set it.
    EXPECT_EQ(pos.x, 7.0f);
    ASSERT_TRUE(FindNearestStartPoint(file.ref, 1, Vector4{0, 0, 0, 1}, &pos, &rot));
    EXPECT_EQ(pos.x, 3.0f);
    EXPECT_EQ(rot.y, 1.5f);
    EXPECT_FALSE(FindNearestStartPoint(file.ref, 2, {}, &pos, &rot)) << "past the table";
    // The offset 4000 lies far behind the end of this small image, so the search has to refuse it
    // before reading a point.
    const PointFile bad({{{{0, 0, 0, 0}}}}, 4000);
    EXPECT_FALSE(FindNearestStartPoint(bad.ref, 0, {}, &pos, &rot));
}

using Start = EventFixture;

TEST_F(Start, theBaseComesFromTheStartAreaTheRetryRecordOrTheOrigin) {
    datakit::EventPlacement start = Event(0, 0, 4.0f, 5.0f);
    start.groupId = 0;
    start.head.rot = {0.0f, 0.7f, 0.0f};
    m_writer.AddEvent(3, 0, start);
    datakit::EventPlacement retry = Event(2, 0, -8.0f, -9.0f);
    m_writer.AddEvent(3, 0, retry);
    SetUp();
    const StaticTableRef none{};
    Vector4 pos;
    Vector4 rot{0.0f, 2.0f, 0.0f, 1.0f};
    GetStartBase(m_ctrl, none, StartQuery{10, false}, &pos, &rot);
    EXPECT_EQ(pos.x, 4.0f);
    EXPECT_EQ(rot.y, 0.7f);
    GetStartBase(m_ctrl, none, StartQuery{10, true}, &pos, &rot);
    EXPECT_EQ(pos.x, -8.0f);
    // For these numbers the position becomes the origin even though a start area exists. The yaw
    // is set again before each call because the earlier calls may have overwritten it.
    for (const std::int32_t n : {27, 50, 72, 73}) {
        rot.y = 2.0f;
        GetStartBase(m_ctrl, none, StartQuery{n, false}, &pos, &rot);
        EXPECT_EQ(pos.x, 0.0f) << n;
        EXPECT_EQ(rot.y, 2.0f) << "the caller's rotation stays";
    }
    // 51 uses the start area again, so 50 is a single exception and not the beginning of a range.
    GetStartBase(m_ctrl, none, StartQuery{51, false}, &pos, &rot);
    EXPECT_EQ(pos.x, 4.0f);
}

TEST_F(Start, aGroupStartPointIsFoundByItsValue) {
    datakit::EventPlacement a = Event(3, 0, 1.0f, 0.0f);
    a.values[0] = 4;
    datakit::EventPlacement b = Event(3, 0, 2.0f, 0.0f);
    b.values[0] = 6;
    m_writer.AddEvent(3, 0, a);
    m_writer.AddEvent(3, 0, b);
    SetUp();
    Vector4 pos;
    Vector4 rot;
    ASSERT_TRUE(FindGroupStartPoint(m_ctrl, 6, &pos, &rot));
    EXPECT_EQ(pos.x, 2.0f);
    // A missing value still returns true with the first point, so the result alone does not tell a
    // match from the fallback.
    ASSERT_TRUE(FindGroupStartPoint(m_ctrl, 9, &pos, &rot));
    EXPECT_EQ(pos.x, 1.0f) << "no match: the first";
}

TEST(Wind, theTableHoldsItsRows) {
    const auto& t = WindTable();
    EXPECT_EQ(t[0][6], 30.0f);
    EXPECT_EQ(t[4][6], 90.0f);
    EXPECT_EQ(t[8][6], 8.0f);
    EXPECT_EQ(t[7][2], 25.0f);
    EXPECT_EQ(t[13][5], 2.0f);
    EXPECT_EQ(t[29][2], 5.0f);
    // Columns 0 and 3 are the same in each row, which would show a row that has slipped by a
    // column.
    for (const WindRow& row : t) {
        EXPECT_EQ(row[0], 0.0f);
        EXPECT_EQ(row[3], 1.0f);
    }
}

TEST_F(Start, windsBlowTowardsTheirTargets) {
    datakit::EventPlacement any = Event(11, 0, -5.0f, 0.0f);
    any.groupId = -1; // 65535: the first target
    any.values[0] = 4;
    any.head.scale = {2.0f, 6.0f, 3.0f};
    datakit::EventPlacement paired = Event(11, 0, 5.0f, 0.0f);
    paired.groupId = 2;
    datakit::EventPlacement outside = Event(11, 0, 0.0f, 0.0f);
    // Rows run from 0 to 29, so 30 is one past the end. This wind is dropped with a log line,
    // leaving two of the three.
    outside.values[0] = 30;
    datakit::EventPlacement first = Event(12, 0, 0.0f, 20.0f);
    first.groupId = 7;
    datakit::EventPlacement second = Event(12, 0, 0.0f, -20.0f);
    second.groupId = 2;
    for (const auto& e : {any, paired, outside, first, second}) {
        m_writer.AddEvent(3, 0, e);
    }
    SetUp();
    StageWind winds[4];
    ASSERT_EQ(CollectStageWinds(m_ctrl, winds, 4), 2);
    // Group -1 takes the first target in record order, the one at z 20, although its group is 7.
    // The other wind looks for its own group 2 and finds z -20.
    EXPECT_EQ(winds[0].target.z, 20.0f);
    // The radius is the 6 of the scale {2, 6, 3}, and row[6] is the 90 of row 4, chosen by the
    // wind's first value.
    EXPECT_EQ(winds[0].radius, 6.0f);
    EXPECT_EQ(winds[0].row[6], 90.0f);
    EXPECT_EQ(winds[1].target.z, -20.0f);
    EXPECT_TRUE(Logged("wind row 30 is outside"));
    const PhysicsForceParam force = WindForce(winds[0]);
    // The force starts at the wind's own position, not at its target.
    EXPECT_EQ(force.m_start.x, -5.0f);
    EXPECT_EQ(force.m_radius, 6.0f);
    EXPECT_EQ(force.m_strength, 5.0f);
}

} // namespace
