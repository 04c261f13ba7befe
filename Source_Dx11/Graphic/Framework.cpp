/*
 * Ties the window object to the engine: it answers window messages, keeps the screen mode and the
 * requested size, works out the 16:9 draw area and starts and stops the engine's parts.
 * SetScreenMode and SetResolution only record a request and mark it pending;
 * ApplyDisplayChangeAndQuitRequest carries it out later. Quitting takes two rounds in the same
 * way: RequestQuit sets a flag, the apply step marks the window as closing and posts a close
 * message, and OnClose then destroys the window. The window procedure reaches input and cursor
 * code only through the installed hooks.
 */
#include "Source_Dx11/Graphic/Framework.h"

#include "Source_Dx11/Debug/Render3D.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Random.h"
#include "Source_Dx11/System/Thread.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Cursor.h"
#include "platform/window/Display.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessage.h"

#include <cstdio>

namespace {

namespace win = platform::window;

WindowProcHooks hooks;

// Framework state besides the window object (main thread).
std::uint8_t active = 1;
std::uint8_t activeLatch = 1;
std::uint8_t windowInactive = 0;
// Set when losing activation took the window out of full screen, and read by the next activation
// to go back. It is cleared at the next deactivation, not when it is used.
std::uint8_t restoreFullScreen = 0;
// Borrowed pointer: the characters are not copied, so the caller must keep them alive for as long
// as a close may ask the question.
const char* quitConfirmText = nullptr;
// Read in InitScreenMode only, so DesktopFit works with the desktop as it was at that moment.
win::Rect virtualDesktop;
std::uint16_t engineSetting = 0;

CDirextX11Window& Object() {
    return GetWindowObject();
}

// Does nothing while the window is inactive, so the cursor is not caught by a window the player
// has left.
void ClipCursorToWindow() {
    if (win::Window* window = Object().m_Window.get(); window != nullptr && !windowInactive) {
        win::ClipCursor(*window);
    }
}

// Leaves activeLatch alone: a lost focus makes the window inactive without touching the latch.
// Once set by a message, the flag is lifted only by an activation message, not by the focus coming
// back.
void SetInactive(bool inactive) {
    windowInactive = inactive ? 1 : 0;
    if (hooks.setMouseInactive != nullptr) {
        hooks.setMouseInactive(inactive);
    }
    if (hooks.setCursorShapeLocked != nullptr) {
        hooks.setCursorShapeLocked(inactive);
    }
}

// Full screen is held only while the window is active. Deactivation swaps it for the borderless
// mode and activation swaps it back, both applied at once instead of waiting for the pre-frame
// step.
void OnActivate(bool activated) {
    if (activated) {
        if (restoreFullScreen != 0) {
            SetScreenMode(kScreenFullScreen);
            ApplyDisplayChangeAndQuitRequest();
        }
        // This has to come before the next two steps: it unlocks the cursor shape for applyCursor,
        // and ClipCursorToWindow refuses to clip while windowInactive is set.
        SetInactive(false);
        if (hooks.applyCursor != nullptr) {
            hooks.applyCursor();
        }
        ClipCursorToWindow();
        activeLatch = 1;
    } else {
        // Cleared first so that the flag describes this deactivation alone; a window that was
        // windowed or borderless is not turned into full screen on its return.
        restoreFullScreen = 0;
        if (Object().m_ScreenMode == kScreenFullScreen) {
            restoreFullScreen = 1;
            SetScreenMode(kScreenBorderless);
            ApplyDisplayChangeAndQuitRequest();
        }
        SetInactive(true);
        activeLatch = 0;
    }
    if (hooks.activateInput != nullptr) {
        hooks.activateInput(activated);
    }
}

// Runs up to twice per quit. The first close asks the question and at most files a request; the
// second, posted by ApplyDisplayChangeAndQuitRequest with m_Closing set, destroys the window
// without asking again.
void OnClose(win::Window* window) {
    if (hooks.showCursorResetIdle != nullptr) {
        hooks.showCursorResetIdle();
    } else {
        win::ShowCursor(true);
    }
    // The cursor is shown and set free before the message box so that the player can reach its
    // buttons. After a cancel it stays free until a size, activation or frame mouse-move message
    // clips it again.
    win::ReleaseCursorClip();
    if (Object().m_Closing != 0) {
        window->Destroy();
        return;
    }
    // Before the texts are loaded there is no question to ask: a close then quits at once.
    if (quitConfirmText == nullptr) {
        RequestQuit();
        return;
    }
    if (win::ShowMessageBox(window, quitConfirmText, kWindowTitle, win::MessageBoxButtons::kOkCancel) ==
        win::MessageBoxAnswer::kOk) {
        RequestQuit();
    }
}

// The widest (or tallest) client area that fits the virtual desktop with the frame on both sides.
std::int32_t DesktopFit(bool horizontal) {
    const CDirextX11Window& object = Object();
    win::FrameSize frame;
    if (object.m_Window && object.m_Style == kWindowedStyle) {
        frame = object.m_Window->Frame();
    }
    return horizontal ? virtualDesktop.right - frame.left - frame.right
                      : virtualDesktop.bottom - frame.top - frame.bottom;
}

// One side of the draw area; width and height share the code by swapping the roles of 16 and 9.
// The offset is written only on the last path, so a caller must set it to zero beforehand.
std::int32_t DrawAreaSide(std::int32_t* offset, bool clientOnly, bool horizontal) {
    const CDirextX11Window& object = Object();
    const std::int32_t unit = horizontal ? 16 : 9;
    const std::int32_t side = horizontal ? object.m_Width : object.m_Height;
    const std::int32_t other = horizontal ? object.m_Height : object.m_Width;
    const std::int32_t otherUnit = horizontal ? 9 : 16;
    win::Rect client;
    if (object.m_Window) {
        client = object.m_Window->ClientRect();
    }
    const std::int32_t clientSide = horizontal ? client.Width() : client.Height();
    if (clientOnly && object.m_ScreenMode == kScreenWindowed) {
        return clientSide;
    }
    // The side is used whole when it is a multiple of its own unit and the client area really has
    // that many pixels, such as a width of 1920 in a client 1920 wide.
    if (side % unit == 0 && clientSide >= side) {
        return side;
    }
    // Integer division drops the remainder first, so the result is a whole multiple of the unit.
    // For the height of a 1920x1200 window, 1200 leaves 3 over when divided by 9, and fitted is
    // 1920 / 16 * 9 = 1080.
    const std::int32_t fitted = (other / otherUnit) * unit;
    // The other side would allow at least the full length, so there are no bars on this axis and
    // the desktop sets the limit instead.
    if (fitted >= side) {
        return DesktopFit(horizontal);
    }
    // Half of what is left over centres the area: (1200 - 1080) / 2 = 60 in the example. A
    // windowed screen keeps its area at 0.
    if (offset != nullptr) {
        *offset = object.m_ScreenMode == kScreenWindowed ? 0 : (side - fitted) / 2;
    }
    return fitted;
}

} // namespace

