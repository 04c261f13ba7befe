// Play statistics with their limits and flags, point ranks, clear bits and award marks.
#include "Game/Global/Progress.h"

#include "Game/Global/GameCom.h"
#include "tests/Game/Global/GameFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace valkor::test {
namespace {

using valkor::test::PrintTo;

class Progress : public GameWorkFixture {
protected:
    void SetUp() override {
        GameWorkFixture::SetUp();
        NewGameFromTitle();
        GetPlayWork().gameMode = 0;
    }
    void TearDown() override {
        CGameCom::SetCountingRule(nullptr);
        GameWorkFixture::TearDown();
    }
};

TEST_F(Progress, totalPointsClampWithoutWrappingAndRaiseFlag33From1000) {
    CGameCom::AddTotalExp(999);
    EXPECT_FALSE(CGameCom::IsPlayEvent(33));
    CGameCom::AddTotalExp(1);
    EXPECT_TRUE(CGameCom::IsPlayEvent(33));
    CGameCom::AddTotalExp(999999990 - 1000);
    CGameCom::AddTotalExp(20);
    EXPECT_EQ(CGameCom::GetTotalExp(), 999999999u);
    CGameCom::AddTotalExp(UINT64_MAX);
    EXPECT_EQ(CGameCom::GetTotalExp(), 999999999u);
}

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
    for (std::uint32_t n = 1; n <= row.limit + 2; ++n) {
        CGameCom::CountProgress(row.counter);
        if (row.flag >= 0) {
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
    CGameCom::SetCountingRule([] { return false; });
    CGameCom::SetBestValueA(10);
    EXPECT_EQ(CGameCom::GetProgressCounter(ProgressCounter::kCounterC), 0u);
    EXPECT_EQ(CGameCom::GetTotalExp(), 0u);
    EXPECT_EQ(GetGameWork().chara[3].playCount, 0u);
    EXPECT_EQ(CGameCom::GetBestValueA(), 0u);
    CGameCom::SetCountingRule(nullptr);
    CGameCom::SetBestValueA(20000);
    CGameCom::SetBestValueA(5);
    CGameCom::SetBestValueB(1000);
    EXPECT_EQ(CGameCom::GetBestValueA(), 9999u);
    EXPECT_EQ(CGameCom::GetBestValueB(), 999u);
}

TEST_F(Progress, ranksCountTheThresholdsReached) {
    const std::pair<std::uint64_t, std::int32_t> cases[] = {
        {999, 0}, {1000, 1}, {19999, 3}, {40000, 5}, {UINT64_MAX, 5}};
    for (const auto& [value, rank] : cases) {
        EXPECT_EQ(CGameCom::GetRankFromPoint(value), rank) << value;
    }
}

TEST_F(Progress, clearBitsLieWhereEachCategoryKeepsThemAndRefuseOutsideIt) {
    CGameCom::SetMissionClearBit(0, 130, 2);
    EXPECT_TRUE(CGameCom::IsUnlock(10874 + 130 + 262));
    CGameCom::SetMissionClearBit(1, 349, 1);
    EXPECT_TRUE(CGameCom::IsUnlock(11967 + 349 + 350));
    CGameCom::SetMissionClearBit(3, 15, 2);
    EXPECT_TRUE(CGameCom::IsUnlock(13199 + 15 + 32));
    EXPECT_TRUE(CGameCom::IsMissionCleared(130));
    CGameCom::SetMissionClearBit(0, 131, 0); // would be mission 0 of difficulty 1
    CGameCom::SetMissionClearBit(2, 0, 3);
    EXPECT_FALSE(CGameCom::IsMissionClearBit(0, 0, 1));
    EXPECT_FALSE(CGameCom::IsMissionClearBit(3, 0, 0));
    EXPECT_FALSE(CGameCom::IsMissionClearBit(4, 0, 0));
}

TEST_F(Progress, awardMarksKeepTheirTwoBitsEach) {
    CGameCom::SetAwardMark(5, 0, 3);
    CGameCom::SetAwardMark(5, 1, 6); // mod 4
    CGameCom::SetAwardMark(5, 2, 1);
    EXPECT_EQ(GetGameWork().awardMarks[5], 0x03 | 0x20 | 0x04);
    EXPECT_EQ(CGameCom::GetAwardMark(5, 1), 2);
    CGameCom::SetAwardMark(36, 0, 1);
    CGameCom::SetAwardMark(5, 3, 1);
    EXPECT_EQ(GetGameWork().awardMarks[5], 0x03 | 0x20 | 0x04);
    EXPECT_FALSE(CGameCom::SetEventFlag(136, true));
    EXPECT_TRUE(CGameCom::SetEventFlag(135, true));
    EXPECT_TRUE(CGameCom::IsPlayEvent(135));
}

} // namespace
} // namespace valkor::test
