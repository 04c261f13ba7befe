/*
 * Converts short texts between UTF-8, UTF-16 and the ANSI code page and checks the exact units
 * written. Each call takes the sizes of destination and source and returns 0 on success or -1 if
 * the result does not fit. The expected ANSI bytes are Shift-JIS.
 */
#include "Source_Dx11/Io/TextConvert.h"

#include <gtest/gtest.h>
#include <string>

namespace Vyxlib {
namespace {

TEST(TextConvert, eachDirectionConvertsExactlyTheGivenUnitsWithoutATerminator) {
    char ansi[8] = "#######";
    // A source length of 3 takes the first of two characters. It becomes 2 bytes, and the '#'
    // behind them shows that no terminator was added.
    ASSERT_EQ(ConvertUtf8ToAnsi(ansi, sizeof(ansi), "\xE3\x81\x82\xE3\x81\x84", 3), 0);
    EXPECT_EQ(std::string(ansi, 3), "\x82\xA0#");

    char utf8[8] = "#######";
    ASSERT_EQ(ConvertAnsiToUtf8(utf8, sizeof(utf8), "\x82\xA0", 2), 0);
    EXPECT_EQ(std::string(utf8, 4), "\xE3\x81\x82#");

    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    ASSERT_EQ(ConvertAnsiToUtf16(wide, 4, "\x82\xA0", 2), 0);
    EXPECT_EQ(std::u16string(wide, 2), u"\u3042#");
    ASSERT_EQ(ConvertUtf8ToUtf16(wide, 4, "\xE2\x91\xAF", 3), 0);
    EXPECT_EQ(wide[0], u'\u246F');

    const char16_t glyph[] = u"\u32FD";
    // UTF-16 lengths count units, not bytes: 1 here, for 3 bytes of UTF-8.
    ASSERT_EQ(ConvertUtf16ToUtf8(utf8, sizeof(utf8), glyph, 1), 0);
    EXPECT_EQ(std::string(utf8, 3), "\xE3\x8B\xBD");
    // The code page lacks the glyph: it becomes the default character.
    ASSERT_EQ(ConvertUtf16ToAnsi(ansi, sizeof(ansi), glyph, 1), 0);
    EXPECT_EQ(ansi[0], '?');
}

TEST(TextConvert, aResultThatDoesNotFitGivesMinusOne) {
    char small[2] = {};
    EXPECT_EQ(ConvertUtf16ToUtf8(small, sizeof(small), u"\u32FD", 1), -1);
    EXPECT_EQ(ConvertUtf8ToAnsi(small, sizeof(small), "abc", 3), -1);
    char16_t wide[1] = {};
    EXPECT_EQ(ConvertUtf8ToUtf16(wide, 1, "ab", 2), -1);
}

// 260 characters pass and 261 fail although the destination has room for 1024, so the limit comes
// from the wide text in between.
TEST(TextConvert, conversionsBetweenAnsiAndUtf8HoldAtMost260WideCharacters) {
    const std::string fits(kConvertWideLimit, 'a');
    const std::string tooLong(kConvertWideLimit + 1, 'a');
    std::string out(1024, '\0');
    EXPECT_EQ(ConvertAnsiToUtf8(out.data(), out.size(), fits.data(), fits.size()), 0);
    EXPECT_EQ(ConvertAnsiToUtf8(out.data(), out.size(), tooLong.data(), tooLong.size()), -1);
    EXPECT_EQ(ConvertUtf8ToAnsi(out.data(), out.size(), tooLong.data(), tooLong.size()), -1);
    // The direct conversions have no such limit.
    std::u16string wide(1024, u'\0');
    EXPECT_EQ(ConvertAnsiToUtf16(wide.data(), wide.size(), tooLong.data(), tooLong.size()), 0);
}

} // namespace
} // namespace Vyxlib
