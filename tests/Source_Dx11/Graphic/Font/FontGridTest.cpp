// The grid fonts on a started engine: the fixed grids' cells, measuring, the shared page buffers' draws and
// the three variants' lookups.
#include "Source_Dx11/Graphic/Font/FontGrid.h"

#include "Source_Dx11/Graphic/Font/FontClip.h"
#include "tests/Source_Dx11/Graphic/Font/FontFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/TexturePackWriter.h"

#include <cstring>
#include <gtest/gtest.h>

namespace fonttest {
namespace {

using valkor::test::PrintTo;

using Vyxlib::GridCell;

// 42 pages of 64 x 32: a one-byte cell is 4 x 4, a two-byte cell 4 x 2.
std::vector<std::uint8_t> GridPages() {
    // The cell cases reach page 41, so the set needs 42 pages. All of them share one size, which
    // lets the expected cell sizes be worked out from 64 and 32 alone.
    datakit::DdsImage page;
    page.width = 64;
    page.height = 32;
    page.fill = 255;
    return datakit::TexturePack(std::vector<std::vector<std::uint8_t>>(42, datakit::DdsBytes(page)));
}

// The part of a queued quad that the tests compare. The corner is in clip space, as the font
// passes it, not in pixels.
struct GridQuad {
    std::int32_t page;
    float x0, y0, leftU;
};

// Wraps whichever grid font a test needs and notes each quad before handing it on. The base call
// must stay: without it nothing would be buffered and the draw counts in the trace would be empty.
template <class Font> class Recording : public Font {
public:
    void AddGridQuad(std::int32_t page, float x0, float x1, float y0, float y1, float z, float leftU,
                     float rightU, float topV, float bottomV, const float color[4],
                     const Vyxlib::CRenderDevice* device) override {
        quads.push_back({page, x0, y0, leftU});
        Font::AddGridQuad(page, x0, x1, y0, y1, z, leftU, rightU, topV, bottomV, color, device);
    }
    std::vector<GridQuad> quads;
};

class GridFont : public FontFixture {
protected:
    template <class Font> void Construct(Font& font) {
        const std::vector<std::uint8_t> pages = GridPages();
        // A failed assertion here returns only from this helper, so the test body would still go
        // on with a font that has no pages.
        ASSERT_TRUE(font.Construct(pages.data(), pages.size()));
    }
    // The code of the first character of `text` as the grid walk passes it.
    static std::uint32_t CodeOf(const char* text) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(text);
        // The first byte goes into the high half and the byte after it into the low half: "A"
        // gives 0x4100 and "AB" gives 0x4142. The second byte is read only when the first is not
        // the terminator, so an empty text gives 0 without reading past its end.
        return (std::uint32_t{p[0]} << 8) | (p[0] != 0 ? p[1] : 0u);
    }
};

// One code and the cell it must give. Column and row count cells within the page, and rows is 8
// for pages of one-byte cells and 16 for pages of two-byte cells.
struct CellCase {
    const char* name;
    std::uint32_t code;
    std::int32_t page, column, row, rows;
    std::uint32_t flags;
    bool glyph;
};
// One-byte codes are found by their high byte alone: 0x41 - 0x20 = 33, which is row 2, column 1 of
// a page 16 cells wide, and the 0x42 below it plays no part. For two-byte codes a low byte of 0x40
// is cell 0 of a page: 0x9F - 0x40 = 95, which is row 5, column 15. The rows without a glyph still
// expect the first two-byte cell of page 0, because callers measure with it.
const CellCase kCellCases[] = {
    {"oneByteLetterOnPage40", 0x4142, 40, 1, 2, 8, 0, true},
    {"oneByteSpace", 0x2000, 40, 0, 0, 8, Vyxlib::kGridSpace, true},
    {"halfWidthKanaOnPage41", 0xB100, 41, 1, 1, 8, 0, true},
    {"firstBlockOfTwoByteCodes", 0x8140, 0, 0, 0, 16, Vyxlib::kGridTwoBytes, true},
    {"kanjiBlockStartsAtPage4", 0x889F, 5, 15, 5, 16, Vyxlib::kGridTwoBytes, true},
    {"thirdBlockStartsAtPage29", 0xE141, 30, 1, 0, 16, Vyxlib::kGridTwoBytes, true},
    {"lineFeedIsMeasuredButNotDrawn", 0x0A41, 0, 0, 0, 16, Vyxlib::kGridLineFeed, false},
    {"twoByteCodeBetweenTheBlocks", 0x8640, 0, 0, 0, 16, Vyxlib::kGridTwoBytes, false},
    {"controlByte", 0x0100, 0, 0, 0, 16, 0, false},
};

class GridCells : public GridFont, public testing::WithParamInterface<CellCase> {};

// Looks up each code on the plain grid font and compares flags, page, texture window and size. The
// size follows from the page: 64 / 16 = 4 wide, and 32 / 8 = 4 or 32 / 16 = 2 high.
TEST_P(GridCells, codesFindTheirPageAndCell) {
    const CellCase& row = GetParam();
    Vyxlib::CFontBase font;
    Construct(font);
    GridCell cell;
    EXPECT_EQ(font.GetGridCell(&cell, row.code), row.flags);
    EXPECT_EQ(cell.page, row.page);
    EXPECT_EQ(cell.hasGlyph != 0, row.glyph);
    const float rows = static_cast<float>(row.rows);
    EXPECT_FLOAT_EQ(cell.leftU, static_cast<float>(row.column) / 16.0f);
    EXPECT_FLOAT_EQ(cell.rightU, static_cast<float>(row.column + 1) / 16.0f);
    EXPECT_FLOAT_EQ(cell.topV, static_cast<float>(row.row) / rows);
    EXPECT_FLOAT_EQ(cell.bottomV, static_cast<float>(row.row + 1) / rows);
    EXPECT_FLOAT_EQ(cell.width, 4.0f);
    EXPECT_FLOAT_EQ(cell.height, 32.0f / rows);
}
INSTANTIATE_TEST_SUITE_P(Rows, GridCells, testing::ValuesIn(kCellCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Each cell counts as its width times the scale plus the spacing, here 4 * 2 + 1 = 9, and the
// spacing is added after the last cell too. So "AB" is 18 wide and "ABC" is 27.
TEST_F(GridFont, linesMeasureTheirCellsTimesTheScaleAndTheSpacing) {
    Vyxlib::CFontBase font;
    Construct(font);
    // One-byte cells 4 x 4, the line feed's cell (page 0's first) 4 x 2.
    const char* text = "AB\nABC";
    const char* next = nullptr;
    EXPECT_FLOAT_EQ(font.GetGridLineWidth(text, 2.0f, 1.0f, &next), 18.0f);
    // The line feed is consumed: next points at the first character of the second line, so the
    // same call can be repeated line by line. It becomes null once the text has ended.
    EXPECT_EQ(next, text + 3);
    EXPECT_FLOAT_EQ(font.GetGridLineWidth(next, 2.0f, 1.0f, &next), 27.0f);
    EXPECT_EQ(next, nullptr);
    // The text is as wide as its widest line, the second one here, while the first-line measure
    // stops at the line feed.
    EXPECT_FLOAT_EQ(font.GetGridTextWidth(text, 2.0f, 1.0f), 27.0f);
    EXPECT_FLOAT_EQ(font.GetGridFirstLineWidth(text, 2.0f, 1.0f), 18.0f);
    // The line feed's own cell and the spacing, but at least the first cell.
    EXPECT_FLOAT_EQ(font.GetGridTextHeight(text, 1.0f, 3.0f), 2.0f + 3.0f);
    // At scale 2 the line feed gives 2 * 2 + 3 = 7, which is less than the first cell's 4 * 2 = 8,
    // so the cell wins. At scale 1 above it was 5 against 4.
    EXPECT_FLOAT_EQ(font.GetGridTextHeight(text, 2.0f, 3.0f), 8.0f);
    // Without a line feed, one cell.
    EXPECT_FLOAT_EQ(font.GetGridTextHeight("AB", 2.0f, 3.0f), 8.0f);
    // The 0x0A here is the second byte of a two-byte character and must not count as a line feed,
    // which leaves one real break and two lines. The literal is split because the A after it would
    // otherwise be read as another hex digit.
    EXPECT_EQ(font.CountLinesSimple("\x88\x0A"
                                    "A\nB",
                                    false, true),
              2);
}

// A quad is 6 indices. Both letters land in the buffer of page 40 although a character of page 5
// stands between them, so the trace holds one draw of 6 and one of 12 rather than three draws.
TEST_F(GridFont, printsQueueEachGlyphOnItsPageAndDrawEveryPageAtTheEnd) {
    Recording<Vyxlib::CFontBase> font;
    Construct(font);
    Trace();
    font.PrintGridWhite("A\x88\x9F"
                        "B",
                        100.0f, 50.0f, &m_device);
    ASSERT_EQ(font.quads.size(), 3u);
    EXPECT_EQ(font.quads[0].page, 40);
    EXPECT_EQ(font.quads[1].page, 5);
    EXPECT_EQ(font.quads[2].page, 40);
    // Page 5 is drawn before page 40.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"6", "12"}));
}

// A page buffer holds 64 quads. The 65th forces out 64 * 6 = 384 indices in the middle of the
// print, and the end of the print draws the one left over, 6 indices.
TEST_F(GridFont, aSixtyFifthQuadOnOnePageDrawsTheFirstSixtyFourBeforeItIsQueued) {
    Vyxlib::CFontBase font;
    Construct(font);
    Trace();
    font.PrintGridWhite(std::string(65, 'A').c_str(), 0.0f, 0.0f, &m_device);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"384", "6"}));
}

