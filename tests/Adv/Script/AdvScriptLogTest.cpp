// The message log's history on the interpreter: the page opened on a message, paging back and forth
// three at a time with the names in force at each message, and the novel form's one-message pages.
#include "Adv/Layout/AdvLayout.h"
#include "Adv/Script/AdvOpcodeTable.h"
#include "Adv/Script/AdvScriptCtrl.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tools/datakit/AdvScriptWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The pages the interpreter hands over, as "text/speaker/override" joined by spaces.
class PageLayout : public CAdvLayout {
public:
    void OpenLog(const LogPage& page) override { Record("open", page); }
    void UpdateLogPage(const LogPage& page) override { Record("page", page); }
    std::vector<std::string> pages;

private:
    // Flattens one page into a string such as "open 1/4: m1/5/3 m2/5/0 m3/0/0", so a test can
    // compare kind, position, texts, speakers and names in one go. The number before the slash is
    // the zero-based index of the page's first message in the history, the one after it the length
    // of the history.
    void Record(const char* what, const LogPage& page) {
        std::string s = std::string(what) + " " + std::to_string(page.first) + "/" + std::to_string(page.total) + ":";
        // Only page.count entries are read. That number can be smaller than page.total, as with
        // three entries out of four messages.
        for (std::int32_t k = 0; k < page.count; ++k) {
            s += std::string(" ") + page.texts[k] + "/" + std::to_string(page.speakers[k]) + "/" +
                 std::to_string(page.nameOverrides[k]);
        }
        pages.push_back(s);
    }
};

// An interpreter on the test's script and messages, handing its pages to the layout.
class AdvScriptPages : public testing::Test {
protected:
    // The setup carries raw pointers into both byte arrays, so they are moved into members first
    // and live as long as the fixture, not just for this call.
    void Load(datakit::Bytes script, datakit::Bytes messages) {
        m_scriptBytes = std::move(script);
        m_messages = std::move(messages);
        AdvScriptSetup setup;
        setup.script = m_scriptBytes.data();
        setup.scriptSize = m_scriptBytes.size();
        setup.messageData = m_messages.data();
        setup.messageSize = m_messages.size();
        setup.layout = &m_layout;
        m_script.Setup(setup);
        // A failed ASSERT leaves only Load, not the test that called it. The novel form's part has
        // the key {0, 0, 1, 0, 0} and must be found by the same three zeros.
        ASSERT_TRUE(m_script.SelectPartBy(0, 0, 0));
    }

    // Declared ahead of the interpreter on purpose: members are destroyed in reverse order, so the
    // bytes and the layout it points to go away after it.
    datakit::Bytes m_scriptBytes, m_messages;
    PageLayout m_layout;
    CAdvScriptCtrl m_script;
};

class AdvScriptLog : public AdvScriptPages {
protected:
    // Commands: 0 name 5 -> 3, 1 m0 (speaker 0), 2 m1 (5), 3 name 5 -> 0, 4 m2 (5), 5 wait, 6 m3 (0),
    // 7 m4 (0).
    void SetUp() override {
        datakit::AdvPartSpec part;
        part.key = {0, 0, 0, 0, 0};
        // A message takes its speaker and an index into part.strings; a name command takes a
        // speaker and the name to use from there on. Speaker 5 is therefore called 3 for m1 and is
        // back to 0 by the time of m2.
        part.commands = {{kAdvSpeakerName, {5, 3}}, {kAdvMessage, {0, 0}}, {kAdvMessage, {5, 1}},
                         {kAdvSpeakerName, {5, 0}}, {kAdvMessage, {5, 2}}, {kAdvWait, {1}},
                         {kAdvMessage, {0, 3}},     {kAdvMessage, {0, 4}}};
        std::vector<datakit::AdvMessageSpec> group;
        for (std::int32_t n = 0; n < 5; ++n) {
            // Label n and message n are added in the same pass, so string index n in a command
            // leads to the text "m" plus n.
            part.strings.push_back(datakit::AdvLabel(0, n));
            group.push_back({n, "m" + std::to_string(n), "v_" + std::to_string(n)});
        }
        Load(datakit::AdvScriptBytes({part}), datakit::AdvMessageDataBytes({group}));
    }
    // Only the index is set; the slot's other members keep their defaults, which is enough for a
    // script with a single part.
    static CAdvScriptCtrl::CommandSlot At(std::int32_t index) {
        CAdvScriptCtrl::CommandSlot slot;
        slot.index = index;
        return slot;
    }
    // Valid only once a page has been recorded, since back() on an empty vector is undefined.
    const std::string& Last() const { return m_layout.pages.back(); }
};

