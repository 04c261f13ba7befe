#include "GameRender/AppActionEffect.h"

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Source_Dx11/Graphic/Shader/EmbeddedShaders.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// n over k in floats; the rows used stay below 2^24.
float Binomial(std::int32_t n, std::int32_t k) {
    float value = 1.0f;
    for (std::int32_t i = 1; i <= k; ++i) {
        value = value * static_cast<float>(n - k + i) / static_cast<float>(i);
    }
    return value;
}

} // namespace

void EffectGlow::InitParameters() {
    *this = EffectGlow{};
}

std::int32_t EffectGlow::TapCount(std::int32_t level) const {
    const auto taps = static_cast<std::int32_t>(m_LowestTaps + static_cast<float>(level) *
                                                                   (m_HighestTaps - m_LowestTaps) * 0.25f);
    return std::clamp((taps + 1) / 2, 1, kMaxTaps);
}

std::array<float, EffectGlow::kMaxTaps> EffectGlow::TapWeights(std::int32_t level) const {
    std::array<float, kMaxTaps> weights{};
    const std::int32_t n = TapCount(level);
    float total = Binomial(2 * n - 2, n - 1);
    for (std::int32_t k = 1; k < n; ++k) {
        total += 2.0f * Binomial(2 * n - 2, n - 1 - k);
    }
    for (std::int32_t k = 0; k < n; ++k) {
        weights[static_cast<std::size_t>(k)] = Binomial(2 * n - 2, n - 1 - k) / total;
    }
    return weights;
}

EffectGlow::FirstLevelBlur EffectGlow::FirstLevel() const {
    FirstLevelBlur blur;
    const float r = m_FirstRadius;
    const float rq = r * std::clamp(m_FirstRatio, 0.0f, 1.0f);
    blur.m_A = static_cast<std::int32_t>(rq);
    const float whole = std::trunc(r);
    blur.m_B = static_cast<std::int32_t>(whole) + (r - whole >= 0.1f ? 1 : 0) - blur.m_A;
    if (blur.m_B != 0) {
        const float f = (static_cast<float>(blur.m_A + 1) - rq) / (r - rq);
        blur.m_OneMinusF = 1.0f - f;
        blur.m_Scale = 1.0f / (r - rq + 1.0f);
    }
    return blur;
}

float EffectGlow::CompositeIntensity(std::int32_t level) const {
    const float i0 = m_IntensityLevel0 * 0.2f;
    const float i4 = m_IntensityLevel4 * 0.2f;
    return i0 + static_cast<float>(level) * (i4 - i0) * 0.25f;
}

CAppActionEffect::CAppActionEffect() = default;

CAppActionEffect::~CAppActionEffect() {
    ClearAppendedPostEffect();
}

void CAppActionEffect::StartRadialBlur(float strength, float frames) {
    if (!(strength > 0.0f)) {
        return;
    }
    m_RadialBlur.m_Strength = strength;
    m_RadialBlur.m_Enabled = 1;
    // Fewer than one frame would divide by zero (or flip the decay's sign): the blur then lasts one.
    m_RadialDecay = strength / std::max(frames, 1.0f);
}

void CAppActionEffect::UpdateRadialBlur(float frameFactor) {
    m_RadialBlur.m_Strength -= m_RadialDecay * frameFactor;
    if (m_RadialBlur.m_Strength <= 0.0f) {
        m_RadialBlur.m_Enabled = 0;
        m_RadialBlur.m_Strength = 0.0f;
    }
}

void CAppActionEffect::SetRadialCenter(float x, float y) {
    m_RadialBlur.m_CenterX = std::clamp(x, -0.2f * kVirtualWidth, 1.2f * kVirtualWidth);
    m_RadialBlur.m_CenterY = std::clamp(y, -0.2f * kVirtualHeight, 1.2f * kVirtualHeight);
}

void CAppActionEffect::Reset() {
    m_RadialBlur.m_Enabled = 0;
    m_ColorGrading.SetTable(-1);
}

void CAppActionEffect::Draw() {
    Vyxlib::CImmediateRenderDevice device;
    Vyxlib::CColorRenderTarget* current = GetPostEffectBuffer();
    m_ColorGrading.Draw(current != nullptr ? current->GetTexture() : nullptr, &device);
    if (m_RadialBlur.m_Enabled != 0) {
        DrawRadialBlur(&device);
    }
}

void CAppActionEffect::DrawRadialBlur(Vyxlib::CRenderDevice* device) {
    Vyxlib::CColorRenderTarget* previous = GetPostEffectBuffer();
    if (previous == nullptr) {
        return;
    }
    BeginNextPostEffectBuffer(device->GetContext());
    Vyxlib::SetPsTexture(0, previous->GetTexture());
    Vyxlib::CommitPsTextures(device);
    const float strength = m_RadialBlur.m_Strength;
    for (int i = 0; i < 3; ++i) {
        UploadPassConstantBuffer(m_RadialBuffer, 0, &m_RadialBlur, *device);
        DrawPostPass(nullptr, MakeShaderTag("RDAL"), i == 2, device);
        m_RadialBlur.m_Strength *= 0.5f;
    }
    m_RadialBlur.m_Strength = strength;
    ReapplyRenderTargets();
}

void CAppActionEffect::InitDevice() {
    CreatePassConstantBuffer(m_RadialBuffer, 24);
    m_WorkAllocator.SetBuffer(0, 0x400000);
    m_ColorGrading.Reset();
    m_ColorGrading.CreateConstantBuffer();
    m_Glow.InitParameters();
}

void CAppActionEffect::ExitDevice() {
    ReleasePassConstantBuffer(m_RadialBuffer);
    m_ColorGrading.Release();
}

CAppActionEffect& GetAppActionEffect() {
    static CAppActionEffect effect;
    return effect;
}

void InitAppActionEffectGlobal() {
    SetAppendedPostEffect(&GetAppActionEffect());
}

void InitAppPostEffect() {
    GetAppActionEffect().InitDevice();
}

void ExitAppPostEffect() {
    GetAppActionEffect().ExitDevice();
}

bool RegisterAppPostEffectShaders() {
    static constexpr const char* kTags[] = {"RDAL", "CLG0", "CLG1", "SBS0", "SBS1", "SBO0",
                                            "SBO1", "SBG0", "SBG1", "SBC0", "SBC1"};
    DeviceDx11* object = GetDeviceObject();
    if (object == nullptr || object->m_Device == nullptr) {
        return false;
    }
    bool ok = true;
    for (const char* name : kTags) {
        const EmbeddedShader* ps = FindEmbeddedShader(name, 0, true);
        if (ps == nullptr) {
            continue;
        }
        std::uint32_t tag = 0;
        std::memcpy(&tag, name, 4);
        ok = RegisterPsShader(tag, 0, ps->m_Source, std::strlen(ps->m_Source), *object->m_Device) >= 0 && ok;
    }
    return ok;
}

bool IsNanVector(const float* v) {
    return std::isnan(v[0]) || std::isnan(v[1]) || std::isnan(v[2]) || std::isnan(v[3]);
}
