#include "tools/sampledata/SampleSound.h"

#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/PlacementWriter.h"
#include "tools/datakit/SoundWriter.h"
#include "tools/datakit/StageFileWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/datakit/TalkFileWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace sampledata {
namespace {

using datakit::Bytes;
using datakit::CueSpec;
using datakit::WaveSpec;

constexpr std::int32_t kConfigFile = 10425;
constexpr std::int32_t kBankBase = 10426;
constexpr std::int32_t kVoiceTableFile = 14407;
constexpr std::array<std::int32_t, 6> kStartBanks = {1, 4, 5, 6, 8, 117};
constexpr std::int32_t kFirstVoiceBank = 84;
// Characters 0 to 10: 10 is the sample missions' fighter, whose bank the mission start speaks from.
constexpr std::int32_t kVoiceCharas = 11;
constexpr std::uint32_t kRate = 48000;
constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kCategoryMusic = 0, kCategoryEffects = 1, kCategoryVoices = 5;

std::vector<float> Tone(double hz, double seconds, double amplitude, double decay) {
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    std::vector<float> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double fade = std::min(1.0, (seconds - t) * 200.0); // no click at the end
        samples[i] =
            static_cast<float>(amplitude * std::exp(-decay * t) * fade * std::sin(2.0 * kPi * hz * t));
    }
    return samples;
}

void Mix(std::vector<float>& into, const std::vector<float>& add, std::size_t at) {
    if (into.size() < at + add.size()) {
        into.resize(at + add.size(), 0.0f);
    }
    for (std::size_t i = 0; i < add.size(); ++i) {
        into[at + i] += add[i];
    }
}

// The title chime: a rising arpeggio that rings out.
std::vector<float> Chime() {
    std::vector<float> chime;
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int n = 0; n < 4; ++n) {
        Mix(chime, Tone(notes[n], 1.2, 0.25, 3.0), static_cast<std::size_t>(n) * kRate / 8);
    }
    return chime;
}

// Eight seconds of melody; each note starts and ends at silence, so the loop's seam is smooth.
std::vector<float> Melody() {
    const double notes[] = {392.0,  440.0, 493.88, 587.33, 523.25, 493.88, 440.0,  392.0,
                            329.63, 392.0, 440.0,  493.88, 440.0,  392.0,  349.23, 392.0};
    std::vector<float> melody;
    const double noteSeconds = 0.5;
    for (std::size_t n = 0; n < std::size(notes); ++n) {
        const auto frames = static_cast<std::uint32_t>(noteSeconds * kRate);
        std::vector<float> note(frames);
        for (std::uint32_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::sin(kPi * t / noteSeconds);
            note[i] = static_cast<float>(0.3 * envelope * std::sin(2.0 * kPi * notes[n] * t));
        }
        Mix(melody, note, n * frames);
    }
    return melody;
}

// Two seconds of a steady tone, a whole number of cycles so the loop's seam is smooth: each stage music
// cue has its own pitch, which a test can pick out under the voices.
std::vector<float> StageLoop(double hz) {
    const auto frames = static_cast<std::uint32_t>(2 * kRate);
    std::vector<float> loop(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        loop[i] = static_cast<float>(0.2 * std::sin(2.0 * kPi * hz * static_cast<double>(i) / kRate));
    }
    return loop;
}

float Duration(const std::vector<float>& samples, std::uint32_t channels = 1) {
    return static_cast<float>(samples.size() / channels) * 1000.0f / kRate;
}

