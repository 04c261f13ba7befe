// 100 enemies of kind 70 under the AI round character 0 on the sample stage: (a) one registry round
// per frame on its eight workers, brains included, with heap allocations per frame, the brains
// deciding at their level intervals or at every update (intervals 0); (b) the same 100 brains thinking
// one after another on one thread; (c) the route graph's FindNode and GetNextNode at 16 and 256 nodes.
#include "AllocCounter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Game/Obj/Chara/SampleFighters.h"
#include "tools/datakit/AIFileWriter.h"
#include "tools/sampledata/SampleAI.h"
#include "tools/sampledata/SampleStage.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Runs AI-driven enemies around one standing character, and separately queries a generated route
// grid. Stage owns everything a round needs: the field, the packed AI data, the scene the brains
// look at, the brains, the characters and the registry. Slot 0 of the characters is the one in the
// middle, so brain i belongs to character i + 1 throughout. A frame captures the scene, registers
// the characters, runs the registry round and then applies its results, in that order. The route
// benchmarks share only GridBlock and need no Stage.
constexpr int kEnemies = 100;

struct Stage {
    charatest::SampleFighters data;
    std::vector<std::uint8_t> floor = sampledata::StageFloorBlock();
    std::vector<std::uint8_t> wall = sampledata::StageWallBlock();
    CFieldTouch field;
    IBrainCtrl ctrl;
    std::unique_ptr<CBrainScene> scene = std::make_unique<CBrainScene>();
    std::vector<std::uint8_t> aiFile;
    std::vector<sAIRule> rules;
    CAIData ai;
    CBrainBase stand{2};
    std::vector<std::unique_ptr<CBrainAI>> brains;
    bool ready = false;
    // Sized once for the enemies and the centre character, and not resized while in use: brains
    // and registry are given the addresses of its elements.
    std::vector<charatest::StageChara> charas = std::vector<charatest::StageChara>(kEnemies + 1);
    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();

