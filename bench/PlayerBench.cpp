// Four player characters (character 0 with its role and a physics member without chain data) beside
// 100 enemies of kind 70 on the sample stage, every fighter cycling through the basic actions under a
// scripted brain on the cast registry's workers: (a) one player's Update and Sync, as its job and the
// sync walk run them, against the 16.7 ms budget; (b) the whole registry round of the 104 fighters, with
// heap allocations per steady frame.
#include "AllocCounter.h"
#include "CycleBrain.h"
#include "FighterStage.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kEnemies = 100;
constexpr int kPlayers = 4;

using bench::CycleBrain;

using BenchPlayer = playertest::LentPlayer;

struct Stage : bench::FighterStage {
    std::vector<std::unique_ptr<CycleBrain>> brains;
    std::vector<charatest::StageChara> enemies = std::vector<charatest::StageChara>(kEnemies);
    std::vector<BenchPlayer> players = std::vector<BenchPlayer>(kPlayers);

    Stage() {
        for (int i = 0; i < kEnemies + kPlayers; ++i) {
            brains.push_back(std::make_unique<CycleBrain>(i * 7, i < kPlayers ? kBrainKindPad : 2));
        }
        for (std::size_t i = 0; i < players.size(); ++i) {
            BenchPlayer& p = players[i];
            charatest::PlaceFighter(p, data, field, true, {-14.0f + static_cast<float>(i) * 2.0f, 0.0f, 10.0f, 1.0f},
                                    brains[i].get());
            p.BindPhysics();
            p.GetPhysics()->Create(0, 1, nullptr);
        }
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const auto row = static_cast<float>(i / 10);
            const auto column = static_cast<float>(i % 10);
            charatest::PlaceFighter(enemies[i], data, field, false,
                                    {-14.0f + column * 0.9f, 0.0f, -12.0f + row * 2.4f, 1.0f},
                                    brains[i + kPlayers].get());
        }
        registry->Init();
    }
    ~Stage() {
        registry->Exit();
        players.clear();
        enemies.clear();
    }
    void Frame() { Round(players, enemies); }
};

// One player's Update (its cast job) and Sync (the sync walk), the others running their rounds.
void BM_PlayerUpdateSync(benchmark::State& state) {
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("the sample stage did not set up");
        return;
    }
    for (int i = 0; i < 300; ++i) {
        stage.Frame();
    }
    BenchPlayer& p = stage.players[0];
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        p.Update(0, 1.0f, nullptr);
        p.Sync();
    }
    state.counters["news/update"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlayerUpdateSync)->Unit(benchmark::kMicrosecond);

void BM_FourPlayersBesideHundredEnemiesRound(benchmark::State& state) {
    Stage stage;
    if (!stage.ready) {
        state.SkipWithError("the sample stage did not set up");
        return;
    }
    // Every fighter through its cycle twice before the span.
    bench::MeasureSteadyFrames(state, 300, [&] { stage.Frame(); });
}
BENCHMARK(BM_FourPlayersBesideHundredEnemiesRound)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
