/*
 * Sends debug text to an installed sink or, without one, to standard error when the environment
 * switch is on. One mutex guards the sink and stays held while it runs, so a sink must not call
 * back into these functions.
 */
#include "platform/os/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace platform::os {
namespace {

std::mutex& SinkLock() {
    static std::mutex lock;
    return lock;
}

DebugSink& CurrentSink() {
    static DebugSink sink;
    return sink;
}

bool EnvironmentWantsLog() {
    // Read once, so changing the variable after the first check has no effect.
    static const bool enabled = [] {
        const char* value = std::getenv("VALKOR_LOG");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return enabled;
}

} // namespace

bool DebugEnabled() {
    std::lock_guard guard(SinkLock());
    return CurrentSink() != nullptr || EnvironmentWantsLog();
}

void DebugWrite(std::string_view text) {
    std::lock_guard guard(SinkLock());
    if (CurrentSink()) {
        CurrentSink()(text);
    } else if (EnvironmentWantsLog()) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
}

void DebugPrint(const char* format, ...) {
    if (!DebugEnabled()) {
        return;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf only measures and uses up its argument list, so it gets a copy and
    // `args` stays fresh for the second.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        DebugWrite(std::string_view(text.data(), static_cast<size_t>(length)));
    }
    va_end(args);
}

ScopedDebugSink::ScopedDebugSink(DebugSink sink) {
    std::lock_guard guard(SinkLock());
    m_previous = std::move(CurrentSink());
    // An empty sink brings back the environment switch's behaviour for the guard's life.
    CurrentSink() = std::move(sink);
}

ScopedDebugSink::~ScopedDebugSink() {
    std::lock_guard guard(SinkLock());
    CurrentSink() = std::move(m_previous);
}

} // namespace platform::os
