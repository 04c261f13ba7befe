/*
 * Starts passes by clearing, sets common viewports and answers questions about the screen. Clears
 * go to the views recorded in the slot table, not to whatever the context has bound, so the table
 * must be filled first. The viewport helpers pass through Vyxlib::SetViewport and so also update
 * the table's viewport 0. The size, mode and object queries read the window object directly and
 * cache nothing.
 */
#include "Source_Dx11/Graphic/Screen.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/gpu/Context.h"

namespace {

namespace gpu = platform::gpu;

float viewportMaxDepth = 1.0f;

// Maps a depth range of -w..w to 0..w: with w 1, z -1 gives 0, z 0 gives 0.5 and z 1 gives 1.
constexpr std::array<float, 16> kDepthRemap = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                               0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f};

void ClearColorViews(const float* rgba, gpu::DeviceContext* context) {
    const Vyxlib::RenderTargetSlotTable& slots = Vyxlib::RenderTargetSlots();
    // The second bound keeps the index inside the array even if m_Count was written directly;
    // slots without a view are skipped.
    for (std::int32_t i = 0; i < slots.m_Count && i < Vyxlib::kRenderTargetSlotCount; ++i) {
        if (gpu::RenderTargetView* view = slots.m_Color[static_cast<std::size_t>(i)].m_View;
            view != nullptr) {
            context->ClearRenderTargetView(view, rgba);
        }
    }
}

void ClearDepthView(std::uint32_t flags, float depth, gpu::DeviceContext* context) {
    if (gpu::DepthStencilView* view = Vyxlib::RenderTargetSlots().m_DepthView; view != nullptr) {
        context->ClearDepthStencilView(view, flags, depth, 0);
    }
}

} // namespace

void ClearRenderTargets(float r, float g, float b, Vyxlib::CRenderDevice* device) {
    if (gpu::DeviceContext* context = device->GetContext(); context != nullptr) {
        const float rgba[4] = {r, g, b, 1.0f};
        ClearColorViews(rgba, context);
    }
    // Reset even when there is no context, so the alpha reference does not carry over from earlier
    // drawing.
    SetAlphaRef(0.0f);
}

void ClearRenderTargetsEx(float r, float g, float b, Vyxlib::CRenderDevice* device) {
    ClearRenderTargets(r, g, b, device);
    Vyxlib::SetBlendEnable(false);
}

// Alpha comes from the caller here, and the alpha reference is left alone.
void ClearRenderTargetsStencil(float r, float g, float b, float a, Vyxlib::CRenderDevice* device) {
    gpu::DeviceContext* context = device->GetContext();
    if (context == nullptr) {
        return;
    }
    const float rgba[4] = {r, g, b, a};
    ClearColorViews(rgba, context);
    // Only the stencil flag is given, so the 1.0 is ignored and the depth contents survive.
    ClearDepthView(gpu::kClearStencil, 1.0f, context);
}

void ClearDepth(float value, Vyxlib::CRenderDevice* device) {
    if (gpu::DeviceContext* context = device->GetContext(); context != nullptr) {
        ClearDepthView(gpu::kClearDepth | gpu::kClearStencil, value, context);
    }
    SetAlphaRef(0.0f);
}

void ClearScreen(float r, float g, float b, Vyxlib::CRenderDevice* device) {
    ClearRenderTargets(r, g, b, device);
    ClearDepth(1.0f, device);
}

void BeginScreen(Vyxlib::CRenderDevice* device) {
    Vyxlib::ApplyRenderTargets(device);
    ClearScreen(0.0f, 0.0f, 0.0f, device);
}

// Only slot 0 changes, so the depth target and the count set earlier stay in force.
void SetRenderTargetAndApply(Vyxlib::CRenderTarget* target, Vyxlib::CRenderDevice* device) {
    Vyxlib::SetRenderTarget(0, target);
    Vyxlib::ApplyRenderTargets(device);
}

// Uses the window's size, not the bound target's, which may differ.
void SetViewportFull(Vyxlib::CRenderDevice* device) {
    const CDirextX11Window& window = GetWindowObject();
    Vyxlib::SetViewport(0.0f, static_cast<float>(window.m_Width), static_cast<float>(window.m_Height), 0.0f,
                        viewportMaxDepth, device);
}

// Stored only; the device sees it at the next SetViewportFull call.
void SetViewportMaxDepth(float value) {
    viewportMaxDepth = value;
}

float GetViewportMaxDepth() {
    return viewportMaxDepth;
}

void SetViewportLayer(float origin, float width, float height, std::int32_t layer) {
    Vyxlib::CImmediateRenderDevice immediate;
    // Layer 0 gives 0 to 0.9 and layer 1 gives 0.1 to 1. Layer 2 asks for 0.2 to 1.1, and
    // SetViewport cuts the far end to 1.
    const float minDepth = 0.1f * static_cast<float>(layer);
    Vyxlib::SetViewport(origin, width, height, minDepth, minDepth + 0.9f, &immediate);
}

Vyxlib::CRenderTarget* GetCurrentRenderTarget() {
    return Vyxlib::RenderTargetSlots().m_Color[0].m_Target;
}

Vyxlib::CRenderTarget* GetCurrentDepthTarget() {
    return Vyxlib::RenderTargetSlots().m_DepthTarget;
}

CContextDx11* GetContextObject() {
    return GetWindowObject().m_Context;
}

CContextDx11* GetRenderDevice() {
    return GetWindowObject().m_Context;
}

DeviceDx11* GetDeviceObject() {
    return GetWindowObject().m_Device;
}

platform::window::Window* GetWindowHandle() {
    return GetWindowObject().m_Window.get();
}

std::int32_t GetScreenWidth() {
    return GetWindowObject().m_Width;
}

std::int32_t GetScreenHeight() {
    return GetWindowObject().m_Height;
}

float GetScreenWidthF() {
    return static_cast<float>(GetWindowObject().m_Width);
}

float GetScreenHeightF() {
    return static_cast<float>(GetWindowObject().m_Height);
}

// Records the number only; neither the window nor a render target is resized here.
void SetScreenWidth(std::int32_t width) {
    GetWindowObject().m_Width = width;
}

void SetScreenHeight(std::int32_t height) {
    GetWindowObject().m_Height = height;
}

std::int32_t GetDesktopWidth() {
    return GetWindowObject().m_DesktopWidth;
}

std::int32_t GetDesktopHeight() {
    return GetWindowObject().m_DesktopHeight;
}

std::int32_t GetFullScreenWidth() {
    return GetWindowObject().m_FullScreenWidth;
}

std::int32_t GetFullScreenHeight() {
    return GetWindowObject().m_FullScreenHeight;
}

std::int32_t GetRefreshRate() {
    return GetWindowObject().m_RefreshRate;
}

bool IsLetterbox() {
    return GetWindowObject().m_Letterbox != 0;
}

bool IsClosing() {
    return GetWindowObject().m_Closing != 0;
}

bool IsFullScreen() {
    return GetWindowObject().m_ScreenMode == kScreenFullScreen;
}

const std::array<float, 16>& GetDepthRemapMatrix() {
    return kDepthRemap;
}

// Constant whatever the window's real size, unlike GetScreenWidth.
std::int32_t GetVirtualScreenWidth() {
    return 1920;
}

std::int32_t GetVirtualScreenHeight() {
    return 1080;
}
