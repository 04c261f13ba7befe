#pragma once
// The pointer layer of the running program: the hit areas of the resident file 14574 and the frame's
// pointer state. The common task drives it: Init takes the areas in, the update maps the mouse and
// marks the current screen's areas, the sync hands the window size over.

#include "Ui/PointerHitArea.h"

#include <array>
#include <cstdint>

inline constexpr std::int32_t kPointerHitAreaFile = 14574;

struct PointerWork {
    float previousMouseX = 0.0f, previousMouseY = 0.0f;
    float mouseX = 0.0f, mouseY = 0.0f;
    std::int32_t loadStep = -1;           // the reload's step while pointer mode is off
    float cursorX = 0.0f, cursorY = 0.0f; // layout space, 0..1
    std::int32_t currentScreen = 0;       // written by the screens as they come up
    bool leftHeld = false;
    PointerFrame frame; // pointer mode, this frame's press, moved flag, hit flags
};

// The cursor kinds: 0 and 2 the arrow, 1 the hand.
inline constexpr std::int32_t kPointerCursorKinds = 3;
inline constexpr std::int32_t kPointerCursorHand = 1;

// Update worker (and the common task's Init before the first frame).
PointerWork& GetPointerWork();
const CPointerAreas& GetPointerAreas();
// Clears the state, pointer mode on, screen 0, and takes the areas in.
void InitMousePointer();
// The resident file's areas; a file that is not resident yet leaves no areas (quietly; the update
// takes them in once the boot has loaded it), a refused one logs why.
void LoadPointerHitArea();
// Update worker, while pointer mode is off: one step of the reload of the areas (release, request,
// wait, take in, pointer mode on).
void StepPointerLoad();
// Update worker, once a frame: the mapping, the current screen's hit flags, the left button, the repeat
// cursor. With pointer mode off it runs the reload instead.
void UpdateMousePointer();
// Main thread, in the sync walk (the workers wait): the window sizes the next update maps with, the
// three cursors made once, and the hand when this frame's update asked for it (the frame's pre-step
// shows it and falls back to the arrow).
void SetMouseCursor();

// Queries of the update worker.
bool IsPointerOver(std::int32_t area);
// Over the area (asks for the hand) and the left button's press of this frame.
bool IsPointerClicked(std::int32_t area);
bool IsPointerPressed(std::int32_t area, bool repeat);
bool IsPointerPressedEvery(std::int32_t area, std::int32_t interval, bool repeat);
// The list queries on the frame's state; the sound plays through the sound layer.
bool HitTestPointerList(std::int32_t& cursor, std::int32_t first, std::int32_t count, std::int32_t sound);
bool HitTestPointerListEx(std::int32_t& cursor, const std::int32_t* areas, std::int32_t count,
                          std::int32_t sound);
// List versions of the press queries; the pressed-every one is ignored while a pad is in use.
bool HitTestPointerListPressed(std::int32_t& cursor, std::int32_t first, std::int32_t count, bool repeat,
                               std::array<float, 2>* inside);
bool HitTestPointerListPressedEvery(std::int32_t& cursor, std::int32_t first, std::int32_t count,
                                    std::int32_t interval, bool repeat);
// 0 over, 1 clicked, 2 pressed with repeat, 3 pressed.
bool GetPointerQuery(std::int32_t area, std::int32_t query);

// The current screen's area (null outside its range), the range table's rows, the screen of an area.
const PointerHitArea* GetPointerHitArea(std::int32_t area);
PointerScreenRange GetScreenAreaRange(std::int32_t screen);
std::int32_t GetScreenFirstArea(std::int32_t screen);
std::int32_t GetScreenLastArea(std::int32_t screen);
std::int32_t FindScreenOfArea(std::int32_t area);
bool IsPointerOverInScreen(std::int32_t index);
// Debug: re-tests the screen's areas, printing "Hit %d" for each.
void SetPointerScreen(std::int32_t screen);
// Moves an area so that corner 0 lies at the layout-space point (pixels).
void MoveHitAreaTo(std::int32_t area, float x, float y);
void OffsetHitArea(std::int32_t area, float pixelsX, float pixelsY);
// Corner 3 minus corner 0, in pixels; false for an absent area.
bool GetHitAreaSize(std::int32_t area, float* width, float* height);
// The offset by which the current screen's areas are moved (layout-normalised).
void SetPointerAreaOffset(float x, float y);

// For a widget that shows its own screen's areas while it is open: Enter makes `screen` current and
// remembers the screen before (unless `screen` already was current, so a second open keeps the first
// one); Leave gives the remembered screen back. A window opened over the widget does the same, so the
// screens come back in the order they were left.
class CPointerScreenSwitch {
public:
    void Enter(std::int32_t screen);
    void Leave();

private:
    std::int32_t m_previous = -1;
};
