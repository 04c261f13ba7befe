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
    // Whether the index still holds the attack started with that serial. A pool shared by the jobs
    // answers under its lock: another job may be starting the freed object anew.
    virtual bool IsLive(std::int32_t index, std::uint32_t serial) {
        const CAtkHitObj* obj = Get(index);
        return obj != nullptr && obj->IsActive() && obj->GetCastId() == serial;
    }
};

// Null clears it; hits are then not made.
void SetAtkHitSink(IAtkHitSink* sink);
IAtkHitSink* GetAtkHitSink();
