#pragma once
// The party's leader moved by the test into the fight of the sample stage's area 0, between frames
// (while both workers wait): a third of a unit a frame until it stands inside.
#include "Game/Obj/Chara/ActCharacter.h"
#include "tools/sampledata/SampleAreas.h"

namespace actiontest {

inline void WalkIntoAreaZero(CActCharacter& leader) {
    Vector4 at;
    leader.GetPos(&at);
    if (at.z < sampledata::kAreaFightZ) {
        at.z += 1.0f / 3.0f;
        leader.SetPos(at);
    }
}

} // namespace actiontest
