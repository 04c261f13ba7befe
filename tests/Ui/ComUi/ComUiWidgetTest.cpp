// The common widgets' own behaviour on elements without a layout: their state machines, requests,
// cycles and hand-overs run whatever the layout shows.
#include "Ui/ComUi/HowToPanel.h"
#include "Ui/ComUi/SaveUi.h"
#include "Ui/ComUi/SelectPanelUi.h"
#include "Ui/ComUi/SwapIllust.h"
#include "Ui/ComUi/VoiceCaption.h"

#include "Game/Sound/SoundGameWork.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using valkor::test::PrintTo;

constexpr std::uint32_t kUp = 0x0001;
constexpr std::uint32_t kDown = 0x0004;
constexpr std::uint32_t kCancel = 0x0010;
constexpr std::uint32_t kDecide = 0x0080;

// Opens a widget and runs it into its waiting state (no parts: the open animation is over at once).
template <typename W> void OpenToWait(W& widget) {
    widget.Open();
    widget.Update(1.0f);
    ASSERT_TRUE(widget.IsWait());
}

class Widgets : public testing::Test {
protected:
    void SetUp() override { Vyxlib::ResetPadWork(); }
    void TearDown() override { Vyxlib::ResetPadWork(); }
    // Only stores the pad words. They stay set until the next Press or a reset, so a test runs the
    // update itself and calls Press(0) when the input should end.
    static void Press(std::uint32_t pressed, std::uint32_t repeat = 0) {
        Vyxlib::SetPadPressed(pressed);
        Vyxlib::SetPadRepeat(repeat);
    }
};

TEST_F(Widgets, aWidgetNeverOpenedIsNeitherActiveNorWaiting) {
    CHowToPanel bar;
    bar.Init();
    EXPECT_FALSE(bar.IsActive());
    EXPECT_FALSE(bar.IsWait());
    bar.Open();
    EXPECT_TRUE(bar.IsActive());
    EXPECT_FALSE(bar.IsWait()) << "opening is not waiting";
}

// Three lines: the first shows 360 units, fades out over 30 syncs, the second fades in over 30.
TEST_F(Widgets, theGuideBarCyclesItsLinesInItsSyncWhileWaiting) {
    CHowToPanel bar;
    bar.Init();
    bar.ResetLines(nullptr, true);
    bar.SetText(0, 0, "one\ntwo\nthree", false);
    EXPECT_EQ(bar.GetLineCount(), 3);
    bar.UpdateLayout();
    EXPECT_EQ(bar.GetCycle().holdTime, 0.0f) << "no cycle while opening";
    bar.Update(1.0f);
    ASSERT_TRUE(bar.IsWait());
    for (int i = 0; i < 361 + 30; ++i) {
        bar.UpdateLayout();
    }
    EXPECT_EQ(bar.GetCycle().index, 1);
    EXPECT_EQ(bar.GetCycle().phase, 2);
}

TEST_F(Widgets, aOneLineGuideNeverFades) {
    CHowToPanel bar;
    bar.Init();
    bar.ResetLines(nullptr, true);
    bar.SetText(0, 0, "only", false);
    bar.Update(1.0f);
    // 1000 syncs are more than two hold times of 360, so a cycle that ignored the line count would
    // have left phase 0 by now.
    for (int i = 0; i < 1000; ++i) {
        bar.UpdateLayout();
    }
    EXPECT_EQ(bar.GetCycle().phase, 0);
    EXPECT_FLOAT_EQ(bar.GetCycle().alpha, 1.0f);
}

TEST_F(Widgets, theHelpLineOpensForOneTextAndChangesTextsWithoutReopeningForSeveral) {
    CHelpText help;
    help.Init();
    const char* one[] = {"first"};
    help.SetHelpList(one, 1, false);
    EXPECT_TRUE(help.IsActive()) << "one text behaves as SetHelp, which opens";
    EXPECT_STREQ(help.GetFont().GetText(), "first");
    // Closes the line again, so the IsActive check after the second list tells what that call did
    // and not what the first one left behind.
    help.ResetAllAnim();
    const char* three[] = {"a", "b", "c"};
    help.SetHelpList(three, 3, false);
    EXPECT_FALSE(help.IsActive());
    EXPECT_STREQ(help.GetFont().GetText(), "a");
    EXPECT_EQ(help.GetCount(), 3);
}

TEST_F(Widgets, theHelpLineCyclesItsTextsInItsUpdate) {
    CHelpText help;
    help.Init();
    const char* texts[] = {"a", "b"};
    // The last argument asks for the line to open. With false, as for the three texts in the test
    // above, a list of several texts sets the first one and leaves the line closed.
    help.SetHelpList(texts, 2, true);
    help.Update(1.0f);
    ASSERT_TRUE(help.IsWait());
    // The same 391 steps as for the guide bar, but the help line counts them in Update, not in
    // UpdateLayout.
    for (int i = 0; i < 361 + 30; ++i) {
        help.Update(1.0f);
    }
    EXPECT_STREQ(help.GetFont().GetText(), "b");
    help.SetTextIfChanged("b");
    EXPECT_STREQ(help.GetFont().GetText(), "b");
}

