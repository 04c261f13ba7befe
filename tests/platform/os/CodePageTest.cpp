#include "platform/os/CodePage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::os {
namespace {

struct ConversionCase {
    const char* name;
    TextEncoding from;
    TextEncoding to;
    std::string source;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const ConversionCase& c) {
    return out << c.name;
}

class ConvertTextCase : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConvertTextCase, givesTheExpectedBytes) {
    const ConversionCase& c = GetParam();
    std::vector<char> destination(64, '#');
    const std::ptrdiff_t written =
        ConvertText(c.from, c.to, c.source.data(), c.source.size(), destination.data(), destination.size());
    ASSERT_EQ(written, static_cast<std::ptrdiff_t>(c.expected.size()));
    EXPECT_EQ(std::string(destination.data(), static_cast<std::size_t>(written)), c.expected);
    // No terminator of its own.
    EXPECT_EQ(destination[static_cast<std::size_t>(written)], '#');
}

using enum TextEncoding;
const ConversionCase kCases[] = {
    {"hiraganaAndAsciiToAnsi", kUtf8, kAnsi, "a\xE3\x81\x82\\~", "a\x82\xA0\\~"},
    {"circledSixteenIsInTheAnsiCodePage", kUtf8, kAnsi, "\xE2\x91\xAF", "\x87\x4F"},
    {"aGlyphTheAnsiCodePageLacksBecomesTheDefault", kUtf8, kAnsi, "x\xE3\x8B\xBDy", "x?y"},
    {"ansiToUtf8", kAnsi, kUtf8, "\x82\xA0Z", "\xE3\x81\x82Z"},
    {"ansiToUtf16", kAnsi, kUtf16, "\x82\xA0", std::string("\x42\x30", 2)},
    {"utf16SurrogatePairToUtf8", kUtf16, kUtf8, std::string("\x3D\xD8\x00\xDE", 4), "\xF0\x9F\x98\x80"},
    {"aLoneSurrogateBecomesTheReplacement", kUtf16, kUtf8, std::string("\x3D\xD8\x41\x00", 4),
     "\xEF\xBF\xBD"
     "A"},
    {"anInvalidUtf8ByteBecomesTheReplacement", kUtf8, kUtf16,
     "\xFF"
     "A",
     std::string("\xFD\xFF\x41\x00", 4)},
    {"aCutOffLeadByteAtTheEndBecomesTheReplacement", kAnsi, kUtf8, "A\x82", "A\xEF\xBF\xBD"},
    {"embeddedZerosAreConverted", kUtf8, kUtf16, std::string("a\0b", 3), std::string("a\0\0\0b\0", 6)},
    {"utf8ToUtf8IsACheckedCopy", kUtf8, kUtf8, "\xE2\x91\xAF", "\xE2\x91\xAF"},
};
INSTANTIATE_TEST_SUITE_P(CodePage, ConvertTextCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ConversionCase>& param) {
                             return param.param.name;
                         });

TEST(CodePage, aResultThatDoesNotFitTheDestinationIsRefused) {
    char destination[2] = {};
    EXPECT_EQ(ConvertText(kAnsi, kUtf8, "\x82\xA0", 2, destination, sizeof(destination)), -1);
    EXPECT_EQ(ConvertText(kUtf8, kAnsi, "abc", 3, destination, sizeof(destination)), -1);
    // The default character needs room too.
    char one[1] = {};
    EXPECT_EQ(ConvertText(kUtf8, kUtf8, "\xFF", 1, one, sizeof(one)), -1);
}

TEST(CodePage, anEmptySourceWritesNothing) {
    char destination[1] = {'#'};
    EXPECT_EQ(ConvertText(kUtf8, kAnsi, "", 0, destination, sizeof(destination)), 0);
    EXPECT_EQ(destination[0], '#');
}

TEST(CodePage, aConversionAfterAnErrorStartsClean) {
    char destination[8] = {};
    ASSERT_EQ(ConvertText(kUtf8, kAnsi, "abcdef", 6, destination, 2), -1);
    EXPECT_EQ(ConvertText(kUtf8, kAnsi, "\xE3\x81\x82", 3, destination, sizeof(destination)), 2);
    EXPECT_EQ(std::string(destination, 2), "\x82\xA0");
}

} // namespace
} // namespace platform::os
