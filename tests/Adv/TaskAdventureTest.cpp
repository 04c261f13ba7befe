// Where the story task leads when it ends: the scene chosen from the mission's story records (a movie
// record, a play record, a story inside a mission, the last record by the mission's rule), and the
// first story's achievement given once.
#include "Adv/TaskAdventure.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Trophy.h"
#include "Game/Task/Control.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One ending of a story: the records, the index of the one being played, the mission values that
// decide after the last record, and the scene expected, with -1 for no request.
struct Case {
    const char* name;
    std::vector<MissionStoryRecord> story;
    std::int32_t current;
    std::uint16_t rule;
    std::uint16_t flagged;
    std::int32_t category;
    SCENE_ID next;
};

class StoryExit : public testing::Test {
protected:
    // Builds a mission block holding one described mission and makes it current. All of this is
    // program-wide state, so each case sets every value it depends on again.
    void Bind(const Case& c, std::int32_t mission) {
        MissionInfo info = datakit::BlankMissionInfo();
        info.rule = c.rule;
        info.switch46 = c.flagged;
        // One element more than the mission number, so that it is a valid index: mission 5 needs
        // six, the first five left at their defaults.
        std::vector<datakit::MissionData> missions(static_cast<std::size_t>(mission + 1));
        missions[static_cast<std::size_t>(mission)] = {{info}, {}, c.story};
        // Kept in the fixture because BindBlock is given a raw pointer into it, which has to stay
        // valid while the task runs.
        m_block = datakit::MissionBlock(missions);
        ASSERT_TRUE(CMissionCtrl::BindBlock(0, m_block.data(), m_block.size()));
        CMissionCtrl::SetMission(mission);
        CMissionCtrl::SetCurrentStoryIndex(c.current);
        sMsnWrk.category = c.category;
        // Clears the request of the previous case, which could otherwise pass for this one's
        // result.
        SetNextScene(-1);
    }
    void TearDown() override { SetNextScene(-1); }
    std::vector<std::uint8_t> m_block;
};

TEST_F(StoryExit, theNextSceneFollowsTheStoryRecords) {
    // A following record decides by its first value, 7 leading to scene 23 and 5 to scene 12. A
    // current record with 1 as its third value requests nothing, whether or not records follow.
    // After the last record rule 0 gives 19, while rule 2 gives 16 without the flag, 17 with it,
    // and 21 if the category is 3 as well.
    const Case cases[] = {
        {"a movie record next", {{0, 0, 0, 0}, {7, 3, 0, 0}}, 0, 0, 0, 0, 23},
        {"a play record next", {{0, 0, 0, 0}, {5, 0, 0, 0}}, 0, 0, 0, 0, 12},
        {"inside a mission, records after it", {{5, 0, 0, 0}, {2, 0, 1, 0}, {6, 0, 0, 0}}, 1, 0, 0, 0, -1},
        {"inside a mission, the last record", {{5, 0, 0, 0}, {2, 0, 1, 0}}, 1, 0, 0, 0, -1},
        {"the last record of a normal-rule mission", {{0, 0, 0, 0}}, 0, 0, 0, 0, 19},
        {"the last record, no flagged info", {{0, 0, 0, 0}}, 0, 2, 0, 0, 16},
        {"the last record, flagged info", {{0, 0, 0, 0}}, 0, 2, 1, 0, 17},
        {"the last record, flagged info, category 3", {{0, 0, 0, 0}}, 0, 2, 1, 3, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bind(c, 5);
        CTaskAdventure task;
        EXPECT_FALSE(task.Exit(false));
        EXPECT_EQ(GetNextScene(), c.next);
        if (c.next == 23) {
            // The movie's number is the record's second value added to a base, so 3 gives file
            // 14389. The story index has already moved on to that record.
            EXPECT_EQ(GetMovieRequest().fileId, 14386u + 3u);
            EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
        }
        if (c.next == 12) {
            EXPECT_EQ(CMissionCtrl::GetCurrentStoryIndex(), 1);
            EXPECT_EQ(GetPlayWork().gameMode, 0);
        }
    }
}

TEST_F(StoryExit, reloadingRequestsNoScene) {
    Bind({"", {{0, 0, 0, 0}, {3, 1, 0, 0}}, 0, 0, 0, 0, -1}, 5);
    CTaskAdventure task;
    EXPECT_TRUE(task.Exit(true));
    EXPECT_EQ(GetNextScene(), -1);
}

TEST_F(StoryExit, theFirstStoryGivesItsAchievementOnce) {
    GameWork& work = GetGameWork();
    // The game work outlives the test, so its progress is saved here and put back at the end.
    const std::uint32_t progress = work.progress;
    work.progress = 0x20u;
    Bind({"", {{0, 0, 0, 0}}, 0, 0, 0, 0, 19}, 0);
    CTaskAdventure first;
    first.Exit(false);
    EXPECT_NE(work.progress & 0x80000u, 0u);
    // Marked given: a second end of the chapter leaves the progress as it is.
    const std::uint32_t after = work.progress;
    // A fresh task has no memory of the first, so what stops the second award has to be kept
    // outside the task.
    CTaskAdventure second;
    second.Exit(false);
    EXPECT_EQ(work.progress, after);
    work.progress = progress;
}

TEST(StoryBanks, banksOutsideTheSoundLayersRangeAreIgnored) {
    CTaskAdventure task;
    // One number below the accepted range and one above it; neither may take up a slot, and -1
    // marks a slot as empty.
    task.RequestBank(-1);
    task.RequestBank(132);
    for (std::int32_t i = 0; i < CTaskAdventure::kBankSlots; ++i) {
        EXPECT_EQ(task.GetBank(i), -1);
    }
}

} // namespace
