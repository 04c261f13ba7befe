/*
 * Compiles the shaders of the full-screen passes into two maps keyed by tag, one for each stage,
 * and makes the blend, depth, rasterizer and sampler objects those passes share. InitPassShaders
 * fills a single heap object that the bind functions read and ReleasePassShaders frees. Before the
 * first call and after the release the bind functions return without touching the context. A pass
 * binds its two shaders, the fixed state and its samplers separately, in any order, since none of
 * these calls depends on another.
 */
#include "Source_Dx11/Graphic/PostPassShaders.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"
#include "platform/os/DebugLog.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace Vyxlib::postpass {

// One embedded shader: its file name, which carries tag, variant and stage, and its GLSL text. An
// entry with a null m_File ends the table.
struct PassSource {
    const char* m_File;
    const char* m_Text;
};
// Generated from Shader/*.glsl at build time.
extern const PassSource kPassSources[];

namespace {

namespace gpu = platform::gpu;

// The plain full-screen vertex shader and the copy, which every pass shares.
constexpr const char* kScreenVs = R"(#version 450
layout(location = 9) out vec2 texCoord;
void main() {
    float a = float(gl_VertexID & 2);
    float b = float((gl_VertexID * 2) & 2);
    texCoord = vec2(a, b);
    gl_Position = vec4(2.0 * a - 1.0, 1.0 - 2.0 * b, 0.0, 1.0);
}
)";
// Alpha is written as 1 whatever the source holds, so a copy carries over colour only.
constexpr const char* kCopyPs = R"(#version 450
layout(binding = 0) uniform sampler2D screenTex;
layout(location = 9) in vec2 texCoord;
layout(location = 0) out vec4 color;
void main() {
    color = vec4(texture(screenTex, texCoord).rgb, 1.0);
}
)";

// The maps may hold null pointers for refused shaders; the bind functions test for that.
struct Shaders {
    std::map<std::uint32_t, std::shared_ptr<gpu::VertexShader>> m_Vertex;
    std::map<std::uint32_t, std::shared_ptr<gpu::PixelShader>> m_Pixel;
    std::shared_ptr<gpu::BlendState> m_Blend;
    std::shared_ptr<gpu::DepthStencilState> m_Depth;
    std::shared_ptr<gpu::RasterizerState> m_Rasterizer;
    std::shared_ptr<gpu::SamplerState> m_Sampler[3];
};

std::unique_ptr<Shaders> shaders;

// Reads exactly four characters, so the text must be at least that long; the rest of a file name
// is ignored.
std::uint32_t TagOf(const char* text) {
    const char name[5] = {text[0], text[1], text[2], text[3], 0};
    return Tag(name);
}

// The result is stored even when it is null, and a later call with the same tag and stage replaces
// the earlier shader.
bool Add(gpu::Device& device, std::uint32_t tag, bool pixel, const char* text) {
    const std::size_t size = std::strlen(text);
    if (pixel) {
        auto shader = device.CreatePixelShader(text, size);
        shaders->m_Pixel[tag] = shader;
        return shader != nullptr;
    }
    auto shader = device.CreateVertexShader(text, size);
    shaders->m_Vertex[tag] = shader;
    return shader != nullptr;
}

} // namespace

bool InitPassShaders(gpu::Device& device) {
    shaders = std::make_unique<Shaders>();
    // Drawn with three vertices, this shader gives the corners (-1, 1), (-1, -3) and (3, 1): one
    // triangle that covers the whole screen, with texCoord (0, 0) at the top left.
    bool ok = Add(device, TagOf("PE00"), false, kScreenVs);
    // Add stands before `&& ok` so that it runs even after an earlier failure.
    ok = Add(device, TagOf("CP00"), true, kCopyPs) && ok;
    for (const PassSource* source = kPassSources; source->m_File != nullptr; ++source) {
        // TAG_VARIANT.vs.glsl / TAG_VARIANT.ps.glsl; only variant 0 is used here.
        const std::string file = source->m_File;
        // The shortest accepted name, such as PE00_0.ps.glsl, has 14 characters: "_0." sits at
        // index 4 and the stage at index 7. PE00_1.ps.glsl fails the comparison and is skipped.
        if (file.size() < 14 || file.compare(4, 3, "_0.") != 0) {
            continue;
        }
        const bool pixel = file.compare(7, 2, "ps") == 0;
        if (!Add(device, TagOf(file.c_str()), pixel, source->m_Text)) {
            platform::os::DebugPrint("InitPassShaders: %s was refused\n", file.c_str());
            ok = false;
        }
    }
    shaders->m_Blend = device.CreateBlendState(gpu::BlendDesc{});
    gpu::DepthStencilDesc depth;
    depth.depthEnable = false;
    depth.depthWriteMask = gpu::DepthWriteMask::kZero;
    shaders->m_Depth = device.CreateDepthStencilState(depth);
    gpu::RasterizerDesc rasterizer;
    rasterizer.cullMode = gpu::CullMode::kNone;
    shaders->m_Rasterizer = device.CreateRasterizerState(rasterizer);
    // The order must match the Address enumerators, because BindSampler uses their values as
    // indices.
    const gpu::TextureAddressMode modes[3] = {gpu::TextureAddressMode::kWrap, gpu::TextureAddressMode::kClamp,
                                              gpu::TextureAddressMode::kBorder};
    for (int i = 0; i < 3; ++i) {
        gpu::SamplerDesc sampler;
        sampler.filter = gpu::Filter::kMinMagLinearMipPoint;
        sampler.addressU = sampler.addressV = sampler.addressW = modes[i];
        sampler.borderColor = {0.0f, 0.0f, 0.0f, 1.0f};
        // Limits sampling to the top mip level.
        sampler.maxLod = 0.0f;
        shaders->m_Sampler[i] = device.CreateSamplerState(sampler);
    }
    return ok;
}

void ReleasePassShaders() {
    shaders.reset();
}

void BindVertexShader(std::uint32_t tag, const CRenderDevice& device) {
    if (shaders == nullptr) {
        return;
    }
    // A missing tag and a refused shader are treated alike: nothing is bound.
    if (auto found = shaders->m_Vertex.find(tag); found != shaders->m_Vertex.end() && found->second) {
        // The full-screen vertex shader builds its corners from gl_VertexID, so no vertex layout
        // is needed.
        device.GetContext()->IASetInputLayout(nullptr);
        device.GetContext()->VSSetShader(found->second.get());
    }
}

void BindPixelShader(std::uint32_t tag, const CRenderDevice& device) {
    if (shaders == nullptr) {
        return;
    }
    if (auto found = shaders->m_Pixel.find(tag); found != shaders->m_Pixel.end() && found->second) {
        device.GetContext()->PSSetShader(found->second.get());
    }
}

void ApplyFullScreenState(const CRenderDevice& device) {
    if (shaders == nullptr) {
        return;
    }
    gpu::DeviceContext* context = device.GetContext();
    context->OMSetBlendState(shaders->m_Blend.get(), nullptr, 0xFFFFFFFFu);
    context->OMSetDepthStencilState(shaders->m_Depth.get(), 0);
    context->RSSetState(shaders->m_Rasterizer.get());
}

void BindSampler(std::uint32_t slot, Address address, const CRenderDevice& device) {
    if (shaders == nullptr) {
        return;
    }
    gpu::SamplerState* sampler = shaders->m_Sampler[static_cast<int>(address)].get();
    device.GetContext()->PSSetSamplers(slot, 1, &sampler);
    device.GetContext()->VSSetSamplers(slot, 1, &sampler);
}

} // namespace Vyxlib::postpass
