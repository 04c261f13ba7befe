#pragma once
// A blow struck between frames, as a landed hit gives it: the stage tests fell enemies or the leader
// with it where the fight itself is not what they show.
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Chara/ActCharacter.h"

namespace actiontest {

// A blow of `damage` from `owner` on `target`.
inline void Strike(CActCharacter& target, CActCast* owner, float damage) {
    AtkHitParam blow;
    InitAtkHitParam(&blow);
    blow.m_pOwner = owner;
    blow.m_damage = damage;
    CAtkHitObj hit;
    hit.Start(blow);
    target.Damage(&hit);
}

} // namespace actiontest
