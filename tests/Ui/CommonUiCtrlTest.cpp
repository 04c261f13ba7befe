// The common controller on the sample common-UI files: every request on the widget it reaches, the doors
// and the loading indicator, the wipes, the message window's growth and answers, and where the front
// layer draws the captions.
#include "Ui/CommonUiCtrl.h"

#include "AppMaterial/AppMaterial.h"
#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/GameCom.h"
#include "Game/Sound/SoundGameWork.h"
#include "Source_Dx11/Graphic/MaterialRegistry.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Ui/PointerWork.h"
#include "tests/Ui/UiFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/sampledata/SampleCommonUi.h"

#include <array>
#include <cstring>
#include <string>

namespace {

using valkor::test::PrintTo;

// Fixture for the tests that need a live controller. googletest builds a new fixture object for
// each test, so m_ui starts fresh every time. The pad, the fades, the pointer work and the sound
// hooks are reached through global functions and outlive the object, so tests must not count on
// their earlier values.
class CommonUiCtrlTest : public UiFixture {
protected:
    // The base fixture comes first, then the global pad and fade state is reset so that a press or
    // a dimmed screen left by one test can't leak into the next. The controller is set up last,
    // once the sample blocks are in place.
    void SetUp() override {
        UiFixture::SetUp();
        Vyxlib::ResetPadWork();
        ScreenFade::ClearFade(1);
        // Each id must have a sample block, because the result is dereferenced directly.
        for (const FileId id : {9227, 9250, 9255, 9258, 14352, 14369}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        // A failed assertion here makes googletest skip the test body, so no test goes on to use
        // widgets of a controller that failed to set up.
        ASSERT_TRUE(m_ui.SetUp());
    }
    // The controller exits before the base fixture is torn down, the reverse of SetUp. Tests that
    // call Exit themselves reach it a second time here, so Exit has to accept a controller that
    // has already exited.
    void TearDown() override {
        m_ui.Exit();
        UiFixture::TearDown();
    }
    // One frame of the common task: update, then the sync.
    void Frame(float f = 1.0f) {
        // The order matters: Update moves the widgets' states, and UpdateLayout then hands them to
        // the drawing side. Tests that check something between the two call them separately
        // instead of using Frame.
        m_ui.Update(f);
        m_ui.UpdateLayout();
    }
    // Runs a frame before each check and returns the number of the frame after which the condition
    // first held, or -1 when the limit passes. A condition that already holds still costs one
    // frame and gives 1, so callers test for a result above 0.
    template <typename Done> int FramesUntil(Done done, int limit = 120) {
        for (int k = 1; k <= limit; ++k) {
            Frame();
            if (done()) {
                return k;
            }
        }
        return -1;
    }

    CCommonUiCtrl m_ui;
};

TEST_F(CommonUiCtrlTest, everyTableRowHasAWidgetWithItsLayout) {
    // Row 0, the illustration, draws a picture and takes no layout.
    EXPECT_EQ(m_ui.GetWidget(kComUiSwapIllust)->GetLayoutIndex(), -1);
    for (std::int32_t k = 1; k < kCommonUiIndexCount; ++k) {
        // Fatal on purpose: the next lines dereference the widget, so a null must end the test
        // here.
        ASSERT_NE(m_ui.GetWidget(k), nullptr) << k;
        EXPECT_EQ(m_ui.GetWidget(k)->GetLayoutIndex(), CommonUiLayoutOf(k).layout) << k;
        EXPECT_FALSE(m_ui.GetWidget(k)->IsActive()) << k;
    }
    EXPECT_EQ(m_ui.GetMessage()->GetPartCount(), 4);
    // The named getter and the table row must give the same object, not two widgets on one layout.
    EXPECT_EQ(m_ui.GetWidget(kComUiFusuma), m_ui.GetFusuma());
}

TEST_F(CommonUiCtrlTest, theWidgetsAreTheirOwnKindsWithTheirChoiceCountsAndVariants) {
    for (std::int32_t count = 2; count <= 4; ++count) {
        ASSERT_NE(m_ui.GetBigSelect(count), nullptr);
        EXPECT_EQ(m_ui.GetBigSelect(count)->GetChoiceCount(), count);
        // The three panels sit on consecutive table rows starting with the panel of two, so count
        // 4 is row kComUiBigSelect2 + 2. Reordering those rows would break this lookup.
        EXPECT_EQ(static_cast<CComUiBase*>(m_ui.GetBigSelect(count)),
                  m_ui.GetWidget(kComUiBigSelect2 + count - 2));
    }
    EXPECT_EQ(m_ui.GetSelectPanel(0)->ChoicePart(0), 1) << "two choices on parts 1 and 2";
    EXPECT_EQ(m_ui.GetSelectPanel(1)->ChoicePart(0), 4) << "three choices on parts 4 to 6";
    EXPECT_EQ(m_ui.GetSaveUi()->GetPartCount(), 11);
}

// SetUp installs the hook in a global table and Exit clears it again. Were it left set, the sound
// layer would go on calling for a controller that has exited.
TEST_F(CommonUiCtrlTest, theSoundLayersCaptionHookShowsOnTheCaptionOfTheModeUntilExit) {
    ASSERT_NE(GetSoundGameWorkHooks().showVoiceCaption, nullptr);
    m_ui.SetCaptionMode(1);
    // The hook takes the cue first and the text second, the reverse of SetVoiceCaption and
    // SetVoiceCaptionEx, which take the text first.
    GetSoundGameWorkHooks().showVoiceCaption("v_cue", "Over here!");
    EXPECT_STREQ(m_ui.GetCaption(1)->GetText(), "Over here!");
    EXPECT_FALSE(m_ui.GetCaption(0)->HasText());
    EXPECT_TRUE(m_ui.GetCaption(1)->IsActive());
    m_ui.Exit();
    EXPECT_EQ(GetSoundGameWorkHooks().showVoiceCaption, nullptr);
}

// The list and the message window work together over several frames: the list asks, the window
// collects the answer, and the list picks it up from there. The test plays the "no" path, after
// which the slot must still be used and the list still open.
TEST_F(CommonUiCtrlTest, theSaveListsDeleteQuestionGoesThroughTheMessageWindow) {
    // Load mode over two used slots: the delete button asks, "yes" deletes and moves on.
    std::array<SaveSlotInfo, kGameSaveSlots> slots{};
    slots[2].used = slots[5].used = 1;
    CSaveUI& list = *m_ui.GetSaveUi();
    list.StartWithSlots(kSaveModeLoad, false, slots);
    ASSERT_GT(FramesUntil([&] { return list.IsWait(); }), 0);
    // A press is set by hand for a single Update and cleared straight after it. If it stayed set,
    // later frames could read it again and answer the question that has just been opened.
    Vyxlib::SetPadPressed(0x0020);
    m_ui.Update(1.0f);
    Vyxlib::SetPadPressed(0);
    EXPECT_TRUE(list.IsConfirming());
    CMessageUi* msg = m_ui.GetMessage();
    EXPECT_TRUE(msg->IsActive());
    // "No": the window closes, the list takes the answer and keeps its slot.
    ASSERT_GT(FramesUntil([&] { return msg->IsWait(); }), 0);
    Vyxlib::SetPadPressed(Vyxlib::kPadCircle);
    m_ui.Update(1.0f);
    Vyxlib::SetPadPressed(0);
    EXPECT_EQ(m_ui.GetMessageResult(), 1);
    // The list need not see the answer in the same Update as the window, so the test gives it
    // frames to leave its confirming state.
    EXPECT_GT(FramesUntil([&] { return !list.IsConfirming(); }), 0);
    EXPECT_TRUE(list.GetSlot(2).used != 0 && list.IsActive());
}

// IsFusumaReady is true in two different situations: the doors are hidden, or they are fully shut.
// The states are those of the widget, not of the doors as seen: kUiOpening means the doors are
// sliding shut, kUiWaiting that they are shut, and after EndLoading the widget closes while they
// part.
TEST_F(CommonUiCtrlTest, theDoorsAreReadyWhenIdleThenOnlyOnceShutUntilTheyOpenAgain) {
    EXPECT_TRUE(m_ui.IsFusumaReady());
    m_ui.StartLoading();
    EXPECT_FALSE(m_ui.IsFusumaReady());
    EXPECT_TRUE(m_ui.GetLoading()->IsActive());
    // GetDrawState is what the drawing side sees, and it lags behind GetState until UpdateLayout
    // runs. A request made during the update therefore can't change what is being drawn at that
    // moment.
    EXPECT_EQ(m_ui.GetFusuma()->GetDrawState(), kUiHidden) << "the request itself hands nothing over";
    m_ui.UpdateLayout();
    EXPECT_EQ(m_ui.GetFusuma()->GetDrawState(), kUiOpening) << "this frame's sync does";
    const int frames = FramesUntil([&] { return m_ui.IsFusumaReady(); });
    // More than five frames shows that the doors play an animation and don't report ready as soon
    // as they are asked to shut.
    EXPECT_GT(frames, 5);
    EXPECT_EQ(m_ui.GetFusuma()->GetState(), kUiWaiting);
    Frame();
    EXPECT_TRUE(m_ui.IsFusumaReady());
    // A second request while shut changes nothing.
    m_ui.StartLoading();
    EXPECT_EQ(m_ui.GetFusuma()->GetState(), kUiWaiting);
    m_ui.EndLoading();
    EXPECT_FALSE(m_ui.IsFusumaReady());
    EXPECT_GT(FramesUntil([&] { return !m_ui.GetFusuma()->IsActive(); }), 0);
    EXPECT_TRUE(m_ui.IsFusumaReady());
}

// Closing the doors also closes the tips panel, but only if the doors are shown. The first Close
// meets hidden doors and must leave the panel looping. The second comes right after StartLoading
// with no frame in between, so doors that are still sliding count as shown.
TEST_F(CommonUiCtrlTest, closingTheDoorsClosesTheTipsPanelButClosingHiddenDoorsClosesNothing) {
    CTipsMessageUi* tips = m_ui.GetTipsMessage();
    tips->StartLoop();
    m_ui.GetFusuma()->Close();
    EXPECT_EQ(tips->GetState(), kUiWaiting) << "hidden doors close nothing";
    m_ui.StartLoading();
    m_ui.GetFusuma()->Close();
    EXPECT_EQ(tips->GetState(), kUiClosing);
}

// A boss's group waits on the warning: done once its open animation has played, shown until closed.
TEST_F(CommonUiCtrlTest, theBossWarningIsDoneOnceItsOpeningHasPlayedAndShowsUntilClosed) {
    CBossWarningUi* warning = m_ui.GetBossWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->GetLayoutIndex(), CommonUiBossWarningLayout().layout);
    EXPECT_TRUE(m_ui.IsBossWarningDone()) << "nothing to wait on while hidden";
    m_ui.CloseBossWarning();
    EXPECT_FALSE(warning->IsActive()) << "closing a hidden warning opens nothing";
    m_ui.OpenBossWarning();
    EXPECT_FALSE(m_ui.IsBossWarningDone());
    EXPECT_FLOAT_EQ(warning->GetAnimFrame(1), 1.0f) << "it opens at its first pose";
    // The animation begins at frame 1 and not at 0, so a sixty-frame opening may be over slightly
    // before the sixtieth update. The bounds of 55 to 60 allow for that but still catch an opening
    // that is skipped or runs at the wrong speed.
    const int frames = FramesUntil([&] { return m_ui.IsBossWarningDone(); });
    EXPECT_GE(frames, 55) << "its open animation takes a second";
    EXPECT_LE(frames, 60);
    // Twice the length of the opening, to show that the warning has no time limit of its own. Done
    // and closed are separate: IsBossWarningDone is already true while the warning still shows.
    for (int k = 0; k < 120; ++k) {
        Frame();
    }
    EXPECT_TRUE(warning->IsWait()) << "it holds until the group comes in";
    m_ui.CloseBossWarning();
    EXPECT_GT(FramesUntil([&] { return !warning->IsActive(); }), 0);
    EXPECT_TRUE(m_ui.IsBossWarningDone());
}

// Start on a running indicator is ignored unless its second argument forces it. A forced start
// takes the new kind and goes back to the start of the opening.
TEST_F(CommonUiCtrlTest, aForcedLoadingStartRestartsTheIndicatorWithItsNewKind) {
    m_ui.GetLoading()->Start(0, false);
    // Two frames move the animation off its start, so the 0.0 checked at the end can only come
    // from the restart.
    Frame();
    Frame();
    m_ui.GetLoading()->Start(1, false);
    EXPECT_EQ(m_ui.GetLoading()->GetKind(), 0) << "running and not forced";
    m_ui.GetLoading()->Start(1, true);
    EXPECT_EQ(m_ui.GetLoading()->GetKind(), 1);
    EXPECT_EQ(m_ui.GetLoading()->GetState(), kUiOpening);
    EXPECT_FLOAT_EQ(m_ui.GetLoading()->GetAnimFrame(1), 0.0f);
}

// A wipe passes through three states: kUiOpening while it moves in, kUiDecide for a short hold,
// and kUiWaiting, when IsWipeWait turns true. Code that waits for the covered screen must not take
// the end of the opening for it.
TEST_F(CommonUiCtrlTest, aWipeReportsCoveredOnlyAfterItsHoldWhichEndsAfterEightFramesAtFactorTwo) {
    m_ui.OpenWipe();
    CWipe* wipe = m_ui.GetWipe(0);
    int guard = 0;
    // The guard ends the loop after 59 updates if the wipe never leaves its opening. The assertion
    // that follows then fails, and the test doesn't hang.
    while (wipe->GetState() == kUiOpening && ++guard < 60) {
        m_ui.Update(1.0f);
        EXPECT_FALSE(m_ui.IsWipeWait());
    }
    ASSERT_EQ(wipe->GetState(), kUiDecide);
    int holdFrames = 0;
    while (wipe->GetState() == kUiDecide && holdFrames < 30) {
        EXPECT_FALSE(m_ui.IsWipeCovering());
        // The wipe is updated directly, so each pass adds one step of factor 2 and nothing else.
        // Eight such updates make 16 units of time, which shows that the hold runs on the frame
        // factor and not on the number of calls.
        wipe->Update(2.0f);
        ++holdFrames;
    }
    EXPECT_EQ(holdFrames, 8);
    EXPECT_TRUE(m_ui.IsWipeWait());
    m_ui.CloseWipeAll();
    // The closing state is set by the call itself, with no update in between.
    EXPECT_EQ(wipe->GetState(), kUiClosing);
}

TEST_F(CommonUiCtrlTest, aMessageRequestOpensTheWindowDimsTheScreenAndTakesThePointerScreen) {
    // An arbitrary value different from kMessagePointerScreen, so the test can tell whether the
    // former screen is given back at the end.
    GetPointerWork().currentScreen = 3;
    CMsgLayoutParam param;
    m_ui.RequestMessage(param, "Save the game?");
    CMessageUi* msg = m_ui.GetMessage();
    EXPECT_EQ(msg->GetState(), kUiOpening);
    EXPECT_STREQ(msg->GetPartText(0), "Save the game?");
    EXPECT_EQ(msg->GetAnswer(), -1);
    EXPECT_EQ(GetPointerWork().currentScreen, kMessagePointerScreen);
    // The default parameters dim the screen: fade channel 1 is rising towards 0.75. The answer
    // tests set m_bDim to 0 to leave this out.
    EXPECT_NE(ScreenFade::GetFadeChannels().flags[1] & ScreenFade::kFadeRaising, 0u);
    EXPECT_FLOAT_EQ(ScreenFade::GetFadeChannels().target[1], 0.75f);
    // A second open keeps the screen it first took over.
    msg->Open();
    EXPECT_GT(FramesUntil([&] { return msg->IsWait(); }), 0);
    msg->Close();
    // Close gives the pointer back at once, without waiting for the closing animation.
    EXPECT_EQ(GetPointerWork().currentScreen, 3);
}

struct AnswerCase {
    const char* name;
    // The number of buttons, passed on as m_iChoice: 0 for none, 1 for one, 2 for yes and no.
    std::int32_t kind;
    std::uint32_t pressed;
    std::int32_t answer;
    std::int32_t decidePart; // layout index whose decide track runs, -1 none
};

// The answer is the button's position in its kind, not its part. With two buttons, answer 0 plays
// the decide track on part 1 and answer 1 on part 2. A single button also answers 0, but on part
// 3. Without buttons the answer stays at -1 and the window keeps waiting.
const AnswerCase kAnswers[] = {
    {"yesNoDecideAnswersTheFirstButton", 2, Vyxlib::kPadCross, 0, 1},
    {"yesNoCancelAnswersTheSecondButton", 2, Vyxlib::kPadCircle, 1, 2},
    {"oneButtonDecideAnswersZero", 1, Vyxlib::kPadCross, 0, 3},
    {"noButtonIgnoresDecide", 0, Vyxlib::kPadCross, -1, -1},
    {"noButtonIgnoresCancel", 0, Vyxlib::kPadCircle, -1, -1},
};

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CommonUiAnswers : public CommonUiCtrlTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(CommonUiAnswers, answerByTheRequestsKind) {
    const AnswerCase& row = GetParam();
    CMsgLayoutParam param;
    param.m_iChoice = row.kind;
    param.m_bDim = 0;
    m_ui.RequestMessage(param, "?");
    CMessageUi* msg = m_ui.GetMessage();
    ASSERT_GT(FramesUntil([&] { return msg->IsWait(); }), 0);
    Vyxlib::SetPadPressed(row.pressed);
    m_ui.Update(1.0f);
    Vyxlib::SetPadPressed(0);
    // The answer can be read after the Update that saw the press, while the window is still
    // playing its decide track. A caller needn't wait for the window to close.
    EXPECT_EQ(m_ui.GetMessageResult(), row.answer);
    if (row.decidePart >= 0) {
        EXPECT_EQ(msg->GetState(), kUiDecide);
        EXPECT_EQ(msg->GetPartTrack(row.decidePart), kUiTrackDecide);
        EXPECT_GT(FramesUntil([&] { return !msg->IsActive(); }), 0) << "closes after its decide track";
    } else {
        EXPECT_EQ(msg->GetState(), kUiWaiting);
    }
}

// The row's name becomes part of the test's name, so names in these tables must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, CommonUiAnswers, testing::ValuesIn(kAnswers),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommonUiCtrlTest, theKindsButtonPartsAreHiddenWhileTheWindowAnimates) {
    CMsgLayoutParam param;
    param.m_iChoice = 1;
    m_ui.RequestMessage(param, "Done.");
    CMessageUi* msg = m_ui.GetMessage();
    Frame();
    // The argument is one above the part index: 2 asks for part 1 and 4 for part 3. A single frame
    // has run, so the window is still opening and the unused button must already be hidden.
    EXPECT_FALSE(msg->IsPartsVisible(2)) << "part 1 hidden for one button";
    EXPECT_TRUE(msg->IsPartsVisible(4)) << "part 3 shown";
}

