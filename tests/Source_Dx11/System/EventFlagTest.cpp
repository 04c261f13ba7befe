/*
 * Checks an event flag that threads wait on: it starts not signalled, and once set it stays so
 * until it is reset, released, closed or created again.
 */
#include "Source_Dx11/System/EventFlag.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace Vyxlib {
namespace {

TEST(CEventFlag, isCreatedNotSignalled) {
    CEventFlag event;
    EXPECT_FALSE(event.IsCreated());
    ASSERT_TRUE(event.Create());
    EXPECT_TRUE(event.IsCreated());
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(1));
}

TEST(CEventFlag, staysSignalledUntilReset) {
    CEventFlag event;
    event.Create();
    event.Set();
    EXPECT_TRUE(event.Wait());
    // The second wait succeeds too, so a wait does not consume the signal.
    EXPECT_TRUE(event.Wait(0));
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    event.Set();
    event.Release();
    EXPECT_FALSE(event.IsSet());
}

TEST(CEventFlag, withoutHandleDoesNothingAndNeverSignals) {
    CEventFlag event;
    event.Set();
    event.Reset();
    EXPECT_FALSE(event.Wait(0));
    event.Create();
    event.Set();
    event.Close();
    EXPECT_FALSE(event.IsCreated());
    EXPECT_FALSE(event.Wait(0));
}

TEST(CEventFlag, recreatingStartsNotSignalled) {
    CEventFlag event;
    event.Create();
    event.Set();
    event.Create();
    EXPECT_FALSE(event.IsSet());
}

TEST(CEventFlag, oneSetWakesEveryWaiter) {
    CEventFlag event;
    event.Create();
    constexpr int kWaiters = 8;
    // Each thread writes its own int. A std::vector<bool> would pack the results into shared bytes
    // and make these writes a data race.
    std::vector<int> woke(kWaiters, 0);
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back(
            [&event, &woke, i] { woke[static_cast<std::size_t>(i)] = event.Wait() ? 1 : 0; });
    }
    // Some threads may start waiting only after this call; they still wake because the flag stays
    // set.
    event.Set();
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
    EXPECT_EQ(woke, std::vector<int>(kWaiters, 1));
}

} // namespace
} // namespace Vyxlib
