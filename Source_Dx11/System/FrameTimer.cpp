#include "Source_Dx11/System/FrameTimer.h"

#include "platform/os/Clock.h"

#include <algorithm>

namespace Vyxlib {
namespace {

constexpr float kSixtiethMicroseconds = 16666.666f;

struct FrameTimer {
    std::int32_t targetRate = 60;
    float frameFactor = 1.0f;
    std::uint64_t frameStart = 0;
    std::int32_t carry = 0;
    bool pending = false;
    std::int32_t measuredRate = 60;
};

FrameTimer g_timer;

} // namespace

std::uint64_t GetNanoseconds() {
    return platform::os::MonotonicNanoseconds();
}
std::uint64_t GetMicroseconds() {
    return GetNanoseconds() / 1000u;
}
std::uint64_t GetMilliseconds() {
    return GetNanoseconds() / 1000000u;
}

// The monotonic clock counts in nanoseconds already and Linux sleeps at fine resolution, so there is
// no counter frequency to read nor timer resolution to request.
void InitTimer() {}

void ResetFrameRate() {
    g_timer = FrameTimer{};
}

void UpdateFrameTime() {
    g_timer.frameStart = GetMicroseconds();
    g_timer.pending = true;
}

void WaitFrame() {
    if (!g_timer.pending) {
        return;
    }
    g_timer.pending = false;
    const float period = 1000000.0f / static_cast<float>(g_timer.targetRate);
    const auto wholePeriod = static_cast<std::int32_t>(period);
    const std::int32_t maxCarry = 3 * wholePeriod;
    const std::uint64_t start = g_timer.frameStart;
    std::uint64_t elapsed = 0;
    float rateCandidate = static_cast<float>(g_timer.measuredRate);
    // Sleep until shortly before the deadline and spin only the last stretch: a sleep can wake late by
    // the scheduler's latency, and polling the whole period keeps a core busy on an idle screen.
    constexpr auto kSpinMicroseconds = static_cast<float>(kFrameSpinMicroseconds);
    for (;;) {
        const std::uint64_t now = GetMicroseconds();
        elapsed = now - start;
        g_timer.frameStart = now;
        const auto elapsedF = static_cast<float>(elapsed);
        if (elapsed != 0) {
            rateCandidate = 1000000.0f / elapsedF;
            g_timer.frameFactor = elapsedF / kSixtiethMicroseconds;
            if ((static_cast<float>(g_timer.carry) + elapsedF) / period >= 1.0f) {
                break;
            }
        }
        const float left = period - static_cast<float>(g_timer.carry) - elapsedF;
        if (left > 2.0f * kSpinMicroseconds) {
            platform::os::SleepMicroseconds(static_cast<std::uint64_t>(left - kSpinMicroseconds));
        }
    }
    // An overrun of more than a period has been paid for by this short frame; it is not carried twice.
    const std::int64_t kept = g_timer.carry > wholePeriod ? 0 : g_timer.carry;
    const std::int64_t carry = kept + static_cast<std::int64_t>(elapsed) - wholePeriod;
    g_timer.carry = static_cast<std::int32_t>(std::clamp<std::int64_t>(carry, 0, maxCarry));
    g_timer.frameFactor = std::max(g_timer.frameFactor, 1.0f);
    g_timer.measuredRate = static_cast<std::int32_t>(rateCandidate);
}

void SetFrameRate(std::int32_t index) {
    g_timer.targetRate = FrameRateTable[index];
}

std::int32_t GetFrameRateIndex() {
    const auto* found = std::find(std::begin(FrameRateTable), std::end(FrameRateTable), g_timer.targetRate);
    return found == std::end(FrameRateTable) ? -1
                                             : static_cast<std::int32_t>(found - std::begin(FrameRateTable));
}

std::int32_t GetTargetFrameRate() {
    return g_timer.targetRate;
}
// A rate of zero or below would make the period infinite and the wait endless.
void SetTargetFrameRate(std::int32_t rate) {
    if (rate > 0) {
        g_timer.targetRate = rate;
    }
}
float GetFrameFactor() {
    return g_timer.frameFactor;
}
std::int32_t GetMeasuredFrameRate() {
    return g_timer.measuredRate;
}
std::int32_t GetFrameCarry() {
    return g_timer.carry;
}

} // namespace Vyxlib
