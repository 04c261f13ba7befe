#include "Source_Dx11/System/FrameTimer.h"

#include "platform/os/Clock.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

// A clock that moves only when read (one microsecond per read, like a spinning loop), when the test
// spends "work" time, or, when it takes sleeps, by each sleep's length plus a late wake.
class ScriptedClock {
public:
    explicit ScriptedClock(bool takesSleeps = false, std::uint64_t lateWakeMicros = 0)
        : m_lateWake(lateWakeMicros * 1000u),
          m_guard([this] { return Read(); }, {},
                  takesSleeps ? platform::os::SleepSource([this](std::uint64_t micros) { Sleep(micros); })
                              : platform::os::SleepSource{}) {}
    // The next read returns the last one plus this.
    void SpendSinceLastRead(std::uint64_t micros) { m_now = m_lastRead + micros * 1000u; }
    std::uint64_t LastReadMicros() const { return m_lastRead / 1000u; }
    int m_reads = 0;
    std::vector<std::uint64_t> m_sleeps;

private:
    std::uint64_t Read() {
        ++m_reads;
        m_lastRead = m_now;
        m_now += 1000u;
        return m_lastRead;
    }
    void Sleep(std::uint64_t micros) {
        m_sleeps.push_back(micros);
        m_now += micros * 1000u + m_lateWake;
    }
    std::uint64_t m_now = 5'000'000'000u;
    std::uint64_t m_lastRead = 0;
    std::uint64_t m_lateWake;
    platform::os::ScopedClock m_guard;
};

struct PacingRow {
    const char* name;
    std::int32_t targetRate;
    std::vector<std::uint64_t> workMicros; // time each frame spends before WaitFrame
    std::uint64_t lastFrameMicros;         // length of the last frame from its start to the end of its wait
    float factor;
    std::int32_t measuredRate;
    std::int32_t carry;
};

class FramePacing : public testing::TestWithParam<PacingRow> {};

TEST_P(FramePacing, holdsThePeriodAndMeasuresTheFrame) {
    const PacingRow& row = GetParam();
    // Whether the wait sleeps or only spins, the frames end at the same reads.
    for (const bool takesSleeps : {false, true}) {
        SCOPED_TRACE(takesSleeps ? "sleeping" : "spinning");
        ScriptedClock clock(takesSleeps);
        ResetFrameRate();
        SetTargetFrameRate(row.targetRate);
        UpdateFrameTime();
        std::uint64_t frameLength = 0;
        for (const std::uint64_t work : row.workMicros) {
            const std::uint64_t start = clock.LastReadMicros();
            clock.SpendSinceLastRead(work);
            WaitFrame();
            frameLength = clock.LastReadMicros() - start;
            UpdateFrameTime();
        }
        EXPECT_EQ(frameLength, row.lastFrameMicros);
        EXPECT_NEAR(GetFrameFactor(), row.factor, 1e-4);
        EXPECT_EQ(GetMeasuredFrameRate(), row.measuredRate);
        EXPECT_EQ(GetFrameCarry(), row.carry);
    }
}

const PacingRow kPacingRows[] = {
    {"tenMillisecondFrameIsStretchedToThePeriod", 60, {10'000}, 16'667, 1.00002f, 59, 1},
    {"fortyMillisecondFrameDoesNotWaitAndCarriesTheOverrun", 60, {40'000}, 40'000, 2.4f, 25, 23'334},
    {"aCarryAboveOnePeriodEndsTheNextFrameAtOnceAndIsDropped", 60, {40'000, 0}, 1, 1.0f, 1'000'000, 0},
    {"aCarryAboveOnePeriodIsDroppedBeforeTheNewOverrunIsAdded",
     60,
     {40'000, 30'000},
     30'000,
     1.8f,
     33,
     13'334},
    {"aSmallCarryShortensTheNextFrame", 60, {20'000, 5'000}, 13'333, 1.0f, 75, 1},
    {"theCarryNeverExceedsThreePeriods", 60, {100'000}, 100'000, 6.0f, 10, 49'998},
    {"atFifteenFramesAPacedFrameHasAFactorOfFour", 15, {10'000}, 66'667, 4.00002f, 14, 1},
    {"atThirtyFramesAPacedFrameHasAFactorOfTwo", 30, {1'000}, 33'334, 2.00004f, 29, 1},
};

INSTANTIATE_TEST_SUITE_P(Rows, FramePacing, testing::ValuesIn(kPacingRows),
                         [](const testing::TestParamInfo<PacingRow>& row) { return row.param.name; });

// A short frame sleeps until a millisecond before its end and polls the clock only through that
// millisecond, instead of through the whole rest of the period.
TEST(FrameTimer, theWaitSleepsAndSpinsOnlyTheLastMillisecond) {
    ScriptedClock clock(true);
    ResetFrameRate();
    UpdateFrameTime();
    clock.SpendSinceLastRead(4'000);
    const int readsBefore = clock.m_reads;
    WaitFrame();
    ASSERT_EQ(clock.m_sleeps.size(), 1u);
    EXPECT_EQ(clock.m_sleeps[0], 16'666u - 4'000u - 1'000u);
    EXPECT_LE(clock.m_reads - readsBefore, 1'002);
    EXPECT_GE(clock.m_reads - readsBefore, 990);
}

// A sleep that wakes past the deadline ends the frame at the first read after it.
TEST(FrameTimer, aLateWakeEndsTheFrameAtOnceAndCarriesTheOverrun) {
    ScriptedClock clock(true, 3'000);
    ResetFrameRate();
    UpdateFrameTime();
    const std::uint64_t start = clock.LastReadMicros();
    clock.SpendSinceLastRead(4'000);
    WaitFrame();
    EXPECT_EQ(clock.m_sleeps.size(), 1u);
    EXPECT_EQ(clock.LastReadMicros() - start, 18'667u);
    EXPECT_EQ(GetFrameCarry(), 18'667 - 16'666);
}

TEST(FrameTimer, waitFrameWithoutANewFrameStampReturnsAtOnce) {
    ScriptedClock clock;
    ResetFrameRate();
    UpdateFrameTime();
    WaitFrame();
    const int reads = clock.m_reads;
    WaitFrame();
    EXPECT_EQ(clock.m_reads, reads);
}

TEST(FrameTimer, frameRateIndexIsThePlaceOfTheTargetRateInTheTable) {
    ResetFrameRate();
    EXPECT_EQ(GetFrameRateIndex(), 3);
    SetFrameRate(2);
    EXPECT_EQ(GetTargetFrameRate(), 30);
    EXPECT_EQ(GetFrameRateIndex(), 2);
    SetTargetFrameRate(25);
    EXPECT_EQ(GetFrameRateIndex(), -1);
    SetTargetFrameRate(0);
    EXPECT_EQ(GetTargetFrameRate(), 25);
    ResetFrameRate();
    EXPECT_EQ(GetTargetFrameRate(), 60);
    EXPECT_EQ(GetFrameFactor(), 1.0f);
    EXPECT_EQ(GetMeasuredFrameRate(), 60);
}

} // namespace
} // namespace Vyxlib
