#pragma once
// The render-state cache's blend values that the clears reset. Render thread only.

#include <cstdint>

namespace Vyxlib {

// The blend override: when off, draws are opaque whatever the blend mode.
void SetBlendEnable(bool on);
bool GetBlendEnable();

} // namespace Vyxlib

void SetAlphaRef(float value);
float GetAlphaRef();
