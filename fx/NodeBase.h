#pragma once
// One running effect: the copy of an effect record with its own emitter placements, each holding the
// head of an emitter chain. The node keeps the effect's time, hands each placement's emitter its
// matrices every frame and decides when each placement begins.
//
// Start, Update and Stop run in the effect controller's sync step (main thread, the frame workers
// waiting); SetColor draws on the render worker between sync steps.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"
#include "fx/EffectData.h"
#include "fx/EffectMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Fx {

class fxEmitterBase;
struct fxDataSet;

struct fxNodePlacement {
    fxNodeEntry entry;
    fxEmitterBase* emitter = nullptr; // head of the chain
};

class fxNodeBase {
public:
    fxNodeBase() = default;
    ~fxNodeBase();
    fxNodeBase(const fxNodeBase&) = delete;
    fxNodeBase& operator=(const fxNodeBase&) = delete;

    // Only while stopped: keeps the matrix and the owner's attach point, stops every emitter and runs
    // one update with emission on.
    void Start(const fxStepContext& step, const Matrix44& matrix, const Vector4* owner);
    void Update(const fxStepContext& step, const Matrix44& matrix, bool emit);
    // Render worker: draws every placement with (its colour, 1) times `drawColor` (1 when null).
    void SetColor(const Vector4* drawColor);
    void Stop();
    bool IsRunning() const { return time >= 0.0f; }

    // A node of effect `effectIndex` with its own emitters (chains of at most five), their particle
    // arrays carved from `particleBuffer` at `cursor` (the cursor advances past them). Null when the
    // index is out of range or the buffer is too small. The node ends stopped.
    static std::unique_ptr<fxNodeBase> Create(const fxDataSet& data, std::int32_t effectIndex,
                                              std::uint8_t* particleBuffer, std::size_t bufferSize,
                                              std::size_t* cursor);
    // The particle bytes Create carves for that effect.
    static std::size_t ParticleBytes(const fxDataSet& data, std::int32_t effectIndex);

    std::int32_t PlacementCount() const { return static_cast<std::int32_t>(placements.size()); }
    fxNodePlacement& Placement(std::int32_t i) { return placements[static_cast<std::size_t>(i)]; }

    std::uint32_t effectId = 0;
    fxTransform offset;
    float time = -1.0f;
    std::uint16_t word = 0;
    const Vector4* owner = nullptr;
    std::vector<fxNodePlacement> placements;
    Matrix44 startMatrix = kIdentityMatrix;

private:
    void StepPlacement(const fxStepContext& step, fxNodePlacement& placement, const Matrix44& matrix);

    std::vector<std::unique_ptr<fxEmitterBase>> m_ownedEmitters;
};

} // namespace Fx
