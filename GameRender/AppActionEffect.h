#pragma once
// The game's step of the post-effect chain, appended after FXAA: colour grading, then the radial blur
// that attacks start, and the parameters of the effect glow. One global object for the whole run.
//
// The update worker starts, aims and decays the blur and picks the grading table; the render worker
// draws from copies that SyncAppActionEffect takes in the sync walk while both workers wait.

#include "GameRender/ColorGrading.h"
#include "GameRender/EffectGlow.h"
#include "GameRender/PostPass.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/System/IncrementAllocator.h"

#include <cstddef>
#include <cstdint>

struct Vector4;

namespace Vyxlib {
class CCamera;
class CRenderDevice;
class CTextureBase;
} // namespace Vyxlib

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

    // Update side.
    void StartRadialBlur(float strength, float frames);
    // The sync walk's step (the common back task), with the scaled frame factor.
    void UpdateRadialBlur(float frameFactor);
    void SetRadialCenter(float x, float y);
    // The point as the action stage's current camera sees it; nothing outside the action stage.
    void SetRadialCenterFromWorld(const Vector4& point);
    void Reset();
    // Main thread, in the sync walk: the render worker's copies of the blur and the grading.
    void Sync();
    // The table pack: the resident texture resource of the grading tables once it is built and holds a
    // texture, else none. Called once by the static-data loader.
    void SetGradingPack();

    const RadialBlurConstants& GetRadialBlur() const { return m_RadialBlur; }
    const RadialBlurConstants& GetDrawRadialBlur() const { return m_DrawRadialBlur; }
    float GetRadialDecay() const { return m_RadialDecay; }
    CColorGrading& GetColorGrading() { return m_ColorGrading; }
    EffectGlow& GetEffectGlow() { return m_Glow; }

    void InitDevice();
    void ExitDevice();

private:
    void DrawRadialBlur(Vyxlib::CRenderDevice* device);

    PassConstantBuffer m_RadialBuffer;
    RadialBlurConstants m_RadialBlur;
    RadialBlurConstants m_DrawRadialBlur;
    Vyxlib::CIncrementAllocator m_WorkAllocator;
    CColorGrading m_ColorGrading;
    EffectGlow m_Glow;
    float m_RadialDecay = 0.0f;
};

// RDAL's block: (centre, texel) in the first vector, (strength, enabled) in the second.
static_assert(offsetof(CAppActionEffect::RadialBlurConstants, m_InvWidth) == 8);
static_assert(offsetof(CAppActionEffect::RadialBlurConstants, m_Strength) == 16);
static_assert(offsetof(CAppActionEffect::RadialBlurConstants, m_Enabled) == 20);

CAppActionEffect& GetAppActionEffect();
// CAppActionEffect::Sync of the global object; the pre-frame step calls it after the sync walk.
void SyncAppActionEffect();
// The action stage's current camera, or null outside the action stage. The stage installs the lookup
// while it runs and removes it (null) when it ends.
using ActionCameraLookup = const Vyxlib::CCamera* (*)();
void SetActionCameraLookup(ActionCameraLookup lookup);
// The global object made, appended to the chain.
void InitAppActionEffectGlobal();
void InitAppPostEffect();
void ExitAppPostEffect();
// The game's post-pass shaders, from the program's embedded sources; false when one is refused.
bool RegisterAppPostEffectShaders();
// An effect drawn in the effect pass asks for the glow; the pass is running.
extern std::uint8_t EffectGlowRequest;
extern std::uint8_t EffectPassActive;
// Bracket the action scene's effect pass: its effects draw into the glare mask, marking stencil, and
// the glow (when asked for) is added onto the restored target at the end.
void BeginAppEffectPass(Vyxlib::CRenderDevice* device);
void EndAppEffectPass(Vyxlib::CRenderDevice* device);
bool IsNanVector(const float* v);
