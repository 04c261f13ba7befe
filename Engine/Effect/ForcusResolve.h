#pragma once
// The blurred copy of the screen behind menus and result screens: one process-wide capture target
// made by the top controller, drawn by the screens from their draw passes with the blur record.

#include "Source_Dx11/Graphic/Resolve.h"

#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
}

// Focus blur record: 1.0 is none. While `easing` is 1 the level eases down to the target, else back to
// 1.0, by 1/frames per sync step. `owner` says which screen (or which point of a screen's draw) shows
// the blur: each draws it only while the tag holds its own value.
struct FocusLevel {
    float level = 1.0f;
    float target = 0.0f;
    std::uint8_t easing = 0;
    std::uint32_t frames = 0;
    std::int32_t owner = 0;
};

class ForcusResolve {
public:
    // Main thread, from the top controller. Once; false (logged) when the target's memory or the
    // target itself is refused, and the draws then draw nothing.
    static bool Initialize();
    static void Exit();
    static bool IsInitialized();

    // Main thread, in the common task's sync: the draw side takes the record.
    static void SyncBlur(const FocusLevel& focus);
    // Render worker: the record as the last sync walk handed it over.
    static const FocusLevel& GetDrawBlur();

    // Render worker. Only while the level is below 1.0: the current target blurred in place.
    static void DrawBlur(const FocusLevel& focus, Vyxlib::CRenderDevice* device);
    // Render worker: the post chain's depth-of-field-only pass at the level.
    static void DrawBlurUi(const FocusLevel& focus, Vyxlib::CRenderDevice* device);
};
