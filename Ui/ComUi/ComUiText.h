#pragma once
// How the common widgets print: a print block from the font defaults, a position in layout space taken
// at the sync step (off screen without the joint), and a print with the current font.

#include "Source_Dx11/Graphic/Font/FontParam.h"

#include <cstdint>

class CUiBase;

// Where a text goes when its joint is missing.
inline constexpr float kOffScreenText = -100.0f;

struct ComUiTextPos {
    float x = kOffScreenText;
    float y = kOffScreenText;
};

// Main thread, in the sync walk: anchor `anchor` (0 to 2) of layout part `layoutIndex` projected to
// layout space; off screen when the part or its anchor joint is missing.
ComUiTextPos ProjectPartAnchor(CUiBase& widget, std::int32_t layoutIndex, std::int32_t anchor);

// The defaults with a colour, alignments and scale.
Vyxlib::CFontParam ComUiTextParam(float x, float y, const float color[4], std::int32_t alignH,
                                  std::int32_t alignV, float scale = 1.0f);

// Render worker: prints with the current font; nothing without one or at alpha 0 or less.
void ComUiPrint(const char* text, Vyxlib::CFontParam& param);
