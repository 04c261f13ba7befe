// The lock-on, horizontal and quick-demo cameras: the close mode's delay and hysteresis, the boss's
// unlimited reach and weighted point, the stick in each mode, the lock-on distance of a parameter row;
// the side view's scale and framing far from the origin and its refused framing values; the quick
// demo's placement, jitter, manual pitch, angle approximation and refused start; the stream camera's
// field line; the motion pad snapshots.
#include "Source_Dx11/Io/Pad.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "tests/Game/Camera/CameraMotion.h"
#include "tests/Game/Camera/PlayCameraSupport.h"
#include "tests/Game/Camera/SampleField.h"
#include "tests/support/LogText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using cameratest::PlayCameraStage;
using cameratest::ScriptChara;

// Hands back all the angles, not just the yaw: callers read the pitch from x and the yaw from y.
Vector4 Yaw(const CActCamera& camera) {
    Vector4 angles;
    camera.GetDirection(&angles, false);
    return angles;
}

// Locks the stage's player on to one target. The player's own lock-on fields are set here, while
// each test still calls SetLockTarget to give the camera its target.
struct LockOnFixture : testing::Test {
    LockOnFixture()
        : camera(stage.control.m_LockOnCamera), target(stage.Add(OBJ_TYPE_CHARA2, {0, 0, 3, 1}, 20)) {
        stage.player.lockOn = &target;
        stage.player.lockOnMode = true;
    }
    // One mode choice with the target's lock-on point (half its height up) `d` units ahead of the player.
    std::int32_t ModeAt(float d) {
        // Standing half a unit down puts the lock-on point at height 0, so `d` alone sets the
        // distance. CalcCamera starts from the mode the last call left in m_iMode, which is why
        // the order of calls matters to the hysteresis.
        target.StandAt({0, -0.5f, d, 1});
        Vector4 eye, look, up, angles;
        camera.CalcCamera(true, &eye, &look, &up, &angles);
        return camera.m_iMode;
    }
    // The stage must be declared before the two references, since members are initialised in this
    // order and both refer to objects the stage holds.
    PlayCameraStage stage;
    CLockOnCamera& camera;
    ScriptChara& target;
};

using LockOnMode = LockOnFixture;

// The lock time is written by hand, so the limit is tested on both sides, 19.9 and 20.0, without
// running frames.
TEST_F(LockOnMode, NoCloseModeInTheFirstTwentyUnitsThenInUnderFourHeldToSix) {
    camera.SetLockTarget(&target);
    EXPECT_EQ(ModeAt(3.0f), CLockOnCamera::kModeFar);
    camera.m_fLockTime = 19.9f;
    EXPECT_EQ(ModeAt(3.0f), CLockOnCamera::kModeFar);
    camera.m_fLockTime = 20.0f;
    struct Step {
        float d;
        std::int32_t mode;
    };
    // The steps form one walk. 4.5 stays far because close mode starts under 4; 3.9 enters it; 5.9
    // and 6.0 hold it; 6.1 leaves it. The final 5.0 stays far although it lies inside the range
    // that held close mode before.
    for (const Step& s : {Step{4.5f, CLockOnCamera::kModeFar}, Step{3.9f, CLockOnCamera::kModeClose},
                          Step{5.9f, CLockOnCamera::kModeClose}, Step{6.0f, CLockOnCamera::kModeClose},
                          Step{6.1f, CLockOnCamera::kModeFar}, Step{5.0f, CLockOnCamera::kModeFar}}) {
        EXPECT_EQ(ModeAt(s.d), s.mode) << s.d;
    }
}

TEST_F(LockOnMode, TheLockOnDistanceComesFromTheParameterRow) {
    struct Row {
        const char* name;
        bool hasRow;
        std::int32_t hundredths;
        float expected;
    };
    const Row rows[] = {
        {"noRow", false, 0, 3.0f},
        {"row", true, 450, 4.5f},
        {"zeroIsRefused", true, 0, 3.0f},
        {"negativeIsRefused", true, -20, 3.0f},
    };
    for (const Row& row : rows) {
        // Each row has a target of its own, so the refused zero must show the default 3.0 and not
        // the 4.5 of the row before it.
        ScriptChara& other = stage.Add(OBJ_TYPE_CHARA2, {0, 0, 5, 1}, 30);
        other.hasRow = row.hasRow;
        other.lockDistance = row.hundredths;
        camera.SetLockTarget(&other);
        EXPECT_FLOAT_EQ(camera.m_fLockDistance, row.expected) << row.name;
        // The eye offset lies behind the player, hence the negative sign. The lock time starts at
        // 0 with the new target, so the wait for close mode begins again.
        EXPECT_FLOAT_EQ(camera.m_vEyeOffset[2], -row.expected) << row.name;
        EXPECT_EQ(camera.m_fLockTime, 0.0f) << row.name;
    }
}

