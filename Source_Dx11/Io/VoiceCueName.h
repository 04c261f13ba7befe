#pragma once
// Voice cue names ("pl" + two digits + "_" + id) and where their subtitles are: a speaker's table of the
// common text file and an entry in it (system voices first, then action voices).

#include <optional>
#include <string_view>

namespace Vyxlib {

constexpr int kVoiceSpeakerCount = 26;
constexpr int kSystemVoiceCount = 175;
constexpr int kActionVoiceCount = 223;

struct VoiceCueText {
    int speaker; // 0 to 25, the table of the common file
    int entry;   // the subtitle's entry in that table
};

// Nothing when the name does not name a subtitle.
std::optional<VoiceCueText> ResolveVoiceCueName(std::string_view name);

// Position of a five-digit system voice id in SystemVoiceIds, -1 when absent.
int FindSystemVoiceId(int id);
// Position of a seven-character cue id ("c_00000") in ActionVoiceIds, -1 when absent.
int FindActionVoiceId(std::string_view cueId);

} // namespace Vyxlib