// Ten layout units per byte: a line's width is ten times its length.
float TenPerByte(const char* line) {
    // Stands in for a real font measure, so the expected widths are exact and depend on no font:
    // 29 bytes give 290 and 60 bytes give 600.
    return 10.0f * static_cast<float>(std::strlen(line));
}

struct GrowthCase {
    const char* name;
    std::string text;
    float scaleX, scaleY, offsetY;
};

// The first row has two lines of 290: the longest line counts, as their sum of 580 would widen the
// frame. A line of 600 gives scale 2, so one unit of scale is 300 wide, and narrower text never
// shrinks the frame below 1. Four lines fit unscaled, while six give 1.4 and move the buttons by
// 54 / 1080 = 0.05.
const GrowthCase kGrowths[] = {
    {"width299StaysUnscaled", std::string(29, 'x') + "\n" + std::string(29, 'y'), 1.0f, 1.0f, 0.0f},
    {"width600DoublesTheWidth", std::string(60, 'x'), 2.0f, 1.0f, 0.0f},
    {"fourLinesStayUnscaled", "a\nb\nc\nd", 1.0f, 1.0f, 0.0f},
    {"sixLinesGrowByTwoFifths", "a\nb\nc\nd\ne\nf", 1.0f, 1.4f, 54.0f / 1080.0f},
    {"anEmptyTextIsOneLine", "", 1.0f, 1.0f, 0.0f},
};

