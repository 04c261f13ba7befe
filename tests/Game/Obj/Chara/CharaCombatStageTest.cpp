// Sample fighters hitting each other on the sample stage through the real frame loop: character 0
// under a test brain runs its three-hit combo at enemy kind 70 (the third hit launches it), breaks a
// guard into a stun and defeats a weakened target. The hits are made in a stand-in for the hit
// control from the registry's jobs and meet their targets in the registry's pair step; the sync walk
// syncs the fighters while the render worker runs.
#include "Game/Global/HitStopCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/System/Task.h"
#include "app/FrameWorker.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Chara/TestHitPool.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

using charatest::Action;
using charatest::Describe;

Vector4 P(float x, float y, float z) {
    return {x, y, z, 1.0f};
}

enum class Plan { kCombo, kGuard, kDefeat };

// The attacker's brain presses attack 0 through the first second and a half (once outside the combo
// plan); the target's keeps its guard up in the guard plan. Both keep the actions their character passes through.
class FightBrain : public CBrainBase {
public:
    FightBrain(bool attacker, Plan plan) : CBrainBase(2), m_attacker(attacker), m_plan(plan) {}
    void Think(CActCharacter& chara, float) override {
        const int f = m_updates++;
        // The combo presses on; the other plans strike once.
        const int last = m_plan == Plan::kCombo ? 120 : 31;
        if (m_attacker && f >= 30 && f < last && f % 3 == 0) {
            chara.CommandAttack(0);
        }
        if (!m_attacker && m_plan == Plan::kGuard && f < 60) {
            chara.CommandGuard();
        }
        const Action now{chara.GetActKind(), chara.GetActNo()};
        if (seen.empty() || seen.back() != now) {
            seen.push_back(now);
        }
        topY = std::max(topY, chara.m_vPos.y);
        comboBest = std::max(comboBest, chara.GetComboCount());
        stunned = stunned || chara.IsState(5);
    }
    std::vector<Action> seen;
    float topY = 0.0f;
    std::int32_t comboBest = 0;
    bool stunned = false;

private:
    int m_updates = 0;
    bool m_attacker;
    Plan m_plan;
};

// The first three pairs follow the three plans; any further pairs run the combo.
Plan PlanOf(int pair) {
    return pair < 3 ? static_cast<Plan>(pair) : Plan::kCombo;
}

class CombatStage : public Vyxlib::CTask {
public:
    explicit CombatStage(int pairs) : m_charas(static_cast<std::size_t>(2 * pairs)), m_pairs(pairs) {
        m_sync = 1;
        for (int p = 0; p < pairs; ++p) {
            const Plan plan = PlanOf(p);
            m_brains.emplace_back(true, plan);
            m_brains.emplace_back(false, plan);
        }
    }
    ~CombatStage() override {
        SetAtkHitSink(nullptr);
        m_stage.Exit();
    }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own0.ok && m_data.own70.ok && m_data.actions.ok;
        SetAtkHitSink(&m_pool);
        for (int p = 0; p < m_pairs; ++p) {
            // Facing each other along z, ten pairs a row three metres apart, rows 4.8 metres apart.
            const float x = -14.0f + 3.0f * static_cast<float>(p % 10);
            const float z = -12.0f + 4.8f * static_cast<float>(p / 10);
            charatest::StageChara& a = m_charas[static_cast<std::size_t>(2 * p)];
            charatest::StageChara& t = m_charas[static_cast<std::size_t>(2 * p + 1)];
            charatest::PlaceFighter(a, m_data, m_stage.field, true, P(x, 0.0f, z),
                                    &m_brains[static_cast<std::size_t>(2 * p)]);
            charatest::PlaceFighter(t, m_data, m_stage.field, false, P(x, 0.0f, z + 0.9f),
                                    &m_brains[static_cast<std::size_t>(2 * p + 1)]);
            t.SetRotation({0.0f, kPi, 0.0f, 0.0f});
            for (charatest::StageChara* c : {&a, &t}) {
                c->SetHitSphere(0.5f);
                c->m_drawEffect = 1;
            }
            if (PlanOf(p) == Plan::kGuard) {
                t.m_stunGauge = 0.5f;
            } else if (PlanOf(p) == Plan::kDefeat) {
                t.SetVitality(5.0f);
            }
        }
        m_stage.cameraCtrl.m_pTarget = &m_charas[0];
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        m_stage.hitStop.Update(Vyxlib::GetGameTime().frameFactorCopy);
        const float step = Vyxlib::GetGameTime().frameFactorCopy * m_stage.hitStop.GetTimeScale();
        m_scaleSeen = std::min(m_scaleSeen, m_stage.hitStop.GetTimeScale());
        for (charatest::StageChara& c : m_charas) {
            if (c.IsActive()) {
                m_stage.registry->RegistCast(&c);
            }
        }
        m_pool.Regist(*m_stage.registry);
        m_stage.registry->Update(step, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        m_pool.EndSpent();
        for (charatest::StageChara& c : m_charas) {
            c.FlushOutbox();
        }
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_stage.SyncCasts();
    }

