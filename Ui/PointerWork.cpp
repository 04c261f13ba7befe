/*
 * Turns the mouse position into hit flags, clicks and held-press repeats for the menus, all kept
 * in one global state. Once a frame UpdateMousePointer maps the mouse into the 0..1 layout space,
 * marks the current screen's areas and works out the left button; the queries read those results,
 * so they answer for the last update. The click and press queries also ask for the hand cursor,
 * and SetMouseCursor on the main thread carries that request out. While pointer mode is off, the
 * updates step through a reload of the areas instead and IsPointerOver answers false.
 */
#include "Ui/PointerWork.h"

#include "Engine/File/LoadManager.h"
#include "Engine/File/ResManager.h"
#include "Game/Sound/CriSound.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Io/Cursor.h"
#include "Source_Dx11/Io/MouseWork.h"
#include "Source_Dx11/Io/Pad.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Cursor.h"

#include <span>

namespace {

struct PointerState {
    PointerWork work;             // update worker
    CPointerAreas areas;          // update worker
    PointerWindowSize windowSize; // written in the sync walk, read by the update worker
    bool taken = false;           // update worker: the resident file was there to take in
    // At -1 no area is followed. The counter below belongs to this one area and goes back to 0
    // when the area changes or the pointer leaves it.
    std::int32_t repeatArea = -1; // update worker: the area whose press is being repeated
    std::int32_t repeatCounter = 0;
    bool pointerUsed = false, pointerUsedBefore = false;
    // Main thread: the three cursor kinds, made in the first sync walk and handed to the cursor slots
    // (the program's exit gives them back).
    CursorRecord cursors[kPointerCursorKinds];
    bool cursorsMade = false;
    bool cursorApplied = false; // set once after InitMousePointer
};

PointerState g_pointer;

void PlayListSound(std::int32_t sound) {
    (void)CriLib::CSound::Play(sound, 0.0f, 1.0f, 1.0f, 1, 0, -1);
}

// While a screen has handEnabled cleared the request is dropped, but the query that made it still
// gives its normal answer.
void RequestHand() {
    if (g_pointer.work.frame.handEnabled) {
        g_pointer.work.frame.handRequested = true;
    }
}

bool LeftFirstFrame() {
    return g_pointer.work.frame.leftPressed;
}

// Needs both this layer's own flag, which suspension and the lock-out clear, and the mouse layer's
// held state, so the frame that reports kMousePressed does not count as held.
bool LeftHeldLong() {
    return g_pointer.work.leftHeld && Vyxlib::GetMouseWork().state[Vyxlib::kMouseLeft] == Vyxlib::kMouseHeld;
}

// The repeat cursor follows the area whose press the caller asks about.
bool PressedOver(std::int32_t area, bool (*test)(std::int32_t, bool, bool, std::int32_t, bool),
                 std::int32_t interval, bool repeat) {
    if (!IsPointerOver(area)) {
        return false;
    }
    RequestHand();
    // Asking about another area starts its count at 0, so a press carried over from one button
    // does not continue that button's repeats. The count itself moves on in UpdateMousePointer,
    // not here, so several queries in one frame see the same value.
    if (g_pointer.repeatArea != area) {
        g_pointer.repeatArea = area;
        g_pointer.repeatCounter = 0;
    }
    return test(g_pointer.repeatCounter, LeftFirstFrame(), LeftHeldLong(), interval, repeat);
}

// Fits IsRepeatPress to the signature PressedOver calls; the interval is ignored, which is why
// IsPointerPressed can pass a plain 1.
bool RepeatTest(std::int32_t counter, bool first, bool held, std::int32_t, bool repeat) {
    return IsRepeatPress(counter, first, held, repeat);
}

bool RepeatEveryTest(std::int32_t counter, bool first, bool held, std::int32_t interval, bool repeat) {
    return IsRepeatPressEvery(counter, first, held, interval, repeat);
}

// The input layer's suspension (window inactive, or just active again) and its lock-out timer.
bool InputSuspended() {
    return Vyxlib::IsPointerDisabled();
}
bool LockOutRunning() {
    return Vyxlib::GetPointerDisableTimer() > 0;
}

} // namespace

PointerWork& GetPointerWork() {
    return g_pointer.work;
}

const CPointerAreas& GetPointerAreas() {
    return g_pointer.areas;
}

void InitMousePointer() {
    g_pointer.work = {};
    g_pointer.work.frame.pointerMode = true;
    g_pointer.work.currentScreen = 0;
    g_pointer.work.loadStep = -1;
    g_pointer.repeatArea = 0;
    g_pointer.repeatCounter = 0;
    g_pointer.pointerUsed = g_pointer.pointerUsedBefore = false;
    g_pointer.cursorApplied = false;
    // Makes the next SetMouseCursor create the cursors again; it empties each slot before filling
    // it, so a second Init in the same process is covered.
    g_pointer.cursorsMade = false;
    LoadPointerHitArea();
}

