#pragma once
// One SDL window with an OpenGL 4.5 core context; its events are delivered as our own messages.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::window {

enum class WindowEventKind : std::uint8_t {
    kClose,        // the user asked to close the window
    kQuit,         // the process was asked to end (SIGINT, SIGTERM, session end)
    kResize,       // new client size in width/height
    kActivate,     // focus gained
    kDeactivate,   // focus lost
    kDeviceChange, // an input device was plugged in or removed
};

struct WindowEvent {
    WindowEventKind kind{};
    int width = 0;
    int height = 0;
};

struct WindowDesc {
    std::string title;
    int width = 1280;
    int height = 720;
    bool visible = true;
    bool resizable = false;
};

class Window {
public:
    // Null on failure (reason on the debug log).
    static std::unique_ptr<Window> Create(const WindowDesc& desc);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Binds this window's GL context to the calling thread (or releases it with `current` false).
    bool MakeCurrent(bool current = true);
    void SwapBuffers();
    bool SetSwapInterval(int interval);

    int Width() const;
    int Height() const;

    // The SDL window, for other platform layers only.
    void* NativeHandle() const { return m_window; }

private:
    Window() = default;

    void* m_window = nullptr;
    void* m_context = nullptr;
};

// Takes every pending event off the queue (main thread only).
std::vector<WindowEvent> PollWindowEvents();

} // namespace platform::window