TEST_F(LockOnMode, ATargetPast35UnitsIsDroppedButTheBossNever) {
    camera.SetLockTarget(&target);
    // Reach is measured from the eye, not the player. With the eye at z = -3, a target at 31 is
    // about 34 units off and valid, and one at 33 is about 36 off and refused. IsTargetValid only
    // answers; it is Update that lets the target go.
    camera.m_vEyeState = {0, 2, -3, 0};
    target.StandAt({0, 0, 31, 1});
    EXPECT_TRUE(camera.IsTargetValid());
    target.StandAt({0, 0, 33, 1});
    EXPECT_FALSE(camera.IsTargetValid());
    camera.Update(1.0f);
    EXPECT_EQ(camera.GetLockTarget(), nullptr);

    // The character number kCameraUnlimitedChara lifts the limit, so a target 300 units away
    // survives the same Update. It also selects the boss mode as soon as it is locked on.
    ScriptChara& boss = stage.Add(OBJ_TYPE_CHARA2, {0, 0, 300, 1}, kCameraUnlimitedChara);
    stage.player.lockOn = &boss;
    camera.SetLockTarget(&boss);
    EXPECT_EQ(camera.m_iMode, CLockOnCamera::kModeBoss);
    camera.Update(1.0f);
    EXPECT_EQ(camera.GetLockTarget(), &boss);
}

TEST_F(LockOnMode, TheBossPointFollowsWeightedInXAndZAndFullyInY) {
    ScriptChara& boss = stage.Add(OBJ_TYPE_CHARA2, {0, 0, 10, 1}, kCameraUnlimitedChara);
    stage.player.lockOn = &boss;
    camera.SetLockTarget(&boss);
    // Outside a basic action the point takes 0.15 of the way to the boss in x and z on this
    // update: x goes from 0 to 0.6 and z from 10 to 10.6. Height is taken over in full, so a
    // rising boss stays framed.
    boss.action = {4, 0};
    boss.StandAt({4, 2, 14, 1});
    camera.Update(1.0f);
    EXPECT_NEAR(camera.m_vBossPoint.x, 0.15f * 4.0f, 1e-5f);
    EXPECT_NEAR(camera.m_vBossPoint.y, CameraLockOnPos(boss).y, 1e-5f);
    EXPECT_NEAR(camera.m_vBossPoint.z, 10.0f * 0.85f + 14.0f * 0.15f, 1e-5f);
    // Back in a basic action its raw point is taken again.
    boss.action = {0, 0};
    camera.Update(1.0f);
    EXPECT_NEAR(camera.m_vBossPoint.x, 4.0f, 1e-5f);
}

// A hundred steps with the stick held over are enough to run the pitch into its stop of pi/20, 9
// degrees, in all three modes. The yaw has to stay at exactly 1 in far and boss mode.
TEST_F(LockOnMode, TheStickTurnsTheYawOnlyInCloseModeAndThePitchWithinAFewDegrees) {
    camera.SetLockTarget(&target);
    Vyxlib::SetPadStickFloats(0, 0, 1.0f, 1.0f);
    for (const std::int32_t mode :
         {CLockOnCamera::kModeFar, CLockOnCamera::kModeBoss, CLockOnCamera::kModeClose}) {
        // The rotation is set again for each mode, so the pitch has to climb to its stop anew and
        // the yaw is judged from the same start.
        camera.SetRotation({0, 1.0f, 0, 0});
        camera.m_iMode = mode;
        for (int f = 0; f < 100; ++f) {
            camera.PadControl(1.0f);
        }
        const Vector4 angles = Yaw(camera);
        EXPECT_NEAR(angles.x, kPi / 20.0f, 1e-6f) << mode;
        if (mode == CLockOnCamera::kModeClose) {
            EXPECT_GT(std::fabs(angles.y - 1.0f), 0.1f);
        } else {
            EXPECT_FLOAT_EQ(angles.y, 1.0f) << mode;
        }
    }
}

