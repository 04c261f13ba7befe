// The story touch set on files written with the data kit: which file a field number reads, what Create
// refuses and keeps, and the sphere sweep on a floor with a wall and a low ceiling (straight, head-on, at
// an angle, under the ceiling), then the sample's field 0 set.
#include "Adv/Obj/AdvTouchManager.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/ResourceBlocks.h"
#include "tools/datakit/CollisionBlockWriter.h"
#include "tools/datakit/TouchTableWriter.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using datakit::Bytes;
using datakit::CollisionMesh;

// The one file the fixture and the bad-file test load. Create(0) asks for it, while Create(1) asks
// for 14016 and so meets a file that was not loaded.
constexpr FileId kField0Touch = 14015;

// Appends the corners to the mesh and returns one polygon over them. The base is read before the
// pushes, so a second quad on the same mesh, like the ceiling after the wall, gets indices 4 to 7.
// The order of the corners sets the facing: the normal is (c1 - c0) x (c2 - c0), which for the
// room's floor is (0, 0, 20) x (20, 0, 0), pointing up.
datakit::CollisionObject Quad(CollisionMesh& mesh, const float (&corners)[4][3]) {
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const auto& c : corners) {
        mesh.vertices.push_back({c[0], c[1], c[2]});
    }
    return {0, {datakit::Polygon({base, base + 1, base + 2, base + 3})}};
}

// Floor: y 0 over x, z -10..10, facing up. Wall mesh: a wall at x 5 facing -x, and a ceiling at y 0.3
// over x -10..-5 facing down.
Bytes RoomFile() {
    CollisionMesh floor;
    floor.materials = {{"g_stone", 1}};
    floor.parts = {{{Quad(floor, {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}})}}};
    CollisionMesh wall;
    wall.materials = {{"w_stone", 2}};
    wall.parts = {{{Quad(wall, {{5, 0, -10}, {5, 0, 10}, {5, 3, 10}, {5, 3, -10}}),
                    Quad(wall, {{-10, 0.3f, -10}, {-5, 0.3f, -10}, {-5, 0.3f, 10}, {-10, 0.3f, 10}})}}};
    // Create goes by these names: touch_yuka carries the floor and touch_kabe the walls, with the
    // ceiling in the wall mesh. A table with neither name is refused, as NoFloorOrWallFile shows.
    return datakit::TouchTableFile({{"touch_yuka", datakit::CollisionBlock(floor, {true, 10.0f})},
                                    {"touch_kabe", datakit::CollisionBlock(wall, {true, 10.0f})}});
}

Vector4 P(float x, float y, float z) {
    return {x, y, z, 0.0f};
}

// Pairs the tracker's start and end by scope, so a failed ASSERT that leaves a test early still
// ends the tracking.
struct MemoryTrackScope {
    MemoryTrackScope() { Vyxlib::InitMemoryTrack(); }
    ~MemoryTrackScope() { Vyxlib::ExitMemoryTrack(); }
};

class AdvTouchManagerTest : public testing::Test {
protected:
    // The manager's set is static and would outlive the test. This body runs before the members
    // are destroyed, so Exit drops the set while the blocks and the memory tracking still exist.
    ~AdvTouchManagerTest() override { CAdvTouchManager::Exit(); }
    // A failed ASSERT leaves only this function, not the test that called it; the tests therefore
    // assert Create themselves afterwards.
    void Build(const Bytes& bytes) {
        ASSERT_TRUE(m_blocks.Ready());
        m_blocks.BuildFile(bytes);
    }
    // Declared before the blocks so that tracking starts before they are made and ends after they
    // are gone.
    MemoryTrackScope m_track;
    ResourceBlocks m_blocks{kField0Touch};
};

// The cases sit on both sides of each break: 0 to 39 add 14015, 40 to 82 add 14785 (82 gives
// 14867), and from 83 on the sum is 13972 plus the number (100 gives 14072).
TEST(AdvTouchFile, eachRangeOfFieldNumbersHasItsOwnBase) {
    const std::pair<std::int32_t, FileId> cases[] = {
        {0, 14015}, {39, 14054}, {40, 14825}, {82, 14867}, {83, 14055}, {100, 14072}};
    for (const auto& [field, file] : cases) {
        EXPECT_EQ(CAdvTouchManager::GetTouchFileId(field), file) << "field " << field;
    }
}