// Measuring and growing are free functions that need no window, so this suite does without the
// controller fixture.
class MessageGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(MessageGrowth, scalesTheFrameAndMovesTheButtonsWithTheText) {
    const GrowthCase& row = GetParam();
    const MessageWindowGrowth g = GrowMessageWindow(MeasureMessageText(row.text.c_str(), TenPerByte));
    EXPECT_FLOAT_EQ(g.scaleX, row.scaleX);
    EXPECT_FLOAT_EQ(g.scaleY, row.scaleY);
    EXPECT_FLOAT_EQ(g.areaOffsetY, row.offsetY);
}

INSTANTIATE_TEST_SUITE_P(Rows, MessageGrowth, testing::ValuesIn(kGrowths),
                         [](const auto& row) { return std::string(row.param.name); });

// Every request and query on a controller that was never set up (or has exited): nothing to reach,
// so nothing happens and the queries answer as for closed widgets.
struct IdleCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything. They receive
    // the controller and make their own checks, which lets two tests share the table: one with a
    // controller that was never set up and one after Exit.
    void (*call)(CCommonUiCtrl&);
};

// The answers are chosen so that a caller waiting on a widget doesn't get stuck: closed, done and
// ready answer true, active and waiting answer false, and results answer -1. A new request or
// query on the controller needs a row here.
const IdleCase kIdleRequests[] = {
    {"StartLoading", [](CCommonUiCtrl& ui) { ui.StartLoading(); }},
    {"EndLoading", [](CCommonUiCtrl& ui) { ui.EndLoading(); }},
    {"OpenFusuma", [](CCommonUiCtrl& ui) { EXPECT_FALSE(ui.OpenFusuma(0, 0.0f)); }},
    {"RequestMessage", [](CCommonUiCtrl& ui) { ui.RequestMessage(CMsgLayoutParam(), "?"); }},
    {"OpenMessage", [](CCommonUiCtrl& ui) { ui.OpenMessage(0, "?", nullptr); }},
    {"CloseMessage", [](CCommonUiCtrl& ui) { EXPECT_FALSE(ui.CloseMessage(false)); }},
    {"SetMessageText", [](CCommonUiCtrl& ui) { ui.SetMessageText("?"); }},
    {"OpenProgress", [](CCommonUiCtrl& ui) { ui.OpenProgress(1, 50); }},
    {"SetProgress", [](CCommonUiCtrl& ui) { ui.SetProgress(10, true); }},
    {"CloseProgress", [](CCommonUiCtrl& ui) { ui.CloseProgress(); }},
    {"OpenHowTo", [](CCommonUiCtrl& ui) { ui.OpenHowTo("guide"); }},
    {"SetHowTo", [](CCommonUiCtrl& ui) { ui.SetHowTo("guide"); }},
    {"OpenHowTo2", [](CCommonUiCtrl& ui) { ui.OpenHowTo2("guide"); }},
    {"SetHowTo2", [](CCommonUiCtrl& ui) { ui.SetHowTo2("guide"); }},
    {"OpenHowToEx",
     [](CCommonUiCtrl& ui) {
         const char* texts[2] = {"a", "b"};
         ui.OpenHowToEx(texts, 2, nullptr, true);
     }},
    {"SetHelpText", [](CCommonUiCtrl& ui) { ui.SetHelpText("help"); }},
    {"OpenButton", [](CCommonUiCtrl& ui) { ui.OpenButton(ButtonUiParam{}); }},
    {"OpenArrow", [](CCommonUiCtrl& ui) { ui.OpenArrow(ButtonUiParam{}); }},
    {"CloseArrow", [](CCommonUiCtrl& ui) { ui.CloseArrow(0); }},
    {"OpenFilterPanel", [](CCommonUiCtrl& ui) { ui.OpenFilterPanel(0, 3, true); }},
    {"OpenBigSelectPanel",
     [](CCommonUiCtrl& ui) {
         const char* texts[2] = {"a", "b"};
         ui.OpenBigSelectPanel(2, texts);
         EXPECT_FALSE(ui.IsBigSelectPanelActive());
         EXPECT_EQ(ui.GetBigSelectPanelResult(), -1);
         EXPECT_EQ(ui.GetBigSelectPanelSelectId(), -1);
     }},
    {"CloseBigSelectPanel", [](CCommonUiCtrl& ui) { ui.CloseBigSelectPanel(); }},
    {"SetBigSelectChoiceEnable",
     [](CCommonUiCtrl& ui) {
         ui.SetBigSelectChoiceEnable(2, 0, false);
         // False means there is no such panel here, not that the choice was switched off. The same
         // answer comes back for a count without a panel on a controller that is set up.
         EXPECT_FALSE(ui.IsBigSelectChoiceEnable(2, 0));
     }},
    {"OpenSelectPanel",
     [](CCommonUiCtrl& ui) {
         ui.OpenSelectPanel(SelectPanelParam{{"yes", "no"}});
         EXPECT_FALSE(ui.IsSelectPanelActive());
         EXPECT_EQ(ui.GetSelectPanelResult(), -1);
     }},
    {"OpenPushButton", [](CCommonUiCtrl& ui) { EXPECT_EQ(ui.OpenPushButton(PushButtonParam{}), nullptr); }},
    {"DecidePushButton", [](CCommonUiCtrl& ui) { ui.DecidePushButton(); }},
    {"ClosePushButton", [](CCommonUiCtrl& ui) { ui.ClosePushButton(); }},
    {"IsPushButtonActive", [](CCommonUiCtrl& ui) { EXPECT_FALSE(ui.IsPushButtonActive()); }},
    {"ResetPushButtons", [](CCommonUiCtrl& ui) { ui.ResetPushButtons(); }},
    {"SetPushButtonFlag", [](CCommonUiCtrl& ui) { ui.SetPushButtonFlag(true); }},
    {"OpenKabegami", [](CCommonUiCtrl& ui) { ui.OpenKabegami(1); }},
    {"ShowWallPaper", [](CCommonUiCtrl& ui) { ui.ShowWallPaper(2); }},
    {"OpenWipe", [](CCommonUiCtrl& ui) { ui.OpenWipe(); }},
    {"OpenWipe2", [](CCommonUiCtrl& ui) { ui.OpenWipe2(); }},
    {"CloseWipeAll", [](CCommonUiCtrl& ui) { ui.CloseWipeAll(); }},
    {"ResetWipes", [](CCommonUiCtrl& ui) { ui.ResetWipes(); }},
    {"IsWipeCovering", [](CCommonUiCtrl& ui) { EXPECT_FALSE(ui.IsWipeCovering()); }},
    {"OpenComListText",
     [](CCommonUiCtrl& ui) {
         const std::int32_t ids[2] = {1, 2};
         ui.OpenComListText(0, 2, ids, ids, nullptr);
         EXPECT_FALSE(ui.IsComListTextWaiting());
     }},
    {"CloseComListText", [](CCommonUiCtrl& ui) { ui.CloseComListText(); }},
    {"OpenTutorial",
     [](CCommonUiCtrl& ui) {
         ui.OpenTutorial(1, 0);
         EXPECT_TRUE(ui.IsTutorialClosed());
     }},
    {"SetVoiceCaption", [](CCommonUiCtrl& ui) { ui.SetVoiceCaption("line", "cue"); }},
    {"SetVoiceCaptionEx", [](CCommonUiCtrl& ui) { ui.SetVoiceCaptionEx("line", "cue", 30.0f); }},
    {"SetButtonGlyph", [](CCommonUiCtrl& ui) { ui.SetButtonGlyph(0, 1); }},
    {"SaveList",
     [](CCommonUiCtrl& ui) {
         EXPECT_TRUE(ui.IsSaveUiClosed());
         EXPECT_EQ(ui.GetSaveUiResult(), -1);
         EXPECT_FALSE(ui.IsAnySaveSlotMarked());
     }},
    {"IsFusumaReady", [](CCommonUiCtrl& ui) { EXPECT_TRUE(ui.IsFusumaReady()); }},
    {"BossWarning",
     [](CCommonUiCtrl& ui) {
         ui.OpenBossWarning();
         EXPECT_TRUE(ui.IsBossWarningDone()) << "a wait on it never hangs";
         ui.CloseBossWarning();
     }},
    {"GetMessageResult", [](CCommonUiCtrl& ui) { EXPECT_EQ(ui.GetMessageResult(), -1); }},
    {"IsWidgetFlagSet", [](CCommonUiCtrl& ui) { EXPECT_FALSE(ui.IsWidgetFlagSet(kComUiFusuma)); }},
};

