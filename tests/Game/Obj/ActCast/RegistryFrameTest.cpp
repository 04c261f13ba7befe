// The cast registry reached through the real frame loop: a scene stand-in registers its casts on the
// update worker and runs the update and the pair and move step there (the casts' updates on the cast
// workers), hands over in the sync walk on the main thread, and the render worker walks the previous
// lists and chooses the shadow casters from the hand-over copy while the next frame updates.
#include "Game/Obj/ActCast/CastRegistry.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "app/FrameWorker.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace {

struct FrameCast {
    float x = 0.0f; // update side
    float drawnX = 0.0f;
    bool attack = false;
    std::atomic<int> updates{0};
    std::atomic<int> damages{0};
    int moves = 0;
    int syncs = 0;
    int draws = 0; // render worker
    std::thread::id updateThread;
};

} // namespace

template <> struct CastRegistryTraits<FrameCast> {
    static bool IsMainThreadUpdate(FrameCast&) { return false; }
    static void Update(FrameCast& c, float step, Vyxlib::CCamera*) {
        c.updateThread = std::this_thread::get_id();
        c.x += 0.01f * step;
        c.updates.fetch_add(1, std::memory_order_relaxed);
    }
    static void Sync(FrameCast& c) {
        c.drawnX = c.x;
        ++c.syncs;
    }
    static bool IsActive(FrameCast&) { return true; }
    static bool IsDrawable(FrameCast&) { return true; }
    static std::int32_t GetObjType(FrameCast& c) { return c.attack ? kObjTypeAttackHit : 2; }
    static std::int32_t GetTeam(FrameCast& c) { return c.attack ? 1 : 0; }
    static std::int32_t GetShapeKind(FrameCast&) { return 0; }
    static bool IsFlag(FrameCast&, std::uint32_t flag) { return flag == kCastFlagSameTeamNoPair; }
    static bool IsSmallShape(FrameCast&) { return false; }
    static bool IsNearCell(FrameCast&, FrameCast&) { return true; }
    static void UpdateMove(FrameCast& c) { ++c.moves; }
    static void Damage(FrameCast& target, FrameCast&) {
        target.damages.fetch_add(1, std::memory_order_relaxed);
    }
    static bool ShapeTest(FrameCast& a, FrameCast& b, std::int32_t* part) {
        *part = 0;
        return std::fabs(a.x - b.x) < 1.0f;
    }
    static void RecordTouchedPart(FrameCast&, std::int32_t) {}
    static std::int32_t GetCharaState(FrameCast&) { return 0; }
    static bool IsShadow(FrameCast&) { return true; }
    static Vector4 GetPos(FrameCast& c) { return {c.x, 0.0f, 0.0f, 1.0f}; }
    static std::int32_t GetCellLevel(FrameCast&) { return 0; }
    static Vector4 GetCenterPos(FrameCast& c) { return GetPos(c); }
    static Vector4 GetTopPos(FrameCast& c) { return GetPos(c); }
    static float GetHeightValue(FrameCast&) { return 0.0f; }
};

namespace {

using Vyxlib::CTask;
using FrameRegistry = CCastRegistry<FrameCast>;

constexpr int kCasts = 100;

class RegistryStage : public CTask {
public:
    RegistryStage() { m_sync = 1; }
    std::uint32_t Init() override {
        m_registry->Init();
        m_casts[0].attack = true; // meets every other cast, damaging the ones it touches
        for (int i = 1; i < kCasts; ++i) {
            m_casts[static_cast<std::size_t>(i)].x = static_cast<float>(i) * 0.1f;
        }
        return Vyxlib::kTaskRun;
    }
    // Update worker: the controllers' registration, then the registry's frame.
    std::uint32_t Update() override {
        m_updateThread = std::this_thread::get_id();
        for (FrameCast& c : m_casts) {
            m_registry->RegistCast(&c);
        }
        m_registry->Update(Vyxlib::GetGameTime().frameFactorCopy, nullptr);
        m_registry->HitAsideMove();
        m_updates.fetch_add(1);
        return Vyxlib::kTaskRun;
    }
    // Main thread, both workers waiting: sync and hand-over.
    void Sync() override {
        m_syncThread = std::this_thread::get_id();
        m_registry->MainSync();
        m_registry->ResetRegist();
    }
    // Render worker: only the previous lists and the hand-over copy.
    void Draw() override {
        m_drawThread = std::this_thread::get_id();
        for (std::int32_t i = 0; i < m_registry->GetPrevCount(); ++i) {
            ++m_registry->GetPrevUpdateCast(i)->draws;
        }
        m_shadowCasters = m_registry->ChooseShadowCasters({0, 0, 0, 1}, 0, {0, 0, -10, 0});
    }
    ~RegistryStage() override { m_registry->Exit(); }

    std::unique_ptr<FrameRegistry> m_registry = std::make_unique<FrameRegistry>();
    std::array<FrameCast, kCasts> m_casts;
    std::thread::id m_updateThread, m_syncThread, m_drawThread;
    std::atomic<int> m_updates{0};
    std::int32_t m_shadowCasters = 0;
};

class RegistryFrames : public testing::Test {
protected:
    RegistryFrames() {
        g_pControl = &m_control;
        m_loader = ReplaceSceneTaskFactory(0, nullptr);
        m_stage = static_cast<RegistryStage*>(CTask::AddChild(&m_control, new RegistryStage, 5));
        StartFrameWorkers();
    }
    ~RegistryFrames() override {
        StopFrameWorkers();
        g_pControl = nullptr;
        ReplaceSceneTaskFactory(0, m_loader);
    }

    TControl m_control;
    SceneTaskFactory m_loader = nullptr;
    RegistryStage* m_stage;
};

TEST_F(RegistryFrames, updatesOnTheWorkersSyncsOnTheMainThreadAndDrawsTheHandOver) {
    for (int i = 0; i < 30; ++i) {
        SyncFrame();
        CTask::ReapTree(m_control.m_child);
    }
    StopFrameWorkers();
    const int updates = m_stage->m_updates.load();
    ASSERT_GT(updates, 20);
    EXPECT_NE(m_stage->m_updateThread, std::this_thread::get_id());
    EXPECT_EQ(m_stage->m_syncThread, std::this_thread::get_id());
    EXPECT_NE(m_stage->m_drawThread, m_stage->m_updateThread);
    for (const FrameCast& c : m_stage->m_casts) {
        EXPECT_EQ(c.updates.load(), updates);
        EXPECT_EQ(c.moves, updates);
        EXPECT_NE(c.updateThread, std::this_thread::get_id());
        EXPECT_GE(c.syncs, updates - 1);
        EXPECT_GT(c.draws, 0);
    }
    // The attack-hit object, first in the hit list, meets every cast once a frame and touches those
    // within one unit; the others are all of one team and skip each other.
    EXPECT_EQ(m_stage->m_casts[5].damages.load(), updates);
    EXPECT_EQ(m_stage->m_casts[50].damages.load(), 0);
    EXPECT_EQ(m_stage->m_shadowCasters, kCasts); // all within 75 of the centre
}

} // namespace
