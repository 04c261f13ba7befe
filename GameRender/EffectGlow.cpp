/*
 * Turns a colour picture and its stencil into a glow: a half-size source pass, an optional wide
 * blur of that level, four downsamples, a two-pass blur of each level and one composite of all
 * five. Each level owns two targets; the first holds the level's picture, the second is scratch
 * between the two halves of a blur. SetSize has to run before Create, because it gives the targets
 * their size and format, and Draw relies on both. The const methods turn the six tuning values
 * into the constants that Draw uploads.
 */
#include "GameRender/EffectGlow.h"

#include "Source_Dx11/Graphic/PsTextureCache.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/Shader.h"

#include <algorithm>
#include <cmath>

namespace {

// n over k in floats; the rows used stay below 2^24.
float Binomial(std::int32_t n, std::int32_t k) {
    // Each partial result is itself a binomial, so multiplying before dividing keeps every step a
    // whole number: 4 over 2 runs 3 / 1 = 3, then 3 * 4 / 2 = 6. With k = 0 the result is 1.
    float value = 1.0f;
    for (std::int32_t i = 1; i <= k; ++i) {
        value = value * static_cast<float>(n - k + i) / static_cast<float>(i);
    }
    return value;
}

} // namespace

void EffectGlow::InitParameters() {
    m_LowestTaps = 3.0f;
    m_HighestTaps = 9.0f;
    m_FirstRadius = 5.0f;
    m_FirstRatio = 0.6f;
    m_IntensityLevel0 = 10.0f;
    m_IntensityLevel4 = 5.0f;
}

void EffectGlow::SetSize(std::uint32_t width, std::uint32_t height) {
    m_InvScreen[0] = 1.0f / static_cast<float>(width);
    m_InvScreen[1] = 1.0f / static_cast<float>(height);
    for (std::int32_t level = 0; level < kLevelCount; ++level) {
        // A 1920 x 1080 screen gives 960 x 540, 480 x 270, 240 x 135, 120 x 67 and 60 x 33. The
        // minimum of 1 stops a small screen from shifting down to a zero size and a division by
        // zero.
        const std::uint32_t w = std::max(1u, width >> (level + 1));
        const std::uint32_t h = std::max(1u, height >> (level + 1));
        m_InvLevel[level][0] = 1.0f / static_cast<float>(w);
        m_InvLevel[level][1] = 1.0f / static_cast<float>(h);
        for (Vyxlib::CColorRenderTarget& target : m_Targets[static_cast<std::size_t>(level)]) {
            target.Init();
            target.SetSize(w, h, 0);
            target.m_Format = platform::gpu::Format::kR8G8B8A8Unorm;
        }
    }
}

std::int32_t EffectGlow::Create() {
    std::int32_t result = 0;
    // Keeps the first non-zero code; the remaining targets and buffers are still attempted after a
    // failure.
    const auto keep = [&result](std::int32_t code) {
        if (result == 0) {
            result = code;
        }
    };
    for (auto& level : m_Targets) {
        for (Vyxlib::CColorRenderTarget& target : level) {
            keep(target.Create());
        }
    }
    for (PassConstantBuffer& buffer : m_LevelBuffers) {
        keep(CreatePassConstantBuffer(buffer, 16));
    }
    for (PassConstantBuffer& buffer : m_FirstBuffers) {
        keep(CreatePassConstantBuffer(buffer, 32));
    }
    for (PassConstantBuffer& buffer : m_BlurBuffers) {
        keep(CreatePassConstantBuffer(buffer, 48));
    }
    keep(CreatePassConstantBuffer(m_CompositeBuffer, 32));
    return result;
}

