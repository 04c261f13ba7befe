// The back camera: the crowd, heading and speed terms of its distance, the pad turn with its dead zones
// and limits, its own turn held back after a pad turn and refused when the character runs at it, the
// return-behind turn, the field-avoiding yaw, and no infinities from a full hit stop or a motion of no
// length.
#include "Game/Global/GameCom.h"
#include "tests/Game/Camera/PlayCameraSupport.h"
#include "tests/Game/Camera/SampleField.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cameratest::PlayCameraStage;

// The camera under test is the one inside the stage's control, so stage must stay declared before
// the reference that is bound into it. SetUp gives each test the same start: no rotation, and an
// eye behind the origin looking along +z.
struct BackCameraFixture : testing::Test {
    BackCameraFixture() : camera(stage.control.m_BackCamera) {}
    void SetUp() override {
        camera.SetRotation({0, 0, 0, 0});
        camera.SetView({0, 2, -3, 0}, {0, 1, 0.5f, 0}, {0, 1, 0, 0});
    }
    PlayCameraStage stage;
    CBackCamera& camera;
};

using BackCameraDistance = BackCameraFixture;

TEST_F(BackCameraDistance, GrowsWithTheCrowdTheHeadingTheSpeedAndTheScale) {
    struct Row {
        const char* name;
        int playable, common; // within 15 units
        float yaw;            // camera yaw against the character's 0
        float moved;          // since the previous frame, one frame step
        float scaleY;
        float expected;
    };
    // Each row moves one term away from the base of 1. Two common enemies add 0.34 of the 0.3 that
    // four playable opponents add. A step of 0.5 adds 0.25, but a step of 2 adds only 0.5, so the
    // speed term is capped.
    const Row rows[] = {
        {"alone", 0, 0, 0.0f, 0.0f, 1.0f, 1.0f},
        {"fourPlayableOpponentsNear", 4, 0, 0.0f, 0.0f, 1.0f, 1.3f},
        {"twoCommonEnemiesNear", 0, 2, 0.0f, 0.0f, 1.0f, 1.0f + 0.3f * 0.34f},
        {"lookingFromTheSide", 0, 0, kPi / 2.0f, 0.0f, 1.0f, 1.1f},
        {"runningFullSpeed", 0, 0, 0.0f, 2.0f, 1.0f, 1.5f},
        {"halfSpeed", 0, 0, 0.0f, 0.5f, 1.0f, 1.25f},
        {"twiceTheSize", 0, 0, 0.0f, 0.0f, 2.0f, 1.5f},
    };
    for (const Row& row : rows) {
        // Every input is set again for each row, so nothing of the row before leaks into this
        // distance.
        stage.others.clear();
        for (int i = 0; i < row.playable; ++i) {
            stage.Add(OBJ_TYPE_CHARA2, {static_cast<float>(i), 0, 5, 1}, 10 + i);
        }
        for (int i = 0; i < row.common; ++i) {
            stage.Add(OBJ_TYPE_CHARA2, {static_cast<float>(i), 0, 8, 1}, 120);
        }
        stage.HandOver();
        // The step runs along +z and ends at the origin, which keeps the opponents at z = 5 and z
        // = 8 within the 15 units.
        stage.player.MoveTo({0, 0, -row.moved, 1}, {0, 0, 0, 1});
        stage.player.SetScale({1, row.scaleY, 1, 0});
        camera.SetRotation({0, row.yaw, 0, 0});
        EXPECT_NEAR(camera.GetDistance(), row.expected, 1e-5f) << row.name;
    }
}

TEST_F(BackCameraDistance, ActionsShortenOrLengthenIt) {
    struct Row {
        const char* name;
        CameraActionState action;
        float expected;
    };
    const Row rows[] = {
        {"damageReaction", {13, 0}, 1.5f},
        {"dashAttack", {4, 4}, 0.9f},
        {"categoryTenStandingStill", {10, 0}, 0.9f},
        // Category 3 raises the sum of the speed, crowd and size terms to 1.8.
        {"categoryThree", {3, 0}, 1.8f},
    };
    for (const Row& row : rows) {
        // The character stands alone and still in all rows, so only the action, whose first number
        // is the category, changes the distance.
        stage.player.action = row.action;
        EXPECT_NEAR(camera.GetDistance(), row.expected, 1e-5f) << row.name;
    }
}

using BackCameraPad = BackCameraFixture;

