// The novel text engine on a fake layout: the reveal and its tags, the page-wait markers, skipping to
// the next marker, waits, line mode's fade and clear, auto mode, and pages that do not close a tag.
#include "Adv/Layout/NovelText.h"
#include "Adv/Layout/AdvLayout.h"
#include "Game/Global/GameCom.h"
#include "Source_Dx11/Io/PadWork.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

struct FakeHost : CNovelText::Host {
    std::vector<std::string> calls;
    void ShowPageIcon(std::int32_t kind, float, float) override {
        calls.push_back("icon " + std::to_string(kind));
    }
    void HidePageIcon() override { calls.push_back("hide icon"); }
    void ShowAutoIcon(bool on) override { calls.push_back(on ? "auto on" : "auto off"); }
    float TextWidth(const char* text) override {
        return 10.0f * static_cast<float>(std::string(text).size());
    }
    float LineHeight() override { return 40.0f; }
    // 10 pixels a byte along a line, 40 a line, a centred line (code 2) half its width left of x, a
    // right-aligned one (code 1) its whole width; records
    // the text it was asked to lay out.
    bool FindText(const char* text, const char* search, float x, float y, std::int32_t align, float* outX,
                  float* outY) override {
        laidOut = text;
        const std::string page = text;
        const std::size_t at = page.find(search);
        if (at == std::string::npos) {
            return false;
        }
        const std::size_t lineStart = page.rfind('\n', at);
        const std::size_t column = lineStart == std::string::npos ? at : at - lineStart - 1;
        const std::size_t lineEnd = page.find('\n', at);
        const std::size_t lineBegin = lineStart == std::string::npos ? 0 : lineStart + 1;
        const float width =
            10.0f * static_cast<float>((lineEnd == std::string::npos ? page.size() : lineEnd) - lineBegin);
        *outX = x - (align == 2 ? width * 0.5f : align == 1 ? width : 0.0f) + 10.0f * static_cast<float>(column);
        *outY = y + 40.0f * static_cast<float>(
                                std::count(page.begin(), page.begin() + static_cast<long>(at), '\n'));
        return true;
    }
    std::string laidOut;
};

