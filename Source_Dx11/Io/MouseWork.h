#pragma once
// The mouse: a pointer for menus (cursor, clicks, drags, wheel) and, in gameplay mode, bound pad
// buttons and a right stick driven by its movement.

#include "Source_Dx11/Io/GamePad.h"

#include <array>
#include <cstdint>

namespace Vyxlib {

enum MouseButtonId : int { kMouseLeft, kMouseRight, kMouseMiddle, kMouseTrackedButtons };
enum MouseButtonState : int { kMouseIdle, kMousePressed, kMouseHeld, kMouseReleased };
enum DragDirection : int {
    kDragNone,
    kDragUp,
    kDragDown,
    kDragLeft,
    kDragRight,
    kDragUpLeft,
    kDragUpRight,
    kDragDownLeft,
    kDragDownRight,
    kDragEnded, // for one frame after a drag
};
enum MouseWheel : int { kWheelNone = 0, kWheelUp = 4, kWheelDown = 5 };

// Non-client messages, each with its suppression slot.
enum NonClientMouseMessage : int {
    kNcLeftDoubleClick,
    kNcLeftDown,
    kNcLeftUp,
    kNcRightDoubleClick,
    kNcRightDown,
    kNcRightUp,
    kNcMiddleDoubleClick,
    kNcMiddleDown,
    kNcMiddleUp,
    kNcMove,
    kNcMessageCount,
};

constexpr int kDragThreshold = 5;
constexpr int kWheelHistoryLength = 30;
constexpr int kMouseBindingCount = 4; // left, right, middle, wheel

struct MouseButtonRecord {
    std::int32_t motionX = 0;
    std::int32_t motionY = 0;
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
    std::int32_t pressX = 0;
    std::int32_t pressY = 0;
};

struct MouseDrag {
    int dir = kDragNone;
    bool dragging = false;
    std::int32_t up = 0;
    std::int32_t down = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;
};

struct MouseWork {
    std::int32_t motionX = 0;
    std::int32_t motionY = 0;
    std::int32_t motionWheel = 0;
    std::array<std::uint8_t, 8> buttons{};
    std::int32_t frameCursorX = 0;
    std::int32_t frameCursorY = 0;
    std::array<int, kMouseTrackedButtons> state{};
    std::array<int, kMouseTrackedButtons> frames{};
    std::array<int, kMouseTrackedButtons> lastFrames{};
    std::array<MouseButtonRecord, 2> records{}; // left, right
    std::int32_t lastMotionX = 0;
    std::int32_t lastMotionY = 0;
    std::array<MouseDrag, 2> drags{}; // left, right
    MouseDrag move;                   // free movement
    int wheel = kWheelNone;
    std::array<std::int32_t, kWheelHistoryLength> wheelHistory{}; // oldest first
    std::int32_t pointerDisableTimer = 0;
    std::array<int, kMouseBindingCount> bindings{};
    bool gameplayMouse = false;
    bool mouseStickDisabled = false;
    bool mouseMoved = false;
    std::uint32_t word = 0;
    std::uint8_t stickX = kStickCentre;
    std::uint8_t stickY = kStickCentre;
};

// The 16:9 drawing area inside the window (client pixels) and its margins.
struct MouseDrawArea {
    int width = 1920;
    int height = 1080;
    int marginX = 0;
    int marginY = 0;
};

// The update side's mouse state. The suppression counters and the pointer's disable flag live apart:
// the window procedure writes them on the main thread.
const MouseWork& GetMouseWork();

bool InitMouse();
void ExitMouse();
// Step 3 of the per-frame update.
void UpdateMouse();
// Window-procedure entries (main thread). The re-acquire on activation is done by the next update.
void OnMouseActivate(int activation);
void OnNonClientMouseMessage(int message);
// Clears buttons, wheel and movement (while the platform overlay covers the game).
void ClearMouseFrameState();

void DisablePointerFor(int frames);
void SetPointerDisabled(bool disabled);
bool IsPointerDisabled();
int GetPointerDisableTimer();

// Index 0 to 3; a binding is a BindingEntry 0 to 15, anything else binds nothing.
int GetMouseBinding(int index);
void SetMouseBinding(int index, int entry);
void ResetMouseBindings();

void SetGameplayMouse(bool on);
bool GetGameplayMouse();
void SetMouseStickDisabled(bool disabled);
bool GetMouseStickDisabled();
std::uint32_t GetMouseWord();
StickBytes GetMouseStickBytes();

// Queries: 0 or false while the pointer is disabled, and for a button while its suppression runs.
int GetMouseButtonState(int button);
int GetMouseDragDirection(int button);
int GetMouseDragMagnitude(int button, int direction);
int GetMouseMoveDirection();
int GetMouseMoveMagnitude(int direction);
bool IsMouseButtonDown(int button);
bool IsMouseJustPressed(int button);
bool IsMouseHeldLongerThan(int button, int frames);
bool IsMouseLeftClicked();
bool IsMouseRightClicked();
bool IsMouseMiddleClicked();
bool IsMouseMovingX();
int GetMouseWheel();
bool WheelActiveInLast(int frames);
// Null unless the button (left or right) is active.
const MouseButtonRecord* GetMouseButtonRecord(int button);

int GetMouseCursorX();
int GetMouseCursorY();
float GetMouseCursorXf();
float GetMouseCursorYf();
bool HasCursorMoved();
bool IsMouseActive();
float GetMouseVirtualX(const MouseDrawArea& area);
float GetMouseVirtualY(const MouseDrawArea& area);
// The cursor movement since the last update, in virtual-screen units.
float GetMouseVirtualMoveX(const MouseDrawArea& area);
float GetMouseVirtualMoveY(const MouseDrawArea& area);
// The cursor as a point of a 960 x 544 touch panel, normalised to the window or to its 16:9 drawing
// area (letterboxed below an aspect of 1.7277778, pillarboxed above 1.8277777); clamped to the panel.
struct TouchPoint {
    float x = 0.0f;
    float y = 0.0f;
};
TouchPoint GetMouseTouchInWindow(int windowWidth, int windowHeight);
TouchPoint GetMouseTouchInDrawArea(int windowWidth, int windowHeight);
// The mouse-move hook of the window procedure (main thread).
void SetLiveCursor(int x, int y);

} // namespace Vyxlib
