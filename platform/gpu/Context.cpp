/*
 * Carries out Direct3D style context calls on OpenGL. Shader, buffer, view and state setters
 * record what is bound; constant buffers, textures and samplers go to OpenGL at once, while
 * targets, blend, depth-stencil, rasterizer, viewports and input are marked dirty and applied by
 * PrepareDraw, which the draw calls run before they issue. Clears use framebuffers of their own
 * and mark dirty the state they disturb. Copies, maps and updates work either on a GL object or on
 * a resource's CPU copy, chosen by usage or by a zero GL name. ClearState empties the bindings and
 * also runs on destruction.
 */
#include "platform/gpu/Context.h"

#include "platform/gpu/GlFormat.h"
#include "platform/gpu/GlRelease.h"
#include "platform/gpu/GlTransfer.h"
#include "platform/gpu/Trace.h"
#include "platform/os/DebugLog.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::gpu {
namespace {

// Names an object in traces and messages by its id, so id 12 reads #12 and a missing object reads
// null.
std::string Obj(const DeviceChild* object) {
    if (object == nullptr) {
        return "null";
    }
    // Formatted in place: GCC 12 warns falsely about overlap in "#" + std::to_string at -O3.
    char text[24];
    std::snprintf(text, sizeof(text), "#%llu", static_cast<unsigned long long>(object->Id()));
    return text;
}

std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

// A null array stands for count null entries, as the setters treat it, so a count of 2 without an
// array reads [null, null].
template <typename T> std::string List(std::uint32_t count, T* const* objects) {
    std::string text = "[";
    for (std::uint32_t i = 0; i < count; ++i) {
        text += (i > 0 ? ", " : "") + Obj(objects != nullptr ? objects[i] : nullptr);
    }
    return text + "]";
}

GLenum BlendFactor(Blend blend) {
    switch (blend) {
    case Blend::kZero:
        return GL_ZERO;
    case Blend::kOne:
        return GL_ONE;
    case Blend::kSrcColor:
        return GL_SRC_COLOR;
    case Blend::kInvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case Blend::kSrcAlpha:
        return GL_SRC_ALPHA;
    case Blend::kInvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case Blend::kDestAlpha:
        return GL_DST_ALPHA;
    case Blend::kInvDestAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case Blend::kDestColor:
        return GL_DST_COLOR;
    case Blend::kInvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    case Blend::kSrcAlphaSat:
        return GL_SRC_ALPHA_SATURATE;
    case Blend::kBlendFactor:
        return GL_CONSTANT_COLOR;
    case Blend::kInvBlendFactor:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    case Blend::kSrc1Color:
        return GL_SRC1_COLOR;
    case Blend::kInvSrc1Color:
        return GL_ONE_MINUS_SRC1_COLOR;
    case Blend::kSrc1Alpha:
        return GL_SRC1_ALPHA;
    case Blend::kInvSrc1Alpha:
        return GL_ONE_MINUS_SRC1_ALPHA;
    }
    return GL_ONE;
}

GLenum BlendEquation(BlendOp op) {
    switch (op) {
    case BlendOp::kSubtract:
        return GL_FUNC_SUBTRACT;
    case BlendOp::kRevSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::kMin:
        return GL_MIN;
    case BlendOp::kMax:
        return GL_MAX;
    case BlendOp::kAdd:
        break;
    }
    return GL_FUNC_ADD;
}

GLenum CompareFunc(ComparisonFunc func) {
    return GlCompareFunc(static_cast<std::uint32_t>(func));
}

// The enumerator's number is the index into the table: 3 gives GL_REPLACE, and both 0 and 1 give
// GL_KEEP. Numbers from 9 up would read past the table, so they fall back to GL_KEEP.
GLenum StencilOperation(StencilOp op) {
    static constexpr GLenum kOps[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    const auto index = static_cast<std::uint32_t>(op);
    return index < 9 ? kOps[index] : GL_KEEP;
}

// An undefined topology shares the strip's result here, but PrepareDraw refuses to draw with it
// before this is asked. A value added to the enumeration needs a case, or it draws as a strip.
GLenum PrimitiveMode(PrimitiveTopology topology) {
    switch (topology) {
    case PrimitiveTopology::kPointList:
        return GL_POINTS;
    case PrimitiveTopology::kLineList:
        return GL_LINES;
    case PrimitiveTopology::kLineStrip:
        return GL_LINE_STRIP;
    case PrimitiveTopology::kTriangleList:
        return GL_TRIANGLES;
    case PrimitiveTopology::kUndefined:
    case PrimitiveTopology::kTriangleStrip:
        break;
    }
    return GL_TRIANGLE_STRIP;
}

// Picks the attachment point for a depth view. The depth-only point is used when the view's format
// names the depth plane and the texture is not stored as GL_DEPTH24_STENCIL8; otherwise, an
// unknown format included, it is the combined point. ClearDepthStencilView also takes the answer
// as whether there is a stencil to clear.
GLenum DepthAttachment(const DepthStencilView& view) {
    const GlFormat* format = FindGlFormat(view.Desc().format);
    return format != nullptr && format->plane == Plane::kDepth &&
                   view.GetResource()->StorageFormat() != GL_DEPTH24_STENCIL8
               ? GL_DEPTH_ATTACHMENT
               : GL_DEPTH_STENCIL_ATTACHMENT;
}

} // namespace

DeviceContext::DeviceContext() {
    // More pairs than the game's shader sets make; a program past them still links, allocating.
    m_programs.reserve(1024);
    glCreateFramebuffers(1, &m_framebuffer);
    glCreateFramebuffers(1, &m_colorClearFramebuffer);
    glCreateFramebuffers(1, &m_depthClearFramebuffer);
    glCreateVertexArrays(1, &m_emptyVertexArray);
    // The two clear framebuffers keep their draw buffer setting for life: colour goes to
    // attachment 0, and the depth one writes no colour. ClearFramebuffer then has to swap just the
    // texture.
    glNamedFramebufferDrawBuffer(m_colorClearFramebuffer, GL_COLOR_ATTACHMENT0);
    glNamedFramebufferDrawBuffer(m_depthClearFramebuffer, GL_NONE);
    // Stays bound for drawing from here on. ApplyFramebuffer changes its attachments by name and
    // does not bind it, so code that binds another draw framebuffer must bind this one again, as
    // DepthBiasScale does.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    // Writes to sRGB targets encode, as Direct3D's sRGB views do; other targets are unaffected.
    glEnable(GL_FRAMEBUFFER_SRGB);
}

DeviceContext::~DeviceContext() {
    // Unbinds and lets go of the bound resources while the context's own framebuffer and vertex
    // array still exist, since ClearState works on both.
    ClearState();
    for (const LinkedProgram& linked : m_programs) {
        // Pairs that failed to link are stored as 0, which glDeleteProgram ignores.
        glDeleteProgram(linked.program);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_framebuffer);
    glDeleteFramebuffers(1, &m_colorClearFramebuffer);
    glDeleteFramebuffers(1, &m_depthClearFramebuffer);
    glDeleteVertexArrays(1, &m_emptyVertexArray);
}

// Callers test m_trace themselves before building the argument text, so that a context without a
// trace spends nothing on strings.
void DeviceContext::Trace(const char* call, const std::string& args) {
    if (m_trace != nullptr) {
        m_trace->Record(call, args);
    }
}

void DeviceContext::IASetInputLayout(InputLayout* layout) {
    if (m_trace != nullptr) {
        Trace("IASetInputLayout", Obj(layout));
    }
    m_layout = Retain(layout);
    m_inputDirty = true;
}

void DeviceContext::IASetVertexBuffers(std::uint32_t startSlot, std::uint32_t count, Buffer* const* buffers,
                                       const std::uint32_t* strides, const std::uint32_t* offsets) {
    if (m_trace != nullptr) {
        std::string args = std::to_string(startSlot) + ", " + List(count, buffers);
        for (std::uint32_t i = 0; i < count; ++i) {
            args += ", " + std::to_string(strides != nullptr ? strides[i] : 0) + "/" +
                    std::to_string(offsets != nullptr ? offsets[i] : 0);
        }
        Trace("IASetVertexBuffers", args);
    }
    // Slots past kMaxVertexBuffers are dropped without a message, and slots outside the given
    // range keep their buffers. Null arrays clear: no buffer, stride 0, offset 0.
    for (std::uint32_t i = 0; i < count && startSlot + i < kMaxVertexBuffers; ++i) {
        VertexBufferBinding& binding = m_vertexBuffers[startSlot + i];
        binding.buffer = Retain(buffers != nullptr ? buffers[i] : nullptr);
        binding.stride = strides != nullptr ? strides[i] : 0;
        binding.offset = offsets != nullptr ? offsets[i] : 0;
    }
    m_inputDirty = true;
}

void DeviceContext::IASetIndexBuffer(Buffer* buffer, Format format, std::uint32_t offset) {
    if (m_trace != nullptr) {
        Trace("IASetIndexBuffer", Obj(buffer) + ", " + std::to_string(static_cast<unsigned>(format)) + ", " +
                                      std::to_string(offset));
    }
    m_indexBuffer = Retain(buffer);
    m_indexFormat = format == Format::kR32Uint ? Format::kR32Uint : Format::kR16Uint;
    m_indexOffset = offset;
    m_inputDirty = true;
}

void DeviceContext::IASetPrimitiveTopology(PrimitiveTopology topology) {
    if (m_trace != nullptr) {
        Trace("IASetPrimitiveTopology", std::to_string(static_cast<unsigned>(topology)));
    }
    // Relies on kTriangleStrip having the highest number among the supported topologies. A higher
    // one becomes undefined, so PrepareDraw refuses the draws that follow rather than drawing the
    // wrong shape.
    if (static_cast<std::uint32_t>(topology) >
        static_cast<std::uint32_t>(PrimitiveTopology::kTriangleStrip)) {
        os::DebugPrint("IASetPrimitiveTopology: topology %u is not supported\n",
                       static_cast<unsigned>(topology));
        topology = PrimitiveTopology::kUndefined;
    }
    m_topology = topology;
}

void DeviceContext::VSSetShader(VertexShader* shader) {
    if (m_trace != nullptr) {
        Trace("VSSetShader", Obj(shader));
    }
    // No dirty flag is needed, because PrepareDraw looks up the program for the current pair of
    // shaders at every draw.
    m_vertexShader = Retain(shader);
}

void DeviceContext::PSSetShader(PixelShader* shader) {
    if (m_trace != nullptr) {
        Trace("PSSetShader", Obj(shader));
    }
    m_pixelShader = Retain(shader);
}

// Both stages share one row of uniform binding points, where the vertex shader's slots start at 0
// and the pixel shader's at kPixelConstantBufferBase. The binding point is also the index into
// m_constantBuffers, so pixel slot 2 lives at kPixelConstantBufferBase + 2 in both places.
void DeviceContext::SetConstantBuffers(const char* call, std::uint32_t base, std::uint32_t startSlot,
                                       std::uint32_t count, Buffer* const* buffers) {
    if (m_trace != nullptr) {
        Trace(call, std::to_string(startSlot) + ", " + List(count, buffers));
    }
    for (std::uint32_t i = 0; i < count && startSlot + i < kMaxConstantBuffers; ++i) {
        Buffer* buffer = buffers != nullptr ? buffers[i] : nullptr;
        const std::uint32_t binding = base + startSlot + i;
        m_constantBuffers[binding] = Retain(buffer);
        glBindBufferBase(GL_UNIFORM_BUFFER, binding, buffer != nullptr ? buffer->Name() : 0);
    }
}

void DeviceContext::VSSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                                         Buffer* const* buffers) {
    SetConstantBuffers("VSSetConstantBuffers", 0, startSlot, count, buffers);
}

