#pragma once
// The frame timer: holds the main loop to the target rate by sleeping, then spinning the last stretch,
// on the monotonic clock, and measures each frame against 1/60 s to give the frame factor by which game
// steps are scaled.
// Main thread only.

#include <cstdint>

namespace Vyxlib {

inline constexpr std::int32_t FrameRateTable[4] = {15, 20, 30, 60};
// The last stretch before a frame's deadline the timer spins instead of sleeping.
inline constexpr std::uint64_t kFrameSpinMicroseconds = 1000;

void InitTimer();
void ResetFrameRate();
// Stamps the start of the next frame; after WaitFrame.
void UpdateFrameTime();
// Waits out the rest of the frame period (less the carry of earlier overruns); after present.
void WaitFrame();

// index 0..3 into FrameRateTable; the caller keeps it in range.
void SetFrameRate(std::int32_t index);
// Position of the target rate in FrameRateTable, -1 when it is none of them.
std::int32_t GetFrameRateIndex();
std::int32_t GetTargetFrameRate();
void SetTargetFrameRate(std::int32_t rate);
float GetFrameFactor();
std::int32_t GetMeasuredFrameRate();
std::int32_t GetFrameCarry();

std::uint64_t GetMicroseconds();
std::uint64_t GetNanoseconds();
std::uint64_t GetMilliseconds();

} // namespace Vyxlib
