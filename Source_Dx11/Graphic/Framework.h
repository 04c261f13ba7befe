#pragma once
// The framework around the window object: screen modes and sizes, the window procedure, the 16:9
// draw area and the engine's start and end order. Main thread only.

#include <cstdint>
#include <string>

namespace platform::window {
class Window;
}

// Where the window procedure reaches the input layer and the cursor slots. Each layer installs its
// handler at its own start; a hook left empty is skipped.
struct WindowProcHooks {
    // The mouse-move callback: client x, y (signed 16-bit) and the message's wParam and lParam.
    void (*mouseMove)(int x, int y, std::uint64_t wParam, std::int64_t lParam) = nullptr;
    // The input layer's mouse-inactive flag.
    void (*setMouseInactive)(bool inactive) = nullptr;
    // Locks or unlocks the cursor shape (the cursor index is not reset while locked).
    void (*setCursorShapeLocked)(bool locked) = nullptr;
    // Applies the current cursor slot now.
    void (*applyCursor)() = nullptr;
    // Shows the cursor and resets its idle time (the close path); without it the cursor is just shown.
    void (*showCursorResetIdle)() = nullptr;
    // The activation state reaches the input devices.
    void (*activateInput)(bool active) = nullptr;
    // Presses and releases on the window frame.
    void (*nonClientButton)(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) = nullptr;
    // Devices were added or removed.
    void (*devicesChanged)() = nullptr;
};

void SetWindowProcHooks(const WindowProcHooks& hooks);
const WindowProcHooks& GetWindowProcHooks();

std::int64_t WndProc(platform::window::Window* window, std::uint32_t message, std::uint64_t wParam,
                     std::int64_t lParam);

bool InitFramework();
bool InitScreenMode();

void SetScreenMode(std::int32_t mode);
void SetResolution(std::int32_t index);
// Stores without side effects (the settings file is read before the window exists).
void SetResolutionIndex(std::int32_t index);
void SetScreenModeValue(std::int32_t mode);
void SetWindowStyleForMode(std::int32_t mode);
void UpdateWindowSize();
std::int32_t GetScreenMode();
std::int32_t GetResolutionIndex();
bool IsDisplayChangePending();
bool IsQuitRequested();

// The pending display change (resize through the window object with an immediate render device) and
// then the quit request (closing set, a close message posted): steps of the pre-frame step, also run
// at once when activation changes the mode.
void ApplyDisplayChangeAndQuitRequest();

void RequestQuit();
// The UTF-8 text of the close confirmation; empty means closing asks nothing and does nothing.
void SetQuitConfirmText(const char* text);

// Size of the 16:9 draw area inside the window and its offset (written only when centred).
std::int32_t GetDrawAreaWidth(std::int32_t* x, bool clientOnly);
std::int32_t GetDrawAreaHeight(std::int32_t* y, bool clientOnly);

struct UVRect {
    float uLo = 0.0f;
    float uHi = 1.0f;
    float vLo = 0.0f;
    float vHi = 1.0f;
};
// The part of the 16:9 image shown in a width x height output.
void LetterboxUV(UVRect* rect, float width, float height);

struct WindowTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
WindowTime GetWindowTime();

// Application activity: `active` is this frame's state, `activeLatch` what the window procedure last
// saw, `windowInactive` whether the window is deactivated or without focus.
bool IsActive();
void SetActive(bool active);
bool GetActiveLatch();
bool IsWindowInactive();
bool GetRestoreFullScreen();

namespace Vyxlib {

// Engine start in its fixed order; false when the program must end (no window or no device: the
// reason is on the debug log and standard error and "Failed to start game." was shown).
bool InitSystem();
void ExitSystem();
// A 16-bit setting the engine start sets to 32.
std::uint16_t GetEngineSetting();

} // namespace Vyxlib
