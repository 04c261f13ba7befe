// Game cameras: shake channels and their refusal rule, the zoom pulse, the impact brake, the
// parameter blend, and the stream camera playing a camera motion in world space both ways through
// the camera control.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Cast/Cast.h"
#include "Source_Dx11/System/GameClock.h"
#include "tests/Game/Camera/CameraMotion.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The fixture's own camera is installed as both the current and the requested one, so what the
// tests ask of the control lands on it. The tests then step that camera with Update themselves.
struct CameraFixture : testing::Test {
    void SetUp() override {
        Vyxlib::ResetGameTime();
        control.Init();
        camera.Init();
        control.m_pCamera = control.m_pRequestCamera = &camera;
    }
    // Exit also withdraws the control as the active one, so the next test's Init starts without
    // it.
    void TearDown() override { control.Exit(); }

    CCameraCtrl control;
    CActCamera camera;
};

using ShakeChannel = CameraFixture;

// A shake runs down one time unit per frame here. Of 30 units, 20 are left after 10 frames, more
// than half, so the 0.2 request is refused. After 16 frames 14 are left and the weaker shake takes
// over.
TEST_F(ShakeChannel, AWeakerShakeWaitsUntilTheStrongerHasRunHalfItsTime) {
    struct Row {
        const char* name;
        int framesBetween;
        float expectStrength;
    };
    for (const Row& row : {Row{"after10FramesIgnored", 10, 0.5f}, Row{"after16FramesReplaces", 16, 0.2f}}) {
        camera.Init();
        // Both sides need the reset: the camera holds the running shake and the control remembers
        // the last accepted request. Left over, the first row's 0.5 would decide the second row.
        control.m_Shake = {};
        control.RequestShake(0.5f, 30.0f);
        for (int f = 0; f < row.framesBetween; ++f) {
            camera.Update(1.0f);
        }
        control.RequestShake(0.2f, 30.0f);
        EXPECT_FLOAT_EQ(control.m_Shake.strength, row.expectStrength) << row.name;
        EXPECT_TRUE(camera.IsShake()) << row.name;
    }
}

// Each step is measured against the view read just before it. Strength 0.5 over 4 units gives
// moves of 0.5, 0.375, 0.25 and 0.125, and the fourth update ends the shake.
TEST_F(ShakeChannel, MovesEyeAndTargetTogetherByTheFadingStrengthThenGoesIdle) {
    camera.SetView({0, 1, 5, 0}, {0, 1, 0, 0}, {0, 1, 0, 0});
    control.RequestShake(0.5f, 4.0f);
    float previous = 1.0f;
    for (int f = 0; f < 4; ++f) {
        Vector4 eye0, target0;
        // With false the getters give the view being updated rather than the drawn one, so no flip
        // is needed between frames.
        camera.GetEye(&eye0, false);
        camera.GetTarget(&target0, false);
        camera.Update(1.0f);
        Vector4 eye, target;
        camera.GetEye(&eye, false);
        camera.GetTarget(&target, false);
        const float dx = eye.x - eye0.x, dy = eye.y - eye0.y, dz = eye.z - eye0.z;
        const float moved = std::sqrt(dx * dx + dy * dy + dz * dz);
        EXPECT_NEAR(moved, 0.5f * (4.0f - f) / 4.0f, 1e-4f) << f;
        EXPECT_LT(moved, previous);
        previous = moved;
        // Eye and target must shift by the same amount; otherwise the shake would also turn the
        // view.
        EXPECT_NEAR(target.x - target0.x, dx, 1e-5f);
        EXPECT_NEAR(target.z - target0.z, dz, 1e-5f);
    }
    EXPECT_FALSE(camera.IsShake());
}

using ZoomPulse = CameraFixture;

TEST_F(ZoomPulse, HoldsThenReturnsLinearlyAndOnlyAStrongerPulseReplacesIt) {
    camera.SetZoom(1.5f, 60.0f, 20.0f);
    // 0.5 time units per frame: 80 frames hold the value until 20 units remain.
    for (int f = 0; f < 80; ++f) {
        camera.Update(1.0f);
    }
    EXPECT_FLOAT_EQ(camera.m_fZoom, 1.5f);
    // Twenty more frames use up 10 of the 20 return units, so half of the extra 0.5 is left: 1.25.
    for (int f = 0; f < 20; ++f) {
        camera.Update(1.0f);
    }
    EXPECT_NEAR(camera.m_fZoom, 1.25f, 1e-5f);
    // A new pulse is compared with the zoom as it stands, so 1.2 loses to 1.25 and 2.0 wins. The
    // 120 frames after that are its whole 60 units, which brings the zoom back to exactly 1.
    camera.SetZoom(1.2f, 60.0f, 20.0f);
    EXPECT_NEAR(camera.m_fZoom, 1.25f, 1e-5f);
    camera.SetZoom(2.0f, 60.0f, 20.0f);
    EXPECT_FLOAT_EQ(camera.m_fZoom, 2.0f);
    for (int f = 0; f < 120; ++f) {
        camera.Update(1.0f);
    }
    EXPECT_FLOAT_EQ(camera.m_fZoom, 1.0f);
}

using Blends = CameraFixture;

