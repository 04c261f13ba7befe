// The enemy controller's frame costs against the 16.7 ms budget, with heap allocations per frame:
// PostUpdate and Update with 100 live enemies of 200 in view, AppearSetup of 20 in one sync walk,
// GetAttackWeight among 100 enemies, 25 physics builds on the workers' background lane, and the cast
// pools CreateCasts builds for the controller.
#include "AllocCounter.h"
#include "Game/Obj/ActCast/CastWorkers.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "tests/Game/Obj/Enemy/EnemyWorld.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using enemytest::EnemyWorld;
using enemytest::Record;

// Resident bytes of the process (the second field of /proc/self/statm, in pages).
double ResidentMiB() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    unsigned long long size = 0;
    unsigned long long resident = 0;
    if (file != nullptr) {
        if (std::fscanf(file, "%llu %llu", &size, &resident) != 2) {
            resident = 0;
        }
        std::fclose(file);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

double g_residentBefore = 0.0;
double g_residentAfterInit = 0.0;

EnemyWorld& World() {
    static EnemyWorld world = [] {
        g_residentBefore = ResidentMiB();
        return EnemyWorld{};
    }();
    static const bool measured = [] {
        g_residentAfterInit = ResidentMiB();
        return true;
    }();
    (void)measured;
    return world;
}

void Vitalized(EnemyWorld& world) {
    world.Vitalize();
}

// 200 enemies: the first 100 ahead of the camera, the others behind it.
void PlaceTwoHundred(EnemyWorld& world) {
    world.Reset();
    for (int k = 0; k < kEnemySlotNum; ++k) {
        const float z = k < 100 ? static_cast<float>(k % 20) : -40.0f - static_cast<float>(k % 20);
        (void)world.enemies->Appear(Record(70 + k % 5, static_cast<float>(k / 20), 0.0f, z), 1, false);
    }
    world.enemies->AppearSetup();
    Vitalized(world);
}

void BM_EnemyPostUpdateAndUpdate(benchmark::State& state) {
    EnemyWorld& world = World();
    PlaceTwoHundred(world);
    Vyxlib::CCamera camera;
    camera.Init();
    camera.SetEye(Vector4{0.0f, 3.0f, -20.0f, 1.0f});
    camera.SetTarget(Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    for (int i = 0; i < 10; ++i) {
        world.enemies->PostUpdate(&camera);
        world.enemies->Update(1.0f);
    }
    const bench::CAllocationSpan allocations;
    for (auto _ : state) {
        world.enemies->PostUpdate(&camera);
        world.enemies->Update(1.0f);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.News()) / static_cast<double>(state.iterations());
    state.counters["shown"] = world.enemies->CountShown();
    // The work blocks are reserved whole; only the pools and the touched pages are resident.
    state.counters["init_resident_MiB"] = g_residentAfterInit - g_residentBefore;
    state.counters["with_200_resident_MiB"] = ResidentMiB() - g_residentBefore;
}
BENCHMARK(BM_EnemyPostUpdateAndUpdate)->Unit(benchmark::kMicrosecond);

void BM_EnemyAppearSetupOf20(benchmark::State& state) {
    EnemyWorld& world = World();
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        for (int k = 0; k < 20; ++k) {
            (void)world.enemies->Appear(Record(70 + k % 5, static_cast<float>(k), 0.0f, 5.0f), 1, false);
        }
        state.ResumeTiming();
        world.enemies->AppearSetup();
    }
}
BENCHMARK(BM_EnemyAppearSetupOf20)->Unit(benchmark::kMicrosecond);

void BM_EnemyGetAttackWeightAmong100(benchmark::State& state) {
    EnemyWorld& world = World();
    world.Reset();
    for (int k = 0; k < 100; ++k) {
        (void)world.enemies->Appear(Record(70 + k % 5, static_cast<float>(k % 10), 0.0f, 3.0f), 1, false);
    }
    world.enemies->AppearSetup();
    Vitalized(world);
    const CActCharacter* asking = world.enemies->GetActor(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.enemies->GetAttackWeight(asking, 70, nullptr));
    }
}
BENCHMARK(BM_EnemyGetAttackWeightAmong100)->Unit(benchmark::kMicrosecond);

void BM_EnemyPhysicsOf25OnTheLane(benchmark::State& state) {
    EnemyWorld& world = World();
    CCastWorkers workers;
    (void)workers.Init();
    EnemyStageLinks links;
    links.workers = &workers;
    for (auto _ : state) {
        state.PauseTiming();
        world.Reset();
        world.enemies->SetStageLinks(links);
        for (int k = 0; k < kEnemyPlayableNum; ++k) {
            (void)world.enemies->Appear(Record(k), 1, false);
        }
        world.enemies->AppearSetup();
        state.ResumeTiming();
        (void)world.enemies->CreateAnimInfo();
        while (!world.enemies->IsAnimInfoBuilt()) {
        }
        world.enemies->WaitAnimInfo(false);
    }
    world.enemies->SetStageLinks(EnemyStageLinks{});
    workers.Exit();
}
BENCHMARK(BM_EnemyPhysicsOf25OnTheLane)->Unit(benchmark::kMicrosecond);

// The enemy controller's share of CreateCasts: its 1,400 common enemies, 25 bodies and 30 rides.
void BM_EnemyPoolsCreated(benchmark::State& state) {
    (void)World(); // the classes registered, the heap up
    std::int32_t request[kCastPoolCount];
    CEnemyCtrl::GetInstance()->GetCastPoolRequest(request);
    for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
        if (GetCastPoolKind(static_cast<CAST_POOL>(k)) == nullptr) {
            request[k] = 0;
        }
    }
    const std::uint64_t bytes = CActCastManager::CalcSize(request);
    for (auto _ : state) {
        CActCastManager manager;
        manager.Init();
        benchmark::DoNotOptimize(manager.Create(request));
        state.PauseTiming();
        manager.Exit();
        state.ResumeTiming();
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_EnemyPoolsCreated)->Unit(benchmark::kMillisecond);

} // namespace
