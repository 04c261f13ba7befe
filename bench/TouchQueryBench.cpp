// Collision mesh: building the derived data of a 20,000-polygon gridded terrain, and segment and sphere
// queries per second on it from one and from eight threads, each with its own shared buffer. The queries
// read the mesh only, so they should scale with the threads; they allocate nothing (counted below).
#include "Engine/Touch/PolyTouch.h"
#include "bench/AllocCounter.h"
#include "tools/datakit/CollisionBlockWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

namespace {

// A wavy grid is encoded as a collision block, from which CPolyTouch builds derived data that the
// queries then use. One benchmark repeats that build on its own object; the others share a single
// Terrain, made on first use. Each query thread locks a work buffer from the shared pool before
// its loop and returns it afterwards.
constexpr int kSide = 100; // 100 x 100 cells, two triangles each
constexpr float kCell = 1.0f;

float Height(int x, int z) {
    return 0.5f * std::sin(0.3f * static_cast<float>(x)) * std::cos(0.2f * static_cast<float>(z));
}

std::vector<std::uint8_t> TerrainBlock() {
    datakit::CollisionMesh mesh;
    mesh.materials = {{"ground", 1}};
    for (int z = 0; z <= kSide; ++z) {
        for (int x = 0; x <= kSide; ++x) {
            mesh.vertices.push_back(
                {static_cast<float>(x) * kCell, Height(x, z), static_cast<float>(z) * kCell});
        }
    }
    // Vertices lie row by row with kSide + 1 in a row, so at(2, 1) is 1 * 101 + 2 = 103.
    auto at = [](int x, int z) { return static_cast<std::uint32_t>(z * (kSide + 1) + x); };
    // Ten parts of ten rows, one object per row.
    for (int part = 0; part < 10; ++part) {
        datakit::CollisionPart rows;
        for (int z = part * 10; z < part * 10 + 10; ++z) {
            datakit::CollisionObject object;
            for (int x = 0; x < kSide; ++x) {
                // Both triangles share the diagonal from (x, z) to (x + 1, z + 1) and wind the
                // same way, so the whole surface faces one side.
                object.polygons.push_back(datakit::Polygon({at(x, z), at(x, z + 1), at(x + 1, z + 1)}));
                object.polygons.push_back(datakit::Polygon({at(x, z), at(x + 1, z + 1), at(x + 1, z)}));
            }
            rows.objects.push_back(std::move(object));
        }
        mesh.parts.push_back(std::move(rows));
    }
    return datakit::CollisionBlock(mesh, {true, 4.0f});
}

struct Terrain {
    // Declared ahead of touch, as is derived, so that both outlive it: members are destroyed in
    // reverse order.
    std::vector<std::uint8_t> block = TerrainBlock();
    std::vector<std::uint32_t> derived;
    CPolyTouch touch;
    std::vector<std::uint8_t> buffers;
    std::vector<Vector4> points;

    Terrain() {
        touch.SetupData(block.data(), block.size());
        std::uint64_t size = 0;
        touch.GetSizes(nullptr, nullptr, &size);
        // The size is in bytes but the storage is in 32-bit words, so the extra word covers any
        // remainder: 10 bytes give 3 words.
        derived.resize(size / 4 + 1);
        touch.BuildData(derived.data(), size);
        CPolyTouch::SetCurrentData(&touch);
        buffers.resize(CPolyTouch::GetBufferSize());
        CPolyTouch::SetBuffer(buffers.data());
        // The fixed seed repeats the same points on every run.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spot(1.0f, kSide - 1.0f);
        for (int i = 0; i < 4096; ++i) {
            points.push_back({spot(random), 0.0f, spot(random), 0.0f});
        }
    }
};

Terrain& GetTerrain() {
    // A static local is initialised once even when eight threads arrive together; the others wait
    // until the constructor has finished.
    static Terrain terrain;
    return terrain;
}

void BM_BuildTerrain(benchmark::State& state) {
    const std::vector<std::uint8_t> block = TerrainBlock();
    CPolyTouch touch;
    std::vector<std::uint32_t> derived;
    for (auto _ : state) {
        touch.SetupData(block.data(), block.size());
        std::uint64_t size = 0;
        touch.GetSizes(nullptr, nullptr, &size);
        derived.resize(size / 4 + 1);
        benchmark::DoNotOptimize(touch.BuildData(derived.data(), size));
    }
    state.counters["polygons"] = touch.GetPolygonCount();
}
BENCHMARK(BM_BuildTerrain)->Unit(benchmark::kMillisecond);

template <bool kSphere> void BM_Query(benchmark::State& state) {
    Terrain& terrain = GetTerrain();
    const std::int32_t number = CPolyTouch::LockBuffer();
    TouchLink* work = CPolyTouch::GetBuffer(number);
    // Starts are spread evenly over the 4096 points: thread 3 begins at 1536, and eight threads
    // cover 8 * 512.
    std::size_t i = static_cast<std::size_t>(state.thread_index()) * 512;
    std::int64_t hits = 0;
    // This thread's own allocations, so each loop counts only what its queries make.
    const std::uint64_t allocationsBefore = bench::ThreadNewCount();
    for (auto _ : state) {
        const Vector4& p = terrain.points[i++ % terrain.points.size()];
        TouchHit hit;
        bool found;
        if constexpr (kSphere) {
            // Truncating takes the height at the cell's lower corner, so x = 12.7 uses column 12;
            // the centre is only near the surface.
            found = terrain.touch.QueryVolume(
                work, &hit, {p.x, Height(static_cast<int>(p.x), static_cast<int>(p.z)) + 0.2f, p.z, 0}, 0.5f,
                kTouchDefaultMask);
        } else {
            // A step down from above, slanting over a few cells, as a character's ground test does.
            found = terrain.touch.QuerySegment(work, &hit, {p.x, 2.0f, p.z, 0},
                                               {p.x + 1.5f, -2.0f, p.z + 0.7f, 0}, kTouchDefaultMask);
        }
        hits += found ? 1 : 0;
    }
    const std::uint64_t allocations = bench::ThreadNewCount() - allocationsBefore;
    CPolyTouch::UnlockBuffer(number);
    state.SetItemsProcessed(state.iterations());
    // Thread counters are summed by default; averaging keeps eight threads at 0.9 reading 0.9, not
    // 7.2.
    state.counters["hit_ratio"] = benchmark::Counter(
        static_cast<double>(hits) / static_cast<double>(state.iterations()), benchmark::Counter::kAvgThreads);
    // Only thread 0 contributes, so the sum over threads stays one thread's figure.
    state.counters["allocs_per_query"] =
        state.thread_index() == 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
                                  : 0.0;
    if (number < 0 || work == nullptr) {
        state.SkipWithError("no shared buffer");
    }
}
// Wall time is the base for the rates, so the one-thread and eight-thread rows show how throughput
// scales.
BENCHMARK_TEMPLATE(BM_Query, false)->Name("BM_Segment")->Threads(1)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(BM_Query, true)->Name("BM_Sphere")->Threads(1)->Threads(8)->UseRealTime();

} // namespace
