/*
 * Draws small caller-supplied vertex arrays in 3-D straight away. A draw call validates its input
 * through Ready, packs the vertices into a shared dynamic buffer with FillVertices, and hands over
 * to DrawFilled, which applies shaders, states, textures and constants and issues an indexed draw.
 * Matrices, texture slots and the alternative-variant flag live in one function-local state object
 * and persist between calls, so they must be set before the draw that needs them. RenderLines
 * follows the same steps with a separate buffer set and separate matrices, so the two renderers do
 * not disturb each other's values. The Init functions must succeed before anything is drawn.
 */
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

// A variant number selects the shaders and, through gpu::VertexFormatStride, also the stride of
// the vertex buffer. The record size copied for a draw must therefore belong to the variant passed
// to DrawFilled.
constexpr std::uint32_t kVariantPosition = 1;
constexpr std::uint32_t kVariantPositionAlt = 8193;
constexpr std::uint32_t kVariantColor = 65;
constexpr std::uint32_t kVariantTextured = 577;
constexpr std::uint32_t kVariantTex2 = 1601;
constexpr std::uint32_t kTag3d00 = MakeShaderTag("3d00");

// The pass's own "Constants" block of the 3d00 shaders, at b0 of both stages.
struct Render3DConstants {
    // Two 64-byte matrices and four 16-byte vectors make up the 192 bytes. DrawFilled and
    // RenderLines initialise this struct by position, so a reordered member changes what they
    // write as well as what the shaders read.
    Matrix44 m_ViewProjectMatrix;
    Matrix44 m_ModelMatrix;
    Vector4 m_AlphaParam;
    Vector4 m_RendOffset;
    Vector4 m_BendPower;
    Vector4 m_ColorScale3D;
};
static_assert(sizeof(Render3DConstants) == 192);

// The texture pointer is not owned: a texture has to stay alive until its slot is overwritten or
// cleared.
struct TextureSource {
    CTextureBase* m_Texture = nullptr;
    std::int32_t m_Index = 0;
};

// Shared by the draws that go through DrawFilled. A null m_Vertices marks the renderer as not
// initialised, and Ready turns draws away on it.
struct Render3DState {
    std::shared_ptr<gpu::Buffer> m_Vertices;
    std::shared_ptr<gpu::Buffer> m_Indices;
    std::shared_ptr<gpu::Buffer> m_Constants;
    Matrix44 m_ViewProj = kIdentityMatrix;
    Matrix44 m_World = kIdentityMatrix;
    std::array<TextureSource, kRender3DTextureSlots> m_Textures{};
    bool m_AltVariant = false;
};

// The line renderer's set: its own buffers and matrices, bound to the vertex stage alone.
struct LineState {
    std::shared_ptr<gpu::Buffer> m_Vertices;
    std::shared_ptr<gpu::Buffer> m_Indices;
    std::shared_ptr<gpu::Buffer> m_Constants;
    Matrix44 m_ViewProj = kIdentityMatrix;
    Matrix44 m_World = kIdentityMatrix;
};

// Built on first use and returned by reference, so the setters, Init and Exit all work on the same
// object.
LineState& Lines() {
    static LineState state;
    return state;
}

Render3DState& State() {
    static Render3DState state;
    return state;
}

// The numbering agrees with PrimitiveOf in the 2-D drawing, so callers can use one primitive index
// for both. An index outside 1 to 5 gives kUndefined.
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

// Fills the mapped vertex buffer with `count` records of `outStride` bytes made by `write`.
template <typename Write>
bool FillVertices(gpu::DeviceContext& context, gpu::Buffer* buffer, std::uint32_t count,
                  std::uint32_t outStride, Write write) {
    gpu::MappedSubresource mapped;
    if (!context.Map(buffer, 0, gpu::MapType::kWriteDiscard, &mapped) || mapped.data == nullptr) {
        context.Unmap(buffer, 0);
        return false;
    }
    // Discard mapping hands out fresh storage, so earlier draws still waiting on the GPU keep
    // their vertices and each fill can start at byte 0. Nothing from a previous fill may be relied
    // on.
    auto* out = static_cast<std::uint8_t*>(mapped.data);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The index is widened to size_t before the multiplication. Record 3 of a 28-byte layout
        // lands at byte 84. The callback must write no more than outStride bytes, or it runs into
        // the next record.
        write(out + std::size_t{i} * outStride, i);
    }
    context.Unmap(buffer, 0);
    return true;
}

