// The camera control's switching: the followed character's lock-on target and the horizontal partner
// choose the play camera, a lost target returns to the back camera and is dropped from the character,
// the stream and quick-demo cameras are left alone, a keep-view switch starts from the drawn view, a
// pending stream freezes every camera, and requests from many update jobs at once.
#include "Game/Obj/ActCast/CastWorkers.h"
#include "tests/Game/Camera/CameraMotion.h"
#include "tests/Game/Camera/PlayCameraSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using cameratest::PlayCameraStage;
using cameratest::ScriptChara;

struct CameraSwitch : testing::Test {
    CameraSwitch() : enemy(stage.Add(OBJ_TYPE_CHARA2, {0, 0, 6, 1}, 20)) {}
    // One update frame and its sync walk.
    std::uint32_t Frame() {
        stage.control.Update(1.0f);
        stage.control.ApplyRequest();
        stage.control.Flip();
        std::uint32_t kind = 0;
        stage.control.GetCamera(&kind);
        return kind;
    }
    void LockOn(CActCast* target) {
        stage.player.lockOnMode = target != nullptr;
        stage.player.lockOn = target;
    }
    PlayCameraStage stage;
    ScriptChara& enemy;
    ScriptChara partner;
};

TEST_F(CameraSwitch, TheCharactersStateChoosesThePlayCamera) {
    EXPECT_EQ(Frame(), CAMERA_KIND_BACK);
    LockOn(&enemy);
    EXPECT_EQ(Frame(), CAMERA_KIND_LOCKON);
    EXPECT_EQ(stage.control.m_LockOnCamera.GetLockTarget(), &enemy);
    EXPECT_EQ(Frame(), CAMERA_KIND_LOCKON);
    // The target walks off past 35 units: the camera drops it, the control goes back and the
    // character loses it too.
    enemy.StandAt({0, 0, 60, 1});
    Frame();
    EXPECT_EQ(Frame(), CAMERA_KIND_BACK);
    EXPECT_EQ(stage.player.lockOn, nullptr);
    // A character that lets go of its target is followed back as well.
    enemy.StandAt({0, 0, 6, 1});
    LockOn(&enemy);
    EXPECT_EQ(Frame(), CAMERA_KIND_LOCKON);
    LockOn(nullptr);
    Frame();
    EXPECT_EQ(Frame(), CAMERA_KIND_BACK);
    // A partner beats lock-on; clearing it returns to the back camera at the next update.
    LockOn(&enemy);
    stage.control.m_HorizontalCamera.SetPartner(&partner);
    EXPECT_EQ(Frame(), CAMERA_KIND_HORIZONTAL);
    stage.control.m_HorizontalCamera.SetPartner(nullptr);
    EXPECT_EQ(Frame(), CAMERA_KIND_BACK);
}

TEST_F(CameraSwitch, TheStreamAndQuickDemoCamerasAreLeftAlone) {
    for (const std::uint32_t kind : {CAMERA_KIND_STREAM, CAMERA_KIND_QUICKDEMO}) {
        LockOn(nullptr);
        stage.control.RequestCamera(kind, false);
        EXPECT_EQ(Frame(), kind);
        LockOn(&enemy);
        EXPECT_EQ(Frame(), kind);
        EXPECT_EQ(Frame(), kind);
        EXPECT_EQ(stage.control.m_eRequest, kind);
    }
}

TEST_F(CameraSwitch, RequestDefaultCameraTakesTheCameraTheCharactersStateAsksFor) {
    struct Row {
        const char* name;
        bool partnered, locked;
        std::uint32_t expected;
    };
    const Row rows[] = {
        {"nothing", false, false, CAMERA_KIND_BACK},
        {"locked", false, true, CAMERA_KIND_LOCKON},
        {"partnered", true, true, CAMERA_KIND_HORIZONTAL},
    };
    for (const Row& row : rows) {
        stage.control.m_iState = 1;
        LockOn(row.locked ? &enemy : nullptr);
        stage.control.m_HorizontalCamera.SetPartner(row.partnered ? &partner : nullptr);
        stage.control.RequestDefaultCamera(true);
        EXPECT_EQ(stage.control.m_eRequest, row.expected) << row.name;
        EXPECT_EQ(stage.control.m_iState, 0u) << row.name;
        EXPECT_EQ(stage.control.m_bKeepView, 1) << row.name;
    }
}

