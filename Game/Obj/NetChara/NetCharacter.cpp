#include "Game/Obj/NetChara/NetCharacter.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"

CNetCharacter::~CNetCharacter() {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    for (std::int32_t i = 0; effects != nullptr && i < m_netEffectCount; ++i) {
        effects->StopEffect(m_netEffects[i], true);
    }
}

void CNetCharacter::ResetNetData() {
    m_number = -1;
    m_scapegoatBlock = 0;
    m_pendingItem = -1;
    m_netEffectCount = 0;
}

bool CNetCharacter::KeepEffect(EffectHandle handle) {
    if (m_netEffectCount >= kEffectMax) {
        return false;
    }
    m_netEffects[m_netEffectCount++] = handle;
    return true;
}

void CNetCharacter::PlayPartsAt(CCast& body, float speed) {
    for (std::int32_t part = 0; part < body.GetPartsNum(); ++part) {
        if (part < kOwnSpeedFirst || part > kOwnSpeedLast) {
            body.SetAnimSpeed(part, speed);
        }
    }
}

std::int32_t CNetPlayable::ResetData() {
    ResetNetData();
    return CActPlayable::ResetData();
}

void CNetPlayable::PlayAnim(std::int32_t part, const CastAnimPlay& play) {
    CastAnimPlay fromStart = play;
    fromStart.fStart = 0.0f;
    CActPlayable::PlayAnim(part, fromStart);
}

void CNetPlayable::SetPlaySpeed(float speed) {
    m_fFrameTime = speed;
    m_fPrevFrameTime = speed;
    PlayPartsAt(*this, speed);
}

void CNetPlayable::SetEffectsVisible(bool shown) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    for (std::int32_t i = 0; effects != nullptr && i < m_netEffectCount; ++i) {
        effects->SetEffectVisible(m_netEffects[i], shown);
    }
}

std::int32_t CNetZako::ResetData() {
    ResetNetData();
    return CActZako::ResetData();
}

void CNetZako::SetPlaySpeed(float speed) {
    m_fFrameTime = speed;
    m_fPrevFrameTime = speed;
    PlayPartsAt(*this, speed);
}

void RegisterNetCharaPoolKinds() {
    RegisterZakoClassPool<CNetPlayable>(kCastPoolNetPlayable);
    RegisterZakoClassPool<CNetZako>(kCastPoolNetZako);
}
