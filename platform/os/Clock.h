#pragma once
// Monotonic clock and local time. Both can be replaced so that tests drive time exactly.

#include <cstdint>
#include <functional>

namespace platform::os {

struct LocalDateTime {
    int year = 0;   // e.g. 2026
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..60
    int millisecond = 0;
    int weekday = 0; // 0 Sunday
};

using MonotonicSource = std::function<std::uint64_t()>;
using LocalTimeSource = std::function<LocalDateTime()>;

// Nanoseconds since an arbitrary fixed point; never goes backwards.
std::uint64_t MonotonicNanoseconds();
LocalDateTime LocalTime();

// Sleeps the calling thread; a no-op when a test clock is installed, so tests never wait for real time.
void SleepMilliseconds(std::uint32_t milliseconds);

// Installs replacements for the life of the guard (an empty function keeps the current source).
class ScopedClock {
public:
    ScopedClock(MonotonicSource monotonic, LocalTimeSource local = {});
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    MonotonicSource m_previousMonotonic;
    LocalTimeSource m_previousLocal;
};

} // namespace platform::os
