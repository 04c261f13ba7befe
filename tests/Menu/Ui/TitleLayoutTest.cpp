// The title's pages on the sample layouts: the logo paces the menu by its opening, the menu places,
// shows and highlights its entries and takes the pointer screen, the version label finds its anchor.
#include "Menu/Ui/TitleUi.h"
#include "Menu/Ui/TitleUpdateUi.h"

#include "Game/Task/TaskCommon.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Ui/PointerWork.h"
#include "tests/Ui/UiFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleTitleUi.h"

#include <string>

namespace {

using valkor::test::PrintTo;

constexpr FileId kTitlePack = 9254;
constexpr FileId kTitleLayouts = 14363;
constexpr FileId kCommonPack = 9255;

class TitleLayout : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Vyxlib::ResetPadWork();
        for (const FileId id : {kTitlePack, kTitleLayouts, kCommonPack}) {
            const auto bytes =
                id == kCommonPack ? sampledata::SampleCommonUiBlock(id) : sampledata::SampleTitleUiBlock(id);
            ASSERT_TRUE(bytes.has_value());
            Build(id, *bytes);
        }
    }
    void TearDown() override {
        m_logo.Exit();
        m_menu.Exit();
        m_version.Exit();
        m_information.Exit();
        Vyxlib::ResetPadWork();
        UiFixture::TearDown();
    }
    void Press(std::uint32_t pressed) {
        Vyxlib::SetPadPressed(pressed);
        m_menu.Update(1.0f);
        Vyxlib::SetPadPressed(0);
    }
    void OpenMenu(bool saves) {
        m_menu.Init();
        ASSERT_TRUE(m_menu.SetUp(1, kTitlePack, kTitleLayouts, true));
        m_menu.SetHasSaveData(saves);
        m_menu.Open();
        for (int k = 0; k < 60 && !m_menu.IsInputOn(); ++k) {
            m_menu.Update(1.0f);
        }
        ASSERT_TRUE(m_menu.IsInputOn());
    }

    CTitleLogoUiQVX m_logo;
    CTitleCursorUiQVX m_menu;
    CTitleVresionUiQVX m_version;
    CTitleUpdateUiQVX m_information;
};

TEST_F(TitleLayout, theLogoIsReadyFromFrameThreeHundredUntilItsOpeningEnds) {
    m_logo.Init();
    ASSERT_TRUE(m_logo.SetUp(0, kTitlePack, kTitleLayouts, true));
    EXPECT_FALSE(m_logo.IsReadyForMenu());
    m_logo.Open();
    int firstReady = -1;
    for (int frame = 1; frame <= 500; ++frame) {
        m_logo.Update(1.0f);
        const bool expected = m_logo.IsOpening() && m_logo.GetFrame() >= kTitleMenuFrame;
        ASSERT_EQ(m_logo.IsReadyForMenu(), expected) << "update " << frame;
        if (expected && firstReady < 0) {
            firstReady = frame;
        }
    }
    EXPECT_GE(firstReady, 299);
    EXPECT_LE(firstReady, 301);
    // The sample's opening runs past 300 and ends: the logo waits, no longer ready.
    EXPECT_TRUE(m_logo.IsActive());
    EXPECT_FALSE(m_logo.IsOpening());
    EXPECT_FALSE(m_logo.IsReadyForMenu());
}

struct MenuCase {
    const char* name;
    bool saves;
    std::int32_t count;
    std::array<std::int32_t, 3> entries;
    bool thirdShown;
};
const MenuCase kMenuCases[] = {
    {"withSaveData", true, 3, {kTitleContinue, kTitleNewGame, kTitleQuit}, true},
    {"withoutSaveData", false, 2, {kTitleNewGame, kTitleQuit, -1}, false},
};
class TitleMenuLayoutRows : public TitleLayout, public testing::WithParamInterface<MenuCase> {};

