#pragma once
// Texts the boot and title pages print at their parts' anchors: the anchor's place and scale handed
// over in the sync walk, the pages' open and close alpha, and one centred print on the render worker.

#include "Ui/UiBase.h"

#include <cstdint>

// Anchor `anchor` of layout part `layoutIndex` on screen (layout space), (-100, -100) and scale 1 when
// the part is not built or has no such joint. Main thread, in the sync walk.
struct UiAnchorPlace {
    float x = -100.0f;
    float y = -100.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};
UiAnchorPlace ProjectAnchorPlace(CUiBase& page, std::int32_t layoutIndex, std::int32_t anchor);
// The same for joint `joint` of cast part `castPart` (-1 for none: off screen), its axis lengths as scale.
UiAnchorPlace ProjectJointPlace(CUiBase& page, std::int32_t castPart, std::int32_t joint);

// The text alpha of a page in `state` whose part 0 is at animation frame `frame`: the opening track's
// progress while opening, the closing track's remainder while closing, 1 otherwise; within 0 to 1.
float NoticeTextAlpha(std::int32_t state, float frame, UiTrack open, UiTrack close);
// That alpha for the page's part 0 now (sync walk); 1 for a shown page without parts.
float PageTextAlpha(const CUiBase& page, std::int32_t state);

struct UiTextStyle {
    std::int32_t slot = 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f}; // red, green, blue, alpha
    bool hasSecond = false;                     // else the print block's default
    float second[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // the colour after the scale (edge)
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    std::int32_t alignH = 2; // centred
    std::int32_t alignV = 2;
};
// The highlight tracks of list entries: coming in (3) and going out (4). Each of layout parts
// first..last whose highlight has ended loops the highlighted (2) or the plain (1) track.
inline constexpr std::int32_t kUiTrackHighlightIn = 3;
inline constexpr std::int32_t kUiTrackHighlightOut = 4;
void SettleHighlightTracks(CUiBase& page, std::int32_t first, std::int32_t last);
// The highlight moves from layout part `from` to part `to`.
void MoveHighlight(CUiBase& page, std::int32_t from, std::int32_t to);

// Render worker: prints `text` at `place` with font slot `style.slot` (nothing for a null or empty
// text, an invisible colour or a font slot that is not ready).
void PrintAtAnchor(const char* text, const UiAnchorPlace& place, const UiTextStyle& style);
