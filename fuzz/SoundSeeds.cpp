/*
 * Builds one seed for each of four sound fuzz targets out of a single 440 Hz tone. The PCM and
 * Vorbis forms of it are shared by the cue sheet and the wave bank.
 */
#include "fuzz/SoundSeeds.h"

#include "tools/datakit/SoundWriter.h"

std::vector<SeedFile> SoundSeeds() {
    const auto tone = datakit::SineSamples(440.0f, 0.5f, 4800);
    const datakit::WaveSpec pcm = datakit::Pcm16Wave(tone, 1, 48000);
    const datakit::WaveSpec vorbis = datakit::VorbisWave(tone, 1, 48000);
    // The Vorbis target takes its channels and rate from these two bytes and decodes what follows
    // them.
    std::vector<std::uint8_t> vorbisInput = {0, 0}; // mono, 48 kHz
    vorbisInput.insert(vorbisInput.end(), vorbis.data.begin(), vorbis.data.end());
    return {
        {"fuzz_sound_config", "game", datakit::SoundConfigBytes(datakit::GameSoundConfig())},
        {"fuzz_cue_sheet", "pcm-and-vorbis",
         datakit::CueSheetBytes({{"pcm", 0, 100, 0, 1, false, 0}, {"vorbis", 1, -1, 0, 1, false, 1}}, {pcm, vorbis})},
        {"fuzz_wave_bank", "pcm-and-vorbis", datakit::WaveBankBytes({pcm, vorbis})},
        {"fuzz_vorbis_wave", "tone", vorbisInput},
    };
}
