#pragma once
// Internal: the extra contexts that let any thread create objects, as a Direct3D device allows. A
// creation call on a thread with no current context borrows one for the length of the call. Before
// handing it back the call waits for the driver (glFinish): the object is complete when the call
// returns, so the drawing context may bind it at once, with nothing to wait on at first use and no
// per-object fence for every bind to check. Creation is loading work, off the frame, so the wait
// costs the loading thread only.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::window {
class Window;
class SharedGlContext;
} // namespace platform::window

namespace platform::gpu {

class GlWorkerContexts {
public:
    // Makes up to `count` contexts sharing with the window's, which is current on the calling
    // thread (and is again afterwards). Fewer when the driver refuses (on the debug log).
    GlWorkerContexts(window::Window& window, int count);
    ~GlWorkerContexts();
    GlWorkerContexts(const GlWorkerContexts&) = delete;
    GlWorkerContexts& operator=(const GlWorkerContexts&) = delete;

    std::size_t Count() const { return m_contexts.size(); }

    // One creation call. Threads that already have a context keep it.
    class Scope {
    public:
        Scope(GlWorkerContexts& pool, const char* what);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        // False when the thread has no context and none could be bound (on the debug log).
        explicit operator bool() const { return m_ok; }

    private:
        GlWorkerContexts& m_pool;
        window::SharedGlContext* m_borrowed = nullptr;
        bool m_ok = true;
    };

private:
    std::mutex m_lock;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<window::SharedGlContext>> m_contexts;
    std::vector<window::SharedGlContext*> m_free;
};

} // namespace platform::gpu