TEST_F(Blends, ImpactBrakesTheFollowUntilReleasedThenDecays) {
    CCast cast;
    cast.SetPos({0, 0, 0, 1});
    camera.SetTargetCast(&cast);
    camera.m_vEyeOffset[2] = -5.0f;
    // The view starts well away from the cast, so the follow has a pull to brake and the rates are
    // not zero.
    camera.SetView({10, 0, 10, 0}, {10, 0, 9, 0}, {0, 1, 0, 0});
    control.SetImpact(0, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_fImpactH, 1.0f);
    EXPECT_FLOAT_EQ(camera.m_fImpactV, 1.0f);
    camera.Update(1.0f);
    // The rates keep only their smoothed remainder: the eye creeps, it does not follow.
    const float rate = camera.m_fRate[0];
    camera.Update(1.0f);
    EXPECT_NEAR(camera.m_fRate[0], rate * 0.95f, 1e-6f);
    // The brake stays at 1 until the release. From then on each update keeps nine tenths of it:
    // 0.9, then 0.81.
    control.ReleaseImpact();
    camera.Update(1.0f);
    EXPECT_NEAR(camera.m_fImpactH, 0.9f, 1e-6f);
    camera.Update(1.0f);
    EXPECT_NEAR(camera.m_fImpactH, 0.81f, 1e-6f);
}

TEST_F(Blends, EndingAParameterBlendWithoutAPositiveEndDoesNothing) {
    // Nothing has been started yet, so ending must not raise the blend flag.
    control.EndParamBlend(10.0f);
    EXPECT_EQ(camera.m_uBlendFlags & kCameraParamBlend, 0u);
    control.StartParamBlend(2.0f, 4.0f);
    for (int f = 0; f < 2; ++f) {
        camera.Update(1.0f);
    }
    EXPECT_FLOAT_EQ(camera.m_fParam, 1.0f);
    // Ending over 2 units from the current 1.0 takes off 0.5 a frame. Reaching 0 clears the flag.
    control.EndParamBlend(2.0f);
    camera.Update(1.0f);
    EXPECT_FLOAT_EQ(camera.m_fParam, 0.5f);
    camera.Update(1.0f);
    EXPECT_FLOAT_EQ(camera.m_fParam, 0.0f);
    EXPECT_EQ(camera.m_uBlendFlags & kCameraParamBlend, 0u);
}

TEST_F(Blends, ATallCastRaisesBothOffsetsAndMovesThemForward) {
    CCast cast;
    camera.SetTargetCast(&cast);
    Vector4 eye, target, eyeTall, targetTall;
    camera.CalcIdealPos({}, &eye, &target, 1.0f);
    // Only the object type changes between the two calls, so the differences show the added 2.2 up
    // and 1.2 forward whatever the default offsets are.
    cast.SetObjType(11);
    camera.CalcIdealPos({}, &eyeTall, &targetTall, 1.0f);
    EXPECT_FLOAT_EQ(eyeTall.y - eye.y, 2.2f);
    EXPECT_FLOAT_EQ(eyeTall.z - eye.z, 1.2f);
    EXPECT_FLOAT_EQ(targetTall.y - target.y, 2.2f);
    EXPECT_FLOAT_EQ(targetTall.z - target.z, 1.2f);
}

using Motion = cameratest::SlideMotion;

struct StreamRow {
    const char* name;
    bool reverse;
    float firstEyeX;
    float lastEyeX;
};

const StreamRow kStreamRows[] = {
    {"forwardFromFrameZero", false, 0.0f, 10.0f},
    {"reverseFromTheLastFrameToZero", true, 10.0f, 0.0f},
};

class StreamCamera : public testing::TestWithParam<StreamRow> {};

TEST_P(StreamCamera, PlaysTheMotionInWorldSpaceUntilItsEnd) {
    const StreamRow& row = GetParam();
    Vyxlib::ResetGameTime();
    Motion motion;
    ASSERT_TRUE(motion.ok);
    CCameraCtrl control;
    control.Init();
    control.RequestStreamNoTarget(&motion.kaz, false, row.reverse);
    EXPECT_TRUE(control.IsStreamCamera());
    // The state changes with the request itself; the camera handed out is checked only after
    // ApplyRequest has made the switch.
    EXPECT_EQ(control.m_iState, 1u);
    control.ApplyRequest();
    std::uint32_t kind = 0;
    EXPECT_EQ(control.GetCamera(&kind), &control.m_StreamCamera);
    EXPECT_EQ(kind, CAMERA_KIND_STREAM);

    Vector4 eye, target;
    control.m_StreamCamera.GetEye(&eye, false);
    EXPECT_NEAR(eye.x, row.firstEyeX, 1e-4f) << row.name;
    int frames = 0;
    float lastX = eye.x;
    // The limit of 40 keeps a stream that misses its end from hanging the test; a good run takes
    // 10 frames.
    while (!control.IsStreamEnd() && frames < 40) {
        // The sign of the step sets the direction of play, so a reversed stream has to be fed
        // negative time.
        control.m_StreamCamera.Update(control.m_bReverse != 0 ? -1.0f : 1.0f);
        control.Update(1.0f); // state 1: the control leaves the camera alone
        control.m_StreamCamera.GetEye(&eye, false);
        control.m_StreamCamera.GetTarget(&target, false);
        lastX = eye.x;
        ++frames;
    }
    EXPECT_TRUE(control.IsStreamEnd()) << row.name;
    EXPECT_NEAR(lastX, row.lastEyeX, 1e-4f) << row.name;
    EXPECT_NEAR(target.z, 5.0f, 1e-4f);
    EXPECT_EQ(frames, 10) << row.name;

    control.RequestDefaultCamera(false);
    EXPECT_EQ(control.m_iState, 0u);
    EXPECT_TRUE(control.IsStreamEnd());
    control.Exit();
    EXPECT_EQ(CCameraCtrl::GetActive(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Rows, StreamCamera, testing::ValuesIn(kStreamRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StreamCameraInput, AMotionWithoutChannelsPlaysNothing) {
    CStreamCamera camera;
    camera.Init();
    camera.Reqest(nullptr, nullptr, false, false, false, false);
    EXPECT_FALSE(camera.IsPlaying());
    // Update and Exit must also cope with a camera that holds no motion.
    camera.Update(1.0f);
    camera.Exit();
}

} // namespace
