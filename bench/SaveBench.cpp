// Game save (image, write, fsync, rename) and game load (read, fix-ups) through the save control, in
// wall time per request, with the longest single UpdateRequest call: the update worker's stall.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/IniFile.h"
#include "Source_Dx11/System/MemoryTrack.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The random suffix gives each run its own directory, so that concurrent runs don't overwrite each
// other's saves.
class Fixture {
public:
    Fixture() {
        m_root = std::filesystem::temp_directory_path() /
                 ("valkor_save_bench_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_root);
        // Set ahead of the engine calls, so a later lookup of the XDG data directory finds the
        // temporary one and not the user's own.
        setenv("XDG_DATA_HOME", m_root.c_str(), 1);
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        CGameCom::InitSystemWork();
        CGameCom::InitGameWork();
        IniFile::SetupPath();
        CGameSaveCtrl::MakeData();
        CGameSaveCtrl::SetSelectedSlot(0);
    }
    ~Fixture() {
        CGameSaveCtrl::Exit();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
        std::error_code error;
        // The error_code overload reports a failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(m_root, error);
    }

private:
    std::filesystem::path m_root;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Steps the posted request to its end; the longest single step in microseconds.
double RunRequest() {
    double longest = 0.0;
    for (;;) {
        const auto start = Clock::now();
        const std::int32_t r = CGameSaveCtrl::UpdateRequest();
        longest = std::max(longest, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // Zero means the request is still running; any other value ends it. The extra step that
        // follows is left out of the longest-step figure but still counts in the iteration's time.
        if (r != 0) {
            CGameSaveCtrl::UpdateRequest();
            return longest;
        }
        std::this_thread::yield();
    }
}

void BM_GameSave(benchmark::State& state) {
    Shared();
    double stall = 0.0;
    for (auto _ : state) {
        CGameSaveCtrl::RequestAutoSave();
        stall = std::max(stall, RunRequest());
    }
    // A maximum over the whole run, not a mean: steps of 40, 900 and 15 microseconds report 900.
    state.counters["stall_us"] = stall;
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameLoad(benchmark::State& state) {
    Shared();
    // Both saves are written before the clock starts, so the load has data even when a filter
    // leaves BM_GameSave out.
    CGameSaveCtrl::RequestSystemSave();
    RunRequest();
    CGameSaveCtrl::RequestAutoSave();
    RunRequest();
    double stall = 0.0;
    for (auto _ : state) {
        CGameSaveCtrl::RequestSystemLoad();
        stall = std::max(stall, RunRequest());
    }
    state.counters["stall_us"] = stall;
}
BENCHMARK(BM_GameLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
