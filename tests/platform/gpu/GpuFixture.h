#pragma once
// A hidden 64 x 36 window with a device, and helpers that draw into small targets and read them back
// through a staging texture.

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::gpu::testing {

inline constexpr std::uint32_t kWidth = 64;
inline constexpr std::uint32_t kHeight = 36;

using Rgba8 = std::array<std::uint8_t, 4>;

// Draws with no vertex buffer: gl_VertexID picks a corner of a triangle that covers the target.
inline constexpr std::string_view kFullScreenVs = R"(#version 450
layout(location = 0) out vec2 uv;
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    uv = corner;
    gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.5, 1.0);
}
)";

// Writes the colour its vertex shader passes at location 0.
inline constexpr std::string_view kColorPs = R"(#version 450
layout(location = 0) in vec4 vertexColor;
layout(location = 0) out vec4 target;
void main() { target = vertexColor; }
)";

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    DeviceContext& Context() { return m_device->ImmediateContext(); }
    Device& Dev() { return *m_device; }

    // A default-usage render target (bindable as a shader resource) and its view.
    struct Target {
        std::shared_ptr<Texture2D> texture;
        std::shared_ptr<RenderTargetView> view;
    };
    Target MakeTarget(Format format = Format::kR8G8B8A8Unorm, std::uint32_t width = kWidth,
                      std::uint32_t height = kHeight);
    // Binds targets and a full viewport.
    void BindTargets(const std::vector<RenderTargetView*>& views, DepthStencilView* depth = nullptr);

    std::shared_ptr<VertexShader> CompileVs(std::string_view source);
    std::shared_ptr<PixelShader> CompilePs(std::string_view source);
    // Full-screen triangle with the given pixel shader.
    void DrawFullScreen(PixelShader& ps);
    std::shared_ptr<Buffer> MakeConstants(const void* data, std::uint32_t size);

    // Every texel of subresource `sub` of `texture`, copied through a staging texture.
    std::vector<std::uint8_t> ReadBack(Texture2D& texture, std::uint32_t sub = 0);
    Rgba8 Pixel(const std::vector<std::uint8_t>& texels, std::uint32_t x, std::uint32_t y,
                std::uint32_t width = kWidth) const;

    std::unique_ptr<window::SdlSystem> m_sdl;
    std::unique_ptr<window::Window> m_window;
    std::unique_ptr<Device> m_device;
    std::shared_ptr<VertexShader> m_fullScreenVs;
};

// Expects a pixel to be within 2 of the wanted value per channel.
::testing::AssertionResult PixelNear(const Rgba8& actual, const Rgba8& wanted, int tolerance = 2);

} // namespace platform::gpu::testing
