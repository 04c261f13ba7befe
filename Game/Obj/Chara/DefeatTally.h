#pragma once
// Who of a controller's characters fell this mission: every defeat, and the defeats by character kind.
// The mission's clear rules read it (a number of enemies down, a number of one kind down).
//
// Threads: a defeat is recorded where the hit lands (the registry's pair step on the update worker, a
// bullet's or a job's own damage); the mission check reads it on the update worker.

#include <array>
#include <atomic>
#include <cstdint>

class CDefeatTally {
public:
    // Character ids 0..96 (playable, common enemies, bosses).
    static constexpr std::int32_t kKinds = 97;

    void Clear() {
        m_total.store(0, std::memory_order_relaxed);
        for (std::atomic<std::int32_t>& count : m_byKind) {
            count.store(0, std::memory_order_relaxed);
        }
    }
    // A kind outside the ids still counts in the total.
    void Record(std::int32_t kind) {
        m_total.fetch_add(1, std::memory_order_relaxed);
        if (kind >= 0 && kind < kKinds) {
            m_byKind[static_cast<std::size_t>(kind)].fetch_add(1, std::memory_order_relaxed);
        }
    }
    std::int32_t GetCount() const { return m_total.load(std::memory_order_relaxed); }
    std::int32_t GetCount(std::int32_t kind) const {
        return kind >= 0 && kind < kKinds
                   ? m_byKind[static_cast<std::size_t>(kind)].load(std::memory_order_relaxed)
                   : 0;
    }

private:
    std::atomic<std::int32_t> m_total{0};
    std::array<std::atomic<std::int32_t>, kKinds> m_byKind{};
};
