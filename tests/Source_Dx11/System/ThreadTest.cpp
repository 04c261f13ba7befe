/*
 * Exercises CThread's slot table: creating threads, waiting on them, running out of slots and
 * creating from several threads at once. Most tests start threads that block on a gate in a work
 * record, so a slot stays taken until the test opens that gate and collects the thread with Wait.
 * The table and its search cursor are static, so the fixture resets the cursor around each test
 * and empties every slot afterwards.
 */
#include "Source_Dx11/System/Thread.h"

#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each thread of these tests blocks on its own gate until the test opens it.
struct GatedWork {
    GatedWork() { gate.Create(); }
    Vyxlib::CEventFlag gate;
    std::uint32_t result = 0;
};

std::uint32_t WaitForGate(void* argument) {
    auto* work = static_cast<GatedWork*>(argument);
    work->gate.Wait();
    return work->result;
}

std::uint32_t ReturnArgument(void* argument) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(argument));
}

class CThreadTable : public testing::Test {
protected:
    void SetUp() override { CThread::ResetCursor(); }
    void TearDown() override {
        // Every gate has to open before the waits below: a thread still blocked on its gate would
        // keep its slot, and its Wait would not come back with a finished thread.
        for (GatedWork& work : m_work) {
            work.gate.Set();
        }
        for (int slot = 0; slot < CThread::kSlotCount; ++slot) {
            CThread::Wait(slot, 0, nullptr);
        }
        CThread::ResetCursor();
    }

    // Work record index is independent of the slot the thread gets.
    int StartGated(int index) {
        GatedWork& work = m_work[static_cast<std::size_t>(index)];
        // Set before Create, because the new thread may run at once. Index 5 gives exit code 1005,
        // which tells which record a thread ran on.
        work.result = static_cast<std::uint32_t>(1000 + index);
        return CThread::Create(&WaitForGate, &work);
    }
    void Open(int index) { m_work[static_cast<std::size_t>(index)].gate.Set(); }

    // One record more than there are slots, so the refused start in the full-table test still has
    // a valid index. The threads hold pointers into this array, so they must end in TearDown,
    // before it is destroyed.
    std::array<GatedWork, CThread::kSlotCount + 1> m_work;
};

TEST_F(CThreadTable, fullTableRefusesTheNextThreadAndReusesTheFreedSlot) {
    for (int i = 0; i < CThread::kSlotCount; ++i) {
        ASSERT_EQ(StartGated(i), i);
    }
    EXPECT_EQ(StartGated(CThread::kSlotCount), -1);
    for (int slot = 0; slot < CThread::kSlotCount; ++slot) {
        ASSERT_TRUE(CThread::IsUsed(slot));
    }

    Open(5);
    std::uint32_t code = 0;
    // A timeout of 0 has to mean waiting until the thread ends: the gate was opened just before,
    // and the thread may not have returned yet.
    ASSERT_EQ(CThread::Wait(5, 0, &code), 1);
    EXPECT_EQ(code, 1005u);
    EXPECT_FALSE(CThread::IsUsed(5));
    EXPECT_EQ(StartGated(5), 5);
}

TEST_F(CThreadTable, searchStartsAfterTheLastSlotTaken) {
    ASSERT_EQ(StartGated(0), 0);
    ASSERT_EQ(StartGated(1), 1);
    Open(0);
    ASSERT_EQ(CThread::Wait(0, 0, nullptr), 1);
    // Slot 0 is free again but the cursor stands at 2.
    EXPECT_EQ(StartGated(2), 2);
}

TEST_F(CThreadTable, waitOnAFinishedThreadGivesItsExitCodeOnce) {
    // The number 77 travels in the pointer itself, which ReturnArgument converts back and never
    // dereferences.
    const int slot = CThread::Create(&ReturnArgument, reinterpret_cast<void*>(std::uintptr_t{77}));
    ASSERT_GE(slot, 0);
    std::uint32_t code = 0;
    EXPECT_EQ(CThread::Wait(slot, 0, &code), 1);
    EXPECT_EQ(code, 77u);
    EXPECT_EQ(CThread::Wait(slot, 0, &code), -1);
}

TEST_F(CThreadTable, waitThatTimesOutKeepsTheThreadAndReportsTheSlot) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    ASSERT_EQ(StartGated(0), 0);
    const int slot = StartGated(1);
    ASSERT_EQ(slot, 1);
    // The gate of record 1 is still closed, so the 10 runs out and Wait returns 0 without freeing
    // the slot.
    EXPECT_EQ(CThread::Wait(slot, 10, nullptr), 0);
    EXPECT_TRUE(CThread::IsUsed(slot));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "error CThread::Wait[1]\n");
    Open(1);
    EXPECT_EQ(CThread::Wait(slot, 0, nullptr), 1);
}

TEST(CThreadWait, unusedOrOutOfRangeSlotsAreNotInUse) {
    for (int slot : {-1, 0, 63, 64, 1000}) {
        EXPECT_EQ(CThread::Wait(slot, 0, nullptr), -1) << slot;
        EXPECT_FALSE(CThread::IsUsed(slot)) << slot;
    }
}

TEST_F(CThreadTable, creatorsOnSeveralThreadsNeverShareASlot) {
    constexpr int kCreators = 8;
    // The final comparison expects all slots taken, so kSlotCount must be a multiple of kCreators.
    constexpr int kEach = CThread::kSlotCount / kCreators;
    std::vector<int> slots;
    std::mutex slotsLock;
    Vyxlib::CEventFlag start;
    start.Create();
    std::vector<std::thread> creators;
    for (int c = 0; c < kCreators; ++c) {
        creators.emplace_back([&, c] {
            start.Wait();
            for (int i = 0; i < kEach; ++i) {
                // Each creator has its own range of records, such as kEach to 2 * kEach - 1 for c
                // = 1, so only the slot table is contended.
                const int slot = StartGated(c * kEach + i);
                std::lock_guard<std::mutex> guard(slotsLock);
                slots.push_back(slot);
            }
        });
    }
    start.Set();
    for (std::thread& creator : creators) {
        creator.join();
    }
    // Creators append in no fixed order. Once sorted, a slot given twice or a refused -1 shows up
    // as a difference from 0, 1, 2 and so on.
    std::sort(slots.begin(), slots.end());
    std::vector<int> expected(CThread::kSlotCount);
    for (int i = 0; i < CThread::kSlotCount; ++i) {
        expected[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(slots, expected);
}

} // namespace
