// Stage data hot paths: the field control's line query on the sample stage (floor, wall, miss) from one
// and eight threads, the ground-kind pass, binding a placement file, the nearest path point over 16 paths
// of 64 points and the route-graph node search over 256 nodes. Queries allocate nothing (counted below).
#include "Source_Dx11/Io/BinBlock.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/Brain/RouteGraphQuery.h"
#include "Game/Placement/Path.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "bench/AllocCounter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/RouteGraphLayerWriter.h"
#include "tools/datakit/StageFileWriter.h"
#include "tools/sampledata/SampleStage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Times stage queries and loads over data prepared before each timed loop. The line query and the
// ground-kind pass share one Stage, built on the first GetStage call and kept until the process
// ends. The placement run also calls GetStage but drops the result: it wants the memory setup done
// by the constructor. The path and route-graph runs build their own data and move the query point
// on each iteration, so the search does not repeat one answer.
struct Stage {
    std::vector<std::uint8_t> file = sampledata::StageTouchFile();
    CFieldTouch touch;
    CFieldCtrl field;
    bool ready = false;

    Stage() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        void* table = Vyxlib::GetBinSectionEntry(file.data(), 0, 0);
        void* list = Vyxlib::GetBinBlock(table, 5);
        // Entries 1..4: floor, wall, switch, water, as the sample writes them.
        const FieldTouchBlock blocks[kFieldPartCount] = {
            {Vyxlib::GetBinListEntry(list, 1), Vyxlib::GetBinListEntrySize(list, 1)},
            {Vyxlib::GetBinListEntry(list, 2), Vyxlib::GetBinListEntrySize(list, 2)},
            {Vyxlib::GetBinListEntry(list, 3), Vyxlib::GetBinListEntrySize(list, 3)},
            {Vyxlib::GetBinListEntry(list, 4), Vyxlib::GetBinListEntrySize(list, 4)},
        };
        ready = touch.Setup(blocks);
        // The field is handed the address of the touch member, so a Stage must stay where it was
        // built; the static in GetStage sees to that.
        field.Init(&touch);
        field.SetGroundKinds();
        field.SetSwitch(0, true);
    }
};

// A function-local static is built once even when eight benchmark threads arrive together: one
// runs the constructor and the others wait for it.
Stage& GetStage() {
    static Stage stage;
    return stage;
}

struct Line {
    Vector4 start, end;
};
// Indexed by the benchmark argument, so the order must match floor0_wall1_miss2. The first line
// drops from y 5 to -5, the second runs from x 15 to 25 at height 1.5, and the third stays between
// y 30 and 25.
const Line kLines[3] = {
    {{-12, 5, -12, 0}, {-11, -5, -11, 0}},      // floor
    {{15, 1.5f, 0.5f, 0}, {25, 1.5f, 0.5f, 0}}, // wall
    {{0, 30, 0, 0}, {1, 25, 1, 0}},             // miss
};

void BM_CheckLineHit(benchmark::State& state) {
    Stage& stage = GetStage();
    const Line& line = kLines[state.range(0)];
    std::int64_t hits = 0;
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        TouchHit hit;
        hits += stage.field.CheckLineHit(line.start, line.end, &hit, CFieldCtrl::kAllKinds, true) ? 1 : 0;
    }
    state.SetItemsProcessed(state.iterations());
    // Each thread reports its own ratio and the library adds counters up across threads;
    // kAvgThreads divides the sum again, so eight threads that all hit give 1 and not 8.
    state.counters["hit_ratio"] = benchmark::Counter(
        static_cast<double>(hits) / static_cast<double>(state.iterations()), benchmark::Counter::kAvgThreads);
    state.counters["allocs_per_query"] =
        static_cast<double>(span.News()) / static_cast<double>(state.iterations());
    if (!stage.ready) {
        state.SkipWithError("no stage touch");
    }
}
BENCHMARK(BM_CheckLineHit)
    ->ArgName("floor0_wall1_miss2")
    ->DenseRange(0, 2)
    ->Threads(1)
    ->Threads(8)
    ->UseRealTime();

// The Stage constructor has already run this pass once, so the loop times repeats of it, not a
// first pass over a new field.
void BM_SetGroundKinds(benchmark::State& state) {
    Stage& stage = GetStage();
    for (auto _ : state) {
        stage.field.SetGroundKinds();
    }
    state.SetLabel("us per pass");
}
BENCHMARK(BM_SetGroundKinds)->Unit(benchmark::kMicrosecond);

