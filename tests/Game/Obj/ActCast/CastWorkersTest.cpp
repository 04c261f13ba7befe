// The cast workers' rounds: every item of a round runs once, on a worker, while rounds of two jobs
// over different arguments follow each other at once.
#include "Game/Obj/ActCast/CastWorkers.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using valkor::test::PrintTo;

struct Tally {
    std::vector<std::atomic<int>> runs;
    std::atomic<int> onCaller{0};
    std::thread::id caller;
    explicit Tally(std::int32_t count) : runs(static_cast<std::size_t>(count)) {}
};

void Count(void* argument, std::int32_t item) {
    Tally& tally = *static_cast<Tally*>(argument);
    tally.runs[static_cast<std::size_t>(item)].fetch_add(1, std::memory_order_relaxed);
    if (std::this_thread::get_id() == tally.caller) {
        tally.onCaller.fetch_add(1, std::memory_order_relaxed);
    }
}

// A second job, so that a worker taking an item with the other round's job shows in the counts.
void CountTwice(void* argument, std::int32_t item) {
    Count(argument, item);
    Count(argument, item);
}

struct RoundCase {
    const char* name;
    std::int32_t first;  // items of the first job's rounds
    std::int32_t second; // items of the second job's rounds, run in turn with the first
};

const RoundCase kRoundCases[] = {
    {"oneItem", 1, 1},        {"fewerItemsThanWorkers", 3, 7}, {"oneItemAWorker", 8, 8},
    {"aMoveBatch", 40, 1},    {"theUpdateAndABatch", 8, 40},   {"manyItems", 1000, 9},
};

class CastWorkersRounds : public testing::TestWithParam<RoundCase> {};

TEST_P(CastWorkersRounds, runEveryItemOnceOnTheWorkers) {
    const RoundCase& row = GetParam();
    auto workers = std::make_unique<CCastWorkers>();
    ASSERT_EQ(workers->Init(), CCastWorkers::kWorkerCount);
    constexpr int kRounds = 300;
    Tally first(row.first), second(row.second);
    first.caller = second.caller = std::this_thread::get_id();
    for (int round = 0; round < kRounds; ++round) {
        workers->Run(&Count, &first, row.first);
        workers->Run(&CountTwice, &second, row.second);
    }
    workers->Exit();
    for (std::int32_t i = 0; i < row.first; ++i) {
        ASSERT_EQ(first.runs[static_cast<std::size_t>(i)].load(), kRounds) << "first item " << i;
    }
    for (std::int32_t i = 0; i < row.second; ++i) {
        ASSERT_EQ(second.runs[static_cast<std::size_t>(i)].load(), 2 * kRounds) << "second item " << i;
    }
    EXPECT_EQ(first.onCaller.load() + second.onCaller.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, CastWorkersRounds, testing::ValuesIn(kRoundCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
