// Status effects of the fighting character: build-up, start, per-frame step and end.

#include "Game/Obj/Chara/ActCharacter.h"

void CActCharacter::SetBadStatus(std::int32_t) {}

void CActCharacter::AddBadStatusDamage(std::int32_t, float) {}

void CActCharacter::ClearBadStatus(std::int32_t) {}

void CActCharacter::ClearAllBadStatus() {}

bool CActCharacter::HasAnyBadStatus() const {
    return false;
}

void CActCharacter::SetHitReactId(std::int32_t reaction, bool) {
    m_hitReactId = reaction;
}

float CActCharacter::GetStatusTime(std::int32_t status) const {
    return status >= 0 && status < kCharaStatusCount ? m_statusTime[status] : 0.0f;
}

float CActCharacter::GetStatusDamage(std::int32_t status) const {
    return status >= 0 && status < 6 ? m_statusDamage[status] : 0.0f;
}

void CActCharacter::ResetVelocity() {
    ClearVelocity0();
    ClearVelocity1();
    ClearVelocity2();
    ClearVelocity3();
}

void CActCharacter::UpdateBadStatus() {}
