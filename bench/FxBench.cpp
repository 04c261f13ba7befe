// Costs of the effect library on the CPU: one particle's step in each motion mode, the vertex building
// of each particle kind for 2,000 particles into a renderer that only counts (draws handed over, and
// what the GPU batching makes of them), and the heap allocations of a steady frame of step and draw.
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "bench/AllocCounter.h"
#include "tests/fx/QuietRender.h"
#include "fx/EffectData.h"
#include "fx/EmitterBase.h"
#include "fx/ModelBase.h"
#include "fx/RenderDx11.h"
#include "fx/ShaderDx11.h"
#include "tools/datakit/EffectDataWriter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <vector>

namespace {

// The product with state.iterations() is formed in that count's wider type, so the 16-bit width
// here does not limit the particle totals.
constexpr std::int16_t kParticles = 2000;

class CCountingRender : public fxtest::CQuietRender {
public:
    // The GPU renderer's batching: lists of one program merge up to 510 whole-triangle vertices,
    // strips and per-particle matrices draw alone.
    void Draw(const Fx::fxShaderAccessorDx11& acc, Fx::fxTopology topology, const Fx::fxStreams& s,
              std::uint32_t count) override {
        // A call reads position[0], so it must come with at least one position float, even if
        // count is small. The totals run on over the whole life of the object, and the benchmarks
        // divide them by their iterations.
        ++calls;
        vertices += count;
        sum += s.position[0];
        // The dirty flag is taken before Apply runs, so that the test below judges the state as
        // the emitter left it for this draw.
        const bool dirty = Fx::GetShaderSet().IsDirty() != 0;
        Fx::GetShaderSet().Apply(Vyxlib::CImmediateRenderDevice());
        // A list opens a new draw when the state is dirty, the program differs from the last one
        // or the batch would pass 510 vertices. With six-vertex lists of one program and clean
        // state, 85 calls fill a batch (510), and the 86th would make 516 and opens the next. A
        // strip is rounded up to pieces of 510: 4 vertices count as one draw, 511 as two.
        if (topology == Fx::fxTopology::kStrip || dirty || acc.GetShader() != tag || pending + count > 510) {
            draws += topology == Fx::fxTopology::kStrip ? (count + 509) / 510 : 1;
            pending = topology == Fx::fxTopology::kStrip ? 0 : count;
        } else {
            pending += count;
        }
        tag = acc.GetShader();
    }
    std::uint64_t calls = 0, draws = 0, vertices = 0;
    std::uint32_t pending = 0, tag = 0;
    float sum = 0.0f;
};

// The model kind's model: takes the per-particle matrices and colours and counts the meshes drawn.
class CCountingModel : public Fx::fxModelBase {
public:
    void Init() override {}
    void Reset() override {}
    bool SetUp(const void*, std::size_t) override { return true; }
    bool IsReady() const override { return true; }
    void SetAccessor(Fx::fxShaderAccessorDx11*) override {}
    void SetRenderDevice(const Vyxlib::CRenderDevice*) override {}
    void SetWorldMatrix(const Matrix44& m) override { sum += m.m[3][0]; }
    void SetColorScale(const Vector4& c) override { sum += c.w; }
    void SetFrame(float frame) override { sum += frame; }
    void BeginDraw(const Vyxlib::CRenderDevice&) override {}
    void DrawMesh(std::int32_t, const Vyxlib::CRenderDevice&) override { ++meshes; }
    // One call counts as one, however many meshes the model would have, so the total is of calls
    // and not of meshes.
    void DrawMeshes(const Vyxlib::CRenderDevice&) override { ++meshes; }
    void EndDraw(const Vyxlib::CRenderDevice&) override {}
    void SetCullFlag(bool) override {}
    std::uint64_t meshes = 0;
    float sum = 0.0f;
};

// Memory from the aligned operator new must go back through the aligned delete with the same
// alignment, so the 32 here has to match both allocations in Rig's constructor.
struct AlignedFree {
    void operator()(void* p) const { ::operator delete(p, std::align_val_t(32)); }
};

// One emitter of 2,000 particles of one look, all alive.
struct Rig {
    // The blocks are declared before the emitter, and members are destroyed in reverse order, so
    // the emitter goes before the memory it was given.
    std::vector<std::uint8_t> block;
    std::unique_ptr<void, AlignedFree> setup, particles;
    Fx::fxDataSet set;
    Vyxlib::CTextureBase texture;
    // This array, the model array and the step context hold addresses of Rig's own members. They
    // stay valid because a Rig can be neither copied (it holds unique_ptr members) nor moved (its
    // declared destructor suppresses that).
    Vyxlib::CTextureBase* textures[1] = {&texture};
    CCountingModel model;
    Fx::fxModelBase* models[1] = {&model};
    Fx::fxEmitterBase emitter;
    Fx::CFxRandom random{3};
    Fx::fxStepContext step{1.0f, &random};

