/*
 * Runs a modal one-line prompt that feeds keys to the caller's editor until OK or Cancel. An
 * installed script is used first, then a missing display cancels, and only after that does a real
 * window open. The text lives in the editor alone: the loop passes it edits and paints from its
 * Echo and Caret, so edits made before a cancel remain there. Scripts are linked like a stack
 * through m_previous and must end in reverse order of creation.
 */
#include "platform/window/TextPrompt.h"

#include "platform/os/DebugLog.h"
#include "platform/window/MessageBox.h"

#include <SDL.h>

namespace platform::window {
namespace {

ScopedTextPromptScript*& Script() {
    static ScopedTextPromptScript* script = nullptr;
    return script;
}

constexpr int kWidth = 360, kHeight = 96;
constexpr int kFieldX = 16, kFieldY = 28, kFieldHeight = 32, kGlyph = 18;

// The field, one drawn star a shown character (the echo is what the editor shows; no font is needed
// for '*'), and the caret.
void Paint(SDL_Renderer* renderer, const TextPromptEditor& editor) {
    SDL_SetRenderDrawColor(renderer, 236, 236, 236, 255);
    SDL_RenderClear(renderer);
    // The field leaves the same margin on both sides: 360 - 2 * 16 = 328 pixels wide.
    const SDL_Rect field{kFieldX, kFieldY, kWidth - 2 * kFieldX, kFieldHeight};
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderFillRect(renderer, &field);
    SDL_SetRenderDrawColor(renderer, 120, 120, 120, 255);
    SDL_RenderDrawRect(renderer, &field);
    SDL_SetRenderDrawColor(renderer, 20, 20, 20, 255);
    const std::string echo = editor.Echo();
    const int cy = kFieldY + kFieldHeight / 2;
    for (std::size_t k = 0; k < echo.size(); ++k) {
        // Each star is centred in a cell 18 pixels wide, after an inset of 8: the first star is at
        // x = 16 + 8 + 9 = 33, the second at 51.
        const int cx = kFieldX + 8 + kGlyph * static_cast<int>(k) + kGlyph / 2;
        SDL_RenderDrawLine(renderer, cx - 5, cy, cx + 5, cy);
        SDL_RenderDrawLine(renderer, cx - 3, cy - 4, cx + 3, cy + 4);
        SDL_RenderDrawLine(renderer, cx - 3, cy + 4, cx + 3, cy - 4);
    }
    // The caret stands on the left edge of its cell. At position 1 it is at x = 42, midway between
    // the stars at 33 and 51.
    const int caretX = kFieldX + 8 + kGlyph * editor.Caret();
    SDL_RenderDrawLine(renderer, caretX, kFieldY + 6, caretX, kFieldY + kFieldHeight - 6);
    SDL_RenderPresent(renderer);
}

// Returns false and leaves out untouched for other keys; printable characters arrive as text input
// events instead.
bool KeyInput(SDL_Keycode key, TextPromptInput* out) {
    switch (key) {
    case SDLK_BACKSPACE: *out = {TextPromptKey::kBackspace}; return true;
    case SDLK_DELETE: *out = {TextPromptKey::kDelete}; return true;
    case SDLK_LEFT: *out = {TextPromptKey::kLeft}; return true;
    case SDLK_RIGHT: *out = {TextPromptKey::kRight}; return true;
    case SDLK_HOME: *out = {TextPromptKey::kHome}; return true;
    case SDLK_END: *out = {TextPromptKey::kEnd}; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: *out = {TextPromptKey::kOk}; return true;
    case SDLK_ESCAPE: *out = {TextPromptKey::kCancel}; return true;
    default: return false;
    }
}

const char* Name(TextPromptAnswer answer) {
    return answer == TextPromptAnswer::kOk ? "OK" : "Cancel";
}

} // namespace

ScopedTextPromptScript::ScopedTextPromptScript(std::vector<TextPromptInput> inputs)
    : m_inputs(std::move(inputs)), m_previous(Script()) {
    Script() = this;
}

ScopedTextPromptScript::~ScopedTextPromptScript() {
    Script() = m_previous;
}

std::vector<TextPromptInput> ScopedTextPromptScript::Typed(const std::string& text) {
    std::vector<TextPromptInput> inputs;
    // Each byte becomes one key, so "ab" gives three inputs: a, b and OK.
    for (const char c : text) {
        inputs.push_back({TextPromptKey::kCharacter, c});
    }
    inputs.push_back({TextPromptKey::kOk});
    return inputs;
}

TextPromptAnswer RunTextPrompt(Window* owner, const std::string& title, TextPromptEditor& editor) {
    if (ScopedTextPromptScript* script = Script(); script != nullptr) {
        script->m_titles.push_back(title);
        // Stays Cancel if the keys run out before an OK.
        TextPromptAnswer answer = TextPromptAnswer::kCancel;
        while (script->m_next < script->m_inputs.size()) {
            // The position is kept in the script, not here, so the next prompt goes on after the
            // key that ended this one. With the keys a, OK, b, OK the first prompt gets a and the
            // second gets b.
            const TextPromptInput input = script->m_inputs[script->m_next++];
            if (input.key == TextPromptKey::kOk || input.key == TextPromptKey::kCancel) {
                answer = input.key == TextPromptKey::kOk ? TextPromptAnswer::kOk : TextPromptAnswer::kCancel;
                break;
            }
            // OK and Cancel leave the loop before this point, so they reach neither the editor nor
            // the recorded echoes.
            editor.Edit(input);
            script->m_echoes.push_back(editor.Echo());
        }
        os::DebugPrint("TextPrompt \"%s\" -> %s\n", title.c_str(), Name(answer));
        return answer;
    }
    if (DialogsHaveNoDisplay()) {
        os::DebugPrint("TextPrompt \"%s\" -> Cancel (no display)\n", title.c_str());
        return TextPromptAnswer::kCancel;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_ALWAYS_ON_TOP);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    // Covers both failures, as the renderer is null too when no window could be made. The error is
    // logged before the clean-up, which could change SDL's message.
    if (renderer == nullptr) {
        os::DebugPrint("TextPrompt \"%s\" could not be shown (%s)\n", title.c_str(), SDL_GetError());
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        return TextPromptAnswer::kCancel;
    }
    (void)owner; // the prompt stands on its own window above the owner
    // Events carry a window id, and this one tells the prompt's own input from that of the
    // program's other windows.
    const std::uint32_t id = SDL_GetWindowID(window);
    // Held until the function returns, as the loop below keeps the program's own event loop from
    // running.
    ScopedDefaultTerminationSignals signals;
    SDL_StartTextInput();
    TextPromptAnswer answer = TextPromptAnswer::kCancel;
    bool quit = false;
    for (bool done = false; !done;) {
        Paint(renderer, editor);
        SDL_Event event;
        // Waits at most 100 ms, then goes round again, so the window is repainted even when no
        // event comes.
        if (SDL_WaitEventTimeout(&event, 100) == 0) {
            continue;
        }
        TextPromptInput input;
        if (event.type == SDL_QUIT) {
            // The answer is still Cancel here; the flag makes sure the request is passed on after
            // the window is gone.
            quit = done = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == id &&
                   event.window.event == SDL_WINDOWEVENT_CLOSE) {
            done = true;
        } else if (event.type == SDL_TEXTINPUT && event.text.windowID == id) {
            // One event can carry several bytes, and the editor gets them one at a time; a
            // two-byte UTF-8 letter arrives as two edits.
            for (const char* c = event.text.text; *c != '\0'; ++c) {
                editor.Edit({TextPromptKey::kCharacter, *c});
            }
        } else if (event.type == SDL_KEYDOWN && event.key.windowID == id && KeyInput(event.key.keysym.sym, &input)) {
            if (input.key == TextPromptKey::kOk || input.key == TextPromptKey::kCancel) {
                answer = input.key == TextPromptKey::kOk ? TextPromptAnswer::kOk : TextPromptAnswer::kCancel;
                done = true;
            } else {
                editor.Edit(input);
            }
        }
    }
    SDL_StopTextInput();
    // The renderer belongs to the window, so it goes first.
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // The wait took the quit event off the queue, so a new one is pushed for the program's event
    // loop. Pushed inside the loop above, it could have been read by the prompt again.
    if (quit) {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
    return answer;
}

} // namespace platform::window
