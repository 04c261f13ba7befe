/*
 * Runs MoveCollision against real collision meshes and checks where a cast ends up and which
 * result bits it gets. The fixture builds the sample stage's floor and walls into a field, and a
 * checker hands both meshes to each ActMoveBody. Tests either make a single move or repeat Step,
 * which feeds the resulting point and ground state into the next frame. One test adds a third
 * mesh, and another runs forty moves in parallel over the shared touch buffers. The last tests
 * need no stage and check the gravity and damping arithmetic alone.
 */
#include "Game/Obj/ActCast/ActMove.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/datakit/CollisionBlockWriter.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <latch>
#include <thread>
#include <vector>

namespace {

Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}
// A w of 0 marks a direction or displacement, where P gives a position a w of 1.
Vector4 V(float x, float y, float z) {
    return {x, y, z, 0.0f};
}

// The sample stage's floor and walls bound as a field, and a cast's checker holding both meshes.
class StageMove : public testing::Test {
protected:
    // Memory control has to be up before the field is set up. The setup result is kept in m_ready
    // because gtest's ASSERT macros cannot be used in a constructor, so each test asserts it
    // first.
    StageMove() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        m_floor = sampledata::StageFloorBlock();
        m_wall = sampledata::StageWallBlock();
        m_ready = m_field.Setup(m_floor.data(), m_floor.size(), m_wall.data(), m_wall.size());
        m_checker.SetData1(&m_field.GetData(0));
        m_checker.SetData2(&m_field.GetData(1));
    }
    // Undoes the constructor in reverse: the checker lets go of the meshes, then the field is
    // released while memory control still runs.
    ~StageMove() override {
        m_checker.Init();
        m_field.Release();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }

    // The body points at the fixture's checker. Moves that run at the same time need a checker
    // each, so the parallel test replaces it.
    ActMoveBody At(const Vector4& p, std::int32_t ground = kGroundStand) {
        ActMoveBody body;
        body.checker = &m_checker;
        body.position = p;
        body.groundState = ground;
        return body;
    }

    // One frame of a cast's move: its own motion plus gravity, as the per-frame move hands it over.
    std::uint32_t Step(ActMoveBody& body, Vector4& fall, const Vector4& walk, Vector4* point) {
        // A grounded cast starts each frame with no fall speed, so only one frame of gravity
        // presses it to the floor. In the air the speed builds up from frame to frame.
        if (body.groundState != kGroundAir) {
            fall = {};
        }
        ApplyGravity(fall, body.frameTime);
        Vector4 vertical = V(0, fall.y * body.frameTime, 0);
        const Vector4 target =
            P(body.position.x + walk.x, body.position.y + walk.y + vertical.y, body.position.z + walk.z);
        const std::uint32_t bits = MoveCollision(body, target, &vertical, nullptr, kMoveMask, nullptr, point);
        // A move too short to be tested says nothing about the ground, so the old state is kept.
        if ((bits & kMoveNone) == 0) {
            body.groundState = (bits & kMoveStand) != 0 ? kGroundStand : kGroundAir;
        }
        // Point must not be null here, and MoveCollision has to fill it even when it answers
        // kMoveNone, or the body would jump to a stale position.
        body.position = *point;
        return bits;
    }

    std::vector<std::uint8_t> m_floor, m_wall;
    CFieldTouch m_field;
    CChkPolyTch m_checker;
    bool m_ready = false;
};

TEST_F(StageMove, aCastStandingStillStaysOnTheFloor) {
    ASSERT_TRUE(m_ready);
    ActMoveBody body = At(P(0, 0, 0));
    Vector4 fall, point;
    // Starts at a value the test does not expect, so reading -1 afterwards proves that
    // MoveCollision wrote it.
    std::int32_t floor = -2;
    Vector4 vertical = V(0, -0.011f, 0);
    const std::uint32_t bits =
        MoveCollision(body, P(0, -0.011f, 0), &vertical, nullptr, kMoveMask, &floor, &point);
    EXPECT_EQ(bits, kMoveStand);
    EXPECT_NEAR(point.y, 0.0f, 1e-6f);
    EXPECT_EQ(floor, -1); // the stone floor carries no attribute
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(Step(body, fall, {}, &point) & kMoveStand, kMoveStand);
        EXPECT_EQ(body.groundState, kGroundStand);
    }
}

