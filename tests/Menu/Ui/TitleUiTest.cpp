// The title menu's entries, moves and decide voices, the logo's readiness for the menu and the version
// label.
#include "Menu/Ui/TitleUi.h"

#include "Source_Dx11/Io/PadWork.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

TEST(TitleMenuLayout, withSaveDataContinueComesFirstOfThree) {
    const TitleMenuLayout layout = MakeTitleMenuLayout(true);
    EXPECT_EQ(layout.count, 3);
    EXPECT_EQ(layout.entries, (std::array<std::int32_t, 4>{kTitleContinue, kTitleNewGame, kTitleQuit, -1}));
    EXPECT_EQ(layout.partShown, (std::array<bool, 4>{true, true, true, false}));
    EXPECT_EQ(layout.jointOffsetY, (std::array<float, 4>{-30.0f, -80.0f, -130.0f, -180.0f}));
    EXPECT_EQ(std::vector<std::int32_t>(layout.hitAreas.begin(), layout.hitAreas.end()),
              (std::vector<std::int32_t>{353, 352, 356}));
}

TEST(TitleMenuLayout, withoutSaveDataNewGameAndQuitWithTheThirdSlotHidden) {
    const TitleMenuLayout layout = MakeTitleMenuLayout(false);
    EXPECT_EQ(layout.count, 2);
    EXPECT_EQ(layout.entries, (std::array<std::int32_t, 4>{kTitleNewGame, kTitleQuit, -1, -1}));
    EXPECT_EQ(layout.partShown, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(layout.jointOffsetY, (std::array<float, 4>{-75.0f, -125.0f, -175.0f, -225.0f}));
    EXPECT_EQ(std::vector<std::int32_t>(layout.hitAreas.begin(), layout.hitAreas.end()),
              (std::vector<std::int32_t>{351, 355}));
}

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
TEST_P(TitleMove, wraps) {
    EXPECT_EQ(MoveTitleSelection(GetParam().selection, GetParam().count, GetParam().direction),
              GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, TitleMove, testing::ValuesIn(kMoveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TitleDecideVoice, newGameSaysOneContinueTwoOthersNothing) {
    EXPECT_EQ(TitleDecideVoice(kTitleNewGame), 1);
    EXPECT_EQ(TitleDecideVoice(kTitleContinue), 2);
    EXPECT_EQ(TitleDecideVoice(kTitleInformation), -1);
    EXPECT_EQ(TitleDecideVoice(kTitleQuit), -1);
}

class TitleCursor : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::ResetPadWork();
        m_menu.Init();
        m_menu.SetUp();
    }
    void TearDown() override { Vyxlib::ResetPadWork(); }
    void Press(std::uint32_t buttons) {
        Vyxlib::SetPadPressed(buttons);
        m_menu.Update(1.0f);
        Vyxlib::SetPadPressed(0);
    }
    CTitleCursorUiQVX m_menu;
};

// The value of the decided entry is what counts: with save data the cursor's first place is continue.
TEST_F(TitleCursor, decidesTheValueOfTheHighlightedEntry) {
    m_menu.SetHasSaveData(true);
    m_menu.Open();
    Press(0); // the opening ends
    ASSERT_TRUE(m_menu.IsInputOn());
    Press(Vyxlib::kPadDown);
    EXPECT_EQ(m_menu.GetSelection(), 1);
    Press(Vyxlib::kPadCross);
    EXPECT_TRUE(m_menu.IsDecided());
    EXPECT_FALSE(m_menu.IsInputOn());
    EXPECT_EQ(m_menu.GetDecidedEntry(), kTitleNewGame);
    // Input is off after a decision until the owner enables it again.
    Press(Vyxlib::kPadDown);
    EXPECT_EQ(m_menu.GetSelection(), 1);
    m_menu.EnableInput();
    EXPECT_FALSE(m_menu.IsDecided());
    Press(Vyxlib::kPadUp);
    Press(Vyxlib::kPadUp);
    Press(Vyxlib::kPadCross);
    EXPECT_EQ(m_menu.GetDecidedEntry(), kTitleQuit);
}

TEST_F(TitleCursor, inputBeforeTheOpeningEndsIsIgnoredAndTheVoiceCharacterStays) {
    m_menu.SetHasSaveData(false);
    const std::int32_t voice = m_menu.GetVoiceChara();
    EXPECT_GE(voice, 0);
    EXPECT_LT(voice, 10);
    m_menu.Open();
    Press(Vyxlib::kPadCross); // the frame the opening ends takes no input
    EXPECT_FALSE(m_menu.IsDecided());
    m_menu.Close();
    EXPECT_FALSE(m_menu.IsActive());
    m_menu.Open();
    EXPECT_EQ(m_menu.GetCount(), 2);
    EXPECT_EQ(m_menu.GetVoiceChara(), voice);
}

struct LogoCase {
    const char* name;
    float openFrames;
    float run;
    bool ready;
    bool opening;
};
const LogoCase kLogoCases[] = {
    {"beforeFrameThreeHundred", 1000.0f, 299.0f, false, true},
    {"atFrameThreeHundred", 1000.0f, 300.0f, true, true},
    {"openingEndedPastThreeHundred", 320.0f, 400.0f, false, false},
    {"openingEndedBeforeThreeHundred", 200.0f, 400.0f, false, false},
};
class TitleLogo : public testing::TestWithParam<LogoCase> {};
TEST_P(TitleLogo, readyForTheMenuOnlyWhileOpeningFromFrameThreeHundred) {
    CTitleLogoUiQVX logo;
    logo.Init();
    EXPECT_FALSE(logo.IsReadyForMenu());
    logo.SetOpenFrames(GetParam().openFrames);
    logo.Open();
    for (float f = 0.0f; f < GetParam().run; f += 1.0f) {
        logo.Update(1.0f);
    }
    EXPECT_EQ(logo.IsReadyForMenu(), GetParam().ready);
    EXPECT_EQ(logo.IsOpening(), GetParam().opening);
    EXPECT_TRUE(logo.IsActive());
}
INSTANTIATE_TEST_SUITE_P(Rows, TitleLogo, testing::ValuesIn(kLogoCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(TitleVersion, readsVerOneZeroOne) {
    char text[256];
    EXPECT_EQ(CTitleVresionUiQVX::FormatVersion(text, sizeof(text)), 9);
    EXPECT_STREQ(text, "Ver. 1.01");
}

} // namespace
