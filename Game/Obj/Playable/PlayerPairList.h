#pragma once
// The pair list of the group cut-ins, in the cast manager's shared work (CastSubList's second list):
// up to five characters held in the pair pose (15, 33), each with two 8-byte values of the caller.
// Both operations hold the list's lock from start to end, so any cast job may call them.

#include <cstdint>

class CActCharacter;
class CActCast;
struct CastSubList;

// Stale entries (a cast no longer active, alive and in (15, 33)) are emptied first; a cast already
// listed is left as it is; otherwise the first empty entry takes it. False when the list is full or
// the cast was already there.
bool AddPairCast(CastSubList& list, CActCharacter* cast, std::uint64_t a, std::uint64_t b);
// Empties every entry holding the cast; whether there was one.
bool RemovePairCast(CastSubList& list, const CActCast* cast);
