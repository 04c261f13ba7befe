/*
 * Reads back the recorded calls and decides which creation calls fail. Live failure scopes form a
 * linked list from g_innermost outwards through m_outer, which ShouldFail walks under the lock
 * that also guards their counters.
 */
#include "platform/gpu/Trace.h"

#include <mutex>

namespace platform::gpu {
namespace {

// Creation calls run on any thread; the scopes are made on the main thread.
std::mutex g_scopesLock;
ScopedCreateFailure* g_innermost = nullptr;

} // namespace

std::vector<TraceEntry> CallTrace::Calls(const std::string& call) const {
    std::vector<TraceEntry> result;
    for (const TraceEntry& entry : m_entries) {
        if (entry.call == call) {
            result.push_back(entry);
        }
    }
    return result;
}

std::string CallTrace::Text() const {
    std::string text;
    for (const TraceEntry& entry : m_entries) {
        text += entry.call + "(" + entry.args + ")\n";
    }
    return text;
}

ScopedCreateFailure::ScopedCreateFailure(CreateCall call, int count, int skip)
    : m_call(call), m_count(count), m_skip(skip) {
    const std::lock_guard<std::mutex> lock(g_scopesLock);
    m_outer = g_innermost;
    g_innermost = this;
}

// Restores the outer scope without searching the list, so scopes must end in reverse order of
// their making.
ScopedCreateFailure::~ScopedCreateFailure() {
    const std::lock_guard<std::mutex> lock(g_scopesLock);
    g_innermost = m_outer;
}

// With skip 1 and count 2, the first matching call succeeds, the next two fail and later ones
// succeed. A spent scope still answers for its call, hiding outer scopes that name it.
bool ScopedCreateFailure::ShouldFail(CreateCall call) {
    const std::lock_guard<std::mutex> lock(g_scopesLock);
    for (ScopedCreateFailure* scope = g_innermost; scope != nullptr; scope = scope->m_outer) {
        if (scope->m_call != call) {
            continue;
        }
        if (scope->m_skip > 0) {
            --scope->m_skip;
            return false;
        }
        if (scope->m_count == 0) {
            return false;
        }
        if (scope->m_count > 0) {
            --scope->m_count;
        }
        ++scope->m_failures;
        return true;
    }
    return false;
}

} // namespace platform::gpu
