#pragma once
// A character a stage test drives itself on its registry job: the cast's own move, sync and damage
// steps instead of the fighting character's, and a count of its updates for the test's beat.
#include "Game/Obj/Chara/ActCharacter.h"

namespace actiontest {

class CastStepsCharacter : public CActCharacter {
public:
    void UpdateMove() override { CActCast::UpdateMove(); }
    void Sync() override { CActCast::Sync(); }
    void Damage(CActCast* other) override { CActCast::Damage(other); }

protected:
    int m_frames = 0;
};

} // namespace actiontest
