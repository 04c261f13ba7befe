#pragma once
// The sound kit's file formats: configuration (VACF), cue sheet (VACB) and wave bank (VAWB). All
// numbers are little-endian; platform/kit/README.md gives the layouts. The readers check every count,
// offset and size against the bytes they are given before anything else reads them.

#include <cstdint>
#include <cstring>

namespace platform::kit {

inline constexpr std::uint32_t kAcfMagic = 0x46434156; // "VACF"
inline constexpr std::uint32_t kAcbMagic = 0x42434156; // "VACB"
inline constexpr std::uint32_t kAwbMagic = 0x42574156; // "VAWB"
inline constexpr std::uint32_t kSoundFormatVersion = 1;

inline constexpr std::uint32_t kAcfMaxCategories = 64;
inline constexpr std::uint32_t kAcfMaxAisacs = 64;
inline constexpr std::uint32_t kAcfMaxDsp = 8;
inline constexpr std::uint32_t kAisacMaxPoints = 8;
inline constexpr std::uint32_t kSheetMaxCues = 4096;
inline constexpr std::uint32_t kSheetMaxWaves = 4096;
inline constexpr std::uint32_t kMaxCueId = 0x7FFF;
inline constexpr std::uint32_t kNameBytes = 32;
inline constexpr std::uint32_t kCueNameBytes = 64;
// Ten minutes of 48 kHz frames: bounds the work a sheet can ask for.
inline constexpr std::uint32_t kMaxWaveFrames = 48000u * 600u;
// A Vorbis packet of at least two bytes (with its lacing) gives at most 4096 frames, so a wave that
// claims more frames per byte than this cannot hold them: without the bound a sheet of a few bytes
// could have the reader allocate and fill minutes of silence.
inline constexpr std::uint64_t kMaxVorbisFramesPerByte = 2048;

enum class AisacTarget : std::uint32_t { kVolume = 0, kBus1Send = 1, kBus2Send = 2, kBus3Send = 3 };
enum class WaveFormat : std::uint32_t { kPcm16 = 1, kVorbis = 2 };
enum class WaveSource : std::uint32_t { kInline = 0, kBank = 1 };

struct AcfHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t categoryCount;
    std::uint32_t aisacCount;
    std::uint32_t dspCount;
    std::uint32_t reserved;
};
struct AcfCategory {
    std::uint32_t number;
    float volume; // default volume
};
struct AcfAisac {
    std::uint32_t number; // global AISAC number
    std::uint32_t controlId;
    std::uint32_t target; // AisacTarget
    std::uint32_t pointCount;
    float points[kAisacMaxPoints][2]; // (control value, level), control values rising
    char name[kNameBytes];
};
struct AcfDsp {
    char name[kNameBytes];
    std::uint32_t workSize;
};
static_assert(sizeof(AcfHeader) == 24 && sizeof(AcfCategory) == 8 && sizeof(AcfAisac) == 112 &&
              sizeof(AcfDsp) == 36);

struct AcbHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t cueCount;
    std::uint32_t waveCount; // inline waves
};
struct AcbCue {
    char name[kCueNameBytes];
    std::uint32_t id;      // 0..0x7FFF
    std::int32_t lengthMs; // negative: the cue loops
    std::int32_t priority;
    std::uint32_t category; // category number of the configuration
    std::uint32_t source;   // WaveSource
    std::uint32_t wave;     // index into the inline waves or the wave bank
    std::uint32_t reserved[2];
};
// One wave, inline in a sheet or in a bank; `offset` counts from the start of its file.
struct WaveRecord {
    std::uint32_t format; // WaveFormat
    std::uint32_t channels;
    std::uint32_t rate;
    std::uint32_t frames;
    std::uint32_t offset;
    std::uint32_t size;
};
struct AwbHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint32_t waveCount;
    std::uint32_t reserved;
};
static_assert(sizeof(AcbHeader) == 16 && sizeof(AcbCue) == 96 && sizeof(WaveRecord) == 24 &&
              sizeof(AwbHeader) == 16);

// A checked view of a configuration; the records are read with the accessors (copies, no alignment
// needed).
struct AcfView {
    const std::uint8_t* bytes = nullptr;
    std::uint64_t size = 0;
    AcfHeader header{};
    AcfCategory Category(std::uint32_t i) const;
    AcfAisac Aisac(std::uint32_t i) const;
    AcfDsp Dsp(std::uint32_t i) const;
};
struct AcbView {
    const std::uint8_t* bytes = nullptr;
    std::uint64_t size = 0;
    AcbHeader header{};
    AcbCue Cue(std::uint32_t i) const;
    WaveRecord Wave(std::uint32_t i) const;
};

// False (one debug-log line naming what is wrong) unless every record lies inside `size` and holds
// values the kit can use.
bool ParseAcf(const void* bytes, std::uint64_t size, AcfView* out);
bool ParseAcb(const void* bytes, std::uint64_t size, AcbView* out);
// A wave bank's header and record table (`size` bytes of its start); `fileSize` bounds the waves.
bool ParseAwbTable(const void* bytes, std::uint64_t size, std::uint64_t fileSize, AwbHeader* header);
bool ReadAwbWave(const void* bytes, std::uint64_t size, std::uint32_t index, WaveRecord* out);
// A wave's fields fit the kit and its data lies inside a file of `fileSize` bytes.
bool IsWaveRecordValid(const WaveRecord& wave, std::uint64_t fileSize, const char* what);
// Frames a wave has once resampled to 48 kHz.
std::uint64_t ResampledFrames(const WaveRecord& wave);

} // namespace platform::kit
