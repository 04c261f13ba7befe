/*
 * Builds sound test data: a configuration, cue sheets, wave banks and voice name tables, along
 * with the waves that go into them. Sample generators feed Pcm16Wave or VorbisWave, whose encoded
 * results are then embedded by CueSheetBytes or WaveBankBytes through the shared WriteWaves.
 * Records have fixed sizes, with names padded by FixedName, so positions can be computed from
 * counts alone.
 */
#include "tools/datakit/SoundWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace datakit {
namespace {

constexpr std::uint32_t kAcfMagic = 0x46434156;
constexpr std::uint32_t kAcbMagic = 0x42434156;
constexpr std::uint32_t kAwbMagic = 0x42574156;
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kNameBytes = 32;
constexpr std::size_t kCueNameBytes = 64;
constexpr std::size_t kWaveRecordBytes = 24;

void FixedName(ByteWriter& out, const std::string& name, std::size_t bytes) {
    // Keeps one byte back so that a terminating zero always follows: a 40-character name in a
    // 32-byte field is cut to 31.
    const std::size_t n = std::min(name.size(), bytes - 1);
    out.Bytes(name.data(), n);
    out.Zeros(bytes - n);
}

// Wave records at `recordsAt`, their data after `dataAt`, offsets from the file's start.
void WriteWaves(ByteWriter& out, const std::vector<WaveSpec>& waves) {
    // Must be taken before the first record is written, with the file's head already in the
    // writer. In a bank of two waves the data starts at 16 + 2 * 24 = 64; if the first wave has
    // 100 bytes, the second starts at 164.
    std::size_t offset = out.Size() + waves.size() * kWaveRecordBytes;
    for (const WaveSpec& wave : waves) {
        out.U32(wave.format);
        out.U32(wave.channels);
        out.U32(wave.rate);
        out.U32(wave.frames);
        out.U32(static_cast<std::uint32_t>(offset));
        out.U32(static_cast<std::uint32_t>(wave.data.size()));
        offset += wave.data.size();
    }
    // Goes through the waves in the same order as the records, since each stored offset is the sum
    // of the data sizes before it.
    for (const WaveSpec& wave : waves) {
        out.Bytes(wave.data.data(), wave.data.size());
    }
}

} // namespace

Bytes SoundConfigBytes(const SoundConfigSpec& config) {
    ByteWriter out;
    out.U32(kAcfMagic);
    out.U32(kVersion);
    out.U32(static_cast<std::uint32_t>(config.categories.size()));
    out.U32(static_cast<std::uint32_t>(config.aisacs.size()));
    out.U32(static_cast<std::uint32_t>(config.dsp.size()));
    out.U32(0);
    for (const SoundCategorySpec& category : config.categories) {
        out.U32(category.number);
        out.F32(category.volume);
    }
    for (const SoundAisacSpec& aisac : config.aisacs) {
        out.U32(aisac.number);
        out.U32(aisac.controlId);
        out.U32(aisac.target);
        // The stored count is capped to match the eight point slots below. Extra points are
        // dropped and unused slots are zero, so every one of these records is 16 + 64 + 32 = 112
        // bytes.
        out.U32(static_cast<std::uint32_t>(std::min<std::size_t>(aisac.points.size(), 8)));
        for (std::size_t i = 0; i < 8; ++i) {
            const auto point =
                i < aisac.points.size() ? aisac.points[i] : std::pair<float, float>{0.0f, 0.0f};
            out.F32(point.first);
            out.F32(point.second);
        }
        FixedName(out, aisac.name, kNameBytes);
    }
    for (const SoundDspSpec& dsp : config.dsp) {
        FixedName(out, dsp.name, kNameBytes);
        out.U32(dsp.workSize);
    }
    return out.Take();
}

SoundConfigSpec GameSoundConfig() {
    SoundConfigSpec config;
    config.categories = {{0, 1.0f}, {1, 1.0f}, {5, 1.0f}, {46, 1.0f}, {47, 1.0f}, {68, 1.0f}};
    // The loudness control lowers a category by up to 12 dB; the bus sends rise with their control.
    config.aisacs = {
        {0, 0, 0, {{0.0f, 1.0f}, {1.0f, 0.25f}}, "LoudnessControlValue"},
        {2, 2, 1, {{0.0f, 0.0f}, {1.0f, 1.0f}}, "BUS1SendValue"},
        {3, 3, 2, {{0.0f, 0.0f}, {1.0f, 1.0f}}, "BUS2SendValue"},
        {4, 4, 3, {{0.0f, 0.0f}, {1.0f, 1.0f}}, "BUS3SendValue"},
        {5, 15, 0, {{0.0f, 1.0f}, {1.0f, 1.0f}}, "LoopBlendValue"},
    };
    config.dsp = {{"Reverb", 4096}, {"Echo", 2048}};
    return config;
}

