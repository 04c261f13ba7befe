/*
 * Keeps one queue of window messages, filled from SDL events and from posts, and hands them to
 * window procedures. A main loop takes a message with PeekWindowMessage and passes it to
 * DispatchWindowMessage, which calls Deliver on the window. Queued messages hold plain Window
 * pointers, so a window calls DropWindowMessages as it is freed. There is no lock: posting counts
 * as main-thread work as well.
 */
#include "platform/window/WindowMessage.h"

#include <SDL.h>
#include <deque>

namespace platform::window {
namespace {

// Main thread only, like the SDL event queue it is filled from.
std::deque<WindowMessage>& Queue() {
    static std::deque<WindowMessage> queue;
    return queue;
}

// Left and middle held together, SDL state 3, give 0x11. Extra buttons have no bit here and are
// left out.
std::uint64_t HeldButtons(std::uint32_t sdlState) {
    std::uint64_t held = 0;
    if ((sdlState & SDL_BUTTON_LMASK) != 0) {
        held |= kMouseLeftHeld;
    }
    if ((sdlState & SDL_BUTTON_RMASK) != 0) {
        held |= kMouseRightHeld;
    }
    if ((sdlState & SDL_BUTTON_MMASK) != 0) {
        held |= kMouseMiddleHeld;
    }
    return held;
}

// SDL numbers middle 2 and right 3, the reverse of the messages, hence the swap; extra buttons 4
// and 5 pass through unchanged.
std::uint64_t ButtonNumber(std::uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return sdlButton;
    }
}

void PushFor(std::uint32_t windowId, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    // The id may belong to a window already freed, or to a hidden surface of CreateSharedContext,
    // which is not in the live list; such events are dropped.
    Window* window = FindWindow(windowId);
    if (window != nullptr) {
        Queue().push_back({window, message, wParam, lParam});
    }
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        PushFor(event.windowID, kMessageClose, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        PushFor(event.windowID, kMessageSize, 0, PackPoint(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        PushFor(event.windowID, kMessageActivate, kActivateActive, 0);
        PushFor(event.windowID, kMessageSetFocus, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        PushFor(event.windowID, kMessageActivate, kActivateInactive, 0);
        PushFor(event.windowID, kMessageKillFocus, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        PushFor(event.windowID, kMessagePaint, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        PushFor(event.windowID, kMessageSetCursor, 0, 0);
        break;
    default:
        break;
    }
}

void Translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        Queue().push_back({nullptr, kMessageQuit, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(event.window);
        break;
    case SDL_MOUSEMOTION:
        // Coordinates can be negative while a button is held and the mouse leaves the window: x =
        // -3 packs as 0xFFFD, which SignedLowWord reads back as -3 but LowWord as 65533.
        PushFor(event.motion.windowID, kMessageMouseMove, HeldButtons(event.motion.state),
                PackPoint(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Just the second press counts as double: a quick third one has clicks 3 and is a plain
        // kMessageButtonDown. The double replaces the down message instead of following it.
        PushFor(event.button.windowID, event.button.clicks == 2 ? kMessageButtonDouble : kMessageButtonDown,
                ButtonNumber(event.button.button), PackPoint(event.button.x, event.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        PushFor(event.button.windowID, kMessageButtonUp, ButtonNumber(event.button.button),
                PackPoint(event.button.x, event.button.y));
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        // Broadcast, as a device-change notice reaches every top-level window.
        for (Window* window : AllWindows()) {
            Queue().push_back({window, kMessageDeviceChange, kDeviceNodesChanged, 0});
        }
        break;
    default:
        break;
    }
}

} // namespace

bool PeekWindowMessage(WindowMessage& out) {
    // SDL is polled just when nothing is queued, so posted messages go first. The loop passes over
    // events that translate to nothing and stops at the first that queues something; a focus
    // change queues two, and the second waits for the next call.
    if (Queue().empty() && SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event event;
        while (Queue().empty() && SDL_PollEvent(&event) != 0) {
            Translate(event);
        }
    }
    if (Queue().empty()) {
        return false;
    }
    out = Queue().front();
    Queue().pop_front();
    return true;
}

void PostWindowMessage(const WindowMessage& message) {
    Queue().push_back(message);
}

void PostQuitMessage(int exitCode) {
    // Joins the end of the queue, so messages already waiting are handled first.
    Queue().push_back({nullptr, kMessageQuit, static_cast<std::uint64_t>(exitCode), 0});
}

std::int64_t DispatchWindowMessage(const WindowMessage& message) {
    if (message.window == nullptr || message.window->Destroyed()) {
        return 0;
    }
    return message.window->Deliver(message.message, message.wParam, message.lParam);
}

std::int64_t DefaultWindowProcedure(Window* window, std::uint32_t message, std::uint64_t, std::int64_t) {
    if (message == kMessageClose && window != nullptr) {
        window->Destroy();
    }
    return 0;
}

void DropWindowMessages(const Window* window) {
    std::erase_if(Queue(), [window](const WindowMessage& message) { return message.window == window; });
}

void ClearWindowMessages() {
    Queue().clear();
    // SDL's own queue is emptied too, or the next PeekWindowMessage would translate the old
    // events.
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

} // namespace platform::window
