#pragma once
// Message boxes. With a display, an SDL message box; with none (offscreen video), or while a test
// script is installed, the box is written to the debug log and answered by the scripted answer.

#include "platform/window/Window.h"

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::window {

enum class MessageBoxButtons : std::uint8_t { kOk, kOkCancel };
enum class MessageBoxAnswer : std::uint8_t { kOk, kCancel };

// True when no dialog can be shown: no display, or the offscreen or dummy video driver.
bool DialogsHaveNoDisplay();

// Blocks until answered. Text and caption are UTF-8.
MessageBoxAnswer ShowMessageBox(Window* owner, const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons);

// While a box is open the event loop does not run, so the quit event that SDL's signal handler queues
// is never read. For the life of the guard SIGTERM and SIGINT take their default action and end the
// process at once; the previous handlers come back afterwards.
class ScopedDefaultTerminationSignals {
public:
    ScopedDefaultTerminationSignals();
    ~ScopedDefaultTerminationSignals();
    ScopedDefaultTerminationSignals(const ScopedDefaultTerminationSignals&) = delete;
    ScopedDefaultTerminationSignals& operator=(const ScopedDefaultTerminationSignals&) = delete;

private:
    struct sigaction m_term {};
    struct sigaction m_interrupt {};
};

struct ShownMessageBox {
    std::string text;
    std::string caption;
    MessageBoxButtons buttons = MessageBoxButtons::kOk;
    bool owned = false; // an owner window was given
};

// For the life of the guard every box is answered with `answer` (an OK-only box always with kOk)
// and recorded.
class ScopedMessageBoxAnswer {
public:
    explicit ScopedMessageBoxAnswer(MessageBoxAnswer answer);
    ~ScopedMessageBoxAnswer();
    ScopedMessageBoxAnswer(const ScopedMessageBoxAnswer&) = delete;
    ScopedMessageBoxAnswer& operator=(const ScopedMessageBoxAnswer&) = delete;

    void SetAnswer(MessageBoxAnswer answer) { m_answer = answer; }
    const std::vector<ShownMessageBox>& Shown() const { return m_shown; }

private:
    friend MessageBoxAnswer ShowMessageBox(Window*, const std::string&, const std::string&,
                                           MessageBoxButtons);

    MessageBoxAnswer m_answer;
    std::vector<ShownMessageBox> m_shown;
    ScopedMessageBoxAnswer* m_previous = nullptr;
};

} // namespace platform::window
