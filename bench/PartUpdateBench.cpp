// One cast part's frame at 64 joints: the blending instance with a main motion and two blended ones,
// then the physics-driven instance's joint evaluation (target under 20 us), and the CPU side of
// drawing a skinned character's objects (the draw calls recorded on the immediate context). The
// steady loop must not allocate (counted below).
#include "AppMaterial/AppMaterial.h"
#include "Engine/Motion/BlendRuvInstance.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "bench/AllocCounter.h"
#include "bench/GpuFinish.h"
#include "platform/gpu/Context.h"
#include "platform/window/SdlSystem.h"
#include "tools/datakit/Gex2Writer.h"
#include "tools/datakit/RuvWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Builds a synthetic skinned character and three motions, joins them in a Part, and times its
// stages. Data runs from the blended motion into the instance's motion matrices, through the
// instance's Update to its joints, and by FlipMatrices to the matrices used for drawing.
// PartUpdate repeats that chain, while the two drawing benchmarks run it once and then draw the
// same pose over and over. Each one starts the engine itself and shuts it down after its inner
// block has destroyed the objects.
constexpr int kJoints = 64;

struct alignas(16) Block {
    std::uint8_t b[16];
};

// Gives each joint three vertices and one mesh. Object 2's mesh 3 is mesh 19 of the model: it uses
// vertices 57 to 59, which all follow joint 19.
datakit::Gex2ModelDesc Character() {
    datakit::Gex2ModelDesc model;
    model.attributes = Vyxlib::kGex2Position | Vyxlib::kGex2Skin | Vyxlib::kGex2Normal |
                       Vyxlib::kGex2Tangent | Vyxlib::kGex2Color | Vyxlib::kGex2Uv0;
    model.paletteMode = 1;
    for (int i = 0; i < 3 * kJoints; ++i) {
        datakit::Gex2VertexDesc v;
        v.position = {float(i % 3), float(i / 3), 0.5f};
        // The full weight of 255 sits on the first joint, so the other three entries add nothing.
        v.weights = {255, 0, 0, 0};
        v.joints = {std::uint8_t(i / 3), 0, 0, 0};
        model.vertices.push_back(v);
    }
    model.palettes.push_back({});
    for (int j = 0; j < kJoints; ++j) {
        // The joints form a single chain: joint 0 has parent -1, and each later one hangs 0.1
        // above the one before, so a joint's final place depends on every joint ahead of it.
        model.joints.push_back({"j" + std::to_string(j), {0, 0.1f, 0}, j - 1});
        // The palette maps each index to itself, so a vertex's joint number is also the model's
        // joint number.
        model.palettes[0].joints.push_back(std::uint8_t(j));
    }
    model.materials.push_back({"CSB0", 0, 0, {}});
    // Eight objects of eight meshes, as a dressed character's parts.
    for (int o = 0; o < 8; ++o) {
        datakit::Gex2ObjectDesc object;
        object.name = "part" + std::to_string(o);
        object.bindings = {{4, 0}, {2, 0}};
        for (int m = 0; m < 8; ++m) {
            // The index is read before the push, so it is the one the new mesh is about to get.
            const auto mesh = static_cast<std::uint16_t>(model.meshes.size());
            const auto first = static_cast<std::uint32_t>(3 * (o * 8 + m));
            model.meshes.push_back({{first, first + 1, first + 2}});
            object.bindings.push_back({3, mesh});
        }
        model.objects.push_back(object);
    }
    return model;
}

// Keys curves 0 and 4 of every joint at 13 frames, 0 to 60 inclusive, in proportion to sway. With
// a sway of 2, frame 30 gives 1.0 on curve 0 and 0.6 on curve 4.
datakit::RuvMotionDesc Motion(float sway) {
    datakit::RuvMotionDesc desc;
    desc.frameCount = 60;
    for (int j = 0; j < kJoints; ++j) {
        desc.joints.push_back({"j" + std::to_string(j), {}});
        for (std::uint16_t f = 0; f <= 60; f += 5) {
            desc.joints[j].curves[0].keys.push_back({f, sway * float(f) / 60.0f});
            desc.joints[j].curves[4].keys.push_back({f, sway * 0.01f * float(f)});
        }
    }
    return desc;
}

