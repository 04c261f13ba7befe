/*
 * Loads the clickable areas of each screen from a binary section and answers which of them the
 * pointer is over. Load fills the area table, TestPointerScreen writes the hit flags of one screen
 * into the frame, and the list functions look for a row in those flags. The test must therefore
 * run before the lists are asked. Screens own fixed, adjoining id ranges, and positions are
 * fractions of the screen. Window mapping and key repeat are separate helpers that use neither the
 * areas nor the frame.
 */
#include "Ui/PointerHitArea.h"

#include "Source_Dx11/System/ByteRead.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// First and last area id of each screen, both inclusive, with the screen number as index. Entry 16
// is 486..488, the message window's areas. The ranges adjoin without overlap, so an id belongs to
// at most one screen; moving a bound changes how Load numbers the records.
constexpr std::array<PointerScreenRange, kPointerScreenCount> kRanges = {{
    {0, 3},     {4, 11},    {12, 93},   {94, 134},  {135, 136}, {137, 337}, {338, 343},
    {344, 348}, {349, 349}, {350, 356}, {357, 369}, {370, 463}, {464, 467}, {468, 473},
    {474, 478}, {479, 485}, {486, 488}, {489, 498}, {499, 513}, {514, 523},
}};

// The section holds one 4-byte block offset per screen from byte 20. A block is a 16-byte header,
// with the area count at byte 4, followed by records of 56 bytes.
constexpr std::size_t kScreenTable = 20;
constexpr std::size_t kBlockHeader = 16;
constexpr std::size_t kAreaBytes = 56;

// The sign tells on which side of the line a-b the point p lies; 0 means it is on the line.
float Cross(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Both pairs strictly on opposite sides.
bool Crosses(float ax, float ay, float bx, float by, float cx, float cy, float dx, float dy) {
    const float c1 = Cross(ax, ay, bx, by, cx, cy), c2 = Cross(ax, ay, bx, by, dx, dy);
    const float c3 = Cross(cx, cy, dx, dy, ax, ay), c4 = Cross(cx, cy, dx, dy, bx, by);
    return ((c1 > 0.0f && c2 < 0.0f) || (c1 < 0.0f && c2 > 0.0f)) &&
           ((c3 > 0.0f && c4 < 0.0f) || (c3 < 0.0f && c4 > 0.0f));
}

} // namespace

const std::array<PointerScreenRange, kPointerScreenCount>& PointerScreenRanges() {
    return kRanges;
}

void CPointerAreas::Clear() {
    m_areas = {};
    m_present = {};
    m_screens = {};
}