TEST_F(AdvTouchManagerTest, createNeedsTheLoadedFileAndANewFieldAndKeepsThePreviousSet) {
    EXPECT_FALSE(CAdvTouchManager::Create(0)) << "not loaded";
    EXPECT_EQ(CAdvTouchManager::GetFieldNo(), -1);
    Build(RoomFile());
    ASSERT_TRUE(CAdvTouchManager::Create(0));
    EXPECT_EQ(CAdvTouchManager::GetFieldNo(), 0);
    EXPECT_FALSE(CAdvTouchManager::Create(0)) << "already current";
    EXPECT_FALSE(CAdvTouchManager::Create(1)) << "file 14016 is not loaded";
    EXPECT_EQ(CAdvTouchManager::GetFieldNo(), 0);
    Vector4 out;
    // The target comes before the start: the sphere goes from x 0 toward x 8 and stops its radius
    // of 0.5 short of the wall at x 5. The contact pointer may be null.
    CAdvTouchManager::SweepMove(&out, P(8, 0, 0), P(0, 0, 0), 0.5f, nullptr);
    EXPECT_NEAR(out.x, 4.5f, 1e-3f) << "the kept set still stops the sphere at its wall";

    CAdvTouchManager::Exit();
    EXPECT_EQ(CAdvTouchManager::GetFieldNo(), -1);
    // A marker no sweep here would produce, so an untouched output can be told from a written one.
    out = P(-1, -1, -1);
    CAdvTouchManager::SweepMove(&out, P(8, 0, 0), P(0, 0, 0), 0.5f, nullptr);
    EXPECT_EQ(out.x, -1.0f) << "nothing to sweep against after Exit";
    EXPECT_TRUE(CAdvTouchManager::Create(0)) << "the same field loads again after Exit";
}

Bytes CutFloorFile() {
    CollisionMesh floor;
    floor.materials = {{"g_stone", 1}};
    floor.parts = {{{Quad(floor, {{-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}})}}};
    Bytes block = datakit::CollisionBlock(floor, {true, 10.0f});
    // Only the floor's block is cut, before the table is built round it. The table itself stays
    // whole, so the file gets past the loader and it is Create that has to notice the short block.
    block.resize(block.size() / 2);
    return datakit::TouchTableFile({{"touch_yuka", block}});
}

Bytes CutFile() {
    Bytes bytes = RoomFile();
    // Here the finished file is cut, so the loader already turns it down and Create finds nothing
    // loaded, about which it writes no line.
    bytes.resize(bytes.size() / 2);
    return bytes;
}

Bytes NoFloorOrWallFile() {
    return datakit::TouchTableFile({{"touch_water", Bytes(64, 0)}});
}

