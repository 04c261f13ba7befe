/*
 * Draws go into one texture, which Present copies upside down into the window's framebuffer before
 * swapping. Create and ResizeBuffers both get that texture from MakeBackBuffer, which also
 * attaches it to the read framebuffer Present copies from and writes its size and format into
 * m_desc. Present takes its source rectangle from m_desc, so the description, the texture and the
 * attachment must change together.
 */
#include "platform/gpu/SwapChain.h"

#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/GlRelease.h"
#include "platform/gpu/GlTransfer.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

namespace platform::gpu {

SwapChain::SwapChain(Device& device, const SwapChainDesc& desc) : m_device(device), m_desc(desc) {}

SwapChain::~SwapChain() {
    // Drops only the chain's own hold; a caller that kept GetBuffer's pointer keeps the texture
    // alive.
    m_backBuffer.reset();
    ReleaseGlObject(GlObject::kFramebuffer, m_readFramebuffer);
}

std::unique_ptr<SwapChain> SwapChain::Create(Device& device, const SwapChainDesc& desc) {
    if (ScopedCreateFailure::ShouldFail(CreateCall::kSwapChain)) {
        os::DebugPrint("SwapChain::Create: failure injected\n");
        return nullptr;
    }
    if (desc.bufferCount == 0) {
        os::DebugPrint("SwapChain::Create: no buffers\n");
        return nullptr;
    }
    std::unique_ptr<SwapChain> chain(new SwapChain(device, desc));
    // Must come before MakeBackBuffer, which attaches the texture to this framebuffer. If that
    // fails, the chain's destructor releases the name.
    glCreateFramebuffers(1, &chain->m_readFramebuffer);
    // A zero width or height is taken from the window, each on its own: 0x600 in an 800x500 window
    // gives 800x600.
    const std::uint32_t width =
        desc.width != 0 ? desc.width : static_cast<std::uint32_t>(device.GetWindow().Width());
    const std::uint32_t height =
        desc.height != 0 ? desc.height : static_cast<std::uint32_t>(device.GetWindow().Height());
    if (!chain->MakeBackBuffer(width, height, desc.format)) {
        return nullptr;
    }
    if (!desc.windowed) {
        // Recorded as windowed until the switch succeeds, so a refused switch still returns a
        // usable chain whose Desc tells the real mode.
        chain->m_desc.windowed = true;
        chain->SetFullscreenState(true);
    }
    return chain;
}

// Members change only after the texture exists, so a failure leaves the old buffer, description
// and attachment as they were.
bool SwapChain::MakeBackBuffer(std::uint32_t width, std::uint32_t height, Format format) {
    Texture2DDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.bindFlags = kBindRenderTarget | kBindShaderResource;
    auto buffer = m_device.CreateTexture2D(desc);
    if (buffer == nullptr) {
        os::DebugPrint("SwapChain: no %ux%u back buffer\n", width, height);
        return false;
    }
    m_backBuffer = std::move(buffer);
    m_desc.width = width;
    m_desc.height = height;
    m_desc.format = format;
    glNamedFramebufferTexture(m_readFramebuffer, GL_COLOR_ATTACHMENT0, m_backBuffer->Name(), 0);
    glNamedFramebufferReadBuffer(m_readFramebuffer, GL_COLOR_ATTACHMENT0);
    return true;
}

bool SwapChain::Present(std::uint32_t syncInterval) {
    m_device.ImmediateContext().Trace("Present", std::to_string(syncInterval));
    ReleasePendingGlObjects();
    auto& window = m_device.GetWindow();
    // Any nonzero interval counts as 1: a request for 4 still waits for one blank. m_swapInterval
    // starts at -1, so the first Present sets the interval in either case.
    const int interval = syncInterval > 0 ? 1 : 0;
    if (interval != m_swapInterval) {
        window.SetSwapInterval(interval);
        m_swapInterval = interval;
    }
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window.NativeHandle()), &drawableWidth, &drawableHeight);
    const auto width = static_cast<GLint>(m_desc.width);
    const auto height = static_cast<GLint>(m_desc.height);
    // Row 0 of the back buffer is the top of the picture; the window's row 0 is its bottom. The
    // copy is exact: no sRGB encoding on the way to the window.
    glDisable(GL_FRAMEBUFFER_SRGB);
    // The destination's y runs from drawableHeight to 0, which does the flip. A 1280x720 buffer in
    // a 1920x1080 drawable is stretched with linear filtering; equal sizes copy texel for texel.
    glBlitNamedFramebuffer(m_readFramebuffer, 0, 0, 0, width, height, 0, drawableHeight, drawableWidth, 0,
                           GL_COLOR_BUFFER_BIT,
                           width == drawableWidth && height == drawableHeight ? GL_NEAREST : GL_LINEAR);
    glEnable(GL_FRAMEBUFFER_SRGB);
    window.SwapBuffers();
    ++m_presents;
    return !GlFailed("Present");
}

bool SwapChain::ResizeBuffers(std::uint32_t bufferCount, std::uint32_t width, std::uint32_t height,
                              Format format) {
    if (width == 0 || height == 0) {
        os::DebugPrint("ResizeBuffers: zero size\n");
        return false;
    }
    // Has to run before the local copy below, which itself raises the count to 2.
    if (m_backBuffer.use_count() > 1) {
        os::DebugPrint("ResizeBuffers: the back buffer is still referenced (%ld holders)\n",
                       static_cast<long>(m_backBuffer.use_count() - 1));
        return false;
    }
    const Format newFormat = format == Format::kUnknown ? m_desc.format : format;
    auto previous = m_backBuffer;
    if (!MakeBackBuffer(width, height, newFormat)) {
        m_backBuffer = previous;
        glNamedFramebufferTexture(m_readFramebuffer, GL_COLOR_ATTACHMENT0, m_backBuffer->Name(), 0);
        return false;
    }
    if (bufferCount != 0) {
        // Only recorded; there is one texture whatever the count.
        m_desc.bufferCount = bufferCount;
    }
    return true;
}

bool SwapChain::SetFullscreenState(bool fullscreen) {
    auto* window = static_cast<SDL_Window*>(m_device.GetWindow().NativeHandle());
    // SDL returns 0 on success. The back buffer keeps its size; Present reads the drawable size
    // anew and scales to it.
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0) != 0) {
        os::DebugPrint("SetFullscreenState: %s\n", SDL_GetError());
        return false;
    }
    m_desc.windowed = !fullscreen;
    return true;
}

} // namespace platform::gpu
