/*
 * Blurs an image in two passes: a horizontal one into the object's own target, then a vertical one
 * from there into the destination, or into the bound target when none is given. Weights and texel
 * steps are recomputed from the sigmas and the screen size on every draw and reach the shaders
 * through a constant block. CQuadGaussian carries four kernels in that block, and CGaussianCascade
 * blurs two images at once with shorter kernels. Init, SetSize and Create come before the first
 * draw.
 */
#include "Source_Dx11/Graphic/Gaussian.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/FullScreenPass.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <cmath>

namespace Vyxlib {

CGaussian::~CGaussian() {
    // Inside a destructor a call cannot reach a derived override, so this releases only what
    // CGaussian itself holds.
    CGaussian::Release();
}

void CGaussian::Init() {
    m_Sigma = 5.0f;
    m_Target.Init();
    m_Buffer.reset();
}

void CGaussian::Release() {
    m_Target.Release();
    m_Buffer.reset();
}

void CGaussian::SetSize(std::uint32_t width, std::uint32_t height) {
    m_Target.SetSize(width, height, 0);
}

// Without a device no buffer is made, and Create does not report it: its result speaks for the
// target alone.
void CGaussian::CreateBuffer(std::uint32_t bytes) {
    if (DeviceDx11* device = GetDeviceObject(); device != nullptr && device->m_Device) {
        CreateConstantBuffer(m_Buffer, bytes, *device->m_Device);
    }
}

int CGaussian::Create(std::uint32_t) {
    const int result = m_Target.Create();
    CreateBuffer(ConstantBytes());
    return result;
}

CColorRenderTarget* CGaussian::DrawFromTarget(CColorRenderTarget* dst, CRenderTarget* source,
                                              CRenderDevice* device) {
    return Draw(dst, source != nullptr ? source->GetTexture() : nullptr, device);
}

void CGaussian::DrawPasses(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device) {
    m_Target.Begin(device);
    DrawHorizontal(source, device);
    // The target must be ended before the vertical pass reads its texture.
    m_Target.End(device);
    if (dst != nullptr) {
        dst->Begin(device);
    }
    DrawVertical(m_Target.GetTexture(), device);
    if (dst != nullptr) {
        dst->End(device);
    }
}

CColorRenderTarget* CGaussian::Draw(CColorRenderTarget* dst, sTextureImage* source, CRenderDevice* device) {
    // No blur wanted: nothing is drawn, and dst comes back with its contents unchanged.
    if (m_Sigma <= 0.0f) {
        return dst;
    }
    UpdateWeights();
    DrawPasses(dst, source, device);
    return dst;
}

// The step is a distance in texture coordinates, so the width must not be zero. In CGaussian
// itself UpdateWeights overwrites both values on each draw; CQuadGaussian calls this from its own
// UpdateWeights.
void CGaussian::SetWidth(float width) {
    m_Width = width;
    m_StepX = StepTexels() / width;
}

void CGaussian::SetHeight(float height) {
    m_Height = height;
    m_StepY = StepTexels() / height;
}

void CGaussian::UpdateWeights() {
    const float sigmaSquared = m_Sigma * m_Sigma;
    float total = 0.0f;
    for (std::size_t i = 0; i < m_Weight.size(); ++i) {
        // Taps sit at the odd distances 1, 3, 5 and so on from the centre. With sigma 5 the first
        // three raw weights are exp(-0.02) = 0.980, exp(-0.18) = 0.835 and exp(-0.5) = 0.607.
        const double odd = static_cast<double>(2 * i + 1);
        const auto exponent = static_cast<float>(-0.5 * odd * odd / static_cast<double>(sigmaSquared));
        m_Weight[i] = std::exp(exponent);
        // Counted twice because each weight serves a tap on both sides of the centre.
        total += 2.0f * m_Weight[i];
    }
    float sum = 0.0f;
    for (float& w : m_Weight) {
        w /= total;
        sum += w;
    }
    // One side must add up to exactly 0.5 or the blur would brighten or darken the image; the
    // rounding error goes to the largest weight.
    m_Weight[0] += 0.5f - sum;
    m_Width = GetScreenWidthF();
    m_Height = GetScreenHeightF();
    m_StepX = 16.0f / m_Width;
    m_StepY = 16.0f / m_Height;
}

// The result points into this object and is refilled by each call, so it has to be uploaded before
// the next one.
const void* CGaussian::ConstantBlock() {
    m_Block.m_Offset = {m_Width, m_Height, m_StepX, m_StepY};
    m_Block.m_Weight = m_Weight;
    return &m_Block;
}

void CGaussian::DrawPass(std::uint32_t tag, sTextureImage* source, CRenderDevice* device,
                         const void* constants) {
    // Clamped so that taps beyond the border repeat the edge instead of wrapping to the opposite
    // side. It must be set before the draw, which applies the sampler, and wrapping is put back
    // afterwards.
    SetSamplerAddressMode(0, 2, 2, 2);
    BeginFullScreenPass(tag, tag, device);
    UpdateConstantBufferBoth(m_Buffer.get(), 0, constants, *device);
    DrawFullScreenPass(source, device);
    SetSamplerAddressMode(0, 0, 0, 0);
}

void CGaussian::DrawHorizontal(sTextureImage* source, CRenderDevice* device) {
    DrawPass(MakeShaderTag("GUSW"), source, device, ConstantBlock());
}

void CGaussian::DrawVertical(sTextureImage* source, CRenderDevice* device) {
    DrawPass(MakeShaderTag("GUSH"), source, device, ConstantBlock());
}

void CQuadGaussian::Init() {
    m_Sigmas = {5.0f, 5.0f, 5.0f, 5.0f};
    m_Target.Init();
    m_Buffer.reset();
}

// Unlike the base class it has no early return for a sigma of zero; m_Sigma plays no part here,
// only m_Sigmas.
CColorRenderTarget* CQuadGaussian::Draw(CColorRenderTarget* dst, sTextureImage* source,
                                        CRenderDevice* device) {
    UpdateWeights();
    DrawPasses(dst, source, device);
    return dst;
}

void CQuadGaussian::UpdateWeights() {
    SetWidth(GetScreenWidthF());
    SetHeight(GetScreenHeightF());
    for (std::int32_t k = 0; k < 4; ++k) {
        UpdateKernel(k);
    }
}

// Each kernel fills two neighbouring rows of four weights, starting at row 2 * Index(k).
void CQuadGaussian::UpdateKernel(std::int32_t k) {
    float taps[8];
    ComputeWeights(taps, 8, k);
    const auto first = static_cast<std::size_t>(2 * Index(k));
    m_Kernel[first] = {taps[0], taps[1], taps[2], taps[3]};
    m_Kernel[first + 1] = {taps[4], taps[5], taps[6], taps[7]};
}

// Same curve as CGaussian::UpdateWeights for n taps of kernel k. The total covers one side, hence
// the doubling in the division: for n = 3 and sigma 5 the raw sum is 2.422, and the weights become
// 0.202, 0.172 and 0.125, adding up to 0.5. Sigma must be large enough to keep that sum above
// zero.
void CQuadGaussian::ComputeWeights(float* out, std::int32_t n, std::int32_t k) {
    const float sigma = m_Sigmas[Index(k)];
    float total = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        const auto odd = static_cast<float>(2 * i + 1);
        out[i] = std::exp(odd * odd * -0.5f / (sigma * sigma));
        total += out[i];
    }
    float sum = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) {
        out[i] /= 2.0f * total;
        sum += out[i];
    }
    if (n > 0) {
        out[0] += 0.5f - sum;
    }
}

