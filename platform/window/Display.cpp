/*
 * Answers questions about monitors from one list, which Displays takes from an installed override
 * or else reads afresh from SDL. Both sources replace an empty list with one 1280 x 720 display,
 * so the other functions may use front() unchecked. ScopedDisplayLayout swaps the override in and
 * puts the earlier state back when it ends, so guards must end in reverse order of creation.
 */
#include "platform/window/Display.h"

#include <SDL.h>
#include <algorithm>
#include <optional>

namespace platform::window {
namespace {

std::optional<std::vector<DisplayInfo>>& Override() {
    static std::optional<std::vector<DisplayInfo>> layout;
    return layout;
}

std::vector<DisplayInfo> SdlDisplays() {
    std::vector<DisplayInfo> displays;
    // The display count is asked for only once SDL video runs; before that the fallback below
    // answers.
    const int count = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetNumVideoDisplays() : 0;
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            continue;
        }
        DisplayInfo info;
        // Position and size become edges: a 1920 wide monitor at x 1920 gets left 1920 and right
        // 3840.
        info.bounds = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        SDL_DisplayMode mode;
        // SDL gives a rate of 0 when it is unknown, and the default of 60 then stays.
        if (SDL_GetDesktopDisplayMode(i, &mode) == 0 && mode.refresh_rate > 0) {
            info.refreshRate = mode.refresh_rate;
        }
        displays.push_back(info);
    }
    if (displays.empty()) {
        displays.push_back({{0, 0, 1280, 720}, 60});
    }
    return displays;
}

// Right and bottom are exclusive, so with two 1920 wide monitors side by side x = 1920 belongs to
// the second alone.
bool Contains(const Rect& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

} // namespace

std::vector<DisplayInfo> Displays() {
    return Override() ? *Override() : SdlDisplays();
}

int DesktopWidth() {
    return Displays().front().bounds.Width();
}

int DesktopHeight() {
    return Displays().front().bounds.Height();
}

DisplayInfo DisplayAt(int x, int y) {
    const std::vector<DisplayInfo> displays = Displays();
    for (const DisplayInfo& display : displays) {
        if (Contains(display.bounds, x, y)) {
            return display;
        }
    }
    return displays.front();
}

Rect VirtualDesktop() {
    Rect all;
    for (const DisplayInfo& display : Displays()) {
        all.left = std::min(all.left, display.bounds.left);
        all.top = std::min(all.top, display.bounds.top);
        all.right = std::max(all.right, display.bounds.right);
        all.bottom = std::max(all.bottom, display.bounds.bottom);
    }
    return all;
}

ScopedDisplayLayout::ScopedDisplayLayout(std::vector<DisplayInfo> displays) {
    // An outer layout is saved so that nested guards can restore it.
    if (Override()) {
        m_previous = *Override();
        m_hadPrevious = true;
    }
    if (displays.empty()) {
        displays.push_back({{0, 0, 1280, 720}, 60});
    }
    Override() = std::move(displays);
}

ScopedDisplayLayout::~ScopedDisplayLayout() {
    if (m_hadPrevious) {
        Override() = std::move(m_previous);
    } else {
        Override().reset();
    }
}

} // namespace platform::window
