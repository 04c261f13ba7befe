// Window state, displays, cursor confinement and message boxes under the offscreen driver.
#include "platform/window/Window.h"
#include "platform/os/DebugLog.h"
#include "platform/window/Cursor.h"
#include "platform/window/Display.h"
#include "platform/window/MessageBox.h"
#include "platform/window/SdlSystem.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::window {
namespace {

// Checks the window layer through its public calls, reading back what each one changed. Tests that
// need a running SDL use a fixture that holds one SdlSystem for the whole test, and a failed start
// stops the test before its body. The start-up tests build their own SdlSystem instead, after
// setting the environment it starts under. The message box tests start no SdlSystem and work on
// process signals, the debug log and scripted answers.
class WindowState : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_sdl.Ok()); }
    SdlSystem m_sdl;
};

// With a display named but not reachable the program still starts, headless, and says so.
TEST(SdlStart, aDisplayThatCannotBeOpenedIsNamedOnStandardError) {
    valkor::test::ScopedEnv driver{"SDL_VIDEODRIVER", nullptr};
    valkor::test::ScopedEnv display{"DISPLAY", ":97"};
    valkor::test::ScopedEnv wayland{"WAYLAND_DISPLAY", nullptr};
    testing::internal::CaptureStderr();
    bool headless = false;
    {
        SdlSystem sdl;
        ASSERT_TRUE(sdl.Ok());
        headless = sdl.Headless();
    }
    // Reading the capture also ends it, so it comes before the check below, whose failure would
    // leave the test. The inner scope has closed by now, so output from the SdlSystem's teardown
    // is included.
    const std::string standardError = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(headless);
    EXPECT_NE(standardError.find("valkor: the display in DISPLAY or WAYLAND_DISPLAY cannot be opened"),
              std::string::npos)
        << standardError;
}

TEST(SdlStart, theOffscreenDriverAskedForSaysNothing) {
    valkor::test::ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
    valkor::test::ScopedEnv display{"DISPLAY", ":97"};
    testing::internal::CaptureStderr();
    { SdlSystem sdl; }
    // Only the program's own prefix is searched for, so a line from a driver or library does not
    // fail the test.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("valkor:"), std::string::npos);
}

TEST_F(WindowState, titleSizeKindAndVisibilityFollowTheCalls) {
    auto window = Window::Create({"First", 640, 360, false, false});
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Visible());
    window->SetTitle("VALKOR QUILAX Vorne Ov:Darel");
    EXPECT_EQ(window->Title(), "VALKOR QUILAX Vorne Ov:Darel");
    window->SetClientSize(1280, 720);
    EXPECT_EQ(window->Width(), 1280);
    EXPECT_EQ(window->Height(), 720);
    EXPECT_EQ(window->Kind(), WindowKind::kBordered);
    window->SetKind(WindowKind::kBorderless);
    EXPECT_EQ(window->Kind(), WindowKind::kBorderless);
    window->Show();
    EXPECT_TRUE(window->Visible());
}

TEST_F(WindowState, clientPositionMovesTheClientRect) {
    auto window = Window::Create({"Moved", 320, 180, false, false});
    ASSERT_NE(window, nullptr);
    window->SetClientPosition(40, 30);
    // The rect holds edges, not a size: 40 + 320 gives right 360, and 30 + 180 gives bottom 210.
    EXPECT_EQ(window->ClientRect(), (Rect{40, 30, 360, 210}));
}

TEST_F(WindowState, aDisplayLayoutReplacesTheDesktopAndItsUnion) {
    ScopedDisplayLayout layout({{{0, 0, 1920, 1200}, 60}, {{1920, -100, 3200, 924}, 75}});
    EXPECT_EQ(DesktopWidth(), 1920);
    EXPECT_EQ(DesktopHeight(), 1200);
    EXPECT_EQ(DisplayAt(2000, 0).refreshRate, 75);
    // This point lies on neither display. The width tells which one was chosen: the first is 1920
    // wide, the second 3200 - 1920 = 1280.
    EXPECT_EQ(DisplayAt(-50, -50).bounds.Width(), 1920);
    // The top comes from the second display (-100) and the bottom from the first (1200).
    EXPECT_EQ(VirtualDesktop(), (Rect{0, -100, 3200, 1200}));
}

