/*
 * Draws two passes that recolour a source texture through a 16-byte constant block, and a display
 * filter that blends four corner colours over the bound target. Both corrections take the same
 * path: the FromTarget form gets the texture out of a render target, the To form opens and closes
 * the destination, and the plain form hands shader tag, buffer and values to DrawCorrection.
 * Values are read from the draw copy of the settings at draw time; a record owns just its constant
 * buffer, created once the device exists. The display filter has no record and rebuilds its
 * vertices on every draw.
 */
#include "Source_Dx11/Graphic/ColorCorrect.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Device.h"

namespace {

namespace gpu = platform::gpu;

// The 16 bytes are one block of four floats, the size both corrections upload. Without a device
// object, or before it holds a device, the buffer is left as it was.
void CreateBuffer(std::shared_ptr<gpu::Buffer>& buffer) {
    DeviceDx11* object = GetDeviceObject();
    if (object != nullptr && object->m_Device) {
        CreateConstantBuffer(buffer, 16, *object->m_Device);
    }
}

// The full-screen pass state but for the stencil flag, which stays as the caller left it.
void DrawCorrection(std::uint32_t pixelTag, gpu::Buffer* buffer, const std::array<float, 4>& block,
                    Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device, bool sameSize) {
    // The setters come first and ApplyRenderState then hands the collected state to the device, so
    // a setter moved below it would miss this draw. With blending off the pass replaces the
    // target's pixels instead of mixing with them.
    Vyxlib::SetBlendEnable(false);
    Vyxlib::SetDepthEnable(false);
    Vyxlib::SetDepthWrite(false);
    Vyxlib::SetCullMode(0);
    Vyxlib::ApplyRenderState(*device);
    SetVsShader(MakeShaderTag("PE00"), 0, *device);
    SetPsShader(pixelTag, 0, *device);
    // Uploaded on every draw, so a changed setting shows in the next pass without the buffer being
    // created again.
    UpdatePsConstantBuffer(buffer, 0, block.data(), *device);
    if (sameSize) {
        DrawTexelPass(source, device);
    } else {
        DrawFullScreenPass(source, device);
    }
}

// Runs the draw exactly once, between Begin and End when there is a target of its own, otherwise
// into whatever the caller has bound. The callable is not kept, so lambdas that capture by
// reference are fine here.
template <typename Draw>
void DrawInto(Vyxlib::CColorRenderTarget* dst, Vyxlib::CRenderDevice* device, Draw draw) {
    if (dst != nullptr) {
        dst->Begin(device);
    }
    draw();
    if (dst != nullptr) {
        dst->End(device);
    }
}

// A null target becomes a null texture, which is passed on to the draw as it is.
Vyxlib::sTextureImage* TextureOf(Vyxlib::CRenderTarget* source) {
    return source != nullptr ? source->GetTexture() : nullptr;
}

} // namespace

// Const covers the record alone: the reference leads into the shared draw settings, so writing
// through it changes what the next draw reads.
Vyxlib::ColorCorrectValues& ColorCorrectRecord::Values() const {
    return Vyxlib::GetDrawRenderSettings().m_ColorCorrect;
}
// Both sides of the settings, so the next sync walk does not bring the old values back.
void ColorCorrectRecord::Reset() {
    Vyxlib::GetRenderSettings().m_ColorCorrect = {};
    Values() = {};
    // From here until CreateColorCorrectBuffer runs again, the record has no buffer to give to a
    // draw.
    m_Buffer.reset();
}
Vyxlib::HsvCorrectValues& HsvCorrectRecord::Values() const {
    return Vyxlib::GetDrawRenderSettings().m_Hsv;
}
void HsvCorrectRecord::Reset() {
    Vyxlib::GetRenderSettings().m_Hsv = {};
    Values() = {};
    m_Buffer.reset();
}

namespace {
// Constant-initialised, so the slots exist before any dynamic initialiser runs and do not depend
// on the order of the source files.
constinit Vyxlib::CStaticSlot<ColorCorrectRecord> colorCorrectRecord("colour-correction buffer");
constinit Vyxlib::CStaticSlot<HsvCorrectRecord> hsvCorrectRecord("HSV buffer");
} // namespace

// Hands out the slot itself, not the record in it, so code that knows just the base type can
// handle this slot along with others.
Vyxlib::CStaticSlotBase& ColorCorrectStatic() {
    return colorCorrectRecord;
}
Vyxlib::CStaticSlotBase& HsvCorrectStatic() {
    return hsvCorrectRecord;
}

ColorCorrectRecord& GetColorCorrectRecord() {
    return colorCorrectRecord.Get();
}
HsvCorrectRecord& GetHsvCorrectRecord() {
    return hsvCorrectRecord.Get();
}

std::array<float, 4> ColorCorrectConstants(const Vyxlib::ColorCorrectValues& values) {
    return values.m_Color;
}
std::array<float, 4> HsvCorrectConstants(const Vyxlib::HsvCorrectValues& values) {
    // The stored values fill three floats; the fixed 1 completes the four-float block.
    return {values.m_Hsv[0], values.m_Hsv[1], values.m_Hsv[2], 1.0f};
}

void CreateColorCorrectBuffer(ColorCorrectRecord& record) {
    CreateBuffer(record.m_Buffer);
}
void CreateHsvBuffer(HsvCorrectRecord& record) {
    CreateBuffer(record.m_Buffer);
}

