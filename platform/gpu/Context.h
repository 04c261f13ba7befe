#pragma once
// The immediate context: binds state and resources, clears, draws, copies and maps, with the
// arguments and conventions of a Direct3D 11 device context (row 0 of every target and texture is
// the top, depth runs 0..1, clockwise triangles face the viewer by default).
//
// Units shared by both stages: vertex- and pixel-shader texture slot N is texture unit N (32
// units), sampler slot N is sampler unit N (16); constant-buffer slot N is uniform block N for the
// vertex stage and 16 + N for the pixel stage (14 per stage).

#include "platform/gpu/Formats.h"
#include "platform/gpu/Resources.h"
#include "platform/gpu/Shaders.h"
#include "platform/gpu/States.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::gpu {

class CallTrace;

inline constexpr std::uint32_t kMaxRenderTargets = 8;
inline constexpr std::uint32_t kMaxViewports = 8;
inline constexpr std::uint32_t kMaxVertexBuffers = 16;
inline constexpr std::uint32_t kMaxConstantBuffers = 14;
inline constexpr std::uint32_t kMaxShaderResources = 32;
inline constexpr std::uint32_t kMaxSamplers = 16;
inline constexpr std::uint32_t kPixelConstantBufferBase = 16;

enum class PrimitiveTopology : std::uint32_t {
    kUndefined = 0,
    kPointList = 1,
    kLineList = 2,
    kLineStrip = 3,
    kTriangleList = 4,
    kTriangleStrip = 5,
};

enum ClearFlag : std::uint32_t { kClearDepth = 1, kClearStencil = 2 };

struct Viewport {
    float topLeftX = 0.0f;
    float topLeftY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
};

// Texels [left, right) x [top, bottom) x [front, back); bytes [left, right) for buffers.
struct Box {
    std::uint32_t left = 0;
    std::uint32_t top = 0;
    std::uint32_t front = 0;
    std::uint32_t right = 0;
    std::uint32_t bottom = 1;
    std::uint32_t back = 1;
};

class DeviceContext {
public:
    DeviceContext();
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    void IASetInputLayout(InputLayout* layout);
    void IASetVertexBuffers(std::uint32_t startSlot, std::uint32_t count, Buffer* const* buffers,
                            const std::uint32_t* strides, const std::uint32_t* offsets);
    // Format kR16Uint or kR32Uint.
    void IASetIndexBuffer(Buffer* buffer, Format format, std::uint32_t offset);
    void IASetPrimitiveTopology(PrimitiveTopology topology);

    void VSSetShader(VertexShader* shader);
    void VSSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count, Buffer* const* buffers);
    void VSSetShaderResources(std::uint32_t startSlot, std::uint32_t count, ShaderResourceView* const* views);
    void VSSetSamplers(std::uint32_t startSlot, std::uint32_t count, SamplerState* const* samplers);
    void PSSetShader(PixelShader* shader);
    void PSSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count, Buffer* const* buffers);
    void PSSetShaderResources(std::uint32_t startSlot, std::uint32_t count, ShaderResourceView* const* views);
    void PSSetSamplers(std::uint32_t startSlot, std::uint32_t count, SamplerState* const* samplers);

    // Null: the default state of the description type.
    void RSSetState(RasterizerState* state);
    void RSSetViewports(std::uint32_t count, const Viewport* viewports);
    void OMSetRenderTargets(std::uint32_t count, RenderTargetView* const* views, DepthStencilView* depth);
    // Null factor: (1, 1, 1, 1). The sample mask has no effect on single-sampled targets.
    void OMSetBlendState(BlendState* state, const float* blendFactor, std::uint32_t sampleMask);
    void OMSetDepthStencilState(DepthStencilState* state, std::uint32_t stencilRef);

    // Clears ignore blend, write masks and viewports, as in Direct3D.
    void ClearRenderTargetView(RenderTargetView* view, const float* rgba);
    void ClearDepthStencilView(DepthStencilView* view, std::uint32_t clearFlags, float depth,
                               std::uint8_t stencil);

    void Draw(std::uint32_t vertexCount, std::uint32_t startVertex);
    void DrawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount,
                       std::uint32_t startVertex, std::uint32_t startInstance);
    void DrawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex);
    void DrawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                              std::uint32_t startIndex, std::int32_t baseVertex, std::uint32_t startInstance);

    // Dynamic resources: kWriteDiscard (whole resource), kWriteNoOverwrite (buffers: the caller
    // promises not to touch data in use). Staging resources: kRead, kWrite, kReadWrite.
    bool Map(Resource* resource, std::uint32_t subresource, MapType type, MappedSubresource* mapped);
    void Unmap(Resource* resource, std::uint32_t subresource);
    // Default-usage resources only; a null box is the whole subresource.
    void UpdateSubresource(Resource* resource, std::uint32_t subresource, const Box* box, const void* data,
                           std::uint32_t rowPitch, std::uint32_t depthPitch);
    void CopyResource(Resource* destination, Resource* source);
    void CopySubresourceRegion(Resource* destination, std::uint32_t destinationSubresource, std::uint32_t x,
                               std::uint32_t y, std::uint32_t z, Resource* source,
                               std::uint32_t sourceSubresource, const Box* sourceBox);

    // Unbinds everything and returns every state to its default.
    void ClearState();
    void Flush();

    // Opt-in recording of every bind, clear, draw, copy and map (null: off).
    void SetTrace(CallTrace* trace) { m_trace = trace; }
    // Adds a call of a neighbouring object (the swap chain's Present) to the trace.
    void Trace(const char* call, const std::string& args);
    // Draw calls issued so far.
    std::uint64_t DrawCount() const { return m_draws; }

