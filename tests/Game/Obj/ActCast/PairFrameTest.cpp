// The pair tests and the hit stop reached through the real frame loop: a stage stand-in on the update
// worker runs its hit stop with the frame step, tests every pair of twelve casts walking into one
// another and starts a stop on the first touch; the sync walk carries each cast to its pushed target.
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ShapePair.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

using Vyxlib::CTask;

constexpr int kCasts = 12;

struct StageCast {
    ActHitShape shape;
    ActShapeCast view;
};

class PairStage : public CTask {
public:
    PairStage() {
        m_sync = 1;
        for (int i = 0; i < kCasts; ++i) {
            StageCast& c = m_casts[static_cast<std::size_t>(i)];
            c.view.shape = &c.shape;
            c.view.flags = kActFlagSoft;
            c.view.weight = 50.0f;
            c.view.height = 1.6f;
            // Two rows of six facing each other, 1.2 apart across.
            const float x = static_cast<float>(i % 6) * 2.0f;
            const float z = i < 6 ? -0.6f : 0.6f;
            c.view.position = c.view.nextPos = c.view.moveStart = {x, 0.0f, z, 1.0f};
            if (i % 3 == 0) {
                SetHitCapsule(c.shape, 0.4f, {0, 0.4f, 0, 0}, {0, 1.2f, 0, 0}, c.view.position);
            } else {
                SetHitSphere(c.shape, 0.5f);
            }
        }
    }
    std::uint32_t Init() override {
        m_hitStop.Init();
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        m_updateThread = std::this_thread::get_id();
        m_hitStop.Update(Vyxlib::GetGameTime().frameFactorCopy);
        const float scale = m_hitStop.GetTimeScale();
        for (StageCast& c : m_casts) {
            c.view.moveStart = c.view.position;
            const float toward = c.view.position.z < 0.0f ? 0.1f : -0.1f; // walk toward the other row
            c.view.nextPos = c.view.position;
            c.view.nextPos.z += toward * scale;
        }
        for (int i = 0; i < kCasts; ++i) {
            for (int j = i + 1; j < kCasts; ++j) {
                Vector4 contact;
                if (CheckShapeHit(m_casts[static_cast<std::size_t>(i)].view,
                                  m_casts[static_cast<std::size_t>(j)].view, contact, nullptr)) {
                    ++m_hits;
                    if (CHitStopCtrl* stop = CHitStopCtrl::GetRegistered()) {
                        stop->Start(6.0f, 0.25f);
                    }
                }
            }
        }
        m_scaleSeen = std::fmin(m_scaleSeen, scale);
        ++m_updates;
        return Vyxlib::kTaskRun;
    }
    // Main thread: the casts take their pushed targets, with a capsule's ends.
    void Sync() override {
        for (StageCast& c : m_casts) {
            const Vector4 by{c.view.nextPos.x - c.view.position.x, 0.0f, c.view.nextPos.z - c.view.position.z,
                             0.0f};
            c.view.position = c.view.nextPos;
            if (c.shape.kind == HIT_SHAPE_CAPSULE) {
                c.shape.capsuleEndA.x += by.x;
                c.shape.capsuleEndA.z += by.z;
                c.shape.capsuleEndB.x += by.x;
                c.shape.capsuleEndB.z += by.z;
            }
        }
    }
    ~PairStage() override { m_hitStop.Exit(); }

    std::array<StageCast, kCasts> m_casts;
    CHitStopCtrl m_hitStop;
    std::thread::id m_updateThread;
    std::atomic<int> m_updates{0};
    int m_hits = 0;
    float m_scaleSeen = 1.0f;
};

class PairFrames : public testing::Test {
protected:
    PairFrames() {
        g_pControl = &m_control;
        m_loader = ReplaceSceneTaskFactory(0, nullptr);
        m_stage = static_cast<PairStage*>(CTask::AddChild(&m_control, new PairStage, 5));
        StartFrameWorkers();
    }
    ~PairFrames() override {
        StopFrameWorkers();
        g_pControl = nullptr;
        ReplaceSceneTaskFactory(0, m_loader);
    }
    void Frame() {
        SyncFrame();
        CTask::ReapTree(m_control.m_child);
    }

    TControl m_control;
    SceneTaskFactory m_loader = nullptr;
    PairStage* m_stage;
};

TEST_F(PairFrames, castsWalkingIntoEachOtherStopApartAndTheFirstTouchSlowsTheStage) {
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the casts before they are read here
    ASSERT_GT(m_stage->m_updates, 50);
    EXPECT_NE(m_stage->m_updateThread, std::this_thread::get_id());
    EXPECT_GT(m_stage->m_hits, 0);
    EXPECT_FLOAT_EQ(m_stage->m_scaleSeen, 0.25f);
    EXPECT_EQ(CHitStopCtrl::GetRegistered(), &m_stage->m_hitStop);
    // Facing pairs end no deeper in one another than the push leaves them (half the depth per frame).
    for (int i = 0; i < 6; ++i) {
        const Vector4& a = m_stage->m_casts[static_cast<std::size_t>(i)].view.position;
        const Vector4& b = m_stage->m_casts[static_cast<std::size_t>(i + 6)].view.position;
        const float apart = std::hypot(a.x - b.x, a.z - b.z);
        EXPECT_GT(apart, 0.6f) << "pair " << i;
        EXPECT_LT(apart, 1.2f) << "pair " << i; // they did walk until they touched
    }
}

} // namespace
