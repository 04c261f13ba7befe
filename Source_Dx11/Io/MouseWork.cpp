/*
 * Turns mouse reads and window messages into click, drag, wheel and cursor state, a pad word and
 * right stick bytes. UpdateMouse copies the live cursor, reads the device, steps the button and
 * drag states, builds word and stick, and finally ages the wheel history and the timers. The
 * window side writes atomics (live cursor, suppress counters, activation flag) that the next
 * update picks up; most other state sits in g_mouse without a lock. Button queries read what the
 * last update left and answer empty while the pointer is disabled or a non-client message blocks
 * the button.
 */
#include "Source_Dx11/Io/MouseWork.h"

#include "Source_Dx11/Io/InputDevices.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace Vyxlib {

using platform::input::AcquireResult;
using platform::input::Device;
using platform::input::MouseState;
using platform::input::ReadResult;

namespace {

// The first three are indexed by button number; index 3 is the wheel.
constexpr std::array<int, kMouseBindingCount> kDefaultMouseBindings = {kBindR2, kBindTriangle, kBindSquare,
                                                                       kBindL1};
// UpdateButton stores the count before its increment, so a press of n frames leaves n - 1 in
// lastFrames: 15 frames still make a click, 16 do not.
constexpr int kClickFrames = 15;
constexpr int kHeldFrames = 5;
// Movement beyond the threshold starts just outside the stick's dead zone (112 to 144) and reaches a full
// deflection at 128 units per frame.
constexpr int kMouseStickDeadZone = 16;

MouseWork g_mouse;
bool g_present = false;

// Written by the window procedure on the main thread: both coordinates in one word, so a read never mixes
// two moves.
std::atomic<std::uint64_t> g_liveCursor{0};
std::atomic<int> g_cursorMoved{0};
std::array<std::atomic<int>, kNcMessageCount> g_ncSuppress{};
std::atomic<bool> g_pointerDisabled{false};
std::atomic<bool> g_activationPending{false};

// Both halves pass through uint32 because a negative y would otherwise be sign-extended over x:
// (1, -1) becomes 0x00000001FFFFFFFF.
std::uint64_t Pack(int x, int y) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 | static_cast<std::uint32_t>(y);
}
int LiveX() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(g_liveCursor.load() >> 32));
}
int LiveY() {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(g_liveCursor.load()));
}

bool ValidButton(int button) {
    return button >= 0 && button < kMouseTrackedButtons;
}

bool Suppressed(int button) {
    const auto& slots = g_ncSuppress;
    switch (button) {
    case kMouseLeft:
        return slots[kNcLeftDoubleClick] > 0 || slots[kNcLeftDown] > 0;
    case kMouseRight:
        return slots[kNcRightDoubleClick] > 0 || slots[kNcRightDown] > 0;
    case kMouseMiddle:
        return slots[kNcMiddleDoubleClick] > 0 || slots[kNcMiddleDown] > 0;
    default:
        return true;
    }
}

bool ButtonQueryOpen(int button) {
    return ValidButton(button) && !g_pointerDisabled && !Suppressed(button);
}

bool RawDown(int button) {
    return (g_mouse.buttons[static_cast<std::size_t>(button)] & 0x80) != 0;
}

void ResetButtons() {
    g_mouse.state = {};
    g_mouse.frames = {};
    g_mouse.lastFrames = {};
    for (MouseButtonRecord& record : g_mouse.records) {
        record.pressX = record.pressY = 0;
    }
}

void ResetMotionState() {
    ResetButtons();
    g_mouse.drags = {};
    g_mouse.move = {};
    g_mouse.wheel = kWheelNone;
    g_cursorMoved = 0;
}

// Direction and magnitudes of one frame's motion with the drag threshold on each axis.
void Measure(MouseDrag& drag, std::int32_t x, std::int32_t y) {
    // Negative y is up. A motion exactly at the threshold counts as none, and of two opposite
    // magnitudes at most one is non-zero.
    const bool up = y < -kDragThreshold;
    const bool down = y > kDragThreshold;
    const bool left = x < -kDragThreshold;
    const bool right = x > kDragThreshold;
    drag.up = up ? -y : 0;
    drag.down = down ? y : 0;
    drag.left = left ? -x : 0;
    drag.right = right ? x : 0;
    if (up) {
        drag.dir = left ? kDragUpLeft : right ? kDragUpRight : kDragUp;
    } else if (down) {
        drag.dir = left ? kDragDownLeft : right ? kDragDownRight : kDragDown;
    } else {
        drag.dir = left ? kDragLeft : right ? kDragRight : kDragNone;
    }
}