const void* CQuadGaussian::ConstantBlock() {
    m_QuadBlock.m_Offset = {m_Width, m_Height, m_StepX, m_StepY};
    m_QuadBlock.m_Weight = m_Kernel;
    return &m_QuadBlock;
}

void CQuadGaussian::DrawHorizontal(sTextureImage* source, CRenderDevice* device) {
    DrawPass(HorizontalTag(), source, device, ConstantBlock());
}

void CQuadGaussian::DrawVertical(sTextureImage* source, CRenderDevice* device) {
    DrawPass(VerticalTag(), source, device, ConstantBlock());
}

std::uint32_t CQuadGaussian::HorizontalTag() const {
    return MakeShaderTag("GUSW");
}

std::uint32_t CQuadGaussian::VerticalTag() const {
    return MakeShaderTag("GUSH");
}

void CGaussianCascade::Init() {
    m_Sigmas = {5.0f, 5.0f, 5.0f, 5.0f};
    m_Target.Init();
    m_Target2.Init();
}

void CGaussianCascade::Release() {
    CGaussian::Release();
    m_Target2.Release();
}

// Both targets get the same size because they are drawn to as a pair in one pass.
void CGaussianCascade::SetSize(std::uint32_t width, std::uint32_t height) {
    m_Target.SetSize(width, height, 0);
    m_Target2.SetSize(width, height, 0);
}