void LoadPointerHitArea() {
    std::uint64_t size = 0;
    const auto* data = static_cast<const std::uint8_t*>(CResManager::GetData(kPointerHitAreaFile, &size));
    if (data == nullptr) {
        g_pointer.areas.Clear();
        g_pointer.taken = false;
        return;
    }
    // Set before the result of Load is known: a refused file is not tried again on each update,
    // while an absent one leaves this false and is.
    g_pointer.taken = true;
    (void)g_pointer.areas.Load({data, static_cast<std::size_t>(size)}); // Load logged a refusal
}

// One step per call, in the order -1 or 0, 1, 2, 3, 4, 5, 0. With the load finished at the first
// check this takes six updates; step 3 repeats until IsLoadEnd says so.
void StepPointerLoad() {
    PointerWork& work = g_pointer.work;
    switch (work.loadStep) {
    case 2:
        CLoadManager::RequestLoad(kPointerHitAreaFile, 5);
        work.loadStep = 3;
        return;
    case 3:
        if (CLoadManager::IsLoadEnd()) {
            work.loadStep = 4;
        }
        return;
    case 4:
        LoadPointerHitArea();
        // Moves on whether or not the areas came in. If the file was absent, taken is false and
        // UpdateMousePointer tries again once pointer mode is back on.
        work.loadStep = 5;
        return;
    case 5:
        work.frame.pointerMode = true;
        // Back at 0, so the next time pointer mode is switched off the whole reload runs again
        // from the default case.
        work.loadStep = 0;
        return;
    case 1:
        CResManager::FreeData(kPointerHitAreaFile);
        work.loadStep = 2;
        return;
    default: // 0 and the start state: pointer mode is off
        work.frame.pointerMode = false;
        work.loadStep = 1;
        return;
    }
}

void UpdateMousePointer() {
    PointerWork& work = g_pointer.work;
    if (!work.frame.pointerMode) {
        StepPointerLoad();
        return;
    }
    // The common task can start before the boot's resident batch has brought the file in.
    if (!g_pointer.taken) {
        LoadPointerHitArea();
    }
    // The window size is the one SetMouseCursor stored in an earlier sync, so a resize reaches the
    // mapping with the update after it.
    const PointerMapping m = MapPointerWindow(g_pointer.windowSize);
    const Vyxlib::MouseWork& mouse = Vyxlib::GetMouseWork();
    work.previousMouseX = work.mouseX;
    work.previousMouseY = work.mouseY;
    work.mouseX = static_cast<float>(mouse.frameCursorX);
    work.mouseY = static_cast<float>(mouse.frameCursorY);
    // With m.width 1920 and m.offsetX 320, mouse x 1280 gives 0.5 and mouse x 100 gives about
    // -0.11, a point in the left bar. A zero width yields 0 instead of a division by zero.
    work.cursorX = m.width > 0.0f ? (work.mouseX - m.offsetX) / m.width : 0.0f;
    work.cursorY = m.height > 0.0f ? (work.mouseY - m.offsetY) / m.height : 0.0f;
    TestPointerScreen(g_pointer.areas, work.currentScreen, work.cursorX, work.cursorY, work.frame);
    const bool down = mouse.state[Vyxlib::kMouseLeft] == Vyxlib::kMousePressed ||
                      mouse.state[Vyxlib::kMouseLeft] == Vyxlib::kMouseHeld;
    const bool suspended = InputSuspended();
    if (!suspended && !LockOutRunning() && down) {
        // Has to be read before leftHeld is set on the next line: the press is the first frame on
        // which the button is down and leftHeld was still false.
        work.frame.leftPressed = !work.leftHeld;
        work.leftHeld = true;
    } else {
        work.frame.leftPressed = false;
        work.leftHeld = false;
    }
    work.frame.mouseMoved = mouse.mouseMoved;
    // Cleared before the repeat check below, which may ask for the hand again; queries made later
    // in the frame add their own requests.
    work.frame.handRequested = false;

    if (g_pointer.repeatArea >= 0 && IsPointerOver(g_pointer.repeatArea)) {
        RequestHand();
        if (!suspended && (work.frame.leftPressed || (LeftHeldLong() && !LockOutRunning()))) {
            // Counts the press frame and the held frames while the pointer stays over the followed
            // area. Moving off it takes the other branch, which forgets both area and count.
            ++g_pointer.repeatCounter;
        }
    } else {
        g_pointer.repeatArea = -1;
        g_pointer.repeatCounter = 0;
    }
    g_pointer.pointerUsedBefore = g_pointer.pointerUsed;
    g_pointer.pointerUsed = false;
}

