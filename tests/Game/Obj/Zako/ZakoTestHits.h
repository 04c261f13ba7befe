#pragma once
// An attack-hit object of `damage` from `owner`, as a stage's hit control would start it.
#include "Game/Obj/ActCast/AtkHitObj.h"

namespace zakotest {

inline void StartStrike(CAtkHitObj& hit, CActCast* owner, float damage) {
    AtkHitParam param;
    param.m_pOwner = owner;
    param.m_damage = damage;
    param.m_shape.kind = HIT_SHAPE_SPHERE;
    param.m_shape.d[0] = 1.0f;
    hit.Start(param);
}

} // namespace zakotest
