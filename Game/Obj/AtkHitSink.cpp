#include "Game/Obj/AtkHitSink.h"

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
