/*
 * Turns a voice cue name such as "pl38_sys_01000" into a speaker index and an entry number within
 * that speaker's voice texts. The name is consumed from the left: "pl", a two-digit number, an
 * underscore, then either a system id or an action cue. Short cue names are first translated to a
 * full cue id. The id is then looked up in one of two constant run lists, and its position there
 * gives the entry, with action entries following the system ones.
 */
#include "Source_Dx11/Io/VoiceCueName.h"

#include <array>
#include <cstdint>

namespace Vyxlib {
namespace {

// Both id lists are runs of consecutive numbers; a position counts through the runs in order.
struct IdRun {
    char kind; // the letter of an action cue id; 0 for system ids
    int first;
    int last;
};

// Order matters more than value here, because a position is an entry number. The first four runs
// hold 8, 34, 1 and 10 ids, so 3905 is position 53 and 3010, listed after 3906, is position 55.
// Sorting the runs would shift the entries.
constexpr IdRun kSystemVoiceRuns[] = {
    {0, 0, 7},       {0, 1000, 1033}, {0, 2000, 2000}, {0, 3000, 3009}, {0, 3905, 3906}, {0, 3010, 3013},
    {0, 3910, 3910}, {0, 3014, 3045}, {0, 4000, 4004}, {0, 5000, 5005}, {0, 6000, 6028}, {0, 6928, 6928},
    {0, 6029, 6040}, {0, 7000, 7003}, {0, 8000, 8001}, {0, 9000, 9023},
};

// The same number can occur under several letters, so a run is identified by letter and range
// together. "c_00010" is position 22: the six runs listed between c 0 to 9 and c 10 to 11 take
// positions 10 to 21.
constexpr IdRun kActionVoiceRuns[] = {
    {'c', 0, 9},       {'s', 0, 2},       {'s', 900, 900},   {'y', 0, 2},       {'y', 900, 900},
    {'i', 0, 2},       {'i', 900, 900},   {'c', 10, 11},     {'c', 911, 911},   {'c', 913, 913},
    {'c', 12, 12},     {'c', 912, 912},   {'c', 914, 914},   {'s', 6, 6},       {'y', 6, 6},
    {'i', 6, 6},       {'y', 3, 3},       {'c', 13, 26},     {'c', 1000, 1009}, {'s', 1000, 1002},
    {'s', 1900, 1900}, {'y', 1000, 1002}, {'y', 1900, 1900}, {'i', 1000, 1002}, {'i', 1900, 1900},
    {'s', 1003, 1003}, {'s', 1903, 1903}, {'y', 1003, 1003}, {'y', 1903, 1903}, {'i', 1003, 1003},
    {'i', 1903, 1903}, {'s', 1004, 1004}, {'y', 1004, 1004}, {'i', 1004, 1004}, {'s', 1005, 1005},
    {'y', 1005, 1005}, {'i', 1005, 1005}, {'s', 1006, 1013}, {'s', 1906, 1906}, {'s', 1908, 1910},
    {'s', 1912, 1912}, {'y', 1006, 1013}, {'y', 1906, 1906}, {'y', 1908, 1910}, {'y', 1912, 1912},
    {'i', 1006, 1007}, {'i', 1906, 1906}, {'s', 1014, 1015}, {'y', 1014, 1015}, {'i', 1008, 1009},
    {'c', 2000, 2002}, {'s', 2000, 2000}, {'y', 2000, 2000}, {'i', 2000, 2000}, {'s', 2001, 2001},
    {'y', 2001, 2001}, {'i', 2001, 2001}, {'c', 2003, 2004}, {'s', 2002, 2003}, {'y', 3000, 3002},
    {'i', 3000, 3002}, {'y', 3003, 3004}, {'i', 3003, 3004}, {'y', 3005, 3007}, {'i', 3005, 3007},
    {'y', 3008, 3009}, {'i', 3008, 3009}, {'y', 3010, 3012}, {'i', 3010, 3012}, {'y', 3013, 3014},
    {'i', 3013, 3014}, {'s', 4000, 4000}, {'y', 4000, 4000}, {'i', 4000, 4000}, {'s', 4001, 4001},
    {'y', 4001, 4001}, {'i', 4001, 4001}, {'s', 4002, 4002}, {'y', 4002, 4002}, {'i', 4002, 4002},
    {'s', 4003, 4003}, {'y', 4003, 4003}, {'i', 4003, 4003}, {'s', 4004, 4004}, {'y', 4004, 4004},
    {'i', 4004, 4004}, {'s', 4005, 4005}, {'y', 4005, 4005}, {'i', 4005, 4005}, {'c', 4000, 4019},
    {'c', 9000, 9002}, {'c', 9010, 9014}, {'c', 9020, 9025}, {'c', 9030, 9032}, {'c', 9040, 9042},
    {'c', 9050, 9052}, {'c', 9060, 9062},
};

template <std::size_t N> constexpr int RunTotal(const IdRun (&runs)[N]) {
    int total = 0;
    for (const IdRun& run : runs) {
        total += run.last - run.first + 1;
    }
    return total;
}
// These tie the lists to the published counts, so adding or dropping an id without changing the
// count stops the build. A mere change of order passes unnoticed.
static_assert(RunTotal(kSystemVoiceRuns) == kSystemVoiceCount);
static_assert(RunTotal(kActionVoiceRuns) == kActionVoiceCount);

// Linear search returning the position counted over the whole list, or -1 when no run holds the
// id.
template <std::size_t N> int FindInRuns(const IdRun (&runs)[N], char kind, int id) {
    int position = 0;
    for (const IdRun& run : runs) {
        if (run.kind == kind && id >= run.first && id <= run.last) {
            return position + (id - run.first);
        }
        // Runs of another kind are counted too, since positions are shared by all letters.
        position += run.last - run.first + 1;
    }
    return -1;
}

// The number of `digits` decimal digits at the start of `text`, -1 when they are not all there.
int ParseDigits(std::string_view text, std::size_t digits) {
    // A longer text is accepted and whatever follows the digits is ignored; a shorter one is
    // rejected before any character is read.
    if (text.size() < digits) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Speaker numbers 00 to 19, 21, 25, 26, 33, 34 are the speaker indices 0 to 24.
int SpeakerIndex(int number) {
    constexpr std::array<int, 5> kLater = {21, 25, 26, 33, 34};
    if (number >= 0 && number <= 19) {
        return number;
    }
    for (std::size_t i = 0; i < kLater.size(); ++i) {
        if (kLater[i] == number) {
            // The later numbers continue after index 19, so 21 gives 20 and 33 gives 23. Numbers
            // in the gaps, such as 20 or 22, give -1.
            return 20 + static_cast<int>(i);
        }
    }
    return -1;
}

// Numbers some voices were recorded under, read as the speaker they belong to.
int CanonicalSpeakerNumber(int number) {
    // 38 to 41 become 6 to 9. This result is still a speaker number, so SpeakerIndex has to be
    // applied afterwards: 47 becomes 21, which is index 20.
    if (number >= 38 && number <= 41) {
        return number - 32;
    }
    if (number == 47 || number == 48) {
        return 21;
    }
    return number;
}

// A short cue name that stands for the same cue id whoever speaks; it has to match the whole
// remaining name.
struct CueTranslation {
    std::string_view name;
    std::string_view cueId;
};

constexpr CueTranslation kCueTranslations[] = {
    {"st_vo_1", "c_02000"},  {"st_vo_2", "c_02001"},  {"st_vo_3", "c_02002"},  {"tensin_vo", "c_02004"},
    {"win_vo_s", "s_02000"}, {"win_vo_y", "y_02000"}, {"win_vo_i", "i_02000"},
};

struct SpeakerCue {
    int speaker;
    int k;
    std::string_view cueId;
};

// "st_vo_4" to "st_vo_6" (k = 0 to 2) differ by speaker.
constexpr SpeakerCue kSpeakerCues[] = {
    {4, 0, "c_04013"},  {4, 1, "s_04005"},  {4, 2, "s_04004"},  {18, 0, "c_04014"}, {18, 1, "c_04015"},
    {18, 2, "c_04010"}, {19, 0, "c_04012"}, {19, 1, "c_04014"}, {19, 2, "c_04015"},
};

// Gives the cue id for the part of the name after the speaker and underscore, or an empty view
// when nothing matches, which FindActionVoiceId rejects by its length. After "act_" the result is
// a view into the caller's text, so it must not outlive that text.
std::string_view ActionCueId(std::string_view rest, int speaker) {
    constexpr std::string_view kAct = "act_";
    if (rest.starts_with(kAct)) {
        return rest.substr(kAct.size());
    }
    for (const CueTranslation& translation : kCueTranslations) {
        if (rest == translation.name) {
            return translation.cueId;
        }
    }
    constexpr std::string_view kSpeakerCue = "st_vo_";
    if (rest.size() == kSpeakerCue.size() + 1 && rest.starts_with(kSpeakerCue)) {
        // Any last character is allowed here: one outside '4' to '6' gives a k that no row has,
        // and the search simply finds nothing.
        const int k = rest.back() - '4';
        for (const SpeakerCue& cue : kSpeakerCues) {
            if (cue.speaker == speaker && cue.k == k) {
                return cue.cueId;
            }
        }
    }
    return {};
}

} // namespace

int FindSystemVoiceId(int id) {
    return FindInRuns(kSystemVoiceRuns, 0, id);
}

// Expects a letter, an underscore and five digits, as in "c_02000". The length test comes first so
// that reading the second character and skipping two are within bounds.
int FindActionVoiceId(std::string_view cueId) {
    constexpr std::size_t kCueIdLength = 7;
    if (cueId.size() < kCueIdLength || cueId[1] != '_') {
        return -1;
    }
    const int id = ParseDigits(cueId.substr(2), 5);
    return id < 0 ? -1 : FindInRuns(kActionVoiceRuns, cueId[0], id);
}

// Empty result for any name that doesn't fit the pattern, has an unknown speaker or names an id
// outside the lists.
std::optional<VoiceCueText> ResolveVoiceCueName(std::string_view name) {
    if (!name.starts_with("pl")) {
        return std::nullopt;
    }
    const int number = ParseDigits(name.substr(2), 2);
    if (number < 0) {
        return std::nullopt;
    }
    // Four characters are certain to exist here, because the prefix and both digits have been
    // matched.
    std::string_view rest = name.substr(4);
    int speaker = SpeakerIndex(CanonicalSpeakerNumber(number));
    // "pl11b" is a speaker of its own with index 25, just past those SpeakerIndex can return. The
    // letter has to be removed before the underscore test below, which would otherwise reject the
    // name.
    if (number == 11 && rest.starts_with('b')) {
        speaker = 25;
        rest.remove_prefix(1);
    }
    if (speaker < 0 || !rest.starts_with('_')) {
        return std::nullopt;
    }
    rest.remove_prefix(1);

    constexpr std::string_view kSys = "sys_";
    if (rest.starts_with(kSys)) {
        const int id = ParseDigits(rest.substr(kSys.size()), 5);
        const int position = id < 0 ? -1 : FindSystemVoiceId(id);
        if (position < 0) {
            return std::nullopt;
        }
        return VoiceCueText{speaker, position};
    }
    const int position = FindActionVoiceId(ActionCueId(rest, speaker));
    if (position < 0) {
        return std::nullopt;
    }
    // Action entries start after the last system entry. With 175 system ids, "pl11b_act_c_00010"
    // gives speaker 25 and entry 175 + 22 = 197.
    return VoiceCueText{speaker, kSystemVoiceCount + position};
}

} // namespace Vyxlib
