/*
 * Turns vertex streams into indexed draws from one dynamic vertex buffer. Draw compares the
 * accessor's tag and the streams' mask with the current pair, switches shader and rebinds textures
 * when they differ, then copies the vertices in behind those already pending. Lists stay pending
 * until a Flush sends them, while strips go out at once. The free functions pass through one
 * replaceable renderer instance, and constants come from the shared shader set, whose dirty bits
 * also end a batch. InitRender has to come before draws that should reach the device, and EndLook
 * sends what a look has left pending.
 */
#include "fx/RenderDx11.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "fx/ShaderDx11.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Fx {
namespace {

namespace gpu = platform::gpu;

// All six carry position and color0. Mask 0x2c1 adds color1 and uv0, so AddPiece writes 3+4+4+2
// floats, 52 bytes a vertex. The widest is 0x2c9 with 16 floats, 64 bytes: 512 such vertices take
// 32,768 bytes of the vertex buffer. A vertex may grow to 72 bytes before a full batch no longer
// fits.
constexpr std::uint32_t kWrittenLayouts[] = {0x041, 0x241, 0x641, 0x2c1, 0x6c1, 0x2c9};
constexpr std::size_t kArenaBytes = 512 * 1024;

// Raw pointers that this code neither owns nor releases; whoever sets them keeps the objects
// alive.
struct RenderState {
    fxRenderBase* instance = nullptr;   // render worker; null: the library's own
    Vyxlib::CTextureBase* screenMap = nullptr; // set once before any draw
    Vyxlib::CTextureBase* depthMap = nullptr;
};
RenderState g_render;

alignas(16) std::uint8_t g_arenaBlock[kArenaBytes];

} // namespace

std::uint32_t fxStreams::Mask() const {
    std::uint32_t mask = 0;
    mask |= position != nullptr ? kMaskPosition : 0u;
    mask |= normal != nullptr ? kMaskNormal : 0u;
    mask |= color0 != nullptr ? kMaskColor0 : 0u;
    mask |= color1 != nullptr ? kMaskColor1 : 0u;
    mask |= uv0 != nullptr ? kMaskUv0 : 0u;
    mask |= uv1 != nullptr ? kMaskUv1 : 0u;
    return mask;
}

// A null stream stays null, so a piece has the same mask and stride as the whole. From(510) moves
// positions by 1,530 floats and coordinates by 1,020.
fxStreams fxStreams::From(std::uint32_t first) const {
    fxStreams s = *this;
    const std::size_t f = first;
    s.position = position != nullptr ? position + 3 * f : nullptr;
    s.normal = normal != nullptr ? normal + 3 * f : nullptr;
    s.color0 = color0 != nullptr ? color0 + 4 * f : nullptr;
    s.color1 = color1 != nullptr ? color1 + 4 * f : nullptr;
    s.uv0 = uv0 != nullptr ? uv0 + 2 * f : nullptr;
    s.uv1 = uv1 != nullptr ? uv1 + 2 * f : nullptr;
    return s;
}

std::uint32_t LayoutStride(std::uint32_t mask) {
    if (std::find(std::begin(kWrittenLayouts), std::end(kWrittenLayouts), mask) == std::end(kWrittenLayouts)) {
        return 0;
    }
    return gpu::VertexFormatStride(mask);
}

fxRenderDx11::fxRenderDx11() = default;

fxRenderDx11::~fxRenderDx11() = default;

// Without a device this still succeeds: draws are then counted and batched but not sent. Zeroing
// the tag and mask makes the first Draw with a position stream select its shader afresh.
bool fxRenderDx11::Init(gpu::Device* device) {
    ClearTextures();
    m_tag = 0;
    m_mask = 0;
    m_pending = 0;
    m_stride = 0;
    m_topology = fxTopology::kNone;
    if (device == nullptr) {
        return true;
    }
    if (!Vyxlib::CreateImmediateBuffers(kVertexBufferBytes, kMaxBatchVertices, m_vertices, m_indices,
                                        "Fx::InitRender")) {
        platform::os::DebugPrint("Fx::InitRender: the device refused the effect vertex or index buffer\n");
        return false;
    }
    return true;
}
void fxRenderDx11::Exit() {
    m_vertices.reset();
    m_indices.reset();
}

