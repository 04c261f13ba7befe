// Action casts on the sample stage: a frame of 768 casts walking about through the cast registry (their
// updates on its eight workers, the pair step, the moves in batches of forty, the sync), and
// MoveCollision alone for a walk, a slide along a wall and a fall. Heap allocations are counted over
// the frames.
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "bench/SteadyFrames.h"
#include "tools/sampledata/SampleStage.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kCasts = kRegistCastMax;

// Walks to and fro along x, turning at the walls.
class BenchCast : public CActCast {
public:
    void UpdateLogic() override {
        Vector4 p;
        GetPos(&p);
        if ((p.x > 17.0f && walk.x > 0.0f) || (p.x < -17.0f && walk.x < 0.0f)) {
            walk.x = -walk.x;
        }
        SetVelocity(0, walk);
    }
    Vector4 walk;
};

struct Stage {
    Stage() {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        floor = sampledata::StageFloorBlock();
        wall = sampledata::StageWallBlock();
        ready = field.Setup(floor.data(), floor.size(), wall.data(), wall.size());
    }
    std::vector<std::uint8_t> floor, wall;
    CFieldTouch field;
    bool ready = false;
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_Frame768(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.ready) {
        state.SkipWithError("the sample stage did not build");
        return;
    }
    std::vector<std::unique_ptr<BenchCast>> casts;
    for (int i = 0; i < kCasts; ++i) {
        auto c = std::make_unique<BenchCast>();
        c->ResetData();
        c->SetHeightValue(1.6f);
        c->SetTouchData(&stage.field.GetData(0), &stage.field.GetData(1), nullptr);
        // A 32 x 24 grid over the floor, away from the ramp and the pit.
        const float x = -16.0f + static_cast<float>(i % 32) * 1.0f;
        const float z = -18.0f + static_cast<float>(i / 32) * 0.9f;
        c->SetPos({x, 0.0f, z > -6.0f && z < 6.0f && x > 8.0f ? z + 12.0f : z, 1.0f});
        c->walk = {i % 2 == 0 ? 0.05f : -0.05f, 0.0f, 0.0f, 0.0f};
        c->Activate();
        casts.push_back(std::move(c));
    }
    auto registry = std::make_unique<CActCastThreadCtrl>();
    registry->Init();
    double updateSeconds = 0.0;
    double hitMoveSeconds = 0.0;
    const auto frame = [&] {
        for (const auto& c : casts) {
            registry->RegistCast(c.get());
        }
        const auto t0 = std::chrono::steady_clock::now();
        registry->Update(1.0f, nullptr);
        const auto t1 = std::chrono::steady_clock::now();
        registry->HitAsideMove();
        const auto t2 = std::chrono::steady_clock::now();
        registry->MainSync();
        registry->ResetRegist();
        updateSeconds += std::chrono::duration<double>(t1 - t0).count();
        hitMoveSeconds += std::chrono::duration<double>(t2 - t1).count();
    };
    bench::MeasureSteadyFrames(state, 5, frame, [&] { updateSeconds = hitMoveSeconds = 0.0; });
    const auto n = static_cast<double>(state.iterations());
    state.counters["updateMs"] = updateSeconds * 1000.0 / n;
    state.counters["pairsAndMovesMs"] = hitMoveSeconds * 1000.0 / n;
    registry->Exit();
    int standing = 0;
    for (const auto& c : casts) {
        standing += c->GetGroundState() == kGroundStand ? 1 : 0;
        c->Exit();
    }
    state.counters["standing"] = standing;
}
BENCHMARK(BM_Frame768)->Unit(benchmark::kMillisecond)->UseRealTime();

// One cast's move, put back before each call so every call makes the same move.
void BM_MoveCollision(benchmark::State& state) {
    Stage& stage = TheStage();
    CChkPolyTch checker;
    checker.SetData1(&stage.field.GetData(0));
    checker.SetData2(&stage.field.GetData(1));
    ActMoveBody body;
    body.checker = &checker;
    Vector4 target;
    Vector4 vertical;
    const float c = std::sqrt(0.5f);
    switch (state.range(0)) {
    case 0: // walk
        body.position = {0.0f, 0.0f, 0.0f, 1.0f};
        vertical = {0.0f, -0.011f, 0.0f, 0.0f};
        target = {0.1f, -0.011f, 0.0f, 1.0f};
        state.SetLabel("walk");
        break;
    case 1: // slide along a wall at 45 degrees
        body.position = {19.0f, 0.0f, 0.0f, 1.0f};
        vertical = {0.0f, -0.011f, 0.0f, 0.0f};
        target = {19.0f + 1.2f * c, -0.011f, 1.2f * c, 1.0f};
        state.SetLabel("slide");
        break;
    default: // falling in the pit
        body.position = {15.0f, -2.0f, 15.0f, 1.0f};
        body.groundState = kGroundAir;
        vertical = {0.0f, -0.22f, 0.0f, 0.0f};
        target = {15.0f, -2.22f, 15.0f, 1.0f};
        state.SetLabel("fall");
        break;
    }
    std::uint32_t bits = 0;
    for (auto _ : state) {
        Vector4 v = vertical;
        Vector4 point;
        bits |= MoveCollision(body, target, &v, nullptr, kMoveMask, nullptr, &point);
        benchmark::DoNotOptimize(point);
    }
    state.counters["bits"] = bits;
}
BENCHMARK(BM_MoveCollision)->Arg(0)->Arg(1)->Arg(2);

} // namespace
