// The result's bookings on a small mission block: the clear bonus, the rank, the counters, the reward
// items and unlocks, the experience count-up with its level-ups, and the gauge and money helpers.
#include "Menu/Ui/ResultBooking.h"

#include "Game/Global/Progress.h"
#include "tests/Menu/Task/ResultFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace valkor::test {
namespace {

using valkor::test::PrintTo;

struct BonusCase {
    const char* name;
    std::uint32_t kills, damage;
    float maxHp;
    std::int32_t bonus;
};
// Each sum is the mission's 500, then the part for kills, then the part for damage over maximum
// HP. 125 kills give 3000 and 60 / 400 = 0.15 gives 3000; 80 / 400 = 0.2 is no longer in the best
// damage line and gives 1000. With no maximum HP the divisor is 1, so 0 / 1 still earns the full
// 3000.
const BonusCase kBonusCases[] = {
    {"manyKillsLittleDamage", 125, 60, 400.0f, 500 + 3000 + 3000},
    {"ratioExactlyTwoTenthsIsTheSecondLine", 0, 80, 400.0f, 500 + 1000},
    {"ninetyKills", 90, 400, 400.0f, 500 + 1000},
    {"twentyNineKillsGiveNothing", 29, 320, 400.0f, 500 + 0 + 0},
    {"noMaxHpCountsAsOne", 30, 0, 0.0f, 500 + 100 + 3000},
};
class ResultBonus : public ResultFixture, public testing::WithParamInterface<BonusCase> {};
TEST_P(ResultBonus, addsClearKillAndDamageBonus) {
    const BonusCase& row = GetParam();
    SetFight(0, row.kills, row.damage, row.maxHp, 0);
    EXPECT_EQ(CalcClearBonus(0), row.bonus);
    // The play work keeps the clear part alone, not the sum that is returned.
    EXPECT_EQ(GetPlayWork().bonus[kBonusClear], 500u);
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultBonus, testing::ValuesIn(kBonusCases));

struct RankCase {
    const char* name;
    std::uint32_t damage; // of 400
    float seconds;        // par 120
    std::int32_t rank;
};
// Damage is taken as a share of 400 and time as a share of the par of 120 s. 80 / 400 = 0.2 on par
// already drops to rank 2, as does an unhurt run at 150 / 120 = 1.25 of par. 120 / 400 = 0.3 at
// 2.5 times par still holds rank 1.
const RankCase kRankCases[] = {
    {"fastAndUnhurtIsBest", 0, 60.0f, 3},          {"ratioTwoTenthsOnParIsFifteenHundred", 0, 120.0f, 3},
    {"ratioExactlyTwoTenthsOnPar", 80, 120.0f, 2}, {"thirteenHundredIsTwo", 0, 150.0f, 2},
    {"slowAndHurtIsZero", 400, 300.0f, 0},         {"fiveHundredIsOne", 120, 300.0f, 1},
};
class ResultRank : public ResultFixture, public testing::WithParamInterface<RankCase> {};
TEST_P(ResultRank, scoresDamageAndTime) {
    const RankCase& row = GetParam();
    SetFight(0, 0, row.damage, 400.0f, 0);
    SetClear(true, row.seconds);
    EXPECT_EQ(CalcRank(0), row.rank);
    // CalcRank does more than calculate: it books the clear bit, two unlocks (10879 and 10748 for
    // mission 5) and the best rank. Calling it has lasting effects on the game work.
    EXPECT_TRUE(CGameCom::IsMissionClearBit(0, kResultMission, 0));
    EXPECT_TRUE(CGameCom::IsUnlock(10874 + kResultMission));
    EXPECT_TRUE(CGameCom::IsUnlock(10743 + kResultMission));
    EXPECT_EQ(CGameCom::GetMissionBest(0, kResultMission, 0, 0), row.rank);
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultRank, testing::ValuesIn(kRankCases));

TEST_F(ResultFixture, aFailureHasNoRankNoClearAndOnlyTheRewardsForAnyRank) {
    SetClear(false, 60.0f);
    GetGameWork().difficulty = 1;
    // Lowered first, so that a bit found set below was raised by CalcRank.
    for (std::int32_t bit = 0; bit <= 5; ++bit) {
        CGameCom::SetUnlock(bit, false);
    }
    EXPECT_EQ(CalcRank(0), kResultRankNone);
    EXPECT_FALSE(CGameCom::IsMissionClearBit(0, kResultMission, 1));
    // Of the two mission unlocks this one is raised on a failure too, so it does not prove a
    // clear.
    EXPECT_TRUE(CGameCom::IsUnlock(10743 + kResultMission));
    // Reward ids 0..5 are character bits 0..5; conditions 4 and 5 hold on a failure.
    for (std::int32_t kind = 0; kind <= 5; ++kind) {
        EXPECT_EQ(CGameCom::IsUnlock(kind), kind >= 4) << "condition " << kind;
    }
}

TEST_F(ResultFixture, aClearBooksExperienceMoneyCountersAndItems) {
    // The booking reads the entry of the current character, so the fight goes into entry 1.
    GetGameWork().currentChara = 1;
    SetFight(1, 125, 60, 400.0f, 2000);
    SetClear(true, 60.0f);
    CGameCom::SetUnlock(14041 + 3, true); // item 3 found; item 7 not
    const ResultBooking booking = BookResult();
    EXPECT_TRUE(booking.cleared);
    EXPECT_EQ(booking.rank, 3);
    // The fight's 2000 plus the clear bonus 500 + 3000 + 3000, from 125 kills and a damage share
    // of 0.15.
    EXPECT_EQ(booking.record[4], 2000 + 6500);
    // Money: clear money 1000 + the fight's experience / 10.
    EXPECT_EQ(GetProfileWork().totalB, 1000u + 200u);
    EXPECT_EQ(GetPlayWork().bonus[kBonusTotalMoney], 1200u);
    // The mission lists 3, 250 and 7; 250 stands for no item, which leaves two.
    EXPECT_EQ(booking.rewardItems, 2);
    // This is the mission's own stored count, not the unlock flags: item 3 is unlocked already,
    // yet it counts as new until the booking has raised the stored count to 1.
    EXPECT_EQ(booking.itemsBefore, 0);
    EXPECT_EQ(booking.newItems, 1);
    EXPECT_EQ(CGameCom::GetMissionRewardCount(kResultMission), 1);
    EXPECT_FLOAT_EQ(booking.timeLimit, 300.0f);
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kPlayRecord), 1u);
    // The counter follows the rank: rank 3 raises kKind3 here, rank 0 raises kKind0 in the counter
    // tests.
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kKind3), 1u);
    EXPECT_EQ(GetGameWork().chara[1].playCount, 1u);
}