// The motion is loaded from bytes with copy as its working storage, so both are kept beside it and
// declared ahead of it, which also destroys them after it.
struct LoadedMotion {
    explicit LoadedMotion(float sway) : bytes(datakit::RuvBytes(Motion(sway))) {
        copy.resize(Vyxlib::CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        ruv.SetData(bytes.data(), bytes.size(), copy.data());
    }
    datakit::Bytes bytes;
    std::vector<Block> copy;
    Vyxlib::CRuv ruv;
};

// Wires one model instance to one blending motion. It is built in place and should not be copied
// or moved, since the blend list takes the addresses of its own members.
struct Part {
    explicit Part(Vyxlib::CGex2& model) {
        block.resize(CPhyGex2Instance::CalcBufferSize(&model, -1, true) / 16 + 1);
        instance.Construct(&model, block.data(), -1);
        instance.ConstructPhysics(&model, block.data(), -1);
        blendBlock.resize(CBlendRuvInstance::CalcBufferSize(kJoints, 3) / 16 + 1);
        motion.BlendConstruct(kJoints, 3, blendBlock.data());
        // This links the two halves: the motion is given the instance's matrices as its output, so
        // the instance has to be constructed first.
        motion.SetMatrices(instance.m_MotionMatrices);
        RuvBlendList list{};
        const Vyxlib::CRuv* motions[3] = {&walk.ruv, &run.ruv, &lean.ruv};
        // The weights add up to 100, with the first motion the dominant one.
        const std::int32_t weights[3] = {60, 20, 20};
        for (int k = 0; k < 3; ++k) {
            list.pRuvList[k] = motions[k];
            list.weight[k] = weights[k];
            list.endFrame[k] = -1.0f;
            list.loop[k] = 1;
        }
        list.count = 3;
        motion.SetRuvBlend(list);
        motion.SetSubFrame(true);
    }
    // Members are constructed before the constructor's body runs, so the three motions are already
    // loaded when the body lists them.
    LoadedMotion walk{1.0f}, run{2.0f}, lean{0.5f};
    std::vector<Block> block, blendBlock;
    CPhyGex2Instance instance;
    CBlendRuvInstance motion;
};

// InitSystem is tried only if the window system is good. On false the benchmark is already marked
// as skipped, and callers return without calling ExitSystem.
bool StartEngine(benchmark::State& state, platform::window::SdlSystem& sdl) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(4);
    if (!sdl.Ok() || !Vyxlib::InitSystem()) {
        state.SkipWithError("no window or device");
        return false;
    }
    return true;
}

void PartUpdate(benchmark::State& state) {
    platform::window::SdlSystem sdl;
    if (!StartEngine(state, sdl)) {
        return;
    }
    {
        const datakit::Bytes bytes = datakit::Gex2Bytes(Character());
        Vyxlib::CGex2 model;
        model.Construct(bytes.data(), bytes.size());
        Part part(model);
        // Opened after the part is built, so the buffers of its construction are not counted. The
        // counter below is the total for the run, not a figure per update.
        const bench::CAllocationSpan allocations;
        // Argument 1: a motion frame per update (whole frames); 2: half a frame (every other pose
        // between two frames, as a 30-frame motion on a 60-frame loop).
        const float step = 1.0f / static_cast<float>(state.range(0));
        for (auto _ : state) {
            // The order carries the pose along: the motion's matrices, then the instance's joints,
            // then the flip that hands them to drawing. Swapping the steps would work on the
            // previous pose.
            part.motion.Update(step);
            part.instance.Update(0, 0, 0);
            part.instance.FlipMatrices();
            benchmark::DoNotOptimize(part.instance.GetDrawMatrices());
        }
        state.counters["allocations"] = static_cast<double>(allocations.News());
    }
    Vyxlib::ExitSystem();
}