// espeak-ng's 16-bit mono WAV at 22,050 Hz, stretched to 48 kHz; empty when espeak-ng is missing.
std::vector<float> Speak(const std::string& text) {
    char path[] = "/tmp/valkor_voice_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return {};
    }
    close(fd);
    const std::string command = "espeak-ng -w '" + std::string(path) + "' '" + text + "' >/dev/null 2>&1";
    std::vector<float> out;
    if (std::system(command.c_str()) == 0) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                              std::istreambuf_iterator<char>());
        std::uint32_t rate = 22050;
        if (bytes.size() > 44 && std::memcmp(bytes.data(), "RIFF", 4) == 0) {
            std::memcpy(&rate, bytes.data() + 24, 4);
            const std::size_t count = (bytes.size() - 44) / 2;
            std::vector<float> native(count);
            for (std::size_t i = 0; i < count; ++i) {
                std::int16_t value;
                std::memcpy(&value, bytes.data() + 44 + i * 2, 2);
                native[i] = static_cast<float>(value) / 32768.0f;
            }
            const std::size_t frames = count * kRate / std::max<std::uint32_t>(rate, 1);
            out.resize(frames);
            for (std::size_t i = 0; i < frames && count > 1; ++i) {
                const double at = static_cast<double>(i) * rate / kRate;
                const std::size_t j = std::min(static_cast<std::size_t>(at), count - 2);
                const auto t = static_cast<float>(at - static_cast<double>(j));
                out[i] = native[j] + t * (native[j + 1] - native[j]);
            }
        }
    }
    std::remove(path);
    return out;
}

// The system voices the sample has: the title call, the title menu's new game and continue, the school
// select's open, the mission start, decide and cancel, and the idle call.
constexpr std::int32_t kSystemVoices[] = {0, 1, 2, 3, 7, 94, 95, 97};

const char* VoiceLine(std::int32_t voice) {
    switch (voice) {
    case 0:
        return "Hello, I am fighter ";
    case 1:
        return "A new story begins, fighter ";
    case 2:
        return "Welcome back, fighter ";
    case 3:
        return "Choose your school, fighter ";
    case 7:
        return "Let us begin, fighter ";
    case 94:
        return "A fine choice, fighter ";
    case 95:
        return "Another time then, fighter ";
    default:
        return "Still waiting, fighter ";
    }
}

// Character 0's cut-in cues after its transformation pair: the stage start's sound and three voices, the
// victory's sound and voices. A voice's caption sits at its action voice's place in speaker 0's table
// (the 175 system voices, then the action list: "c_02000".."c_02002", "s_02000", "y_02000", "i_02000",
// and "c_02004" for "pl00_tensin_vo").
struct CutinVoice {
    const char* name;
    std::int32_t caption; // -1: a sound without a caption
    const char* line;
};
constexpr CutinVoice kCutinVoices[] = {
    {"pl00_st_se", -1, nullptr},
    {"pl00_st_vo_1", 291, "Here I come!"},
    {"pl00_st_vo_2", 292, "Stand aside, this one is mine."},
    {"pl00_st_vo_3", 293, "Let us begin."},
    {"pl00_win_se", -1, nullptr},
    {"pl00_win_vo_s", 294, "That settles it."},
    {"pl00_win_vo_y", 295, "Too easy!"},
    {"pl00_win_vo_i", 296, "Is that all you had?"},
};
constexpr std::int32_t kTensinVoiceCaption = 301;

} // namespace

void AddSampleVoiceCaptions(datakit::SystemTextFileWriter& common) {
    for (std::int32_t chara = 0; chara < kVoiceCharas; ++chara) {
        for (const std::int32_t voice : kSystemVoices) {
            // A system voice's caption sits at its place in the system list; 94 and 95 have none.
            if (voice <= 7 || voice == 97) {
                common.Table(chara).Set(voice, VoiceLine(voice) + std::to_string(chara));
            }
        }
    }
    for (const CutinVoice& voice : kCutinVoices) {
        if (voice.caption >= 0) {
            common.Table(0).Set(voice.caption, voice.line);
        }
    }
    common.Table(0).Set(kTensinVoiceCaption, kSampleTensinVoiceLine);
}

