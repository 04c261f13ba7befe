#pragma once
// One particle of the effect library: a record of an emitter's fixed array, free or alive. The
// emitter spawns it (EmitterBase.cpp); this file owns its per-frame step and the colour and position
// helpers the particle kinds draw with.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"
#include "fx/EffectData.h"
#include "fx/EffectMath.h"

#include <cstddef>
#include <cstdint>

namespace Fx {

// The allocation mixin of the library's classes: malloc and free.
class fxMemory {
public:
    static void* Alloc(std::size_t size);
    static void Free(void* block);
    static void* operator new(std::size_t size) { return Alloc(size); }
    static void operator delete(void* block) { Free(block); }
    static void* operator new(std::size_t, void* at) { return at; }
    static void operator delete(void*, void*) {}
};

enum class fxParticleState : std::uint8_t { kFree = 0, kAlive = 2, kSlowed = 3 };
enum class fxChildEvent : std::uint8_t { kNone = 0, kEmitNow = 1, kEmitOnce = 2, kEmitted = 3 };

class fxCoreBase : public fxMemory {
public:
    fxCoreBase();
    virtual ~fxCoreBase() = default;
    // Hooks at the end of a spawn and of a live particle's update; empty here.
    virtual void OnSpawn(const fxEmitterDef& motion, const fxNodeDef& look);
    virtual void OnUpdate(const fxEmitterDef& motion, const fxNodeDef& look, std::int32_t frame);

    // One frame step; nothing for a free record. `origin` is the emitter's attach point or null.
    void Update(const fxStepContext& step, const fxEmitterDef& motion, const fxNodeDef& look, std::int32_t clock,
                const Vector4* origin);
    // Back to the constructed state (emitter stop).
    void Reset();
    // Free now (the game layer's immediate kill).
    void Kill();

    bool IsAlive() const { return state != fxParticleState::kFree; }
    // position + (orbit offset + amplitude x orbit curves) x R x m.
    Vector4 OrbitPosition(const fxEmitterDef& motion, const Matrix44& m) const;
    Matrix44 Rotation() const { return RotationMatrix(rotation); }
    // Curve colour clamped to 0..1, times the colour factor when the look asks for it.
    Vector4 Color(const fxNodeDef& look) const;
    float AlphaFactor(const fxNodeDef& look) const;

    fxParticleState state = fxParticleState::kFree;
    fxChildEvent childEvent = fxChildEvent::kNone;
    std::int16_t frame = 0;
    Vector4 childVelocity{};
    float random = 0.0f;
    float life = 0.0f;
    float lifeStep = 0.0f;
    float drag = 0.0f;
    Vector4 position{};
    Vector4 rotation{};
    Vector4 scale{};
    Vector4 velocity{};
    Vector4 angularVelocity{}; // rotation offset in rotation modes other than 0; spawn velocity for kind 5
    Vector4 baseScale{};
    float turbulence = 0.0f;
    Vector4 colorFactor{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 direction{};
    Matrix44 emitterMatrix = kIdentityMatrix;
    float sortKey = 0.0f; // draw side only
    std::uint32_t sortFlag = 0;
    float frameCounter = 0.0f;
    std::int32_t childCounter = 0;
    Vector4 orbitOffset{};
    Vector4 orbitAmplitude{};
    Vector4 spawnScale{1.0f, 1.0f, 1.0f, 1.0f};

private:
    void Free();
    void SetChildVelocity(const fxEmitterDef& motion);
    void StepMotion(const fxStepContext& step, const fxEmitterDef& motion, const Vector4* origin);
    void StepChildren(const fxStepContext& step, const fxEmitterDef& motion);
};

// Lerp of (a, b) by c.
inline float Lerp(float a, float b, float c) { return a + (b - a) * c; }

} // namespace Fx
