#pragma once
// The calling thread's CPU clock, for benches that time one call on the thread that runs it.
#include <cstdint>
#include <ctime>

namespace bench {

inline std::uint64_t ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000000ull + static_cast<std::uint64_t>(now.tv_nsec);
}

} // namespace bench