namespace {

std::vector<float> Voice(std::int32_t chara, std::int32_t voice) {
    const std::string text = VoiceLine(voice) + std::to_string(chara);
    std::vector<float> spoken = Speak(text);
    if (spoken.empty()) {
        // Without espeak-ng: a short two-tone call stands in.
        spoken = Tone(300.0 + 20.0 * chara, 0.3, 0.3, 2.0);
        Mix(spoken, Tone(400.0 + 20.0 * chara, 0.3, 0.3, 2.0), kRate * 3 / 10);
    }
    return spoken;
}

std::string VoiceCueName(std::int32_t chara, std::int32_t voice) {
    char name[32];
    // Voice 97 is system voice 05000, the others their own number (their places in the subtitle lists).
    std::snprintf(name, sizeof(name), "pl%02d_sys_%05d", chara, voice == 97 ? 5000 : voice);
    return name;
}

struct Bank {
    Bytes sheet;
    std::string waveBank; // file below GameData/sound/, empty for none
    Bytes waveBankBytes;
};

// The stage music of the sample stage: stage 0's, character 0's theme and its three music sets, the
// special mode's, and the boss loop with its final layer.
struct StageLoopCue {
    std::int32_t id;
    double hz;
};
constexpr StageLoopCue kStageLoops[] = {
    {0x6003D, 3000.0}, {0x5002C, 2500.0}, {0x5001A, 4000.0}, {0x70000, 3500.0},
    {0x6004D, 2750.0}, {0x50018, 2250.0}, {0x5003E, 1750.0}, {0x5003F, 1500.0},
};

// Sheet 4's themes of the final battle (the ids the battle's theme table gives).
struct FinalBattleTheme {
    std::int32_t id;
    const char* name;
    double hz;
};
constexpr FinalBattleTheme kFinalBattleThemes[] = {
    {0x4003B, "bgm_final_battle", 330.0}, {0x40041, "bgm_theme_pl01", 350.0}, {0x40042, "bgm_theme_pl02", 370.0},
    {0x40043, "bgm_theme_pl03", 390.0},   {0x4004A, "bgm_theme_pl10", 410.0},
};

void AddStageLoops(std::int32_t bank, std::vector<CueSpec>& cues, std::vector<WaveSpec>& streamed) {
    for (const StageLoopCue& loop : kStageLoops) {
        if ((loop.id >> 16) != bank) {
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof(name), "bgm_stage_%05x", static_cast<unsigned>(loop.id));
        cues.push_back({name, static_cast<std::uint32_t>(loop.id & 0xFFFF), -1, 0, kCategoryMusic, true,
                        static_cast<std::uint32_t>(streamed.size())});
        streamed.push_back(datakit::VorbisWave(StageLoop(loop.hz), 1, kRate, 0.4f));
    }
}

// Character 0's talk: two lines at battle start, one at a phase, one at victory.
struct SampleTalkLine {
    const char* line;
    const char* text;
    const char* cue;
    std::int32_t type;
};
constexpr SampleTalkLine kTalkLines[] = {
    {"tk00_00000001", "The dojo is quiet tonight.", "tk_pl00_00001", 0},
    {"tk00_00000002", "Too quiet.\nStay close to me.", "tk_pl00_00002", 0},
    {"tk00_00000003", "They are getting stronger!", "tk_pl00_00003", 1},
    {"tk00_00000004", "We did it.\nThe dojo is safe.", "tk_pl00_00004", 2},
};

void AddTalkVoices(std::vector<CueSpec>& cues, std::vector<WaveSpec>& waves) {
    for (const SampleTalkLine& line : kTalkLines) {
        std::string spoken = line.text;
        for (char& c : spoken) {
            c = c == '\n' ? ' ' : c;
        }
        std::vector<float> samples = Speak(spoken);
        if (samples.empty()) {
            samples = Tone(360.0, 0.8, 0.3, 2.0);
        }
        cues.push_back({line.cue, static_cast<std::uint32_t>(cues.size()),
                        static_cast<std::int32_t>(Duration(samples)), 0, kCategoryVoices, false,
                        static_cast<std::uint32_t>(waves.size())});
        waves.push_back(datakit::Pcm16Wave(samples, 1, kRate));
    }
}

// The action-sound banks of the sample's characters: character 0 (bank 9), enemy kinds 71 and 83 and
// the boss 95 (banks 47, 60 and 83); null for any other bank.
const char* ActionSoundPrefix(std::int32_t bank) {
    switch (bank) {
    case 9:
        return "pl00";
    case 47:
        return "zk01";
    case 60:
        return "zk14";
    case 83:
        return "zk25";
    default:
        return nullptr;
    }
}

Bank MakeBank(std::int32_t bank) {
    Bank out;
    std::vector<CueSpec> cues;
    std::vector<WaveSpec> waves;
    if (bank == 1) {
        // UI sounds 0x10000..0x10023: short blips of rising pitch; 0x10001 is the title chime.
        for (std::uint32_t id = 0; id <= 0x23; ++id) {
            char name[32];
            std::snprintf(name, sizeof(name), "se_sys_%02u", id);
            const std::vector<float> samples = id == 1 ? Chime() : Tone(600.0 + 25.0 * id, 0.12, 0.35, 12.0);
            cues.push_back({name, id, static_cast<std::int32_t>(Duration(samples)), 10, kCategoryEffects,
                            false, static_cast<std::uint32_t>(waves.size())});
            waves.push_back(datakit::Pcm16Wave(samples, 1, kRate));
        }
    } else if (bank == 5) {
        // Cue 21: the looped melody, streamed from the bank's Vorbis wave; then the stage loops.
        cues.push_back({"bgm_vorne_021", 21, -1, 0, kCategoryMusic, true, 0});
        std::vector<WaveSpec> streamed = {datakit::VorbisWave(Melody(), 1, kRate, 0.4f)};
        AddStageLoops(bank, cues, streamed);
        // The transformation's loop under its cut-in (0x50040).
        cues.push_back({"se_tensin_loop", 0x40, -1, 0, kCategoryEffects, false, 0});
        waves.push_back(datakit::Pcm16Wave(Tone(1100.0, 1.0, 0.1, 0.0), 1, kRate));
        out.waveBank = "bgm_vorne.awb";
        out.waveBankBytes = datakit::WaveBankBytes(streamed);
    } else if (bank == 6 || bank == 7) {
        // A quiet pad at cue 0, then the stage loops streamed from the bank's wave bank.
        char name[32];
        std::snprintf(name, sizeof(name), "bank%03d_000", bank);
        cues.push_back({name, 0, -1, 0, kCategoryMusic, false, 0});
        waves.push_back(datakit::Pcm16Wave(Tone(220.0 + bank, 1.0, 0.1, 0.0), 1, kRate));
        if (bank == 4) {
            // The final battle's music: its own for character 0 and the themes of the sample's fighters.
            for (const FinalBattleTheme& theme : kFinalBattleThemes) {
                cues.push_back({theme.name, static_cast<std::uint32_t>(theme.id & 0xFFFF), -1, 0, kCategoryMusic,
                                false, static_cast<std::uint32_t>(waves.size())});
                waves.push_back(datakit::Pcm16Wave(Tone(theme.hz, 1.0, 0.1, 0.0), 1, kRate));
            }
        }
        std::vector<WaveSpec> streamed;
        AddStageLoops(bank, cues, streamed);
        out.waveBank = bank == 6 ? "bgm_ev.awb" : "bgm_sv.awb";
        out.waveBankBytes = datakit::WaveBankBytes(streamed);
    } else if (bank == 0) {
        // The common hit and guard sounds.
        const char* names[] = {"se_com_hit_00", "se_com_hit_01", "se_com_guard_00"};
        for (std::uint32_t id = 0; id < 3; ++id) {
            const std::vector<float> samples = Tone(id < 2 ? 180.0 + 60.0 * id : 900.0, 0.15, 0.4, 20.0);
            cues.push_back({names[id], id, static_cast<std::int32_t>(Duration(samples)), 20, kCategoryEffects,
                            false, static_cast<std::uint32_t>(waves.size())});
            waves.push_back(datakit::Pcm16Wave(samples, 1, kRate));
        }
    } else if (bank == 2) {
        // The story's gate at cue 0; the ambience loops at cues 103 to 105 (sound numbers 1 to 3).
        cues.push_back({"se_gate", 0, 250, 0, kCategoryEffects, false, 0});
        waves.push_back(datakit::Pcm16Wave(Tone(660.0, 0.25, 0.3, 8.0), 1, kRate));
        for (std::uint32_t id = 103; id <= 105; ++id) {
            char name[32];
            std::snprintf(name, sizeof(name), "amb_%03u", id);
            cues.push_back(
                {name, id, -1, 0, kCategoryEffects, false, static_cast<std::uint32_t>(waves.size())});
            waves.push_back(datakit::Pcm16Wave(Tone(90.0 + 15.0 * (id - 103), 1.0, 0.05, 0.0), 1, kRate));
        }
    } else if (const char* prefix = ActionSoundPrefix(bank)) {
        // A character's action sounds: seNo 0 to 26 ("pl00_act_c_00000" on), each bank in a range of
        // its own so a capture tells them apart.
        const double base = bank == 9 ? 500.0 : 1200.0 + 4.0 * bank;
        for (std::uint32_t id = 0; id <= 26; ++id) {
            char name[32];
            std::snprintf(name, sizeof(name), "%s_act_c_%05u", prefix, id);
            const std::vector<float> samples = Tone(base + 20.0 * id, 0.12, 0.3, 15.0);
            cues.push_back({name, id, static_cast<std::int32_t>(Duration(samples)), 10, kCategoryEffects,
                            false, static_cast<std::uint32_t>(waves.size())});
            waves.push_back(datakit::Pcm16Wave(samples, 1, kRate));
        }
    } else if (bank == 117) {
        // The narration pad at cue 0, then the talk lines.
        cues.push_back({"bank117_000", 0, -1, 0, kCategoryVoices, false, 0});
        waves.push_back(datakit::Pcm16Wave(Tone(337.0, 1.0, 0.1, 0.0), 1, kRate));
        AddTalkVoices(cues, waves);
    } else if (bank >= kFirstVoiceBank && bank < kFirstVoiceBank + kVoiceCharas) {
        const std::int32_t chara = bank - kFirstVoiceBank;
        std::vector<WaveSpec> streamed;
        for (const std::int32_t voice : kSystemVoices) {
            std::vector<float> spoken = Voice(chara, voice);
            cues.push_back({VoiceCueName(chara, voice), static_cast<std::uint32_t>(streamed.size()),
                            static_cast<std::int32_t>(Duration(spoken)), 0, kCategoryVoices, true,
                            static_cast<std::uint32_t>(streamed.size())});
            streamed.push_back(datakit::VorbisWave(spoken, 1, kRate, 0.3f));
        }
        if (chara == 0) {
            // The transformation cut-in's sound and voice, after the system voices.
            const char* tensin[] = {"pl00_tensin_se", "pl00_tensin_vo"};
            for (std::uint32_t n = 0; n < 2; ++n) {
                const std::vector<float> samples = Tone(1250.0 + 80.0 * n, 1.0, 0.3, 2.0);
                cues.push_back({tensin[n], static_cast<std::uint32_t>(streamed.size()) + n,
                                static_cast<std::int32_t>(Duration(samples)), 0, kCategoryVoices, false,
                                static_cast<std::uint32_t>(waves.size())});
                waves.push_back(datakit::Pcm16Wave(samples, 1, kRate));
            }
            // The other cut-in cues: the sounds as tones, the voices spoken.
            std::uint32_t id = static_cast<std::uint32_t>(streamed.size()) + 2;
            for (const CutinVoice& voice : kCutinVoices) {
                std::vector<float> samples = voice.line != nullptr ? Speak(voice.line) : std::vector<float>{};
                if (samples.empty()) {
                    samples = Tone(voice.line != nullptr ? 700.0 + 10.0 * id : 1500.0, 0.6, 0.3, 3.0);
                }
                cues.push_back({voice.name, id++, static_cast<std::int32_t>(Duration(samples)), 0,
                                voice.line != nullptr ? kCategoryVoices : kCategoryEffects, false,
                                static_cast<std::uint32_t>(waves.size())});
                waves.push_back(datakit::Pcm16Wave(samples, 1, kRate));
            }
        }
        char name[40];
        std::snprintf(name, sizeof(name), "pl%02d_vstr_system.awb", chara);
        out.waveBank = name;
        out.waveBankBytes = datakit::WaveBankBytes(streamed);
    } else {
        // Banks 4 and 8: one quiet looped pad each until their scenes bring music.
        char name[32];
        std::snprintf(name, sizeof(name), "bank%03d_000", bank);
        cues.push_back({name, 0, -1, 0, kCategoryMusic, false, 0});
        waves.push_back(datakit::Pcm16Wave(Tone(220.0 + bank, 1.0, 0.1, 0.0), 1, kRate));
        if (bank == 4) {
            // The final battle's music: its own for character 0 and the themes of the sample's fighters.
            for (const FinalBattleTheme& theme : kFinalBattleThemes) {
                cues.push_back({theme.name, static_cast<std::uint32_t>(theme.id & 0xFFFF), -1, 0, kCategoryMusic,
                                false, static_cast<std::uint32_t>(waves.size())});
                waves.push_back(datakit::Pcm16Wave(Tone(theme.hz, 1.0, 0.1, 0.0), 1, kRate));
            }
        }
    }
    out.sheet = datakit::CueSheetBytes(cues, waves);
    return out;
}

Bytes VoiceTables() {
    std::vector<datakit::VoiceTableSpec> tables(kVoiceCharas);
    for (std::int32_t chara = 0; chara < kVoiceCharas; ++chara) {
        tables[static_cast<std::size_t>(chara)].resize(98);
        for (const std::int32_t voice : kSystemVoices) {
            tables[static_cast<std::size_t>(chara)][static_cast<std::size_t>(voice)] = {
                VoiceCueName(chara, voice)};
        }
    }
    return datakit::VoiceTableBlock(tables);
}

bool IsStartBank(std::int32_t bank) {
    for (const std::int32_t b : kStartBanks) {
        if (b == bank) {
            return true;
        }
    }
    return false;
}

std::string FileName(std::int32_t id) {
    char name[48];
    std::snprintf(name, sizeof(name), "system/resident/%05d.bin", id);
    return name;
}

constexpr std::int32_t kTalkSetFile = 14084;
constexpr std::int32_t kModeTalkFiles[] = {15712, 15713};
constexpr std::int32_t kSpeakerPicture = 14216;

datakit::TalkSetSpec CharaTalkSet() {
    datakit::TalkSetSpec set;
    for (const SampleTalkLine& line : kTalkLines) {
        set[0][static_cast<std::size_t>(line.type)].push_back({line.line, 0});
    }
    return set;
}

bool IsTalkFile(std::int32_t id) {
    return id == kTalkSetFile || id == kModeTalkFiles[0] || id == kModeTalkFiles[1];
}

Bytes TalkBlock(std::int32_t id) {
    const Bytes set = datakit::TalkSetBytes(CharaTalkSet());
    if (id == kTalkSetFile) {
        // Key 0: character 0's set in sub-section 3.
        return datakit::RawBlock(
            datakit::TalkFileBytes({std::nullopt, std::nullopt, datakit::TalkKeyBytes({0}), set}));
    }
    return datakit::RawBlock(datakit::TalkFileBytes({std::nullopt, std::nullopt, set}));
}

} // namespace

