// The novel text engine on a fake layout: the reveal and its tags, the page-wait markers, skipping to
// the next marker, waits, line mode's fade and clear, auto mode, and pages that do not close a tag.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Layout/NovelText.h"
#include "Source_Dx11/Io/PadWork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FakeHost : CNovelText::Host {
    std::vector<std::string> calls;
    void ShowPageIcon(std::int32_t kind, float, float) override { calls.push_back("icon " + std::to_string(kind)); }
    void HidePageIcon() override { calls.push_back("hide icon"); }
    void ShowAutoIcon(bool on) override { calls.push_back(on ? "auto on" : "auto off"); }
    float TextWidth(const char* text) override { return 10.0f * static_cast<float>(std::string(text).size()); }
    float LineHeight() override { return 40.0f; }
};

class NovelText : public testing::Test {
protected:
    void Start(const char* text) {
        m_novel.SetUp(&m_host, nullptr, nullptr);
        m_novel.Start(text, nullptr, &m_flags);
    }
    // Frames until the state is `state` (or the limit); the input each frame.
    int RunUntil(std::int32_t state, int limit, CNovelText::Input input = {}) {
        for (int f = 1; f <= limit; ++f) {
            m_novel.Update(1.0f, input, &m_flags);
            if (m_novel.GetState() == state) {
                return f;
            }
        }
        return -1;
    }
    FakeHost m_host;
    CNovelText m_novel;
    std::uint64_t m_flags = 0;
};

TEST_F(NovelText, anEmptyPageFinishesOnItsFirstStep) {
    Start("");
    EXPECT_NE(m_flags & CAdvLayout::kNovelActive, 0u);
    EXPECT_EQ(RunUntil(14, 400), 93); // the backdrop to half over 90 frames, then the first step ends it
    m_novel.Update(1.0f, {}, &m_flags);
    EXPECT_NE(m_flags & CAdvLayout::kPageFinished, 0u);
}

TEST_F(NovelText, charactersRevealAtTheSpeedsIntervalAndTagsAreRemoved) {
    Start("<f_ac>Ab\xE3\x81\x82");
    m_flags |= CAdvLayout::kBackdrop; // the backdrop already shows: straight to the reveal
    RunUntil(2, 2);
    std::vector<std::string> shown;
    for (int f = 0; f < 12; ++f) {
        m_novel.Update(1.0f, {}, &m_flags);
        shown.push_back(m_novel.GetShown());
    }
    EXPECT_EQ(m_novel.GetAlign(), 1) << "the format tag acts";
    // Speed 1 steps every 2 frames: the tag, then A, b and the 3-byte character.
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(shown[3], "A");
    EXPECT_EQ(shown[5], "Ab");
    EXPECT_EQ(shown[7], "Ab\xE3\x81\x82");
    EXPECT_EQ(m_novel.GetState(), 14);
}

TEST_F(NovelText, markersWaitWithTheirIconAndOtherBracketsShowNothing) {
    Start("One[\xE2\x96\xBD]Two[x]Three[\xE2\x97\x87]");
    m_flags |= CAdvLayout::kBackdrop;
    EXPECT_GT(RunUntil(3, 100), 0);
    EXPECT_EQ(m_novel.GetShown(), "One");
    EXPECT_EQ(m_host.calls.back(), "icon 0");
    EXPECT_NE(m_flags & CAdvLayout::kIconKind0, 0u);
    // The icon stands after the shown text, on its line.
    EXPECT_FLOAT_EQ(m_novel.GetIconPos(0, 0), 80.0f + 30.0f);
    EXPECT_EQ(RunUntil(2, 1, {Vyxlib::kPadCross, 0, 0}), 1);
    EXPECT_EQ(m_host.calls.back(), "hide icon");
    EXPECT_GT(RunUntil(3, 100), 0);
    EXPECT_EQ(m_novel.GetShown(), "OneTwoThree");
    EXPECT_EQ(m_host.calls.back(), "icon 1");
}

TEST_F(NovelText, aPressRevealsUpToTheNextMarkerWithOnlyFormatAndMusicTagsActing) {
    Start("Start <w_30><f_ar><v_cue>middle [\xE2\x96\xBD]rest");
    m_flags |= CAdvLayout::kBackdrop;
    RunUntil(2, 2);
    m_novel.Update(1.0f, {Vyxlib::kPadCross, 0, 0}, &m_flags);
    EXPECT_EQ(m_novel.GetShown(), "Start middle ");
    EXPECT_EQ(m_novel.GetAlign(), 2) << "f acts while skipping";
    EXPECT_EQ(m_novel.GetWait(), 0.0f) << "w does not";
    EXPECT_EQ(m_novel.GetState(), 3) << "the marker is reached in the same frame";
}

TEST_F(NovelText, aWaitTagHoldsTheTextForItsFrames) {
    Start("a<w_30>b");
    m_flags |= CAdvLayout::kBackdrop;
    RunUntil(2, 2);
    EXPECT_GT(RunUntil(7, 10), 0);
    EXPECT_EQ(m_novel.GetShown(), "a");
    EXPECT_EQ(RunUntil(2, 40), 30);
    EXPECT_EQ(m_novel.GetShown(), "a");
    EXPECT_GT(RunUntil(14, 10), 0);
    EXPECT_EQ(m_novel.GetShown(), "ab");
}

TEST_F(NovelText, anUnclosedTagOrBracketIsShownAsText) {
    Start("a<b[c");
    m_flags |= CAdvLayout::kBackdrop;
    EXPECT_GT(RunUntil(14, 40), 0) << "the page does not stall";
    EXPECT_EQ(m_novel.GetShown(), "a<b[c");
}

TEST_F(NovelText, lineModeFadesEachLineInAndEndsWithoutInput) {
    Start("<f_da>one\ntwo\n");
    m_flags |= CAdvLayout::kBackdrop;
    m_novel.SetMode(1);
    RunUntil(2, 2);
    EXPECT_GT(RunUntil(8, 5), 0);
    EXPECT_STREQ(m_novel.GetLine(), "one\n");
    EXPECT_NE(m_flags & CAdvLayout::kLineShown, 0u);
    // Without a voice the fade is 0.4 of 45 frames.
    EXPECT_EQ(RunUntil(2, 40), 18);
    EXPECT_GT(RunUntil(8, 5), 0);
    EXPECT_EQ(m_novel.GetShown(), "one\n");
    RunUntil(2, 40);
    // The end: the page fades out over 60 frames, waits 60 and clears.
    EXPECT_GT(RunUntil(12, 10), 0);
    EXPECT_EQ(RunUntil(13, 100), 60);
    EXPECT_EQ(RunUntil(14, 100), 60);
    EXPECT_EQ(m_novel.GetShown(), "");
}

TEST_F(NovelText, autoModeAdvancesAPageWait180FramesAfterTheMarkerWithoutAVoice) {
    Start("a[\xE2\x96\xBD]b");
    m_flags |= CAdvLayout::kBackdrop;
    RunUntil(2, 2);
    m_novel.Update(1.0f, {Vyxlib::kPadTriangle, 0, 0}, &m_flags);
    EXPECT_NE(m_flags & CAdvLayout::kNovelAuto, 0u);
    EXPECT_EQ(m_host.calls.back(), "auto on");
    EXPECT_GT(RunUntil(3, 10), 0);
    EXPECT_FLOAT_EQ(m_novel.GetAutoWait(), 180.0f);
    EXPECT_EQ(RunUntil(2, 400), 180);
}

} // namespace
