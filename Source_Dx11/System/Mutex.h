#pragma once
// Recursive lock: the owning thread may lock again and must unlock as often as it locked.

#include "Source_Dx11/System/WaitObj.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Vyxlib {

class CMutex : public CWaitObj {
public:
    CMutex() = default;
    ~CMutex() override = default;

    // Throws std::system_error when the lock cannot be taken.
    void Lock();
    // Throws std::system_error (operation not permitted) when the calling thread does not hold the lock.
    void Unlock();
    void Release() override { Unlock(); }

    bool HeldByCurrentThread() const;

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
    std::uint32_t m_depth = 0;
};

// Holds a CMutex for the life of a scope.
class CMutexGuard {
public:
    explicit CMutexGuard(CMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~CMutexGuard() { m_mutex.Unlock(); }
    CMutexGuard(const CMutexGuard&) = delete;
    CMutexGuard& operator=(const CMutexGuard&) = delete;

private:
    CMutex& m_mutex;
};

} // namespace Vyxlib
