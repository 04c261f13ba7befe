/*
 * Brings the engine up without a visible window for frame benchmarks and lets them wait until the
 * GPU has finished drawing. The wait copies one texel of the target into a CPU-readable texture
 * and maps it, and the map cannot return the texel before the work queued ahead of the copy is
 * done.
 */
#include "bench/GpuFinish.h"

#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "platform/gpu/Context.h"

#include <cstdlib>

#include <memory>

namespace bench {

void WaitForGpu(platform::gpu::Device& device, platform::gpu::Texture2D& target) {
    namespace gpu = platform::gpu;
    // Starting from the target's own description keeps the format equal, which the copy needs.
    gpu::Texture2DDesc desc = target.Desc();
    desc.width = 1;
    desc.height = 1;
    desc.usage = gpu::Usage::kStaging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = gpu::kCpuAccessRead;
    const std::shared_ptr<gpu::Texture2D> staging = device.CreateTexture2D(desc);
    if (staging == nullptr) {
        return;
    }
    gpu::DeviceContext& context = device.ImmediateContext();
    const gpu::Box box{0, 0, 0, 1, 1, 1};
    context.CopySubresourceRegion(staging.get(), 0, 0, 0, 0, &target, 0, &box);
    gpu::MappedSubresource mapped;
    if (context.Map(staging.get(), 0, gpu::MapType::kRead, &mapped)) {
        context.Unmap(staging.get(), 0);
    }
}

std::unique_ptr<platform::window::SdlSystem> StartHeadlessEngine(benchmark::State& state) {
    // Set before SdlSystem is made, because SDL picks its video driver when it starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto sdl = std::make_unique<platform::window::SdlSystem>();
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(4);
    if (!sdl->Ok() || !Vyxlib::InitSystem()) {
        state.SkipWithError("no window or device");
        return nullptr;
    }
    return sdl;
}

} // namespace bench
