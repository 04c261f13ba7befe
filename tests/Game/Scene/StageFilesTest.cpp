// The file ids the stage's load forms from stage ids, stage numbers, cut-in sets and sound banks.
#include "Game/Scene/StageFiles.h"
#include "Game/Placement/PlacementFileId.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins the file ids of the stage load as rows and single checks of number in, id out. The ids fall
// into runs: inside a run the id is the input plus a fixed offset, and the rows sit on both sides
// of the borders where that offset changes. An input that names no file gives -1, which is also
// what a negative input gives.
struct IdCase {
    const char* name;
    std::int32_t in;
    FileId out;
};

// Stages 0 to 130 add 13397, and 131 to 480 add 13416, so 131 gives 13547. The offset drops from
// 15196 to 15195 between 496 and 497, so both stages give 15692.
const IdCase kPlacementCases[] = {
    {"first", 0, 13397},
    {"firstRunEnd", 130, 13527},
    {"secondRun", 131, 13547},
    {"secondRunEnd", 480, 13896},
    {"thirdRun", 481, 15677},
    {"thirdRunEnd", 496, 15692},
    {"fourthRun", 497, 15692},
    {"fourthRunEnd", 512, 15707},
    {"sharedRun", 520, 13397},
    {"gapHasNone", 563, -1},
    {"gapMiddle", 600, -1},
    {"laterShared", 608, 13397},
    {"laterSharedEnd", 657, 13397},
    {"pastTheEnd", 658, -1},
    {"negative", -1, -1},
};

class PlacementFileIdTest : public testing::TestWithParam<IdCase> {};
TEST_P(PlacementFileIdTest, mapsTheStageId) {
    EXPECT_EQ(PlacementFileId(GetParam().in), GetParam().out);
}
INSTANTIATE_TEST_SUITE_P(Rows, PlacementFileIdTest, testing::ValuesIn(kPlacementCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct StageFileCase {
    const char* name;
    std::int32_t stageNumber;
    FileId a, b, c;
};

// The three files change runs at different numbers. C adds 14684 at 50, 14735 at 51 and 14684
// again at 72, while A and B keep one offset from 40 to 82.
const StageFileCase kStageFileCases[] = {
    {"n0", 0, 9177, 14015, 13722},    {"n26", 26, 9203, 14041, 13748},  {"n27", 27, 9204, 14042, 14711},
    {"n39", 39, 9216, 14054, 14723},  {"n40", 40, 14579, 14825, 14724}, {"n50", 50, 14589, 14835, 14734},
    {"n51", 51, 14590, 14836, 14786}, {"n72", 72, 14611, 14857, 14756}, {"n73", 73, 14612, 14858, 14757},
    {"n82", 82, 14621, 14867, 14817}, {"n83", 83, 14629, 14055, 13762}, {"n87", 87, 14633, 14059, 13766},
};

class StageFilesTest : public testing::TestWithParam<StageFileCase> {};
TEST_P(StageFilesTest, formTheThreeFilesOfAStageNumber) {
    const StageFileCase& row = GetParam();
    EXPECT_EQ(StageFileA(row.stageNumber), row.a);
    EXPECT_EQ(StageFileB(row.stageNumber), row.b);
    EXPECT_EQ(StageFileC(row.stageNumber), row.c);
}
INSTANTIATE_TEST_SUITE_P(Rows, StageFilesTest, testing::ValuesIn(kStageFileCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(StageFiles, aNegativeNumberNamesNoFile) {
    EXPECT_EQ(StageFileA(-1), -1);
    EXPECT_EQ(StageFileB(-1), -1);
    EXPECT_EQ(StageFileC(-1), -1);
    EXPECT_EQ(CutinSetFileId(-1), -1);
    EXPECT_EQ(SoundBankFileId(-1), -1);
}

// Set 23 gets 15610, the id right after set 114's 15609, so ids do not rise with the set number.
TEST(StageFiles, cutinSetsChangeRunsAfterSet22) {
    EXPECT_EQ(CutinSetFileId(0), 10395);
    EXPECT_EQ(CutinSetFileId(22), 10417);
    EXPECT_EQ(CutinSetFileId(23), 15610);
    // The third run of the cut-in casts' table: casts 60..114 read 15555..15609.
    EXPECT_EQ(CutinSetFileId(59), 15646);
    EXPECT_EQ(CutinSetFileId(60), 15555);
    EXPECT_EQ(CutinSetFileId(114), 15609);
    EXPECT_EQ(CutinSetFileId(115), -1);
}

TEST(StageFiles, soundBanksFollowTheBankBase) {
    EXPECT_EQ(SoundBankFileId(0), 10426);
    EXPECT_EQ(SoundBankFileId(117), 10543);
}

// A plain offset on the resource file's id: 10546 + 3866 = 14412.
TEST(StageFiles, theRouteGraphFollowsTheStagesResourceFile) {
    EXPECT_EQ(RouteGraphFileId(3866), 14412);
    EXPECT_EQ(RouteGraphFileId(0), 10546);
    EXPECT_EQ(RouteGraphFileId(-1), -1) << "a stage without a resource file has no route graph";
}

} // namespace