struct PlaceCase {
    const char* name;
    std::int32_t alignH, alignV;
    bool vertical;
    float x, y; // the first glyph's top left, in pixels
};
// "AB\nA" at (100, 50), scale 1, no spacing: first line 8 wide; the text is one line feed's cell (2) high,
// at least a cell (4).
const PlaceCase kPlaceCases[] = {
    {"startAligned", 0, 0, false, 100.0f, 50.0f},
    {"endAlignedMovesLeftByTheFirstLine", 1, 0, false, 92.0f, 50.0f},
    {"centredMovesHalfOfIt", 2, 2, false, 96.0f, 48.0f},
    {"bottomAlignedMovesUpByTheText", 0, 1, false, 100.0f, 46.0f},
    {"verticalTextMovesUpAlongItsColumnAndLeftAcrossIt", 1, 1, true, 96.0f, 42.0f},
};

// Runs the placement rows on a recording font. The lengths come from the 4 x 4 letter cells: "AB"
// is 8 along the line, and the text counts as 4 across it.
class GridPlacement : public GridFont, public testing::WithParamInterface<PlaceCase> {};

// Checks where the first glyph lands and where the line feed sends the third. In the vertical row
// the two lengths swap axes: x moves by the 4 across the text, 100 - 4 = 96, and y by the 8 along
// the line, 50 - 8 = 42.
TEST_P(GridPlacement, alignmentsMoveTheStartAndLineFeedsReturnToIt) {
    const PlaceCase& row = GetParam();
    Recording<Vyxlib::CFontBase> font;
    Construct(font);
    font.PrintGrid("AB\nA", 100.0f, 50.0f, 0.0f, 1, 1, 1, 1, 1.0f, 1.0f, row.alignH, row.alignV, 0.0f, 0.0f,
                   row.vertical, &m_device);
    // Four characters give three quads, since the line feed queues none.
    ASSERT_EQ(font.quads.size(), 3u);
    // The quads hold clip coordinates, so the expected pixels go through the font's own transform
    // before they are compared.
    const Vyxlib::FontClipTransform clip;
    EXPECT_FLOAT_EQ(font.quads[0].x0, clip.X(row.x));
    EXPECT_FLOAT_EQ(font.quads[0].y0, clip.Y(row.y));
    // The third glyph starts the next line: back to the start along, one line-feed cell across.
    if (row.vertical) {
        // Vertical lines step left by the width of the line feed's cell, 4, while horizontal ones
        // step down by its height, 2.
        EXPECT_FLOAT_EQ(font.quads[2].x0, clip.X(row.x - 4.0f));
        EXPECT_FLOAT_EQ(font.quads[2].y0, clip.Y(row.y));
    } else {
        EXPECT_FLOAT_EQ(font.quads[2].x0, clip.X(row.x));
        EXPECT_FLOAT_EQ(font.quads[2].y0, clip.Y(row.y + 2.0f));
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, GridPlacement, testing::ValuesIn(kPlaceCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The lookup is run first without a table, to show that the base rules hold, and then with one. A
// swapped code returns the cell of its substitute plus the swapped flag; a code the table does not
// list, such as C, comes back unflagged.
TEST_F(GridFont, aSwapTableSubstitutesCodesAndAnEmptyOneKeepsTheBaseRules) {
    Vyxlib::CSwapFont font;
    Construct(font);
    GridCell plain;
    // B's own cell, read before a table is set, is the reference for what A must turn into.
    font.GetGridCell(&plain, CodeOf("B"));
    GridCell cell;
    EXPECT_EQ(font.GetGridCell(&cell, CodeOf("A")), 0u);
    EXPECT_FLOAT_EQ(cell.leftU, 1.0f / 16.0f);

    // One-byte characters are listed by their plain byte value, although the lookup receives them
    // in the high byte of the code.
    const Vyxlib::SwapFontEntry table[] = {{'A', 'B', 0}, {0x8140, 0x889F, 0}};
    font.SetSwapTable(table, 2);
    EXPECT_EQ(font.GetGridCell(&cell, CodeOf("A")), Vyxlib::kGridSwapped);
    EXPECT_FLOAT_EQ(cell.leftU, plain.leftU);
    // The two-byte flag stays next to the swapped one, and the page is that of the substitute
    // 0x889F.
    EXPECT_EQ(font.GetGridCell(&cell, 0x8140), Vyxlib::kGridTwoBytes | Vyxlib::kGridSwapped);
    EXPECT_EQ(cell.page, 5);
    EXPECT_EQ(font.GetGridCell(&cell, CodeOf("C")), 0u);
}

// A listed code takes its cell from the picture texture instead of the grid, and the print draws
// it straight away instead of buffering it.
TEST_F(GridFont, pictureGlyphsComeFromTheirOwnPagesAndGoAtOnce) {
    Recording<Vyxlib::CPictorialFont> font;
    Construct(font);
    Vyxlib::CTexture pictures;
    const std::vector<std::uint8_t> pack = GridPages();
    ASSERT_TRUE(pictures.Construct(pack.data(), pack.size()));
    const Vyxlib::PictureGlyphEntry entries[] = {{0x8140, 2, 0.0f, 0.0f, 0.5f, 0.5f},
                                                 {'Z', 1, 0.5f, 0.5f, 1, 1}};
    font.SetPictures(&pictures, entries, 2);
    GridCell cell;
    EXPECT_EQ(font.GetGridCell(&cell, 0x8140), Vyxlib::kGridTwoBytes);
    // Picture pages come back as the bitwise complement of their number, so page 2 reads as -3 and
    // cannot be mistaken for a grid page, which is 0 or above.
    EXPECT_EQ(cell.page, ~2);
    // Half of the 64-pixel page, from u 0 to 0.5.
    EXPECT_FLOAT_EQ(cell.width, 32.0f);
    EXPECT_EQ(font.GetGridCell(&cell, CodeOf("Z")), 0u);
    EXPECT_EQ(cell.page, ~1);
    // A miss falls back to the grids.
    font.GetGridCell(&cell, CodeOf("A"));
    EXPECT_EQ(cell.page, 40);

    Trace();
    // The letter comes first in the text but is drawn last: it waits in its page buffer while the
    // picture goes out as a strip of 4 indices.
    font.PrintGridWhite("A\x81\x40", 0.0f, 0.0f, &m_device);
    // The picture's strip at once, then page 40 at the end.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"4", "6"}));
}

// Words 1..3 give the tables' offsets; the one-byte table has 256 entries, the two-byte ones one per code.
std::vector<std::uint8_t> CellTable(std::int16_t image) {
    // 16 bytes of offset words, 256 one-byte entries of 8 bytes and a single two-byte entry make
    // 2072 bytes. Words 2 and 3 hold the same offset, so both two-byte ranges read that single
    // entry.
    std::vector<std::uint8_t> bytes(16 + 256 * 8 + 8, 0);
    const std::uint32_t words[4] = {0, 16, 16 + 256 * 8, 16 + 256 * 8};
    std::memcpy(bytes.data(), words, sizeof(words));
    auto put = [&](std::size_t at, Vyxlib::CompressCellEntry entry) { std::memcpy(&bytes[at], &entry, 8); };
    for (std::size_t i = 0; i < 256; ++i) {
        // An image of -1 marks a code without a glyph, so every one-byte code except the A written
        // below is missing.
        put(16 + i * 8, {-1, 0, 0, 0, 0});
    }
    // The image comes first, then x, y, width and height in pixels: the window runs from 8 to 8 +
    // 16 = 24 across and from 4 to 4 + 8 = 12 down.
    put(16 + 'A' * 8, {image, 8, 4, 16, 8});
    put(16 + 256 * 8, {1, 0, 16, 32, 16}); // 0x8140, and 0xE040 through the same table
    return bytes;
}

// Covers listed cells first, then each way a lookup can fail: no image, an entry past the table, a
// code outside both ranges, a bad offset and an image the font has no page for.
TEST_F(GridFont, listedCellsGiveTheirImagesWindowAndCutTablesGiveNoGlyph) {
    Vyxlib::CFontCompress font;
    Construct(font);
    std::vector<std::uint8_t> table = CellTable(3);
    font.SetCellTable(table.data(), table.size());
    GridCell cell;
    EXPECT_EQ(font.GetGridCell(&cell, CodeOf("A")), 0u);
    EXPECT_EQ(cell.page, 3);
    EXPECT_FLOAT_EQ(cell.leftU, 8.0f / 64.0f);
    EXPECT_FLOAT_EQ(cell.rightU, 24.0f / 64.0f);
    EXPECT_FLOAT_EQ(cell.topV, 4.0f / 32.0f);
    EXPECT_FLOAT_EQ(cell.bottomV, 12.0f / 32.0f);
    EXPECT_FLOAT_EQ(cell.width, 16.0f);
    // The cell's height is expected to be 32 although the window is only 8 pixels high; the width
    // does follow the window.
    EXPECT_FLOAT_EQ(cell.height, 32.0f);
    EXPECT_EQ(font.GetGridCell(&cell, 0xE040), Vyxlib::kGridTwoBytes);
    EXPECT_EQ(cell.page, 1);
    EXPECT_FLOAT_EQ(cell.width, 32.0f);

    struct Missing {
        const char* name;
        std::uint32_t code;
    };
    const Missing missing[] = {
        {"negativeImage", CodeOf("B")}, {"pastTheTable", 0x8141}, {"outsideTheTables", 0xF040}};
    for (const Missing& m : missing) {
        // The rows mix one-byte and two-byte codes, so the two-byte flag is masked out and no
        // other may be set. The cell still holds page 1 from the lookup above, so reading -1 shows
        // that a miss writes the page.
        EXPECT_EQ(font.GetGridCell(&cell, m.code) & ~Vyxlib::kGridTwoBytes, 0u) << m.name;
        EXPECT_EQ(cell.page, -1) << m.name;
    }
    // A table whose offset word points past its bytes, and an image past the page set.
    std::vector<std::uint8_t> cut = CellTable(3);
    // Overwrites word 1, the offset of the one-byte table, with a value far beyond the 2072 bytes.
    // A, found a moment ago, must now be missing.
    const std::uint32_t far = 1u << 30;
    std::memcpy(&cut[4], &far, 4);
    font.SetCellTable(cut.data(), cut.size());
    font.GetGridCell(&cell, CodeOf("A"));
    EXPECT_EQ(cell.page, -1);
    // Image 99 is well formed in the table, but the font has only 42 pages.
    std::vector<std::uint8_t> farImage = CellTable(99);
    font.SetCellTable(farImage.data(), farImage.size());
    font.GetGridCell(&cell, CodeOf("A"));
    EXPECT_EQ(cell.page, -1);
}

} // namespace
} // namespace fonttest