TEST_F(BackCameraPad, TheDpadTurnsBeyondItsDeadZone) {
    Vyxlib::SetPadHeld(Vyxlib::kPadLeft);
    camera.SetRotation({0, 1.0f, 0, 0});
    camera.PadControl(1.0f);
    Vector4 angles;
    // Passing false reads the update side, which PadControl has just turned; the draw side is
    // asked for with true.
    camera.GetDirection(&angles, false);
    // One frame of full d-pad adds 0.6 * pi / 23, about 0.082 radians, so the yaw goes from 1.0 to
    // about 1.082.
    EXPECT_NEAR(angles.y, 1.0f + 0.6f * kPi / 23.0f, 1e-5f);
    EXPECT_EQ(camera.m_bPadMoved, 1);
    EXPECT_FLOAT_EQ(camera.m_fPadTimer, 70.0f);
    // With the buttons locked the d-pad is nobody's.
    camera.SetButtonLock(true);
    camera.PadControl(1.0f);
    camera.GetDirection(&angles, false);
    EXPECT_NEAR(angles.y, 1.0f + 0.6f * kPi / 23.0f, 1e-5f);
}

// The limits are not symmetric: 30 degrees one way and 45 the other. The second pass starts at the
// upper limit left by the first, so it has to cross all 75 degrees within its 300 frames.
TEST_F(BackCameraPad, ThePitchStaysWithinItsLimitsHoweverLongTheStickIsHeld) {
    for (const float y : {1.0f, -1.0f}) {
        Vyxlib::SetPadStickFloats(0, 0, 0, y);
        for (int f = 0; f < 300; ++f) {
            camera.PadControl(1.0f);
            Vector4 angles;
            camera.GetDirection(&angles, false);
            // Checked on every frame, so a pitch that overshoots and is pulled back later fails
            // too; the 1e-6 only absorbs float rounding.
            ASSERT_GE(angles.x, -kPi / 4.0f - 1e-6f);
            ASSERT_LE(angles.x, kPi / 6.0f + 1e-6f);
        }
        Vector4 angles;
        camera.GetDirection(&angles, false);
        EXPECT_NEAR(angles.x, y > 0 ? kPi / 6.0f : -kPi / 4.0f, 1e-6f);
    }
}

TEST_F(BackCameraPad, TheInvertOptionsFlipTheStick) {
    // The option flags live in the global game work, not in the fixture, so the bit is cleared
    // again below before other tests can see it.
    GetGameWork().optionFlags |= kOptionCameraInvertX;
    Vyxlib::SetPadStickFloats(0, 0, 1.0f, 0);
    camera.SetRotation({0, 1.0f, 0, 0});
    camera.PadControl(1.0f);
    Vector4 angles;
    camera.GetDirection(&angles, false);
    GetGameWork().optionFlags &= ~kOptionCameraInvertX;
    // With the axis inverted, a full positive stick gives the same yaw step as d-pad left.
    EXPECT_NEAR(angles.y, 1.0f + 0.6f * kPi / 23.0f, 1e-5f);
}

// The click stays pressed for both PadControl calls, so the option bit is the only difference
// between the two results.
TEST_F(BackCameraPad, TheStickClickTurnsBehindOnlyWithItsOption) {
    Vyxlib::SetPadPressed(Vyxlib::kPadR3);
    camera.PadControl(1.0f);
    EXPECT_FALSE(camera.IsAutoTurn());
    GetGameWork().optionFlags |= kOptionCameraStickReset;
    camera.PadControl(1.0f);
    GetGameWork().optionFlags &= ~kOptionCameraStickReset;
    EXPECT_TRUE(camera.IsAutoTurn());
}

using BackCameraTurn = BackCameraFixture;

// The yaw change of one frame with the camera looking along +z from behind and to the left.
float OwnTurn(CBackCamera& camera, float padTimer) {
    // The timer is set on every call, so the calls in one test can be compared whatever timer the
    // one before left behind.
    camera.m_fPadTimer = padTimer;
    Vector4 angles;
    float delta = 0.0f;
    camera.CalcAngles(&angles, &delta, {0, 0, 0, 0}, {-2, 2, -3, 0}, {0, 1, 0, 0});
    return delta;
}

