/*
 * Lets one thread take the lock repeatedly: m_owner names the holder and m_depth counts its locks.
 * The underlying mutex is taken by the first Lock and released by the Unlock that brings the count
 * to zero.
 */
#include "Source_Dx11/System/Mutex.h"

#include <limits>
#include <system_error>

namespace Vyxlib {

void CMutex::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    // Only this thread can have stored its own id, so a relaxed look is enough to detect re-entry.
    if (m_owner.load(std::memory_order_relaxed) == self) {
        if (m_depth == std::numeric_limits<std::uint32_t>::max()) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "Vyxlib::CMutex::Lock");
        }
        ++m_depth;
        return;
    }
    m_mutex.lock();
    m_owner.store(self, std::memory_order_relaxed);
    m_depth = 1;
}

void CMutex::Unlock() {
    if (!HeldByCurrentThread()) {
        throw std::system_error(std::make_error_code(std::errc::operation_not_permitted),
                                "Vyxlib::CMutex::Unlock");
    }
    if (--m_depth == 0) {
        // Cleared while the mutex is still held; after the unlock, this store could erase the next
        // owner's id.
        m_owner.store(std::thread::id(), std::memory_order_relaxed);
        m_mutex.unlock();
    }
}

bool CMutex::HeldByCurrentThread() const {
    return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

} // namespace Vyxlib
