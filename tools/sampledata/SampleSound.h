#pragma once
// The sample data's sound: the configuration, the start-up banks, the voice banks of characters 0..9
// with lines spoken by espeak-ng at build time, their wave banks and the voice tables.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/FileNameTableWriter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {
class StageFileWriter;
class SystemTextFileWriter;
} // namespace datakit

namespace sampledata {

// Bank 4's one cue: the menu rooms' music until their scenes bring their own.
inline constexpr const char* kSampleRoomMusicCue = "bank004_000";

// The caption of character 0's transformation voice "pl00_tensin_vo".
inline constexpr const char* kSampleTensinVoiceLine = "Now you will see my true strength!";

// Every sample voice's caption: the line it speaks, in its speaker's table of the common texts.
void AddSampleVoiceCaptions(datakit::SystemTextFileWriter& common);

// The stage file's environment-sound points (kind 16): a two-point chain and a plain point.
void AddSampleSoundPoints(datakit::StageFileWriter& writer);

// Sub-sections 6 to 8 of the message file 14061: the talk subtitles (the story's messages come first;
// short lists are padded with empty sub-sections).
void AppendSampleTalkSubtitles(std::vector<datakit::Bytes>& sections);

// The resident and start-up files whose blocks the sound data gives.
bool IsSampleSoundFile(std::int32_t id);
datakit::Bytes SampleSoundBlock(std::int32_t id);
// Writes the voice banks' sheets and every wave bank, and names the extra files in `names`.
bool WriteSampleSound(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

// A bank of its own cues for a scene's sample data: each cue spoken by espeak-ng (a tone without it), the
// looped melody, or a short tone; written as the bank's file and named in `names`.
struct SampleBankCue {
    enum Kind { kSpoken, kMelody, kTone };
    std::string name;
    Kind kind = kTone;
    std::string spoken;
};
bool WriteSampleCueBank(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                        std::int32_t bank, const std::vector<SampleBankCue>& cues);

} // namespace sampledata
