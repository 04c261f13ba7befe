/*
 * Draws two bloom effects as chains of full-screen passes between render targets. The glare chain
 * extracts from a source and a mask, blurs the result through successively smaller levels, and
 * combines the source with all levels in one composite; the steam bloom runs a highlight pass, a
 * Gaussian blur and a blended quad. Sizes must be set and targets created before drawing. The
 * passes share the global render-state cache and pixel texture slots, so each pass sets the states
 * it depends on and empties its slots, leaving a texture it read free to be a target later.
 */
#include "Source_Dx11/Graphic/Glare.h"

#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderStatics.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <algorithm>
#include <cstring>

namespace {

namespace gpu = platform::gpu;
using Vyxlib::CRenderDevice;
using Vyxlib::CScaleBufferBloom;
using Vyxlib::sTextureImage;

constexpr std::uint32_t kPE00 = MakeShaderTag("PE00");
constexpr std::uint32_t kGLD0 = MakeShaderTag("GLD0");
constexpr std::uint32_t kGLDE = MakeShaderTag("GLDE");
constexpr std::uint32_t kBLH0 = MakeShaderTag("BLH0");
constexpr std::uint32_t kBLV0 = MakeShaderTag("BLV0");
constexpr std::uint32_t kSBB0 = MakeShaderTag("SBB0");
constexpr std::uint32_t kGLSM = MakeShaderTag("GLSM");
constexpr std::uint32_t kHILM = MakeShaderTag("HILM");

// Null until the device object exists, which the callers take as a reason to skip or fail
// creation.
gpu::Device* Device() {
    DeviceDx11* device = GetDeviceObject();
    return device != nullptr ? device->m_Device.get() : nullptr;
}

// The second entry's extraction has no shader of its own; without one it would draw with whatever
// pixel shader was bound last. It extracts like the first entry, from its own values.
void RegisterSecondExtraction(gpu::Device& device) {
    // Create runs again on each Setup, so an existing registration is kept.
    if (FindPsShader(kGLDE, 0) != nullptr) {
        return;
    }
    if (const EmbeddedShader* source = FindEmbeddedShader("GLD0", 0, true)) {
        RegisterPsShader(kGLDE, 0, source->m_Source, std::strlen(source->m_Source), device);
    }
}

// With the states set in the cache: apply them, the two shaders, the strip and the quad, then empty the
// texture slots the pass used.
void DrawPassQuad(std::uint32_t pixelTag, std::uint32_t textureCount, CRenderDevice* device) {
    Vyxlib::ApplyRenderState(*device);
    SetVsShader(kPE00, 0, *device);
    SetPsShader(pixelTag, 0, *device);
    device->GetContext()->IASetPrimitiveTopology(gpu::PrimitiveTopology::kTriangleStrip);
    DrawScreenQuad(device);
    Vyxlib::ClearPsTextures(0, textureCount, device);
}

} // namespace

