#include "Source_Dx11/Debug/Render3D.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Shaders.h"
#include "platform/os/DebugLog.h"

#include <array>
#include <cstring>
#include <memory>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

constexpr std::uint32_t kVariantColor = 65;
constexpr std::uint32_t kVariantTextured = 577;

// The pass's own "Constants" block of the 3d00 shaders, at b0 of both stages.
struct Render3DConstants {
    Matrix44 m_ViewProjectMatrix;
    Matrix44 m_ModelMatrix;
    Vector4 m_AlphaParam;
    Vector4 m_RendOffset;
    Vector4 m_BendPower;
    Vector4 m_ColorScale3D;
};
static_assert(sizeof(Render3DConstants) == 192);

struct TextureSource {
    CTextureBase* m_Texture = nullptr;
    std::int32_t m_Index = 0;
};

struct Render3DState {
    std::shared_ptr<gpu::Buffer> m_Vertices;
    std::shared_ptr<gpu::Buffer> m_Indices;
    std::shared_ptr<gpu::Buffer> m_Constants;
    Matrix44 m_ViewProj = kIdentityMatrix;
    Matrix44 m_World = kIdentityMatrix;
    std::array<TextureSource, kRender3DTextureSlots> m_Textures{};
};

Render3DState& State() {
    static Render3DState state;
    return state;
}

gpu::PrimitiveTopology TopologyOf(std::int32_t primitive) {
    switch (primitive) {
    case 1:
        return gpu::PrimitiveTopology::kPointList;
    case 2:
        return gpu::PrimitiveTopology::kLineList;
    case 3:
        return gpu::PrimitiveTopology::kTriangleList;
    case 4:
        return gpu::PrimitiveTopology::kTriangleStrip;
    case 5:
        return gpu::PrimitiveTopology::kLineStrip;
    default:
        return gpu::PrimitiveTopology::kUndefined;
    }
}

// Fills the mapped vertex buffer: the records as they are, or without their texture coordinates.
bool CopyVertices(gpu::DeviceContext& context, gpu::Buffer* buffer, const Render3DVertex* vertices,
                  std::uint32_t count, bool textured) {
    gpu::MappedSubresource mapped;
    if (!context.Map(buffer, 0, gpu::MapType::kWriteDiscard, &mapped) || mapped.data == nullptr) {
        context.Unmap(buffer, 0);
        return false;
    }
    if (textured) {
        std::memcpy(mapped.data, vertices, std::size_t{count} * sizeof(Render3DVertex));
    } else {
        auto* out = static_cast<Render3DColorVertex*>(mapped.data);
        for (std::uint32_t i = 0; i < count; ++i) {
            const Render3DVertex& v = vertices[i];
            out[i] = {v.x, v.y, v.z, v.r, v.g, v.b, v.a};
        }
    }
    context.Unmap(buffer, 0);
    return true;
}

} // namespace

bool InitRender3D() {
    ClearRender3DTextures();
    Render3DState& state = State();
    if (!CreateImmediateBuffers(kRender3DMaxVertices * sizeof(Render3DVertex), kRender3DMaxVertices,
                                state.m_Vertices, state.m_Indices, "InitRender3D")) {
        return false;
    }
    return CreateConstantBuffer(state.m_Constants, sizeof(Render3DConstants), *GetDeviceObject()->m_Device);
}

void ExitRender3D() {
    Render3DState& state = State();
    state.m_Vertices.reset();
    state.m_Indices.reset();
    state.m_Constants.reset();
    ClearRender3DTextures();
}

void SetRender3DViewProjMatrix(const Matrix44& m) {
    State().m_ViewProj = m;
}

void SetRender3DWorldMatrix(const Matrix44& m) {
    State().m_World = m;
}

void SetRender3DTexture(CTextureBase* texture, std::int32_t index, std::uint32_t slot) {
    if (slot < kRender3DTextureSlots) {
        State().m_Textures[slot] = {texture, index};
    }
}

void ClearRender3DTextures() {
    State().m_Textures.fill({});
}

void Render3D(const Render3DVertex* vertices, std::uint32_t count, std::int32_t primitive, std::uint32_t tag,
              const CRenderDevice* device) {
    Render3DState& state = State();
    gpu::DeviceContext* context = device != nullptr ? device->GetContext() : nullptr;
    gpu::Buffer* buffer = state.m_Vertices.get();
    if (context == nullptr || buffer == nullptr || vertices == nullptr || count == 0) {
        return;
    }
    if (count > kRender3DMaxVertices) {
        platform::os::DebugPrint("Render3D: %u vertices, at most %u per call\n", count, kRender3DMaxVertices);
        return;
    }
    const bool textured = state.m_Textures[0].m_Texture != nullptr;
    const std::uint32_t variant = textured ? kVariantTextured : kVariantColor;
    if (!CopyVertices(*context, buffer, vertices, count, textured)) {
        return;
    }
    SetVsShader(tag, variant, *device);
    SetPsShader(tag, variant, *device);
    SetBlendState(*device);
    SetDepthStencilState(*device);
    SetRasterizerState(*device);
    for (std::uint32_t slot = 0; slot < kRender3DTextureSlots; ++slot) {
        const TextureSource& source = state.m_Textures[slot];
        if (source.m_Texture != nullptr) {
            source.m_Texture->Bind(source.m_Index, slot, device);
        }
    }
    context->IASetPrimitiveTopology(TopologyOf(primitive));
    const CShaderParamSet& params = GetDrawShaderParams();
    const Render3DConstants constants{state.m_ViewProj,
                                      state.m_World,
                                      {GetAlphaRef(), 0.0f, 0.0f, 0.0f},
                                      params.Get(&ShaderGroupOutline::m_RendOffset),
                                      params.Get(&ShaderGroupOutline::m_BendPower),
                                      {1.0f, 1.0f, 1.0f, 1.0f}};
    UpdateConstantBufferBoth(state.m_Constants.get(), 0, &constants, *device);
    const std::uint32_t stride = gpu::VertexFormatStride(variant);
    const std::uint32_t offset = 0;
    context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context->IASetIndexBuffer(state.m_Indices.get(), gpu::Format::kR16Uint, 0);
    context->DrawIndexed(count, 0, 0);
}

} // namespace Vyxlib
