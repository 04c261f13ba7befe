#pragma once
// Mouse hit areas of the menus: quadrilaterals in the 1920 x 1080 layout space, grouped into 20
// screens by a fixed range of area numbers; the current screen's areas are tested each frame against
// the mouse mapped from the window. Update worker (the reader, the mapping, the tests and the queries).

#include <array>
#include <cstdint>
#include <span>

inline constexpr std::int32_t kPointerScreenCount = 20;
inline constexpr std::int32_t kPointerAreaCount = 524;

struct PointerScreenRange {
    std::int32_t first;
    std::int32_t last;
};
const std::array<PointerScreenRange, kPointerScreenCount>& PointerScreenRanges();

// An area as the game tests it: corners normalised to 0..1 (the file stores layout pixels).
struct PointerHitArea {
    std::array<float, 2> corner[4]; // top left, top right, bottom left, bottom right
    std::int32_t shape = 0;         // 0: the rectangle of corners 0 and 3; else the quad 0-1-3-2
    std::int32_t debugDraw = 0;
};

// The hit-area resource's section 0, taken in: normalised copies, so a second load of the same bytes
// gives the same corners.
class CPointerAreas {
public:
    // False, with one debug-log line naming the screen and offset, when a screen's block or its area
    // records pass the section, a screen lists more areas than its range holds, or a corner is not a
    // finite number. The areas are then all absent.
    [[nodiscard]] bool Load(std::span<const std::uint8_t> section);
    void Clear();
    // Null for an area number outside 0..523 or one its screen's block does not have.
    const PointerHitArea* Get(std::int32_t area) const;
    PointerHitArea* GetMutable(std::int32_t area);
    bool HasScreen(std::int32_t screen) const;

private:
    std::array<PointerHitArea, kPointerAreaCount> m_areas{};
    std::array<bool, kPointerAreaCount> m_present{};
    std::array<bool, kPointerScreenCount> m_screens{};
};

// Strict crossings of four rays from the point: a point on an edge misses. `inside`, when given, gets
// the point's position inside the area (0..1 each, margins of 5 %), zero on a miss.
bool IsPointInHitArea(const PointerHitArea& area, float x, float y, std::array<float, 2>* inside);

struct PointerWindowSize {
    std::int32_t screenType = 0;              // 0 window, otherwise full screen kinds
    std::int32_t width = 1920, height = 1080; // configured screen size
    std::int32_t clientWidth = 1920, clientHeight = 1080;
    std::int32_t windowWidth = 1920, windowHeight = 1080;
    std::int32_t frameWidth = 0, frameHeight = 0; // of the window style
};

struct PointerMapping {
    float width = 1.0f, height = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;
};
// The part of the window that shows the 16:9 layout: bars left and right, or above and below.
PointerMapping MapPointerWindow(const PointerWindowSize& size);

// The pointer state of one frame, as the queries see it.
struct PointerFrame {
    bool pointerMode = true;
    bool leftPressed = false; // this frame
    bool mouseMoved = false;
    std::array<std::uint8_t, kPointerAreaCount> hit{};
    std::array<std::array<float, 2>, kPointerAreaCount> inside{}; // position inside each hit area
    bool handRequested = false;
    bool handEnabled = true; // screens clear it around hit tests that must not change the cursor
    // Layout-normalised offset by which the current screen's areas are moved (a grown message window
    // moves its buttons down).
    float offsetX = 0.0f, offsetY = 0.0f;
};

// Marks which areas of `screen` the cursor (layout space, 0..1) is over; a screen without a block
// keeps its flags.
void TestPointerScreen(const CPointerAreas& areas, std::int32_t screen, float x, float y,
                       PointerFrame& frame);

// The list rows first .. first + count - 1: the first row hit moves the cursor when the mouse moved or
// the button was pressed; a changed cursor plays `sound` once (not for -1). True on a click.
bool HitTestPointerList(PointerFrame& frame, std::int32_t& cursor, std::int32_t first, std::int32_t count,
                        std::int32_t sound, void (*playSound)(std::int32_t sound));
// The same with an explicit area number per row.
bool HitTestPointerListEx(PointerFrame& frame, std::int32_t& cursor, const std::int32_t* areas,
                          std::int32_t count, std::int32_t sound, void (*playSound)(std::int32_t sound));
// The first row whose area is hit (with clickOnly: and the mouse moved or the button was pressed).
bool FindPointerHit(const PointerFrame& frame, std::int32_t* row, std::int32_t first, std::int32_t count,
                    bool clickOnly);
bool FindPointerHitEx(const PointerFrame& frame, std::int32_t* row, const std::int32_t* areas,
                      std::int32_t count, bool clickOnly);

// The screen whose range holds the area; `fallback` when none does.
std::int32_t FindScreenOfArea(std::int32_t area, std::int32_t fallback);

// Held-press repeats of a left press over an area: the first press frame, then (held 5 frames or more)
// every frame, or with `repeat` at counts 5, 10, 13 and above 15.
bool IsRepeatPress(std::int32_t counter, bool firstFrame, bool held, bool repeat);
// The same at every `interval`-th count, and with `repeat` below 16 at 10, 13 and 15 plus the interval.
bool IsRepeatPressEvery(std::int32_t counter, bool firstFrame, bool held, std::int32_t interval, bool repeat);
