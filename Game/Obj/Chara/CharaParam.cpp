// Parameters, levels, gauges and the combo counter of the fighting character.

#include "Game/Obj/Chara/ActCharacter.h"

#include <algorithm>

void CActCharacter::SetTransform(bool on) {
    m_bTransform = on ? 1 : 0;
}

void CActCharacter::SetLevelParam(std::int32_t level, bool) {
    m_level = level;
}

void CActCharacter::SetLevelParamNoBrain(std::int32_t level) {
    m_level = level;
}

float CActCharacter::GetAttackRate() const {
    return 1.0f;
}

float CActCharacter::GetDefenceRate() const {
    return 1.0f;
}

float CActCharacter::GetSpecialSpeedRate() const {
    return 1.0f;
}

void CActCharacter::AddHeatGauge(float amount, bool) {
    m_heatGauge = std::max(0.0f, m_heatGauge + amount);
}

void CActCharacter::AddHeatStock(std::int32_t count, bool) {
    m_heatStock = std::min(m_heatStock + count, m_heatStockMax);
}

void CActCharacter::AddGuardGauge(float amount) {
    m_guardGauge = std::clamp(m_guardGauge + amount, 0.0f, std::max(m_guardGaugeMax, 0.0f));
}

void CActCharacter::AddComboCount() {
    ++m_comboCount;
}

void CActCharacter::UpdateCombo() {}

void CActCharacter::AddScore(std::int32_t v) {
    if (v > 0) {
        m_score += v;
    }
}

void CActCharacter::AddScore2(std::int32_t v) {
    if (v > 0) {
        m_score2 += v;
    }
}
