/*
 * Compares the engine's generators with std::mt19937 draw for draw, then checks how raw draws
 * become ranges, what an unusable slot gives and whether concurrent draws stay intact. The slot
 * table and its index are globals, so the fixture saves, reseeds and restores them. Engine and
 * m_Reference start from one seed and stay in step only while each engine draw is matched by one
 * reference draw. The Rand tests cover a seeded stream and the stage's separate one.
 */
#include "Source_Dx11/System/Random.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <latch>
#include <set>
#include <thread>
#include <vector>

namespace {

// Fills slot 0 with the engine's generator under a fixed seed, and puts the table back afterwards.
class RandomSlotsTest : public testing::Test {
protected:
    void SetUp() override {
        // Saving has to come before InitRandom, which sets up slot 0 and resets the index;
        // otherwise TearDown would restore the test's own state.
        std::copy(std::begin(RandomSlots), std::end(RandomSlots), std::begin(m_SavedSlots));
        m_SavedIndex = RandomSlotIndex;
        Vyxlib::InitRandom();
        // InitRandom seeds from the local time, so slot 0 is seeded again to make the draws
        // repeatable.
        RandomSlots[0]->Seed(kSeed);
    }
    void TearDown() override {
        std::copy(std::begin(m_SavedSlots), std::end(m_SavedSlots), std::begin(RandomSlots));
        RandomSlotIndex = m_SavedIndex;
    }
    void EmptyTheSlots() { std::fill(std::begin(RandomSlots), std::end(RandomSlots), nullptr); }

    static constexpr std::uint32_t kSeed = 20261221;
    std::mt19937 m_Reference{kSeed};

private:
    MtBase* m_SavedSlots[kRandomSlotCount] = {};
    std::int32_t m_SavedIndex = 0;
};

class Mt19937Seeded : public testing::TestWithParam<std::uint32_t> {};

TEST_P(Mt19937Seeded, matchesTheStandardGeneratorAcrossStateRegenerations) {
    Mt19937 generator(GetParam());
    std::mt19937 reference(GetParam());
    // The state holds 624 words, so 2000 draws run through it three times and into a fourth block.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(generator.GetU32(), reference()) << "draw " << i;
    }
    // The reseed comes 128 words into a block, so it must reset the read position as well as the
    // state.
    generator.Seed(GetParam() ^ 0x5A5A5A5Au);
    reference.seed(GetParam() ^ 0x5A5A5A5Au);
    for (int i = 0; i < 700; ++i) {
        // A 64-bit draw is one 32-bit draw widened, not two joined, so its upper half is zero.
        ASSERT_EQ(generator.GetU64(), std::uint64_t{reference()}) << "draw " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Mt19937Seeded, testing::Values(Mt19937::kDefaultSeed, 0u, 1u, 0xFFFFFFFFu));

TEST(Mt19937, startsFromTheDefaultSeed) {
    Mt19937 generator;
    std::mt19937 reference; // the standard default seed is 5489 too
    EXPECT_EQ(generator.GetU32(), reference());
}

TEST_F(RandomSlotsTest, initRandomSeedsFromTheLocalTime) {
    platform::os::LocalDateTime fixed;
    fixed.hour = 13;
    fixed.minute = 45;
    fixed.second = 30;
    const platform::os::ScopedClock clock({}, [fixed] { return fixed; });
    // The hour starts at bit 16, the minute at bit 8, and 30 seconds contribute 60: 851968 + 11520
    // + 60 = 863548.
    const std::uint32_t seed = (13u << 16) + (45u << 8) + 60u;
    EXPECT_EQ(Vyxlib::GetRandomTimeSeed(), seed);
    // A non-zero index shows that InitRandom really moves it back to slot 0.
    RandomSlotIndex = 3;
    EXPECT_TRUE(Vyxlib::InitRandom());
    EXPECT_EQ(RandomSlotIndex, 0);
    std::mt19937 reference(seed);
    EXPECT_EQ(Vyxlib::Random(), reference());
    EXPECT_EQ(Vyxlib::Random64(), std::uint64_t{reference()});
}

TEST_F(RandomSlotsTest, everyDrawGivesZeroWhileTheSlotIsEmpty) {
    EmptyTheSlots();
    EXPECT_EQ(Vyxlib::Random(), 0u);
    EXPECT_EQ(Vyxlib::Random64(), 0u);
    // Without a generator the result is 0 even though that lies below the minimum of 5, so callers
    // cannot rely on the range here.
    EXPECT_EQ(Vyxlib::RandomRange(5, 9), 0u);
    EXPECT_EQ(Vyxlib::RandomRange64(5, 9), 0u);
    EXPECT_EQ(Vyxlib::RandomRangeF(1.0f, 3.0f), 0.0f);
}

TEST_F(RandomSlotsTest, aCurrentIndexOutsideTheTableDrawsNothing) {
    // One past the end and -1 are the nearest bad indices on either side; both must be rejected
    // before the table is read.
    RandomSlotIndex = kRandomSlotCount;
    EXPECT_EQ(Vyxlib::Random(), 0u);
    RandomSlotIndex = -1;
    EXPECT_EQ(Vyxlib::RandomRange(1, 2), 0u);
}

TEST_F(RandomSlotsTest, aRangeOfOneValueAlwaysGivesIt) {
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Vyxlib::RandomRange(5, 5), 5u);
        ASSERT_EQ(Vyxlib::RandomRange64(5, 5), 5u);
    }
}

