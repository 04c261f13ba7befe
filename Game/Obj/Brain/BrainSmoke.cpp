/*
 * Plays the named puff at one uniform scale, discarding the result.
 */
#include "Game/Obj/Brain/BrainSmoke.h"

#include "Game/Obj/ObjUtil.h"

void RequestDoronSmoke(const Vector4& position, float scale) {
    (void)PlaySmokeScaled(position, Vector4{scale, scale, scale, 0.0f});
}