void AddSampleSoundPoints(datakit::StageFileWriter& writer) {
    // Ambience 1 follows a two-point chain along the stage's near side; ambience 3 plays plainly.
    for (const float x : {-10.0f, 10.0f}) {
        datakit::EventPlacement point = datakit::SquareEvent(16, 0, x, -12.0f, 2.0f);
        point.values = {1, 1, 1};
        writer.AddEvent(point);
    }
    datakit::EventPlacement plain = datakit::SquareEvent(16, 0, 0.0f, 0.0f, 2.0f);
    plain.values = {3, 0, 0};
    writer.AddEvent(plain);
}

void AppendSampleTalkSubtitles(std::vector<Bytes>& sections) {
    std::vector<datakit::TalkSubtitleSpec> subtitles;
    for (const SampleTalkLine& line : kTalkLines) {
        subtitles.push_back({line.line, line.text, line.cue});
    }
    const Bytes table = datakit::TalkSubtitleTableBytes(subtitles);
    sections.resize(std::max<std::size_t>(sections.size(), 6));
    for (std::size_t k = 0; k < 3; ++k) {
        sections.push_back(table);
    }
}

bool IsSampleSoundFile(std::int32_t id) {
    return id == kConfigFile || id == kVoiceTableFile || IsStartBank(id - kBankBase) || IsTalkFile(id);
}