TEST_F(RandomSlotsTest, theWholeRangeIsTheRawDrawWithoutDivision) {
    for (int i = 0; i < 100; ++i) {
        // This range holds 2^32 values, so max - min + 1 wraps to 0 in 32 bits and cannot serve as
        // a divisor.
        ASSERT_EQ(Vyxlib::RandomRange(0, 0xFFFFFFFFu), m_Reference());
    }
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Vyxlib::RandomRange64(0, UINT64_MAX), std::uint64_t{m_Reference()});
    }
    // From -1 up to 0xFFFFFFFE is again 2^32 values; the raw draw is shifted by the minimum, and a
    // draw of 0 wraps to 0xFFFFFFFF.
    EXPECT_EQ(Vyxlib::RandomRange(-1, 0xFFFFFFFEu), m_Reference() - 1u);
}

struct RangeCase {
    std::int32_t min;
    std::uint32_t max;
};

// WithParamInterface adds only the parameter, since TestWithParam would bring in a second
// testing::Test base.
class RandomRangeOf : public RandomSlotsTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(RandomRangeOf, coversEveryValueFromMinToMaxAndNothingElse) {
    const RangeCase& c = GetParam();
    std::set<std::int64_t> seen;
    // The widest case has 7 values, so 400 draws leave almost no chance of missing one, and the
    // fixed seed makes the outcome the same on every run.
    for (int i = 0; i < 400; ++i) {
        const auto value = static_cast<std::int32_t>(Vyxlib::RandomRange(c.min, c.max));
        ASSERT_GE(value, c.min);
        ASSERT_LE(static_cast<std::int64_t>(value),
                  static_cast<std::int64_t>(static_cast<std::int32_t>(c.max)));
        seen.insert(value);
    }
    // For -3 to 3 this is 3 + 3 + 1 = 7 distinct values.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<std::int32_t>(c.max) - c.min + 1));
}

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.min << ".." << static_cast<std::int32_t>(c.max);
}

INSTANTIATE_TEST_SUITE_P(Edges, RandomRangeOf,
                         testing::Values(RangeCase{0, 1}, RangeCase{10, 12}, RangeCase{-3, 3},
                                         RangeCase{-10, static_cast<std::uint32_t>(-8)}));

TEST_F(RandomSlotsTest, aFloatRangeTakesThousandthStepsAndNeverReachesMax) {
    std::set<int> steps;
    for (int i = 0; i < 20000; ++i) {
        const float value = Vyxlib::RandomRangeF(1.0f, 3.0f);
        // The span of 2 is cut into 1000 steps of 0.002, and rounding recovers the step: 1.5 gives
        // 250.
        const int step = static_cast<int>(std::lround((value - 1.0f) / 0.002f));
        ASSERT_GE(step, 0);
        ASSERT_LE(step, 999);
        // Exact equality fixes the order of the float operations as well. The top step gives 1 +
        // 0.999 * 2 = 2.998, short of max.
        ASSERT_EQ(value, 1.0f + static_cast<float>(step) * 0.001f * 2.0f);
        ASSERT_LT(value, 3.0f);
        steps.insert(step);
    }
    EXPECT_EQ(*steps.begin(), 0);
    EXPECT_EQ(*steps.rbegin(), 999);
}

