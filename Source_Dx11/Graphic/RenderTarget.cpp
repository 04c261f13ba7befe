/*
 * Creates, binds, clears and frees colour, depth and colour-depth render targets. Init sets
 * defaults and takes the current device, SetSize records the size and takes the device again, and
 * Create makes the texture and its views from those values. Begin then binds the views straight on
 * the context, sets a viewport of the target's size and clears. It leaves the shared slot table
 * alone, so End gets back to the earlier targets by applying that table again. BeginPair does
 * change the table, so it keeps what it displaces in the object and must be matched by EndPair.
 */
#include "Source_Dx11/Graphic/RenderTarget.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <algorithm>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

// Yields null while no device object exists, so Init and SetSize can run before the device is
// made. Create is where a null device gets reported.
gpu::Device* CurrentDevice() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_Device.get() : nullptr;
}

gpu::SwapChain* CurrentSwapChain() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_SwapChain.get() : nullptr;
}

// Back to a single-slice target with no views. The device is stored after Release because Release
// nulls it.
void ResetColorViews(sColorViews& views, gpu::Device* device) {
    views.Release();
    views.m_Device = device;
    views.m_FirstSlice = 0;
    views.m_LastSlice = 0;
    views.m_ViewCount = 1;
}

// The colour texture and its render-target views, shared by the colour and colour-depth targets.
int CreateColorPart(sColorViews& views, sTextureImage& image, std::uint32_t width, std::uint32_t height,
                    std::uint32_t flags, gpu::Format format, std::uint32_t arraySize, const char* caller) {
    gpu::Device* device = views.m_Device;
    if (device == nullptr) {
        platform::os::DebugPrint("%s: no device\n", caller);
        return kTextureFailed;
    }
    image.m_Device = device;
    // The back buffer belongs to the swap chain, so it is wrapped, not created: the image takes
    // the buffer's real size, and the width, height, format and array size passed in are ignored.
    // The target's own m_Width and m_Height stay as SetSize left them, and the viewport follows
    // those.
    if ((flags & kRenderTargetBackBuffer) != 0) {
        gpu::SwapChain* swapChain = CurrentSwapChain();
        std::shared_ptr<gpu::Texture2D> buffer = swapChain != nullptr ? swapChain->GetBuffer() : nullptr;
        if (!buffer) {
            platform::os::DebugPrint("%s: the swap chain has no back buffer\n", caller);
            return kTextureFailed;
        }
        WrapTexture(&image, buffer, buffer->Desc().width, buffer->Desc().height);
        // Without a view description the view takes the buffer's own format.
        views.m_View = device->CreateRenderTargetView(buffer.get());
        views.m_ViewCount = 1;
        return kTextureOk;
    }
    gpu::ViewDesc view;
    view.format = format;
    // Array sizes 0 and 1 both give a plain 2D texture with one view.
    if (arraySize < 2) {
        CreateRenderTexture(&image, width, height, format);
        if (image.m_Texture) {
            views.m_View = device->CreateRenderTargetView(image.m_Texture.get(), &view);
        }
        views.m_ViewCount = 1;
        return kTextureOk;
    }
    // Drawn into slice by slice (slice 0 first), sampled as the whole array.
    const std::uint32_t slices = std::min(arraySize, kMaxTargetSlices);
    CreateRenderTextureArray(&image, width, height, format, slices);
    if (image.m_Texture) {
        view.dimension = gpu::ViewDimension::kTexture2DArray;
        view.arraySize = slices;
        // This view spans the whole array. The loop below then reuses the description, keeping
        // format and dimension and narrowing the range. With 3 slices, the first view covers
        // slices 0 to 2, and the next three cover slice 0, 1 and 2 alone.
        views.m_View = device->CreateRenderTargetView(image.m_Texture.get(), &view);
        for (std::uint32_t slice = 0; slice < slices; ++slice) {
            view.firstArraySlice = slice;
            view.arraySize = 1;
            views.m_SliceViews[slice] = device->CreateRenderTargetView(image.m_Texture.get(), &view);
        }
    }
    views.m_ViewCount = slices;
    views.m_FirstSlice = 0;
    views.m_LastSlice = 0;
    return kTextureOk;
}

