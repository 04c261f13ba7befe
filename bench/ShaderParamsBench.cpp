// Cost of the shader-constant commit on the GPU layer: nothing dirty, the per-draw model matrix, and
// every group (a frame's first draw). Runs on the offscreen device when there is no display.
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A failed step leaves device null, which RunCommits checks before it does anything else. The SDL
// member is declared first, so it is constructed before the window and destroyed after it.
struct GpuSession {
    GpuSession() {
        if (!sdl.Ok()) {
            return;
        }
        window = platform::window::Window::Create({"ShaderParamsBench", 64, 36, false, false});
        if (window != nullptr) {
            device = platform::gpu::Device::Create(*window);
        }
        if (device != nullptr) {
            InitShaderParams(*device);
        }
    }
    ~GpuSession() {
        // The shader constants go first, while the device they were set up on still exists.
        ExitShaderParams();
        device.reset();
        window.reset();
    }
    platform::window::SdlSystem sdl;
    std::unique_ptr<platform::window::Window> window;
    std::unique_ptr<platform::gpu::Device> device;
};

GpuSession& Session() {
    static GpuSession session;
    return session;
}

// The marking runs inside the timed loop, so each figure is the cost of marking plus committing.
template <typename Mark> void RunCommits(benchmark::State& state, Mark mark) {
    if (Session().device == nullptr) {
        state.SkipWithError("no GPU device");
        return;
    }
    platform::gpu::DeviceContext& context = Session().device->ImmediateContext();
    const Vyxlib::CDeferredRenderDevice renderDevice(&context);
    int i = 0;
    for (auto _ : state) {
        mark(i++);
        CommitShaderParams(renderDevice);
    }
    // Submits what the loop has queued, after the timing has ended.
    context.Flush();
}

void BM_CommitNothingDirty(benchmark::State& state) {
    RunCommits(state, [](int) {});
}
BENCHMARK(BM_CommitNothingDirty);

void BM_CommitModelMatrix(benchmark::State& state) {
    RunCommits(state, [](int i) {
        Matrix44 world = kIdentityMatrix;
        // The translation follows the iteration number, 5 giving 5.0, so neighbouring iterations
        // set different matrices, up to 2^24 where float stops holding every integer.
        world.m[3][0] = static_cast<float>(i);
        SetShaderWorldMatrix(world);
    });
}
BENCHMARK(BM_CommitModelMatrix);

void BM_CommitEveryGroup(benchmark::State& state) {
    SelectBoneLevel(64);
    SelectPrevBoneLevel(64);
    // All eight low bits are set again before each commit, so no iteration profits from the one
    // before. The bone levels are chosen once, outside the loop.
    RunCommits(state, [](int) { ShaderDirtyWord = 0xFF; });
}
BENCHMARK(BM_CommitEveryGroup);

} // namespace

BENCHMARK_MAIN();
