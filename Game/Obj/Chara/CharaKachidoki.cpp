// Kachidoki mode and the heat gauge of the fighting character.

#include "Game/Obj/Chara/ActCharacter.h"

#include <algorithm>

bool CActCharacter::StartKachidokiMode() {
    return false;
}

void CActCharacter::UpdateKachidokiMode(float) {}

float CActCharacter::GetKachidokiRate() const {
    return 1.0f;
}

void CActCharacter::ApplyKachidokiColor() {}

void CActCharacter::RestoreSceneColor() {}

void CActCharacter::EndKachidokiMode() {
    m_bKachidoki = 0;
}

void CActCharacter::AddHeat(std::int32_t delta) {
    SetHeat(m_heat + delta);
}

void CActCharacter::SetHeat(std::int32_t value) {
    m_heat = std::clamp(value, 0, GetHeatMax());
}

float CActCharacter::GetHeatRate() const {
    const std::int32_t max = GetHeatMax();
    return max > 0 ? static_cast<float>(m_heat) / static_cast<float>(max) : 0.0f;
}

std::int32_t CActCharacter::GetHeatMax() const {
    return m_pLevelParam != nullptr ? m_pLevelParam->word[8] : 10000;
}

std::int32_t CActCharacter::GetKachidokiThreshold() const {
    return m_pLevelParam != nullptr ? m_pLevelParam->word[9] : 10000;
}
