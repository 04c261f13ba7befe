// The player's event actions (category 15): their start, their per-update step and their end, and the
// queries about the event camera (the camera control's stream camera while a category-15 action runs).
// The table events 46..160 need the cut-in field's motion table, which the stage does not hold yet:
// they are refused.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"

namespace {

constexpr std::int32_t kEventCount = 161;
constexpr std::int32_t kFirstTableEvent = 46;

} // namespace

bool CActPlayable::IsEventCamera() const {
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    return m_actKind == kActScript && control != nullptr && control->m_eKind == CAMERA_KIND_STREAM;
}

bool CActPlayable::IsEventCameraTarget() const {
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    return IsEventCamera() && control->m_pTarget == this;
}

bool CActPlayable::IsPadOnlyCutin(std::int32_t n) const {
    switch (n) {
    case 8:
    case 9:
    case 10:
    case 33:
    case 34:
    case 35:
    case 36:
    case 38:
    case 39:
    case 40:
    case 42:
    case 43:
        return IsPadBrain();
    default:
        return true;
    }
}

void CActPlayable::StartEventAction(std::int32_t n) {
    // Outside the events, or a table event without its entry: refused.
    if (n < 0 || n >= kEventCount || n >= kFirstTableEvent || !HasActionMotion(kActScript, n)) {
        return;
    }
    for (const std::int32_t status : {3, 2, 5}) {
        if (IsState(status)) {
            ClearBadStatus(status);
        }
    }
    if (IsEventCamera()) {
        CancelEventAction();
    }
    SetGroundState(0);
    if (m_Physics.IsActive()) {
        m_Physics.Update(true);
    }
    m_EventCamReleased = 0;
    m_HisyoActive = 1;
    m_atkPhase = m_atkPhase2 = -1;
    m_pNextAttack = nullptr;
    const bool shown = IsPadOnlyCutin(n);
    switch (n) {
    case 7:
        m_Role.SetEventView(shown);
        break;
    case 29:
    case 30:
    case 31:
        m_Role.SetEventView(shown);
        m_EventBackupVec = m_vVel[3];
        break;
    case 37:
        m_HisyoEffectHandle = -1;
        break;
    case 41:
        m_Role.SetEventView(shown);
        break;
    default:
        break;
    }
    SetAction(kActScript, n);
    m_EventNo = n;
    StopAttachEffects(-1);
    if (m_Physics.IsActive()) {
        m_Physics.Update(true);
    }
    ResetVelocity();
    if (n == 0 || n == 7) {
        m_Role.SetWetRate(0.0f);
    }
}

void CActPlayable::UpdateEventAction() {
    UpdateMotionRangeEvent();
    // A standing pose of the AI's characters ends by itself.
    if (m_EventNo == 0 && !IsPadBrain()) {
        const float end = m_charaId == 41 ? 1100.0f : 350.0f;
        if (m_motFrame >= end) {
            CancelEventAction();
        }
    }
}

void CActPlayable::EndEventAction() {
    m_Role.SetEventView(false);
    const IPlayerCutinField* field = GetPlayerCutinField();
    if (field != nullptr && (field->IsIdle() || field->IsCutinCast(this, -1))) {
        m_AuraRefreshReq = 1;
    }
    const std::int32_t e = m_EventNo;
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    if (control != nullptr && control->m_eKind == CAMERA_KIND_STREAM) {
        // The partner is another character: its cut-in starts in the sync walk.
        if (IsPadBrain() && m_pCutinPartner != nullptr && (e == 38 || e == 42)) {
            m_pPartnerCutinReq = m_pCutinPartner;
        }
        m_pCutinPartner = nullptr;
    }
    switch (e) {
    case 7:
        // The transformation ends in the second costume record, whole and at full vitality.
        m_Role.SetCostumeSet(1);
        SetCosBreak(0);
        SetVitality(GetMaxVitality());
        m_HeadActTime = 0.0f;
        SetHeadAct(0);
        break;
    case 29:
    case 30:
    case 31:
        m_vVel[3] = m_EventBackupVec;
        break;
    case 37:
        m_HisyoCutin = 0;
        m_HisyoEffectHandle = -1;
        break;
    case 38:
    case 42:
        if (IsKachidokiForced() == 0) {
            EndKachidokiMode();
        }
        break;
    case 41:
        for (std::int32_t status = 0; status <= 10; ++status) {
            if (IsState(status)) {
                ClearBadStatus(status);
            }
        }
        break;
    default:
        break;
    }
    m_MosaicOffByMotion = 0;
    m_EventNo = -1;
}

void CActPlayable::CancelEventAction() {
    EndEventAction();
    SetAction(kActStand, 0);
}
