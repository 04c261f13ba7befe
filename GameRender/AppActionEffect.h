#pragma once
// The game's step of the post-effect chain, appended after FXAA: colour grading, then the radial blur
// that attacks start, and the parameters of the effect glow. One global object for the whole run.

#include "GameRender/ColorGrading.h"
#include "GameRender/PostPass.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/System/IncrementAllocator.h"

#include <array>
#include <cstdint>

namespace Vyxlib {
class CRenderDevice;
class CTextureBase;
} // namespace Vyxlib

// The glow's blur parameters and what its passes derive from them.
struct EffectGlow {
    static constexpr std::int32_t kLevelCount = 5;
    static constexpr std::int32_t kMaxTaps = 8;

    struct FirstLevelBlur {
        std::int32_t m_A = 0;
        std::int32_t m_B = 0;
        float m_OneMinusF = 0.0f;
        float m_Scale = 0.0f;
    };

    void InitParameters();
    // The tap count of level L's blur.
    std::int32_t TapCount(std::int32_t level) const;
    // The level's weights, centre first; those beyond the tap count are 0.
    std::array<float, kMaxTaps> TapWeights(std::int32_t level) const;
    FirstLevelBlur FirstLevel() const;
    float CompositeIntensity(std::int32_t level) const;

    float m_LowestTaps = 3.0f;
    float m_HighestTaps = 9.0f;
    float m_FirstRadius = 5.0f;
    float m_FirstRatio = 0.6f; // kept in 0..1
    float m_IntensityLevel0 = 10.0f;
    float m_IntensityLevel4 = 5.0f;
};

class CAppActionEffect : public Vyxlib::IAppendPostEffect {
public:
    static constexpr float kVirtualWidth = 1920.0f;
    static constexpr float kVirtualHeight = 1080.0f;

    // What RDAL reads; 24 bytes of content in a 32-byte buffer.
    struct RadialBlurConstants {
        float m_CenterX = 0.0f; // pixels of the virtual screen, y downward
        float m_CenterY = 0.0f;
        float m_InvWidth = 1.0f / kVirtualWidth;
        float m_InvHeight = 1.0f / kVirtualHeight;
        float m_Strength = 0.0f;
        std::uint8_t m_Enabled = 0;
        std::uint8_t m_Pad[11] = {};
    };
    static_assert(sizeof(RadialBlurConstants) == 32);

    CAppActionEffect();
    ~CAppActionEffect() override;
    CAppActionEffect(const CAppActionEffect&) = delete;
    CAppActionEffect& operator=(const CAppActionEffect&) = delete;

    // Render worker, inside the chain.
    void Draw() override;

    void StartRadialBlur(float strength, float frames);
    void UpdateRadialBlur(float frameFactor);
    void SetRadialCenter(float x, float y);
    void Reset();
    void SetGradingPack(Vyxlib::CTextureBase* pack) { m_ColorGrading.SetPack(pack); }

    const RadialBlurConstants& GetRadialBlur() const { return m_RadialBlur; }
    float GetRadialDecay() const { return m_RadialDecay; }
    CColorGrading& GetColorGrading() { return m_ColorGrading; }
    EffectGlow& GetEffectGlow() { return m_Glow; }

    void InitDevice();
    void ExitDevice();

private:
    void DrawRadialBlur(Vyxlib::CRenderDevice* device);

    PassConstantBuffer m_RadialBuffer;
    RadialBlurConstants m_RadialBlur;
    Vyxlib::CIncrementAllocator m_WorkAllocator;
    CColorGrading m_ColorGrading;
    EffectGlow m_Glow;
    float m_RadialDecay = 0.0f;
};

CAppActionEffect& GetAppActionEffect();
// The global object made, appended to the chain.
void InitAppActionEffectGlobal();
void InitAppPostEffect();
void ExitAppPostEffect();
// The game's post-pass shaders, from the program's embedded sources; false when one is refused.
bool RegisterAppPostEffectShaders();
bool IsNanVector(const float* v);
