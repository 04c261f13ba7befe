/*
 * Keeps the total play time as a whole number of 1/65536 frames and derives the frame and second
 * values from it on request.
 */
#include "Game/Global/PlayTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Play time in 1/65536 frame.
constexpr double kPlayUnitsPerFrame = 65536.0;
std::uint64_t g_playUnits = 0;

} // namespace

float GetTotalPlayFrames() {
    return static_cast<float>(
        std::min(static_cast<double>(g_playUnits) / kPlayUnitsPerFrame, static_cast<double>(kPlayFramesCap)));
}

float GetPlaySeconds() {
    // At the cap this gives about 3,599,999 seconds, just under 1000 hours.
    return GetTotalPlayFrames() * 0.016666668f;
}

void SetTotalPlayFrames(float frames) {
    const double clamped = std::clamp(static_cast<double>(frames), 0.0, static_cast<double>(kPlayFramesCap));
    g_playUnits = static_cast<std::uint64_t>(std::llround(clamped * kPlayUnitsPerFrame));
}

// A frame factor of 0.5 adds 32768 units.
void AdvancePlayTime(float frameFactor) {
    const auto cap = static_cast<std::uint64_t>(static_cast<double>(kPlayFramesCap) * kPlayUnitsPerFrame);
    g_playUnits = std::min(cap, g_playUnits + static_cast<std::uint64_t>(std::llround(
                                                  static_cast<double>(frameFactor) * kPlayUnitsPerFrame)));
}
