/*
 * Opens SDL windows with an OpenGL context and keeps the live ones in a list through which SDL ids
 * are turned back into Window objects. Create enters a window in that list and hands ownership to
 * the caller; the destructor takes it out again, so the list's plain pointers stay valid. Closing
 * has two stages: Destroy hides the window and tells its procedure, while the SDL window and
 * context last until the object is freed. PollWindowEvents reads the message queue directly,
 * without running window procedures.
 */
#include "platform/window/Window.h"

#include "platform/os/DebugLog.h"
#include "platform/window/Cursor.h"
#include "platform/window/WindowMessage.h"

#include <SDL.h>
#include <algorithm>

namespace platform::window {
namespace {

SDL_Window* AsSdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

// Live windows by SDL id, so that events find their window (main thread only).
std::vector<Window*>& LiveWindows() {
    static std::vector<Window*> windows;
    return windows;
}

// Attributes every context of the program is made with.
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

} // namespace

// The reference is to the list itself, so creating or freeing a window during a walk over it
// invalidates the iterators. A window that got Destroy stays listed until it is freed.
const std::vector<Window*>& AllWindows() {
    return LiveWindows();
}

Window* FindWindow(std::uint32_t id) {
    for (Window* window : LiveWindows()) {
        if (window->Id() == id) {
            return window;
        }
    }
    return nullptr;
}

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
    // SDL chooses the pixel format while it creates the window, so the attributes have to be set
    // before SDL_CreateWindow, not just before the context.
    SetContextAttributes();

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (desc.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (desc.kind == WindowKind::kBorderless) {
        flags |= SDL_WINDOW_BORDERLESS;
    }
    const int x = desc.positioned ? desc.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = desc.positioned ? desc.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), x, y, desc.width, desc.height, flags);
    if (window == nullptr) {
        os::DebugPrint("Window::Create: SDL_CreateWindow failed: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        os::DebugPrint("Window::Create: no OpenGL 4.5 core context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    std::unique_ptr<Window> result(new Window());
    result->m_window = window;
    result->m_context = context;
    result->m_id = SDL_GetWindowID(window);
    result->m_kind = desc.kind;
    LiveWindows().push_back(result.get());
    return result;
}

Window::~Window() {
    // Queued messages hold plain pointers to this window, so they go first; one dispatched later
    // would reach a freed object.
    DropWindowMessages(this);
    if (CursorClipWindow() == this) {
        ReleaseCursorClip();
    }
    auto& live = LiveWindows();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (m_context != nullptr) {
        // Unbinds the context if it is current on this thread, the one binding this check can see,
        // then deletes it while its window still exists.
        if (SDL_GL_GetCurrentContext() == m_context) {
            SDL_GL_MakeCurrent(AsSdl(m_window), nullptr);
        }
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(AsSdl(m_window));
    }
}

bool Window::MakeCurrent(bool current) {
    const int result = SDL_GL_MakeCurrent(AsSdl(m_window), current ? m_context : nullptr);
    if (result != 0) {
        os::DebugPrint("Window::MakeCurrent: %s\n", SDL_GetError());
    }
    return result == 0;
}

std::unique_ptr<SharedGlContext> Window::CreateSharedContext() {
    // Sharing takes whichever context is current on the calling thread as its partner, so with
    // another one bound the new context would join the wrong share group.
    if (SDL_GL_GetCurrentContext() != m_context) {
        os::DebugPrint("Window::CreateSharedContext: the window's context is not current here\n");
        return nullptr;
    }
    // Its own surface: a surface may be current on one thread only.
    SDL_Window* surface = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (surface == nullptr) {
        os::DebugPrint("Window::CreateSharedContext: SDL_CreateWindow failed: %s\n", SDL_GetError());
        return nullptr;
    }
    SetContextAttributes();
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(surface);
    // SDL attributes last across calls; left at 1, the flag would make a later Create share
    // objects with whatever context was current then.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (context == nullptr) {
        os::DebugPrint("Window::CreateSharedContext: no shared context: %s\n", SDL_GetError());
        SDL_DestroyWindow(surface);
        MakeCurrent();
        return nullptr;
    }
    // Creating a context makes it current; the caller keeps the window's.
    MakeCurrent();
    return std::unique_ptr<SharedGlContext>(new SharedGlContext(surface, context));
}

// The thread that used the context has to release it with MakeCurrent(false) beforehand, as
// nothing here unbinds it on another thread.
SharedGlContext::~SharedGlContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    SDL_DestroyWindow(AsSdl(m_surface));
}

bool SharedGlContext::MakeCurrent(bool current) {
    const int result =
        SDL_GL_MakeCurrent(current ? AsSdl(m_surface) : nullptr, current ? m_context : nullptr);
    if (result != 0) {
        os::DebugPrint("SharedGlContext::MakeCurrent: %s\n", SDL_GetError());
    }
    return result == 0;
}