TEST_F(LockOnMode, AnEyeOnBothCastsInCloseModeTestsFromTheCharacter) {
    cameratest::SampleField field;
    ASSERT_TRUE(field.ready);
    camera.SetLockTarget(&target);
    // With eye and target both at the origin, a direction taken between them has no length, and
    // dividing by that length would give NaN. The test asks only for a finite eye, not for a
    // particular place.
    target.StandAt({0, 0, 0, 1});
    camera.m_iMode = CLockOnCamera::kModeClose;
    Vector4 eye{0, 0, 0, 0}, look{0, 1, 1, 0};
    camera.CheckFieldHit({0, 0, 0, 0}, {0, 1, 1, 0}, &eye, &look, ~0x200u);
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
}

// The partner belongs to the fixture and is not added to the stage; the camera knows it only
// through SetPartner.
struct HorizontalFixture : testing::Test {
    HorizontalFixture() : camera(stage.control.m_HorizontalCamera) {}
    // The ideal eye and look-at point with the player at `a` and the partner at `b`.
    void Frame(const Vector4& a, const Vector4& b, Vector4* eye, Vector4* look) {
        stage.player.StandAt(a);
        partner.StandAt(b);
        camera.SetPartner(&partner);
        Vector4 up, angles;
        camera.CalcCamera(false, eye, look, &up, &angles);
    }
    PlayCameraStage stage;
    CHorizontalCamera& camera;
    ScriptChara partner;
};

using HorizontalFraming = HorizontalFixture;

// The scale is the distance over the width of 6.5, held between 1 and 2. At 9.75 apart it is 1.5,
// so the eye stands 8 x 1.5 = 12 units beside the middle. 40 apart would give about 6.2 and is cut
// to 2. The last row repeats the 1.5 case around x = 204.875, which a middle not taken from both
// positions would miss.
TEST_F(HorizontalFraming, TheEyeSitsBesideTheMiddleScaledByTheDistanceAnywhereOnTheStage) {
    struct Row {
        const char* name;
        Vector4 a, b;
        float scale;
    };
    const Row rows[] = {
        {"close", {0, 0, 0, 1}, {3, 0, 0, 1}, 1.0f},
        {"atTheWidth", {0, 0, 0, 1}, {6.5f, 0, 0, 1}, 1.0f},
        {"between", {0, 0, 0, 1}, {9.75f, 0, 0, 1}, 1.5f},
        {"twiceTheWidth", {0, 0, 0, 1}, {13, 0, 0, 1}, 2.0f},
        {"farApart", {0, 0, 0, 1}, {40, 0, 0, 1}, 2.0f},
        {"farFromTheOrigin", {200, 0, 200, 1}, {209.75f, 0, 200, 1}, 1.5f},
    };
    for (const Row& row : rows) {
        Vector4 eye, look;
        Frame(row.a, row.b, &eye, &look);
        // Both framed at their lock-on points, half their height up.
        const Vector4 mid{(row.a.x + row.b.x) / 2, (row.a.y + row.b.y) / 2 + 0.5f, (row.a.z + row.b.z) / 2,
                          0};
        EXPECT_NEAR(look.x, mid.x, 1e-4f) << row.name;
        EXPECT_NEAR(look.z, mid.z, 1e-4f) << row.name;
        EXPECT_NEAR(eye.x, mid.x - 8.0f * row.scale, 1e-4f) << row.name;
        EXPECT_NEAR(eye.y, mid.y, 1e-4f) << row.name;
        EXPECT_NEAR(eye.z, mid.z, 1e-4f) << row.name;
    }
}

// A refused value leaves the old one in force: the width stays 6.5 after zero and NaN, and the
// side offset stays -8 after infinity.
TEST_F(HorizontalFraming, RefusesFramingValuesThatFrameNothing) {
    camera.SetWidth(0.0f);
    camera.SetWidth(std::nanf(""));
    EXPECT_FLOAT_EQ(camera.GetWidth(), 6.5f);
    camera.SetSideOffset({INFINITY, 0, 0, 0});
    EXPECT_FLOAT_EQ(camera.GetSideOffset().x, -8.0f);
    // An upper bound of 0.5 below the lower bound of 1 is not refused; the pair is put in order as
    // 0.5 to 1. With a width of 4, a distance of 2 then gives 0.5, and 40 gives 10, cut to 1.
    camera.SetMaxScale(0.5f);
    EXPECT_FLOAT_EQ(camera.GetMinScale(), 0.5f);
    EXPECT_FLOAT_EQ(camera.GetMaxScale(), 1.0f);
    camera.SetMinScale(std::nanf(""));
    EXPECT_FLOAT_EQ(camera.GetMinScale(), 0.5f);
    camera.SetWidth(4.0f);
    EXPECT_FLOAT_EQ(camera.ScaleOf(2.0f), 0.5f);
    EXPECT_FLOAT_EQ(camera.ScaleOf(40.0f), 1.0f);
}

