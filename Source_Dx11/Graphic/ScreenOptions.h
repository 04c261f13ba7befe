#pragma once
// The renderer's share of the player's screen settings besides the sampler quality: the shader quality
// word, the post-effect switch and vertical sync. The game sets them on the update worker; the sync walk
// hands them to the draw side and to the present, so a frame being drawn keeps what it was handed.

#include <cstdint>

namespace Vyxlib {

// Update worker (or the main thread while the workers are idle).
void SetShaderQuality(std::uint32_t level);
void SetPostEffectSwitch(bool on);
void SetVsyncRequest(bool on);

// Sync walk (main thread, workers idle), after the render settings' own hand-over: the draw side takes
// the quality word; with the post-effect switch off the draw's copy of the render settings runs no pass
// of the chain; the swap chain presents with vertical sync as asked (as it stands until a request).
void SyncScreenOptions();

// Render worker: the draw side.
std::uint32_t GetShaderQuality();
bool IsPostEffectSwitchOn();

// Engine start: the quality word 1, post effects on, no vertical-sync request.
void ResetScreenOptions();

} // namespace Vyxlib