// Replaces the whole set. A layer that adds its own handler should start from a copy of
// GetWindowProcHooks, or the handlers of the others are lost.
void SetWindowProcHooks(const WindowProcHooks& value) {
    hooks = value;
}

const WindowProcHooks& GetWindowProcHooks() {
    return hooks;
}

// A case that breaks still passes its message on to the default procedure at the end. Close,
// destroy and set-cursor return 0 instead and never reach it, which leaves the decision to close
// with OnClose alone.
std::int64_t WndProc(win::Window* window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    switch (message) {
    case win::kMessageClose:
        OnClose(window);
        return 0;
    case win::kMessageDestroy:
        win::PostQuitMessage(0);
        return 0;
    case win::kMessageSize:
        ClipCursorToWindow();
        break;
    case win::kMessageActivate:
        // Any nonzero low word counts as activated; the high word is not looked at.
        OnActivate(win::LowWord(wParam) != 0);
        break;
    case win::kMessageKillFocus:
        SetInactive(true);
        break;
    case win::kMessageSetCursor:
        return 0;
    case win::kMessageNcMouseMove:
        ClipCursorToWindow();
        break;
    case win::kMessageNcButtonDown:
    case win::kMessageNcButtonUp:
    case win::kMessageNcButtonDouble:
        if (hooks.nonClientButton != nullptr) {
            hooks.nonClientButton(message, wParam, lParam);
        }
        break;
    case win::kMessageMouseMove:
        if (hooks.mouseMove != nullptr) {
            hooks.mouseMove(win::SignedLowWord(lParam), win::SignedHighWord(lParam), wParam, lParam);
        }
        break;
    case win::kMessageDeviceChange:
        if (wParam == win::kDeviceNodesChanged && hooks.devicesChanged != nullptr) {
            hooks.devicesChanged();
        }
        break;
    default:
        break;
    }
    return win::DefaultWindowProcedure(window, message, wParam, lParam);
}

