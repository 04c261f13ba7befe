#pragma once
// A hit sink of sixteen attack-hit objects that keeps every block it was given.
#include "Game/Obj/AtkHitSink.h"
#include "Source_Dx11/System/Mutex.h"

#include <iterator>
#include <vector>

namespace zakotest {

class PoolSink : public IAtkHitSink {
public:
    std::int32_t Create(const AtkHitParam& param) override {
        Vyxlib::CMutexGuard guard(lock);
        if (used >= static_cast<std::int32_t>(std::size(hits))) {
            return -1;
        }
        hits[used].Start(param);
        made.push_back(param);
        return used++;
    }
    CAtkHitObj* Get(std::int32_t index) override {
        Vyxlib::CMutexGuard guard(lock);
        return index >= 0 && index < used ? &hits[index] : nullptr;
    }
    Vyxlib::CMutex lock;
    CAtkHitObj hits[16];
    std::vector<AtkHitParam> made;
    std::int32_t used = 0;
};

} // namespace zakotest
