// 100 sample fighters (50 of character 0, 50 of enemy kind 70) on the sample stage, each cycling through
// every basic action (idle, walk, jump chain, guard, step, attack) under a scripted brain, on the cast
// registry's eight workers: (a) one registry round per frame (registration, updates, pair step, move
// batches, MainSync, ResetRegist) against its 16.7 ms budget, with heap allocations per frame;
// (b) UpdateAction of one character held in each basic action; (c) IsEnableAction per call.
#include "CycleBrain.h"
#include "FighterStage.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kFighters = 100;

using bench::CycleBrain;

struct Stage : bench::FighterStage {
    std::vector<std::unique_ptr<CycleBrain>> brains;
    std::vector<charatest::StageChara> charas = std::vector<charatest::StageChara>(kFighters);

    Stage() {
        for (int i = 0; i < kFighters; ++i) {
            brains.push_back(std::make_unique<CycleBrain>(i * 7));
        }
        for (std::size_t i = 0; i < charas.size(); ++i) {
            const auto row = static_cast<float>(i / 10);
            const auto column = static_cast<float>(i % 10);
            charatest::PlaceFighter(charas[i], data, field, i % 2 == 0,
                                    {-14.0f + column * 0.9f, 0.0f, -12.0f + row * 2.4f, 1.0f}, brains[i].get());
        }
        registry->Init();
    }
    ~Stage() {
        registry->Exit();
        charas.clear();
    }
    void Frame() { Round(charas); }
};

void BM_HundredFightersRound(benchmark::State& state) {
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("the sample stage did not set up");
        return;
    }
    // Every fighter through its cycle twice before the span.
    bench::MeasureSteadyFrames(state, 300, [&] { stage.Frame(); });
}
BENCHMARK(BM_HundredFightersRound)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One fighter held in an action: the brain thinks nothing, the action is set again whenever its
// follow-ups move it on.
void BM_UpdateActionByAction(benchmark::State& state) {
    static const std::pair<std::int32_t, std::int32_t> kActions[] = {{0, 0}, {1, 0}, {6, 3}, {16, 0}, {7, 0}, {4, 0}};
    const auto [kind, number] = kActions[state.range(0)];
    CBrainBase idle(2); // outlives the fighters, whose exit lets go of it
    Stage stage;
    charatest::StageChara& c = stage.charas[0];
    c.SetBrainPtr(&idle);
    for (auto _ : state) {
        if (!c.IsAction(kind, number)) {
            if (kind == kActAttack) {
                c.StartAttack(0, 0, 0);
            } else {
                c.SetAction(kind, number);
            }
        }
        c.m_cmdMask = kCmdMoveStart | kCmdGuard;
        benchmark::DoNotOptimize(c.UpdateAction());
    }
    state.SetLabel(std::to_string(kind) + "," + std::to_string(number));
}
BENCHMARK(BM_UpdateActionByAction)->DenseRange(0, 5)->Unit(benchmark::kNanosecond);

void BM_IsEnableAction(benchmark::State& state) {
    Stage stage;
    const charatest::StageChara& c = stage.charas[0];
    std::int32_t kind = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.IsEnableAction(kind, 0));
        kind = kind == 19 ? 0 : kind + 1;
    }
}
BENCHMARK(BM_IsEnableAction)->Unit(benchmark::kNanosecond);

} // namespace

