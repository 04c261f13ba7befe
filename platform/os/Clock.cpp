/*
 * Serves time and sleep requests from replaceable sources held behind one mutex, and falls back to
 * the system clocks where a source is empty. Readers copy a source under the lock and call it
 * after releasing it. A scoped guard swaps sources in and puts the earlier ones back when it ends,
 * so nested guards must end in reverse order.
 */
#include "platform/os/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>
#include <thread>

namespace platform::os {
namespace {

// An empty function means the real clock or, for `sleep`, that no scripted sleep is installed.
struct Sources {
    std::mutex lock;
    MonotonicSource monotonic;
    LocalTimeSource local;
    SleepSource sleep;
};

Sources& Installed() {
    static Sources sources;
    return sources;
}

std::uint64_t RealMonotonic() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

LocalDateTime RealLocalTime() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    LocalDateTime result;
    // `tm` counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
    result.weekday = parts.tm_wday;
    // Uses the same `now` as the seconds, so both describe one instant; 5,250 ms since the epoch
    // leaves 250.
    result.millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    return result;
}

} // namespace

std::uint64_t MonotonicNanoseconds() {
    MonotonicSource source;
    {
        std::lock_guard guard(Installed().lock);
        // Copied so that the call happens unlocked: a source that calls back into this clock would
        // otherwise block on the mutex.
        source = Installed().monotonic;
    }
    return source ? source() : RealMonotonic();
}

bool IsClockReplaced() {
    std::lock_guard guard(Installed().lock);
    return static_cast<bool>(Installed().monotonic);
}

LocalDateTime LocalTime() {
    LocalTimeSource source;
    {
        std::lock_guard guard(Installed().lock);
        source = Installed().local;
    }
    return source ? source() : RealLocalTime();
}

void SleepMilliseconds(std::uint32_t milliseconds) {
    {
        std::lock_guard guard(Installed().lock);
        // The monotonic source alone decides; with only local time replaced, the thread still
        // sleeps.
        if (Installed().monotonic) {
            return;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SleepMicroseconds(std::uint64_t microseconds) {
    SleepSource scripted;
    {
        std::lock_guard guard(Installed().lock);
        if (Installed().monotonic) {
            // A sleep source counts only beside a replaced monotonic clock.
            scripted = Installed().sleep;
            if (!scripted) {
                return;
            }
        }
    }
    if (scripted) {
        scripted(microseconds);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

ScopedClock::ScopedClock(MonotonicSource monotonic, LocalTimeSource local, SleepSource sleep) {
    std::lock_guard guard(Installed().lock);
    // Copied, not moved, because an empty argument must leave the current source installed.
    m_previousMonotonic = Installed().monotonic;
    m_previousLocal = Installed().local;
    m_previousSleep = Installed().sleep;
    if (sleep) {
        Installed().sleep = std::move(sleep);
    }
    if (monotonic) {
        Installed().monotonic = std::move(monotonic);
    }
    if (local) {
        Installed().local = std::move(local);
    }
}

ScopedClock::~ScopedClock() {
    std::lock_guard guard(Installed().lock);
    Installed().monotonic = std::move(m_previousMonotonic);
    Installed().local = std::move(m_previousLocal);
    Installed().sleep = std::move(m_previousSleep);
}

} // namespace platform::os
