// The talk window's reveal, page end, auto mode and skip, and the speaker names the layout picks.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Layout/AdvTalkWindow.h"
#include "Source_Dx11/Io/PadWork.h"

#include <gtest/gtest.h>

namespace {

// Drives the talk window one update at a time and checks at which frame, and after how many shown
// bytes, something changes. The fixture clears the shared pad state before and after a test, so
// that a press or hold cannot leak into the next one. Say opens a text and spends one update;
// frame counts in the tests start after that. The speaker name cases at the end need no window.
class TalkWindow : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::ResetPadWork();
        m_window.Init();
        m_window.SetEnableInput(false);
    }
    void TearDown() override {
        Vyxlib::ResetPadWork();
        m_window.Exit();
    }
    // Opens with the text; the window waits from the next update on.
    void Say(const char* text, const TermList* terms = nullptr) {
        m_window.SetText(text, "Aoi", true, -1, terms);
        m_window.Update(1.0f);
    }
    // Returns the 1-based update on which the state was reached, or -1 when the limit runs out.
    // The press is set again before each update, so the default of 0 also clears one left by the
    // test body.
    int FramesUntil(std::uint16_t state, int limit, std::uint32_t pressed = 0) {
        for (int f = 1; f <= limit; ++f) {
            Vyxlib::SetPadPressed(pressed);
            m_window.Update(1.0f);
            if (m_window.GetTalkState() == state) {
                return f;
            }
        }
        return -1;
    }
    CAdvTalkWindow m_window;
};

TEST_F(TalkWindow, aThreeByteCharacterShowsOnTheFirstTickAndThePageEndsOnTheSecond) {
    Say("\xE3\x81\x82");
    m_window.Update(1.0f);
    EXPECT_EQ(m_window.GetShownBytes(), 0);
    m_window.Update(1.0f);
    EXPECT_EQ(m_window.GetShownBytes(), 3);
    m_window.Update(1.0f);
    EXPECT_EQ(m_window.GetTalkState(), CAdvTalkWindow::kRevealing);
    m_window.Update(1.0f);
    EXPECT_EQ(m_window.GetTalkState(), CAdvTalkWindow::kPageEnd);
}

TEST_F(TalkWindow, aLeadByteClaimingMoreThanRemainsRevealsOnlyTheText) {
    // 0xF0 opens a four-byte character but is the last byte here, so the reveal must stop at 2
    // bytes, the text's length.
    Say("a\xF0");
    FramesUntil(CAdvTalkWindow::kPageEnd, 20);
    EXPECT_EQ(m_window.GetShownBytes(), 2);
}

TEST_F(TalkWindow, aPressDuringTheRevealShowsItAllAndThePageEndsTheNextFrame) {
    Say("Hello there.");
    m_window.Update(1.0f);
    // The first frame shows the text, the second ends the page.
    EXPECT_EQ(FramesUntil(CAdvTalkWindow::kPageEnd, 5, Vyxlib::kPadCross), 2);
    EXPECT_EQ(m_window.GetShownBytes(), 12);
    // A again finishes the page.
    EXPECT_EQ(FramesUntil(CAdvTalkWindow::kFinished, 5, Vyxlib::kPadCross), 2);
    EXPECT_TRUE(m_window.IsEnd());
}

TEST_F(TalkWindow, autoModeAdvances60FramesAfterThePageEndsWithoutAVoice) {
    Say("Hi.");
    Vyxlib::SetPadPressed(Vyxlib::kPadTriangle);
    m_window.Update(1.0f);
    EXPECT_TRUE(m_window.IsAuto());
    FramesUntil(CAdvTalkWindow::kPageEnd, 20);
    EXPECT_EQ(FramesUntil(CAdvTalkWindow::kPromptClosing, 100), 60);
}

TEST_F(TalkWindow, holdingXSkipsEveryPageAtItsFirstFrame) {
    Say("A longer line to skip.");
    Vyxlib::SetPadHeld(Vyxlib::kPadSquare);
    EXPECT_EQ(FramesUntil(CAdvTalkWindow::kPageEnd, 5), 2);
    EXPECT_EQ(FramesUntil(CAdvTalkWindow::kPromptClosing, 5), 1);
}

TEST_F(TalkWindow, aTermIsPrintedOnceTheByteAfterItIsRevealed) {
    TermList terms;
    terms.texts[0] = "dojo";
    terms.ids[0] = 1;
    terms.count = 1;
    Say("The dojo.", &terms);
    ASSERT_EQ(m_window.GetTermFound(), 1);
    EXPECT_EQ(m_window.GetTerm(0).end, 8);
    // Revealing byte by byte: shown 8 bytes is "The dojo" (the term is not yet followed).
    int frame = 0;
    // The term ends at 4 + 4 = 8, and byte 9 is the full stop. Both loops share one 40-frame
    // budget, so a stalled reveal fails the test instead of hanging it.
    while (m_window.GetShownBytes() < 8 && frame++ < 40) {
        m_window.Update(1.0f);
    }
    m_window.UpdateLayout();
    EXPECT_EQ(m_window.GetDrawTermCount(), 0);
    while (m_window.GetShownBytes() < 9 && frame++ < 40) {
        m_window.Update(1.0f);
    }
    m_window.UpdateLayout();
    EXPECT_EQ(m_window.GetDrawTermCount(), 1);
}

TEST(TalkNames, speakersOverridesAndTheNeverUsedEntry) {
    struct Case {
        std::int32_t speaker, override;
        bool nameOnly;
        std::int32_t entry;
    };
    // Speakers 0 and 97 give their number plus 4. Speaker 5 takes another entry through override
    // 3, but name-only ignores the override and gives 5 + 4 = 9; 107 ignores its override too.
    const Case cases[] = {
        {106, 0, false, -1}, {107, 0, false, 1655}, {107, 5, false, 1655}, {0, 0, false, 4},
        {5, 3, false, 113},  {95, 0, false, 2621},  {97, 0, true, 2617},   {97, 0, false, 101},
        {5, 3, true, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speaker);
        EXPECT_EQ(CAdvLayout::TalkNameEntry(c.speaker, c.override, c.nameOnly), c.entry);
    }
}

} // namespace
