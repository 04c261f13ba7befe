/*
 * Starts an attack's hit object from its parameter block and runs its life down.
 */
#include "Game/Obj/ActCast/AtkHitObj.h"

void InitAtkHitParam(AtkHitParam* param) {
    *param = AtkHitParam{};
}

void CAtkHitObj::Update(std::uint32_t, float dt, const Vyxlib::CCamera*) {
    // One atomic step, so an EndLife from another job is not overwritten.
    m_fLife.fetch_sub(dt, std::memory_order_relaxed);
}

void CAtkHitObj::Start(const AtkHitParam& param) {
    ResetData();
    // No parts: the creation only gives the object its serial.
    CreateCast(CastCreate{}, nullptr, 0);
    m_Param = param;
    m_iTouchedHitPart = -1;
    m_fLife.store(param.m_life, std::memory_order_relaxed);
    m_iObjType = OBJ_TYPE_ATKHIT;
    SetFlags(kFlags);
    SetTeam(static_cast<std::int32_t>(param.m_team));
    SetRot(param.m_rot);
    SetHeightValue(0.0f);
    SetHitShape(param.m_shape);
    SetPos(param.m_pos);
    // Start and target now agree, so the hit begins without a move.
    m_vMoveStart = m_vNextPos;
    m_bActive = 1;
}
