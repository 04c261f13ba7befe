// Play statistics with their limits and flags, point ranks, clear bits and award marks.
#include "Game/Global/Progress.h"

#include "Game/Global/GameCom.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/ComboDataWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace valkor::test {
namespace {

using valkor::test::PrintTo;

// Gives each test a new game in which counting is on. What the tests set through CGameCom's static
// functions is not part of the fixture object, so it has to be put back by hand, here or at the
// end of the test that set it.
class Progress : public GameWorkFixture {
protected:
    void SetUp() override {
        GameWorkFixture::SetUp();
        NewGameFromTitle();
        // Game mode 1 stops the counting, so the mode is set to 0 here instead of being left to
        // whatever the new game holds.
        GetPlayWork().gameMode = 0;
    }
    void TearDown() override {
        // A rule left behind by a test would go on blocking counts in the next one. With nullptr
        // there is no rule and counting goes on.
        CGameCom::SetCountingRule(nullptr);
        GameWorkFixture::TearDown();
    }
};

TEST_F(Progress, totalPointsClampWithoutWrappingAndRaiseFlag33From1000) {
    CGameCom::AddTotalExp(999);
    EXPECT_FALSE(CGameCom::IsPlayEvent(33));
    CGameCom::AddTotalExp(1);
    EXPECT_TRUE(CGameCom::IsPlayEvent(33));
    // The total is 1000 here, so this brings it to 999999990, nine below the limit. The next 20
    // would make 1000000010 and is cut to 999999999.
    CGameCom::AddTotalExp(999999990 - 1000);
    CGameCom::AddTotalExp(20);
    EXPECT_EQ(CGameCom::GetTotalExp(), 999999999u);
    // In a 64-bit sum 999999999 + UINT64_MAX wraps to 999999998, which is under the limit.
    // Clamping the finished sum would therefore lose a point, so the room left has to be tested
    // before adding.
    CGameCom::AddTotalExp(UINT64_MAX);
    EXPECT_EQ(CGameCom::GetTotalExp(), 999999999u);
}

// One counter with its limit and the flag it raises; the name becomes the suffix of the test's
// name.
struct CounterRow {
    const char* name;
    ProgressCounter counter;
    std::uint32_t limit;
    std::int32_t flag;  // -1 none
    std::uint32_t from; // count at which the flag is first up
};

class ProgressCounters : public Progress, public testing::WithParamInterface<CounterRow> {};

TEST_P(ProgressCounters, stopAtTheirLimitAndRaiseTheirFlag) {
    const CounterRow& row = GetParam();
    // The loop runs two counts past the limit to show that the counter holds there: a limit of 50
    // is counted 52 times and must still read 50.
    for (std::uint32_t n = 1; n <= row.limit + 2; ++n) {
        CGameCom::CountProgress(row.counter);
        if (row.flag >= 0) {
            // The flag is tested after each count, so it must be down before its first count and
            // stay up afterwards, also past the limit. For "aerial" that means down at 99 and up
            // from 100 on. ASSERT ends the test at the first wrong count, where EXPECT could print
            // thousands of failures.
            ASSERT_EQ(CGameCom::IsPlayEvent(row.flag), n >= row.from) << "count " << n;
        }
    }
    EXPECT_EQ(CGameCom::GetProgressCounter(row.counter), row.limit);
}

INSTANTIATE_TEST_SUITE_P(Counters, ProgressCounters,
                         testing::Values(CounterRow{"playRecord", ProgressCounter::kPlayRecord, 9999, 6, 1},
                                         CounterRow{"counterF", ProgressCounter::kCounterF, 50, 4, 1},
                                         CounterRow{"counterH", ProgressCounter::kCounterH, 20, 7, 1},
                                         CounterRow{"aerial", ProgressCounter::kAerialAttack, 9999, 31, 100},
                                         CounterRow{"counterK", ProgressCounter::kCounterK, 9999, 32, 10},
                                         CounterRow{"kind4", ProgressCounter::kKind4, 9999, -1, 0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Progress, nothingCountsInGameModeOneOrWhereTheMissionSaysSo) {
    GetPlayWork().gameMode = 1;
    CGameCom::CountProgress(ProgressCounter::kCounterC);
    CGameCom::AddTotalExp(5000);
    CGameCom::IncCharaPlayCount(3);
    GetPlayWork().gameMode = 0;
    // The mode is back at 0, so what blocks the best value below is the rule alone. The three
    // calls before it were blocked by the mode.
    CGameCom::SetCountingRule([] { return false; });
    CGameCom::SetBestValueA(10);
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kCounterC), 0u);
    EXPECT_EQ(CGameCom::GetTotalExp(), 0u);
    EXPECT_EQ(GetGameWork().chara[3].playCount, 0u);
    EXPECT_EQ(CGameCom::GetBestValueA(), 0u);
    CGameCom::SetCountingRule(nullptr);
    // 20000 is cut to the limit of 9999, and the 5 that follows does not lower it, because a best
    // value keeps the larger one. Value B has its own limit, 999.
    CGameCom::SetBestValueA(20000);
    CGameCom::SetBestValueA(5);
    CGameCom::SetBestValueB(1000);
    EXPECT_EQ(CGameCom::GetBestValueA(), 9999u);
    EXPECT_EQ(CGameCom::GetBestValueB(), 999u);
}

TEST_F(Progress, ranksCountTheThresholdsReached) {
    // A threshold counts as soon as it is reached: 999 gives rank 0 and 1000 gives rank 1. Rank 5
    // is already reached at 40000, and the largest 64-bit value goes no higher.
    const std::pair<std::uint64_t, std::int32_t> cases[] = {
        {999, 0}, {1000, 1}, {19999, 3}, {40000, 5}, {UINT64_MAX, 5}};
    for (const auto& [value, rank] : cases) {
        EXPECT_EQ(CGameCom::GetRankFromPoint(value), rank) << value;
    }
}

TEST_F(Progress, clearBitsLieWhereEachCategoryKeepsThemAndRefuseOutsideIt) {
    // A clear bit lies at the category's base + mission + difficulty * missions in the category.
    // Category 0 has 131 missions, so difficulty 2 adds 262 and the bit is 10874 + 130 + 262 =
    // 11266.
    CGameCom::SetMissionClearBit(0, 130, 2);
    EXPECT_TRUE(CGameCom::IsUnlock(10874 + 130 + 262));
    // Category 1 has 350 missions, so mission 349 is its last and difficulty 1 adds 350: 11967 +
    // 349 + 350 = 12666.
    CGameCom::SetMissionClearBit(1, 349, 1);
    EXPECT_TRUE(CGameCom::IsUnlock(11967 + 349 + 350));
    // Category 3 has 16 missions: 13199 + 15 + 2 * 16 = 13246.
    CGameCom::SetMissionClearBit(3, 15, 2);
    EXPECT_TRUE(CGameCom::IsUnlock(13199 + 15 + 32));
    // Mission 130 was cleared at difficulty 2 alone, and that is enough: a clear at one difficulty
    // clears the mission.
    EXPECT_TRUE(CGameCom::IsMissionCleared(130));
    CGameCom::SetMissionClearBit(0, 131, 0); // would be mission 0 of difficulty 1
    // Difficulties run from 0 to 2, so 3 is refused. The check of category 3's first bit below
    // watches that nothing spilled over into it.
    CGameCom::SetMissionClearBit(2, 0, 3);
    EXPECT_FALSE(CGameCom::IsMissionClearBit(0, 0, 1));
    EXPECT_FALSE(CGameCom::IsMissionClearBit(3, 0, 0));
    EXPECT_FALSE(CGameCom::IsMissionClearBit(4, 0, 0));
}

TEST_F(Progress, awardMarksKeepTheirTwoBitsEach) {
    // Each entry is one byte with two bits per slot, and the slots are not in rising order: slot 0
    // uses bits 0-1, slot 2 bits 2-3 and slot 1 bits 4-5. The value 6 becomes 6 mod 4 = 2, stored
    // as 2 << 4 = 0x20, and the byte ends up as 0x27.
    CGameCom::SetAwardMark(5, 0, 3);
    CGameCom::SetAwardMark(5, 1, 6); // mod 4
    CGameCom::SetAwardMark(5, 2, 1);
    EXPECT_EQ(GetGameWork().awardMarks[5], 0x03 | 0x20 | 0x04);
    EXPECT_EQ(CGameCom::GetAwardMark(5, 1), 2);
    // Neither entry 36 nor slot 3 may disturb what entry 5 already holds.
    CGameCom::SetAwardMark(36, 0, 1);
    CGameCom::SetAwardMark(5, 3, 1);
    EXPECT_EQ(GetGameWork().awardMarks[5], 0x03 | 0x20 | 0x04);
    // The result tells whether the flag was taken: 135 is the last one and 136 is refused.
    EXPECT_FALSE(CGameCom::SetEventFlag(136, true));
    EXPECT_TRUE(CGameCom::SetEventFlag(135, true));
    EXPECT_TRUE(CGameCom::IsPlayEvent(135));
}

TEST_F(Progress, collectedItemsClampAndRaiseFlag26FromATotalOf300) {
    // Counting up to 299 and then adding one pins the flag to exactly 300.
    CGameCom::AddCollectCount(299);
    EXPECT_FALSE(CGameCom::IsPlayEvent(26));
    CGameCom::AddCollectCount(1);
    EXPECT_TRUE(CGameCom::IsPlayEvent(26));
    // A 32-bit sum of 300 + UINT32_MAX would wrap to 299. Instead both numbers stop at their own
    // limits, 999 for the count and 999999 for the total.
    CGameCom::AddCollectCount(UINT32_MAX);
    EXPECT_EQ(CGameCom::GetCollectCount(), 999u);
    EXPECT_EQ(CGameCom::GetCollectTotal(), 999999u);
    // Using more than is there empties the count; a plain 999 - 1000 would wrap to a huge unsigned
    // number.
    CGameCom::UseCollectCount(1000);
    EXPECT_EQ(CGameCom::GetCollectCount(), 0u);
}

TEST_F(Progress, storyBestsKeepTheLargerOthersAnyValueNotNegative) {
    CGameCom::SetMissionBest(0, 130, 4, 2, 50);
    // In category 0 a smaller value does not replace a larger one, so 50 stays. The global best
    // takes no third argument and answers the largest over 4 and 5, which is 50 and not 30.
    CGameCom::SetMissionBest(0, 130, 4, 2, 20);
    CGameCom::SetMissionBest(0, 130, 5, 2, 30);
    EXPECT_EQ(CGameCom::GetMissionBest(0, 130, 4, 2), 50);
    EXPECT_EQ(CGameCom::GetGlobalMissionBest(0, 130, 2), 50);
    CGameCom::SetMissionBest(1, 349, 4, 2, 50);
    // In category 1 the last value wins even when it is smaller, so 20 replaces 50. The -5 is
    // refused, since -1 already stands for "no value". No global best is kept for this category.
    CGameCom::SetMissionBest(1, 349, 4, 2, 20);
    CGameCom::SetMissionBest(1, 349, 4, 2, -5);
    EXPECT_EQ(CGameCom::GetMissionBest(1, 349, 4, 2), 20);
    EXPECT_EQ(CGameCom::GetGlobalMissionBest(1, 349, 2), -1);
    CGameCom::SetMissionBest(2, 16, 4, 0, 9); // past the 16 missions of category 2
    EXPECT_EQ(CGameCom::GetMissionBest(2, 16, 4, 0), -1);
    // The reset takes the global best with it: it returns to -1 and does not fall back to the 30
    // that was set under 5.
    CGameCom::ResetMissionBest(130, 4, 2);
    EXPECT_EQ(CGameCom::GetMissionBest(0, 130, 4, 2), -1);
    EXPECT_EQ(CGameCom::GetGlobalMissionBest(0, 130, 2), -1);
}

TEST_F(Progress, marksAreKeptPerCharacterAndJoinedOverAll) {
    CGameCom::SetMissionMark(3, 10, 1, 0x01);
    CGameCom::SetMissionMark(69, 10, 1, 0x04);
    CGameCom::SetMissionMark(70, 10, 1, 0x08); // not playable: outside the join
    EXPECT_EQ(CGameCom::GetMissionMark(3, 10, 1), 0x01);
    // The join is a bitwise or over characters 0 to 69: 0x01 | 0x04 = 0x05, without the 0x08 of
    // character 70.
    EXPECT_EQ(CGameCom::GetMissionMarkAny(10, 1), 0x05);
}

TEST_F(Progress, clearCountsByGroupCountEachMissionOnce) {
    CGameCom::SetMissionClearBit(0, 0, 0);
    CGameCom::SetMissionClearBit(0, 0, 2);
    CGameCom::SetMissionClearBit(0, 40, 1);
    CGameCom::SetMissionClearBit(0, 41, 0);
    CGameCom::SetMissionClearBit(0, 100, 0); // group 2 of the story (82..110) is no counted group
    CGameCom::SetMissionClearBit(0, 130, 0);
    // Mission 0 has two difficulties cleared but counts once, so with mission 40 the first group
    // holds 2. Mission 41 already belongs to the next group, and mission 130 is the one found in
    // group 3.
    EXPECT_EQ(CGameCom::GetMissionClearNum(0), 2);
    EXPECT_EQ(CGameCom::GetMissionClearNum(1), 1);
    EXPECT_EQ(CGameCom::GetMissionClearNum(2), 0);
    EXPECT_EQ(CGameCom::GetMissionClearNum(3), 1);
    EXPECT_EQ(CGameCom::GetMissionClearNum(4), 0);
    EXPECT_TRUE(CGameCom::IsFirstMissionCleared());
    EXPECT_FALSE(CGameCom::IsSecondMissionCleared());
    // In net play the second mission passes as cleared although no further clear bit was set.
    GetPlayWork().netPlay = 1;
    EXPECT_TRUE(CGameCom::IsSecondMissionCleared());
}

TEST_F(Progress, backupsKeepTheUnlockBitsAndStatusBeforeAResult) {
    CGameCom::SetLevel(7, 12);
    GetGameWork().chara[7].statisticC = 5000;
    // Both backups are taken after the first values and before the changes below, so they must go
    // on showing the state in between.
    CGameCom::BackupUnlockBits();
    CGameCom::BackupCharaStatus();
    CGameCom::SetUnlock(5000, true);
    CGameCom::SetLevel(7, 13);
    EXPECT_FALSE(CGameCom::IsBackupUnlock(5000));
    // This test never sets bit 0, so it was up from the start. It shows that the backup holds real
    // bits and not just zeros.
    EXPECT_TRUE(CGameCom::IsBackupUnlock(0));
    // In the backup's array, index 0 is the level and index 3 is statistic C. A character outside
    // the table gets nullptr, so callers have to test the pointer before indexing.
    EXPECT_EQ(CGameCom::GetCharaStatusBackup(7)[0], 12u);
    EXPECT_EQ(CGameCom::GetCharaStatusBackup(7)[3], 5000u);
    EXPECT_EQ(CGameCom::GetCharaStatusBackup(70), nullptr);
}

TEST_F(Progress, skillsNeedTheRankOfTheirStatistic) {
    // IsSkillUnlocked answers for the current player, while IsSkillUnlockedFor takes the character
    // as its second argument. That is why skill 6 is open for character 2, who has 10000, and
    // closed for character 3.
    GetGameWork().player = 2;
    GetGameWork().chara[2].statisticC = 9999; // rank 2
    EXPECT_FALSE(CGameCom::IsSkillUnlocked(7)) << "skill 7 needs rank 3 of statistic C";
    GetGameWork().chara[2].statisticC = 10000;
    EXPECT_TRUE(CGameCom::IsSkillUnlocked(7));
    EXPECT_FALSE(CGameCom::IsSkillUnlocked(0)) << "statistic B is still 0";
    EXPECT_TRUE(CGameCom::IsSkillUnlockedFor(6, 2));
    EXPECT_FALSE(CGameCom::IsSkillUnlockedFor(6, 3));
    // The two functions supply ranks 5 and 0; with them skill 4 opens and skill 5 stays closed.
    // They are set statically, so the empty pair below removes them again.
    CGameCom::SetActiveCharaRanks({[] { return 5; }, [] { return 0; }});
    EXPECT_TRUE(CGameCom::IsSkillUnlocked(4));
    EXPECT_FALSE(CGameCom::IsSkillUnlocked(5));
    CGameCom::SetActiveCharaRanks({});
    EXPECT_EQ(CGameCom::GetSkillEntry(10), nullptr);
    // Ranks are compared, not points: 999 is rank 0 against rank 1 for 4000, while 1000 and 4999
    // share rank 1 and are equal.
    EXPECT_EQ(CGameCom::CompareRanks(999, 4000), -1);
    EXPECT_EQ(CGameCom::CompareRanks(1000, 4999), 0);
}

TEST_F(Progress, missionRewardsAreCountedFromTheMissionsRecords) {
    // Mission m names rewards 3m, 3m + 1 and none; mission 109 is the last one counted.
    CGameCom::SetMissionRewardSource([](std::int32_t m, std::int32_t out[3]) {
        out[0] = 3 * m;
        out[1] = m == 1 ? 250 : 3 * m + 1;
        out[2] = -1;
    });
    // All 200 reward bits are lowered first, so that the counts below come from the three raised
    // afterwards.
    for (std::int32_t v = 0; v < 200; ++v) {
        CGameCom::SetUnlock(14041 + v, false);
    }
    CGameCom::SetUnlock(14041 + 0, true);
    CGameCom::SetUnlock(14041 + 4, true);
    CGameCom::SetUnlock(14041 + 199, true); // named by no mission
    // The count looks at rewards that missions name: 0 belongs to mission 0 and 199 to mission 66,
    // as 3 * 66 + 1 = 199. Mission 1 names 250 where the formula would give 4, so reward 4 is
    // missing here and appears only among the three obtained.
    EXPECT_EQ(CGameCom::CountMissionRewards(), 2);
    EXPECT_EQ(CGameCom::CountObtainedRewards(), 3);
    EXPECT_EQ(CGameCom::GetMissionRewardInfo(0, 1), 1) << "250 is no reward";
    // The first argument picks the answer: 0 is the number of valid rewards, 2 the mission's first
    // reward and 4 its third, which is -1 here. Kind 1 reads back the number stored with
    // SetMissionRewardCount. An unknown kind or a mission past the last gives -1.
    EXPECT_EQ(CGameCom::GetMissionRewardInfo(2, 1), 3);
    EXPECT_EQ(CGameCom::GetMissionRewardInfo(4, 1), -1);
    CGameCom::SetMissionRewardCount(1, 2);
    EXPECT_EQ(CGameCom::GetMissionRewardInfo(1, 1), 2);
    EXPECT_EQ(CGameCom::GetMissionRewardInfo(5, 1), -1);
    EXPECT_EQ(CGameCom::GetMissionRewardInfo(0, 131), -1);
    CGameCom::SetMissionRewardSource(nullptr);

    // A run has room for three rewards. The fourth is refused and leaves the others in place, and
    // an empty place reads -1.
    EXPECT_TRUE(CGameCom::SetRunReward(5));
    EXPECT_TRUE(CGameCom::SetRunReward(6));
    EXPECT_TRUE(CGameCom::SetRunReward(7));
    EXPECT_FALSE(CGameCom::SetRunReward(8));
    EXPECT_EQ(CGameCom::GetRunReward(2), 7);
    CGameCom::ClearRunRewards();
    EXPECT_EQ(CGameCom::GetRunReward(0), -1);
}

struct CharaRuleRow {
    const char* name;
    // A plain function pointer, so rules that need more arguments are wrapped in lambdas without
    // captures, and yes/no rules are turned into 1 or 0.
    std::int32_t (*rule)(std::int32_t c);
    std::int32_t c;
    std::int32_t answer;
};

// Many rows stand on both sides of a table's edge: school 28 against 29, or mission text 130
// (13527) against 131 (13547). In mapC, 27 and 73 lie 46 apart, as do their answers 14711 and
// 14757. Number 74 carries on with 14758 when the flag is set and gives 14809 when it is not. An
// answer of -1 means there is none.
const CharaRuleRow kCharaRules[] = {
    {"school28", CGameCom::GetCharaSchool, 28, 0},
    {"school41", CGameCom::GetCharaSchool, 41, 1},
    {"school35", CGameCom::GetCharaSchool, 35, 2},
    {"school29", CGameCom::GetCharaSchool, 29, 7},
    {"school36None", CGameCom::GetCharaSchool, 36, -1},
    {"emblem8", CGameCom::GetSchoolEmblemResID, 8, 14331},
    {"emblem9", CGameCom::GetSchoolEmblemResID, 9, 15709},
    {"group26", [](std::int32_t c) { return CGameCom::GetCharaGroup(c, false, 0, false); }, 26, 3},
    {"group26Switched", [](std::int32_t c) { return CGameCom::GetCharaGroup(c, false, 0, true); }, 26, 8},
    {"group49None", [](std::int32_t c) { return CGameCom::GetCharaGroup(c, false, 0, false); }, 49, -1},
    {"subGroup21", [](std::int32_t c) { return CGameCom::GetCharaSubGroup(c, false, 0); }, 21, 2},
    {"subGroup0", [](std::int32_t c) { return CGameCom::GetCharaSubGroup(c, false, 0); }, 0, 0},
    {"setA37", [](std::int32_t c) { return CGameCom::IsCharaSetA(c) ? 1 : 0; }, 37, 0},
    {"setA38", [](std::int32_t c) { return CGameCom::IsCharaSetA(c) ? 1 : 0; }, 38, 1},
    {"setB38", [](std::int32_t c) { return CGameCom::IsCharaSetB(c) ? 1 : 0; }, 38, 0},
    {"setC47", [](std::int32_t c) { return CGameCom::IsCharaSetC(c) ? 1 : 0; }, 47, 1},
    {"order22", CGameCom::MapCharaOrder, 22, 34},
    {"orderByte26", CGameCom::MapCharaOrderByte, 26, 11},
    {"orderByte27Outside", CGameCom::MapCharaOrderByte, 27, 0},
    {"entries25", CGameCom::GetCharaEntryCount, 25, 3},
    {"entries26", CGameCom::GetCharaEntryCount, 26, 2},
    {"missionText130", CGameCom::GetMissionTextResID, 130, 13527},
    {"missionText131", CGameCom::GetMissionTextResID, 131, 13547},
    {"missionText497", CGameCom::GetMissionTextResID, 497, 15692},
    {"missionText600None", CGameCom::GetMissionTextResID, 600, -1},
    {"mapA39", CGameCom::GetNumberResIDA, 39, 9216},
    {"mapA40", CGameCom::GetNumberResIDA, 40, 14579},
    {"mapB83", CGameCom::GetNumberResIDB, 83, 14055},
    {"mapC26", [](std::int32_t n) { return CGameCom::GetNumberResIDC(n, false); }, 26, 13748},
    {"mapC27Listed", [](std::int32_t n) { return CGameCom::GetNumberResIDC(n, false); }, 27, 14711},
    {"mapC73Listed", [](std::int32_t n) { return CGameCom::GetNumberResIDC(n, false); }, 73, 14757},
    {"mapC74", [](std::int32_t n) { return CGameCom::GetNumberResIDC(n, false); }, 74, 14809},
    {"mapC74Asked", [](std::int32_t n) { return CGameCom::GetNumberResIDC(n, true); }, 74, 14758},
    {"mapC90", [](std::int32_t n) { return CGameCom::GetNumberResIDC(n, true); }, 90, 13769},
    {"mapD82", CGameCom::GetNumberResIDD, 82, 14676},
};

class ProgressCharaRules : public Progress, public testing::WithParamInterface<CharaRuleRow> {};

TEST_P(ProgressCharaRules, answerFromTheirTables) {
    const CharaRuleRow& row = GetParam();
    EXPECT_EQ(row.rule(row.c), row.answer);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgressCharaRules, testing::ValuesIn(kCharaRules),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Progress, theMissionEventTableOverridesGroupsInItsMissions) {
    GetPlayWork().mission = 111;
    // The event table has an entry for character 18 in mission 111 under switch 0, and its 2
    // replaces the group's own 3. Both another switch and a mission without an entry fall back to
    // 3.
    EXPECT_EQ(CGameCom::GetCharaGroup(18, true, 0, false), 2);
    EXPECT_EQ(CGameCom::GetCharaSubGroup(18, true, 0), 2);
    EXPECT_EQ(CGameCom::GetCharaGroup(18, true, 1, false), 3) << "another switch: the table's own value";
    EXPECT_TRUE(CGameCom::HasMissionEventEntry(0, 18));
    EXPECT_EQ(CGameCom::GetMissionEventEntry(0, 18, 3), 2);
    EXPECT_EQ(CGameCom::GetMissionEventEntry(0, 18, 4), -1);
    GetPlayWork().mission = 113;
    EXPECT_EQ(CGameCom::FindMissionEventEntry(0, 18), nullptr);
    EXPECT_EQ(CGameCom::GetCharaGroup(18, true, 0, false), 3);
    // From here the group also depends on who plays, so the player is set before the question is
    // asked.
    GetGameWork().player = 29;
    EXPECT_EQ(CGameCom::GetCharaGroupForPlayer(10), 5);
    EXPECT_EQ(CGameCom::GetCharaGroupForPlayer(25), 8);
    EXPECT_NE(CGameCom::GetCharaPairInfo(5, 41), nullptr);
    // The pair is ordered: (5, 41) has an entry but (41, 5) has none.
    EXPECT_EQ(CGameCom::GetCharaPairInfo(41, 5), nullptr);
}

TEST_F(Progress, missionsFortyTwoToFortyFiveOffsetTheirValues) {
    GetPlayWork().mission = 43;
    // In these missions 999 is taken off and the result must be below 3: 1001 gives 2, while 1002
    // gives 3 and is refused. The subtraction is unsigned, so 5 becomes 4294966302 and fails the
    // same test.
    EXPECT_EQ(CGameCom::ApplyMissionOffset(1001), 2);
    EXPECT_EQ(CGameCom::ApplyMissionOffset(1002), -1);
    EXPECT_EQ(CGameCom::ApplyMissionOffset(5), -1) << "below 999 wraps far past 3";
    EXPECT_EQ(CGameCom::GetCharaPairValue(4), -1);
    // Mission 46 lies just past the range, so the value passes through unchanged and the pair
    // value is no longer refused.
    GetPlayWork().mission = 46;
    EXPECT_EQ(CGameCom::ApplyMissionOffset(5), 5);
    EXPECT_EQ(CGameCom::GetCharaPairValue(4), 0);
}

TEST_F(Progress, someMissionsAdmitOnlyTheirCharactersUntilCleared) {
    EXPECT_FALSE(CGameCom::IsMissionOpenForChara(37));
    EXPECT_TRUE(CGameCom::IsMissionOpenForChara(38));
    EXPECT_TRUE(CGameCom::IsMissionCharaAllowed(37, 0, 1, 0));
    EXPECT_FALSE(CGameCom::IsMissionCharaAllowed(37, 0, 0, 0));
    // These two calls differ in the last argument alone: 3 is admitted and 4 is not.
    EXPECT_TRUE(CGameCom::IsMissionCharaAllowed(40, 25, 0, 3));
    EXPECT_FALSE(CGameCom::IsMissionCharaAllowed(40, 25, 0, 4));
    // The clear turns both answers for mission 37 around: it is now open, but the arguments
    // admitted above are refused. Mission 40 keeps admitting its character.
    CGameCom::SetMissionClearBit(0, 37, 0);
    CGameCom::SetMissionClearBit(0, 40, 0);
    EXPECT_TRUE(CGameCom::IsMissionOpenForChara(37));
    EXPECT_FALSE(CGameCom::IsMissionCharaAllowed(37, 0, 1, 0));
    EXPECT_TRUE(CGameCom::IsMissionCharaAllowed(40, 25, 0, 0)) << "40 admits its character after a clear";
    EXPECT_TRUE(CGameCom::IsAnyGroupBitClear());
    CGameCom::UnlockGroupBits();
    EXPECT_FALSE(CGameCom::IsAnyGroupBitClear());
}

TEST_F(Progress, theNavigationVoiceStaysUntilReadAndReadsNoneWhileDisabled) {
    // The voice is selected while reading is disabled. The read gives -1, yet the choice is kept
    // and answers once reading is enabled, so the switch gates the read and not the selection.
    CGameCom::SelectNaviVoice(3);
    EXPECT_EQ(CGameCom::ReadNaviVoice(), -1);
    CGameCom::SetNaviVoiceEnabled(true);
    EXPECT_NE(CGameCom::ReadNaviVoice(), -1);
    const std::int32_t pair = CGameCom::ReadNaviVoice();
    CGameCom::SetControlType(2);
    CGameCom::SelectNaviVoice(1000);
    const std::int32_t byType = CGameCom::ReadNaviVoice();
    CGameCom::SetControlType(1);
    // The voice is selected again after the control type changes, so both reads start from the
    // same selection and differ by type alone.
    CGameCom::SelectNaviVoice(1000);
    EXPECT_NE(CGameCom::ReadNaviVoice(), byType) << "the triple table answers by control type";
    EXPECT_NE(pair, byType);
    CGameCom::ResetNaviVoice();
    EXPECT_EQ(CGameCom::ReadNaviVoice(), -1);
    CGameCom::SetNaviVoiceEnabled(false);
}

struct LevelUpRow {
    const char* name;
    std::int32_t c;
    // Levels here count from 0 while a step names its level from 1, so a step opens when oldLevel
    // + 1 < step <= newLevel + 1. Going from 2 to 4 opens step 5 (3 < 5 <= 5). Going from 4 to 7
    // opens nothing: step 5 was open already and step 10 is not reached.
    std::int32_t oldLevel;
    std::int32_t newLevel;
    bool unlocks;
};

// Character 1's level style opens steps at levels 5 and 10; character 2 has no level style.
const LevelUpRow kLevelUps[] = {
    {"reachingAStepsLevel", 1, 2, 4, true},         {"stepAlreadyOpenAtTheOldLevel", 1, 4, 7, false},
    {"passingOverAStep", 1, 5, 20, true},           {"noStepInRange", 1, 10, 30, false},
    {"characterWithoutTheStyle", 2, 0, 49, false},  {"characterWithoutABlock", 3, 0, 49, false},
    {"characterOutsideTheTable", 70, 0, 49, false},
};

class ProgressLevelUps : public Progress, public testing::WithParamInterface<LevelUpRow> {};

TEST_P(ProgressLevelUps, testTheLevelStylesSteps) {
    const LevelUpRow& row = GetParam();
    datakit::ComboStyle style{};
    style[0][3] = {0, 0, 0, 0, 5};
    style[2][17] = {1, 0, 0, 0, 10};
    style[1][0] = {-1, 0, 0, 0, 3}; // empty: never opens
    // Character 1 has the steps in its first style, the one the check reads. Character 2 has the
    // same steps in its second style with the first left out, so even 0 to 49 unlocks nothing.
    // Character 3 is past the three entries built here.
    std::vector<std::optional<datakit::ComboChara>> charas(3);
    charas[1] = datakit::ComboChara{{style}};
    charas[2] = datakit::ComboChara{{std::nullopt, style}};
    const std::vector<std::uint8_t> file = datakit::BuildComboData(charas);
    EXPECT_EQ(CGameCom::IsLevelUpUnlock(file.data(), file.size(), row.c, row.oldLevel, row.newLevel),
              row.unlocks);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgressLevelUps, testing::ValuesIn(kLevelUps),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Progress, aCutMoveListIsRefusedNotReadPast) {
    datakit::ComboStyle style{};
    style[2][17] = {1, 0, 0, 0, 10};
    const std::vector<std::uint8_t> file = datakit::BuildComboData({datakit::ComboChara{{style}}});
    // The whole file has to unlock first; otherwise the refusals below would prove nothing about
    // the cuts.
    ASSERT_TRUE(CGameCom::IsLevelUpUnlock(file.data(), file.size(), 0, 0, 20));
    for (const std::size_t cut : {file.size() - 4, file.size() / 2, std::size_t{11}}) {
        // Each cut is copied into a buffer of exactly that size, so a read past the end would
        // leave the allocation instead of finding the rest of the file.
        const std::vector<std::uint8_t> part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(CGameCom::IsLevelUpUnlock(part.data(), part.size(), 0, 0, 20)) << cut;
    }
}

TEST_F(Progress, openAllContentOpensTheContentAndMaxesTheCharacters) {
    // Both versions are set before the content is opened, because part of it depends on the
    // version: with the game work at 0x10000, UpdateVersionBits lowers bit 13673 again.
    GetSystemWork().version = kProgramVersion;
    GetGameWork().version = kProgramVersion;
    CGameCom::OpenAllContent(true);
    for (const std::int32_t bit : {69, 139, 1009, 1749, 4299, 6339, 13689}) {
        EXPECT_TRUE(CGameCom::IsUnlock(bit)) << bit;
    }
    EXPECT_FALSE(CGameCom::IsUnlock(13690));
    EXPECT_EQ(GetGameWork().chara[69].level, 48u);
    EXPECT_EQ(GetGameWork().chara[0].experience, 1478275u);
    EXPECT_EQ(CGameCom::GetMoney(), 99999999u);
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kCounterF), 50u);
    GetGameWork().version = 0x10000;
    CGameCom::UpdateVersionBits();
    EXPECT_FALSE(CGameCom::IsUnlock(13673)) << "the first release has none of the group";
    // 300 does not fit in a byte and would be stored as 44 if it were merely truncated; it is cut
    // to 50 instead. Index 39 is the last one, so the write to 40 is dropped and reads 0.
    CGameCom::SetLevelByte(39, 300);
    CGameCom::SetLevelByte(40, 7);
    EXPECT_EQ(CGameCom::GetLevelByte(39), 50u);
    EXPECT_EQ(CGameCom::GetLevelByte(40), 0u);
    // The same index 3 answers 102 at version 0x10000 and 143 at 0x10002. Index 20 gives 102 even
    // at the later version.
    EXPECT_EQ(CGameCom::GetVersionGatedIndex(3), 102);
    GetGameWork().version = 0x10002;
    EXPECT_EQ(CGameCom::GetVersionGatedIndex(3), 143);
    EXPECT_EQ(CGameCom::GetVersionGatedIndex(20), 102);
    EXPECT_TRUE(CGameCom::HasExcludeMarker("衣装【仮】"));
    EXPECT_FALSE(CGameCom::HasExcludeMarker("衣装"));
}

} // namespace
} // namespace valkor::test