TEST_F(AdvScriptLog, theLogOpensOnTheMessageAndTheTwoBeforeWithTheNamesThen) {
    // Command 6 is m3, so the history is m0 to m3 and the page holds its last three. Each entry
    // carries the name in force at that message: m1 still shows 3, although command 3 has reset it
    // by the time the log opens.
    ASSERT_TRUE(m_script.OpenMessageLog(At(6)));
    EXPECT_EQ(Last(), "open 1/4: m1/5/3 m2/5/0 m3/0/0");
    // The top counts from one while the page's first counts from zero: first 1 gives top 2.
    EXPECT_EQ(m_script.GetLogTop(), 2);
    EXPECT_EQ(m_script.GetLogCount(), 4);

    // Command 2 is m1, so just two messages exist and the page is shorter than three. The name
    // reset at command 3 lies ahead and has no effect.
    ASSERT_TRUE(m_script.OpenMessageLog(At(2)));
    EXPECT_EQ(Last(), "open 0/2: m0/0/0 m1/5/3");
    EXPECT_FALSE(m_script.OpenMessageLog(At(0))) << "no message yet";
}

TEST_F(AdvScriptLog, pagingMovesOneMessageAndStopsAtEitherEnd) {
    const CAdvScriptCtrl::CommandSlot slot = At(6);
    ASSERT_TRUE(m_script.OpenMessageLog(slot));
    // Stepping back slides the window by a single message, from m1-m3 to m0-m2. The result tells
    // what happened: 2 for a move, 1 for being at the first message already, 3 for being at the
    // last.
    EXPECT_EQ(m_script.StepMessageLog(slot, m_script.GetLogTop(), true), 2);
    EXPECT_EQ(Last(), "page 0/4: m0/0/0 m1/5/3 m2/5/0");
    EXPECT_EQ(m_script.GetLogTop(), 1);
    EXPECT_EQ(m_script.StepMessageLog(slot, m_script.GetLogTop(), true), 1) << "nothing before the first";
    EXPECT_EQ(m_script.StepMessageLog(slot, m_script.GetLogTop(), false), 2);
    EXPECT_EQ(Last(), "page 1/4: m1/5/3 m2/5/0 m3/0/0");
    // The number of pages is kept to show that a refused step hands nothing to the layout.
    const std::size_t pages = m_layout.pages.size();
    EXPECT_EQ(m_script.StepMessageLog(slot, m_script.GetLogTop(), false), 3) << "m4 is still to come";
    EXPECT_EQ(m_layout.pages.size(), pages);
}

TEST_F(AdvScriptLog, threeMessagesOrFewerNeverPage) {
    // Command 4 is m2, so the three messages fill one page exactly and both directions are refused
    // with 1 and 3. The page from the opening stays the only one recorded.
    const CAdvScriptCtrl::CommandSlot slot = At(4);
    ASSERT_TRUE(m_script.OpenMessageLog(slot));
    EXPECT_EQ(Last(), "open 0/3: m0/0/0 m1/5/3 m2/5/0");
    EXPECT_EQ(m_script.StepMessageLog(slot, m_script.GetLogTop(), true), 1);
    EXPECT_EQ(m_script.StepMessageLog(slot, m_script.GetLogTop(), false), 3);
    EXPECT_EQ(m_layout.pages.size(), 1u);
}