// The result's flag word is the first word of the play work's event flags: the best rank raises bit 3,
// a collect total reaching 300 bit 0x4000000.
TEST_F(ResultFixture, theBestRankAndACollectTotalOf300RaiseTheResultFlagWord) {
    struct Row {
        const char* name;
        float seconds;        // par 120: fast and unhurt is rank 3, slow and hurt rank 0
        std::uint32_t damage; // of 400
        std::uint32_t experience;
        std::uint32_t flags;
    };
    // 3000000 experience reaches the collect total and 2990000 stays just short of it. The two
    // conditions are independent, so the rows try each alone, both and neither.
    const Row rows[] = {
        {"rankThreeOnly", 60.0f, 0, 2000, 1u << 3},
        {"collectOnly", 300.0f, 400, 3000000, 0x4000000u},
        {"both", 60.0f, 0, 3000000, (1u << 3) | 0x4000000u},
        {"neither", 300.0f, 400, 2990000, 0},
    };
    for (const Row& row : rows) {
        // Each row starts from a fresh game work, as the flags and the best rank of the row before
        // would remain. The mission is set again after the reset.
        CGameCom::InitGameWork();
        CMissionCtrl::SetMission(kResultMission);
        SetFight(0, 0, row.damage, 400.0f, row.experience);
        SetClear(true, row.seconds);
        (void)BookResult();
        // Other bits of the word are masked out and not checked.
        EXPECT_EQ(GetPlayWork().eventFlags[0] & ((1u << 3) | 0x4000000u), row.flags) << row.name;
    }
}

