#pragma once
// A fixture for real-loop tests: a stage task of the test's own under the top controller, the frame
// workers started, and one frame at a time driven from the main thread (the sync walk, then the reap).
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"

#include <gtest/gtest.h>

#include <memory>

template <class Base = testing::Test>
class StageFrames : public Base {
protected:
    StageFrames() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        m_control = std::make_unique<TControl>();
        g_pControl = m_control.get();
        m_loader = ReplaceSceneTaskFactory(0, nullptr);
    }
    ~StageFrames() override {
        StopFrameWorkers();
        g_pControl = nullptr;
        ReplaceSceneTaskFactory(0, m_loader);
        m_control.reset();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
    // Adds the stage (made on the main thread, which runs the sync walk) and starts the workers.
    template <class Stage> Stage* Start(Stage* stage) {
        Vyxlib::CTask::AddChild(m_control.get(), stage, 5);
        StartFrameWorkers();
        return stage;
    }
    void Frame() {
        SyncFrame();
        Vyxlib::CTask::ReapTree(m_control->m_child);
    }

    std::unique_ptr<TControl> m_control;
    SceneTaskFactory m_loader = nullptr;
};
