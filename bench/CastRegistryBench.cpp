// One registry frame of 768 casts on the eight cast workers: registration, Update, the pair step and the
// move batches, MainSync and ResetRegist. (a) empty updates: the registry's own cost; (b) about 10 us
// of work per cast, on the workers and serially on one thread; (c) the pair step with 128 touchable
// spheres through the real shape-pair routines. Each reports heap allocations per frame.
#include "AllocCounter.h"
#include "Game/Obj/ActCast/CastRegistry.h"
#include "Game/Obj/ActCast/ShapePair.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

namespace {

struct BenchCast {
    ActHitShape shape;
    ActShapeCast view;
    std::int32_t shapeKind = -1;
    std::uint32_t workLoops = 0; // busy work of the update
    std::uint32_t sink = 0;
};

std::uint32_t Busy(std::uint32_t loops, std::uint32_t seed) {
    for (std::uint32_t i = 0; i < loops; ++i) {
        seed = seed * 1664525u + 1013904223u;
        benchmark::DoNotOptimize(seed);
    }
    return seed;
}

} // namespace

template <> struct CastRegistryTraits<BenchCast> {
    static bool IsMainThreadUpdate(BenchCast&) { return false; }
    static void Update(BenchCast& c, float, Vyxlib::CCamera*) { c.sink = Busy(c.workLoops, c.sink); }
    static void Sync(BenchCast& c) { c.view.position = c.view.nextPos; }
    static bool IsActive(BenchCast&) { return true; }
    static bool IsDrawable(BenchCast&) { return true; }
    static std::int32_t GetObjType(BenchCast&) { return 2; }
    static std::int32_t GetTeam(BenchCast&) { return 0; }
    static std::int32_t GetShapeKind(BenchCast& c) { return c.shapeKind; }
    static bool IsFlag(BenchCast&, std::uint32_t) { return false; }
    static bool IsSmallShape(BenchCast&) { return false; }
    static bool IsNearCell(BenchCast&, BenchCast&) { return true; }
    static void UpdateMove(BenchCast& c) { c.view.moveStart = c.view.position; }
    static void Damage(BenchCast&, BenchCast&) {}
    static bool ShapeTest(BenchCast& a, BenchCast& b, std::int32_t* part) {
        Vector4 contact{};
        return CheckShapeHit(a.view, b.view, contact, part);
    }
    static void RecordTouchedPart(BenchCast&, std::int32_t) {}
    static std::int32_t GetCharaState(BenchCast&) { return 0; }
    static bool IsShadow(BenchCast&) { return true; }
    static Vector4 GetPos(BenchCast& c) { return c.view.position; }
    static std::int32_t GetCellLevel(BenchCast&) { return 0; }
    static Vector4 GetCenterPos(BenchCast& c) { return GetPos(c); }
    static Vector4 GetTopPos(BenchCast& c) { return GetPos(c); }
    static float GetHeightValue(BenchCast&) { return 0.0f; }
};

namespace {

using Registry = CCastRegistry<BenchCast>;

struct Scene {
    std::unique_ptr<Registry> registry = std::make_unique<Registry>();
    std::vector<BenchCast> casts = std::vector<BenchCast>(kRegistCastMax);
    Scene() { registry->Init(); }
    ~Scene() { registry->Exit(); }
    void Frame() {
        for (BenchCast& c : casts) {
            registry->RegistCast(&c);
        }
        registry->Update(1.0f, nullptr);
        registry->HitAsideMove();
        registry->MainSync();
        registry->ResetRegist();
    }
};

// Loops of Busy that take about 10 us on this machine, measured once.
std::uint32_t LoopsForTenMicroseconds() {
    static const std::uint32_t loops = [] {
        const std::uint32_t probe = 1u << 20;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(Busy(probe, 1));
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        return static_cast<std::uint32_t>(10000.0 * probe / ns);
    }();
    return loops;
}

double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU time of every thread of the process over the timed frames, against their wall time: how many
// cores the machine gave the workers. On a loaded machine the ratio to one thread cannot exceed it.
class CCoreSpan {
public:
    CCoreSpan() : m_cpu(ProcessSeconds()), m_wall(std::chrono::steady_clock::now()) {}
    double Cores() const {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_wall).count();
        return wall > 0.0 ? (ProcessSeconds() - m_cpu) / wall : 0.0;
    }

private:
    double m_cpu;
    std::chrono::steady_clock::time_point m_wall;
};

void Report(benchmark::State& state, const bench::CAllocationSpan& span, const CCoreSpan& cores) {
    state.counters["news/frame"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
    state.counters["cores"] = cores.Cores();
}

void BM_RegistryFrameEmpty(benchmark::State& state) {
    Scene scene;
    scene.Frame();
    const bench::CAllocationSpan span;
    const CCoreSpan cores;
    for (auto _ : state) {
        scene.Frame();
    }
    Report(state, span, cores);
}
BENCHMARK(BM_RegistryFrameEmpty)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RegistryFrameTenMicrosecondsPerCast(benchmark::State& state) {
    Scene scene;
    for (BenchCast& c : scene.casts) {
        c.workLoops = LoopsForTenMicroseconds();
    }
    scene.Frame();
    const bench::CAllocationSpan span;
    const CCoreSpan cores;
    for (auto _ : state) {
        scene.Frame();
    }
    Report(state, span, cores);
}
BENCHMARK(BM_RegistryFrameTenMicrosecondsPerCast)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same work on one thread, for the ratio.
void BM_SerialTenMicrosecondsPerCast(benchmark::State& state) {
    std::vector<BenchCast> casts(kRegistCastMax);
    const std::uint32_t loops = LoopsForTenMicroseconds();
    for (auto _ : state) {
        for (BenchCast& c : casts) {
            c.sink = Busy(loops, c.sink);
        }
    }
}
BENCHMARK(BM_SerialTenMicrosecondsPerCast)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_RegistryFramePairs128Spheres(benchmark::State& state) {
    Scene scene;
    // 128 spheres on a 16 x 8 grid, 0.9 apart: each touches its neighbours.
    for (int i = 0; i < 128; ++i) {
        BenchCast& c = scene.casts[static_cast<std::size_t>(i)];
        c.view.shape = &c.shape;
        c.view.height = 1.6f;
        c.view.weight = 50.0f;
        c.view.flags = kActFlagSoft;
        SetHitSphere(c.shape, 0.5f);
        c.shapeKind = HIT_SHAPE_SPHERE;
        c.view.position = c.view.nextPos = c.view.moveStart = {0.9f * static_cast<float>(i % 16), 0.0f,
                                                               0.9f * static_cast<float>(i / 16), 1.0f};
    }
    std::vector<Vector4> start(128);
    for (int i = 0; i < 128; ++i) {
        start[static_cast<std::size_t>(i)] = scene.casts[static_cast<std::size_t>(i)].view.position;
    }
    scene.Frame();
    const bench::CAllocationSpan span;
    const CCoreSpan cores;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 128; ++i) { // the same pairs every frame
            BenchCast& c = scene.casts[static_cast<std::size_t>(i)];
            c.view.position = c.view.nextPos = c.view.moveStart = start[static_cast<std::size_t>(i)];
        }
        state.ResumeTiming();
        scene.Frame();
    }
    Report(state, span, cores);
}
BENCHMARK(BM_RegistryFramePairs128Spheres)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
