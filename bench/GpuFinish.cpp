#include "bench/GpuFinish.h"

#include "platform/gpu/Context.h"

#include <memory>

namespace bench {

void WaitForGpu(platform::gpu::Device& device, platform::gpu::Texture2D& target) {
    namespace gpu = platform::gpu;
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

} // namespace bench
