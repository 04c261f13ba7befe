#pragma once
// The debug log of a test's scope as text, safe to append to from the workers.
#include "platform/os/DebugLog.h"

#include <mutex>
#include <string>

namespace valkor::test {

class LogText {
public:
    LogText()
        : m_sink([this](std::string_view line) {
              std::lock_guard guard(m_lock);
              m_text += line;
          }) {}
    // Whether `text` stands in the log at or after `from`; where it stands in `at` when asked.
    bool Has(const std::string& text, std::size_t* at = nullptr, std::size_t from = 0) {
        std::lock_guard guard(m_lock);
        const std::size_t found = m_text.find(text, from);
        if (at != nullptr) {
            *at = found;
        }
        return found != std::string::npos;
    }
    int Count(const std::string& text) {
        std::lock_guard guard(m_lock);
        int count = 0;
        for (auto at = m_text.find(text); at != std::string::npos; at = m_text.find(text, at + 1)) {
            ++count;
        }
        return count;
    }
    std::string Text() {
        std::lock_guard guard(m_lock);
        return m_text;
    }

private:
    std::mutex m_lock;
    std::string m_text;
    platform::os::ScopedDebugSink m_sink;
};

} // namespace valkor::test
