#pragma once
// The per-frame game-time step run at the start of each update frame. The values it writes belong to
// the frame workers and the shader constants; they are passed in so this step stays one definition.

#include <cstdint>

// Game-time values read by game code during an update frame.
struct GameTimeState {
    float frameFactorCopy = 1.0f; // the frame factor as this frame's update sees it
    float gameSpeed = 1.0f;
    float scaledFactor = 1.0f; // frameFactorCopy x gameSpeed
};

// Bit of the shader-constant dirty word for the group that holds the game clock.
inline constexpr std::uint32_t kGameClockDirtyBit = 0x20;
// Seconds of game time per nominal frame.
inline constexpr float kGameClockFrameSeconds = 0.016667f;

inline void AdvanceGameClock(GameTimeState& time, float frameFactor, float& gameClockSeconds,
                             std::uint32_t& shaderDirtyWord) {
    shaderDirtyWord |= kGameClockDirtyBit;
    time.frameFactorCopy = frameFactor;
    time.scaledFactor = frameFactor * time.gameSpeed;
    gameClockSeconds += time.scaledFactor * kGameClockFrameSeconds;
}