// Copies `count` records of `stride` bytes, keeping the first `keep` bytes of each.
bool CopyVertices(gpu::DeviceContext& context, gpu::Buffer* buffer, const void* vertices, std::uint32_t count,
                  std::uint32_t stride, std::uint32_t keep) {
    const auto* in = static_cast<const std::uint8_t*>(vertices);
    return FillVertices(context, buffer, count, keep, [&](std::uint8_t* out, std::uint32_t i) {
        // The source advances by stride and the output by keep, so dropped tail bytes leave no
        // gaps. With stride 36 and keep 28, record 2 is read from byte 72 and written to byte 56.
        // This works because the position and colour fields come first in the larger vertex types;
        // keep must not exceed stride.
        std::memcpy(out, in + std::size_t{i} * stride, keep);
    });
}

// Too many vertices are logged and refused as a whole, not cut into parts as C2D::Draw does. A
// count of zero is refused silently.
bool CheckCount(std::uint32_t count, std::uint32_t most, const char* where) {
    if (count > most) {
        platform::os::DebugPrint("%s: %u vertices, at most %u per call\n", where, count, most);
        return false;
    }
    return count > 0;
}

// Steps after the copy: shaders of (tag, variant), the state applies, the texture slots, topology,
// the pass's constants and the indexed draw of `count` vertices.
void DrawFilled(gpu::DeviceContext& context, std::uint32_t count, std::int32_t primitive, std::uint32_t tag,
                std::uint32_t variant, bool textures, const CRenderDevice& device) {
    // Runs only after the vertex buffer has been filled. The matrices and texture slots are read
    // here, at draw time, so changing them later does not affect a draw already issued.
    Render3DState& state = State();
    SetVsShader(tag, variant, device);
    SetPsShader(tag, variant, device);
    SetBlendState(device);
    SetDepthStencilState(device);
    SetRasterizerState(device);
    // The textures flag in the loop condition skips the whole table for position-only draws. An
    // empty slot is passed over, so this loop never unbinds a texture left from earlier.
    for (std::uint32_t slot = 0; textures && slot < kRender3DTextureSlots; ++slot) {
        const TextureSource& source = state.m_Textures[slot];
        if (source.m_Texture != nullptr) {
            source.m_Texture->Bind(source.m_Index, slot, &device);
        }
    }
    context.IASetPrimitiveTopology(TopologyOf(primitive));
    const CShaderParamSet& params = GetDrawShaderParams();
    // The alpha reference and the outline group's offset and bend values are fetched for each
    // draw, so they follow the current settings. The colour scale is fixed at 1, which leaves
    // vertex colours unscaled.
    const Render3DConstants constants{state.m_ViewProj,
                                      state.m_World,
                                      {GetAlphaRef(), 0.0f, 0.0f, 0.0f},
                                      params.Get(&ShaderGroupOutline::m_RendOffset),
                                      params.Get(&ShaderGroupOutline::m_BendPower),
                                      {1.0f, 1.0f, 1.0f, 1.0f}};
    UpdateConstantBufferBoth(state.m_Constants.get(), 0, &constants, device);
    gpu::Buffer* buffer = state.m_Vertices.get();
    // Taken from the variant and not from the caller's struct: for textured input drawn as colour,
    // the buffer holds 28-byte records although the caller's array has 36-byte ones.
    const std::uint32_t stride = gpu::VertexFormatStride(variant);
    const std::uint32_t offset = 0;
    context.IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context.IASetIndexBuffer(state.m_Indices.get(), gpu::Format::kR16Uint, 0);
    // The index buffer holds 0, 1, 2 and so on, so count indices from 0 fetch exactly the records
    // just written, in order.
    context.DrawIndexed(count, 0, 0);
}