TEST_F(CameraSwitch, AKeepViewSwitchStartsFromTheDrawnView) {
    CBackCamera& back = stage.control.m_BackCamera;
    back.SetView({-2, 3, -4, 0}, {0, 1, 0, 0}, {0, 1, 0, 0});
    back.Flip();
    // The update side has moved on since the draw side was published.
    back.SetEye({9, 9, 9, 0});
    LockOn(&enemy);
    stage.control.m_LockOnCamera.SetLockTarget(&enemy);
    stage.control.RequestCamera(CAMERA_KIND_LOCKON, true);
    stage.control.ApplyRequest();
    const CLockOnCamera& lock = stage.control.m_LockOnCamera;
    Vector4 eye;
    lock.GetEye(&eye, true);
    // One follow step from (-2, 3, -4) towards the ideal eye.
    EXPECT_NEAR(eye.x, -2.0f + (lock.m_vIdealEye.x + 2.0f) * lock.m_fRate[0], 1e-4f);
    EXPECT_NEAR(eye.z, -4.0f + (lock.m_vIdealEye.z + 4.0f) * lock.m_fRate[0], 1e-4f);
    EXPECT_NEAR(eye.y, 3.0f + (lock.m_vIdealEye.y - 3.0f) * lock.m_fRate[1], 1e-4f);
}

TEST_F(CameraSwitch, NothingUpdatesWhileAStreamIsPending) {
    cameratest::SlideMotion motion{30};
    CBackCamera& back = stage.control.m_BackCamera;
    back.SetView({-2, 3, -4, 0}, {0, 1, 0, 0}, {0, 1, 0, 0});
    stage.player.MoveTo({-1, 0, 0, 1}, {0, 0, 0, 1});
    stage.control.RequestStreamSimple(&motion.kaz);
    stage.control.Update(1.0f);
    Vector4 eye;
    back.GetEye(&eye, false);
    EXPECT_FLOAT_EQ(eye.x, -2.0f);
    EXPECT_FLOAT_EQ(eye.z, -4.0f);
}

// What a character's update job asks of the camera in one frame, 500 times over (job j's strength).
void RequestFromJob(CCameraCtrl& control, std::int32_t j) {
    for (int i = 0; i < 500; ++i) {
        const float strength = 0.1f * static_cast<float>(j + 1);
        control.RequestShake(strength, 30.0f);
        control.RequestShake2(strength, 30.0f);
        control.SetImpact(0, 0.5f);
        control.ReleaseImpact();
        control.StartParamBlend(1.0f, 10.0f);
        control.RequestZoom(1.2f, 10.0f, 5.0f);
    }
}

void ExpectWholeShake(CCameraCtrl& control) {
    const CameraShake& shake = control.m_Shake;
    EXPECT_GT(shake.strength, 0.0f);
    EXPECT_LE(shake.strength, 0.8f + 1e-6f);
    EXPECT_LE(shake.remaining, shake.total);
    EXPECT_TRUE(control.m_BackCamera.IsShake());
}

TEST_F(CameraSwitch, RequestsFromEightUpdateJobsAtOnceLandWhole) {
    std::vector<std::thread> jobs;
    for (int j = 0; j < 8; ++j) {
        jobs.emplace_back([this, j] { RequestFromJob(stage.control, j); });
    }
    for (int f = 0; f < 20; ++f) {
        stage.control.Update(1.0f);
    }
    for (std::thread& job : jobs) {
        job.join();
    }
    ExpectWholeShake(stage.control);

    // The same from the cast registry's eight workers, as the characters' jobs ask in a frame.
    CCastWorkers workers;
    ASSERT_GE(workers.Init(), 2);
    stage.control.m_Shake = {};
    for (int f = 0; f < 5; ++f) {
        workers.Run([](void* control, std::int32_t j) { RequestFromJob(*static_cast<CCameraCtrl*>(control), j); },
                    &stage.control, CCastWorkers::kWorkerCount);
        stage.control.Update(1.0f);
    }
    workers.Exit();
    ExpectWholeShake(stage.control);
}

} // namespace
