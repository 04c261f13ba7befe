// The camera control switching every frame through the real frame loop: the update worker requests a
// stream (forwards or reversed) or the play camera in turn and drives the stream, the sync walk applies
// the switch and flips, and the render worker reads the draw side's view at the same time. Built for
// ThreadSanitizer as well (build/tsan).
#include "Game/Camera/CameraCtrl.h"
#include "Source_Dx11/System/Task.h"
#include "tests/Game/Camera/CameraMotion.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace {

using Vyxlib::CTask;

class SwitchingScene : public CTask {
public:
    SwitchingScene() { m_sync = 1; }
    ~SwitchingScene() override { m_control.Exit(); }

    std::uint32_t Init() override {
        m_control.Init();
        m_control.RequestStreamSimple(&m_forward.kaz);
        return Vyxlib::kTaskRun;
    }

    // Update worker: this frame's request, then the stream driven as a menu scene drives it.
    std::uint32_t Update() override {
        const float dt = Vyxlib::GetGameTime().frameFactorCopy;
        switch (m_frame++ % 3) {
        case 0:
            m_control.RequestStreamNoTarget(&m_forward.kaz, true, false);
            break;
        case 1:
            m_control.RequestStreamNoTarget(&m_backward.kaz, false, true);
            break;
        default:
            m_control.RequestDefaultCamera(true);
            break;
        }
        if (m_control.m_iState == 1) {
            m_control.m_StreamCamera.Update(m_control.m_bReverse != 0 ? -dt : dt);
        }
        m_control.Update(dt);
        m_updates.fetch_add(1);
        return Vyxlib::kTaskRun;
    }

    // Main thread, while both workers wait.
    void Sync() override {
        m_control.ApplyRequest();
        m_control.Flip();
        m_syncs.fetch_add(1);
    }

    // Render worker: only the draw side of the current camera.
    void Draw() override {
        const Vyxlib::CCamera* camera = m_control.GetCamera();
        if (camera == nullptr) {
            return;
        }
        Matrix44 viewProj;
        camera->GetViewProjMatrix(&viewProj, true);
        Vector4 eye;
        camera->GetEye(&eye, true);
        if (!std::isfinite(viewProj.m[0][0]) || !std::isfinite(eye.x)) {
            m_badDraws.fetch_add(1);
        }
        m_draws.fetch_add(1);
    }

    cameratest::SlideMotion m_forward{30};
    cameratest::SlideMotion m_backward{12};
    CCameraCtrl m_control;
    int m_frame = 0; // update worker only
    std::atomic<int> m_updates{0};
    std::atomic<int> m_syncs{0};
    std::atomic<int> m_draws{0};
    std::atomic<int> m_badDraws{0};
};

class CameraSwitchFrames : public StageFrames<> {
protected:
    CameraSwitchFrames() : StageFrames(0), m_scene(Start(new SwitchingScene)) {}
    SwitchingScene* m_scene;
};

TEST_F(CameraSwitchFrames, ARequestEveryFrameNeverMeetsARunningUpdateOrDraw) {
    ASSERT_TRUE(m_scene->m_forward.ok && m_scene->m_backward.ok);
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    StopFrameWorkers();
    EXPECT_GT(m_scene->m_updates.load(), 250);
    EXPECT_GT(m_scene->m_syncs.load(), 250);
    EXPECT_GT(m_scene->m_draws.load(), 250);
    EXPECT_EQ(m_scene->m_badDraws.load(), 0);
    // The last request decides the mode: a stream, or the play camera.
    EXPECT_EQ(m_scene->m_control.m_iState, (m_scene->m_frame - 1) % 3 == 2 ? 0u : 1u);
}

} // namespace
