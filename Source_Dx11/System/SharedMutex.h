#pragma once
// A lock many readers hold at once and one writer alone: queries share it, changes take it whole.

#include <shared_mutex>

namespace Vyxlib {

class CSharedMutex {
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    void LockShared() { m_mutex.lock_shared(); }
    void UnlockShared() { m_mutex.unlock_shared(); }

private:
    std::shared_mutex m_mutex;
};

class CSharedGuard {
public:
    explicit CSharedGuard(CSharedMutex& mutex) : m_mutex(mutex) { m_mutex.LockShared(); }
    ~CSharedGuard() { m_mutex.UnlockShared(); }
    CSharedGuard(const CSharedGuard&) = delete;
    CSharedGuard& operator=(const CSharedGuard&) = delete;

private:
    CSharedMutex& m_mutex;
};

class CExclusiveGuard {
public:
    explicit CExclusiveGuard(CSharedMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~CExclusiveGuard() { m_mutex.Unlock(); }
    CExclusiveGuard(const CExclusiveGuard&) = delete;
    CExclusiveGuard& operator=(const CExclusiveGuard&) = delete;

private:
    CSharedMutex& m_mutex;
};

} // namespace Vyxlib
