// The message log on the layout: talk and novel pages, the cursor running past either end, the names
// and the buffers' cuts, and a line's voice replayed from the voice bank.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/Game/Sound/SoundWrapperFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Parallel to kVoices: TalkPage reads both by index, so a count above 3 would run past their ends.
const char* const kTexts[3] = {"First.", "Second.", "Third."};
// The empty middle cue makes the second line voiceless, which the replay test relies on.
const char* const kVoices[3] = {"v_a00", "", "v_a02"};

LogPage TalkPage(std::int16_t count, std::int32_t total = 0) {
    LogPage page;
    page.count = count;
    // A total of 0 means that the page holds the whole log, while TalkPage(3, 5) stands for three
    // of five messages.
    page.total = total != 0 ? total : count;
    for (std::int32_t k = 0; k < count; ++k) {
        page.texts[k] = kTexts[k];
        page.voices[k] = kVoices[k];
        page.speakers[k] = static_cast<std::uint32_t>(k * 5);
    }
    return page;
}

LogPage NovelPage(const char* history) {
    LogPage page;
    page.count = 1;
    page.total = 1;
    page.texts[0] = history;
    return page;
}

// Sets up a layout with a script controller and drives its log input. It does not derive from
// testing::Test, so AdvLogVoice can combine it with the sound fixture without a second Test base.
// The pad state outlives a fixture, so it is reset on both sides of a test.
class LogFixture {
protected:
    LogFixture() {
        Vyxlib::ResetPadWork();
        AdvLayoutSetup setup;
        setup.script = &m_script;
        m_layout.SetUp(setup);
    }
    ~LogFixture() { Vyxlib::ResetPadWork(); }
    // One frame of log input with these buttons repeated or pressed.
    std::int32_t Input(std::uint32_t repeat, std::uint32_t pressed = 0) {
        Vyxlib::SetPadRepeat(repeat);
        Vyxlib::SetPadPressed(pressed);
        const std::int32_t r = m_layout.UpdateLogInput();
        Vyxlib::SetPadRepeat(0);
        Vyxlib::SetPadPressed(0);
        return r;
    }
    // Declared before m_layout, so it is still alive when the layout that was given its address is
    // destroyed.
    CAdvScriptCtrl m_script;
    CAdvLayout m_layout;
};

class AdvLog : public LogFixture, public testing::Test {};

TEST_F(AdvLog, theCursorStartsOnTheNewestEntryAndRunsPastEitherEnd) {
    struct Case {
        std::int16_t count;
        const char* keys; // u up, d down
        const char* results; // per key: n nothing, t past the top, b past the bottom
        std::int16_t cursor;
    };
    // In the case of three entries and "uuu" the cursor starts at 2, the first two keys move it to
    // 1 and 0, and the third reports the top edge and leaves it at 0.
    const Case cases[] = {
        {1, "u", "t", 0}, {1, "d", "b", 0}, {3, "d", "b", 2}, {3, "uuu", "nnt", 0}, {3, "ud", "nn", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + c.keys);
        m_layout.OpenLog(TalkPage(c.count));
        EXPECT_EQ(m_layout.GetLog().cursor, c.count - 1);
        for (std::size_t i = 0; c.keys[i] != '\0'; ++i) {
            const std::int32_t r = Input(c.keys[i] == 'u' ? Vyxlib::kPadUp : Vyxlib::kPadDown);
            const std::int32_t want = c.results[i] == 't'   ? CAdvLayout::kLogUp
                                      : c.results[i] == 'b' ? CAdvLayout::kLogDown
                                                            : CAdvLayout::kLogNothing;
            EXPECT_EQ(r, want) << i;
        }
        EXPECT_EQ(m_layout.GetLog().cursor, c.cursor);
        m_layout.CloseLog();
    }
}