TEST_F(WindowState, sdlReportsAtLeastOneDisplay) {
    ASSERT_FALSE(Displays().empty());
    EXPECT_GT(DesktopWidth(), 0);
    EXPECT_GT(DesktopHeight(), 0);
}

TEST_F(WindowState, cursorClipIsForgottenWhenReleasedOrItsWindowGoes) {
    auto window = Window::Create({"Clip", 64, 36, false, false});
    ASSERT_NE(window, nullptr);
    ClipCursor(*window);
    EXPECT_EQ(CursorClipWindow(), window.get());
    ReleaseCursorClip();
    EXPECT_EQ(CursorClipWindow(), nullptr);
    ClipCursor(*window);
    // The window is destroyed with the clip still held; a pointer kept past this would dangle.
    window.reset();
    EXPECT_EQ(CursorClipWindow(), nullptr);
    ReleaseCursorClip();
}

TEST_F(WindowState, cursorVisibilityReportsThePreviousState) {
    // Sets a known state; the result is ignored because the state before it is not assumed.
    ShowCursor(true);
    EXPECT_TRUE(ShowCursor(false));
    EXPECT_FALSE(CursorShown());
    EXPECT_FALSE(ShowCursor(true));
    EXPECT_TRUE(CursorShown());
}

// A handler that only notes the signal (as SDL's queues a quit event) keeps the process alive; while a
// box is open the signal ends it.
TEST(MessageBoxes, aTerminationSignalEndsTheProcessWhileABoxIsOpen) {
    // The signal's default action ends the whole process, so it is raised in a child, not the test
    // runner.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction noting {};
        noting.sa_handler = [](int) {};
        sigemptyset(&noting.sa_mask);
        sigaction(SIGTERM, &noting, nullptr);
        raise(SIGTERM); // noted, nothing more
        {
            ScopedDefaultTerminationSignals open;
            raise(SIGTERM);
        }
        // Reached only if the second signal did not kill the child; the parent then sees a normal
        // exit and fails. _exit skips the exit handlers copied from the parent.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST(MessageBoxes, theHandlersComeBackWhenTheBoxCloses) {
    struct sigaction noting {};
    noting.sa_handler = [](int) {};
    sigemptyset(&noting.sa_mask);
    struct sigaction previous {};
    sigaction(SIGINT, &noting, &previous);
    {
        ScopedDefaultTerminationSignals open;
        struct sigaction during {};
        // A null new action only queries the current one.
        sigaction(SIGINT, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_DFL);
    }
    struct sigaction after {};
    // One call reads what the scope left behind and puts back the handler from before the test.
    sigaction(SIGINT, &previous, &after);
    EXPECT_EQ(after.sa_handler, noting.sa_handler);
}

TEST(MessageBoxes, headlessBoxesGoToTheLogAndTakeTheScriptedAnswer) {
    std::string log;
    os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    ScopedMessageBoxAnswer script(MessageBoxAnswer::kCancel);
    EXPECT_EQ(ShowMessageBox(nullptr, "Quit?", "Title", MessageBoxButtons::kOkCancel),
              MessageBoxAnswer::kCancel);
    // The script still says cancel, but a box with only an OK button answers OK.
    EXPECT_EQ(ShowMessageBox(nullptr, "Already running.", "Title", MessageBoxButtons::kOk),
              MessageBoxAnswer::kOk);
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].text, "Already running.");
    EXPECT_EQ(script.Shown()[1].caption, "Title");
    EXPECT_NE(log.find("\"Already running.\""), std::string::npos);
}

TEST(MessageBoxes, withoutAScriptAHeadlessBoxIsAnsweredOk) {
    std::string log;
    os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    EXPECT_EQ(ShowMessageBox(nullptr, "Quit?", "Title", MessageBoxButtons::kOkCancel), MessageBoxAnswer::kOk);
    EXPECT_NE(log.find("Quit?"), std::string::npos);
}

} // namespace
} // namespace platform::window