// Needs this frame's button state, so it runs after UpdateButton. Once a held button has moved
// past the threshold, dragging stays true through resting frames, where dir is none. Letting go
// then gives kDragEnded for one update, since dragging is cleared on the same pass.
void UpdateDrag(MouseDrag& drag, int state) {
    if (state == kMouseHeld) {
        Measure(drag, g_mouse.motionX, g_mouse.motionY);
        if (drag.dir != kDragNone) {
            drag.dragging = true;
        }
        return;
    }
    drag.dir = drag.dragging ? kDragEnded : kDragNone;
    drag.dragging = false;
    drag.up = drag.down = drag.left = drag.right = 0;
}

// Steps one button through idle, pressed, held and released. Three frames down count as pressed
// throughout; the next update gives released with lastFrames 2, which Clicked accepts, and the one
// after that idle. The press position stays through the released update so that a click can still
// read it.
void UpdateButton(int button) {
    const std::size_t b = static_cast<std::size_t>(button);
    if (RawDown(button)) {
        g_mouse.lastFrames[b] = g_mouse.frames[b];
        ++g_mouse.frames[b];
        // A press in the frame right after a release is a new press, so that a double click is two clicks.
        if (g_mouse.state[b] == kMouseIdle || g_mouse.state[b] == kMouseReleased) {
            g_mouse.state[b] = kMousePressed;
            if (b < g_mouse.records.size()) {
                g_mouse.records[b].pressX = g_mouse.frameCursorX;
                g_mouse.records[b].pressY = g_mouse.frameCursorY;
            }
        } else if (g_mouse.frames[b] >= kHeldFrames) {
            g_mouse.state[b] = kMouseHeld;
        }
        return;
    }
    if (g_mouse.state[b] == kMousePressed || g_mouse.state[b] == kMouseHeld) {
        g_mouse.state[b] = kMouseReleased;
    } else {
        g_mouse.state[b] = kMouseIdle;
        if (b < g_mouse.records.size()) {
            g_mouse.records[b].pressX = g_mouse.records[b].pressY = 0;
        }
    }
    g_mouse.frames[b] = 0;
}

// Released lasts one update, so a click is reported once. With dragEndCounts true, the end of a
// drag cancels the click. The middle button passes false, as UpdateMouse measures no drag for it,
// and the || then skips the drags lookup.
bool Clicked(int button, bool dragEndCounts) {
    const std::size_t b = static_cast<std::size_t>(button);
    return g_mouse.state[b] == kMouseReleased && g_mouse.lastFrames[b] < kClickFrames &&
           (!dragEndCounts || g_mouse.drags[b].dir != kDragEnded);
}

bool WheelHistoryActive(int frames) {
    const int n = std::clamp(frames, 0, kWheelHistoryLength);
    return std::any_of(g_mouse.wheelHistory.end() - n, g_mouse.wheelHistory.end(),
                       [](std::int32_t value) { return value != 0; });
}

// Outside gameplay a right click gives circle for one update, and the wheel gives up or down. In
// gameplay the raw button is used, so a binding stays down as long as the button does.
void MouseButtons() {
    if (g_pointerDisabled) {
        return;
    }
    if (!g_mouse.gameplayMouse) {
        if (Clicked(kMouseRight, true) && !Suppressed(kMouseRight)) {
            g_mouse.word |= kPadCircle;
        }
        if (g_mouse.wheel == kWheelUp) {
            g_mouse.word |= kPadUp;
        } else if (g_mouse.wheel == kWheelDown) {
            g_mouse.word |= kPadDown;
        }
        return;
    }
    for (int button = 0; button < kMouseTrackedButtons; ++button) {
        if (RawDown(button) && !Suppressed(button)) {
            g_mouse.word |= BindingEntryBit(g_mouse.bindings[static_cast<std::size_t>(button)]);
        }
    }
    const std::uint32_t wheelBit = BindingEntryBit(g_mouse.bindings[3]);
    // UpdateMouse appends to the history after this call, so the five entries are earlier updates
    // and a first wheel step can act from the next one on. GetPadHeld is compared as a whole: with
    // a second bit held this test fails.
    if (wheelBit != 0 && WheelHistoryActive(5) &&
        (GetPadHeld() == wheelBit || std::abs(g_mouse.motionWheel) >= 240)) {
        g_mouse.word |= wheelBit;
    }
}