// Both stages must be registered; a pair with only one of them counts as having no program.
bool fxRenderDx11::HasProgram() const {
    return FindVsShader(m_tag, m_mask) != nullptr && FindPsShader(m_tag, m_mask) != nullptr;
}

// Records the pair even when it has no program, so later draws of the same pair match in Draw and
// are skipped without another lookup.
void fxRenderDx11::SetShader(const fxShaderAccessorDx11& accessor, std::uint32_t mask) {
    m_tag = accessor.GetShader();
    m_mask = mask;
    m_skipping = !HasProgram();
    if (m_skipping) {
        // One line for the whole run: only the first pair without a program is reported.
        static bool logged = false;
        if (!logged) {
            logged = true;
            const char text[5] = {static_cast<char>(m_tag), static_cast<char>(m_tag >> 8),
                                  static_cast<char>(m_tag >> 16), static_cast<char>(m_tag >> 24), 0};
            platform::os::DebugPrint("Fx::Render: no program for shader \"%s\" mask 0x%x: its draws are skipped\n",
                                     m_tag != 0 ? text : "", mask);
        }
    } else {
        const Vyxlib::CImmediateRenderDevice device;
        SetVsShader(m_tag, m_mask, device);
        SetPsShader(m_tag, m_mask, device);
    }
    // A new program needs all four constant groups uploaded and bound again, even if no value has
    // changed since the last Apply.
    GetShaderSet().SetAllDirty();
}

void fxRenderDx11::ApplyState() {
    const Vyxlib::CImmediateRenderDevice device;
    if (device.GetContext() != nullptr) {
        Vyxlib::ApplyRenderState(device);
    }
}

void fxRenderDx11::BindTextures() {
    const Vyxlib::CImmediateRenderDevice device;
    if (device.GetContext() == nullptr) {
        return;
    }
    // An empty slot is passed over, which leaves the device's binding for it as it was.
    for (std::uint32_t slot = 0; slot < 4; ++slot) {
        if (m_slots[slot].texture != nullptr) {
            m_slots[slot].texture->Bind(static_cast<std::int32_t>(m_slots[slot].sampler), slot, &device);
        }
    }
}

void fxRenderDx11::ApplyAll() {
    GetShaderSet().SetAllDirty();
    GetShaderSet().Apply(Vyxlib::CImmediateRenderDevice());
}

// Draws vertices 0 to m_pending - 1 through the fixed index buffer. The count and stride are reset
// even when there is no context or buffer, so the next piece starts at the front of the buffer.
void fxRenderDx11::Flush() {
    if (m_pending > 0) {
        const Vyxlib::CImmediateRenderDevice device;
        GetShaderSet().Apply(device);
        gpu::DeviceContext* context = device.GetContext();
        if (context != nullptr && m_vertices != nullptr) {
            gpu::Buffer* buffer = m_vertices.get();
            const std::uint32_t offset = 0;
            context->IASetVertexBuffers(0, 1, &buffer, &m_stride, &offset);
            context->IASetIndexBuffer(m_indices.get(), gpu::Format::kR16Uint, 0);
            context->IASetPrimitiveTopology(m_topology == fxTopology::kStrip ? gpu::PrimitiveTopology::kTriangleStrip
                                                                            : gpu::PrimitiveTopology::kTriangleList);
            context->DrawIndexed(m_pending, 0, 0);
        }
    }
    m_pending = 0;
    m_stride = 0;
}