// Needs a device in the views, as it is used unchecked: the depth target's Create tests it first,
// and the colour-depth target gets here only after the colour part has succeeded with the same
// device.
void CreateDepthPart(sDepthViews& views, sTextureImage& image, std::uint32_t width, std::uint32_t height,
                     bool stencilView) {
    image.m_Device = views.m_Device;
    CreateDepthTexture(&image, width, height);
    // With no texture no view is made; Begin then binds whatever m_View holds, and ClearDepth
    // skips a null one.
    if (!image.m_Texture) {
        return;
    }
    gpu::ViewDesc depth;
    depth.format = gpu::Format::kD24UnormS8Uint;
    views.m_View = views.m_Device->CreateDepthStencilView(image.m_Texture.get(), &depth);
    if (stencilView) {
        gpu::ViewDesc stencil;
        // Reads the stencil bits of the same texture in a shader; the depth bits are the typeless
        // part of this format and can't be read through it.
        stencil.format = gpu::Format::kX24TypelessG8Uint;
        stencil.mipLevels = 1;
        views.m_StencilView = views.m_Device->CreateShaderResourceView(image.m_Texture.get(), &stencil);
    }
}

} // namespace

// An index below kMaxTargetSlices picks that slice's own view; a larger one stands for the view of
// the whole resource.
gpu::RenderTargetView* sColorViews::CurrentView() const {
    const std::uint32_t slice = SelectedSlice(m_ViewCount, m_FirstSlice, m_LastSlice);
    return slice < kMaxTargetSlices ? m_SliceViews[slice].get() : m_View.get();
}

void sColorViews::SetSliceRange(std::uint32_t first, std::uint32_t last) {
    SelectSliceRange(m_ViewCount, &m_FirstSlice, &m_LastSlice, first, last);
}

// Clears the device too, so a colour target can't be created again after Release until Init or
// SetSize has supplied a device.
void sColorViews::Release() {
    m_View.reset();
    for (auto& view : m_SliceViews) {
        view.reset();
    }
    m_Device = nullptr;
}

void sDepthViews::Release() {
    m_View.reset();
    m_StencilView.reset();
    m_Device = nullptr;
}

void CRenderTarget::Init() {
    m_Width = 1920;
    m_Height = 1080;
    m_Flags = 0;
    SetClearColor(0.0f, 0.0f, 0.0f);
    SetClearDepth(1.0f);
}

// Only records the values. An existing texture keeps its old size until Create runs, while the
// viewport uses the new size at once.
void CRenderTarget::SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) {
    m_Width = width;
    m_Height = height;
    m_Flags = flags;
}

void CRenderTarget::SetClearColor(float r, float g, float b) {
    m_ClearR = r;
    m_ClearG = g;
    m_ClearB = b;
}

// Sets up to two identical viewports covering the full target, with depth 0 to 1; a larger count
// is cut to 2, the length of the array.
void CRenderTarget::SetViewportOfSize(CRenderDevice* device, std::uint32_t count) const {
    const gpu::Viewport viewport{0.0f, 0.0f, static_cast<float>(m_Width), static_cast<float>(m_Height),
                                 0.0f, 1.0f};
    const std::array<gpu::Viewport, 2> viewports{viewport, viewport};
    device->GetContext()->RSSetViewports(std::min<std::uint32_t>(count, 2), viewports.data());
}

void CRenderTarget::ClearColor(gpu::RenderTargetView* view, CRenderDevice* device) const {
    // Colour clears always write alpha 1.
    const float colour[4] = {m_ClearR, m_ClearG, m_ClearB, 1.0f};
    if (view != nullptr) {
        device->GetContext()->ClearRenderTargetView(view, colour);
    }
}

// Stencil is cleared to 0 together with depth, so stencil values don't survive a Begin.
void CRenderTarget::ClearDepth(gpu::DepthStencilView* view, CRenderDevice* device) const {
    if (view != nullptr) {
        device->GetContext()->ClearDepthStencilView(view, gpu::kClearDepth | gpu::kClearStencil, m_ClearDepth,
                                                    0);
    }
}

// The call is qualified because a destructor never reaches a derived class's override; a derived
// class has to free its own resources.
CColorRenderTarget::~CColorRenderTarget() {
    CColorRenderTarget::Release();
}