TEST_F(StageMove, aCastWalkingIntoAWallStopsItsRadiusInFront) {
    ASSERT_TRUE(m_ready);
    ActMoveBody body = At(P(19, 0, 0));
    Vector4 point;
    const std::uint32_t bits =
        MoveCollision(body, P(19.6f, 0, 0), nullptr, nullptr, kMoveMask, nullptr, &point);
    EXPECT_EQ(bits & (kMoveLowBlocked | kMoveWall), kMoveLowBlocked | kMoveWall);
    // The wall stands at x = 20. The target of 19.6 is still in front of it, so the stop comes
    // from the radius and not from the centre crossing the wall.
    EXPECT_NEAR(point.x, 20.0f - body.radius, 1e-4f);
    EXPECT_NEAR(point.z, 0.0f, 1e-4f);
}

TEST_F(StageMove, aCastWalkingIntoAWallAtFortyFiveDegreesSlidesTheRestShortened) {
    ASSERT_TRUE(m_ready);
    ActMoveBody body = At(P(19, 0, 0));
    const float length = 2.0f;
    const float c = std::sqrt(0.5f);
    Vector4 point;
    const std::uint32_t bits =
        MoveCollision(body, P(19 + length * c, 0, length * c), nullptr, nullptr, kMoveMask, nullptr, &point);
    EXPECT_NE(bits & kMoveWall, 0u);
    // Up to the stop the cast goes along its line; the rest runs along the wall, times 1 + n.d.
    const float reached = std::sqrt(2.0f) - body.radius;
    // The wall is sqrt(2) away along the 45 degree line and the cast stops a radius short of it.
    // Here n.d is -c, so the rest is scaled by 1 - 0.707 = 0.293. With a radius of 0.5, reached is
    // 0.914, the rest is 1.086, and z becomes 0.646 + 0.318 = 0.964.
    EXPECT_NEAR(point.x, 20.0f - body.radius * c, 1e-3f);
    EXPECT_NEAR(point.z, reached * c + (length - reached) * (1.0f - c), 1e-3f);
}

TEST_F(StageMove, aCastWalksUpTheRamp) {
    ASSERT_TRUE(m_ready);
    ActMoveBody body = At(P(8, 0, 0));
    Vector4 fall, point;
    for (int frame = 0; frame < 60; ++frame) {
        Step(body, fall, V(0.1f, 0, 0), &point);
        ASSERT_EQ(body.groundState, kGroundStand) << "frame " << frame;
    }
    // Sixty steps of 0.1 lead from x = 8 to 14, so climbing does not shorten the horizontal walk.
    // The ramp starts at x = 10 and rises 0.2 per unit, which gives a height of 0.8.
    EXPECT_NEAR(point.x, 14.0f, 1e-3f);
    EXPECT_NEAR(point.y, (14.0f - 10.0f) * 0.2f, 1e-3f);
}

TEST_F(StageMove, aCastOverThePitFallsThrough) {
    ASSERT_TRUE(m_ready);
    ActMoveBody body = At(P(15, 0, 15));
    Vector4 fall, point;
    for (int frame = 0; frame < 30; ++frame) {
        Step(body, fall, {}, &point);
    }
    EXPECT_EQ(body.groundState, kGroundAir);
    EXPECT_LT(point.y, -1.0f);
}

// A low kerb, 0.2 high, standing 0.4 in front of the west wall along z 9..11: a closed box of faces.
datakit::Bytes KerbBlock() {
    datakit::CollisionMesh mesh;
    mesh.materials = {{"k_stone", 1}};
    const float x0 = -19.6f, x1 = -19.58f, y = 0.2f, z0 = 9.0f, z1 = 11.0f;
    // Adds a new vertex on each call and returns its index. A braced list is evaluated from left
    // to right, so the corners keep the order that sets the winding.
    auto add = [&mesh](float x, float yy, float z) {
        mesh.vertices.push_back({x, yy, z});
        return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
    };
    datakit::CollisionObject kerb;
    // Wound so each face looks out of the kerb: west, east, top.
    kerb.polygons.push_back(
        datakit::Polygon({add(x0, 0, z0), add(x0, 0, z1), add(x0, y, z1), add(x0, y, z0)}));
    kerb.polygons.push_back(
        datakit::Polygon({add(x1, 0, z1), add(x1, 0, z0), add(x1, y, z0), add(x1, y, z1)}));
    kerb.polygons.push_back(
        datakit::Polygon({add(x0, y, z0), add(x0, y, z1), add(x1, y, z1), add(x1, y, z0)}));
    mesh.parts = {{{kerb}}};
    return datakit::CollisionBlock(mesh, {true, 10.0f});
}