void DeviceContext::PSSetConstantBuffers(std::uint32_t startSlot, std::uint32_t count,
                                         Buffer* const* buffers) {
    SetConstantBuffers("PSSetConstantBuffers", kPixelConstantBufferBase, startSlot, count, buffers);
}

// Vertex and pixel stages share these units: slot 3 set through VSSetShaderResources and through
// PSSetShaderResources is the same unit, and the later call replaces the earlier view for both
// stages.
void DeviceContext::SetShaderResources(const char* call, std::uint32_t startSlot, std::uint32_t count,
                                       ShaderResourceView* const* views) {
    if (m_trace != nullptr) {
        Trace(call, std::to_string(startSlot) + ", " + List(count, views));
    }
    for (std::uint32_t i = 0; i < count && startSlot + i < kMaxShaderResources; ++i) {
        ShaderResourceView* view = views != nullptr ? views[i] : nullptr;
        m_shaderResources[startSlot + i] = Retain(view);
        glBindTextureUnit(startSlot + i, view != nullptr ? view->Name() : 0);
        BindSampler(startSlot + i);
    }
}

void DeviceContext::VSSetShaderResources(std::uint32_t startSlot, std::uint32_t count,
                                         ShaderResourceView* const* views) {
    SetShaderResources("VSSetShaderResources", startSlot, count, views);
}

void DeviceContext::PSSetShaderResources(std::uint32_t startSlot, std::uint32_t count,
                                         ShaderResourceView* const* views) {
    SetShaderResources("PSSetShaderResources", startSlot, count, views);
}

// Like the views, samplers sit in units shared by both stages. The binding goes through
// BindSampler, so it does not matter whether the view or the sampler is set first.
void DeviceContext::SetSamplers(const char* call, std::uint32_t startSlot, std::uint32_t count,
                                SamplerState* const* samplers) {
    if (m_trace != nullptr) {
        Trace(call, std::to_string(startSlot) + ", " + List(count, samplers));
    }
    for (std::uint32_t i = 0; i < count && startSlot + i < kMaxSamplers; ++i) {
        SamplerState* sampler = samplers != nullptr ? samplers[i] : nullptr;
        m_samplers[startSlot + i] = Retain(sampler);
        BindSampler(startSlot + i);
    }
}

// Chooses the sampler object of one unit from its current view and sampler; both setters call it
// after storing their half.
void DeviceContext::BindSampler(std::uint32_t unit) {
    if (unit >= kMaxSamplers) {
        return;
    }
    const SamplerState* sampler = m_samplers[unit].get();
    const ShaderResourceView* view = m_shaderResources[unit].get();
    GLuint name = 0;
    if (sampler != nullptr) {
        // OpenGL treats an integer texture as incomplete when it is sampled with linear filtering,
        // so such a view gets the sampler's PointName object instead.
        name = view != nullptr && view->Integer() ? sampler->PointName() : sampler->Name();
    }
    glBindSampler(unit, name);
}

void DeviceContext::VSSetSamplers(std::uint32_t startSlot, std::uint32_t count,
                                  SamplerState* const* samplers) {
    SetSamplers("VSSetSamplers", startSlot, count, samplers);
}

void DeviceContext::PSSetSamplers(std::uint32_t startSlot, std::uint32_t count,
                                  SamplerState* const* samplers) {
    SetSamplers("PSSetSamplers", startSlot, count, samplers);
}

