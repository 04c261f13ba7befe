// The enemy controller on the sample stage through the real frame loop: enemies made to appear on the
// update worker are built in the next sync walk, registered with the cast registry by every Update,
// updated on its workers, where each thinks with its own AI brain over the scene copy the controller
// took before the jobs, and chosen to be shown in the sync walk.
#include "Game/Obj/ActCast/ActCastManager.h"
#include "tests/Game/Obj/Enemy/EnemyWorld.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Vyxlib::CTask;

constexpr int kEnemies = 6;

class EnemyStage : public CTask {
public:
    EnemyStage() { m_sync = 1; }
    ~EnemyStage() override { Teardown(); }
    // With the workers stopped, before the control frees the heap the pools lie in.
    void Teardown() {
        if (m_torn) {
            return;
        }
        m_torn = true;
        m_enemies.Exit();
        m_manager.Exit();
        m_stage.Exit();
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init() && m_data.Ok();
        m_manager.Init();
        m_enemies.data = &m_data;
        m_enemies.Init();
        EnemyStageLinks links;
        links.cameraCtrl = &m_stage.cameraCtrl;
        m_enemies.SetStageLinks(links);
        std::int32_t request[kCastPoolCount];
        m_enemies.GetCastPoolRequest(request);
        for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
            if (GetCastPoolKind(static_cast<CAST_POOL>(k)) == nullptr) {
                request[k] = 0;
            }
        }
        m_ready = m_manager.Create(request) && m_ready;
        void* lent[kCastPoolCount];
        m_enemies.SetCastPool(m_manager.LendCastAll(lent, request));
        for (int k = 0; k < kEnemies; ++k) {
            const auto x = static_cast<float>(k % 3) * 2.0f - 2.0f;
            appeared += m_enemies.Appear(enemytest::Record(70 + k % 2, x, 1.0f, static_cast<float>(k / 3) * 2.0f), 1,
                                         false) != nullptr
                            ? 1
                            : 0;
        }
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        m_enemies.PostUpdate(&m_stage.camera);
        m_enemies.Update(step);
        m_stage.registry->Update(step, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        ++updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_enemies.AppearSetup();
        // The test data has no level rows: a life for the enemies just built.
        for (int i = 0; i < kEnemySlotNum; ++i) {
            CActCharacter* chara = m_enemies.GetActor(i);
            if (chara != nullptr && chara->IsActive() && chara->GetMaxVitality() <= 0.0f) {
                chara->SetMaxVitality(100.0f);
                chara->SetVitality(100.0f);
            }
        }
        m_enemies.PostUpdate(&m_stage.camera);
        m_stage.SyncCasts();
        const EnemySyncCounts counts = m_enemies.GetSyncCounts();
        thinking.store(counts.thinking);
        live.store(counts.live);
        shown.store(counts.shown);
        captured.store(m_enemies.GetBrainScene().GetCount());
    }

    CEnemyCtrl& Enemies() { return m_enemies; }

    std::atomic<int> updates{0};
    std::atomic<int> thinking{0};
    std::atomic<int> live{0};
    std::atomic<int> shown{0};
    std::atomic<int> captured{0};
    int appeared = 0;
    bool m_ready = false;

private:
    bool m_torn = false;
    zakotest::ZakoData m_data;
    SampleStageServices m_stage;
    CActCastManager m_manager;
    enemytest::TestEnemyCtrl m_enemies;
};

// The full game heap: the controller's work blocks and pools are those of a stage.
class EnemyStageFrames : public StageFrames<> {
protected:
    EnemyStageFrames() : StageFrames<>(0), m_stage(Start(new EnemyStage)) {}
    EnemyStage* m_stage;
};

TEST_F(EnemyStageFrames, enemiesAppearAreBuiltInTheSyncWalkAndThinkOnTheRegistryJobs) {
    for (int i = 0; i < 60; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the enemies before they are read here
    EnemyStage& s = *m_stage;
    ASSERT_TRUE(s.m_ready);
    ASSERT_GT(s.updates.load(), 50);
    EXPECT_EQ(s.appeared, kEnemies);
    EXPECT_EQ(s.live.load(), kEnemies);
    EXPECT_EQ(s.shown.load(), kEnemies) << "all stand in front of the stage camera";
    EXPECT_EQ(s.thinking.load(), kEnemies);
    EXPECT_EQ(s.captured.load(), kEnemies) << "the brains read the copy taken before the jobs";
    CEnemyCtrl& enemies = s.Enemies();
    EXPECT_EQ(enemies.GetNum(), kEnemies);
    for (int i = 0; i < kEnemies; ++i) {
        SCOPED_TRACE(i);
        const EnemySlot& slot = enemies.GetSlot(i);
        EXPECT_GT(slot.Brain.GetStateTime(), 0.0f);
        EXPECT_EQ(slot.pChara->GetActiveBrainKind(), kBrainKindAI);
        Vector4 at;
        slot.pChara->GetPos(&at);
        EXPECT_NEAR(at.y, 0.0f, 0.05f) << "on the sample floor";
    }
    s.Teardown();
}

} // namespace