// The stick byte of a movement: an offset from the centre toward the movement that grows with its speed.
std::uint8_t StickOffset(std::int32_t magnitude, bool negative) {
    // Magnitudes arrive above the threshold, so the smallest offset is 17 (byte 111 or 145). An
    // offset of 128 gives 0 on the negative side; the positive side is cut to 255, as 256 would
    // wrap to 0.
    const int offset = std::min(kMouseStickDeadZone + magnitude - kDragThreshold, 128);
    return static_cast<std::uint8_t>(negative ? 128 - offset : std::min(128 + offset, 255));
}

void MouseStick() {
    if (g_mouse.mouseStickDisabled || !g_mouse.gameplayMouse || g_pointerDisabled ||
        g_ncSuppress[kNcMove] > 0) {
        return;
    }
    const MouseDrag& move = g_mouse.move;
    switch (move.dir) {
    case kDragUp:
    case kDragUpLeft:
    case kDragUpRight:
        g_mouse.stickY = StickOffset(move.up, true);
        break;
    case kDragDown:
    case kDragDownLeft:
    case kDragDownRight:
        g_mouse.stickY = StickOffset(move.down, false);
        break;
    default:
        break;
    }
    switch (move.dir) {
    case kDragLeft:
    case kDragUpLeft:
    case kDragDownLeft:
        g_mouse.stickX = StickOffset(move.left, true);
        break;
    case kDragRight:
    case kDragUpRight:
    case kDragDownRight:
        g_mouse.stickX = StickOffset(move.right, false);
        break;
    default:
        break;
    }
}

float VirtualScale(int virtualSize, int size, int margin) {
    // The margin counts on both sides: 1920 over 960 gives 2.0, with a margin of 20 it is 1960 /
    // 1000 = 1.96. An empty area gives 0 instead of a division by zero.
    const int denominator = size + 2 * margin;
    return denominator > 0 ? static_cast<float>(virtualSize + 2 * margin) / static_cast<float>(denominator)
                           : 0.0f;
}

} // namespace

const MouseWork& GetMouseWork() {
    return g_mouse;
}

// Call it after SetInputSource. State and atomics are reset even when no mouse opens, so the
// queries then answer from cleared state; the cursor reads (0, 0) until SetLiveCursor and the next
// update.
bool InitMouse() {
    g_mouse = MouseWork{};
    g_present = false;
    platform::input::Source* source = GetInputSource();
    if (source != nullptr && source->OpenMouse()) {
        g_present = true;
        source->Acquire(Device::kMouse);
    }
    g_mouse.records = {};
    g_mouse.bindings = kDefaultMouseBindings;
    g_pointerDisabled = false;
    g_activationPending = false;
    for (std::atomic<int>& slot : g_ncSuppress) {
        slot = 0;
    }
    g_liveCursor = 0;
    g_cursorMoved = 0;
    return g_present;
}

void ExitMouse() {
    if (g_present) {
        if (platform::input::Source* source = GetInputSource()) {
            source->Release(Device::kMouse);
        }
        g_present = false;
    }
}

