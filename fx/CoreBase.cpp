/*
 * Steps one effect particle: it ages, moves, scales and turns, picks its texture cell and signals
 * when children are due. Update drives the step and advances life first, because the curves are
 * read at that value, where 1 is the end of a life. StepMotion follows, then scale, rotation and
 * cell, and StepChildren comes late so that it passes on the new velocity. Children are not
 * created here: childEvent and childVelocity only carry the request. A particle in state kFree is
 * skipped until its state changes.
 */
#include "fx/CoreBase.h"

#include <cmath>
#include <cstdlib>

namespace Fx {
namespace {

constexpr float kGravityScale = 0.0016333333f;

// NaN fails both comparisons and comes back as NaN.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

} // namespace

void* fxMemory::Alloc(std::size_t size) { return std::malloc(size); }

void fxMemory::Free(void* block) { std::free(block); }

fxCoreBase::fxCoreBase() { Reset(); }

void fxCoreBase::OnSpawn(const fxEmitterDef&, const fxNodeDef&) {}

void fxCoreBase::OnUpdate(const fxEmitterDef&, const fxNodeDef&, std::int32_t) {}

// Rotation holds angles about x, y and z, not a quaternion, so these values mean no turn.
void fxCoreBase::Reset() {
    position = {0.0f, 0.0f, 0.0f, 1.0f};
    rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    velocity = {0.0f, 0.0f, 0.0f, 1.0f};
    angularVelocity = {0.0f, 0.0f, 0.0f, 1.0f};
    scale = {1.0f, 1.0f, 1.0f, 1.0f};
    baseScale = {1.0f, 1.0f, 1.0f, 1.0f};
    state = fxParticleState::kFree;
    childEvent = fxChildEvent::kNone;
    life = 0.0f;
    lifeStep = 0.0f;
}

// Position, velocity and life keep their last values, which lets Update still derive a child
// velocity after freeing the particle.
void fxCoreBase::Kill() {
    state = fxParticleState::kFree;
    childEvent = fxChildEvent::kNone;
    frameCounter = 0.0f;
}

void fxCoreBase::Free() { Kill(); }

// Takes a snapshot of the velocity: a factor of 0.5 turns (2, 4, 0) into (1, 2, 0), and later
// motion does not change it.
void fxCoreBase::SetChildVelocity(const fxEmitterDef& motion) {
    childVelocity = {velocity.x * motion.childVelocity, velocity.y * motion.childVelocity,
                     velocity.z * motion.childVelocity, 1.0f};
}

// The orbit is added only to the returned point. Position itself stays as it was, so the offset
// does not build up from step to step.
Vector4 fxCoreBase::OrbitPosition(const fxEmitterDef& motion, const Matrix44& m) const {
    const Vector4 local{orbitOffset.x + orbitAmplitude.x * EvalCurve(motion.orbit[0], life),
                        orbitOffset.y + orbitAmplitude.y * EvalCurve(motion.orbit[1], life),
                        orbitOffset.z + orbitAmplitude.z * EvalCurve(motion.orbit[2], life), 1.0f};
    Matrix44 rm;
    MatrixMultiply(&rm, Rotation(), m);
    const Vector4 turned = TransformPoint(local, rm);
    return {position.x + turned.x, position.y + turned.y, position.z + turned.z, 1.0f};
}

Vector4 fxCoreBase::Color(const fxNodeDef& look) const {
    Vector4 c{Clamp01(EvalCurve(look.red, life)), Clamp01(EvalCurve(look.green, life)),
              Clamp01(EvalCurve(look.blue, life)), Clamp01(EvalCurve(look.alpha, life))};
    // The factor is applied after the clamp: a curve value of 1.4 with factor 0.5 gives 0.5, not
    // 0.7. Alpha is left out.
    if (look.randomColor != 0) {
        c.x *= colorFactor.x;
        c.y *= colorFactor.y;
        c.z *= colorFactor.z;
    }
    return c;
}

float fxCoreBase::AlphaFactor(const fxNodeDef& look) const { return Clamp01(EvalCurve(look.alphaFactor, life)); }

// Mode 2 pins the particle to the origin, or to zero without one. Mode 1 keeps its velocity
// unchanged. Other modes apply gravity, acceleration, drag and turbulence in that order, before
// the position moves.
void fxCoreBase::StepMotion(const fxStepContext& step, const fxEmitterDef& motion, const Vector4* origin) {
    const float fs = step.frameStep;
    if (motion.motionMode == 2) {
        position = origin != nullptr ? Vector4{origin->x, origin->y, origin->z, 1.0f} : Vector4{0, 0, 0, 1};
        velocity = {0.0f, 0.0f, 0.0f, 1.0f};
    } else if (motion.motionMode != 1) {
        velocity.y -= spawnScale.y * motion.gravity * kGravityScale * fs;
        const float a = Lerp(motion.accelMin, motion.accelMax, EvalCurve(motion.accelCurve, life));
        const float speed = Length3(velocity);
        // Acceleration acts along the current heading: (3, 4, 0) with a = 1 and a step of 1
        // becomes (3.6, 4.8, 0). A particle at rest has no heading, and the test avoids dividing
        // by zero.
        if (a != 0.0f && speed != 0.0f) {
            velocity.x += velocity.x / speed * a * fs;
            velocity.y += velocity.y / speed * a * fs;
            velocity.z += velocity.z / speed * a * fs;
        }
        // The power makes drag independent of the step length: 0.9 over a step of 2 keeps 0.81,
        // the same as two steps of 1.
        const float keep = std::pow(EvalCurve(motion.dragCurve, life) * drag, fs);
        velocity.x *= keep;
        velocity.y *= keep;
        velocity.z *= keep;
        if (turbulence != 0.0f && step.random != nullptr) {
            // Subtracting 0.5 and doubling centres the random value on zero: 0.75 with curve 1 and
            // turbulence 0.5 gives a quarter of pi. One draw serves both axes.
            const float angle = WrapOnce(EvalCurve(motion.turbulenceCurve, life) *
                                         (UnitRandom(*step.random) - 0.5f) * 2.0f * turbulence * kPi);
            Matrix44 turn;
            MatrixMultiply(&turn, RotationMatrix({angle, 0.0f, 0.0f, 1.0f}), RotationMatrix({0.0f, angle, 0.0f, 1.0f}));
            const Vector4 v = TransformDirection(velocity, turn);
            velocity = {v.x, v.y, v.z, velocity.w};
        }
    }
    position.x += velocity.x * fs;
    position.y += velocity.y * fs;
    position.z += velocity.z * fs;
}

void fxCoreBase::StepChildren(const fxStepContext& step, const fxEmitterDef& motion) {
    // Mode 2 raises its child event in Update, when the particle drops below y = 0.
    if (motion.lifeMode == 2 || motion.childIndex < 0) {
        return;
    }
    const float s = motion.childStart;
    const float e = motion.childEnd;
    if (life > s) {
        ++childCounter;
    }
    // Once the event reads kEmitted, no new one is raised here until it is reset, as Kill does.
    if (childEvent == fxChildEvent::kEmitted) {
        return;
    }
    bool trigger = false;
    // With start 0.2 and end 0.6 children are asked for on each step strictly between them. An end
    // not above the start asks from the start onwards, until kEmitted stops it.
    if (s < 1.0f && s < e) {
        if (life > s && life < e) {
            childEvent = fxChildEvent::kEmitNow;
            SetChildVelocity(motion);
        } else {
            childEvent = fxChildEvent::kNone;
        }
    } else if (s < 1.0f) {
        trigger = life > s;
    } else {
        // A start of 1 or more means the end of life. It looks one step ahead, since in mode 0 the
        // next Update would free the particle before reaching this point: life 0.95 with a step of
        // 0.1 triggers now.
        trigger = life + lifeStep * step.frameStep >= 1.0f;
    }
    if (trigger) {
        childCounter = 0;
        childEvent = fxChildEvent::kEmitOnce;
        SetChildVelocity(motion);
    }
}

void fxCoreBase::Update(const fxStepContext& step, const fxEmitterDef& motion, const fxNodeDef& look,
                        std::int32_t clock, const Vector4* origin) {
    if (state == fxParticleState::kFree) {
        return;
    }
    const float fs = step.frameStep;
    frameCounter += fs;
    life += lifeStep * fs;
    // Mode 0 ends at life 1, modes 1 and 2 wrap (1.25 becomes 0.25), and mode 3 runs its second
    // half at a fifth of the speed. The kSlowed state makes sure that lifeStep is cut only once.
    switch (motion.lifeMode) {
    case 0:
        if (life >= 1.0f) {
            Free();
            return;
        }
        break;
    case 1:
    case 2:
        if (life >= 1.0f) {
            life -= std::floor(life);
        }
        break;
    case 3:
        if (state != fxParticleState::kSlowed) {
            if (life > 0.5f) {
                state = fxParticleState::kSlowed;
                lifeStep *= 0.2f;
            }
        } else if (life >= 1.0f) {
            Free();
            return;
        }
        break;
    default:
        break;
    }
    // Tests the position left by the previous step. Free clears childEvent, so the request must be
    // set after it, and the freed particle then still carries kEmitNow.
    if (motion.lifeMode == 2 && position.y < 0.0f) {
        Free();
        if (motion.childIndex >= 0) {
            SetChildVelocity(motion);
            childEvent = fxChildEvent::kEmitNow;
        }
        return;
    }
    StepMotion(step, motion, origin);
    scale = {baseScale.x * EvalCurve(motion.scaleCurve[0], life), baseScale.y * EvalCurve(motion.scaleCurve[1], life),
             baseScale.z * EvalCurve(motion.scaleCurve[2], life), 1.0f};
    float* angles[] = {&rotation.x, &rotation.y, &rotation.z};
    const float speeds[] = {angularVelocity.x, angularVelocity.y, angularVelocity.z};
    const float from[] = {motion.angularMin.x, motion.angularMin.y, motion.angularMin.z};
    const float to[] = {motion.angularMax.x, motion.angularMax.y, motion.angularMax.z};
    for (int i = 0; i < 3; ++i) {
        const float curve = EvalCurve(motion.rotationCurve[i], life);
        // Mode 0 adds up speed over time. Otherwise the curve sets the angle outright and
        // angularVelocity is a fixed offset: 0 to 2 at curve 0.5 with offset 0.1 gives 1.1.
        if (motion.rotationMode == 0) {
            *angles[i] += speeds[i] * curve * fs;
        } else {
            *angles[i] = Lerp(from[i], to[i], curve) + speeds[i];
        }
        *angles[i] = WrapOnce(*angles[i]);
    }
    if (look.kind == 5 || (look.next >= 0 && look.orientation == 4)) {
        // Below a speed of about 0.001 the last direction is kept, as normalising a near-zero
        // vector gives no usable heading.
        if (Dot3(velocity, velocity) > 1.0000001e-6f) {
            const Vector4 d = Normalize3(velocity);
            direction = {d.x, d.y, d.z, direction.w};
        }
    }
    const std::int32_t frameCount = CountOf(look.cellU);
    // Mode 2 spreads the cells over the life: 8 cells at life 0.5 give cell 4. Mode 3 goes by
    // frameCounter instead and wraps from the last cell to 0.
    if (look.frameMode == 2) {
        frame = static_cast<std::int16_t>(TruncToInt32(look.cellU * life));
    } else if (look.frameMode == 3) {
        const std::int32_t interval = CountOf(look.cellV);
        if (static_cast<std::int64_t>(frameCounter) % interval == 0) {
            frame = static_cast<std::int16_t>((frame + 1) % frameCount);
        }
    }
    StepChildren(step, motion);
    OnUpdate(motion, look, clock);
}

} // namespace Fx