// The context when a draw of `count` vertices (at most `most`) can go ahead.
gpu::DeviceContext* Ready(const void* vertices, std::uint32_t count, std::uint32_t most,
                          const CRenderDevice* device, const char* where) {
    // The checks run from left to right and the count comes last, so an oversized draw is logged
    // only when everything else is in place. A null result means the caller must draw nothing.
    gpu::DeviceContext* context = device != nullptr ? device->GetContext() : nullptr;
    if (context == nullptr || State().m_Vertices == nullptr || vertices == nullptr ||
        !CheckCount(count, most, where)) {
        return nullptr;
    }
    return context;
}

} // namespace

// The vertex buffer is sized for 512 records of 36 bytes, 18,432 bytes in total. That also limits
// the 44-byte records: 418 take 18,392 bytes, while 419 would need 18,436.
bool InitRender3D() {
    ClearRender3DTextures();
    Render3DState& state = State();
    if (!CreateImmediateBuffers(kRender3DMaxVertices * sizeof(Render3DVertex), kRender3DMaxVertices,
                                state.m_Vertices, state.m_Indices, "InitRender3D")) {
        return false;
    }
    // The device object can be dereferenced here because CreateImmediateBuffers has already
    // returned false if there was none.
    return CreateConstantBuffer(state.m_Constants, sizeof(Render3DConstants), *GetDeviceObject()->m_Device);
}

// Drops this renderer's references to its buffers; later draws then return early in Ready. The
// matrices and the alternative-variant flag keep their values for a later InitRender3D.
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

// The pair stays in place for later draws until it is replaced or cleared. A slot number of 8 or
// more is ignored. Slot 0 has a second role: whether it holds a texture decides the vertex layout
// in Render3D and Render3DTex2.
void SetRender3DTexture(CTextureBase* texture, std::int32_t index, std::uint32_t slot) {
    if (slot < kRender3DTextureSlots) {
        State().m_Textures[slot] = {texture, index};
    }
}

void ClearRender3DTextures() {
    State().m_Textures.fill({});
}

// Consulted only when positions are drawn without colours, and it stays set until the next call.
void SetRender3DAltVariant(bool on) {
    State().m_AltVariant = on;
}

void Render3D(const Render3DVertex* vertices, std::uint32_t count, std::int32_t primitive, std::uint32_t tag,
              const CRenderDevice* device) {
    gpu::DeviceContext* context = Ready(vertices, count, kRender3DMaxVertices, device, "Render3D");
    if (context == nullptr) {
        return;
    }
    // Only slot 0 is tested. With slot 0 empty and slot 1 set, the draw uses the colour variant,
    // yet DrawFilled still binds slot 1.
    const bool textured = State().m_Textures[0].m_Texture != nullptr;
    // Without a texture the trailing u and v are cut off, so 36 source bytes become the 28 that
    // the colour variant expects.
    const std::uint32_t keep = textured ? sizeof(Render3DVertex) : sizeof(Render3DColorVertex);
    if (CopyVertices(*context, State().m_Vertices.get(), vertices, count, sizeof(Render3DVertex), keep)) {
        DrawFilled(*context, count, primitive, tag, textured ? kVariantTextured : kVariantColor, true,
                   *device);
    }
}

void Render3DColor(const Render3DColorVertex* vertices, std::uint32_t count, std::int32_t primitive,
                   std::uint32_t tag, const CRenderDevice* device) {
    gpu::DeviceContext* context = Ready(vertices, count, kRender3DMaxVertices, device, "Render3DColor");
    if (context != nullptr && CopyVertices(*context, State().m_Vertices.get(), vertices, count,
                                           sizeof(Render3DColorVertex), sizeof(Render3DColorVertex))) {
        DrawFilled(*context, count, primitive, tag, kVariantColor, true, *device);
    }
}

