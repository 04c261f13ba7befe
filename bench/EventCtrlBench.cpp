// The area events' frame: CEventCtrl::Update with 64 areas the player stands in, 32 walls of six pieces
// up (fading in and joining the cast registry), the field effects culling 64 placed effects, and the zone
// step keeping 30 boss-group markers (their records found among the area's enemies each frame). Reports
// the frame's share of the 16.7 ms budget and heap allocations per steady frame.
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Obj/Field/FieldEffectCtrl.h"
#include "Game/Placement/PlacementData.h"
#include "Game/Placement/PlacementFile.h"
#include "Game/Scene/ZoneMarkers.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "bench/AllocCounter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/StageFileWriter.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Milliseconds, the unit of the measured mean: a frame of 0.167 ms is a share of 0.01.
constexpr double kFrameBudgetMs = 16.7;

// The player stays at the origin, where the 64 areas are centred, so the same areas contain him in
// every frame.
struct BenchStage : IEventStage {
    bool GetPlayerPos(Vector4* out) const override {
        *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        return true;
    }
    std::int32_t GetAliveEnemyNum() const override { return 3; }
};

// A handle is an index into the two arrays, given out from 0 and not reused, as End frees nothing.
// The arrays have room for the 64 effects placed below, so a benchmark with more placements must
// enlarge them.
struct BenchEffects : IFieldEffectPort {
    Vector4 pos[64];
    bool visible[64] = {};
    std::int32_t next = 0;
    std::int32_t GetLiveCount() const override { return next; }
    std::int32_t Create(const char*, const Vector4& p, const Vector4&, const Vector4&) override {
        pos[next] = p;
        return next++;
    }
    bool GetPos(std::int32_t h, Vector4* out) const override {
        *out = pos[h];
        return true;
    }
    void SetTransform(std::int32_t, const Vector4&, const Vector4&) override {}
    bool IsVisible(std::int32_t h) const override { return visible[h]; }
    void SetVisible(std::int32_t h, bool v) override { visible[h] = v; }
    void End(std::int32_t) override {}
};

struct BenchView : IFieldEffectView {
    Vector4 GetEye() const override { return Vector4{0.0f, 2.0f, -10.0f, 1.0f}; }
    float GetYaw() const override { return 0.0f; }
    // The effects stand in rows from z = -70 to z = 70, so this test on the sign of z splits them
    // into two halves of 32 and both answers occur in every frame.
    std::uint32_t TestSphere(const Vector4& c, float, float, float) const override { return c.z > 0.0f ? 0u : 1u; }
    float GetNear() const override { return 0.1f; }
};

struct BenchZone : IZoneStage {
    std::int32_t next = 0;
    bool IsCutinIdle() const override { return true; }
    bool GetPlayerLockOnPos(Vector4* out) const override {
        *out = Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        return true;
    }
    std::int32_t ListZoneEnemies(ZoneEnemy*, std::int32_t) const override { return 0; }
    void BlendZoneLook(bool, float) override {}
    // Marker handles count up from 0 and so are not negative, which the marker count at the end
    // relies on.
    std::int32_t StartMarker(const Vector4&, const Vector4&) override { return next++; }
    void StopEffect(std::int32_t) override {}
};

