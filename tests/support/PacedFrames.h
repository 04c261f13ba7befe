#pragma once
#include "Source_Dx11/System/FrameTimer.h"
#include "app/AppMain.h"
#include "tests/support/FrameClock.h"
#include "tests/support/QuietDisk.h"

namespace valkor::test {

// Frames of the real loop at 15 a second on a steady FrameClock: none waits for real time and each is
// four sixtieths of game time, so what the stage does in game time takes a quarter of the frames, alike
// on a busy machine and a quiet one. The rate is set again before every frame: the system save's
// settings set the game's own rate once loaded. A save or a load a frame started ends before the next,
// as on a quiet disk, so the presses that follow it land on the same frames however slow the disk is.
class PacedFrames {
public:
    PacedFrames() = default;
    ~PacedFrames() { Vyxlib::ResetFrameRate(); }
    PacedFrames(const PacedFrames&) = delete;
    PacedFrames& operator=(const PacedFrames&) = delete;

    void Frame() {
        Vyxlib::SetFrameRate(kFifteenPerSecond);
        RunFrame(true);
        m_clock.Stopped(FinishStartedDiskWork);
    }

private:
    FrameClock m_clock{true};
};

} // namespace valkor::test