// Loading is all or nothing: the old areas go first, and a bad block or corner clears what was
// read so far. After a false return no screen is present.
bool CPointerAreas::Load(std::span<const std::uint8_t> section) {
    Clear();
    const std::size_t size = section.size();
    if (size < kScreenTable + 4 * kPointerScreenCount) {
        platform::os::DebugPrint("PointerHitArea: the section of %zu bytes has no screen table\n", size);
        return false;
    }
    for (std::int32_t s = 0; s < kPointerScreenCount; ++s) {
        const std::int32_t offset =
            Vyxlib::ReadAs<std::int32_t>(section.data() + kScreenTable + 4 * static_cast<std::size_t>(s));
        // Offset 0 marks a screen without a block; it is skipped and HasScreen stays false for it.
        if (offset == 0) {
            continue;
        }
        const PointerScreenRange range = kRanges[static_cast<std::size_t>(s)];
        const std::int32_t capacity = range.last - range.first + 1;
        // The -1 stays when the offset is negative or leaves no room for a header, so such a block
        // fails the count test below. That test must come first in the condition: with an offset
        // past the end, the size subtraction would wrap.
        std::int32_t count = -1;
        if (offset > 0 && static_cast<std::size_t>(offset) <= size &&
            size - static_cast<std::size_t>(offset) >= kBlockHeader) {
            count = Vyxlib::ReadAs<std::int32_t>(section.data() + offset + 4);
        }
        // Divide, don't multiply: count * 56 can wrap.
        if (count < 0 || count > capacity ||
            static_cast<std::size_t>(count) >
                (size - static_cast<std::size_t>(offset) - kBlockHeader) / kAreaBytes) {
            platform::os::DebugPrint(
                "PointerHitArea: screen %d's block at 0x%x (%d areas, %d in its range) passes "
                "%zu bytes\n",
                s, static_cast<std::uint32_t>(offset), count, capacity, size);
            Clear();
            return false;
        }
        // A block with 0 areas is valid and still marks its screen as present.
        m_screens[static_cast<std::size_t>(s)] = true;
        for (std::int32_t k = 0; k < count; ++k) {
            const std::uint8_t* record =
                section.data() + offset + kBlockHeader + kAreaBytes * static_cast<std::size_t>(k);
            PointerHitArea& area = m_areas[static_cast<std::size_t>(range.first + k)];
            for (std::size_t c = 0; c < 4; ++c) {
                const float x = Vyxlib::ReadAs<float>(record + 16 + 8 * c),
                            y = Vyxlib::ReadAs<float>(record + 20 + 8 * c);
                // A NaN corner would make the later comparisons false without any sign of why, so
                // the whole section is refused here.
                if (!std::isfinite(x) || !std::isfinite(y)) {
                    platform::os::DebugPrint(
                        "PointerHitArea: screen %d area %d: corner %zu is not a number\n", s, range.first + k,
                        c);
                    Clear();
                    return false;
                }
                // Corners are stored in 1920 x 1080 units and kept as fractions: (960, 540)
                // becomes (0.5, 0.5).
                area.corner[c] = {x / 1920.0f, y / 1080.0f};
            }
            area.shape = Vyxlib::ReadAs<std::int32_t>(record + 48);
            area.debugDraw = Vyxlib::ReadAs<std::int32_t>(record + 52);
            m_present[static_cast<std::size_t>(range.first + k)] = true;
        }
    }
    return true;
}

// Null covers both an id out of range and an id the section gave no record for.
const PointerHitArea* CPointerAreas::Get(std::int32_t area) const {
    return area >= 0 && area < kPointerAreaCount && m_present[static_cast<std::size_t>(area)]
               ? &m_areas[static_cast<std::size_t>(area)]
               : nullptr;
}

PointerHitArea* CPointerAreas::GetMutable(std::int32_t area) {
    return const_cast<PointerHitArea*>(Get(area));
}

bool CPointerAreas::HasScreen(std::int32_t screen) const {
    return screen >= 0 && screen < kPointerScreenCount && m_screens[static_cast<std::size_t>(screen)];
}

// Sends four rays from the point to the top, right, bottom and left screen borders; the point is
// inside when each ray crosses some edge. Crossings are strict, so a point exactly on an edge is
// outside.
bool IsPointInHitArea(const PointerHitArea& area, float x, float y, std::array<float, 2>* inside) {
    std::array<float, 2> p0 = area.corner[0], p1 = area.corner[1], p2 = area.corner[2], p3 = area.corner[3];
    // Shape 0 is an upright rectangle given by corners 0 and 3 alone; the stored corners 1 and 2
    // are replaced. Other shapes use all four corners as loaded.
    if (area.shape == 0) {
        p1 = {p3[0], p0[1]};
        p2 = {p0[0], p3[1]};
    }
    const std::array<std::array<float, 2>, 2> edges[4] = {{p2, p0}, {p3, p2}, {p1, p3}, {p0, p1}};
    const float rays[4][2] = {{x, 0.0f}, {1.0f, y}, {x, 1.0f}, {0.0f, y}};
    bool hit = true;
    for (const auto& ray : rays) {
        bool crossed = false;
        for (const auto& edge : edges) {
            crossed =
                crossed || Crosses(edge[0][0], edge[0][1], edge[1][0], edge[1][1], x, y, ray[0], ray[1]);
        }
        hit = hit && crossed;
    }
    if (inside != nullptr) {
        *inside = {0.0f, 0.0f};
        if (hit) {
            // The inside position is scaled over 90% of the area and clamped to 0..1. With a left
            // edge at 0.2 and w = 0.4, mx is 0.02 and dw 0.36, so x = 0.39 gives (0.39 - 0.21) /
            // 0.36 = 0.5. The dw and dh tests prevent a division by zero.
            const float w = p1[0] - p0[0], h = p2[1] - p0[1];
            const float mx = 0.05f * w, my = 0.05f * h;
            const float dw = w - 2.0f * mx, dh = h - 2.0f * my;
            (*inside)[0] = dw > 0.0f ? std::clamp((x - (p0[0] + mx / 2.0f)) / dw, 0.0f, 1.0f) : 0.0f;
            (*inside)[1] = dh > 0.0f ? std::clamp((y - (p0[1] + my / 2.0f)) / dh, 0.0f, 1.0f) : 0.0f;
        }
    }
    return hit;
}

