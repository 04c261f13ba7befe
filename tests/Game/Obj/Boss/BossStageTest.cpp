// The serpent boss on the sample stage through the real frame loop: test hit objects reach it in the
// registry's pair step, its vitality passes the thresholds of its boss data and the phases follow,
// one at a time, as the stage music reads them; the sync walk syncs it while the render worker runs.
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Boss/ActBossZudize.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Source_Dx11/System/Task.h"
#include "app/FrameWorker.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Chara/TestHitPool.h"
#include "tests/support/StageFrames.h"
#include "tools/datakit/BossDataWriter.h"
#include "tools/sampledata/SampleAI.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The boss's brain, remembering each rule it started and the boss's mode then.
class BossBrain : public CBrainAI {
public:
    void Think(CActCharacter& chara, float frameTime) override {
        CBrainAI::Think(chara, frameTime);
        // A fresh brain names rule 0 before it has decided anything.
        if (m_lastRule != -2 && GetCurRule() != m_lastRule) {
            started.push_back({GetCurRule(), static_cast<const CActBossBase&>(chara).GetBossMode()});
        }
        m_lastRule = GetCurRule();
    }
    struct Start {
        std::int32_t rule;
        std::int32_t mode;
    };
    std::vector<Start> started;

private:
    std::int32_t m_lastRule = -2;
};

// Boss 95 under its own rule file facing a standing player within its reach (a boss never walks); its
// first phase ends halfway through the run.
class BossBrainStage : public Vyxlib::CTask {
public:
    static constexpr std::int32_t kSecondPhaseAt = 600;

    BossBrainStage() { m_sync = 1; }
    ~BossBrainStage() override {
        CBrainScene::SetStage(nullptr);
        m_stage.Exit();
    }
    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        CCast::StartStageStreams();
        CActCharacter::SetStageSeed(0x5EED0095u);
        CBrainScene::SetStage(&m_scene);
        m_rules.resize(m_aiFile.size() / sizeof(sAIRule) + 1);
        m_ready = m_ready && CAIData::CreateAIData(m_aiFile.data(), m_aiFile.size(), &m_ai, m_rules.data());
        charatest::PlaceFighter(m_player, m_data, m_stage.field, true, {0.0f, 0.0f, 0.0f, 1.0f}, nullptr);
        m_brain.Init();
        m_brain.SetCtrl(&m_ctrl, kBrainCtrlEnemy);
        m_brain.SetScene(&m_scene);
        m_brain.Seed(95u, 0u);
        charatest::PlaceFighter(m_boss, m_data, m_stage.field, false, {0.0f, 0.0f, 1.5f, 1.0f}, &m_brain);
        // As the boss's body sets it up in the program.
        m_boss.SetCharaId(95);
        m_boss.SetObjType(OBJ_TYPE_CHARA4);
        m_boss.SetMaxVitality(300.0f);
        m_boss.SetVitality(300.0f);
        m_ready = m_ready && m_boss.BindBossData(m_file.data(), m_file.size(), kBossDataFileBase + 95);
        m_brain.SetZako(&m_boss);
        m_brain.SetAIData(&m_ai, 49);
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        // Between the rounds: no job is running.
        if (m_updates == kSecondPhaseAt) {
            m_boss.AddVitality(-120.0f);
        }
        m_scene.Clear();
        m_scene.Add(CBrainScene::Capture(&m_player));
        m_scene.Add(CBrainScene::Capture(&m_boss));
        m_stage.registry->RegistCast(&m_player);
        m_stage.registry->RegistCast(&m_boss);
        m_stage.registry->Update(Vyxlib::GetGameTime().frameFactorCopy, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        m_player.FlushOutbox();
        m_boss.FlushOutbox();
        ++m_updates;
        return Vyxlib::kTaskRun;
    }
    void Sync() override { m_stage.SyncCasts(); }

    bool m_ready = false;
    std::int32_t m_updates = 0;
    BossBrain m_brain;
    StageBoss m_boss;
    charatest::StageChara m_player;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    IBrainCtrl m_ctrl;
    CBrainScene m_scene;
    std::vector<std::uint8_t> m_aiFile = sampledata::SampleAIFile(95);
    std::vector<sAIRule> m_rules;
    CAIData m_ai;
    std::vector<std::uint8_t> m_file = SerpentFile();
};

class BossBrainFrames : public StageFrames<> {
protected:
    BossBrainFrames() : m_stage(Start(new BossBrainStage)) {}
    BossBrainStage* m_stage;
};

// The sample boss's charged attack is gated by its second phase (code 163): never drawn before it, drawn
// in it among the boss's other close rules.
TEST_F(BossBrainFrames, theBossTakesItsSecondPhasesRuleOnlyInThatPhase) {
    for (int i = 0; i < 2 * BossBrainStage::kSecondPhaseAt; ++i) {
        Frame();
    }
    StopFrameWorkers();
    const BossBrainStage& s = *m_stage;
    ASSERT_TRUE(s.m_ready);
    ASSERT_EQ(s.m_boss.GetBossMode(), 1);
    const std::vector<sAIRule> rules = sampledata::SampleAIContent(95).rules;
    const auto gated = std::find_if(rules.begin(), rules.end(), [](const sAIRule& r) { return r.m_Cond[0] == 163; });
    ASSERT_NE(gated, rules.end());
    const auto charged = static_cast<std::int32_t>(gated - rules.begin());
    int firstPhase = 0;
    int chargedStarts = 0;
    for (const BossBrain::Start& start : s.m_brain.started) {
        firstPhase += start.mode == 0 ? 1 : 0;
        if (start.rule == charged) {
            EXPECT_EQ(start.mode, 1) << "the second phase's rule in mode " << start.mode;
            ++chargedStarts;
        }
    }
    EXPECT_GE(firstPhase, 3) << "the boss decides in its first phase too";
    EXPECT_GE(chargedStarts, 1) << "the second phase's rule is drawn";
}

} // namespace