    // Writes an effect description of one motion, one look and one emitter, sets it up into
    // tables, points the emitter at them and emits once. After that the rig is ready to be stepped
    // or drawn, with no cost of this left for the timed loops.
    Rig(std::uint8_t kind, std::uint8_t motionMode) {
        datakit::EffectDataWriter writer;
        datakit::FxMotionDesc motion;
        // The gravity, drag, turbulence and spin values below are the same for each mode, so runs
        // with different modes differ in this field alone. Drag has equal ends, which leaves it no
        // spread.
        motion.motionMode = motionMode;
        motion.lifeMode = 1;
        motion.gravity = 1.0f;
        motion.dragMin = motion.dragMax = 0.98f;
        motion.turbulenceMax = 0.1f;
        motion.turbulenceCurve = datakit::FxCurveDesc::Constant(1.0f);
        motion.angularMax = {0.1f, 0.1f, 0.1f};
        writer.AddMotion(motion);
        datakit::FxLookDesc look;
        look.kind = kind;
        look.size = {0.5f, 0.5f, kind == 11 ? 2.0f : 0.5f};
        look.u2Scroll = datakit::FxCurveDesc::Constant(0.5f);
        look.v2Scroll = datakit::FxCurveDesc::Constant(1.0f);
        look.outerRadius = datakit::FxCurveDesc::Constant(1.0f);
        // Kind 14 names texture 0, the one entry of the texture table; other kinds get -1, which
        // lies outside it.
        look.texture2 = kind == 14 ? 0 : -1;
        writer.AddLook(look);
        // The emission limit of 65,535 is far above the particle count, so it does not hold the
        // single Emit below to a part of the 2,000.
        writer.AddEmitter({.particleCount = kParticles, .perEmission = 65535, .positionMin = {5, 5, 5},
                           .velocityMin = {-0.1f, 0, -0.1f}, .velocityMax = {0.1f, 0.2f, 0.1f}});
        writer.AddEffect({});
        block = writer.Build();
        // The size is asked for first, and the same number serves the allocation and the capacity
        // passed to Setup; the two must not drift apart.
        const std::size_t size = Fx::SetupSize(block.data(), block.size());
        setup.reset(::operator new(size, std::align_val_t(32)));
        (void)Fx::Setup(block.data(), block.size(), setup.get(), size, nullptr, 0, &set.tables);
        set.textures = textures;
        set.textureCount = 1;
        set.models = models;
        set.modelCount = 1;
        // The array is sized for kParticles, the same constant as the emitter's particleCount.
        // Raising one without the other would break the match between the definition and its
        // storage.
        particles.reset(::operator new(Fx::fxEmitterBase::ParticleArrayBytes(kParticles), std::align_val_t(32)));
        emitter.SetEffectData(&set);
        emitter.SetDefinition(&set.tables.emitters[0]);
        emitter.CreateParticles(static_cast<std::uint8_t*>(particles.get()));
        emitter.Emit(step, kIdentityMatrix, kIdentityMatrix, kIdentityMatrix, {1, 1, 1, 1}, nullptr, nullptr);
    }
    // The destructor's body runs before any member is destroyed, so the particle array still
    // exists while the emitter gives up its particles.
    ~Rig() { emitter.DestroyParticles(); }
};

void BM_ParticleStep(benchmark::State& state) {
    Rig rig(1, static_cast<std::uint8_t>(state.range(0)));
    for (auto _ : state) {
        rig.emitter.Update(rig.step);
        // Makes the compiler treat memory as observed, so the particle writes of a step cannot be
        // dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
    // A rate divides the count by the time, and the inversion turns that into time per particle.
    // 1,000 iterations are 2,000,000 particles; in 20 ms they give 1e-8 s, which the console shows
    // as 10n.
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kParticles),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleStep)->Arg(0)->Arg(1)->Arg(2);

void BM_KindVertices(benchmark::State& state) {
    Fx::GetShaderSet().Init(nullptr);
    CCountingRender render;
    Rig rig(static_cast<std::uint8_t>(state.range(0)), 0);
    for (auto _ : state) {
        // The emitter is never stepped here, so each iteration builds the vertices of the same
        // particles and the time holds no motion work.
        rig.emitter.DrawChain(nullptr, 0);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["ns_per_particle"] = benchmark::Counter(static_cast<double>(state.iterations() * kParticles),
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["vertices_per_particle"] = static_cast<double>(render.vertices) / frames / kParticles;
    // An open batch carries over into the next iteration, so the average need not be whole:
    // six-vertex lists of one clean program give 2000 / 85, about 23.5.
    state.counters["gpu_draws_per_2000"] = static_cast<double>(render.draws) / frames;
    // Only kinds that draw through the model raise this count, so the others show no such column.
    if (rig.model.meshes > 0) {
        state.counters["model_draws_per_2000"] = static_cast<double>(rig.model.meshes) / frames;
    }
}
BENCHMARK(BM_KindVertices)->DenseRange(0, 2)->Arg(4)->Arg(5)->Arg(6)->Arg(7)->Arg(8)->Arg(10)->Arg(11)->Arg(12)->Arg(13)
    ->Arg(14)->Arg(16)->Arg(18)->Arg(19);

void BM_SteadyFrameAllocations(benchmark::State& state) {
    Fx::GetShaderSet().Init(nullptr);
    CCountingRender render;
    Rig rig(2, 0);
    // One step and one draw go before the span starts, so that what is allocated on first use is
    // not charged to the steady frame.
    rig.emitter.Update(rig.step);
    rig.emitter.DrawChain(nullptr, 0);
    const bench::CAllocationSpan span;
    for (auto _ : state) {
        rig.emitter.Update(rig.step);
        rig.emitter.AdvanceTime(rig.step);
        rig.emitter.DrawChain(nullptr, 0);
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(span.News()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SteadyFrameAllocations);

} // namespace
