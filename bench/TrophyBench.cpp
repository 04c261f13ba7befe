// CheckTrophyCommon once per update, with the platform ready and every achievement but one marked
// (the most it does), counting the heap allocations it makes.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Trophy.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "platform/service/GameService.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <string>

namespace {
std::atomic<std::uint64_t> g_allocations{0};
} // namespace

// The replaced operators pair malloc with free; gcc cannot see that through the inlined allocators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

void BM_CheckTrophyCommon(benchmark::State& state) {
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
    for (std::int32_t id = 1; id < kTrophyCount - 1; ++id) {
        CGameCom::SetUnlock(kTrophyUnlockBase + id, true);
    }
    CheckTrophyCommon();
    const std::uint64_t before = g_allocations.load();
    for (auto _ : state) {
        CheckTrophyCommon();
    }
    state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
    SetTrophyEnable(false);
    stw::achieve::release();
    stw::shutdown();
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
    std::error_code error;
    std::filesystem::remove_all(root, error);
}
BENCHMARK(BM_CheckTrophyCommon);

} // namespace
