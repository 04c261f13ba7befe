/*
 * Creates, resizes, presents and releases the device with its swap chain, and keeps the two screen
 * targets, back buffer and main depth, that depend on them. The device object owns device and swap
 * chain and borrows the context from the device, so teardown runs from targets to swap chain to
 * device. ResizeSwapChain drops the screen targets, and RebuildRenderTargets makes them again from
 * the window's size and binds them. Functions that touch GPU objects first make the context
 * current on the calling thread.
 */
#include "Source_Dx11/Graphic/DeviceDx11.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Window.h"

#include <string>

namespace {

namespace gpu = platform::gpu;

// Static slots that are filled on demand through Get, so the targets' addresses can be handed out
// before the targets have any GPU resources.
constinit Vyxlib::CStaticSlot<Vyxlib::CColorRenderTarget> backBufferTarget("back-buffer colour target");
constinit Vyxlib::CStaticSlot<Vyxlib::CDepthRenderTarget> mainDepthTarget("main depth target");

Vyxlib::CColorRenderTarget& BackBufferTarget() {
    return backBufferTarget.Get();
}

Vyxlib::CDepthRenderTarget& MainDepthTarget() {
    return mainDepthTarget.Get();
}

// Mesa's software rasterisers stand where a software Direct3D driver would.
std::uint32_t DriverTypeOf(const gpu::DeviceInfo& info) {
    // An empty name means that no software rasteriser was recognised in the renderer string.
    return Vyxlib::SoftwareRasteriserOf(info.renderer).empty() ? kDriverTypeHardware : kDriverTypeWarp;
}

// The main thread draws outside the frame (resizes, present) and takes the context back first; the
// render worker may have held it during its frame step.
void MakeCurrentHere(DeviceDx11* device) {
    // Accepts a null object and one without a device, so callers can pass GetDeviceObject()
    // unchecked.
    if (device != nullptr && device->m_Device) {
        device->m_Device->MakeCurrent();
    }
}

} // namespace

Vyxlib::CStaticSlotBase& BackBufferTargetStatic() {
    return backBufferTarget;
}
Vyxlib::CStaticSlotBase& MainDepthTargetStatic() {
    return mainDepthTarget;
}

DeviceDx11::DeviceDx11() = default;

// ReleaseDevice returns at once when there is no device, so an earlier explicit release does no
// harm here.
DeviceDx11::~DeviceDx11() {
    ReleaseDevice(this);
}

Vyxlib::CColorRenderTarget* GetBackBufferTarget() {
    return &BackBufferTarget();
}

Vyxlib::CDepthRenderTarget* GetMainDepthTarget() {
    return &MainDepthTarget();
}

// Returns 0 on every path, failures included; whether it worked shows in m_Device, which is set at
// the end and is null otherwise.
int CreateDeviceAndSwapChain(DeviceDx11* device, platform::window::Window* window, std::int32_t width,
                             std::int32_t height) {
    device->m_SyncInterval = 1;
    // Everything is emptied before the first early return, so a failed call leaves no remains of
    // an earlier device. The swap chain goes before the device it was made from.
    device->m_SwapChain.reset();
    device->m_ImmediateContext = nullptr;
    device->m_Device.reset();
    device->m_FullScreenState = 0;
    device->m_Window = window;
    device->m_SwapChainDesc = {};
    device->m_SwapChainDesc.width = static_cast<std::uint32_t>(width);
    device->m_SwapChainDesc.height = static_cast<std::uint32_t>(height);
    device->m_SwapChainDesc.format = gpu::Format::kR8G8B8A8Unorm;
    device->m_SwapChainDesc.bufferCount = 1;
    device->m_SwapChainDesc.windowed = true;
    if (window == nullptr) {
        return 0;
    }
    std::unique_ptr<gpu::Device> created = gpu::Device::Create(*window);
    if (!created) {
        return 0;
    }
    // Device and swap chain stay in locals until both exist. If this step fails, the new device is
    // destroyed on return and the object stays empty.
    std::unique_ptr<gpu::SwapChain> swapChain = gpu::SwapChain::Create(*created, device->m_SwapChainDesc);
    if (!swapChain) {
        return 0;
    }
    device->m_DriverType = DriverTypeOf(created->Info());
    device->m_FeatureLevel = kFeatureLevel11_0;
    // The context belongs to the device. Moving the unique_ptr below does not move the device
    // itself, so this pointer stays valid.
    device->m_ImmediateContext = &created->ImmediateContext();
    device->m_Device = std::move(created);
    device->m_SwapChain = std::move(swapChain);
    // The version is one number with the minor version as its last digit: 45 prints as 4.5.
    platform::os::DebugPrint("CreateDeviceAndSwapChain: OpenGL %d.%d on %s (%s driver), %dx%d\n",
                             device->m_Device->Info().glVersion / 10, device->m_Device->Info().glVersion % 10,
                             device->m_Device->Info().renderer.c_str(),
                             device->m_DriverType == kDriverTypeWarp ? "software" : "hardware", width,
                             height);
    // Sets the tier that later sizing depends on, such as the divisor in SetDepthOfFieldSize.
    Vyxlib::DecideRenderTier(device->m_Device->Info().renderer);
    return 0;
}