// Builds a placement image and a stage image, connects the controllers to them, runs the frame
// until it is steady and then measures it. The controllers live in an inner block, so they are
// gone before the memory systems shut down.
void BM_EventFrame(benchmark::State& state) {
    Vyxlib::InitMemoryTrack();
    // The shift is set before Init and put back to 0 after Exit, so a benchmark run later in the
    // same process starts from 0.
    MemoryCtrl::SetSizeShift(6);
    MemoryCtrl::Init();
    datakit::PlacementWriter placement;
    // Even numbers make an area of kind 31, odd ones of kind 22, 32 of each, all at the origin
    // with the same size.
    for (int i = 0; i < 64; ++i) {
        // Released but never acting: the frame's candidates and their sort run every frame.
        datakit::EventPlacement e = datakit::SquareEvent(i % 2 == 0 ? 31 : 22, i % 2 == 0 ? 1 : 0, 0.0f, 0.0f, 40.0f);
        e.groupId = static_cast<std::int16_t>(i);
        placement.AddEvent(3, 0, e);
    }
    // Thirty boss groups waiting away from the player, each with a leader inside the zone.
    for (int g = 0; g < kZoneMarkerNum; ++g) {
        datakit::EventPlacement boss = datakit::SquareEvent(44, 3, 200.0f, 0.0f, 4.0f);
        // The group number ties a boss event to its leader below. Starting at 100 keeps these
        // groups apart from the areas' 0 to 63.
        boss.groupId = static_cast<std::int16_t>(100 + g);
        placement.AddEvent(3, 0, boss);
        datakit::EnemyPlacement leader;
        leader.head.kind = 75;
        // Leaders stand six to a row, 4 apart: number 29 is at x = 10, z = 16, while its boss
        // event is at 200.
        leader.head.pos = {static_cast<float>(g % 6) * 4.0f - 10.0f, 0.0f, static_cast<float>(g / 6) * 4.0f};
        leader.groupId = static_cast<std::int16_t>(100 + g);
        leader.subKind = 2;
        placement.AddEnemy(0, 0, leader);
    }
    datakit::StageFileWriter stage;
    stage.AddEvent(datakit::SquareEvent(45, 0, 0.0f, 0.0f, 60.0f));
    for (int n = 0; n < 32; ++n) {
        // Eight walls to a row, 6 apart, centred on the origin: wall 31 is at x = 21, z = 9. The
        // group number set below runs from 0 to 31, the same range that SetBarrierState is called
        // with.
        datakit::EventPlacement wall = datakit::SquareEvent(30, 0, static_cast<float>(n % 8) * 6.0f - 21.0f,
                                                            static_cast<float>(n / 8) * 6.0f - 9.0f, 42.0f);
        wall.groupId = static_cast<std::int16_t>(n);
        wall.head.scale = {1.0f, 30.0f, 1.0f};
        stage.AddEvent(wall);
    }
    for (int i = 0; i < 64; ++i) {
        datakit::EffectPlacement fx;
        fx.effectKind = static_cast<std::uint32_t>(i % 6);
        // Eight effects to a row: number 63 is at x = 35, z = 70.
        fx.head.pos = {static_cast<float>(i % 8) * 10.0f - 35.0f, 0.0f, static_cast<float>(i / 8) * 20.0f - 70.0f};
        stage.AddEffect(fx);
    }
    // Both images are declared outside the inner block because the placement data and the file
    // view are given their addresses and must not outlive them.
    datakit::Bytes placementImage = placement.Build();
    datakit::Bytes stageImage = stage.Build();
    {
        CPlacementData data;
        data.Bind(13397, placementImage.data(), placementImage.size());
        BenchStage links;
        auto registry = std::make_unique<CActCastThreadCtrl>();
        registry->Init();
        CEventCtrl events;
        events.Init();
        EventSetUp setUp;
        setUp.placement = &data;
        setUp.stage = &links;
        events.SetUp(setUp);
        CPlacementFile view;
        view.Open(13722, stageImage.data(), stageImage.size());
        // Block (0, 0) of the stage file supplies the stage events, and block (3, 0) further down
        // the effects.
        const PlacementBlockSpan walls = view.GetBlock(0, 0);
        events.SetupStageEventsFrom(walls.data, walls.size);
        // The barrier list is made from the stage events just loaded, so it comes after them and
        // before the states are set.
        events.CreateBarrierList();
        for (int n = 0; n < 32; ++n) {
            events.SetBarrierState(n, 2);
        }
        events.SetCastRegistry(registry.get());
        events.SetMainPlay();
        BenchEffects effects;
        BenchView camera;
        CFieldEffectCtrl field;
        field.Init();
        field.SetUp();
        field.SetPort(&effects);
        field.SetView(&camera);
        const PlacementBlockSpan fxBlock = view.GetBlock(3, 0);
        field.SetData(fxBlock.data, fxBlock.size);
        field.Start();
        BenchZone zone;
        CZoneMarkers markers;
        std::uint32_t sceneFlags = 0;
        // The registry is emptied at the start of a frame, not at its end. Walls join again on
        // each update, so without the reset the registrations would pile up, and with it the last
        // frame's count can still be read after the loop.
        auto frame = [&]() {
            registry->ResetRegist();
            events.Update();
            field.Update(true);
            markers.Update(&events, &data, 0, zone, &sceneFlags);
        };
        // Sixty frames let the walls fade in and the effects and markers be created, so those
        // one-time costs stay out of the figures.
        for (int i = 0; i < 60; ++i) {
            frame();
        }
        std::uint64_t frames = 0;
        double ms = 0.0;
        // The span opens after the warm-up and is read once after the loop, so its total is
        // divided by the frame count.
        const bench::CAllocationSpan span;
        for (auto _ : state) {
            // The frame is also timed by hand because the counters need a mean in milliseconds:
            // 0.167 ms becomes 167 us/frame.
            const auto t0 = std::chrono::steady_clock::now();
            frame();
            ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
        }
        state.counters["us/frame"] = 1000.0 * ms / static_cast<double>(frames);
        state.counters["budget_share"] = ms / static_cast<double>(frames) / kFrameBudgetMs;
        state.counters["news/frame"] = static_cast<double>(span.News()) / static_cast<double>(frames);
        state.counters["registered"] = registry->GetRegistCount();
        std::int32_t marked = 0;
        for (std::int32_t i = 0; i < kZoneMarkerNum; ++i) {
            // An effect handle of 0 or more means the marker has been started; the counter shows
            // whether all the groups were really at work.
            marked += markers.Get(i).effect >= 0 ? 1 : 0;
        }
        state.counters["markers"] = marked;
        field.Exit();
        events.Exit();
        registry->Exit();
        data.Release();
    }
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
    Vyxlib::ExitMemoryTrack();
}

BENCHMARK(BM_EventFrame)->Unit(benchmark::kMicrosecond);

} // namespace
