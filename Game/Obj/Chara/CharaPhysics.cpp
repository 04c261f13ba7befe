#include "Game/Obj/Chara/ActCharacter.h"

#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/StrCrc.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kUpperBackHash = CalcStrCrc("uback");
constexpr float kJoltFrames = 90.0f;
constexpr float kJoltSideAngle = 2.042035f;

} // namespace

std::int32_t CActCharacter::AddHitJolt(const Vector4& hitPos) {
    const float dx = hitPos.x - m_vPos.x;
    const float dy = hitPos.y - m_vPos.y;
    const float dz = hitPos.z - m_vPos.z;
    float angle = WrapAngle(std::atan2(dx, dz) - m_vRot.y);
    if (angle <= -kPi) {
        angle = kPi;
    }
    float radius = GetHitRadius(0);
    if (std::fabs(radius) <= 0.001f) {
        radius = 1.0f;
    }
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    float side = std::min(distance, radius) / radius;
    if (angle < 0.0f) {
        side = -side;
    }
    PhysicsAttachRequest request;
    request.m_joint = GetJointIndex(GetBodyPart(), kUpperBackHash);
    if (request.m_joint < 0 || GetBodyInstance() == nullptr) {
        return -1;
    }
    request.m_duration = kJoltFrames;
    // The character's own stream: hits land on several cast jobs at once.
    const auto tilt = static_cast<std::int32_t>(Rand() % 12580u) - 6290;
    const auto spread = static_cast<std::int32_t>(Rand() % 50u);
    request.m_from.x = static_cast<float>(tilt) * 0.0001f;
    request.m_from.y = side * kJoltSideAngle * (static_cast<float>(spread) * 0.01f + 0.5f);
    return AddPhysicsAttach(request, this);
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
