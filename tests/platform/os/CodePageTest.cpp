#include "platform/os/CodePage.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::os {
namespace {

TEST(CodePage, shiftJisRoundTripsThroughUtf16) {
    const char ansi[] = "A\x93\xFA\x96\x7B"; // "A" and two kanji
    char16_t wide[8] = {};
    ASSERT_EQ(AnsiToUtf16(ansi, 5, wide, 8), 3);
    EXPECT_EQ(wide[1], u'\u65E5');
    char back[8] = {};
    ASSERT_EQ(Utf16ToAnsi(wide, 3, back, 8), 5);
    EXPECT_EQ(std::string(back), ansi);
}

TEST(CodePage, charactersTheCodePageLacksBecomeAQuestionMark) {
    const char16_t text[] = u"a\U0001F600\u00E9b"; // a surrogate pair and a letter CP932 lacks
    char out[8] = {};
    ASSERT_EQ(Utf16ToAnsi(text, 5, out, 8), 4);
    EXPECT_EQ(std::string(out), "a??b");
}

TEST(CodePage, aResultThatDoesNotFitOrMalformedInputFails) {
    char16_t wide[2] = {};
    EXPECT_EQ(Utf8ToUtf16("abc", 3, wide, 2), -1);
    EXPECT_EQ(Utf8ToUtf16("\xFF", 1, wide, 2), -1);
    char out[2] = {};
    EXPECT_EQ(Utf16ToUtf8(u"\u65E5", 1, out, 2), -1);
    EXPECT_EQ(Utf16ToAnsi(u"\u65E5", 1, out, 1), -1);
}

} // namespace
} // namespace platform::os