Bytes SampleSoundBlock(std::int32_t id) {
    if (id == kConfigFile) {
        return datakit::RawBlock(datakit::SoundConfigBytes(datakit::GameSoundConfig()));
    }
    if (id == kVoiceTableFile) {
        return datakit::RawBlock(VoiceTables());
    }
    if (IsTalkFile(id)) {
        return TalkBlock(id);
    }
    return datakit::RawBlock(MakeBank(id - kBankBase).sheet);
}

bool WriteSampleSound(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names) {
    std::vector<std::int32_t> banks(kStartBanks.begin(), kStartBanks.end());
    // Then the banks the sample stage's characters ask for that hold no cues of their own yet (a quiet
    // pad each): character 10's (19), kinds 72, 78, 82, 85 and 89's (48, 54, 58, 62, 66) and bank 81.
    for (const std::int32_t stageBank : {0, 2, 7, 9, 47, 60, 83, 19, 48, 54, 58, 62, 66, 81}) {
        banks.push_back(stageBank);
    }
    for (std::int32_t chara = 0; chara < kVoiceCharas; ++chara) {
        banks.push_back(kFirstVoiceBank + chara);
    }
    for (const std::int32_t bank : banks) {
        const Bank made = MakeBank(bank);
        if (!IsStartBank(bank)) {
            const std::int32_t id = kBankBase + bank;
            names.Add(id, {FileName(id), 0, 255, 0});
            if (!datakit::WriteFileBytes(gameData / FileName(id), datakit::RawBlock(made.sheet))) {
                std::fprintf(stderr, "sampledata: cannot write bank %d\n", bank);
                return false;
            }
        }
        if (!made.waveBank.empty() &&
            !datakit::WriteFileBytes(gameData / "sound" / made.waveBank, made.waveBankBytes)) {
            std::fprintf(stderr, "sampledata: cannot write %s\n", made.waveBank.c_str());
            return false;
        }
    }
    // The talk pictures of speakers 0 and 10, the sample's leaders (the talk window does not draw them yet).
    for (const std::int32_t speaker : {0, 10}) {
        const std::int32_t id = kSpeakerPicture + speaker;
        char tag[8];
        std::snprintf(tag, sizeof tag, "pl%02d", speaker);
        names.Add(id, {FileName(id), 0, 255, 0});
        if (!datakit::WriteFileBytes(gameData / FileName(id), datakit::RawBlock(datakit::ToBytes(tag)))) {
            return false;
        }
    }
    return true;
}

