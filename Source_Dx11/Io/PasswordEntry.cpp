/*
 * Hands a typed password from the main loop to whichever caller asked for it, through the one
 * shared g_password. ServePasswordEntry runs the prompt when pending is up; the prompt's keys
 * reach CPasswordEdit by way of PasswordPromptEditor, and the edits work directly on the entry
 * buffer. Ok and Cancel then write the caller's buffer, wipe the entry, raise closed and drop
 * pending, in that order. The caller's buffer must stay alive until closed is seen.
 */
#include "Source_Dx11/Io/PasswordEntry.h"

#include "platform/window/Cursor.h"
#include "platform/window/TextPrompt.h"

#include <atomic>
#include <cstring>

namespace {

struct PasswordState {
    std::atomic<bool> pending{false};       // written by the requester, cleared by the main loop
    std::atomic<bool> closed{false};        // raised by the main loop, cleared by a request
    std::atomic<char*> result{nullptr};     // stored before pending is raised
    char buffer[kPasswordBufferBytes] = {}; // main loop only
};
PasswordState g_password;

void Wipe(void* bytes, std::size_t size) {
    // Through a volatile pointer: the secret must not outlive the entry because the store looked dead.
    auto* p = static_cast<volatile unsigned char*>(bytes);
    for (std::size_t k = 0; k < size; ++k) {
        p[k] = 0;
    }
}

// The prompt's keys as edits of the entry.
class PasswordPromptEditor : public platform::window::TextPromptEditor {
public:
    // Keeps a reference, so the edit must outlive the editor.
    explicit PasswordPromptEditor(CPasswordEdit& edit) : m_edit(edit) {}
    void Edit(const platform::window::TextPromptInput& input) override {
        using platform::window::TextPromptKey;
        switch (input.key) {
        case TextPromptKey::kCharacter: m_edit.Insert(input.character); break;
        case TextPromptKey::kBackspace: m_edit.Backspace(); break;
        case TextPromptKey::kDelete: m_edit.Delete(); break;
        case TextPromptKey::kLeft: m_edit.MoveCaret(-1); break;
        case TextPromptKey::kRight: m_edit.MoveCaret(1); break;
        case TextPromptKey::kHome: m_edit.CaretHome(); break;
        case TextPromptKey::kEnd: m_edit.CaretEnd(); break;
        default: break;
        }
    }
    std::string Echo() const override {
        char echo[kPasswordLength + 1];
        m_edit.Echo(echo);
        return echo;
    }
    int Caret() const override { return m_edit.Caret(); }

private:
    CPasswordEdit& m_edit;
};

} // namespace

bool ServePasswordEntry(platform::window::Window* owner) {
    if (!IsPasswordEntryRequested()) {
        return false;
    }
    platform::window::ShowCursor(true);
    platform::window::ReleaseCursorClip();
    CPasswordEdit edit;
    edit.Begin();
    PasswordPromptEditor editor(edit);
    if (platform::window::RunTextPrompt(owner, kPasswordPromptTitle, editor) == platform::window::TextPromptAnswer::kOk) {
        edit.Ok();
    } else {
        edit.Cancel();
    }
    ClearPasswordEntryRequest();
    return true;
}

std::int32_t ResetPasswordEntry() {
    g_password.pending.store(false);
    g_password.closed.store(false);
    g_password.result.store(nullptr);
    Wipe(g_password.buffer, sizeof(g_password.buffer));
    return 0;
}

bool RequestPasswordEntry(char* result) {
    if (g_password.pending.load(std::memory_order_acquire)) {
        return false;
    }
    g_password.result.store(result, std::memory_order_relaxed);
    g_password.closed.store(false, std::memory_order_relaxed);
    // The release store publishes the two relaxed stores above: a main loop that reads pending as
    // true also sees the new buffer pointer and the lowered closed flag.
    g_password.pending.store(true, std::memory_order_release);
    return true;
}

bool IsPasswordEntryRequested() {
    return g_password.pending.load(std::memory_order_acquire);
}

void ClearPasswordEntryRequest() {
    g_password.pending.store(false, std::memory_order_release);
}

char* GetPasswordEntryBuffer() {
    return g_password.buffer;
}

bool IsPasswordEntryClosed() {
    return g_password.closed.load(std::memory_order_acquire);
}

void SetPasswordEntryClosed() {
    g_password.closed.store(true, std::memory_order_release);
}

void CPasswordEdit::Begin() {
    Wipe(g_password.buffer, sizeof(g_password.buffer));
    m_caret = 0;
}

// The search stops after 8 bytes, so the length stays within the password limit although the
// buffer is larger.
std::int32_t CPasswordEdit::Length() const {
    return static_cast<std::int32_t>(strnlen(g_password.buffer, kPasswordLength));
}

bool CPasswordEdit::Insert(char c) {
    const std::int32_t length = Length();
    // Bytes from 0x80 up are refused whether char is signed (they are negative, below 0x20) or
    // unsigned (above 0x7E).
    if (length >= static_cast<std::int32_t>(kPasswordLength) || c < 0x20 || c > 0x7E) {
        return false;
    }
    char* at = g_password.buffer + m_caret;
    // Opens a gap at the caret: for "abd" with the caret at 2, one byte moves, 'c' fills the gap
    // and the terminator goes to index 4.
    std::memmove(at + 1, at, static_cast<std::size_t>(length - m_caret));
    *at = c;
    g_password.buffer[length + 1] = 0;
    ++m_caret;
    return true;
}

void CPasswordEdit::Backspace() {
    if (m_caret <= 0) {
        return;
    }
    // Stepping back first makes Delete remove the character that stood before the caret.
    --m_caret;
    Delete();
}

void CPasswordEdit::Delete() {
    const std::int32_t length = Length();
    if (m_caret >= length) {
        return;
    }
    char* at = g_password.buffer + m_caret;
    // The count includes the terminator: from "abc" with the caret at 1, 'c' and the zero move
    // down and leave "ac".
    std::memmove(at, at + 1, static_cast<std::size_t>(length - m_caret));
}

void CPasswordEdit::MoveCaret(std::int32_t step) {
    const std::int32_t to = m_caret + step;
    m_caret = to < 0 ? 0 : to > Length() ? Length() : to;
}

void CPasswordEdit::Echo(char* out) const {
    const std::int32_t length = Length();
    for (std::int32_t k = 0; k < length; ++k) {
        out[k] = '*';
    }
    out[length] = 0;
}

void CPasswordEdit::Ok() {
    if (char* result = g_password.result.load(std::memory_order_acquire); result != nullptr) {
        // All nine bytes are copied; the entry is zero behind the text, so "abc" arrives followed
        // by six zeros.
        std::memcpy(result, g_password.buffer, kPasswordResultBytes);
        result[kPasswordLength] = 0;
    }
    Begin();
    // Closed is raised only once the result is written, so a requester that sees it can read its
    // buffer.
    SetPasswordEntryClosed();
    ClearPasswordEntryRequest();
}

void CPasswordEdit::Cancel() {
    if (char* result = g_password.result.load(std::memory_order_acquire); result != nullptr) {
        Wipe(result, kPasswordResultBytes);
    }
    Begin();
    SetPasswordEntryClosed();
    ClearPasswordEntryRequest();
}
