// Screen modes, sizes and the 16:9 helpers of the window object, without a window.
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "tests/Source_Dx11/Graphic/WindowObjectReset.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// Puts the global window object back to its constructed values around each test.
class WindowObjectState : public testing::Test {
protected:
    // Resetting before the test makes it independent of what ran earlier, and resetting after it
    // keeps its changes from tests outside this fixture.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset() { ResetWindowObject(); }
};

TEST_F(WindowObjectState, startsWindowedAt1280x720WithSizeFourOfTheTable) {
    const CDirextX11Window& object = GetWindowObject();
    // The literal pins the value itself; the tests that compare with kWindowedStyle would follow a
    // change of that constant.
    EXPECT_EQ(object.m_Style, 0x00CA0000u);
    EXPECT_EQ(object.m_ResolutionIndex, 4);
    EXPECT_EQ(ResolutionTable[4].width, 1280);
    EXPECT_EQ(ResolutionTable[4].height, 720);
    EXPECT_EQ(object.m_RefreshRate, 60);
    EXPECT_EQ(object.m_Window, nullptr);
}

// The tolerance of 0.005 leaves room for sizes that are 16:9 only after rounding: 1366 x 768 is
// 1.7786 against 1.7778 and would pass.
TEST(ResolutionTableRows, everySizeIsSixteenByNine) {
    for (const ResolutionEntry& entry : ResolutionTable) {
        EXPECT_NEAR(static_cast<double>(entry.width) / entry.height, 16.0 / 9.0, 0.005) << entry.width;
    }
    // An index outside the table still yields a row: -3 gives the 640 wide one and 99 the 3840
    // wide one.
    EXPECT_EQ(ResolutionAt(-3).width, 640);
    EXPECT_EQ(ResolutionAt(99).width, 3840);
}

// The first three fields are the input, the last two what the window object must hold afterwards.
struct StyleCase {
    std::int32_t mode;
    std::int32_t desktopWidth;
    std::int32_t desktopHeight;
    std::uint32_t style;
    std::uint8_t letterbox;
};
// GoogleTest finds this overload through the argument's type and uses it to describe the row in
// its messages.
void PrintTo(const StyleCase& row, std::ostream* out) {
    *out << "mode " << row.mode << " on " << row.desktopWidth << " x " << row.desktopHeight;
}

class StyleForMode : public WindowObjectState, public testing::WithParamInterface<StyleCase> {};

TEST_P(StyleForMode, setsTheStyleAndLetterboxesOnlyDesktopsThatAreNotSixteenByNine) {
    const StyleCase& row = GetParam();
    CDirextX11Window& object = GetWindowObject();
    // The desktop size has to be in place before the call, since the letterbox flag is derived
    // from it.
    object.m_DesktopWidth = row.desktopWidth;
    object.m_DesktopHeight = row.desktopHeight;
    SetWindowStyleForMode(row.mode);
    EXPECT_EQ(object.m_Style, row.style);
    EXPECT_EQ(object.m_Letterbox, row.letterbox);
}

// 1920 x 1200 is 1.6 and 1024 x 768 is 1.33, so modes 1 and 2 letterbox there, while 1920 x 1080
// and 2560 x 1440 are 1.78 and fill the screen. Mode 0 does not letterbox even at 1.6.
INSTANTIATE_TEST_SUITE_P(Rows, StyleForMode,
                         testing::ValuesIn(std::vector<StyleCase>{
                             {0, 1920, 1200, kWindowedStyle, 0},
                             {1, 1920, 1200, kPopupStyle, 1},
                             {2, 1920, 1200, kPopupStyle, 1},
                             {1, 1920, 1080, kPopupStyle, 0},
                             {2, 2560, 1440, kPopupStyle, 0},
                             {1, 1024, 768, kPopupStyle, 1},
                         }));

TEST_F(WindowObjectState, changingTheModeMarksAPendingChangeAndTakesTheMonitorSizeInFullScreen) {
    CDirextX11Window& object = GetWindowObject();
    object.m_MonitorWidth = 1920;
    object.m_MonitorHeight = 1200;
    object.m_DesktopWidth = 1920;
    object.m_DesktopHeight = 1200;
    SetScreenMode(kScreenFullScreen);
    EXPECT_EQ(object.m_DisplayChangePending, 1);
    EXPECT_EQ(object.m_Style, kPopupStyle);
    EXPECT_EQ(object.m_RequestWidth, 1920);
    EXPECT_EQ(object.m_RequestHeight, 1200);
    EXPECT_EQ(object.m_FullScreenWidth, 1920);
    EXPECT_EQ(object.m_Width, 1280) << "the current size changes only at the resize";

    // Leaving full screen must drop the monitor size from the request and bring back 1280 x 720.
    SetScreenMode(kScreenBorderless);
    EXPECT_EQ(object.m_RequestWidth, 1280);
    EXPECT_EQ(object.m_RequestHeight, 720);
}

