#pragma once
// The sample program driven by a pad the test presses itself between frames, when both workers wait,
// with the debug log captured: for tests that wait on screens' states rather than on frame counts.

#include "app/AppMain.h"
#include "platform/input/ScriptedSource.h"
#include "platform/os/DebugLog.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/PacedFrames.h"
#include "tests/support/QuietDisk.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class PadDrivenProgram : public SampleProgram {
protected:
    // `waitCap`: the frames a wait gives a screen before it gives up.
    PadDrivenProgram(SceneTaskFactory scene, int waitCap)
        : SampleProgram(scene), m_waitCap(waitCap), m_sink([this](std::string_view line) {
              const std::lock_guard<std::mutex> guard(m_lock);
              m_log.append(line);
          }) {
        actiontest::WriteSmallScreenConfig(m_home.Path());
        m_source.ConnectXInput(0);
    }

    bool Logged(const std::string& line) {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_log.find(line) != std::string::npos;
    }
    std::string Log() {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_log;
    }
    void Frame() {
        if (m_paced) {
            m_paced->Frame();
            return;
        }
        RunFrame(false);
        valkor::test::FinishStartedSave();
    }
    // Every frame from here on paced at 15 a second on a steady clock: what runs in game time (loads,
    // menus' moves, blends) takes a quarter of the frames, alike on a busy machine and a quiet one.
    void PaceFrames() { m_paced.emplace(); }
    // `frames` frames with `buttons` down, then one with them up.
    void Hold(std::uint16_t buttons, int frames = 1) {
        platform::input::XInputState state;
        state.buttons = buttons;
        m_source.SetXInput(0, state);
        for (int f = 0; f < frames; ++f) {
            Frame();
        }
        m_source.SetXInput(0, {});
        Frame();
    }
    // Frames until `done` holds; false at the cap.
    bool RunUntil(const std::function<bool()>& done, int cap = -1) {
        const int frames = cap < 0 ? m_waitCap : cap;
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }
    // One press, then frames until `done` holds: for presses that must land once.
    bool PressOnce(std::uint16_t buttons, const std::function<bool()>& done) {
        Hold(buttons);
        return RunUntil(done);
    }
    // Presses `buttons` until `done` holds (a press the screen is not ready for is dropped).
    bool PressUntil(std::uint16_t buttons, const std::function<bool()>& done) {
        for (int tries = 0; tries < 60; ++tries) {
            Hold(buttons);
            if (RunUntil(done, 12)) {
                return true;
            }
        }
        return false;
    }

    int m_waitCap;
    platform::input::ScriptedSource m_source;
    platform::input::ScopedSource m_scoped{m_source};
    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink;
    std::optional<valkor::test::PacedFrames> m_paced;
};