// Draws from several threads at once, each starting on a latch so they overlap. The draws taken
// together must be exactly the generator's sequence: none lost, none repeated, none torn.
constexpr int kThreads = 8;
constexpr int kDrawsPerThread = 5000;

template <typename Draw> std::vector<std::uint32_t> DrawConcurrently(Draw draw) {
    // The outer vector gets its full size before any thread starts, so it never moves and each
    // thread writes only its own element without a lock.
    std::vector<std::vector<std::uint32_t>> perThread(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            perThread[t].reserve(kDrawsPerThread);
            start.arrive_and_wait();
            for (int i = 0; i < kDrawsPerThread; ++i) {
                perThread[t].push_back(draw());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<std::uint32_t> all;
    for (const auto& draws : perThread) {
        all.insert(all.end(), draws.begin(), draws.end());
    }
    // The interleaving of threads varies between runs, so only the sorted values can be compared.
    // Duplicates survive sorting, so a draw repeated in place of a lost one still shows.
    std::sort(all.begin(), all.end());
    return all;
}

TEST_F(RandomSlotsTest, drawsFromManyThreadsShareOneUnbrokenSequence) {
    const std::vector<std::uint32_t> drawn = DrawConcurrently([] { return Vyxlib::Random(); });
    std::vector<std::uint32_t> expected(kThreads * kDrawsPerThread);
    for (std::uint32_t& value : expected) {
        value = m_Reference();
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
}

TEST(Rand, givesFifteenBitValuesFromItsSeed) {
    Vyxlib::SeedRand(1);
    const int first = Vyxlib::Rand();
    Vyxlib::SeedRand(1);
    EXPECT_EQ(Vyxlib::Rand(), first);
    int highest = 0;
    for (int i = 0; i < 100000; ++i) {
        const int value = Vyxlib::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, Vyxlib::kRandMax);
        highest = std::max(highest, value);
    }
    // Catches a generator that stays within bounds but never reaches the upper end.
    EXPECT_GT(highest, Vyxlib::kRandMax - 100);
}

TEST(Rand, drawsFromManyThreadsShareOneUnbrokenSequence) {
    Vyxlib::SeedRand(777);
    std::vector<std::uint32_t> expected(kThreads * kDrawsPerThread);
    for (std::uint32_t& value : expected) {
        value = static_cast<std::uint32_t>(Vyxlib::Rand());
    }
    std::sort(expected.begin(), expected.end());
    // The expected values came from this same stream, so it must be rewound before the threads
    // draw.
    Vyxlib::SeedRand(777);
    EXPECT_EQ(DrawConcurrently([] { return static_cast<std::uint32_t>(Vyxlib::Rand()); }), expected);
}

// The stage's stream is its own: what the engine's rand draws meanwhile (the loads, the render worker,
// the sound), or a new seed of it, does not move the stage's draws.
TEST(Rand, theStagesStreamRunsOnFromItsSeedWhateverTheEnginesRandDraws) {
    constexpr int kDraws = 64;
    Vyxlib::SeedStageRand(9);
    std::vector<int> alone(kDraws);
    for (int& value : alone) {
        value = Vyxlib::StageRand();
    }
    Vyxlib::SeedStageRand(9);
    // Both streams get the same seed, and the engine's is then drawn 0, 1 or 2 times between stage
    // draws and reseeded halfway, so shared state would upset the sequence.
    Vyxlib::SeedRand(9);
    std::vector<int> among(kDraws);
    for (int i = 0; i < kDraws; ++i) {
        for (int k = 0; k < i % 3; ++k) {
            Vyxlib::Rand();
        }
        if (i == kDraws / 2) {
            Vyxlib::SeedRand(123);
        }
        among[i] = Vyxlib::StageRand();
    }
    EXPECT_EQ(among, alone);
    EXPECT_TRUE(std::all_of(alone.begin(), alone.end(), [](int v) { return v >= 0 && v <= Vyxlib::kRandMax; }));
}

} // namespace