TEST_F(WindowObjectState, theSameModeOrSizeAgainChangesNothing) {
    CDirextX11Window& object = GetWindowObject();
    // The reset object already has this mode and size, so both calls must return without marking a
    // change.
    SetScreenMode(kScreenWindowed);
    SetResolution(kDefaultResolutionIndex);
    EXPECT_EQ(object.m_DisplayChangePending, 0);
    // A different index does mark the change, which shows that the 0 above came from the equal
    // values and not from an idle setter.
    SetResolution(7);
    EXPECT_EQ(object.m_DisplayChangePending, 1);
    EXPECT_EQ(object.m_RequestWidth, 1920);
    EXPECT_EQ(object.m_RequestHeight, 1080);
}

// Unlike SetScreenMode and SetResolution, these two setters only store: the mode reads borderless
// while style and requested size are still the windowed ones.
TEST_F(WindowObjectState, storingModeAndSizeFromTheSettingsHasNoSideEffects) {
    CDirextX11Window& object = GetWindowObject();
    SetResolutionIndex(9);
    SetScreenModeValue(kScreenBorderless);
    EXPECT_EQ(object.m_ResolutionIndex, 9);
    EXPECT_EQ(object.m_ScreenMode, kScreenBorderless);
    EXPECT_EQ(object.m_DisplayChangePending, 0);
    EXPECT_EQ(object.m_RequestWidth, 1280);
    EXPECT_EQ(object.m_Style, kWindowedStyle);
}

TEST_F(WindowObjectState, quitRequestInFullScreenReturnsToTheWindowedStyleFirst) {
    CDirextX11Window& object = GetWindowObject();
    object.m_DesktopWidth = 1920;
    object.m_DesktopHeight = 1080;
    object.m_MonitorWidth = 1920;
    object.m_MonitorHeight = 1080;
    SetScreenMode(kScreenFullScreen);
    // Entering full screen has already marked a change. Without clearing it, the check for 1 below
    // would pass even if RequestQuit marked nothing.
    object.m_DisplayChangePending = 0;
    RequestQuit();
    EXPECT_EQ(object.m_QuitRequest, 1);
    EXPECT_EQ(object.m_ScreenMode, kScreenWindowed);
    EXPECT_EQ(object.m_Style, kWindowedStyle);
    EXPECT_EQ(object.m_DisplayChangePending, 1);
    EXPECT_EQ(object.m_RequestWidth, 1280);
}

struct LetterboxCase {
    float width;
    float height;
    UVRect expected;
};
void PrintTo(const LetterboxCase& row, std::ostream* out) {
    *out << row.width << " x " << row.height;
}

// No window reset is needed here, because the test passes the output size as arguments and does
// not touch the window object.
class Letterbox : public testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, showsTheSixteenByNinePartThatFitsTheOutput) {
    const LetterboxCase& row = GetParam();
    // The start values lie outside the 0 to 1 range of the expected ones, so a bound that
    // LetterboxUV leaves unwritten fails the test.
    UVRect rect{-1.0f, -1.0f, -1.0f, -1.0f};
    LetterboxUV(&rect, row.width, row.height);
    EXPECT_NEAR(rect.uLo, row.expected.uLo, 1e-6f);
    EXPECT_NEAR(rect.uHi, row.expected.uHi, 1e-6f);
    EXPECT_NEAR(rect.vLo, row.expected.vLo, 1e-6f);
    EXPECT_NEAR(rect.vHi, row.expected.vHi, 1e-6f);
}

// At 1920 x 1200 the 16:9 part is 1080 high, 0.9 of the output, which leaves 0.05 above and below.
// At 2560 x 1080 it is 1920 wide, 0.75 of the output, which leaves 0.125 on either side.
INSTANTIATE_TEST_SUITE_P(Rows, Letterbox,
                         testing::ValuesIn(std::vector<LetterboxCase>{
                             {1920.0f, 1200.0f, {0.0f, 1.0f, 0.05f, 0.95f}},
                             {2560.0f, 1080.0f, {0.125f, 0.875f, 0.0f, 1.0f}},
                             {1920.0f, 1080.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
                             {1024.0f, 768.0f, {0.0f, 1.0f, 0.125f, 0.875f}},
                             // 1.76: inside the band around 16:9, the whole image
                             {1760.0f, 1000.0f, {0.0f, 1.0f, 0.0f, 1.0f}},
                         }));

} // namespace
