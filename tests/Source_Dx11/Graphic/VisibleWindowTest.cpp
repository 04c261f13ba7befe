// With a display (the Xvfb run of with_xvfb.sh sets VALKOR_TEST_DISPLAY): the engine's window is
// visible, of the requested size and titled. Skipped without one.
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessage.h"
#include "tests/Source_Dx11/Graphic/WindowObjectReset.h"

#include <SDL.h>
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

    // The X server maps the window asynchronously; wait for SDL to report it shown.
    bool shown = false;
    for (int i = 0; i < 200 && !shown; ++i) {
        SDL_PumpEvents();
        shown =
            (SDL_GetWindowFlags(static_cast<SDL_Window*>(window->NativeHandle())) & SDL_WINDOW_SHOWN) != 0;
        if (!shown) {
            SDL_Delay(10);
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(window->Visible());
    EXPECT_EQ(window->Title(), "VALKOR QUILAX Vorne Ov:Darel");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window->NativeHandle()), &width, &height);
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 540);
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window->NativeHandle()), &drawableWidth, &drawableHeight);
    EXPECT_EQ(drawableWidth, 960);
    EXPECT_EQ(drawableHeight, 540);
    Vyxlib::ExitSystem();
    platform::window::ClearWindowMessages();
}

} // namespace
