#pragma once
// The main thread's step at the start of each frame, before the workers run: the cursor, a pending
// display change, a quit request, focus changes, the sync walk of the task tree and the sound pause
// that goes with deactivation.

// The sound layer installs its pause-all and resume-all here; empty hooks are skipped.
struct SoundPauseHooks {
    void (*pauseAll)() = nullptr;
    void (*resumeAll)() = nullptr;
};
void SetSoundPauseHooks(const SoundPauseHooks& hooks);

void PreFrame();