bool InitFramework() {
    Vyxlib::ClearRenderTargetSlots();
    // The procedure must be in place before InitScreenMode, which creates the window.
    Object().m_WndProc = &WndProc;
    if (!InitScreenMode()) {
        return false;
    }
    // Reset after the window exists, so these values replace anything that messages during its
    // creation may have written. A confirmation text set before this call is lost.
    quitConfirmText = nullptr;
    restoreFullScreen = 0;
    active = 1;
    activeLatch = 1;
    windowInactive = 0;
    SetViewportMaxDepth(1.0f);
    return true;
}

// Takes the screen mode and resolution index already stored in the window object, so
// SetScreenModeValue and SetResolutionIndex have to run earlier to have an effect here.
bool InitScreenMode() {
    CDirextX11Window& object = Object();
    object.m_DesktopWidth = win::DesktopWidth();
    object.m_DesktopHeight = win::DesktopHeight();
    // The first display serves until there is a window; after that it is the display under the
    // centre of the client area. At least one display must be listed, since front() on an empty
    // list is undefined.
    win::DisplayInfo monitor = win::Displays().front();
    if (object.m_Window) {
        const win::Rect client = object.m_Window->ClientRect();
        monitor = win::DisplayAt((client.left + client.right) / 2, (client.top + client.bottom) / 2);
    }
    object.m_MonitorWidth = monitor.bounds.Width();
    object.m_MonitorHeight = monitor.bounds.Height();
    object.m_RefreshRate = monitor.refreshRate;
    if (object.m_ScreenMode == kScreenFullScreen) {
        object.m_RequestWidth = object.m_MonitorWidth;
        object.m_RequestHeight = object.m_MonitorHeight;
        object.m_FullScreenWidth = object.m_MonitorWidth;
        object.m_FullScreenHeight = object.m_MonitorHeight;
    } else {
        const ResolutionEntry entry = ResolutionAt(object.m_ResolutionIndex);
        object.m_RequestWidth = entry.width;
        object.m_RequestHeight = entry.height;
    }
    object.m_Width = object.m_RequestWidth;
    object.m_Height = object.m_RequestHeight;
    SetWindowStyleForMode(object.m_ScreenMode);
    const bool created = object.Create();
    virtualDesktop = win::VirtualDesktop();
    // The window was just created at the requested size, so an earlier pending change has nothing
    // left to do.
    object.m_DisplayChangePending = 0;
    return created;
}

// Setting the mode already in use is a no-op, which avoids a needless resize. Otherwise the new
// style and size are only recorded until the pending change is applied.
void SetScreenMode(std::int32_t mode) {
    CDirextX11Window& object = Object();
    if (mode == object.m_ScreenMode) {
        return;
    }
    object.m_ScreenMode = mode;
    object.m_DisplayChangePending = 1;
    SetWindowStyleForMode(mode);
    UpdateWindowSize();
}

