#pragma once
// The program's single window with its device and swap chain, its three screen modes and ten sizes.
// One global object (GetWindowObject); everything here runs on the main thread.

#include "Source_Dx11/Graphic/Window.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::window {
class Window;
}

class CContextDx11;
struct DeviceDx11;

enum ScreenMode : std::int32_t { kScreenWindowed = 0, kScreenFullScreen = 1, kScreenBorderless = 2 };

inline constexpr std::uint32_t kWindowedStyle = 0x00CA0000; // caption, system menu, minimise box
inline constexpr std::uint32_t kPopupStyle = 0x90000000;    // pop-up, visible

struct ResolutionEntry {
    std::int32_t width;
    std::int32_t height;
};

// The ten 16:9 sizes; the settings file's screen_size indexes it.
inline constexpr std::array<ResolutionEntry, 10> ResolutionTable = {{
    {640, 360},
    {854, 480},
    {960, 540},
    {1024, 576},
    {1280, 720},
    {1440, 810},
    {1600, 900},
    {1920, 1080},
    {2560, 1440},
    {3840, 2160},
}};
inline constexpr std::int32_t kDefaultResolutionIndex = 4;

// The entry at index, clamped into the table.
ResolutionEntry ResolutionAt(std::int32_t index);

inline constexpr const char* kWindowClassName = "Application";
inline constexpr const char* kWindowTitle = "VALKOR QUILAX Vorne Ov:Darel";

class CDirextX11Window : public CWindow {
public:
    using WindowProcedure = std::int64_t (*)(platform::window::Window* window, std::uint32_t message,
                                             std::uint64_t wParam, std::int64_t lParam);

    CDirextX11Window();
    ~CDirextX11Window() override;
    CDirextX11Window(const CDirextX11Window&) = delete;
    CDirextX11Window& operator=(const CDirextX11Window&) = delete;

    bool Create() override;
    void Release() override;
    void Resize(Vyxlib::CRenderDevice* device) override;

    // Puts the window on the monitor under it as the mode wants (modes 0 and 2; full screen is the swap
    // chain's business).
    void PositionWindow();

    std::unique_ptr<platform::window::Window> m_Window;
    WindowProcedure m_WndProc = nullptr;
    std::uint32_t m_Style = kWindowedStyle;
    std::int32_t m_Width = 1280;
    std::int32_t m_Height = 720;
    std::int32_t m_RequestWidth = 1280;
    std::int32_t m_RequestHeight = 720;
    std::int32_t m_MonitorWidth = 1280;
    std::int32_t m_MonitorHeight = 720;
    std::int32_t m_DesktopWidth = 0;
    std::int32_t m_DesktopHeight = 0;
    std::int32_t m_FullScreenWidth = 1280;
    std::int32_t m_FullScreenHeight = 720;
    std::int32_t m_RefreshRate = 60;
    std::int32_t m_ScreenMode = kScreenWindowed;
    std::int32_t m_ResolutionIndex = kDefaultResolutionIndex;
    std::uint8_t m_DisplayChangePending = 0;
    std::uint8_t m_Letterbox = 0;
    std::uint8_t m_QuitRequest = 0;
    std::uint8_t m_Closing = 0;
    CContextDx11* m_Context = nullptr;
    DeviceDx11* m_Device = nullptr;

private:
    bool CreateWindowOfClass();
};

CDirextX11Window& GetWindowObject();