void UpdateMouse() {
    // The window was activated: acquire again; anything but a plain success drops the buttons.
    if (g_activationPending.exchange(false)) {
        platform::input::Source* source = GetInputSource();
        if (!g_present || source == nullptr || source->Acquire(Device::kMouse) != AcquireResult::kOk) {
            ResetButtons();
        }
    }
    // Frozen until the next update so that press positions and cursor getters agree within a
    // frame. It comes before UpdateButton, which stores it as the press position.
    g_mouse.frameCursorX = LiveX();
    g_mouse.frameCursorY = LiveY();
    g_mouse.word = 0;
    g_mouse.stickX = g_mouse.stickY = kStickCentre;

    platform::input::Source* source = GetInputSource();
    MouseState state;
    const ReadResult result = g_present && source != nullptr ? source->ReadMouse(state) : ReadResult::kFailed;
    if (result == ReadResult::kOk) {
        g_mouse.motionX = state.x;
        g_mouse.motionY = state.y;
        g_mouse.motionWheel = state.wheel;
        g_mouse.buttons = state.buttons;
        for (MouseButtonRecord& record : g_mouse.records) {
            record.motionX = state.x;
            record.motionY = state.y;
            record.cursorX = g_mouse.frameCursorX;
            record.cursorY = g_mouse.frameCursorY;
        }
        g_mouse.mouseMoved = state.x != g_mouse.lastMotionX || state.y != g_mouse.lastMotionY;
        g_mouse.lastMotionX = state.x;
        g_mouse.lastMotionY = state.y;
        for (int button = 0; button < kMouseTrackedButtons; ++button) {
            UpdateButton(button);
        }
        g_mouse.wheel = state.wheel > 0 ? kWheelUp : state.wheel < 0 ? kWheelDown : kWheelNone;
        UpdateDrag(g_mouse.drags[0], g_mouse.state[kMouseLeft]);
        UpdateDrag(g_mouse.drags[1], g_mouse.state[kMouseRight]);
        Measure(g_mouse.move, state.x, state.y);
    } else {
        if (g_present) {
            ReacquireDevice(Device::kMouse);
        }
        g_mouse.motionX = g_mouse.motionY = g_mouse.motionWheel = 0;
        g_mouse.buttons = {};
        // Buttons drop without passing through released, so losing the device does not produce a
        // click.
        ResetMotionState();
    }

    MouseButtons();
    MouseStick();

    std::rotate(g_mouse.wheelHistory.begin(), g_mouse.wheelHistory.begin() + 1, g_mouse.wheelHistory.end());
    g_mouse.wheelHistory.back() = g_pointerDisabled ? 0 : g_mouse.wheel;

    // With the timer at 0 nothing happens here, so a disable made by SetPointerDisabled lasts
    // until it is lifted, while DisablePointerFor(2) ends in the second update, after that
    // update's word and stick were built.
    if (g_mouse.pointerDisableTimer > 0 && --g_mouse.pointerDisableTimer == 0) {
        g_pointerDisabled = false;
    }
    for (std::atomic<int>& slot : g_ncSuppress) {
        int value = slot.load();
        // The window procedure may store a fresh 3 between load and decrement. The exchange then
        // fails and reloads value, where a plain store would overwrite the 3 with the older count.
        // The test above 0 keeps the counter from going negative.
        while (value > 0 && !slot.compare_exchange_weak(value, value - 1)) {
        }
    }
    g_cursorMoved = 0;
}

void OnMouseActivate(int activation) {
    if (activation == 1 || activation == 2) {
        g_activationPending = true;
    }
}

void OnNonClientMouseMessage(int message) {
    if (message >= 0 && message < kNcMessageCount) {
        // Set to 3 before an update, the slot blocks that update and the two after it, as the
        // count drops at the end of each. A repeated message starts the count afresh.
        g_ncSuppress[static_cast<std::size_t>(message)] = 3;
    }
}

void ClearMouseFrameState() {
    g_mouse.buttons = {};
    g_mouse.motionX = g_mouse.motionY = g_mouse.motionWheel = 0;
    ResetMotionState();
    // Without this an old wheel step could still trigger the wheel binding. Bindings, modes and
    // the disable timer stay.
    g_mouse.wheelHistory = {};
}

// Zero or a negative count enables the pointer at once, also when SetPointerDisabled had turned it
// off.
void DisablePointerFor(int frames) {
    g_mouse.pointerDisableTimer = std::max(frames, 0);
    g_pointerDisabled = g_mouse.pointerDisableTimer > 0;
}

// Does not touch the timer: one still running enables the pointer when it reaches 0, even after a
// call with true.
void SetPointerDisabled(bool disabled) {
    g_pointerDisabled = disabled;
}
bool IsPointerDisabled() {
    return g_pointerDisabled;
}
int GetPointerDisableTimer() {
    return g_mouse.pointerDisableTimer;
}

int GetMouseBinding(int index) {
    return index >= 0 && index < kMouseBindingCount ? g_mouse.bindings[static_cast<std::size_t>(index)] : -1;
}

void SetMouseBinding(int index, int entry) {
    if (index >= 0 && index < kMouseBindingCount) {
        g_mouse.bindings[static_cast<std::size_t>(index)] = entry;
    }
}

void ResetMouseBindings() {
    g_mouse.bindings = kDefaultMouseBindings;
}

