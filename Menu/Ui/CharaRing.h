#pragma once
// The ring of selectable characters the menus step through: slots holding a character id, -1 for an
// empty slot. Update worker.

#include <cstdint>

// The slot `steps` searches at most away from `from` (wrapping) whose character `usable` accepts;
// `from` when none does, so a ring of one keeps its focus.
template <typename Usable>
std::int32_t NextRingSlot(const std::int8_t* ring, std::int32_t size, std::int32_t from, bool forward,
                          std::int32_t steps, Usable usable) {
    if (size <= 0) {
        return from;
    }
    std::int32_t slot = from;
    for (std::int32_t step = 0; step < steps; ++step) {
        slot = (slot + (forward ? 1 : size - 1)) % size;
        const std::int32_t id = ring[slot];
        if (id >= 0 && usable(id)) {
            return slot;
        }
    }
    return from;
}
