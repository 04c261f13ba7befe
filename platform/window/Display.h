#pragma once
// Desktop and monitor metrics. Tests can lay out displays of their own (a 16:10 desktop, two monitors)
// with ScopedDisplayLayout; otherwise SDL's displays are read.

#include "platform/window/Window.h"

#include <vector>

namespace platform::window {

struct DisplayInfo {
    Rect bounds;          // in desktop coordinates
    int refreshRate = 60; // Hz; 60 when the driver does not say
};

// Every display, the primary one first; never empty (a 1280 x 720 display when SDL reports none).
std::vector<DisplayInfo> Displays();
// The primary display's size.
int DesktopWidth();
int DesktopHeight();
// The display that contains the point, else the primary one.
DisplayInfo DisplayAt(int x, int y);
// The union of all displays, grown from an empty rectangle at (0, 0).
Rect VirtualDesktop();

class ScopedDisplayLayout {
public:
    explicit ScopedDisplayLayout(std::vector<DisplayInfo> displays);
    ~ScopedDisplayLayout();
    ScopedDisplayLayout(const ScopedDisplayLayout&) = delete;
    ScopedDisplayLayout& operator=(const ScopedDisplayLayout&) = delete;

private:
    std::vector<DisplayInfo> m_previous;
    bool m_hadPrevious = false;
};

} // namespace platform::window
