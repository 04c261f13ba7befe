#pragma once
// A story field's two touch meshes (its floor and its walls) and a sphere sweep against them, for cameras
// that must stay out of a room's walls. One set at a time; every call takes the manager's lock, so a
// sweep never meets a Create or an Exit half done.

#include "Engine/File/ResManager.h"
#include "Engine/Touch/PolyTouch.h"

#include <cstdint>

class CAdvTouchManager {
public:
    // The touch file of a story field number.
    static FileId GetTouchFileId(std::int32_t field);
    // False (the previous set kept) when the field's touch file is not loaded, is already current, or
    // holds no floor or wall that binds (logged).
    static bool Create(std::int32_t field);
    static void Exit();
    // -1 while no set is loaded.
    static std::int32_t GetFieldNo();

    // Moves a sphere of `radius` resting on `start` towards `target`, sliding along what it meets (at most
    // three slides), then settles it on the floor and under any ceiling. A motion shorter than 0.001, no
    // set loaded or no free result buffer writes nothing. `contact` (may be null) gets the wall met, else
    // the ceiling met, else a cleared hit.
    static void SweepMove(Vector4* out, const Vector4& target, const Vector4& start, float radius,
                          TouchHit* contact);
};