void DeviceContext::RSSetState(RasterizerState* state) {
    if (m_trace != nullptr) {
        Trace("RSSetState", Obj(state));
    }
    // Equal descriptions share one object, so the same object means nothing changes.
    if (state == m_rasterizer.get() && state != nullptr) {
        return;
    }
    m_rasterizer = Retain(state);
    m_rasterizerDirty = true;
}

void DeviceContext::RSSetViewports(std::uint32_t count, const Viewport* viewports) {
    count = std::min(count, kMaxViewports);
    if (m_trace != nullptr) {
        std::string args = std::to_string(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            const Viewport& v = viewports[i];
            args += ", (" + Num(v.topLeftX) + " " + Num(v.topLeftY) + " " + Num(v.width) + " " +
                    Num(v.height) + " " + Num(v.minDepth) + " " + Num(v.maxDepth) + ")";
        }
        Trace("RSSetViewports", args);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        m_viewports[i] = viewports[i];
    }
    // The new list replaces the old one whole: after two viewports, a call with one leaves the
    // second entry in the array but out of use.
    m_viewportCount = count;
    m_viewportsDirty = true;
}

void DeviceContext::OMSetRenderTargets(std::uint32_t count, RenderTargetView* const* views,
                                       DepthStencilView* depth) {
    count = std::min(count, kMaxRenderTargets);
    if (m_trace != nullptr) {
        Trace("OMSetRenderTargets", List(count, views) + ", " + Obj(depth));
    }
    // Walks all slots, not just count, so targets beyond the new list are let go: setting one
    // target after three empties slots 1 and 2.
    for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        m_renderTargets[i] = i < count && views != nullptr ? Retain(views[i]) : nullptr;
    }
    m_renderTargetCount = count;
    m_depthStencil = Retain(depth);
    m_framebufferDirty = true;
    // A read-only depth view changes the write masks.
    m_depthStencilDirty = true;
}

void DeviceContext::OMSetBlendState(BlendState* state, const float* blendFactor, std::uint32_t sampleMask) {
    if (m_trace != nullptr) {
        std::string factor = blendFactor != nullptr ? Num(blendFactor[0]) + " " + Num(blendFactor[1]) + " " +
                                                          Num(blendFactor[2]) + " " + Num(blendFactor[3])
                                                    : std::string("null");
        Trace("OMSetBlendState", Obj(state) + ", " + factor + ", " + std::to_string(sampleMask));
    }
    std::array<float, 4> factor{1.0f, 1.0f, 1.0f, 1.0f};
    if (blendFactor != nullptr) {
        std::copy(blendFactor, blendFactor + 4, factor.begin());
    }
    if (state == m_blend.get() && state != nullptr && factor == m_blendFactor) {
        return;
    }
    m_blend = Retain(state);
    m_blendFactor = factor;
    m_blendDirty = true;
}

void DeviceContext::OMSetDepthStencilState(DepthStencilState* state, std::uint32_t stencilRef) {
    if (m_trace != nullptr) {
        Trace("OMSetDepthStencilState", Obj(state) + ", " + std::to_string(stencilRef));
    }
    if (state == m_depthStencilState.get() && state != nullptr && stencilRef == m_stencilRef) {
        return;
    }
    m_depthStencilState = Retain(state);
    m_stencilRef = stencilRef;
    m_depthStencilDirty = true;
}

// Attaches the view to the clear framebuffer of its kind and returns that framebuffer's name. The
// caller detaches the view when the clear is done, so the framebuffer keeps no texture between
// clears. With depth set, the view must be a DepthStencilView, as the cast takes that for granted.
std::uint32_t DeviceContext::ClearFramebuffer(const TextureView& view, bool depth) {
    const std::uint32_t framebuffer = depth ? m_depthClearFramebuffer : m_colorClearFramebuffer;
    if (depth) {
        const GLenum attachment = DepthAttachment(static_cast<const DepthStencilView&>(view));
        // Empties depth and stencil together first, because attaching to the depth point alone
        // would leave a stencil attachment in place.
        glNamedFramebufferTexture(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
        glNamedFramebufferTexture(framebuffer, attachment, view.Name(), 0);
    } else {
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, view.Name(), 0);
    }
    return framebuffer;
}

void DeviceContext::ClearRenderTargetView(RenderTargetView* view, const float* rgba) {
    if (m_trace != nullptr) {
        Trace("ClearRenderTargetView",
              Obj(view) + ", " + Num(rgba[0]) + " " + Num(rgba[1]) + " " + Num(rgba[2]) + " " + Num(rgba[3]));
    }
    if (view == nullptr) {
        return;
    }
    // Clearing through a separate framebuffer leaves the bound targets and m_attached as they are,
    // and lets a view be cleared that is not bound at all.
    const GLuint framebuffer = ClearFramebuffer(*view, false);
    // OpenGL clears obey the colour mask, so a mask left by the last blend state would keep
    // channels from being cleared. The mask of buffer 0 is opened here and put back by ApplyBlend
    // through the dirty flag below.
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GlFormat* format = FindGlFormat(view->Desc().format);
    // An integer target needs the unsigned integer clear; the float clear is not defined for it.
    // The floats are truncated, so 3.7 clears to 3.
    if (format != nullptr && format->integer) {
        const GLuint values[4] = {static_cast<GLuint>(rgba[0]), static_cast<GLuint>(rgba[1]),
                                  static_cast<GLuint>(rgba[2]), static_cast<GLuint>(rgba[3])};
        glClearNamedFramebufferuiv(framebuffer, GL_COLOR, 0, values);
    } else {
        glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, rgba);
    }
    glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, 0, 0);
    m_blendDirty = true;
}

void DeviceContext::ClearDepthStencilView(DepthStencilView* view, std::uint32_t clearFlags, float depth,
                                          std::uint8_t stencil) {
    if (m_trace != nullptr) {
        Trace("ClearDepthStencilView", Obj(view) + ", " + std::to_string(clearFlags) + ", " + Num(depth) +
                                           ", " + std::to_string(stencil));
    }
    if (view == nullptr || (clearFlags & (kClearDepth | kClearStencil)) == 0) {
        return;
    }
    const GLuint framebuffer = ClearFramebuffer(*view, true);
    const bool hasStencil = DepthAttachment(*view) == GL_DEPTH_STENCIL_ATTACHMENT;
    // Depth and stencil clears obey the write masks too, so both are opened here. The dirty flag
    // below makes the next draw set the depth-stencil state again.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    const float clampedDepth = std::clamp(depth, 0.0f, 1.0f);
    const GLint stencilValue = stencil;
    // Clearing both needs a stencil in the view. For a depth-only view with both flags set, the
    // second branch clears the depth; with just the stencil flag, nothing is cleared.
    if ((clearFlags & kClearDepth) != 0 && (clearFlags & kClearStencil) != 0 && hasStencil) {
        glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, clampedDepth, stencilValue);
    } else if ((clearFlags & kClearDepth) != 0) {
        glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &clampedDepth);
    } else if (hasStencil) {
        glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &stencilValue);
    }
    glNamedFramebufferTexture(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
    m_depthStencilDirty = true;
}

