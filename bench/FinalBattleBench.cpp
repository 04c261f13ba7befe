// A frame of the final battle's own work with 25 fighters: the stage check over the opponents and the
// boss production's cut-in watch and countdown; heap allocations per frame beside the time.
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/FinalBattle/FlowProducer.h"
#include "Game/Scene/FinalBattle/StageDirector.h"
#include "bench/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <memory>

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

} // namespace