class IdleRequests : public testing::TestWithParam<IdleCase> {};

TEST_P(IdleRequests, reachNothingOnAControllerThatIsNotSetUp) {
    // A bare controller outside the UI fixture, with no sample files built.
    CCommonUiCtrl ui;
    GetParam().call(ui);
    // No request may set the controller up as a side effect.
    EXPECT_FALSE(ui.IsSetUp());
}

INSTANTIATE_TEST_SUITE_P(Rows, IdleRequests, testing::ValuesIn(kIdleRequests),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommonUiCtrlTest, requestsAfterExitReachNothing) {
    m_ui.Exit();
    for (const IdleCase& row : kIdleRequests) {
        // This loop is one test and not a parameterised one, so the trace is what tells which row
        // a failure belongs to.
        SCOPED_TRACE(row.name);
        row.call(m_ui);
    }
}

// The guide bars: the bar a request reaches, whether it opens it, and what it holds afterwards.
struct GuideCase {
    const char* name;
    void (*request)(CCommonUiCtrl&);
    std::int32_t bar; // table row
    bool open;
    // The lines the bar holds, which can be more than the part shows at one time.
    std::int32_t lines;
    const char* partText;
    // True means the request left the flag alone, false that it cleared it. In this table the rows
    // that call OpenHowTo clear it, and the others keep it.
    bool frontAfter; // the front flag was set before the request
};

const char* const kTwoGuides[2] = {"first", "second\nthird"};

// OpenHowTo puts all its lines in the part at once, so "a\nb\nc" counts 3 and shows whole.
// OpenHowToEx splits its texts into lines and shows them one by one: kTwoGuides gives 1 + 2 = 3
// lines, but the part holds just "first". With a count of 1 the second text is not read.
const GuideCase kGuides[] = {
    {"openHowToOpensBarOneWithEveryLineAndLeavesTheFront", [](CCommonUiCtrl& ui) { ui.OpenHowTo("a\nb\nc"); },
     kComUiHowTo1, true, 3, "a\nb\nc", false},
    {"setHowToChangesTheTextWithoutOpeningOrTouchingTheFront", [](CCommonUiCtrl& ui) { ui.SetHowTo("one"); },
     kComUiHowTo1, false, 1, "one", true},
    {"aSecondOpenHowToStartsTheLinesAfresh",
     [](CCommonUiCtrl& ui) {
         // Without a fresh start the count would be 3, two old lines and one new.
         ui.OpenHowTo("a\nb");
         ui.OpenHowTo("c");
     },
     kComUiHowTo1, true, 1, "c", false},
    {"aSetHowToAfterAnOpenKeepsTheBarOpen",
     [](CCommonUiCtrl& ui) {
         ui.OpenHowTo("a\nb");
         ui.SetHowTo("c");
     },
     kComUiHowTo1, true, 1, "c", false},
    {"openHowTo2ReachesTheSecondBar", [](CCommonUiCtrl& ui) { ui.OpenHowTo2("x\ny"); }, kComUiHowTo2, true, 2,
     "x\ny", true},
    {"setHowTo2LeavesTheSecondBarClosed", [](CCommonUiCtrl& ui) { ui.SetHowTo2("x"); }, kComUiHowTo2, false,
     1, "x", true},
    {"openHowToExCyclesTheLinesOfEveryTextFromTheFirst",
     [](CCommonUiCtrl& ui) { ui.OpenHowToEx(kTwoGuides, 2, nullptr, false); }, kComUiHowTo1, true, 3, "first",
     true},
    {"openHowToExLeftReachesTheLeftBar",
     [](CCommonUiCtrl& ui) { ui.OpenHowToEx(kTwoGuides, 2, nullptr, true); }, kComUiHowToLeft, true, 3,
     "first", true},
    {"openHowToExWithOneTextShowsIt", [](CCommonUiCtrl& ui) { ui.OpenHowToEx(kTwoGuides, 1, nullptr, true); },
     kComUiHowToLeft, true, 1, "first", true},
};