TEST_F(StageMove, aFallTooSteepToStandOnSlidesTheRestAlongTheSurface) {
    ASSERT_TRUE(m_ready);
    const datakit::Bytes block = KerbBlock();
    CPolyTouch kerb;
    ASSERT_TRUE(kerb.SetupData(block.data(), block.size()));
    std::uint64_t size = 0;
    kerb.GetSizes(nullptr, nullptr, &size);
    // GetSizes answers in bytes. Dividing by 4 and adding 1 rounds up to whole words, so 10 bytes
    // get 3 words.
    std::vector<std::uint32_t> memory(size / 4 + 1);
    ASSERT_TRUE(kerb.BuildData(memory.data(), size));
    m_checker.SetData3(&kerb);

    struct Case {
        const char* name;
        Vector4 start;
        Vector4 fall;
        std::uint32_t bits;
        Vector4 end;
        float contactNormalX;
    };
    // The first path reaches x = 20 after 0.3 / 0.8 of its length, at a height of 2.0 - 0.9 = 1.1,
    // and has to slide down from there. The second has dropped 0.23 when it reaches x = -19.6, so
    // at 0.27 it clears the 0.2 kerb. Its contact normal of -1 is the direction the kerb's west
    // face looks.
    const Case cases[] = {
        // Into the east wall high up: the rest runs straight down it onto the floor.
        {"downTheWallOntoTheFloor", P(19.7f, 2.0f, 10.0f), V(0.8f, -2.4f, 0), kMoveStand,
         P(19.992f, 0.0f, 10.0f), 0.0f},
        // At a shallow angle over the kerb into the gap behind it: the fall meets the floor, too flat to
        // stand on at that angle, and runs on west along it into the wall 0.2 ahead. Stopping the radius
        // short of the wall would put the cast back east through the kerb; it is held in the gap.
        {"heldInTheGapBehindAKerb", P(-19.293f, 0.5f, 10.0f), V(-1.2f, -0.9f, 0), kMoveWall,
         P(-19.8f, 0.12f, 10.0f), -1.0f},
    };
    for (const Case& c : cases) {
        ActMoveBody body = At(c.start, kGroundAir);
        Vector4 vertical = c.fall;
        const Vector4 target = P(c.start.x + c.fall.x, c.start.y + c.fall.y, c.start.z);
        Vector4 point;
        TouchHit contact;
        const std::uint32_t bits =
            MoveCollision(body, target, &vertical, &contact, kMoveMask, nullptr, &point);
        EXPECT_EQ(bits, c.bits) << c.name;
        EXPECT_NEAR(point.x, c.end.x, 2e-3f) << c.name;
        EXPECT_NEAR(point.y, c.end.y, 2e-3f) << c.name;
        EXPECT_NEAR(contact.normal.x, c.contactNormalX, 1e-5f) << c.name;
    }
    // The checker drops its pointers before the local kerb mesh is released and goes out of scope.
    m_checker.Init();
    kerb.Release();
}

TEST_F(StageMove, aMoveShorterThanAThousandthStays) {
    ASSERT_TRUE(m_ready);
    ActMoveBody body = At(P(1, 0, 1));
    Vector4 point;
    // The move is 0.0005 long. The start position still comes back through point, which Step
    // relies on.
    EXPECT_EQ(MoveCollision(body, P(1.0005f, 0, 1), nullptr, nullptr, kMoveMask, nullptr, &point), kMoveNone);
    EXPECT_FLOAT_EQ(point.x, 1.0f);
}