// The boss writes its framing values every frame, the lower bound before the upper.
TEST_F(HorizontalFraming, TheBoundsFrameAlikeWhicheverWayRoundAndAfterAnyEarlierPair) {
    struct Row {
        const char* name;
        float before[2], written[2];
    };
    // Between the two writes the pair can be upside down for a moment. In the first row a lower
    // bound of 2.5 meets the old upper bound of 2.0; clamping or refusing it there would lose the
    // 2.5 before the 3.0 arrives.
    const Row rows[] = {
        {"risingPastTheOldUpper", {1.0f, 2.0f}, {2.5f, 3.0f}},
        {"fallingBelowTheOldLower", {2.5f, 3.0f}, {0.5f, 0.8f}},
        {"writtenTheWrongWayRound", {1.0f, 2.0f}, {3.0f, 2.5f}},
    };
    for (const Row& row : rows) {
        // The earlier pair goes through the same setters, so each row starts from known bounds and
        // not from what the last row left.
        camera.SetMinScale(row.before[0]);
        camera.SetMaxScale(row.before[1]);
        camera.SetMinScale(row.written[0]);
        camera.SetMaxScale(row.written[1]);
        const float low = std::min(row.written[0], row.written[1]);
        const float high = std::max(row.written[0], row.written[1]);
        EXPECT_FLOAT_EQ(camera.GetMinScale(), low) << row.name;
        EXPECT_FLOAT_EQ(camera.GetMaxScale(), high) << row.name;
        // A distance of 0 must land on the lower bound and one of 1000 on the upper, so the sorted
        // pair is seen in the scale as well as in the getters.
        EXPECT_FLOAT_EQ(camera.ScaleOf(0.0f), low) << row.name;
        EXPECT_FLOAT_EQ(camera.ScaleOf(1000.0f), high) << row.name;
    }
}

TEST_F(HorizontalFraming, ABadTableWrittenEveryFrameIsLoggedOnceAPartner) {
    valkor::test::LogText log;
    const auto frames = [this](int n) {
        for (int f = 0; f < n; ++f) {
            // Naming the same partner again each frame must not start the judging anew, or thirty
            // frames would log thirty lines.
            camera.SetPartner(&partner);
            camera.SetSideOffset({NAN, 0, 0, 1});
            camera.SetWidth(0.0f);
            camera.SetMinScale(3.0f);
            camera.SetMaxScale(2.0f);
        }
    };
    frames(30);
    EXPECT_EQ(log.Count("side offset is not finite"), 1);
    EXPECT_EQ(log.Count("frames nothing"), 1);
    EXPECT_EQ(log.Count("wrong way round"), 1);
    ScriptChara other;
    camera.SetPartner(&other);
    frames(30);
    // The counts add up over the whole log, so 2 means one more line for the second partner's
    // thirty frames.
    EXPECT_EQ(log.Count("frames nothing"), 2) << "the next boss's table is judged anew";
    EXPECT_EQ(log.Count("wrong way round"), 2);
}

// Reset on the back camera places it behind the player at once; here the view set by hand has to
// survive it, even with a partner named.
TEST_F(HorizontalFraming, ResetLeavesTheCameraAsItIs) {
    camera.SetView({1, 2, 3, 0}, {4, 5, 6, 0}, {0, 1, 0, 0});
    camera.SetPartner(&partner);
    camera.Reset();
    Vector4 eye;
    camera.GetEye(&eye, false);
    EXPECT_FLOAT_EQ(eye.x, 1.0f);
    EXPECT_FLOAT_EQ(eye.z, 3.0f);
}

struct QuickDemoFixture : testing::Test {
    QuickDemoFixture() {
        Vyxlib::InitMemoryTrack();
        Vyxlib::ResetPadWork();
        camera.Init();
    }
    ~QuickDemoFixture() override {
        // The camera exits while memory tracking is still running. The motion is a member and
        // outlives this body, so the pointer given in a parameter stays valid up to the exit.
        camera.Exit();
        Vyxlib::ResetPadWork();
        Vyxlib::ExitMemoryTrack();
    }
    CQuickDemoCamera camera;
    cameratest::SlideMotion motion{10};
};

