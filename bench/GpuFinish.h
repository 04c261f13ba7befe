#pragma once
// Frame benchmarks wait for the GPU's work by reading one texel of the drawn target back.

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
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

// A 1280 x 720 colour target begun on its own deferred render device; WaitForGpu on `Image()`.
struct FrameTarget {
    FrameTarget() {
        target.SetSize(1280, 720, 0);
        static_cast<void>(target.Create());
        target.Begin(&device);
    }
    platform::gpu::Texture2D& Image() { return *target.m_Image.m_Texture; }
    Vyxlib::CColorRenderTargetVr target;
    Vyxlib::CDeferredRenderDevice device;
};

} // namespace bench
