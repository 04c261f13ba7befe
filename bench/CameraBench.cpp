// The play cameras' per-frame costs: the back camera's update alone and with 100 enemies near (its crowd
// term walks the registry's search list), the lock-on camera's update, a keep-view switch in the sync
// walk, and the lock-on searches over 100 candidates. Each reports heap allocations per frame.
#include "AllocCounter.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Puts a camera control, a registry and a crowd of minimal characters together and times single
// camera calls on them. The control asks about characters through a set of service functions,
// which here read plain fields of the bench character. Those services are installed globally, so
// one scene should exist at a time and each character the cameras see must be of this class.
// Setting lockOn on the player is what turns lock-on mode on.
class BenchChara : public CActCast {
public:
    BenchChara() {
        ResetData();
        CreateCast(CastCreate{}, nullptr, 0);
        SetActive(1);
        SetVitality(50.0f);
        SetScale({1, 1, 1, 0});
    }
    ~BenchChara() override { Exit(); }
    std::int32_t charaId = 100;
    CActCast* lockOn = nullptr;
};

const BenchChara& AsBench(const CActCast& c) {
    // An unchecked cast: passing any other kind of CActCast here is undefined behaviour.
    return static_cast<const BenchChara&>(c);
}

struct CameraScene {
    explicit CameraScene(int enemies) : others(static_cast<std::size_t>(enemies)) {
        CameraTargetServices s;
        s.lockOnEnabled = [](const CActCast&) { return true; };
        s.charaId = [](const CActCast& c) { return AsBench(c).charaId; };
        s.isLockOnMode = [](const CActCast& c) { return AsBench(c).lockOn != nullptr; };
        s.lockOnTarget = [](const CActCast& c) { return AsBench(c).lockOn; };
        SetCameraTargetServices(s);
        registry->Init();
        control.Init();
        control.SetCastRegistry(registry.get());
        player.SetObjType(OBJ_TYPE_PLAYER);
        player.SetTeam(0);
        player.SetPos({0, 0, 0, 1});
        control.SetTarget(static_cast<const CActCast*>(&player));
        for (std::size_t i = 0; i < others.size(); ++i) {
            BenchChara& c = others[i];
            c.SetObjType(OBJ_TYPE_CHARA2);
            c.SetTeam(1);
            c.charaId = i % 4 == 0 ? 10 : 100;
            // Rows of ten, x from -5 to 4, the first row at z = 4 and each next one 1 further.
            // Enemy 45 stands at x = 0, z = 8.
            c.SetPos({static_cast<float>(i % 10) - 5.0f, 0, 4.0f + static_cast<float>(i / 10), 1});
        }
        registry->ResetRegist();
        // The crowd is registered once, here. The benchmarks never register again, so the elements
        // of others must keep their addresses.
        for (BenchChara& c : others) {
            registry->RegistCast(&c);
        }
        registry->RegistCast(&player);
        registry->ResetRegist();
        control.m_BackCamera.Reset();
        control.Flip();
    }
    ~CameraScene() {
        // The control exits while the registry it was given still exists; the services are cleared
        // last.
        control.Exit();
        registry->Exit();
        SetCameraTargetServices({});
    }
    // The player walks a circle so the camera always has a turn and a follow to make.
    void Step(int frame) {
        // One degree a frame on a circle of radius 5 around (0, 0, -5): frame 0 is at the origin,
        // frame 90 at (5, 0, -5).
        const float a = static_cast<float>(frame % 360) * kPi / 180.0f;
        Vector4 at{std::sin(a) * 5.0f, 0, std::cos(a) * 5.0f - 5.0f, 1};
        Vector4 now;
        player.GetPos(&now);
        // The old position is set and synced before the new one is written; keep this order, as
        // the camera follows the move between them.
        player.SetPos(now);
        player.Sync();
        player.SetPos(at);
        // A quarter turn ahead of the circle's angle is the direction of travel: at frame 0 the
        // player moves along +x with a yaw of 90 degrees.
        player.SetRot({0, a + kPi / 2.0f, 0, 0});
    }

    std::unique_ptr<CActCastThreadCtrl> registry = std::make_unique<CActCastThreadCtrl>();
    CCameraCtrl control;
    BenchChara player;
    std::vector<BenchChara> others;
};

void Report(benchmark::State& state, const bench::CAllocationSpan& span) {
    state.counters["news/frame"] =
        benchmark::Counter(static_cast<double>(span.News()) / static_cast<double>(state.iterations()));
}

void BM_BackCameraUpdate(benchmark::State& state) {
    CameraScene scene(static_cast<int>(state.range(0)));
    int frame = 0;
    scene.Step(frame);
    // One update before the span opens keeps first-time work out of the allocation count.
    scene.control.Update(1.0f);
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        scene.Step(++frame);
        scene.control.Update(1.0f);
    }
    Report(state, span);
}
BENCHMARK(BM_BackCameraUpdate)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_LockOnCameraUpdate(benchmark::State& state) {
    CameraScene scene(100);
    scene.player.lockOn = &scene.others[5];
    int frame = 0;
    // Update sees the player's lock-on target and ApplyRequest carries out the switch, so the loop
    // starts on the lock-on camera.
    scene.control.Update(1.0f);
    scene.control.ApplyRequest();
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        scene.Step(++frame);
        scene.control.Update(1.0f);
    }
    // Guards the result: if another camera was current, the timing would describe the wrong one
    // and the run is reported as an error.
    if (scene.control.m_eKind != CAMERA_KIND_LOCKON) {
        state.SkipWithError("the lock-on camera was not current");
    }
    Report(state, span);
}
BENCHMARK(BM_LockOnCameraUpdate)->Unit(benchmark::kMicrosecond);

void BM_KeepViewSwitch(benchmark::State& state) {
    CameraScene scene(0);
    BenchChara target;
    target.SetObjType(OBJ_TYPE_CHARA2);
    target.SetPos({0, 0, 6, 1});
    scene.control.m_LockOnCamera.SetLockTarget(&target);
    scene.player.lockOn = &target;
    const bench::CAllocationSpan span;
    bool toLockOn = true;
    for (auto _ : state) {
        // The kind alternates so that each iteration asks for a change; repeating one kind would
        // not measure a switch.
        scene.control.RequestCamera(toLockOn ? CAMERA_KIND_LOCKON : CAMERA_KIND_BACK, true);
        scene.control.ApplyRequest();
        toLockOn = !toLockOn;
    }
    Report(state, span);
}
BENCHMARK(BM_KeepViewSwitch)->Unit(benchmark::kMicrosecond);

void BM_SearchTarget(benchmark::State& state) {
    CameraScene scene(100);
    std::int32_t part = -1;
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.control.SearchTarget(false, &part));
    }
    Report(state, span);
}
BENCHMARK(BM_SearchTarget)->Unit(benchmark::kMicrosecond);

void BM_SelectTarget(benchmark::State& state) {
    CameraScene scene(100);
    std::int32_t part = -1;
    // From the middle column there are candidates on both sides, five columns to one and four to
    // the other.
    const CActCast* current = &scene.others[45];
    const bench::CAllocationSpan span;
    bool right = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(scene.control.SelectTarget(right, current, false, &part));
        // Only the direction flips. The current target stays the same, so the search keeps
        // starting from one place.
        right = !right;
    }
    Report(state, span);
}
BENCHMARK(BM_SelectTarget)->Unit(benchmark::kMicrosecond);

} // namespace
