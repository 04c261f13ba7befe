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

// While on, each allocation is also sorted by who asked for it (a walk of the stack, so only for the
// spans measured): the program's own code, or a library such as the GL driver and its compiler.
void SortOwnAllocations(bool on);
// Allocations of the program's own code while sorting was on.
std::uint64_t OwnNewCount();
// Writes the call stacks of the first few of those since sorting was last turned on (raw frames, as
// backtrace_symbols_fd gives them; addr2line names the program's), so a stray one can be traced.
void PrintOwnAllocationStacks(int fd);

// What one span of frames allocated: construct before the span, read after it.
class CAllocationSpan {
public:
    CAllocationSpan() : m_start(NewCount()) {}
    std::uint64_t News() const { return NewCount() - m_start; }

private:
    std::uint64_t m_start;
};

} // namespace bench
