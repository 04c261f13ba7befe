#pragma once
// The sample program from the mission select's stand-in onto the sample stage (the smallest screen, 15
// frames a second), its pad steered by the test between frames (both workers wait then) and its debug
// log captured: for tests that walk the leader somewhere on the stage and fight there.
#include "Menu/Task/TaskMenuQVX.h"
#include "app/AppMain.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/LogText.h"
#include "tests/support/PacedFrames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PadStageProgram : public SampleProgram {
protected:
    PadStageProgram()
        : PadStageProgram(
              []() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>; }) {}
    // With the test's own stand-in of the mission select.
    explicit PadStageProgram(SceneTaskFactory select) : SampleProgram(select) {
        actiontest::WriteSmallScreenConfig(m_home.Path());
    }
    // A failed check leaves the program running: it stops before the pad and the log go.
    ~PadStageProgram() override {
        if (m_running) {
            AppExit();
        }
    }

    bool Logged(const std::string& line) { return m_log.Has(line); }
    std::string Log() { return m_log.Text(); }
    // One paced frame with the pad's next state.
    void Frame() {
        m_pad.Next();
        m_paced->Frame();
    }
    // Starts the program and runs it onto the stage (phase 5); false when it never gets there.
    bool StartOnStage() {
        m_paced.emplace();
        if (AppInit() != 0) {
            return false;
        }
        m_running = true;
        for (int frame = 0; frame < 3000 && !Logged("CGameActionScene::SetPhase 5"); ++frame) {
            Frame();
        }
        return Logged("CGameActionScene::SetPhase 5");
    }
    void Stop() {
        m_running = false;
        AppExit();
    }
    // A frame for a person to look at (VALKOR_SHOT_DIR), read back between frames.
    static void Shot(const char* name) { readback::SaveFrameShot(name); }
    // The pad's character.
    static CActCharacter* Leader() {
        return CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
    }
    // Whether `chara` still holds an enemy slot and is active (a released enemy's object may be gone).
    static bool InPlay(const CActCharacter* chara) {
        CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
        for (std::int32_t i = 0; enemies != nullptr && i < kEnemySlotNum; ++i) {
            if (enemies->GetActor(i) == chara) {
                return chara->IsActive();
            }
        }
        return false;
    }

    valkor::test::LogText m_log;
    valkor::test::RoadPad m_pad{""};
    bool m_running = false;
    std::optional<valkor::test::PacedFrames> m_paced;
};
