// The final battle with 25 fighters: (a) a frame of the battle's own work, the stage check over the
// opponents and the boss production's cut-in watch and countdown; (b) the whole frame of the running
// program, headless (update worker with the registry's jobs, sync walk, render worker), the battle in
// play on the sample data, its table's five fighters and twenty more player bodies of the sample
// character lent to the enemy controller, so the battle's walks read a full live list of 25. Each with
// heap allocations per frame beside the time and the ratio to the 16.7 ms budget.
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/FinalBattle/FlowProducer.h"
#include "Game/Scene/FinalBattle/StageDirector.h"
#include "Game/Scene/FinalBattle/TaskFinalBattle.h"
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "bench/AllocCounter.h"
#include "bench/SteadyFrames.h"
#include "platform/os/DebugLog.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using namespace final_battle;

class Fighter : public CActPlayable {
public:
    Fighter() {
        ResetData();
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
    }
    ~Fighter() override { Exit(); }
};

// Twenty-five bodies as the enemy controller would list them.
struct FighterSet {
    FighterSet() : bodies(std::make_unique<Fighter[]>(kFighterMax)) {
        for (int i = 0; i < kFighterMax; ++i) {
            bodies[i].SetCharaId(i < 20 ? i : 20 + i);
        }
    }
    std::int32_t List(CActPlayable* out[kFighterMax]) const {
        for (int i = 0; i < kFighterMax; ++i) {
            out[i] = &bodies[i];
        }
        return kFighterMax;
    }
    std::unique_ptr<Fighter[]> bodies;
};

class HeldDirector : public CStageDirector {
public:
    explicit HeldDirector(const FighterSet& f) : m_fighters(f) {}

protected:
    std::int32_t ListFighters(CActPlayable* out[kFighterMax]) override { return m_fighters.List(out); }

private:
    const FighterSet& m_fighters;
};

class QuietStage : public IFlowStage {
public:
    explicit QuietStage(const FighterSet& f) : m_fighters(f) {}
    float FrameFactor() const override { return 1.0f; }
    bool GetCutin(bool* running, std::int32_t* id) const override {
        *running = false;
        *id = cutin;
        return true;
    }
    std::int32_t ListFighters(CActPlayable* out[kFighterMax]) override { return m_fighters.List(out); }
    bool IsVoicePlaying() const override { return false; }
    void PlayVoice(const char*) override {}
    BalloonState GetBalloon() const override { return BalloonState::Closed; }
    void CloseBalloon() override {}
    void ReplaceBalloonText(std::int32_t) override {}
    void ShowInfoText(std::int32_t) override {}
    EffectHandle CreateEffect(const char*, const Vector4&, const Vector4&, const Vector4&) override { return -1; }
    bool IsEffectLive(EffectHandle) override { return false; }
    bool GetEffectPos(EffectHandle, Vector4*) override { return false; }
    void SetEffectPos(EffectHandle, const Vector4&) override {}
    void StopEffect(EffectHandle) override {}
    void CreateHit(const AtkHitParam&) override {}
    void SetGameSpeed(float) override {}
    void SetPlayerControl(bool) override {}
    bool IsInFoughtParty(std::int32_t) const override { return false; }
    void SwitchPlayer(std::int32_t) override {}
    std::int32_t cutin = -1;

private:
    const FighterSet& m_fighters;
};

