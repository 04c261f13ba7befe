// What the AI asks of a character beside its actions: the teleport home, the marker state that hides
// it behind its marker effect, and the field line tests of its formation check.

#include "Engine/Effect/EffectCtrl.h"
#include "Engine/Touch/PolyTouch.h"
#include "Game/Obj/ActCast/CastField.h"
#include "Game/Global/GameCom.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Source_Dx11/System/ByteRead.h"

#include <cstdio>

namespace {

// The teleport effects by kind.
constexpr const char* kTeleportEffects[] = {"com_telepo00"};

} // namespace

// Largest scale of an enemy kind, from two percentages at the start of its record: base 90 and
// spread 20 give 1.1. Ids below 70 and kinds without a record use 1.
float CActCharacter::GetKindMaxScale() const {
    if (m_charaId < 70) {
        return 1.0f;
    }
    const std::uint8_t* record = CGameCom::GetEnemyKindRecord(m_charaId);
    if (record == nullptr) {
        return 1.0f;
    }
    const auto base = static_cast<float>(Vyxlib::ReadAs<std::int32_t>(record));
    const auto spread = static_cast<float>(Vyxlib::ReadAs<std::int32_t>(record + 4));
    return (base + spread) / 100.0f;
}

// Sends the character home and back to its idle action. Kind indexes kTeleportEffects, which has
// one entry, so other kinds are refused before anything changes.
bool CActCharacter::CommandTeleport(std::int32_t kind, std::int32_t variant) {
    if (kind != 0 || (variant != 0 && variant != 1)) {
        return false;
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    std::snprintf(request.name, sizeof(request.name), "%s", kTeleportEffects[kind]);
    Vector4 at;
    // Read before the move below, so the effect stays where the character vanished.
    GetHitPartPos(&at, -1);
    request.position[0] = at.x;
    request.position[1] = at.y;
    request.position[2] = at.z;
    const float scale = GetKindMaxScale();
    request.scale[0] = request.scale[1] = request.scale[2] = scale;
    (void)StartCharaEffect(request, m_actKind, m_actNo);
    Vector4 home;
    SetPos(*GetHomePos(&home));
    SetAction(0, 0);
    CommandTaunt(4);
    // Variant 1 differs from 0 only in refilling life.
    if (variant == 1) {
        SetVitality(GetMaxVitality());
    }
    return true;
}

// Raises the marker once. m_drawEffect is the state: -1 for no marker, 0 while it is up, and a
// second call returns false.
bool CActCharacter::StartMarker() {
    if (m_drawEffect != -1) {
        return false;
    }
    EffectRequest request;
    InitEffectParam(&request, 0);
    std::snprintf(request.name, sizeof(request.name), "%s", "com_hzk_marker00");
    Vector4 centre;
    GetCenterPos(&centre);
    request.position[0] = centre.x;
    request.position[1] = centre.y;
    request.position[2] = centre.z;
    request.rotation[0] = m_vRot.x;
    request.rotation[1] = m_vRot.y;
    request.rotation[2] = m_vRot.z;
    // The handle is kept because EndMarker needs it to stop the effect.
    m_markerEffect = StartCharaEffect(request, m_actKind, m_actNo);
    StopAttachEffects(-1);
    m_drawEffect = 0;
    return true;
}

// Works only after StartMarker. It restarts the attached effects by the character's present state,
// which may have changed while the marker was up.
bool CActCharacter::EndMarker() {
    if (m_drawEffect != 0) {
        return false;
    }
    StopCharaEffect(m_markerEffect, false);
    m_markerEffect = -1;
    StartAttachEffects(0);
    if (IsTransform()) {
        StartAttachEffects(2);
    }
    if (IsKachidokiMode()) {
        // Set 6 is for character 83 while transformed; any other case in this mode takes set 5.
        StartAttachEffects(m_charaId == 83 && IsTransform() ? 6 : 5);
    }
    m_drawEffect = -1;
    return true;
}

namespace {

// Without a field there is no hit. On a miss the output is left untouched, and it may be null when
// only the answer matters.
bool FieldLine(const Vector4& from, const Vector4& to, Vector4* hit) {
    const ICastField* field = GetCastField();
    if (field == nullptr) {
        return false;
    }
    TouchHit touch;
    if (!field->CheckLineHit(from, to, &touch, 0x7FFFFFFFu, false)) {
        return false;
    }
    if (hit != nullptr) {
        *hit = {touch.point.x, touch.point.y, touch.point.z, 1.0f};
    }
    return true;
}

} // namespace

// Tests from this character's centre to the point.
bool CActCharacter::CheckLineHit(const Vector4& point, Vector4* hit) const {
    Vector4 centre;
    GetCenterPos(&centre);
    return FieldLine(centre, point, hit);
}

bool CActCharacter::CheckLineDown(const Vector4& from, float length, Vector4* hit) const {
    // The end point lies straight below: from y 10 with length 3 the line stops at y 7.
    return FieldLine(from, {from.x, from.y - length, from.z, 1.0f}, hit);
}
