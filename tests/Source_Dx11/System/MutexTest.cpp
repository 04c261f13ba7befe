/*
 * Exercises a lock that its owner may take repeatedly, from the owning thread and from others:
 * nesting, unlocking without ownership, contention, and release through the base class. Each test
 * has its own mutex, and helper threads are joined before their results are read, so the shared
 * locals can be plain variables.
 */
#include "Source_Dx11/System/Mutex.h"

#include <gtest/gtest.h>
#include <system_error>
#include <thread>
#include <vector>

namespace Vyxlib {
namespace {

TEST(CMutex, ownerMayLockAgainAndOthersGetItAfterTheLastUnlock) {
    CMutex mutex;
    mutex.Lock();
    mutex.Lock();
    mutex.Lock();
    EXPECT_TRUE(mutex.HeldByCurrentThread());
    mutex.Unlock();
    mutex.Unlock();
    // Three locks less two unlocks leaves one level, so the thread must still be the owner.
    EXPECT_TRUE(mutex.HeldByCurrentThread());
    mutex.Unlock();
    EXPECT_FALSE(mutex.HeldByCurrentThread());

    bool otherHeld = false;
    std::thread other([&] {
        CMutexGuard guard(mutex);
        otherHeld = mutex.HeldByCurrentThread();
    });
    // A level left locked above would make this join wait for ever rather than fail an
    // expectation.
    other.join();
    EXPECT_TRUE(otherHeld);
}

TEST(CMutex, unlockWithoutHoldingThrowsSystemError) {
    CMutex mutex;
    try {
        mutex.Unlock();
        FAIL() << "no exception";
    } catch (const std::system_error& error) {
        EXPECT_EQ(error.code(), std::errc::operation_not_permitted);
    }
}

TEST(CMutex, unlockFromAnotherThreadThrowsAndKeepsTheLock) {
    CMutex mutex;
    mutex.Lock();
    bool threw = false;
    std::thread other([&] {
        try {
            mutex.Unlock();
        } catch (const std::system_error&) {
            threw = true;
        }
    });
    other.join();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(mutex.HeldByCurrentThread());
    mutex.Unlock();
}

TEST(CMutex, serialisesEveryThreadThatTakesIt) {
    CMutex mutex;
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                CMutexGuard outer(mutex);
                CMutexGuard inner(mutex);
                // The increment is not atomic, so a gap in exclusion can lose updates and leave
                // the total below 8 * 20000 = 160000.
                ++counter;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, long{kThreads} * kRounds);
}

TEST(CMutex, releaseHookUnlocks) {
    CMutex mutex;
    mutex.Lock();
    CWaitObj& object = mutex;
    object.Release();
    EXPECT_FALSE(mutex.HeldByCurrentThread());
}

} // namespace
} // namespace Vyxlib
