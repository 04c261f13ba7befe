// The player's head turn toward its look target and its eye look-at record. Everything here runs on the
// character's cast update job.
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"


using namespace actvec;

namespace {

// The player's table limits are fractions of a turn.
constexpr float kPlayerHeadActScale = 1.0f / 360.0f;

// The face takes the body's eyes and jaw, so one body motion moves both models' eyes and mouth.
constexpr const char* kFaceJointsFromBody[] = {"eye_R", "eye_L", "jaw"};
// Event actions up to this number play faces of their own.
constexpr std::int32_t kLastOwnFaceEvent = 45;
// The character whose costume layer keeps its own placement in the table events' cut-ins.
constexpr std::int32_t kLooseLayerChara = 29;
constexpr std::int32_t kTableEventFirst = 46;
constexpr std::int32_t kTableEventLast = 160;

// The motion pose slot of `part`'s joint `name` (the model's joint through its joint map), or null.
Matrix44* MotionPose(const CastParts* part, const char* name) {
    if (part == nullptr || part->model == nullptr || part->instance == nullptr) {
        return nullptr;
    }
    const CPhyGex2Instance& instance = *part->instance;
    const std::int32_t joint = part->model->FindJointByName(name);
    if (instance.m_MotionMatrices == nullptr || instance.m_JointMap == nullptr || joint < 0 ||
        static_cast<std::uint32_t>(joint) >= instance.GetJointCount()) {
        return nullptr;
    }
    const std::int32_t slot = instance.m_JointMap[joint];
    return slot >= 0 && static_cast<std::uint32_t>(slot) < instance.GetJointCount() ? &instance.m_MotionMatrices[slot]
                                                                                  : nullptr;
}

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

bool CActPlayable::IsPartsSubFrame(std::int32_t /*part*/, bool byStep) const {
    if (IsEventCamera()) {
        return false;
    }
    return IsPadBrain() || byStep;
}

void CActPlayable::OnPartsMotionAdvanced(std::int32_t part) {
    if (part != GetFacePart() || (IsEventCamera() && m_actNo <= kLastOwnFaceEvent)) {
        return;
    }
    const CastParts* body = GetPartsRecord(m_Role.GetBodyPart());
    const CastParts* face = GetPartsRecord(part);
    if (body == nullptr || face == nullptr || body == face) {
        return;
    }
    for (const char* name : kFaceJointsFromBody) {
        const Matrix44* from = MotionPose(body, name);
        Matrix44* to = MotionPose(face, name);
        if (from != nullptr && to != nullptr) {
            *to = *from;
        }
    }
}

void CActPlayable::UpdateMatrix() {
    const std::int32_t layer = GetPartIndexByKind(3);
    CastParts* record = GetPartsRecord(layer);
    const bool loose = m_charaId == kLooseLayerChara && record != nullptr && IsEventCamera() &&
                       m_actNo >= kTableEventFirst && m_actNo <= kTableEventLast && IsPartsVisible(layer);
    if (!loose) {
        CActCharacter::UpdateMatrix();
        return;
    }
    // Its attachment is set aside for the common update only, so the layer keeps its own placement.
    const std::int16_t parentPart = record->parentPart;
    const std::int16_t parentJoint = record->parentJoint;
    record->parentPart = -1;
    record->parentJoint = -1;
    CActCharacter::UpdateMatrix();
    record->parentPart = parentPart;
    record->parentJoint = parentJoint;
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
