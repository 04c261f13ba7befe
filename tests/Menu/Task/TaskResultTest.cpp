// The result task's choices: the skill medals of a point pass, the unlock pages, the closing question,
// its answers and the next scene with the mission it sets up.
#include "Menu/Task/TaskResult.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/Trophy.h"
#include "tests/Menu/Task/ResultFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace valkor::test {
namespace {

using valkor::test::PrintTo;

// The first argument counts the levels already handled, so raising it by one per call walks
// through the medals until -1 ends the pass.
TEST(ResultSkillMedals, followTheRanksAboveTheCounter) {
    // 900 -> 5,200 yang: levels 1 and 2 give medals 2 and 3, then none.
    EXPECT_EQ(NextSkillMedal(0, 5200, kPointKindYang), 2);
    EXPECT_EQ(NextSkillMedal(1, 5200, kPointKindYang), 3);
    EXPECT_EQ(NextSkillMedal(2, 5200, kPointKindYang), -1);
    // The yin levels 1..5 give medals 1, 0, 6, 8, 7.
    EXPECT_EQ(NextSkillMedal(0, 40000, kPointKindYin), 1);
    EXPECT_EQ(NextSkillMedal(4, 40000, kPointKindYin), 7);
    EXPECT_EQ(NextSkillMedal(5, 40000, kPointKindYin), -1);
}

struct AskCase {
    const char* name;
    bool cleared;
    std::int32_t mission;
    // Whether the closing question is shown. A failure is asked even where, as for mission 90,
    // nothing else is special about the row.
    bool asked;
};
// The rows for 110 and 111 stand side by side to show that the exceptions are single missions and
// not a range running upwards.
const AskCase kAskCases[] = {
    {"aFailureAlways", false, 90, true},      {"aClearOfMissionFive", true, 5, true},
    {"notAfterMission39", true, 39, false},   {"notAfterMission81", true, 81, false},
    {"notAfterMission82", true, 82, false},   {"notAfterMission110", true, 110, false},
    {"afterMission111", true, 111, true},     {"notAfterMission120", true, 120, false},
    {"notAfterMission130", true, 130, false},
};
class ResultAsk : public testing::TestWithParam<AskCase> {};
TEST_P(ResultAsk, followsTheList) {
    EXPECT_EQ(IsResultAskNext(GetParam().cleared, GetParam().mission), GetParam().asked);
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultAsk, testing::ValuesIn(kAskCases));

// The first choice means "next" (2) after a clear and "retry" (3) after a failure. The second
// choice and -1, no choice, both give 1, which leads to the hub. ChooseResultNextScene takes these
// same numbers, with 0 for a question that was not asked.
TEST(ResultAnswers, mapThePanelsChoice) {
    EXPECT_EQ(ResultAnswer(true, 0), 2);
    EXPECT_EQ(ResultAnswer(true, 1), 1);
    EXPECT_EQ(ResultAnswer(true, -1), 1);
    EXPECT_EQ(ResultAnswer(false, 0), 3);
    EXPECT_EQ(ResultAnswer(false, 1), 1);
    EXPECT_EQ(ResultAnswer(false, -1), 1);
}

struct NextCase {
    const char* name;
    std::int32_t mission;
    bool cleared;
    std::int32_t answer;
    std::int32_t scene;
    std::int32_t missionAfter;
    // The story record the flow stands at afterwards. A retry of mission 5 starts at record 1,
    // past its opening story, while mission 10 opens on a battle and so starts at 0.
    std::int32_t storyAfter;
};
// A cleared mission 5 goes on to mission 6 for answers 0 and 2, but answer 1 keeps mission 5 and
// returns to the hub. Missions 7 and 8 have no usable next one, so they end in the hub although
// cleared. Mission -1 shows that a retry needs a mission to replay.
const NextCase kNextCases[] = {
    {"aRetryPlaysTheSameMissionFromItsBattle", 5, false, 3, 12, 5, 1},
    {"aRetryOfAMissionOpeningOnABattlePlaysThatBattle", 10, false, 3, 12, 10, 0},
    {"aFailureOtherwiseGoesToTheHub", 5, false, 1, 13, 5, 0},
    {"aFailureNotAskedGoesToTheHub", 5, false, 0, 13, 5, 0},
    {"aClearGoesOnToTheNextStory", 5, true, 0, 15, 6, 0},
    {"aClearAnsweredNextGoesOn", 5, true, 2, 15, 6, 0},
    {"aClearAnsweredMenuGoesToTheHub", 5, true, 1, 13, 5, 0},
    {"aClearWithoutNextGoesToTheHub", 7, true, 0, 13, 7, 0},
    {"aNextOutsideTheBlockGoesToTheHub", 8, true, 0, 13, 8, 0},
    {"aRetryWithoutMissionGoesToTheHub", -1, false, 3, 13, -1, 0},
};
class ResultNextScene : public ResultFixture, public testing::WithParamInterface<NextCase> {};
TEST_P(ResultNextScene, followsTheAnswerAndTheMission) {
    const NextCase& row = GetParam();
    CMissionCtrl::SetMission(row.mission);
    // Both flags start at 1 so that a reset can be seen. The one for continuing the story is
    // cleared in every row.
    GetPlayWork().difficultyFixed = 1;
    GetPlayWork().continueStory = 1;
    SetClear(row.cleared, 60.0f);
    EXPECT_EQ(ChooseResultNextScene(row.answer), row.scene);
    EXPECT_EQ(GetPlayWork().mission, row.missionAfter);
    EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), row.storyAfter);
    EXPECT_EQ(GetPlayWork().continueStory, 0);
    // Scene 12 is the battle, and for it the difficulty flag is left unchecked; for the other
    // scenes it must be back to 0.
    if (row.scene != 12) {
        EXPECT_EQ(GetPlayWork().difficultyFixed, 0);
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, ResultNextScene, testing::ValuesIn(kNextCases));