    std::deque<FightBrain> m_brains; // a brain stays where it was made
    std::vector<charatest::StageChara> m_charas;
    charatest::TestHitPool m_pool;
    std::atomic<int> m_updates{0};
    float m_scaleSeen = 1.0f;
    bool m_ready = false;
    bool ok = false;

private:
    int m_pairs;
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
};

// The three plans alone, and among 50 fighting pairs (100 characters).
class CombatFrames : public StageFrames<testing::TestWithParam<int>> {
protected:
    CombatFrames() : m_stage(Start(new CombatStage(GetParam()))) {}
    CombatStage* m_stage;
};

bool Saw(const std::vector<Action>& seen, Action a) {
    return std::find(seen.begin(), seen.end(), a) != seen.end();
}

TEST_P(CombatFrames, theComboHitsThreeTimesBreaksAGuardAndDefeatsOnTheSampleStage) {
    for (int i = 0; i < 420; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the fighters before they are read here
    CombatStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.m_updates, 380);
    EXPECT_GE(s.m_pool.created, 3);

    // The combo: three hits, combo 3 on the attacker, heat on both sides, a hit stop while followed.
    const FightBrain& attacker = s.m_brains[0];
    const FightBrain& target = s.m_brains[1];
    const charatest::StageChara& hitter = s.m_charas[0];
    const charatest::StageChara& hit = s.m_charas[1];
    EXPECT_TRUE(Saw(attacker.seen, {4, 0})) << Describe(attacker.seen);
    EXPECT_EQ(attacker.comboBest, 3) << Describe(attacker.seen);
    EXPECT_NEAR(hit.GetVitality(), 300.0f - 10.0f - 12.0f - 14.0f, 1e-3f); // damage x attack rate / defence rate
    EXPECT_GT(hitter.GetHeat(), 0);
    EXPECT_GT(hit.GetHeat(), 0);
    EXPECT_LT(s.m_scaleSeen, 0.2f);
    // The third hit launches: up into (13, 20), down again and back on its feet.
    EXPECT_TRUE(Saw(target.seen, {kActDamage, 20})) << Describe(target.seen);
    EXPECT_GT(target.topY, 0.2f);
    EXPECT_TRUE(hit.IsMoveState(kGroundStand));
    EXPECT_NE(hit.GetActKind(), kActDamage) << Describe(target.seen);

    // The guard: broken into a stun, then the stun's fall once it has stood 70 frames.
    const FightBrain& guard = s.m_brains[3];
    EXPECT_TRUE(Saw(guard.seen, {kActGuard, 3})) << Describe(guard.seen);
    EXPECT_TRUE(guard.stunned);
    EXPECT_TRUE(Saw(guard.seen, {kActDamage, 60})) << Describe(guard.seen);

    // The weakened target is defeated and released.
    // (Its brain stops with its vitality.)
    EXPECT_LE(s.m_charas[5].GetVitality(), 0.0f);
    EXPECT_EQ(s.m_charas[5].GetActKind(), kActDead);
    EXPECT_FALSE(s.m_charas[5].IsActive());

    // Every further pair ran the whole combo.
    for (std::size_t p = 3; p < s.m_charas.size() / 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(s.m_brains[2 * p].comboBest, 3) << Describe(s.m_brains[2 * p].seen);
        EXPECT_NEAR(s.m_charas[2 * p + 1].GetVitality(), 300.0f - 36.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, CombatFrames, testing::Values(3, 50));

} // namespace
