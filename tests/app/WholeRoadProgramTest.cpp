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
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Task/Control.h"
#include "Ui/CommonUiCtrl.h"
#include "tests/app/PostEffectsOff.h"
#include "tests/app/ResultShots.h"
#include "tests/app/RoadPad.h"
#include "tests/app/SaveReadBack.h"
#include "tests/support/ProgramRun.h"
#include "tools/sampledata/SampleAreas.h"
#include "tools/sampledata/SampleCharacter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using valkor::test::kFifteenPerSecond;
using valkor::test::NearestEnemy;
using valkor::test::RoadPad;
using valkor::test::RoadScript;
using readback::SavedFiles;

constexpr std::int32_t kMission = 111;
constexpr const char* kHashLine = "CGameActionScene: frame ";

// The road's program on the smallest screen with the post effects off (no check reads a pixel's colour,
// and the software rasteriser draws its hub and stage frames faster) and a steady clock, so every frame
// is the same game time in every run.
struct RoadRun {
    RoadRun() {
        program.SetFrameRateIndex(kFifteenPerSecond);
        program.SetSteadyClock(true);
        std::filesystem::create_directories(program.SaveSlot("").parent_path());
        std::ofstream(program.SaveSlot("config.ini"))
            << "[version_param]\nversion_number=100\n[screen_param]\nscreen_type=0\nscreen_size=0\n";
    }

    // Runs the road until `done` says so, the pad fighting the whole stage: the stage's frames count from
    // its intro, not from the scene's start (the load's length varies by a frame or two), so the intro's
    // skip and every press of the fight land on the same stage frame in every run. In play the nearest
    // enemy is fought: one of the placed pair first, then on into the fight area (the last enemy down
    // would clear the stage before its group came in), then the nearest until none stands.
    int Run(const std::function<bool(int)>& done) {
        RoadPad pad(RoadScript());
        std::set<const CActCharacter*> standing;
        int introAt = -1;
        return program.Run("", [&](int step) {
            actiontest::KeepPostEffectsOff();
            const bool onStage = program.Logged("TControl: scene 12 ") && !program.Logged("TControl: scene 16 ");
            if (introAt < 0 && program.Logged("CGameActionScene::SetPhase 0")) {
                introAt = step;
            }
            const bool playing = program.Logged("CGameActionScene::SetPhase 5") &&
                                 !program.Logged("CGameActionScene::SetPhase 7") &&
                                 !program.Logged("CGameActionScene::SetPhase 8");
            CActCharacter* leader =
                CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
            if (playing && leader != nullptr && !fights) {
                // The losing pad: only the script's presses (A every 10 frames), no blow struck.
                if (playAt < 0) {
                    playAt = step;
                    leaderId = leader->GetCharaId();
                }
            } else if (playing && leader != nullptr) {
                if (playAt < 0) {
                    playAt = step;
                    leaderId = leader->GetCharaId();
                }
                // How many fell: a pool object that fell may come in again as another enemy; one out of
                // play while it comes in has not fallen.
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
                stillStanding = standing.size();
                if (const auto* body = CPlayerCtrl::GetInstance()->GetPlayable(0); body != nullptr) {
                    leaderDamage = body->GetDamageTaken();
                    leaderCombo = body->GetComboBest();
                }
                Vector4 at;
                leader->GetPos(&at);
                const CActCharacter* enemy = NearestEnemy(at);
                if (enemy != nullptr && (fell == 0 || program.Logged("CEventCtrl: group 1"))) {
                    pad.Fight(at, *enemy, step - introAt);
                } else if (!program.Logged("CEventCtrl: group 1")) {
                    pad.WalkTo(at, Vector4{0.0f, 0.0f, sampledata::kAreaFightZ, 1.0f}, 0.5f);
                }
            } else if (onStage && introAt >= 0) {
                pad.Confirm(step - introAt);
            } else if (onStage) {
                pad.WalkTo(Vector4{}, Vector4{}, 1.0f);
            } else if (!fights && SelectPanelWaiting()) {
                // The result's question after the failure: B closes it without a choice, back to the hub.
                pad.Press(platform::input::kXInputB, step);
            }
            pad.Next();
            return done(step);
        });
    }

