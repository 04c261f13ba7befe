#pragma once
// The swap chain of a window: one back-buffer texture that is drawn into like any render target and
// copied to the window, flipped, at present.

#include "platform/gpu/Formats.h"
#include "platform/gpu/Resources.h"

#include <cstdint>
#include <memory>

namespace platform::gpu {

class Device;

struct SwapChainDesc {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    Format format = Format::kR8G8B8A8Unorm;
    std::uint32_t bufferCount = 1;
    bool windowed = true;
};

class SwapChain {
public:
    // Null on failure (reason on the debug log).
    static std::unique_ptr<SwapChain> Create(Device& device, const SwapChainDesc& desc);
    ~SwapChain();
    SwapChain(const SwapChain&) = delete;
    SwapChain& operator=(const SwapChain&) = delete;

    const SwapChainDesc& Desc() const { return m_desc; }
    // The back buffer, bindable as a render target (kBindRenderTarget | kBindShaderResource).
    std::shared_ptr<Texture2D> GetBuffer() const { return m_backBuffer; }
    // Sync interval 0 presents at once, 1 waits for the display's vertical blank.
    bool Present(std::uint32_t syncInterval);
    // Fails while anything but the swap chain still holds the back buffer (views included), for a
    // zero size, or when the new buffer cannot be made; the old buffer stays then.
    bool ResizeBuffers(std::uint32_t bufferCount, std::uint32_t width, std::uint32_t height, Format format);
    bool SetFullscreenState(bool fullscreen);
    bool GetFullscreenState() const { return !m_desc.windowed; }
    std::uint64_t PresentCount() const { return m_presents; }

private:
    SwapChain(Device& device, const SwapChainDesc& desc);
    bool MakeBackBuffer(std::uint32_t width, std::uint32_t height, Format format);

    Device& m_device;
    SwapChainDesc m_desc;
    std::shared_ptr<Texture2D> m_backBuffer;
    std::uint32_t m_readFramebuffer = 0;
    int m_swapInterval = -1;
    std::uint64_t m_presents = 0;
};

} // namespace platform::gpu
