/*
 * Keeps two process-wide sink pointers, one for attack hits and one for bullets, neither owned
 * here; release stores and acquire loads let a reader see what the setter wrote before publishing.
 */
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/BulletSink.h"

#include <atomic>

namespace {
std::atomic<IAtkHitSink*> g_sink{nullptr};
} // namespace

void SetAtkHitSink(IAtkHitSink* sink) {
    g_sink.store(sink, std::memory_order_release);
}

IAtkHitSink* GetAtkHitSink() {
    return g_sink.load(std::memory_order_acquire);
}

namespace {
std::atomic<IBulletSink*> g_bullets{nullptr};
} // namespace

void SetBulletSink(IBulletSink* sink) {
    g_bullets.store(sink, std::memory_order_release);
}

IBulletSink* GetBulletSink() {
    return g_bullets.load(std::memory_order_acquire);
}
