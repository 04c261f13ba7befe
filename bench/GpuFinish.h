#pragma once
// Frame benchmarks wait for the GPU's work by reading one texel of the drawn target back.

#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"
#include "platform/window/SdlSystem.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace bench {

void WaitForGpu(platform::gpu::Device& device, platform::gpu::Texture2D& target);
// Starts the engine headless, windowed at 1280 x 720; null, with the benchmark skipped, when there is
// no window or device. The engine is stopped by the caller (ExitSystem) before the result goes.
std::unique_ptr<platform::window::SdlSystem> StartHeadlessEngine(benchmark::State& state);

} // namespace bench
