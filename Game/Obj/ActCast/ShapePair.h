#pragma once
// Pair tests between two casts' hit shapes, and the push that parts them. The routines work on the
// move targets the casts computed in their update, before the move carries them there. The touched
// hit part is one value for the process, so pair tests run one at a time, on the update worker.

#include "Game/Obj/ActCast/ActHitShape.h"

#include <cstdint>

// A pair routine: first cast (the smaller kind), second cast, the caller's contact vector.
using ShapePairRoutine = bool (*)(ActShapeCast& a, ActShapeCast& b, Vector4& contact);

// Rows 2 (entries 0-2), the row dispatchers for kinds 0-5 (3-8), rows 3 (9-10), 1 (11-15), 4 (16-17) and
// 0 (18-23); row k's dispatcher takes entry (row start + second kind - k).
inline constexpr int kShapePairTableSize = 24;
extern const ShapePairRoutine SHAPE_PAIR_TABLE[kShapePairTableSize];

// True when the shapes touch; on a hit the casts' move targets may be pushed apart. The contact
// vector must be valid: some routines write a contact point into it. *hitPart, when given, gets the
// touched hit part of the sphere cast, or -1.
bool CheckShapeHit(ActShapeCast& a, ActShapeCast& b, Vector4& contact, std::int32_t* hitPart);
// The hit part the last CheckShapeHit touched, -1 for none.
std::int32_t GetTouchedHitPart();

// Moves both move targets apart by depth, shared by weight; ghosts and two fixed casts stay. Without
// a contact along the horizontal line between the two, with one away from it.
void PushApart(ActShapeCast& a, ActShapeCast& b, float depth, int hitPartA, int hitPartB,
               const Vector4* contact);