bool WriteSampleCueBank(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names,
                        std::int32_t bank, const std::vector<SampleBankCue>& cues) {
    std::vector<CueSpec> specs;
    std::vector<WaveSpec> waves;
    for (const SampleBankCue& cue : cues) {
        std::vector<float> samples;
        std::uint32_t category = kCategoryEffects;
        bool loop = false;
        if (cue.kind == SampleBankCue::kSpoken) {
            samples = Speak(cue.spoken);
            if (samples.empty()) {
                samples = Tone(320.0, 0.6, 0.3, 2.0);
            }
            category = kCategoryVoices;
        } else if (cue.kind == SampleBankCue::kMelody) {
            samples = Melody();
            category = kCategoryMusic;
            loop = true;
        } else {
            samples = Tone(660.0, 0.25, 0.3, 8.0);
        }
        const auto id = static_cast<std::uint32_t>(specs.size());
        specs.push_back({cue.name, id, loop ? -1 : static_cast<std::int32_t>(Duration(samples)), 0, category,
                         false, static_cast<std::uint32_t>(waves.size())});
        waves.push_back(datakit::Pcm16Wave(samples, 1, kRate));
    }
    const std::int32_t id = kBankBase + bank;
    names.Add(id, {FileName(id), 0, 255, 0});
    if (!datakit::WriteFileBytes(gameData / FileName(id),
                                 datakit::RawBlock(datakit::CueSheetBytes(specs, waves)))) {
        std::fprintf(stderr, "sampledata: cannot write bank %d\n", bank);
        return false;
    }
    return true;
}

} // namespace sampledata
