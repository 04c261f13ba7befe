// The losing pad script tests/app/pad/lose_mission111.txt on the program with the sample data, headless,
// through the real frame loop, read by the program's own reader from VALKOR_PAD_SCRIPT: the title's new
// game of school 2, the hub's mission 111, the leader walked into area 0's fight, where it strikes and
// guards nothing until it falls; the result's failed path, its question closed with B, and the hub again,
// where mission 111 is still the only one. The save folder is read back when the stage starts, at the
// failure and after the result.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/PcSaveSystem.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "tests/app/SaveReadBack.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using valkor::test::ProgramRun;
using Files = std::map<std::string, std::vector<std::uint8_t>>;
using readback::SavedFiles;

constexpr std::int32_t kMission = 111;
// The result marks the mission played, cleared or not.
constexpr std::int32_t kPlayedBit = 10743 + kMission;
// The money word of a game save's summary block.
constexpr std::size_t kSummaryMoney = 1024 + 8;
constexpr const char* kSaveFolder = "Valkor Quilax Vorne OvDarel";

// The first byte ranges where `body` (a saved game work) differs from `want`, as "0x..-0x.." lines.
std::string DifferingRanges(const GameWork& want, const std::uint8_t* body) {
    const auto* a = reinterpret_cast<const std::uint8_t*>(&want);
    std::string ranges;
    int shown = 0;
    for (std::size_t i = 0; i < sizeof(GameWork) && shown < 10; ++i) {
        if (a[i] != body[i]) {
            std::size_t end = i;
            while (end < sizeof(GameWork) && a[end] != body[end]) {
                ++end;
            }
            char line[48];
            std::snprintf(line, sizeof(line), "0x%zx-0x%zx\n", i, end);
            ranges += line;
            ++shown;
            i = end;
        }
    }
    return ranges;
}

TEST(LosingScriptRoad, theLeaderFallsAndTheFailedResultBooksNothingAndLosesNothingOfTheLastSave) {
    std::ifstream in(std::string(VALKOR_PAD_SCRIPTS) + "/lose_mission111.txt");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_FALSE(script.str().empty());
    ProgramRun program;
    ASSERT_TRUE(program.Ok());
    program.SetFrameRateIndex(valkor::test::kFifteenPerSecond);
    actiontest::WriteSmallScreenConfig(program.Home());
    const std::filesystem::path folder = program.Home() / kSaveFolder;

    Files before;
    // The game work as a save would write it when the stage starts.
    std::unique_ptr<GameWork> atStage;
    Files atFailure;
    std::int32_t failure = kMissionRunning;
    float leaderAtFailure = 1.0f;
    int cutAt = -1;
    std::size_t resultAt = std::string::npos;
    bool back = false;
    int givenUp = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    program.Run(script.str(), [&](int step) {
        if (before.empty() && program.Logged("TControl: scene 12 ")) {
            before = SavedFiles(folder);
            atStage = std::make_unique<GameWork>(*CGameCom::MakeSaveImage());
        }
        CActCharacter* leader =
            CPlayerCtrl::GetInstance() != nullptr ? CPlayerCtrl::GetInstance()->GetActor(0) : nullptr;
        // A leader that strikes and guards nothing falls to the fight only slowly: once blows have pushed
        // it out of the enemies' area they close in no more. A tenth of its vitality left, the first
        // blows fell it.
        if (cutAt < 0 && leader != nullptr && program.Logged("CGameActionScene::SetPhase 5")) {
            leader->SetVitality(leader->GetMaxVitality() / 10.0f);
            cutAt = step;
        }
        if (atFailure.empty() && program.Logged("CGameActionScene::SetPhase 8")) {
            atFailure = SavedFiles(folder);
            failure = sMsnWrk.result;
            leaderAtFailure = leader != nullptr ? leader->GetVitality() : 1.0f;
        }
        if (resultAt == std::string::npos) {
            resultAt = program.Find("TControl: scene 16 ");
        } else {
            back = program.Find("CMenuMissionQVX: chapter 7", resultAt) != std::string::npos;
        }
        // A road that went wrong gives up: the hub, the stage's play, the fall and the whole road each
        // have their limit, and so has the wall clock.
        if ((!program.Logged("TControl: scene 13 ") && step > 2000) || (cutAt < 0 && step > 4000) ||
            (cutAt >= 0 && atFailure.empty() && step > cutAt + 1500) || step > 6000 ||
            std::chrono::steady_clock::now() > until) {
            givenUp = step;
        }
        return back || givenUp >= 0;
    });
    ASSERT_LT(givenUp, 0) << "gave up at frame " << givenUp << "\n" << program.Timeline();
    ASSERT_TRUE(program.InOrder(
        {"PadScript: ", "TControl: scene 13 CTaskMenuQVX\n",
         "CMenuMissionQVX: mission 111, character 10, difficulty 1\n", "TControl: scene 12 ",
         "CGameActionScene::SetPhase 5", "CGameActionScene::SetPhase 8", "TControl: scene 16 CTaskResult",
         "CResultUiQVX: booked mission 111 character 10: failed, bonus 0, experience 0, money 0",
         "CTaskResult: saved", "TControl: scene 13 ",
         "CMenuMissionQVX: chapter 7, 1 missions, cursor on mission 111\n"}));
    EXPECT_FALSE(program.Logged("CGameActionScene::SetPhase 7"));
    EXPECT_TRUE(failure == kMissionPlayerDown || failure == kMissionPlayerLost) << "failed by " << failure;
    EXPECT_LE(leaderAtFailure, 0.0f) << "the leader is down";

    ASSERT_TRUE(before.count("sysdata000.dat")) << "the system save is there from the boot";
    ASSERT_TRUE(before.count("savedata001.dat")) << "the new game's save";
    EXPECT_EQ(atFailure, before) << "nothing is written while the stage plays, to its failure";
    // The result saves after a failure too. What it writes is the game as the stage started it (the hub's
    // tutorials seen, the mission's set-up and start achievement, none saved before), with only the time
    // played and the mission's played mark moved on: no money, experience, level, clear, rank or reward.
    const Files after = SavedFiles(folder);
    EXPECT_EQ(after.at("sysdata000.dat"), before.at("sysdata000.dat"));
    ASSERT_TRUE(after.count("savedata001.dat"));
    const std::vector<std::uint8_t>& saved = after.at("savedata001.dat");
    ASSERT_EQ(saved.size(), kGameSaveFileSize);
    auto expected = std::make_unique<GameWork>(*atStage);
    std::memcpy(&expected->playFrames, saved.data() + kSaveHeaderBlock + offsetof(GameWork, playFrames), 4);
    std::memcpy(&expected->playSeconds, saved.data() + kSaveHeaderBlock + offsetof(GameWork, playSeconds), 4);
    expected->unlock[kPlayedBit / 32] |= 1u << (kPlayedBit % 32);
    EXPECT_EQ(DifferingRanges(*expected, saved.data() + kSaveHeaderBlock), "");
    EXPECT_GT(expected->playFrames, atStage->playFrames) << "the stage's time is played time";
    const std::vector<std::uint8_t>& last = before.at("savedata001.dat");
    EXPECT_EQ(std::memcmp(saved.data() + kSummaryMoney, last.data() + kSummaryMoney, 4), 0)
        << "the save list's money";
}

} // namespace
