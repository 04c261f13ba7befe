// The attack step and attack hits of the fighting character.

#include "Game/Obj/Chara/ActCharacter.h"

void CActCharacter::UpdateAttack() {
    UpdateAttackPhase();
    UpdateAttackHitShape();
    UpdateAttackPost();
}

void CActCharacter::UpdateAttackPhase() {}

void CActCharacter::UpdateAttackHitShape() {}

void CActCharacter::UpdateAttackPost() {}

void CActCharacter::CreateAttackHit(std::int32_t, float, float) {}

void CActCharacter::CreateBlastHit() {}

void CActCharacter::CreateSpecialHit(bool, std::int32_t) {}

std::int32_t CActCharacter::RegistAttackHit(AtkHitParam&) {
    return -1;
}

std::int32_t CActCharacter::SetSlopeBlend() {
    return 0;
}

float CActCharacter::GetFirstHoldFrame() const {
    return 90.0f;
}

bool CActCharacter::IsInHoldWindow(bool* started) const {
    if (started != nullptr) {
        *started = false;
    }
    return false;
}

float CActCharacter::GetHoldFrame() const {
    return -1.0f;
}

float CActCharacter::GetHoldValue(std::int32_t) const {
    return 0.0f;
}

void CActCharacter::SetComboAttack(std::int32_t) {}

void CActCharacter::ScanComboKinds() {
    m_comboKinds = 0;
}