void Render3DPosition(const Render3DPositionVertex* vertices, std::uint32_t count, std::int32_t primitive,
                      std::uint32_t tag, const CRenderDevice* device) {
    gpu::DeviceContext* context = Ready(vertices, count, kRender3DMaxVertices, device, "Render3DPosition");
    if (context != nullptr && CopyVertices(*context, State().m_Vertices.get(), vertices, count,
                                           sizeof(Render3DPositionVertex), sizeof(Render3DPositionVertex))) {
        // The alternative variant is given the same 12-byte records, so the copy above does not
        // depend on the flag.
        DrawFilled(*context, count, primitive, tag,
                   State().m_AltVariant ? kVariantPositionAlt : kVariantPosition, false, *device);
    }
}

void Render3DTex2(const Render3DTex2Vertex* vertices, std::uint32_t count, std::int32_t primitive,
                  std::uint32_t tag, const CRenderDevice* device) {
    // Read before Ready because the vertex limit depends on it. Untextured records shrink from 44
    // to 28 bytes, so the full 512 need only 14,336 bytes and fit.
    const bool textured = State().m_Textures[0].m_Texture != nullptr;
    // 44-byte records fill the buffer sooner.
    const std::uint32_t most = textured ? kRender3DMaxTex2Vertices : kRender3DMaxVertices;
    gpu::DeviceContext* context = Ready(vertices, count, most, device, "Render3DTex2");
    if (context == nullptr) {
        return;
    }
    const std::uint32_t keep = textured ? sizeof(Render3DTex2Vertex) : sizeof(Render3DColorVertex);
    if (CopyVertices(*context, State().m_Vertices.get(), vertices, count, sizeof(Render3DTex2Vertex), keep)) {
        DrawFilled(*context, count, primitive, tag, textured ? kVariantTex2 : kVariantColor, true, *device);
    }
}

// Both arrays must hold at least count elements; colors may be null as a whole.
void Render3DArrays(const Vector4* positions, const Vector4* colors, std::uint32_t count,
                    std::int32_t primitive, std::uint32_t tag, const CRenderDevice* device) {
    gpu::DeviceContext* context = Ready(positions, count, kRender3DMaxVertices, device, "Render3DArrays");
    if (context == nullptr) {
        return;
    }
    gpu::Buffer* buffer = State().m_Vertices.get();
    if (colors == nullptr) {
        if (FillVertices(*context, buffer, count, sizeof(Render3DPositionVertex),
                         [&](std::uint8_t* out, std::uint32_t i) {
                             // The w of each position is dropped, leaving the 12-byte record of
                             // the position variants.
                             const Render3DPositionVertex v{positions[i].x, positions[i].y, positions[i].z};
                             std::memcpy(out, &v, sizeof(v));
                         })) {
            DrawFilled(*context, count, primitive, tag,
                       State().m_AltVariant ? kVariantPositionAlt : kVariantPosition, false, *device);
        }
        return;
    }
    if (FillVertices(
            *context, buffer, count, sizeof(Render3DColorVertex), [&](std::uint8_t* out, std::uint32_t i) {
                // Interleaves the two arrays: three floats of position, then all four of colour,
                // 28 bytes per vertex. Position w is dropped here too.
                const Render3DColorVertex v{positions[i].x, positions[i].y, positions[i].z, colors[i].x,
                                            colors[i].y,    colors[i].z,    colors[i].w};
                std::memcpy(out, &v, sizeof(v));
            })) {
        DrawFilled(*context, count, primitive, tag, kVariantColor, true, *device);
    }
}

void Render3DQuad(const Render3DVertex* vertices, const CRenderDevice* device) {
    Render3D(vertices, 4, 4, kTag3d00, device);
}