TEST_P(TitleMenuLayoutRows, showsItsEntriesAtTheirOffsetsOnPointerScreenNine) {
    const MenuCase& row = GetParam();
    GetPointerWork().currentScreen = 4;
    OpenMenu(row.saves);
    EXPECT_EQ(m_menu.GetCount(), row.count);
    for (std::int32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(m_menu.GetEntry(k), row.entries[static_cast<std::size_t>(k)]) << k;
        EXPECT_FLOAT_EQ(m_menu.GetJointTransformTranslation(k + 1).y, TitleMenuJointOffsetY(row.count, k))
            << k;
    }
    EXPECT_TRUE(m_menu.IsPartVisible(1));
    EXPECT_TRUE(m_menu.IsPartVisible(2));
    EXPECT_EQ(m_menu.IsPartVisible(3), row.thirdShown);
    EXPECT_FALSE(m_menu.IsPartVisible(4));
    EXPECT_EQ(GetPointerWork().currentScreen, CTitleCursorUiQVX::kPointerScreen);
    // Each shown entry's text stands where the sample's hit areas expect it, the first highest.
    for (std::int32_t k = 0; k < row.count; ++k) {
        const UiAnchorPlace place = ProjectAnchorPlace(m_menu, k, 1);
        EXPECT_NEAR(place.y, 740.0f - TitleMenuJointOffsetY(row.count, k), 2.0f) << k;
        EXPECT_NEAR(place.x, 960.0f, 30.0f) << k;
    }
    m_menu.Close();
    EXPECT_FALSE(m_menu.IsActive());
    EXPECT_EQ(GetPointerWork().currentScreen, 4);
}
INSTANTIATE_TEST_SUITE_P(Rows, TitleMenuLayoutRows, testing::ValuesIn(kMenuCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A move plays the highlight in on the new entry and out on the old; each settles into its loop.
TEST_F(TitleLayout, aMoveHighlightsTheNewEntryAndReleasesTheOld) {
    OpenMenu(true);
    EXPECT_EQ(m_menu.GetPartTrack(0), kUiTrackSelected);
    EXPECT_EQ(m_menu.GetPartTrack(1), kUiTrackWait);
    Press(Vyxlib::kPadUp); // wraps to quit
    EXPECT_EQ(m_menu.GetSelection(), 2);
    EXPECT_EQ(m_menu.GetPartTrack(2), kUiTrackHighlightIn);
    EXPECT_EQ(m_menu.GetPartTrack(0), kUiTrackHighlightOut);
    for (int k = 0; k < 20; ++k) {
        m_menu.Update(1.0f);
    }
    EXPECT_EQ(m_menu.GetPartTrack(2), kUiTrackSelected);
    EXPECT_EQ(m_menu.GetPartTrack(0), kUiTrackWait);
    Press(Vyxlib::kPadCross);
    EXPECT_EQ(m_menu.GetDecidedEntry(), kTitleQuit);
}

TEST_F(TitleLayout, theVersionLabelIsReadyAndAnchoredOnScreen) {
    m_version.Init();
    EXPECT_FALSE(m_version.IsReady());
    ASSERT_TRUE(m_version.SetUp(4, kTitlePack, kTitleLayouts, true));
    EXPECT_TRUE(m_version.IsReady());
    m_version.Open();
    m_version.Update(1.0f);
    const UiAnchorPlace place = ProjectAnchorPlace(m_version, 0, 1);
    EXPECT_GT(place.x, 960.0f); // the lower right of the 1920 x 1080 layout
    EXPECT_LT(place.x, 1920.0f);
    EXPECT_GT(place.y, 540.0f);
    EXPECT_LT(place.y, 1080.0f);
}

// Nine items: rows 9 to 14 hidden, no scrolling, the highlighted row's body; the menu blur behind it
// while it is up; B closes the panel.
TEST_F(TitleLayout, theInformationPanelListsNineItemsAndClosesOnB) {
    m_information.Init();
    ASSERT_TRUE(m_information.SetUp(3, kCommonPack, kTitleLayouts, true));
    GetFocusLevel() = {};
    m_information.Open();
    EXPECT_EQ(GetFocusLevel().easing, 1);
    EXPECT_EQ(GetFocusLevel().target, 0.0f);
    EXPECT_EQ(GetFocusLevel().frames, 20u);
    for (int k = 0; k < 60 && m_information.GetState() == kUiOpening; ++k) {
        m_information.Update(1.0f);
        m_information.UpdateLayout(); // the rows follow the frame's joints as the sync walk hands them on
    }
    ASSERT_EQ(m_information.GetState(), kUiWaiting);
    EXPECT_EQ(m_information.GetCount(), kInfoItems);
    for (std::int32_t row = 0; row < kInfoRows; ++row) {
        EXPECT_EQ(m_information.GetRowRecord(row).present != 0, row < kInfoItems) << row;
        EXPECT_EQ(m_information.IsPartVisible(row + 2), row < kInfoItems) << row;
    }
    EXPECT_EQ(m_information.GetRowRecord(8).titleId, 200);
    EXPECT_EQ(m_information.GetRowRecord(8).bodyId, 300);
    for (int k = 0; k < 9; ++k) {
        Vyxlib::SetPadPressed(Vyxlib::kPadDown);
        m_information.Update(1.0f);
    }
    Vyxlib::SetPadPressed(0);
    EXPECT_EQ(m_information.GetRow(), 0); // round the nine and back
    EXPECT_EQ(m_information.GetFirst(), 0);
    EXPECT_EQ(m_information.GetScrollBar().endOffset.y, 0.0f);
    // Rows hang on the frame's row joints: each stands below the one before.
    EXPECT_LT(ProjectAnchorPlace(m_information, 1, 1).y, ProjectAnchorPlace(m_information, 2, 1).y);
    Vyxlib::SetPadPressed(Vyxlib::kPadCircle);
    m_information.Update(1.0f);
    Vyxlib::SetPadPressed(0);
    EXPECT_EQ(m_information.GetState(), kUiClosing);
    EXPECT_EQ(GetFocusLevel().easing, 0);
    for (int k = 0; k < 60 && m_information.IsActive(); ++k) {
        m_information.Update(1.0f);
    }
    EXPECT_FALSE(m_information.IsActive());
    GetFocusLevel() = {};
}

} // namespace
