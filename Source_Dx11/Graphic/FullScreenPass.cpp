/*
 * Draws one static quad over the bound render target, with the state and shaders that screen-sized
 * passes share. CreateScreenQuad has to succeed before any draw. A pass then sets state and
 * shaders through BeginFullScreenPass, optionally adds its own constants, and finishes with one of
 * the draw functions, which bind the source to pixel slot 0 and empty the slot again. The pass
 * state is left in place afterwards, so the next user has to set what it needs.
 */
#include "Source_Dx11/Graphic/FullScreenPass.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <memory>

using namespace Vyxlib;

namespace {

namespace gpu = platform::gpu;

constexpr std::uint32_t kPE00 = MakeShaderTag("PE00");
constexpr std::uint32_t kCP00 = MakeShaderTag("CP00");

// A function-local static: empty until CreateScreenQuad fills it and empty again after
// ReleaseScreenQuad.
std::shared_ptr<gpu::Buffer>& QuadVertices() {
    static std::shared_ptr<gpu::Buffer> buffer;
    return buffer;
}

std::shared_ptr<gpu::Buffer>& QuadIndices() {
    static std::shared_ptr<gpu::Buffer> buffer;
    return buffer;
}

// The quad over whatever texture slot 0 holds, which is emptied afterwards.
void DrawBoundFullScreen(CRenderDevice* device, bool texelAligned = false) {
    if (texelAligned) {
        ApplyTwinSampler(0, 0, *device);
    } else {
        ApplySampler(0, *device);
    }
    device->GetContext()->IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleStrip);
    DrawScreenQuad(device);
    // Without this the source would still be bound for reading when a later pass draws into it.
    Vyxlib::ClearPsTextures(0, 1, device);
}

} // namespace

bool CreateScreenQuad() {
    DeviceDx11* object = GetDeviceObject();
    gpu::Device* device = object != nullptr ? object->m_Device.get() : nullptr;
    if (device == nullptr) {
        return false;
    }
    // Corners in the order top left, top right, bottom left, bottom right. As a strip they form
    // the triangles 0-1-2 and 1-2-3, which together cover the square from -1 to 1.
    const float positions[12] = {-1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, -1.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f};
    gpu::BufferDesc vertexDesc{sizeof(positions), gpu::Usage::kDefault, gpu::kBindVertexBuffer, 0};
    const gpu::SubresourceData vertexData{positions, 0};
    QuadVertices() = device->CreateBuffer(vertexDesc, &vertexData);
    if (!QuadVertices()) {
        return false;
    }
    const std::uint16_t indices[4] = {0, 1, 2, 3};
    gpu::BufferDesc indexDesc{sizeof(indices), gpu::Usage::kDefault, gpu::kBindIndexBuffer, 0};
    const gpu::SubresourceData indexData{indices, 0};
    QuadIndices() = device->CreateBuffer(indexDesc, &indexData);
    if (!QuadIndices()) {
        // The two buffers are kept together or not at all.
        QuadVertices().reset();
        return false;
    }
    return true;
}

void ReleaseScreenQuad() {
    QuadVertices().reset();
    QuadIndices().reset();
}

// The setters come first and a single ApplyRenderState hands the result to the device; a setter
// called after it needs another apply.
void ApplyFullScreenPassState(CRenderDevice* device) {
    Vyxlib::SetBlendEnable(false);
    Vyxlib::SetDepthEnable(false);
    Vyxlib::SetDepthWrite(false);
    SetStencilEnable(false);
    Vyxlib::SetCullMode(0);
    Vyxlib::ApplyRenderState(*device);
}

void BeginFullScreenPass(std::uint32_t vertexTag, std::uint32_t pixelTag, CRenderDevice* device) {
    ApplyFullScreenPassState(device);
    SetVsShader(vertexTag, 0, *device);
    SetPsShader(pixelTag, 0, *device);
}

void DrawFullScreenPass(sTextureImage* source, CRenderDevice* device) {
    Vyxlib::SetPsTexture(0, source);
    Vyxlib::CommitPsTextures(device);
    DrawBoundFullScreen(device);
}

void DrawTexelPass(sTextureImage* source, CRenderDevice* device) {
    Vyxlib::SetPsTexture(0, source);
    Vyxlib::CommitPsTextures(device);
    DrawBoundFullScreen(device, true);
}

void DrawScreenQuad(CRenderDevice* device) {
    gpu::DeviceContext* context = device->GetContext();
    gpu::Buffer* vertices = QuadVertices().get();
    // Three floats of 4 bytes per vertex, matching the positions in CreateScreenQuad. The index
    // format below likewise matches its 16-bit indices.
    const std::uint32_t stride = 12;
    const std::uint32_t offset = 0;
    context->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
    context->IASetIndexBuffer(QuadIndices().get(), gpu::Format::kR16Uint, 0);
    context->DrawIndexed(4, 0, 0);
}

void RenderCopy(std::uint32_t vertexTag, CRenderTarget* source, CRenderDevice* device) {
    BeginFullScreenPass(vertexTag, kCP00, device);
    // A null source still draws the quad, with slot 0 empty.
    DrawFullScreenPass(source != nullptr ? source->GetTexture() : nullptr, device);
}

void RenderCopyTexture(void*, Vyxlib::CTextureBase* texture, CRenderDevice* device) {
    BeginFullScreenPass(kPE00, kCP00, device);
    // Depth testing is off for this draw, so the compare matters only to later draws that turn it
    // on.
    SetDepthFunc(7);
    if (texture != nullptr) {
        texture->Bind(0, 0, device);
    }
    DrawBoundFullScreen(device);
}
