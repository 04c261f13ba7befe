// Frames per second of clearing the 1280 x 720 back buffer and presenting it without vertical sync.
// Headless: run with SDL_VIDEODRIVER=offscreen.
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/SwapChain.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

void BM_ClearAndPresent720p(benchmark::State& state) {
    window::SdlSystem sdl;
    auto win = window::Window::Create({"GpuPresentBench", 1280, 720, false, false});
    auto device = win != nullptr ? gpu::Device::Create(*win) : nullptr;
    auto chain = device != nullptr ? gpu::SwapChain::Create(*device, {1280, 720}) : nullptr;
    if (chain == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    auto backBuffer = chain->GetBuffer();
    auto view = device->CreateRenderTargetView(backBuffer.get());
    gpu::DeviceContext& context = device->ImmediateContext();
    float colour[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    for (auto _ : state) {
        colour[0] = colour[0] > 0.99f ? 0.0f : colour[0] + 0.01f;
        context.ClearRenderTargetView(view.get(), colour);
        chain->Present(0);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    context.ClearState();
}
BENCHMARK(BM_ClearAndPresent720p)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