int CGaussianCascade::Create(std::uint32_t flags) {
    const int result = CGaussian::Create(flags);
    const int second = m_Target2.Create();
    // Both creations are tried even if the first fails; the first nonzero result is the one
    // returned.
    return result != 0 ? result : second;
}

void CGaussianCascade::SetFormat(platform::gpu::Format format) {
    m_Target.m_Format = format;
    m_Target2.m_Format = format;
}

// Three taps fit in one row, so the fourth weight is 0 and the kernel's second row is not written.
void CGaussianCascade::UpdateKernel(std::int32_t k) {
    float taps[3];
    ComputeWeights(taps, 3, k);
    m_Kernel[static_cast<std::size_t>(2 * Index(k))] = {taps[0], taps[1], taps[2], 0.0f};
}

CColorRenderTarget* CGaussianCascade::DrawPair(CColorRenderTarget* dst, sTextureImage* source,
                                               CColorRenderTarget* dst2, sTextureImage* source2,
                                               CRenderDevice* device) {
    UpdateWeights();
    SetBlendEnable(false);
    ApplyRenderState(*device);
    // Left so for the rest of the frame; the render worker's frame start puts them back. The software
    // tier takes the point twin, a quarter of Mesa's texel fetches: the taps step by screen texels, so
    // on the larger map they read the nearest map texel instead of a blend of two.
    const std::uint32_t filter = IsSoftwareTier() ? 0 : 1;
    for (std::uint32_t slot : {0u, 1u}) {
        SetSamplerMipMode(slot, 2);
        SetSamplerFilterMode(slot, filter);
        SetSamplerAddressMode(slot, 2, 2, 2);
    }
    m_Target.BeginPair(&m_Target2, device);
    SetPsTexture(1, source2);
    // DrawHorizontal applies the sampler of slot 0 only, so slot 1 is applied here. Its texture is
    // set beforehand because the commit inside the pass is what binds it.
    ApplySampler(1, *device);
    DrawHorizontal(source, device);
    m_Target.EndPair(device);
    if (dst != nullptr) {
        dst->BeginPair(dst2, device);
    }
    // The second image's half-finished blur replaces source2 in slot 1, while DrawVertical puts
    // the first one in slot 0.
    SetPsTexture(1, m_Target2.GetTexture());
    DrawVertical(m_Target.GetTexture(), device);
    // The pass empties slot 0 itself; slot 1 has to be emptied here.
    ClearPsTextures(1, 1, device);
    if (dst != nullptr) {
        dst->EndPair(device);
    }
    return dst;
}

// These two overrides are how the inherited DrawHorizontal and DrawVertical come to run the
// two-image shaders.
std::uint32_t CGaussianCascade::HorizontalTag() const {
    return MakeShaderTag("GUCW");
}

std::uint32_t CGaussianCascade::VerticalTag() const {
    return MakeShaderTag("GUCH");
}

} // namespace Vyxlib
