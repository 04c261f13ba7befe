#pragma once
// A one-slot request for the player to type a password of at most 8 characters, shown as '*'. A caller
// asks with its 9-byte buffer and waits for the entry to close; the buffer then holds what was typed,
// or zeros after a cancel. The main loop serves a pending request when it is idle.
//
// Threads: the request side (Request, IsClosed) may run on any thread; the flags and the buffer pointer
// are handed over through atomics. The entry itself (the editor below) is the main loop's alone.

#include <cstddef>
#include <cstdint>

namespace platform::window {
class Window;
}

inline constexpr std::size_t kPasswordLength = 8;
inline constexpr std::size_t kPasswordResultBytes = kPasswordLength + 1;
inline constexpr std::size_t kPasswordBufferBytes = 32;

std::int32_t ResetPasswordEntry();
// False, changing nothing, while a request is pending; else stores the buffer (may be null), clears the
// closed flag and raises the request.
bool RequestPasswordEntry(char* result);
bool IsPasswordEntryRequested();
void ClearPasswordEntryRequest();
char* GetPasswordEntryBuffer();
bool IsPasswordEntryClosed();
void SetPasswordEntryClosed();

// The main loop's idle pass: when a request is pending, shows the cursor, frees it from the window and
// runs the password prompt over `owner` (the entry below), then clears the request. True when it
// served one. Main loop only.
bool ServePasswordEntry(platform::window::Window* owner);
inline constexpr const char* kPasswordPromptTitle = "Please input password";

// The entry as the prompt edits it: characters go in at the caret (any printable one, '*' too), the
// field shows one '*' each. Main loop only.
class CPasswordEdit {
public:
    // Empties the entry buffer; the caret at 0.
    void Begin();
    // False when the entry is full or the character is not printable ASCII.
    bool Insert(char c);
    void Backspace();
    void Delete();
    void MoveCaret(std::int32_t step);
    void CaretHome() { m_caret = 0; }
    void CaretEnd() { m_caret = Length(); }
    std::int32_t Caret() const { return m_caret; }
    std::int32_t Length() const;
    // One '*' per character, terminated (kPasswordLength + 1 bytes).
    void Echo(char* out) const;
    // OK: the entry into the requester's buffer; Cancel: the buffer cleared. Either way the entry buffer
    // is wiped, the closed flag raised and the request cleared.
    void Ok();
    void Cancel();

private:
    std::int32_t m_caret = 0;
};