void SetGameplayMouse(bool on) {
    g_mouse.gameplayMouse = on;
}
bool GetGameplayMouse() {
    return g_mouse.gameplayMouse;
}
void SetMouseStickDisabled(bool disabled) {
    g_mouse.mouseStickDisabled = disabled;
}
bool GetMouseStickDisabled() {
    return g_mouse.mouseStickDisabled;
}
std::uint32_t GetMouseWord() {
    return g_mouse.word;
}

StickBytes GetMouseStickBytes() {
    StickBytes bytes;
    bytes.rightX = g_mouse.stickX;
    bytes.rightY = g_mouse.stickY;
    return bytes;
}

int GetMouseButtonState(int button) {
    return ButtonQueryOpen(button) ? g_mouse.state[static_cast<std::size_t>(button)] : 0;
}

int GetMouseDragDirection(int button) {
    return (button == kMouseLeft || button == kMouseRight) && ButtonQueryOpen(button)
               ? g_mouse.drags[static_cast<std::size_t>(button)].dir
               : 0;
}

namespace {

// Takes the four straight directions. For a drag up-left, ask for kDragUp and kDragLeft one by
// one; kDragUpLeft itself gives 0.
int Magnitude(const MouseDrag& drag, int direction) {
    switch (direction) {
    case kDragUp:
        return drag.up;
    case kDragDown:
        return drag.down;
    case kDragLeft:
        return drag.left;
    case kDragRight:
        return drag.right;
    default:
        return 0;
    }
}

} // namespace

int GetMouseDragMagnitude(int button, int direction) {
    return (button == kMouseLeft || button == kMouseRight) && ButtonQueryOpen(button)
               ? Magnitude(g_mouse.drags[static_cast<std::size_t>(button)], direction)
               : 0;
}

int GetMouseMoveDirection() {
    return g_pointerDisabled || g_ncSuppress[kNcMove] > 0 ? 0 : g_mouse.move.dir;
}

int GetMouseMoveMagnitude(int direction) {
    return g_pointerDisabled || g_ncSuppress[kNcMove] > 0 ? 0 : Magnitude(g_mouse.move, direction);
}

bool IsMouseButtonDown(int button) {
    return ButtonQueryOpen(button) && RawDown(button);
}

// The pressed state lasts up to four frames, so the frame count picks out the first.
bool IsMouseJustPressed(int button) {
    return ButtonQueryOpen(button) && g_mouse.state[static_cast<std::size_t>(button)] == kMousePressed &&
           g_mouse.frames[static_cast<std::size_t>(button)] == 1;
}

// Held begins at frame 5, so a frames value below 4 acts like 4. The middle button ignores frames
// and needs 16.
bool IsMouseHeldLongerThan(int button, int frames) {
    if (!ButtonQueryOpen(button) || g_mouse.state[static_cast<std::size_t>(button)] != kMouseHeld) {
        return false;
    }
    const int held = g_mouse.frames[static_cast<std::size_t>(button)];
    return button == kMouseMiddle ? held >= 16 : held > frames;
}

bool IsMouseLeftClicked() {
    return ButtonQueryOpen(kMouseLeft) && Clicked(kMouseLeft, true);
}
bool IsMouseRightClicked() {
    return ButtonQueryOpen(kMouseRight) && Clicked(kMouseRight, true);
}
bool IsMouseMiddleClicked() {
    return ButtonQueryOpen(kMouseMiddle) && Clicked(kMouseMiddle, false);
}

bool IsMouseMovingX() {
    return !g_pointerDisabled && (g_mouse.motionX < -kDragThreshold || g_mouse.motionX > kDragThreshold);
}

int GetMouseWheel() {
    return g_pointerDisabled ? 0 : g_mouse.wheel;
}

bool WheelActiveInLast(int frames) {
    return !g_pointerDisabled && WheelHistoryActive(frames);
}

// The pointer leads into g_mouse, which the next update changes, so copy what has to last. Null
// covers an idle button as well as a blocked one.
const MouseButtonRecord* GetMouseButtonRecord(int button) {
    if ((button != kMouseLeft && button != kMouseRight) || !ButtonQueryOpen(button) ||
        g_mouse.state[static_cast<std::size_t>(button)] == kMouseIdle) {
        return nullptr;
    }
    return &g_mouse.records[static_cast<std::size_t>(button)];
}

