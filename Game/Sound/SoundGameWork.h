#pragma once
// What the sound unit needs of the game work, the system texts and the caption widgets, taken through
// one set of hooks so it builds before those land. Each hook may be left empty: the sound unit then uses
// the default given beside it. Bound at start by the code that owns the values.

#include <cstdint>

enum class SoundVolumeKind : std::int32_t { kMusic = 0, kEffects = 1, kVoices = 2 };

struct SoundGameWorkHooks {
    // The option naming the character whose voice says the menu's lines (default 0).
    std::int16_t (*systemVoiceChara)() = nullptr;
    // The game-work flag that puts character 11 in its alternate form: `withAltForm` picks which of the
    // two flags is read (default clear).
    bool (*alternateForm)(bool withAltForm) = nullptr;
    // The stored option scale of a volume kind, 0..1 (default 1).
    float (*volumeScale)(SoundVolumeKind kind) = nullptr;
    // Cleared missions of the mission category that room-music scene `scene` follows (default 0).
    std::int32_t (*missionClearNum)(std::int32_t scene) = nullptr;
    // Shows a voice's caption (ParseVoiceCueName's text) on the voice caption widget of the caption
    // mode, with the values 1, 1 and 0.8 (default: no caption).
    void (*showVoiceCaption)(const char* cueName, const char* text) = nullptr;
};

void SetSoundGameWorkHooks(const SoundGameWorkHooks& hooks);
const SoundGameWorkHooks& GetSoundGameWorkHooks();
