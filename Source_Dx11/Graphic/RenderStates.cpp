#include "Source_Dx11/Graphic/RenderStates.h"

namespace {

// Module-level, without a lock: written and applied by the render worker only.
std::uint32_t blendOverride = 0;
float alphaRef = 0.0f;

} // namespace

namespace Vyxlib {

void SetBlendEnable(bool on) {
    blendOverride = on ? 1 : 0;
}

bool GetBlendEnable() {
    return blendOverride != 0;
}

} // namespace Vyxlib

void SetAlphaRef(float value) {
    alphaRef = value;
}

float GetAlphaRef() {
    return alphaRef;
}
