// Cost of making and filling a 256 x 256 RGBA texture with its view, on the thread that has the
// device's context and on a thread without one (which borrows a worker context and waits for the
// driver to finish before the call returns). Headless: run with SDL_VIDEODRIVER=offscreen.
#include "platform/gpu/Device.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace platform;

void BM_CreateTexture256(benchmark::State& state) {
    const bool borrowed = state.range(0) != 0;
    window::SdlSystem sdl;
    auto win = window::Window::Create({"GpuCreateBench", 64, 36, false, false});
    auto device = win != nullptr ? gpu::Device::Create(*win) : nullptr;
    if (device == nullptr) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<std::uint8_t> texels(256 * 256 * 4, 0x5A);
    gpu::Texture2DDesc desc;
    desc.width = 256;
    desc.height = 256;
    desc.format = gpu::Format::kR8G8B8A8Unorm;
    desc.usage = gpu::Usage::kImmutable;
    desc.bindFlags = gpu::kBindShaderResource;
    const gpu::SubresourceData initial{texels.data(), 256 * 4};
    if (borrowed) {
        device->MakeCurrent(false);
    }
    for (auto _ : state) {
        auto texture = device->CreateTexture2D(desc, &initial);
        auto view = device->CreateShaderResourceView(texture.get());
        benchmark::DoNotOptimize(view);
    }
    state.SetItemsProcessed(state.iterations());
    device->MakeCurrent();
}
BENCHMARK(BM_CreateTexture256)->Arg(0)->Arg(1)->ArgName("workerContext")->Unit(benchmark::kMicrosecond);

} // namespace
