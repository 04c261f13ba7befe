// The UTF-8 font on a started engine: binding a binary, the glyph lookup, the layout's quads and the
// draws that reach the device.
#include "Source_Dx11/Graphic/Font/FontUTF8.h"

#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/Font/FontFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstring>
#include <gtest/gtest.h>

namespace fonttest {
namespace {

using valkor::test::PrintTo;

using Vyxlib::CFontParam;
using Vyxlib::GlyphInfo;

// Looks up the first character of a text. The result lives in one static object that the next call
// overwrites, so a caller comparing two glyphs must copy the first one, or a field of it, before
// asking for the second.
const GlyphInfo& GlyphOf(Vyxlib::CFontUTF8& font, const char* text) {
    static GlyphInfo info;
    font.GetGlyphAt(&info, text);
    return info;
}

using FontBinding = FontFixture;

// Binds a 25-pixel font at scale 0.75 with a shift of -2. Cells and blanks shrink, 25 to 18.75 and
// 1.5 to 1.125, while the ink width stays 25 - 3 = 22.
TEST_F(FontBinding, scaleShrinksCellsAndBlanksButKeepsInkAndTheShiftMovesTheWindowByTexels) {
    datakit::FontBinaryWriter writer(25);
    writer.Add(Glyph('A', 1, 0, 25.0f));
    std::vector<std::uint8_t> binary = writer.Build();
    Vyxlib::CFontUTF8_3D font;
    const std::vector<std::uint8_t> pages = TwoPages(1024);
    ASSERT_TRUE(font.Construct(pages.data(), pages.size()));
    ASSERT_TRUE(font.SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), -2.0f, 0.75f));
    // The font took a copy: the caller's bytes may go.
    std::fill(binary.begin(), binary.end(), 0);
    // 25 * 0.75 = 18.75 is cut down to a whole 18 for the line height, while the glyph cells keep
    // the fraction.
    EXPECT_EQ(font.GetLineHeight(), 18);
    const GlyphInfo& a = GlyphOf(font, "A");
    EXPECT_FLOAT_EQ(a.width, 25.0f * 0.75f);
    EXPECT_FLOAT_EQ(a.height, 25.0f * 0.75f);
    EXPECT_FLOAT_EQ(a.leftBlank, 1.5f * 0.75f);
    EXPECT_FLOAT_EQ(a.rightBlank, 1.5f * 0.75f);
    EXPECT_FLOAT_EQ(a.inkWidth, 22.0f);
    // The shift is in texels of a page 1024 high, so both v edges move up by 2 / 1024 and the
    // window keeps its height. The u edges do not move.
    EXPECT_FLOAT_EQ(a.topV, 0.25f - 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(a.bottomV, 0.5f - 2.0f / 1024.0f);
    EXPECT_FLOAT_EQ(a.leftU, 'A' / 65536.0f);
}

TEST_F(FontBinding, theNoBreakSpaceTakesTheSpacesGlyph) {
    // Copies the float at once, because the next lookup reuses the same object.
    const float nbspBefore = GlyphOf(*m_font, "\xC2\xA0").leftU;
    EXPECT_NE(nbspBefore, GlyphOf(*m_font, " ").leftU);
    m_font->CopySpaceToNbsp();
    // Taken by value for the same reason: two references would both show the second glyph and the
    // comparison would prove nothing.
    const GlyphInfo space = GlyphOf(*m_font, " ");
    const GlyphInfo nbsp = GlyphOf(*m_font, "\xC2\xA0");
    EXPECT_EQ(nbsp.leftU, space.leftU);
    EXPECT_EQ(nbsp.width, space.width);
    // The copy replaces the picture and the measures but not the flags, so the no-break space
    // still counts as a two-byte character.
    EXPECT_EQ(nbsp.flags, Vyxlib::kGlyphTwoBytes);
}

// Broken tables are refused with one log line and leave the font unbound.
struct BrokenCase {
    const char* name;
    std::int32_t lineHeight;
    std::int32_t rangeCount, glyphCount; // -1: the real count
    datakit::FontRange range;            // glyphCount -1: the writer's ranges
    std::size_t cut;                     // bytes cut from the end
    const char* logged;
};
// Each row spoils one thing in a binary of two glyphs. The range {0x20, 0x7F, 1, 3} starts at
// glyph 1 and claims 3, so it would end at 4, past the two that exist. In the last row the line
// height is valid as stored, but 1 * 0.5 is cut down to 0.
const BrokenCase kBrokenCases[] = {
    {"shorterThanItsHeader", 40, -1, -1, {0, 0, 0, -1}, 1000, "shorter than its header"},
    {"rangeTablePastTheEnd", 40, 200, -1, {0, 0, 0, -1}, 0, "range table past the end"},
    {"glyphTablePastTheEnd", 40, -1, 90, {0, 0, 0, -1}, 0, "glyph table past the end"},
    {"lastGlyphCut", 40, -1, -1, {0, 0, 0, -1}, 1, "glyph table past the end"},
    {"rangeBeyondTheGlyphs", 40, -1, -1, {0x20, 0x7F, 1, 3}, 0, "range outside the glyph table"},
    {"negativeRangeStart", 40, -1, -1, {0x20, 0x7F, -1, 1}, 0, "range outside the glyph table"},
    {"negativeCounts", 40, -1, -5, {0, 0, 0, -1}, 0, "negative range or glyph count"},
    {"zeroLineHeight", 0, -1, -1, {0, 0, 0, -1}, 0, "line height not above 0"},
    {"lineHeightScaledToZero", 1, -1, -1, {0, 0, 0, -1}, 0, "after scaling"},
};
// Writes a two-glyph binary, applies the row's damage and tries to bind it to the fixture's font.
class BrokenBinary : public FontFixture, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenBinary, isRefusedAndLeavesTheFontUnbound) {
    const BrokenCase& row = GetParam();
    datakit::FontBinaryWriter writer(row.lineHeight);
    writer.Add(Glyph('A'));
    writer.Add(Glyph('B'));
    // A glyph count of -1 is the marker for keeping the writer's own ranges.
    if (row.range.glyphCount >= 0) {
        writer.SetRanges({row.range});
    }
    // The glyph count is compared with -1 and not with 0, so that the -5 of the negative row gets
    // through. When only one of the two counts is given, the other is filled in with its real
    // value, 2 in the case of the glyphs.
    if (row.rangeCount >= 0 || row.glyphCount != -1) {
        writer.SetCounts(row.rangeCount >= 0 ? row.rangeCount
                                             : static_cast<std::int32_t>(writer.Ranges().size()),
                         row.glyphCount != -1 ? row.glyphCount : 2);
    }
    std::vector<std::uint8_t> binary = writer.Build();
    // A cut as large as the binary or larger leaves 8 bytes instead of letting the subtraction
    // wrap around.
    binary.resize(binary.size() > row.cut ? binary.size() - row.cut : 8);
    std::string log;
    // The sink writes into log by reference, so log is declared first and outlives it.
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    EXPECT_FALSE(m_font->SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), 0.0f, 0.5f));
    // SetUp had already bound a good binary to this font, so a refusal must also drop the old
    // binding and not just ignore the new data.
    EXPECT_FALSE(m_font->IsSetUp());
    EXPECT_NE(log.find(row.logged), std::string::npos) << log;
    EXPECT_EQ(GlyphOf(*m_font, "A").page, -1);
}
INSTANTIATE_TEST_SUITE_P(Rows, BrokenBinary, testing::ValuesIn(kBrokenCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The binary is valid but its é lies on page 1, and this font is built with one page only. Binding
// still succeeds; the lookup reports the glyph missing and hands back the star.
TEST_F(FontBinding, aGlyphOnAPageTheSlotLacksIsMissingAndSlotsOutsideZeroToTwoDoNotExist) {
    Vyxlib::CFontUTF8_3D font;
    datakit::DdsImage page;
    page.fill = 255;
    const std::vector<std::uint8_t> onePage = datakit::TexturePack({datakit::DdsBytes(page)});
    ASSERT_TRUE(font.Construct(onePage.data(), onePage.size()));
    std::vector<std::uint8_t> binary = TestBinary();
    ASSERT_TRUE(font.SetBinary(binary.data(), static_cast<std::int32_t>(binary.size()), 0.0f, 1.0f));
    std::uint8_t missing = 0;
    GlyphInfo info;
    font.GetGlyph(&info, 0xC3, 0xA9, 0, &missing, nullptr); // 'é' lies on page 1
    EXPECT_EQ(missing, 1);
    EXPECT_FLOAT_EQ(info.leftU, '*' / 65536.0f);
    EXPECT_EQ(Vyxlib::GetFontSlot(3), nullptr);
    EXPECT_EQ(Vyxlib::GetFontSlot(-1), nullptr);
    EXPECT_NE(Vyxlib::GetFontSlot(2), nullptr);
}

// One lookup table: the class returned, the page, the flags and which glyph (by its left u) comes back.
struct LookupCase {
    const char* name;
    const char* text;
    // In the rows below, 32, 16 and 64 stand for characters of one, two and three bytes, 1 is
    // added for a line break and 0 is a byte that starts no character. CR LF is therefore 16 + 1 =
    // 17 and a lone LF is 32 + 1 = 33.
    std::uint32_t charClass;
    std::int32_t page;
    // The flags describe the glyph returned and not the text: 4, 8 and 16 for one, two and three
    // bytes, 2 for a picture and 1 for a tab. An unlisted two-byte character has class 16 but the
    // star's flag, 4.
    std::uint32_t flags;
    float leftU;
    float width;
    bool missing;
};
// The left u that identifies the star, which stands in for each missing glyph.
constexpr float kStar = '*' / 65536.0f;
// The tab is the one row without a listed glyph that is not reported missing: it gets a blank cell
// half a line wide, 40 / 2 = 20. The two rows starting with \r differ only in the next byte, which
// decides between a break and a missing character.
const LookupCase kLookupCases[] = {
    {"letterA", "A", 32, 0, 4, 'A' / 65536.0f, 40.0f, false},
    {"twoByteOnPageOne", "\xC3\xA9", 16, 1, 8, 0xC3A9 / 65536.0f, 40.0f, false},
    {"threeByteArrowIsTextThoughFlagged", "\xE2\x86\x92", 64, 0, 16, 0xE28692 / 65536.0f, 40.0f, false},
    {"anotherPictureGetsFlagTwo", "\xE2\x98\x86", 64, 0, 16 | 2, 0xE29886 / 65536.0f, 40.0f, false},
    {"crLfIsOneTwoByteBreak", "\r\n", 17, 0, 4, kStar, 40.0f, true},
    {"lineFeed", "\n", 33, 0, 4, kStar, 40.0f, true},
    {"loneCrIsAnOrdinaryMissingCharacter", "\rx", 32, 0, 4, kStar, 40.0f, true},
    {"tabIsHalfALine", "\t", 32, 0, 5, 0.0f, 20.0f, false},
    {"classZeroByteIsAStar", "\x80", 0, 0, 4, kStar, 40.0f, true},
    {"waveDashIsAnOrdinaryMissingGlyph", "\xE3\x80\x9C", 64, 0, 4, kStar, 40.0f, true},
    {"unlistedTwoByte", "\xC4\x80", 16, 0, 4, kStar, 40.0f, true},
};
class GlyphLookup : public FontFixture, public testing::WithParamInterface<LookupCase> {};

// Passes the bytes of each text to the lookup and checks the class, the glyph and the text written
// through the cursor.
TEST_P(GlyphLookup, findsTheGlyphOrTheStar) {
    const LookupCase& row = GetParam();
    const auto* p = reinterpret_cast<const std::uint8_t*>(row.text);
    GlyphInfo info;
    std::uint8_t missing = 0;
    // Filled with zeros, so that whatever is written through the cursor ends in a terminator for
    // the string comparison.
    char copy[8] = {};
    char* cursor = copy;
    // Each byte is read only if the one before it is not the terminator, so short texts such as
    // "A" are never read past their end.
    EXPECT_EQ(m_font->GetGlyph(&info, p[0], p[0] != 0 ? p[1] : 0, p[0] && p[1] ? p[2] : 0, &missing, &cursor),
              row.charClass);
    EXPECT_EQ(info.page, row.page);
    EXPECT_EQ(info.flags, row.flags);
    EXPECT_FLOAT_EQ(info.leftU, row.leftU);
    EXPECT_FLOAT_EQ(info.width, row.width);
    EXPECT_EQ(missing != 0, row.missing);
    if (row.missing) {
        EXPECT_STREQ(copy, "*");
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, GlyphLookup, testing::ValuesIn(kLookupCases),
                         [](const auto& row) { return std::string(row.param.name); });

// There are two steps of falling back. Without a binary the page is -1; with a binary that has
// neither the character nor a star, the result is an empty cell on page 0, one line height wide
// with no texture width.
TEST_F(FontBinding, anUnboundFontGivesPageMinusOneAndAFontWithoutAStarABlankCell) {
    Vyxlib::CFontUTF8_3D unbound;
    EXPECT_EQ(GlyphOf(unbound, "A").page, -1);
    Vyxlib::CFontUTF8_3D noStar;
    Bind(noStar, TestBinary(40, false));
    const GlyphInfo& info = GlyphOf(noStar, "#");
    EXPECT_EQ(info.page, 0);
    EXPECT_EQ(info.flags, 0u);
    EXPECT_FLOAT_EQ(info.width, 40.0f);
    EXPECT_FLOAT_EQ(info.rightU, 0.0f);
}

// A glyph whose blanks and ink are all 0 has nothing to trim (it used to divide by zero).
TEST_F(FontBinding, aGlyphWithoutMeasuresIsNotTrimmed) {
    datakit::FontBinaryWriter writer(40);
    datakit::FontGlyph bare = Glyph('A');
    bare.leftBlank = bare.rightBlank = bare.inkWidth = 0.0f;
    writer.Add(bare);
    Vyxlib::CFontUTF8_3D font;
    Bind(font, writer.Build());
    // The line is filled by hand, without a print. Trimming works on a pair, so index 1 needs a
    // glyph at index 0 before it. With nothing to trim, the advance is the full 40-pixel cell.
    Vyxlib::FontLineWork line;
    font.GetGlyphAt(&line.glyph[0], "A");
    font.GetGlyphAt(&line.glyph[1], "A");
    line.count = 2;
    const CFontParam block = Block();
    EXPECT_EQ(font.GetPairTrim(1, line, block), 0.0f);
    EXPECT_EQ(font.GetAdvance(1, line, block), 40.0f);
}

using FontLayout = FontFixture;

// The left edge of a queued quad is its x plus its offset, so x alone is not the place where the
// glyph appears.
float X(const QueuedQuad& q) {
    return q.x + q.xOffset;
}

// "a" is 40 wide and starts at 500 - 20 = 480; "bc" is 80 wide and starts at 500 - 40 = 460. The
// second line ends at y 300, which puts the first one at 300 - 2 * 40 = 220.
TEST_F(FontLayout, centredLinesCentreOnXAndBottomAlignmentPutsTheLastLineOnY) {
    CFontParam block = Block(500.0f, 300.0f);
    block.m_iAlignH = 2;
    block.m_iAlignV = 1;
    Print("a\nbc", block);
    const std::vector<QueuedQuad> glyphs = m_font->Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(X(glyphs[0]), 480.0f);
    EXPECT_FLOAT_EQ(X(glyphs[1]), 460.0f);
    EXPECT_FLOAT_EQ(X(glyphs[2]), 500.0f);
    EXPECT_FLOAT_EQ(glyphs[1].y + glyphs[1].h, 300.0f);
    EXPECT_FLOAT_EQ(glyphs[0].y, 220.0f);
}

// The range counts from 1 and includes both ends, so 3 to 5 shows c, d and e. The hidden
// characters take no room: c starts at x 100 and not at 180.
TEST_F(FontLayout, firstAndLastCharacterShowOnlyTheirRangeFromX) {
    CFontParam block = Block(100.0f, 0.0f);
    block.m_iFirstChar = 3;
    block.m_iLastChar = 5;
    Print("abcdefg", block);
    const std::vector<QueuedQuad> glyphs = m_font->Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].leftU, 'c' / 65536.0f);
    EXPECT_FLOAT_EQ(glyphs[2].leftU, 'e' / 65536.0f);
    EXPECT_FLOAT_EQ(X(glyphs[0]), 100.0f);
}

// The box is 5 wide and the line height is 24, so each line takes exactly one 24-pixel glyph, at y
// 0, 24 and 48. Without the minimum no glyph would fit into the box.
TEST_F(FontLayout, aWrapBoxNarrowerThanTheLineHeightWrapsAsIfItWereOneLineHeightWide) {
    RecordingFont font;
    Bind(font, TestBinary(24));
    CFontParam block = Block(100.0f, 0.0f);
    block.m_fWrapLeft = 100.0f;
    block.m_fWrapRight = 105.0f;
    // Printed directly, since the fixture's Print uses its own 40-pixel font.
    font.Print("abc", &block, &m_device);
    const std::vector<QueuedQuad> glyphs = font.Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(X(glyphs[k]), 100.0f) << k;
        EXPECT_FLOAT_EQ(glyphs[k].y, 24.0f * static_cast<float>(k)) << k;
    }
}