void CColorRenderTarget::Init() {
    CRenderTarget::Init();
    gpu::Device* device = CurrentDevice();
    PrepareTextureImage(&m_Image, device);
    ResetColorViews(m_Views, device);
    // Init overwrites format and array size, so other values have to be set between Init and
    // Create.
    m_Format = gpu::Format::kR8G8B8A8Unorm;
    m_ArraySize = 1;
}

void CColorRenderTarget::Release() {
    m_Views.Release();
    ReleaseTextureImage(&m_Image);
}

// Takes the device again, as Release has cleared it or Init may have run before it existed.
void CColorRenderTarget::SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) {
    CRenderTarget::SetSize(width, height, flags);
    m_Views.m_Device = CurrentDevice();
    m_Image.m_Device = m_Views.m_Device;
}

int CColorRenderTarget::Create() {
    return CreateColorPart(m_Views, m_Image, m_Width, m_Height, m_Flags, m_Format, m_ArraySize,
                           "CColorRenderTarget::Create");
}

void CColorRenderTarget::Begin(CRenderDevice* device) {
    gpu::RenderTargetView* view = m_Views.CurrentView();
    device->GetContext()->OMSetRenderTargets(1, &view, nullptr);
    SetViewportOfSize(device);
    ClearColor(view, device);
}

// Clears this target but leaves the other one bound for drawing, with a viewport of this target's
// size. The clear works on a view that isn't bound. A null other, or one without a colour buffer,
// leaves slot 0 empty.
void CColorRenderTarget::ClearAndBindOther(CRenderTarget* other, CRenderDevice* device) {
    gpu::DeviceContext* context = device->GetContext();
    context->OMSetRenderTargets(0, nullptr, nullptr);
    sColorViews* views = other != nullptr ? other->GetColorBuffer() : nullptr;
    gpu::RenderTargetView* view = views != nullptr ? views->CurrentView() : nullptr;
    context->OMSetRenderTargets(1, &view, nullptr);
    SetViewportOfSize(device);
    ClearColor(m_Views.CurrentView(), device);
}

// At most one view is bound. A count of 0 unbinds the colour targets, yet the viewport is still
// set and the target still cleared.
void CColorRenderTarget::BeginViews(std::uint32_t count, CRenderDevice* device) {
    gpu::RenderTargetView* view = m_Views.CurrentView();
    device->GetContext()->OMSetRenderTargets(std::min(count, 1u), &view, nullptr);
    SetViewportOfSize(device);
    ClearColor(view, device);
}

// Draws into this target and the other at once, without depth and without clearing either. The
// displaced colour target of slot 0 and the depth target are kept in this object, so a second
// BeginPair before EndPair would overwrite them.
void CColorRenderTarget::BeginPair(CRenderTarget* other, CRenderDevice* device) {
    RenderTargetSlotTable& slots = RenderTargetSlots();
    m_SavedTarget = slots.m_Color[0].m_Target;
    m_SavedDepth = slots.m_DepthTarget;
    SetRenderTargetCount(2);
    SetRenderTarget(0, this);
    SetRenderTarget(1, other);
    // Target and view are cleared together, since the table holds both and the old view would
    // otherwise stay in it.
    slots.m_DepthTarget = nullptr;
    slots.m_DepthView = nullptr;
    ApplyRenderTargets(device);
    ApplyRenderTargets(device);
    SetViewportOfSize(device, 2);
}

void CColorRenderTarget::End(CRenderDevice* device) {
    ApplyRenderTargets(device);
}

// Leaves one colour target, the one saved from slot 0. Colour is applied first, still without
// depth; then depth goes back into the table and is applied too.
void CColorRenderTarget::EndPair(CRenderDevice* device) {
    SetRenderTargetCount(1);
    SetRenderTarget(0, m_SavedTarget);
    ApplyRenderTargets(device);
    RenderTargetSlotTable& slots = RenderTargetSlots();
    slots.m_DepthTarget = m_SavedDepth;
    // The view is looked up again from the saved target, which must still exist here, so a view
    // recreated since BeginPair is the one used.
    sDepthViews* depth = m_SavedDepth != nullptr ? m_SavedDepth->GetDepthBuffer() : nullptr;
    slots.m_DepthView = depth != nullptr ? depth->m_View.get() : nullptr;
    ApplyRenderTargets(device);
    ApplyRenderTargets(device);
}

