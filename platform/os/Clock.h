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
using SleepSource = std::function<void(std::uint64_t microseconds)>;

// Nanoseconds since an arbitrary fixed point; never goes backwards.
std::uint64_t MonotonicNanoseconds();
LocalDateTime LocalTime();

// Sleeps the calling thread; a no-op when a test clock is installed, so tests never wait for real time.
void SleepMilliseconds(std::uint32_t milliseconds);

// Sleeps the calling thread at the clock's resolution; with a test clock installed it calls the test's
// sleep instead (nothing when none is given), so a scripted clock can move by the time slept.
void SleepMicroseconds(std::uint64_t microseconds);

// Whether a replacement monotonic clock is installed (a test's, or a scripted run's).
bool IsClockReplaced();

// Installs replacements for the life of the guard (an empty function keeps the current source).
class ScopedClock {
public:
    ScopedClock(MonotonicSource monotonic, LocalTimeSource local = {}, SleepSource sleep = {});
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    MonotonicSource m_previousMonotonic;
    LocalTimeSource m_previousLocal;
    SleepSource m_previousSleep;
};

} // namespace platform::os
