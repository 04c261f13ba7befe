// The player's head turn toward its look target and its eye look-at record. Everything here runs on the
// character's cast update job.
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Playable/ActPlayable.h"


using namespace actvec;

namespace {

// The player's table limits are fractions of a turn.
constexpr float kPlayerHeadActScale = 1.0f / 360.0f;

} // namespace

void CActPlayable::InitHeadAct() {
    m_HeadTurn.Reset();
    InitHeadActValues(m_headAct, m_charaId, kPlayerHeadActScale);
}

void CActPlayable::UpdateAnim(float dt) {
    // The head turn advances once in this update, however many parts run the callback.
    m_HeadTurn.BeginUpdate();
    CActCharacter::UpdateAnim(dt);
}

bool CActPlayable::GetHeadPosition(Vector4* out) const {
    return GetHeadJointPosition(*this, m_Role.GetBodyPart(), out);
}

void CActPlayable::UpdateHeadAct() {
    m_HeadTurn.Step(*this, m_headAct, m_Role.GetBodyPart(), [](CActCharacter& self, float range) {
        return static_cast<const CActCharacter*>(static_cast<CActPlayable&>(self).GetLookTarget(range));
    });
}

void CActPlayable::InitEyeLookAt() {
    SetupEyeLookAt(m_lookAt, *this, m_Role.GetBodyPart(), GetFacePart(), GetLookTarget(m_headAct[kHeadRange]));
}

void CActPlayable::UpdateEyeLookAt() {
    StepEyeLookAt(m_lookAt, GetLookTarget(m_headAct[kHeadRange]));
}

CActCharacter* CActPlayable::GetLookTarget(float range) const {
    return IsPadBrain() ? GetLookTargetPad(range) : GetLookTargetAI(range);
}

CActCharacter* CActPlayable::GetLookTargetPad(float range) const {
    if (m_hishouTime > 0.0f) {
        return dynamic_cast<CActCharacter*>(m_pHishouTarget);
    }
    if (m_pLockOnTarget != nullptr) {
        return m_pLockOnTarget;
    }
    Vector4 head;
    GetHeadPosition(&head);
    return FindNearestLookable(*this, head, range);
}

CActCharacter* CActPlayable::GetLookTargetAI(float range) const {
    CActCharacter* target = m_pLockOnTarget;
    if (target == nullptr || !(target->GetVitality() > 0.0f)) {
        return nullptr;
    }
    Vector4 head;
    GetHeadPosition(&head);
    if (IsLookHiddenByStage(head, target->m_vPos) || IsLookHiddenByStage(target->m_vPos, head)) {
        return nullptr;
    }
    return LengthSq3(Sub3(target->m_vPos, head)) <= range * range ? target : nullptr;
}
