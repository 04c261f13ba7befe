#pragma once
// A modal prompt for one short line of text, with OK and Cancel. The caller's editor holds the text;
// the prompt turns keys into edits and shows what the editor echoes. With a display it is a small SDL
// window of its own; with none (offscreen video), or while a test script is installed, the prompt is
// written to the debug log and the script's keys (none without one, which cancels) are its input.

#include "platform/window/Window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::window {

enum class TextPromptKey : std::uint8_t { kCharacter, kBackspace, kDelete, kLeft, kRight, kHome, kEnd, kOk, kCancel };

struct TextPromptInput {
    TextPromptKey key = TextPromptKey::kCharacter;
    char character = 0; // kCharacter only
};

class TextPromptEditor {
public:
    virtual ~TextPromptEditor() = default;
    // Every key but kOk and kCancel, which end the prompt.
    virtual void Edit(const TextPromptInput& input) = 0;
    // What the field shows, and the caret's place in it.
    virtual std::string Echo() const = 0;
    virtual int Caret() const = 0;
};

enum class TextPromptAnswer : std::uint8_t { kOk, kCancel };

// Blocks until OK or Cancel (closing the window cancels; a quit request cancels and stays queued).
TextPromptAnswer RunTextPrompt(Window* owner, const std::string& title, TextPromptEditor& editor);

// For the life of the guard every prompt takes `inputs` in order as its keys (the prompt cancels when
// they run out) and records its title and the echo after each key.
class ScopedTextPromptScript {
public:
    explicit ScopedTextPromptScript(std::vector<TextPromptInput> inputs);
    ~ScopedTextPromptScript();
    ScopedTextPromptScript(const ScopedTextPromptScript&) = delete;
    ScopedTextPromptScript& operator=(const ScopedTextPromptScript&) = delete;

    const std::vector<std::string>& Titles() const { return m_titles; }
    const std::vector<std::string>& Echoes() const { return m_echoes; }

    // The keys that type `text`, then OK.
    static std::vector<TextPromptInput> Typed(const std::string& text);

private:
    friend TextPromptAnswer RunTextPrompt(Window*, const std::string&, TextPromptEditor&);

    std::vector<TextPromptInput> m_inputs;
    std::size_t m_next = 0;
    std::vector<std::string> m_titles;
    std::vector<std::string> m_echoes;
    ScopedTextPromptScript* m_previous = nullptr;
};

} // namespace platform::window
