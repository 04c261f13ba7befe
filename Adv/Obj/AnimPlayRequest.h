#pragma once
// The story's default motion play request: the motion alone from frame 0 to its end at speed 1,
// not looping, blended in over 5 frames, the part's joints bound to it again. Callers then set the
// motion and what differs.

#include "Game/Obj/Cast/Cast.h"

inline void InitAnimPlayRequest(CastAnimPlay* request) {
    *request = CastAnimPlay{};
    request->bLoop = 0;
    request->bBindJoints = 1;
    request->fInterpolate = 5.0f;
}