TEST_F(StageMove, fortyMovesAtOnceShareTheNineBuffersAndAllMove) {
    ASSERT_TRUE(m_ready);
    constexpr int kMovers = 40;
    std::vector<CChkPolyTch> checkers(kMovers);
    std::vector<std::uint32_t> bits(kMovers);
    std::vector<Vector4> points(kMovers);
    // Other jobs hold all nine buffers while the movers start.
    std::int32_t held[kTouchBufferCount];
    // With all nine taken, a mover that gave up instead of waiting for a buffer would end without
    // its stand bit or its 0.1 of movement.
    for (auto& number : held) {
        number = CPolyTouch::LockBuffer();
        ASSERT_GE(number, 0);
    }
    std::vector<std::thread> jobs;
    std::latch started(kMovers);
    for (int i = 0; i < kMovers; ++i) {
        checkers[static_cast<std::size_t>(i)].SetData1(&m_field.GetData(0));
        checkers[static_cast<std::size_t>(i)].SetData2(&m_field.GetData(1));
    }
    for (int i = 0; i < kMovers; ++i) {
        jobs.emplace_back([&, i] {
            const auto n = static_cast<std::size_t>(i);
            ActMoveBody body = At(P(-10.0f + 0.5f * static_cast<float>(i % 20), 0, i < 20 ? -5.0f : 5.0f));
            // Each job has its own checker, body and result slot, so the jobs share only the
            // meshes and the touch buffers.
            body.checker = &checkers[n];
            Vector4 vertical = V(0, -0.011f, 0);
            const Vector4 target = P(body.position.x, -0.011f, body.position.z + 0.1f);
            started.count_down();
            bits[n] = MoveCollision(body, target, &vertical, nullptr, kMoveMask, nullptr, &points[n]);
        });
    }
    // Every mover is on its way to the buffers before they come free.
    started.wait();
    for (const auto number : held) {
        CPolyTouch::UnlockBuffer(number);
    }
    // Joining comes before the results are read, because the jobs write bits and points without a
    // lock.
    for (auto& job : jobs) {
        job.join();
    }
    for (int i = 0; i < kMovers; ++i) {
        const auto n = static_cast<std::size_t>(i);
        EXPECT_EQ(bits[n], kMoveStand) << "mover " << i;
        EXPECT_NEAR(points[n].z, (i < 20 ? -5.0f : 5.0f) + 0.1f, 1e-4f) << "mover " << i;
    }
    // Every buffer went back.
    for (int i = 0; i < kTouchBufferCount; ++i) {
        // LockBuffer answers -1 instead of waiting. Nine successes and then a -1 show that no
        // mover kept a buffer.
        EXPECT_GE(CPolyTouch::LockBuffer(), 0);
    }
    EXPECT_EQ(CPolyTouch::LockBuffer(), -1);
    // The buffers are shared by the whole process, so the nine just locked must be given back for
    // later tests.
    CPolyTouch::ResetBuffers();
}

TEST(ActVelocity, gravityReachesTheFallLimitAfterTwentyFramesAndHoldsIt) {
    Vector4 fall;
    for (int frame = 0; frame < 20; ++frame) {
        ApplyGravity(fall, 1.0f);
    }
    EXPECT_NEAR(fall.y, kFallSpeedMax, 1e-6f);
    // The twenty-first call shows the clamp: without it the speed would pass the limit.
    ApplyGravity(fall, 1.0f);
    EXPECT_NEAR(fall.y, kFallSpeedMax, 1e-6f);
}

TEST(ActVelocity, dampingScalesByFrameTime) {
    struct Case {
        const char* name;
        float frameTime;
        float factor;
    };
    // The factor is 1 - (1 - 0.9) x frameTime, so two frames give 0.8 and not 0.9 squared, which
    // is 0.81. Ten frames bring it to 0.
    const Case cases[] = {
        {"oneFrame", 1.0f, 0.9f}, {"twoFrames", 2.0f, 0.8f}, {"tenFramesStops", 10.0f, 0.0f}};
    for (const Case& c : cases) {
        Vector4 knock = V(1.0f, 0.5f, 0.0f);
        DampChannel(knock, 0.9f, c.frameTime);
        EXPECT_NEAR(knock.x, c.factor, 1e-6f) << c.name;
        EXPECT_NEAR(knock.y, 0.5f * c.factor, 1e-6f) << c.name;
    }
    Vector4 tiny = V(0.0009f, 0, 0);
    DampChannel(tiny, 0.9f, 1.0f);
    EXPECT_EQ(tiny.x, 0.0009f); // at most 0.000001 squared: left alone
    // 0.0011 squared is 0.00000121, just over the threshold, so damping runs. The result of
    // 0.00055 is under it and is set to exactly 0.
    Vector4 fading = V(0.0011f, 0, 0);
    DampChannel(fading, 0.5f, 1.0f);
    EXPECT_EQ(fading.x, 0.0f);
}

} // namespace
