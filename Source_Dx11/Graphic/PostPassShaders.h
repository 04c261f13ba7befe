#pragma once
// Interim binding of the full-screen passes' shaders and fixed states, used until the shader
// registry and the render-state cache are in the engine; then these calls become binds by tag and
// cache applies. Shaders are keyed by tag (variant 0). Render worker only (made and released on the
// main thread at engine start and end).

#include <cstdint>

namespace platform::gpu {
class Device;
}

namespace Vyxlib {

class CRenderDevice;

namespace postpass {

// "PE00" -> the tag's u32, first character in the lowest byte.
constexpr std::uint32_t Tag(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3])) << 24;
}

// Compiles every pass shader; false when the device refuses one (the rest are still made).
bool InitPassShaders(platform::gpu::Device& device);
void ReleasePassShaders();
// An unknown tag leaves the bound shader in place.
void BindVertexShader(std::uint32_t tag, const CRenderDevice& device);
void BindPixelShader(std::uint32_t tag, const CRenderDevice& device);

// No blending, no depth test or write, no stencil, no culling.
void ApplyFullScreenState(const CRenderDevice& device);

enum class Address : std::uint8_t { kWrap, kClamp, kBorder };
// A linear sampler at `slot` for both stages; the border colour is opaque black.
void BindSampler(std::uint32_t slot, Address address, const CRenderDevice& device);

} // namespace postpass
} // namespace Vyxlib
