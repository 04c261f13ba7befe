// The hub's frame on the running program, headless (offscreen video, Mesa's software rasteriser) on the
// sample data, at 1280 x 720: scene 2 opens the hub of school 0, which loads, builds its room and enters
// its home scene; then 300 timed frames of the real walk (30 untimed first). Cases: the hub as the
// program builds it (the beach top menu over the room), and the hub whose home scene is the program
// tests' beach stand-in, which holds the room models and five beach characters on its cast registry.
// Per case: CPU microseconds per frame of the hub's own update, sync walk and draw submission (each
// timed on its thread's CPU clock), their ratio to the 2 ms budget, and heap allocations per frame of
// the whole process through operator new.
#include "Game/Global/GameWork.h"
#include "Game/Task/Control.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "app/AppMain.h"
#include "bench/AllocCounter.h"
#include "bench/ThreadCpu.h"
#include "tests/app/HubStandIn.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 300;
constexpr int kWarmFrames = 30;
constexpr double kBudgetUs = 2000.0;

enum Case : int { kProgramHub, kCharacters };

using bench::ThreadCpuNs;

// The hub with each of its three calls timed on the CPU clock of the thread that runs it.
class TimedHub : public CTaskMenuQVX {
public:
    std::uint32_t Update() override {
        const std::uint64_t start = ThreadCpuNs();
        const std::uint32_t result = CTaskMenuQVX::Update();
        m_updateNs.fetch_add(ThreadCpuNs() - start, std::memory_order_relaxed);
        return result;
    }
    void Sync() override {
        const std::uint64_t start = ThreadCpuNs();
        CTaskMenuQVX::Sync();
        m_syncNs.fetch_add(ThreadCpuNs() - start, std::memory_order_relaxed);
    }
    void Draw() override {
        const std::uint64_t start = ThreadCpuNs();
        CTaskMenuQVX::Draw();
        m_drawNs.fetch_add(ThreadCpuNs() - start, std::memory_order_relaxed);
    }
    void ResetTimes() {
        m_updateNs = 0;
        m_syncNs = 0;
        m_drawNs = 0;
    }

    std::atomic<std::uint64_t> m_updateNs{0};
    std::atomic<std::uint64_t> m_syncNs{0};
    std::atomic<std::uint64_t> m_drawNs{0};
};

TimedHub* g_hub = nullptr;
hubtest::StandInBeach* g_standIn = nullptr;

Vyxlib::CTask* MakeHub() {
    GetGameWork().school = 0;
    g_hub = new TimedHub;
    if (g_standIn != nullptr) {
        g_hub->SetScene(MENU_SCENE_BEACH, g_standIn);
        g_hub->SetRoomModels(&g_standIn->Models());
    }
    return g_hub;
}

void HubFrame(benchmark::State& state) {
    const auto which = static_cast<Case>(state.range(0));
    valkor::test::ScopedDataHome home;
    valkor::test::ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
    valkor::test::ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
    valkor::test::ScopedEnv runtime{"XDG_RUNTIME_DIR", home.Path().c_str()};
    fs::create_directories(home.Path() / "Valkor Quilax Vorne OvDarel");
    std::ofstream(home.Path() / "Valkor Quilax Vorne OvDarel" / "config.ini")
        << "[version_param]\nversion_number=1\n[screen_param]\nscreen_type=0\nscreen_size=4\n";
    const fs::path previous = fs::current_path();
    const bool written = sampledata::WriteSampleData(home.Path() / "sample");
    std::unique_ptr<hubtest::StandInBeach> standIn;
    if (which == kCharacters) {
        standIn = std::make_unique<hubtest::StandInBeach>();
        g_standIn = standIn.get();
    }
    const SceneTaskFactory notice = ReplaceSceneTaskFactory(2, MakeHub);
    if (!written || chdir((home.Path() / "sample").c_str()) != 0 || AppInit() != 0) {
        state.SkipWithError("no sample data, window or device");
    }
    // The boot, the hub's load and its home scene's opening.
    int drawnFrames = 0;
    for (int i = 0; i < 3000 && !state.error_occurred() && drawnFrames < 200; ++i) {
        RunFrame(false);
        drawnFrames += g_hub != nullptr && g_hub->GetScenesDrawn() > 0 ? 1 : 0;
    }
    if (drawnFrames < 200 && !state.error_occurred()) {
        state.SkipWithError("the hub did not draw its scene");
    }
    if (which == kCharacters && !state.error_occurred() && !standIn->m_charas.Get(4).IsInUse()) {
        state.SkipWithError("the five characters were not built");
    }
    for (auto _ : state) {
        if (state.error_occurred()) {
            break;
        }
        for (int i = 0; i < kWarmFrames; ++i) {
            RunFrame(false);
        }
        g_hub->ResetTimes();
        const bench::CAllocationSpan allocations;
        for (int i = 0; i < kFrames; ++i) {
            RunFrame(false);
        }
        const auto news = static_cast<double>(allocations.News());
        const double update = static_cast<double>(g_hub->m_updateNs.load()) / 1e3 / kFrames;
        const double sync = static_cast<double>(g_hub->m_syncNs.load()) / 1e3 / kFrames;
        const double draw = static_cast<double>(g_hub->m_drawNs.load()) / 1e3 / kFrames;
        state.counters["update_us"] = update;
        state.counters["sync_us"] = sync;
        state.counters["draw_us"] = draw;
        state.counters["hub_us"] = update + sync + draw;
        state.counters["budget"] = (update + sync + draw) / kBudgetUs;
        state.counters["news"] = news / kFrames;
    }
    AppExit();
    ReplaceSceneTaskFactory(2, notice);
    g_hub = nullptr;
    g_standIn = nullptr;
    fs::current_path(previous);
}

BENCHMARK(HubFrame)->ArgName("case")->Arg(kProgramHub)->Arg(kCharacters)->Iterations(1)->Unit(
    benchmark::kMillisecond);

} // namespace