class GuideRequests : public CommonUiCtrlTest, public testing::WithParamInterface<GuideCase> {};

TEST_P(GuideRequests, reachTheirBar) {
    const GuideCase& row = GetParam();
    // Raised before each request, because a request that clears the flag could not be noticed if
    // it were already down.
    m_ui.SetHowToFront(true);
    row.request(m_ui);
    const auto* bar = static_cast<CHowToPanel*>(m_ui.GetWidget(row.bar));
    EXPECT_EQ(bar->IsActive(), row.open);
    EXPECT_EQ(bar->GetLineCount(), row.lines);
    EXPECT_STREQ(bar->GetPartText(0), row.partText);
    EXPECT_EQ(m_ui.IsHowToFront(), row.frontAfter);
    for (const std::int32_t other : {kComUiHowTo1, kComUiHowTo2, kComUiHowToLeft}) {
        if (other != row.bar) {
            EXPECT_FALSE(m_ui.GetWidget(other)->IsActive()) << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GuideRequests, testing::ValuesIn(kGuides),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommonUiCtrlTest, theGuidesPositionIsTheRequestsOrTheOrigin) {
    const Vector4 at{100.0f, -50.0f, 0.0f, 1.0f};
    const char* texts[1] = {"left"};
    Vector4 pos{};
    // The bar is moved away first, so the 0 read after OpenHowTo shows that the request wrote the
    // origin and that the bar was not simply still there.
    m_ui.GetWidget(kComUiHowTo1)->SetPos(at);
    m_ui.OpenHowTo("back to the origin");
    EXPECT_FLOAT_EQ(m_ui.GetWidget(kComUiHowTo1)->GetPos(&pos)->x, 0.0f);
    m_ui.OpenHowToEx(texts, 1, &at, true);
    m_ui.GetWidget(kComUiHowToLeft)->GetPos(&pos);
    EXPECT_FLOAT_EQ(pos.x, 100.0f);
    EXPECT_FLOAT_EQ(pos.y, -50.0f);
}

TEST_F(CommonUiCtrlTest, theHelpLineTakesTheRequestsTextCutToItsBuffer) {
    const CHelpText& help = *m_ui.GetHelpText();
    m_ui.SetHelpText("Walk along the beach.");
    EXPECT_STREQ(help.GetFont().GetText(), "Walk along the beach.");
    const std::string longText(2000, 'h');
    m_ui.SetHelpText(longText.c_str());
    // The length must stay below the buffer size and not just within it, because the terminating
    // zero needs a byte too.
    EXPECT_LT(std::strlen(help.GetFont().GetText()), kMenuFontTextBytes);
}

// Buttons and arrows by the request's kind.
struct ButtonCase {
    const char* name;
    bool arrow;
    std::int32_t kind;
    std::int32_t opened; // table row, -1 none
};

// Kinds 0 to 13 are accepted and 14 is the first one refused. Kind 5 goes to the second widget,
// while 0 and 13 go to the first. Arrows follow the same rule on their own pair of widgets.
const ButtonCase kButtons[] = {
    {"kindZeroTakesTheFirstButton", false, 0, kComUiButton1},
    {"kindFiveTakesTheSecondButton", false, 5, kComUiButton2},
    {"kindThirteenIsTheLastKind", false, 13, kComUiButton1},
    {"kindFourteenIsIgnored", false, 14, -1},
    {"anArrowOfKindZeroTakesTheFirstArrow", true, 0, kComUiArrow1},
    {"anArrowOfKindFiveTakesTheSecondArrow", true, 5, kComUiArrow2},
    {"anArrowOfKindFourteenIsIgnored", true, 14, -1},
};

class ButtonRequests : public CommonUiCtrlTest, public testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonRequests, openTheButtonOfTheKindWithItsAttachment) {
    const ButtonCase& row = GetParam();
    ButtonUiParam param;
    param.kind = row.kind;
    // Part and joint get different values so that a mix-up of the two would show.
    param.part = 2;
    param.joint = 3;
    if (row.arrow) {
        m_ui.OpenArrow(param);
    } else {
        m_ui.OpenButton(param);
    }
    for (const std::int32_t k : {kComUiButton1, kComUiButton2, kComUiArrow1, kComUiArrow2}) {
        // When nothing should open, row.opened is -1, which matches no widget, so all four must be
        // inactive.
        EXPECT_EQ(m_ui.GetWidget(k)->IsActive(), k == row.opened) << k;
    }
    if (row.opened < 0) {
        return;
    }
    auto* button = static_cast<CButtonUi*>(m_ui.GetWidget(row.opened));
    EXPECT_EQ(button->GetAttachment().part, 2);
    EXPECT_EQ(button->GetAttachment().joint, 3);
    if (row.arrow) {
        // CloseArrow picks the arrow by kind, as the open does. The first call names the kind of
        // the other arrow and must not touch this one, which is still opening because no frame has
        // run.
        m_ui.CloseArrow(row.kind == 5 ? 0 : 5);
        EXPECT_EQ(button->GetState(), kUiOpening) << "the other arrow's close leaves it";
        m_ui.CloseArrow(row.kind);
        EXPECT_EQ(button->GetState(), kUiClosing);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ButtonRequests, testing::ValuesIn(kButtons),
                         [](const auto& row) { return std::string(row.param.name); });

// The big select panel of each choice count; another count leaves none current.
struct BigSelectCase {
    const char* name;
    std::int32_t count;
    bool panel;
};

// 1 and 5 lie just outside the counts that have a panel.
const BigSelectCase kBigSelects[] = {
    {"twoChoices", 2, true},
    {"threeChoices", 3, true},
    {"fourChoices", 4, true},
    {"fiveChoicesOpenNothing", 5, false},
    {"oneChoiceOpensNothing", 1, false},
};

class BigSelectRequests : public CommonUiCtrlTest, public testing::WithParamInterface<BigSelectCase> {};

TEST_P(BigSelectRequests, takeThePanelOfTheirCount) {
    const BigSelectCase& row = GetParam();
    // Five texts, so that the request for five choices also passes a full array.
    const char* texts[5] = {"A", "B", "C", "D", "E"};
    // A panel left open by an earlier request is forgotten, not closed.
    m_ui.OpenBigSelectPanel(row.count == 3 ? 2 : 3, texts);
    // The controller tracks one current panel, and its queries ask about that one. A request
    // without a panel clears it but leaves the earlier panel on screen. For count 5, panel 3 was
    // opened first: IsBigSelectPanelActive is false although panel 3 is still active.
    m_ui.OpenBigSelectPanel(row.count, texts);
    EXPECT_EQ(m_ui.IsBigSelectPanelActive(), row.panel);
    if (!row.panel) {
        EXPECT_EQ(m_ui.GetBigSelectPanelResult(), -1);
        EXPECT_TRUE(m_ui.GetBigSelect(3)->IsActive());
        return;
    }
    CBigSelectPanelUi& panel = *m_ui.GetBigSelect(row.count);
    for (std::int32_t c = 0; c < row.count; ++c) {
        // Choice c is written on part c + 1, since part 0 is not a choice.
        EXPECT_STREQ(panel.GetPartText(c + 1), texts[c]) << c;
    }
    // No frame has run yet: the request itself advances the panel by one.
    EXPECT_GT(panel.GetAnimFrame(1), 0.0f) << "advanced by one frame";
    ASSERT_GT(FramesUntil([&] { return panel.IsWait(); }), 0);
    Vyxlib::SetPadPressed(Vyxlib::kPadCross);
    m_ui.Update(1.0f);
    Vyxlib::SetPadPressed(0);
    EXPECT_EQ(m_ui.GetBigSelectPanelResult(), m_ui.GetBigSelectPanelSelectId());
    EXPECT_GE(m_ui.GetBigSelectPanelResult(), 0);
    // A new open clears the result.
    m_ui.CloseBigSelectPanel();
    // Close forgets the current panel at once and its result with it, so a caller has to read the
    // result before closing.
    EXPECT_FALSE(m_ui.IsBigSelectPanelActive());
    EXPECT_EQ(m_ui.GetBigSelectPanelResult(), -1) << "no current panel after the close";
}

INSTANTIATE_TEST_SUITE_P(Rows, BigSelectRequests, testing::ValuesIn(kBigSelects),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommonUiCtrlTest, aDisabledBigSelectChoiceRefusesItsDecide) {
    const char* texts[3] = {"A", "B", "C"};
    // Set before the panel opens, and opening it must not switch the choice back on.
    m_ui.SetBigSelectChoiceEnable(3, 0, false);
    EXPECT_FALSE(m_ui.IsBigSelectChoiceEnable(3, 0));
    EXPECT_TRUE(m_ui.IsBigSelectChoiceEnable(2, 0)) << "each count's panel has its own bytes";
    m_ui.SetBigSelectChoiceEnable(5, 0, false);
    EXPECT_FALSE(m_ui.IsBigSelectChoiceEnable(5, 0)) << "no panel of five";
    m_ui.OpenBigSelectPanel(3, texts);
    ASSERT_GT(FramesUntil([&] { return m_ui.GetBigSelect(3)->IsWait(); }), 0);
    // The cursor has to stand on the disabled choice, or the press below would prove nothing.
    ASSERT_EQ(m_ui.GetBigSelectPanelSelectId(), 0);
    Vyxlib::SetPadPressed(Vyxlib::kPadCross);
    m_ui.Update(1.0f);
    Vyxlib::SetPadPressed(0);
    // A refused decide leaves no result and doesn't close the panel, so the player can still pick
    // another choice.
    EXPECT_EQ(m_ui.GetBigSelectPanelResult(), -1);
    EXPECT_TRUE(m_ui.GetBigSelect(3)->IsWait());
}

// Unlike the big select panel, this one closes by itself after the decide and stays the current
// panel, so its answer can still be read when it is gone.
TEST_F(CommonUiCtrlTest, theSelectPanelRequestAsksOnTheTwoChoicePanelAndKeepsItsAnswer) {
    EXPECT_EQ(m_ui.GetSelectPanelResult(), -1) << "no current panel yet";
    m_ui.OpenSelectPanel(SelectPanelParam{{"Retry", "Quit"}});
    CSelectPanelUiQVX& panel = *m_ui.GetSelectPanel(0);
    EXPECT_TRUE(m_ui.IsSelectPanelActive());
    EXPECT_FALSE(m_ui.GetSelectPanel(1)->IsActive());
    EXPECT_GT(panel.GetAnimFrame(1), 0.0f) << "advanced by one frame";
    ASSERT_GT(FramesUntil([&] { return panel.IsWait(); }), 0);
    EXPECT_EQ(panel.GetCursor(), 0);
    // Each press gets its own Update: down moves the cursor from 0 to 1, then cross decides it.
    // Both elements are spelled as std::uint32_t because a braced list in a range-for needs a
    // single type.
    for (const std::uint32_t press : {std::uint32_t{Vyxlib::kPadDown}, std::uint32_t{Vyxlib::kPadCross}}) {
        Vyxlib::SetPadPressed(press);
        m_ui.Update(1.0f);
        Vyxlib::SetPadPressed(0);
    }
    EXPECT_EQ(m_ui.GetSelectPanelResult(), 1);
    EXPECT_GT(FramesUntil([&] { return !m_ui.IsSelectPanelActive(); }), 0);
    EXPECT_EQ(m_ui.GetSelectPanelResult(), 1) << "the answer stays for the caller";
}

// OpenPushButton hands out the first free prompt of three and returns null when none is free. The
// controller's flag, decide, close and active query reach a prompt with glyph 1 and pass over the
// others, so a prompt with another glyph has to be handled through the returned pointer.
TEST_F(CommonUiCtrlTest, thePushButtonPromptsAreTakenInTurnAndOnlyGlyphOneAnswersTheController) {
    PushButtonParam glyph0;
    PushButtonParam glyph1;
    glyph1.glyph = 1;
    glyph1.type = 2; // silent
    CPushButtonUi* first = m_ui.OpenPushButton(glyph0);
    CPushButtonUi* second = m_ui.OpenPushButton(glyph1);
    CPushButtonUi* third = m_ui.OpenPushButton(glyph0);
    EXPECT_EQ(first, m_ui.GetPushButton(0));
    EXPECT_EQ(second, m_ui.GetPushButton(1));
    EXPECT_EQ(third, m_ui.GetPushButton(2));
    EXPECT_EQ(m_ui.OpenPushButton(glyph0), nullptr) << "all three busy";
    EXPECT_TRUE(m_ui.IsPushButtonActive());
    m_ui.SetPushButtonFlag(false);
    EXPECT_FALSE(second->IsVisibleFlag());
    EXPECT_TRUE(first->IsVisibleFlag());
    m_ui.DecidePushButton();
    EXPECT_TRUE(second->IsDecided());
    EXPECT_FALSE(first->IsDecided());
    m_ui.ClosePushButton();
    // This prompt is inactive right after the call, without a closing animation.
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(first->IsActive() && third->IsActive());
    // False although two prompts are still open, since neither has glyph 1.
    EXPECT_FALSE(m_ui.IsPushButtonActive());
    m_ui.DecidePushButton();
    EXPECT_FALSE(first->IsDecided()) << "no glyph-one prompt to decide";
    // The freed prompt is the next one taken.
    EXPECT_EQ(m_ui.OpenPushButton(glyph0), second);
    // Unlike ClosePushButton, the reset also clears prompts with other glyphs.
    m_ui.ResetPushButtons();
    for (std::int32_t k = 0; k < 3; ++k) {
        EXPECT_FALSE(m_ui.GetPushButton(k)->IsActive()) << k;
    }
}

// Requests that open one widget.
struct OpenCase {
    const char* name;
    void (*request)(CCommonUiCtrl&);
    std::int32_t widget;
    // Runs after the test has made sure that only the row's widget is active, so a check may send
    // further requests of its own.
    bool (*check)(CCommonUiCtrl&);
};

const std::int32_t kListIds[5] = {1, 2, 3, 4, 5};

const OpenCase kOpens[] = {
    {"theWallpaperWithItsKind", [](CCommonUiCtrl& ui) { ui.OpenKabegami(1); }, kComUiKabegami,
     [](CCommonUiCtrl& ui) {
         auto* paper = static_cast<CKabegami00*>(ui.GetWidget(kComUiKabegami));
         // A second request while the wallpaper is open must be ignored. The kind stays 1, which
         // shows part 2 and hides part 1.
         ui.OpenKabegami(0);
         return paper->GetKind() == 1 && paper->IsPartVisible(2) && !paper->IsPartVisible(1);
     }},
    {"theBackgroundWallpaperInItsLoop", [](CCommonUiCtrl& ui) { ui.ShowWallPaper(2); }, kComUiWallPaper00,
     [](CCommonUiCtrl& ui) { return ui.GetWidget(kComUiWallPaper00)->GetState() == kUiWaiting; }},
    {"theTutorialPageOfTheKindAndMode", [](CCommonUiCtrl& ui) { ui.OpenTutorial(2, 1); }, kComUiTutorial,
     [](CCommonUiCtrl& ui) {
         auto* page = static_cast<CTutorialUiQVX*>(ui.GetWidget(kComUiTutorial));
         return page->GetKind() == 2 && page->GetMode() == 1 && !ui.IsTutorialClosed();
     }},
    {"theListBoardOverItsEntries",
     [](CCommonUiCtrl& ui) { ui.OpenComListText(7, 5, kListIds, kListIds, nullptr); }, kComUiComListText,
     [](CCommonUiCtrl& ui) {
         auto* board = static_cast<CComListTextUi*>(ui.GetWidget(kComUiComListText));
         return board->GetPage().count == 5 && !ui.IsComListTextWaiting();
     }},
    {"theFilterPanelWithItsRows", [](CCommonUiCtrl& ui) { ui.OpenFilterPanel(1, 3, true); },
     kComUiFilterPanel,
     [](CCommonUiCtrl& ui) {
         CComUiBase* panel = ui.GetWidget(kComUiFilterPanel);
         // The request has already advanced the panel by a frame. With three rows, part 4 shows
         // and part 5 doesn't.
         return panel->GetAnimFrame(1) > 0.0f && panel->IsPartVisible(4) && !panel->IsPartVisible(5);
     }},
};

class OpenRequests : public CommonUiCtrlTest, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenRequests, openTheirWidget) {
    const OpenCase& row = GetParam();
    row.request(m_ui);
    // Starts at row 0, so the illustration is covered too. A request that opened a second widget
    // by mistake would fail here.
    for (std::int32_t k = 0; k < kCommonUiIndexCount; ++k) {
        EXPECT_EQ(m_ui.GetWidget(k)->IsActive(), k == row.widget) << k;
    }
    EXPECT_TRUE(row.check(m_ui));
}

INSTANTIATE_TEST_SUITE_P(Rows, OpenRequests, testing::ValuesIn(kOpens),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommonUiCtrlTest, theListBoardWaitsOnceOpenAndClosesOnRequest) {
    m_ui.OpenComListText(7, 5, kListIds, kListIds, nullptr);
    EXPECT_GT(FramesUntil([&] { return m_ui.IsComListTextWaiting(); }), 0);
    m_ui.CloseComListText();
    // Waiting ends with the close call, but the board stays active until its closing animation is
    // over. The two queries answer different questions.
    EXPECT_FALSE(m_ui.IsComListTextWaiting());
    EXPECT_GT(FramesUntil([&] { return !m_ui.GetWidget(kComUiComListText)->IsActive(); }), 0);
}

// The caption the caption mode picks; a lone "*" shows nothing.
struct CaptionCase {
    const char* name;
    std::int32_t mode;
    const char* text;
    bool timed;
    std::int32_t shown; // caption, -1 none
};

// Modes 0 to 2 pick the caption of the same number, and another value such as 7 falls back to the
// first.
const CaptionCase kCaptions[] = {
    {"modeZeroShowsOnTheFirst", 0, "Hello.", false, 0},
    {"modeOneShowsOnTheSecond", 1, "Hello.", false, 1},
    {"modeTwoShowsOnTheThird", 2, "Hello.", false, 2},
    {"anyOtherModeShowsOnTheFirst", 7, "Hello.", false, 0},
    {"aLoneStarShowsNothing", 0, "*", false, -1},
    {"aTimedCaptionOnTheModesCaption", 2, "Later.", true, 2},
    {"aTimedLoneStarShowsNothing", 1, "*", true, -1},
};

class CaptionRequests : public CommonUiCtrlTest, public testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionRequests, showOnTheCaptionOfTheMode) {
    const CaptionCase& row = GetParam();
    m_ui.SetCaptionMode(row.mode);
    if (row.timed) {
        m_ui.SetVoiceCaptionEx(row.text, "cue", 5.0f);
    } else {
        m_ui.SetVoiceCaption(row.text, "cue");
    }
    for (std::int32_t c = 0; c < 3; ++c) {
        // HasText is checked and not IsActive, because a timed caption gets its text at the
        // request but becomes active a frame later.
        EXPECT_EQ(m_ui.GetCaption(c)->HasText(), c == row.shown) << c;
    }
    if (row.shown < 0) {
        return;
    }
    CVoiceCaption& caption = *m_ui.GetCaption(row.shown);
    EXPECT_STREQ(caption.GetText(), row.text);
    EXPECT_EQ(caption.IsActive(), !row.timed) << "a timed caption opens after its delay";
    if (row.timed) {
        Frame();
        EXPECT_TRUE(caption.IsActive());
        EXPECT_GT(FramesUntil([&] { return !caption.HasText(); }), 0) << "and ends after its duration";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CaptionRequests, testing::ValuesIn(kCaptions),
                         [](const auto& row) { return std::string(row.param.name); });

// One list is used twice, first cancelled with circle and then decided with cross. While it is
// shown the result is -1, the same as after a cancel, so a caller must check IsSaveUiClosed before
// it reads the result as an answer.
TEST_F(CommonUiCtrlTest, theSaveListsResultIsTheDecidedSlotAndNoneWhileShownOrCancelled) {
    std::array<SaveSlotInfo, kGameSaveSlots> slots{};
    EXPECT_FALSE(m_ui.IsAnySaveSlotMarked());
    slots[3].used = 1;
    CSaveUI& list = *m_ui.GetSaveUi();
    for (const std::uint32_t press : {std::uint32_t{Vyxlib::kPadCircle}, std::uint32_t{Vyxlib::kPadCross}}) {
        SCOPED_TRACE(press);
        list.StartWithSlots(kSaveModeLoad, false, slots);
        EXPECT_TRUE(m_ui.IsAnySaveSlotMarked());
        EXPECT_FALSE(m_ui.IsSaveUiClosed());
        ASSERT_GT(FramesUntil([&] { return list.IsWait(); }), 0);
        EXPECT_EQ(m_ui.GetSaveUiResult(), -1);
        Vyxlib::SetPadPressed(press);
        m_ui.Update(1.0f);
        Vyxlib::SetPadPressed(0);
        ASSERT_GT(FramesUntil([&] { return m_ui.IsSaveUiClosed(); }), 0);
        // The result is the slot's index in the array and not a count of the used slots: slot 3 is
        // the only used one and gives 3.
        EXPECT_EQ(m_ui.GetSaveUiResult(), press == Vyxlib::kPadCross ? 3 : -1);
    }
}

// The layers read back from a small target: a shown caption's panel and the guide bar lie at the top of
// the screen; a covering wipe and the shut doors fill the whole screen.
enum class Seen { kNothing, kTopPanel, kWipe, kDoors };

struct CaptionPlaceCase {
    const char* name;
    bool option;
    bool inFront;
    bool wipe;
    bool doors;
    Seen seen;
};

// Taken together the rows fix the order from back to front: a normal caption, the wipes, a caption
// in front, the doors. The option decides whether captions are drawn at all.
const CaptionPlaceCase kCaptionPlaces[] = {
    {"withTheOptionOffACaptionNeverDraws", false, false, false, false, Seen::kNothing},
    {"withTheOptionOnTheCaptionDraws", true, false, false, false, Seen::kTopPanel},
    {"aCaptionLiesBelowTheWipes", true, false, true, false, Seen::kWipe},
    {"aCaptionInFrontLiesAboveTheWipes", true, true, true, false, Seen::kTopPanel},
    {"aCaptionInFrontLiesBelowTheDoors", true, true, false, true, Seen::kDoors},
};

// Adds what real drawing needs, the materials and a target whose pixels can be read back.
class LayerDraw : public CommonUiCtrlTest {
protected:
    static constexpr std::uint32_t kWidth = ReadBackTarget::kWidth;

