// The serpent boss on the sample stage through the real frame loop: test hit objects reach it in the
// registry's pair step, its vitality passes the thresholds of its boss data and the phases follow,
// one at a time, as the stage music reads them; the sync walk syncs it while the render worker runs.
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Source_Dx11/System/Task.h"
#include "app/FrameWorker.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Chara/TestHitPool.h"
#include "tests/support/StageFrames.h"
#include "tools/datakit/BossDataWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class StageBoss : public CActBossZudize {
public:
    StageBoss() { ResetData(); }
    ~StageBoss() override { Exit(); }
};

// Ends at 70 % and 40 % of the vitality, then at 30 points; the last phase never ends.
std::vector<std::uint8_t> SerpentFile() {
    std::vector<BossPhaseRecord> phases(4);
    phases[0] = {1, 70};
    phases[1] = {1, 40};
    phases[2] = {2, 30};
    return datakit::BuildBossData(phases, {});
}

class BossStage : public Vyxlib::CTask {
public:
    BossStage() { m_sync = 1; }
    ~BossStage() override {
        SetAtkHitSink(nullptr);
        m_stage.Exit();
    }
    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        SetAtkHitSink(&m_pool);
        charatest::PlaceFighter(m_boss, m_data, m_stage.field, false, {0.0f, 0.0f, 2.0f, 1.0f}, nullptr);
        m_boss.SetCharaId(95);
        m_boss.SetMaxVitality(300.0f);
        m_boss.SetVitality(300.0f);
        m_bound = m_boss.BindBossData(m_file.data(), m_file.size(), kBossDataFileBase + 95);
        m_boss.SetHitSphere(0.8f);
        m_boss.m_drawEffect = 1;
        m_boss.OnAppear();
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        // A hit of 10 at the boss every ten frames.
        if (m_updates % 10 == 5) {
            AtkHitParam a;
            InitAtkHitParam(&a);
            a.m_team = 0;
            a.m_pos = {0.0f, 0.8f, 2.0f, 1.0f};
            a.m_life = 2.0f;
            a.m_damage = a.m_baseDamage = 10.0f;
            a.m_shape.kind = HIT_SHAPE_SPHERE;
            a.m_shape.d[0] = 1.0f;
            m_pool.Create(a);
        }
        m_stage.registry->RegistCast(&m_boss);
        m_pool.Regist(*m_stage.registry);
        m_stage.registry->Update(Vyxlib::GetGameTime().frameFactorCopy, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        m_pool.EndSpent();
        m_boss.FlushOutbox();
        const std::int32_t phase = GetStageBossPhase();
        if (phases.empty() || phases.back() != phase) {
            phases.push_back(phase);
            lives.push_back(m_boss.GetVitality());
        }
        ++m_updates;
        return Vyxlib::kTaskRun;
    }
    void Sync() override {
        m_stage.SyncCasts();
    }

    std::vector<std::int32_t> phases;
    std::vector<float> lives;
    std::int32_t m_updates = 0;
    bool m_ready = false;
    bool m_bound = false;
    StageBoss m_boss;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    charatest::TestHitPool m_pool;
    std::vector<std::uint8_t> m_file = SerpentFile();
};

class BossFrames : public StageFrames<> {
protected:
    BossFrames() : m_stage(Start(new BossStage)) {}
    BossStage* m_stage;
};

TEST_F(BossFrames, theSerpentPassesItsPhasesAsItsVitalityFalls) {
    for (int i = 0; i < 330; ++i) {
        Frame();
    }
    StopFrameWorkers();
    const BossStage& s = *m_stage;
    ASSERT_TRUE(s.m_ready);
    ASSERT_TRUE(s.m_bound);
    EXPECT_EQ(s.phases, (std::vector<std::int32_t>{0, 1, 2, 3}));
    // Each phase is entered at the threshold that ended the one before.
    ASSERT_EQ(s.lives.size(), 4u);
    EXPECT_FLOAT_EQ(s.lives[1], 210.0f);
    EXPECT_FLOAT_EQ(s.lives[2], 120.0f);
    EXPECT_FLOAT_EQ(s.lives[3], 30.0f);
    EXPECT_EQ(s.m_boss.GetPrevPhase(), 3);
    EXPECT_FALSE(s.m_boss.IsMinionGuard());
}

} // namespace
