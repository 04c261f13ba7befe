#pragma once
// The sample mission on the real frame loop up to play (phase 5), its intro flight cut short by a
// confirm every 10 frames, on the smallest screen; the party's leader is character 0.
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "app/AppMain.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/LogText.h"

#include <fstream>

namespace actiontest {

class LeaderOnStageProgram : public SampleProgram {
protected:
    static constexpr int kFrameCap = 3000;

    LeaderOnStageProgram()
        : SampleProgram([]() -> Vyxlib::CTask* { return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>; }) {
        actiontest::WriteSmallScreenConfig(m_home.Path());
        std::ofstream script(m_home.Path() / "intro.txt");
        for (int frame = 1; frame < 1000; frame += 10) {
            script << "12 " << frame << " A\n";
        }
    }

    // Runs to play (phase 5) and answers the leader; the workers wait between frames.
    CActPlayable* StartPlay() {
        if (AppInit() != 0) {
            return nullptr;
        }
        for (int frame = 0; frame < kFrameCap && !m_log.Has("CGameActionScene::SetPhase 5"); ++frame) {
            RunFrame(false);
        }
        return m_log.Has("CGameActionScene::SetPhase 5") ? CPlayerCtrl::GetInstance()->GetPlayable(0) : nullptr;
    }

    valkor::test::LogText m_log;
    valkor::test::ScopedEnv m_pad{"VALKOR_PAD_SCRIPT", (m_home.Path() / "intro.txt").c_str()};
};

} // namespace actiontest
