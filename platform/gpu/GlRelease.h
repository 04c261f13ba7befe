#pragma once
// Internal: releasing driver objects from whichever thread lets go of them last. A thread without
// the drawing context (the main thread while the render worker holds it, or the reverse, or any
// other thread) queues the release; the next thread with the drawing context carries it out.
// Shared objects (buffers, textures, samplers, shaders) may also go at once on a worker context of
// the share group; vertex arrays and framebuffers belong to the drawing context alone.

#include <cstdint>

namespace platform::gpu {

enum class GlObject : std::uint8_t { kBuffer, kTexture, kSampler, kVertexArray, kShader, kFramebuffer };

// The device's own context (null: none); set on the thread that has it.
void SetDrawingContext(void* context);
// True on the thread the live device's own context is current on (never on one that borrows a worker
// context for a creation call).
bool HoldsDrawingContext();

void ReleaseGlObject(GlObject kind, std::uint32_t name);
// Carries out queued releases when the caller has the drawing context.
void ReleasePendingGlObjects();

} // namespace platform::gpu
