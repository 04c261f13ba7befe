// With a display (the Xvfb run of with_xvfb.sh sets VALKOR_TEST_DISPLAY): the engine's window is
// visible, of the requested size and titled. Skipped without one.
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "platform/os/Clock.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessage.h"
#include "tests/Source_Dx11/Graphic/WindowObjectReset.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(VisibleWindow, opensVisibleWithTheTitleAndTheSizeOfTheSetting) {
    const char* display = std::getenv("VALKOR_TEST_DISPLAY");
    if (display == nullptr || display[0] == '\0') {
        GTEST_SKIP() << "no display (run through with_xvfb.sh)";
    }
    setenv("DISPLAY", display, 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    platform::window::SdlSystem sdl;
    ASSERT_TRUE(sdl.Ok());
    ASSERT_FALSE(sdl.Headless());
    ResetWindowObject();
    SetScreenModeValue(kScreenWindowed);
    SetResolutionIndex(2);
    ASSERT_TRUE(Vyxlib::InitSystem());
    platform::window::Window* window = GetWindowObject().m_Window.get();
    ASSERT_NE(window, nullptr);

    // The X server maps the window asynchronously; its first expose says it is on screen.
    bool exposed = false;
    for (int i = 0; i < 400 && !exposed; ++i) {
        platform::window::WindowMessage message;
        while (platform::window::PeekWindowMessage(message)) {
            exposed =
                exposed || (message.window == window && message.message == platform::window::kMessagePaint);
            platform::window::DispatchWindowMessage(message);
        }
        if (!exposed) {
            platform::os::SleepMilliseconds(5);
        }
    }
    EXPECT_TRUE(exposed);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Title(), "VALKOR QUILAX Vorne Ov:Darel");
    EXPECT_EQ(window->Width(), 960);
    EXPECT_EQ(window->Height(), 540);
    EXPECT_EQ(window->Kind(), platform::window::WindowKind::kBordered);
    Vyxlib::ExitSystem();
    platform::window::ClearWindowMessages();
}

} // namespace