void SetResolution(std::int32_t index) {
    CDirextX11Window& object = Object();
    if (index == object.m_ResolutionIndex) {
        return;
    }
    object.m_ResolutionIndex = index;
    object.m_DisplayChangePending = 1;
    UpdateWindowSize();
}

void SetResolutionIndex(std::int32_t index) {
    Object().m_ResolutionIndex = index;
}

void SetScreenModeValue(std::int32_t mode) {
    Object().m_ScreenMode = mode;
}

void SetWindowStyleForMode(std::int32_t mode) {
    CDirextX11Window& object = Object();
    if (mode == kScreenWindowed) {
        object.m_Style = kWindowedStyle;
        object.m_Letterbox = 0;
        return;
    }
    object.m_Style = kPopupStyle;
    // Judged by the desktop's shape, not the window's. The exact float comparison works because
    // 0.5625 is 9/16 and has an exact binary form: 1080 / 1920 matches, while 768 / 1366 gives
    // about 0.5622 and turns the letterbox on. An unknown width of 0 also turns it on.
    const bool exactly169 =
        object.m_DesktopWidth != 0 &&
        static_cast<float>(object.m_DesktopHeight) / static_cast<float>(object.m_DesktopWidth) == 0.5625f;
    object.m_Letterbox = exactly169 ? 0 : 1;
}

// Changes only the requested size; m_Width and m_Height are not touched here. Full screen takes
// the monitor's size and ignores the resolution index, which is kept for the other modes.
void UpdateWindowSize() {
    CDirextX11Window& object = Object();
    if (object.m_ScreenMode != kScreenFullScreen) {
        const ResolutionEntry entry = ResolutionAt(object.m_ResolutionIndex);
        object.m_RequestWidth = entry.width;
        object.m_RequestHeight = entry.height;
        return;
    }
    object.m_RequestWidth = object.m_MonitorWidth;
    object.m_RequestHeight = object.m_MonitorHeight;
    object.m_FullScreenWidth = object.m_MonitorWidth;
    object.m_FullScreenHeight = object.m_MonitorHeight;
}

std::int32_t GetScreenMode() {
    return Object().m_ScreenMode;
}

std::int32_t GetResolutionIndex() {
    return Object().m_ResolutionIndex;
}

bool IsDisplayChangePending() {
    return Object().m_DisplayChangePending != 0;
}

bool IsQuitRequested() {
    return Object().m_QuitRequest != 0;
}

void ApplyDisplayChangeAndQuitRequest() {
    CDirextX11Window& object = Object();
    if (object.m_DisplayChangePending != 0) {
        Vyxlib::CImmediateRenderDevice immediate;
        object.Resize(&immediate);
        // The post effects' screen-sized and half-size targets follow the new size once they exist.
        if (IsPostEffectsCreated()) {
            // m_Width and m_Height are read after Resize, so the targets get the size in force
            // now.
            ResizePostEffects(object.m_Width, object.m_Height);
        }
        object.m_DisplayChangePending = 0;
    }
    if (object.m_QuitRequest != 0) {
        // The request is cleared so that only one close message is posted for it, and m_Closing is
        // set before posting so that OnClose goes straight to destroying the window.
        object.m_QuitRequest = 0;
        object.m_Closing = 1;
        win::PostWindowMessage({object.m_Window.get(), win::kMessageClose, 0, 0});
    }
}

// Full screen is left first: the mode change is marked pending together with the request, and the
// apply step handles the display before it posts the close.
void RequestQuit() {
    CDirextX11Window& object = Object();
    if (object.m_ScreenMode == kScreenFullScreen) {
        object.m_ScreenMode = kScreenWindowed;
        SetWindowStyleForMode(kScreenWindowed);
        object.m_DisplayChangePending = 1;
        UpdateWindowSize();
    }
    object.m_QuitRequest = 1;
}

