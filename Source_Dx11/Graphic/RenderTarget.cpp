#include "Source_Dx11/Graphic/RenderTarget.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

gpu::Device* CurrentDevice() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_Device.get() : nullptr;
}

gpu::SwapChain* CurrentSwapChain() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_SwapChain.get() : nullptr;
}

template <typename View, std::size_t N>
View* Current(const std::shared_ptr<View>& whole, const std::array<std::shared_ptr<View>, N>& slices,
              std::uint32_t count, std::uint32_t first, std::uint32_t last) {
    if (count >= 2 && first == last && first < N) {
        return slices[first].get();
    }
    return whole.get();
}

void ResetImage(sTextureImage& image, gpu::Device* device) {
    image.Release();
    image.m_Device = device;
    image.m_ViewCount = 1;
    image.m_NotOwned = false;
}

} // namespace

gpu::ShaderResourceView* sTextureImage::CurrentView() const {
    return Current(m_View, m_SliceViews, m_ViewCount, m_FirstSlice, m_LastSlice);
}

void sTextureImage::Release() {
    m_View.reset();
    for (auto& view : m_SliceViews) {
        view.reset();
    }
    m_Texture.reset();
    m_Width = 0;
    m_Height = 0;
    m_FirstSlice = 0;
    m_LastSlice = 0;
    m_ViewCount = 1;
}

gpu::RenderTargetView* sColorViews::CurrentView() const {
    return Current(m_View, m_SliceViews, m_ViewCount, m_FirstSlice, m_LastSlice);
}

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

void CRenderTarget::SetViewportOfSize(CRenderDevice* device) const {
    const gpu::Viewport viewport{0.0f, 0.0f, static_cast<float>(m_Width), static_cast<float>(m_Height),
                                 0.0f, 1.0f};
    device->GetContext()->RSSetViewports(1, &viewport);
}

CColorRenderTarget::~CColorRenderTarget() {
    CColorRenderTarget::Release();
}

void CColorRenderTarget::Init() {
    CRenderTarget::Init();
    gpu::Device* device = CurrentDevice();
    ResetImage(m_Image, device);
    m_Views.Release();
    m_Views.m_Device = device;
    m_Views.m_ViewCount = 1;
    m_Format = gpu::Format::kR8G8B8A8Unorm;
    m_ArraySize = 1;
}

void CColorRenderTarget::Release() {
    m_Views.Release();
    m_Image.Release();
}

void CColorRenderTarget::SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) {
    CRenderTarget::SetSize(width, height, flags);
    m_Views.m_Device = CurrentDevice();
    m_Image.m_Device = m_Views.m_Device;
}

int CColorRenderTarget::Create() {
    gpu::Device* device = m_Views.m_Device;
    if (device == nullptr) {
        platform::os::DebugPrint("CColorRenderTarget::Create: no device\n");
        return -1;
    }
    if ((m_Flags & kRenderTargetBackBuffer) != 0) {
        gpu::SwapChain* swapChain = CurrentSwapChain();
        std::shared_ptr<gpu::Texture2D> buffer = swapChain != nullptr ? swapChain->GetBuffer() : nullptr;
        if (!buffer) {
            platform::os::DebugPrint("CColorRenderTarget::Create: the swap chain has no back buffer\n");
            return -1;
        }
        m_Image.m_Width = buffer->Desc().width;
        m_Image.m_Height = buffer->Desc().height;
        m_Image.m_Texture = buffer;
        m_Image.m_NotOwned = true;
        m_Image.m_ViewCount = 1;
        m_Views.m_View = device->CreateRenderTargetView(buffer.get());
        m_Views.m_ViewCount = 1;
        return 0;
    }
    gpu::Texture2DDesc desc;
    desc.width = m_Width;
    desc.height = m_Height;
    desc.format = m_Format;
    desc.arraySize = m_ArraySize < 2 ? 1 : std::min(m_ArraySize, kMaxTargetSlices);
    desc.bindFlags = gpu::kBindRenderTarget | gpu::kBindShaderResource;
    m_Image.m_Texture = device->CreateTexture2D(desc);
    if (!m_Image.m_Texture) {
        return 0;
    }
    m_Image.m_Width = m_Width;
    m_Image.m_Height = m_Height;
    m_Image.m_View = device->CreateShaderResourceView(m_Image.m_Texture.get());
    gpu::ViewDesc view;
    view.format = m_Format;
    if (desc.arraySize < 2) {
        m_Views.m_View = device->CreateRenderTargetView(m_Image.m_Texture.get(), &view);
        m_Views.m_ViewCount = 1;
        return 0;
    }
    // Drawn into slice by slice, sampled as the whole array.
    view.dimension = gpu::ViewDimension::kTexture2DArray;
    view.arraySize = desc.arraySize;
    m_Views.m_View = device->CreateRenderTargetView(m_Image.m_Texture.get(), &view);
    for (std::uint32_t slice = 0; slice < desc.arraySize; ++slice) {
        gpu::ViewDesc one = view;
        one.firstArraySlice = slice;
        one.arraySize = 1;
        m_Views.m_SliceViews[slice] = device->CreateRenderTargetView(m_Image.m_Texture.get(), &one);
        m_Image.m_SliceViews[slice] = device->CreateShaderResourceView(m_Image.m_Texture.get(), &one);
    }
    m_Views.m_ViewCount = desc.arraySize;
    m_Views.m_FirstSlice = 0;
    m_Views.m_LastSlice = 0;
    m_Image.m_ViewCount = desc.arraySize;
    m_Image.m_FirstSlice = 0;
    m_Image.m_LastSlice = desc.arraySize - 1;
    return 0;
}

