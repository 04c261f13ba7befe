/*
 * Draws small vertex arrays in 2-D at once through one shared dynamic vertex buffer and a fixed
 * sequential index buffer. The public render calls choose a shader tag and vertex format and pass
 * on to Draw, which copies the vertices, applies shaders, states and textures, and splits draws
 * that exceed the buffer. The texture table is static and keeps its entries between calls until
 * they are replaced or cleared. CreateImmediateBuffers also serves the 3-D drawing, and the screen
 * helpers at the end wrap a quad in temporary blend and depth settings.
 */
#include "Source_Dx11/Graphic/2D.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/gpu/Shaders.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace Vyxlib {
namespace {

namespace gpu = platform::gpu;

constexpr std::uint32_t kTag2d00 = MakeShaderTag("2d00");

// Returned by reference so that Init can have the buffer created straight into it and Exit can
// release it. It is null until Init has run.
std::shared_ptr<gpu::Buffer>& VertexBuffer() {
    static std::shared_ptr<gpu::Buffer> buffer;
    return buffer;
}

std::shared_ptr<gpu::Buffer>& IndexBuffer() {
    static std::shared_ptr<gpu::Buffer> buffer;
    return buffer;
}

// How a primitive index draws, and how a draw longer than the buffer is cut: lists at whole primitives,
// strips with their shared vertices repeated (an even advance keeps a triangle strip's winding).
struct PrimitiveType {
    gpu::PrimitiveTopology m_Topology;
    std::uint32_t m_Chunk;   // vertices of one part of a split draw; 0: cannot be split
    std::uint32_t m_Advance; // vertices the next part moves on by
};

PrimitiveType PrimitiveOf(std::int32_t primitive) {
    switch (primitive) {
    case 1:
        return {gpu::PrimitiveTopology::kPointList, kC2DMaxVertices, kC2DMaxVertices};
    case 2:
        return {gpu::PrimitiveTopology::kLineList, kC2DMaxVertices, kC2DMaxVertices};
    case 3:
        // Rounded down to whole triangles: 2048 / 3 * 3 is 2046, so no triangle is torn across two
        // parts.
        return {gpu::PrimitiveTopology::kTriangleList, kC2DMaxVertices / 3 * 3, kC2DMaxVertices / 3 * 3};
    case 4:
        // Consecutive parts share two vertices, because a strip's next triangle needs the previous
        // two. The advance of 2046 is even, so the winding stays the same.
        return {gpu::PrimitiveTopology::kTriangleStrip, kC2DMaxVertices, kC2DMaxVertices - 2};
    case 5:
        // One shared vertex keeps the line segment between two parts.
        return {gpu::PrimitiveTopology::kLineStrip, kC2DMaxVertices, kC2DMaxVertices - 1};
    default:
        // 0 and the adjacency kinds (6 to 9), which the GPU layer does not draw.
        return {gpu::PrimitiveTopology::kUndefined, 0, 0};
    }
}

} // namespace

// The pointers are not owned; a texture must outlive its entry here.
std::array<C2D::TextureSlot, 8> C2D::m_Textures{};

// Sized for the largest of the three vertex kinds, so 2,048 vertices of any of them fit.
bool C2D::Init() {
    ClearTextures();
    return CreateImmediateBuffers(kC2DMaxVertices * sizeof(C2DVertex), kC2DMaxVertices, VertexBuffer(),
                                  IndexBuffer(), "C2D::Init");
}

void C2D::Exit() {
    VertexBuffer().reset();
    IndexBuffer().reset();
}

gpu::Buffer* C2D::GetVertexBuffer() {
    return VertexBuffer().get();
}

