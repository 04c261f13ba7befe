// The boss's own mission on the program with the sample data, through the real frame loop (update worker,
// sync walk, render worker): the hub of school 2 after its first mission's clear lists the boss's mission,
// which the pad chooses and starts; the stage its record names loads (a placement of its own on stage 0's
// field) and boss 95 comes in alone as play begins; the pad fights it to the mission's clear, whose result
// is booked and saved. The test presses the pad itself between frames.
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
#include "tests/app/PostEffectsOff.h"
#include "tests/app/ResultShots.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SaveReadBack.h"
#include "tools/sampledata/SampleEnemies.h"
#include "tools/sampledata/SampleMissions.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int32_t kSchool2First = 111;
// The school's book in the select: opened with the school.
constexpr std::int32_t kSchool2Book = 13456;
// Frames at 15 a second a wait gives a screen.
constexpr int kWaitCap = 1000;
// Frames at 15 a second the pad's fight with the boss may take.
constexpr int kFightCap = 4000;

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
    // The pad of a player fighting `foe`: the left stick towards it as the play camera sees it, then X on
    // every other frame once within reach.
    static platform::input::XInputState FightPad(const Vector4& from, const CActCharacter& foe, int frame) {
        Vector4 to;
        foe.GetPos(&to);
        platform::input::XInputState pad;
        const float dx = to.x - from.x;
        const float dz = to.z - from.z;
        if (std::sqrt(dx * dx + dz * dz) <= valkor::test::RoadPad::kReach) {
            pad.buttons = frame % 2 == 0 ? platform::input::kXInputX : 0;
            return pad;
        }
        const float angle = std::atan2(dx, dz) - valkor::test::PlayCameraYaw();
        pad.thumbLX = static_cast<std::int16_t>(-std::sin(angle) * 32000.0f);
        pad.thumbLY = static_cast<std::int16_t>(std::cos(angle) * 32000.0f);
        return pad;
    }
    static std::int32_t SelectedMission(const CMenuMissionQVX& select) {
        const MissionEntry* entry = select.GetListItem(select.GetMissionCursor()).entry;
        return entry != nullptr ? entry->missionId : -1;
    }
};

TEST_F(BossMissionProgram, theSelectListsTheBossesMissionWhoseBossComesInAloneAndFallsToTheSavedClear) {
    ASSERT_EQ(AppInit(), 0);
    struct Stop {
        ~Stop() { AppExit(); }
    } stop;
    // At 15 frames a second from the hub on: its moves, the stage's load, its intro and the fight run in
    // game time and take a quarter of the frames.
    PaceFrames();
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
    EXPECT_TRUE(Logged("CEventCtrl: group 3\n")) << "the arena's group event brings the boss's group in";
    // The boss come in, as the player sees it half a second later (kept with VALKOR_SHOT_DIR set).
    for (int frame = 0; frame < 8; ++frame) {
        Frame();
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> arrival = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("boss_mission_arrival", arrival, width, height);
    EXPECT_EQ(CMissionCtrl::GetInfoStageID(0), sampledata::kBossStage);
    EXPECT_FALSE(Logged("CGameActionScene::SetPhase 8")) << "the mission is still on";

    // The pad fights it (its tentacles first while they guard it) to the mission's clear. From here no
    // check reads a pixel's colour: the post effects go off, and the fight's frames draw faster.
    int fightFrames = 0;
    float closest = 1000.0f;
    float bossLife = -1.0f;
    for (; fightFrames < kFightCap && !Logged("CGameActionScene::SetPhase 7"); ++fightFrames) {
        CActCharacter* leader = CPlayerCtrl::GetInstance()->GetActor(0);
        ASSERT_NE(leader, nullptr);
        Vector4 at;
        leader->GetPos(&at);
        const CActCharacter* standing = valkor::test::NearestEnemy(at, sampledata::kSampleBoss);
        platform::input::XInputState pad;
        if (standing != nullptr) {
            pad = FightPad(at, valkor::test::BossFoe(at, *standing), fightFrames);
        }
        if (standing != nullptr) {
            Vector4 bossAt;
            standing->GetPos(&bossAt);
            closest = std::min(closest, std::hypot(bossAt.x - at.x, bossAt.z - at.z));
            bossLife = standing->GetVitality();
        }
        m_source.SetXInput(0, pad);
        actiontest::KeepPostEffectsOff();
        Frame();
    }
    ASSERT_TRUE(Logged("CGameActionScene::SetPhase 7"))
        << "the boss fell to the pad and the mission is cleared: the leader came within " << closest
        << ", the boss's life " << bossLife << "\n"
        << Log();
    RecordProperty("fightFrames", fightFrames);
    EXPECT_FALSE(Logged("CGameActionScene::SetPhase 8"));
    // The win pose's confirm, the result's pages (A by turns with B: no to the next mission), its save;
    // the clear a moment after the boss fell and the result's screens are kept with VALKOR_SHOT_DIR.
    readback::CResultShots shots;
    for (int frame = 0; frame < kWaitCap && !Logged("CTaskResult: saved"); ++frame) {
        shots.Step(frame, [&](std::string_view line) { return Logged(std::string(line)); });
        if (frame == 20) {
            readback::SaveFrameShot("boss_mission_clear");
        }
        platform::input::XInputState pad;
        pad.buttons = frame % 10 == 1 ? platform::input::kXInputA : 0;
        if (Logged("TControl: scene 16 ")) {
            pad.buttons = frame % 2 == 1 ? 0 : (frame % 20 == 0 ? platform::input::kXInputA : platform::input::kXInputB);
        }
        m_source.SetXInput(0, pad);
        actiontest::KeepPostEffectsOff();
        Frame();
    }
    ASSERT_TRUE(Logged("CTaskResult: saved")) << Log();
    EXPECT_FALSE(shots.Pixels(readback::CResultShots::kResult).empty()) << "the cleared result was drawn";
    shots.Save("boss_mission_");
    EXPECT_TRUE(Logged("CResultUiQVX: booked mission 113 character 10: cleared")) << Log();
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(m_home.Path(), &saved));
    EXPECT_EQ(saved.money, GetGameWork().money) << "the booked money is in the save";
    EXPECT_EQ(saved.chara[10].experience, GetGameWork().chara[10].experience);
    EXPECT_GT(saved.chara[10].experience, 0u) << "the clear's experience is booked";
    GetGameWork() = saved;
    EXPECT_TRUE(CMissionCtrl::IsMissionClearOf(0, sampledata::kBossMission)) << "the clear bit is in the save";
}

} // namespace