void SetMouseCursor() {
    const CDirextX11Window& window = GetWindowObject();
    PointerWindowSize& size = g_pointer.windowSize;
    // With pointer mode off the last sizes stay in place, as no mapping is done then.
    if (g_pointer.work.frame.pointerMode) {
        size.screenType = window.m_ScreenMode;
        size.width = GetScreenWidth();
        size.height = GetScreenHeight();
        // The platform window's size is its client area; its style adds no frame.
        size.clientWidth = window.m_Width;
        size.clientHeight = window.m_Height;
        size.windowWidth = window.m_Width;
        size.windowHeight = window.m_Height;
        size.frameWidth = 0;
        size.frameHeight = 0;
    }
    if (!g_pointer.cursorsMade) {
        using platform::window::SystemCursor;
        const SystemCursor kinds[kPointerCursorKinds] = {SystemCursor::kArrow, SystemCursor::kHand,
                                                         SystemCursor::kArrow};
        for (std::int32_t k = 0; k < kPointerCursorKinds; ++k) {
            SetCursorSlot(k, nullptr); // gives back what an earlier boot of the process made
            g_pointer.cursors[k].handle = platform::window::CreateSystemCursor(kinds[k]);
            SetCursorSlot(k, &g_pointer.cursors[k]);
        }
        g_pointer.cursorsMade = true;
    }
    if (!g_pointer.cursorApplied) {
        // Runs after the slots are filled, once per Init, so there is a cursor to show.
        ApplyCursor(true);
        g_pointer.cursorApplied = true;
    }
    // The hand lasts one frame: the pre-step applies it and sets the arrow back.
    if (g_pointer.work.frame.handRequested && !IsWindowInactive()) {
        SetCursorIndex(kPointerCursorHand);
    }
}

// The range check comes before the table lookup, so callers may pass any number, such as a list
// row past area 523, and get false.
bool IsPointerOver(std::int32_t area) {
    return g_pointer.work.frame.pointerMode && area >= 0 && area < kPointerAreaCount &&
           g_pointer.work.frame.hit[static_cast<std::size_t>(area)] != 0;
}

bool IsPointerClicked(std::int32_t area) {
    if (!IsPointerOver(area)) {
        return false;
    }
    // Asked for before the button is looked at, so merely hovering over a clickable area shows the
    // hand.
    RequestHand();
    return g_pointer.work.frame.leftPressed;
}

bool IsPointerPressed(std::int32_t area, bool repeat) {
    return PressedOver(area, RepeatTest, 1, repeat);
}

bool IsPointerPressedEvery(std::int32_t area, std::int32_t interval, bool repeat) {
    return PressedOver(area, RepeatEveryTest, interval, repeat);
}

bool HitTestPointerList(std::int32_t& cursor, std::int32_t first, std::int32_t count, std::int32_t sound) {
    // Calls the overload that takes the frame first, not itself; the sound goes in as a callback.
    return HitTestPointerList(g_pointer.work.frame, cursor, first, count, sound, PlayListSound);
}

bool HitTestPointerListEx(std::int32_t& cursor, const std::int32_t* areas, std::int32_t count,
                          std::int32_t sound) {
    return HitTestPointerListEx(g_pointer.work.frame, cursor, areas, count, sound, PlayListSound);
}

bool HitTestPointerListPressed(std::int32_t& cursor, std::int32_t first, std::int32_t count, bool repeat,
                               std::array<float, 2>* inside) {
    // Copied for the whole list before any test, so the positions are filled in even when the
    // result is false. `inside` must have room for count entries; a row outside the area table
    // leaves its entry untouched.
    for (std::int32_t i = 0; i < count; ++i) {
        if (inside != nullptr && first + i >= 0 && first + i < kPointerAreaCount) {
            inside[i] = g_pointer.work.frame.inside[static_cast<std::size_t>(first + i)];
        }
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (IsPointerPressed(first + i, repeat)) {
            // The cursor receives the row, not the area number: with first 100, a press over area
            // 103 gives 3. The search stops there, so the repeat stays with that row.
            cursor = i;
            return true;
        }
    }
    return false;
}

bool HitTestPointerListPressedEvery(std::int32_t& cursor, std::int32_t first, std::int32_t count,
                                    std::int32_t interval, bool repeat) {
    const Vyxlib::CPad pad(0);
    // Any pad button pressed or held makes the list answer false before a row is tested, so the
    // hand is not asked for either.
    if (pad.m_pressed != 0 || pad.m_held != 0) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (IsPointerPressedEvery(first + i, interval, repeat)) {
            cursor = i;
            return true;
        }
    }
    return false;
}

bool GetPointerQuery(std::int32_t area, std::int32_t query) {
    switch (query) {
    case 0:
        return IsPointerOver(area);
    case 1:
        return IsPointerClicked(area);
    case 2:
        return IsPointerPressed(area, true);
    case 3:
        return IsPointerPressed(area, false);
    default:
        return false;
    }
}