TEST_F(Widgets, resettingTheWindowTitleHidesItAtOnce) {
    CWindowTitle title;
    title.Init();
    title.SetTitleId(3);
    OpenToWait(title);
    // No update follows, so the title must vanish in this call without a closing animation. The
    // title id is not part of what is reset.
    title.ResetAllAnim();
    EXPECT_FALSE(title.IsActive());
    EXPECT_EQ(title.GetTitleId(), 3);
}

// The pointer screen of the screen that opens the panel.
constexpr std::int32_t kOpenersScreen = 3;

// One run of the select panel. Variant 0 has two choices and variant 1 has three; result stays -1
// unless a decide is pressed.
struct PanelCase {
    const char* name;
    std::int32_t variant;
    std::vector<std::uint32_t> presses;
    std::int32_t cursor;
    std::int32_t result;
    bool open;
    std::int32_t pointerScreen; // the panel's own while open, the opener's once it closes
};

// The cursor starts at 0. Two downs among two choices go 0, 1, 0, and one up among three goes from
// 0 to 2. A cancel keeps the cursor where it was, here at 1, but gives no result.
const PanelCase kPanels[] = {
    {"twoChoicesDownWrapsToTheFirst", 0, {kDown, kDown}, 0, -1, true, CSelectPanelUiQVX::kPointerScreen},
    {"twoChoicesUpWrapsToTheSecond", 0, {kUp}, 1, -1, true, CSelectPanelUiQVX::kPointerScreen},
    {"threeChoicesUpWrapsToTheThird", 1, {kUp}, 2, -1, true, CSelectPanelUiQVX::kPointerScreen},
    {"cancelLeavesNoResult", 0, {kDown, kCancel}, 1, -1, false, kOpenersScreen},
    {"decideAnswersTheCursor", 1, {kDown, kDown, kDecide}, 2, 2, false, kOpenersScreen},
};

class SelectPanelRows : public Widgets, public testing::WithParamInterface<PanelCase> {};

TEST_P(SelectPanelRows, movesAndAnswers) {
    CSelectPanelUiQVX panel;
    panel.Init();
    panel.SetVariant(GetParam().variant);
    // Two texts are set even for the variant with three choices: the variant, not the number of
    // texts, decides how far the cursor goes.
    panel.SetChoice(0, "yes");
    panel.SetChoice(1, "no");
    // Must come before the panel opens, since the opening replaces the current screen and the
    // closing has to bring this one back.
    GetPointerWork().currentScreen = kOpenersScreen;
    OpenToWait(panel);
    for (const std::uint32_t press : GetParam().presses) {
        Press(press);
        panel.Update(1.0f);
        Press(0);
    }
    EXPECT_EQ(panel.GetCursor(), GetParam().cursor);
    EXPECT_EQ(panel.GetResult(), GetParam().result);
    // A further update without input, after which a decided or cancelled panel has to be closed
    // and the opener's screen back.
    panel.Update(1.0f);
    EXPECT_EQ(panel.IsActive(), GetParam().open);
    EXPECT_EQ(GetPointerWork().currentScreen, GetParam().pointerScreen);
}

// The row names become part of the test names, so they must be unique and hold letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Rows, SelectPanelRows, testing::ValuesIn(kPanels),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Widgets, aListOfTwentyScrollsThroughItsPagesByTheRepeatWord) {
    CComListTextUi list;
    list.Init();
    std::int32_t ids[20];
    for (int i = 0; i < 20; ++i) {
        ids[i] = 100 + i;
    }
    list.OpenList(0, 5, 20, ids, ids, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
    list.Update(1.0f);
    ASSERT_TRUE(list.IsShownAndWaiting());
    // Up from the first entry wraps to the last: top 11 plus selection 8 is index 19 of 20, so a
    // page shows nine rows, 11 to 19.
    Press(0, kUp);
    list.Update(1.0f);
    EXPECT_EQ(list.GetPage().top, 11);
    EXPECT_EQ(list.GetPage().selection, 8);
    Press(kDecide, kDown);
    list.Update(1.0f);
    EXPECT_EQ(list.GetPage().top, 11) << "nothing moves in a frame whose decide is pressed";
}

TEST_F(Widgets, theWallpaperShowsItsLoopWithoutOpeningAfterAReset) {
    CWallPaper00 wall;
    wall.Init();
    OpenToWait(wall);
    wall.ResetAllAnim();
    EXPECT_FALSE(wall.IsActive());
    // Goes straight to the waiting state; no update is run between this call and the check.
    wall.ShowLoop();
    EXPECT_TRUE(wall.IsWait());
}

