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

namespace Vyxlib {

// This frame's time values. The update side is written by the update worker at the start of its
// step; draw-side code reads the copy that the sync phase takes of the same values.
struct FrameTime {
    float frameFactorCopy = 1.0f;
    float scaledFactor = 1.0f;
    float gameClock = 0.0f; // seconds
};

const GameTimeState& GetGameTime();
FrameTime GetDrawFrameTime();
void SetGameSpeed(float speed);
// Game clock in seconds. It is counted in 64 bits and the f32 is derived, so it keeps advancing
// however long the program runs.
float GetGameClock();
void SetGameClock(double seconds);
void ResetGameTime();

// The frame workers' two steps: the sync phase takes the draw side's copy of what this frame's update
// will compute from the (final) frame factor; the update worker then advances the clock by it.
void TakeDrawFrameTime(float frameFactor);
// Returns the clock in seconds after the step.
float StepGameTime(float frameFactor);

} // namespace Vyxlib