// The share of the turn let through is 1 - timer / 35, and zero from 35 up: 17.5 gives 0.5 and 7
// gives 0.8. A fresh pad turn sets the timer to 70, well inside the held range.
TEST_F(BackCameraTurn, APadTurnHoldsTheOwnTurnBackThenItGrowsLinearly) {
    stage.player.MoveTo({-1, 0, 0, 1}, {0, 0, 0, 1});
    stage.player.SetRot({0, kPi / 2.0f, 0, 0});
    const float free = OwnTurn(camera, 0.0f);
    // Without a turn to scale, the checks below would compare zero with zero and prove nothing.
    ASSERT_NE(free, 0.0f);
    EXPECT_EQ(OwnTurn(camera, 70.0f), 0.0f);
    EXPECT_EQ(OwnTurn(camera, 36.0f), 0.0f);
    EXPECT_NEAR(OwnTurn(camera, 17.5f), free * 0.5f, 1e-5f);
    EXPECT_NEAR(OwnTurn(camera, 7.0f), free * 0.8f, 1e-5f);
}

TEST_F(BackCameraTurn, RunningAtTheCameraDoesNotTurnIt) {
    // Moving along -x while facing -x, seen from the side: the camera turns to follow.
    stage.player.MoveTo({1, 0, 0, 1}, {0, 0, 0, 1});
    stage.player.SetRot({0, -kPi / 2.0f, 0, 0});
    // This shows that the motion does turn the camera. Only the heading changes afterwards, which
    // takes the dot of motion and heading from 1 to -1.
    EXPECT_NE(OwnTurn(camera, 0.0f), 0.0f);
    // Moving backwards against its heading (dot below -0.3): no turn.
    stage.player.SetRot({0, kPi / 2.0f, 0, 0});
    EXPECT_EQ(OwnTurn(camera, 0.0f), 0.0f);
}

TEST_F(BackCameraTurn, AnAttackOfNoMotionLengthGivesNoActionTurn) {
    stage.player.MoveTo({-1, 0, 0, 1}, {0, 0, 0, 1});
    stage.player.SetRot({0, kPi / 2.0f, 0, 0});
    // The last two numbers are the frame reached and the motion's length. With both zero, their
    // quotient would be 0 / 0, and the NaN would spread into the yaw.
    stage.player.action = {4, 1, 0.0f, 0.0f};
    const float delta = OwnTurn(camera, 0.0f);
    EXPECT_TRUE(std::isfinite(delta));
    EXPECT_LE(camera.m_fActionTurnTime, 0.0f);
    // A real attack turns slowly towards the character's heading.
    stage.player.action = {4, 1, 10.0f, 30.0f};
    // At frame 10 of 30, two thirds of the motion remain: 90 degrees * 2/3 * 0.035 is 2.1 degrees
    // for this frame. The turn time is the 20 frames left.
    EXPECT_NEAR(OwnTurn(camera, 0.0f), 90.0f * (1.0f - 10.0f / 30.0f) * 0.035f * kPi / 180.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera.m_fActionTurnTime, 20.0f);
}

TEST_F(BackCameraTurn, AnAutoTurnReachesItsTargetBeforeItsTimeRunsOut) {
    camera.SetRotation({0.3f, 0.0f, 0, 0});
    const Vector4 to{0, 2.5f, 0, 0};
    camera.StartAutoTurn(true, true, &to);
    int frames = 0;
    // The cap of 100 makes a turn that never ends fail the frame count instead of hanging the
    // test.
    for (; camera.IsAutoTurn() && frames < 100; ++frames) {
        camera.Update(1.0f);
    }
    EXPECT_EQ(frames, 20);
    Vector4 angles;
    camera.GetDirection(&angles, false);
    EXPECT_NEAR(angles.y, 2.5f, 1e-4f);
    EXPECT_NEAR(angles.x, 0.0f, 1e-4f);
}

TEST_F(BackCameraTurn, AFullHitStopGivesNoBankAndNoInfinities) {
    stage.player.MoveTo({-1, 0, 0, 1}, {0, 0, 0, 1});
    // The speed goes to zero before the clock steps, so the character has moved a whole unit in a
    // frame of no duration, where a speed found by division would be infinite.
    Vyxlib::SetGameSpeed(0.0f);
    Vyxlib::StepGameTime(1.0f);
    for (int f = 0; f < 5; ++f) {
        camera.Update(1.0f);
    }
    Vector4 up, eye;
    camera.GetUp(&up, false);
    camera.GetEye(&eye, false);
    EXPECT_TRUE(std::isfinite(up.x) && std::isfinite(up.y) && std::isfinite(up.z));
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
    // The game speed outlives the fixture. The checks above are EXPECTs, which do not return
    // early, so this line is reached even when one fails.
    Vyxlib::SetGameSpeed(1.0f);
}

