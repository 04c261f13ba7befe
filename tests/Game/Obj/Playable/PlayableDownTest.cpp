// The lying body's probes and the bend angles taken from their hits.
#include "Engine/Touch/ChkPolyTch.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/DownPose.h"
#include "tests/Engine/Touch/TouchTestMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using touchtest::V;

// The normal defaults to straight up, so a case that leaves it out gets level ground at the given
// point.
TouchHit Ground(float x, float y, float z, Vector4 normal = V(0, 1, 0)) {
    TouchHit hit;
    hit.point = V(x, y, z);
    hit.normal = normal;
    return hit;
}

// Bits 0 to 4 stand for the five ground probes, numbered by the kDown point constants. A case
// clears 1u << kDownFeet to say that the feet found no ground, while kDownBackToFeet is already a
// mask and is ORed in unshifted.
constexpr std::uint32_t kAllFive = 0x1F;

// A body lying along +x: feet at x 0, back at 1, head at 1.7, elbows beside the chest.
DownProbes Lying(float feetY, float backY, float headY, std::uint32_t bits) {
    DownProbes p;
    p.bits = bits;
    p.ground[kDownHead] = Ground(1.7f, headY, 0.0f);
    p.ground[kDownBack] = Ground(1.0f, backY, 0.0f);
    p.ground[kDownFeet] = Ground(0.0f, feetY, 0.0f);
    p.ground[kDownElbowR] = Ground(1.5f, backY, -0.4f);
    p.ground[kDownElbowL] = Ground(1.5f, backY, 0.4f);
    return p;
}

// A probe result made by hand and the angles it must give, so the angle arithmetic is tested
// without a collision mesh.
struct AnglesCase {
    const char* name;
    DownProbes probes;
    DownPoseAngles expected;
};

DownProbes WallAtFeet(float normalY) {
    // The back-to-feet segment hit 0.3 along the body. The x part of the normal is worked out from
    // normalY to keep the length 1: normalY 0 is an upright wall, 0.9 nearly a floor. The expected
    // leg angle is a quarter turn scaled by 1 - normalY, so 0.1 gives -1.5707963 * 0.9 =
    // -1.4137167, and at 0.9 the hit no longer counts as a wall.
    DownProbes p = Lying(0, 0, 0, kAllFive | kDownBackToFeet);
    p.toFeet = Ground(0.3f, 0.0f, 0.0f, V(std::sqrt(1.0f - normalY * normalY), normalY, 0));
    return p;
}

DownProbes ElbowsUp() {
    // The elbows lie 0.5 along and 0.4 beside the back point, a level distance of 0.6403. Raised
    // by 0.5, the right one bends atan(0.5 / 0.6403) = 0.66297; the left one, lowered by as much,
    // bends the same amount the other way.
    DownProbes p = Lying(0, 0, 0, kAllFive);
    p.ground[kDownElbowR].point.y = 0.5f;
    p.ground[kDownElbowL].point.y = -0.5f;
    return p;
}

// The slope row rises 0.2 over the 1.0 from feet to back and 0.14 over the 0.7 from back to head.
// Both are a gradient of 0.2, hence atan(0.2) = 0.19739556 twice. A missing feet or head hit gives
// the fixed drop angle instead, but without the back hit there is nothing to measure from and the
// bends stay 0.
const AnglesCase kAnglesCases[] = {
    {"flatGroundBendsNothing", Lying(0, 0, 0, kAllFive), {0, 0, 0, 0}},
    {"feetOverADropBendDown", Lying(0, 0, 0, kAllFive & ~(1u << kDownFeet)), {kDownDropAngle, 0, 0, 0}},
    {"headOverADropBendsBack", Lying(0, 0, 0, kAllFive & ~(1u << kDownHead)), {0, -kDownDropAngle, 0, 0}},
    {"aSlopeUnderTheBody", Lying(0.0f, 0.2f, 0.34f, kAllFive), {0.19739556f, 0.19739556f, 0, 0}},
    {"noGroundUnderTheBackBendsNothing", Lying(0, 0, 0, kAllFive & ~(1u << kDownBack)), {0, 0, 0, 0}},
    {"aWallAtTheFeetBendsAQuarterTurn", WallAtFeet(0.0f), {-1.5707963f, 0, 0, 0}},
    {"aSteepWallBendsLess", WallAtFeet(0.1f), {-1.4137167f, 0, 0, 0}},
    {"aSegmentHitOnAFloorIsNoWall", WallAtFeet(0.9f), {0, 0, 0, 0}},
    {"elbowsOnRaisedGround", ElbowsUp(), {0, 0, 0.6629662f, -0.6629662f}},
};

