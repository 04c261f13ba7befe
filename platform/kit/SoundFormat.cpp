/*
 * Checks raw configuration, cue sheet and wave bank bytes, then hands out copies of their records.
 * A parse reads the header first, proves that the record tables fit, then looks at the fields of
 * the records; it fills its output just before returning true, so a refused input leaves the
 * caller's view untouched. The view points into the caller's bytes and owns nothing, so those
 * bytes must outlive it. Its accessors work out offsets from the header's counts and check no
 * index, so they rely on a parse having passed.
 */
#include "platform/kit/SoundFormat.h"

#include "platform/os/DebugLog.h"

namespace platform::kit {
namespace {

using os::DebugPrint;

// Copies with memcpy because a record may start at any byte offset. The caller must already know
// that sizeof(T) bytes lie there.
template <typename T> T ReadAt(const std::uint8_t* bytes, std::uint64_t offset) {
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// A name without a zero inside its field would let later string calls run on into the next fields.
bool Terminated(const char* text, std::uint32_t bytes) {
    return std::memchr(text, 0, bytes) != nullptr;
}

// Records of `count` × `record` bytes from `offset`, inside `size`; divides so nothing wraps.
bool Fits(std::uint64_t offset, std::uint64_t count, std::uint64_t record, std::uint64_t size) {
    // The first test keeps size - offset from wrapping below zero. With size 100, offset 16 and
    // records of 24 bytes, 84 / 24 = 3 records fit.
    return offset <= size && count <= (size - offset) / record;
}

} // namespace

// `i` must be below header.categoryCount; it is widened first so that the product is computed in
// 64 bits.
AcfCategory AcfView::Category(std::uint32_t i) const {
    return ReadAt<AcfCategory>(bytes, sizeof(AcfHeader) + std::uint64_t{i} * sizeof(AcfCategory));
}
// The AISAC table starts right behind the last category. With 2 categories, record 1 is at 24 + 2
// * 8 + 112 = 152.
AcfAisac AcfView::Aisac(std::uint32_t i) const {
    return ReadAt<AcfAisac>(bytes, sizeof(AcfHeader) +
                                       std::uint64_t{header.categoryCount} * sizeof(AcfCategory) +
                                       std::uint64_t{i} * sizeof(AcfAisac));
}
// DSP records come last, so their place depends on both counts before them.
AcfDsp AcfView::Dsp(std::uint32_t i) const {
    return ReadAt<AcfDsp>(
        bytes, sizeof(AcfHeader) + std::uint64_t{header.categoryCount} * sizeof(AcfCategory) +
                   std::uint64_t{header.aisacCount} * sizeof(AcfAisac) + std::uint64_t{i} * sizeof(AcfDsp));
}
AcbCue AcbView::Cue(std::uint32_t i) const {
    return ReadAt<AcbCue>(bytes, sizeof(AcbHeader) + std::uint64_t{i} * sizeof(AcbCue));
}
// Inline wave records follow the cue table: with 3 cues, wave 0 is at 16 + 3 * 96 = 304.
WaveRecord AcbView::Wave(std::uint32_t i) const {
    return ReadAt<WaveRecord>(bytes, sizeof(AcbHeader) + std::uint64_t{header.cueCount} * sizeof(AcbCue) +
                                         std::uint64_t{i} * sizeof(WaveRecord));
}

bool ParseAcf(const void* data, std::uint64_t size, AcfView* out) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < sizeof(AcfHeader)) {
        DebugPrint("ParseAcf: %llu bytes hold no header\n", static_cast<unsigned long long>(size));
        return false;
    }
    AcfView view{bytes, size, ReadAt<AcfHeader>(bytes, 0)};
    const AcfHeader& h = view.header;
    if (h.magic != kAcfMagic || h.version != kSoundFormatVersion) {
        DebugPrint("ParseAcf: magic 0x%08x version %u is not a configuration\n", h.magic, h.version);
        return false;
    }
    // These limits come before the size sum and the loops: they bound the work, and at the limits
    // the tables need just 24 + 512 + 7168 + 288 = 7992 bytes.
    if (h.categoryCount > kAcfMaxCategories || h.aisacCount > kAcfMaxAisacs || h.dspCount > kAcfMaxDsp) {
        DebugPrint("ParseAcf: %u categories, %u AISACs, %u DSP settings pass the limits\n", h.categoryCount,
                   h.aisacCount, h.dspCount);
        return false;
    }
    const std::uint64_t need = sizeof(AcfHeader) + std::uint64_t{h.categoryCount} * sizeof(AcfCategory) +
                               std::uint64_t{h.aisacCount} * sizeof(AcfAisac) +
                               std::uint64_t{h.dspCount} * sizeof(AcfDsp);
    if (need > size) {
        DebugPrint("ParseAcf: records need %llu bytes of %llu\n", static_cast<unsigned long long>(need),
                   static_cast<unsigned long long>(size));
        return false;
    }
    // A point count of 1 to 8 keeps a walk over the points inside the fixed array and gives a
    // curve at least one level. Category records are not looked at here.
    for (std::uint32_t i = 0; i < h.aisacCount; ++i) {
        const AcfAisac aisac = view.Aisac(i);
        if (!Terminated(aisac.name, kNameBytes) || aisac.pointCount == 0 ||
            aisac.pointCount > kAisacMaxPoints ||
            aisac.target > static_cast<std::uint32_t>(AisacTarget::kBus3Send) || aisac.number > 0xFFFE) {
            DebugPrint("ParseAcf: AISAC record %u is damaged\n", i);
            return false;
        }
    }
    for (std::uint32_t i = 0; i < h.dspCount; ++i) {
        // Refuses a setting that asks for more than 16 MiB of work memory; exactly 1 << 24 still
        // passes.
        if (const AcfDsp dsp = view.Dsp(i); !Terminated(dsp.name, kNameBytes) || dsp.workSize > (1u << 24)) {
            DebugPrint("ParseAcf: DSP record %u is damaged\n", i);
            return false;
        }
    }
    *out = view;
    return true;
}

