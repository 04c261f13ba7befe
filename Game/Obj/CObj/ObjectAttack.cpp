/*
 * Builds attack blocks with the values object attacks share, hands them on, and plays cues and
 * effects. A caller takes a block from ObjectAttackParam, adds its damage, life and radius, then
 * passes it to CreateObjectAttack.
 */
#include "Game/Obj/CObj/ObjectAttack.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Sound/CriSound.h"

AtkHitParam ObjectAttackParam(CActCast* owner, std::int32_t team, const Vector4& pos, const Vector4& rot) {
    AtkHitParam a;
    InitAtkHitParam(&a);
    a.m_pOwner = owner;
    a.m_team = static_cast<std::uint32_t>(team);
    a.m_pos = pos;
    // Forced to 1 so the place is a point, whatever w the caller passed.
    a.m_pos.w = 1.0f;
    a.m_rot = rot;
    a.m_stunDamage = 0.0f;
    a.m_guardDamage = 99999.0f;
    a.m_decay = 0.98f;
    a.m_effectId = 0;
    a.m_seName[0] = '\0';
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    return a;
}

std::int32_t CreateObjectAttack(const AtkHitParam& param) {
    IAtkHitSink* sink = GetAtkHitSink();
    return sink != nullptr ? sink->Create(param) : -1;
}

void ObjectPlayCue(CActCast& cast, const char* cue) {
    if (cue == nullptr || cue[0] == '\0') {
        return;
    }
    const SoundId id = CriLib::CSound::GetSoundId(cue);
    // A negative id means the cue was not found, and nothing is played.
    if (id >= 0) {
        cast.PlaySe(id);
    }
}

void PlayFlatCue(const char* cue) {
    if (cue == nullptr || cue[0] == '\0') {
        return;
    }
    const SoundId id = CriLib::CSound::GetSoundId(cue);
    if (id >= 0) {
        CriLib::CSound::Play(id, 0.0f, 0.0f, 1.0f, 1, 0, 0);
    }
}

void RequestObjectEffect(EffectId effect, const Vector4& pos, const Vector4& rot, const Vector4& scale) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effect == 0 || effects == nullptr) {
        return;
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    request.id = effect;
    // Indexing from x relies on x, y and z lying next to each other in Vector4; w is not passed
    // on.
    const float* p = &pos.x;
    const float* r = &rot.x;
    const float* k = &scale.x;
    for (int i = 0; i < 3; ++i) {
        request.position[i] = p[i];
        request.rotation[i] = r[i];
        request.scale[i] = k[i];
    }
    effects->RequestEffect(request);
}
