/*
 * Turns hits into physics jolts at the character's upper back and applies them to the body model.
 * AddHitJolt builds a jolt from the hit direction, the facing and two random numbers and attaches
 * it. ApplyHitJolts later hands the attached jolts to the body instance, provided physics
 * attachments are enabled and a body exists.
 */
#include "Game/Obj/Chara/ActCharacter.h"

#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/System/StrCrc.h"

namespace {

constexpr std::uint32_t kUpperBackHash = CalcStrCrc("uback");

} // namespace

std::int32_t CActCharacter::AddHitJolt(const Vector4& hitPos) {
    const std::int32_t joint = GetJointIndex(GetBodyPart(), kUpperBackHash);
    if (joint < 0 || GetBodyInstance() == nullptr) {
        return -1;
    }
    // The character's own stream: hits land on several cast jobs at once.
    const std::uint32_t tilt = Rand();
    // Drawn in separate statements because C++ leaves the evaluation order of call arguments open,
    // which could swap the two values.
    const std::uint32_t spread = Rand();
    const Vector4 toHit{hitPos.x - m_vPos.x, hitPos.y - m_vPos.y, hitPos.z - m_vPos.z, 0.0f};
    return AddPhysicsAttach(MakeHitJolt(toHit, m_vRot.y, GetHitRadius(0), joint, tilt, spread), this);
}

void CActCharacter::ApplyHitJolts() {
    if (!IsPhysicsAttachEnabled()) {
        return;
    }
    CPhyGex2Instance* body = GetBodyInstance();
    if (body == nullptr) {
        return;
    }
    if (GetObjType() == OBJ_TYPE_CHARA2 || GetObjType() == OBJ_TYPE_CHARA3) {
        body->ClearJointAdjust();
    }
    ApplyPhysicsAttach(body);
}
