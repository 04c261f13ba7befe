/*
 * Drives the update and render workers over a task tree that holds one probe task, and checks
 * which thread each walk runs on and when a walk is left out. The fixture builds the tree on the
 * test's thread and then starts the workers. A test steps the program with Frame and compares the
 * probe's counters, thread ids and time values between frames. Activity, sound hooks, game time
 * and g_pControl are global state, so set-up and tear-down both put much of it back.
 */
#include "app/FrameWorker.h"

#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "app/AppMain.h"
#include "app/PreFrame.h"
#include "platform/service/GameService.h"
#include "platform/window/WindowMessage.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using Vyxlib::CTask;

// What the window procedure does on activation and deactivation messages.
void Activate(bool active) {
    WndProc(nullptr, platform::window::kMessageActivate,
            active ? platform::window::kActivateActive : platform::window::kActivateInactive, 0);
}

// Sends the activation message and also sets the active state directly, so a test that ends
// deactivated does not carry over into the next.
void ResetActivity() {
    Activate(true);
    SetActive(true);
}

// Records on which thread each walk reached it, and whether the others were running meanwhile.
class ProbeTask : public CTask {
public:
    ProbeTask() { m_sync = 1; }
    // Kept in a static, because the test reads it after the probe is gone.
    ~ProbeTask() override { s_deletedOn = std::this_thread::get_id(); }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        m_updateThread = std::this_thread::get_id();
        ++m_updates;
        m_updateFactor = Vyxlib::GetGameTime().frameFactorCopy;
        m_updateClock = Vyxlib::GetGameClock();
        // The Update that first sees m_end still counts as an update; its return value then shows
        // up as the task's state.
        return m_end ? Vyxlib::kTaskEnd : Vyxlib::kTaskRun;
    }
    void Draw() override {
        m_drawThread = std::this_thread::get_id();
        ++m_draws;
        m_drawTime = Vyxlib::GetDrawFrameTime();
    }
    void Sync() override {
        m_syncThread = std::this_thread::get_id();
        ++m_syncs;
    }

    // The thread ids, time values and m_end are plain members shared with the workers, so a test
    // may touch them only between frames, once SyncFrame has returned.
    std::thread::id m_updateThread, m_drawThread, m_syncThread;
    std::atomic<int> m_updates{0}, m_draws{0}, m_syncs{0};
    float m_updateFactor = 0.0f;
    float m_updateClock = 0.0f;
    Vyxlib::FrameTime m_drawTime;
    bool m_end = false;
    static inline std::thread::id s_deletedOn;
};

// The sound hooks are lambdas without captures, so their counters live at namespace scope; the
// fixture zeroes them for each test.
int g_pauses = 0;
int g_resumes = 0;

class FrameWorkers : public testing::Test {
protected:
    FrameWorkers() {
        ResetActivity();
        Vyxlib::ResetFrameRate();
        Vyxlib::ResetGameTime();
        g_pauses = g_resumes = 0;
        SetSoundPauseHooks({[] { ++g_pauses; }, [] { ++g_resumes; }});
        g_pControl = &m_control;
        // Only the probe runs under the controller: no start-up loader.
        m_loader = ReplaceSceneTaskFactory(0, nullptr);
        m_probe = static_cast<ProbeTask*>(CTask::AddChild(&m_control, new ProbeTask, 5));
        StartFrameWorkers();
    }
    ~FrameWorkers() override {
        // Comes first, so no worker is running while the hooks and g_pControl are cleared and
        // m_control is destroyed.
        StopFrameWorkers();
        SetSoundPauseHooks({});
        g_pControl = nullptr;
        ResetActivity();
        ReplaceSceneTaskFactory(0, m_loader);
    }
    // The main loop's frame without present and pacing.
    void Frame() {
        SyncFrame();
        CTask::ReapTree(m_control.m_child);
    }

    TControl m_control;
    SceneTaskFactory m_loader = nullptr;
    // Borrowed: reaping deletes the probe once it has ended, and the pointer dangles from then on.
    ProbeTask* m_probe;
};

TEST_F(FrameWorkers, updateAndDrawRunOnTheirOwnThreadsAndSyncOnTheMainThread) {
    EXPECT_TRUE(GetUpdateWorker().IsRunning());
    EXPECT_TRUE(GetRenderWorker().IsRunning());
    for (int i = 0; i < 100; ++i) {
        Frame();
    }
    // The sync walk reaches the probe in the first frame too, hence one more than the updates.
    EXPECT_EQ(m_probe->m_syncs, 100);
    EXPECT_EQ(m_probe->m_updates, 99); // Init took the first frame
    EXPECT_EQ(m_probe->m_draws, 99);   // drawn once its Init's state has been handed over
    const std::thread::id main = std::this_thread::get_id();
    EXPECT_EQ(m_probe->m_syncThread, main);
    EXPECT_NE(m_probe->m_updateThread, main);
    EXPECT_NE(m_probe->m_drawThread, main);
    EXPECT_NE(m_probe->m_updateThread, m_probe->m_drawThread);
}

TEST_F(FrameWorkers, stoppedWorkersAreNotStartedAndSyncFrameStillReturns) {
    StopFrameWorkers();
    EXPECT_FALSE(GetUpdateWorker().IsRunning());
    Frame();
    EXPECT_EQ(m_probe->m_updates, 0);
    StartFrameWorkers();
    Frame();
    Frame();
    // The stopped frame did not even run Init: after the restart the first frame takes Init and
    // the second the one Update. Had Init already run, this would be 2.
    EXPECT_EQ(m_probe->m_updates, 1);
}

