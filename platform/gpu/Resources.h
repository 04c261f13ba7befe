#pragma once
// Buffers, 2-D textures and the views through which they are drawn into and sampled. Usage, bind,
// CPU-access and misc values carry Direct3D 11's numbers.

#include "platform/gpu/DeviceChild.h"
#include "platform/gpu/Formats.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gpu {

enum class Usage : std::uint32_t { kDefault = 0, kImmutable = 1, kDynamic = 2, kStaging = 3 };

enum BindFlag : std::uint32_t {
    kBindVertexBuffer = 0x1,
    kBindIndexBuffer = 0x2,
    kBindConstantBuffer = 0x4,
    kBindShaderResource = 0x8,
    kBindRenderTarget = 0x20,
    kBindDepthStencil = 0x40,
};

enum CpuAccessFlag : std::uint32_t { kCpuAccessWrite = 0x10000, kCpuAccessRead = 0x20000 };

enum ResourceMiscFlag : std::uint32_t { kResourceMiscTextureCube = 0x4 };

enum class MapType : std::uint32_t {
    kRead = 1,
    kWrite = 2,
    kReadWrite = 3,
    kWriteDiscard = 4,
    kWriteNoOverwrite = 5,
};

// Initial contents of one subresource; the pitch is ignored for buffers.
struct SubresourceData {
    const void* sysMem = nullptr;
    std::uint32_t sysMemPitch = 0;
};

struct MappedSubresource {
    void* data = nullptr;
    std::uint32_t rowPitch = 0;
    std::uint32_t depthPitch = 0;
};

enum class ResourceDimension : std::uint8_t { kBuffer, kTexture2D };

class Resource : public DeviceChild {
public:
    virtual ResourceDimension Dimension() const = 0;
};

struct BufferDesc {
    std::uint32_t byteWidth = 0;
    Usage usage = Usage::kDefault;
    std::uint32_t bindFlags = 0;
    std::uint32_t cpuAccessFlags = 0;
};

class Buffer final : public Resource {
public:
    // Made by Device::CreateBuffer only.
    Buffer(const BufferDesc& desc, std::uint32_t name);
    ~Buffer() override;

    ResourceDimension Dimension() const override { return ResourceDimension::kBuffer; }
    const BufferDesc& Desc() const { return m_desc; }
    // The driver's object name (0 for staging buffers, which live in CPU memory).
    std::uint32_t Name() const { return m_name; }
    std::vector<std::uint8_t>& CpuCopy() { return m_cpu; }

private:
    BufferDesc m_desc;
    std::uint32_t m_name = 0;
    std::vector<std::uint8_t> m_cpu;
};

struct Texture2DDesc {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t mipLevels = 1; // 0: the full chain down to 1 x 1
    std::uint32_t arraySize = 1; // 6 with kResourceMiscTextureCube for a cube
    Format format = Format::kUnknown;
    std::uint32_t sampleCount = 1;
    Usage usage = Usage::kDefault;
    std::uint32_t bindFlags = 0;
    std::uint32_t cpuAccessFlags = 0;
    std::uint32_t miscFlags = 0;
};

class Texture2D final : public Resource {
public:
    // Made by Device::CreateTexture2D only.
    Texture2D(const Texture2DDesc& desc, std::uint32_t name, std::uint32_t target,
              std::uint32_t storageFormat);
    ~Texture2D() override;

    ResourceDimension Dimension() const override { return ResourceDimension::kTexture2D; }
    const Texture2DDesc& Desc() const { return m_desc; }
    std::uint32_t Name() const { return m_name; }
    std::uint32_t Target() const { return m_target; }
    std::uint32_t StorageFormat() const { return m_storageFormat; }
    std::uint32_t SubresourceCount() const { return m_desc.mipLevels * m_desc.arraySize; }
    std::uint32_t MipWidth(std::uint32_t mip) const;
    std::uint32_t MipHeight(std::uint32_t mip) const;
    // Byte offset of a subresource inside CpuCopy (staging and dynamic textures), rows at RowPitch.
    std::size_t SubresourceOffset(std::uint32_t subresource) const;
    std::vector<std::uint8_t>& CpuCopy() { return m_cpu; }

private:
    Texture2DDesc m_desc;
    std::uint32_t m_name = 0;
    std::uint32_t m_target = 0;
    std::uint32_t m_storageFormat = 0;
    std::vector<std::uint8_t> m_cpu;
};

// D3D11-style subresource index.
constexpr std::uint32_t CalcSubresource(std::uint32_t mip, std::uint32_t slice, std::uint32_t mipLevels) {
    return mip + slice * mipLevels;
}

enum class ViewDimension : std::uint8_t { kTexture2D, kTexture2DArray, kTextureCube };

// One description for shader-resource, render-target and depth-stencil views. Unknown format: the
// texture's own. mipLevels 0: every level from mostDetailedMip on. arraySize 0: every slice from
// firstArraySlice on. Render-target and depth-stencil views use only mostDetailedMip (the level
// drawn into) and the slice range.
struct ViewDesc {
    Format format = Format::kUnknown;
    ViewDimension dimension = ViewDimension::kTexture2D;
    std::uint32_t mostDetailedMip = 0;
    std::uint32_t mipLevels = 0;
    std::uint32_t firstArraySlice = 0;
    std::uint32_t arraySize = 0;
    // Depth-stencil views only: the planes that draws may not write.
    bool readOnlyDepth = false;
    bool readOnlyStencil = false;
};

// A view is a texture object of its own over the texture's storage (format, levels, slices).
class TextureView : public DeviceChild {
public:
    TextureView(std::shared_ptr<Texture2D> texture, const ViewDesc& desc, std::uint32_t name, bool integer);
    ~TextureView() override;

    Texture2D* GetResource() const { return m_texture.get(); }
    const ViewDesc& Desc() const { return m_desc; }
    std::uint32_t Name() const { return m_name; }
    std::uint32_t SliceCount() const { return m_desc.arraySize; }
    std::uint32_t Width() const { return m_texture->MipWidth(m_desc.mostDetailedMip); }
    std::uint32_t Height() const { return m_texture->MipHeight(m_desc.mostDetailedMip); }
    // Integer data (stencil planes, UINT formats): read unfiltered.
    bool Integer() const { return m_integer; }

private:
    std::shared_ptr<Texture2D> m_texture;
    ViewDesc m_desc;
    std::uint32_t m_name = 0;
    bool m_integer = false;
};

class ShaderResourceView final : public TextureView {
public:
    using TextureView::TextureView;
};

class RenderTargetView final : public TextureView {
public:
    using TextureView::TextureView;
};

class DepthStencilView final : public TextureView {
public:
    using TextureView::TextureView;
};

} // namespace platform::gpu