// The format decides how the untyped pointer is stepped through, so it must match the array's real
// layout: format 1 reads 28 bytes per vertex, format 3 reads 44. Limits and null checks are left
// to the function chosen.
void Render3DByFormatTag(std::uint32_t tag, std::int32_t primitive, std::int32_t format, const void* vertices,
                         std::uint32_t count, const CRenderDevice* device) {
    switch (format) {
    case 0:
        Render3DPosition(static_cast<const Render3DPositionVertex*>(vertices), count, primitive, tag, device);
        break;
    case 1:
        Render3DColor(static_cast<const Render3DColorVertex*>(vertices), count, primitive, tag, device);
        break;
    case 3:
        Render3DTex2(static_cast<const Render3DTex2Vertex*>(vertices), count, primitive, tag, device);
        break;
    default:
        Render3D(static_cast<const Render3DVertex*>(vertices), count, primitive, tag, device);
        break;
    }
}

void Render3DByFormat(std::int32_t primitive, std::int32_t format, const void* vertices, std::uint32_t count,
                      const CRenderDevice* device) {
    Render3DByFormatTag(kTag3d00, primitive, format, vertices, count, device);
}

// Independent of InitRender3D: either renderer can be started without the other. The constant
// buffer uses the same 192-byte block, since the lines are drawn with the same shaders.
bool InitFigureRender() {
    LineState& lines = Lines();
    if (!CreateImmediateBuffers(kRenderLinesMaxVertices * sizeof(Render3DColorVertex),
                                kRenderLinesMaxVertices, lines.m_Vertices, lines.m_Indices,
                                "InitFigureRender")) {
        return false;
    }
    return CreateConstantBuffer(lines.m_Constants, sizeof(Render3DConstants), *GetDeviceObject()->m_Device);
}

// With the vertex buffer gone, RenderLines returns early until the next InitFigureRender.
void ExitFigureRender() {
    LineState& lines = Lines();
    lines.m_Vertices.reset();
    lines.m_Indices.reset();
    lines.m_Constants.reset();
}

void SetLineViewProjMatrix(const Matrix44& m) {
    Lines().m_ViewProj = m;
}

void SetLineWorldMatrix(const Matrix44& m) {
    Lines().m_World = m;
}

// Vertices are taken in pairs: 6 vertices give 3 separate lines, and an odd last vertex draws
// nothing. The texture slots set for the other draws are not touched.
void RenderLines(const Render3DColorVertex* vertices, std::uint32_t count, const CRenderDevice* device) {
    LineState& lines = Lines();
    gpu::DeviceContext* context = device != nullptr ? device->GetContext() : nullptr;
    if (context == nullptr || lines.m_Vertices == nullptr || vertices == nullptr ||
        !CheckCount(count, kRenderLinesMaxVertices, "RenderLines")) {
        return;
    }
    gpu::Buffer* buffer = lines.m_Vertices.get();
    if (!CopyVertices(*context, buffer, vertices, count, sizeof(Render3DColorVertex),
                      sizeof(Render3DColorVertex))) {
        return;
    }
    // Blend, depth and rasterizer values are the caller's current ones; nothing is overridden or
    // put back here.
    SetVsShader(kTag3d00, kVariantColor, *device);
    SetPsShader(kTag3d00, kVariantColor, *device);
    SetBlendState(*device);
    SetDepthStencilState(*device);
    SetRasterizerState(*device);
    context->IASetPrimitiveTopology(gpu::PrimitiveTopology::kLineList);
    // The 3d00 shaders read the whole block: the colour scale after the matrices stays 1.
    const Render3DConstants constants{
        lines.m_ViewProj, lines.m_World, {GetAlphaRef(), 0.0f, 0.0f, 0.0f}, {}, {}, {1.0f, 1.0f, 1.0f, 1.0f}};
    // Updated after the matrices are gathered and before the draw. The offset and bend vectors are
    // zero here, whereas DrawFilled takes them from the draw shader parameters.
    UpdateConstantBuffer(lines.m_Constants.get(), 0, &constants, *device);
    const std::uint32_t stride = sizeof(Render3DColorVertex);
    const std::uint32_t offset = 0;
    context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context->IASetIndexBuffer(lines.m_Indices.get(), gpu::Format::kR16Uint, 0);
    context->DrawIndexed(count, 0, 0);
}

} // namespace Vyxlib
