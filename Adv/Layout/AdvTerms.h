#pragma once
// Glossary terms found in a novel page or a talk message: their places in the laid-out text, their
// reading order, the glossary window a chosen term opens and the read marks.

#include <cstdint>

namespace Vyxlib {
class CFontUTF8;
class CRenderDevice;
} // namespace Vyxlib

struct AdvTermPos {
    const char* text = nullptr;
    float x = 0.0f, y = 0.0f;
    std::int32_t end = 0; // byte offset at which the term is fully revealed
    std::uint16_t id = 0;
};

// Where `search`, printed alone, covers its first match in `text` printed with `font` at (x, y), scale
// and alignment code (0 left, 1 right, 2 centre) as the plain prints lay it out (no spacing, not
// proportional). False when it is not there or without a font. Measures with the font: only where no
// print runs (the sync walk).
bool FindTermInText(Vyxlib::CFontUTF8* font, const char* text, const char* search, float x, float y, float scale,
                    std::int32_t align, float* outX, float* outY);
// order[rank] = index: a term ranks after every term above it (y smaller by more than 0.1) and after
// those on its own line left of it.
void RankTerms(const AdvTermPos* terms, std::int32_t count, std::uint32_t* order);
// The term's glossary text in the common message window; the term is marked read.
void ShowGlossaryTerm(std::uint16_t id);
bool IsGlossaryTermRead(std::uint16_t id);
// Render worker, with the font to print with current: an unread term in yellow, a read one in cyan,
// the selected one underlined.
void PrintGlossaryTerm(const char* text, float x, float y, float scale, bool read, bool selected,
                       const Vyxlib::CRenderDevice* device);