CDepthRenderTarget::~CDepthRenderTarget() {
    CDepthRenderTarget::Release();
}

void CDepthRenderTarget::Init() {
    CRenderTarget::Init();
    gpu::Device* device = CurrentDevice();
    PrepareTextureImage(&m_Image, device);
    m_Views.Release();
    m_Views.m_Device = device;
}

// Unlike the colour targets, this one keeps its device, so Create can follow without another
// SetSize.
void CDepthRenderTarget::Release() {
    ReleaseTextureImage(&m_Image);
    m_Views.m_View.reset();
    m_Views.m_StencilView.reset();
}

void CDepthRenderTarget::SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) {
    CRenderTarget::SetSize(width, height, flags);
    m_Views.m_Device = CurrentDevice();
    m_Image.m_Device = m_Views.m_Device;
}

int CDepthRenderTarget::Create() {
    if (m_Views.m_Device == nullptr) {
        platform::os::DebugPrint("CDepthRenderTarget::Create: no device\n");
        return kTextureFailed;
    }
    // Asks for the stencil view as well, which the colour-depth target does without.
    CreateDepthPart(m_Views, m_Image, m_Width, m_Height, true);
    return kTextureOk;
}

// Binds one empty colour slot beside the depth view, so draws write depth and stencil only.
void CDepthRenderTarget::Begin(CRenderDevice* device) {
    gpu::RenderTargetView* none = nullptr;
    device->GetContext()->OMSetRenderTargets(1, &none, m_Views.m_View.get());
    SetViewportOfSize(device);
    ClearDepth(m_Views.m_View.get(), device);
}

void CDepthRenderTarget::End(CRenderDevice* device) {
    ApplyRenderTargets(device);
}

CColorDepthRenderTarget::~CColorDepthRenderTarget() {
    CColorDepthRenderTarget::Release();
}

void CColorDepthRenderTarget::Init() {
    CRenderTarget::Init();
    gpu::Device* device = CurrentDevice();
    PrepareTextureImage(&m_Image, device);
    PrepareTextureImage(&m_DepthImage, device);
    ResetColorViews(m_Views, device);
    m_DepthViews.Release();
    m_DepthViews.m_Device = device;
    m_Format = gpu::Format::kR8G8B8A8Unorm;
    m_ArraySize = 1;
}

void CColorDepthRenderTarget::Release() {
    m_Views.Release();
    // Only the depth view needs dropping, as Create makes no stencil view here. The colour views
    // have lost their device, so Create fails until SetSize or Init.
    m_DepthViews.m_View.reset();
    ReleaseTextureImage(&m_Image);
    ReleaseTextureImage(&m_DepthImage);
}

void CColorDepthRenderTarget::SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) {
    CRenderTarget::SetSize(width, height, flags);
    gpu::Device* device = CurrentDevice();
    m_Views.m_Device = device;
    m_DepthViews.m_Device = device;
    m_Image.m_Device = device;
    m_DepthImage.m_Device = device;
}

int CColorDepthRenderTarget::Create() {
    const int result = CreateColorPart(m_Views, m_Image, m_Width, m_Height, m_Flags, m_Format, m_ArraySize,
                                       "CColorDepthRenderTarget::Create");
    // When the colour part fails, no depth is created and the caller gets the colour part's
    // result.
    if (result != kTextureOk) {
        return result;
    }
    m_DepthViews.m_Device = m_Views.m_Device;
    CreateDepthPart(m_DepthViews, m_DepthImage, m_Width, m_Height, false);
    return kTextureOk;
}

void CColorDepthRenderTarget::Begin(CRenderDevice* device) {
    gpu::RenderTargetView* view = m_Views.CurrentView();
    device->GetContext()->OMSetRenderTargets(1, &view, m_DepthViews.m_View.get());
    SetViewportOfSize(device);
    ClearColor(view, device);
    ClearDepth(m_DepthViews.m_View.get(), device);
}

void CColorDepthRenderTarget::End(CRenderDevice* device) {
    ApplyRenderTargets(device);
}

} // namespace Vyxlib
