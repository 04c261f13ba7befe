// Achievement conditions over the game work and their reports to the platform service, ready or not.
#include "Game/Global/Trophy.h"

#include "Game/Global/GameCom.h"
#include "Game/Task/LoadStaticData.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "platform/service/GameService.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/support/NamedRows.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace valkor::test {
namespace {

using valkor::test::PrintTo;
namespace service = platform::service;

// Reads the bit kept in the game work. It can be up before the service has heard of the
// achievement, which is why the tests ask Marked and Reported separately.
bool Marked(std::int32_t id) {
    return CGameCom::IsUnlock(kTrophyUnlockBase + id);
}

bool Reported(std::int32_t id) {
    return stw::achieve::isUnlocked(id) != 0;
}

// Starts the service with its achievements but leaves the statistics outstanding, so each test
// begins with the gate closed and opens it itself with StatisticsArrive.
class Trophy : public GameWorkFixture {
protected:
    void SetUp() override {
        GameWorkFixture::SetUp();
        NewGameFromTitle();
        service::Schema schema{stw::kAppId, {}};
        for (int i = 0; i < stw::kAchievementCount; ++i) {
            // The names have to be in the schema before Init, which receives the finished list.
            schema.achievementNames.push_back("ACH_" + std::to_string(i));
        }
        ASSERT_TRUE(service::Init(schema));
        stw::setInitialized(true);
        SetupAchievement();
        SetTrophyEnable(true);
    }
    void TearDown() override {
        // One of the condition rows installs a reward source. It is static and would otherwise
        // still answer in later tests.
        CGameCom::SetMissionRewardSource(nullptr);
        SetTrophyEnable(false);
        // The achievements are released before the service under them is shut down.
        stw::achieve::release();
        stw::shutdown();
        GameWorkFixture::TearDown();
    }
    // The statistics arrive: the gate opens on its next poll.
    static void StatisticsArrive() { service::RunCallbacks(); }

