/*
 * Asks the user through an SDL message box, or answers without one when a script is installed or
 * no display exists. Scripts form a stack linked through m_previous, with Script() pointing at the
 * innermost, so they must end in reverse order of creation. A real box blocks the caller, and the
 * termination signals keep their default action just for that time.
 */
#include "platform/window/MessageBox.h"

#include "platform/os/DebugLog.h"
#include "platform/window/SdlSystem.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

namespace platform::window {
namespace {

ScopedMessageBoxAnswer*& Script() {
    static ScopedMessageBoxAnswer* script = nullptr;
    return script;
}

const char* Name(MessageBoxButtons buttons) {
    return buttons == MessageBoxButtons::kOk ? "OK" : "OK/Cancel";
}

} // namespace

bool DialogsHaveNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // No current driver means SDL video has not started, so the environment has to tell which
    // driver would be used.
    if (driver == nullptr) {
        driver = std::getenv("SDL_VIDEODRIVER");
        if (driver == nullptr || driver[0] == '\0') {
            return NoDisplayInEnvironment();
        }
    }
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

ScopedDefaultTerminationSignals::ScopedDefaultTerminationSignals() {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    // The third argument receives the handler being replaced, which the destructor installs again.
    sigaction(SIGTERM, &fallback, &m_term);
    sigaction(SIGINT, &fallback, &m_interrupt);
}

ScopedDefaultTerminationSignals::~ScopedDefaultTerminationSignals() {
    sigaction(SIGTERM, &m_term, nullptr);
    sigaction(SIGINT, &m_interrupt, nullptr);
}

ScopedMessageBoxAnswer::ScopedMessageBoxAnswer(MessageBoxAnswer answer)
    : m_answer(answer), m_previous(Script()) {
    Script() = this;
}

ScopedMessageBoxAnswer::~ScopedMessageBoxAnswer() {
    Script() = m_previous;
}

MessageBoxAnswer ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons) {
    ScopedMessageBoxAnswer* script = Script();
    // A script wins even when a display exists, so no window opens while one is installed.
    if (script != nullptr || DialogsHaveNoDisplay()) {
        MessageBoxAnswer answer = MessageBoxAnswer::kOk;
        if (script != nullptr) {
            script->m_shown.push_back({text, caption, buttons, owner != nullptr});
            // The scripted answer counts only where Cancel is on offer. Without a script the
            // answer is OK for either kind of box.
            if (buttons == MessageBoxButtons::kOkCancel) {
                answer = script->m_answer;
            }
        }
        os::DebugPrint("MessageBox [%s] %s: \"%s\" -> %s\n", Name(buttons), caption.c_str(), text.c_str(),
                       answer == MessageBoxAnswer::kOk ? "OK" : "Cancel");
        return answer;
    }

    // The numbers 1 and 0 are the button ids that come back in pressed; OK is 1 in both layouts.
    const SDL_MessageBoxButtonData okCancel[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
    };
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    // A destroyed owner is treated like none, and the box then opens without a parent.
    data.window =
        owner != nullptr && !owner->Destroyed() ? static_cast<SDL_Window*>(owner->NativeHandle()) : nullptr;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = buttons == MessageBoxButtons::kOk ? 1 : 2;
    data.buttons = buttons == MessageBoxButtons::kOk ? ok : okCancel;
    int pressed = 0;
    int shown = 0;
    {
        // The inner block ends the guard as soon as the box closes, so the former handlers are
        // back before the result is looked at.
        ScopedDefaultTerminationSignals signals;
        shown = SDL_ShowMessageBox(&data, &pressed);
    }
    if (shown != 0) {
        // No way to ask: the text still reaches the log and the safe answer is taken.
        os::DebugPrint("MessageBox %s: \"%s\" could not be shown (%s)\n", caption.c_str(), text.c_str(),
                       SDL_GetError());
        return buttons == MessageBoxButtons::kOk ? MessageBoxAnswer::kOk : MessageBoxAnswer::kCancel;
    }
    return pressed == 1 ? MessageBoxAnswer::kOk : MessageBoxAnswer::kCancel;
}

} // namespace platform::window
