// SDL events reach the window procedure as window messages; posted and quit messages keep their order.
#include "platform/window/WindowMessage.h"
#include "platform/window/SdlSystem.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace platform::window {
namespace {

struct Received {
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
};

class WindowMessages : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_sdl.Ok());
        m_window = Window::Create({"Messages", 64, 36, false, false});
        ASSERT_NE(m_window, nullptr);
        m_window->SetProcedure(
            [this](Window* window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
                m_received.push_back({message, wParam, lParam});
                return DefaultWindowProcedure(window, message, wParam, lParam);
            });
        ClearWindowMessages();
    }
    void TearDown() override { ClearWindowMessages(); }

    void PushWindowEvent(std::uint8_t kind, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = m_window->Id();
        event.window.event = kind;
        event.window.data1 = data1;
        event.window.data2 = data2;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    // Runs the loop until the queue is empty; returns whether a quit message came.
    bool Pump(int* exitCode = nullptr) {
        bool quit = false;
        WindowMessage message;
        while (PeekWindowMessage(message)) {
            if (message.message == kMessageQuit) {
                quit = true;
                if (exitCode != nullptr) {
                    *exitCode = static_cast<int>(message.wParam);
                }
                continue;
            }
            DispatchWindowMessage(message);
        }
        return quit;
    }

    SdlSystem m_sdl;
    std::unique_ptr<Window> m_window;
    std::vector<Received> m_received;
};

TEST_F(WindowMessages, closeEventReachesTheProcedureAndDefaultHandlingDestroysTheWindow) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(Pump());
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[0].message, kMessageClose);
    EXPECT_EQ(m_received[1].message, kMessageDestroy);
    EXPECT_TRUE(m_window->Destroyed());
    EXPECT_FALSE(m_window->Visible());
}

TEST_F(WindowMessages, sizeEventCarriesTheClientSizeInLParam) {
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080);
    Pump();
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].message, kMessageSize);
    EXPECT_EQ(LowWord(static_cast<std::uint64_t>(m_received[0].lParam)), 1920);
    EXPECT_EQ(HighWord(static_cast<std::uint64_t>(m_received[0].lParam)), 1080);
}

TEST_F(WindowMessages, focusChangesBecomeActivateAndFocusMessages) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Pump();
    ASSERT_EQ(m_received.size(), 4u);
    EXPECT_EQ(m_received[0].message, kMessageActivate);
    EXPECT_EQ(LowWord(m_received[0].wParam), 0);
    EXPECT_EQ(m_received[1].message, kMessageKillFocus);
    EXPECT_EQ(m_received[2].message, kMessageActivate);
    EXPECT_EQ(LowWord(m_received[2].wParam), 1);
    EXPECT_EQ(m_received[3].message, kMessageSetFocus);
}

TEST_F(WindowMessages, mouseMotionPacksSignedCoordinatesAndHeldButtons) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = m_window->Id();
    event.motion.x = -5;
    event.motion.y = 300;
    event.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].message, kMessageMouseMove);
    EXPECT_EQ(SignedLowWord(m_received[0].lParam), -5);
    EXPECT_EQ(SignedHighWord(m_received[0].lParam), 300);
    EXPECT_EQ(m_received[0].wParam, kMouseLeftHeld | kMouseMiddleHeld);
}

TEST_F(WindowMessages, mouseButtonsAndDoubleClicksAreTold) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.windowID = m_window->Id();
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.clicks = 1;
    event.button.x = 10;
    event.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.button.clicks = 2;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    event.type = SDL_MOUSEBUTTONUP;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
    ASSERT_EQ(m_received.size(), 3u);
    EXPECT_EQ(m_received[0].message, kMessageButtonDown);
    EXPECT_EQ(m_received[0].wParam, 2u);
    EXPECT_EQ(m_received[0].lParam, PackPoint(10, 20));
    EXPECT_EQ(m_received[1].message, kMessageButtonDouble);
    EXPECT_EQ(m_received[2].message, kMessageButtonUp);
}

TEST_F(WindowMessages, plugEventsBecomeDeviceNodesChanged) {
    SDL_Event event{};
    event.type = SDL_JOYDEVICEADDED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    Pump();
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].message, kMessageDeviceChange);
    EXPECT_EQ(m_received[0].wParam, kDeviceNodesChanged);
}

TEST_F(WindowMessages, postedMessagesComeBeforeSdlEventsAndQuitEndsTheLoopWithItsCode) {
    PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    PostWindowMessage({m_window.get(), kMessageClose, 0, 0});
    PostQuitMessage(3);
    int exitCode = -1;
    EXPECT_TRUE(Pump(&exitCode));
    EXPECT_EQ(exitCode, 3);
    ASSERT_GE(m_received.size(), 2u);
    EXPECT_EQ(m_received[0].message, kMessageClose);
    EXPECT_EQ(m_received[1].message, kMessageDestroy);
}

TEST_F(WindowMessages, messagesOfADestroyedWindowAreDropped) {
    m_window->Destroy();
    m_received.clear();
    PostWindowMessage({m_window.get(), kMessagePaint, 0, 0});
    Pump();
    EXPECT_TRUE(m_received.empty());
}

TEST_F(WindowMessages, aFreedWindowLeavesNoMessagesBehind) {
    PostWindowMessage({m_window.get(), kMessageClose, 0, 0});
    PostQuitMessage(0);
    m_window.reset();
    WindowMessage message;
    ASSERT_TRUE(PeekWindowMessage(message));
    EXPECT_EQ(message.message, kMessageQuit);
    EXPECT_FALSE(PeekWindowMessage(message));
}

TEST_F(WindowMessages, sdlQuitBecomesTheQuitMessage) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_TRUE(Pump());
}

} // namespace
} // namespace platform::window