void ReleaseDevice(DeviceDx11* device) {
    if (device == nullptr || !device->m_Device) {
        return;
    }
    // Releasing OpenGL objects needs their context current on this thread, so this comes before
    // all the releases.
    MakeCurrentHere(device);
    // The screen targets hold views of this device; they go with it.
    Vyxlib::ClearRenderTargetSlots();
    ReleaseBackBufferTarget();
    ReleaseDepthTarget();
    // ClearState drops what the context still has bound and Flush submits pending work, both while
    // the device is alive.
    if (device->m_ImmediateContext != nullptr) {
        device->m_ImmediateContext->ClearState();
        device->m_ImmediateContext->Flush();
    }
    device->m_SwapChain.reset();
    // Cleared before the device goes, as it points into it.
    device->m_ImmediateContext = nullptr;
    device->m_Device.reset();
    // The next device decides again; until then draws keep the full picture.
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
}

// Stores the interval, which the next PresentSwapChain uses. Without a device object the request
// is dropped, and a newly created device starts with vsync on.
void SetVsync(bool on) {
    if (DeviceDx11* device = GetDeviceObject(); device != nullptr) {
        device->m_SyncInterval = on ? 1 : 0;
    }
}

bool IsVsync() {
    const DeviceDx11* device = GetDeviceObject();
    return device != nullptr && device->m_SyncInterval == 1;
}

// Switches the swap chain first, then the window, and records the new state once both have agreed.
// A request for the state already recorded does nothing.
void SetFullscreenState(bool on) {
    DeviceDx11* device = GetDeviceObject();
    if (device == nullptr || !device->m_SwapChain || (device->m_FullScreenState != 0) == on) {
        return;
    }
    if (!device->m_SwapChain->SetFullscreenState(on)) {
        platform::os::DebugPrint("SetFullscreenState: the swap chain refused %s\n",
                                 on ? "full screen" : "windowed");
        return;
    }
    // A window that is already in the wanted mode is not asked again.
    if (device->m_Window != nullptr && device->m_Window->FullScreen() != on &&
        !device->m_Window->SetFullScreen(on)) {
        // The window refused, so the swap chain goes back to its former mode and the recorded
        // state remains true for both.
        device->m_SwapChain->SetFullscreenState(!on);
        return;
    }
    // Entering full screen also brings the window up, as nothing else places it in that mode.
    if (on && device->m_Window != nullptr) {
        device->m_Window->Show();
    }
    device->m_FullScreenState = on ? 1 : 0;
}