void DrawObjectsCpu(benchmark::State& state) {
    platform::window::SdlSystem sdl;
    if (!StartEngine(state, sdl)) {
        return;
    }
    AppMaterial::Setup();
    {
        const datakit::Bytes bytes = datakit::Gex2Bytes(Character());
        Vyxlib::CGex2 model;
        model.Construct(bytes.data(), bytes.size());
        Part part(model);
        part.motion.Update(1.0f);
        part.instance.Update(0, 0, 0);
        part.instance.FlipMatrices();
        Vyxlib::CDeferredRenderDevice device(GetDeviceObject()->m_ImmediateContext);
        // One untimed draw comes first, so that first-use allocations fall before the span opens.
        part.instance.BeginDraw(device);
        part.instance.DrawObjects(device);
        part.instance.EndDraw(device);
        const bench::CAllocationSpan allocations;
        for (auto _ : state) {
            part.instance.BeginDraw(device);
            part.instance.DrawObjects(device);
            part.instance.EndDraw(device);
        }
        // Submission is left until after the loop, so the timing covers recording the draws.
        GetDeviceObject()->m_ImmediateContext->Flush();
        state.counters["allocations"] = static_cast<double>(allocations.News());
    }
    AppMaterial::Cleanup();
    Vyxlib::ExitSystem();
}

// 100 characters, lit and outlined, into a 1280 x 720 target; the time per frame includes the wait
// for the GPU (software rasteriser).
void HundredCharactersGpu(benchmark::State& state) {
    platform::window::SdlSystem sdl;
    if (!StartEngine(state, sdl)) {
        return;
    }
    AppMaterial::Setup();
    {
        const datakit::Bytes bytes = datakit::Gex2Bytes(Character());
        Vyxlib::CGex2 model;
        model.Construct(bytes.data(), bytes.size());
        Part part(model);
        part.motion.Update(1.0f);
        part.instance.Update(0, 0, 0);
        part.instance.FlipMatrices();
        Vyxlib::CColorRenderTargetVr target;
        target.SetSize(1280, 720, 0);
        target.Create();
        Vyxlib::CImmediateRenderDevice device;
        Matrix44 viewProject = kIdentityMatrix;
        // Scales 20 units to the clip edge and puts z = 0 at depth 0.5. The grid's origins, from
        // -10 to 8, land between -0.5 and 0.4.
        viewProject.m[0][0] = viewProject.m[1][1] = 0.05f;
        viewProject.m[2][2] = 0.01f;
        viewProject.m[3][2] = 0.5f;
        const auto frame = [&] {
            target.Begin(&device);
            SetShaderViewProjectMatrix(viewProject);
            for (int c = 0; c < 100; ++c) {
                Matrix44 world = kIdentityMatrix;
                // A grid of ten by ten, 2 units apart: character 37 is in column 7 of row 3, at x
                // = 4 and y = -4.
                world.m[3][0] = float(c % 10) * 2.0f - 10.0f;
                world.m[3][1] = float(c / 10) * 2.0f - 10.0f;
                SetShaderWorldMatrix(world);
                // All hundred share one instance and one pose; only the world matrix set above
                // differs between them.
                part.instance.BeginDraw(device);
                part.instance.DrawObjects(device);
                part.instance.DrawObjectsFlipped(device);
                part.instance.EndDraw(device);
            }
            target.End(&device);
            // The wait belongs to the frame, so each iteration ends with the target finished and
            // no work piles up for the next.
            bench::WaitForGpu(*GetDeviceObject()->m_Device, *target.m_Image.m_Texture);
        };
        // An untimed first frame keeps first-use costs out of the measurement.
        frame();
        for (auto _ : state) {
            frame();
        }
    }
    AppMaterial::Cleanup();
    Vyxlib::ExitSystem();
}

BENCHMARK(PartUpdate)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(HundredCharactersGpu)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawObjectsCpu)->Unit(benchmark::kMicrosecond);

} // namespace
