#pragma once
// Where the characters' attack hits go: the hit control registers itself here while a stage runs.
// Characters create hits from the registry's update jobs, so Create must take its own lock.

#include "Game/Obj/ActCast/AtkHitObj.h"

#include <cstdint>

class IAtkHitSink {
public:
    virtual ~IAtkHitSink() = default;
    // Any thread: starts a hit object from the block; its index, -1 when the pool is full.
    virtual std::int32_t Create(const AtkHitParam& param) = 0;
    // The object of an index Create gave, null outside the pool.
    virtual CAtkHitObj* Get(std::int32_t index) = 0;
};

// Null clears it; hits are then not made.
void SetAtkHitSink(IAtkHitSink* sink);
IAtkHitSink* GetAtkHitSink();
