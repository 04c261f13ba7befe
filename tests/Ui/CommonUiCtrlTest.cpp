// The common controller on the sample common-UI files: the doors and the loading indicator, the wipes,
// the message window's requests, growth and answers.
#include "Ui/CommonUiCtrl.h"

#include "Engine/Effect/ScreenFade.h"
#include "Game/Sound/SoundGameWork.h"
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

class CommonUiCtrlTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Vyxlib::ResetPadWork();
        ScreenFade::ClearFade(1);
        for (const FileId id : {9227, 9250, 9255, 9258, 14352, 14369}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
        ASSERT_TRUE(m_ui.SetUp());
    }
    void TearDown() override {
        m_ui.Exit();
        UiFixture::TearDown();
    }
    // One frame of the common task: update, then the sync.
    void Frame(float f = 1.0f) {
        m_ui.Update(f);
        m_ui.UpdateLayout();
    }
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
        ASSERT_NE(m_ui.GetWidget(k), nullptr) << k;
        EXPECT_EQ(m_ui.GetWidget(k)->GetLayoutIndex(), CommonUiLayoutOf(k).layout) << k;
        EXPECT_FALSE(m_ui.GetWidget(k)->IsActive()) << k;
    }
    EXPECT_EQ(m_ui.GetMessage()->GetPartCount(), 4);
    EXPECT_EQ(m_ui.GetWidget(kComUiFusuma), m_ui.GetFusuma());
}

TEST_F(CommonUiCtrlTest, theWidgetsAreTheirOwnKindsWithTheirChoiceCountsAndVariants) {
    for (std::int32_t count = 2; count <= 4; ++count) {
        ASSERT_NE(m_ui.GetBigSelect(count), nullptr);
        EXPECT_EQ(m_ui.GetBigSelect(count)->GetChoiceCount(), count);
        EXPECT_EQ(static_cast<CComUiBase*>(m_ui.GetBigSelect(count)),
                  m_ui.GetWidget(kComUiBigSelect2 + count - 2));
    }
    EXPECT_EQ(m_ui.GetSelectPanel(0)->ChoicePart(0), 1) << "two choices on parts 1 and 2";
    EXPECT_EQ(m_ui.GetSelectPanel(1)->ChoicePart(0), 4) << "three choices on parts 4 to 6";
    EXPECT_EQ(m_ui.GetSaveUi()->GetPartCount(), 11);
}

TEST_F(CommonUiCtrlTest, theSoundLayersCaptionHookShowsOnTheCaptionOfTheModeUntilExit) {
    ASSERT_NE(GetSoundGameWorkHooks().showVoiceCaption, nullptr);
    m_ui.SetCaptionMode(1);
    GetSoundGameWorkHooks().showVoiceCaption("v_cue", "Over here!");
    EXPECT_STREQ(m_ui.GetCaption(1)->GetText(), "Over here!");
    EXPECT_FALSE(m_ui.GetCaption(0)->HasText());
    EXPECT_TRUE(m_ui.GetCaption(1)->IsActive());
    m_ui.Exit();
    EXPECT_EQ(GetSoundGameWorkHooks().showVoiceCaption, nullptr);
}

TEST_F(CommonUiCtrlTest, theSaveListsDeleteQuestionGoesThroughTheMessageWindow) {
    // Load mode over two used slots: the delete button asks, "yes" deletes and moves on.
    std::array<SaveSlotInfo, kGameSaveSlots> slots{};
    slots[2].used = slots[5].used = 1;
    CSaveUI& list = *m_ui.GetSaveUi();
    list.StartWithSlots(kSaveModeLoad, false, slots);
    ASSERT_GT(FramesUntil([&] { return list.IsWait(); }), 0);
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
    EXPECT_GT(FramesUntil([&] { return !list.IsConfirming(); }), 0);
    EXPECT_TRUE(list.GetSlot(2).used != 0 && list.IsActive());
}