// Brings m_framebuffer in line with the recorded targets. m_attached remembers the texture names
// attached last, colour slots first and depth in the final entry, so that just the differing
// attachments are sent to the driver.
void DeviceContext::ApplyFramebuffer() {
    std::array<std::uint32_t, kMaxRenderTargets + 1> wanted{};
    GLenum drawBuffers[kMaxRenderTargets];
    for (std::uint32_t i = 0; i < kMaxRenderTargets; ++i) {
        wanted[i] = m_renderTargets[i] != nullptr ? m_renderTargets[i]->Name() : 0;
        // The position of each target is kept, with gaps as GL_NONE: targets in slots 0 and 2
        // still receive shader outputs 0 and 2.
        drawBuffers[i] = wanted[i] != 0 ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        if (wanted[i] != m_attached[i]) {
            glNamedFramebufferTexture(m_framebuffer, GL_COLOR_ATTACHMENT0 + i, wanted[i], 0);
        }
    }
    wanted[kMaxRenderTargets] = m_depthStencil != nullptr ? m_depthStencil->Name() : 0;
    if (wanted[kMaxRenderTargets] != m_attached[kMaxRenderTargets]) {
        glNamedFramebufferTexture(m_framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, 0, 0);
        if (m_depthStencil != nullptr) {
            glNamedFramebufferTexture(m_framebuffer, DepthAttachment(*m_depthStencil), m_depthStencil->Name(),
                                      0);
        }
    }
    glNamedFramebufferDrawBuffers(m_framebuffer, kMaxRenderTargets, drawBuffers);
    m_attached = wanted;
    const GLenum status = glCheckNamedFramebufferStatus(m_framebuffer, GL_DRAW_FRAMEBUFFER);
    // Remembered beyond this call: PrepareDraw refuses draws while it is false, without asking the
    // driver again until the targets change.
    m_framebufferComplete = status == GL_FRAMEBUFFER_COMPLETE;
    // A framebuffer with nothing attached is incomplete as well, which is the normal state after
    // ClearState, so the message is kept for cases with a target bound.
    const bool anything =
        std::any_of(wanted.begin(), wanted.end(), [](std::uint32_t name) { return name != 0; });
    if (!m_framebufferComplete && anything) {
        os::DebugPrint("OMSetRenderTargets: the bound targets cannot be drawn into together (0x%04x)\n",
                       status);
    }
    m_framebufferDirty = false;
}

