// The whole road on the program with the sample data, headless, through the real frame loop at 15 frames
// a second: the title's new game of school 2, its hub, the mission select's chapter and mission 111, the
// stage with school 2's start character as the leader, the whole fight won at the pad, the clear, the
// result booked and auto-saved, and the hub again, whose mission select now passes over the cleared
// mission to the one its clear opened. The save file is read back.
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Task/Control.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SaveReadBack.h"
#include "tests/support/ProgramRun.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleCharacter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace {

using valkor::test::kFifteenPerSecond;
using valkor::test::NearestEnemy;
using valkor::test::RoadPad;
using valkor::test::RoadScript;

constexpr std::int32_t kMission = 111;

TEST(WholeRoadProgram, theTitlesNewGameFightsMission111ToItsSavedClearAndTheHubShowsItCleared) {
    valkor::test::ProgramRun program;
    ASSERT_TRUE(program.Ok());
    program.SetFrameRateIndex(kFifteenPerSecond);
    // The smallest screen: the software rasteriser draws the stage's post effects four times faster.
    std::filesystem::create_directories(program.SaveSlot("").parent_path());
    std::ofstream(program.SaveSlot("config.ini"))
        << "[version_param]\nversion_number=100\n[screen_param]\nscreen_type=0\nscreen_size=0\n";
    RoadPad pad(RoadScript());
    std::int32_t leaderId = -1;
    // The enemies standing after the last frame, and how many of them fell (a pool object that fell may
    // come in again as another enemy; one out of play while it comes in has not fallen).
    std::set<const CActCharacter*> standing;
    int fell = 0;
    int playAt = -1;
    int givenUp = -1;
    program.Run("", [&](int step) {
        const bool playing = program.Logged("CGameActionScene::SetPhase 5") &&
                             !program.Logged("CGameActionScene::SetPhase 7") &&
                             !program.Logged("CGameActionScene::SetPhase 8");
        CActCharacter* leader =
            CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
        if (playing && leader != nullptr) {
            if (playAt < 0) {
                playAt = step;
                leaderId = leader->GetCharaId();
            }
            std::set<const CActCharacter*> now;
            for (std::int32_t i = 0; i < kEnemySlotNum; ++i) {
                const CActCharacter* chara = CEnemyCtrl::GetInstance()->GetActor(i);
                if (chara != nullptr && chara->IsActive() && chara->GetVitality() > 0.0f) {
                    now.insert(chara);
                }
            }
            for (const CActCharacter* chara : standing) {
                fell += now.count(chara) == 0 && chara->GetVitality() <= 0.0f ? 1 : 0;
            }
            standing = std::move(now);
            Vector4 at;
            leader->GetPos(&at);
            // The whole fight at the pad: one of the placed pair first, then on into the fight area (the
            // last enemy down would clear the stage before its group came in), then the nearest enemy
            // until none stands.
            const CActCharacter* enemy = NearestEnemy(at);
            if (enemy != nullptr && (fell == 0 || program.Logged("CEventCtrl: group 1"))) {
                pad.Fight(at, *enemy, step);
            } else if (!program.Logged("CEventCtrl: group 1")) {
                pad.WalkTo(at, Vector4{0.0f, 0.0f, sampledata::kAreaFightZ, 1.0f}, 0.5f);
            }
        }
        pad.Next();
        const std::size_t result = program.Find("TControl: scene 16 ");
        const bool back = result != std::string::npos &&
                          program.Find("CMenuMissionQVX: chapter 7", result) != std::string::npos;
        // A road that went wrong gives up with its timeline: the hub, the stage's play, the fight won at
        // the pad and the whole road each have their limit.
        if ((!program.Logged("TControl: scene 13 ") && step > 2000) || (playAt < 0 && step > 4000) ||
            (playAt >= 0 && !program.Logged("CGameActionScene::SetPhase 7") && step > playAt + 3000) ||
            step > 8000) {
            givenUp = step;
        }
        return back || givenUp >= 0;
    });
    ASSERT_LT(givenUp, 0) << "gave up at frame " << givenUp << "\n" << program.Timeline();
    ASSERT_TRUE(program.InOrder(
        {"TControl: scene 13 CTaskMenuQVX\n",
         "CMenuMissionQVX: chapter 7, 1 missions, cursor on mission 111\n",
         "CMenuMissionQVX: mission 111, character 10, difficulty 1\n", "TControl: scene 12 ",
         "CGameActionScene::SetPhase 5", "CEventCtrl: group 1", "CGameActionScene::SetPhase 7",
         "TControl: scene 16 CTaskResult", "CResultUiQVX: booked mission 111 character 10: cleared",
         "CTaskResult: saved", "TControl: scene 13 ",
         // The cleared mission is ranked: the carousel stands on the one its clear opened.
         "CMenuMissionQVX: chapter 7, ", "cursor on mission 112\n"}));
    EXPECT_FALSE(program.Logged("CGameActionScene::SetPhase 8"));
    EXPECT_EQ(leaderId, sampledata::kSampleStartChara) << "school 2's start character leads";
    EXPECT_EQ(fell, 7) << "the placed pair and area 0's group fell to the pad's attacks";
    EXPECT_TRUE(standing.empty());
    const std::uint32_t money = GetGameWork().money;
    const std::uint32_t experience = GetGameWork().chara[sampledata::kSampleStartChara].experience;
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(program.SaveSlot("").parent_path().parent_path(), &saved));
    EXPECT_EQ(saved.money, money) << "the booked money is in the save";
    EXPECT_GT(saved.chara[sampledata::kSampleStartChara].experience, 0u);
    EXPECT_EQ(saved.chara[sampledata::kSampleStartChara].experience, experience)
        << "the booked experience is in the save";
    GetGameWork() = saved;
    EXPECT_TRUE(CMissionCtrl::IsMissionClearOf(0, kMission)) << "the clear bit is in the save";
    EXPECT_GE(CGameCom::GetGlobalMissionBest(0, kMission, 1), 0)
        << "the select's medal for the cleared mission";
}

} // namespace