// Interleaves the streams behind the pending vertices. Those must have the same stride, since the
// write offset is m_pending times this one; Draw sees to that by flushing on a change of mask.
// `count` must not exceed 512: the flush below makes room for one full batch, no more.
void fxRenderDx11::AddPiece(const fxStreams& s, std::uint32_t count) {
    const std::uint32_t mask = s.Mask();
    const std::uint32_t stride = LayoutStride(mask);
    if (stride == 0 || count == 0) {
        return;
    }
    if (m_pending + count > kMaxBatchVertices) {
        Flush();
    }
    const Vyxlib::CImmediateRenderDevice device;
    gpu::DeviceContext* context = device.GetContext();
    if (context != nullptr && m_vertices != nullptr) {
        gpu::MappedSubresource mapped;
        // The first piece of a batch discards the old contents, which the device may still be
        // reading. Later pieces must keep the vertices already written, and promise not to touch
        // them.
        const gpu::MapType type = m_pending == 0 ? gpu::MapType::kWriteDiscard : gpu::MapType::kWriteNoOverwrite;
        if (context->Map(m_vertices.get(), 0, type, &mapped) && mapped.data != nullptr) {
            auto* out = static_cast<std::uint8_t*>(mapped.data) + std::size_t{m_pending} * stride;
            for (std::uint32_t v = 0; v < count; ++v) {
                const auto put = [&](const float* stream, std::uint32_t floats) {
                    if (stream != nullptr) {
                        std::memcpy(out, stream + std::size_t{v} * floats, floats * sizeof(float));
                        out += floats * sizeof(float);
                    }
                };
                // Streams go in ascending order of their mask bits. `out` moves only past what was
                // copied, so the floats of the present streams must add up to exactly `stride`.
                put(s.position, 3);
                put(s.normal, 3);
                put(s.color0, 4);
                put(s.color1, 4);
                put(s.uv0, 2);
                put(s.uv1, 2);
            }
        }
        context->Unmap(m_vertices.get(), 0);
    }
    m_stride = stride;
    m_pending += count;
    // Strips cannot share a draw: the indices simply count up, so a second strip would be joined
    // to the first by stray triangles.
    if (m_topology == fxTopology::kStrip) {
        Flush();
    }
}

void fxRenderDx11::AddVertices(const fxStreams& streams, std::uint32_t count) {
    if (count <= kMaxBatchVertices) {
        AddPiece(streams, count);
        return;
    }
    if (m_topology == fxTopology::kStrip) {
        // Each piece starts on an even vertex (the winding holds) and repeats the last two.
        for (std::uint32_t start = 0; start + 2 < count; start += kMaxBatchVertices - 2) {
            AddPiece(streams.From(start), std::min(count - start, kMaxBatchVertices));
        }
        return;
    }
    // 512 is no multiple of three, so a piece holds 510 vertices: 1,200 become 510, 510 and 180.
    constexpr std::uint32_t kWholeTriangles = kMaxBatchVertices / 3 * 3;
    for (std::uint32_t start = 0; start < count; start += kWholeTriangles) {
        AddPiece(streams.From(start), std::min(count - start, kWholeTriangles));
    }
}

// Only records the texture. It reaches the device at the next BindTextures, which Draw calls just
// when the tag or mask changes; BeginLook calls it each time.
void fxRenderDx11::SetTexture(Vyxlib::CTextureBase* texture, std::uint32_t sampler, std::int32_t slot) {
    if (slot >= 0 && slot < 4) {
        m_slots[slot] = {texture, sampler};
    }
}

void fxRenderDx11::ClearTextures() {
    for (TextureSlot& slot : m_slots) {
        slot = {};
    }
}

void fxRenderDx11::Draw(const fxShaderAccessorDx11& accessor, fxTopology topology, const fxStreams& streams,
                        std::uint32_t count) {
    const std::uint32_t mask = streams.Mask();
    if (accessor.GetShader() == m_tag && mask == m_mask) {
        // Lists of one shader and mask merge only while the constants are unchanged. m_topology
        // still holds the old value here, so the pending vertices are drawn with the topology they
        // were added under.
        if (GetShaderSet().IsDirty() != 0 || topology != m_topology) {
            Flush();
        }
    } else {
        // Must come before SetShader, while the pending vertices' own shaders are still bound.
        Flush();
        SetShader(accessor, mask);
        BindTextures();
    }
    if (m_skipping) {
        return; // the previous draw's shaders are still bound: nothing is drawn with them
    }
    // State, constants and topology have to be in place before AddVertices, which may itself draw:
    // at once for a strip, or when a list overflows the batch.
    ApplyState();
    GetShaderSet().Apply(Vyxlib::CImmediateRenderDevice());
    m_topology = topology;
    AddVertices(streams, count);
}