// The box holds five cells, so the d would still fit behind "abc ", yet the whole word goes down.
// All seven characters queue a quad, the space included, which puts "def" at indices 4 to 6 and x
// 0, 40 and 80.
TEST_F(FontLayout, wordWrapMovesTheWordAfterTheLastSpaceToTheNextLineWhole) {
    CFontParam block = Block(0.0f, 0.0f);
    block.m_bWordWrap = 1;
    block.m_bVertical = 1; // word wrap wins
    block.m_fWrapLeft = 0.0f;
    block.m_fWrapRight = 200.0f; // "abc d"
    Print("abc def", block);
    const std::vector<QueuedQuad> glyphs = m_font->Glyphs();
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_FLOAT_EQ(glyphs[3].y, 0.0f); // the space stays on the first line
    for (std::size_t k = 4; k < 7; ++k) {
        EXPECT_FLOAT_EQ(glyphs[k].y, 40.0f) << k;
        EXPECT_FLOAT_EQ(X(glyphs[k]), 40.0f * static_cast<float>(k - 4)) << k;
    }
}

// The b starts at 100: 40 for the a, 2 * 20 to reach the stop and 20 for the tab's own cell. The
// tab queues a quad itself, so the b is at index 2.
TEST_F(FontLayout, aTabAtIndexOneMovesThePenToTheNextStopThenByItsOwnCell) {
    CFontParam block = Block(0.0f, 0.0f);
    Print("a\tb", block);
    const std::vector<QueuedQuad> glyphs = m_font->Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[1].w, 20.0f);
    EXPECT_FLOAT_EQ(X(glyphs[2]), 40.0f + 2.0f * 20.0f + 20.0f);
}

