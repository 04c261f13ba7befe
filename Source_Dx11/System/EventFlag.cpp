#include "Source_Dx11/System/EventFlag.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Vyxlib {

struct CEventFlag::Event {
    std::mutex mutex;
    std::condition_variable changed;
    bool signalled = false;
};

CEventFlag::CEventFlag() = default;

// Closing here keeps an event that its owner forgot to close from outliving the object.
CEventFlag::~CEventFlag() = default;

bool CEventFlag::Create() {
    m_handle = std::make_unique<Event>();
    return true;
}

void CEventFlag::Close() {
    m_handle.reset();
}

void CEventFlag::Reset() {
    if (m_handle) {
        std::lock_guard<std::mutex> lock(m_handle->mutex);
        m_handle->signalled = false;
    }
}

void CEventFlag::Set() {
    if (m_handle) {
        // Notified under the lock: a waiter may close the event as soon as it sees the signal.
        std::lock_guard<std::mutex> lock(m_handle->mutex);
        m_handle->signalled = true;
        m_handle->changed.notify_all();
    }
}

bool CEventFlag::Wait(std::uint32_t timeoutMs) const {
    if (!m_handle) {
        return false;
    }
    Event& event = *m_handle;
    std::unique_lock<std::mutex> lock(event.mutex);
    if (timeoutMs == kInfinite) {
        event.changed.wait(lock, [&event] { return event.signalled; });
        return true;
    }
    return event.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&event] { return event.signalled; });
}

} // namespace Vyxlib