WaveSpec Pcm16Wave(const std::vector<float>& samples, std::uint32_t channels, std::uint32_t rate) {
    WaveSpec wave;
    wave.format = 1;
    wave.channels = channels;
    wave.rate = rate;
    // Samples are interleaved, so a frame is one sample per channel; channels must not be zero.
    wave.frames = static_cast<std::uint32_t>(samples.size() / channels);
    ByteWriter out;
    for (const float sample : samples) {
        // Clamping first keeps loud samples from wrapping. The scale is symmetric: 1 gives 32767,
        // -1 gives -32767 and 0.5 gives 16384.
        out.I16(static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
    }
    wave.data = out.Take();
    return wave;
}

// Encodes interleaved samples to a complete Ogg Vorbis stream held in memory. Samples pass through
// the analysis state into blocks, blocks become packets, and packets are gathered into pages that
// are appended to wave.data.
WaveSpec VorbisWave(const std::vector<float>& samples, std::uint32_t channels, std::uint32_t rate,
                    float quality) {
    WaveSpec wave;
    wave.format = 2;
    wave.channels = channels;
    wave.rate = rate;
    wave.frames = static_cast<std::uint32_t>(samples.size() / channels);
    vorbis_info info;
    vorbis_info_init(&info);
    // If the encoder rejects the settings, the wave comes back with its format fields filled in
    // but no data, so callers can test for empty data.
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels), static_cast<long>(rate), quality) != 0) {
        vorbis_info_clear(&info);
        return wave;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    // A Vorbis stream must open with these three packets, in this order.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    ogg_page page;
    const auto writePage = [&wave](const ogg_page& p) {
        // The page only points into the stream's own buffers, so its bytes are copied out before
        // the next libogg call.
        wave.data.insert(wave.data.end(), p.header, p.header + p.header_len);
        wave.data.insert(wave.data.end(), p.body, p.body + p.body_len);
    };
    // Flushing, and not waiting for full pages, makes the first audio packet start on a fresh
    // page, as the Vorbis mapping for Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        writePage(page);
    }
    const std::uint32_t chunk = 1024;
    std::uint32_t done = 0;
    bool ended = false;
    while (!ended) {
        // Never wraps, because done grows by at most what is left. It reaches 0 once all samples
        // are in, or on the first pass when there are none.
        const std::uint32_t n = std::min(chunk, wave.frames - done);
        if (n == 0) {
            // Submitting zero samples tells the encoder that the input is over, which lets it
            // release the last blocks and mark the final packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::uint32_t f = 0; f < n; ++f) {
                for (std::uint32_t c = 0; c < channels; ++c) {
                    // Splits the interleaved input into one array per channel. In stereo, the
                    // second chunk's first right-hand sample is samples[(1024 + 0) * 2 + 1], index
                    // 2049.
                    buffer[c][f] = samples[(done + f) * channels + c];
                }
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            done += n;
        }
        // One chunk may yield no block or several, so every stage is drained before more samples
        // are submitted.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
        // If no end-of-stream page came out after the end was signalled, whatever remains is
        // flushed and the loop is stopped here, so it cannot run on.
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) {
                writePage(page);
            }
            ended = true;
        }
    }
    // The block goes before the analysis state it was set up from, and the info comes last because
    // that state refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return wave;
}

std::vector<float> SineSamples(float hz, float amplitude, std::uint32_t frames, std::uint32_t rate) {
    std::vector<float> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The phase is worked out in double from left to right, so i / rate never becomes an
        // integer division. At 1000 Hz and a rate of 48000, sample 12 is a quarter turn in and
        // equals the amplitude.
        samples[i] =
            amplitude *
            static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * static_cast<double>(hz) * i / rate));
    }
    return samples;
}

Bytes CueSheetBytes(const std::vector<CueSpec>& cues, const std::vector<WaveSpec>& inlineWaves) {
    ByteWriter out;
    out.U32(kAcbMagic);
    out.U32(kVersion);
    out.U32(static_cast<std::uint32_t>(cues.size()));
    out.U32(static_cast<std::uint32_t>(inlineWaves.size()));
    for (const CueSpec& cue : cues) {
        // Each cue takes 96 bytes, 64 for the name and 32 for the numbers. With one cue and one
        // inline wave, the wave data starts at 16 + 96 + 24 = 136.
        FixedName(out, cue.name, kCueNameBytes);
        out.U32(cue.id);
        out.I32(cue.lengthMs);
        out.I32(cue.priority);
        out.U32(cue.category);
        out.U32(cue.inBank ? 1 : 0);
        out.U32(cue.wave);
        out.U32(0);
        out.U32(0);
    }
    WriteWaves(out, inlineWaves);
    return out.Take();
}

Bytes WaveBankBytes(const std::vector<WaveSpec>& waves) {
    ByteWriter out;
    out.U32(kAwbMagic);
    out.U32(kVersion);
    out.U32(static_cast<std::uint32_t>(waves.size()));
    out.U32(0);
    WriteWaves(out, waves);
    return out.Take();
}

Bytes VoiceTableBytes(const VoiceTableSpec& voices) {
    ByteWriter out;
    for (std::size_t v = 0; v < 182; ++v) {
        // Counts are written for all 182 voices, listed or not, so the names begin at byte 364. A
        // voice's names are found by adding up the counts before it: with counts 2, 0, 1 the third
        // voice starts at 364 + 2 * 32 = 428.
        out.I16(static_cast<std::int16_t>(v < voices.size() ? voices[v].size() : 0));
    }
    // Uses the same limit as the counts, so voices past the last counted one add no names.
    for (std::size_t v = 0; v < std::min<std::size_t>(voices.size(), 182); ++v) {
        for (const std::string& name : voices[v]) {
            FixedName(out, name, 32);
        }
    }
    return out.Take();
}

Bytes VoiceTableBlock(const std::vector<VoiceTableSpec>& tables) {
    BinListWriter list;
    for (std::size_t chara = 0; chara < 71; ++chara) {
        if (chara < tables.size() && !tables[chara].empty()) {
            list.Add(VoiceTableBytes(tables[chara]));
        } else {
            // Keeps list position equal to character number when a character has no voices or lies
            // beyond the given tables.
            list.AddEmpty();
        }
    }
    BinBlockWriter block;
    block.AddSection(5, list.Build());
    return block.Build();
}

} // namespace datakit
