#pragma once
// The attacks field objects make (a launched object's strike, a blast, the statue's explosion) and the
// cues they play: one block with what they share, handed to the stage's attack-hit control.

#include "Game/Obj/ActCast/AtkHitObj.h"

class CActCast;

// Owner, team (-1 every team), place and turn; armour and guard damage 99999, no stagger, push damping
// 0.98, a sphere, no hit effect or cue.
AtkHitParam ObjectAttackParam(CActCast* owner, std::int32_t team, const Vector4& pos, const Vector4& rot);
// The hit's index, -1 when no control runs or its pool is full.
std::int32_t CreateObjectAttack(const AtkHitParam& param);
// A cue at the cast's position when the cue is found (empty names never are).
void ObjectPlayCue(CActCast& cast, const char* cue);
// The same, not positioned, at volume 1.0.
void PlayFlatCue(const char* cue);
// A world effect (id 0: none) through the stage's effect controller.
void RequestObjectEffect(EffectId effect, const Vector4& pos, const Vector4& rot, const Vector4& scale);