    void SetUp() override {
        CommonUiCtrlTest::SetUp();
        AppMaterial::Setup();
        m_target = std::make_unique<ReadBackTarget>();
        ASSERT_TRUE(m_target->Ok());
        // The option byte is global, so its value is kept here and put back in TearDown.
        m_option = CGameCom::GetOptionByte();
    }
    // Undone in the reverse order of SetUp: the option, the target, the materials, and last the
    // controller with its base fixture.
    void TearDown() override {
        CGameCom::SetOptionByte(m_option);
        m_target.reset();
        AppMaterial::Cleanup();
        ClearMaterials();
        CommonUiCtrlTest::TearDown();
    }

    // One layer drawn over a blue target; what lies at the top panels' place (at `row`: the captions
    // span layout y 390..450 about the centre line, row 12; the guide bar 468..524, row 4).
    Seen DrawAtTheTop(void (CCommonUiCtrl::*layer)(), std::size_t row = 12) {
        const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const std::vector<std::uint8_t> pixels = m_target->Drawn(blue, [&] { (m_ui.*layer)(); });
        // Four bytes a pixel, with red first and blue third, taken from the middle column of the
        // given row.
        const std::uint8_t* p = &pixels[(row * kWidth + kWidth / 2) * 4];
        // The layer is recognised by its colour. Pixels still blue mean that nothing was drawn
        // there. Near-black is tested before the last line, where a pixel such as 3, 5, 4 would
        // pass for a panel because its green is above its red.
        if (p[2] > 200 && p[0] < 30) {
            return Seen::kNothing;
        }
        if (p[0] < 20 && p[1] < 20 && p[2] < 20) {
            return Seen::kWipe;
        }
        // Red well above green and green above blue, the brown of the doors: 160, 100, 40 passes
        // because 160 > 130 and 100 > 40. A plain red with equal green and blue does not pass and
        // ends up as nothing.
        if (p[0] > p[1] + 30 && p[1] > p[2]) {
            return Seen::kDoors;
        }
        return p[1] > p[0] ? Seen::kTopPanel : Seen::kNothing;
    }