void BM_PlacementLoad(benchmark::State& state) {
    GetStage();
    datakit::PlacementWriter writer;
    for (int b = 0; b < 16; ++b) {
        for (int r = 0; r < 32; ++r) {
            datakit::EnemyPlacement enemy;
            // Kinds run from 70 to 94 and then start again: record 24 gets 94, record 25 gets 70
            // and record 31 gets 76.
            enemy.head.kind = static_cast<std::uint32_t>(70 + (r % 25));
            writer.AddEnemy(0, b, enemy);
        }
        writer.AddEmptyBlock(3, b);
    }
    std::vector<std::uint8_t> image = writer.Build();
    CPlacementData data;
    for (auto _ : state) {
        // The image is built once outside the loop, so the time covers Bind and one count on the
        // last block. From the second iteration on, Bind replaces an earlier binding; Release
        // comes once, after the loop.
        data.Bind(13397, image.data(), image.size());
        benchmark::DoNotOptimize(data.GetKindNum(0, 15));
    }
    data.Release();
    state.counters["records"] = 16 * 32;
}
BENCHMARK(BM_PlacementLoad)->Unit(benchmark::kMicrosecond);

void BM_PathFindNearest(benchmark::State& state) {
    std::vector<std::vector<datakit::PathPointDesc>> paths(16);
    for (int p = 0; p < 16; ++p) {
        for (int i = 0; i < 64; ++i) {
            datakit::PathPointDesc point;
            point.pos = {static_cast<float>(i) - 32.0f, 0.0f, static_cast<float>(p * 4) - 32.0f};
            paths[static_cast<std::size_t>(p)].push_back(point);
        }
    }
    std::vector<std::uint8_t> block = datakit::PathBlock(paths);
    CPath path;
    path.SetData(block.data(), block.size());
    float x = 0.0f;
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        PathCursor cursor;
        // Sweeps x in steps of 0.37 and jumps back to -30 after passing 30, as 82 steps from 0
        // give 30.34. With z at -x / 2 the point stays inside the grid of paths, which spans x -32
        // to 31 and z -32 to 28.
        x = x > 30.0f ? -30.0f : x + 0.37f;
        benchmark::DoNotOptimize(path.FindNearest(&cursor, {x, 1.0f, -x * 0.5f, 1.0f}));
    }
    state.counters["allocs_per_query"] =
        static_cast<double>(span.News()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathFindNearest);

void BM_RouteGraphFindNode(benchmark::State& state) {
    std::vector<datakit::RouteNodeDesc> nodes;
    std::vector<datakit::RouteEdgeDesc> edges;
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            const float cx = static_cast<float>(x) * 4.0f;
            const float cz = static_cast<float>(z) * 4.0f;
            nodes.push_back(
                {{cx, 0.0f, cz},
                 4.0f,
                 'A',
                 {{cx - 2, 0, cz - 2}, {cx - 2, 0, cz + 2}, {cx + 2, 0, cz + 2}, {cx + 2, 0, cz - 2}}});
            const auto n = static_cast<std::uint16_t>(z * 16 + x);
            // Links go to the left neighbour and to the same column one row back, so each pair is
            // added once. Node 17 gets links from 16 and 1; the grid has 240 + 240 = 480.
            if (x > 0) {
                edges.push_back({static_cast<std::uint16_t>(n - 1), n, 4.0f});
            }
            if (z > 0) {
                edges.push_back({static_cast<std::uint16_t>(n - 16), n, 4.0f});
            }
        }
    }
    const datakit::RouteLayerArrays arrays = datakit::RouteGraphLayer(nodes, edges);
    RouteLayerView view;
    // The view holds plain pointers into arrays, so arrays must outlive it.
    view.header = reinterpret_cast<const RouteLayerHeader*>(arrays.header.data());
    view.nodes = reinterpret_cast<const RouteNode*>(arrays.nodes.data());
    view.polyIndices = reinterpret_cast<const std::uint16_t*>(arrays.polyIndices.data());
    view.polyIndexCount = arrays.polyIndexCount;
    view.polys = reinterpret_cast<const RoutePoly*>(arrays.polys.data());
    view.verts = arrays.verts.data();
    view.vertCount = arrays.vertCount;
    float t = 0.0f;
    for (auto _ : state) {
        // Walks a diagonal across the grid. The largest t is about 60.35, which puts z at -0.35,
        // still within the squares, as they cover -2 to 62 on both axes.
        t = t > 60.0f ? 0.0f : t + 0.71f;
        benchmark::DoNotOptimize(RouteGraphFindNode(view, {t, 0.5f, 60.0f - t, 1.0f}));
    }
}
BENCHMARK(BM_RouteGraphFindNode);

} // namespace