private:
    struct VertexBufferBinding {
        std::shared_ptr<Buffer> buffer;
        std::uint32_t stride = 0;
        std::uint32_t offset = 0;
    };

    bool PrepareDraw(const char* call);
    void IssueIndexed(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                      std::uint32_t startIndex, std::int32_t baseVertex, std::uint32_t startInstance);
    void ApplyFramebuffer();
    void ApplyBlend();
    void ApplyDepthStencil();
    void ApplyRasterizer();
    float DepthBiasScale();
    void ApplyViewports();
    void ApplyInput();
    std::uint32_t ProgramFor(const VertexShader& vs, const PixelShader* ps);
    void SetShaderResources(const char* call, std::uint32_t startSlot, std::uint32_t count,
                            ShaderResourceView* const* views);
    // Binds the sampler of a unit in the variant its view can be read with.
    void BindSampler(std::uint32_t unit);
    void SetSamplers(const char* call, std::uint32_t startSlot, std::uint32_t count,
                     SamplerState* const* samplers);
    void SetConstantBuffers(const char* call, std::uint32_t base, std::uint32_t startSlot,
                            std::uint32_t count, Buffer* const* buffers);
    // Attaches one view alone to the framebuffer used by clears; returns that framebuffer.
    std::uint32_t ClearFramebuffer(const TextureView& view, bool depth);
    bool CopyTextureRegion(Texture2D& destination, std::uint32_t destinationSubresource, std::uint32_t x,
                           std::uint32_t y, Texture2D& source, std::uint32_t sourceSubresource,
                           const Box* sourceBox);
    bool CopyBufferRegion(Buffer& destination, std::uint32_t offset, Buffer& source, std::uint32_t begin,
                          std::uint32_t end);

    CallTrace* m_trace = nullptr;
    std::uint64_t m_draws = 0;
    std::vector<std::uint64_t> m_mappedBuffers; // ids of buffers mapped now

    std::shared_ptr<InputLayout> m_layout;
    std::array<VertexBufferBinding, kMaxVertexBuffers> m_vertexBuffers{};
    std::shared_ptr<Buffer> m_indexBuffer;
    Format m_indexFormat = Format::kR16Uint;
    std::uint32_t m_indexOffset = 0;
    PrimitiveTopology m_topology = PrimitiveTopology::kUndefined;
    bool m_inputDirty = true;
    std::uint32_t m_emptyVertexArray = 0;
    std::uint32_t m_boundVertexArray = 0;

    std::shared_ptr<VertexShader> m_vertexShader;
    std::shared_ptr<PixelShader> m_pixelShader;
    std::array<std::shared_ptr<Buffer>, 2 * kPixelConstantBufferBase> m_constantBuffers{};
    std::array<std::shared_ptr<ShaderResourceView>, kMaxShaderResources> m_shaderResources{};
    std::array<std::shared_ptr<SamplerState>, kMaxSamplers> m_samplers{};
    // Linked programs by (vertex, pixel) shader id, in key order, with room made at construction: a pair
    // first drawn mid-game links without a heap allocation.
    struct LinkedProgram {
        std::pair<std::uint64_t, std::uint64_t> key;
        std::uint32_t program;
    };
    std::vector<LinkedProgram> m_programs;

    std::shared_ptr<RasterizerState> m_rasterizer;
    std::array<Viewport, kMaxViewports> m_viewports{};
    std::uint32_t m_viewportCount = 0;
    std::array<std::shared_ptr<RenderTargetView>, kMaxRenderTargets> m_renderTargets{};
    std::uint32_t m_renderTargetCount = 0;
    std::shared_ptr<DepthStencilView> m_depthStencil;
    std::shared_ptr<BlendState> m_blend;
    std::array<float, 4> m_blendFactor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<DepthStencilState> m_depthStencilState;
    std::uint32_t m_stencilRef = 0;

    float m_depthBiasScale = 0.0f; // driver polygon-offset units per Direct3D depth-bias unit; 0: unmeasured
    bool m_framebufferDirty = true;
    bool m_blendDirty = true;
    bool m_depthStencilDirty = true;
    bool m_rasterizerDirty = true;
    bool m_viewportsDirty = true;
    std::uint32_t m_framebuffer = 0;
    std::array<std::uint32_t, kMaxRenderTargets + 1> m_attached{};
    bool m_framebufferComplete = false;
    std::uint32_t m_colorClearFramebuffer = 0;
    std::uint32_t m_depthClearFramebuffer = 0;
};

} // namespace platform::gpu