    std::unique_ptr<ReadBackTarget> m_target;
    std::uint8_t m_option = 0;
};

class CaptionPlaces : public LayerDraw, public testing::WithParamInterface<CaptionPlaceCase> {};

TEST_P(CaptionPlaces, drawWhereTheOptionAndTheInFrontFlagPutThem) {
    const CaptionPlaceCase& row = GetParam();
    CGameCom::SetOptionByte(row.option ? 1 : 0);
    // A timed caption shows without a voice to wait for.
    m_ui.SetVoiceCaptionEx("Over here!", "cue", 10000.0f);
    // The flag belongs to the caption and is set after the request. Caption 0 is the one in use
    // because no caption mode was set.
    m_ui.GetCaption(0)->SetInFront(row.inFront);
    if (row.wipe) {
        m_ui.OpenWipe();
    }
    if (row.doors) {
        m_ui.StartLoading();
    }
    // Long enough for the caption, the wipe and the doors to finish opening. The assertions below
    // check that they did, so the pixel is read from a settled screen and not from the middle of
    // an animation.
    for (int k = 0; k < 60; ++k) {
        Frame();
    }
    ASSERT_TRUE(m_ui.GetCaption(0)->IsWait());
    ASSERT_EQ(m_ui.IsWipeWait(), row.wipe);
    ASSERT_EQ(m_ui.GetFusuma()->IsWait(), row.doors);
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawFront), row.seen);
}

