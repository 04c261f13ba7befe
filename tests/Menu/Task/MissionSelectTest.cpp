// The mission select on a synthetic game work: the books and the chapter lists by school, the initial
// cursor, the carousel's short lists, the list input (wrap, stop, chapter jumps, character search, the
// difficulty, the style switch, the start check), the way back out, and its three screen parts.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Menu/Scene/MenuMissionQVX.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using valkor::test::PrintTo;

// The open bit of mission m is this base plus m, so mission 17 is bit 10629.
constexpr std::int32_t kUnlocked = 10612;
// The played bits use the same numbering: mission 2 is bit 10745. The base lies 131 above the open
// bits, which leaves those room for missions 0 to 130.
constexpr std::int32_t kPlayed = 10743;

class MissionSelect : public testing::Test {
protected:
    // The global game work is put in a known state before the scene is initialised: nothing
    // unlocked, nothing ranked, school 0. The previous scene is set between Init and Enter because
    // the base Init clears that field.
    void SetUp() override {
        Vyxlib::ResetPadWork();
        CGameCom::InitGameWork();
        GameWork& game = GetGameWork();
        std::memset(game.unlock, 0, sizeof(game.unlock));
        // -1 means no rank yet. The array holds three difficulties per mission, so mission m on
        // difficulty d is at m * 3 + d.
        for (std::int32_t& best : game.best0) {
            best = -1;
        }
        game.school = 0;
        GetPlayWork().difficultyFixed = 0;
        m_scene.Init();
        m_scene.m_prevScene = MENU_SCENE_BEACH;
        m_scene.Enter();
    }
    // Slot 0 gives up any block that a test bound from its own local vector, and the globals are
    // reset, so nothing carries over to the next test.
    void TearDown() override {
        CMissionCtrl::BindBlock(0, nullptr, 0);
        Vyxlib::ResetPadWork();
        CGameCom::InitGameWork();
    }
    static void Unlock(std::int32_t bit, bool on = true) { CGameCom::SetUnlock(bit, on); }
    // Takes a first mission and a count, not a last mission: (17, 3) opens 17, 18 and 19.
    static void UnlockMissions(std::int32_t first, std::int32_t count) {
        for (std::int32_t m = first; m < first + count; ++m) {
            Unlock(kUnlocked + m);
        }
    }
    // The books are built first because the chapter list is drawn from them. Unlock bits and ranks
    // have to be in place before this call, as the tests set them, for the lists to follow them.
    void Build(std::int32_t school) {
        GetGameWork().school = school;
        m_scene.BuildMissionBooks();
        m_scene.SetupChapterList(school);
    }
    // Returns chapter ids in list order. An id is not a position: in the list 0, 2, 6 the chapter
    // with id 2 stands at position 1.
    std::vector<std::int32_t> ChapterIds() const {
        std::vector<std::int32_t> ids;
        for (std::int32_t k = 0; k < m_scene.GetChapterCount(); ++k) {
            ids.push_back(m_scene.GetChapterId(k));
        }
        return ids;
    }
    // Chooses the chapter at `position` as state 9 does and opens its mission list.
    void EnterChapter(std::int32_t position) {
        // The list is filled before the visible slots, and those before the pictures, since each
        // step uses the one before. The carousel is then opened and updated once so that it is
        // ready for input. The scene's state number is left alone, so a test that starts a mission
        // sets state 11 itself.
        m_scene.SetChapterCursor(position);
        m_scene.SetupMissionList(m_scene.GetSchool(), m_scene.GetChapterId(position), position);
        m_scene.SetupVisibleMissions(-1);
        m_scene.SetMissionPictures(0);
        CMissionImgUiQVX& carousel = m_scene.GetPictureUi();
        carousel.ResetAllAnim();
        carousel.Open();
        carousel.Update(1.0f);
    }
    // Needs a filled list, so call it only after a chapter has been entered.
    std::int32_t SelectedMission() const {
        return m_scene.GetListItem(m_scene.GetMissionCursor()).entry->missionId;
    }
    // Buttons and cursor moves are separate masks. The sound queue is emptied first, so a later
    // look at it finds only what this input queued.
    void Input(std::uint32_t pressed, std::uint32_t moves = 0) {
        ClearUiSe();
        m_scene.MissionInput(pressed, moves);
        // The carousel settles before the next input.
        m_scene.GetPictureUi().Update(1.0f);
    }
    // Only the first `count` ids are valid; anything behind them is left from earlier use.
    bool Queued(SoundId id) const {
        const UiSeQueue& q = GetUiSeQueue();
        for (std::int32_t k = 0; k < q.count; ++k) {
            if (q.ids[static_cast<std::size_t>(k)] == id) {
                return true;
            }
        }
        return false;
    }

