#pragma once
// One SDL window with an OpenGL 4.5 core context. Its SDL events reach the program as window messages
// (platform/window/WindowMessage.h) delivered to the window's procedure.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::window {

struct WindowMessage;
class Window;
class SharedGlContext;

// The procedure that handles the messages of one window; returns the message's result.
using WindowProcedure = std::function<std::int64_t(Window* window, std::uint32_t message,
                                                   std::uint64_t wParam, std::int64_t lParam)>;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// Frame thickness that a bordered window adds around its client area on each side.
struct FrameSize {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum class WindowKind : std::uint8_t {
    kBordered,   // caption and frame
    kBorderless, // pop-up
};

struct WindowDesc {
    std::string title;
    int width = 1280;
    int height = 720;
    bool visible = true;
    bool resizable = false;
    WindowKind kind = WindowKind::kBordered;
    // Top-left of the client area; centred on the primary display when not given.
    bool positioned = false;
    int x = 0;
    int y = 0;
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
    // A further context in the share group of this window's, for another thread to create objects
    // on. Main thread, with this window's context current there (it is current again afterwards).
    std::unique_ptr<SharedGlContext> CreateSharedContext();
    void SwapBuffers();
    bool SetSwapInterval(int interval);

    int Width() const;
    int Height() const;

    void SetProcedure(WindowProcedure procedure) { m_procedure = std::move(procedure); }
    // Runs the procedure (or the default handling when none is set).
    std::int64_t Deliver(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam);

    void SetTitle(const std::string& title);
    std::string Title() const;
    void SetKind(WindowKind kind);
    WindowKind Kind() const;
    void SetClientSize(int width, int height);
    // Moves the client area's top-left corner to (x, y) in desktop coordinates.
    void SetClientPosition(int x, int y);
    void Show();
    void Hide();
    bool Visible() const;
    // Desktop-sized, covering the display the window is on.
    bool SetFullScreen(bool on);
    bool FullScreen() const;

    // Client area in desktop coordinates, and the whole window with its frame.
    Rect ClientRect() const;
    Rect WindowRect() const;
    // What the window manager adds around the client area (zero while borderless or unknown).
    FrameSize Frame() const;
    // The display under the window's centre.
    int DisplayIndex() const;

    // Destroys the window as the user sees it: it disappears at once and the procedure gets the destroy
    // message. The GL context, and whatever the GPU layer made on it, stays until this object is freed.
    void Destroy();
    bool Destroyed() const { return m_destroyed; }

    // The SDL window and its GL context, for other platform layers only.
    void* NativeHandle() const { return m_window; }
    void* NativeContext() const { return m_context; }
    std::uint32_t Id() const { return m_id; }

private:
    Window() = default;

    void* m_window = nullptr;
    void* m_context = nullptr;
    std::uint32_t m_id = 0;
    bool m_destroyed = false;
    // Kept here: drivers without a frame (offscreen) ignore the request.
    WindowKind m_kind = WindowKind::kBordered;
    WindowProcedure m_procedure;
};

// A GL context sharing objects with a window's context. It draws into a hidden surface of its own,
// so that it can be current on one thread while the window's context is current on another.
// Destroy it on the main thread, before its window.
class SharedGlContext {
public:
    ~SharedGlContext();
    SharedGlContext(const SharedGlContext&) = delete;
    SharedGlContext& operator=(const SharedGlContext&) = delete;

    // Any thread; the context is current on at most one thread at a time.
    bool MakeCurrent(bool current = true);
    void* NativeContext() const { return m_context; }

private:
    friend class Window;
    SharedGlContext(void* surface, void* context) : m_surface(surface), m_context(context) {}

    void* m_surface;
    void* m_context;
};

// The live window with an SDL window id (null when none), and every live window.
Window* FindWindow(std::uint32_t id);
const std::vector<Window*>& AllWindows();

// Kept for simple loops that only need to know when to stop; the window procedure path is
// platform/window/WindowMessage.h.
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

// Takes every pending event off the queue (main thread only).
std::vector<WindowEvent> PollWindowEvents();

} // namespace platform::window
