#pragma once
// A pool of attack hit objects standing in for the hit control: characters create hits in it from
// the registry's jobs (under its lock); the stage registers the live ones each round and ends those
// whose life ran out after it.
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Source_Dx11/System/Mutex.h"

#include <array>
#include <atomic>

namespace charatest {

class TestHitPool : public IAtkHitSink {
public:
    static constexpr std::int32_t kSize = 128;

    std::int32_t Create(const AtkHitParam& param) override {
        Vyxlib::CMutexGuard lock(m_lock);
        for (std::int32_t i = 0; i < kSize; ++i) {
            CAtkHitObj& hit = m_hits[static_cast<std::size_t>(i)];
            if (!hit.IsActive()) {
                hit.Start(param);
                ++created;
                return i;
            }
        }
        return -1;
    }
    CAtkHitObj* Get(std::int32_t index) override {
        return index >= 0 && index < kSize ? &m_hits[static_cast<std::size_t>(index)] : nullptr;
    }
    // Update worker, before the round.
    void Regist(CActCastThreadCtrl& registry) {
        for (CAtkHitObj& hit : m_hits) {
            if (hit.IsActive()) {
                registry.RegistCast(&hit);
            }
        }
    }
    // Update worker, after the round.
    void EndSpent() {
        for (CAtkHitObj& hit : m_hits) {
            if (hit.IsActive() && hit.GetLife() <= 0.0f) {
                hit.SetActive(0);
            }
        }
    }
    std::int32_t CountLive() {
        std::int32_t n = 0;
        for (CAtkHitObj& hit : m_hits) {
            n += hit.IsActive() ? 1 : 0;
        }
        return n;
    }

    std::atomic<int> created{0};

private:
    Vyxlib::CMutex m_lock;
    std::array<CAtkHitObj, kSize> m_hits;
};

} // namespace charatest