// A retry and the next mission play the game work's party (the missions here name no character of
// their own, so the player stays the one set up before).
TEST_F(ResultFixture, aRetryAndTheNextMissionTakeTheGameWorksPartyOntoTheStage) {
    // A failure with answer 3 is the retry and leads to 12; a clear with answer 0 is the next
    // mission and leads to 15.
    for (const bool cleared : {false, true}) {
        CMissionCtrl::SetMission(kResultMission);
        GetGameWork().player = 12;
        // Differs from the player set above, so the 12 expected below can only come from the game
        // work.
        GetPlayWork().party[0] = 0;
        SetClear(cleared, 60.0f);
        EXPECT_EQ(ChooseResultNextScene(cleared ? 0 : 3), cleared ? 15 : 12);
        EXPECT_EQ(GetPlayWork().party[0], 12) << (cleared ? "next" : "retry");
        EXPECT_EQ(GetPlayWork().party[1], -1);
    }
}

TEST_F(ResultFixture, goingOnClearsTheResultRecordAndGrantsTheDifficultyAchievement) {
    struct Row {
        std::uint32_t difficulty;
        std::int32_t id;
    };
    for (const Row row : {Row{1, 32}, Row{2, 33}}) {
        // Set again on each pass, because going on has moved the current mission to the next one.
        CMissionCtrl::SetMission(kResultMission);
        GetGameWork().difficulty = row.difficulty;
        SetClear(true, 60.0f);
        // Stands for a leftover of the result; going on must bring it back to 0.
        GetProfileWork().entry[0].word[0] = 12;
        EXPECT_EQ(ChooseResultNextScene(0), 15);
        EXPECT_TRUE(CGameCom::IsUnlock(kTrophyUnlockBase + row.id)) << row.id;
        EXPECT_EQ(GetProfileWork().entry[0].word[0], 0u);
        EXPECT_EQ(GetProfileWork().cleared, 0);
    }
}

TEST_F(ResultFixture, goingOnToMission41GrantsNoDifficultyAchievement) {
    for (const std::uint32_t difficulty : {0u, 1u, 2u}) {
        GetGameWork().difficulty = difficulty;
        CMissionCtrl::SetMission(9);
        SetClear(true, 60.0f);
        // Set to 0 so that the 7 expected below must come from mission 41's own record.
        GetPlayWork().stageId = 0;
        EXPECT_EQ(ChooseResultNextScene(0), 12) << "mission 41 starts with its battle";
        EXPECT_EQ(GetPlayWork().mission, 41);
        EXPECT_EQ(GetPlayWork().stageId, 7) << "on the stage its record names";
        // All three ids are checked at each difficulty, so an achievement granted for the wrong
        // difficulty is caught too.
        for (const std::int32_t id : {31, 32, 33}) {
            EXPECT_FALSE(CGameCom::IsUnlock(kTrophyUnlockBase + id)) << difficulty << " " << id;
        }
    }
}