class DownAngles : public testing::TestWithParam<AnglesCase> {};

TEST_P(DownAngles, comeFromTheProbesHits) {
    const AnglesCase& row = GetParam();
    const DownPoseAngles a = DownPoseAnglesOf(row.probes);
    EXPECT_NEAR(a.leg, row.expected.leg, 1e-5f);
    EXPECT_NEAR(a.back, row.expected.back, 1e-5f);
    EXPECT_NEAR(a.elbowR, row.expected.elbowR, 1e-5f);
    EXPECT_NEAR(a.elbowL, row.expected.elbowL, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rows, DownAngles, testing::ValuesIn(kAnglesCases),
                         [](const auto& row) { return std::string(row.param.name); });

datakit::CollisionMesh Floor() {
    datakit::CollisionMesh mesh;
    mesh.materials = {{"stone", 1}};
    mesh.parts = {{{{0, {touchtest::UpQuad(mesh, -10, -10, 10, 10, 0.0f)}}}}};
    return mesh;
}

class DownProbesOnTheChecker : public testing::Test {
protected:
    // The buffers and the current mesh are static state of CPolyTouch and would outlast the test.
    // This body runs before m_buffers is destroyed, so the checker lets go of the storage while it
    // still exists.
    ~DownProbesOnTheChecker() override {
        CPolyTouch::ResetBuffers();
        CPolyTouch::SetCurrentData(nullptr);
    }
    // The nine shared buffers carved for `mesh`.
    void CarveBuffers(const CPolyTouch& mesh) {
        // The mesh has to be current before the size is asked for, because GetBufferSize takes no
        // mesh of its own.
        CPolyTouch::SetCurrentData(&mesh);
        m_buffers.resize(CPolyTouch::GetBufferSize());
        CPolyTouch::SetBuffer(m_buffers.data());
    }
    std::vector<std::uint8_t> m_buffers;
};

// Lying flat at height 0.1 on a floor at 0, head along +x.
const Vector4 kFlatBody[kDownPointCount] = {V(1.7f, 0.1f, 0), V(1, 0.1f, 0), V(0, 0.1f, 0), V(1.5f, 0.1f, -0.4f),
                                            V(1.5f, 0.1f, 0.4f)};

TEST_F(DownProbesOnTheChecker, waitForABufferWhenAllNineAreTaken) {
    touchtest::BuiltMesh floor(Floor(), {});
    ASSERT_TRUE(floor.Ok());
    CarveBuffers(floor.Touch());
    CChkPolyTch checker;
    checker.SetData1(&floor.Touch());
    // Locks hand out the lowest free index, so nine calls give 0 to 8 and leave nothing for the
    // probe.
    for (std::int32_t i = 0; i < kTouchBufferCount; ++i) {
        ASSERT_EQ(CPolyTouch::LockBuffer(), i);
    }
    DownProbes probes;
    // Whether the thread asks for a buffer before or after the unlock below, number 4 is the one
    // it can get. The join must come before probes is read, since the thread writes it.
    std::thread job([&] { probes = ProbeDownPose(kFlatBody, nullptr, checker); });
    CPolyTouch::UnlockBuffer(4);
    job.join();
    EXPECT_EQ(probes.bits, kAllFive) << "every point over the floor, nothing between the joints";
    EXPECT_NEAR(probes.ground[kDownHead].point.y, 0.0f, 1e-5f);
    // The other eight are still held here, so getting 4 again shows that the probe unlocked it.
    EXPECT_EQ(CPolyTouch::LockBuffer(), 4) << "the probe gave its buffer back";
}

// A wall at x 1.5 across z -5..5, faced both ways.
datakit::CollisionMesh WallAtOneAndAHalf() {
    datakit::CollisionMesh mesh;
    mesh.materials = {{"stone", 1}};
    for (const auto& [y, z] : {std::pair{-1.0f, -5.0f}, std::pair{-1.0f, 5.0f}, std::pair{3.0f, 5.0f}, std::pair{3.0f, -5.0f}}) {
        mesh.vertices.push_back({1.5f, y, z});
    }
    datakit::CollisionObject faces;
    // The second polygon walks the same four corners backwards, which turns its normal round, so
    // the wall can be hit from either side.
    faces.polygons = {datakit::Polygon({0, 1, 2, 3}), datakit::Polygon({3, 2, 1, 0})};
    mesh.parts = {{{faces}}};
    return mesh;
}

class PlayerWallProbe : public DownProbesOnTheChecker {
protected:
    // Lets a test build a player without the stage: the data is reset on construction and Exit
    // runs before the base class is destroyed. The using line only lifts the access of
    // WantsEventStream.
    class ProbingPlayer : public CActPlayable {
    public:
        ProbingPlayer() { ResetData(); }
        ~ProbingPlayer() override { Exit(); }
        using CActPlayable::WantsEventStream;
    };
};

TEST_F(PlayerWallProbe, findsAWallWithinItsRadiusInAnyOfTheEightDirections) {
    touchtest::BuiltMesh wall(WallAtOneAndAHalf(), {});
    ASSERT_TRUE(wall.Ok());
    CarveBuffers(wall.Touch());
    ProbingPlayer player;
    player.SetTouchData(&wall.Touch(), nullptr, nullptr);
    player.SetHeightValue(1.6f);
    player.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    // The wall is 1.5 away, so a radius of 1 falls short and a radius of 2 reaches it.
    EXPECT_FALSE(player.IsWallAround(1.0f));
    EXPECT_TRUE(player.IsWallAround(2.0f)) << "the quarter turn to the right reaches it";
    player.SetRot({0.0f, 0.3f, 0.0f, 0.0f});
    EXPECT_TRUE(player.IsWallAround(2.0f)) << "turned, the eight directions still cover it";
    // Index 0 is free again only if the miss and both hits above unlocked their buffer.
    EXPECT_EQ(CPolyTouch::LockBuffer(), 0) << "the probe gave its buffer back";
}

TEST_F(PlayerWallProbe, theArtEventsStreamTheirCameraOnlyWithNoWallCloseAround) {
    touchtest::BuiltMesh wall(WallAtOneAndAHalf(), {});
    ASSERT_TRUE(wall.Ok());
    CarveBuffers(wall.Touch());
    ProbingPlayer player;
    player.SetTouchData(&wall.Touch(), nullptr, nullptr);
    player.SetHeightValue(1.6f);
    // Events 8 and 16 are refused at 1.5 from the wall and accepted at 6.5. Events 17 and 7 stand
    // at the near spot too and are still wanted, which shows that the wall check applies to
    // particular events.
    struct Row {
        std::int32_t event;
        float x;
        bool wanted;
    };
    // The wall stands 1.5 from x 0 and 6.5 from x -5.
    for (const Row& row : {Row{8, 0.0f, false}, Row{16, 0.0f, false}, Row{8, -5.0f, true}, Row{16, -5.0f, true},
                           Row{17, 0.0f, true}, Row{7, 0.0f, true}}) {
        player.SetPos({row.x, 0.0f, 0.0f, 1.0f});
        bool flags = false;
        EXPECT_EQ(player.WantsEventStream(row.event, true, &flags), row.wanted) << "event " << row.event << " at " << row.x;
    }
    EXPECT_EQ(CPolyTouch::LockBuffer(), 0) << "every probe gave its buffer back";
}

} // namespace
