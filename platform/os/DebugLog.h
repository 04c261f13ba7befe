#pragma once
// The one debug-output sink. Silent unless VALKOR_LOG=1 (then standard error); tests install a capture.

#include <functional>
#include <string_view>

namespace platform::os {

using DebugSink = std::function<void(std::string_view line)>;

// printf-style; the text is written as given (callers add their own newlines).
void DebugPrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugWrite(std::string_view text);

// True when anything will be written (the environment switch or an installed sink).
bool DebugEnabled();

// Replaces the sink for the life of the returned guard; the previous one comes back after it.
class ScopedDebugSink {
public:
    explicit ScopedDebugSink(DebugSink sink);
    ~ScopedDebugSink();
    ScopedDebugSink(const ScopedDebugSink&) = delete;
    ScopedDebugSink& operator=(const ScopedDebugSink&) = delete;

private:
    DebugSink m_previous;
};

} // namespace platform::os
