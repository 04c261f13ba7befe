#include "platform/gpu/Trace.h"

namespace platform::gpu {
namespace {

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
    : m_call(call), m_count(count), m_skip(skip), m_outer(g_innermost) {
    g_innermost = this;
}

ScopedCreateFailure::~ScopedCreateFailure() {
    g_innermost = m_outer;
}

bool ScopedCreateFailure::ShouldFail(CreateCall call) {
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