struct CountCase {
    const char* name;
    std::uint16_t rule;
    std::int32_t gameMode;
    std::uint8_t exempt;
    std::uint32_t cleared, rank0, plays;
};
// Rule 0 or game mode 1 stops all three counts. The exempt flag holds back kPlayRecord alone: the
// rank counter and the character's play count still rise.
const CountCase kCountCases[] = {
    {"aSpecialMissionCounts", 2, 0, 0, 1, 1, 1},
    {"aStoryMissionCountsNothing", 0, 0, 0, 0, 0, 0},
    {"trainingCountsNothing", 2, 1, 0, 0, 0, 0},
    {"anExemptClearCountsItsRankOnly", 2, 0, 1, 0, 1, 1},
};
class ResultCounters : public ResultFixture, public testing::WithParamInterface<CountCase> {};
TEST_P(ResultCounters, followTheMissionKind) {
    const CountCase& row = GetParam();
    // The rule of mission 5's records, rebound.
    auto* info = const_cast<MissionInfo*>(sMsnWrk.info);
    // All records get the rule, so it does not matter which of them the booking reads. SetUp
    // builds a new block for the next test.
    for (std::int32_t i = 0; i < sMsnWrk.infoCount; ++i) {
        info[i].rule = row.rule;
    }
    GetPlayWork().gameMode = row.gameMode;
    GetPlayWork().countExempt = row.exempt;
    SetFight(0, 0, 400, 400.0f, 0);
    // 600 s is five times par and the damage share is 1, which gives rank 0 and so moves kKind0.
    SetClear(true, 600.0f);
    EXPECT_EQ(BookResult().rank, 0);
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kPlayRecord), row.cleared);
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kKind0), row.rank0);
    EXPECT_EQ(GetGameWork().chara[0].playCount, row.plays);
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultCounters, testing::ValuesIn(kCountCases));

TEST_F(ResultFixture, sumsNearTheirCapsStopAtTheCaps) {
    // The bonus here is 500 + 3000 for an unhurt fight; added to 0xFFFFFFF0 in 32 bits it would
    // wrap round to 3484. The money sum would wrap as well, so both have to stop at their caps.
    SetFight(0, 0, 0, 400.0f, 0xFFFFFFF0u);
    GetProfileWork().totalB = 0xFFFFFF00u;
    SetClear(true, 60.0f);
    const ResultBooking booking = BookResult();
    EXPECT_EQ(booking.record[4], static_cast<std::int32_t>(kResultExpCap));
    EXPECT_EQ(GetProfileWork().totalB, kResultMoneyCap);
}

TEST_F(ResultFixture, aCharacterOutsideThePlayableOnesBooksNothingForIt) {
    GetGameWork().currentChara = 70;
    SetClear(true, 60.0f);
    const ResultBooking booking = BookResult();
    EXPECT_EQ(booking.record[0], 0);
    EXPECT_EQ(booking.record[4], 0);
    CExpCountUp countUp;
    // An amount is given on purpose: with no record to add it to, the count-up is done on its
    // first step.
    countUp.Start(70, 1000);
    EXPECT_EQ(countUp.Step(false), CExpCountUp::kDone);
}

struct CountUpCase {
    const char* name;
    std::uint32_t amount;
    std::int32_t perFrame, frames;
};
// The share is the amount / 300, so 600 adds 2 a frame for 300 frames. Below 300 that division
// would give 0 and never end, so 299 goes in one frame.
const CountUpCase kCountUpCases[] = {
    {"lessThanThreeHundredInOneFrame", 299, 299, 1},
    {"sixHundredAtTwoAFrame", 600, 2, 300},
    {"nothingIsDoneAtOnce", 0, 0, 0},
};
class ResultCountUp : public ResultFixture, public testing::WithParamInterface<CountUpCase> {};
TEST_P(ResultCountUp, addsItsShareEachFrame) {
    const CountUpCase& row = GetParam();
    CExpCountUp countUp;
    countUp.Start(0, row.amount);
    EXPECT_EQ(countUp.GetPerFrame(), row.perFrame);
    std::int32_t frames = 0;
    // kDone comes on the step after the last share, so the steps counted are those that added
    // something. The limit of 1000 ends the loop if kDone never comes.
    while (countUp.Step(false) != CExpCountUp::kDone && frames < 1000) {
        ++frames;
    }
    EXPECT_EQ(frames, row.frames);
    EXPECT_EQ(GetGameWork().chara[0].experience, row.amount);
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultCountUp, testing::ValuesIn(kCountUpCases));