void Window::SwapBuffers() {
    if (!m_destroyed) {
        SDL_GL_SwapWindow(AsSdl(m_window));
    }
}

// The interval goes to the context current on the calling thread, not to m_window, so make this
// window's context current first.
bool Window::SetSwapInterval(int interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

int Window::Width() const {
    int width = 0;
    SDL_GetWindowSize(AsSdl(m_window), &width, nullptr);
    return width;
}

int Window::Height() const {
    int height = 0;
    SDL_GetWindowSize(AsSdl(m_window), nullptr, &height);
    return height;
}

// Runs synchronously and bypasses the queue. A procedure replaces the default handling entirely: a
// close then leaves the window standing unless the procedure calls Destroy or passes the message
// to DefaultWindowProcedure.
std::int64_t Window::Deliver(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    if (m_procedure) {
        return m_procedure(this, message, wParam, lParam);
    }
    return DefaultWindowProcedure(this, message, wParam, lParam);
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(AsSdl(m_window), title.c_str());
}

std::string Window::Title() const {
    return SDL_GetWindowTitle(AsSdl(m_window));
}

void Window::SetKind(WindowKind kind) {
    m_kind = kind;
    SDL_SetWindowBordered(AsSdl(m_window), kind == WindowKind::kBordered ? SDL_TRUE : SDL_FALSE);
}

WindowKind Window::Kind() const {
    return m_kind;
}

void Window::SetClientSize(int width, int height) {
    SDL_SetWindowSize(AsSdl(m_window), width, height);
}

void Window::SetClientPosition(int x, int y) {
    SDL_SetWindowPosition(AsSdl(m_window), x, y);
}

void Window::Show() {
    if (!m_destroyed) {
        SDL_ShowWindow(AsSdl(m_window));
    }
}

void Window::Hide() {
    SDL_HideWindow(AsSdl(m_window));
}

bool Window::Visible() const {
    return (SDL_GetWindowFlags(AsSdl(m_window)) & SDL_WINDOW_SHOWN) != 0;
}

bool Window::SetFullScreen(bool on) {
    if (SDL_SetWindowFullscreen(AsSdl(m_window), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        os::DebugPrint("Window::SetFullScreen: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool Window::FullScreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the SDL_WINDOW_FULLSCREEN bit, so this is true for
    // either full-screen mode.
    return (SDL_GetWindowFlags(AsSdl(m_window)) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

Rect Window::ClientRect() const {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(AsSdl(m_window), &x, &y);
    SDL_GetWindowSize(AsSdl(m_window), &width, &height);
    // Right and bottom are exclusive: a 1280x720 client area at (100, 50) gives {100, 50, 1380,
    // 770}, whose Width() is 1280 again.
    return {x, y, x + width, y + height};
}

Rect Window::WindowRect() const {
    const Rect client = ClientRect();
    const FrameSize frame = Frame();
    return {client.left - frame.left, client.top - frame.top, client.right + frame.right,
            client.bottom + frame.bottom};
}

FrameSize Window::Frame() const {
    FrameSize frame;
    // SDL's order is top, left, bottom, right, unlike the field order of FrameSize.
    if (Kind() == WindowKind::kBordered && SDL_GetWindowBordersSize(AsSdl(m_window), &frame.top, &frame.left,
                                                                    &frame.bottom, &frame.right) != 0) {
        return {};
    }
    return frame;
}

int Window::DisplayIndex() const {
    return std::max(SDL_GetWindowDisplayIndex(AsSdl(m_window)), 0);
}

void Window::Destroy() {
    if (m_destroyed) {
        return;
    }
    // Set before the message goes out, so a procedure that calls Destroy again returns at once
    // instead of recursing.
    m_destroyed = true;
    SDL_HideWindow(AsSdl(m_window));
    // Delivered directly because DispatchWindowMessage drops messages for a destroyed window.
    Deliver(kMessageDestroy, 0, 0);
}

// Drains the queue; messages without a matching event kind, such as mouse input, are consumed and
// lost. Events do not say which window they belong to, and a device change yields one event per
// live window.
std::vector<WindowEvent> PollWindowEvents() {
    std::vector<WindowEvent> events;
    WindowMessage message;
    while (PeekWindowMessage(message)) {
        switch (message.message) {
        case kMessageQuit:
            events.push_back({WindowEventKind::kQuit});
            break;
        case kMessageClose:
            events.push_back({WindowEventKind::kClose});
            break;
        case kMessageSize:
            events.push_back({WindowEventKind::kResize, LowWord(static_cast<std::uint64_t>(message.lParam)),
                              HighWord(static_cast<std::uint64_t>(message.lParam))});
            break;
        case kMessageActivate:
            events.push_back(
                {LowWord(message.wParam) != 0 ? WindowEventKind::kActivate : WindowEventKind::kDeactivate});
            break;
        case kMessageDeviceChange:
            events.push_back({WindowEventKind::kDeviceChange});
            break;
        default:
            break;
        }
    }
    return events;
}

} // namespace platform::window
