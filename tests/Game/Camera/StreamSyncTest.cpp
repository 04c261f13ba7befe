// The stream camera on a cast: the stream frame taken from the cast's motion frame plus the offset
// (whole frames at whole steps, interpolated at slower ones), and the aspect taken from the motion.
#include "Game/Camera/StreamCamera.h"
#include "Game/Obj/Cast/Cast.h"
#include "tests/Game/Camera/CameraMotion.h"
#include "tests/Game/Obj/Cast/CastTestData.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <cmath>
#include <memory>

namespace {

using cameratest::SlideMotion;

// A cast with a motion already playing as animation 0, so a test can put that motion on a chosen
// frame and then step the camera. The cast is given pointers into m_Model and m_Motion, which is
// why the fixture owns both.
class StreamOnCast : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
        m_Model = std::make_unique<casttest::Model>(casttest::ChainModel(2, {"CSB0"}));
        m_Motion = std::make_unique<casttest::Motion>(casttest::SwayMotion(2, 30, 1.0f));
        ASSERT_TRUE(casttest::MakeCast(m_Cast, 1, 0, casttest::PartOf(&m_Model->model)));
        CastAnimPlay play;
        play.pMotion = &m_Motion->ruv;
        m_Cast.PlayAnim(0, play);
        m_Cast.UpdateMatrix();
        m_Camera.Init();
    }
    // The camera was handed the cast, and the cast points into the motion and the model, so each
    // user exits before what it uses is freed. The engine goes down last.
    void TearDown() override {
        m_Camera.Exit();
        m_Cast.Exit();
        m_Motion.reset();
        m_Model.reset();
        EngineStart::TearDown();
    }
    std::unique_ptr<casttest::Model> m_Model;
    std::unique_ptr<casttest::Motion> m_Motion;
    CCast m_Cast;
    CStreamCamera m_Camera;
};

TEST_F(StreamOnCast, TheStreamFrameFollowsTheCastsMotionFrame) {
    struct Row {
        const char* name;
        float step;
        float castFrame;
        float offset;
        float eyeX;
    };
    // The slide's eye x equals the frame shown. A cast at 5.6 with offset 1 asks for 6.6: a step
    // of 1 drops the fraction and shows 6, while a step of 0.5 keeps 6.6. At 0.5 with offset -3
    // the sum is -2.5, which is held at 0.
    const Row rows[] = {
        {"wholeStepShowsAWholeFrame", 1.0f, 5.6f, 1.0f, 6.0f},
        {"halfStepInterpolates", 0.5f, 5.6f, 1.0f, 6.6f},
        {"negativeOffsetStopsAtZero", 1.0f, 0.5f, -3.0f, 0.0f},
    };
    SlideMotion slide;
    ASSERT_TRUE(slide.ok);
    for (const Row& row : rows) {
        m_Camera.Reqest(&m_Cast, &slide.kaz, false, true, false, false);
        // Update works out the stream frame, so the offset and the cast's frame both have to be in
        // place before it runs.
        m_Camera.m_fFrameOffset = row.offset;
        m_Cast.SetAnimFrame(0, row.castFrame);
        m_Camera.Update(row.step);
        Vector4 eye;
        m_Camera.GetEye(&eye, false);
        EXPECT_NEAR(eye.x, row.eyeX, 1e-4f) << row.name;
    }
    // Without the flag the stream keeps its own clock.
    m_Camera.Reqest(&m_Cast, &slide.kaz, false, false, false, false);
    // Frame 7 is far from the expected 0, so a stream that still followed the cast would fail
    // here. The 0 also shows that the first update after a request displays the start frame, not
    // frame 1.
    m_Cast.SetAnimFrame(0, 7.0f);
    m_Camera.Update(1.0f);
    Vector4 eye;
    m_Camera.GetEye(&eye, false);
    EXPECT_NEAR(eye.x, 0.0f, 1e-4f);
}