void EffectGlow::Release() {
    for (auto& level : m_Targets) {
        for (Vyxlib::CColorRenderTarget& target : level) {
            target.Release();
        }
    }
    for (PassConstantBuffer& buffer : m_LevelBuffers) {
        ReleasePassConstantBuffer(buffer);
    }
    for (PassConstantBuffer& buffer : m_FirstBuffers) {
        ReleasePassConstantBuffer(buffer);
    }
    for (PassConstantBuffer& buffer : m_BlurBuffers) {
        ReleasePassConstantBuffer(buffer);
    }
    ReleasePassConstantBuffer(m_CompositeBuffer);
}

std::int32_t EffectGlow::TapCount(std::int32_t level) const {
    // With 3 and 9 the levels truncate to 3, 4, 6, 7 and 9 taps, which halve to 2, 2, 3, 4 and 5:
    // the centre plus one side of a symmetric kernel. The clamp keeps the count within the weight
    // array.
    const auto taps = static_cast<std::int32_t>(m_LowestTaps + static_cast<float>(level) *
                                                                   (m_HighestTaps - m_LowestTaps) * 0.25f);
    return std::clamp((taps + 1) / 2, 1, kMaxTaps);
}

std::array<float, EffectGlow::kMaxTaps> EffectGlow::TapWeights(std::int32_t level) const {
    std::array<float, kMaxTaps> weights{};
    const std::int32_t n = TapCount(level);
    // Takes row 2n - 2 from its middle outwards; side entries count twice because they stand for
    // both sides. For n = 3 the entries are 6, 4 and 1, the total is 16 and the weights are 0.375,
    // 0.25 and 0.0625.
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
    // Radius 5 with ratio 0.6 gives rq = 3, m_A = 3, m_B = 2, m_OneMinusF = 0.5 and m_Scale = 1/3.
    // A fraction of 0.1 or more counts as one more step, so m_A + m_B is 6 for radius 5.3 but 5
    // for 5.05.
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
    // Interpolates linearly between the end levels: 10 and 5 scale to 2 and 1, so the levels get
    // 2, 1.75, 1.5, 1.25 and 1.
    const float i0 = m_IntensityLevel0 * 0.2f;
    const float i4 = m_IntensityLevel4 * 0.2f;
    return i0 + static_cast<float>(level) * (i4 - i0) * 0.25f;
}

std::array<float, 8> EffectGlow::FirstLevelConstants(float texelX, float texelY) const {
    const FirstLevelBlur first = FirstLevel();
    return {texelX,
            texelY,
            static_cast<float>(first.m_A),
            static_cast<float>(first.m_B),
            first.m_OneMinusF,
            first.m_Scale,
            0.0f,
            0.0f};
}

std::array<float, 12> EffectGlow::LevelBlurConstants(std::int32_t level, float texelX, float texelY) const {
    std::array<float, 12> constants{texelX, texelY, 0.0f, static_cast<float>(TapCount(level))};
    const std::array<float, kMaxTaps> weights = TapWeights(level);
    std::copy(weights.begin(), weights.end(), constants.begin() + 4);
    return constants;
}

std::array<float, 8> EffectGlow::CompositeConstants() const {
    std::array<float, 8> constants{};
    for (std::int32_t level = 0; level < kLevelCount; ++level) {
        constants[static_cast<std::size_t>(level)] = CompositeIntensity(level);
    }
    return constants;
}

// Runs one full-screen draw with the sources in slots 0 upwards. A null target draws into whatever
// is bound already. The upload is given no length, so the constants must fill the buffer as sized
// in Create: 4, 8 or 12 floats for 16, 32 or 48 bytes.
void EffectGlow::Pass(Vyxlib::CColorRenderTarget* target, std::uint32_t tag, PassConstantBuffer& buffer,
                      const void* constants, std::initializer_list<Vyxlib::sTextureImage*> sources,
                      Vyxlib::CRenderDevice* device) {
    if (target != nullptr) {
        target->Begin(device);
    }
    UploadPassConstantBuffer(buffer, 0, constants, *device);
    std::uint32_t slot = 0;
    for (Vyxlib::sTextureImage* source : sources) {
        ApplySampler(slot, *device);
        Vyxlib::SetPsTexture(slot++, source);
    }
    Vyxlib::CommitPsTextures(device);
    DrawPostPass(nullptr, tag, false, device);
    // A texture read here is often the next pass's target, and Direct3D 11 does not allow both
    // bindings at once. Five slots cover the composite, which has the longest source list.
    Vyxlib::ClearPsTextures(0, 5, device);
    if (target != nullptr) {
        target->End(device);
    }
}