void BM_FinalBattleFrame(benchmark::State& state) {
    const FighterSet fighters;
    FinalBattleTable table{};
    table.count = 2;
    for (FinalBattleStage& s : table.stages) {
        for (int k = 0; k < 5; ++k) {
            s.party[k] = static_cast<std::int8_t>(k);
            s.opponents[k] = static_cast<std::int8_t>(5 + k);
        }
    }
    HeldDirector director(fighters);
    ControlLinks links;
    director.Bind(nullptr, &links, &table);
    director.RestoreStage(1);
    QuietStage stage(fighters);
    CFlowProducer producer;
    producer.SetStage(&stage);
    producer.Bind(&fighters.bodies[0], &fighters.bodies[1], &director);
    producer.SetEnabled(true);
    producer.SetCounting(true);
    int frame = 0;
    const bench::CAllocationSpan news;
    for (auto _ : state) {
        // Every few frames a cut-in ends and the watch walks the fighters.
        stage.cutin = frame % 8 == 0 ? 46 : -1;
        producer.Update();
        benchmark::DoNotOptimize(director.IsStageDown());
        if (producer.GetTime() < 10.0f) {
            producer.Reset();
        }
        ++frame;
    }
    state.counters["news_per_frame"] =
        static_cast<double>(news.News()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FinalBattleFrame);

constexpr double kFrameBudgetMs = 16.7;
constexpr int kLentBodies = kFighterMax - 5;

// The program on the sample data with the final battle in the action scene's place, in play.
struct BattleProgram {
    valkor::test::ScopedDataHome home;
    valkor::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    std::filesystem::path previousFolder = std::filesystem::current_path();
    SceneTaskFactory previousSelect;
    SceneTaskFactory previousAction;
    std::atomic<bool> playing{false};
    platform::os::ScopedDebugSink sink{[this](std::string_view line) {
        if (line.find("SetPhase 5") != std::string_view::npos) {
            playing = true;
        }
    }};
    bool ok = false;

    BattleProgram() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        actiontest::WriteSmallScreenConfig(home.Path());
        if (!valkor::test::PutSampleData(home.Path() / "sample")) {
            return;
        }
        std::filesystem::current_path(home.Path() / "sample");
        previousSelect = ReplaceSceneTaskFactory(
            2, []() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION, 15>; });
        previousAction = ReplaceSceneTaskFactory(12, []() -> Vyxlib::CTask* { return new CTaskFinalBattle; });
        if (AppInit() != 0) {
            return;
        }
        for (int frame = 0; frame < 3000 && !playing.load(); ++frame) {
            RunFrame(false);
        }
        ok = playing.load();
    }
    ~BattleProgram() {
        AppExit();
        ReplaceSceneTaskFactory(12, previousAction);
        ReplaceSceneTaskFactory(2, previousSelect);
        std::filesystem::current_path(previousFolder);
    }
};

std::int32_t LiveFighters() {
    CActPlayable* out[kEnemySlotNum] = {};
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    return enemies != nullptr ? enemies->ListPlayableEnemies(out, false) : 0;
}

// Twenty player bodies of the sample character around the arena's edge, then a settling second.
void LendBodies() {
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    for (int i = 0; enemies != nullptr && i < kLentBodies; ++i) {
        EnemyAppearRecord record;
        record.CharaId = 0;
        const float a = 6.2831853f * static_cast<float>(i) / kLentBodies;
        record.Pos = {12.0f * std::sin(a), 0.0f, 12.0f * std::cos(a), 1.0f};
        record.Dir = {0.0f, 0.0f, 1.0f, 0.0f};
        record.AppearMode = 4;
        enemies->Appear(record, 11, false);
        RunFrame(false);
    }
    for (int frame = 0; frame < 300 && LiveFighters() < kFighterMax; ++frame) {
        RunFrame(false);
    }
    for (int frame = 0; frame < 60; ++frame) {
        RunFrame(false);
    }
}

void BM_FinalBattleWholeFrame(benchmark::State& state) {
    BattleProgram program;
    if (!program.ok) {
        state.SkipWithError("the battle did not reach play");
        return;
    }
    LendBodies();
    const bench::TimedFrames timed = bench::TimeFrames(state, [] { RunFrame(false); });
    state.counters["frameMs"] = timed.ms;
    state.counters["frameOfBudget"] = timed.ms / kFrameBudgetMs;
    state.counters["news/frame"] = timed.news;
    state.counters["fighters"] = LiveFighters();
}
BENCHMARK(BM_FinalBattleWholeFrame)->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
