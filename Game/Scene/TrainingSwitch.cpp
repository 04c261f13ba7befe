/*
 * Keeps the training options as process-wide flags that any thread can read or set without a lock.
 * Relaxed order suffices for independent flags, but a change to one says nothing about when other
 * data becomes visible.
 */
#include "Game/Scene/TrainingSwitch.h"

namespace {
// The cast jobs read them while the update worker may toggle them.
std::atomic<std::uint8_t> g_switches[kTrainingSwitchCount] = {};
} // namespace

namespace training {

void SetSwitch(int index, bool on) {
    if (index >= 0 && index < kTrainingSwitchCount) {
        g_switches[index].store(on ? 1 : 0, std::memory_order_relaxed);
    }
}

bool IsSwitch(int index) {
    // An index out of range reads as off, just as SetSwitch ignores it.
    return index >= 0 && index < kTrainingSwitchCount &&
           g_switches[index].load(std::memory_order_relaxed) != 0;
}

bool IsAnySwitch() {
    for (const auto& s : g_switches) {
        if (s.load(std::memory_order_relaxed) != 0) {
            return true;
        }
    }
    return false;
}

void ClearSwitches() {
    for (auto& s : g_switches) {
        s.store(0, std::memory_order_relaxed);
    }
}

} // namespace training
