#pragma once
// A clock for program runs through the paced loop that skips the frame timer's waits: each sleep moves
// it on by the sleep, the last stretch the timer would spin and a microsecond, so the wait ends at once,
// one period of the target rate after the frame's start, and no test waits for real time. By default it
// also keeps up with real time: a frame that took longer than the period counts as long as it took, so
// what the program does in real time (its loads) takes the same game time on a busy machine as on a
// quiet one. A steady clock moves only by the sleeps: every frame is one period, for runs that must
// repeat exactly. The frame timer starts afresh on it: a frame start stamped on another clock would
// read as a long frame, and its carry would leave the timer spinning on a clock that does not move.
// While the test works between two frames (Stopped) the clock stands still, so that work takes no
// game time however long it lasts.
#include "Source_Dx11/System/FrameTimer.h"
#include "platform/os/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace valkor::test {

// The frame-rate index of 15 frames a second, the pace most program runs take.
inline constexpr std::int32_t kFifteenPerSecond = 0;

class FrameClock {
public:
    explicit FrameClock(bool steady = false)
        : m_steady(steady), m_start(Real()),
          m_guard([this] { return Now(); }, {},
                  [this](std::uint64_t micros) {
                      m_skipped += (micros + Vyxlib::kFrameSpinMicroseconds + 1) * 1000u;
                  }) {
        Vyxlib::ResetFrameRate();
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

    // Runs `work` with the clock stopped at its current reading; it goes on from there afterwards.
    template <typename Work> void Stopped(Work&& work) {
        m_stoppedAt = Now();
        const std::uint64_t from = Real();
        work();
        m_held += Real() - from;
        m_stoppedAt = 0;
    }

private:
    static std::uint64_t Real() {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    std::uint64_t Now() const {
        if (const std::uint64_t stopped = m_stoppedAt.load(); stopped != 0) {
            return stopped;
        }
        return m_start + m_skipped.load() + (m_steady ? 0 : Real() - m_start - m_held.load());
    }

    const bool m_steady;
    const std::uint64_t m_start;
    std::atomic<std::uint64_t> m_skipped{0};
    std::atomic<std::uint64_t> m_held{0};      // real time spent stopped, not counted
    std::atomic<std::uint64_t> m_stoppedAt{0}; // the reading while stopped, 0 while running
    platform::os::ScopedClock m_guard;
};

} // namespace valkor::test
