/*
 * Gives an enemy a second physics body whose bounce is suppressed for collisions flagged with bit
 * 0, and keeps that body in step with the enemy through reset and exit.
 */
#include "Game/Obj/Zako/GimicZako.h"

#include "Game/Obj/Zako/ZakoPoolKind.h"

void RegisterGimicZakoPoolKind() {
    RegisterZakoClassPool<CActGimicZako>(kCastPoolGimicZako);
}

std::uint32_t CKameGimicObject::CollisionResponse(std::uint32_t flags, const Vector4& normal) {
    if ((flags & 1) == 0) {
        return CPhysicsObject::CollisionResponse(flags, normal);
    }
    const float restitution = GetRestitution();
    // Zeroed for the base call alone and put back afterwards, so the configured restitution still
    // applies to responses without bit 0.
    SetRestitution(0.0f);
    const std::uint32_t result = CPhysicsObject::CollisionResponse(flags, normal);
    SetRestitution(restitution);
    return result;
}

CActGimicZako::CActGimicZako() {
    CActGimicZako::ResetData();
}

CActGimicZako::~CActGimicZako() = default;

std::int32_t CActGimicZako::ResetData() {
    CActZako::ResetData();
    SetObjType(OBJ_TYPE_CHARA3);
    m_gimicObject.ResetData();
    m_isGimicBusy = 0;
    m_isGimicRequest = 0;
    m_pGimicTarget = nullptr;
    return 0;
}

void CActGimicZako::Exit() {
    m_gimicObject.Exit();
    CActZako::Exit();
}

void CActGimicZako::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    CActCharacter::Update(flags, dt, camera);
}
