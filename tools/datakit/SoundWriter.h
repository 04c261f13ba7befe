#pragma once
// Writers of the sound kit's formats (platform/kit/SoundFormat.h): configuration, cue sheets, wave
// banks and waves (PCM16, or Ogg Vorbis through libvorbisenc); and the voice tables of file 14407.

#include "tools/datakit/BinBlockWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

struct SoundCategorySpec {
    std::uint32_t number = 0;
    float volume = 1.0f;
};
struct SoundAisacSpec {
    std::uint32_t number = 0;
    std::uint32_t controlId = 0;
    std::uint32_t target = 0; // 0 volume, 1..3 send to bus 1..3
    std::vector<std::pair<float, float>> points{{0.0f, 1.0f}, {1.0f, 1.0f}};
    std::string name;
};
struct SoundDspSpec {
    std::string name;
    std::uint32_t workSize = 0;
};
struct SoundConfigSpec {
    std::vector<SoundCategorySpec> categories;
    std::vector<SoundAisacSpec> aisacs;
    std::vector<SoundDspSpec> dsp;
};
Bytes SoundConfigBytes(const SoundConfigSpec& config);
// The game's configuration: categories 0, 1, 5, 46, 47, 68; "LoudnessControlValue" (number 0) and
// "BUS1SendValue".."BUS3SendValue" (numbers 2..4) as curves; two DSP settings.
SoundConfigSpec GameSoundConfig();

struct WaveSpec {
    std::uint32_t format = 1; // 1 PCM16, 2 Vorbis
    std::uint32_t channels = 1;
    std::uint32_t rate = 48000;
    std::uint32_t frames = 0;
    Bytes data;
};
// Interleaved float samples in -1..1.
WaveSpec Pcm16Wave(const std::vector<float>& samples, std::uint32_t channels, std::uint32_t rate);
WaveSpec VorbisWave(const std::vector<float>& samples, std::uint32_t channels, std::uint32_t rate,
                    float quality = 0.6f);
std::vector<float> SineSamples(float hz, float amplitude, std::uint32_t frames, std::uint32_t rate = 48000);

struct CueSpec {
    std::string name;
    std::uint32_t id = 0;
    std::int32_t lengthMs = 0; // negative: loops
    std::int32_t priority = 0;
    std::uint32_t category = 1;
    bool inBank = false;    // the wave is in the sheet's wave bank
    std::uint32_t wave = 0; // index of the inline wave or of the bank's wave
};
Bytes CueSheetBytes(const std::vector<CueSpec>& cues, const std::vector<WaveSpec>& inlineWaves);
Bytes WaveBankBytes(const std::vector<WaveSpec>& waves);

// One character's voice table: per voice number 0..181 its variations' cue names.
using VoiceTableSpec = std::vector<std::vector<std::string>>;
Bytes VoiceTableBytes(const VoiceTableSpec& voices);
// The multi-section block of file 14407: section 5 lists the 71 characters' tables (empty: none).
Bytes VoiceTableBlock(const std::vector<VoiceTableSpec>& tables);

} // namespace datakit
