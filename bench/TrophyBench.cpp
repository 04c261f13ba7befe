// CheckTrophyCommon once per update, with the platform ready and every achievement but one marked
// (the most it does), counting the heap allocations it makes.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Trophy.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "bench/AllocCounter.h"
#include "platform/service/GameService.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>

namespace {

// Brings up memory tracking, the game's work and the platform service inside a throwaway data
// folder, sets the unlocks, times the check, then takes down the trophies, the service and memory
// before deleting the folder.
void BM_CheckTrophyCommon(benchmark::State& state) {
    // The random suffix keeps runs on the same machine from sharing a folder.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("valkor_trophy_bench_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root);
    setenv("XDG_DATA_HOME", root.c_str(), 1);
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    CGameCom::InitGameWork();
    platform::service::Schema schema{stw::kAppId, {}};
    for (int i = 0; i < stw::kAchievementCount; ++i) {
        schema.achievementNames.push_back("ACH_" + std::to_string(i));
    }
    platform::service::Init(schema);
    stw::setInitialized(true);
    SetupAchievement();
    platform::service::RunCallbacks();
    stw::achieve::isReady();
    SetTrophyEnable(true);
    // Ids 0 and kTrophyCount - 1 stay out: with a count of 10, this sets 1 to 8.
    for (std::int32_t id = 1; id < kTrophyCount - 1; ++id) {
        CGameCom::SetUnlock(kTrophyUnlockBase + id, true);
    }
    // One untimed call, so work done only on the first check after the unlocks enters neither the
    // time nor the count.
    CheckTrophyCommon();
    const std::uint64_t before = bench::NewCount();
    for (auto _ : state) {
        CheckTrophyCommon();
    }
    // A total over all iterations, not a rate: 2 allocations a call over 1000 iterations reads
    // 2000.
    state.counters["allocations"] = static_cast<double>(bench::NewCount() - before);
    SetTrophyEnable(false);
    stw::achieve::release();
    stw::shutdown();
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
    std::error_code error;
    // With the error code passed, a failed delete is ignored instead of throwing.
    std::filesystem::remove_all(root, error);
}
BENCHMARK(BM_CheckTrophyCommon);

} // namespace
