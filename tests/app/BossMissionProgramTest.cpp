// The boss's own mission on the program with the sample data, through the real frame loop (update worker,
// sync walk, render worker): the hub of school 2 after its first mission's clear lists the boss's mission,
// which the pad chooses and starts; the stage its record names loads (a placement of its own on stage 0's
// field) and boss 95 comes in alone as play begins. The test presses the pad itself between frames.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Menu/Scene/MenuMissionQVX.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "Ui/CommonUiCtrl.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/PadDrivenProgram.h"
#include "tests/app/RoadPad.h"
#include "tools/sampledata/SampleEnemies.h"
#include "tools/sampledata/SampleMissions.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kSchool2First = 111;
// The school's book in the select: opened with the school.
constexpr std::int32_t kSchool2Book = 13456;
constexpr int kWaitCap = 3000;

CTaskMenuQVX* g_hub = nullptr;

// School 2's hub once its first mission is cleared: the clear's open rule has run, as the result's
// booking runs it. The tutorials of the select were read on an earlier visit.
Vyxlib::CTask* MakeHub() {
    GameWork& work = GetGameWork();
    work.school = 2;
    work.currentChara = 10;
    CGameCom::SetUnlock(10, true);
    CGameCom::SetUnlock(kSchool2Book, true);
    CGameCom::SetMissionClearBit(0, kSchool2First, 1);
    CMissionCtrl::UpdateOpenBits();
    CGameCom::SetUnlock(14241, true);
    CGameCom::SetUnlock(14242, true);
    g_hub = new CTaskMenuQVX;
    return g_hub;
}

class BossMissionProgram : public PadDrivenProgram {
protected:
    BossMissionProgram() : PadDrivenProgram(MakeHub, kWaitCap) {}
    ~BossMissionProgram() override { g_hub = nullptr; }

    // The select while it takes the pad: once a mission is started the hub goes, and with it the select.
    CMenuMissionQVX* Select() {
        return g_hub != nullptr && !Logged("CMenuMissionQVX: mission ") &&
                       g_hub->GetSceneIndex() == MENU_SCENE_MISSION
                   ? dynamic_cast<CMenuMissionQVX*>(g_hub->GetScene(MENU_SCENE_MISSION))
                   : nullptr;
    }
    static bool TutorialShown() {
        const CComUiBase* tutorial = GetCommonUiCtrl().GetWidget(kComUiTutorial);
        return tutorial != nullptr && tutorial->IsActive();
    }
    static std::int32_t SelectedMission(const CMenuMissionQVX& select) {
        const MissionEntry* entry = select.GetListItem(select.GetMissionCursor()).entry;
        return entry != nullptr ? entry->missionId : -1;
    }
};

TEST_F(BossMissionProgram, theSelectListsTheBossesMissionAndItsStageBringsTheBossInAlone) {
    ASSERT_EQ(AppInit(), 0);
    struct Stop {
        ~Stop() { AppExit(); }
    } stop;
    // The hub to the stage: A on the room menu's Missions, the chapter, down to the boss's mission, A and
    // yes. A press a screen is not ready for is dropped.
    std::vector<std::int32_t> listed;
    for (int frame = 0; frame < kWaitCap && !Logged("TControl: scene 12 "); ++frame) {
        const CMenuMissionQVX* select = Select();
        if (Logged("CMenuMissionQVX: mission ")) {
            Frame();
        } else if (TutorialShown()) {
            Hold(platform::input::kXInputStart);
        } else if (select != nullptr && select->GetState() == 11) {
            if (listed.empty()) {
                for (std::int32_t k = 0; k < select->GetListCount(); ++k) {
                    listed.push_back(select->GetListItem(k).entry->missionId);
                }
            }
            Hold(SelectedMission(*select) == sampledata::kBossMission ? platform::input::kXInputA
                                                                       : platform::input::kXInputDpadDown);
        } else if (select == nullptr || select->GetState() == 5 || select->GetState() == 15) {
            Hold(platform::input::kXInputA);
        } else {
            Frame();
        }
    }
    ASSERT_TRUE(Logged("TControl: scene 12 ")) << Log();
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed[0], kSchool2First);
    EXPECT_EQ(listed[2], sampledata::kBossMission) << "the first mission's clear opens the boss's";
    EXPECT_TRUE(Logged("CMenuMissionQVX: mission 113, character 10")) << Log();
    EXPECT_EQ(GetPlayWork().stageId, sampledata::kBossStage) << "the stage comes from the mission's record";

    // The intro is skipped; the boss is on the stage from the start of play, and no one else.
    const CActCharacter* boss = nullptr;
    int others = 0;
    for (int frame = 0; frame < kWaitCap && boss == nullptr; ++frame) {
        if (!Logged("CGameActionScene::SetPhase 5")) {
            Hold(platform::input::kXInputA);
            continue;
        }
        CActCharacter* leader =
            CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
        ASSERT_NE(leader, nullptr);
        Vector4 at;
        leader->GetPos(&at);
        boss = valkor::test::NearestEnemy(at, sampledata::kSampleBoss);
        for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
            const CActCharacter* chara = CEnemyCtrl::GetInstance()->GetActor(i);
            others += chara != nullptr && chara->IsActive() && chara->GetCharaId() != sampledata::kSampleBoss;
        }
        Frame();
    }
    ASSERT_NE(boss, nullptr) << "the boss comes in\n" << Log();
    EXPECT_EQ(others, 0) << "the boss's stage places no common enemy";
    // The boss come in, as the player sees it a moment later (kept with VALKOR_SHOT_DIR set).
    for (int frame = 0; frame < 30; ++frame) {
        Frame();
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> arrival = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("boss_mission_arrival", arrival, width, height);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), sampledata::kBossStage);
    EXPECT_FALSE(Logged("CGameActionScene::SetPhase 8")) << "the mission is still on";
}

} // namespace