void SetQuitConfirmText(const char* text) {
    quitConfirmText = text;
}

std::int32_t GetDrawAreaWidth(std::int32_t* x, bool clientOnly) {
    return DrawAreaSide(x, clientOnly, true);
}

std::int32_t GetDrawAreaHeight(std::int32_t* y, bool clientOnly) {
    return DrawAreaSide(y, clientOnly, false);
}

void LetterboxUV(UVRect* rect, float width, float height) {
    *rect = UVRect{};
    const float aspect = width / height;
    // The limits lie 0.05 either side of 16:9 (1.7778), so nearly matching outputs show the full
    // image. A 1920x1200 output has aspect 1.6: half is 1080 / 1200 * 0.5 = 0.45, and v runs from
    // 0.05 to 0.95.
    if (aspect < 1.7277778f) {
        const float half = (width / 16.0f * 9.0f / height) * 0.5f;
        rect->vLo = 0.5f - half;
        rect->vHi = 0.5f + half;
    } else if (aspect > 1.8277777f) {
        const float half = (height / 9.0f * 16.0f / width) * 0.5f;
        rect->uLo = 0.5f - half;
        rect->uHi = 0.5f + half;
    }
}

WindowTime GetWindowTime() {
    const platform::os::LocalDateTime now = platform::os::LocalTime();
    return {now.hour, now.minute, now.second};
}

bool IsActive() {
    return active != 0;
}

void SetActive(bool value) {
    active = value ? 1 : 0;
}

bool GetActiveLatch() {
    return activeLatch != 0;
}

bool IsWindowInactive() {
    return windowInactive != 0;
}

bool GetRestoreFullScreen() {
    return restoreFullScreen != 0;
}

namespace Vyxlib {

namespace {

// Said on the debug log and on standard error: the player starts the program from a desktop and may
// never see the debug log.
void ReportStartFailure(const char* reason) {
    platform::os::DebugPrint("Vyxlib::InitSystem: %s\n", reason);
    std::fprintf(stderr, "%s: %s (VALKOR_LOG=1 shows the details)\n", kWindowTitle, reason);
    // No parent window is passed, as the failure may be that there is none.
    win::ShowMessageBox(nullptr, "Failed to start game.", kWindowTitle, win::MessageBoxButtons::kOk);
}

} // namespace

bool InitSystem() {
    InitMemoryTrack();
    if (!InitFramework()) {
        CDirextX11Window& object = Object();
        // The reason is read off from how far the start got, so it must be worked out before
        // Release clears the object.
        ReportStartFailure(!object.m_Window ? "the window could not be created"
                           : object.m_Context == nullptr
                               ? "no memory for the context object"
                               : "no OpenGL 4.5 core device could be created for the window");
        object.Release();
        ExitMemoryTrack();
        return false;
    }
    // Dereferenced unchecked: this relies on InitFramework having succeeded, and the calls below
    // need the device.
    platform::gpu::Device& device = *GetDeviceObject()->m_Device;
    RegisterEngineShaders(device);
    InitRenderStates(device);
    InitShaderParams(device);
    InitPostEffects();
    CThread::ResetCursor();
    ResetPsTextures();
    C2D::Init();
    InitRender3D();
    InitFigureRender();
    ResetCurrentFont();
    engineSetting = 32;
    InitRandom();
    return true;
}

// The window object goes only after the parts that were given the device at start, and memory
// tracking ends last because it was started first.
void ExitSystem() {
    ExitPostEffects();
    ReleaseFonts();
    ExitRender3D();
    ExitFigureRender();
    ExitShaderParams();
    ReleaseRenderStates();
    ReleaseShaders();
    C2D::Exit();
    ReleaseBackBufferTarget();
    ReleaseDepthTarget();
    Object().Release();
    ExitMemoryTrack();
}

std::uint16_t GetEngineSetting() {
    return engineSetting;
}

} // namespace Vyxlib
