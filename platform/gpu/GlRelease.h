#pragma once
// Internal: releasing driver objects from whichever thread lets go of them last. A thread without
// the context (the main thread while the render worker holds it, or the reverse) queues the
// release; the next thread with the context carries it out.

#include <cstdint>

namespace platform::gpu {

enum class GlObject : std::uint8_t { kBuffer, kTexture, kSampler, kVertexArray, kShader, kFramebuffer };

void ReleaseGlObject(GlObject kind, std::uint32_t name);
// Carries out queued releases; the caller has the context.
void ReleasePendingGlObjects();

} // namespace platform::gpu