TEST_F(AdvLog, openingHidesTheTextDimsTheSceneAndClosingGivesAllBack) {
    m_layout.GetNovel().SetAlign(2);
    m_layout.OpenLog(TalkPage(3, 5));
    EXPECT_TRUE(m_layout.IsFlag(CAdvLayout::kLogShown | CAdvLayout::kBackdrop | CAdvLayout::kTextHidden));
    EXPECT_TRUE(m_layout.IsPartActive(CAdvLayout::kPartScrollBar)) << "five messages, three on the page";
    EXPECT_EQ(Input(Vyxlib::kPadUp), CAdvLayout::kLogNothing);
    EXPECT_EQ(Input(Vyxlib::kPadUp), CAdvLayout::kLogNothing);
    EXPECT_EQ(Input(Vyxlib::kPadUp), CAdvLayout::kLogUp);
    EXPECT_TRUE(m_layout.IsFlag(CAdvLayout::kLogPastTop));
    // The layout just reports the edge with kLogUp; supplying the new page is the caller's part,
    // played here by the test.
    m_layout.UpdateLogPage(TalkPage(3, 5));
    EXPECT_FALSE(m_layout.IsFlag(CAdvLayout::kLogPastTop)) << "paging clears the edge";
    EXPECT_EQ(m_layout.GetLog().cursor, 0) << "the talk page keeps its cursor";
    EXPECT_EQ(Input(0, Vyxlib::kPadCircle), CAdvLayout::kLogClose);
    m_layout.CloseLog();
    EXPECT_FALSE(m_layout.IsFlag(CAdvLayout::kLogShown | CAdvLayout::kBackdrop | CAdvLayout::kTextHidden));
    EXPECT_FALSE(m_layout.IsPartActive(CAdvLayout::kPartScrollBar));
    EXPECT_EQ(m_layout.GetNovel().GetAlign(), 2);

    m_layout.OpenLog(TalkPage(2));
    EXPECT_FALSE(m_layout.IsPartActive(CAdvLayout::kPartScrollBar)) << "everything on one page";
}

TEST_F(AdvLog, theDrawSeesAPageOnlyAfterTheSyncWalk) {
    m_layout.OpenLog(TalkPage(1));
    m_layout.Sync();
    LogPage next = TalkPage(1);
    next.texts[0] = "Paged.";
    m_layout.UpdateLogPage(next);
    // The draw side still shows the state of the last Sync, although the update side already holds
    // the new page.
    EXPECT_STREQ(m_layout.GetDrawLog().talk[0].text, "First.");
    m_layout.Sync();
    EXPECT_STREQ(m_layout.GetDrawLog().talk[0].text, "Paged.");
}

TEST_F(AdvLog, thePageIconReachesTheDrawOnlyAtTheSyncWalk) {
    CAdvLayout layout;
    layout.Init();
    AdvLayoutSetup setup;
    setup.script = &m_script;
    layout.SetUp(setup);
    ASSERT_NE(layout.GetNovelIcon(), nullptr);
    CNovelIcon& icon = *layout.GetNovelIcon();
    icon.Start(1, 100.0f, 100.0f);
    EXPECT_FALSE(icon.IsShownOnDraw());
    layout.Sync();
    EXPECT_TRUE(icon.IsShownOnDraw());
    icon.Hide();
    EXPECT_TRUE(icon.IsShownOnDraw()) << "the frame being drawn keeps it";
    layout.Sync();
    EXPECT_FALSE(icon.IsShownOnDraw());
    layout.Exit();
}

TEST_F(AdvLog, entriesAreCutToTheirBuffers) {
    const std::string longText(500, 'x');
    const std::string longVoice(200, 'v');
    LogPage page = TalkPage(1);
    page.texts[0] = longText.c_str();
    page.voices[0] = longVoice.c_str();
    m_layout.OpenLog(page);
    // 500 and 200 characters go in; 383 and 127 are what buffers of 384 and 128 characters hold
    // beside the terminator.
    EXPECT_EQ(std::strlen(m_layout.GetLog().talk[0].text), 383u);
    EXPECT_EQ(std::strlen(m_layout.GetLog().talk[0].voice), 127u);
}

TEST(AdvLogNames, overridesWinOverTheSpeakersOwnNames) {
    struct Case {
        std::int32_t speaker, override, entry;
    };
    // Override 3 gives entry 113 for speakers 5 and 97 alike, while override 0 leaves 97, 95 and 0
    // their own entries. The speaker can still matter with an override: 5 gives -1 for speaker 106
    // but 1655 for 107.
    const Case cases[] = {{106, 5, -1}, {107, 5, 1655}, {5, 3, 113}, {97, 0, 2617},
                          {97, 3, 113}, {95, 0, 2621}, {0, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speaker);
        EXPECT_EQ(CAdvLayout::LogNameEntry(c.speaker, c.override), c.entry);
    }
}

