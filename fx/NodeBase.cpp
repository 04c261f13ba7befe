/*
 * Runs one effect: a set of placements, each heading a chain of emitters that the node owns.
 * Create builds the chains over a particle buffer supplied by the caller, Start begins the run,
 * Update steps the emitters and feeds them matrices made from the owner's, and SetColor draws
 * them. The clock in time ties these together: below zero, Update and SetColor do nothing, and
 * Stop sets it to -1, the value from which Start will run again.
 */
#include "fx/NodeBase.h"

#include "fx/EmitterBase.h"

namespace Fx {
namespace {

// Limits the walk along child links, so a chain that loops still ends. ParticleBytes and Create
// must use the same limit, or the measured size would not match what is handed out.
constexpr std::int32_t kMaxChain = 5;

constexpr std::uint8_t kFollowOwnerFrame = 1u << 0;
constexpr std::uint8_t kFollowOwner = 1u << 1;
constexpr std::uint8_t kIgnoreOwnerRotation = 1u << 2;

Matrix44 TranslationOnly(const Matrix44& m) {
    Matrix44 t = kIdentityMatrix;
    t.m[3][0] = m.m[3][0];
    t.m[3][1] = m.m[3][1];
    t.m[3][2] = m.m[3][2];
    return t;
}

Matrix44 WithoutTranslation(Matrix44 m) {
    m.m[3][0] = 0.0f;
    m.m[3][1] = 0.0f;
    m.m[3][2] = 0.0f;
    return m;
}

Matrix44 Mul(const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    MatrixMultiply(&r, a, b);
    return r;
}

} // namespace

fxNodeBase::~fxNodeBase() = default;

void fxNodeBase::Start(const fxStepContext& step, const Matrix44& matrix, const Vector4* ownerPoint) {
    if (time > -1.0f) {
        return;
    }
    startMatrix = matrix;
    // Only the pointer is kept, so the point must stay alive while the node emits.
    owner = ownerPoint;
    for (fxNodePlacement& p : placements) {
        if (p.emitter != nullptr) {
            p.emitter->Stop();
        }
    }
    time = 0.0f;
    Update(step, matrix, true);
}

void fxNodeBase::StepPlacement(const fxStepContext& step, fxNodePlacement& placement, const Matrix44& matrix) {
    fxEmitterBase& emitter = *placement.emitter;
    const fxNodeEntry& e = placement.entry;
    const std::uint8_t flags = e.flags;
    const fxTransform place = MakeTransform(e.position, e.rotation, e.scale);
    const Matrix44 n = TransformMatrix(offset);
    const Matrix44 p = TransformMatrix(place);
    const Vector4 ownerScale{RowLength3(matrix, 0), RowLength3(matrix, 1), RowLength3(matrix, 2), 1.0f};
    Matrix44 o = (flags & (kFollowOwnerFrame | kFollowOwner)) != 0 ? matrix : startMatrix;
    // Bit 0 hands the owner's matrix to drawing and leaves no rotation or scale for b below, so
    // neither is applied twice. With neither bit 0 nor bit 2, drawMatrix is the identity and the
    // owner's matrix goes into spawn instead.
    if ((flags & kFollowOwnerFrame) != 0) {
        emitter.drawMatrix = o;
        o = TranslationOnly(o);
    } else if ((flags & kIgnoreOwnerRotation) == 0) {
        emitter.drawMatrix = kIdentityMatrix;
    } else {
        o = TranslationOnly(o);
        // Bit 2 without bit 0 keeps the placement's own rotation but only the owner's position;
        // spawn is then the identity because drawMatrix already carries the placement.
        Matrix44 own = ScaleRotationMatrix(place);
        const Matrix44 pn = Mul(p, n);
        own.m[3][0] = pn.m[3][0];
        own.m[3][1] = pn.m[3][1];
        own.m[3][2] = pn.m[3][2];
        emitter.drawMatrix = Mul(own, o);
    }
    // Tested only now, so that an inactive emitter still gets a current drawMatrix.
    if (!emitter.IsActive()) {
        return;
    }
    Matrix44 b = Mul(ScaleRotationMatrix(offset), WithoutTranslation(o));
    if ((flags & kIgnoreOwnerRotation) != 0) {
        b = ScaleMatrix({RowLength3(b, 0), RowLength3(b, 1), RowLength3(b, 2), 1.0f});
    }
    Matrix44 spawn;
    if ((flags & kFollowOwnerFrame) != 0) {
        spawn = Mul(p, n);
    } else if ((flags & kIgnoreOwnerRotation) == 0) {
        spawn = Mul(Mul(p, n), o);
    } else {
        spawn = kIdentityMatrix;
    }
    const Matrix44 effect = (flags & kIgnoreOwnerRotation) == 0 ? Mul(ScaleRotationMatrix(place), b)
                                                                : Mul(ScaleMatrix(place.scale), b);
    // The owner's part is measured from the current matrix even when the rest uses startMatrix.
    // Scales of 2, 0.5 and 3 along an axis give 3.
    const Vector4 emitScale{e.scale.x * offset.scale.x * ownerScale.x, e.scale.y * offset.scale.y * ownerScale.y,
                            e.scale.z * offset.scale.z * ownerScale.z, 1.0f};
    emitter.Emit(step, spawn, b, effect, emitScale, nullptr, owner);
}

void fxNodeBase::Update(const fxStepContext& step, const Matrix44& matrix, bool emit) {
    if (time < 0.0f) {
        return;
    }
    for (fxNodePlacement& p : placements) {
        // The clock moves only after the loop, so all placements see one time. Start frame 10 with
        // a step of 1 is first reached in the eleventh Update, counting the one in Start.
        if (p.emitter == nullptr || static_cast<float>(p.entry.startFrame) > time) {
            continue;
        }
        p.emitter->Update(step);
        if (emit) {
            StepPlacement(step, p, matrix);
        }
        p.emitter->AdvanceTime(step);
    }
    time += step.frameStep;
}

void fxNodeBase::SetColor(const Vector4* drawColor) {
    if (time < 0.0f) {
        return;
    }
    const Vector4 given = drawColor != nullptr ? *drawColor : Vector4{1.0f, 1.0f, 1.0f, 1.0f};
    for (fxNodePlacement& p : placements) {
        if (p.emitter == nullptr) {
            continue;
        }
        const Vector4 c{p.entry.color.x * given.x, p.entry.color.y * given.y, p.entry.color.z * given.z, given.w};
        p.emitter->DrawChain(&c, p.entry.flags);
    }
}

void fxNodeBase::Stop() {
    for (fxNodePlacement& p : placements) {
        if (p.emitter != nullptr) {
            p.emitter->Stop();
        }
    }
    time = -1.0f;
}

std::size_t fxNodeBase::ParticleBytes(const fxDataSet& data, std::int32_t effectIndex) {
    const fxSetupData& t = data.tables;
    if (effectIndex < 0 || effectIndex >= t.effectCount) {
        return 0;
    }
    std::size_t bytes = 0;
    const fxEffectDef& def = t.effects[effectIndex];
    for (std::int32_t i = 0; i < def.placementCount; ++i) {
        std::int32_t at = def.Placements()[i].emitterIndex;
        for (std::int32_t depth = 0; at >= 0 && depth < kMaxChain; ++depth, at = ChildIndex(t, at)) {
            // An emitter reached from two placements counts twice, as Create makes a separate one
            // for each.
            bytes += fxEmitterBase::ParticleArrayBytes(t.emitters[at].particleCount);
        }
    }
    return bytes;
}

std::unique_ptr<fxNodeBase> fxNodeBase::Create(const fxDataSet& data, std::int32_t effectIndex,
                                               std::uint8_t* particleBuffer, std::size_t bufferSize,
                                               std::size_t* cursor) {
    const fxSetupData& t = data.tables;
    // The cursor is checked against the size before the subtraction, which is unsigned and would
    // wrap. With 1000 bytes and the cursor at 900, an effect of 200 is refused and the cursor
    // stays put.
    if (effectIndex < 0 || effectIndex >= t.effectCount || cursor == nullptr ||
        *cursor > bufferSize || ParticleBytes(data, effectIndex) > bufferSize - *cursor) {
        return nullptr;
    }
    auto node = std::make_unique<fxNodeBase>();
    const fxEffectDef& def = t.effects[effectIndex];
    node->effectId = def.id;
    node->offset = MakeTransform(def.position, def.rotation, def.scale);
    node->word = def.word2e;
    node->placements.resize(static_cast<std::size_t>(def.placementCount));
    for (std::int32_t i = 0; i < def.placementCount; ++i) {
        fxNodePlacement& place = node->placements[static_cast<std::size_t>(i)];
        place.entry = def.Placements()[i];
        fxEmitterBase* previous = nullptr;
        std::int32_t at = place.entry.emitterIndex;
        for (std::int32_t depth = 0; at >= 0 && depth < kMaxChain; ++depth, at = ChildIndex(t, at)) {
            // Held by pointer, so the addresses in the placements and child links stay valid as
            // the vector grows.
            node->m_ownedEmitters.push_back(std::make_unique<fxEmitterBase>());
            fxEmitterBase* emitter = node->m_ownedEmitters.back().get();
            emitter->SetEffectData(&data);
            emitter->SetDefinition(&t.emitters[at]);
            emitter->SetChild(nullptr);
            std::uint8_t* end = emitter->CreateParticles(particleBuffer + *cursor);
            *cursor = static_cast<std::size_t>(end - particleBuffer);
            if (previous == nullptr) {
                place.emitter = emitter;
            } else {
                previous->SetChild(emitter);
            }
            previous = emitter;
        }
    }
    return node;
}

} // namespace Fx
