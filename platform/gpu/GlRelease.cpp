/*
 * Deletes OpenGL objects on a thread whose context may do so and queues the rest. ReleaseGlObject
 * either deletes at once or adds to g_pending; ReleasePendingGlObjects later empties that queue on
 * the thread where the context given to SetDrawingContext is current.
 */
#include "platform/gpu/GlRelease.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace platform::gpu {
namespace {

std::mutex g_pendingLock;
std::vector<std::pair<GlObject, std::uint32_t>> g_pending;
// Changed only under g_pendingLock but read without it, so a call that finds nothing queued takes
// no lock.
std::atomic<bool> g_anyPending{false};
std::atomic<void*> g_drawingContext{nullptr};

bool SharedAcrossContexts(GlObject kind) {
    return kind != GlObject::kVertexArray && kind != GlObject::kFramebuffer;
}

void ReleaseNow(GlObject kind, GLuint name) {
    switch (kind) {
    case GlObject::kBuffer:
        glDeleteBuffers(1, &name);
        break;
    case GlObject::kTexture:
        glDeleteTextures(1, &name);
        break;
    case GlObject::kSampler:
        glDeleteSamplers(1, &name);
        break;
    case GlObject::kVertexArray:
        glDeleteVertexArrays(1, &name);
        break;
    case GlObject::kShader:
        glDeleteShader(name);
        break;
    case GlObject::kFramebuffer:
        glDeleteFramebuffers(1, &name);
        break;
    }
}

} // namespace

void SetDrawingContext(void* context) {
    g_drawingContext.store(context);
}

bool HoldsDrawingContext() {
    void* current = SDL_GL_GetCurrentContext();
    // Without the null test, a thread with no context would match a drawing context that is not
    // set.
    return current != nullptr && current == g_drawingContext.load();
}

void ReleaseGlObject(GlObject kind, std::uint32_t name) {
    if (name == 0) {
        return;
    }
    void* current = SDL_GL_GetCurrentContext();
    // Vertex array and framebuffer names are per context: deleted elsewhere, the same number could
    // hit another object.
    if (current != nullptr && (current == g_drawingContext.load() || SharedAcrossContexts(kind))) {
        ReleaseNow(kind, name);
        return;
    }
    const std::lock_guard<std::mutex> lock(g_pendingLock);
    g_pending.emplace_back(kind, name);
    g_anyPending.store(true);
}

void ReleasePendingGlObjects() {
    if (!g_anyPending.load() || !HoldsDrawingContext()) {
        return;
    }
    std::vector<std::pair<GlObject, std::uint32_t>> pending;
    {
        const std::lock_guard<std::mutex> lock(g_pendingLock);
        // The swap empties the queue in one step, so the driver calls below run unlocked while
        // other threads keep queueing.
        pending.swap(g_pending);
        g_anyPending.store(false);
    }
    for (const auto& [kind, name] : pending) {
        ReleaseNow(kind, name);
    }
}

} // namespace platform::gpu
