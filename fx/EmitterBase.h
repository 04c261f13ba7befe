#pragma once
// The particle emitter: a fixed array of particle records that it fills when it emits, steps every
// update and draws through the library's renderer with the drawing routine of its look's kind. An
// emitter may chain a child that emits from its particles' positions.
//
// Emit, Update and AdvanceTime run in the effect controller's sync step (main thread, both frame
// workers waiting); DrawChain and Draw run on the render worker between two sync steps.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"
#include "fx/CoreBase.h"
#include "fx/EffectData.h"
#include "fx/EffectMath.h"

#include <cstddef>
#include <cstdint>

namespace Vyxlib {
class CTextureBase;
}

namespace Fx {

class fxEmitterBase;
class fxModelBase;
class fxShaderAccessorDx11;

// The set-up record of one data set: its tables and what the loader built beside them.
struct fxDataSet {
    fxSetupData tables;
    fxEmitterBase* const* emitters = nullptr; // by emitter record index; may be null
    std::int32_t emitterObjectCount = 0;
    fxModelBase* const* models = nullptr;
    std::int32_t modelCount = 0;
    Vyxlib::CTextureBase* const* textures = nullptr;
    std::int32_t textureCount = 0;
};

// A clock compared with a 16-bit frame number: truncated toward zero and clamped to 16 bits.
std::int32_t ClampClock(float clock);

class fxEmitterBase : public fxMemory {
public:
    fxEmitterBase();
    virtual ~fxEmitterBase();
    fxEmitterBase(const fxEmitterBase&) = delete;
    fxEmitterBase& operator=(const fxEmitterBase&) = delete;

    virtual void Emit(const fxStepContext& step, const Matrix44& spawn, const Matrix44& matrixB,
                      const Matrix44& effect, const Vector4& emitScale, const Vector4* velocityHint,
                      const Vector4* attach);
    virtual void Reset(const fxStepContext& step, const Matrix44& spawn, const Vector4* attach);
    virtual void Update(const fxStepContext& step);
    virtual void AdvanceTime(const fxStepContext& step);
    // Render worker: one look record of the chain.
    virtual void Draw(const fxNodeDef& look);
    // Binds texture `index` of the data set to a sampler slot; nothing for an index past the textures.
    virtual void GetTexture(fxShaderAccessorDx11& accessor, std::int32_t index, std::int32_t slot);

    void SetEffectData(const fxDataSet* data) { effectData = data; }
    // Binds the record; the child is the data set's emitter object of the motion's child index.
    void SetDefinition(const fxEmitterRecord* definition);
    // The game layer binds the next emitter object itself.
    void SetChild(fxEmitterBase* next) { child = next == this ? nullptr : next; }

    // Bytes CreateParticles takes for `count` records (a 16-byte header, then the records).
    static std::size_t ParticleArrayBytes(std::int32_t count);
    // Builds the array in `buffer` (ParticleArrayBytes of the record's count) and returns the first
    // byte after it; null without a record. The caller keeps the buffer; DestroyParticles ends it.
    std::uint8_t* CreateParticles(std::uint8_t* buffer);
    void DestroyParticles();

    const fxEmitterDef* GetDefinition() const;
    const fxNodeDef* GetNodeRecord() const;
    std::int32_t GetParticleNum() const;
    std::size_t GetParticleBufferSize() const;

    bool IsActive() const;
    void Stop();
    void BeginFadeOut();
    // Render worker: this emitter and its chain of children.
    void DrawChain(const Vector4* drawColor, std::uint8_t flags);

    // Live particles in array order into `list` (room for the particle count); sorted far to near when
    // allowed and the look asks for it.
    std::int32_t CollectParticles(fxCoreBase** list, const fxNodeDef& look, bool allowSort);
    // Live before free, oldest first.
    static void SortByAge(fxCoreBase** list, std::int32_t n);
    // Corners top-left, bottom-left, top-right, bottom-right.
    static void CalcFrameUV(const fxNodeDef& look, const fxCoreBase& particle, float uv[4][2]);

    void SpawnParticle(const fxStepContext& step, fxCoreBase& particle, const Matrix44& spawn,
                       const Vector4* velocityOffset);

    std::int32_t ParticleCount() const { return particleCount; }
    fxCoreBase& Particle(std::int32_t i) { return particles[i]; }
    const fxCoreBase& Particle(std::int32_t i) const { return particles[i]; }
    fxEmitterBase* Child() const { return child; }
    const fxEmitterRecord* Record() const { return record; }
    const fxDataSet* EffectData() const { return effectData; }

    const fxEmitterRecord* record = nullptr;
    fxEmitterBase* child = nullptr;
    fxCoreBase* particles = nullptr;
    std::int32_t particleCount = 0;
    Matrix44 drawMatrix = kIdentityMatrix;
    std::uint8_t hasFreeSlot = 1;
    std::uint8_t isChild = 0;
    Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
    Matrix44 emitMatrixB = kIdentityMatrix;
    Matrix44 effectMatrix = kIdentityMatrix;
    Vector4 emitPoint{0.0f, 0.0f, 0.0f, 1.0f};
    float clock = 0.0f;
    std::uint8_t drawFlags = 0;
    float intervalClock = 0.0f;
    const fxDataSet* effectData = nullptr;
    Vector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    const Vector4* origin = nullptr;
    std::uint8_t fillDone = 0;

private:
    void SpawnBatch(const fxStepContext& step, const Matrix44& spawn, const Vector4* velocityHint);
    void HandOverChildren(const fxStepContext& step);
};

} // namespace Fx