INSTANTIATE_TEST_SUITE_P(Rows, CaptionPlaces, testing::ValuesIn(kCaptionPlaces),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(LayerDraw, theBossWarningLiesOnTheShutDoors) {
    m_ui.StartLoading();
    m_ui.OpenBossWarning();
    // Eighty frames cover the warning's opening of up to 60 as well as the shutting of the doors.
    for (int k = 0; k < 80; ++k) {
        Frame();
    }
    ASSERT_TRUE(m_ui.GetFusuma()->IsWait());
    ASSERT_TRUE(m_ui.IsBossWarningDone());
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const std::vector<std::uint8_t> pixels = m_target->Drawn(blue, [&] { m_ui.DrawFront(); });
    // The warning is a band across the middle of the screen, so the centre pixel shows it while
    // the row near the top must still show the doors.
    const std::uint8_t* centre = &pixels[(ReadBackTarget::kHeight / 2 * kWidth + kWidth / 2) * 4];
    EXPECT_GT(centre[0], 150) << "the warning's red band";
    EXPECT_LT(centre[1], 60);
    EXPECT_LT(centre[2], 60);
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawFront), Seen::kDoors) << "the doors round it";
}

// SetHowToFront just records the wish, and the bar changes layer in UpdateLayout. Until then both
// layers draw as before, so the bar is neither drawn twice nor missing from a frame in which the
// flag changes.
TEST_F(LayerDraw, theGuideBarChangesLayerAtTheSyncAfterTheFrontFlag) {
    constexpr std::size_t kBarRow = 4;
    m_ui.OpenHowTo("guide");
    for (int k = 0; k < 30; ++k) {
        Frame();
    }
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawMiddle, kBarRow), Seen::kTopPanel);
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawFront, kBarRow), Seen::kNothing);
    // Set on the update worker while the render worker may be drawing: the layers follow at the sync.
    m_ui.SetHowToFront(true);
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawMiddle, kBarRow), Seen::kTopPanel);
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawFront, kBarRow), Seen::kNothing);
    m_ui.UpdateLayout();
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawMiddle, kBarRow), Seen::kNothing);
    EXPECT_EQ(DrawAtTheTop(&CCommonUiCtrl::DrawFront, kBarRow), Seen::kTopPanel);
}

TEST(ButtonGlyphs, theShiftJisNamesAreStoredAsTheirBytes) {
    EXPECT_STREQ(ButtonGlyphName(0), "ic_maru_64");
    // Written as byte escapes, so the expected bytes don't depend on the encoding of the source
    // file. A hex escape takes in all hex digits that follow it, and the underscore ends the last
    // one.
    EXPECT_STREQ(ButtonGlyphName(4), "ic_\x81\x45\x81\x45_64");
    EXPECT_STREQ(ButtonGlyphName(18), "ic_\x81\x45\x81\x45_64_efe");
    EXPECT_STREQ(ButtonGlyphName(29), "cui_button47");
    // Names exist for 0 to 29, and the first index past them gives null.
    EXPECT_EQ(ButtonGlyphName(30), nullptr);
}

// A dot is added every 15 counts, up to three: 14 / 15 = 0, 15 / 15 = 1, 44 / 15 = 2, 59 / 15 = 3,
// and 60 / 15 = 4 is held at 3. Before the start and after the stop there is no text at all.
TEST(NowLoading, theDotsFollowTheCounterRoundItsSixtyFrames) {
    CNowLoading loading;
    EXPECT_EQ(loading.Text(), nullptr);
    loading.StartNowLoading(0);
    const struct {
        int counter;
        const char* text;
    } kSteps[] = {{14, "Now Loading"},
                  {15, "Now Loading."},
                  {44, "Now Loading.."},
                  {59, "Now Loading..."},
                  {60, "Now Loading..."}};
    for (const auto& step : kSteps) {
        // The counter climbs until it wraps, so the steps in the table must be in rising order. A
        // lower one would skip this loop and be compared with the text of a later count.
        while (loading.GetCounter() < step.counter) {
            loading.StepNowLoading();
        }
        EXPECT_STREQ(loading.Text(), step.text) << step.counter;
    }
    // The counter reaches 60 and the next step takes it back to 0, so one round has 61 values.
    loading.StepNowLoading();
    EXPECT_EQ(loading.GetCounter(), 0);
    loading.StopNowLoading();
    // A step after the stop must not count.
    loading.StepNowLoading();
    EXPECT_EQ(loading.GetCounter(), 0);
    EXPECT_EQ(loading.Text(), nullptr);
}

} // namespace