const PointerHitArea* GetPointerHitArea(std::int32_t area) {
    const PointerScreenRange r = GetScreenAreaRange(g_pointer.work.currentScreen);
    return area >= r.first && area <= r.last ? g_pointer.areas.Get(area) : nullptr;
}

PointerScreenRange GetScreenAreaRange(std::int32_t screen) {
    if (screen < 0 || screen >= kPointerScreenCount) {
        // An empty range: last lies below first, so loops over it run zero times and membership
        // tests fail. GetPointerHitArea and IsPointerOverInScreen rely on this for a bad screen
        // number.
        return {0, -1};
    }
    return PointerScreenRanges()[static_cast<std::size_t>(screen)];
}

std::int32_t GetScreenFirstArea(std::int32_t screen) {
    return GetScreenAreaRange(screen).first;
}

std::int32_t GetScreenLastArea(std::int32_t screen) {
    return GetScreenAreaRange(screen).last;
}

std::int32_t FindScreenOfArea(std::int32_t area) {
    return FindScreenOfArea(area, g_pointer.work.currentScreen);
}

// The index counts from the screen's first area: with a range starting at 100, index 3 asks about
// area 103. The upper bound keeps it from reaching into the next screen's areas.
bool IsPointerOverInScreen(std::int32_t index) {
    const PointerScreenRange r = GetScreenAreaRange(g_pointer.work.currentScreen);
    return index >= 0 && r.first + index <= r.last && IsPointerOver(r.first + index);
}

void SetPointerScreen(std::int32_t screen) {
    PointerWork& work = g_pointer.work;
    // Uses the cursor position of the last update and rewrites the hit flags of the given screen;
    // currentScreen stays as it was.
    TestPointerScreen(g_pointer.areas, screen, work.cursorX, work.cursorY, work.frame);
    const PointerScreenRange r = GetScreenAreaRange(screen);
    for (std::int32_t a = r.first; a <= r.last; ++a) {
        if (work.frame.hit[static_cast<std::size_t>(a)] != 0) {
            platform::os::DebugPrint("Hit %d\n", a);
        }
    }
}

void MoveHitAreaTo(std::int32_t area, float x, float y) {
    PointerHitArea* a = g_pointer.areas.GetMutable(area);
    if (a == nullptr) {
        return;
    }
    // Both distances are taken before the loop, because the loop moves corner 0 too. With corner 0
    // at x 0.25 and a target of 960 pixels, dx is 0.25 and all four corners shift by it, so the
    // shape is kept.
    const float dx = x / 1920.0f - a->corner[0][0], dy = y / 1080.0f - a->corner[0][1];
    for (auto& c : a->corner) {
        c[0] += dx;
        c[1] += dy;
    }
}

// Adds to the stored corners, so repeated calls add up: 192 pixels across is 0.1 and 54 pixels
// down is 0.05 per call.
void OffsetHitArea(std::int32_t area, float pixelsX, float pixelsY) {
    PointerHitArea* a = g_pointer.areas.GetMutable(area);
    if (a == nullptr) {
        return;
    }
    for (auto& c : a->corner) {
        c[0] += pixelsX / 1920.0f;
        c[1] += pixelsY / 1080.0f;
    }
}

// Corners at x 0.25 and 0.5 give a width of 480. Either pointer may be null when only one size is
// wanted.
bool GetHitAreaSize(std::int32_t area, float* width, float* height) {
    const PointerHitArea* a = g_pointer.areas.Get(area);
    if (a == nullptr) {
        return false;
    }
    if (width != nullptr) {
        *width = (a->corner[3][0] - a->corner[0][0]) * 1920.0f;
    }
    if (height != nullptr) {
        *height = (a->corner[3][1] - a->corner[0][1]) * 1080.0f;
    }
    return true;
}

// Replaces the earlier offset and leaves the stored corners alone, unlike OffsetHitArea;
// InitMousePointer sets it back to zero.
void SetPointerAreaOffset(float x, float y) {
    g_pointer.work.frame.offsetX = x;
    g_pointer.work.frame.offsetY = y;
}

// With screen 3 current, Enter(7) remembers 3 and a second Enter(7) changes nothing, so Leave
// returns to 3. There is room for one screen: an Enter with a third one overwrites the remembered
// number.
void CPointerScreenSwitch::Enter(std::int32_t screen) {
    std::int32_t& current = g_pointer.work.currentScreen;
    if (current != screen) {
        m_previous = current;
        current = screen;
    }
}

void CPointerScreenSwitch::Leave() {
    if (m_previous >= 0) {
        g_pointer.work.currentScreen = m_previous;
        // Makes a second Leave without an Enter do nothing, so it cannot undo a screen set in the
        // meantime.
        m_previous = -1;
    }
}
