#pragma once
// One frame of a physics owner as the action characters run it: the cast update steps the physics at
// the body's new place, the sync walk flips the cast, swaps the chains and puts them on the model.

#include "Game/Obj/Cast/Cast.h"
#include "Game/Physics/ParticlePhysics.h"

namespace phystest {

inline void OwnerFrame(CCast& cast, CParticlePhysics& physics, float x) {
    cast.SetPos({x, 0.0f, 0.0f, 1.0f});
    cast.Update(0, 1.0f, nullptr);
    physics.UpdateSpringPoints(1.0f, 1.0f);
    physics.UpdateCollision();
    physics.Simulate(1.0f, 1.0f, 0, 0, 0, 0);
    cast.Sync();
    physics.SwapBuffer();
    physics.ApplyToModel(0);
}

} // namespace phystest
