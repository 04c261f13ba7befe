// Common enemies of kinds 70 and 83 on the sample stage through the real frame loop: a stage stand-in
// on the update worker registers them with the cast registry, which updates them on its workers and
// moves them on its touch jobs; the sync walk syncs them (and steps their costumes). Scripted brains
// guard through three hits, answer the third with the wake-up counter and its attack; kind 83 is
// brought under a quarter of its vitality first, kind 70 tears only on its attack's motion event.
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Brain/ZakoBrain.h"
#include "Game/Obj/Zako/ActZako.h"
#include "tests/Game/Obj/Chara/ActionTrail.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Zako/FakeZakoBrain.h"
#include "tests/support/StageFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vyxlib::CTask;
using charatest::Action;

// Keeps every action it enters (several can follow in one update).
class StageZako : public CActZako {
public:
    StageZako() { ResetData(); }
    ~StageZako() override { Exit(); }
    void LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t kind,
                     std::int32_t number) override {
        CActZako::LeaveAction(oldKind, oldNumber, kind, number);
        const Action next{kind, number};
        if (seen.empty() || seen.back() != next) {
            seen.push_back(next);
        }
    }
    std::vector<Action> seen;
};

constexpr int kGuardHits[] = {40, 70, 100};

class WakeScriptBrain : public zakotest::QuietZakoBrain {
public:
    void Think(CActCharacter& chara, float) override {
        auto& zako = static_cast<CActZako&>(chara);
        const int f = m_updates++;
        if (f == 5 && zako.GetCharaId() == 83) {
            zako.AddVitality(-0.8f * zako.GetMaxVitality());
        }
        if (f >= 10 && f < 130 && wokeAt < 0) {
            zako.CommandGuard();
        }
        if (std::find(std::begin(kGuardHits), std::end(kGuardHits), f) != std::end(kGuardHits) &&
            zako.IsAction(kActGuard, 0)) {
            zako.SetAction(kActGuard, 1); // what a blocked hit does to it
        }
        if (wokeAt >= 0 && !attacked) {
            attacked = zako.CommandAttack(1);
            if (attacked) {
                costumeAtAttack = zako.GetCostumeState();
            }
        }
        costume = zako.GetCostumeState();
    }

    std::int32_t FindWakeUpRule(std::int32_t count) override {
        asked.push_back(count);
        return count >= 3 ? 0 : -1;
    }
    void StartWakeUpRule(std::int32_t) override { wokeAt = m_updates; }

    int m_updates = 0;
    int wokeAt = -1;
    bool attacked = false;
    std::int32_t costume = -1;
    std::int32_t costumeAtAttack = -1;
    std::vector<std::int32_t> asked;
};

class ZakoStage : public CTask {
public:
    explicit ZakoStage(int count)
        : m_brains(static_cast<std::size_t>(count)), m_zakos(static_cast<std::size_t>(count)) {
        m_sync = 1;
    }
    ~ZakoStage() override { m_stage.Exit(); }

    std::uint32_t Init() override {
        m_ready = m_stage.Init();
        ok = m_data.common.ok && m_data.own70.ok && m_data.actions.ok;
        for (std::size_t i = 0; i < m_zakos.size(); ++i) {
            StageZako& z = m_zakos[i];
            const auto column = static_cast<float>(i % 10);
            const auto row = static_cast<float>(i / 10);
            charatest::PlaceFighter(z, m_data, m_stage.field, false,
                                    Vector4{-14.0f + column * 1.2f, 0.0f, -12.0f + row * 2.4f, 1.0f}, nullptr);
            const std::int32_t id = i % 2 == 0 ? 70 : 83;
            z.SetCharaId(id);
            z.Create(id, nullptr, 0); // no models in this test: the role keeps the costume only
            z.SetBrain(&m_brains[i]);
            z.StartIdleAction(0);
        }
        return Vyxlib::kTaskRun;
    }

    std::uint32_t Update() override {
        if (!m_ready) {
            return Vyxlib::kTaskRun;
        }
        const float step = Vyxlib::GetGameTime().frameFactorCopy;
        for (StageZako& z : m_zakos) {
            m_stage.registry->RegistCast(&z);
        }
        m_stage.registry->Update(step, &m_stage.camera);
        m_stage.registry->HitAsideMove();
        for (StageZako& z : m_zakos) {
            z.FlushOutbox();
        }
        ++m_updates;
        return Vyxlib::kTaskRun;
    }

    void Sync() override {
        m_stage.registry->MainSync();
        m_stage.registry->ResetRegist();
    }

    // The brains outlive their enemies, whose exit lets go of them.
    std::vector<WakeScriptBrain> m_brains;
    std::vector<StageZako> m_zakos;
    std::atomic<int> m_updates{0};
    bool m_ready = false;
    bool ok = false;

private:
    charatest::SampleFighters m_data;
    SampleStageServices m_stage;
};

class ZakoStageFrames : public StageFrames<testing::TestWithParam<int>> {
protected:
    ZakoStageFrames() : m_stage(Start(new ZakoStage(GetParam()))) {}
    ZakoStage* m_stage;
};

using charatest::Describe;
using charatest::Passes;

TEST_P(ZakoStageFrames, enemiesStrikeBackOnTheirThirdGuardHitAndTearTheirCostumes) {
    for (int i = 0; i < 300; ++i) {
        Frame();
    }
    StopFrameWorkers(); // the update worker is done with the enemies before they are read here
    ZakoStage& s = *m_stage;
    ASSERT_TRUE(s.ok);
    ASSERT_GT(s.m_updates, 250);
    for (std::size_t i = 0; i < s.m_zakos.size(); ++i) {
        SCOPED_TRACE(i);
        const WakeScriptBrain& brain = s.m_brains[i];
        const StageZako& z = s.m_zakos[i];
        ASSERT_FALSE(z.seen.empty());
        EXPECT_EQ(brain.asked, (std::vector<std::int32_t>{1, 2, 3})) << Describe(z.seen);
        EXPECT_GT(brain.wokeAt, 100);
        EXPECT_TRUE(brain.attacked) << Describe(z.seen);
        EXPECT_TRUE(Passes(z.seen, {{16, 0}, {16, 1}, {16, 0}, {16, 1}, {16, 0}, {16, 1}, {16, 2}}))
            << Describe(z.seen);
        // The counter-attack follows the wake-up and ends standing.
        const auto woke = std::find(z.seen.begin(), z.seen.end(), Action{kActGuard, 2});
        EXPECT_TRUE(std::any_of(woke, z.seen.end(), [](const Action& a) { return a.first == kActAttack; }))
            << Describe(z.seen);
        EXPECT_EQ(z.seen.back(), Action(kActStand, 0)) << Describe(z.seen);
        EXPECT_EQ(z.GetDownCount(), 0u);
        // Kind 83 tore under a quarter of its vitality before it attacked; kind 70 on its attack.
        EXPECT_EQ(brain.costumeAtAttack, z.GetCharaId() == 83 ? 1 : 0);
        EXPECT_EQ(brain.costume, 1);
        EXPECT_EQ(z.GetCostumeState(), 1);
        EXPECT_TRUE(z.IsMoveState(kGroundStand));
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, ZakoStageFrames, testing::Values(2, 40));

} // namespace