fxRenderDx11& GetRenderDx11() {
    static fxRenderDx11 renderer;
    return renderer;
}

fxRenderBase& GetRenderInstance() { return g_render.instance != nullptr ? *g_render.instance : GetRenderDx11(); }

void SetRenderInstance(fxRenderBase* renderer) { g_render.instance = renderer; }

// Builds the arena at start-up rather than inside the first draw. The device always goes to the
// library's own renderer, even while another instance is set.
bool InitRender(gpu::Device* device) {
    GetDrawArena();
    return GetRenderDx11().Init(device);
}

void ExitRender() { GetRenderDx11().Exit(); }

void FrameRender() { GetRenderInstance().Frame(); }

void DrawStrip(const fxShaderAccessorDx11& accessor, const fxStreams& streams, std::uint32_t count) {
    GetRenderInstance().Draw(accessor, fxTopology::kStrip, streams, count);
}

void DrawList(const fxShaderAccessorDx11& accessor, const fxStreams& streams, std::uint32_t count) {
    GetRenderInstance().Draw(accessor, fxTopology::kList, streams, count);
}

// Textures must be in their slots before this call. The Draws that follow with the same tag and
// mask do not bind them again.
void BeginLook(const fxShaderAccessorDx11& accessor, std::uint32_t mask) {
    fxRenderBase& r = GetRenderInstance();
    r.ApplyState();
    r.SetShader(accessor, mask);
    r.BindTextures();
    r.Flush();
}

void EndLook() {
    fxRenderBase& r = GetRenderInstance();
    r.Flush();
    r.ClearTextures();
}

void ClearTextures() { GetRenderInstance().ClearTextures(); }

void ClearTexturesUnless(std::uint32_t flag) {
    if (flag == 0) {
        ClearTextures();
    }
}

// Selectors 0 to 2 pick a row and `variant` a column, with any nonzero variant taking the second:
// selector 1 gives mode 6 for variant 0 and mode 1 for variant 3. Selectors above 5 leave the
// state as it is.
void ApplyBlendSelector(std::uint8_t selector, std::uint8_t variant) {
    static const std::uint32_t kModes[3][2] = {{5, 0}, {6, 1}, {7, 2}};
    switch (selector) {
    case 0:
    case 1:
    case 2:
        Vyxlib::SetBlendEnable(true);
        Vyxlib::SetBlendMode(kModes[selector][variant == 0 ? 0 : 1]);
        break;
    case 3:
        Vyxlib::SetBlendEnable(true);
        Vyxlib::SetBlendMode(4);
        break;
    case 4:
        Vyxlib::SetBlendEnable(true);
        Vyxlib::SetBlendMode(3);
        break;
    case 5:
        Vyxlib::SetBlendEnable(false);
        break;
    default:
        break;
    }
}

// Selector 0 leaves the front face alone; values above 2 change nothing.
void ApplyCullSelector(std::uint8_t selector) {
    switch (selector) {
    case 0:
        Vyxlib::SetCullMode(0);
        break;
    case 1:
    case 2:
        Vyxlib::SetCullMode(selector);
        Vyxlib::SetFrontFace(0);
        break;
    default:
        break;
    }
}

// The value is compared whole, so the caller must mask out the nibble first: 0x13 would give mode
// 0, not the 1 that 3 gives. All three axes get the same mode.
void ApplySamplerAddress(std::uint32_t slot, std::uint32_t nibble) {
    const std::uint32_t mode = (nibble == 1 || nibble == 2) ? 2u : (nibble == 3 ? 1u : 0u);
    Vyxlib::SetSamplerAddressMode(slot, mode, mode, mode);
}

void SetScreenMap(Vyxlib::CTextureBase* texture) { g_render.screenMap = texture; }
void SetDepthMap(Vyxlib::CTextureBase* texture) { g_render.depthMap = texture; }
Vyxlib::CTextureBase* GetScreenMap() { return g_render.screenMap; }
Vyxlib::CTextureBase* GetDepthMap() { return g_render.depthMap; }

CScratchArena& GetDrawArena() {
    static CScratchArena arena(g_arenaBlock, static_cast<std::uint32_t>(kArenaBytes));
    return arena;
}

} // namespace Fx