TEST_F(AdvLog, aNovelHistoryGivesItsLinesAndTheLinesOfEachVoice) {
    m_layout.StartNovel("x", nullptr);
    m_layout.GetNovel().SetAlign(1);
    // Markers go, tags act and go; a voice's lines run to the next tagged or empty line.
    m_layout.OpenLog(NovelPage("<v_n01>One [\xE2\x96\xBD]\nstill one\n<v_n02>Two<f_al>\n\n"
                               "<v_txt_nv_zudize_toujou_>Quiet\nlast"));
    const AdvLogView& log = m_layout.GetLog();
    ASSERT_EQ(log.entries, 2);
    EXPECT_STREQ(log.voices[0].cue, "n01");
    EXPECT_EQ(log.voices[0].first, 0);
    EXPECT_EQ(log.voices[0].count, 2);
    EXPECT_STREQ(log.voices[1].cue, "n02");
    EXPECT_EQ(log.voices[1].first, 2);
    EXPECT_EQ(log.voices[1].count, 1);
    EXPECT_EQ(log.cursor, 1) << "on the last voice";
    const char* lines[] = {"One ", "still one", "Two", "", "Quiet", "last"};
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_STREQ(log.lines[i], lines[i]) << i;
    }
    EXPECT_EQ(log.align, 0) << "the format tag acted";
    m_layout.CloseLog();
    EXPECT_EQ(m_layout.GetNovel().GetAlign(), 1) << "the page's alignment comes back";
    EXPECT_TRUE(m_layout.IsFlag(CAdvLayout::kBackdrop)) << "the novel page keeps its backdrop";
}

TEST_F(AdvLog, aNovelHistoryWithoutVoicesHasNoEntryAndADoesNothing) {
    m_layout.StartNovel("x", nullptr);
    m_layout.OpenLog(NovelPage("Only text.\nMore text."));
    EXPECT_EQ(m_layout.GetLog().entries, 0);
    // With no voiced entry there is nothing to select, so kPadCross, the button the test names
    // call A, starts no replay.
    EXPECT_EQ(Input(0, Vyxlib::kPadCross), CAdvLayout::kLogNothing);
    EXPECT_FALSE(m_layout.IsFlag(CAdvLayout::kLogVoicePreparing));
    EXPECT_EQ(m_layout.GetLogVoice(), -1);
}

class AdvLogVoice : public LogFixture, public soundtest::SoundWrapperFixture {
protected:
    // Frames until the prepared voice starts.
    int UntilStarted(int limit) {
        // Frame runs before Input, so the layout looks at the voice after the sound side has
        // advanced. The result counts frames from 1, and -1 means that the limit ran out.
        for (int f = 1; f <= limit; ++f) {
            Frame();
            Input(0);
            if (m_layout.IsFlag(CAdvLayout::kLogVoiceStarted)) {
                return f;
            }
        }
        return -1;
    }
};

TEST_F(AdvLogVoice, aReplaysTheSelectedLineAndACursorMoveForgetsIt) {
    ASSERT_GE(Load(80, soundtest::ToneSheet("v_a", 3, 2000)), 0);
    m_layout.OpenLog(TalkPage(3));
    EXPECT_EQ(Input(0, Vyxlib::kPadCross), CAdvLayout::kLogNothing);
    EXPECT_TRUE(m_layout.IsFlag(CAdvLayout::kLogVoicePreparing));
    // The sheet number 80 sits above the low 16 bits and the cue's index in them: 80 * 65536 + 2
    // is 5242882, for cue v_a02 of the newest line.
    EXPECT_EQ(m_layout.GetLogVoice(), 80 * 65536 + 2);
    EXPECT_GT(UntilStarted(30), 0);
    EXPECT_FALSE(m_layout.IsFlag(CAdvLayout::kLogVoicePreparing));
    // A again on the same line goes on with the playing voice.
    EXPECT_EQ(Input(0, Vyxlib::kPadCross), CAdvLayout::kLogNothing);
    EXPECT_FALSE(m_layout.IsFlag(CAdvLayout::kLogVoicePreparing));
    // Up to the line without a voice: the replay is forgotten and A there does nothing.
    Input(Vyxlib::kPadUp);
    EXPECT_EQ(m_layout.GetLogVoice(), -1);
    Input(0, Vyxlib::kPadCross);
    EXPECT_FALSE(m_layout.IsFlag(CAdvLayout::kLogVoicePreparing));
    // Up again reaches the first line, whose cue v_a00 has index 0.
    Input(Vyxlib::kPadUp);
    Input(0, Vyxlib::kPadCross);
    EXPECT_EQ(m_layout.GetLogVoice(), 80 * 65536 + 0);
}

TEST_F(AdvLogVoice, aCueOutsideTheVoiceBankPlaysNothing) {
    ASSERT_GE(Load(80, soundtest::ToneSheet("v_b", 1, 2000)), 0);
    // The page asks for v_a00 while sheet 80 was made with the prefix v_b, so the lookup finds no
    // cue.
    m_layout.OpenLog(TalkPage(1));
    EXPECT_EQ(Input(0, Vyxlib::kPadCross), CAdvLayout::kLogNothing);
    EXPECT_FALSE(m_layout.IsFlag(CAdvLayout::kLogVoicePreparing));
    EXPECT_EQ(m_layout.GetLogVoice(), -1);
}

} // namespace