namespace Vyxlib {

void CBloomPass::Draw(CRenderDevice* device) const {
    SetBlendEnable(m_Blend != 0);
    // The cached blend mode is only touched when blending is on; with it off, the mode set earlier
    // remains in the cache.
    if (m_Blend != 0) {
        SetBlendMode(0);
    }
    SetDepthEnable(false);
    SetDepthWrite(false);
    SetStencilEnable(false);
    SetCullMode(0);
    // Only slots 0 to 2 are emptied here, so a pass that binds more has to clear the rest itself.
    DrawPassQuad(m_Tag, 3, device);
}

CScaleBufferBloom::~CScaleBufferBloom() {
    CScaleBufferBloom::Release();
}

void CScaleBufferBloom::Init() {
    m_Extract.Init();
    for (auto& level : m_Level) {
        level[0].Init();
        level[1].Init();
    }
}

void CScaleBufferBloom::Release() {
    for (auto& level : m_Level) {
        level[0].Release();
        level[1].Release();
    }
    m_Extract.Release();
    m_Buffer.reset();
}

void CScaleBufferBloom::SetSize(std::uint32_t width, std::uint32_t height) {
    // The software tier extracts at a quarter of the size and starts its levels there, a level lower
    // than the full tier: a sixteenth of the extraction's fetches and a quarter of the levels' blur.
    // The blur's taps step by texels of the full screen, so each level spans the same part of it.
    const std::uint32_t divisor = IsSoftwareTier() ? 4 : 1;
    const std::uint32_t first = IsSoftwareTier() ? 2 : 1;
    // At 1280 by 720 the full tier extracts at 1280 by 720 and starts its levels at 640 by 360;
    // the software tier extracts at 320 by 180 and its first level has that same size.
    m_Extract.SetSize(std::max(width / divisor, 1u), std::max(height / divisor, 1u), 0);
    for (std::size_t k = 0; k < kGlareLevelCount; ++k) {
        const std::uint32_t shift = static_cast<std::uint32_t>(k) + first;
        // A level lower, the last levels of a small screen would have no texel.
        const std::uint32_t least = IsSoftwareTier() ? 1 : 0;
        m_Level[k][0].SetSize(std::max(width >> shift, least), std::max(height >> shift, least), 0);
        m_Level[k][1].SetSize(std::max(width >> shift, least), std::max(height >> shift, least), 0);
    }
}

int CScaleBufferBloom::Create(std::uint32_t) {
    // Every target is attempted even after one fails, and the OR keeps the total non-zero if any
    // of them returned non-zero.
    int result = m_Extract.Create();
    for (auto& level : m_Level) {
        result |= level[0].Create();
        result |= level[1].Create();
    }
    if (gpu::Device* device = Device(); device != nullptr) {
        CreateConstantBuffer(m_Buffer, sizeof(Constants), *device);
        RegisterSecondExtraction(*device);
    }
    return result;
}

void CScaleBufferBloom::Setup(std::uint32_t width, std::uint32_t height) {
    // The old targets and constant buffer go first, so Setup can be repeated whenever the screen
    // size changes.
    Release();
    SetSize(width, height);
    Create(0);
}

void CScaleBufferBloom::BindConstants(std::int32_t entry, CRenderDevice* device) {
    // Any entry other than 1 reads the first set of values, the same rule by which
    // DrawGlareExtract picks its shader.
    const GlareEntry& e = GetDrawRenderSettings().m_Glare[entry == 1 ? 1 : 0];
    const Constants constants{{e.m_Threshold, e.m_Strength, e.m_Width, e.m_Exposure}, GetScreenSizeParam()};
    UpdatePsConstantBuffer(m_Buffer.get(), 0, &constants, *device);
}

void CScaleBufferBloom::Draw(CColorRenderTarget* dst, sTextureImage* src, CRenderTarget* mask,
                             std::int32_t entry, CRenderDevice* device) {
    // Extraction and blur begin and end targets of their own, so dst is begun only for the
    // composite. With a null dst the composite goes to whatever target is bound after the last
    // blur pass.
    DrawGlareExtract(this, src, mask, entry, device);
    DrawGlareBlur(this, nullptr, entry, device);
    if (dst != nullptr) {
        dst->Begin(device);
    }
    DrawGlareComposite(this, src, entry, device);
    if (dst != nullptr) {
        dst->End(device);
    }
}

namespace {
// constinit guarantees initialization without run-time code, so the slot is ready before any
// dynamic static initializer uses it.
constinit CStaticSlot<CScaleBufferBloom> glare("glare");
} // namespace

CScaleBufferBloom& GetGlare() {
    return glare.Get();
}

int CHighlightTarget::CreateBuffer() {
    gpu::Device* device = Device();
    // The 16 bytes are the four floats Draw uploads. Returning 0 or -1 lets CBloomSteam::Create OR
    // this into its other results.
    return device != nullptr && CreateConstantBuffer(m_Buffer, 16, *device) ? 0 : -1;
}

void CHighlightTarget::ReleaseBuffer() {
    m_Buffer.reset();
}

// Draws into whatever target is bound; Extract wraps it in this object's own Begin and End. Blend
// enable and stencil are not set here and keep their cached values.
void CHighlightTarget::Draw(sTextureImage* source, CRenderDevice* device) {
    SetBlendMode(0);
    SetDepthEnable(false);
    SetDepthWrite(false);
    SetCullMode(0);
    const float constants[4] = {m_Threshold, 10.0f, 0.0f, 0.0f};
    UpdatePsConstantBuffer(m_Buffer.get(), 0, constants, *device);
    SetPsTexture(0, source);
    CommitPsTextures(device);
    DrawPassQuad(kHILM, 1, device);
}

void CHighlightTarget::Extract(sTextureImage* source, CRenderDevice* device) {
    Begin(device);
    Draw(source, device);
    End(device);
}

CBloomSteam::~CBloomSteam() {
    CBloomSteam::Release();
}

void CBloomSteam::Init() {
    m_Result.Init();
    m_Highlight.Init();
    m_Gaussian.Init();
    // Init puts the tuning values back to these defaults, so a caller's own threshold or intensity
    // has to be set after it.
    m_Gaussian.SetSigma(5.0f);
    m_Highlight.m_Threshold = 0.95f;
    m_Intensity = 0.8f;
}

void CBloomSteam::Release() {
    m_Result.Release();
    m_Highlight.Release();
    m_Highlight.ReleaseBuffer();
    m_Gaussian.Release();
}

void CBloomSteam::SetSize(std::uint32_t width, std::uint32_t height) {
    m_Result.SetSize(width, height, 0);
    m_Highlight.SetSize(width, height, 0);
    m_Gaussian.SetSize(width, height);
}

int CBloomSteam::Create(std::uint32_t flags) {
    int result = m_Result.Create();
    result |= m_Highlight.Create();
    result |= m_Highlight.CreateBuffer();
    result |= m_Gaussian.Create(flags);
    return result;
}

void CBloomSteam::ExtractFromTarget(CRenderTarget* source, CRenderDevice* device) {
    m_Highlight.Draw(source != nullptr ? source->GetTexture() : nullptr, device);
}

void CBloomSteam::Extract(sTextureImage* source, CRenderDevice* device) {
    m_Highlight.Extract(source, device);
}

void CBloomSteam::DrawBloom(CColorRenderTarget* dst, CRenderDevice* device) {
    // Reads the highlight target, so an extraction must have filled it first. The blur finishes in
    // m_Result before dst is begun.
    m_Gaussian.Draw(&m_Result, m_Highlight.GetTexture(), device);
    if (dst != nullptr) {
        dst->Begin(device);
    }
    // The rectangle is the whole virtual screen in 2-D layer units, whatever the pixel size of
    // dst.
    Composite(m_Result.GetTexture(), 0.0f, 0.0f, 1280.0f, 720.0f, device);
    if (dst != nullptr) {
        dst->End(device);
    }
}

void CBloomSteam::Composite(sTextureImage* texture, float x, float y, float w, float h,
                            CRenderDevice* device) {
    const ScreenOffsets screen = GetScreenOffsets();
    // The 2-D layer's rule: the origin moves the virtual screen, so it is taken off every position.
    const auto clipX = [&screen](float px) { return (px - screen.m_X) * screen.m_InvWidth * 2.0f - 1.0f; };
    const auto clipY = [&screen](float py) { return 1.0f - (py - screen.m_Y) * screen.m_InvHeight * 2.0f; };
    const float a = m_Intensity;
    // Corners run top left, top right, bottom left, bottom right, the order a triangle strip
    // needs. The colour is white and the intensity travels as vertex alpha.
    const C2DVertex vertices[4] = {
        {clipX(x), clipY(y), 0.0f, 1.0f, 1.0f, 1.0f, a, 0.0f, 0.0f},
        {clipX(x + w), clipY(y), 0.0f, 1.0f, 1.0f, 1.0f, a, 1.0f, 0.0f},
        {clipX(x), clipY(y + h), 0.0f, 1.0f, 1.0f, 1.0f, a, 0.0f, 1.0f},
        {clipX(x + w), clipY(y + h), 0.0f, 1.0f, 1.0f, 1.0f, a, 1.0f, 1.0f},
    };
    // The wrapper lives in this stack frame while the 2-D layer is given its address, so
    // ClearTextures has to run before the function returns.
    CTextureUser wrapper(texture);
    C2D::SetTexture(&wrapper, 0, 0);
    SetBlendEnable(true);
    SetBlendMode(1);
    SetDepthEnable(false);
    SetDepthWrite(false);
    SetStencilEnable(false);
    SetCullMode(0);
    C2D::Render(vertices, 4, 4, MakeShaderTag("2d00"), device);
    ClearPsTextures(0, 8, device);
    C2D::ClearTextures();
    // The cache is shared, so mode 1 would otherwise carry over into later draws that do not
    // choose a mode. Blend enable and the depth, stencil and cull values stay as set above.
    SetBlendMode(0);
}

} // namespace Vyxlib

