#pragma once
// The scene tasks of the boot on a generated data folder with the real loader, stepped frame by frame
// as the loop does: the task's update, the common task's fade step, the sync walk and the draw walk.

#include "Engine/Effect/ScreenFade.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/Engine/File/ResourceTestData.h"

#include <gtest/gtest.h>

namespace boottest {

class BootSceneFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_environment.Ready());
        ScreenFade::GetFadeChannels() = {};
        Vyxlib::ResetPadWork();
        SetNextScene(-1);
        m_parent.m_state = Vyxlib::kTaskRun;
    }
    void TearDown() override {
        Vyxlib::CTask::KillChildren(&m_parent);
        Vyxlib::ResetPadWork();
        SetNextScene(0);
    }

    // Links the task under the stand-in controller and runs its Init.
    template <typename T> T* Add(T* task) {
        Vyxlib::CTask::AddChild(&m_parent, task, kPriorityScene);
        task->m_state = task->Init();
        return task;
    }
    // One frame; true while the task runs on.
    bool Frame(Vyxlib::CTask* task, std::uint32_t pressed = 0) {
        Vyxlib::SetPadPressed(pressed);
        if (task->m_msgPending != 0) {
            task->m_msgPending = 0;
            task->m_state = task->OnMessage(task->m_msg);
        }
        task->m_state = task->Update();
        ScreenFade::Update(1.0f);
        if (task->m_state == Vyxlib::kTaskEnd) {
            return false;
        }
        if (task->m_sync != 0) {
            task->Sync();
        }
        task->Draw();
        return true;
    }
    // Frames until the task ends (at most `limit`); the count of frames it ran.
    int RunToEnd(Vyxlib::CTask* task, int limit, std::uint32_t pressed = 0) {
        int frames = 1;
        while (Frame(task, pressed) && frames < limit) {
            ++frames;
        }
        return frames;
    }

    restest::DataFolder m_folder;
    restest::ResourceEnvironment m_environment;
    Vyxlib::CTask m_parent; // the stand-in controller: receives the tasks' message 0
};

} // namespace boottest
