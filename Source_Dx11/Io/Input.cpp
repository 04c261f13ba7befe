#include "Source_Dx11/Io/Input.h"

#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Io/Cursor.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/InputDevices.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/PadWork.h"
#include "platform/window/WindowMessage.h"

#include <atomic>

namespace Vyxlib {

namespace {

constexpr float kMouseStickGain = 1.15f;

// Written by the window procedure on the main thread.
std::atomic<bool> g_inputBlocked{false};
bool g_gameplayInputMode = false;
bool g_mouseStickEnabled = true;

// Presses on the window frame: each message and button has its suppression slot (double click, down, up
// for left, right and middle).
void OnFrameButton(std::uint32_t message, std::uint64_t button, std::int64_t) {
    int kind = 0;
    switch (message) {
    case platform::window::kMessageNcButtonDouble:
        kind = 0;
        break;
    case platform::window::kMessageNcButtonDown:
        kind = 1;
        break;
    case platform::window::kMessageNcButtonUp:
        kind = 2;
        break;
    default:
        return;
    }
    if (button >= 1 && button <= 3) {
        OnNonClientMouseMessage(static_cast<int>(button - 1) * 3 + kind);
    }
}

void OnMouseMoveMessage(int x, int y, std::uint64_t, std::int64_t) {
    SetLiveCursor(x, y);
}
void OnActivateMessage(bool active) {
    OnMouseActivate(active ? 1 : 0);
}

// The window procedure reaches the input layer through these while the layer runs.
void InstallWindowHooks(bool install) {
    WindowProcHooks hooks = GetWindowProcHooks();
    hooks.mouseMove = install ? &OnMouseMoveMessage : nullptr;
    hooks.setMouseInactive = install ? &SetInputBlocked : nullptr;
    hooks.activateInput = install ? &OnActivateMessage : nullptr;
    hooks.nonClientButton = install ? &OnFrameButton : nullptr;
    hooks.devicesChanged = install ? &RequestPadRedetect : nullptr;
    SetWindowProcHooks(hooks);
}

std::uint8_t Pick(std::uint8_t first, std::uint8_t second) {
    return first != kStickCentre ? first : second;
}

} // namespace

int InitInput() {
    ResetPadWork();
    g_mouseStickEnabled = true;
    g_inputBlocked = false;
    g_gameplayInputMode = false;
    platform::input::Source& source = platform::input::CurrentSource();
    SetInputSource(source.Open() ? &source : nullptr);
    // Without a source every device stays absent, but their states are still reset.
    InitGamePad();
    InitKeyboard();
    InitMouse();
    InstallWindowHooks(true);
    return GetInputSource() != nullptr ? 0 : -1;
}

void ExitInput() {
    InstallWindowHooks(false);
    ExitJoystick();
    ExitKeyboard();
    ExitMouse();
    if (platform::input::Source* source = GetInputSource()) {
        source->Close();
        SetInputSource(nullptr);
    }
}

int UpdateInput() {
    if (g_inputBlocked) {
        ClearLastPadWord();
        ClearPadWork();
        return 0;
    }
    ReadKeyboard();
    UpdateMouse();
    std::uint32_t merged = GetKeyboardWord() | GetMouseWord();

    // The keyboard wins an axis over the mouse, and both win over the pad while off centre.
    const StickBytes keyboard = GetKeyboardStickBytes();
    StickBytes sticks = keyboard;
    bool mouseX = false;
    bool mouseY = false;
    if (g_mouseStickEnabled) {
        const StickBytes mouse = GetMouseStickBytes();
        sticks.leftX = Pick(keyboard.leftX, mouse.leftX);
        sticks.leftY = Pick(keyboard.leftY, mouse.leftY);
        sticks.rightX = Pick(keyboard.rightX, mouse.rightX);
        sticks.rightY = Pick(keyboard.rightY, mouse.rightY);
        mouseX = keyboard.rightX == kStickCentre && mouse.rightX != kStickCentre;
        mouseY = keyboard.rightY == kStickCentre && mouse.rightY != kStickCentre;
    }

    ReadGamePad();
    merged |= GetPadWord();
    const StickBytes pad = GetPadStickBytes();
    SetPadButtons(merged);
    SetPadSticks(Pick(sticks.leftX, pad.leftX), Pick(sticks.leftY, pad.leftY),
                 Pick(sticks.rightX, pad.rightX), Pick(sticks.rightY, pad.rightY));
    ScaleRightStick(mouseX, mouseY, kMouseStickGain);
    SetLastPadWord(merged);
    return 0;
}

void SetInputBlocked(bool blocked) {
    g_inputBlocked = blocked;
    SetPointerDisabled(blocked);
}

bool IsInputBlocked() {
    return g_inputBlocked;
}

void SetGameplayInputMode(bool on) {
    SetCustomKeyBindings(on);
    SetGameplayMouse(on);
    SetCustomPadBindings(on);
    // The shell's pre-frame step then keeps the cursor hidden while the window is active.
    SetCursorGameMode(on);
    g_gameplayInputMode = on;
}

bool GetGameplayInputMode() {
    return g_gameplayInputMode;
}

void SetMouseStickEnabled(bool enabled) {
    g_mouseStickEnabled = enabled;
}
bool GetMouseStickEnabled() {
    return g_mouseStickEnabled;
}

} // namespace Vyxlib