using QuickDemo = QuickDemoFixture;

TEST_F(QuickDemo, WithoutACastItIsPlacedAtTheBasePlusItsOffset) {
    ASSERT_TRUE(motion.ok);
    QuickDemoParam param;
    param.kaz = &motion.kaz;
    param.base = {10, 0, 20, 0};
    ASSERT_TRUE(camera.StartStream(param));
    // A step of zero places the camera without moving the motion on. The stream adds 0.5 up and 6
    // along z to the base: the eye lands at 20 + 6 = 26 and the look-at point at 20 + 5 + 6 = 31.
    camera.Update(0.0f);
    Vector4 eye, look;
    camera.GetEye(&eye, false);
    camera.GetTarget(&look, false);
    // Frame 0: the motion's eye at the origin, its look-at point at z = 5.
    EXPECT_NEAR(eye.x, 10.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 0.5f, 1e-4f);
    EXPECT_NEAR(eye.z, 26.0f, 1e-4f);
    EXPECT_NEAR(look.z, 31.0f, 1e-4f);
}

TEST_F(QuickDemo, TheJitterShakesAlternateFramesAndFadesToNothing) {
    QuickDemoParam param;
    param.kaz = &motion.kaz;
    param.loop = 1;
    ASSERT_TRUE(camera.StartStream(param));
    camera.StartJitter(8.0f);
    // A fixed seed makes the random shake the same on every run.
    Vyxlib::SeedRand(7);
    std::vector<float> moved;
    for (int f = 0; f < 10; ++f) {
        // Zero steps leave the jitter time at 8, so the full 0.05 bound holds for all ten frames
        // and only the alternation shows: even frames may shake, odd ones must sit at exactly 0.5.
        camera.Update(0.0f);
        Vector4 eye;
        camera.GetEye(&eye, false);
        moved.push_back(std::fabs(eye.y - 0.5f));
    }
    for (int f = 0; f < 10; ++f) {
        if (f % 2 == 1) {
            EXPECT_EQ(moved[f], 0.0f) << f;
        } else {
            EXPECT_LE(moved[f], 0.05f + 1e-6f) << f;
        }
    }
    // With time steps it fades with the time left and runs out.
    for (int f = 0; f < 10; ++f) {
        camera.Update(1.0f);
        Vector4 eye;
        camera.GetEye(&eye, false);
        // The bound shrinks with the time left: with 4 of the 8 units remaining it is 0.025. Ten
        // steps run past the end, after which the flag is down and the time is exactly 0, not
        // negative.
        EXPECT_LE(std::fabs(eye.y - 0.5f), 0.05f * camera.m_fJitterTime / 8.0f + 1e-6f) << f;
    }
    EXPECT_EQ(camera.m_bJitter, 0);
    EXPECT_EQ(camera.m_fJitterTime, 0.0f);
}

TEST_F(QuickDemo, ManualModeTakesTheViewAnglesThenTiltsOneDegreeAPress) {
    camera.SetView({0, 0, -5, 0}, {0, 0, 0, 0}, {0, 1, 0, 0});
    camera.SetManual(true);
    // This first call, with nothing pressed, switches to the rotation mode and takes over the
    // angles of the view, so the later tilts count from the pitch read here.
    camera.ManualControl(1.0f);
    EXPECT_EQ(camera.GetViewMode(), Vyxlib::kViewModeRotation);
    const float pitch = Yaw(camera).x;
    Vyxlib::SetPadPressed(Vyxlib::kPadUp);
    camera.ManualControl(1.0f);
    EXPECT_NEAR(Yaw(camera).x, pitch + 0.017453292f, 1e-6f);
    Vyxlib::SetPadPressed(Vyxlib::kPadDown);
    camera.ManualControl(1.0f);
    // The press stays set until it is written again, so two calls tilt down twice: one degree up
    // and two down end one degree below the start.
    camera.ManualControl(1.0f);
    EXPECT_NEAR(Yaw(camera).x, pitch - 0.017453292f, 1e-6f);
}

