#pragma once
// The sample stage reached through the mission select's stand-in, driven by the test's own pad: the
// program is started and the intro confirmed until play, and stopped with the fixture, also after a
// failed assertion.

#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/PadDrivenProgram.h"

class StagePadProgram : public PadDrivenProgram {
protected:
    explicit StagePadProgram(int waitCap)
        : StagePadProgram(
              waitCap, []() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>; }) {}
    // `select`: a stand-in of the mission select of other settings.
    StagePadProgram(int waitCap, SceneTaskFactory select) : PadDrivenProgram(select, waitCap) {}
    ~StagePadProgram() override {
        if (m_started) {
            AppExit();
        }
    }

    // False when the program did not start, or play did not begin within `loadCap` frames.
    bool StartToPlay(int loadCap) {
        m_started = AppInit() == 0;
        for (int frame = 0; m_started && frame < loadCap && !Logged("CGameActionScene::SetPhase 5");
             ++frame) {
            if (frame % 10 == 0) {
                Hold(platform::input::kXInputA);
            } else {
                Frame();
            }
        }
        return m_started && Logged("CGameActionScene::SetPhase 5");
    }

    bool m_started = false;
};