void DeviceContext::ApplyBlend() {
    const BlendDesc desc = m_blend != nullptr ? m_blend->Desc() : BlendDesc{};
    for (GLuint i = 0; i < kMaxRenderTargets; ++i) {
        // Without independent blending, entry 0 of the description serves all targets and the
        // other entries are ignored.
        const RenderTargetBlendDesc& target =
            desc.independentBlendEnable ? desc.renderTarget[i] : desc.renderTarget[0];
        if (target.blendEnable) {
            glEnablei(GL_BLEND, i);
            glBlendFuncSeparatei(i, BlendFactor(target.srcBlend), BlendFactor(target.destBlend),
                                 BlendFactor(target.srcBlendAlpha), BlendFactor(target.destBlendAlpha));
            glBlendEquationSeparatei(i, BlendEquation(target.blendOp), BlendEquation(target.blendOpAlpha));
        } else {
            glDisablei(GL_BLEND, i);
        }
        // The mask applies with blending off too, so it is set outside the branch. It also undoes
        // the open mask that ClearRenderTargetView leaves on buffer 0.
        const std::uint8_t mask = target.writeMask;
        glColorMaski(i, (mask & kColorWriteRed) != 0, (mask & kColorWriteGreen) != 0,
                     (mask & kColorWriteBlue) != 0, (mask & kColorWriteAlpha) != 0);
    }
    glBlendColor(m_blendFactor[0], m_blendFactor[1], m_blendFactor[2], m_blendFactor[3]);
    if (desc.alphaToCoverageEnable) {
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    } else {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    m_blendDirty = false;
}

void DeviceContext::ApplyDepthStencil() {
    const DepthStencilDesc desc =
        m_depthStencilState != nullptr ? m_depthStencilState->Desc() : DepthStencilDesc{};
    const bool readOnlyDepth = m_depthStencil != nullptr && m_depthStencil->Desc().readOnlyDepth;
    const bool readOnlyStencil = m_depthStencil != nullptr && m_depthStencil->Desc().readOnlyStencil;
    if (desc.depthEnable) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunc(desc.depthFunc));
        // A read-only view wins over the state: even with writes asked for, the mask stays off
        // while such a view is bound.
        glDepthMask(desc.depthWriteMask == DepthWriteMask::kAll && !readOnlyDepth ? GL_TRUE : GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (desc.stencilEnable) {
        glEnable(GL_STENCIL_TEST);
        // The low eight bits are kept, matching an 8-bit stencil: a reference of 0x1FF becomes
        // 0xFF.
        const auto ref = static_cast<GLint>(m_stencilRef & 0xFF);
        const auto face = [&](GLenum side, const DepthStencilOpDesc& op) {
            glStencilFuncSeparate(side, CompareFunc(op.stencilFunc), ref, desc.stencilReadMask);
            glStencilOpSeparate(side, StencilOperation(op.stencilFailOp),
                                StencilOperation(op.stencilDepthFailOp), StencilOperation(op.stencilPassOp));
        };
        face(GL_FRONT, desc.frontFace);
        face(GL_BACK, desc.backFace);
        glStencilMask(readOnlyStencil ? 0 : desc.stencilWriteMask);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    m_depthStencilDirty = false;
}

void DeviceContext::ApplyRasterizer() {
    const RasterizerDesc desc = m_rasterizer != nullptr ? m_rasterizer->Desc() : RasterizerDesc{};
    // Comes before any OpenGL call here, because the first measurement changes culling, polygon
    // mode, depth clamp and polygon offset itself. It is skipped when the constant bias is 0, as a
    // slope bias needs no unit.
    const float biasScale = desc.depthBias != 0 ? DepthBiasScale() : 1.0f;
    if (desc.cullMode == CullMode::kNone) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(desc.cullMode == CullMode::kFront ? GL_FRONT : GL_BACK);
    }
    // With the upper-left clip origin, OpenGL judges winding as it is seen on the target (y down).
    glFrontFace(desc.frontCounterClockwise ? GL_CCW : GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, desc.fillMode == FillMode::kWireframe ? GL_LINE : GL_FILL);
    if (desc.depthBias != 0 || desc.slopeScaledDepthBias != 0.0f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glEnable(GL_POLYGON_OFFSET_POINT);
        // The slope factor passes through unchanged and the constant is converted: a bias of 1000
        // with a scale of 0.5 becomes 500 units.
        glPolygonOffset(desc.slopeScaledDepthBias, static_cast<float>(desc.depthBias) * biasScale);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glDisable(GL_POLYGON_OFFSET_POINT);
    }
    // OpenGL has no switch for clipping at the near and far planes alone; GL_DEPTH_CLAMP turns
    // that clipping off and clamps the depth, hence the opposite sense.
    if (desc.depthClipEnable) {
        glDisable(GL_DEPTH_CLAMP);
    } else {
        glEnable(GL_DEPTH_CLAMP);
    }
    m_rasterizerDirty = false;
}

// Direct3D's depth-bias unit is 2^-24 of the depth range on 24-bit targets; OpenGL leaves its unit
// to the driver. One measurement on a 1 x 1 target finds the driver's unit.
float DeviceContext::DepthBiasScale() {
    // Zero stands for not measured yet, so the work below is done once per context.
    if (m_depthBiasScale != 0.0f) {
        return m_depthBiasScale;
    }
    // Set before the attempt, so a failed measurement leaves 1 and is not tried again.
    m_depthBiasScale = 1.0f;
    // Vertex numbers 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), one triangle that
    // covers the whole target at a constant depth. No vertex buffer is read.
    static constexpr const char* kSource =
        "#version 450\nvoid main() { vec2 c = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);"
        " gl_Position = vec4(c * 2.0 - 1.0, 0.5, 1.0); }\n";
    const GLuint shader = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(shader, 1, &kSource, nullptr);
    glCompileShader(shader);
    const GLuint program = glCreateProgram();
    glAttachShader(program, shader);
    glLinkProgram(program);
    GLuint texture = 0;
    glCreateTextures(GL_TEXTURE_2D, 1, &texture);
    glTextureStorage2D(texture, 1, GL_DEPTH24_STENCIL8, 1, 1);
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferTexture(framebuffer, GL_DEPTH_STENCIL_ATTACHMENT, texture, 0);
    glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glUseProgram(program);
    glBindVertexArray(m_emptyVertexArray);
    glViewportIndexedf(0, 0.0f, 0.0f, 1.0f, 1.0f);
    glDepthRangeIndexed(0, 0.0, 1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_DEPTH_CLAMP);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Many units at once make the one-step rounding of the stored depth small against the measured
    // distance.
    constexpr float kUnits = 4096.0f;
    std::uint32_t depth[2] = {};
    for (int pass = 0; pass < 2; ++pass) {
        glPolygonOffset(0.0f, pass == 0 ? 0.0f : kUnits);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glGetTextureImage(texture, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, &depth[pass]);
    }
    // The packed format holds depth in the upper 24 bits and stencil in the lower 8, so the shift
    // leaves depth steps. The subtraction is done in double, since unsigned values would wrap if
    // the second were smaller.
    const double measured = double(depth[1] >> 8) - double(depth[0] >> 8);
    if (shader != 0 && program != 0 && measured > 0.0) {
        // If 4096 units moved the depth by 8192 steps, the scale is 0.5 units per step; if by 4096
        // steps, it is 1.
        m_depthBiasScale = static_cast<float>(double(kUnits) / measured);
    } else {
        os::DebugPrint("DeviceContext: the driver's depth-bias unit could not be measured\n");
    }
    // Puts back what no dirty flag covers: the draw framebuffer here and the vertex array below.
    // The program is bound by PrepareDraw afterwards, and the rasterizer switches are set by
    // ApplyRasterizer, which called this.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_framebuffer);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    glDeleteShader(shader);
    glBindVertexArray(m_boundVertexArray);
    // The depth test, stencil switch and viewport 0 were changed above; PrepareDraw looks at both
    // flags after the rasterizer, so the same draw restores them.
    m_depthStencilDirty = m_viewportsDirty = true;
    GlFailed("DepthBiasScale");
    return m_depthBiasScale;
}

void DeviceContext::ApplyViewports() {
    for (GLuint i = 0; i < m_viewportCount; ++i) {
        const Viewport& v = m_viewports[i];
        glViewportIndexedf(i, v.topLeftX, v.topLeftY, v.width, v.height);
        glDepthRangeIndexed(i, v.minDepth, v.maxDepth);
    }
    m_viewportsDirty = false;
}

// Buffer bindings are part of a vertex array in OpenGL, but belong to the context here. They are
// therefore written again into the layout's vertex array, which may hold the buffers from its
// previous use.
void DeviceContext::ApplyInput() {
    const GLuint vertexArray = m_layout != nullptr ? m_layout->VertexArray() : m_emptyVertexArray;
    if (m_layout != nullptr) {
        // One bit per slot that the layout reads: elements in slots 0, 0 and 2 give binary 101.
        // Slots the layout does not use are left alone, whatever buffers are set there.
        std::uint32_t slots = 0;
        for (const ResolvedInputElement& element : m_layout->Elements()) {
            slots |= 1u << element.inputSlot;
        }
        for (GLuint slot = 0; slot < kMaxVertexBuffers; ++slot) {
            if ((slots & (1u << slot)) != 0) {
                const VertexBufferBinding& binding = m_vertexBuffers[slot];
                glVertexArrayVertexBuffer(vertexArray, slot,
                                          binding.buffer != nullptr ? binding.buffer->Name() : 0,
                                          binding.offset, static_cast<GLsizei>(binding.stride));
            }
        }
    }
    glVertexArrayElementBuffer(vertexArray, m_indexBuffer != nullptr ? m_indexBuffer->Name() : 0);
    // Bound every time: a vertex array deleted while bound leaves none bound, and its name may come
    // back at once for the next layout's, made lazily above.
    glBindVertexArray(vertexArray);
    // Kept for DepthBiasScale, which binds another vertex array and has to return to this one.
    m_boundVertexArray = vertexArray;
    m_inputDirty = false;
}

// Finds or links the program of a shader pair. m_programs is sorted by the pair of ids, so the
// binary search yields either the entry or the place where a new one must go.
std::uint32_t DeviceContext::ProgramFor(const VertexShader& vs, const PixelShader* ps) {
    const auto key = std::make_pair(vs.Id(), ps != nullptr ? ps->Id() : 0);
    const auto found = std::lower_bound(m_programs.begin(), m_programs.end(), key,
                                        [](const LinkedProgram& linked, const auto& k) { return linked.key < k; });
    if (found != m_programs.end() && found->key == key) {
        return found->program;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs.Name());
    if (ps != nullptr) {
        glAttachShader(program, ps->Name());
    }
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint logLength = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
        std::string log(static_cast<std::size_t>(std::max(logLength, 1)), '\0');
        glGetProgramInfoLog(program, logLength, nullptr, log.data());
        os::DebugPrint("Draw: shaders %s and %s do not link:\n%s\n", Obj(&vs).c_str(), Obj(ps).c_str(),
                       log.c_str());
        glDeleteProgram(program);
        program = 0;
    }
    // A failure is stored too, as program 0, so its message appears once and later draws with the
    // pair stop early without linking again. The position found above is still valid, because
    // nothing has touched the list since.
    m_programs.insert(found, LinkedProgram{key, program});
    return program;
}

// Brings OpenGL up to date for one draw and says whether the draw may go ahead. A refusal leaves
// the remaining dirty flags set, so the next draw that passes applies the state.
bool DeviceContext::PrepareDraw(const char* call) {
    ++m_draws;
    ReleasePendingGlObjects();
    if (m_vertexShader == nullptr || m_topology == PrimitiveTopology::kUndefined) {
        os::DebugPrint("%s: no vertex shader or no primitive topology\n", call);
        return false;
    }
    const GLuint program = ProgramFor(*m_vertexShader, m_pixelShader.get());
    if (program == 0) {
        return false;
    }
    if (m_framebufferDirty) {
        ApplyFramebuffer();
    }
    // Tested outside the branch above, as an incomplete set of targets must stop later draws too,
    // when the flag is already clear.
    if (!m_framebufferComplete) {
        return false;
    }
    // The rasterizer first: measuring the depth-bias unit disturbs the other state.
    if (m_rasterizerDirty) {
        ApplyRasterizer();
    }
    if (m_blendDirty) {
        ApplyBlend();
    }
    if (m_depthStencilDirty) {
        ApplyDepthStencil();
    }
    if (m_viewportsDirty) {
        ApplyViewports();
    }
    if (m_inputDirty) {
        ApplyInput();
    }
    // Bound at every draw, since shader setters raise no flag and a measurement may have bound its
    // own program.
    glUseProgram(program);
    return true;
}