class NovelText : public testing::Test {
protected:
    void Start(const char* text, const TermList* terms = nullptr) {
        m_novel.SetUp(&m_host, nullptr, nullptr);
        m_novel.Start(text, terms, &m_flags);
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
    // The icon stands after the shown text and a marker glyph, on its line.
    EXPECT_FLOAT_EQ(m_novel.GetIconPos(0, 0), 80.0f + 60.0f);
    EXPECT_FLOAT_EQ(m_novel.GetIconPos(0, 1), 40.0f);
    EXPECT_EQ(RunUntil(2, 1, {Vyxlib::kPadCross, 0, 0}), 1);
    EXPECT_EQ(m_host.calls.back(), "hide icon");
    EXPECT_GT(RunUntil(3, 100), 0);
    EXPECT_EQ(m_novel.GetShown(), "OneTwoThree");
    EXPECT_EQ(m_host.calls.back(), "icon 1");
}

TEST_F(NovelText, thePageIconFollowsTheLinesEndOnEveryAlignment) {
    // "One", a marker glyph and the star: 9 bytes, 90 pixels laid out on the page's alignment.
    struct Case {
        const char* text;
        float x;
    } cases[] = {
        {"One[\xE2\x96\xBD]", 80.0f + 60.0f},
        {"<f_ac>One[\xE2\x96\xBD]", 960.0f - 45.0f + 60.0f},
        {"<f_ar>One[\xE2\x96\xBD]", 1840.0f - 90.0f + 60.0f},
    };
    for (const Case& c : cases) {
        m_host = FakeHost{};
        m_flags = CAdvLayout::kBackdrop;
        Start(c.text);
        m_flags |= CAdvLayout::kBackdrop;
        EXPECT_GT(RunUntil(3, 100), 0) << c.text;
        EXPECT_EQ(m_host.laidOut, "One\xE2\x96\xBD\xE2\x98\x86") << c.text;
        EXPECT_FLOAT_EQ(m_novel.GetIconPos(0, 0), c.x) << c.text;
    }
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

// Glossary terms: "Sword" on line 1 after a marker and a tag, "Moon" and "Sun" on line 2, "Star" twice in
// one place (as two list entries), "Sea" absent from the page.
TermList PageTerms() {
    TermList terms;
    const char* texts[] = {"Moon", "Sword", "Sea", "Star", "Star", "Sun"};
    for (const char* t : texts) {
        terms.texts[terms.count] = t;
        terms.ids[terms.count] = static_cast<std::uint16_t>(terms.count + 1);
        ++terms.count;
    }
    return terms;
}
constexpr const char* kTermPage = "A <f_ac>Sword[\xE2\x96\xBD] and\nthe Moon, Sun[\xE2\x97\x87]";

class NovelTerms : public NovelText {
protected:
    void SetUp() override { m_terms = PageTerms(); }
    void TearDown() override {
        for (std::uint16_t id = 1; id <= 6; ++id) {
            CGameCom::SetUnlock(13269 + id, false);
        }
    }
    TermList m_terms;
};

TEST_F(NovelTerms, termsAreFoundWhereTheShownPageLaysThemOutAndRankedInReadingOrder) {
    Start(kTermPage, &m_terms);
    m_novel.Update(1.0f, {}, &m_flags);
    // Tags and markers are out of the laid-out page, as they are out of the shown text.
    EXPECT_EQ(m_host.laidOut, "A Sword and\nthe Moon, Sun");
    // "Sea" is not in the page; the page holds three.
    ASSERT_EQ(m_novel.GetTermFound(), 3);
    struct Want {
        const char* text;
        float column, line;
        std::int32_t end;
    };
    // The centred page's lines (11 and 13 bytes) stand half their width left of 960; ends count the
    // page's own bytes, tags and markers included.
    const Want want[] = {{"Moon", 4 - 6.5f, 1, 31}, {"Sword", 2 - 5.5f, 0, 13}, {"Sun", 10 - 6.5f, 1, 36}};
    for (std::int32_t i = 0; i < 3; ++i) {
        const AdvTermPos& t = m_novel.GetTerm(i);
        EXPECT_STREQ(t.text, want[i].text);
        EXPECT_FLOAT_EQ(t.x, 960.0f + 10.0f * want[i].column) << t.text;
        EXPECT_FLOAT_EQ(t.y, 40.0f + 40.0f * want[i].line) << t.text;
        EXPECT_EQ(t.end, want[i].end) << t.text;
    }
}

TEST_F(NovelTerms, aRevealedTermFollowsItsCentredLineAsTheLineGrows) {
    Start(kTermPage, &m_terms);
    m_flags |= CAdvLayout::kBackdrop;
    ASSERT_GT(RunUntil(3, 200), 0);
    // Shown: "A Sword", 7 bytes centred; the whole first line would have put it 20 pixels further left.
    ASSERT_EQ(m_novel.GetShown(), "A Sword");
    EXPECT_FLOAT_EQ(m_novel.GetTerm(1).x, 960.0f - 35.0f + 20.0f);
}

TEST_F(NovelTerms, twoEntriesAtOnePlaceCountOnce) {
    TermList stars;
    stars.texts[0] = stars.texts[1] = "Star";
    stars.ids[0] = 4;
    stars.ids[1] = 5;
    stars.count = 2;
    Start("A Star", &stars);
    m_novel.Update(1.0f, {}, &m_flags);
    EXPECT_EQ(m_novel.GetTermFound(), 1);
    EXPECT_EQ(m_novel.GetTerm(0).id, 4);
}

TEST_F(NovelTerms, lbListsTheRevealedTermsAndAChosenTermIsMarkedRead) {
    Start(kTermPage, &m_terms);
    m_flags |= CAdvLayout::kBackdrop;
    ASSERT_GT(RunUntil(3, 200), 0);
    // At the first marker only "Sword" is revealed.
    m_novel.Update(1.0f, {}, &m_flags);
    EXPECT_EQ(m_novel.GetTermShown(), 1);
    m_novel.Publish(m_flags);
    EXPECT_EQ(m_novel.GetDrawTermCount(), 1);
    EXPECT_EQ(RunUntil(CNovelText::kStateTermList, 1, {Vyxlib::kPadL1, 0, 0}), 1);
    // Down wraps over the one revealed term; B goes back to the page wait.
    m_novel.Update(1.0f, {0, 0, Vyxlib::kPadDown}, &m_flags);
    EXPECT_EQ(m_novel.GetTermCursor(), 0);
    EXPECT_EQ(RunUntil(CNovelText::kStatePageWait, 1, {Vyxlib::kPadCircle, 0, 0}), 1);

    ASSERT_EQ(RunUntil(CNovelText::kStateTermList, 1, {Vyxlib::kPadL1, 0, 0}), 1);
    EXPECT_FALSE(IsGlossaryTermRead(2));
    EXPECT_EQ(RunUntil(CNovelText::kStateTermShown, 1, {Vyxlib::kPadCross, 0, 0}), 1);
    EXPECT_TRUE(IsGlossaryTermRead(2)) << "Sword's id";
    // A closes the glossary window; with it gone the list is back.
    EXPECT_EQ(RunUntil(CNovelText::kStateTermClosing, 1, {Vyxlib::kPadCross, 0, 0}), 1);
    EXPECT_EQ(RunUntil(CNovelText::kStateTermList, 2), 1);

    // Past the second marker all three are revealed, and the cursor wraps over them in reading order.
    EXPECT_EQ(RunUntil(CNovelText::kStatePageWait, 1, {Vyxlib::kPadCircle, 0, 0}), 1);
    EXPECT_EQ(RunUntil(2, 1, {Vyxlib::kPadCross, 0, 0}), 1);
    ASSERT_GT(RunUntil(3, 200), 0);
    m_novel.Update(1.0f, {}, &m_flags);
    EXPECT_EQ(m_novel.GetTermShown(), 3);
    ASSERT_EQ(RunUntil(CNovelText::kStateTermList, 1, {Vyxlib::kPadL1, 0, 0}), 1);
    m_novel.Update(1.0f, {0, 0, Vyxlib::kPadUp}, &m_flags);
    EXPECT_EQ(m_novel.GetTermCursor(), 2);
    EXPECT_EQ(RunUntil(CNovelText::kStateTermShown, 1, {Vyxlib::kPadCross, 0, 0}), 1);
    EXPECT_TRUE(IsGlossaryTermRead(6)) << "the last in reading order is Sun";
}

TEST_F(NovelTerms, lbWithoutARevealedTermKeepsThePageWaiting) {
    Start("No term here[\xE2\x96\xBD] Moon", &m_terms);
    m_flags |= CAdvLayout::kBackdrop;
    ASSERT_GT(RunUntil(3, 200), 0);
    m_novel.Update(1.0f, {Vyxlib::kPadL1, 0, 0}, &m_flags);
    EXPECT_EQ(m_novel.GetState(), CNovelText::kStatePageWait);
}

} // namespace
