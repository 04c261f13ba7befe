/*
 * Keeps a pool of shared contexts that threads without one borrow through a Scope. The constructor
 * fills the pool; a Scope takes a context from m_free, waiting if none is there, and its
 * destructor returns it and wakes one waiter.
 */
#include "platform/gpu/GlWorkerContexts.h"

#include "platform/gpu/GlTransfer.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform::gpu {

GlWorkerContexts::GlWorkerContexts(window::Window& window, int count) {
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<window::SharedGlContext> context = window.CreateSharedContext();
        if (context == nullptr || !context->MakeCurrent()) {
            os::DebugPrint("GlWorkerContexts: %d of %d worker contexts made\n", i, count);
            break;
        }
        // Pixel-store state belongs to each context, so it is set here once per context.
        SetTransferDefaults();
        // A context can be current on only one thread, so it is unbound before others may borrow
        // it.
        context->MakeCurrent(false);
        m_free.push_back(context.get());
        m_contexts.push_back(std::move(context));
        // The next shared context is made from the window's.
        window.MakeCurrent();
    }
    window.MakeCurrent();
}

GlWorkerContexts::~GlWorkerContexts() = default;

GlWorkerContexts::Scope::Scope(GlWorkerContexts& pool, const char* what) : m_pool(pool) {
    if (SDL_GL_GetCurrentContext() != nullptr) {
        return;
    }
    std::unique_lock<std::mutex> lock(pool.m_lock);
    // With no contexts at all the wait below would never end.
    if (pool.m_contexts.empty()) {
        os::DebugPrint("%s: no OpenGL context on this thread, and no worker context to bind\n", what);
        m_ok = false;
        return;
    }
    pool.m_returned.wait(lock, [&pool] { return !pool.m_free.empty(); });
    m_borrowed = pool.m_free.back();
    pool.m_free.pop_back();
    lock.unlock();
    if (!m_borrowed->MakeCurrent()) {
        os::DebugPrint("%s: the worker context cannot be made current\n", what);
        // The destructor still returns this context to the pool, but skips glFinish and the
        // unbinding.
        m_ok = false;
    }
}

GlWorkerContexts::Scope::~Scope() {
    if (m_borrowed == nullptr) {
        return;
    }
    if (m_ok) {
        glFinish();
        // Must precede the push into m_free, or another thread could take a context still bound
        // here.
        m_borrowed->MakeCurrent(false);
    }
    {
        const std::lock_guard<std::mutex> lock(m_pool.m_lock);
        m_pool.m_free.push_back(m_borrowed);
    }
    m_pool.m_returned.notify_one();
}

} // namespace platform::gpu
