#pragma once
// The virtual screen's pixels to clip space, for the fonts' 2-D quads.

#include "Source_Dx11/Graphic/ShaderParams.h"

namespace Vyxlib {

struct FontClipTransform {
    ScreenOffsets screen = GetScreenOffsets();
    float X(float x) const { return (x - screen.m_X) * screen.m_InvWidth * 2.0f - 1.0f; }
    float Y(float y) const { return -((y - screen.m_Y) * screen.m_InvHeight * 2.0f - 1.0f); }
};

} // namespace Vyxlib