    CMenuMissionQVX m_scene;
};

TEST_F(MissionSelect, chapterListsFollowTheSchoolAndWhatIsOpen) {
    struct Row {
        const char* name;
        std::int32_t school;
        std::vector<std::int32_t> bits;
        std::vector<std::int32_t> ids;
    };
    // The bits decide which chapters appear: mission 17 brings in chapter 2, mission 50 chapter 1
    // and mission 90 chapter 5. The books of schools 2 and 3 hang on a bit of their own, 13456 and
    // 15318. Training, id 6, closes every list, even when nothing is open.
    const std::vector<Row> rows = {
        {"school 0, nothing open: training only", 0, {}, {6}},
        {"school 0, chapters 0 and 2", 0, {kUnlocked + 1, kUnlocked + 17}, {0, 2, 6}},
        {"school 1 lists book 1", 1, {kUnlocked + 50}, {1, 6}},
        {"school 2 without its book", 2, {}, {6}},
        {"school 2 with its book", 2, {13456}, {7, 6}},
        {"school 3 with its book", 3, {15318}, {8, 6}},
        {"the extra book once a chapter is open", 0, {kUnlocked + 1, kUnlocked + 90}, {0, 5, 6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the bits of earlier rows would add up and open more chapters than the row
        // expects.
        std::memset(GetGameWork().unlock, 0, sizeof(GetGameWork().unlock));
        for (const std::int32_t bit : row.bits) {
            Unlock(bit);
        }
        Build(row.school);
        EXPECT_EQ(ChapterIds(), row.ids);
    }
}

TEST_F(MissionSelect, theExtraSchoolsBooksOpenTheirFirstMissionAlways) {
    // Only the book's own bit is set here and no mission bit, so the open first entry below comes
    // from the book itself.
    Unlock(13456);
    Build(2);
    const MissionChapter& chapter = m_scene.GetBook(2).chapters[0];
    EXPECT_TRUE(chapter.IsOpen());
    EXPECT_EQ(chapter.Count(), 10);
    EXPECT_TRUE(chapter.entries[0].IsUnlocked());
    EXPECT_FALSE(chapter.entries[1].IsUnlocked());
    EXPECT_EQ(chapter.entries[0].missionId, 111);
    // An open mission carries no unlock hint.
    EXPECT_EQ(chapter.entries[0].hint, nullptr);
    // School 3's book has a separate bit, which was not set, so it stays closed.
    EXPECT_EQ(m_scene.GetBook(3).bookOpen, 0);
    // Training: 25 stages, all open, no ranks.
    const MissionChapter& training = m_scene.GetBook(5).chapters[0];
    // Training entries are numbered on from 131: the last of the 25 has index 24, and 131 + 24 is
    // 155.
    EXPECT_EQ(training.Count(), 25);
    // The stage comes from the training list and is not the entry's index.
    EXPECT_EQ(training.entries[1].stageId, 23);
    EXPECT_EQ(training.entries[24].missionId, 155);
    // -1 stands for no time limit.
    EXPECT_FLOAT_EQ(training.entries[0].timeLimit, -1.0f);
}

TEST_F(MissionSelect, rewardsCountOnlyIdsInRangeAndObtainedOnesByTheirBits) {
    // The vector is indexed by mission number, so 131 elements cover 0 to 130 and element 2 is
    // mission 2.
    std::vector<datakit::MissionData> missions(131);
    MissionInfo info = datakit::BlankMissionInfo();
    // Of the three ids set here, 3 and 7 count and 250 does not, which gives two rewards. The bit
    // 14041 + 7 set below marks one of them as obtained.
    info.collection[0] = 3;
    info.collection[1] = 250; // outside 0..199: no reward
    info.collection3 = 7;
    info.timeLimit = 185.0f;
    missions[2].info = {info};
    const std::vector<std::uint8_t> block = datakit::MissionBlock(missions);
    // The block has to be bound before the books are built, as the entries take their rewards and
    // time limit from it.
    ASSERT_TRUE(CMissionCtrl::BindBlock(0, block.data(), block.size()));
    UnlockMissions(1, 2);
    Unlock(14041 + 7);
    Build(0);
    // Chapter 0 starts at mission 1, so entry 1 is mission 2.
    const MissionEntry& entry = m_scene.GetBook(0).chapters[0].entries[1];
    EXPECT_EQ(entry.missionId, 2);
    EXPECT_EQ(entry.RewardCount(), 2);
    EXPECT_EQ(entry.RewardsObtained(), 1);
    EXPECT_FLOAT_EQ(entry.timeLimit, 185.0f);
    // No other mission in the block has a reward, so the scene's totals equal those of this entry.
    EXPECT_EQ(m_scene.GetRewardTotal(), 2);
    EXPECT_EQ(m_scene.GetRewardObtained(), 1);
}

TEST_F(MissionSelect, theInitialCursorStandsOnTheFirstUnrankedMission) {
    struct Row {
        const char* name;
        std::vector<std::int32_t> ranks; // of missions 1..4 on difficulty 0
        std::int32_t mission;
    };
    // The cursor takes the first mission without a rank. With ranks 1, 4, -1, -1 the first is
    // ranked, but 4 counts as none, so it stops on mission 2. When every mission is ranked it
    // falls back to the first.
    const std::vector<Row> rows = {
        {"nothing ranked: the first", {-1, -1, -1, -1}, 1},
        {"two ranked", {2, 0, -1, -1}, 3},
        {"rank 4 counts as none", {1, 4, -1, -1}, 2},
        {"all ranked: the first", {0, 1, 2, 3}, 1},
    };
    UnlockMissions(1, 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (std::size_t k = 0; k < row.ranks.size(); ++k) {
            // k counts from 0 and missions from 1, so k = 1 writes index 6, mission 2 on
            // difficulty 0. All four ranks are rewritten for each row, so none is left from the
            // row before.
            GetGameWork().best0[(k + 1) * 3] = row.ranks[k];
        }
        Build(0);
        EnterChapter(0);
        EXPECT_EQ(SelectedMission(), row.mission);
    }
}

TEST_F(MissionSelect, shortListsShowOnlyTheirOwnSlots) {
    struct Row {
        std::int32_t count, cursor;
        std::vector<std::uint8_t> shown;
    };
    // Slot 3 is the cursor. In a short list slot s shows item cursor + s - 3 if there is one: with
    // 3 items and the cursor on 2, slots 1, 2 and 3 show items 0, 1 and 2. From four items on the
    // list wraps, so all seven slots are filled.
    const std::vector<Row> rows = {
        {1, 0, {0, 0, 0, 1, 0, 0, 0}}, {2, 0, {0, 0, 0, 1, 1, 0, 0}}, {2, 1, {0, 0, 1, 1, 0, 0, 0}},
        {3, 0, {0, 0, 0, 1, 1, 1, 0}}, {3, 1, {0, 0, 1, 1, 1, 0, 0}}, {3, 2, {0, 1, 1, 1, 0, 0, 0}},
        {4, 2, {1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        std::uint8_t shown[7];
        CMenuMissionQVX::ShortListVisibility(row.count, row.cursor, shown);
        EXPECT_EQ(std::vector<std::uint8_t>(shown, shown + 7), row.shown) << row.count << " at " << row.cursor;
    }
}

TEST_F(MissionSelect, upAndDownWrapFromFourAndStopBelow) {
    struct Row {
        std::int32_t count;
        std::uint32_t move;
        std::int32_t from, to;
    };
    // Four items wrap at both ends, while three or fewer stop there. This goes with the slots: a
    // list that wraps fills every slot, and a short one leaves the slots past its ends empty.
    const std::vector<Row> rows = {
        {4, Vyxlib::kPadUp, 1, 4}, {4, Vyxlib::kPadDown, 4, 1}, {3, Vyxlib::kPadUp, 1, 1},
        {3, Vyxlib::kPadDown, 3, 3}, {2, Vyxlib::kPadDown, 1, 2}, {1, Vyxlib::kPadDown, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.count) + " items from mission " + std::to_string(row.from));
        std::memset(GetGameWork().unlock, 0, sizeof(GetGameWork().unlock));
        UnlockMissions(1, row.count);
        for (std::int32_t m = 1; m <= row.count; ++m) {
            // Every mission before `from` gets a rank and the others none, so the initial cursor
            // stands on `from` without any input.
            GetGameWork().best0[m * 3] = m < row.from ? 1 : -1;
        }
        Build(0);
        EnterChapter(0);
        ASSERT_EQ(SelectedMission(), row.from);
        Input(0, row.move);
        EXPECT_EQ(SelectedMission(), row.to);
    }
}

TEST_F(MissionSelect, theCarouselWindowWrapsRoundTheCursor) {
    UnlockMissions(1, 5);
    Build(0);
    EnterChapter(0);
    // The cursor is on mission 1 in slot 3. Slot 0 lies three back, which wraps round five items
    // to mission 3. Seven slots over five missions show 3 and 4 twice.
    const std::int32_t expected[7] = {3, 4, 5, 1, 2, 3, 4};
    for (std::int32_t s = 0; s < 7; ++s) {
        EXPECT_EQ(m_scene.GetVisible(s).entry->missionId, expected[s]) << s;
    }
    // A move fills the scrolling copies with the old window and the plates with the new one.
    Input(0, Vyxlib::kPadDown);
    // Records 0 to 6 are the plates and the seven after them the scrolling copies, so 3 and 10 are
    // the same centre slot: the new cursor on mission 2, and the old one on mission 1.
    EXPECT_EQ(m_scene.GetPictureUi().GetRecord(3).mission, 2);
    EXPECT_EQ(m_scene.GetPictureUi().GetRecord(10).mission, 1);
}

TEST_F(MissionSelect, leftAndRightJumpBetweenChapters) {
    UnlockMissions(1, 2);
    // Missions 17 to 19 belong to chapter 2, so chapter 1 is missing from the list and a jump has
    // to pass over it.
    UnlockMissions(17, 3);
    Build(0);
    EnterChapter(0);
    ASSERT_EQ(ChapterIds(), (std::vector<std::int32_t>{0, 2, 6}));
    Input(0, Vyxlib::kPadRight);
    EXPECT_EQ(SelectedMission(), 17);
    // The chapter cursor is a position in the list: chapter 2 is at position 1.
    EXPECT_EQ(m_scene.GetChapterCursor(), 1);
    Input(0, Vyxlib::kPadRight); // the training list is not in this list: round to the first chapter
    EXPECT_EQ(SelectedMission(), 1);
    // Left from the first chapter goes round to the last one that has missions here, not to
    // training.
    Input(0, Vyxlib::kPadLeft);
    EXPECT_EQ(SelectedMission(), 17);
}

TEST_F(MissionSelect, theExtraBookJumpsBySubChapter) {
    UnlockMissions(1, 1);
    // The three groups opened here begin at 82, 88 and 94, each in a sub-chapter of its own. A
    // jump lands on the first open mission of the next group, not on the next mission.
    UnlockMissions(82, 2);
    UnlockMissions(88, 2);
    UnlockMissions(94, 1);
    Build(0);
    // The extra book's position depends on which chapters are open, so it is asked for and not
    // written as a number.
    EnterChapter(m_scene.GetExtraPosition());
    EXPECT_EQ(m_scene.GetSubChapterCount(), 3);
    EXPECT_EQ(SelectedMission(), 82);
    Input(0, Vyxlib::kPadRight);
    EXPECT_EQ(SelectedMission(), 88);
    Input(0, Vyxlib::kPadRight);
    EXPECT_EQ(SelectedMission(), 94);
    Input(0, Vyxlib::kPadLeft);
    EXPECT_EQ(SelectedMission(), 88);
}

TEST_F(MissionSelect, theCharacterSearchSkipsLockedCharacters) {
    UnlockMissions(1, 1);
    // A character's open bit is the character number itself, so only 0 and 3 can be chosen, and R1
    // from 0 has to pass over 1 and 2.
    Unlock(0);
    Unlock(3);
    Build(0);
    EnterChapter(0);
    m_scene.SetChara(0);
    Input(Vyxlib::kPadR1);
    EXPECT_EQ(m_scene.GetChara(), 3);
    EXPECT_TRUE(Queued(kUiSeCursor));
    Input(Vyxlib::kPadL1);
    EXPECT_EQ(m_scene.GetChara(), 0);
    // Nobody else open: the search comes round to the same character.
    Unlock(3, false);
    // The search must stop once it has come back to where it began, or it would never end with a
    // single open character.
    Input(Vyxlib::kPadR1);
    EXPECT_EQ(m_scene.GetChara(), 0);
}

TEST_F(MissionSelect, theDifficultyIsRefusedOnFirstMissionsAndTraining) {
    struct Row {
        const char* name;
        std::int32_t school;
        bool training;
        std::int32_t mission;
        bool refused;
    };
    const std::vector<Row> rows = {
        {"mission 1", 0, false, 1, true},
        {"mission 2", 0, false, 2, false},
        {"mission 42, the first of book 1", 1, false, 42, true},
        {"training", 0, true, 131, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UnlockMissions(1, 3);
        UnlockMissions(42, 2);
        // Index 3 is mission 1 on difficulty 0. With that ranked, the initial cursor moves on to
        // mission 2.
        GetGameWork().best0[3] = 1; // the cursor starts on mission 2
        Build(row.school);
        // Training is the last entry of every chapter list, so its position is the count less one.
        EnterChapter(row.training ? m_scene.GetChapterCount() - 1 : 0);
        // The cursor starts on mission 2, so one step up reaches mission 1.
        if (row.mission == 1) {
            Input(0, Vyxlib::kPadUp);
        }
        ASSERT_EQ(SelectedMission(), row.mission);
        Input(Vyxlib::kPadSquare);
        EXPECT_EQ(Queued(kUiSeError), row.refused);
        // A refused press leaves the difficulty at 0 and an accepted one raises it to 1.
        EXPECT_EQ(m_scene.GetDifficulty(), row.refused ? 0 : 1);
        // The scene is set up afresh so that a difficulty raised in this row does not reach the
        // next.
        m_scene.Init();
        m_scene.Enter();
    }
}

// The play work's stage follows the started entry: a mission's record names its stage, a training entry's
// list gives its own.
TEST_F(MissionSelect, aStartedMissionPlaysOnItsRecordsStageAndTrainingOnItsListsStage) {
    std::vector<datakit::MissionData> missions(131);
    MissionInfo info = datakit::BlankMissionInfo();
    info.stage = 5;
    missions[2].info = {info};
    const std::vector<std::uint8_t> block = datakit::MissionBlock(missions);
    ASSERT_TRUE(CMissionCtrl::BindBlock(0, block.data(), block.size()));
    struct Row {
        const char* name;
        bool training;
        std::int32_t stage;
    };
    // Mission 2 gets stage 5 from the bound record; the second training entry gets 23 from its own
    // list.
    const std::vector<Row> rows = {{"mission 2", false, 5}, {"second training entry", true, 23}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // -7 is a value that neither row expects, so a stage that was never written cannot pass
        // for a right one.
        GetPlayWork().stageId = -7;
        UnlockMissions(1, 3);
        GetGameWork().best0[3] = 1; // the cursor starts on mission 2
        Build(0);
        EnterChapter(row.training ? m_scene.GetChapterCount() - 1 : 0);
        if (row.training) {
            Input(0, Vyxlib::kPadDown);
        }
        // State 11 is the one in which the mission list is open. It is set by hand because the
        // helper filled the list without running the states.
        m_scene.SetState(11);
        Input(Vyxlib::kPadCross);
        // A start leads to state 14 for a mission and to 17 for training; one update in that state
        // follows before the stage is checked.
        ASSERT_EQ(m_scene.GetState(), row.training ? 17 : 14);
        (void)m_scene.Update();
        EXPECT_EQ(GetPlayWork().stageId, row.stage);
        m_scene.Init();
        m_scene.Enter();
    }
}

TEST_F(MissionSelect, skipStoryIsRefusedOnTraining) {
    // With nothing unlocked, training is the only chapter and so stands at position 0.
    Build(0);
    EnterChapter(0);
    m_scene.SetState(11);
    Input(Vyxlib::kPadTriangle);
    EXPECT_TRUE(Queued(kUiSeError));
    // The refused press leaves the state as it was, so the normal start below still works on the
    // same entry.
    EXPECT_EQ(m_scene.GetState(), 11);
    Input(Vyxlib::kPadCross);
    EXPECT_EQ(m_scene.GetState(), 17);
    EXPECT_EQ(m_scene.GetTrainingStage(), 0);
}

// A locked mission never enters a list, so Y meets only open ones: it starts them with the story skipped.
TEST_F(MissionSelect, skipStoryStartsAnOpenMissionAndTheListHoldsNoLockedOne) {
    UnlockMissions(1, 2);
    Build(0);
    EnterChapter(0);
    // Chapter 0 has more missions than the two opened here, so a count of 2 shows that the locked
    // ones were left out.
    ASSERT_EQ(m_scene.GetListCount(), 2);
    for (std::int32_t k = 0; k < m_scene.GetListCount(); ++k) {
        EXPECT_TRUE(m_scene.GetListItem(k).entry->IsUnlocked()) << k;
    }
    m_scene.SetState(11);
    Input(Vyxlib::kPadTriangle);
    EXPECT_FALSE(Queued(kUiSeError));
    EXPECT_EQ(m_scene.GetState(), 14);
    EXPECT_EQ(m_scene.GetSkipStory(), 1);
}

TEST_F(MissionSelect, startTogglesOnlyTheFourStyleCharacters) {
    UnlockMissions(1, 1);
    Build(0);
    EnterChapter(0);
    // 10 and 22 stand just outside the four style characters, so a test by range instead of by
    // number would show up here.
    for (const std::int32_t chara : {10, 11, 13, 17, 21, 22}) {
        // The byte starts at 0, so one toggle must give 1 for a style character and leave 0 for
        // the others.
        GetGameWork().charaFlags[chara] = 0;
        m_scene.SetChara(chara);
        Input(Vyxlib::kPadStart);
        const bool styled = chara == 11 || chara == 13 || chara == 17 || chara == 21;
        EXPECT_EQ(GetGameWork().charaFlags[chara], styled ? 1 : 0) << chara;
        EXPECT_EQ(CGameCom::HasCharaStyleByte(chara), styled) << chara;
    }
    // Only those four hold the byte: the others read 0 and take no write.
    GetGameWork().charaFlags[15] = 1;
    EXPECT_EQ(CGameCom::GetCharaStyleByte(15), 0);
    CGameCom::SetCharaStyleByte(22, 1);
    EXPECT_EQ(GetGameWork().charaFlags[22], 0);
}

TEST_F(MissionSelect, firstMissionsStoreDifficultyOneAndShowZeroNext) {
    // These are the first missions of school 0 and school 1.
    for (const auto& [school, mission] : {std::pair{0, 1}, std::pair{1, 42}}) {
        SCOPED_TRACE(mission);
        UnlockMissions(mission, 3);
        // Starting from 2 makes it visible that the start itself stores 1.
        GetGameWork().difficulty = 2;
        GetPlayWork().difficultyFixed = 0;
        Build(school);
        EnterChapter(0);
        ASSERT_EQ(SelectedMission(), mission);
        m_scene.SetState(11);
        Input(Vyxlib::kPadCross);
        EXPECT_EQ(m_scene.GetState(), 14);
        EXPECT_EQ(GetGameWork().difficulty, 1u);
        // This flag records that the difficulty was forced. The chapter entry below reads it to
        // tell a forced 1 from a player's choice.
        EXPECT_EQ(GetPlayWork().difficultyFixed, 1);
        EXPECT_EQ(GetPlayWork().mission, mission);
        // Entering a chapter after it shows difficulty 0; otherwise the last one.
        m_scene.SetState(9);
        (void)m_scene.Update();
        // The stored difficulty is 1 at this point, yet 0 is shown because the flag is set.
        EXPECT_EQ(m_scene.GetDifficulty(), 0);
        // With the flag cleared, the stored value 2 is shown as it is.
        GetPlayWork().difficultyFixed = 0;
        GetGameWork().difficulty = 2;
        m_scene.SetState(9);
        (void)m_scene.Update();
        EXPECT_EQ(m_scene.GetDifficulty(), 2);
        m_scene.Init();
        m_scene.Enter();
    }
}

TEST_F(MissionSelect, cancelReturnsToTheChapterThenToTheHubAfterTenFrames) {
    UnlockMissions(1, 1);
    UnlockMissions(9, 1);
    Build(0);
    // Missions 1 and 9 open two chapters. The second is chosen so that coming back to position 1
    // differs from a cursor that was merely reset to 0.
    m_scene.SetChapterCursor(1);
    m_scene.SetState(9);
    (void)m_scene.Update();
    // State 9 needs some updates to reach the open list; the limit of five keeps a wrong state
    // from looping forever.
    for (int k = 0; k < 5 && m_scene.GetState() != 11; ++k) {
        (void)m_scene.Update();
    }
    ASSERT_EQ(m_scene.GetState(), 11);
    Input(Vyxlib::kPadCircle);
    EXPECT_EQ(m_scene.GetState(), 12);
    for (int k = 0; k < 5 && m_scene.GetState() != 5; ++k) {
        (void)m_scene.Update();
    }
    ASSERT_EQ(m_scene.GetState(), 5);
    EXPECT_EQ(m_scene.GetChapterCursor(), 1) << "the same chapter";
    m_scene.ChapterInput(Vyxlib::kPadCircle, 0);
    EXPECT_EQ(m_scene.GetState(), 6);
    int frames = 0;
    // Counts the updates that return 0; the one that ends the scene is not counted. The limit of
    // 40 only catches a fade that never finishes.
    while (m_scene.Update() == 0 && frames < 40) {
        ++frames;
    }
    EXPECT_GE(frames, 10);
    EXPECT_LT(frames, 40);
    // On leaving, the scene names its target and the change command in its request fields.
    EXPECT_EQ(m_scene.m_command, MENU_COMMAND_CHANGE);
    EXPECT_EQ(m_scene.m_target, MENU_SCENE_BEACH);
}

TEST_F(MissionSelect, howToLinesFollowTheCharacterAndTheList) {
    // Columns are the character, then the text for a false and for a true last argument. The four
    // style characters have lines of their own, 15 apart: 11 gives 1122 and 1137. Character 12
    // lies between two of them but takes the common pair, like character 0.
    const std::int32_t rows[][3] = {{11, 1122, 1137}, {13, 1123, 1138}, {17, 1124, 1139},
                                    {21, 1125, 1140}, {0, 1092, 1136},  {12, 1092, 1136}};
    for (const auto& row : rows) {
        EXPECT_EQ(CMenuMissionQVX::GetHowToTextId(nullptr, row[0], false), row[1]) << row[0];
        EXPECT_EQ(CMenuMissionQVX::GetHowToTextId(nullptr, row[0], true), row[2]) << row[0];
    }
}

TEST_F(MissionSelect, theInformationPanelHidesWhatALockedMissionHasNot) {
    UnlockMissions(1, 2);
    // Mission 2 counts as played, which is what lets its story be skipped further down.
    Unlock(kPlayed + 2);
    // Index 7 is mission 2 on difficulty 1, the difficulty passed to the panel below.
    GetGameWork().best0[2 * 3 + 1] = 2;
    Build(0);
    // Entry 4 is mission 5, and only missions 1 and 2 are open.
    const MissionEntry& locked = m_scene.GetBook(0).chapters[0].entries[4];
    m_scene.SetMissionInfo(locked, 1);
    CMissionInfoUiQVX& info = m_scene.GetInfoUi();
    EXPECT_FLOAT_EQ(info.GetTimeLimit(), -1.0f);
    EXPECT_EQ(info.GetItemsInMission(), 0);
    // A locked mission shows its unlock hint where an open one has its clear text.
    EXPECT_EQ(info.GetClearText(), locked.hint);
    EXPECT_EQ(m_scene.GetSkipStory(), 0);
    const MissionEntry& played = m_scene.GetBook(0).chapters[0].entries[1];
    m_scene.SetMissionInfo(played, 1);
    EXPECT_EQ(info.GetTitle(), played.name);
    EXPECT_TRUE(info.IsDifficultySelectable());
    EXPECT_EQ(m_scene.GetSkipStory(), 1);
    const MissionEntry& first = m_scene.GetBook(0).chapters[0].entries[0];
    m_scene.SetMissionInfo(first, 1);
    // Mission 1 is open but its difficulty cannot be chosen, which agrees with the refusal in the
    // list input.
    EXPECT_FALSE(info.IsDifficultySelectable());
}

// --- the screen parts ---

TEST(MissionSelectParts, chapterRowsTakeTheirLabels) {
    CChapterSelUiQVX ui;
    ui.Init();
    // Without a row array the seven rows all become 0 and take the label of row 0.
    ui.SetChapters(2, nullptr);
    for (std::int32_t r = 0; r < 7; ++r) {
        EXPECT_EQ(CChapterSelUiQVX::RowText(ui.GetRow(r)), 136) << "null rows are all 0";
    }
    EXPECT_EQ(CChapterSelUiQVX::HeadingText(ui.GetKind()), 141);
    // Ids 7 and 8, the books of schools 2 and 3, share one label.
    EXPECT_EQ(CChapterSelUiQVX::RowText(7), 133);
    EXPECT_EQ(CChapterSelUiQVX::RowText(8), 133);
    EXPECT_EQ(CChapterSelUiQVX::RowText(5), 134);
    // An id outside the table gives -1, meaning no text.
    EXPECT_EQ(CChapterSelUiQVX::RowText(-1), -1);
    ui.SelectRow(7);
    EXPECT_EQ(ui.GetSelectedRow(), 7);
    float colour[4];
    CChapterSelUiQVX::RowColour(true, true, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.65f) << "light blue while opening, also when selected";
    // The second flag decides: with it the first component is 0.65, and without it a selected row
    // gets the full 1.0.
    CChapterSelUiQVX::RowColour(true, false, colour);
    EXPECT_FLOAT_EQ(colour[0], 1.0f);
    ui.Exit();
}

TEST(MissionSelectParts, platesIgnoreSlotsPastTheirRecords) {
    CMissionImgUiQVX ui;
    ui.Init();
    // The records run from 0 to 13, so 14 is the first slot past them. Each setter is tried with
    // it, and the loop then checks that no record was changed.
    ui.SetPlateImage(14, 5, true);
    ui.SetPlateTitle(14, "x");
    ui.SetPlateNumber(14, 1, 1);
    ui.HidePlate(14);
    for (std::int32_t s = 0; s < CMissionImgUiQVX::kRecords; ++s) {
        EXPECT_EQ(ui.GetRecord(s).title, nullptr);
        EXPECT_FALSE(ui.IsPlateHidden(s));
    }
    char text[64];
    // Both numbers are given from 0 and printed from 1, so 2 and 4 become 3 and 5.
    CMissionImgUiQVX::FormatPlateNumber(text, sizeof(text), 2, 4);
    EXPECT_STREQ(text, "3 - 5");
    // Without its layout the scroll ends at the next update.
    ui.StartLoop();
    // A scroll makes the carousel busy. With no layout there is no animation to wait for, so the
    // next update has to make it idle again or it would stay busy for good.
    ui.BeginScroll(true, nullptr, nullptr);
    EXPECT_FALSE(ui.IsIdle());
    ui.Update(1.0f);
    EXPECT_TRUE(ui.IsIdle());
    ui.Exit();
}

TEST(MissionSelectParts, theTimeLimitPrintsMinutesAndTwoDigitSeconds) {
    char text[64];
    // 185 seconds are 3 minutes and 5 seconds, and the 5 is padded to two digits. With 0 as the
    // fourth argument the seconds have no unit; with 2 the unit is added.
    CMissionInfoUiQVX::FormatTimeLimit(text, sizeof(text), 185.0f, 0, "min", "s", "none");
    EXPECT_STREQ(text, "3 min 05");
    CMissionInfoUiQVX::FormatTimeLimit(text, sizeof(text), 185.0f, 2, "min", "s", "none");
    EXPECT_STREQ(text, "3 min 05 s");
    // A limit of 0 prints the given text for none, not a time of zero.
    CMissionInfoUiQVX::FormatTimeLimit(text, sizeof(text), 0.0f, 0, "min", "s", "none");
    EXPECT_STREQ(text, "none");
}

TEST(MissionSelectParts, itemMarksNamesAndLevels) {
    // With three items and one obtained, item 0 gets mark 2, items 1 and 2 get mark 1, and
    // everything past the third gets 0.
    const std::int32_t tracks[5] = {2, 1, 1, 0, 0};
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(CMissionInfoUiQVX::ItemTrack(i, 3, 1), tracks[i]) << i;
    }
    // The flag swaps the name of character 11 for text 134 but leaves 12 with its own. Names 11
    // and 12 are the number plus 4; 95 lies outside that run and has a separate text.
    EXPECT_EQ(CMissionInfoUiQVX::NameText(11, true), 134);
    EXPECT_EQ(CMissionInfoUiQVX::NameText(11, false), 15);
    EXPECT_EQ(CMissionInfoUiQVX::NameText(12, true), 16);
    EXPECT_EQ(CMissionInfoUiQVX::NameText(95, false), 2621);
}

TEST(MissionSelectParts, aHostileSaveShowsZerosAndAnEmptyGauge) {
    // There is no fixture here, so the test resets the global game work itself, before and after,
    // and the bad level does not stay behind.
    CGameCom::InitGameWork();
    CMissionInfoUiQVX ui;
    ui.Init();
    // Level 200 is out of range and is shown as 0, not cut down to the highest level, and the
    // values that depend on it follow.
    CGameCom::SetLevel(3, 200);
    ui.SetCharacter(3);
    EXPECT_EQ(ui.GetLevel(), 0);
    EXPECT_EQ(ui.GetVitality(), 0);
    EXPECT_FLOAT_EQ(ui.GetGauge(), 0.0f);
    // The panel keeps the number it was given, but a character beyond the tables must read as
    // zeros and not index past them; -1 is the same case at the lower end.
    ui.SetCharacter(500);
    EXPECT_EQ(ui.GetChara(), 500);
    EXPECT_EQ(ui.GetExperience(), 0);
    ui.SetCharacter(-1);
    EXPECT_EQ(ui.GetLevel(), 0);
    ui.Exit();
    CGameCom::InitGameWork();
}

} // namespace