TEST_F(ResultFixture, decideAddsTheRestWithItsLevelUps) {
    CExpCountUp countUp;
    countUp.Start(0, 6500);
    EXPECT_EQ(countUp.Step(false), CExpCountUp::kNone);
    // The whole remainder goes in at once and passes several levels: 1000 to 6000 are behind 6500,
    // 7000 is not, hence level 6.
    countUp.Step(true);
    EXPECT_EQ(countUp.GetLeft(), 0);
    EXPECT_EQ(GetGameWork().chara[0].experience, 6500u);
    // Level n is left once the experience passes 1000 x (n + 1).
    EXPECT_EQ(GetGameWork().chara[0].level, 6u);
    EXPECT_EQ(countUp.Step(false), CExpCountUp::kDone);
}

TEST_F(ResultFixture, aLevelUpIsToldOnTheFrameItHappens) {
    GetGameWork().chara[0].experience = 999;
    CExpCountUp countUp;
    countUp.Start(0, 2);
    // 999 + 2 = 1001 passes the 1000 that ends level 0; an amount of 2 goes in whole on the first
    // frame.
    EXPECT_EQ(countUp.Step(false), CExpCountUp::kLevelUp);
    EXPECT_EQ(GetGameWork().chara[0].level, 1u);
}

TEST_F(ResultFixture, theLastLevelGrowsExperienceOnly) {
    GetGameWork().chara[0].level = 49;
    GetGameWork().chara[0].experience = 90'000;
    CExpCountUp countUp;
    countUp.Start(0, 50'000);
    countUp.Step(true);
    EXPECT_EQ(GetGameWork().chara[0].level, 49u);
    EXPECT_EQ(GetGameWork().chara[0].experience, 140'000u);
    // The last level has no next one to fill towards, so both gauges stay empty however much
    // experience is added.
    const ExpFills fills = CalcExpFills(0, 49, 90'000, 140'000);
    EXPECT_EQ(fills.before, 0.0f);
    EXPECT_EQ(fills.now, 0.0f);
}

TEST_F(ResultFixture, theExperienceGaugesFillWithinTheLevel) {
    // Level 2 spans 2000..3000.
    const ExpFills fills = CalcExpFills(0, 2, 2250, 2900);
    // (2250 - 2000) / 1000 before the mission and (2900 - 2000) / 1000 after it.
    EXPECT_FLOAT_EQ(fills.before, 0.25f);
    EXPECT_FLOAT_EQ(fills.now, 0.9f);
    // A level past the table reads no row.
    EXPECT_EQ(CalcExpFills(0, 60, 0, 5000).now, 0.0f);
}

TEST(ResultGauge, placesPointsInFiveBands) {
    // Each band takes a fifth of the gauge, whatever its span in points: 900 of the first 1000
    // gives 0.9 x 0.2 = 0.18, and 5200 lies 0.008 into the third fifth. Points beyond the last
    // band or below 0 are held at the ends.
    EXPECT_FLOAT_EQ(GetGaugeFill(900), 0.18f);
    EXPECT_FLOAT_EQ(GetGaugeFill(5200), 0.408f);
    EXPECT_FLOAT_EQ(GetGaugeFill(1000), 0.2f);
    EXPECT_FLOAT_EQ(GetGaugeFill(40000), 1.0f);
    EXPECT_FLOAT_EQ(GetGaugeFill(-5), 0.0f);
}

TEST(ResultMoney, gradesByTheTotal) {
    EXPECT_EQ(MoneyGrade(10'000), 0);
    // The upper limit belongs to the grade: 100000 is still 1, one more is 2.
    EXPECT_EQ(MoneyGrade(100'000), 1);
    EXPECT_EQ(MoneyGrade(100'001), 2);
}

TEST(ResultTime, showsMinutesAndSecondsUpTo9959) {
    char text[16];
    // The time is in frames, 60 to the second: 4500 frames are 75 s. The 6000000 below would be
    // 1666:40 and is held at 99:59.
    FormatClearTime(60 * 75, text, sizeof(text));
    EXPECT_STREQ(text, "1:15");
    FormatClearTime(6'000'000, text, sizeof(text));
    EXPECT_STREQ(text, "99:59");
}

} // namespace
} // namespace valkor::test
