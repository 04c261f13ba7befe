// The password request: one pending request at a time, the entry edited at its caret and shown as
// stars, OK and Cancel into the requester's buffer, and nothing of the secret left behind.
#include "Source_Dx11/Io/PasswordEntry.h"

#include "platform/window/TextPrompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The request, the entry and the closed flag are reached through free functions and outlive a
// test, so they are reset on both sides of it.
class PasswordEntry : public testing::Test {
protected:
    void SetUp() override { ResetPasswordEntry(); }
    void TearDown() override { ResetPasswordEntry(); }
    void Type(const char* text) {
        for (const char* c = text; *c != 0; ++c) {
            m_edit.Insert(*c);
        }
    }
    std::string Entry() const { return std::string(GetPasswordEntryBuffer()); }

    CPasswordEdit m_edit;
    // Filled with a visible character, so an empty or zero-padded result proves that OK or Cancel
    // wrote the buffer.
    char m_result[kPasswordResultBytes] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
};

TEST_F(PasswordEntry, aSecondRequestKeepsTheFirstBuffer) {
    char other[kPasswordResultBytes] = {};
    EXPECT_TRUE(RequestPasswordEntry(m_result));
    // The refused request must leave the pending one alone: the text goes to the first buffer and
    // the second stays empty.
    EXPECT_FALSE(RequestPasswordEntry(other));
    EXPECT_TRUE(IsPasswordEntryRequested());
    m_edit.Begin();
    Type("abc");
    m_edit.Ok();
    EXPECT_STREQ(m_result, "abc");
    EXPECT_STREQ(other, "");
    EXPECT_FALSE(IsPasswordEntryRequested());
}

TEST_F(PasswordEntry, okDeliversTheTextWithZerosAndWipesTheEntry) {
    ASSERT_TRUE(RequestPasswordEntry(m_result));
    m_edit.Begin();
    Type("a*c");
    char echo[kPasswordResultBytes];
    m_edit.Echo(echo);
    // A typed star looks the same as a masked character here, so the echo can't be used to get the
    // text back. The text comes from the entry, where the star is kept as typed.
    EXPECT_STREQ(echo, "***");
    m_edit.Ok();
    EXPECT_EQ(std::string(m_result, 3), "a*c") << "a star is typed like any character";
    // The bytes after the text must be zero up to the end of the buffer, not just the one that
    // ends the string.
    for (std::size_t k = 3; k < kPasswordResultBytes; ++k) {
        EXPECT_EQ(m_result[k], 0) << k;
    }
    EXPECT_EQ(Entry(), "") << "the secret does not stay in the entry";
    EXPECT_TRUE(IsPasswordEntryClosed());
}

TEST_F(PasswordEntry, cancelClearsTheBufferAndTheClosedFlagWaitsForTheNextRequest) {
    ASSERT_TRUE(RequestPasswordEntry(m_result));
    m_edit.Begin();
    Type("secret");
    m_edit.Cancel();
    EXPECT_STREQ(m_result, "");
    EXPECT_EQ(Entry(), "");
    EXPECT_TRUE(IsPasswordEntryClosed());
    // Asked twice because reading the flag must not clear it. The next accepted request does.
    EXPECT_TRUE(IsPasswordEntryClosed());
    ASSERT_TRUE(RequestPasswordEntry(m_result));
    EXPECT_FALSE(IsPasswordEntryClosed());
}

TEST_F(PasswordEntry, aNullBufferOpensTheEntryAndReceivesNothing) {
    // A request without a buffer is still a request: it opens, closes and sets the flag, and both
    // OK and Cancel must skip the write.
    ASSERT_TRUE(RequestPasswordEntry(nullptr));
    m_edit.Begin();
    Type("abc");
    m_edit.Ok();
    EXPECT_TRUE(IsPasswordEntryClosed());
    ASSERT_TRUE(RequestPasswordEntry(nullptr));
    m_edit.Cancel();
    EXPECT_TRUE(IsPasswordEntryClosed());
}

