// Hits and damage of the fighting character: the attacker's bookkeeping when one of its hits lands,
// the target's immunity, guard and reaction, vitality, defeat clean-up and the flying special.

#include "Game/Obj/Chara/ActCharacter.h"

void CActCharacter::Damage(CActCast* other) {
    CActCast::Damage(other);
}

void CActCharacter::AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) {
    AddComboCount();
    CActCast::AcceptHit(hit, target, targetWasAlive);
}

void CActCharacter::AddVitality(float v) {
    CActCast::AddVitality(v);
}

bool CActCharacter::IsHitImmune(const CAtkHitObj*) const {
    return false;
}

void CActCharacter::Release() {
    StopEffects();
    StopSounds();
    m_pHoldObject = nullptr;
    m_holdJoint = m_holdJoint2 = -1;
    SetActive(0);
}

void CActCharacter::PlayVanishEffect() {}

void CActCharacter::PlayAppearSound() {}

CActCharacter* CActCharacter::FindNearestTarget(float, float, std::int32_t* part, bool) const {
    if (part != nullptr) {
        *part = -1;
    }
    return nullptr;
}

void CActCharacter::VanishEscape() {
    m_warpTime = -1.0f;
}

void CActCharacter::UpdateVanishEscape() {}

bool CActCharacter::CommandHishouReady() {
    return false;
}

bool CActCharacter::IsHishouJoinable() const {
    return false;
}

bool CActCharacter::JoinHishou() {
    return false;
}

bool CActCharacter::IsCarriedByHishou() const {
    return false;
}

std::int32_t CActCharacter::GetHishouStockMax() const {
    switch (m_battleStyle) {
    case 0:
        return 1;
    case 1:
    case 2:
        return 5;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}