// Serves inline and bank waves alike; `what` only names the caller in the log. Code that decodes a
// wave relies on these bounds, for example the fixed buffers for six channels in
// SoundStream::Fill.
bool IsWaveRecordValid(const WaveRecord& wave, std::uint64_t fileSize, const char* what) {
    const bool format = wave.format == static_cast<std::uint32_t>(WaveFormat::kPcm16) ||
                        wave.format == static_cast<std::uint32_t>(WaveFormat::kVorbis);
    // The offset is tested before the size, so fileSize - wave.offset cannot wrap. Zero frames are
    // accepted.
    if (!format || wave.channels == 0 || wave.channels > 6 || wave.rate < 8000 || wave.rate > 48000 ||
        wave.frames > kMaxWaveFrames || wave.offset > fileSize || wave.size > fileSize - wave.offset) {
        DebugPrint(
            "%s: wave (format %u, %u channels, %u Hz, %u frames at 0x%x + %u) does not fit %llu bytes\n",
            what, wave.format, wave.channels, wave.rate, wave.frames, wave.offset, wave.size,
            static_cast<unsigned long long>(fileSize));
        return false;
    }
    // A 16-bit sample takes two bytes: 1000 stereo frames need 4000. DecodeWave reads that many
    // without looking at the size again.
    if (wave.format == static_cast<std::uint32_t>(WaveFormat::kPcm16) &&
        std::uint64_t{wave.frames} * wave.channels * 2 > wave.size) {
        DebugPrint("%s: PCM wave of %u frames needs more than its %u bytes\n", what, wave.frames, wave.size);
        return false;
    }
    // A Vorbis wave of 100 bytes may claim at most 204800 frames.
    if (wave.format == static_cast<std::uint32_t>(WaveFormat::kVorbis) &&
        wave.frames > std::uint64_t{wave.size} * kMaxVorbisFramesPerByte) {
        DebugPrint("%s: Vorbis wave of %u frames cannot be held in its %u bytes\n", what, wave.frames,
                   wave.size);
        return false;
    }
    return true;
}

std::uint64_t ResampledFrames(const WaveRecord& wave) {
    // Rounds up so that a last partial frame still gets room: 1 frame at 44100 Hz gives (48000 +
    // 44099) / 44100 = 2. A zero rate gives 0 instead of a division by zero.
    return wave.rate == 0 ? 0 : (std::uint64_t{wave.frames} * 48000 + wave.rate - 1) / wave.rate;
}