// True means the buffers have a new size. False covers a missing swap chain, an unchanged size and
// a refusal alike.
bool ResizeSwapChain(DeviceDx11* device, std::int32_t width, std::int32_t height) {
    if (device == nullptr || device->m_ImmediateContext == nullptr || !device->m_SwapChain) {
        return false;
    }
    if (device->m_SwapChainDesc.width == static_cast<std::uint32_t>(width) &&
        device->m_SwapChainDesc.height == static_cast<std::uint32_t>(height)) {
        return false;
    }
    MakeCurrentHere(device);
    // A swap chain can resize its buffers only when nothing refers to them any more, so the
    // targets are unbound, taken out of the slot table and released first.
    device->m_ImmediateContext->OMSetRenderTargets(0, nullptr, nullptr);
    Vyxlib::ClearRenderTargetSlots();
    ReleaseBackBufferTarget();
    ReleaseDepthTarget();
    if (!device->m_SwapChain->ResizeBuffers(
            device->m_SwapChainDesc.bufferCount, static_cast<std::uint32_t>(width),
            static_cast<std::uint32_t>(height), device->m_SwapChainDesc.format)) {
        // Both screen targets are already released by now, on this path too; RebuildRenderTargets
        // makes them again.
        platform::os::DebugPrint("ResizeSwapChain: %dx%d refused; the size stays %ux%u\n", width, height,
                                 device->m_SwapChainDesc.width, device->m_SwapChainDesc.height);
        return false;
    }
    // Updated after success alone, so the description keeps matching the real buffers and a
    // refused size can be asked for again.
    device->m_SwapChainDesc.width = static_cast<std::uint32_t>(width);
    device->m_SwapChainDesc.height = static_cast<std::uint32_t>(height);
    return true;
}

// Takes its size from the window object, not from the swap chain. It does not make the context
// current itself; RebuildRenderTargets does so before calling it.
void RebuildDepthTarget() {
    const CDirextX11Window& window = GetWindowObject();
    Vyxlib::CDepthRenderTarget& depth = MainDepthTarget();
    depth.Release();
    depth.Init();
    depth.SetSize(static_cast<std::uint32_t>(window.m_Width), static_cast<std::uint32_t>(window.m_Height), 0);
    depth.Create();
}

// Fills the slot table first and applies it in one go at the end. The depth target and the back
// buffer get the same size, since they are bound together.
void RebuildRenderTargets(Vyxlib::CRenderDevice* renderDevice) {
    DeviceDx11* device = GetDeviceObject();
    if (device == nullptr || !device->m_Device) {
        return;
    }
    MakeCurrentHere(device);
    const CDirextX11Window& window = GetWindowObject();
    const float width = static_cast<float>(window.m_Width);
    const float height = static_cast<float>(window.m_Height);
    Vyxlib::RenderTargetSlotTable& slots = Vyxlib::RenderTargetSlots();
    // Every viewport covers the whole window with the full depth range from 0 to 1.
    for (gpu::Viewport& viewport : slots.m_Viewports) {
        viewport = {0.0f, 0.0f, width, height, 0.0f, 1.0f};
    }
    RebuildDepthTarget();

    Vyxlib::CColorRenderTarget& back = BackBufferTarget();
    back.Release();
    back.Init();
    back.SetSize(static_cast<std::uint32_t>(window.m_Width), static_cast<std::uint32_t>(window.m_Height),
                 Vyxlib::kRenderTargetBackBuffer);
    // Create returns 0 on success. A failure is logged and the function carries on with the
    // binding.
    if (back.Create() != 0) {
        platform::os::DebugPrint("RebuildRenderTargets: no back-buffer target\n");
    }
    // Empties the table before slot 0 is set, so no target from an earlier pass stays in another
    // slot.
    Vyxlib::ClearRenderTargetSlots();
    Vyxlib::SetRenderTarget(0, &back);
    // Target and view are stored separately, and the rebuilt depth target has a new view, so both
    // entries are renewed.
    slots.m_DepthTarget = &MainDepthTarget();
    slots.m_DepthView = MainDepthTarget().m_Views.m_View.get();
    // Up to here only the table has changed; this call binds its targets on the device.
    Vyxlib::ApplyRenderTargets(renderDevice);
    SetScreenSizeParam(width, height);
}

// Also called from ReleaseDevice and ResizeSwapChain, but makes the context current itself, so it
// can be called alone.
void ReleaseBackBufferTarget() {
    MakeCurrentHere(GetDeviceObject());
    BackBufferTarget().Release();
}

void ReleaseDepthTarget() {
    MakeCurrentHere(GetDeviceObject());
    MainDepthTarget().Release();
}

void ExecuteCommandLists(DeviceDx11*) {}

void PresentSwapChain(DeviceDx11* device) {
    if (device == nullptr || !device->m_SwapChain) {
        return;
    }
    MakeCurrentHere(device);
    // An interval of 1 waits for the next vertical blank, 0 presents without waiting.
    device->m_SwapChain->Present(device->m_SyncInterval);
}
