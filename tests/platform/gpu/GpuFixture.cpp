/*
 * Builds a fresh window, device and full-screen vertex shader for each test and takes them down in
 * reverse order. A test usually makes a target, binds it, draws, then calls ReadBack and compares
 * single texels through Pixel and PixelNear. All helpers work on the one immediate context, so
 * state set by one call stays in force for later draws in the same test.
 */
#include "tests/platform/gpu/GpuFixture.h"

#include <cstdlib>
#include <string>

namespace platform::gpu::testing {

// Each step needs the one before it. A failed ASSERT returns at once and leaves the later members
// null; GoogleTest then skips the test body but still runs TearDown.
void GpuTest::SetUp() {
    m_sdl = std::make_unique<window::SdlSystem>();
    ASSERT_TRUE(m_sdl->Ok());
    m_window = window::Window::Create({"GpuTest", int(kWidth), int(kHeight), false, false});
    ASSERT_NE(m_window, nullptr);
    m_device = Device::Create(*m_window);
    ASSERT_NE(m_device, nullptr);
    m_fullScreenVs = CompileVs(kFullScreenVs);
    ASSERT_NE(m_fullScreenVs, nullptr);
}

void GpuTest::TearDown() {
    // The device is null when SetUp stopped early. Otherwise the bindings are dropped while the
    // device still exists.
    if (m_device != nullptr) {
        m_device->ImmediateContext().ClearState();
    }
    m_fullScreenVs.reset();
    m_device.reset();
    m_window.reset();
    m_sdl.reset();
}

GpuTest::Target GpuTest::MakeTarget(Format format, std::uint32_t width, std::uint32_t height) {
    Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.bindFlags = kBindRenderTarget | kBindShaderResource;
    Target target;
    target.texture = m_device->CreateTexture2D(desc);
    // A function that returns a value cannot use ASSERT, so a failure is recorded and the caller
    // gets a Target with null members.
    EXPECT_NE(target.texture, nullptr);
    if (target.texture != nullptr) {
        target.view = m_device->CreateRenderTargetView(target.texture.get());
    }
    EXPECT_NE(target.view, nullptr);
    return target;
}

void GpuTest::BindTargets(const std::vector<RenderTargetView*>& views, DepthStencilView* depth) {
    Context().OMSetRenderTargets(static_cast<std::uint32_t>(views.size()), views.data(), depth);
    // The viewport is the fixture's 64 x 36 whatever the size of the views; a test that needs
    // another area must set its own.
    const Viewport viewport{0.0f, 0.0f, float(kWidth), float(kHeight), 0.0f, 1.0f};
    Context().RSSetViewports(1, &viewport);
}

std::shared_ptr<VertexShader> GpuTest::CompileVs(std::string_view source) {
    return m_device->CreateVertexShader(source.data(), source.size());
}

std::shared_ptr<PixelShader> GpuTest::CompilePs(std::string_view source) {
    return m_device->CreatePixelShader(source.data(), source.size());
}

void GpuTest::DrawFullScreen(PixelShader& ps) {
    // No vertex data is needed: indices 0, 1 and 2 give clip corners (-1, 1), (3, 1) and (-1, -3),
    // which enclose the screen. Targets and viewport must already be bound.
    Context().IASetInputLayout(nullptr);
    Context().IASetPrimitiveTopology(PrimitiveTopology::kTriangleList);
    Context().VSSetShader(m_fullScreenVs.get());
    Context().PSSetShader(&ps);
    Context().Draw(3, 0);
}

std::shared_ptr<Buffer> GpuTest::MakeConstants(const void* data, std::uint32_t size) {
    BufferDesc desc;
    desc.byteWidth = size;
    desc.bindFlags = kBindConstantBuffer;
    const SubresourceData initial{data, 0};
    return m_device->CreateBuffer(desc, &initial);
}

std::vector<std::uint8_t> GpuTest::ReadBack(Texture2D& texture, std::uint32_t sub) {
    // Starts from the source description so that size, format and mip count match, as CopyResource
    // requires. A staging texture may not carry bind flags.
    Texture2DDesc desc = texture.Desc();
    desc.usage = Usage::kStaging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = kCpuAccessRead;
    desc.miscFlags = 0;
    auto staging = m_device->CreateTexture2D(desc);
    EXPECT_NE(staging, nullptr);
    if (staging == nullptr) {
        return {};
    }
    Context().CopyResource(staging.get(), &texture);
    MappedSubresource mapped;
    EXPECT_TRUE(Context().Map(staging.get(), sub, MapType::kRead, &mapped));
    // Subresources count mips first, then array slices. With 3 mips, index 4 is mip 1 of slice 1.
    const std::uint32_t mip = sub % desc.mipLevels;
    // LevelSize bytes are taken as one run, so this relies on mapped rows being tightly packed.
    const std::size_t size = LevelSize(desc.format, staging->MipWidth(mip), staging->MipHeight(mip));
    std::vector<std::uint8_t> texels(static_cast<const std::uint8_t*>(mapped.data),
                                     static_cast<const std::uint8_t*>(mapped.data) + size);
    // The texels were copied first because the mapped pointer is no longer valid after Unmap.
    Context().Unmap(staging.get(), sub);
    return texels;
}

Rgba8 GpuTest::Pixel(const std::vector<std::uint8_t>& texels, std::uint32_t x, std::uint32_t y,
                     std::uint32_t width) const {
    // Assumes 4-byte texels and a `width` equal to that of the texture read back. Texel (10, 10)
    // at width 64 starts at byte 2600. An offset past the end yields four zeros.
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    if (at + 4 > texels.size()) {
        return {};
    }
    return {texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
}

::testing::AssertionResult PixelNear(const Rgba8& actual, const Rgba8& wanted, int tolerance) {
    for (std::size_t i = 0; i < 4; ++i) {
        // The first channel out of tolerance ends the check, and the message shows both pixels in
        // full. The casts to int there print numbers instead of characters.
        if (std::abs(int(actual[i]) - int(wanted[i])) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2]) << ", "
                   << int(actual[3]) << "), wanted (" << int(wanted[0]) << ", " << int(wanted[1]) << ", "
                   << int(wanted[2]) << ", " << int(wanted[3]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace platform::gpu::testing
