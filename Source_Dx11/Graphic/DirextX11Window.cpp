/*
 * Keeps the application's window and the graphics device that presents to it in step through
 * creation, resizing and release. Create makes the hidden window first, because the swap chain is
 * built on it, then the context object whose device it borrows, then the targets, the screen mode
 * and the position. Resize takes the requested size to the swap chain, window and targets, and
 * Release undoes Create in reverse order and may be called twice.
 */
#include "Source_Dx11/Graphic/DirextX11Window.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Display.h"
#include "platform/window/Window.h"

#include <algorithm>

namespace {

platform::window::WindowKind KindOfStyle(std::uint32_t style) {
    return style == kWindowedStyle ? platform::window::WindowKind::kBordered
                                   : platform::window::WindowKind::kBorderless;
}

// The frame the style adds around a client area (known once the window exists; none while pop-up).
platform::window::FrameSize FrameOfStyle(const platform::window::Window* window, std::uint32_t style) {
    if (window == nullptr || style != kWindowedStyle) {
        return {};
    }
    return window->Frame();
}

} // namespace

// An index of -3 gives 640 x 360 and one of 10 or more gives 3840 x 2160, so a bad setting can't
// read outside the table.
ResolutionEntry ResolutionAt(std::int32_t index) {
    return ResolutionTable[static_cast<std::size_t>(
        std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(ResolutionTable.size()) - 1))];
}

namespace {
constinit Vyxlib::CStaticSlot<CDirextX11Window> windowObject("window object");
} // namespace

Vyxlib::CStaticSlotBase& WindowObjectStatic() {
    return windowObject;
}

CDirextX11Window& GetWindowObject() {
    return windowObject.Get();
}

CDirextX11Window::CDirextX11Window() = default;

CDirextX11Window::~CDirextX11Window() {
    Release();
}

bool CDirextX11Window::CreateWindowOfClass() {
    platform::window::WindowDesc desc;
    desc.title = kWindowTitle;
    desc.width = m_Width;
    desc.height = m_Height;
    desc.visible = false;
    desc.kind = KindOfStyle(m_Style);
    // Centred on the desktop, clamped at (0, 0); the frame is not known before the window exists.
    desc.positioned = true;
    // A 1280 wide window on a 1920 wide desktop starts at (1920 - 1280) / 2 = 320. While the
    // desktop size is still 0 the difference is negative and the window starts at 0.
    desc.x = std::max(0, (m_DesktopWidth - m_Width) / 2);
    desc.y = std::max(0, (m_DesktopHeight - m_Height) / 2);
    m_Window = platform::window::Window::Create(desc);
    if (!m_Window) {
        return false;
    }
    // m_WndProc is read just here, so it has to be set before Create.
    if (m_WndProc != nullptr) {
        m_Window->SetProcedure(m_WndProc);
    }
    return true;
}

bool CDirextX11Window::Create() {
    if (!CreateWindowOfClass()) {
        platform::os::DebugPrint("CDirextX11Window::Create: the window \"%s\" could not be created\n",
                                 kWindowClassName);
        return false;
    }
    m_Context = new CContextDx11();
    if (m_Context == nullptr) {
        platform::os::DebugPrint("CDirextX11Window::Create: no memory for the context object\n");
        return false;
    }
    m_Device = &m_Context->Device();
    CreateDeviceAndSwapChain(m_Device, m_Window.get(), m_Width, m_Height);
    // The call above returns 0 even on failure, so success is read from the two members. The
    // context stays allocated on this path until Release frees it.
    if (!m_Device->m_Device || !m_Device->m_SwapChain) {
        return false;
    }
    Vyxlib::CImmediateRenderDevice immediate;
    RebuildRenderTargets(&immediate);
    SetFullscreenState(m_ScreenMode == kScreenFullScreen);
    PositionWindow();
    return true;
}

void CDirextX11Window::Resize(Vyxlib::CRenderDevice* device) {
    if (m_Device == nullptr) {
        return;
    }
    if (ResizeSwapChain(m_Device, m_RequestWidth, m_RequestHeight)) {
        m_Width = m_RequestWidth;
        m_Height = m_RequestHeight;
    }
    SetFullscreenState(m_ScreenMode == kScreenFullScreen);
    PositionWindow();
    RebuildRenderTargets(device);
}

void CDirextX11Window::Release() {
    if (m_Context != nullptr) {
        // m_Device points into the context, so the device is released before the context is
        // deleted and both pointers are cleared together. The window goes last, as the swap chain
        // presents to it.
        ReleaseDevice(m_Device);
        delete m_Context;
        m_Context = nullptr;
        m_Device = nullptr;
    }
    m_Window.reset();
    // A close in progress belongs to the window that went: the next window starts open.
    m_Closing = 0;
    m_QuitRequest = 0;
}

void CDirextX11Window::PositionWindow() {
    if (!m_Window || m_ScreenMode == kScreenFullScreen) {
        return;
    }
    // The middle of the client area picks the monitor, so a window lying across two goes to the
    // one under its centre.
    const platform::window::Rect current = m_Window->ClientRect();
    const platform::window::DisplayInfo monitor =
        platform::window::DisplayAt((current.left + current.right) / 2, (current.top + current.bottom) / 2);
    // The kind is set before the frame is measured, because the frame depends on it.
    m_Window->SetKind(KindOfStyle(m_Style));
    const platform::window::FrameSize frame = FrameOfStyle(m_Window.get(), m_Style);
    const int outerWidth = m_RequestWidth + frame.left + frame.right;
    const int outerHeight = m_RequestHeight + frame.top + frame.bottom;
    // The whole window is centred, frame included: a 1280 client with 8 pixels of frame on both
    // sides is 1296 wide, so on a 1920 monitor at 0 left is 312 and the client area starts at 320.
    const int left = std::max(0, monitor.bounds.left + (monitor.bounds.Width() - outerWidth) / 2);
    const int top = std::max(0, monitor.bounds.top + (monitor.bounds.Height() - outerHeight) / 2);
    m_Window->SetClientSize(m_RequestWidth, m_RequestHeight);
    m_Window->SetClientPosition(left + frame.left, top + frame.top);
    m_Window->Show();
}