void DeviceContext::Draw(std::uint32_t vertexCount, std::uint32_t startVertex) {
    if (m_trace != nullptr) {
        Trace("Draw", std::to_string(vertexCount) + ", " + std::to_string(startVertex));
    }
    // The count is tested first, so an empty draw is traced but neither prepared nor counted in
    // m_draws.
    if (vertexCount > 0 && PrepareDraw("Draw")) {
        glDrawArrays(PrimitiveMode(m_topology), static_cast<GLint>(startVertex),
                     static_cast<GLsizei>(vertexCount));
    }
}

void DeviceContext::DrawInstanced(std::uint32_t vertexCountPerInstance, std::uint32_t instanceCount,
                                  std::uint32_t startVertex, std::uint32_t startInstance) {
    if (m_trace != nullptr) {
        Trace("DrawInstanced", std::to_string(vertexCountPerInstance) + ", " + std::to_string(instanceCount) +
                                   ", " + std::to_string(startVertex) + ", " + std::to_string(startInstance));
    }
    if (vertexCountPerInstance > 0 && instanceCount > 0 && PrepareDraw("DrawInstanced")) {
        glDrawArraysInstancedBaseInstance(PrimitiveMode(m_topology), static_cast<GLint>(startVertex),
                                          static_cast<GLsizei>(vertexCountPerInstance),
                                          static_cast<GLsizei>(instanceCount), startInstance);
    }
}

void DeviceContext::DrawIndexed(std::uint32_t indexCount, std::uint32_t startIndex, std::int32_t baseVertex) {
    if (m_trace != nullptr) {
        Trace("DrawIndexed", std::to_string(indexCount) + ", " + std::to_string(startIndex) + ", " +
                                 std::to_string(baseVertex));
    }
    IssueIndexed(indexCount, 1, startIndex, baseVertex, 0);
}

void DeviceContext::DrawIndexedInstanced(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                                         std::uint32_t startIndex, std::int32_t baseVertex,
                                         std::uint32_t startInstance) {
    if (m_trace != nullptr) {
        Trace("DrawIndexedInstanced", std::to_string(indexCountPerInstance) + ", " +
                                          std::to_string(instanceCount) + ", " + std::to_string(startIndex) +
                                          ", " + std::to_string(baseVertex) + ", " +
                                          std::to_string(startInstance));
    }
    IssueIndexed(indexCountPerInstance, instanceCount, startIndex, baseVertex, startInstance);
}

// Both indexed calls end here, the plain one with a single instance and start instance 0.
void DeviceContext::IssueIndexed(std::uint32_t indexCountPerInstance, std::uint32_t instanceCount,
                                 std::uint32_t startIndex, std::int32_t baseVertex,
                                 std::uint32_t startInstance) {
    if (indexCountPerInstance == 0 || instanceCount == 0) {
        return;
    }
    if (m_indexBuffer == nullptr) {
        os::DebugPrint("DrawIndexed: no index buffer\n");
        return;
    }
    if (!PrepareDraw("DrawIndexed")) {
        return;
    }
    const bool wide = m_indexFormat == Format::kR32Uint;
    // A byte position, though OpenGL takes it as a pointer: with a buffer offset of 100 and a
    // start index of 6, 16-bit indices begin at 112 and 32-bit ones at 124. Widening before the
    // multiplication keeps large start indices from overflowing on a 64-bit platform.
    const std::uintptr_t offset = m_indexOffset + static_cast<std::uintptr_t>(startIndex) * (wide ? 4 : 2);
    glDrawElementsInstancedBaseVertexBaseInstance(
        PrimitiveMode(m_topology), static_cast<GLsizei>(indexCountPerInstance),
        wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(offset),
        static_cast<GLsizei>(instanceCount), baseVertex, startInstance);
}

// Gives the caller memory in one of two ways: a dynamic buffer is mapped through OpenGL, while
// staging resources and dynamic textures hand out their CPU copy. A combination that fits neither
// leaves data null, which ends in the message, a zeroed result and false.
bool DeviceContext::Map(Resource* resource, std::uint32_t subresource, MapType type,
                        MappedSubresource* mapped) {
    if (m_trace != nullptr) {
        Trace("Map", Obj(resource) + ", " + std::to_string(subresource) + ", " +
                         std::to_string(static_cast<unsigned>(type)));
    }
    if (resource == nullptr || mapped == nullptr) {
        return false;
    }
    *mapped = {};
    const bool writeOnly = type == MapType::kWriteDiscard || type == MapType::kWriteNoOverwrite;
    if (resource->Dimension() == ResourceDimension::kBuffer) {
        auto& buffer = static_cast<Buffer&>(*resource);
        const BufferDesc& desc = buffer.Desc();
        if (desc.usage == Usage::kStaging && !writeOnly && subresource == 0) {
            // CopyBufferRegion fills the CPU copy at the time of the copy, so no wait for the GPU
            // is needed here.
            mapped->data = buffer.CpuCopy().data();
        } else if (desc.usage == Usage::kDynamic && writeOnly && subresource == 0) {
            // Discard lets the driver drop the old contents, so no draw in progress has to be
            // waited for. No-overwrite skips synchronisation altogether, and the caller must keep
            // off bytes that earlier draws may still read.
            const GLbitfield access =
                GL_MAP_WRITE_BIT |
                (type == MapType::kWriteDiscard ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_UNSYNCHRONIZED_BIT);
            // OpenGL cannot map a mapped buffer again, so a second map before the unmap is refused
            // here and ends in the failure path.
            const bool alreadyMapped = std::find(m_mappedBuffers.begin(), m_mappedBuffers.end(),
                                                 buffer.Id()) != m_mappedBuffers.end();
            mapped->data =
                alreadyMapped ? nullptr : glMapNamedBufferRange(buffer.Name(), 0, desc.byteWidth, access);
            if (mapped->data != nullptr) {
                m_mappedBuffers.push_back(buffer.Id());
            }
        }
        mapped->rowPitch = desc.byteWidth;
        mapped->depthPitch = desc.byteWidth;
    } else {
        auto& texture = static_cast<Texture2D&>(*resource);
        const Texture2DDesc& desc = texture.Desc();
        const bool allowed = subresource < texture.SubresourceCount() &&
                             ((desc.usage == Usage::kStaging && !writeOnly) ||
                              (desc.usage == Usage::kDynamic && type == MapType::kWriteDiscard));
        if (allowed) {
            // Subresources run through the mips of one array slice before the next: with 3 mips,
            // number 7 is mip 1 of slice 2.
            const std::uint32_t mip = subresource % desc.mipLevels;
            mapped->data = texture.CpuCopy().data() + texture.SubresourceOffset(subresource);
            mapped->rowPitch = RowPitch(desc.format, texture.MipWidth(mip));
            mapped->depthPitch = static_cast<std::uint32_t>(
                LevelSize(desc.format, texture.MipWidth(mip), texture.MipHeight(mip)));
        }
    }
    if (mapped->data == nullptr) {
        os::DebugPrint("Map: %s cannot be mapped with type %u\n", Obj(resource).c_str(),
                       static_cast<unsigned>(type));
        *mapped = {};
        return false;
    }
    return true;
}

