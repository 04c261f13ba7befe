/*
 * Counts game time in 64-bit units and derives the float seconds from the count, so small steps
 * are not lost as the clock grows. TakeDrawFrameTime and StepGameTime share NextFrameTime, which
 * changes nothing itself. The draw copy matches the update only when it is taken before the step,
 * with the same frame factor and game speed. Nothing here locks, so callers must keep the two
 * steps apart.
 */
#include "Source_Dx11/System/GameClock.h"

#include <algorithm>
#include <cmath>

namespace Vyxlib {
namespace {

// Game clock in 1/65536 nominal frame of scaled time.
constexpr double kClockUnitsPerFrame = 65536.0;

struct GameTime {
    GameTimeState state;
    std::uint64_t clockUnits = 0;
    float gameClock = 0.0f;
};

GameTime g_time;
FrameTime g_drawTime;

// A negative factor counts as 0, so a step cannot turn the clock back; 1.5 gives 98304 units.
std::uint64_t ClockStep(float scaledFactor) {
    return static_cast<std::uint64_t>(
        std::llround(static_cast<double>(std::max(scaledFactor, 0.0f)) * kClockUnitsPerFrame));
}

float ClockSeconds(std::uint64_t units) {
    return static_cast<float>(static_cast<double>(units) / kClockUnitsPerFrame *
                              static_cast<double>(kGameClockFrameSeconds));
}

// The values this frame's update step computes from the frame factor and the game speed.
FrameTime NextFrameTime(float frameFactor) {
    const float scaled = frameFactor * g_time.state.gameSpeed;
    return {frameFactor, scaled, ClockSeconds(g_time.clockUnits + ClockStep(scaled))};
}

} // namespace

const GameTimeState& GetGameTime() {
    return g_time.state;
}
FrameTime GetDrawFrameTime() {
    return g_drawTime;
}
void SetGameSpeed(float speed) {
    g_time.state.gameSpeed = speed;
}
float GetGameClock() {
    return g_time.gameClock;
}

void SetGameClock(double seconds) {
    g_time.clockUnits = static_cast<std::uint64_t>(std::llround(
        std::max(seconds, 0.0) / static_cast<double>(kGameClockFrameSeconds) * kClockUnitsPerFrame));
    g_time.gameClock = ClockSeconds(g_time.clockUnits);
}

void ResetGameTime() {
    g_time = GameTime{};
    g_drawTime = FrameTime{};
}

void TakeDrawFrameTime(float frameFactor) {
    g_drawTime = NextFrameTime(frameFactor);
}

float StepGameTime(float frameFactor) {
    const FrameTime time = NextFrameTime(frameFactor);
    g_time.state.frameFactorCopy = time.frameFactorCopy;
    g_time.state.scaledFactor = time.scaledFactor;
    // Must round exactly as NextFrameTime did, or the stored seconds would drift from the count.
    g_time.clockUnits += ClockStep(time.scaledFactor);
    g_time.gameClock = time.gameClock;
    return g_time.gameClock;
}

} // namespace Vyxlib