TEST_F(CommonUiCtrlTest, theDoorsAreReadyWhenIdleThenOnlyOnceShutUntilTheyOpenAgain) {
    EXPECT_TRUE(m_ui.IsFusumaReady());
    m_ui.StartLoading();
    EXPECT_FALSE(m_ui.IsFusumaReady());
    EXPECT_TRUE(m_ui.GetLoading()->IsActive());
    EXPECT_EQ(m_ui.GetFusuma()->GetDrawState(), kUiHidden) << "the request itself hands nothing over";
    m_ui.UpdateLayout();
    EXPECT_EQ(m_ui.GetFusuma()->GetDrawState(), kUiOpening) << "this frame's sync does";
    const int frames = FramesUntil([&] { return m_ui.IsFusumaReady(); });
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

TEST_F(CommonUiCtrlTest, closingTheDoorsClosesTheTipsPanelButClosingHiddenDoorsClosesNothing) {
    CTipsMessageUi* tips = m_ui.GetTipsMessage();
    tips->StartLoop();
    m_ui.GetFusuma()->Close();
    EXPECT_EQ(tips->GetState(), kUiWaiting) << "hidden doors close nothing";
    m_ui.StartLoading();
    m_ui.GetFusuma()->Close();
    EXPECT_EQ(tips->GetState(), kUiClosing);
}

TEST_F(CommonUiCtrlTest, aForcedLoadingStartRestartsTheIndicatorWithItsNewKind) {
    m_ui.GetLoading()->Start(0, false);
    Frame();
    Frame();
    m_ui.GetLoading()->Start(1, false);
    EXPECT_EQ(m_ui.GetLoading()->GetKind(), 0) << "running and not forced";
    m_ui.GetLoading()->Start(1, true);
    EXPECT_EQ(m_ui.GetLoading()->GetKind(), 1);
    EXPECT_EQ(m_ui.GetLoading()->GetState(), kUiOpening);
    EXPECT_FLOAT_EQ(m_ui.GetLoading()->GetAnimFrame(1), 0.0f);
}

TEST_F(CommonUiCtrlTest, aWipeReportsCoveredOnlyAfterItsHoldWhichEndsAfterEightFramesAtFactorTwo) {
    m_ui.OpenWipe();
    CWipe* wipe = m_ui.GetWipe(0);
    int guard = 0;
    while (wipe->GetState() == kUiOpening && ++guard < 60) {
        m_ui.Update(1.0f);
        EXPECT_FALSE(m_ui.IsWipeWait());
    }
    ASSERT_EQ(wipe->GetState(), kUiDecide);
    int holdFrames = 0;
    while (wipe->GetState() == kUiDecide && holdFrames < 30) {
        EXPECT_FALSE(m_ui.IsWipeCovering());
        wipe->Update(2.0f);
        ++holdFrames;
    }
    EXPECT_EQ(holdFrames, 8);
    EXPECT_TRUE(m_ui.IsWipeWait());
    m_ui.CloseWipeAll();
    EXPECT_EQ(wipe->GetState(), kUiClosing);
}

TEST_F(CommonUiCtrlTest, aMessageRequestOpensTheWindowDimsTheScreenAndTakesThePointerScreen) {
    GetPointerWork().currentScreen = 3;
    CMsgLayoutParam param;
    m_ui.RequestMessage(param, "Save the game?");
    CMessageUi* msg = m_ui.GetMessage();
    EXPECT_EQ(msg->GetState(), kUiOpening);
    EXPECT_STREQ(msg->GetPartText(0), "Save the game?");
    EXPECT_EQ(msg->GetAnswer(), -1);
    EXPECT_EQ(GetPointerWork().currentScreen, kMessagePointerScreen);
    EXPECT_NE(ScreenFade::GetFadeChannels().flags[1] & ScreenFade::kFadeRaising, 0u);
    EXPECT_FLOAT_EQ(ScreenFade::GetFadeChannels().target[1], 0.75f);
    // A second open keeps the screen it first took over.
    msg->Open();
    EXPECT_GT(FramesUntil([&] { return msg->IsWait(); }), 0);
    msg->Close();
    EXPECT_EQ(GetPointerWork().currentScreen, 3);
}

struct AnswerCase {
    const char* name;
    std::int32_t kind;
    std::uint32_t pressed;
    std::int32_t answer;
    std::int32_t decidePart; // layout index whose decide track runs, -1 none
};

const AnswerCase kAnswers[] = {
    {"yesNoDecideAnswersTheFirstButton", 2, Vyxlib::kPadCross, 0, 1},
    {"yesNoCancelAnswersTheSecondButton", 2, Vyxlib::kPadCircle, 1, 2},
    {"oneButtonDecideAnswersZero", 1, Vyxlib::kPadCross, 0, 3},
    {"noButtonIgnoresDecide", 0, Vyxlib::kPadCross, -1, -1},
    {"noButtonIgnoresCancel", 0, Vyxlib::kPadCircle, -1, -1},
};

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
    EXPECT_EQ(m_ui.GetMessageResult(), row.answer);
    if (row.decidePart >= 0) {
        EXPECT_EQ(msg->GetState(), kUiDecide);
        EXPECT_EQ(msg->GetPartTrack(row.decidePart), kUiTrackDecide);
        EXPECT_GT(FramesUntil([&] { return !msg->IsActive(); }), 0) << "closes after its decide track";
    } else {
        EXPECT_EQ(msg->GetState(), kUiWaiting);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CommonUiAnswers, testing::ValuesIn(kAnswers),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommonUiCtrlTest, theKindsButtonPartsAreHiddenWhileTheWindowAnimates) {
    CMsgLayoutParam param;
    param.m_iChoice = 1;
    m_ui.RequestMessage(param, "Done.");
    CMessageUi* msg = m_ui.GetMessage();
    Frame();
    EXPECT_FALSE(msg->IsPartsVisible(2)) << "part 1 hidden for one button";
    EXPECT_TRUE(msg->IsPartsVisible(4)) << "part 3 shown";
}

// Ten layout units per byte: a line's width is ten times its length.
float TenPerByte(const char* line) {
    return 10.0f * static_cast<float>(std::strlen(line));
}

struct GrowthCase {
    const char* name;
    std::string text;
    float scaleX, scaleY, offsetY;
};

const GrowthCase kGrowths[] = {
    {"width299StaysUnscaled", std::string(29, 'x') + "\n" + std::string(29, 'y'), 1.0f, 1.0f, 0.0f},
    {"width600DoublesTheWidth", std::string(60, 'x'), 2.0f, 1.0f, 0.0f},
    {"fourLinesStayUnscaled", "a\nb\nc\nd", 1.0f, 1.0f, 0.0f},
    {"sixLinesGrowByTwoFifths", "a\nb\nc\nd\ne\nf", 1.0f, 1.4f, 54.0f / 1080.0f},
    {"anEmptyTextIsOneLine", "", 1.0f, 1.0f, 0.0f},
};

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

TEST(ButtonGlyphs, theShiftJisNamesAreStoredAsTheirBytes) {
    EXPECT_STREQ(ButtonGlyphName(0), "ic_maru_64");
    EXPECT_STREQ(ButtonGlyphName(4), "ic_\x81\x45\x81\x45_64");
    EXPECT_STREQ(ButtonGlyphName(18), "ic_\x81\x45\x81\x45_64_efe");
    EXPECT_STREQ(ButtonGlyphName(29), "cui_button47");
    EXPECT_EQ(ButtonGlyphName(30), nullptr);
}

TEST(NowLoading, theDotsFollowTheCounterRoundItsSixtyFrames) {
    CNowLoading loading;
    EXPECT_EQ(loading.Text(), nullptr);
    loading.Start(0);
    const struct {
        int counter;
        const char* text;
    } kSteps[] = {{14, "Now Loading"},
                  {15, "Now Loading."},
                  {44, "Now Loading.."},
                  {59, "Now Loading..."},
                  {60, "Now Loading..."}};
    for (const auto& step : kSteps) {
        while (loading.GetCounter() < step.counter) {
            loading.Step();
        }
        EXPECT_STREQ(loading.Text(), step.text) << step.counter;
    }
    loading.Step();
    EXPECT_EQ(loading.GetCounter(), 0);
    loading.Stop();
    loading.Step();
    EXPECT_EQ(loading.GetCounter(), 0);
    EXPECT_EQ(loading.Text(), nullptr);
}

} // namespace
