// The action scene's frame. (a) UpdateObjects and Sync with 0 and 100 plain action casts registered as
// the controllers will register their characters, against the update worker's 4 ms target; (b) the
// program through the real frame loop from the hub's mission exit: the frames from scene 12 to play
// (phase 5), then steady play frames (update, sync walk and the scene's draw on the render worker).
// Each reports heap allocations per frame.
#include "Game/Scene/GameActionScene.h"
#include "Game/Task/Control.h"
#include "app/AppMain.h"
#include "bench/AllocCounter.h"
#include "bench/IdleActionScene.h"
#include "bench/SteadyFrames.h"
#include "platform/os/DebugLog.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/support/ScopedEnvironment.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrameBudgetMs = 16.7;

void BM_UpdateObjects(benchmark::State& state) {
    bench::IdleActionScene stage(state.range(0), false);
    CGameActionScene& scene = stage.Scene();
    double updateSeconds = 0.0;
    double syncSeconds = 0.0;
    const auto frame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        stage.RegistCasts();
        scene.UpdateObjects();
        const auto t1 = std::chrono::steady_clock::now();
        scene.Sync();
        const auto t2 = std::chrono::steady_clock::now();
        updateSeconds += std::chrono::duration<double>(t1 - t0).count();
        syncSeconds += std::chrono::duration<double>(t2 - t1).count();
    };
    bench::MeasureSteadyFrames(state, 5, frame, [&] { updateSeconds = syncSeconds = 0.0; });
    const auto n = static_cast<double>(state.iterations());
    state.counters["updateUs"] = updateSeconds * 1e6 / n;
    state.counters["syncUs"] = syncSeconds * 1e6 / n;
    state.counters["updateOfBudget"] = updateSeconds * 1000.0 / n / kFrameBudgetMs;
}
BENCHMARK(BM_UpdateObjects)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The program from the hub's mission exit to steady play, headless.
void BM_MissionFrames(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const valkor::test::ScopedDataHome home;
    const valkor::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    const SceneTaskFactory previous = ReplaceSceneTaskFactory(
        0, []() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>; });
    std::atomic<int> sceneAt{0};
    std::atomic<int> playAt{0};
    std::atomic<int> frame{0};
    const platform::os::ScopedDebugSink sink([&](std::string_view line) {
        if (line.find("TControl: scene 12") != std::string_view::npos) {
            sceneAt = frame.load();
        }
        if (line.find("SetPhase 5 ") != std::string_view::npos && playAt.load() == 0) {
            playAt = frame.load();
        }
    });
    if (AppInit() != 0) {
        state.SkipWithError("the program did not start");
        ReplaceSceneTaskFactory(0, previous);
        return;
    }
    while (playAt.load() == 0 && frame.load() < 600) {
        RunFrame(false);
        ++frame;
    }
    // Steady play: the stage's mission clears after 60 frames, so each measured span stays inside them.
    const bench::TimedFrames timed = bench::TimeFrames(state, [] { RunFrame(false); });
    state.counters["framesTo12"] = sceneAt.load();
    state.counters["frames12ToPlay"] = playAt.load() - sceneAt.load();
    state.counters["frameMs"] = timed.ms;
    state.counters["frameOfBudget"] = timed.ms / kFrameBudgetMs;
    state.counters["news/frame"] = timed.news;
    AppExit();
    ReplaceSceneTaskFactory(0, previous);
}
BENCHMARK(BM_MissionFrames)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