// Within a column the pen moves down by 40, and the line feed starts the next column 40 further
// left, back at the top.
TEST_F(FontLayout, verticalTextRunsDownEachColumnAndColumnsRightToLeft) {
    CFontParam block = Block(500.0f, 100.0f);
    block.m_bVertical = 1;
    Print("ab\nc", block);
    const std::vector<QueuedQuad> glyphs = m_font->Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(X(glyphs[0]), 540.0f); // two columns: the first one block width - a line to the right
    EXPECT_FLOAT_EQ(glyphs[0].y, 100.0f);
    EXPECT_FLOAT_EQ(glyphs[1].y, 140.0f);
    EXPECT_FLOAT_EQ(X(glyphs[2]), 500.0f);
    EXPECT_FLOAT_EQ(glyphs[2].y, 100.0f);
}

// The stray byte 0x80 is taken as a single character wherever text is walked: the print, the line
// count and the measuring must agree on it. Had one of them stopped there, the b, the second line
// or a third of the width would be lost.
TEST_F(FontLayout, aByteThatStartsNoCharacterIsOneStarAndTheRestPrints) {
    CFontParam block = Block();
    Print("a\x80"
          "b",
          block);
    EXPECT_EQ(m_font->Glyphs().size(), 3u);
    ASSERT_NE(m_font->GetMissingGlyphText(), nullptr);
    EXPECT_STREQ(m_font->GetMissingGlyphText(), "a*b");
    // The line feed directly after the bad byte must still be seen as a break.
    EXPECT_EQ(m_font->CountLines("a\x80\nb", block, 0.0f, 1000.0f, true, true, true, 0.0f), 2);
    Vyxlib::FontSize size;
    m_font->GetStringSize(&size,
                          "a\x80"
                          "b",
                          false, false, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(size.width, 120.0f);
}

// A line has room for 256 glyphs. Index 255 is the last one on the first line, and index 256 opens
// the second at y 40; none of the 300 is dropped in between.
TEST_F(FontLayout, aFullLineOfTwoHundredFiftySixKeepsItsLastCharacter) {
    CFontParam block = Block();
    const std::string text(300, 'a');
    Print(text.c_str(), block);
    const std::vector<QueuedQuad> glyphs = m_font->Glyphs();
    ASSERT_EQ(glyphs.size(), 300u);
    EXPECT_FLOAT_EQ(glyphs[255].y, 0.0f);
    EXPECT_FLOAT_EQ(glyphs[256].y, 40.0f);
}

// The width is that of "bc", 2 * 40, but the height is one line's 40 although the text has two.
// Callers that need the full height must count the lines separately.
TEST_F(FontLayout, measuresTheWidestLineAndOneLinesHeight) {
    Vyxlib::FontSize size;
    m_font->GetStringSize(&size, "a\nbc", false, false, 1.0f, 1.0f, false);
    EXPECT_FLOAT_EQ(size.width, 80.0f);
    EXPECT_FLOAT_EQ(size.height, 40.0f);
    EXPECT_EQ(m_font->CountLinesSimple("a\nb\nc", true, true), 3);
}

TEST_F(FontLayout, findsTheRectanglesOfASearchTextAcrossLines) {
    CFontParam block = Block(10.0f, 20.0f);
    Vyxlib::FontTextRects rects;
    // The b occurs once on the first line and twice on the second. The first has two cells before
    // it: 10 + 2 * 40 = 90. A match on the second line lies at y 20 + 40 = 60.
    m_font->FindTextRects(&rects, "xab\nbc ab", "b", 0, block);
    EXPECT_EQ(rects.m_MatchCount, 3);
    EXPECT_FLOAT_EQ(rects.m_X[0], 90.0f);
    EXPECT_FLOAT_EQ(rects.m_Y[4], 60.0f);
    EXPECT_EQ(rects.m_Width[0], 40);
    EXPECT_EQ(rects.m_Height[0], 40);
    // A search text may itself contain a line feed. It is then one match in two segments, "ab" and
    // "b", and the second begins at the block's left edge, x 10.
    m_font->FindTextRects(&rects, "xab\nbc", "ab\nb", 1, block);
    EXPECT_EQ(rects.m_MatchCount, 1);
    EXPECT_EQ(rects.m_SegmentCount[0], 2);
    EXPECT_EQ(rects.m_CharCount[0], 2); // the line feed takes no place
    EXPECT_EQ(rects.m_CharCount[1], 1);
    EXPECT_FLOAT_EQ(rects.m_X[1], 10.0f);
}

using FontDraw = FontFixture;

// Each glyph queues a shadow, eight edge copies and itself, 10 quads, so 30 glyphs make 300. The
// queue is flushed at 256, which falls inside the 26th glyph, and the end of the print flushes the
// other 44: 44 * 6 = 264 indices.
TEST_F(FontDraw, thirtyGlyphsWithEveryEffectQueueTenQuadsEachAndDrawMidPrintAndAtTheEnd) {
    CFontParam block = Block();
    block.m_bShadow = block.m_bEdge = block.m_bUnderline = 1;
    Trace();
    Print("abcdefghijklmnopqrstuvwxyzabcd", block);
    EXPECT_EQ(m_font->quads.size(), 300u);
    EXPECT_EQ(m_font->underlines, 30);
    EXPECT_EQ(m_font->flushes, 2);
    // 256 quads in batches of 64, their underline bar, then the last 44 quads and theirs.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"384", "384", "384", "384", "4", "264", "4"}));
    // Both queues must be empty after a print, or the leftovers would show up in the next one.
    EXPECT_EQ(m_font->m_iQuadCount, 0);
    EXPECT_EQ(m_font->m_iLineCount, 0);
}

// Quads are drawn in text order and a batch ends when the page changes: a on page 0, é on page 1,
// then "ab" together as 12 indices. The underlines of all four glyphs join into one strip of 4.
TEST_F(FontDraw, aPageChangeSplitsTheBatchAndAnUnderlinedLineIsOneBar) {
    CFontParam block = Block();
    block.m_bUnderline = 1;
    Trace();
    Print("a\xC3\xA9"
          "ab",
          block);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"6", "6", "12", "4"}));
}

