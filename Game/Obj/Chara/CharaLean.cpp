// The body lean: a roll into turns while the lean command is given, back to upright a step a frame
// once it stops.
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/LeanTable.h"

#include <algorithm>
#include <cmath>

void CActCharacter::InitLean() {
    m_leanState = 0;
    m_lean = 0.0f;
    m_leanLimit = 0.0f;
    m_leanStep = 0.0f;
    m_leanAngle = 0.0f;
    m_leanTableValue = 0.0f;
    LeanRow row;
    if (ReadResidentLeanRow(m_charaId, &row)) {
        m_leanAngle = static_cast<float>(row.angle);
        m_leanStep = row.frames > 0 ? 1.0f / static_cast<float>(row.frames) : 0.0f;
        m_leanTableValue = static_cast<float>(row.value) * 0.01f;
    }
}

void CActCharacter::SetLean(float turn, float angle) {
    m_cmdMask |= kCmdLean;
    // The weight rises to 1 at a quarter turn and falls back to 0 at a half.
    const float a = std::fabs(angle);
    const float w = a > kPi ? 1.0f : a <= kPi * 0.5f ? a / (kPi * 0.5f) : (kPi - a) / (kPi * 0.5f);
    m_leanLimit = m_leanLimit * 0.92f + 0.08f * (m_leanTableValue > w ? w / m_leanTableValue : 1.0f);
    if (turn >= -kPi && turn < 0.0f) {
        m_leanState = 1;
    } else if (turn > 0.0f && turn <= kPi) {
        m_leanState = 2;
    }
}

void CActCharacter::UpdateLean() {
    if ((m_cmdMask & kCmdLean) == 0) {
        m_leanState = m_lean < 0.0f ? 3 : m_lean > 0.0f ? 4 : 0;
    }
    switch (m_leanState) {
    case 1:
        m_lean = std::max(m_lean - m_leanStep, -m_leanLimit);
        break;
    case 2:
        m_lean = std::min(m_lean + m_leanStep, m_leanLimit);
        break;
    case 3:
        m_lean += m_leanStep;
        if (m_lean >= 0.0f) {
            m_leanState = 0;
            m_lean = 0.0f;
            m_leanLimit = 0.0f;
        }
        break;
    case 4:
        m_lean -= m_leanStep;
        if (m_lean <= 0.0f) {
            m_leanState = 0;
            m_lean = 0.0f;
            m_leanLimit = 0.0f;
        }
        break;
    default:
        break;
    }
    m_vRot.z = m_leanAngle * m_lean * kPi / 180.0f;
}

void CActCharacter::ResetLean() {
    m_leanState = 0;
    m_lean = 0.0f;
    m_vRot.z = 0.0f;
}
