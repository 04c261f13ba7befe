/*
 * Drives the mouse cursor through SDL: its visibility, its confinement to part of a window, and
 * its shape. Confinement is remembered as a single window pointer, set once SDL has accepted the
 * rectangle and cleared on release. That pointer can outlive its window, so it is matched against
 * the live windows before use. Shapes travel as opaque handles around SDL cursors, which the
 * caller gives back to DestroyCursor.
 */
#include "platform/window/Cursor.h"

#include "platform/os/DebugLog.h"

#include <SDL.h>

namespace platform::window {
namespace {

Window*& ClipWindow() {
    static Window* window = nullptr;
    return window;
}

SDL_SystemCursor ToSdl(SystemCursor kind) {
    switch (kind) {
    case SystemCursor::kHand:
        return SDL_SYSTEM_CURSOR_HAND;
    case SystemCursor::kWait:
        return SDL_SYSTEM_CURSOR_WAIT;
    case SystemCursor::kCrosshair:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case SystemCursor::kText:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case SystemCursor::kNo:
        return SDL_SYSTEM_CURSOR_NO;
    case SystemCursor::kArrow:
        break;
    }
    return SDL_SYSTEM_CURSOR_ARROW;
}

} // namespace

bool ShowCursor(bool show) {
    // Read before the switch; afterwards the query would report the new state.
    const bool was = CursorShown();
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    return was;
}

bool CursorShown() {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void ClipCursor(Window& window, const Rect* rect) {
    SDL_Rect area{0, 0, window.Width(), window.Height()};
    if (rect != nullptr) {
        area = {rect->left, rect->top, rect->Width(), rect->Height()};
    }
    // On failure the remembered window stays as it was, so CursorClipWindow never names a window
    // whose rectangle SDL refused.
    if (SDL_SetWindowMouseRect(static_cast<SDL_Window*>(window.NativeHandle()), &area) != 0) {
        os::DebugPrint("ClipCursor: %s\n", SDL_GetError());
        return;
    }
    ClipWindow() = &window;
}

void ReleaseCursorClip() {
    Window* window = ClipWindow();
    ClipWindow() = nullptr;
    // The window may be gone already; only a live one still holds a confinement.
    for (Window* live : AllWindows()) {
        // Only addresses are compared, so a stale pointer is never dereferenced.
        if (live == window) {
            SDL_SetWindowMouseRect(static_cast<SDL_Window*>(window->NativeHandle()), nullptr);
        }
    }
}

Window* CursorClipWindow() {
    for (Window* live : AllWindows()) {
        if (live == ClipWindow()) {
            return live;
        }
    }
    return nullptr;
}

CursorHandle CreateSystemCursor(SystemCursor kind) {
    return SDL_CreateSystemCursor(ToSdl(kind));
}

CursorHandle CreateImageCursor(const std::uint8_t* rgba, int width, int height, int hotX, int hotY) {
    // The surface borrows the caller's pixels instead of copying them. Rows must be tightly
    // packed: a 32 pixel wide image has 128 bytes a row.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height,
                                                              32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        os::DebugPrint("CreateImageCursor: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    // The cursor no longer needs the surface, which is freed even when creation failed and null is
    // returned.
    SDL_FreeSurface(surface);
    return cursor;
}

void SetCursorShape(CursorHandle cursor) {
    // SDL_SetCursor would take null as a request to redraw; here null leaves the shape alone.
    if (cursor != nullptr) {
        SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
    }
}

void DestroyCursor(CursorHandle cursor) {
    if (cursor != nullptr) {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
    }
}

} // namespace platform::window
