#include "Game/Obj/Chara/BoneLookAt.h"

#include "Game/Obj/Cast/Cast.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

namespace {

constexpr float kDegToRad = 0.017453292f;

} // namespace

void CBoneLookAt::Init() {
    const std::int32_t refJoint = m_refJoint;
    const std::uint8_t smooth = m_bSmooth;
    *this = CBoneLookAt{};
    // Init leaves the reference joint and the smoothing flag as they were.
    m_refJoint = refJoint;
    m_bSmooth = smooth;
}

void CBoneLookAt::Apply() {
    m_pTarget = nullptr;
    if (m_pCast == nullptr) {
        return;
    }
    for (BoneLookAtBone& bone : m_bone) {
        if (bone.joint == -1) {
            continue;
        }
        // The adjustment adds to the joint's own, so the negated angles take it back.
        if (CPhyGex2Instance* instance = m_pCast->GetPartsInstance(m_bonePart)) {
            instance->SetJointAdjustAngle(-bone.angleA * kDegToRad, -bone.angleB * kDegToRad, 0.0f, bone.joint);
        }
        bone.angleA = bone.angleB = 0.0f;
    }
}

void CBoneLookAt::Clear() {
    m_mode = 0;
    m_pCast = nullptr;
    m_refPart = m_refJoint = m_bonePart = 0;
    for (BoneLookAtBone& bone : m_bone) {
        bone = {0, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    m_limitAPos = m_limitANeg = m_limitB = 0.0f;
    m_pTarget = nullptr;
    m_bSingleBone = m_bSmooth = m_bSnap = 0;
}

void CActCharacter::ExitEyeLookAt() {
    if (m_lookAt.IsActive()) {
        m_lookAt.Apply();
        m_lookAt.Clear();
    }
}

namespace {

void RunHeadAct(CCast* cast, std::uint64_t) {
    static_cast<CActCharacter*>(cast)->UpdateHeadAct();
}

} // namespace

void CActCharacter::InstallHeadActCallback() {
    // Set on this cast alone (not through the shared routine), since characters reset on the cast jobs.
    m_pPartsUpdateCallback = &RunHeadAct;
    m_pPartsUpdateArg = 0;
}