// The shadow offset is 40 / 8 = 5. The queue order is the drawing order: shadow first, then the
// edge copies at indices 1 to 8, and the glyph itself last so that it lies on top of them.
TEST_F(FontDraw, theShadowIsAnEighthOfTheCellDownRightAndTheEdgeHasEightCopies) {
    CFontParam block = Block(100.0f, 50.0f);
    block.m_bShadow = 1;
    block.m_bEdge = 1;
    Print("a", block);
    ASSERT_EQ(m_font->quads.size(), 10u);
    EXPECT_FLOAT_EQ(m_font->quads[0].xOffset, 5.0f);
    EXPECT_FLOAT_EQ(m_font->quads[0].yOffset, 5.0f);
    EXPECT_EQ(m_font->quads[0].pass, 1);
    EXPECT_FLOAT_EQ(m_font->quads[1].xOffset, 1.35f); // the current slot is 0
    // A diagonal copy is offset by 0.77 of the straight distance on both axes, about 1.04 instead
    // of 1.35, which keeps the outline roughly round.
    EXPECT_FLOAT_EQ(m_font->quads[5].xOffset, 0.77f * 1.35f);
    EXPECT_FLOAT_EQ(m_font->quads[5].yOffset, -0.77f * 1.35f);
    EXPECT_EQ(m_font->quads[9].pass, 0);
}

} // namespace
} // namespace fonttest
