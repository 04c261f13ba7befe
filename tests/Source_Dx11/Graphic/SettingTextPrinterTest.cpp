// The settings-text helpers: what reaches the installed printer and what is held back.
#include "Source_Dx11/Graphic/SettingTextPrinter.h"

#include "Source_Dx11/Graphic/RenderDevice.h"
#include "tests/Source_Dx11/Graphic/RecordingTextPrinter.h"

#include <gtest/gtest.h>

namespace {

using Vyxlib::test::RecordingTextPrinter;

// A device without a context is enough, because the tests look only at what the recording printer
// was handed.
const Vyxlib::CDeferredRenderDevice kDevice{nullptr};

// The second call leaves out both scales, and the printer must then receive 1 for each.
TEST(SettingText, printsWithThePositionColourAndScalesGiven) {
    RecordingTextPrinter printer;
    PrintSettingText(&kDevice, "FN:5.0", 10.0f, 20.0f, 1.0f, 0.3f, 0.2f, 0.5f, 2.0f, 3.0f);
    PrintSettingText(&kDevice, "on", 1.0f, 2.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(printer.m_printed.size(), 2u);
    const auto& first = printer.m_printed[0];
    EXPECT_EQ(first.text, "FN:5.0");
    EXPECT_FALSE(first.sjis);
    EXPECT_EQ(first.param.x, 10.0f);
    EXPECT_EQ(first.param.y, 20.0f);
    EXPECT_EQ(first.param.g, 0.3f);
    EXPECT_EQ(first.param.a, 0.5f);
    EXPECT_EQ(first.param.scaleX, 2.0f);
    EXPECT_EQ(first.param.scaleY, 3.0f);
    EXPECT_EQ(printer.m_printed[1].param.scaleX, 1.0f);
    EXPECT_EQ(printer.m_printed[1].param.scaleY, 1.0f);
}

// Each call fails just one condition: the first has a font but zero alpha, the second has full
// alpha but no font. Either one alone must hold the text back.
TEST(SettingText, holdsBackTextOfNoAlphaOrWithoutAGlobalFont) {
    RecordingTextPrinter printer;
    PrintSettingText(&kDevice, "a", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    printer.m_hasFont = false;
    PrintSettingText(&kDevice, "b", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_TRUE(printer.m_printed.empty());
}

// Zero alpha and a missing font together would stop the plain variant, yet this one prints. The
// two bytes must arrive unchanged, with the sjis mark set.
TEST(SettingText, printsShiftJisWithoutTheFontAndAlphaTests) {
    RecordingTextPrinter printer;
    printer.m_hasFont = false;
    PrintSettingTextSjis(&kDevice, "\x95\x9D", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(printer.m_printed.size(), 1u);
    EXPECT_TRUE(printer.m_printed[0].sjis);
    EXPECT_EQ(printer.m_printed[0].text, "\x95\x9D");
}

// The assertion needs the installed pointer to be null, so no recording printer may be alive here;
// the other tests keep theirs as locals. Both calls must then simply return.
TEST(SettingText, printsNothingBeforeAPrinterIsInstalled) {
    ASSERT_EQ(Vyxlib::GetSettingTextPrinter(), nullptr);
    PrintSettingText(&kDevice, "a", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    PrintSettingTextSjis(&kDevice, "a", 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
}

} // namespace
