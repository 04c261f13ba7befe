#pragma once
// The debug log of a test, taken under a lock: the loader threads log too.

#include "platform/os/DebugLog.h"

#include <mutex>
#include <string>
#include <string_view>

namespace phystest {

class LogCapture {
public:
    std::string Text() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_text;
    }

private:
    std::mutex m_lock;
    std::string m_text;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_text += line;
    }};
};

} // namespace phystest