int GetMouseCursorX() {
    return g_mouse.frameCursorX;
}
int GetMouseCursorY() {
    return g_mouse.frameCursorY;
}
float GetMouseCursorXf() {
    return static_cast<float>(g_mouse.frameCursorX);
}
float GetMouseCursorYf() {
    return static_cast<float>(g_mouse.frameCursorY);
}
bool HasCursorMoved() {
    return LiveX() != g_mouse.frameCursorX || LiveY() != g_mouse.frameCursorY;
}

bool IsMouseActive() {
    // Cursor movement counts even while the pointer is disabled. The flag is cleared at the end of
    // UpdateMouse, so it stands for moves since then.
    if (g_cursorMoved != 0) {
        return true;
    }
    if (g_pointerDisabled) {
        return false;
    }
    for (int button = kMouseLeft; button <= kMouseRight; ++button) {
        const int state = g_mouse.state[static_cast<std::size_t>(button)];
        if (state == kMousePressed || state == kMouseHeld ||
            (state == kMouseReleased && g_mouse.drags[static_cast<std::size_t>(button)].dir != kDragEnded)) {
            return true;
        }
    }
    return g_mouse.state[kMouseMiddle] != kMouseIdle || g_mouse.wheel != kWheelNone;
}

float GetMouseVirtualX(const MouseDrawArea& area) {
    return static_cast<float>(g_mouse.frameCursorX) * VirtualScale(1920, area.width, area.marginX);
}

float GetMouseVirtualY(const MouseDrawArea& area) {
    return static_cast<float>(g_mouse.frameCursorY) * VirtualScale(1080, area.height, area.marginY);
}

// Snapshot minus live position: with 100 stored and 110 live on a 960 wide area without margin the
// result is -20. The next update brings the difference back to 0.
float GetMouseVirtualMoveX(const MouseDrawArea& area) {
    return static_cast<float>(g_mouse.frameCursorX - LiveX()) * VirtualScale(1920, area.width, area.marginX);
}

float GetMouseVirtualMoveY(const MouseDrawArea& area) {
    return static_cast<float>(g_mouse.frameCursorY - LiveY()) * VirtualScale(1080, area.height, area.marginY);
}

void SetLiveCursor(int x, int y) {
    g_liveCursor = Pack(x, y);
    // The position is stored before the flag, so a reader that sees the flag also sees this move.
    g_cursorMoved = 2;
}

namespace {

constexpr float kTouchPanelWidth = 960.0f;
constexpr float kTouchPanelHeight = 544.0f;

TouchPoint TouchIn(float left, float top, float width, float height) {
    if (width <= 0.0f || height <= 0.0f) {
        return {};
    }
    // Positions outside the area are clamped to its edge. In a width of 1920 with left 0, cursor x
    // 960 gives 0.5 and so 480 on the panel.
    const float x = std::clamp((static_cast<float>(g_mouse.frameCursorX) - left) / width, 0.0f, 1.0f);
    const float y = std::clamp((static_cast<float>(g_mouse.frameCursorY) - top) / height, 0.0f, 1.0f);
    return {x * kTouchPanelWidth, y * kTouchPanelHeight};
}

} // namespace

TouchPoint GetMouseTouchInWindow(int windowWidth, int windowHeight) {
    return TouchIn(0.0f, 0.0f, static_cast<float>(windowWidth), static_cast<float>(windowHeight));
}

TouchPoint GetMouseTouchInDrawArea(int windowWidth, int windowHeight) {
    const float w = static_cast<float>(windowWidth);
    const float h = static_cast<float>(windowHeight);
    if (h <= 0.0f) {
        return {};
    }
    const float aspect = w / h;
    // Ratios within about 0.05 of 16:9 use the whole window. Below that the area is centred
    // between bars at top and bottom: 1024x768 gives a height of 576 starting at 96.
    if (aspect < 1.7277778f) {
        const float areaHeight = w * 9.0f / 16.0f;
        return TouchIn(0.0f, (h - areaHeight) / 2.0f, w, areaHeight);
    }
    if (aspect > 1.8277777f) {
        const float areaWidth = h * 16.0f / 9.0f;
        return TouchIn((w - areaWidth) / 2.0f, 0.0f, areaWidth, h);
    }
    return TouchIn(0.0f, 0.0f, w, h);
}

} // namespace Vyxlib
