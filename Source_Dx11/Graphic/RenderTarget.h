#pragma once
// Render targets: a GPU texture with the views to draw into it and sample it, a size, a clear colour
// and a clear depth. The back buffer and the main depth target are targets of this family too.

#include "platform/gpu/Formats.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform::gpu {
class Device;
class DepthStencilView;
class RenderTargetView;
class ShaderResourceView;
class Texture2D;
} // namespace platform::gpu

namespace Vyxlib {

class CRenderDevice;

inline constexpr std::uint32_t kMaxTargetSlices = 8;
// Flag of a target that is the swap chain's back buffer.
inline constexpr std::uint32_t kRenderTargetBackBuffer = 4;

// The texture record of a target.
struct sTextureImage {
    platform::gpu::Device* m_Device = nullptr;
    std::shared_ptr<platform::gpu::ShaderResourceView> m_View;
    std::array<std::shared_ptr<platform::gpu::ShaderResourceView>, kMaxTargetSlices> m_SliceViews;
    std::shared_ptr<platform::gpu::Texture2D> m_Texture;
    std::uint32_t m_Width = 0;
    std::uint32_t m_Height = 0;
    std::uint32_t m_FirstSlice = 0;
    std::uint32_t m_LastSlice = 0;
    std::uint32_t m_ViewCount = 1;
    bool m_NotOwned = false;

    platform::gpu::ShaderResourceView* CurrentView() const;
    void Release();
};

// The colour views of a target.
struct sColorViews {
    platform::gpu::Device* m_Device = nullptr;
    std::shared_ptr<platform::gpu::RenderTargetView> m_View;
    std::array<std::shared_ptr<platform::gpu::RenderTargetView>, kMaxTargetSlices> m_SliceViews;
    std::uint32_t m_FirstSlice = 0;
    std::uint32_t m_LastSlice = 0;
    std::uint32_t m_ViewCount = 1;

    platform::gpu::RenderTargetView* CurrentView() const;
    void Release();
};

// The depth views of a target; the stencil shader view exists only on depth targets.
struct sDepthViews {
    platform::gpu::Device* m_Device = nullptr;
    std::shared_ptr<platform::gpu::DepthStencilView> m_View;
    std::shared_ptr<platform::gpu::ShaderResourceView> m_StencilView;

    void Release();
};

class CRenderTarget {
public:
    CRenderTarget() = default;
    virtual ~CRenderTarget() = default;
    CRenderTarget(const CRenderTarget&) = delete;
    CRenderTarget& operator=(const CRenderTarget&) = delete;

    virtual void Init();
    virtual void Release() {}
    virtual void SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags);
    // 0 on success.
    virtual int Create() { return 0; }
    virtual void Begin(CRenderDevice*) {}
    virtual void End(CRenderDevice*) {}
    virtual sTextureImage* GetTexture() { return nullptr; }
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
    void SetViewportOfSize(CRenderDevice* device) const;
};

class CColorRenderTarget : public CRenderTarget {
public:
    ~CColorRenderTarget() override;

    void Init() override;
    void Release() override;
    void SetSize(std::uint32_t width, std::uint32_t height, std::uint32_t flags) override;
    int Create() override;
    void Begin(CRenderDevice* device) override;
    void End(CRenderDevice* device) override;
    sTextureImage* GetTexture() override { return &m_Image; }
    sColorViews* GetColorBuffer() override { return &m_Views; }

    sColorViews m_Views;
    sTextureImage m_Image;
    platform::gpu::Format m_Format = platform::gpu::Format::kR8G8B8A8Unorm;
    std::uint32_t m_ArraySize = 1;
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

} // namespace Vyxlib
