// The print service over the three font slots: the current font, the print blocks and the print
// functions' blocks.
#include "Source_Dx11/Graphic/Font/FontPrint.h"

#include "tests/Source_Dx11/Graphic/Font/FontFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace fonttest {
namespace {

using Vyxlib::CFontParam;

// Adds a usable slot 0 to the fixture. These tests print through the global slots, not through the
// fixture's own recording font.
class PrintService : public FontFixture {
protected:
    void SetUp() override {
        FontFixture::SetUp();
        // The order matters: a slot can be selected only after it has been bound and the sync has
        // passed it to the draw side. Slots 1 and 2 are left unbound here.
        Bind(*Vyxlib::GetFontSlot(0));
        Vyxlib::SyncFontSlots();
        Vyxlib::ResetCurrentFont();
    }
    static Vyxlib::CFontUTF8& Slot0() { return *Vyxlib::GetFontSlot(0); }
};

TEST_F(PrintService, theLineSpaceIsMinusSixInEnglishOnlyAndTheArgumentPrintsUseZero) {
    CFontParam block;
    Vyxlib::SetFontLanguage(0);
    InitFontParam(&block);
    EXPECT_EQ(block.m_fLineSpace, -6.0f);
    Vyxlib::SetFontLanguage(1);
    InitFontParam(&block);
    EXPECT_EQ(block.m_fLineSpace, 0.0f);
    // Back to the language whose default is -6, so that the 0 found below can only come from the
    // print function itself.
    Vyxlib::SetFontLanguage(0);
    Vyxlib::FontPrintColor("ab", 10.0f, 20.0f, 1.0f, 0.5f, 0.25f, 1.0f, &m_device);
    const CFontParam& last = Vyxlib::GetLastFontParam();
    EXPECT_EQ(last.m_fLineSpace, 0.0f);
    EXPECT_EQ(last.m_bProportional, 0);
    EXPECT_EQ(last.m_ShadowColor[3], 0.5f);
    EXPECT_EQ(last.m_Color[2], 0.25f);
    EXPECT_EQ(last.m_fX, 10.0f);
}

// Only the effect colours are reordered: green, 0.2, lands at index 2 and blue, 0.3, at index 1.
// The text colour in the test above keeps its order.
TEST_F(PrintService, theEffectColoursAreStoredRedBlueGreen) {
    const float edge[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    CFontParam block;
    Slot0().PrintArgs(&block, "a", 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, edge, 0, edge,
                      0, edge, 0, 0, 0, &m_device);
    EXPECT_EQ(block.m_EdgeColor[1], 0.3f);
    EXPECT_EQ(block.m_EdgeColor[2], 0.2f);
}

TEST_F(PrintService, printParamClearsTheCallersWrapBoxAndSkipsAnInvisibleBlock) {
    CFontParam block = Block();
    block.m_fWrapLeft = 0.0f;
    block.m_fWrapRight = 50.0f;
    block.m_Matrix.m[3][0] = 7.0f;
    Vyxlib::FontPrintParam("ab cd", &block, &m_device);
    // The caller's own block is changed, so a block used for a second print no longer wraps unless
    // its box is set again.
    EXPECT_EQ(block.m_fWrapRight, 0.0f);
    EXPECT_EQ(Vyxlib::GetLastFontParam().m_Matrix.m[3][0], 0.0f); // copied without the matrix
    EXPECT_STREQ(Slot0().m_PrintedText.data(), "ab cd");
    CFontParam copy;
    copy = block;
    // Plain assignment does carry the matrix, unlike the copy kept as the last block.
    EXPECT_EQ(copy.m_Matrix.m[3][0], 7.0f);

    CFontParam hidden = Block(33.0f);
    hidden.m_Color[3] = 0.0f;
    Vyxlib::FontPrintParam("x", &hidden, &m_device);
    // Alpha 0 returns before the block is recorded, so the last one still has the x of the first
    // print, 0 and not 33.
    EXPECT_EQ(Vyxlib::GetLastFontParam().m_fX, 0.0f);
}

// Ten cells of 40 are 400 wide, and 300 / 400 gives a scale of 0.75. It goes into the font's
// working block only; the recorded block keeps 1. A limit below 1 leaves the scale alone.
TEST_F(PrintService, fitWidthShrinksTheCopyOnlyAndAWidthBelowOneDoesNotMeasure) {
    CFontParam block = Block();
    Vyxlib::FontPrintFitWidth("abcdefghij", &block, 300.0f, &m_device); // 400 wide
    EXPECT_FLOAT_EQ(Slot0().m_Param.m_fScaleX, 0.75f);
    EXPECT_FLOAT_EQ(Vyxlib::GetLastFontParam().m_fScaleX, 1.0f);
    Vyxlib::FontPrintFitWidth("abcdefghij", &block, 0.5f, &m_device);
    EXPECT_FLOAT_EQ(Slot0().m_Param.m_fScaleX, 1.0f);
}

TEST_F(PrintService, aSlotIsSelectedOnlyOnceSetUpAndSeenByTheDrawSideAfterTheSync) {
    Vyxlib::SelectFont(1);
    // Selecting a slot that is not set up is ignored and the previous one stays current.
    EXPECT_EQ(Vyxlib::GetCurrentFont(), &Slot0());
    EXPECT_EQ(Vyxlib::GetCurrentSlotNumber(), 0);
    Bind(*Vyxlib::GetFontSlot(1));
    Vyxlib::SelectFont(1);
    EXPECT_EQ(Vyxlib::GetCurrentSlotNumber(), 0); // set up on the update side only
    Vyxlib::SyncFontSlots();
    Vyxlib::SelectFont(1);
    EXPECT_EQ(Vyxlib::GetCurrentSlotNumber(), 1);
    Vyxlib::ReleaseFonts();
    EXPECT_EQ(Vyxlib::GetCurrentFont(), nullptr);
    // The slot object outlives the release and merely stops being set up, so the pointer can still
    // be used.
    EXPECT_FALSE(Vyxlib::GetFontSlot(1)->IsSetUp());
    Vyxlib::FontPrintWhite("a", 0.0f, 0.0f, &m_device); // nothing to print with: nothing happens
}

TEST_F(PrintService, anAnsiTextLongerThanTwoHundredFiftySixUnitsStillPrints) {
    const std::string text(600, 'a');
    Vyxlib::FontPrintSjisWhite(text.c_str(), 0.0f, 0.0f, &m_device);
    EXPECT_EQ(std::string(Slot0().m_PrintedText.data()), text);
    Vyxlib::FontPrintSjisWhite("\x82\xA0"
                               "b",
                               0.0f, 0.0f, &m_device); // Shift-JIS hiragana a
    // The two Shift-JIS bytes become one character, which the test font lacks, so the stored text
    // has a single star in its place.
    EXPECT_STREQ(Slot0().m_PrintedText.data(), "*b");
}

TEST_F(PrintService, theSizeOfASlotIsMeasuredWithoutProportionalTrimming) {
    Vyxlib::FontSize size;
    Vyxlib::GetStringSizeOfSlot(&size, "ab", 0, 0.0f, 0.0f, 2.0f, 1.0f, false);
    // Two cells of 40 at a horizontal scale of 2.
    EXPECT_FLOAT_EQ(size.width, 160.0f);
    Vyxlib::GetStringSizeOfSlot(&size, "ab", 2, 0.0f, 0.0f, 2.0f, 1.0f, false);
    // An unbound slot must write 0 over the 160 of the previous call.
    EXPECT_FLOAT_EQ(size.width, 0.0f);
}

} // namespace
} // namespace fonttest
