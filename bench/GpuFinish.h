#pragma once
// Frame benchmarks wait for the GPU's work by reading one texel of the drawn target back.

#include "platform/gpu/Device.h"
#include "platform/gpu/Resources.h"

namespace bench {

void WaitForGpu(platform::gpu::Device& device, platform::gpu::Texture2D& target);

} // namespace bench