    // As a member it is in place before SetUp starts the service and lasts until TearDown has shut
    // it down.
    ScopedDataHome m_home;
};

TEST_F(Trophy, earnedWhileNotReadyTheBitIsKeptAndReportedOnceReady) {
    CGameCom::SetPlayEvent(19, true); // achievement 36
    CheckTrophyCommon();
    EXPECT_TRUE(Marked(36));
    EXPECT_FALSE(IsAchievementReady());
    EXPECT_FALSE(Reported(36));

    StatisticsArrive();
    // The bit is already up, so this second check has to send a mark that was kept, not one that
    // was just earned.
    CheckTrophyCommon();
    EXPECT_TRUE(IsAchievementReady());
    EXPECT_TRUE(Reported(36));
    EXPECT_FALSE(Reported(0));
}

TEST_F(Trophy, theCompletionIsReportedOnlyWhileReadyAndOnlyWhenAllOthersAre) {
    for (std::int32_t id = 1; id < kTrophyCount; ++id) {
        // All bits are raised except 50, which is lowered explicitly. Achievement 0 stands for the
        // whole list and is left out of the loop.
        CGameCom::SetUnlock(kTrophyUnlockBase + id, id != 50);
    }
    CheckTrophyCommon();
    EXPECT_FALSE(Reported(0));
    StatisticsArrive();
    CheckTrophyCommon();
    EXPECT_TRUE(Reported(49));
    EXPECT_FALSE(Reported(0)) << "50 is still missing";
    CGameCom::SetUnlock(kTrophyUnlockBase + 50, true);
    // One check is enough for both: 50 is sent and the completion follows in the same call.
    CheckTrophyCommon();
    EXPECT_TRUE(Reported(50));
    EXPECT_TRUE(Reported(0));
}

TEST_F(Trophy, theStatisticAwardMarksOneCharacterAtATime) {
    // Characters 1 and 2 both qualify, so the single check below has two candidates and must stop
    // after the first.
    for (std::int32_t c : {1, 2}) {
        CGameCom::SetUnlock(c, true);
        GetGameWork().chara[c].statisticC = 40000;
    }
    GetGameWork().chara[3].statisticC = 40000; // not unlocked
    CheckTrophyResult();
    EXPECT_TRUE(Marked(16));
    // The mask 0x0C picks out slot 2 of the award marks, and 0x04 is the value 1 in that slot.
    // Character 2 has to wait for another check, and character 3 fails because it is not unlocked.
    EXPECT_EQ(GetGameWork().awardMarks[1] & 0x0C, 0x04);
    EXPECT_EQ(GetGameWork().awardMarks[2], 0);
    EXPECT_EQ(GetGameWork().awardMarks[3], 0);
}

TEST_F(Trophy, idsPastTheListAndADisabledCheckEarnNothing) {
    // The last id is 50. Taking 51 would raise the unlock bit just behind the achievements.
    UnlockTrophyChecked(51);
    EXPECT_FALSE(CGameCom::IsUnlock(kTrophyUnlockBase + 51));
    SetTrophyEnable(false);
    // Condition 31 already holds in this new game, so the two answers differ by the switch alone.
    EXPECT_FALSE(CheckTrophyCondition(31));
    SetTrophyEnable(true);
    EXPECT_TRUE(CheckTrophyCondition(31));
}

struct ConditionRow {
    const char* name;
    std::int32_t id;
    // Brings the game work into the state that earns the achievement. It runs inside the test,
    // after SetUp has made the new game.
    std::function<void()> earn;
};

class TrophyConditions : public Trophy, public testing::WithParamInterface<ConditionRow> {};

TEST_P(TrophyConditions, holdOnlyOnceEarned) {
    const ConditionRow& row = GetParam();
    // Asked before earning, so a condition that is true from the start fails here. The last step
    // then raises the bit and expects the same state to earn nothing more.
    EXPECT_FALSE(CheckTrophyCondition(row.id));
    row.earn();
    EXPECT_TRUE(CheckTrophyCondition(row.id));
    CGameCom::SetUnlock(kTrophyUnlockBase + row.id, true);
    EXPECT_FALSE(CheckTrophyCondition(row.id)) << "an earned achievement is not earned again";
}

void ClearMission(std::int32_t m, std::int32_t difficulty) {
    // The same layout as category 0 of the clear bits: mission 39 at difficulty 2 is 10874 + 39 +
    // 262 = 11175.
    CGameCom::SetUnlock(10874 + m + 131 * difficulty, true);
}

INSTANTIATE_TEST_SUITE_P(Ids, TrophyConditions,
                         testing::Values(ConditionRow{"bit13446", 7,
                                                      [] { CGameCom::SetUnlock(13446, true); }},
                                         ConditionRow{"mission39Hard", 6, [] { ClearMission(39, 2); }},
                                         ConditionRow{"mission81", 14, [] { ClearMission(81, 0); }},
                                         ConditionRow{"missions82to110", 15,
                                                      [] {
                                                          for (std::int32_t m = 82; m <= 110; ++m) {
                                                              // The difficulty changes from mission to mission (82
                                                              // at 1, 83 at 2, 84 at 0), so the condition has to
                                                              // accept a clear at whichever difficulty it was
                                                              // made.
                                                              ClearMission(m, m % 3);
                                                          }
                                                      }},
                                         ConditionRow{"levelIndex49", 18,
                                                      [] {
                                                          // The character is unlocked as well as levelled,
                                                          // since a locked one may not count, as the statistic
                                                          // award shows.
                                                          CGameCom::SetUnlock(4, true);
                                                          CGameCom::SetLevel(4, 49);
                                                      }},
                                         ConditionRow{"counterTen", 19,
                                                      [] {
                                                          const std::uint32_t ten = 10;
                                                          // The counter is four bytes at offset 84 of the
                                                          // statistics, copied in so that neither alignment
                                                          // nor type matters.
                                                          std::memcpy(GetGameWork().statistics + 84, &ten, 4);
                                                          CGameCom::SetPlayEvent(35, true);
                                                      }},
                                         ConditionRow{"thirtyRewards", 29,
                                                      [] {
                                                          // Missions 0..9 name rewards 0..29.
                                                          CGameCom::SetMissionRewardSource(
                                                              [](std::int32_t m, std::int32_t out[3]) {
                                                                  for (std::int32_t k = 0; k < 3; ++k) {
                                                                      // Missions from 10 on name nothing, so the thirty
                                                                      // rewards come from the first ten alone.
                                                                      out[k] = m < 10 ? 3 * m + k : -1;
                                                                  }
                                                              });
                                                          for (std::int32_t v = 0; v < 30; ++v) {
                                                              CGameCom::SetUnlock(14041 + v, true);
                                                          }
                                                      }},
                                         ConditionRow{"flag45", 50, [] { CGameCom::SetPlayEvent(45, true); }},
                                         ConditionRow{"flag22AndABit", 40,
                                                      [] {
                                                          CGameCom::SetPlayEvent(22, true);
                                                          CGameCom::SetUnlock(10384, true);
                                                      }}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace valkor::test
