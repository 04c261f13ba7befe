/*
 * Packs its arguments into a style, leaving horizontal alignment at the style's default, and
 * prints through PrintAtAnchor.
 */
#include "Menu/Ui/MenuText.h"

#include "Menu/Ui/UiText.h"

#include <algorithm>

void PrintMenuText(std::int32_t slot, const char* text, float x, float y, const float colour[4],
                   std::int32_t alignV) {
    UiTextStyle style;
    style.slot = slot;
    std::copy(colour, colour + 4, style.colour);
    style.alignV = alignV;
    PrintAtAnchor(text, {x, y, 1.0f, 1.0f}, style);
}
