#pragma once
// A clock for program runs through the paced loop that skips the frame timer's waits: each sleep moves
// it on by the sleep, the last stretch the timer would spin and a microsecond, so the wait ends at once,
// one period of the target rate after the frame's start, and no test waits for real time. By default it
// also keeps up with real time: a frame that took longer than the period counts as long as it took, so
// what the program does in real time (its loads) takes the same game time on a busy machine as on a
// quiet one. A steady clock moves only by the sleeps: every frame is one period, for runs that must
// repeat exactly. The frame timer starts afresh on it: a frame start stamped on another clock would
// read as a long frame, and its carry would leave the timer spinning on a clock that does not move.
#include "Source_Dx11/System/FrameTimer.h"
#include "app/AppMain.h"
#include "platform/os/Clock.h"
#include "tests/support/QuietDisk.h"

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
          m_guard([this] { return m_start + m_skipped.load() + (m_steady ? 0 : Real() - m_start); }, {},
                  [this](std::uint64_t micros) { m_skipped += (micros + kSpinMicros + 1) * 1000u; }) {
        Vyxlib::ResetFrameRate();
    }
    FrameClock(const FrameClock&) = delete;
    FrameClock& operator=(const FrameClock&) = delete;

private:
    static constexpr std::uint64_t kSpinMicros = 1000; // the frame timer's spin before the deadline
    static std::uint64_t Real() {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    const bool m_steady;
    const std::uint64_t m_start;
    std::atomic<std::uint64_t> m_skipped{0};
    platform::os::ScopedClock m_guard;
};

// Frames of the real loop at 15 a second on a steady FrameClock: none waits for real time and each is
// four sixtieths of game time, so what the stage does in game time takes a quarter of the frames, alike
// on a busy machine and a quiet one. The rate is set again before every frame: the system save's
// settings set the game's own rate once loaded. A save a frame started ends before the next, as on a
// quiet disk, so the presses that follow it land on the same frames however slow the disk is.
class PacedFrames {
public:
    PacedFrames() = default;
    ~PacedFrames() { Vyxlib::ResetFrameRate(); }
    PacedFrames(const PacedFrames&) = delete;
    PacedFrames& operator=(const PacedFrames&) = delete;

    void Frame() const {
        Vyxlib::SetFrameRate(kFifteenPerSecond);
        RunFrame(true);
        FinishStartedSave();
    }

private:
    FrameClock m_clock{true};
};

} // namespace valkor::test