void DrawGlareExtract(CScaleBufferBloom* glare, sTextureImage* src, Vyxlib::CRenderTarget* mask,
                      std::int32_t entry, CRenderDevice* device) {
    // Without a source or mask nothing is drawn and the extraction target keeps its previous
    // contents.
    if (src == nullptr || mask == nullptr) {
        return;
    }
    glare->m_Extract.Begin(device);
    glare->BindConstants(entry, device);
    Vyxlib::SetPsTexture(0, src);
    Vyxlib::SetPsTexture(1, mask->GetTexture());
    Vyxlib::CommitPsTextures(device);
    Vyxlib::CBloomPass(entry == 1 ? kGLDE : kGLD0).Draw(device);
    glare->m_Extract.End(device);
}

void DrawGlareBlur(CScaleBufferBloom* glare, void*, std::int32_t entry, CRenderDevice* device) {
    // The input moves along the chain: level 0 reads the extraction, its second pass reads its
    // first, and level 1 starts from level 0's second target. Each level therefore adds its blur
    // to the one before, and the finished image of level k is in m_Level[k][1].
    sTextureImage* input = glare->m_Extract.GetTexture();
    for (auto& level : glare->m_Level) {
        for (std::size_t pass = 0; pass < 2; ++pass) {
            level[pass].Begin(device);
            glare->BindConstants(entry, device);
            Vyxlib::SetPsTexture(0, input);
            Vyxlib::CommitPsTextures(device);
            Vyxlib::CBloomPass(pass == 0 ? kBLH0 : kBLV0).Draw(device);
            level[pass].End(device);
            input = level[pass].GetTexture();
        }
    }
}

