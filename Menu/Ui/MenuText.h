#pragma once
// One line of a menu page's text, printed on the render worker: centred horizontally at scale 1.

#include <cstdint>

// Font slot `slot`, colour r, g, b, a; alignV 0 top, 1 bottom, 2 centre. Nothing for a missing or empty
// text, a slot that is not ready to draw, or a clear colour.
void PrintMenuText(std::int32_t slot, const char* text, float x, float y, const float colour[4],
                   std::int32_t alignV);