void DeviceContext::Unmap(Resource* resource, std::uint32_t subresource) {
    if (m_trace != nullptr) {
        Trace("Unmap", Obj(resource) + ", " + std::to_string(subresource));
    }
    if (resource == nullptr) {
        return;
    }
    if (resource->Dimension() == ResourceDimension::kBuffer) {
        auto& buffer = static_cast<Buffer&>(*resource);
        // Only what was mapped: callers unmap after a failed map too.
        const auto found = std::find(m_mappedBuffers.begin(), m_mappedBuffers.end(), buffer.Id());
        if (found != m_mappedBuffers.end()) {
            m_mappedBuffers.erase(found);
            glUnmapNamedBuffer(buffer.Name());
        }
        return;
    }
    auto& texture = static_cast<Texture2D&>(*resource);
    // Map handed out the CPU copy of a dynamic texture, so the texels reach the GL texture at this
    // point, the whole top level at once. A staging texture is not uploaded.
    if (texture.Desc().usage == Usage::kDynamic && subresource == 0) {
        UploadTexels(texture, 0, SubresourceRect(texture, 0), texture.CpuCopy().data(),
                     RowPitch(texture.Desc().format, texture.Desc().width));
    }
}

void DeviceContext::UpdateSubresource(Resource* resource, std::uint32_t subresource, const Box* box,
                                      const void* data, std::uint32_t rowPitch, std::uint32_t depthPitch) {
    if (m_trace != nullptr) {
        Trace("UpdateSubresource", Obj(resource) + ", " + std::to_string(subresource) + ", " +
                                       std::to_string(rowPitch) + ", " + std::to_string(depthPitch));
    }
    if (resource == nullptr || data == nullptr) {
        return;
    }
    if (resource->Dimension() == ResourceDimension::kBuffer) {
        auto& buffer = static_cast<Buffer&>(*resource);
        // For a buffer the box counts bytes along left and right, and data points at the first
        // byte to write: a box from 16 to 48 writes 32 bytes at offset 16.
        const std::uint32_t begin = box != nullptr ? box->left : 0;
        const std::uint32_t end = box != nullptr ? box->right : buffer.Desc().byteWidth;
        if (buffer.Desc().usage != Usage::kDefault || subresource != 0 || begin >= end ||
            end > buffer.Desc().byteWidth) {
            os::DebugPrint("UpdateSubresource: bytes %u..%u of %s cannot be updated\n", begin, end,
                           Obj(&buffer).c_str());
            return;
        }
        glNamedBufferSubData(buffer.Name(), begin, end - begin, data);
        return;
    }
    auto& texture = static_cast<Texture2D&>(*resource);
    if (texture.Desc().usage != Usage::kDefault) {
        os::DebugPrint("UpdateSubresource: %s is not a default-usage texture\n", Obj(&texture).c_str());
        return;
    }
    TexelRect rect =
        subresource < texture.SubresourceCount() ? SubresourceRect(texture, subresource) : TexelRect{};
    if (box != nullptr) {
        // Taking off the smaller edge gives a reversed box the size 0 instead of a wrapped
        // unsigned value: left 4 and right 12 give 8, left 12 and right 4 give 0.
        rect = {box->left, box->top, box->right - std::min(box->left, box->right),
                box->bottom - std::min(box->top, box->bottom)};
    }
    if (CheckRect(texture, subresource, rect, "UpdateSubresource")) {
        UploadTexels(texture, subresource, rect, data, rowPitch);
    }
}

// Copies bytes from begin up to but not including end. A GL name of 0 marks a buffer that lives in
// its CPU copy, which gives four cases for the two sides.
bool DeviceContext::CopyBufferRegion(Buffer& destination, std::uint32_t offset, Buffer& source,
                                     std::uint32_t begin, std::uint32_t end) {
    // The order matters: the offset is known to lie inside the destination before it is
    // subtracted, so the difference cannot wrap. Copying 100 bytes to offset 200 of a 256-byte
    // buffer fails, as 100 is more than 56.
    if (begin >= end || end > source.Desc().byteWidth || offset > destination.Desc().byteWidth ||
        end - begin > destination.Desc().byteWidth - offset ||
        destination.Desc().usage == Usage::kImmutable) {
        os::DebugPrint("CopyBuffer: bytes %u..%u of %s do not fit at %u of %s\n", begin, end,
                       Obj(&source).c_str(), offset, Obj(&destination).c_str());
        return false;
    }
    const std::uint32_t size = end - begin;
    const bool sourceCpu = source.Name() == 0;
    const bool destinationCpu = destination.Name() == 0;
    if (sourceCpu && destinationCpu) {
        std::memmove(destination.CpuCopy().data() + offset, source.CpuCopy().data() + begin, size);
    } else if (destinationCpu) {
        glGetNamedBufferSubData(source.Name(), begin, size, destination.CpuCopy().data() + offset);
    } else if (sourceCpu) {
        glNamedBufferSubData(destination.Name(), offset, size, source.CpuCopy().data() + begin);
    } else {
        glCopyNamedBufferSubData(source.Name(), destination.Name(), begin, offset, size);
    }
    return true;
}

// Copies texels without converting them, by the same four cases as CopyBufferRegion. The return
// value lets CopyResource stop at the first failure.
bool DeviceContext::CopyTextureRegion(Texture2D& destination, std::uint32_t destinationSubresource,
                                      std::uint32_t x, std::uint32_t y, Texture2D& source,
                                      std::uint32_t sourceSubresource, const Box* sourceBox) {
    const Format sourceFormat = source.Desc().format;
    const Format destinationFormat = destination.Desc().format;
    // Formats may differ as long as a texel or a block takes the same number of bytes and both are
    // compressed or both are not.
    if (FormatElementBytes(sourceFormat) != FormatElementBytes(destinationFormat) ||
        IsBlockCompressed(sourceFormat) != IsBlockCompressed(destinationFormat) ||
        destination.Desc().usage == Usage::kImmutable || destination.Desc().usage == Usage::kDynamic) {
        os::DebugPrint("CopyTexture: %s cannot be copied into %s\n", Obj(&source).c_str(),
                       Obj(&destination).c_str());
        return false;
    }
    if (sourceSubresource >= source.SubresourceCount()) {
        os::DebugPrint("CopyTexture: no subresource %u in %s\n", sourceSubresource, Obj(&source).c_str());
        return false;
    }
    TexelRect from = SubresourceRect(source, sourceSubresource);
    if (sourceBox != nullptr) {
        from = {sourceBox->left, sourceBox->top,
                sourceBox->right - std::min(sourceBox->left, sourceBox->right),
                sourceBox->bottom - std::min(sourceBox->top, sourceBox->bottom)};
    }
    const TexelRect to{x, y, from.width, from.height};
    if (!CheckRect(source, sourceSubresource, from, "CopyTexture source") ||
        !CheckRect(destination, destinationSubresource, to, "CopyTexture destination")) {
        return false;
    }
    const bool block = IsBlockCompressed(sourceFormat);
    const std::uint32_t elementBytes = FormatElementBytes(sourceFormat);
    // Finds the first byte of a rectangle in a CPU copy, with the pitch of that mip. Compressed
    // formats are addressed in blocks of 4 by 4 texels: with 16-byte blocks, x 12 and y 8 mean
    // column 3 of row 2, which is 2 * pitch + 48 bytes into the subresource.
    const auto cpuAddress = [&](Texture2D& texture, std::uint32_t subresource, const TexelRect& rect) {
        const std::uint32_t mip = subresource % texture.Desc().mipLevels;
        const std::uint32_t pitch = RowPitch(texture.Desc().format, texture.MipWidth(mip));
        const std::size_t row = block ? rect.y / 4 : rect.y;
        const std::size_t column = block ? rect.x / 4 : rect.x;
        return std::make_pair(texture.CpuCopy().data() + texture.SubresourceOffset(subresource) +
                                  row * pitch + column * elementBytes,
                              pitch);
    };
    const bool sourceCpu = source.Name() == 0;
    const bool destinationCpu = destination.Name() == 0;
    if (sourceCpu && destinationCpu) {
        const auto [fromData, fromPitch] = cpuAddress(source, sourceSubresource, from);
        const auto [toData, toPitch] = cpuAddress(destination, destinationSubresource, to);
        // Rounded up, because a small mip still fills a whole block: a height of 10 takes 3 rows
        // of blocks and a height of 2 takes 1.
        const std::uint32_t rows = block ? (from.height + 3) / 4 : from.height;
        const std::uint32_t bytes = RowPitch(sourceFormat, from.width);
        for (std::uint32_t row = 0; row < rows; ++row) {
            std::memmove(toData + static_cast<std::size_t>(row) * toPitch,
                         fromData + static_cast<std::size_t>(row) * fromPitch, bytes);
        }
    } else if (destinationCpu) {
        const auto [toData, toPitch] = cpuAddress(destination, destinationSubresource, to);
        ReadTexels(source, sourceSubresource, from, toData, toPitch);
    } else if (sourceCpu) {
        const auto [fromData, fromPitch] = cpuAddress(source, sourceSubresource, from);
        UploadTexels(destination, destinationSubresource, to, fromData, fromPitch);
    } else {
        const std::uint32_t sourceMips = source.Desc().mipLevels;
        const std::uint32_t destinationMips = destination.Desc().mipLevels;
        glCopyImageSubData(source.Name(), source.Target(), static_cast<GLint>(sourceSubresource % sourceMips),
                           static_cast<GLint>(from.x), static_cast<GLint>(from.y),
                           static_cast<GLint>(sourceSubresource / sourceMips), destination.Name(),
                           destination.Target(), static_cast<GLint>(destinationSubresource % destinationMips),
                           static_cast<GLint>(to.x), static_cast<GLint>(to.y),
                           static_cast<GLint>(destinationSubresource / destinationMips),
                           static_cast<GLsizei>(from.width), static_cast<GLsizei>(from.height), 1);
    }
    return !GlFailed("CopyTexture");
}

