#pragma once
// The play-time counter the common task advances every frame and the game work stores.

// Total play time. It is counted in 64 bits (an f32 running sum stops growing after about 78 hours
// at 60 frames a second); the f32 values the game work stores are derived from the count.
inline constexpr float kPlayFramesCap = 215999936.0f;
float GetTotalPlayFrames();
float GetPlaySeconds();
// Takes the stored value back (a loaded save).
void SetTotalPlayFrames(float frames);
// One frame's step: adds the frame factor, up to the cap.
void AdvancePlayTime(float frameFactor);