    static bool SelectPanelWaiting() {
        CComUiBase* panel = GetCommonUiCtrl().GetWidget(kComUiSelectPanel1);
        return panel != nullptr && panel->IsWait();
    }

    // The stage's per-frame hashes of this run, from the intro's first frame.
    std::vector<std::string> Hashes() {
        std::vector<std::string> hashes;
        const std::string log = program.Timeline();
        for (std::size_t at = log.find(kHashLine); at != std::string::npos; at = log.find(kHashLine, at + 1)) {
            hashes.push_back(log.substr(at, log.find('\n', at) - at));
        }
        return hashes;
    }

    valkor::test::ProgramRun program;
    bool fights = true;
    std::int32_t leaderId = -1;
    int playAt = -1;
    int fell = 0;
    std::size_t stillStanding = 0;
    float leaderDamage = 0.0f;
    std::int32_t leaderCombo = 0;
};

TEST(WholeRoadProgram, theTitlesNewGameFightsMission111ToItsSavedClearAndTheHubShowsItCleared) {
    RoadRun road;
    ASSERT_TRUE(road.program.Ok());
    valkor::test::ProgramRun& program = road.program;
    int givenUp = -1;
    readback::CResultShots shots;
    // The result's record area as the result booked and saved it (the hub clears it when it leaves).
    std::optional<ProfileWork> booked;
    road.Run([&](int step) {
        shots.Step(step, [&](std::string_view line) { return program.Logged(line); });
        if (!booked && program.Logged("CTaskResult: saved")) {
            booked = GetProfileWork();
        }
        const std::size_t result = program.Find("TControl: scene 16 ");
        const bool back = result != std::string::npos &&
                          program.Find("CMenuMissionQVX: chapter 7", result) != std::string::npos;
        // A road that went wrong gives up with its timeline: the hub, the stage's play, the fight won at
        // the pad and the whole road each have their limit.
        if ((!program.Logged("TControl: scene 13 ") && step > 2000) || (road.playAt < 0 && step > 4000) ||
            (road.playAt >= 0 && !program.Logged("CGameActionScene::SetPhase 7") && step > road.playAt + 3000) ||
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
    EXPECT_FALSE(shots.Pixels(readback::CResultShots::kResult).empty()) << "the cleared result was drawn";
    shots.Save("road_");
    EXPECT_EQ(road.leaderId, sampledata::kSampleStartChara) << "school 2's start character leads";
    EXPECT_EQ(road.fell, 12) << "the placed pair, area 0's group with its scout, its second wave and the last "
                                "brute fell to the pad's attacks";
    EXPECT_EQ(road.stillStanding, 0u);
    // What the result showed and booked of the fight: the leader's record.
    ASSERT_TRUE(booked.has_value());
    const ProfileEntry& record = booked->entry[sampledata::kSampleStartChara];
    EXPECT_EQ(record.word[0], 12u) << "defeated";
    EXPECT_GE(record.word[1], 3u) << "the best combo: the three-hit combo at least";
    EXPECT_EQ(record.word[1], static_cast<std::uint32_t>(road.leaderCombo));
    EXPECT_EQ(record.word[2], static_cast<std::uint32_t>(road.leaderDamage)) << "damage taken";
    EXPECT_GT(record.word[3], 0u) << "experience, with the clear bonus";
    EXPECT_GE(booked->totalB, 500u) << "money earned: the clear's and a tenth of the fight's experience";
    const std::uint32_t money = GetGameWork().money;
    EXPECT_GE(money, booked->totalB);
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

// The losing road: the same menus, but on the stage the pad strikes no blow. The mission's limit is cut to
// 30 seconds through the mission control's override (its 180 would take 2,700 frames more). Nothing is
// written while the stage plays: the save folder at the failure is byte for byte what it was when the
// stage started. The result's failed path books no clear, its question is closed with B and the hub's
// select still stands on mission 111 alone.
TEST(WholeRoadProgram, theLosingPadFailsMission111AndTheSaveKeepsNoClear) {
    RoadRun road;
    road.fights = false;
    ASSERT_TRUE(road.program.Ok());
    valkor::test::ProgramRun& program = road.program;
    bool limitCut = false;
    std::map<std::string, std::vector<std::uint8_t>> before;
    std::map<std::string, std::vector<std::uint8_t>> atFailure;
    bool failed = false;
    const std::filesystem::path home = program.SaveSlot("").parent_path().parent_path();
    int givenUp = -1;
    road.Run([&](int step) {
        if (!limitCut && program.Logged("TControl: scene 12 ")) {
            // The select has started the mission; the stage binds it once loaded.
            sMsnWrk.timeLimitOverride = 30.0f;
            limitCut = true;
            before = SavedFiles(program.SaveSlot("").parent_path());
        }
        if (!failed && program.Logged("CGameActionScene::SetPhase 8")) {
            atFailure = SavedFiles(program.SaveSlot("").parent_path());
            failed = true;
        }
        const std::size_t result = program.Find("TControl: scene 16 ");
        const bool back = result != std::string::npos &&
                          program.Find("CMenuMissionQVX: chapter 7", result) != std::string::npos;
        if ((!program.Logged("TControl: scene 13 ") && step > 2000) || (road.playAt < 0 && step > 4000) ||
            (road.playAt >= 0 && !program.Logged("CGameActionScene::SetPhase 8") && step > road.playAt + 1500) ||
            step > 6000) {
            givenUp = step;
        }
        return back || givenUp >= 0;
    });
    ASSERT_LT(givenUp, 0) << "gave up at frame " << givenUp << "\n" << program.Timeline();
    ASSERT_TRUE(program.InOrder(
        {"CMenuMissionQVX: mission 111, character 10, difficulty 1\n", "TControl: scene 12 ",
         "CGameActionScene::SetPhase 5", "CGameActionScene::SetPhase 8", "TControl: scene 16 CTaskResult",
         "CResultUiQVX: booked mission 111 character 10: failed", "CTaskResult: saved", "TControl: scene 13 ",
         "CMenuMissionQVX: chapter 7, 1 missions, cursor on mission 111\n"}));
    EXPECT_FALSE(program.Logged("CGameActionScene::SetPhase 7"));
    ASSERT_TRUE(before.count("sysdata000.dat")) << "the system save is there from the boot";
    EXPECT_EQ(atFailure, before) << "nothing is written while the stage plays, to its failure";
    GameWork saved{};
    ASSERT_TRUE(readback::ReadSavedGameWork(home, &saved)) << "the result saves after a failure too";
    GetGameWork() = saved;
    EXPECT_FALSE(CMissionCtrl::IsMissionClearOf(0, kMission)) << "no clear bit in the save";
}

// Two runs of the road's pad give the same stage, frame by frame, from the intro through the fight with
// the placed pair: the stage's draws no longer follow the time of day the program started at, nor what
// other threads drew before, nor the casts earlier runs made, nor which job ran first once the first
// enemy reaches the leader (a dying attack hit was placed by its owner or not).
TEST(WholeRoadProgram, twoRunsOfTheRoadsPadHashTheStageAlike) {
    std::vector<std::string> runs[2];
    for (std::vector<std::string>& hashes : runs) {
        RoadRun road;
        ASSERT_TRUE(road.program.Ok());
        road.Run([&](int step) {
            return (road.playAt >= 0 && step > road.playAt + 100) || step > 4000;
        });
        ASSERT_GE(road.playAt, 0) << road.program.Timeline();
        hashes = road.Hashes();
    }
    ASSERT_GE(runs[0].size(), 100u);
    EXPECT_NE(runs[0].front().substr(runs[0].front().find(',')), runs[0].back().substr(runs[0].back().find(',')))
        << "the fight changes the hash";
    std::size_t same = 0;
    while (same < std::min(runs[0].size(), runs[1].size()) && runs[0][same] == runs[1][same]) {
        ++same;
    }
    EXPECT_EQ(same, std::min(runs[0].size(), runs[1].size()))
        << "first difference: " << (same < runs[0].size() ? runs[0][same] : "") << " / "
        << (same < runs[1].size() ? runs[1][same] : "");
}

} // namespace
