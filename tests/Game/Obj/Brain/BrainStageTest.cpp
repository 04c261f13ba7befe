// Sample enemies under the AI on the sample stage through the real frame loop: a stage stand-in on the
// update worker copies the casts for the brains before the registry's jobs, the registry updates the
// characters (and so their brains) on its workers; enemies of kind 70 close in on character 0 and
// attack it by the sample rule file.
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/System/Task.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/support/StageFrames.h"
#include "tools/sampledata/SampleAI.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace {

using Vyxlib::CTask;

// The brain under test, remembering the states it passed and the least distance to its target.
class WatchedBrain : public CBrainAI {
public:
    void Think(CActCharacter& chara, float frameTime) override {
        CBrainAI::Think(chara, frameTime);
        if (GetState() < 64) {
            states |= 1ull << GetState();
        }
        if (GetTarget() != nullptr) {
            nearest = std::min(nearest, GetTargetDist());
        }
        attacked = attacked || chara.IsAction(kActAttack, -1);
        kinds |= 1u << (chara.GetActKind() & 31);
        mask |= chara.GetCmdMask();
    }
    std::uint32_t kinds = 0;
    std::uint32_t mask = 0;
    std::uint64_t states = 0;
    float nearest = 1e9f;
    bool attacked = false;
};

// Stands and never fights back.
class StandBrain : public CBrainBase {
public:
    StandBrain() : CBrainBase(2) {}
};

class BrainStage : public CTask {
public:
    explicit BrainStage(int enemies)
        : m_brains(static_cast<std::size_t>(enemies)), m_charas(static_cast<std::size_t>(enemies) + 1) {
        m_sync = 1;
    }
    ~BrainStage() override { m_stage.Exit(); }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own0.ok && m_data.own70.ok && m_data.actions.ok;
        m_aiFile = sampledata::SampleAIFile(70);
        m_rules.resize(m_aiFile.size() / sizeof(sAIRule) + 1);
        ok = ok && CAIData::CreateAIData(m_aiFile.data(), m_aiFile.size(), &m_ai, m_rules.data());
        charatest::PlaceFighter(m_charas[0], m_data, m_stage.field, true, {-8.0f, 0.0f, -8.0f, 1.0f}, &m_stand);
        for (std::size_t i = 0; i < m_brains.size(); ++i) {
            const float a = static_cast<float>(i) * 0.9f;
            const Vector4 at{-8.0f + 3.8f * std::sin(a), 0.0f, -8.0f + 3.8f * std::cos(a), 1.0f};
            WatchedBrain& brain = m_brains[i];
            brain.Init();
            brain.SetCtrl(&m_ctrl, kBrainCtrlEnemy);
            brain.SetScene(&m_scene);
            brain.Seed(77u, static_cast<std::uint32_t>(i));
            charatest::PlaceFighter(m_charas[i + 1], m_data, m_stage.field, false, at, &brain);
            brain.SetZako(&m_charas[i + 1]);
            brain.SetAIData(&m_ai, 49);
        }
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        // The brains read one another only through this copy, taken before the jobs start.
        m_scene.Clear();
        for (charatest::StageChara& c : m_charas) {
            m_scene.Add(CBrainScene::Capture(&c));
        }
        m_stage.UpdateCasts(m_charas);
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override { m_stage.SyncCasts(); }

    // The brains outlive their characters, whose exit lets go of them.
    StandBrain m_stand;
    std::vector<WatchedBrain> m_brains;
    std::vector<charatest::StageChara> m_charas;
    std::atomic<int> m_updates{0};
    bool m_ready = false;
    bool ok = false;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
    IBrainCtrl m_ctrl;
    CBrainScene m_scene;
    std::vector<std::uint8_t> m_aiFile;
    std::vector<sAIRule> m_rules;
    CAIData m_ai;
};

class BrainStageFrames : public StageFrames<testing::Test> {
protected:
    BrainStageFrames() : m_stage(Start(new BrainStage(6))) {}
    BrainStage* m_stage;
};

TEST_F(BrainStageFrames, sampleEnemiesCloseInOnTheirTargetAndAttackIt) {
    for (int i = 0; i < 600; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the brains before they are read here
    BrainStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.m_updates, 500);
    int attackers = 0;
    for (std::size_t i = 0; i < s.m_brains.size(); ++i) {
        SCOPED_TRACE(i);
        const WatchedBrain& brain = s.m_brains[i];
        EXPECT_EQ(brain.GetTarget(), &s.m_charas[0]);
        EXPECT_NE(brain.states & (1ull << AI_STATE_MOVE_SHORT), 0u) << "closed in";
        EXPECT_LT(brain.nearest, 2.0f) << "at " << s.m_charas[i + 1].m_vPos.x << ", " << s.m_charas[i + 1].m_vPos.z
                                       << " in action " << s.m_charas[i + 1].GetActKind() << " state " << brain.GetState()
                                       << " states " << brain.states << " kinds " << brain.kinds << " mask " << brain.mask;
        attackers += (brain.states & (1ull << AI_STATE_ATTACK)) != 0 && brain.attacked ? 1 : 0;
    }
    EXPECT_GT(attackers, 0);
}

} // namespace