bool ParseAcb(const void* data, std::uint64_t size, AcbView* out) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < sizeof(AcbHeader)) {
        DebugPrint("ParseAcb: %llu bytes hold no header\n", static_cast<unsigned long long>(size));
        return false;
    }
    AcbView view{bytes, size, ReadAt<AcbHeader>(bytes, 0)};
    const AcbHeader& h = view.header;
    if (h.magic != kAcbMagic || h.version != kSoundFormatVersion) {
        DebugPrint("ParseAcb: magic 0x%08x version %u is not a cue sheet\n", h.magic, h.version);
        return false;
    }
    // The second table's offset is trusted only after the first Fits has shown that the cue table
    // ends inside the data, so the order of the tests matters.
    if (h.cueCount > kSheetMaxCues || h.waveCount > kSheetMaxWaves ||
        !Fits(sizeof(AcbHeader), h.cueCount, sizeof(AcbCue), size) ||
        !Fits(sizeof(AcbHeader) + std::uint64_t{h.cueCount} * sizeof(AcbCue), h.waveCount, sizeof(WaveRecord),
              size)) {
        DebugPrint("ParseAcb: %u cues and %u waves do not fit %llu bytes\n", h.cueCount, h.waveCount,
                   static_cast<unsigned long long>(size));
        return false;
    }
    for (std::uint32_t i = 0; i < h.cueCount; ++i) {
        const AcbCue cue = view.Cue(i);
        const bool inlineWave = cue.source == static_cast<std::uint32_t>(WaveSource::kInline);
        // Only an inline cue's wave index can be checked here. A bank cue's index refers to
        // another file, so SoundStream::Begin checks it against that bank's header.
        if (!Terminated(cue.name, kCueNameBytes) || cue.id > kMaxCueId ||
            cue.source > static_cast<std::uint32_t>(WaveSource::kBank) ||
            (inlineWave && cue.wave >= h.waveCount)) {
            DebugPrint("ParseAcb: cue record %u is damaged\n", i);
            return false;
        }
    }
    for (std::uint32_t i = 0; i < h.waveCount; ++i) {
        // Offsets count from the start of the sheet, so the whole sheet's size is the bound.
        if (!IsWaveRecordValid(view.Wave(i), size, "ParseAcb")) {
            return false;
        }
    }
    *out = view;
    return true;
}

// `size` covers the header and table in hand, while the wave data may lie beyond them, so the
// table is checked against `size` and the waves against `fileSize`.
bool ParseAwbTable(const void* data, std::uint64_t size, std::uint64_t fileSize, AwbHeader* header) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < sizeof(AwbHeader) || size > fileSize) {
        DebugPrint("ParseAwbTable: %llu bytes hold no header\n", static_cast<unsigned long long>(size));
        return false;
    }
    const AwbHeader h = ReadAt<AwbHeader>(bytes, 0);
    if (h.magic != kAwbMagic || h.version != kSoundFormatVersion || h.waveCount > kSheetMaxWaves ||
        !Fits(sizeof(AwbHeader), h.waveCount, sizeof(WaveRecord), size)) {
        DebugPrint("ParseAwbTable: magic 0x%08x, %u waves: not a wave bank of %llu bytes\n", h.magic,
                   h.waveCount, static_cast<unsigned long long>(size));
        return false;
    }
    for (std::uint32_t i = 0; i < h.waveCount; ++i) {
        const WaveRecord wave =
            ReadAt<WaveRecord>(bytes, sizeof(AwbHeader) + std::uint64_t{i} * sizeof(WaveRecord));
        if (!IsWaveRecordValid(wave, fileSize, "ParseAwbTable")) {
            return false;
        }
    }
    *header = h;
    return true;
}

// The header is read before any test, so `data` must hold at least an AwbHeader. Field values are
// not checked here; ParseAwbTable does that.
bool ReadAwbWave(const void* data, std::uint64_t size, std::uint32_t index, WaveRecord* out) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const AwbHeader h = ReadAt<AwbHeader>(bytes, 0);
    // Reading record `index` needs index + 1 records in the buffer, so a buffer with only part of
    // the table is refused too.
    if (index >= h.waveCount ||
        !Fits(sizeof(AwbHeader), std::uint64_t{index} + 1, sizeof(WaveRecord), size)) {
        DebugPrint("ReadAwbWave: wave %u of %u\n", index, h.waveCount);
        return false;
    }
    *out = ReadAt<WaveRecord>(bytes, sizeof(AwbHeader) + std::uint64_t{index} * sizeof(WaveRecord));
    return true;
}

} // namespace platform::kit
