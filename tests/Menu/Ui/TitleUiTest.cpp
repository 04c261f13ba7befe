// The title menu's entries, moves and decide voices, the logo's readiness for the menu, the version
// label and the information panel's list moves and scroll bar.
#include "Menu/Ui/TitleUi.h"
#include "Menu/Ui/TitleUpdateUi.h"

#include "Source_Dx11/Io/PadWork.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

// Four slots are filled whatever the count: the unused one holds -1 and is hidden, but still has
// an offset. Offsets start at -30 and step by -50, so slot 3 gets -30 - 3 * 50 = -180.
TEST(TitleMenuLayout, withSaveDataContinueComesFirstOfThree) {
    const TitleMenuLayout layout = MakeTitleMenuLayout(true);
    EXPECT_EQ(layout.count, 3);
    EXPECT_EQ(layout.entries, (std::array<std::int32_t, 4>{kTitleContinue, kTitleNewGame, kTitleQuit, -1}));
    EXPECT_EQ(layout.partShown, (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(layout.jointOffsetY, (std::array<float, 4>{-30.0f, -80.0f, -130.0f, -180.0f}));
    // Copying the range into a vector makes the comparison cover its length as well as its values,
    // so a surplus hit area for the hidden slot would fail too.
    EXPECT_EQ(std::vector<std::int32_t>(layout.hitAreas.begin(), layout.hitAreas.end()),
              (std::vector<std::int32_t>{353, 352, 356}));
}

// The step stays -50 but the start drops to -75. The hit areas are other ids, not the first two of
// the three-entry menu, so they can't be derived by cutting that list short.
TEST(TitleMenuLayout, withoutSaveDataNewGameAndQuitWithTheThirdSlotHidden) {
    const TitleMenuLayout layout = MakeTitleMenuLayout(false);
    EXPECT_EQ(layout.count, 2);
    EXPECT_EQ(layout.entries, (std::array<std::int32_t, 4>{kTitleNewGame, kTitleQuit, -1, -1}));
    EXPECT_EQ(layout.partShown, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(layout.jointOffsetY, (std::array<float, 4>{-75.0f, -125.0f, -175.0f, -225.0f}));
    EXPECT_EQ(std::vector<std::int32_t>(layout.hitAreas.begin(), layout.hitAreas.end()),
              (std::vector<std::int32_t>{351, 355}));
}

// selection and expected are zero-based places in a menu of count entries; direction is -1 for up
// and 1 for down.
struct MoveCase {
    const char* name;
    std::int32_t selection, count, direction, expected;
};
const MoveCase kMoveCases[] = {
    {"upFromTheFirstOfTwoWrapsToTheSecond", 0, 2, -1, 1},
    {"downFromTheSecondOfTwoWrapsToTheFirst", 1, 2, 1, 0},
    {"downFromTheFirstOfThree", 0, 3, 1, 1},
    {"upFromTheFirstOfThreeWrapsToQuit", 0, 3, -1, 2},
    {"downFromTheLastOfThreeWraps", 2, 3, 1, 0},
    {"oneEntryStays", 0, 1, 1, 0},
};
class TitleMove : public testing::TestWithParam<MoveCase> {};
// A step off either end lands on the opposite one: place 0 of 3 with -1 gives 2, and place 2 with
// 1 gives 0. With one entry both ends are the same place, so the selection can't change.
TEST_P(TitleMove, wraps) {
    EXPECT_EQ(MoveTitleSelection(GetParam().selection, GetParam().count, GetParam().direction),
              GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, TitleMove, testing::ValuesIn(kMoveCases),
                         [](const auto& row) { return std::string(row.param.name); });

// -1 stands for no voice line, so a caller has to test for it before using the result as an index.
TEST(TitleDecideVoice, newGameSaysOneContinueTwoOthersNothing) {
    EXPECT_EQ(TitleDecideVoice(kTitleNewGame), 1);
    EXPECT_EQ(TitleDecideVoice(kTitleContinue), 2);
    EXPECT_EQ(TitleDecideVoice(kTitleInformation), -1);
    EXPECT_EQ(TitleDecideVoice(kTitleQuit), -1);
}

class TitleCursor : public testing::Test {
protected:
    // Pad state lives outside the fixture and outlasts a test, so it is cleared here and again in
    // TearDown; otherwise a button left pressed would reach the next menu.
    void SetUp() override {
        Vyxlib::ResetPadWork();
        m_menu.Init();
        (void)m_menu.SetUp(1, 9254, 14363, true); // no such files here: the menu keeps its logic
    }
    void TearDown() override { Vyxlib::ResetPadWork(); }
    // Runs one menu frame with the buttons newly pressed, then clears them, so two calls in a row
    // with the same button count as two presses. Press(0) is simply a frame without input.
    void Press(std::uint32_t buttons) {
        Vyxlib::SetPadPressed(buttons);
        m_menu.Update(1.0f);
        Vyxlib::SetPadPressed(0);
    }
    CTitleCursorUiQVX m_menu;
};

// The value of the decided entry is what counts: with save data the cursor's first place is continue.
TEST_F(TitleCursor, decidesTheValueOfTheHighlightedEntry) {
    // The save flag is given before Open, so the opened menu has the three entries continue, new
    // game and quit.
    m_menu.SetHasSaveData(true);
    m_menu.Open();
    Press(0); // the opening ends
    ASSERT_TRUE(m_menu.IsInputOn());
    Press(Vyxlib::kPadDown);
    // Place 1 of three is new game. In the two-entry menu the same place would be quit, which is
    // why the decided value is checked apart from the selection.
    EXPECT_EQ(m_menu.GetSelection(), 1);
    Press(Vyxlib::kPadCross);
    EXPECT_TRUE(m_menu.IsDecided());
    EXPECT_FALSE(m_menu.IsInputOn());
    EXPECT_EQ(m_menu.GetDecidedEntry(), kTitleNewGame);
    // Input is off after a decision until the owner enables it again.
    Press(Vyxlib::kPadDown);
    EXPECT_EQ(m_menu.GetSelection(), 1);
    // Enabling input also withdraws the earlier decision, so the owner can't read the old one
    // again while the player is choosing anew.
    m_menu.EnableInput();
    EXPECT_FALSE(m_menu.IsDecided());
    // The cursor is still on place 1: the first press goes to 0 and the second wraps to 2, which
    // is quit.
    Press(Vyxlib::kPadUp);
    Press(Vyxlib::kPadUp);
    Press(Vyxlib::kPadCross);
    EXPECT_EQ(m_menu.GetDecidedEntry(), kTitleQuit);
}

TEST_F(TitleCursor, inputBeforeTheOpeningEndsIsIgnoredAndTheVoiceCharacterStays) {
    m_menu.SetHasSaveData(false);
    // The voice character is already chosen once SetUp has run, before the menu is opened. Its
    // number lies in 0 to 9.
    const std::int32_t voice = m_menu.GetVoiceChara();
    EXPECT_GE(voice, 0);
    EXPECT_LT(voice, 10);
    m_menu.Open();
    Press(Vyxlib::kPadCross); // the frame the opening ends takes no input
    EXPECT_FALSE(m_menu.IsDecided());
    m_menu.Close();
    EXPECT_FALSE(m_menu.IsActive());
    // Opening a second time must keep the two entries and the same voice character; a new draw on
    // each Open would change the voice within one title screen.
    m_menu.Open();
    EXPECT_EQ(m_menu.GetCount(), 2);
    EXPECT_EQ(m_menu.GetVoiceChara(), voice);
}

// state and frame are tested together: the frame number alone doesn't say which animation it
// belongs to.
struct LogoCase {
    const char* name;
    std::int32_t state;
    float frame;
    bool ready;
};
// Frame 300 itself counts as ready, and 299.5 shows that the fraction isn't rounded up. The
// waiting and closing rows lie beyond 300 and still give false, so the state must be checked too.
const LogoCase kLogoCases[] = {
    {"openingBeforeFrameThreeHundred", kUiOpening, 299.5f, false},
    {"openingAtFrameThreeHundred", kUiOpening, 300.0f, true},
    {"openingPastFrameThreeHundred", kUiOpening, 359.0f, true},
    {"waitingPastThreeHundred", kUiWaiting, 400.0f, false},
    {"closingPastThreeHundred", kUiClosing, 430.0f, false},
    {"hidden", kUiHidden, 300.0f, false},
};
class TitleLogo : public testing::TestWithParam<LogoCase> {};
TEST_P(TitleLogo, readyForTheMenuOnlyWhileOpeningFromFrameThreeHundred) {
    EXPECT_EQ(TitleLogoReadyForMenu(GetParam().state, GetParam().frame), GetParam().ready);
}
INSTANTIATE_TEST_SUITE_P(Rows, TitleLogo, testing::ValuesIn(kLogoCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The result is the text's length without its terminating zero: "Ver. 1.01" has 9 characters and
// takes 10 bytes.
TEST(TitleVersion, readsVerOneZeroOne) {
    char text[256];
    EXPECT_EQ(CTitleVresionUiQVX::FormatVersion(text, sizeof(text)), 9);
    EXPECT_STREQ(text, "Ver. 1.01");
}

// A place is the first item shown plus the cursor's row below it, so the highlighted item is first
// + row.
struct InfoMoveCase {
    const char* name;
    std::int32_t count;
    InfoListPlace from;
    std::int32_t direction;
    InfoListPlace to;
};
// The window shows 15 rows. Twenty items therefore let first run from 0 to 20 - 15 = 5, and {5,
// 14} is item 19, the last. Nine items never scroll: first stays 0 and the last row is 8.
const InfoMoveCase kInfoMoveCases[] = {
    {"nineDownWithin", 9, {0, 3}, 1, {0, 4}},
    {"nineDownFromTheLastWrapsToTheFirst", 9, {0, 8}, 1, {0, 0}},
    {"nineUpFromTheFirstWrapsToTheLast", 9, {0, 0}, -1, {0, 8}},
    {"twentyDownOnTheLastRowScrolls", 20, {2, 14}, 1, {3, 14}},
    {"twentyDownPastTheEndWrapsToTheTop", 20, {5, 14}, 1, {0, 0}},
    {"twentyUpOnTheFirstRowScrolls", 20, {3, 0}, -1, {2, 0}},
    {"twentyUpFromTheTopWrapsToTheEnd", 20, {0, 0}, -1, {5, 14}},
    {"twentyUpWithin", 20, {1, 6}, -1, {1, 5}},
};
class InfoMove : public testing::TestWithParam<InfoMoveCase> {};
// The row moves while it can; at the window's edge first moves instead and the row stays, as in
// {2, 14} to {3, 14}. Only when neither can move does the place wrap to the other end.
TEST_P(InfoMove, movesTheRowAndScrollsAtTheEdges) {
    const InfoMoveCase& row = GetParam();
    const InfoListPlace to = MoveInfoRow(row.from, row.count, row.direction);
    EXPECT_EQ(to.first, row.to.first);
    EXPECT_EQ(to.row, row.to.row);
}
INSTANTIATE_TEST_SUITE_P(Rows, InfoMove, testing::ValuesIn(kInfoMoveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(InfoScrollBar, keepsItsFullLengthUpToFifteenItemsAndShrinksAboveIt) {
    // Fifteen is the largest count that fits the window, so it checks the limit itself, while 9
    // lies well below it.
    for (const std::int32_t count : {9, 15}) {
        const InfoScrollBar bar = InfoScrollBarFor(count, 0);
        EXPECT_EQ(bar.endOffset.y, 0.0f) << count;
        EXPECT_EQ(bar.topOffset.y, 0.0f) << count;
    }
    // Twenty items: range 5, thumb 638 / 5, travel 638 - 127.6.
    const InfoScrollBar twenty = InfoScrollBarFor(20, 2);
    // The thumb is 127.6 long, so its end is pulled in by 638 - 127.6 = 510.4. Each step of first
    // moves it by 510.4 / 5 = 102.08, and first = 2 gives -204.16; moving down is negative.
    EXPECT_FLOAT_EQ(twenty.endOffset.y, 510.4f);
    EXPECT_FLOAT_EQ(twenty.topOffset.y, -510.4f / 5.0f * 2.0f);
    // A long list's thumb keeps its least size.
    EXPECT_FLOAT_EQ(InfoScrollBarFor(115, 0).endOffset.y, 638.0f - 63.8f);
}

} // namespace