// The approximation is linear, not a true arc cosine: ahead it is (1 - z) x pi/2, behind it is |z|
// x pi/2 + pi/2, with the sign taken from x. For z = 0.8 that gives about 0.314, where the real
// angle is about 0.644. The sideways rows need exactly pi/2 although z is 0.001; the formula alone
// would fall about 0.0016 short.
TEST_F(QuickDemo, GetAngleOfApproximatesTheArcCosineOfZ) {
    struct Row {
        const char* name;
        Vector4 v;
        float expected;
    };
    const Row rows[] = {
        {"sidewaysRight", {1, 0, 0.001f, 0}, kPi / 2.0f},
        {"sidewaysLeft", {-1, 0, 0.001f, 0}, -kPi / 2.0f},
        {"ahead", {0, 0, 1, 0}, 0.0f},
        {"halfAhead", {0.6f, 0, 0.8f, 0}, 0.2f * kPi / 2.0f},
        {"behind", {0, 0, -1, 0}, kPi},
        {"behindLeft", {-0.6f, 0, -0.8f, 0}, -(0.8f * kPi / 2.0f + kPi / 2.0f)},
        {"zero", {0, 0, 0, 0}, 0.0f},
    };
    for (const Row& row : rows) {
        EXPECT_NEAR(camera.GetAngleOf(row.v), row.expected, 1e-5f) << row.name;
    }
}

TEST_F(QuickDemo, AMotionItCannotPlayDoesNotStartAndTheControlStaysOnItsCamera) {
    // The control plays through its own quick-demo camera, so the fixture's camera takes no part
    // here and only its motion is borrowed.
    PlayCameraStage stage;
    QuickDemoParam param;
    // The parameter has no motion set yet, so the request must leave the back camera as the
    // requested kind. Giving it a motion is all that changes before the second try.
    stage.control.RequestQuickDemo(param);
    EXPECT_EQ(stage.control.m_eRequest, CAMERA_KIND_BACK);
    param.kaz = &motion.kaz;
    stage.control.RequestQuickDemo(param);
    EXPECT_EQ(stage.control.m_eRequest, CAMERA_KIND_QUICKDEMO);
    EXPECT_EQ(stage.control.m_bKeepView, 1);
    stage.control.ApplyRequest();
    EXPECT_EQ(stage.control.GetCamera(), &stage.control.m_QuickDemoCamera);
}

TEST(StreamCameraFieldLine, AHitComesBackPointTwoTowardsTheStart) {
    cameratest::SampleField field;
    ASSERT_TRUE(field.ready);
    Vector4 out{};
    // The line meets the wall at z = 20 and the point comes back at 19.8, which keeps the eye off
    // the surface. The second line ends at z = 10, short of the wall, and reports no hit.
    EXPECT_TRUE(CStreamCamera::CheckFieldLine({0, 1, 10, 0}, {0, 1, 30, 0}, &out));
    EXPECT_NEAR(out.z, 19.8f, 1e-4f);
    EXPECT_NEAR(out.y, 1.0f, 1e-4f);
    EXPECT_FALSE(CStreamCamera::CheckFieldLine({0, 1, 0, 0}, {0, 1, 10, 0}, &out));
}

TEST(MotionPadSnapshots, ReadNothingOnThisPlatform) {
    Vyxlib::ResetPadWork();
    const Vyxlib::CAccelerationPad acceleration(0);
    const Vyxlib::CVelocityPad velocity(0);
    const Vyxlib::COrientationPad orientation(0);
    for (const Vyxlib::CMotionPad* pad : {static_cast<const Vyxlib::CMotionPad*>(&acceleration),
                                          static_cast<const Vyxlib::CMotionPad*>(&velocity),
                                          static_cast<const Vyxlib::CMotionPad*>(&orientation)}) {
        // Starting from 1 shows that zeros are really written; outputs left alone would fail.
        float x = 1, y = 1, z = 1;
        pad->GetXYZ(&x, &y, &z);
        EXPECT_EQ(x, 0.0f);
        EXPECT_EQ(y, 0.0f);
        EXPECT_EQ(z, 0.0f);
    }
    Vector4 v{5, 5, 5, 5};
    Vyxlib::GetOrientation(&v);
    EXPECT_EQ(v.x, 0.0f);
    // Read as a quaternion, 0, 0, 0, 1 is no rotation. ClearVector differs in that it clears w
    // too.
    EXPECT_EQ(v.w, 1.0f);
    Vyxlib::ClearVector(&v);
    EXPECT_EQ(v.w, 0.0f);
}

} // namespace
