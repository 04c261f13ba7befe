#pragma once
// The system cursor: visibility, confinement to a rectangle of a window, and its shape.

#include "platform/window/Window.h"

#include <cstdint>

namespace platform::window {

// Shows or hides the cursor; returns whether it was shown before.
bool ShowCursor(bool show);
bool CursorShown();
// Keeps the cursor inside the window's client area (rect in client coordinates; the whole client
// area when null). Release frees it again.
void ClipCursor(Window& window, const Rect* rect = nullptr);
void ReleaseCursorClip();
// The window whose client area holds the cursor, null when released.
Window* CursorClipWindow();

enum class SystemCursor : std::uint8_t { kArrow, kHand, kWait, kCrosshair, kText, kNo };

// An opaque cursor shape; null on failure.
using CursorHandle = void*;
CursorHandle CreateSystemCursor(SystemCursor kind);
// A cursor from 32-bit RGBA pixels (width x height, rows top first) with its hot spot.
CursorHandle CreateImageCursor(const std::uint8_t* rgba, int width, int height, int hotX, int hotY);
void SetCursorShape(CursorHandle cursor);
void DestroyCursor(CursorHandle cursor);

} // namespace platform::window
