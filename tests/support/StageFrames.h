#pragma once
// A fixture for real-loop tests: a stage task of the test's own under the top controller, the frame
// workers started, and one frame at a time driven from the main thread (the sync walk, then the reap).
#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

template <class Base = testing::Test>
class StageFrames : public Base {
protected:
    // The memory regions shrunk by `sizeShift` (the default keeps the tests' footprint small; 0 gives
    // a stage the full game heap).
    explicit StageFrames(unsigned sizeShift = 6) {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(sizeShift);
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

// What a stage task of these tests stands on: the sample stage's floor and walls as the field, a camera
// looking at the origin from behind, hit stop, effects and the cast registry. Init and Exit run on the
// update worker, in the stage task's own Init and destructor.
struct SampleStageServices {
    // False when the sample field does not set up.
    bool Init() {
        floor = sampledata::StageFloorBlock();
        wall = sampledata::StageWallBlock();
        const bool ready = field.Setup(floor.data(), floor.size(), wall.data(), wall.size());
        fieldCtrl.Init(&field);
        camera.Init();
        camera.SetEye(Vector4{0.0f, 6.0f, -16.0f, 1.0f});
        camera.SetTarget(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
        cameraCtrl.Init();
        cameraCtrl.m_pCamera = &camera;
        hitStop.Init();
        effects.Init();
        registry->Init();
        return ready;
    }
    void Exit() {
        registry->Exit();
        effects.Exit();
        hitStop.Exit();
        cameraCtrl.Exit();
        fieldCtrl.Exit();
        field.Release();
    }

    // Update worker: one registry round over `casts` (registered, updated on the workers, moved), then
    // each cast's outbox. Main thread, in the sync walk: the hand-over.
    template <class Casts> void UpdateCasts(Casts& casts) {
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        for (auto& c : casts) {
            registry->RegistCast(&c);
        }
        registry->Update(step, &camera);
        registry->HitAsideMove();
        for (auto& c : casts) {
            c.FlushOutbox();
        }
    }
    // The same round over the named casts in that order and then `hit` while it has life.
    template <class... Casts> void UpdateCastsAndHit(CAtkHitObj& hit, Casts&... casts) {
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        (registry->RegistCast(&casts), ...);
        if (hit.IsActive() && hit.GetLife() > 0.0f) {
            registry->RegistCast(&hit);
        }
        registry->Update(step, &camera);
        registry->HitAsideMove();
        (casts.FlushOutbox(), ...);
    }
    void SyncCasts() {
        registry->MainSync();
        registry->ResetRegist();
    }

    std::vector<std::uint8_t> floor, wall;
    CFieldTouch field;
    CFieldCtrl fieldCtrl;
    Vyxlib::CCamera camera;
    CCameraCtrl cameraCtrl;
    CHitStopCtrl hitStop;
    CEffectCtrl effects;
    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();
};
