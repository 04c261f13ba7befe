// Frames per second of a clear and a present at 1280 x 720 through the engine's window and device,
// headless (offscreen video, Mesa's software rasteriser), without vertical sync.
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "platform/gpu/Context.h"
#include "platform/window/SdlSystem.h"

#include "bench/GpuFinish.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

void ClearAndPresent1280x720(benchmark::State& state) {
    const auto sdl = bench::StartHeadlessEngine(state);
    if (sdl == nullptr) {
        return;
    }
    SetVsync(false);
    DeviceDx11* device = GetDeviceObject();
    float shade = 0.0f;
    for (auto _ : state) {
        Vyxlib::CDeferredRenderDevice renderDevice;
        BeginScreen(&renderDevice);
        ClearRenderTargets(shade, 0.5f, 0.25f, &renderDevice);
        PresentSwapChain(device);
        shade = shade > 1.0f ? 0.0f : shade + 0.01f;
    }
    // Present returns once the copy is queued; finish the last frames inside the measurement.
    device->m_ImmediateContext->Flush();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Vyxlib::ExitSystem();
}

BENCHMARK(ClearAndPresent1280x720)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
