// The shared picture indices of characters, missions, rank stamps and schools, the remaining mission
// time, and the profile's status record read from the game work and the level table.
#include "Ui/PictureIndex.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "tests/Ui/LevelTableBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using IndexFn = std::int32_t (*)(std::int32_t);
// One row for any of the three id-to-index functions, which share a signature, so a single test
// body can call whichever function the row names. An id outside a function's range is expected to
// give 0, which is also the index of character 0 and of several schools, so 0 alone does not tell
// a refused id from a real one.
struct IndexCase {
    const char* name;
    IndexFn index;
    std::int32_t id, expected;
};
// Characters 12 and 34 wear portrait variants 1 and 2.
const IndexCase kIndexCases[] = {
    {"iconOfTheFirstCharacter", GetCharaIconTexIndex, 0, 0},
    {"iconOfElevenIsThreeTimesItsId", GetCharaIconTexIndex, 11, 33},
    {"iconOfTwelveWithVariantOne", GetCharaIconTexIndex, 12, 40},
    {"iconOfTwentyIsNone", GetCharaIconTexIndex, 20, 0},
    {"iconOfTwentyOne", GetCharaIconTexIndex, 21, 63},
    {"iconOfThirtyFourWithVariantTwo", GetCharaIconTexIndex, 34, 77},
    {"iconOfThirtyFiveIsOutside", GetCharaIconTexIndex, 35, 0},
    {"iconOfANegativeIdIsOutside", GetCharaIconTexIndex, -1, 0},
    {"missionForty", GetMissionImageIndex, 40, 40},
    {"missionFortyOne", GetMissionImageIndex, 41, 40},
    {"missionEightyTwo", GetMissionImageIndex, 82, 101},
    {"missionOneTen", GetMissionImageIndex, 110, 129},
    {"missionOneEleven", GetMissionImageIndex, 111, 81},
    {"missionOneThirty", GetMissionImageIndex, 130, 100},
    {"missionOneFiftyOne", GetMissionImageIndex, 151, 150},
    {"missionOneFiftyTwo", GetMissionImageIndex, 152, 152},
    {"missionOneFiftyThree", GetMissionImageIndex, 153, 151},
    {"missionOneFiftyFive", GetMissionImageIndex, 155, 154},
    {"missionOneFiftySixIsOutside", GetMissionImageIndex, 156, 0},
    {"missionNegativeIsOutside", GetMissionImageIndex, -1, 0},
    {"schoolOfFour", GetCharaSchoolIndex, 4, 0},
    {"schoolOfFive", GetCharaSchoolIndex, 5, 3},
    {"schoolOfFourteen", GetCharaSchoolIndex, 14, 2},
    {"schoolOfNineteen", GetCharaSchoolIndex, 19, 3},
    {"schoolOfTwenty", GetCharaSchoolIndex, 20, 0},
    {"schoolOfTwentyOne", GetCharaSchoolIndex, 21, 4},
    {"schoolOfTwentySix", GetCharaSchoolIndex, 26, 3},
    {"schoolOfThirtyThree", GetCharaSchoolIndex, 33, 5},
    {"schoolOfThirtyFour", GetCharaSchoolIndex, 34, 6},
    {"schoolOfFortyOne", GetCharaSchoolIndex, 41, 3},
    {"schoolOfFortyEight", GetCharaSchoolIndex, 48, 2},
    {"schoolOfFortyNine", GetCharaSchoolIndex, 49, 0},
};
class PictureIndex : public testing::TestWithParam<IndexCase> {
protected:
    void SetUp() override {
        // The variants live in the shared game work, so it is initialised first and the two
        // variants are written after; the other way round the initialisation could wipe them.
        CGameCom::InitGameWork();
        GetGameWork().charaVariant[12] = 1;
        GetGameWork().charaVariant[34] = 2;
    }
};
// The rows sit on both sides of the places where the numbering jumps. Missions 82 and 110 lie 19
// above their id (101, 129), while 111 and 130 lie 30 below (81, 100), and 152 and 153 give 152
// and 151, out of id order.
TEST_P(PictureIndex, followsItsTable) {
    EXPECT_EQ(GetParam().index(GetParam().id), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, PictureIndex, testing::ValuesIn(kIndexCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The values fit 28 + rank + 4 * difficulty: rank 3 at difficulty 2 is 28 + 3 + 8 = 39. A rank of
// 4 or -1 gives picture 27, whatever the difficulty.
TEST(RankStamp, countsRankAndDifficultyAndHasANoRankPicture) {
    EXPECT_EQ(GetRankStampTexIndex(0, 0), 28);
    EXPECT_EQ(GetRankStampTexIndex(3, 2), 39);
    EXPECT_EQ(GetRankStampTexIndex(1, 1), 33);
    EXPECT_EQ(GetRankStampTexIndex(4, 0), 27);
    EXPECT_EQ(GetRankStampTexIndex(-1, 2), 27);
}

TEST(RemainingMissionSeconds, isTheFramesLeftInSeconds) {
    sMsnWrk.timeLimit = 3600.0f;
    sMsnWrk.elapsed = 600.0f;
    // (3600 - 600) frames at 60 a second are 50 seconds.
    EXPECT_FLOAT_EQ(GetRemainingMissionSeconds(), 50.0f);
    // The mission work is shared by the whole program, so the limit and the elapsed time are not
    // left at this test's values.
    sMsnWrk.timeLimit = -1.0f;
    sMsnWrk.elapsed = 0.0f;
}

// Level tables of characters 0 and 1.
class ProfileStatus : public testing::Test {
protected:
    void SetUp() override {
        CGameCom::InitGameWork();
        // The block is a member, not a local, so that the bytes handed to the table binding stay
        // in place until TearDown has reset the tables.
        m_growth = valkor::test::LevelTableBlock(2);
        CGameCom::BindStaticTable(14408, m_growth.data(), m_growth.size());
    }
    void TearDown() override { CGameCom::ResetStaticTables(); }

    std::vector<std::uint8_t> m_growth;
};

TEST_F(ProfileStatus, readsThePlayRecordTheLevelRowAndThePointRanks) {
    CharaRecord& record = GetGameWork().chara[1];
    record.experience = 6500;
    record.level = 3;
    record.statisticB = 10000;
    record.statisticC = 4999;
    const ProfileCharaStatus status = MakeProfileCharaStatus(1);
    EXPECT_EQ(status.chara, 1);
    EXPECT_EQ(status.level, 3);
    EXPECT_EQ(status.experience, 6500);
    EXPECT_EQ(status.nextExp, 4000);
    EXPECT_EQ(status.levelParam[0], 103);
    EXPECT_EQ(status.levelParam[1], 13);
    EXPECT_EQ(status.levelParam[2], 23);
    // The rank follows from the points: 10000 gives 3 and 4999 gives 1, and the next test has
    // 40000 giving 5.
    EXPECT_EQ(status.yangRank, 3);
    EXPECT_EQ(status.yang, 10000);
    EXPECT_EQ(status.yinRank, 1);
    EXPECT_EQ(status.yin, 4999);
    EXPECT_EQ(status.noStyleSwitch, 0);
    EXPECT_EQ(status.style, 0);
}

TEST_F(ProfileStatus, aHostileRecordReadsNothingPastTheTables) {
    // Read as a signed 32-bit number this level is -16, so a check against the table's upper end
    // alone would let it through.
    GetGameWork().chara[0].level = 0xFFFFFFF0u;
    GetGameWork().chara[0].statisticB = 40000;
    const ProfileCharaStatus pastTable = MakeProfileCharaStatus(0);
    EXPECT_EQ(pastTable.nextExp, 0);
    EXPECT_EQ(pastTable.levelParam[0], 0);
    // The point rank does not depend on the level row, so it is still worked out when the level is
    // refused.
    EXPECT_EQ(pastTable.yangRank, 5);

    // A character without a level table, and one outside the playable range.
    EXPECT_EQ(MakeProfileCharaStatus(2).nextExp, 0);
    // The id is handed back as given, while the fields read from the record stay 0.
    const ProfileCharaStatus outside = MakeProfileCharaStatus(70);
    EXPECT_EQ(outside.chara, 70);
    EXPECT_EQ(outside.level, 0);
    EXPECT_EQ(outside.experience, 0);
    EXPECT_EQ(outside.yangRank, 0);
}

} // namespace
