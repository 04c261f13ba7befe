// The tutorial pop-up on the sample stage through the real frame loop: while the common pop-up is open
// play waits in its pop-up phase; once it has closed, play comes back and the talk window speaks the
// tutorial's system line for the leader.
#include "Game/Global/MissionCtrl.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/GameActionScene.h"
#include "Game/Sound/ActTalkManager.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/Hud/BattleHud.h"
#include "tests/app/StagePadProgram.h"
#include "tests/support/PopupMissionHud.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kFrameCap = 3000;
constexpr std::int32_t kTutorialKind = 4;

class PlayPopupProgram : public StagePadProgram {
protected:
    PlayPopupProgram() : StagePadProgram(kFrameCap) {}
    ~PlayPopupProgram() override { SetMissionHud(m_before); }

    IMissionHud* m_before = GetMissionHud();
    PopupMissionHud m_popup;
};

TEST_F(PlayPopupProgram, theTutorialsLineIsSpokenOncePlayComesBackFromThePopup) {
    ASSERT_TRUE(StartToPlay(kFrameCap)) << Log();
    auto* scene = dynamic_cast<CGameActionScene*>(sMsnWrk.stage);
    auto* hud = dynamic_cast<CBattleHud*>(&GetActionHud());
    ASSERT_TRUE(scene != nullptr && hud != nullptr);
    // The battle-start talk has its say first, and no call-out refuses the request.
    ASSERT_TRUE(RunUntil([&] {
        return !scene->Work().talk.IsTalking() && !hud->IsTalkWindowActive() &&
               hud->RequestBattleTutorial(kTutorialKind);
    })) << Log();
    m_popup.open = true;
    SetMissionHud(&m_popup);
    ASSERT_TRUE(RunUntil([scene] { return scene->GetPhase() == PLAY_PHASE_POPUP; }, 60)) << Log();
    for (int frame = 0; frame < 20; ++frame) {
        Frame();
        ASSERT_EQ(scene->GetPhase(), PLAY_PHASE_POPUP) << frame;
        ASSERT_FALSE(hud->IsTalkWindowActive()) << frame;
    }
    m_popup.open = false;
    ASSERT_TRUE(RunUntil([scene] { return scene->GetPhase() == PLAY_PHASE_UPDATE; }, 60)) << Log();
    EXPECT_TRUE(hud->IsTalkWindowActive());
    const char* line = hud->Ctrl().TalkWindow().GetMessage();
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, Vyxlib::GetSystemText(3, 394 + kTutorialKind));
}

} // namespace