struct BackCameraField : BackCameraFixture {
    void SetUp() override {
        BackCameraFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test works on a field
        // that did not load.
        ASSERT_TRUE(field.ready);
    }
    cameratest::SampleField field;
};

// Twenty-four yaws around the circle are 15 degrees apart, so the fifth step is 75 degrees. The
// result is not wrapped: pi plus 75 degrees stays about 4.45.
TEST_F(BackCameraField, AvoidFieldTakesTheFirstClearOfTwentyFourYaws) {
    struct Row {
        const char* name;
        Vector4 at;
        float yaw;
        float expected;
    };
    const Row rows[] = {
        {"clearBehind", {0, 1, 0, 1}, kPi, kPi},
        // Facing away from the wall 1.5 units behind: the fifth step (75 degrees) is the first clear.
        {"wallBehind", {0, 1, 18.5f, 1}, kPi, kPi + 75.0f * kPi / 180.0f},
    };
    for (const Row& row : rows) {
        stage.player.StandAt(row.at);
        camera.SetRotation({0, row.yaw, 0, 0});
        // The nines are neither expected angle, so the checks also show that both pitch and yaw
        // are written.
        Vector4 angles{9, 9, 9, 9};
        camera.AvoidField(&angles);
        EXPECT_NEAR(angles.y, row.expected, 1e-4f) << row.name;
        EXPECT_EQ(angles.x, 0.0f) << row.name;
    }
}

TEST_F(BackCameraField, TheEyeStaysInsideTheWallsWhileTheCharacterBacksIntoOne) {
    // Facing +z and stepping back towards the wall at z = -20: the camera behind is pushed at it.
    for (int f = 0; f < 90; ++f) {
        // The character goes from z = -10 to -18.9 in steps of 0.1, ending 1.1 units from the
        // wall, less than the 3 units the eye starts behind it.
        const float z = -10.0f - 0.1f * static_cast<float>(f);
        stage.player.MoveTo({0, 0, z + 0.1f, 1}, {0, 0, z, 1});
        stage.player.SetRot({0, 0, 0, 0});
        camera.Update(1.0f);
        Vector4 eye;
        camera.GetEye(&eye, false);
        ASSERT_GT(eye.z, -20.0f) << f;
        ASSERT_GT(eye.y, 0.0f) << f;
    }
}

} // namespace

namespace {

using BackCameraBase = BackCameraFixture;

TEST_F(BackCameraBase, IsNearTargetMeasuresToTheCurrentHitPart) {
    stage.player.StandAt({0, 0, 0, 1});
    stage.player.SetHitSphere(0.5f);
    stage.player.SetUseHitParts(true);
    ActHitPart* parts = stage.player.GetHitParts();
    parts[2] = {1, 1, 0, 0, -1, 0.0f, -1, 0.5f, {0, 1.5f, 10, 1}};
    camera.SetEye({0, 1.5f, 7.5f, 0});
    EXPECT_FALSE(camera.IsNearTarget());
    stage.player.SetCurHitPart(2);
    EXPECT_TRUE(camera.IsNearTarget());
    camera.SetEye({0, 1.5f, 6.7f, 0});
    EXPECT_FALSE(camera.IsNearTarget());
}

// The look-at offset is laid along the cast's own up vector. A roll of 90 degrees makes that
// vector horizontal, so the one unit of height drops to zero.
TEST_F(BackCameraBase, TheLookAtHeightFollowsTheCastsUpVector) {
    struct Row {
        const char* name;
        float roll;
        float height; // of the ideal look-at point above the cast
    };
    const Row rows[] = {{"upright", 0.0f, 1.0f}, {"lyingOnItsSide", kPi / 2.0f, 0.0f}};
    for (const Row& row : rows) {
        stage.player.SetRot({0, 0, row.roll, 0});
        Vector4 eye, look;
        camera.CalcIdealPos({0, 0, 0, 0}, &eye, &look, 1.0f);
        EXPECT_NEAR(look.y, row.height, 1e-5f) << row.name;
    }
}

} // namespace
