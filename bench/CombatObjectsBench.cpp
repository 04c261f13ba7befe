// The stage's attack pools on the real cast registry and its eight workers: (a) 128 live attack hits
// against 100 action casts, one whole registry round a frame; (b) 270 bullets in flight (50 of them
// homing) and 30 bombs, the pool's update and the round; (c) 96 items and 128 field objects, their
// controls' updates and the round; (d) Create from eight threads at once. Each reports microseconds a
// frame against the 16.7 ms budget and heap allocations per steady frame.
#include "AllocCounter.h"
#include "FieldObjectStage.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "tests/support/AttackPools.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr double kBudgetUs = 16667.0;

// The pools and a hundred still action casts for them to meet.
struct Stage : AttackPools {
    Stage() {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            CActCast& t = targets[i];
            t.ResetData();
            t.CreateCast(CastCreate{}, nullptr, 0);
            t.m_iObjType = OBJ_TYPE_CHARA2;
            t.SetTeam(1);
            t.SetFlags(kActFlagGhost);
            t.SetHitSphere(0.5f);
            t.SetPos({static_cast<float>(i % 10) * 2.0f - 9.0f, 0.0f, static_cast<float>(i / 10) * 2.0f, 1.0f});
        }
    }
    // One frame in the scene's order; the hits' and bullets' updates timed apart from the round.
    void Frame(double* poolsUs) {
        const auto start = std::chrono::steady_clock::now();
        bullets.Update();
        hits.Update();
        *poolsUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        for (CActCast& t : targets) {
            registry.RegistCast(&t);
        }
        Round();
    }

    // Throws the fire bomb it holds.
    CActCharacter caster;
    std::array<CActCast, 100> targets;
};

void Report(benchmark::State& state, double frameUs, double poolsUs, std::uint64_t news) {
    const double n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameUs / n;
    state.counters["pools_us"] = poolsUs / n;
    state.counters["budget_ratio"] = frameUs / n / kBudgetUs;
    state.counters["allocs/frame"] = static_cast<double>(news) / n;
}

void BM_HitsAgainstCasts(benchmark::State& state) {
    Stage stage;
    AtkHitParam a;
    InitAtkHitParam(&a);
    a.m_team = 0;
    a.m_life = -1.0f; // immortal: the pool stays full
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    a.m_shape.d[0] = 1.0f;
    for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
        a.m_pos = {static_cast<float>(i % 16) - 8.0f, 0.0f, static_cast<float>(i / 16) * 2.0f, 1.0f};
        stage.hits.Create(a);
    }
    double pools = 0.0;
    stage.Frame(&pools);
    pools = 0.0;
    double frame = 0.0;
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.Frame(&pools);
        frame += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, frame, pools, span.News());
}
BENCHMARK(BM_HitsAgainstCasts)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BulletsInFlight(benchmark::State& state) {
    Stage stage;
    double pools = 0.0;
    double frame = 0.0;
    const auto refill = [&] {
        // Keep 270 in flight: each frame tops the pool up, 50 of them homing.
        const std::int32_t missing = CBulletCtrl::kBulletNum - stage.bullets.GetBulletCount();
        for (std::int32_t i = 0; i < missing; ++i) {
            BulletShotParam s;
            InitBulletParam(&s);
            s.m_pos = {static_cast<float>(i % 20) - 10.0f, 1.0f, -10.0f, 1.0f};
            s.m_dir = {0.0f, 0.0f, 1.0f, 0.0f};
            s.m_life = 600.0f;
            s.m_speed = 0.05f;
            s.m_hitCount = 1;
            s.m_homingCone = i < 50 ? 0.5f : 0.0f;
            stage.bullets.Shoot(s, &stage.caster, nullptr);
        }
        BulletShotParam toss;
        InitThrowBulletParam(&toss);
        toss.m_count = CBulletCtrl::kBombNum - stage.bullets.GetBombCount();
        stage.bullets.ThrowShinobiDama(toss, &stage.caster);
    };
    stage.caster.ResetData();
    stage.caster.SetPos({0.0f, 50.0f, -20.0f, 1.0f});
    stage.caster.SetHitReactId(9, true);
    refill();
    stage.Frame(&pools);
    pools = 0.0;
    std::uint64_t news = 0;
    for (auto _ : state) {
        state.PauseTiming();
        refill();
        state.ResumeTiming();
        const bench::CAllocationSpan span;
        const auto start = std::chrono::steady_clock::now();
        stage.Frame(&pools);
        frame += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        news += span.News();
    }
    Report(state, frame, pools, news);
}
BENCHMARK(BM_BulletsInFlight)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ItemsAndObjectsInTheRound(benchmark::State& state) {
    Stage stage;
    bench::FieldObjectStage objects;
    objects.FillObjects();
    objects.FillItems();
    double pools = 0.0;
    double frame = 0.0;
    // The scene's order: the item and gimmick controls register their casts, the round runs them
    // against the hundred casts, then the gimmicks' Sync.
    const auto step = [&] {
        const auto start = std::chrono::steady_clock::now();
        objects.items->Update();
        objects.gimmick->Update();
        pools += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        for (CActCast& t : stage.targets) {
            stage.registry.RegistCast(&t);
        }
        stage.Round();
        objects.gimmick->Sync();
    };
    step();
    pools = 0.0;
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        frame += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, frame, pools, span.News());
    state.counters["items"] = objects.items->GetLiveCount();
    state.counters["objects"] = objects.gimmick->Objects().GetActiveCount();
}
BENCHMARK(BM_ItemsAndObjectsInTheRound)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_CreateFromEightJobs(benchmark::State& state) {
    Stage stage;
    AtkHitParam a;
    InitAtkHitParam(&a);
    a.m_life = 0.0f;
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    a.m_shape.d[0] = 1.0f;
    double ns = 0.0;
    std::uint64_t calls = 0;
    for (auto _ : state) {
        std::vector<std::thread> jobs;
        std::array<double, 8> spent{};
        for (int t = 0; t < 8; ++t) {
            jobs.emplace_back([&, t] {
                const auto start = std::chrono::steady_clock::now();
                for (int k = 0; k < 16; ++k) {
                    benchmark::DoNotOptimize(stage.hits.Create(a));
                }
                spent[static_cast<std::size_t>(t)] =
                    std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            });
        }
        for (std::thread& job : jobs) {
            job.join();
        }
        for (double s : spent) {
            ns += s;
        }
        calls += 8 * 16;
        state.PauseTiming();
        for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
            stage.hits.Remove(i);
        }
        stage.hits.Update();
        state.ResumeTiming();
    }
    state.counters["create_ns"] = ns / static_cast<double>(calls);
}
BENCHMARK(BM_CreateFromEightJobs)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