// Gives the size and offset of the picture the pointer is measured against. Screen type 0 takes
// the client size as it is; other types fit a 16:9 picture into the given size and centre it when
// bars are needed.
PointerMapping MapPointerWindow(const PointerWindowSize& s) {
    PointerMapping m;
    if (s.screenType == 0) {
        m.width = static_cast<float>(s.clientWidth);
        m.height = static_cast<float>(s.clientHeight);
        return m;
    }
    const std::int32_t W = s.width, H = s.height;
    m.width = static_cast<float>(W);
    if (W % 16 != 0 || s.windowWidth < W) {
        // Dividing first rounds down to whole 16:9 steps: for 1366 x 768, 768 / 9 is 85, so the
        // width becomes 1360 with an offset of 3.
        const std::int32_t fit = H / 9 * 16;
        if (fit < W) {
            m.width = static_cast<float>(fit);
            m.offsetX = static_cast<float>((W - fit) / 2);
        } else {
            m.width = static_cast<float>(s.windowWidth - s.frameWidth);
        }
    }
    m.height = static_cast<float>(H);
    if (H % 9 != 0 || s.windowHeight < H) {
        // For 1920 x 1200 the fit is 120 * 9 = 1080, which leaves bars of 60 above and below.
        const std::int32_t fit = W / 16 * 9;
        if (fit < H) {
            m.height = static_cast<float>(fit);
            m.offsetY = static_cast<float>((H - fit) / 2);
        } else {
            m.height = static_cast<float>(s.windowHeight - s.frameHeight);
        }
    }
    return m;
}

void TestPointerScreen(const CPointerAreas& areas, std::int32_t screen, float x, float y,
                       PointerFrame& frame) {
    // An absent screen returns before any write, so its flags in the frame keep their earlier
    // values.
    if (!areas.HasScreen(screen)) {
        return;
    }
    const PointerScreenRange range = kRanges[static_cast<std::size_t>(screen)];
    // Moving every area by the offset is moving the cursor the other way.
    const float cx = x - frame.offsetX, cy = y - frame.offsetY;
    // Each id of the range is rewritten, so a hit from an earlier test cannot linger; ids without
    // a loaded area get 0.
    for (std::int32_t a = range.first; a <= range.last; ++a) {
        const PointerHitArea* area = areas.Get(a);
        auto& inside = frame.inside[static_cast<std::size_t>(a)];
        inside = {0.0f, 0.0f};
        frame.hit[static_cast<std::size_t>(a)] =
            area != nullptr && IsPointInHitArea(*area, cx, cy, &inside) ? 1 : 0;
    }
}

namespace {

// The range test lets a caller's area list hold ids outside the table; they just never hit.
bool IsHit(const PointerFrame& frame, std::int32_t area) {
    return area >= 0 && area < kPointerAreaCount && frame.hit[static_cast<std::size_t>(area)] != 0;
}

// Where areas overlap the lowest row wins, so the order of a list is also its priority.
template <typename AreaOf>
std::int32_t FirstHitRow(const PointerFrame& frame, std::int32_t count, AreaOf areaOf) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (IsHit(frame, areaOf(i))) {
            return i;
        }
    }
    return -1;
}