TEST(AdvTouchBadFile, isRefusedWithOneLineAndNothingReadPast) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::size_t lines; // written by Create
    };
    const Case cases[] = {
        {"the floor's block cut in half", CutFloorFile(), 1},
        {"no floor or wall in the table", NoFloorOrWallFile(), 1},
        {"the whole file cut: the loader refused it already", CutFile(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tracking and blocks are made anew for each case, in the fixture's order, so one bad file
        // leaves nothing behind for the next.
        const MemoryTrackScope track;
        const ResourceBlocks blocks{kField0Touch};
        ASSERT_TRUE(blocks.Ready());
        blocks.BuildFile(c.bytes);
        std::vector<std::string> lines;
        // Installed after BuildFile, so lines the loader writes about a cut file are not counted,
        // only those from Create.
        const platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_FALSE(CAdvTouchManager::Create(0));
        EXPECT_EQ(CAdvTouchManager::GetFieldNo(), -1);
        EXPECT_EQ(lines.size(), c.lines);
    }
}

TEST_F(AdvTouchManagerTest, aMotionUnderAThousandthWritesNothing) {
    Build(RoomFile());
    ASSERT_TRUE(CAdvTouchManager::Create(0));
    Vector4 out = P(-1, -1, -1);
    TouchHit contact;
    contact.t = 7.0f;
    // The motion is 0.0005 long. Below the limit even the contact keeps its old t of 7, unlike a
    // longer sweep without a hit, which clears the record.
    CAdvTouchManager::SweepMove(&out, P(1.0005f, 0, 1), P(1, 0, 1), 0.5f, &contact);
    EXPECT_EQ(out.x, -1.0f);
    EXPECT_EQ(out.y, -1.0f);
    EXPECT_EQ(contact.t, 7.0f);
}

struct SweepCase {
    const char* what;
    Vector4 start;
    Vector4 target;
    Vector4 expected;
    float normalX; // contact normal; 0 with normalY 0: no contact
    float normalY;
};

// At an angle the motion is 10 long along (0.6, 0.8). After 7.5 the centre is at (4.5, 0, 6); the
// 2.5 left, times 0.4, adds 1 along the wall and gives z 7. Under the ceiling the sphere ends at y
// -0.075, which is 0.375 below the ceiling at 0.3, three quarters of its radius.
TEST_F(AdvTouchManagerTest, theSphereMovesSlidesAndSettlesUnderTheCeiling) {
    Build(RoomFile());
    ASSERT_TRUE(CAdvTouchManager::Create(0));
    const SweepCase cases[] = {
        {"straight on the floor", P(0, 0, 0), P(2, 0, 1), P(2, 0, 1), 0, 0},
        {"head-on: a radius short of the wall", P(0, 0, 0), P(8, 0, 0), P(4.5f, 0, 0), -1, 0},
        // The nearer side probe meets the wall at (5, 6.25); 2.5 remain, times (1 - 0.6) along it.
        {"at an angle: slides along the wall", P(0, 0, 0), P(6, 0, 8), P(4.5f, 0, 7.0f), -1, 0},
        {"under the ceiling: lowered below it", P(-3, 0, 0), P(-7, 0, 0), P(-7, -0.075f, 0), 0, -1},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Position, w and contact start with values that match no expected result, so a component
        // the sweep failed to write would show up.
        Vector4 out = P(99, 99, 99);
        out.w = 5.0f;
        TouchHit contact;
        contact.t = 7.0f;
        CAdvTouchManager::SweepMove(&out, c.target, c.start, 0.5f, &contact);
        EXPECT_NEAR(out.x, c.expected.x, 2e-3f);
        EXPECT_NEAR(out.y, c.expected.y, 2e-3f);
        EXPECT_NEAR(out.z, c.expected.z, 2e-3f);
        EXPECT_EQ(out.w, 0.0f);
        EXPECT_NEAR(contact.normal.x, c.normalX, 1e-4f);
        EXPECT_NEAR(contact.normal.y, c.normalY, 1e-4f);
        if (c.normalX == 0.0f && c.normalY == 0.0f) {
            EXPECT_EQ(contact.t, 0.0f) << "no contact: a cleared record";
        }
    }
}

// A round room of 64 walls (radius 10 at the corners) facing in, on a floor 24 wide.
Bytes RingFile() {
    constexpr int kSides = 64;
    constexpr float kR = 10.0f;
    CollisionMesh floor;
    floor.materials = {{"g_stone", 1}};
    floor.parts = {{{Quad(floor, {{-12, 0, -12}, {-12, 0, 12}, {12, 0, 12}, {12, 0, -12}})}}};
    CollisionMesh ring;
    ring.materials = {{"w_stone", 2}};
    datakit::CollisionPart part;
    for (int i = 0; i < kSides; ++i) {
        const float a0 = 2.0f * 3.14159265f * static_cast<float>(i) / kSides;
        const float a1 = 2.0f * 3.14159265f * static_cast<float>(i + 1) / kSides;
        const float x0 = kR * std::cos(a0), z0 = kR * std::sin(a0);
        const float x1 = kR * std::cos(a1), z1 = kR * std::sin(a1);
        // Going round by rising angle with the bottom edge first turns each wall's normal toward
        // the centre. At angle 0 the edges run along +z and then +y, whose cross product points to
        // -x.
        part.objects.push_back(Quad(ring, {{x0, 0, z0}, {x1, 0, z1}, {x1, 3, z1}, {x0, 3, z0}}));
    }
    ring.parts = {part};
    return datakit::TouchTableFile({{"touch_yuka", datakit::CollisionBlock(floor, {true, 10.0f})},
                                    {"touch_kabe", datakit::CollisionBlock(ring, {true, 10.0f})}});
}

TEST_F(AdvTouchManagerTest, aSweepAlongACurvedWallStopsAfterItsThirdSlide) {
    Build(RingFile());
    ASSERT_TRUE(CAdvTouchManager::Create(0));
    // Along the inside of the ring from its lowest corner: each wall met turns the motion a 64th of a
    // turn and keeps most of it. Free of the limit on slides it would go eleven walls round; with it, six.
    Vector4 out;
    // The walls' middles are 10 * cos(pi / 64), about 9.988, from the centre, so a sphere of
    // radius 0.5 fits at 9.4 and starts clear of them.
    CAdvTouchManager::SweepMove(&out, P(20, 0, -9.4f), P(0, 0, -9.4f), 0.5f, nullptr);
    // The start lies at -90 degrees, so adding a quarter turn makes this the angle travelled round
    // the ring, zero at the start.
    const float turned = std::atan2(out.z, out.x) + 3.14159265f / 2.0f;
    constexpr float kWall = 2.0f * 3.14159265f / 64.0f;
    // The bounds stand on both sides of the expected six walls: above three, so the sphere did
    // slide, and below eight, well short of the eleven it would reach without the limit.
    EXPECT_GT(turned, 3.0f * kWall);
    EXPECT_LT(turned, 8.0f * kWall) << "slid on past the third slide";
    EXPECT_LT(std::hypot(out.x, out.z), 10.0f * std::cos(kWall / 2.0f)) << "inside the ring";
}

TEST_F(AdvTouchManagerTest, theSampleFieldZeroKeepsTheSphereInsideItsWalls) {
    Build(sampledata::StageTouchFile());
    ASSERT_TRUE(CAdvTouchManager::Create(0));
    Vector4 out;
    TouchHit contact;
    CAdvTouchManager::SweepMove(&out, P(-30, 0, -30), P(-5, 0, -5), 0.5f, &contact);
    // The centre has to stay a radius of 0.5 inside a wall line at -20 on both axes. The motion is
    // diagonal, so both walls of the corner are met in one sweep.
    EXPECT_GE(out.x, -19.5f - 1e-3f);
    EXPECT_GE(out.z, -19.5f - 1e-3f);
    EXPECT_LT(out.x, -18.0f) << "slid into the corner";
    EXPECT_NEAR(out.y, 0.0f, 1e-3f);
}

} // namespace
