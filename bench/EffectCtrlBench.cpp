// Costs of the effect controller on the CPU with 192 live effects of 2,000 particles each (a mix of
// billboards, streaks, rings and trails) on a heap large enough for them: the update (matrices in
// order, or as one round on the cast workers), the sync walk (particle steps, hand-over, sort) and
// the draw submission into a renderer that only counts; the heap allocations of a steady frame; and
// how many such effects the game's 4 MiB heap holds.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/ActCast/CastWorkers.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "bench/AllocCounter.h"
#include "tests/fx/QuietRender.h"
#include "tests/support/MemoryRegions.h"
#include "tools/datakit/EffectDataWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr std::int16_t kParticles = 2000;
constexpr std::uint8_t kKinds[] = {1, 5, 6, 18};

class CCountingRender : public fxtest::CQuietRender {
public:
    void Draw(const Fx::fxShaderAccessorDx11&, Fx::fxTopology, const Fx::fxStreams&, std::uint32_t) override {
        ++draws;
    }
    std::uint64_t draws = 0;
};

class CTextures : public Vyxlib::CTextureBase {
public:
    std::int32_t GetImageCount() const override { return 4; }
};

// Builds a data block with one effect for each kind. The records refer to each other by the index
// that the Add calls return, so motion and look come first, then the emitter that names them, then
// the effect whose placement names the emitter.
std::vector<std::uint8_t> BenchBlock() {
    datakit::EffectDataWriter writer;
    for (std::uint8_t kind : kKinds) {
        datakit::FxMotionDesc motion;
        motion.lifeMode = 1; // looping particles: every record stays alive
        motion.lifeMin = motion.lifeMax = 10.0f;
        datakit::FxLookDesc look;
        look.kind = kind;
        look.texture = 1;
        const std::int32_t m = writer.AddMotion(motion);
        const std::int32_t l = writer.AddLook(look);
        datakit::FxEmitterDesc emitter;
        emitter.particleCount = kParticles;
        emitter.perEmission = 65535;
        emitter.positionMax = {2.0f, 2.0f, 2.0f};
        emitter.motion = static_cast<std::uint64_t>(m);
        emitter.look = static_cast<std::uint64_t>(l);
        const std::int32_t e = writer.AddEmitter(emitter);
        datakit::FxEffectDesc effect;
        // The id is made from the name that Rig later asks for, so this text and the format string
        // there must agree. to_string writes the kind as a number, giving "bench_kind18" and not a
        // character.
        effect.id = datakit::EffectIdOf(std::string("bench_kind") + std::to_string(kind));
        datakit::FxPlacementDesc placement;
        placement.emitter = static_cast<std::int16_t>(e);
        placement.drawFlags = 0;
        effect.placements.push_back(placement);
        writer.AddEffect(std::move(effect));
    }
    return writer.Build();
}

// Members are destroyed in reverse order, so the controller goes before the textures and the data
// block it was given. The workers are declared after the controller and go before it, which is why
// the destructor takes the job runner away first.
struct Rig {
    valkor::test::MemoryRegions regions; // the data set's blocks
    std::vector<std::uint8_t> block = BenchBlock();
    CTextures textures;
    CCountingRender render;
    std::unique_ptr<CEffectCtrl> ctrl = std::make_unique<CEffectCtrl>();
    Vyxlib::CCamera camera;
    CCastWorkers workers;
    std::int32_t live = 0;