TEST_F(Widgets, anIllustrationThatIsNotLoadedIsDroppedAtTheFirstDraw) {
    CSwapIllust illust;
    illust.Init();
    ASSERT_TRUE(illust.SetUp(0, 9250, 14352, false));
    illust.SetIllust(12345);
    EXPECT_TRUE(illust.HasIllust());
    // Hands the id over to the draw side. Draw then finds nothing loaded under 12345, and the
    // second sync carries that back and clears the id, so the order sync, draw, sync matters.
    illust.UpdateLayout();
    illust.Draw();
    EXPECT_TRUE(illust.HasIllust()) << "the update side learns of it at the next sync";
    illust.UpdateLayout();
    EXPECT_FALSE(illust.HasIllust());
}

TEST_F(Widgets, aNewIllustrationSetBeforeTheSyncSurvivesTheOldOnesFailure) {
    CSwapIllust illust;
    illust.Init();
    ASSERT_TRUE(illust.SetUp(0, 9250, 14352, false));
    illust.SetIllust(12345);
    illust.UpdateLayout();
    illust.Draw();
    // Set after the failed draw but before the sync that reports it. The failure belongs to 12345,
    // so that sync must not clear 777.
    illust.SetIllust(777);
    illust.UpdateLayout();
    EXPECT_EQ(illust.GetIllustId(), 777);
}

class Captions : public soundtest::SoundWrapperFixture {};

TEST_F(Captions, aCaptionEndsWithItsVoice) {
    ASSERT_GE(Load(20, soundtest::ToneSheet("voice", 1, 100)), 0);
    CVoiceCaption caption;
    caption.Init();
    ASSERT_GE(CriLib::CSound::PlayByName("voice00", 1.0f, 1), 0);
    caption.SetVoiceCaption("Hello there", "voice00", 1, 1, 0.8f);
    EXPECT_TRUE(caption.IsActive());
    EXPECT_STREQ(caption.GetText(), "Hello there");
    int frames = 0;
    // Frame moves the sound on before the caption looks at its voice. The limit of 60 keeps a
    // caption that never ends from hanging the test.
    while (caption.IsActive() && frames < 60) {
        Frame();
        caption.Update(1.0f);
        ++frames;
    }
    EXPECT_FALSE(caption.IsActive());
    EXPECT_FALSE(caption.HasText());
    // At 60 frames a second 100 ms are 6 frames, so a smaller count would mean that the caption
    // went away before its voice ended.
    EXPECT_GE(frames, 6) << "shown while the 100 ms voice plays";
}

TEST_F(Captions, theSoundLayersHookShowsTheLineOnTheCaptionOfTheMode) {
    CVoiceCaption captions[3];
    for (CVoiceCaption& c : captions) {
        c.Init();
    }
    std::int32_t mode = 1;
    // The mode is passed by address, so it and the captions must stay alive until
    // UnbindVoiceCaptions. With mode 1 the hook picks captions[1].
    BindVoiceCaptions(&captions[0], &captions[1], &captions[2], &mode);
    ASSERT_NE(GetSoundGameWorkHooks().showVoiceCaption, nullptr);
    GetSoundGameWorkHooks().showVoiceCaption("voice00", "line");
    EXPECT_FALSE(captions[0].IsActive());
    EXPECT_TRUE(captions[1].IsActive());
    EXPECT_STREQ(captions[1].GetText(), "line");
    // The hooks are global and would go on pointing at this test's local captions if they were not
    // unbound before it returns.
    UnbindVoiceCaptions();
    EXPECT_EQ(GetSoundGameWorkHooks().showVoiceCaption, nullptr);
}

TEST_F(Captions, aLongCaptionIsCutAt511Bytes) {
    CVoiceCaption caption;
    caption.Init();
    const std::string text(700, 'x');
    caption.SetVoiceCaption(text.c_str(), "none", 1, 1, 0.8f);
    // The 700 characters are cut to 511, which with the terminator makes 512 bytes.
    EXPECT_EQ(std::string(caption.GetText()).size(), 511u);
}

TEST_F(Widgets, theSaveListIsTheSaveSystemsSlotWidgetWhileItLives) {
    CSaveUI list;
    list.Init();
    list.SetUp(16, 9255, 14369, false);
    // The interface belongs to the list, so the reference is good only as long as the list exists.
    ISaveSlotWidget& widget = list.GetSlotWidget();
    widget.Open(true, false);
    EXPECT_TRUE(widget.IsRunning());
    EXPECT_TRUE(list.IsBusy());
    // Closing this way counts as a cancel for the save system, because no slot was decided on.
    list.ResetAllAnim();
    EXPECT_FALSE(widget.IsRunning());
    EXPECT_TRUE(widget.IsCancelled()) << "closed without a decide";
    list.Exit();
}

} // namespace