// Returns true only for a click on a row. A pointer merely resting on a row still requests the
// hand but leaves the cursor alone, so it does not undo a move made with other input.
template <typename AreaOf>
bool HitTestRows(PointerFrame& frame, std::int32_t& cursor, std::int32_t count, std::int32_t sound,
                 void (*playSound)(std::int32_t), AreaOf areaOf) {
    if (!frame.pointerMode || count < 1) {
        return false;
    }
    const std::int32_t row = FirstHitRow(frame, count, areaOf);
    if (row < 0) {
        return false;
    }
    if (frame.handEnabled) {
        frame.handRequested = true;
    }
    const bool clicked = frame.leftPressed;
    const std::int32_t before = cursor;
    if (frame.mouseMoved || clicked) {
        cursor = row;
    }
    // The sound plays only when the row really changed; -1 or a null callback keeps it silent.
    if (cursor != before && sound != -1 && playSound != nullptr) {
        playSound(sound);
    }
    return clicked;
}

// Looks up a row without changing the frame or playing a sound. With clickOnly set, a mouse move
// is enough as well as a left press; without it a resting pointer counts too. The row is written
// only on success.
template <typename AreaOf>
bool FindRow(const PointerFrame& frame, std::int32_t* row, std::int32_t count, bool clickOnly,
             AreaOf areaOf) {
    if (!frame.pointerMode || count < 1 || (clickOnly && !frame.mouseMoved && !frame.leftPressed)) {
        return false;
    }
    const std::int32_t hit = FirstHitRow(frame, count, areaOf);
    if (hit < 0) {
        return false;
    }
    if (row != nullptr) {
        *row = hit;
    }
    return true;
}

} // namespace

// Takes a list of area ids in any order, for rows whose ids do not run on; the list must hold
// count entries.
bool HitTestPointerListEx(PointerFrame& frame, std::int32_t& cursor, const std::int32_t* areas,
                          std::int32_t count, std::int32_t sound, void (*playSound)(std::int32_t sound)) {
    if (areas == nullptr) {
        return false;
    }
    return HitTestRows(frame, cursor, count, sound, playSound, [areas](std::int32_t i) { return areas[i]; });
}

bool FindPointerHit(const PointerFrame& frame, std::int32_t* row, std::int32_t first, std::int32_t count,
                    bool clickOnly) {
    return FindRow(frame, row, count, clickOnly, [first](std::int32_t i) { return first + i; });
}

bool FindPointerHitEx(const PointerFrame& frame, std::int32_t* row, const std::int32_t* areas,
                      std::int32_t count, bool clickOnly) {
    if (areas == nullptr) {
        return false;
    }
    return FindRow(frame, row, count, clickOnly, [areas](std::int32_t i) { return areas[i]; });
}

// Area 487, for example, lies in 486..488 and gives screen 16.
std::int32_t FindScreenOfArea(std::int32_t area, std::int32_t fallback) {
    for (std::int32_t s = 0; s < kPointerScreenCount; ++s) {
        const PointerScreenRange r = kRanges[static_cast<std::size_t>(s)];
        if (area >= r.first && area <= r.last) {
            return s;
        }
    }
    return fallback;
}

// The first frame counts even without held. Without repeat each held frame counts; with it the
// press fires at 5, 10 and 13, then on every frame from 16.
bool IsRepeatPress(std::int32_t counter, bool firstFrame, bool held, bool repeat) {
    if (firstFrame) {
        return true;
    }
    if (!held) {
        return false;
    }
    return !repeat || counter == 5 || counter == 10 || counter == 13 || counter > 15;
}

bool IsRepeatPressEvery(std::int32_t counter, bool firstFrame, bool held, std::int32_t interval,
                        bool repeat) {
    if (firstFrame) {
        return true;
    }
    // An interval below 1 is refused here because the remainder at the end would divide by zero.
    if (!held || interval < 1) {
        return false;
    }
    if (repeat && counter < 16) {
        return counter == 10 + interval || counter == 13 + interval || counter == 15 + interval;
    }
    // From counter 16 on, or throughout without repeat, the press fires on multiples of the
    // interval: with 4 that is 16, 20, 24.
    return counter % interval == 0;
}

// Rows are consecutive ids from first, so first 486 with count 2 makes area 487 row 1.
bool HitTestPointerList(PointerFrame& frame, std::int32_t& cursor, std::int32_t first, std::int32_t count,
                        std::int32_t sound, void (*playSound)(std::int32_t sound)) {
    return HitTestRows(frame, cursor, count, sound, playSound, [first](std::int32_t i) { return first + i; });
}
