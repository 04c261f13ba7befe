/*
 * Runs the life of an emitter: binding its record, building particles in a caller's buffer,
 * spawning, stepping and fading out. Emit stores the matrices and decides from the two clocks
 * whether to spawn; Update then steps the particles, lets them trigger the child emitter and
 * updates that child in turn. The child's clocks advance inside the parent's Update, while the
 * first emitter of a chain depends on its caller for AdvanceTime. SetEffectData has to come before
 * SetDefinition, and SetDefinition before CreateParticles, since each reads what the one before it
 * stored.
 */
#include "fx/EmitterBase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace Fx {
namespace {

// Space ahead of the first record; CreateParticles stores the count in its first 8 bytes.
constexpr std::size_t kArrayHeader = 16;

Vector4 RowOf(const Matrix44& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]}; }

} // namespace

std::int32_t ClampClock(float value) {
    // Written as a negated test so that NaN also lands here and never reaches the cast.
    if (!(value > -32768.0f)) {
        return -32768;
    }
    if (value >= 32767.0f) {
        return 32767;
    }
    return static_cast<std::int32_t>(value);
}

fxEmitterBase::fxEmitterBase() = default;

fxEmitterBase::~fxEmitterBase() { DestroyParticles(); }

// Drops the old child first, so without a data set the emitter ends up with none. The record has
// to be an element of the data set's emitter table, because its index comes from pointer
// subtraction.
void fxEmitterBase::SetDefinition(const fxEmitterRecord* definition) {
    record = definition;
    child = nullptr;
    isChild = 0;
    if (record == nullptr || effectData == nullptr) {
        return;
    }
    const fxSetupData& tables = effectData->tables;
    const auto index = static_cast<std::int32_t>(record - tables.emitters);
    const std::int32_t childIndex = ChildIndex(tables, index);
    if (childIndex >= 0 && effectData->emitters != nullptr && childIndex < effectData->emitterObjectCount) {
        SetChild(effectData->emitters[childIndex]);
    }
}

std::size_t fxEmitterBase::ParticleArrayBytes(std::int32_t count) {
    return kArrayHeader + static_cast<std::size_t>(std::max(count, 0)) * sizeof(fxCoreBase);
}

// The buffer has to be aligned for the records and outlive them. The returned end lets a caller
// place the next emitter's array right behind this one.
std::uint8_t* fxEmitterBase::CreateParticles(std::uint8_t* buffer) {
    if (record == nullptr) {
        return nullptr;
    }
    // Ends the old records before the header is written, since the same buffer may be passed
    // again.
    DestroyParticles();
    const std::int32_t count = std::max<std::int32_t>(record->particleCount, 0);
    auto* header = reinterpret_cast<std::int64_t*>(buffer);
    header[0] = count;
    auto* first = reinterpret_cast<fxCoreBase*>(buffer + kArrayHeader);
    for (std::int32_t i = 0; i < count; ++i) {
        new (first + i) fxCoreBase();
    }
    particles = first;
    particleCount = count;
    return buffer + ParticleArrayBytes(count);
}

// Runs destructors only and frees no memory. With the count at 0 afterwards a second call does
// nothing, so the emitter's destructor can follow an explicit call.
void fxEmitterBase::DestroyParticles() {
    for (std::int32_t i = 0; i < particleCount; ++i) {
        particles[i].~fxCoreBase();
    }
    particles = nullptr;
    particleCount = 0;
}

const fxEmitterDef* fxEmitterBase::GetDefinition() const {
    return record != nullptr && effectData != nullptr ? GetMotion(effectData->tables, *record) : nullptr;
}

const fxNodeDef* fxEmitterBase::GetNodeRecord() const {
    return record != nullptr && effectData != nullptr ? GetLook(effectData->tables, *record) : nullptr;
}

// The count asked for by the record, which is known before any array exists; particleCount is the
// count actually built.
std::int32_t fxEmitterBase::GetParticleNum() const { return record != nullptr ? record->particleCount : 0; }

// Leaves out the 16-byte header, so it is too small as a buffer size for CreateParticles;
// ParticleArrayBytes includes it.
std::size_t fxEmitterBase::GetParticleBufferSize() const {
    return static_cast<std::size_t>(std::max(GetParticleNum(), 0)) * sizeof(fxCoreBase);
}

