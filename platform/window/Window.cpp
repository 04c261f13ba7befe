#include "platform/window/Window.h"

#include "platform/os/DebugLog.h"

#include <SDL.h>

namespace platform::window {
namespace {

SDL_Window* AsSdl(void* window) { return static_cast<SDL_Window*>(window); }

} // namespace

std::unique_ptr<Window> Window::Create(const WindowDesc& desc) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= desc.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (desc.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* window = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          desc.width, desc.height, flags);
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
    return result;
}

Window::~Window() {
    if (m_context != nullptr) {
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

void Window::SwapBuffers() { SDL_GL_SwapWindow(AsSdl(m_window)); }

bool Window::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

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

std::vector<WindowEvent> PollWindowEvents() {
    std::vector<WindowEvent> events;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            events.push_back({WindowEventKind::kQuit});
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                events.push_back({WindowEventKind::kClose});
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                events.push_back({WindowEventKind::kResize, event.window.data1, event.window.data2});
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                events.push_back({WindowEventKind::kActivate});
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                events.push_back({WindowEventKind::kDeactivate});
                break;
            default:
                break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
            events.push_back({WindowEventKind::kDeviceChange});
            break;
        default:
            break;
        }
    }
    return events;
}

} // namespace platform::window
