#pragma once
// Window messages: SDL events turned into the messages a window procedure handles, packed the way
// such procedures expect (sizes and positions as low/high 16-bit words of lParam).

#include "platform/window/Window.h"

#include <cstdint>

namespace platform::window {

enum WindowMessageId : std::uint32_t {
    kMessageNone = 0,
    kMessageDestroy,      // the window was destroyed
    kMessageSize,         // lParam: client width | height << 16
    kMessageActivate,     // wParam low word: 1 activated, 0 deactivated
    kMessageSetFocus,     // keyboard focus gained
    kMessageKillFocus,    // keyboard focus lost
    kMessagePaint,        // the window was exposed
    kMessageClose,        // the user asked to close the window
    kMessageQuit,         // ends the message loop; wParam is the exit code
    kMessageSetCursor,    // the cursor entered the client area
    kMessageMouseMove,    // lParam: x | y << 16 (signed 16-bit each); wParam: held buttons
    kMessageButtonDown,   // wParam: button (1 left, 2 right, 3 middle, 4 and 5 extra); lParam as move
    kMessageButtonUp,     // as kMessageButtonDown
    kMessageButtonDouble, // second press of a double click; as kMessageButtonDown
    kMessageNcMouseMove,  // movement over the frame; as kMessageMouseMove
    kMessageNcButtonDown, // a press on the frame; as kMessageButtonDown
    kMessageNcButtonUp,   // as kMessageNcButtonDown
    kMessageNcButtonDouble,
    kMessageDeviceChange, // wParam: kDeviceNodesChanged
};

// Held-button bits of a mouse-move message's wParam.
inline constexpr std::uint64_t kMouseLeftHeld = 0x01;
inline constexpr std::uint64_t kMouseRightHeld = 0x02;
inline constexpr std::uint64_t kMouseMiddleHeld = 0x10;

// The device-change event that says devices were added or removed.
inline constexpr std::uint64_t kDeviceNodesChanged = 7;

inline constexpr std::uint64_t kActivateInactive = 0;
inline constexpr std::uint64_t kActivateActive = 1;

struct WindowMessage {
    Window* window = nullptr; // null for thread messages (quit)
    std::uint32_t message = kMessageNone;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

constexpr std::int64_t PackPoint(int x, int y) {
    return static_cast<std::int64_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                     static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int LowWord(std::uint64_t value) {
    return static_cast<int>(value & 0xFFFF);
}
constexpr int HighWord(std::uint64_t value) {
    return static_cast<int>((value >> 16) & 0xFFFF);
}
constexpr int SignedLowWord(std::int64_t value) {
    return static_cast<std::int16_t>(value & 0xFFFF);
}
constexpr int SignedHighWord(std::int64_t value) {
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

// Takes the next message: posted ones first, then SDL's events. False when the queue is empty.
// Main thread only.
bool PeekWindowMessage(WindowMessage& out);
// Queues a message for its window (or a thread message when window is null).
void PostWindowMessage(const WindowMessage& message);
void PostQuitMessage(int exitCode);
// Hands a message to its window's procedure; thread messages and messages of destroyed windows return 0.
std::int64_t DispatchWindowMessage(const WindowMessage& message);
// What a procedure does with a message it leaves alone: a close destroys the window, the rest nothing.
std::int64_t DefaultWindowProcedure(Window* window, std::uint32_t message, std::uint64_t wParam,
                                    std::int64_t lParam);
// Drops every queued message (tests start from an empty queue).
void ClearWindowMessages();
// Drops the queued messages of one window (it is going away).
void DropWindowMessages(const Window* window);

} // namespace platform::window
