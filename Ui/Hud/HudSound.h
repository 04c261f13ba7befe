#pragma once
// The HUD's sounds and voices go through one sink: the sound layer by default, a recorder in tests.
// Update worker.

#include "Game/Sound/CriSound.h"

#include <cstdint>

class IHudSoundSink {
public:
    virtual ~IHudSoundSink() = default;
    // player 0 sound effects, 1 voices.
    virtual void Play(SoundId id, std::int32_t player) = 0;
    virtual void Voice(std::int32_t chara, std::int32_t voice) = 0;
};
// Null puts the sound layer back.
void SetHudSoundSink(IHudSoundSink* sink);
void PlayHudSound(SoundId id, std::int32_t player);
// A voice line of `chara`, interrupting, with a random variation.
void PlayHudVoice(std::int32_t chara, std::int32_t voice);