// The vertices must be tightly packed in the layout of the variant, since the stride used for both
// copying and drawing is derived from it.
void C2D::Draw(const void* vertices, std::uint32_t count, std::int32_t primitive, std::uint32_t tag,
               std::uint32_t variant, bool textured, const CRenderDevice* device) {
    gpu::DeviceContext* context = device != nullptr ? device->GetContext() : nullptr;
    gpu::Buffer* buffer = VertexBuffer().get();
    // The count test also protects the loop below: a zero count would give a zero advance, and
    // start would never leave 0.
    if (context == nullptr || buffer == nullptr || count == 0) {
        return;
    }
    PrimitiveType type = PrimitiveOf(primitive);
    const std::uint32_t stride = gpu::VertexFormatStride(variant);
    if (count > kC2DMaxVertices) {
        // The buffer holds 2,048 vertices; a longer draw is cut into parts that fit.
        platform::os::DebugPrint("Assert C2D::Render IndexBufferSizeOver\n");
        if (type.m_Chunk == 0) {
            return;
        }
    } else {
        // A draw that fits becomes a single part with no overlap, so the loop runs once whatever
        // the primitive.
        type.m_Chunk = count;
        type.m_Advance = count;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    // Vertices repeated at the start of the next part: 2 for a triangle strip, 1 for a line strip,
    // 0 for lists.
    const std::uint32_t overlap = type.m_Chunk - type.m_Advance;
    // Goes on only while vertices beyond the overlap remain. A 3,000-vertex triangle strip draws
    // 2,048 from 0 and 954 from 2046; the next start, 4092, ends the loop. Without the overlap in
    // the test, a strip could end with a part made only of repeated vertices.
    for (std::uint32_t start = 0; start == 0 || start + overlap < count; start += type.m_Advance) {
        const std::uint32_t chunk = std::min(count - start, type.m_Chunk);
        gpu::MappedSubresource mapped;
        if (context->Map(buffer, 0, gpu::MapType::kWriteDiscard, &mapped) && mapped.data != nullptr) {
            std::memcpy(mapped.data, bytes + std::size_t{start} * stride, std::size_t{chunk} * stride);
        }
        context->Unmap(buffer, 0);
        // Bindings and states hold for the later parts, which only refill the same buffer, so they
        // are set once.
        if (start == 0) {
            SetVsShader(tag, variant, *device);
            SetPsShader(tag, variant, *device);
            SetBlendState(*device);
            SetDepthStencilState(*device);
            SetRasterizerState(*device);
            if (textured) {
                for (std::uint32_t slot = 0; slot < m_Textures.size(); ++slot) {
                    const TextureSlot& entry = m_Textures[slot];
                    // Entries that do not qualify are skipped and not unbound.
                    if (entry.m_Texture != nullptr && entry.m_Index != kC2DNoImage) {
                        entry.m_Texture->Bind(static_cast<std::int32_t>(entry.m_Index), slot, device);
                    }
                }
            }
            context->IASetPrimitiveTopology(type.m_Topology);
            const std::uint32_t offset = 0;
            context->IASetVertexBuffers(0, 1, &buffer, &stride, &offset);
            context->IASetIndexBuffer(IndexBuffer().get(), gpu::Format::kR16Uint, 0);
        }
        context->DrawIndexed(chunk, 0, 0);
    }
}

// The tag parameter is unnamed because it has no effect; the signature matches the other render
// calls.
void C2D::RenderPos(const C2DVertexPos* vertices, std::uint32_t count, std::int32_t primitive, std::uint32_t,
                    const CRenderDevice* device) {
    Draw(vertices, count, primitive, kTag2d00, kVertexFormatPos, false, device);
}

void C2D::RenderColor(const C2DVertexColor* vertices, std::uint32_t count, std::int32_t primitive,
                      std::uint32_t tag, const CRenderDevice* device) {
    Draw(vertices, count, primitive, tag, kVertexFormatPosColor, false, device);
}

void C2D::Render(const C2DVertex* vertices, std::uint32_t count, std::int32_t primitive, std::uint32_t tag,
                 const CRenderDevice* device) {
    Draw(vertices, count, primitive, tag, kVertexFormatPosColorTex, true, device);
}

// The pointer must refer to four vertices of the type that the mode selects. An unknown mode draws
// nothing.
void C2D::RenderQuad(std::int32_t mode, const void* vertices, const CRenderDevice* device,
                     std::uint32_t tag) {
    switch (mode) {
    case 0:
        RenderPos(static_cast<const C2DVertexPos*>(vertices), 4, 4, tag, device);
        break;
    case 1:
        RenderColor(static_cast<const C2DVertexColor*>(vertices), 4, 4, kTag2d00, device);
        break;
    case 2:
        Render(static_cast<const C2DVertex*>(vertices), 4, 4, kTag2d00, device);
        break;
    default:
        break;
    }
}

// Replaces texture and index together; a slot of 8 or more is ignored.
void C2D::SetTexture(CTextureBase* texture, std::uint32_t index, std::uint32_t slot) {
    if (slot < m_Textures.size()) {
        m_Textures[slot] = {texture, index};
    }
}

int C2D::ClearTextures() {
    m_Textures.fill({});
    return 0;
}

// Without a device the two output pointers are left as they were. Otherwise both are overwritten,
// which releases this holder's reference to any earlier buffers.
bool CreateImmediateBuffers(std::uint32_t vertexBytes, std::uint32_t count,
                            std::shared_ptr<gpu::Buffer>& vertices, std::shared_ptr<gpu::Buffer>& indices,
                            const char* caller) {
    DeviceDx11* object = GetDeviceObject();
    gpu::Device* device = object != nullptr ? object->m_Device.get() : nullptr;
    if (device == nullptr) {
        platform::os::DebugPrint("%s: no device\n", caller);
        return false;
    }
    gpu::BufferDesc vertexDesc;
    vertexDesc.byteWidth = vertexBytes;
    // Dynamic with CPU write access, because the vertices are rewritten through Map for each draw.
    vertexDesc.usage = gpu::Usage::kDynamic;
    vertexDesc.bindFlags = gpu::kBindVertexBuffer;
    vertexDesc.cpuAccessFlags = gpu::kCpuAccessWrite;
    vertices = device->CreateBuffer(vertexDesc);
    std::vector<std::uint16_t> sequence(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The sequence lets DrawIndexed walk the vertices in order. With 16 bits the highest index
        // is 65,535; a larger count would wrap round to 0.
        sequence[i] = static_cast<std::uint16_t>(i);
    }
    gpu::BufferDesc indexDesc;
    indexDesc.byteWidth = static_cast<std::uint32_t>(sequence.size() * sizeof(std::uint16_t));
    indexDesc.bindFlags = gpu::kBindIndexBuffer;
    const gpu::SubresourceData data{sequence.data(), 0};
    // The contents are supplied at creation, and the drawing code here never writes them again.
    indices = device->CreateBuffer(indexDesc, &data);
    return vertices != nullptr && indices != nullptr;
}

void ClearTextureSlots(const CRenderDevice* device) {
    ClearPsTextures(0, static_cast<std::uint32_t>(C2D::m_Textures.size()), device);
    for (C2D::TextureSlot& entry : C2D::m_Textures) {
        // A null texture is enough to make Draw skip the entry, whatever index remains beside it.
        entry.m_Texture = nullptr;
    }
}

void DebugPrintf(const char*, ...) {}

void DebugAssert(bool, const char*, ...) {}

void DrawScreenQuad(float r, float g, float b, float a) {
    const CImmediateRenderDevice device;
    std::array<C2DVertexColor, 4> quad{};
    // Strip order: top left, bottom left, top right, bottom right. The triangles 0-1-2 and 1-2-3
    // together cover the clip-space square.
    const float corners[4][2] = {{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
    for (std::size_t i = 0; i < 4; ++i) {
        quad[i] = {corners[i][0], corners[i][1], 0.999f, r, g, b, a};
    }
    C2D::RenderQuad(1, quad.data(), &device, MakeShaderTag("2d00"));
}

void DrawScreenDim(float r, float g, float b, float a) {
    // Saved before anything is changed, so that the caller's settings can be restored after the
    // quad.
    const bool blend = GetBlendEnable();
    const std::uint32_t blendMode = GetBlendMode();
    const bool depth = GetDepthEnable();
    SetBlendEnable(true);
    SetBlendMode(0);
    SetDepthEnable(false);
    DrawScreenQuad(r, g, b, a);
    SetBlendEnable(blend);
    SetBlendMode(blendMode);
    SetDepthEnable(depth);
}

// The caller's blend mode needs no saving, since only the enable flags are changed. Whatever slot
// 0 held before is lost.
void DrawOpaquePicture(CTextureBase* picture, const C2DVertex (&quad)[4]) {
    const CImmediateRenderDevice device;
    const bool blend = GetBlendEnable();
    const bool depth = GetDepthEnable();
    SetBlendEnable(false);
    SetDepthEnable(false);
    C2D::SetTexture(picture, 0, 0);
    C2D::RenderQuad(2, quad, &device, MakeShaderTag("2d00"));
    // Done after the draw so that the picture is neither left bound nor picked up by the next
    // textured draw. It empties all eight slots, not just the one used here.
    ClearTextureSlots(&device);
    SetBlendEnable(blend);
    SetDepthEnable(depth);
}

} // namespace Vyxlib