    // heap is the size in bytes given to the controller, effects the number asked for, and jobs
    // decides whether the workers are started and handed over. live ends as the number really
    // created, which a small heap can keep below effects.
    Rig(std::uint32_t heap, std::int32_t effects, bool jobs) {
        ctrl->Init();
        ctrl->SetupBuffer(nullptr, heap);
        ctrl->SetTextureNameLookup(nullptr);
        EffectFileParts parts;
        parts.texture = &textures;
        ctrl->CreateEffectData(block.data(), block.size(), 1, nullptr, 0, -1, parts);
        camera.Init();
        if (jobs) {
            workers.Init();
            EffectJobRunner runner;
            runner.context = &workers;
            // The lambda captures nothing; the workers reach it through the context pointer, so
            // they must stay alive while the runner is set.
            runner.run = [](void* w, void (*job)(void*, std::int32_t), void* argument, std::int32_t count) {
                static_cast<CCastWorkers*>(w)->Run(job, argument, count);
            };
            ctrl->SetJobRunner(runner);
        }
        // Effects stand on a grid 16 wide and take the kinds in turn: effect 17 is "bench_kind5"
        // at x = 1, z = 1.
        for (std::int32_t i = 0; i < effects; ++i) {
            EffectRequest r;
            InitEffectParam(&r, 0);
            std::snprintf(r.name, sizeof r.name, "bench_kind%d", kKinds[i % 4]);
            r.loop = 1;
            r.position[0] = static_cast<float>(i % 16);
            r.position[2] = static_cast<float>(i / 16);
            // A negative result means the effect was not created. The loop stops at the first one,
            // so live is also the answer to how many fit.
            if (ctrl->CreateEffect(r) < 0) {
                break;
            }
            ++live;
        }
        // One whole frame runs here, so the first-frame work of new effects is outside the timed
        // loops and the sorted list exists before a benchmark calls Draw alone.
        Frame();
    }
    ~Rig() {
        // The runner is cleared while the workers still run, so nothing in Exit can hand a job to
        // stopped threads.
        ctrl->SetJobRunner(EffectJobRunner{});
        ctrl->Exit();
        workers.Exit();
    }
    void Frame() {
        ctrl->Update(1.0f);
        ctrl->Sync();
        ctrl->SortDraw(&camera, true);
        ctrl->Draw(&camera);
    }
};

void BM_Update(benchmark::State& state) {
    Rig rig(512u << 20, CEffectCtrl::kMaxEffects, state.range(0) != 0);
    for (auto _ : state) {
        // Sync is not part of this loop, so each effect is asked for its update by hand. Handles
        // are taken to run from 1 to live without gaps, as created in a fresh controller. The
        // requests are inside the measured time.
        for (std::int32_t h = 1; h <= rig.live; ++h) {
            rig.ctrl->GetEffect(h)->RequestUpdate();
        }
        rig.ctrl->Update(1.0f);
    }
    state.counters["live"] = rig.live;
}
BENCHMARK(BM_Update)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// In order (0) and with the particle steps as a round on the workers (1).
void BM_Sync(benchmark::State& state) {
    Rig rig(512u << 20, CEffectCtrl::kMaxEffects, state.range(0) != 0);
    for (auto _ : state) {
        // No Update runs between iterations, so the sync walk is measured on the state left by the
        // rig's first frame.
        rig.ctrl->Sync();
        rig.ctrl->SortDraw(&rig.camera, true);
    }
    state.counters["live"] = rig.live;
}
BENCHMARK(BM_Sync)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawSubmission(benchmark::State& state) {
    Rig rig(512u << 20, CEffectCtrl::kMaxEffects, false);
    const std::uint64_t before = rig.render.draws;
    for (auto _ : state) {
        rig.ctrl->Draw(&rig.camera);
    }
    state.counters["draws_per_frame"] =
        static_cast<double>(rig.render.draws - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawSubmission)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Rig rig(512u << 20, CEffectCtrl::kMaxEffects, state.range(0) != 0);
    // A second frame before counting keeps growth on first use out of the steady figure.
    rig.Frame();
    std::uint64_t news = 0;
    for (auto _ : state) {
        // The span lives for one iteration, so it counts the frame and nothing the benchmark
        // library does between iterations.
        bench::CAllocationSpan span;
        rig.Frame();
        news += span.News();
    }
    state.counters["allocations_per_frame"] = static_cast<double>(news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// The game's heap: how many of these effects it holds.
void BM_FullGameHeap(benchmark::State& state) {
    // Here the heap is meant to run out before kMaxEffects is reached; live then holds the number
    // that fitted.
    Rig rig(CEffectCtrl::kHeapSize, CEffectCtrl::kMaxEffects, false);
    for (auto _ : state) {
        rig.Frame();
    }
    state.counters["live_in_4MiB"] = rig.live;
    state.counters["heap_used"] = static_cast<double>(rig.ctrl->GetHeap().GetUsed());
}
BENCHMARK(BM_FullGameHeap)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