void DrawColorCorrect(ColorCorrectRecord& record, Vyxlib::sTextureImage* source,
                      Vyxlib::CRenderDevice* device, bool sameSize) {
    DrawCorrection(MakeShaderTag("CLCR"), record.m_Buffer.get(), ColorCorrectConstants(record.Values()),
                   source, device, sameSize);
}
void DrawColorCorrectTo(ColorCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                        Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device) {
    // sameSize keeps its default of false here, so drawing into a given target goes through
    // DrawFullScreenPass and not the texel-for-texel pass.
    DrawInto(dst, device, [&] { DrawColorCorrect(record, source, device); });
}
void DrawColorCorrectFromTarget(ColorCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                                Vyxlib::CRenderTarget* source, Vyxlib::CRenderDevice* device) {
    DrawColorCorrectTo(record, dst, TextureOf(source), device);
}

void DrawHsvCorrect(HsvCorrectRecord& record, Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device,
                    bool sameSize) {
    DrawCorrection(MakeShaderTag("HSCR"), record.m_Buffer.get(), HsvCorrectConstants(record.Values()), source,
                   device, sameSize);
}
void DrawHsvCorrectTo(HsvCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                      Vyxlib::sTextureImage* source, Vyxlib::CRenderDevice* device) {
    DrawInto(dst, device, [&] { DrawHsvCorrect(record, source, device); });
}
void DrawHsvCorrectFromTarget(HsvCorrectRecord& record, Vyxlib::CColorRenderTarget* dst,
                              Vyxlib::CRenderTarget* source, Vyxlib::CRenderDevice* device) {
    DrawHsvCorrectTo(record, dst, TextureOf(source), device);
}

// Maps virtual-screen pixels to clip space, where both axes run from -1 to 1. With no offset the
// quad spans exactly that range. An offset of 96 in x gives left = (-96 / 1920) * 2 - 1 = -1.1 and
// right = (1824 / 1920) * 2 - 1 = 0.9, so a positive offset moves the quad left, and likewise up
// in y.
std::array<Vyxlib::C2DVertexColor, 4> DisplayFilterVertices() {
    const ScreenOffsets offsets = GetScreenOffsets();
    const float left = ((0.0f - offsets.m_X) / 1920.0f) * 2.0f - 1.0f;
    const float right = ((1920.0f - offsets.m_X) / 1920.0f) * 2.0f - 1.0f;
    // Negated because screen y grows downwards and clip y upwards: row 0 becomes 1 and row 1080
    // becomes -1.
    const float top = -(((0.0f - offsets.m_Y) / 1080.0f) * 2.0f - 1.0f);
    const float bottom = -(((1080.0f - offsets.m_Y) / 1080.0f) * 2.0f - 1.0f);
    const std::array<Vector4, 4>& colour = Vyxlib::GetDrawRenderSettings().m_DisplayFilter.m_Color;
    // The x and y tables must keep the same corner order, since index k also picks the corner's
    // colour.
    const float x[4] = {left, right, left, right};
    const float y[4] = {top, top, bottom, bottom};
    std::array<Vyxlib::C2DVertexColor, 4> vertices{};
    for (std::size_t k = 0; k < 4; ++k) {
        vertices[k] = {x[k], y[k], 0.0f, colour[k].x, colour[k].y, colour[k].z, colour[k].w};
    }
    return vertices;
}

void DrawDisplayFilter(void*, Vyxlib::CRenderDevice* device) {
    const std::array<Vyxlib::C2DVertexColor, 4> vertices = DisplayFilterVertices();
    // Depth test and culling off: left to the scene, they drop the quad where no pass ran before it.
    Vyxlib::SetDepthEnable(false);
    Vyxlib::SetDepthWrite(false);
    Vyxlib::SetCullMode(0);
    Vyxlib::SetBlendEnable(true);
    // The mode comes from the draw copy of the settings, like the colours, so both belong to the
    // same state of the settings.
    Vyxlib::SetBlendMode(static_cast<std::uint32_t>(Vyxlib::GetDrawRenderSettings().m_DisplayFilter.m_Mode));
    Vyxlib::ApplyRenderState(*device);
    CommitShaderParams(*device);
    Vyxlib::C2D::ClearTextures();
    Vyxlib::C2D::RenderColor(vertices.data(), 4, 4, MakeShaderTag("2d00"), device);
    // Unbinds pixel-shader texture slots 0 to 7 after the draw, so no texture stays bound as an
    // input for later passes.
    Vyxlib::ClearPsTextures(0, 8, device);
    Vyxlib::C2D::ClearTextures();
}

// Wraps the draw in a signature with two unused pointers and a result that is 0 on every call.
std::int32_t DrawDisplayFilterEntry(void*, void*, Vyxlib::CRenderDevice* device) {
    DrawDisplayFilter(nullptr, device);
    return 0;
}

// Resets both copies of the settings, for the same reason as the corrections' Reset: a draw copy
// reset alone would get the old filter back at the next sync.
void ResetDisplayFilter() {
    Vyxlib::GetRenderSettings().m_DisplayFilter.ResetDisplayFilter();
    Vyxlib::GetDrawRenderSettings().m_DisplayFilter.ResetDisplayFilter();
}
