#pragma once
// A clock for program runs through the paced loop: it moves only when the frame timer sleeps, by the
// sleep, the last stretch the timer would spin and a microsecond, so each wait ends at once, one period
// of the target rate after the frame's start. The game's timings then do not hang on how busy the
// machine is (a frame that took long to draw is no longer a long step), and no test waits for real time.
// The frame timer starts afresh on it: a frame start stamped on the real clock would read as a long
// frame, and its carry would leave the timer spinning on a clock that does not move.
#include "Source_Dx11/System/FrameTimer.h"
#include "platform/os/Clock.h"

#include <atomic>
#include <cstdint>

namespace valkor::test {

class FrameClock {
public:
    FrameClock()
        : m_now(platform::os::MonotonicNanoseconds()),
          m_guard([this] { return m_now.load(); }, {},
                  [this](std::uint64_t micros) { m_now += (micros + kSpinMicros + 1) * 1000u; }) {
        Vyxlib::ResetFrameRate();
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

private:
    static constexpr std::uint64_t kSpinMicros = 1000; // the frame timer's spin before the deadline
    std::atomic<std::uint64_t> m_now;
    platform::os::ScopedClock m_guard;
};

} // namespace valkor::test