    explicit Stage(bool everyUpdate) {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        ready = field.Setup(floor.data(), floor.size(), wall.data(), wall.size());
        datakit::AIFileContent content = sampledata::SampleAIContent(70);
        // The intervals must be cleared before the content is packed into aiFile below, because
        // the AI data is created from those bytes. Both the five regular intervals and the down
        // intervals go to 0 in each level.
        if (everyUpdate) {
            for (sAILevel& level : content.levels) {
                for (int d = 0; d < 5; ++d) {
                    level.m_Interval[d] = level.m_IntervalAlt[d] = 0;
                }
                level.m_IntervalDown = level.m_IntervalDownAlt = 0;
            }
        }
        aiFile = datakit::BuildAIFile(content);
        // One slot more than there are rules, so the array handed to CreateAIData is never empty.
        rules.resize(content.rules.size() + 1);
        // Keeps an earlier failure: if the field did not set up, the AI data is not created and
        // ready stays false. Placement below goes on regardless, and the caller tests the flag.
        ready = ready && CAIData::CreateAIData(aiFile.data(), aiFile.size(), &ai, rules.data());
        charatest::PlaceFighter(charas[0], data, field, true, {-6.0f, 0.0f, -6.0f, 1.0f}, &stand);
        for (int i = 0; i < kEnemies; ++i) {
            brains.push_back(std::make_unique<CBrainAI>());
            CBrainAI& brain = *brains.back();
            brain.Init();
            brain.SetCtrl(&ctrl, kBrainCtrlEnemy);
            brain.SetScene(scene.get());
            // The second number differs per brain, so the brains do not share a seed, yet each run
            // seeds them the same way and stays comparable.
            brain.Seed(5u, static_cast<std::uint32_t>(i));
            // Each enemy is turned 0.37 radians from the one before, and the distance cycles
            // through ten values from 2.0 to 9.2. Enemy 13 stands at 4.81 radians and 2.0 + 3 *
            // 0.8 = 4.4 from the centre.
            const float a = static_cast<float>(i) * 0.37f;
            const float r = 2.0f + static_cast<float>(i % 10) * 0.8f;
            charatest::PlaceFighter(charas[static_cast<std::size_t>(i) + 1], data, field, false,
                                    {-6.0f + r * std::sin(a), 0.0f, -6.0f + r * std::cos(a), 1.0f}, &brain);
            brain.SetZako(&charas[static_cast<std::size_t>(i) + 1]);
            brain.SetAIData(&ai, 49);
        }
        registry->Init();
    }
    ~Stage() {
        // The registry goes first, while the characters registered with it still exist. The
        // characters go before the field they were placed on, and the memory control and its
        // tracking close last, opposite to their start.
        registry->Exit();
        charas.clear();
        field.Release();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
    void Capture() {
        // Without this the entries of earlier frames would pile up; a capture holds one entry for
        // each of the 101 characters.
        scene->Clear();
        for (charatest::StageChara& c : charas) {
            scene->Add(CBrainScene::Capture(&c));
        }
    }
    void Frame() {
        // Taken before the round starts, so the brains decide from positions captured before this
        // round moves anyone.
        Capture();
        for (charatest::StageChara& c : charas) {
            registry->RegistCast(&c);
        }
        registry->Update(1.0f, nullptr);
        registry->HitAsideMove();
        // The outboxes are emptied here on the calling thread, after the round and before the
        // registry's sync.
        for (charatest::StageChara& c : charas) {
            c.FlushOutbox();
        }
        registry->MainSync();
        registry->ResetRegist();
    }
};

void BM_HundredBrainsRound(benchmark::State& state) {
    Stage stage(state.range(0) != 0);
    if (!stage.ready) {
        state.SkipWithError("the sample stage did not set up");
        return;
    }
    // Warm-up frames let the fight get going and first-time allocations happen before the span
    // opens.
    for (int i = 0; i < 300; ++i) {
        stage.Frame();
    }
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        stage.Frame();
    }
    state.counters["news/frame"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
    state.SetLabel(state.range(0) != 0 ? "deciding every update" : "level intervals");
}
// Wall time is the measure, since the work is done on the registry's threads and the calling
// thread's CPU time would miss it.
BENCHMARK(BM_HundredBrainsRound)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The brains alone, one after another on this thread (the characters do not move).
void BM_HundredBrainsOneThread(benchmark::State& state) {
    Stage stage(state.range(0) != 0);
    // One capture is enough, because nothing moves the characters in this benchmark.
    stage.Capture();
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        for (int i = 0; i < kEnemies; ++i) {
            stage.brains[static_cast<std::size_t>(i)]->Think(stage.charas[static_cast<std::size_t>(i) + 1], 1.0f);
        }
    }
    state.counters["news/frame"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
    state.SetLabel(state.range(0) != 0 ? "deciding every update" : "level intervals");
}
BENCHMARK(BM_HundredBrainsOneThread)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A square grid of side cells, each node linked to its four neighbours.
std::vector<std::uint8_t> GridBlock(int side) {
    datakit::RouteBlockContent c;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            datakit::RouteNodeContent node;
            node.pos[0] = 2.0f * static_cast<float>(x);
            node.pos[2] = 2.0f * static_cast<float>(z);
            // Nodes are numbered row by row, in the same order as they are pushed, so the number
            // is also the index: with side 4, cell (1, 2) is node 9. The 16-bit result limits side
            // to 256.
            const auto at = [side](int cx, int cz) { return static_cast<std::uint16_t>(cz * side + cx); };
            if (x > 0) node.neighbours.push_back(at(x - 1, z));
            if (x + 1 < side) node.neighbours.push_back(at(x + 1, z));
            if (z > 0) node.neighbours.push_back(at(x, z - 1));
            if (z + 1 < side) node.neighbours.push_back(at(x, z + 1));
            const float px = node.pos[0];
            const float pz = node.pos[2];
            // Each polygon reaches 1 to either side of its node and nodes are 2 apart, so
            // neighbouring squares share an edge and leave no gap.
            node.polygon = {{px - 1, 0, pz - 1}, {px - 1, 0, pz + 1}, {px + 1, 0, pz + 1}, {px + 1, 0, pz - 1}};
            c.nodes.push_back(node);
        }
    }
    return datakit::BuildRouteBlock(c);
}

void BM_RouteFindNode(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const auto block = GridBlock(side);
    CRouteGraph graph;
    if (!graph.SetData(block.data(), block.size(), "grid")) {
        state.SkipWithError("grid refused");
        return;
    }
    float x = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(graph.FindNode(0, {x, 0.0f, 1.3f, 1.0f}));
        // Walks along the second row in steps of 0.7 and passes the grid's end before starting
        // over. With side 4 the cells end at x = 7, so 7.7 and 8.4 also time a lookup outside the
        // grid.
        x = x > 2.0f * static_cast<float>(side) ? 0.0f : x + 0.7f;
    }
    state.SetLabel(std::to_string(side * side) + " nodes");
}
// The argument is the side, not the node count: 4 gives 16 nodes and 16 gives 256.
BENCHMARK(BM_RouteFindNode)->Arg(4)->Arg(16)->Unit(benchmark::kNanosecond);

void BM_RouteGetNextNode(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const int n = side * side;
    const auto block = GridBlock(side);
    CRouteGraph graph;
    if (!graph.SetData(block.data(), block.size(), "grid")) {
        state.SkipWithError("grid refused");
        return;
    }
    int from = 0;
    for (auto _ : state) {
        // The goal is the start mirrored in the numbering: with 16 nodes, 0 goes to 15 and 7 to 8.
        // As the count is even here, start and goal never coincide.
        benchmark::DoNotOptimize(graph.GetNextNode(0, from, n - 1 - from, 0));
        // 7 shares no factor with 16 or 256, so the start visits each node before repeating.
        from = (from + 7) % n;
    }
    state.SetLabel(std::to_string(n) + " nodes");
}
BENCHMARK(BM_RouteGetNextNode)->Arg(4)->Arg(16)->Unit(benchmark::kNanosecond);

} // namespace
