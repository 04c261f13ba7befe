#pragma once
// The two tasks that stay beside every scene task once the start-up loader is done: CTaskCommon
// (drawn last) carries the play-time counter, the screen flash, the colour fade and the focus level;
// CTaskCommonBack (drawn first) the background layouts and the radial-blur decay.

#include "Source_Dx11/System/Task.h"

#include <cstdint>

class CTaskCommon : public Vyxlib::CTask {
public:
    std::uint32_t Init() override;
    std::uint32_t Update() override;
    void Sync() override;
    void Draw() override;
};

class CTaskCommonBack : public Vyxlib::CTask {
public:
    CTaskCommonBack() { m_sync = 1; }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    void Sync() override;
    void Draw() override;
};

// Total play time. It is counted in 64 bits (an f32 running sum stops growing after about 78 hours
// at 60 frames a second); the f32 values the game work stores are derived from the count.
inline constexpr float kPlayFramesCap = 215999936.0f;
float GetTotalPlayFrames();
float GetPlaySeconds();
// Takes the stored value back (a loaded save).
void SetTotalPlayFrames(float frames);
// One frame's step: adds the frame factor, up to the cap.
void AdvancePlayTime(float frameFactor);

// Screen flash: started by setting kFlashStart; the common task's sync runs it down.
struct ScreenFlash {
    static constexpr std::uint32_t kRunning = 0x1;
    static constexpr std::uint32_t kStart = 0x8;
    float level = 0.0f;
    float rate = 0.0f;
    std::uint32_t flags = 0;
};

struct ColourFade {
    static constexpr std::uint32_t kActive = 0x1;
    float falling = 0.0f;
    float rising = 0.0f;
    float risingMax = 0.0f;
    float fallingStep = 0.0f;
    float risingStep = 0.0f;
    float extra = 0.0f;
    std::uint32_t flags = 0;
};

// Focus blur: 1.0 is none. While `easing` is 1 the level eases down to the target, else back to 1.0,
// by 1/frames per frame.
struct FocusLevel {
    float level = 1.0f;
    float target = 0.0f;
    std::uint8_t easing = 0;
    std::uint32_t frames = 0;
};

ScreenFlash& GetScreenFlash();
ColourFade& GetColourFade();
FocusLevel& GetFocusLevel();
void ResetFocusLevel();

void StepScreenFlash(ScreenFlash& flash, float frameFactor);
void StepColourFade(ColourFade& fade);
void StepFocusLevel(FocusLevel& focus);