TEST_F(PasswordEntry, editsGoInAtTheCaretAndStopAtEightCharacters) {
    // The steps run in the order of the fields: type, move the caret, insert, then perhaps one
    // backspace.
    struct Row {
        const char* name;
        const char* typed;
        std::int32_t caretStep;
        const char* inserted;
        bool backspace;
        const char* entry;
    };
    // In the first row, "cd" with the caret two back stands at 0, so "ab" lands in front. In the
    // third, one back from the end of "abxc" is 3, and the backspace removes the x before it.
    const Row rows[] = {
        {"in front of the hidden characters", "cd", -2, "ab", false, "abcd"},
        {"in the middle", "ad", -1, "bc", false, "abcd"},
        {"a backspace at the caret", "abxc", -1, "", true, "abc"},
        {"past eight nothing more", "12345678", 0, "9", false, "12345678"},
        {"a control character is refused", "ab", 0, "\t", false, "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts the row with an empty entry, so nothing carries over from the row before.
        m_edit.Begin();
        Type(row.typed);
        m_edit.MoveCaret(row.caretStep);
        Type(row.inserted);
        if (row.backspace) {
            m_edit.Backspace();
        }
        EXPECT_EQ(Entry(), row.entry);
    }
    m_edit.Begin();
    Type("abc");
    m_edit.CaretHome();
    m_edit.Delete();
    EXPECT_EQ(Entry(), "bc");
    // With "bc" left, a step of 10 from the start stops at 2, the end of the text.
    m_edit.MoveCaret(10);
    EXPECT_EQ(m_edit.Caret(), 2);
}

// The idle pass's prompt: its keys edit the entry, OK delivers and Cancel clears the requester's
// buffer; without a request no prompt opens.
TEST_F(PasswordEntry, theServedPromptEditsTheEntryAndAnswersTheRequest) {
    using platform::window::TextPromptKey;
    // Nothing has been requested, so no script is needed: the call returns before a prompt would
    // ask for keys.
    EXPECT_FALSE(ServePasswordEntry(nullptr)) << "nothing requested";
    struct Row {
        const char* name;
        std::vector<platform::window::TextPromptInput> keys;
        const char* result;
    };
    // First row: "a*c", left to before the c, b gives "a*bc", then Home and Delete remove the a,
    // leaving "*bc". Keys that run out without OK count as a cancel, and the typed z is dropped.
    const Row rows[] = {
        {"typed in front of the hidden ones, then OK",
         {{TextPromptKey::kCharacter, 'a'}, {TextPromptKey::kCharacter, '*'}, {TextPromptKey::kCharacter, 'c'},
          {TextPromptKey::kLeft}, {TextPromptKey::kCharacter, 'b'}, {TextPromptKey::kHome}, {TextPromptKey::kDelete},
          {TextPromptKey::kOk}},
         "*bc"},
        {"cancel", {{TextPromptKey::kCharacter, 'z'}, {TextPromptKey::kCancel}}, ""},
        {"the keys run out", {{TextPromptKey::kCharacter, 'z'}}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Has to live until the checks are done: it feeds the keys to the prompt opened by
        // ServePasswordEntry and keeps the titles and echoes seen.
        platform::window::ScopedTextPromptScript script(row.keys);
        // Overwrites the previous row's result, so an empty string can't be left over from it.
        std::memset(m_result, 'x', sizeof(m_result));
        ASSERT_TRUE(RequestPasswordEntry(m_result));
        EXPECT_TRUE(ServePasswordEntry(nullptr));
        EXPECT_STREQ(m_result, row.result);
        EXPECT_TRUE(IsPasswordEntryClosed());
        EXPECT_FALSE(IsPasswordEntryRequested());
        EXPECT_EQ(Entry(), "");
        // Exactly one title means that one request opened one prompt. The first key in each row is
        // a character, so the first echo is a single star.
        ASSERT_EQ(script.Titles(), std::vector<std::string>{"Please input password"});
        ASSERT_FALSE(script.Echoes().empty());
        EXPECT_EQ(script.Echoes().front(), "*");
    }
}

} // namespace