sTextureImage* DrawGlareLevelSum(CScaleBufferBloom* glare, std::int32_t entry, CRenderDevice* device) {
    // After the blur, level 0's first target is only a used intermediate, so it can hold the sum.
    // The pass reads the second targets alone and so never samples the one it writes. Call it
    // after DrawGlareBlur; the next blur overwrites the returned texture.
    Vyxlib::CColorRenderTarget& sum = glare->m_Level[0][0];
    sum.Begin(device);
    glare->BindConstants(entry, device);
    for (std::size_t k = 0; k < Vyxlib::kGlareLevelCount; ++k) {
        // Level k goes to slot k + 1 as in the composite; slot 0 is the source's place there and
        // is not set here.
        Vyxlib::SetPsTexture(static_cast<std::uint32_t>(k) + 1, glare->m_Level[k][1].GetTexture());
    }
    Vyxlib::CommitPsTextures(device);
    Vyxlib::CBloomPass pass(kGLSM);
    // With blending off the sum replaces what the blur left in this target instead of mixing with
    // it.
    pass.m_Blend = 0;
    pass.Draw(device);
    Vyxlib::ClearPsTextures(0, 7, device);
    sum.End(device);
    return sum.GetTexture();
}

void DrawGlareComposite(CScaleBufferBloom* glare, sTextureImage* src, std::int32_t entry,
                        CRenderDevice* device) {
    // Draws into the target already bound, which must not be the one src belongs to, since a
    // texture cannot be sampled while it is rendered to.
    glare->BindConstants(entry, device);
    Vyxlib::SetPsTexture(0, src);
    for (std::size_t k = 0; k < Vyxlib::kGlareLevelCount; ++k) {
        Vyxlib::SetPsTexture(static_cast<std::uint32_t>(k) + 1, glare->m_Level[k][1].GetTexture());
    }
    Vyxlib::CommitPsTextures(device);
    Vyxlib::CBloomPass pass(kSBB0);
    // The source comes in as a texture, so the shader's output overwrites the target and needs no
    // blending with it.
    pass.m_Blend = 0;
    pass.Draw(device);
    // The pass record empties three slots; the levels took seven.
    Vyxlib::ClearPsTextures(0, 7, device);
}

Vyxlib::CStaticSlotBase& GlareStatic() {
    // Hands out the slot rather than the object inside it, so this call does not go through Get.
    return Vyxlib::glare;
}
