/*
 * Sends each HUD sound or voice request to the current sink, at start a static object that
 * forwards to the sound layer; the pointer is never null, and a replacement sink must outlive its
 * use.
 */
#include "Ui/Hud/HudSound.h"

#include "Game/Sound/DefSound.h"

namespace {

class CSoundLayerSink : public IHudSoundSink {
public:
    void Play(SoundId id, std::int32_t player) override { CriLib::CSound::PlayDefault(id, 1.0f, player); }
    void Voice(std::int32_t chara, std::int32_t voice) override {
        CDefSound::PlayVoice(chara, voice, true, 0, -1, false, false);
    }
};

CSoundLayerSink g_soundLayer;
IHudSoundSink* g_sink = &g_soundLayer;

} // namespace

void SetHudSoundSink(IHudSoundSink* sink) {
    g_sink = sink != nullptr ? sink : &g_soundLayer;
}

void PlayHudSound(SoundId id, std::int32_t player) {
    g_sink->Play(id, player);
}

void PlayHudVoice(std::int32_t chara, std::int32_t voice) {
    g_sink->Voice(chara, voice);
}
