/*
 * Gives the player and enemy bodies of online play their shared extras over CActPlayable and
 * CActZako. Update and Sync run the base step first, then the net steps or the drop; an item value
 * left pending becomes one item request at the next Sync. The three hit creators pass through
 * IsArtRefused, so an art without motion data makes no hit. ResetData clears the net state before
 * the base reset, and SetPlaySpeed changes frame time and part animations together.
 */
#include "Game/Obj/NetChara/NetCharacter.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"
#include "platform/os/DebugLog.h"

CNetCharacter::~CNetCharacter() {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    // Without an active effect control the loop ends at once and no handle is used.
    for (std::int32_t i = 0; effects != nullptr && i < m_netEffectCount; ++i) {
        effects->StopEffect(m_netEffects[i], true);
    }
}

void CNetCharacter::ResetNetData() {
    m_number = -1;
    m_scapegoatBlock = 0;
    m_ballTest = 0;
    m_pendingItem = -1;
    m_netEffectCount = 0;
}

// An effect refused because the list is full is not tracked, so neither SetEffectsVisible nor the
// destructor reaches it.
bool CNetCharacter::KeepEffect(EffectHandle handle) {
    if (m_netEffectCount >= kEffectMax) {
        return false;
    }
    m_netEffects[m_netEffectCount++] = handle;
    return true;
}

void CNetCharacter::ServeDrop(CActCharacter& body) {
    if (m_pendingItem < 0) {
        return;
    }
    const std::int32_t value = m_pendingItem;
    // Cleared before the control is looked up, so each request is tried once: with no control, or
    // when Appear refuses, it is lost rather than retried.
    m_pendingItem = -1;
    CItemCtrl* items = CItemCtrl::GetInstance();
    if (items == nullptr) {
        return;
    }
    ItemAppearRecord record;
    const std::int32_t part = body.GetBodyPart();
    const std::int32_t hand = body.GetJointIndexByName(part, "hand_R");
    if (hand >= 0) {
        Matrix44 m;
        body.GetJointMatrix(&m, part, hand, false);
        // Row 3 of the joint matrix is its translation. A body without a hand_R joint drops from
        // its centre, and w is 1 either way.
        record.position = {m.m[3][0], m.m[3][1], m.m[3][2], 1.0f};
    } else {
        body.GetCenterPos(&record.position);
        record.position.w = 1.0f;
    }
    record.kind = 0;
    record.mode = 1;
    record.value = value;
    record.attract = 0;
    (void)items->Appear(record, 0, -1, 1);
}

// Refuses only a scripted action whose number has no motion; other action kinds always pass.
bool CNetCharacter::IsArtRefused(const CActCharacter& body) {
    if (body.GetActKind() != kActScript || body.HasActionMotion(kActScript, body.GetActNo())) {
        return false;
    }
    platform::os::DebugPrint("CNetCharacter: art %d of character %d has no data here; no attack\n",
                             body.GetActNo(), body.GetCharaId());
    return true;
}

void CNetCharacter::PlayPartsAt(CCast& body, float speed) {
    for (std::int32_t part = 0; part < body.GetPartsNum(); ++part) {
        // Parts from kOwnSpeedFirst to kOwnSpeedLast, both included, keep their own speed.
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
    // Whatever start the caller asks for becomes 0; the copy is needed because play is const.
    CastAnimPlay fromStart = play;
    fromStart.fStart = 0.0f;
    CActPlayable::PlayAnim(part, fromStart);
}

void CNetPlayable::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    CActPlayable::Update(flags, dt, camera);
    UpdateNetSteps(*this);
}

void CNetPlayable::Sync() {
    CActPlayable::Sync();
    ServeDrop(*this);
}

void CNetPlayable::CreateAttackHit(std::int32_t record, float life, float rate) {
    if (!IsArtRefused(*this)) {
        CActPlayable::CreateAttackHit(record, life, rate);
    }
}

void CNetPlayable::CreateBlastHit() {
    if (!IsArtRefused(*this)) {
        CActPlayable::CreateBlastHit();
    }
}

void CNetPlayable::CreateSpecialHit(bool last, std::int32_t index) {
    if (!IsArtRefused(*this)) {
        CActPlayable::CreateSpecialHit(last, index);
    }
}

void CNetPlayable::ResetBrainTarget() {
    // With a pad brain or none the cast yields null and nothing happens.
    if (auto* ai = dynamic_cast<CBrainAI*>(GetBrain())) {
        ai->SetTarget(ai->GetTarget());
    }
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

void CNetZako::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    CActZako::Update(flags, dt, camera);
    UpdateNetSteps(*this);
}

void CNetZako::Sync() {
    CActZako::Sync();
    ServeDrop(*this);
}

void CNetZako::CreateAttackHit(std::int32_t record, float life, float rate) {
    if (!IsArtRefused(*this)) {
        CActZako::CreateAttackHit(record, life, rate);
    }
}

void CNetZako::CreateBlastHit() {
    if (!IsArtRefused(*this)) {
        CActZako::CreateBlastHit();
    }
}

void CNetZako::CreateSpecialHit(bool last, std::int32_t index) {
    if (!IsArtRefused(*this)) {
        CActZako::CreateSpecialHit(last, index);
    }
}

void CNetZako::SetPlaySpeed(float speed) {
    m_fFrameTime = speed;
    m_fPrevFrameTime = speed;
    PlayPartsAt(*this, speed);
}

void RegisterNetCharaPoolKinds() {
    // SetCastPool looks these kinds up and leaves a slot's body null where it finds none.
    RegisterZakoClassPool<CNetPlayable>(kCastPoolNetPlayable);
    RegisterZakoClassPool<CNetZako>(kCastPoolNetZako);
}