void CColorRenderTarget::Begin(CRenderDevice* device) {
    gpu::DeviceContext* context = device->GetContext();
    gpu::RenderTargetView* view = m_Views.CurrentView();
    context->OMSetRenderTargets(1, &view, nullptr);
    SetViewportOfSize(device);
    const float colour[4] = {m_ClearR, m_ClearG, m_ClearB, 1.0f};
    if (view != nullptr) {
        context->ClearRenderTargetView(view, colour);
    }
}

void CColorRenderTarget::End(CRenderDevice* device) {
    ApplyRenderTargets(device);
}

CDepthRenderTarget::~CDepthRenderTarget() {
    CDepthRenderTarget::Release();
}

void CDepthRenderTarget::Init() {
    CRenderTarget::Init();
    gpu::Device* device = CurrentDevice();
    ResetImage(m_Image, device);
    m_Views.Release();
    m_Views.m_Device = device;
}

void CDepthRenderTarget::Release() {
    m_Image.Release();
    m_Views.m_View.reset();
    m_Views.m_StencilView.reset();
}

void CDepthRenderTarget::SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) {
    CRenderTarget::SetSize(width, height, flags);
    m_Views.m_Device = CurrentDevice();
    m_Image.m_Device = m_Views.m_Device;
}

int CDepthRenderTarget::Create() {
    gpu::Device* device = m_Views.m_Device;
    if (device == nullptr) {
        platform::os::DebugPrint("CDepthRenderTarget::Create: no device\n");
        return -1;
    }
    gpu::Texture2DDesc desc;
    desc.width = m_Width;
    desc.height = m_Height;
    desc.format = gpu::Format::kR24G8Typeless;
    desc.bindFlags = gpu::kBindDepthStencil | gpu::kBindShaderResource;
    m_Image.m_Texture = device->CreateTexture2D(desc);
    if (!m_Image.m_Texture) {
        return 0;
    }
    m_Image.m_Width = m_Width;
    m_Image.m_Height = m_Height;
    gpu::ViewDesc depthView;
    depthView.format = gpu::Format::kR24UnormX8Typeless;
    depthView.mipLevels = 1;
    m_Image.m_View = device->CreateShaderResourceView(m_Image.m_Texture.get(), &depthView);
    gpu::ViewDesc dsv;
    dsv.format = gpu::Format::kD24UnormS8Uint;
    m_Views.m_View = device->CreateDepthStencilView(m_Image.m_Texture.get(), &dsv);
    gpu::ViewDesc stencil;
    stencil.format = gpu::Format::kX24TypelessG8Uint;
    stencil.mipLevels = 1;
    m_Views.m_StencilView = device->CreateShaderResourceView(m_Image.m_Texture.get(), &stencil);
    return 0;
}

void CDepthRenderTarget::Begin(CRenderDevice* device) {
    gpu::DeviceContext* context = device->GetContext();
    gpu::RenderTargetView* none = nullptr;
    context->OMSetRenderTargets(1, &none, m_Views.m_View.get());
    SetViewportOfSize(device);
    if (m_Views.m_View) {
        context->ClearDepthStencilView(m_Views.m_View.get(), gpu::kClearDepth | gpu::kClearStencil,
                                       m_ClearDepth, 0);
    }
}

void CDepthRenderTarget::End(CRenderDevice* device) {
    ApplyRenderTargets(device);
}

} // namespace Vyxlib
