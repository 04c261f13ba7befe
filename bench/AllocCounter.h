#pragma once
// Heap allocations counted by a replaced global operator new, for the benchmarks' and tests'
// allocations-per-frame figures. Linking AllocCounter.cpp into a program replaces its operator new and
// delete; every thread's allocations count.

#include <cstdint>

namespace bench {

// Allocations through operator new (every form) since the program started.
std::uint64_t NewCount();
// The same made by the calling thread alone.
std::uint64_t ThreadNewCount();

// What one span of frames allocated: construct before the span, read after it.
class CAllocationSpan {
public:
    CAllocationSpan() : m_start(NewCount()) {}
    std::uint64_t News() const { return NewCount() - m_start; }

private:
    std::uint64_t m_start;
};

} // namespace bench