TEST_F(AdvScriptLog, theNovelFormPagesOneMessageAtATime) {
    const CAdvScriptCtrl::CommandSlot slot = At(6);
    // The third argument is the direction, true for back, and the fourth says whether the log is
    // already open. Going back from command 6 while it is closed opens it on m2, the nearest
    // earlier message, at command 4; the result is 0. Speaker and name are 0 on this page although
    // m2 belongs to speaker 5.
    EXPECT_EQ(m_script.StepNovelMessage(slot, slot.index, true, false), 0);
    EXPECT_EQ(Last(), "open 0/1: m2/0/0");
    EXPECT_EQ(m_script.GetNovelLogIndex(), 4);
    EXPECT_EQ(m_script.StepNovelMessage(slot, m_script.GetNovelLogIndex(), true, true), 2);
    EXPECT_NE(Last().find(": m1/"), std::string::npos) << Last();
    // Forward from m1 at command 2 reaches m2 at command 4. The next message would be command 6,
    // the slot itself, so one more step gives 3 and the index stays.
    EXPECT_EQ(m_script.StepNovelMessage(slot, m_script.GetNovelLogIndex(), false, true), 2);
    EXPECT_EQ(m_script.GetNovelLogIndex(), 4);
    EXPECT_EQ(m_script.StepNovelMessage(slot, m_script.GetNovelLogIndex(), false, true), 3)
        << "the message on screen is not in the log";
    EXPECT_EQ(m_script.StepNovelMessage(At(2), 1, true, false), 1) << "nothing before the first";
}

using AdvScriptNovelLog = AdvScriptPages;

TEST_F(AdvScriptNovelLog, bHidesAWaitingPageAndShowsItAgainAndTheFirstPageHasNoLog) {
    datakit::AdvPartSpec part;
    part.key = {0, 0, 1, 0, 0};
    part.commands = {{kAdvMessage, {0, 0}}, {kAdvMessage, {0, 1}}};
    part.strings = {datakit::AdvLabel(0, 0), datakit::AdvLabel(0, 1)};
    // Load uses ASSERT inside, which would not end this test by itself; the macro passes a fatal
    // failure on.
    ASSERT_NO_FATAL_FAILURE(Load(datakit::AdvScriptBytes({part}),
                                 datakit::AdvMessageDataBytes({{{0, "Page one.", "v_0"}, {1, "Two.", "v_1"}}})));
    PageLayout& layout = m_layout;
    CAdvScriptCtrl& ctrl = m_script;
    ctrl.Start();
    ctrl.Update();
    // The limit of 400 turns a page that never finishes into a failed assertion below instead of
    // an endless loop.
    for (int f = 0; f < 400 && !layout.IsNovelWaiting(); ++f) {
        layout.Sync();
    }
    ASSERT_TRUE(layout.IsNovelWaiting());
    const auto press = [&](std::uint32_t button) {
        Vyxlib::SetPadPressed(button);
        ctrl.Update();
        // Cleared after each update so that the next press is read alone.
        Vyxlib::SetPadPressed(0);
    };
    press(Vyxlib::kPadUp);
    EXPECT_EQ(ctrl.GetFlags() & CAdvScriptCtrl::kLogOpen, 0u) << "no page before the first";
    EXPECT_TRUE(layout.pages.empty());
    press(Vyxlib::kPadCircle);
    EXPECT_TRUE(layout.IsFlag(CAdvLayout::kTextHidden));
    press(Vyxlib::kPadCircle);
    EXPECT_FALSE(layout.IsFlag(CAdvLayout::kTextHidden));
    // The pad state is shared by the whole program and would otherwise reach the tests that run
    // later.
    Vyxlib::ResetPadWork();
}

TEST(AdvScriptLogDrag, theBarPositionPicksAPageInsideTheHistory) {
    struct Case {
        float position;
        std::int32_t count, page;
    };
    // The expected pages fit the position, held to 0-1, times count minus three, rounded down.
    // With 10 messages, 0.5 gives 3.5 and so page 3, and 1.3 counts as 1.0 and gives 7. With 4
    // messages 0.9 is still page 0, and with 2 there is nowhere to go.
    const Case cases[] = {{0.0f, 10, 0}, {0.5f, 10, 3}, {1.0f, 10, 7}, {1.3f, 10, 7},
                          {-0.2f, 10, 0}, {0.9f, 4, 0}, {1.0f, 4, 1}, {0.5f, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " of " + std::to_string(c.count));
        EXPECT_EQ(CAdvScriptCtrl::LogDragPosition(c.position, c.count), c.page);
    }
}

} // namespace
