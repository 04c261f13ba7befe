#pragma once
// Clears with which passes begin, the full-screen and layered viewport helpers, and the queries of
// the screen's size, mode and framework objects. Render worker during its frame step, or the main
// thread while the workers are idle.

#include <array>
#include <cstdint>

namespace platform::window {
class Window;
}

class CContextDx11;
struct DeviceDx11;

namespace Vyxlib {
class CRenderDevice;
class CRenderTarget;
class CColorRenderTarget;
class CDepthRenderTarget;
} // namespace Vyxlib

void ClearRenderTargets(float r, float g, float b, Vyxlib::CRenderDevice* device);
void ClearRenderTargetsEx(float r, float g, float b, Vyxlib::CRenderDevice* device);
void ClearRenderTargetsStencil(float r, float g, float b, float a, Vyxlib::CRenderDevice* device);
void ClearDepth(float value, Vyxlib::CRenderDevice* device);
void ClearScreen(float r, float g, float b, Vyxlib::CRenderDevice* device);
void BeginScreen(Vyxlib::CRenderDevice* device);
void SetRenderTargetAndApply(Vyxlib::CRenderTarget* target, Vyxlib::CRenderDevice* device);

void SetViewportFull(Vyxlib::CRenderDevice* device);
void SetViewportMaxDepth(float value);
float GetViewportMaxDepth();
// Depth range (0.1 x layer, 0.1 x layer + 0.9), on an immediate render device.
void SetViewportLayer(float origin, float width, float height, std::int32_t layer);

Vyxlib::CRenderTarget* GetCurrentRenderTarget();
Vyxlib::CRenderTarget* GetCurrentDepthTarget();
CContextDx11* GetContextObject();
platform::window::Window* GetWindowHandle();
std::int32_t GetScreenWidth();
std::int32_t GetScreenHeight();
float GetScreenWidthF();
float GetScreenHeightF();
void SetScreenWidth(std::int32_t width);
void SetScreenHeight(std::int32_t height);
std::int32_t GetDesktopWidth();
std::int32_t GetDesktopHeight();
std::int32_t GetFullScreenWidth();
std::int32_t GetFullScreenHeight();
std::int32_t GetRefreshRate();
bool IsLetterbox();
bool IsClosing();
bool IsFullScreen();
// Rows (1,0,0,0), (0,1,0,0), (0,0,0.5,0), (0,0,0.5,1): z becomes 0.5 z + 0.5 w.
const std::array<float, 16>& GetDepthRemapMatrix();

// The fixed 2-D layout space.
std::int32_t GetVirtualScreenWidth();
std::int32_t GetVirtualScreenHeight();
