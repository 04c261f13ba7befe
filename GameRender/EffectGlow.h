#pragma once
// The effect glow: what the action scene's effect pass drew into the glare mask (where it left
// stencil), blurred over a five-level pyramid and added back onto the scene. Render worker only.

#include "GameRender/PostPass.h"
#include "Source_Dx11/Graphic/RenderTarget.h"

#include <array>
#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
struct sTextureImage;
} // namespace Vyxlib

struct EffectGlow {
    static constexpr std::int32_t kLevelCount = 5;
    static constexpr std::int32_t kMaxTaps = 8;

    struct FirstLevelBlur {
        std::int32_t m_A = 0;
        std::int32_t m_B = 0;
        float m_OneMinusF = 0.0f;
        float m_Scale = 0.0f;
    };

    // The six parameters back to their start values.
    void InitParameters();
    // Levels of width / 2, / 4 ... / 32 (rounded down); the size the targets are made at.
    void SetSize(std::uint32_t width, std::uint32_t height);
    // 0 on success; the targets and constant buffers.
    std::int32_t Create();
    void Release();

    // The tap count of level L's blur.
    std::int32_t TapCount(std::int32_t level) const;
    // The level's weights, centre first; those beyond the tap count are 0.
    std::array<float, kMaxTaps> TapWeights(std::int32_t level) const;
    FirstLevelBlur FirstLevel() const;
    float CompositeIntensity(std::int32_t level) const;

    // What the passes read, for a level of texel size (texelX, texelY). SBO0/SBO1: texel, a, b, 1 - f,
    // 1 / (r - r q + 1). SBG0/SBG1: texel, 0, tap count, eight weights. SBC0: the five intensities.
    std::array<float, 8> FirstLevelConstants(float texelX, float texelY) const;
    std::array<float, 12> LevelBlurConstants(std::int32_t level, float texelX, float texelY) const;
    std::array<float, 8> CompositeConstants() const;

    // Source, blurs and the additive composite onto the targets of the slot table.
    void Draw(Vyxlib::sTextureImage* colour, Vyxlib::sTextureImage* stencil, Vyxlib::CRenderDevice* device);

    std::array<PassConstantBuffer, kLevelCount> m_LevelBuffers;    // 16 bytes: source and downsample
    std::array<PassConstantBuffer, 2> m_FirstBuffers;              // 32 bytes: first-level blur
    std::array<PassConstantBuffer, 2 * kLevelCount> m_BlurBuffers; // 48 bytes: level blurs
    PassConstantBuffer m_CompositeBuffer;                          // 32 bytes
    std::array<std::array<Vyxlib::CColorRenderTarget, 2>, kLevelCount> m_Targets;
    float m_InvScreen[2] = {1.0f / 1920.0f, 1.0f / 1080.0f};
    float m_InvLevel[kLevelCount][2] = {};

    float m_LowestTaps = 3.0f;
    float m_HighestTaps = 9.0f;
    float m_FirstRadius = 5.0f;
    float m_FirstRatio = 0.6f; // kept in 0..1
    float m_IntensityLevel0 = 10.0f;
    float m_IntensityLevel4 = 5.0f;

private:
    void Pass(Vyxlib::CColorRenderTarget* target, std::uint32_t tag, PassConstantBuffer& buffer,
              const void* constants, std::initializer_list<Vyxlib::sTextureImage*> sources,
              Vyxlib::CRenderDevice* device);
};
