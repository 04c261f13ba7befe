/*
 * Hands out the installed override, or the system source when there is none. Nested scopes each
 * restore their predecessor, so they must end in reverse order.
 */
#include "platform/input/Source.h"

#include <atomic>

namespace platform::input {
namespace {

std::atomic<Source*> g_override{nullptr};

} // namespace

Source& CurrentSource() {
    if (Source* source = g_override.load()) {
        return *source;
    }
    return SystemSource();
}

ScopedSource::ScopedSource(Source& source) : m_previous(g_override.exchange(&source)) {}

ScopedSource::~ScopedSource() {
    g_override.store(m_previous);
}

} // namespace platform::input
