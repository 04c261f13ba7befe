#pragma once
// The main thread's step at the start of each frame, before the workers run: focus changes, the
// sync walk of the task tree and the sound pause that goes with deactivation.

#include <cstdint>

// The application is active this frame (the update walk runs).
bool IsAppActive();
// What the window procedure saw last: activated (true) or deactivated.
void SetActiveLatch(bool active);
bool GetActiveLatch();
void ResetAppActivity();

// The sound layer installs its pause-all and resume-all here; empty hooks are skipped.
struct SoundPauseHooks {
    void (*pauseAll)() = nullptr;
    void (*resumeAll)() = nullptr;
};
void SetSoundPauseHooks(const SoundPauseHooks& hooks);

void PreFrame();