// A motion aspect of 0 counts as none. The camera's own aspect is set before the request, because
// the request may overwrite it, and the result is readable without an Update.
TEST(StreamAspect, TheMotionsAspectReplacesTheCamerasWhenItHasOne) {
    struct Row {
        const char* name;
        float motionAspect;
        float expected;
    };
    const Row rows[] = {
        {"motionWithAnAspect", 1.25f, 1.25f},
        {"motionWithoutOneKeepsTheCameras", 0.0f, 16.0f / 9.0f},
    };
    for (const Row& row : rows) {
        SlideMotion slide(10, row.motionAspect);
        ASSERT_TRUE(slide.ok);
        CStreamCamera camera;
        camera.Init();
        camera.SetAspect(16.0f / 9.0f);
        camera.Reqest(nullptr, &slide.kaz, false, false, false, false);
        EXPECT_FLOAT_EQ(camera.GetAspect(), row.expected) << row.name;
        camera.Exit();
    }
}

} // namespace

namespace {

TEST(SensorLook, TiltingThePadWhileTheButtonIsHeldTurnsTheViewWithinItsLimits) {
    struct Row {
        const char* name;
        float warmUp;
        float sampleX, sampleY;
        bool held;
        float pitch, yaw, weight;
    };
    // One unit on the first sample axis is worth 50 degrees of pitch, held here in radians: 0.05
    // gives 2.5 degrees, about 0.0436, with the sign reversed.
    const float degree = kPi / 180.0f * 50.0f;
    // A full unit overshoots both limits, so pitch stops at 10 degrees and yaw at 30. The tiny
    // change would be worth about 0.0004 radians of pitch, well above the 1e-5 tolerance, so its 0
    // means the change was dropped.
    const Row rows[] = {
        {"warmUpOnlyTakesTheReference", 40.0f, 0.3f, 0.2f, true, 0.0f, 0.0f, 1.0f},
        {"releasedButtonDropsTheWeight", 0.0f, 0.3f, 0.2f, false, 0.0f, 0.0f, 0.0f},
        {"heldTiltTurns", 0.0f, 0.05f, 0.0f, true, -0.05f * degree, 0.0f, 1.0f},
        {"largeTiltStopsAtTheLimits", 0.0f, 1.0f, 1.0f, true, -kPi / 18.0f, -kPi / 6.0f, 1.0f},
        {"tinyChangeIsNoise", 0.0f, 0.0005f, -0.0005f, true, 0.0f, 0.0f, 1.0f},
    };
    for (const Row& row : rows) {
        StreamSensorLook look;
        look.on = 1;
        look.warmUp = row.warmUp;
        // Starting from full weight makes the released button's fall to 0 visible within a single
        // step.
        look.weight = 1.0f;
        StepSensorLook(look, 1.0f, row.sampleX, row.sampleY, row.held);
        EXPECT_NEAR(look.pitch, row.pitch, 1e-5f) << row.name;
        EXPECT_NEAR(look.yaw, row.yaw, 1e-5f) << row.name;
        EXPECT_FLOAT_EQ(look.weight, row.weight) << row.name;
    }
}

TEST(SensorLook, TurnsTheEyeAboutTheLookAtPoint) {
    StreamSensorLook look;
    look.yaw = kPi / 2.0f;
    Vector4 eye = TurnEyeBySensorLook(look, {0, 0, -10, 0}, {}, {0, 1, 0, 0});
    // Only the distance is checked, so a quarter turn to either side passes.
    EXPECT_NEAR(std::fabs(eye.x), 10.0f, 1e-4f);
    EXPECT_NEAR(eye.z, 0.0f, 1e-4f);
    // The same look is used again, so the yaw is cleared to leave pitch alone: 0.1 radians lifts
    // the eye by about 0.998 and brings z to about -9.95.
    look.yaw = 0.0f;
    look.pitch = 0.1f;
    eye = TurnEyeBySensorLook(look, {0, 0, -10, 0}, {}, {0, 1, 0, 0});
    EXPECT_NEAR(eye.y, 10.0f * std::sin(0.1f), 1e-4f);
    EXPECT_NEAR(eye.z, -10.0f * std::cos(0.1f), 1e-4f);
}

} // namespace
