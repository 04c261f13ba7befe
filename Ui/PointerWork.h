#pragma once
// The pointer layer of the running program: the hit areas of the resident file 14574 and the frame's
// pointer state. The common task drives it: Init takes the areas in, the update maps the mouse and
// marks the current screen's areas, the sync hands the window size over.

#include "Ui/PointerHitArea.h"

#include <cstdint>

inline constexpr std::int32_t kPointerHitAreaFile = 14574;

struct PointerWork {
    float previousMouseX = 0.0f, previousMouseY = 0.0f;
    float mouseX = 0.0f, mouseY = 0.0f;
    std::int32_t loadStep = -1;
    float cursorX = 0.0f, cursorY = 0.0f; // layout space, 0..1
    std::int32_t currentScreen = 0;       // written by the screens as they come up
    bool leftHeld = false;
    PointerFrame frame; // pointer mode, this frame's press, moved flag, hit flags
};

// Update worker (and the common task's Init before the first frame).
PointerWork& GetPointerWork();
const CPointerAreas& GetPointerAreas();
// Clears the state, pointer mode on, screen 0, and takes the areas in.
void InitMousePointer();
// The resident file's areas; a file that is not resident yet leaves no areas (quietly; the update
// takes them in once the boot has loaded it), a refused one logs why.
void LoadPointerHitArea();
// Update worker, once a frame: the mapping, the current screen's hit flags, the left button.
void UpdateMousePointer();
// Main thread, in the sync walk: the window sizes the next update maps with.
void SetMouseCursor();

bool IsPointerOver(std::int32_t area);