TEST_F(FrameWorkers, aTaskThatEndsIsDeletedOnTheMainThreadAfterTheWorkersAreDone) {
    Frame();
    Frame();
    m_probe->m_end = true;
    // SyncFrame alone instead of Frame, so the ended state can be seen before the reap deletes the
    // probe.
    SyncFrame();
    ASSERT_EQ(m_probe->m_state, Vyxlib::kTaskEnd);
    CTask::ReapTree(m_control.m_child);
    EXPECT_EQ(ProbeTask::s_deletedOn, std::this_thread::get_id());
    EXPECT_EQ(m_control.m_child, nullptr);
    // One more frame over the now empty tree has to return as well.
    Frame();
}

// The update walk follows this frame's activity, the sync walk that of the frame before. So the
// first of the three inactive frames still syncs, and the first active one updates without
// syncing.
TEST_F(FrameWorkers, deactivationSkipsTheUpdateWalkAndPausesSoundFromThatFrame) {
    Frame();
    Frame();
    const int updates = m_probe->m_updates;
    const int syncs = m_probe->m_syncs;
    const int draws = m_probe->m_draws;
    Activate(false);
    Frame();
    EXPECT_FALSE(IsActive());
    EXPECT_EQ(m_probe->m_updates, updates); // no update walk in this frame
    EXPECT_EQ(m_probe->m_syncs, syncs + 1); // but the sync walk ran: the previous frame was active
    EXPECT_EQ(g_pauses, 1);
    Frame();
    Frame();
    EXPECT_EQ(m_probe->m_syncs, syncs + 1);
    EXPECT_EQ(m_probe->m_updates, updates);
    EXPECT_EQ(m_probe->m_draws, draws + 3); // still drawn every frame
    Activate(true);
    Frame();
    EXPECT_EQ(g_resumes, 1);
    EXPECT_EQ(m_probe->m_updates, updates + 1); // at once
    EXPECT_EQ(m_probe->m_syncs, syncs + 1);     // from the next frame
    Frame();
    EXPECT_EQ(m_probe->m_syncs, syncs + 2);
    // The hooks fire on a change of activity, not per frame: three inactive frames gave one pause.
    EXPECT_EQ(g_pauses, 1);
}

TEST_F(FrameWorkers, theServicesOverlayMakesTheApplicationInactiveWhileItIsShown) {
    valkor::test::ScopedDataHome home;
    ASSERT_TRUE(platform::service::Init({1, {}}));
    Frame();
    Frame();
    const int updates = m_probe->m_updates;
    platform::service::ScriptOverlay(true);
    // The window itself stays active throughout, so the inactivity comes from the overlay alone.
    platform::service::RunCallbacks();
    Frame();
    Frame();
    EXPECT_FALSE(IsActive());
    EXPECT_EQ(m_probe->m_updates, updates);
    EXPECT_EQ(g_pauses, 1);
    platform::service::ScriptOverlay(false);
    platform::service::RunCallbacks();
    Frame();
    EXPECT_TRUE(IsActive());
    EXPECT_EQ(m_probe->m_updates, updates + 1);
    EXPECT_EQ(g_resumes, 1);
    platform::service::Shutdown();
}

TEST_F(FrameWorkers, theDrawSideSeesThisFramesTimeValuesThroughTheSyncCopy) {
    Frame();
    Frame();
    Vyxlib::SetGameSpeed(0.5f);
    // A single frame has to carry the new speed to the draw side; equal clocks show that Draw saw
    // this frame's values, not the previous frame's.
    Frame();
    EXPECT_EQ(m_probe->m_drawTime.frameFactorCopy, m_probe->m_updateFactor);
    EXPECT_EQ(m_probe->m_drawTime.scaledFactor, 0.5f);
    EXPECT_EQ(m_probe->m_drawTime.gameClock, m_probe->m_updateClock);
    // The speed is global and is put back for later tests.
    Vyxlib::SetGameSpeed(1.0f);
}

TEST_F(FrameWorkers, theGameClockKeepsItsRateAfterSeventyEightHours) {
    // UpdateFrameProc is called on the test's own thread below, so the workers must not run beside
    // it. The destructor stops them a second time.
    StopFrameWorkers();
    // 78 * 3600 = 280800 lies between 2^18 and 2^19, where neighbouring floats are 2^-5 = 0.03125
    // apart. The 600 steps should add about 10 seconds, and the tolerance of 0.04 is just over one
    // such float step.
    Vyxlib::SetGameClock(78.0 * 3600.0);
    const float start = Vyxlib::GetGameClock();
    for (int i = 0; i < 600; ++i) {
        UpdateFrameProc(nullptr);
    }
    // An f32 running sum would move by 0 or 0.03125 per step here, never by 0.016667.
    EXPECT_NEAR(Vyxlib::GetGameClock() - start, 600 * 0.016667f, 0.04f);
    // The shader clock reaches the draw side's constants in the sync phase.
    SyncShaderParams();
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Color.m_SasParameter.x, Vyxlib::GetGameClock());
    // The sync must also mark the colour group's bit as dirty, not just change the value.
    EXPECT_TRUE(ShaderDirtyWord & (1u << kShaderGroupColor));
}

} // namespace
