#pragma once
// What the sound unit needs that the game work and the caption widgets do not give yet, taken through
// hooks. Each may be left empty: the sound unit then uses the default given beside it. Bound at start by
// the code that owns the values.

#include <cstdint>

struct SoundGameWorkHooks {
    // The game-work flag that puts character 11 in its alternate form: `withAltForm` picks which of the
    // two flags is read (default clear).
    bool (*alternateForm)(bool withAltForm) = nullptr;
    // Cleared missions of the mission category that room-music scene `scene` follows (default 0).
    std::int32_t (*missionClearNum)(std::int32_t scene) = nullptr;
    // Shows a voice's caption (ParseVoiceCueName's text) on the voice caption widget of the caption
    // mode, with the values 1, 1 and 0.8 (default: no caption).
    void (*showVoiceCaption)(const char* cueName, const char* text) = nullptr;
};

void SetSoundGameWorkHooks(const SoundGameWorkHooks& hooks);
const SoundGameWorkHooks& GetSoundGameWorkHooks();