// Fills one record from the motion and look data. The draws form one sequence from the step's
// generator, so adding, removing or moving one changes the values that follow. The caller picks
// the record; whether it is still alive is not checked here.
void fxEmitterBase::SpawnParticle(const fxStepContext& step, fxCoreBase& p, const Matrix44& spawn,
                                  const Vector4* velocityOffset) {
    const fxEmitterDef* motion = GetDefinition();
    const fxNodeDef* look = GetNodeRecord();
    if (motion == nullptr || look == nullptr || step.random == nullptr) {
        return;
    }
    CFxRandom& rnd = *step.random;
    const fxEmitterDef& d = *motion;
    const fxNodeDef& n = *look;
    const fxEmitterRecord& e = *record;
    // The limit scales with the frame step: 50 percent at step 0.5 gives 25, so a roll near 70
    // leaves the record untouched. At 100 and above no roll is drawn at all.
    if (d.spawnPercent < 100) {
        const float u = UnitRandom(rnd);
        if (static_cast<float>(static_cast<std::int32_t>(u * 100.0f)) >
            static_cast<float>(d.spawnPercent) * step.frameStep) {
            return;
        }
    }
    p.state = fxParticleState::kAlive;
    p.frameCounter = 0.0f;
    p.childCounter = 0;
    p.random = UnitRandom(rnd);
    p.life = 0.0f;
    // A life shorter than one frame lasts one frame.
    const float frames = Lerp(d.lifeMin, d.lifeMax, UnitRandom(rnd)) * 60.0f;
    // Life runs as a fraction, so a drawn life of 2 seconds is 120 frames and a step of 1/120.
    p.lifeStep = 1.0f / (frames >= 1.0f ? frames : 1.0f);
    p.drag = Lerp(d.dragMin, d.dragMax, UnitRandom(rnd));
    p.orbitOffset = RandomVector(rnd, ToVector(d.orbitOffsetMin), ToVector(d.orbitOffsetMax));
    p.orbitAmplitude = RandomVector(rnd, ToVector(d.orbitAmplitudeMin), ToVector(d.orbitAmplitudeMax));
    if (d.rotationMode == 0) {
        p.angularVelocity = RandomVector(rnd, ToVector(d.angularMin), ToVector(d.angularMax));
        p.rotation = RandomVector(rnd, ToVector(d.rotationMin), ToVector(d.rotationMax));
    } else {
        // In the other modes the rotation range is used as the spin and the start angle is zero;
        // that takes three draws where mode 0 takes six.
        p.rotation = {0.0f, 0.0f, 0.0f, 1.0f};
        p.angularVelocity = RandomVector(rnd, ToVector(d.rotationMin), ToVector(d.rotationMax));
    }
    p.emitterMatrix = effectMatrix;
    Vector4 pos{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 vel{0.0f, 0.0f, 0.0f, 1.0f};
    // Shape 1 is a sphere: u turns around y and t is the angle from +y, given in the data as a
    // fraction of pi. A fraction of 0 points straight up and 0.5 lies level. Speed and radius
    // share the one direction, so particles move along the line through the centre.
    if (e.shape == 1) {
        const float speed = Lerp(e.velocityMin.x, e.velocityMax.x, UnitRandom(rnd));
        const float u = UnitRandom(rnd) * kTwoPi;
        const float t = Lerp(e.positionMin.y, e.positionMax.y, UnitRandom(rnd)) * kPi;
        const Vector4 dir{-std::sin(t) * std::cos(u), std::cos(t), std::sin(t) * std::sin(u), 1.0f};
        vel = {dir.x * speed, dir.y * speed, dir.z * speed, 1.0f};
        const float radius = Lerp(e.positionMin.x, e.positionMax.x, UnitRandom(rnd));
        pos = {dir.x * radius, dir.y * radius, dir.z * radius, 1.0f};
    } else if (e.shape == 2) {
        // Shape 2 is a ring in the plane y = 0. The angle that places the particle also turns its
        // velocity, so a drawn velocity of (1, 0, 0) becomes (cos u, 0, -sin u) and points outward
        // wherever it starts.
        const float u = UnitRandom(rnd) * kTwoPi;
        const Vector4 v = RandomVector(rnd, ToVector(e.velocityMin), ToVector(e.velocityMax));
        vel = {v.x * std::cos(u) + v.z * std::sin(u), v.y, -v.x * std::sin(u) + v.z * std::cos(u), 1.0f};
        const float r = Lerp(e.positionMin.x, e.positionMax.x, UnitRandom(rnd));
        pos = {r * std::cos(u), 0.0f, -r * std::sin(u), 1.0f};
    } else {
        // The box's second vector is the negated half extent; the record itself is left as loaded.
        const Vector4 half = ToVector(e.positionMin);
        vel = RandomVector(rnd, ToVector(e.velocityMin), ToVector(e.velocityMax));
        pos = RandomVector(rnd, half, {-half.x, -half.y, -half.z, 1.0f});
    }
    if (isChild != 0) {
        Vector4 turned = TransformDirection(vel, spawn);
        const float lengths[] = {RowLength3(spawn, 0), RowLength3(spawn, 1), RowLength3(spawn, 2)};
        float* parts[] = {&turned.x, &turned.y, &turned.z};
        for (int i = 0; i < 3; ++i) {
            // A uniform scale of 2 in spawn doubles the turned velocity, and dividing by the row
            // length of 2 takes it out again. A row of zero length is skipped to avoid dividing by
            // zero.
            if (lengths[i] != 0.0f) {
                *parts[i] /= lengths[i];
            }
        }
        vel = {turned.x, turned.y, turned.z, 1.0f};
    }
    // Kind 13 keeps the position in the emitter's own space; the others are moved by the spawn
    // matrix.
    if (n.kind != 13) {
        pos = TransformPoint(pos, spawn);
    }
    p.position = pos;
    const Vector4 turnedVel = TransformDirection(vel, effectMatrix);
    p.velocity = {turnedVel.x, turnedVel.y, turnedVel.z, 1.0f};
    // Added after the turn, so the offset is not rotated or scaled by the effect matrix.
    if (velocityOffset != nullptr) {
        p.velocity.x += velocityOffset->x;
        p.velocity.y += velocityOffset->y;
        p.velocity.z += velocityOffset->z;
    }
    const float uniform = Lerp(d.uniformScaleMin, d.uniformScaleMax, UnitRandom(rnd));
    const Vector4 axis = RandomVector(rnd, ToVector(d.axisScaleMin), ToVector(d.axisScaleMax));
    // The unscaled base is kept beside the current scale, which starts from the curves at life 0.
    // A uniform 2 with axis (1, 0.5, 1) gives a base of (2, 1, 2).
    p.baseScale = {uniform * axis.x, uniform * axis.y, uniform * axis.z, 1.0f};
    p.scale = {p.baseScale.x * EvalCurve(d.scaleCurve[0], 0.0f), p.baseScale.y * EvalCurve(d.scaleCurve[1], 0.0f),
               p.baseScale.z * EvalCurve(d.scaleCurve[2], 0.0f), 1.0f};
    p.turbulence = UnitRandom(rnd) * d.turbulenceMax;
    p.spawnScale = {RowLength3(spawn, 0), RowLength3(spawn, 1), RowLength3(spawn, 2), 1.0f};
    p.frame = 0;
    if (n.frameMode == 4) {
        // CountOf never returns less than 1, which keeps the modulus valid. A cellU of 4 gives
        // frames 0 to 3.
        const std::int32_t frames4 = CountOf(n.cellU);
        p.frame = static_cast<std::int16_t>(rnd.Next() % frames4);
    }
    // Comes after the frame mode because it overrides its result: for kind 4 the frame is an
    // object number, random when corner is -2 and corner itself otherwise.
    if (n.kind == 4 && n.objectCount != 0) {
        p.frame = n.corner == -2 ? static_cast<std::int16_t>(rnd.Next() % std::max<std::int32_t>(n.objectCount, 1))
                                 : n.corner;
    }
    // Copies the velocity with the offset already added, and replaces the spin drawn earlier.
    if (n.kind == 5) {
        p.angularVelocity = p.velocity;
    }
    // Orientation 3 is tested before the kinds, so it also decides the direction of a particle of
    // kind 8.
    if (n.orientation == 3) {
        if (p.velocity.x != 0.0f || p.velocity.y != 0.0f || p.velocity.z != 0.0f) {
            p.direction = p.velocity;
        } else {
            p.direction = TransformPoint({0.0f, 0.0f, 1.0f, 1.0f}, p.emitterMatrix);
        }
    } else if (n.kind == 8) {
        p.direction = RowOf(spawn, 3);
    } else if (n.kind == 14 && n.orientation == 4) {
        p.direction = Normalize3(p.velocity);
    } else {
        p.direction = p.position;
    }
    if (n.randomColor != 0) {
        p.colorFactor = RandomVector(rnd, ToVector(n.colorMin), ToVector(n.colorMax));
    }
    // Comes last so that the particle's own set-up finds the fields above filled in.
    p.OnSpawn(d, n);
}

// Needs a bound record, which Emit has checked. A record counts towards the batch even if the
// percent roll in SpawnParticle leaves it free, so a batch of 10 at 50 percent brings fewer
// particles to life on average.
void fxEmitterBase::SpawnBatch(const fxStepContext& step, const Matrix44& spawn, const Vector4* velocityHint) {
    // Read as signed 16 bits: 32768 and above fill every free record.
    const auto wanted = static_cast<std::int16_t>(record->perEmission);
    std::int32_t spawned = 0;
    for (std::int32_t i = 0; i < particleCount; ++i) {
        if (wanted >= 0 && spawned >= wanted) {
            break;
        }
        if (!particles[i].IsAlive()) {
            SpawnParticle(step, particles[i], spawn, velocityHint);
            ++spawned;
        }
    }
}

void fxEmitterBase::Emit(const fxStepContext& step, const Matrix44& spawn, const Matrix44& matrixB,
                         const Matrix44& effect, const Vector4& emitScale, const Vector4* velocityHint,
                         const Vector4* attach) {
    if (record == nullptr) {
        return;
    }
    if (record->endFrame >= 0 && ClampClock(clock) > record->endFrame) {
        return;
    }
    // Stored even when nothing is emitted below, because HandOverChildren and later spawns read
    // these values.
    emitPoint = RowOf(spawn, 3);
    scale = emitScale;
    emitMatrixB = matrixB;
    effectMatrix = effect;
    origin = attach;
    const std::uint16_t n = record->perEmission;
    if (n == 0) {
        return;
    }
    // 65535 means one fill of the whole array, live records included. It is not repeated until
    // Stop clears fillDone.
    if (n == 65535) {
        if (fillDone == 0) {
            for (std::int32_t i = 0; i < particleCount; ++i) {
                SpawnParticle(step, particles[i], spawn, velocityHint);
            }
            fillDone = 1;
        }
        return;
    }
    // With interval 10 and a step of 1, a clock of 0 emits, 1 to 9 wait and 10 emits again.
    const std::int32_t sinceLast = static_cast<std::int32_t>(intervalClock);
    if (record->interval != 0 && sinceLast != 0 && sinceLast < record->interval) {
        return;
    }
    SpawnBatch(step, spawn, velocityHint);
    intervalClock = 0.0f;
}

// Spawns into the first records whether or not they are alive. The identity effect matrix leaves
// the velocities as drawn.
void fxEmitterBase::Reset(const fxStepContext& step, const Matrix44& spawn, const Vector4* attach) {
    origin = attach;
    effectMatrix = kIdentityMatrix;
    if (record == nullptr) {
        return;
    }
    // 65535 reads as -1 here, so the loop does not run and the single fill stays with Emit.
    const auto wanted = static_cast<std::int16_t>(record->perEmission);
    const std::int32_t n = std::min<std::int32_t>(wanted, particleCount);
    for (std::int32_t i = 0; i < n; ++i) {
        SpawnParticle(step, particles[i], spawn, nullptr);
    }
}

// Lets one child emitter serve many particles by loading its clocks from each particle before the
// call to Emit. Runs after the particles are stepped, so the spawn matrix follows their new
// positions.
void fxEmitterBase::HandOverChildren(const fxStepContext& step) {
    const fxEmitterDef* motion = GetDefinition();
    if (child == nullptr || motion == nullptr) {
        return;
    }
    child->isChild = 1;
    for (std::int32_t i = 0; i < particleCount; ++i) {
        fxCoreBase& p = particles[i];
        if (p.childEvent != fxChildEvent::kEmitNow && p.childEvent != fxChildEvent::kEmitOnce) {
            continue;
        }
        Matrix44 spawn;
        MatrixMultiply(&spawn, emitMatrixB, p.Rotation());
        MatrixMultiply(&spawn, spawn, TranslationMatrix(p.OrbitPosition(*motion, effectMatrix)));
        child->clock = static_cast<float>(p.childCounter);
        const std::uint16_t interval = child->record != nullptr ? child->record->interval : 0;
        // The remainder puts the child at the right point of its interval: with interval 10, a
        // counter of 25 gives 5 and waits, 30 gives 0 and emits. Interval 0 is kept away from the
        // modulus.
        child->intervalClock = static_cast<float>(interval != 0 ? p.childCounter % interval : p.childCounter);
        child->Emit(step, spawn, emitMatrixB, effectMatrix, scale, &p.childVelocity, origin);
        // Either new value fails the test at the top of the loop, so an event is served once each
        // time it is set.
        p.childEvent = p.childEvent == fxChildEvent::kEmitNow ? fxChildEvent::kNone : fxChildEvent::kEmitted;
    }
}

void fxEmitterBase::Update(const fxStepContext& step) {
    const fxEmitterDef* motion = GetDefinition();
    const fxNodeDef* look = GetNodeRecord();
    if (record == nullptr || motion == nullptr || look == nullptr) {
        return;
    }
    // Taken before the particles are stepped, so a record freed in this update shows up in the
    // next one.
    hasFreeSlot = 0;
    for (std::int32_t i = 0; i < particleCount; ++i) {
        if (!particles[i].IsAlive()) {
            hasFreeSlot = 1;
            break;
        }
    }
    const std::int32_t frame = ClampClock(clock);
    for (std::int32_t i = 0; i < particleCount; ++i) {
        particles[i].Update(step, *motion, *look, frame, origin);
    }
    HandOverChildren(step);
    if (child != nullptr && child != this) {
        // Follows the hand-over, so newly spawned child particles are stepped in the same update.
        // The call goes on down the chain.
        child->Update(step);
        child->AdvanceTime(step);
    }
}

void fxEmitterBase::AdvanceTime(const fxStepContext& step) {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Compares before adding: a sum that would reach the largest float restarts the clock at 0
    // instead of going to infinity.
    clock = step.frameStep >= kMax - clock ? 0.0f : clock + step.frameStep;
    intervalClock = step.frameStep >= kMax - intervalClock ? 0.0f : intervalClock + step.frameStep;
}

// Tells whether an Emit could spawn now, from the same clocks and counts that Emit reads and the
// free slot seen by the last Update.
bool fxEmitterBase::IsActive() const {
    if (record == nullptr || hasFreeSlot == 0) {
        return false;
    }
    if (record->endFrame != -1 && ClampClock(clock) > record->endFrame) {
        return false;
    }
    if (record->perEmission == 0) {
        return false;
    }
    if (record->perEmission == 65535) {
        return fillDone == 0;
    }
    if (record->interval == 0) {
        return true;
    }
    const auto since = static_cast<std::int32_t>(intervalClock);
    return since == 0 || since >= record->interval;
}

// Returns the whole chain to its start but keeps records and arrays bound. Clearing fillDone lets
// a 65535 emitter fill again.
void fxEmitterBase::Stop() {
    if (particles == nullptr && particleCount == 0 && record == nullptr) {
        return;
    }
    for (fxEmitterBase* e = this; e != nullptr; e = e->child != e ? e->child : nullptr) {
        for (std::int32_t i = 0; i < e->particleCount; ++i) {
            e->particles[i].Reset();
        }
        e->fillDone = 0;
        e->clock = 0.0f;
        e->intervalClock = 0.0f;
    }
}

void fxEmitterBase::BeginFadeOut() {
    if (record != nullptr && record->fadeLength >= 0) {
        if (record->endFrame >= 0) {
            // DrawChain measures the fade from the end frame, so jumping there starts it at once:
            // end 120 and fade 30 are drawn up to frame 150.
            clock = static_cast<float>(record->endFrame);
        } else {
            // Without an end frame the clock itself marks the fade: DrawChain adds 10000 back to
            // get the frames since it began.
            clock = -10000.0f;
        }
    }
    // At -10000 the interval test in Emit holds back further batches of a record with a non-zero
    // interval.
    intervalClock = clock;
}


} // namespace Fx
