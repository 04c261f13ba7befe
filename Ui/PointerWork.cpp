#include "Ui/PointerWork.h"

#include "Engine/File/ResManager.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Io/MouseWork.h"

#include <span>

namespace {

struct PointerState {
    PointerWork work;             // update worker
    CPointerAreas areas;          // update worker
    PointerWindowSize windowSize; // written in the sync walk, read by the update worker
    bool taken = false;           // update worker: the resident file was there to take in
};

PointerState g_pointer;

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
    g_pointer.taken = true;
    (void)g_pointer.areas.Load({data, static_cast<std::size_t>(size)}); // Load logged a refusal
}

void UpdateMousePointer() {
    PointerWork& work = g_pointer.work;
    if (!work.frame.pointerMode) {
        return;
    }
    // The common task can start before the boot's resident batch has brought the file in.
    if (!g_pointer.taken) {
        LoadPointerHitArea();
    }
    const PointerMapping m = MapPointerWindow(g_pointer.windowSize);
    const Vyxlib::MouseWork& mouse = Vyxlib::GetMouseWork();
    work.previousMouseX = work.mouseX;
    work.previousMouseY = work.mouseY;
    work.mouseX = static_cast<float>(mouse.frameCursorX);
    work.mouseY = static_cast<float>(mouse.frameCursorY);
    work.cursorX = m.width > 0.0f ? (work.mouseX - m.offsetX) / m.width : 0.0f;
    work.cursorY = m.height > 0.0f ? (work.mouseY - m.offsetY) / m.height : 0.0f;
    TestPointerScreen(g_pointer.areas, work.currentScreen, work.cursorX, work.cursorY, work.frame);
    const bool down = mouse.state[Vyxlib::kMouseLeft] == Vyxlib::kMousePressed ||
                      mouse.state[Vyxlib::kMouseLeft] == Vyxlib::kMouseHeld;
    work.frame.leftPressed = down && !work.leftHeld;
    work.leftHeld = down;
    work.frame.mouseMoved = mouse.mouseMoved;
    work.frame.handRequested = false;
}

void SetMouseCursor() {
    const CDirextX11Window& window = GetWindowObject();
    PointerWindowSize& size = g_pointer.windowSize;
    size.screenType = window.m_ScreenMode;
    size.width = GetScreenWidth();
    size.height = GetScreenHeight();
    size.clientWidth = window.m_Width;
    size.clientHeight = window.m_Height;
    size.windowWidth = window.m_Width;
    size.windowHeight = window.m_Height;
}

bool IsPointerOver(std::int32_t area) {
    return g_pointer.work.frame.pointerMode && area >= 0 && area < kPointerAreaCount &&
           g_pointer.work.frame.hit[static_cast<std::size_t>(area)] != 0;
}