// A task whose unlock list is filled from the mission work's new unlocks.
class ResultUnlockPages : public ResultFixture {
protected:
    // The count is reset first, so a second call replaces the list instead of adding to it.
    void SetNewUnlocks(std::initializer_list<std::int32_t> bits) {
        sMsnWrk.newUnlockCount = 0;
        for (const std::int32_t bit : bits) {
            sMsnWrk.newUnlock[sMsnWrk.newUnlockCount++] = bit;
        }
    }
    // Pages until the categories run out: the line counts.
    std::vector<std::int32_t> Pages() {
        // Each build goes on from where the last one stopped, and a category past the last one
        // means that nothing is left. The count is read before the list is cleared, and the
        // clearing is needed because lines would otherwise pile up from page to page.
        std::vector<std::int32_t> pages;
        m_task.SetUnlockCursor(0, kUnlockCategoryFirst);
        // Bounds the loop in case the cursor never gets past the last category.
        for (int guard = 0; guard < 50; ++guard) {
            m_task.BuildUnlockPage();
            if (m_task.GetUnlockCategory() > kUnlockCategoryLast) {
                break;
            }
            pages.push_back(m_task.GetUnlockUi().GetLineCount());
            m_task.GetUnlockUi().ClearList();
        }
        return pages;
    }
    CTaskResult m_task;
};

// The 25 bits of one category split into pages of 10, 10 and 5. The mission gets a page of its own
// although the third page has room left, as a page does not mix categories.
TEST_F(ResultUnlockPages, holdTenLinesOfOneCategoryAndSkipEmptyOnes) {
    std::vector<std::int32_t> bits;
    for (std::int32_t k = 0; k < 25; ++k) {
        bits.push_back(720 + k); // category 1018
    }
    sMsnWrk.newUnlockCount = 0;
    for (const std::int32_t bit : bits) {
        sMsnWrk.newUnlock[sMsnWrk.newUnlockCount++] = bit;
    }
    // An entry of -1 adds no line and does not end the list: the mission stored after it is still
    // shown.
    sMsnWrk.newUnlock[sMsnWrk.newUnlockCount++] = -1;
    sMsnWrk.newUnlock[sMsnWrk.newUnlockCount++] = 10612 + 3; // a mission, category 1044
    EXPECT_EQ(Pages(), (std::vector<std::int32_t>{10, 10, 5, 1}));
}

TEST_F(ResultUnlockPages, takeTheCategoryHeading) {
    SetNewUnlocks({14041 + 4});
    m_task.SetUnlockCursor(0, kUnlockCategoryFirst);
    m_task.BuildUnlockPage();
    // The cursor began at the first category, so one build has passed over the empty ones before
    // 1031 without making a page for them.
    EXPECT_EQ(m_task.GetUnlockCategory(), 1031);
    EXPECT_EQ(m_task.GetUnlockUi().GetLineCount(), 1);
}

// Bits that belong to no category are dropped quietly; the cursor still runs to the end and no
// empty page appears.
TEST_F(ResultUnlockPages, bitsInNoRowMakeNoPage) {
    SetNewUnlocks({500, 20000});
    EXPECT_TRUE(Pages().empty());
}

TEST(ResultUnlockList, dropsTheTwentyFirstLine) {
    CUnlockListUiQVX list;
    for (std::int32_t k = 0; k < CUnlockListUiQVX::kMaxLines; ++k) {
        EXPECT_TRUE(list.AddLine("line"));
    }
    // A full list refuses the line and keeps its 20 entries, and the caller learns of it through
    // the return value.
    EXPECT_FALSE(list.AddLine("one more"));
    EXPECT_EQ(list.GetLineCount(), 20);
    list.ClearList();
    EXPECT_EQ(list.GetLineCount(), 0);
}

// Checks each row by itself: its ends are in order, its last bit is below the bit count, and its
// category lies within the limits that the page building walks through. Overlap between rows is
// not tested.
TEST(ResultUnlockTable, rangesAreOrderedAndInsideTheUnlockBits) {
    for (const UnlockCategoryRow& row : GetUnlockCategoryTable()) {
        EXPECT_LE(row.first, row.last);
        EXPECT_LT(row.last, kUnlockBitCount);
        EXPECT_GE(row.category, kUnlockCategoryFirst);
        EXPECT_LE(row.category, kUnlockCategoryLast);
    }
}

} // namespace
} // namespace valkor::test