void EffectGlow::Draw(Vyxlib::sTextureImage* colour, Vyxlib::sTextureImage* stencil,
                      Vyxlib::CRenderDevice* device) {
    const auto a = [this](std::size_t level) { return &m_Targets[level][0]; };
    const auto b = [this](std::size_t level) { return &m_Targets[level][1]; };
    const bool blend = Vyxlib::GetBlendEnable();
    const std::uint32_t blendMode = Vyxlib::GetBlendMode();
    Vyxlib::SetBlendEnable(false);

    const float source[4] = {m_InvScreen[0], m_InvScreen[1], 0.0f, 0.0f};
    // Stencil is an integer texture, which a filtering sampler would leave unreadable.
    const Vyxlib::SamplerRecord* stencilSampler = GetSamplerRecord(1);
    const std::uint32_t filter = stencilSampler != nullptr ? stencilSampler->m_MinMagMode : 1;
    SetSamplerFilterMode(1, 0);
    Pass(a(0), MakeShaderTag("SBS0"), m_LevelBuffers[0], source, {colour, stencil}, device);
    SetSamplerFilterMode(1, filter);

    const FirstLevelBlur first = FirstLevel();
    // The sum is 0 only for a radius below 0.1, where there is nothing to blur. Otherwise the
    // picture goes to scratch and back, so later passes find it in a(0) either way.
    if (first.m_A + first.m_B != 0) {
        const std::array<float, 8> constants = FirstLevelConstants(m_InvLevel[0][0], m_InvLevel[0][1]);
        Pass(b(0), MakeShaderTag("SBO0"), m_FirstBuffers[0], constants.data(), {a(0)->GetTexture()}, device);
        Pass(a(0), MakeShaderTag("SBO1"), m_FirstBuffers[1], constants.data(), {b(0)->GetTexture()}, device);
    }
    // The whole chain is built before any level blur, because those blurs overwrite a(level) and
    // would otherwise add up from level to level. The texel size is that of the level being read.
    for (std::size_t level = 1; level < kLevelCount; ++level) {
        const float constants[4] = {m_InvLevel[level - 1][0], m_InvLevel[level - 1][1], 0.0f, 0.0f};
        Pass(a(level), MakeShaderTag("SBS1"), m_LevelBuffers[level], constants, {a(level - 1)->GetTexture()},
             device);
    }
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        const std::array<float, 12> constants =
            LevelBlurConstants(static_cast<std::int32_t>(level), m_InvLevel[level][0], m_InvLevel[level][1]);
        Pass(b(level), MakeShaderTag("SBG0"), m_BlurBuffers[2 * level], constants.data(),
             {a(level)->GetTexture()}, device);
        Pass(a(level), MakeShaderTag("SBG1"), m_BlurBuffers[2 * level + 1], constants.data(),
             {b(level)->GetTexture()}, device);
    }

    const std::array<float, 8> intensities = CompositeConstants();
    Vyxlib::SetBlendEnable(true);
    Vyxlib::SetBlendMode(1);
    Pass(nullptr, MakeShaderTag("SBC0"), m_CompositeBuffer, intensities.data(),
         {a(0)->GetTexture(), a(1)->GetTexture(), a(2)->GetTexture(), a(3)->GetTexture(), a(4)->GetTexture()},
         device);
    // The caller's blend state returns only after the composite, the one pass here that blends.
    Vyxlib::SetBlendMode(blendMode);
    Vyxlib::SetBlendEnable(blend);
}