void DeviceContext::CopyResource(Resource* destination, Resource* source) {
    if (m_trace != nullptr) {
        Trace("CopyResource", Obj(destination) + ", " + Obj(source));
    }
    if (destination == nullptr || source == nullptr || destination == source ||
        destination->Dimension() != source->Dimension()) {
        os::DebugPrint("CopyResource: %s and %s are not a pair\n", Obj(destination).c_str(),
                       Obj(source).c_str());
        return;
    }
    if (source->Dimension() == ResourceDimension::kBuffer) {
        auto& from = static_cast<Buffer&>(*source);
        auto& to = static_cast<Buffer&>(*destination);
        if (from.Desc().byteWidth == to.Desc().byteWidth) {
            CopyBufferRegion(to, 0, from, 0, from.Desc().byteWidth);
        }
        return;
    }
    auto& from = static_cast<Texture2D&>(*source);
    auto& to = static_cast<Texture2D&>(*destination);
    const Texture2DDesc& a = from.Desc();
    const Texture2DDesc& b = to.Desc();
    if (a.width != b.width || a.height != b.height || a.mipLevels != b.mipLevels ||
        a.arraySize != b.arraySize) {
        os::DebugPrint("CopyResource: %s and %s differ in size\n", Obj(destination).c_str(),
                       Obj(source).c_str());
        return;
    }
    // Equal mip counts and array sizes make the numbering the same on both sides, so one number
    // serves both. Copies made before a failure stay in place.
    for (std::uint32_t sub = 0; sub < from.SubresourceCount(); ++sub) {
        if (!CopyTextureRegion(to, sub, 0, 0, from, sub, nullptr)) {
            return;
        }
    }
}

void DeviceContext::CopySubresourceRegion(Resource* destination, std::uint32_t destinationSubresource,
                                          std::uint32_t x, std::uint32_t y, std::uint32_t z, Resource* source,
                                          std::uint32_t sourceSubresource, const Box* sourceBox) {
    if (m_trace != nullptr) {
        Trace("CopySubresourceRegion", Obj(destination) + ", " + std::to_string(destinationSubresource) +
                                           ", " + std::to_string(x) + " " + std::to_string(y) + " " +
                                           std::to_string(z) + ", " + Obj(source) + ", " +
                                           std::to_string(sourceSubresource));
    }
    // Resources here are buffers or 2D textures, so a depth position other than 0 has no meaning.
    // The same resource on both sides is accepted, unlike in CopyResource.
    if (destination == nullptr || source == nullptr || destination->Dimension() != source->Dimension() ||
        z != 0) {
        os::DebugPrint("CopySubresourceRegion: %s and %s are not a pair\n", Obj(destination).c_str(),
                       Obj(source).c_str());
        return;
    }
    if (source->Dimension() == ResourceDimension::kBuffer) {
        auto& from = static_cast<Buffer&>(*source);
        const std::uint32_t begin = sourceBox != nullptr ? sourceBox->left : 0;
        const std::uint32_t end = sourceBox != nullptr ? sourceBox->right : from.Desc().byteWidth;
        // For buffers x is a byte offset into the destination, and y and the subresource numbers
        // are not used.
        CopyBufferRegion(static_cast<Buffer&>(*destination), x, from, begin, end);
        return;
    }
    CopyTextureRegion(static_cast<Texture2D&>(*destination), destinationSubresource, x, y,
                      static_cast<Texture2D&>(*source), sourceSubresource, sourceBox);
}

// Takes the context back to having nothing bound. Linked programs stay in m_programs, as they
// depend on shader pairs and not on what is bound.
void DeviceContext::ClearState() {
    if (m_trace != nullptr) {
        Trace("ClearState", "");
    }
    m_layout.reset();
    for (VertexBufferBinding& binding : m_vertexBuffers) {
        binding = {};
    }
    m_indexBuffer.reset();
    m_topology = PrimitiveTopology::kUndefined;
    m_vertexShader.reset();
    m_pixelShader.reset();
    for (GLuint i = 0; i < m_constantBuffers.size(); ++i) {
        m_constantBuffers[i].reset();
        // These bindings are not deferred, so they are emptied in OpenGL right here; no later draw
        // would do it.
        glBindBufferBase(GL_UNIFORM_BUFFER, i, 0);
    }
    for (GLuint i = 0; i < kMaxShaderResources; ++i) {
        m_shaderResources[i].reset();
        glBindTextureUnit(i, 0);
    }
    for (GLuint i = 0; i < kMaxSamplers; ++i) {
        m_samplers[i].reset();
        glBindSampler(i, 0);
    }
    m_rasterizer.reset();
    m_viewports = {};
    m_viewportCount = 0;
    for (auto& target : m_renderTargets) {
        target.reset();
    }
    m_renderTargetCount = 0;
    m_depthStencil.reset();
    m_blend.reset();
    m_blendFactor = {1.0f, 1.0f, 1.0f, 1.0f};
    m_depthStencilState.reset();
    m_stencilRef = 0;
    // Detach now, so that nothing the context held stays referenced by its framebuffer.
    ApplyFramebuffer();
    // Binds the empty vertex array and takes the index buffer off it. The vertex arrays of layouts
    // used before are not touched.
    ApplyInput();
    // The framebuffer needs no flag, as it has just been brought in line; the other groups return
    // to their defaults at the next draw.
    m_inputDirty = m_blendDirty = m_depthStencilDirty = m_rasterizerDirty = m_viewportsDirty = true;
}

void DeviceContext::Flush() {
    if (m_trace != nullptr) {
        Trace("Flush", "");
    }
    glFlush();
}

} // namespace platform::gpu
