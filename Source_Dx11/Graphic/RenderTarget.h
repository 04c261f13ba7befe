#pragma once
// Render targets: a GPU texture with the views to draw into it and sample it, a size, a clear colour
// and a clear depth. The back buffer, the scene buffers, the post-effect buffers and the shadow maps
// are targets of this family. Render thread only (and the main thread at start and resize).

#include "Source_Dx11/Graphic/TextureDx11.h"
#include "platform/gpu/Formats.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Device;
class DepthStencilView;
class RenderTargetView;
} // namespace platform::gpu

namespace Vyxlib {

class CRenderDevice;

// Flag of a target that is the swap chain's back buffer.
inline constexpr std::uint32_t kRenderTargetBackBuffer = 4;

// The colour views of a target: the whole texture and, for array targets, one per slice.
struct sColorViews {
    platform::gpu::Device* m_Device = nullptr;
    std::shared_ptr<platform::gpu::RenderTargetView> m_View;
    std::array<std::shared_ptr<platform::gpu::RenderTargetView>, kMaxTargetSlices> m_SliceViews;
    std::uint32_t m_FirstSlice = 0;
    std::uint32_t m_LastSlice = 0;
    std::uint32_t m_ViewCount = 1;

    // The slice view when one slice of an array is selected, else the whole-texture view.
    platform::gpu::RenderTargetView* CurrentView() const;
    // The selection rule of sTextureImage::SetSliceRange.
    void SetSliceRange(std::uint32_t first, std::uint32_t last);
    void Release();
};

// The depth views of a target; the stencil shader view exists only on depth targets.
struct sDepthViews {
    platform::gpu::Device* m_Device = nullptr;
    std::shared_ptr<platform::gpu::DepthStencilView> m_View;
    std::shared_ptr<platform::gpu::ShaderResourceView> m_StencilView;

    void Release();
};

// Creation order of every owner: Init, SetSize, then the format and array size, then Create (Init
// resets the format and the array size).
class CRenderTarget {
public:
    CRenderTarget() = default;
    virtual ~CRenderTarget() = default;
    CRenderTarget(const CRenderTarget&) = delete;
    CRenderTarget& operator=(const CRenderTarget&) = delete;

    virtual void Init();
    virtual void Release() {}
    virtual void SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags);
    // 0 on success; only the back-buffer lookup can fail.
    virtual int Create() { return 0; }
    // Binds the target alone with a viewport of its size and clears it; the slot table is untouched.
    virtual void Begin(CRenderDevice*) {}
    virtual void ClearAndBindOther(CRenderTarget*, CRenderDevice*) {}
    virtual void BeginViews(std::uint32_t, CRenderDevice*) {}
    virtual void BeginPair(CRenderTarget*, CRenderDevice*) {}
    // Restores the binding of the slot table.
    virtual void End(CRenderDevice*) {}
    virtual void EndPair(CRenderDevice*) {}
    virtual sTextureImage* GetTexture() { return nullptr; }
    virtual sTextureImage* GetDepthTexture() { return nullptr; }
    virtual sColorViews* GetColorBuffer() { return nullptr; }
    virtual sDepthViews* GetDepthBuffer() { return nullptr; }
    virtual void SetClearColor(float r, float g, float b);
    virtual void SetClearDepth(float depth) { m_ClearDepth = depth; }

    std::uint32_t m_Width = 1920;
    std::uint32_t m_Height = 1080;
    std::uint32_t m_Flags = 0;
    float m_ClearR = 0.0f;
    float m_ClearG = 0.0f;
    float m_ClearB = 0.0f;
    float m_ClearDepth = 1.0f;

protected:
    void SetViewportOfSize(CRenderDevice* device, std::uint32_t count = 1) const;
    void ClearColor(platform::gpu::RenderTargetView* view, CRenderDevice* device) const;
    void ClearDepth(platform::gpu::DepthStencilView* view, CRenderDevice* device) const;
};

class CColorRenderTarget : public CRenderTarget {
public:
    ~CColorRenderTarget() override;

    void Init() override;
    void Release() override;
    void SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) override;
    int Create() override;
    void Begin(CRenderDevice* device) override;
    void ClearAndBindOther(CRenderTarget* other, CRenderDevice* device) override;
    void BeginViews(std::uint32_t count, CRenderDevice* device) override;
    void BeginPair(CRenderTarget* other, CRenderDevice* device) override;
    void End(CRenderDevice* device) override;
    void EndPair(CRenderDevice* device) override;
    sTextureImage* GetTexture() override { return &m_Image; }
    sColorViews* GetColorBuffer() override { return &m_Views; }

    sColorViews m_Views;
    sTextureImage m_Image;
    platform::gpu::Format m_Format = platform::gpu::Format::kR8G8B8A8Unorm;
    // 2 or more (at most 8) makes an array target.
    std::uint32_t m_ArraySize = 1;
    // The slot-0 and depth-slot targets that BeginPair replaced.
    CRenderTarget* m_SavedTarget = nullptr;
    CRenderTarget* m_SavedDepth = nullptr;
};

class CDepthRenderTarget : public CRenderTarget {
public:
    ~CDepthRenderTarget() override;

    void Init() override;
    void Release() override;
    void SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) override;
    int Create() override;
    void Begin(CRenderDevice* device) override;
    void End(CRenderDevice* device) override;
    sTextureImage* GetTexture() override { return &m_Image; }
    sDepthViews* GetDepthBuffer() override { return &m_Views; }

    sDepthViews m_Views;
    sTextureImage m_Image;
};

class CColorDepthRenderTarget : public CRenderTarget {
public:
    ~CColorDepthRenderTarget() override;

    void Init() override;
    void Release() override;
    void SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) override;
    int Create() override;
    void Begin(CRenderDevice* device) override;
    void End(CRenderDevice* device) override;
    sTextureImage* GetTexture() override { return &m_Image; }
    sTextureImage* GetDepthTexture() override { return &m_DepthImage; }
    sColorViews* GetColorBuffer() override { return &m_Views; }
    sDepthViews* GetDepthBuffer() override { return &m_DepthViews; }

    sColorViews m_Views;
    sDepthViews m_DepthViews;
    sTextureImage m_Image;
    sTextureImage m_DepthImage;
    platform::gpu::Format m_Format = platform::gpu::Format::kR8G8B8A8Unorm;
    std::uint32_t m_ArraySize = 1;
};

// The same targets initialised by their constructor and released by their destructor.
class CColorRenderTargetVr : public CColorRenderTarget {
public:
    CColorRenderTargetVr() { CColorRenderTargetVr::Init(); }
    ~CColorRenderTargetVr() override { CColorRenderTargetVr::Release(); }
};

class CColorDepthRenderTargetVr : public CColorDepthRenderTarget {
public:
    CColorDepthRenderTargetVr() { CColorDepthRenderTargetVr::Init(); }
    ~CColorDepthRenderTargetVr() override { CColorDepthRenderTargetVr::Release(); }
};

} // namespace Vyxlib
