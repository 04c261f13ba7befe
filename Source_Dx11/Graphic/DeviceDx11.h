#pragma once
// The device object: one device, one swap chain of one back buffer for the application window, the
// screen-sized targets rebuilt after every size change, and the present. Main thread only, except
// that the render worker draws through the immediate context while the main thread waits.

#include "platform/gpu/SwapChain.h"

#include <cstdint>
#include <memory>

namespace platform::gpu {
class Device;
class DeviceContext;
} // namespace platform::gpu

namespace platform::window {
class Window;
}

namespace Vyxlib {
class CRenderDevice;
class CColorRenderTarget;
class CDepthRenderTarget;
} // namespace Vyxlib

// Driver types as the device reports them: a hardware OpenGL driver, or Mesa's software rasteriser.
enum DriverType : std::uint32_t { kDriverTypeUnknown = 0, kDriverTypeHardware = 1, kDriverTypeWarp = 5 };
// OpenGL 4.5 core gives everything feature level 11_0 has.
inline constexpr std::uint32_t kFeatureLevel11_0 = 0xB000;

struct DeviceDx11 {
    DeviceDx11();
    ~DeviceDx11();
    DeviceDx11(const DeviceDx11&) = delete;
    DeviceDx11& operator=(const DeviceDx11&) = delete;

    std::unique_ptr<platform::gpu::Device> m_Device;
    std::unique_ptr<platform::gpu::SwapChain> m_SwapChain;
    std::uint32_t m_DriverType = kDriverTypeUnknown;
    std::uint32_t m_FeatureLevel = 0;
    std::uint8_t m_FullScreenState = 0;
    std::uint32_t m_SyncInterval = 1;
    platform::gpu::SwapChainDesc m_SwapChainDesc;
    platform::gpu::DeviceContext* m_ImmediateContext = nullptr;
    // The window the swap chain presents to (its full-screen state follows the swap chain's).
    platform::window::Window* m_Window = nullptr;
};

// 0 always, as the device's own creation; check m_Device (null when no device could be made, with
// the reason on the debug log).
int CreateDeviceAndSwapChain(DeviceDx11* device, platform::window::Window* window, std::int32_t width,
                             std::int32_t height);
void ReleaseDevice(DeviceDx11* device);
void SetVsync(bool on);
bool IsVsync();
void SetFullscreenState(bool on);
bool ResizeSwapChain(DeviceDx11* device, std::int32_t width, std::int32_t height);
void RebuildRenderTargets(Vyxlib::CRenderDevice* renderDevice);
void RebuildDepthTarget();
void ReleaseBackBufferTarget();
void ReleaseDepthTarget();
// Runs recorded work before present; this system records none, so it only keeps the frame's order.
void ExecuteCommandLists(DeviceDx11* device);
// Presents the back buffer with the device's sync interval; nothing without a swap chain.
void PresentSwapChain(DeviceDx11* device);

// The back-buffer colour target and the main depth target.
Vyxlib::CColorRenderTarget* GetBackBufferTarget();
Vyxlib::CDepthRenderTarget* GetMainDepthTarget();
