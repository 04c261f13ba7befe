/*
 * Checks how MenuFont scrolls and cuts a text, and the UTF-8 and width-filling helpers beside it.
 * Measure functions passed in by the tests replace a real font, so expected widths follow from the
 * character count alone. What a scrolling text shows depends on how many times Step has run since
 * SetText, so the tests count prints instead of time. Tables of named rows feed the parameterized
 * tests.
 */
#include "Ui/MenuFont.h"

#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using valkor::test::PrintTo;

// Ten pixels a character: widths are easy to read off the texts.
float TenPerChar(const char* text, const Vyxlib::CFontParam&) {
    // Counts characters and not bytes, so a three-byte character is ten pixels wide too.
    return 10.0f * static_cast<float>(GetUtf8Length(text));
}
float NoWidth(const char*, const Vyxlib::CFontParam&) {
    return 0.0f;
}

const char* kTwenty = "abcdefghijklmnopqrst"; // 200 px, shown through 100 px

struct ScrollCase {
    const char* name;
    // Counts Step calls from one. From print 60 the rows start at character print / 10 - 6: 70
    // gives 1, and 250 gives 19, the last letter, followed by eight spaces. 340 gives 28, which is
    // 20 letters plus 8 spaces, so the text has come round.
    std::int32_t print;
    const char* shown;
};

// (20 + 14) x 10 = 340: the cycle's last print; 341 starts it again.
const ScrollCase kScrolls[] = {
    {"print1ShowsTheStart", 1, "abcdefghij"},         {"print59StillPauses", 59, "abcdefghij"},
    {"print60ShowsFromCharacter0", 60, "abcdefghij"}, {"print70ShowsFromCharacter1", 70, "bcdefghijk"},
    {"print250ReachesTheSpaces", 250, "t        a"},  {"print340ShowsTheStartAgain", 340, "abcdefghij"},
    {"print341RestartsTheCycle", 341, "abcdefghij"},
};

class MenuFontScroll : public testing::TestWithParam<ScrollCase> {};

TEST_P(MenuFontScroll, showsThePartOfItsPrint) {
    MenuFont font(TenPerChar);
    font.SetText(kTwenty, MenuFont::kModeScroll, 100);
    const Vyxlib::CFontParam param{};
    const char* shown = nullptr;
    for (std::int32_t i = 0; i < GetParam().print; ++i) {
        shown = font.Step(param);
    }
    EXPECT_STREQ(shown, GetParam().shown);
    EXPECT_STREQ(font.GetText(), kTwenty) << "the stored text is not changed";
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuFontScroll, testing::ValuesIn(kScrolls),
                         [](const auto& row) { return std::string(row.param.name); });

// The mode changes only when the cycle is complete; the hundred further prints would show any
// scrolling that went on.
TEST(MenuFont, print341PutsTheCounterBackAndScrollOnceThenStaysCut) {
    MenuFont font(TenPerChar);
    font.SetText(kTwenty, MenuFont::kModeScrollOnce, 100);
    const Vyxlib::CFontParam param{};
    for (int i = 0; i < 341; ++i) {
        font.Step(param);
    }
    EXPECT_EQ(font.GetCounter(), 0);
    EXPECT_EQ(font.GetMode(), MenuFont::kModeCut);
    for (int i = 0; i < 100; ++i) {
        EXPECT_STREQ(font.Step(param), "abcdefghij") << i;
    }
}

TEST(MenuFont, aTextThatFitsPrintsWholeAndScrollOnceTurnsIntoCut) {
    const Vyxlib::CFontParam param{};
    for (std::int32_t mode = 0; mode <= 3; ++mode) {
        MenuFont font(TenPerChar);
        font.SetText("short", mode, 100);
        EXPECT_STREQ(font.Step(param), "short") << mode;
        EXPECT_EQ(font.GetMode(), mode == MenuFont::kModeScrollOnce ? MenuFont::kModeCut : mode);
    }
}

TEST(MenuFont, cutModeCutsAtTheWidth) {
    MenuFont font(TenPerChar);
    font.SetText(kTwenty, MenuFont::kModeCut, 45);
    // Four characters are 40 pixels and five are 50, so the character that crosses the width of 45
    // is kept.
    EXPECT_STREQ(font.Step({}), "abcde");
}

struct LengthCase {
    const char* name;
    const char* text;
    std::int32_t length;
};

// The literal with \x80 is split because c and d are hex digits and would join the escape. 0x80 is
// a continuation byte and can't start a character; 0xE3 announces three bytes, of which the last
// row has two.
const LengthCase kLengths[] = {
    {"ascii", "abc", 3},
    {"twoAndThreeByteCharacters", "\xC3\xA9\xE3\x81\x82x", 3},
    {"invalidLeadEndsTheCount",
     "ab\x80"
     "cd",
     2},
    {"characterCutByTheTerminatorIsNotCounted", "a\xE3\x81", 1},
    {"empty", "", 0},
};

class Utf8Lengths : public testing::TestWithParam<LengthCase> {};

TEST_P(Utf8Lengths, countCharactersByLeadByte) {
    EXPECT_EQ(GetUtf8Length(GetParam().text), GetParam().length);
}

INSTANTIATE_TEST_SUITE_P(Rows, Utf8Lengths, testing::ValuesIn(kLengths),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CopyUtf8Char, overwritesOneCharacterWithAllItsBytes) {
    char text[16] = "abc";
    CopyUtf8Char(text, sizeof(text), 1, "x\xE3\x81\x82", 1);
    EXPECT_STREQ(text, "a\xE3\x81\x82"
                       "c");
    // Positions count characters, not bytes: the text now has three characters in five bytes, so 3
    // is its end.
    CopyUtf8Char(text, sizeof(text), 3, "z", 0);
    EXPECT_STREQ(text, "a\xE3\x81\x82"
                       "cz")
        << "at the end it appends";
}

// The faults: an empty or zero-width text never reached the width and was repeated without end.
struct FitCase {
    const char* name;
    const char* text;
    MenuTextMeasure measure;
    float width;
    std::size_t maxBytes;
};

// At ten pixels a character, five characters are 50 and six are 60, so a width of 55 takes six
// bytes. Where the width is never reached, one round of the text or the buffer less its terminator
// sets the end.
const FitCase kFits[] = {
    {"emptyTextStaysEmpty", "", TenPerChar, 100.0f, 0},
    {"zeroWidthTextStopsAfterOneRing", "abc", NoWidth, 100.0f, 3},
    {"narrowTextRepeatsUntilWideEnough", "ab", TenPerChar, 55.0f, 6},
    {"neverPastTheBuffer", "a", TenPerChar, 1e9f, kMenuFontTextBytes - 1},
};

class FitTextWidths : public testing::TestWithParam<FitCase> {};

TEST_P(FitTextWidths, endWithinTheBuffer) {
    char text[kMenuFontTextBytes] = {};
    std::strcpy(text, GetParam().text);
    FitTextWidth(text, 0, GetParam().width, {}, GetParam().measure);
    EXPECT_EQ(std::strlen(text), GetParam().maxBytes);
}

INSTANTIATE_TEST_SUITE_P(Rows, FitTextWidths, testing::ValuesIn(kFits),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
