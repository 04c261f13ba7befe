#pragma once
// The game's binding of the effect library: the node every live effect runs, the emitter objects
// carved from the effect heap with their pass filter and texture swaps, and the process-wide draw
// state (pass number, layer mode, swap table, current matrices) the render worker sets per effect.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"
#include "fx/EmitterBase.h"
#include "fx/NodeBase.h"

#include <cstddef>
#include <cstdint>

namespace Vyxlib {
class CTexture;
class CTextureBase;
}

// A data set as the library and the game's emitters see it: the library's set-up view plus the
// file's own textures and its optional swap file.
struct fxAppDataSet {
    Fx::fxDataSet set;
    Vyxlib::CTextureBase* texture = nullptr;     // the effect file's texture array; null without one
    Vyxlib::CTextureBase* swapTexture = nullptr; // the swap file's texture array; null without one
    const std::uint32_t* swapIds = nullptr;      // model-id values by texture number - 1
    std::int32_t swapCount = 0;
    std::uint8_t registered = 0;
};

struct fxTextureSwap {
    std::int32_t texture = -1; // texture number of the effect file; -1 none
    Vyxlib::CTextureBase* array = nullptr;
    std::int32_t index = 0;
};

class fxAppEmitter : public Fx::fxEmitterBase {
public:
    static constexpr std::size_t kExtraBytes = 144;

    // Render worker: the pass filter, then the library's draw.
    void Draw(const Fx::fxNodeDef& look) override;
    // Texture number n (not an index): the swap table, then the swap file, then the file's own images.
    void GetTexture(Fx::fxShaderAccessorDx11& accessor, std::int32_t number, std::int32_t slot) override;
    void SetAppDefinition(const Fx::fxEmitterRecord* definition);
    // Builds the particle array at `block`, then the extra state unless `noExtra`; the end.
    std::uint8_t* SetupParticles(std::uint8_t* block, bool noExtra);

    const fxAppDataSet* appData = nullptr;
    std::uint8_t* extra = nullptr;
    std::uint8_t loopEnded = 0;
};

class fxAppNode : public Fx::fxNodeBase {
public:
    void Init();
    // False unless the data set holds effect `index`.
    bool SetEffect(const fxAppDataSet* data, std::int32_t index);
    // Emitter objects `emitters` (EmitterCount of them) bound to the placements; false (and every bound
    // emitter stopped) when one is left without a record.
    bool BindPlacements(fxAppEmitter* emitters, std::int32_t count);
    std::size_t GetParticleMemory() const;
    bool BindParticles(std::uint8_t* block, std::size_t size);
    // Sync walk: one node step and the life count-down.
    void Step(const Fx::fxStepContext& step, const Matrix44& matrix);
    bool IsAlive() const;
    bool AllStarted(float frameStep) const;
    void StopLooping();
    void FadeOut();
    // Render worker.
    void DrawEarly();
    void DrawLate();
    void DrawAll(const Vector4& colour);
    static bool IsEarly(const Fx::fxNodePlacement& p) { return (p.entry.drawFlags & 1u) != 0; }
    static std::int32_t GetLayer(const Fx::fxNodePlacement& p) { return (p.entry.drawFlags >> 2) & 15; }
    static bool AcceptLayer(const Fx::fxNodePlacement& p);
    // Ends the emitters' particle arrays before their block is returned.
    void Destroy();

    std::int32_t EmitterCount() const { return m_emitterCount; }
    bool NeedsExtra(const Fx::fxNodePlacement& p) const;

    const fxAppDataSet* dataSet = nullptr;
    float life = 0.0f;
    std::uint8_t isSet = 0;
    std::uint8_t ready = 0;
    Matrix44 matrix = kIdentityMatrix;
    Vector4 colour{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint8_t loop = 0;
    std::uint8_t emit = 1;

private:
    void DrawPlacements(bool early, bool all, const Vector4& colour);
    std::int32_t m_effectIndex = -1;
    fxAppEmitter* m_emitters = nullptr;
    std::int32_t m_emitterCount = 0;
};

namespace fxAppSystem {

// Render worker: -1 outside a pass, else 0, 1 or 2.
void SetPassNumber(std::int32_t pass);
std::int32_t GetPassNumber();
// Render worker: on while the game's effect capture pass is open.
void SetLayerMode(bool on);
bool GetLayerMode();
bool DrawnInLayerMode();

// Render worker, one effect at a time.
void SetEffectMatrix(const Matrix44& matrix);
void SetViewMatrix(const Matrix44& view);
void ClearTextureSwaps();
void AddTextureSwap(const fxTextureSwap& swap);
const fxTextureSwap* FindTextureSwap(std::int32_t texture);

// Placements of effect n, emitters of effect n counting chained children; 0 out of range.
std::int32_t GetPlacementNum(const Fx::fxSetupData& data, std::int32_t effect);
std::int32_t GetEmitterNum(const Fx::fxSetupData& data, std::int32_t effect);

} // namespace fxAppSystem
