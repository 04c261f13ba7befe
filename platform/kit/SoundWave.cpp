/*
 * Turns 16-bit PCM and Vorbis waves into float samples, either whole from memory or piece by piece
 * from a wave bank. DecodeWave does the first in one call. A SoundStream does the second: Open
 * notes the request, repeated Service calls bind the bank, check the wave's record and fill the
 * ring, and Close gives the handles back. SoundRing carries the frames from one writer to one
 * reader through two counters, without a lock. An external stream uses the same ring but leaves
 * the writing to its owner.
 */
#include "platform/kit/SoundWave.h"

#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform::kit {
namespace {

using os::DebugPrint;

// Bounds the wait in SoundStream::ReadAt, which polls without sleeping, so a load that never
// finishes cannot hang the caller.
constexpr std::int32_t kLoadPollLimit = 1 << 20;
// Most frames asked of the decoder, or considered for the ring, in one pass.
constexpr std::uint64_t kDecodeChunk = 1024;
// Sets the size of the two stack buffers in Fill: at six channels, 512 frames take 6144 bytes as
// PCM and 3072 floats.
constexpr std::uint32_t kPcmChunkFrames = 512;

// Lets vorbisfile read a memory block as if it were a file. `position` stays within 0..size: reads
// are cut short and seeks outside are refused.
struct MemorySource {
    const std::uint8_t* bytes;
    std::uint64_t size;
    std::uint64_t position;
};

std::size_t MemoryRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemorySource*>(source);
    if (size == 0) {
        return 0;
    }
    // Follows fread and counts whole items: with 22 bytes left, a request for 10 items of 4 bytes
    // gives 5 and moves 20 bytes.
    const std::uint64_t n =
        std::min<std::uint64_t>(std::uint64_t{size} * count, s->size - s->position) / size;
    std::memcpy(out, s->bytes + s->position, n * size);
    s->position += n * size;
    return n;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemorySource*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position)
                                                  : static_cast<ogg_int64_t>(s->size);
    const ogg_int64_t at = base + offset;
    // Landing exactly on the end is allowed, since vorbisfile seeks there to learn the stream's
    // length. A refused seek leaves the position as it was.
    if (at < 0 || at > static_cast<ogg_int64_t>(s->size)) {
        return -1;
    }
    s->position = static_cast<std::uint64_t>(at);
    return 0;
}

long MemoryTell(void* source) {
    return static_cast<long>(static_cast<MemorySource*>(source)->position);
}

float Pcm16(const std::uint8_t* at) {
    std::int16_t value;
    std::memcpy(&value, at, 2);
    // Maps -32768 to -1.0 and 32767 to just under 1.0.
    return static_cast<float>(value) / 32768.0f;
}

} // namespace

// `out` must hold frames * channels floats, and the record must have passed IsWaveRecordValid for
// this data. The result is the number of frames written, at the wave's own rate; when it is short,
// the rest of `out` is left as it was.
std::uint64_t DecodeWave(const std::uint8_t* data, const WaveRecord& wave, float* out) {
    const std::uint64_t samples = std::uint64_t{wave.frames} * wave.channels;
    if (wave.format == static_cast<std::uint32_t>(WaveFormat::kPcm16)) {
        for (std::uint64_t i = 0; i < samples; ++i) {
            out[i] = Pcm16(data + i * 2);
        }
        return wave.frames;
    }
    MemorySource source{data, wave.size, 0};
    OggVorbis_File file;
    // The close callback is null because the bytes belong to the caller, so ov_clear has nothing
    // to close.
    const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        DebugPrint("DecodeWave: the Vorbis stream of %u bytes does not open\n", wave.size);
        return 0;
    }
    const vorbis_info* info = ov_info(&file, -1);
    std::uint64_t decoded = 0;
    // The record's channel count drives the copy below, so a stream with fewer channels would have
    // it read planes that do not exist. A mismatch decodes nothing but still reaches ov_clear.
    if (info == nullptr || info->channels != static_cast<int>(wave.channels) ||
        info->rate != static_cast<long>(wave.rate)) {
        DebugPrint("DecodeWave: the Vorbis stream does not have the record's %u channels at %u Hz\n",
                   wave.channels, wave.rate);
    } else {
        int section = 0;
        while (decoded < wave.frames) {
            float** planes = nullptr;
            // Asks for no more than the record still claims: 2500 frames allow requests of at most
            // 1024, 1024 and 452 if each is met in full.
            const long got = ov_read_float(
                &file, &planes,
                static_cast<int>(std::min<std::uint64_t>(kDecodeChunk, wave.frames - decoded)), &section);
            // A hole is a gap in the data; the decoder can go on after it.
            if (got == OV_HOLE) {
                continue;
            }
            // Zero is the end and other negative values are errors; both keep the frames decoded
            // so far.
            if (got <= 0) {
                break;
            }
            const std::uint64_t n =
                std::min<std::uint64_t>(static_cast<std::uint64_t>(got), wave.frames - decoded);
            for (std::uint64_t f = 0; f < n; ++f) {
                for (std::uint32_t c = 0; c < wave.channels; ++c) {
                    // Vorbis gives one array per channel and the output is interleaved: in stereo,
                    // frame 3 of channel 1 goes to index 3 * 2 + 1 = 7.
                    out[(decoded + f) * wave.channels + c] = planes[c][f];
                }
            }
            decoded += n;
        }
    }
    ov_clear(&file);
    return decoded;
}

// Drops whatever was buffered, since frames stored with the old channel count cannot be read with
// a new one.
void SoundRing::Reset(std::uint32_t channels) {
    m_channels = std::clamp<std::uint32_t>(channels, 1, 6);
    m_written.store(0);
    m_read.store(0);
}

std::uint64_t SoundRing::Buffered() const {
    // The counters count frames since the reset and are not wrapped at the capacity: 16400 written
    // and 16000 read leave 400.
    return m_written.load(std::memory_order_acquire) - m_read.load(std::memory_order_acquire);
}

std::uint64_t SoundRing::Free() const {
    return m_capacity - Buffered();
}

// Takes what fits and returns that count, so the caller must handle the rest. Only one thread may
// write, which is why its own counter is loaded relaxed; the acquire on the read counter makes
// sure the reader has finished with the slots being reused.
std::uint64_t SoundRing::Write(const float* frames, std::uint64_t count) {
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    const std::uint64_t n = std::min(count, m_capacity - (written - m_read.load(std::memory_order_acquire)));
    for (std::uint64_t f = 0; f < n; ++f) {
        // Copies frame by frame so the modulo can wrap anywhere: with 16384 slots, counter 16384
        // lands in slot 0 again.
        std::memcpy(m_buffer + ((written + f) % m_capacity) * m_channels, frames + f * m_channels,
                    m_channels * sizeof(float));
    }
    // Published after the copy; a reader that sees the new count also sees the samples.
    m_written.store(written + n, std::memory_order_release);
    return n;
}

// Same hand-over as Write, for decoder output with one array per channel; `planes` needs at least
// as many arrays as the ring has channels.
std::uint64_t SoundRing::WritePlanar(float** planes, std::uint64_t count) {
    const std::uint64_t written = m_written.load(std::memory_order_relaxed);
    const std::uint64_t n = std::min(count, m_capacity - (written - m_read.load(std::memory_order_acquire)));
    for (std::uint64_t f = 0; f < n; ++f) {
        float* to = m_buffer + ((written + f) % m_capacity) * m_channels;
        for (std::uint32_t c = 0; c < m_channels; ++c) {
            to[c] = planes[c][f];
        }
    }
    m_written.store(written + n, std::memory_order_release);
    return n;
}

// The reader's side. It adds to `out`, which has six interleaved channels, and when fewer frames
// are buffered than asked for, the remaining output stays untouched.
void SoundRing::MixInto(float* out, std::int32_t frames, std::uint32_t channels, const float* gains) {
    const std::uint64_t read = m_read.load(std::memory_order_relaxed);
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(frames),
                                                    m_written.load(std::memory_order_acquire) - read);
    // The stride stays the ring's real channel count even when fewer channels are mixed; otherwise
    // the reads would drift out of step with the frames.
    const std::uint32_t stride = m_channels;
    channels = std::min(channels, stride);
    for (std::uint64_t f = 0; f < n; ++f) {
        const float* in = m_buffer + ((read + f) % m_capacity) * stride;
        float* o = out + f * 6;
        // A mono frame goes to the first two outputs with a gain for each, so `gains` needs two
        // values even for one channel.
        if (channels == 1) {
            o[0] += in[0] * gains[0];
            o[1] += in[0] * gains[1];
        } else {
            for (std::uint32_t c = 0; c < channels; ++c) {
                o[c] += in[c] * gains[c];
            }
        }
    }
    // Moves on only after the samples are used, because from here the writer may overwrite those
    // slots.
    m_read.store(read + n, std::memory_order_release);
}

// Must come before Service, which hands `bindWork` to the binder as kSoundStreamBindWork bytes.
void SoundStream::Attach(float* ringBuffer, std::uint64_t ringFrames, std::uint8_t* bindWork) {
    ring.Attach(ringBuffer, ringFrames);
    m_bindWork = bindWork;
}

// Touches no file; the work starts with the next Service call. A null, empty or too long path
// leaves m_path empty, and the stream starts out failed.
void SoundStream::Open(const char* awbPath, std::uint32_t wave, bool loop) {
    m_used = true;
    m_grace = false;
    m_loop = loop;
    m_waveIndex = wave;
    m_position = 0;
    m_path[0] = '\0';
    if (awbPath != nullptr && std::strlen(awbPath) < sizeof(m_path)) {
        std::strcpy(m_path, awbPath);
    }
    // The real channel count is known only once Begin has read the wave's record, which resets the
    // ring again.
    ring.Reset(1);
    m_state = m_path[0] != '\0' ? State::kBind : State::kFailed;
    if (m_state == State::kFailed) {
        DebugPrint("SoundStream: a streamed cue's sheet has no wave bank\n");
    }
}

void SoundStream::OpenExternal(std::uint32_t channels) {
    m_used = true;
    m_grace = false;
    ring.Reset(channels);
    // Service does nothing in this state, so the ring's owner is its only writer.
    m_state = State::kExternal;
}

// Only changes the state; the loader, binder and decoder stay open until Close.
void SoundStream::Fail(const char* why) {
    DebugPrint("SoundStream: %s (wave %u of %s); its voice ends\n", why, m_waveIndex, m_path);
    m_state = State::kFailed;
}

// Waits for the load to end. True can still come with fewer bytes than asked, so callers that need
// them all compare `got`.
bool SoundStream::ReadAt(std::uint64_t offset, void* buffer, std::uint64_t size, std::uint64_t* got) {
    *got = 0;
    if (size == 0) {
        return true;
    }
    if (!FsLoaderLoad(m_loader, m_binder, m_path, static_cast<std::int64_t>(offset),
                      static_cast<std::int64_t>(size), buffer, static_cast<std::int64_t>(size))) {
        return false;
    }
    for (std::int32_t poll = 0; poll < kLoadPollLimit; ++poll) {
        const FsLoaderStatus status = FsLoaderGetStatus(m_loader);
        if (status == FsLoaderStatus::kComplete) {
            *got = static_cast<std::uint64_t>(std::max<std::int64_t>(FsLoaderGetLoadedSize(m_loader), 0));
            return true;
        }
        if (status != FsLoaderStatus::kLoading) {
            return false;
        }
    }
    // Callers pass buffers from their own stack, so the load is told to stop before they return.
    FsLoaderStop(m_loader);
    return false;
}

std::size_t SoundStream::VorbisRead(void* out, std::size_t size, std::size_t count, void* self) {
    auto* s = static_cast<SoundStream*>(self);
    if (size == 0) {
        return 0;
    }
    // At the wave's end this is 0, and ReadAt then succeeds with nothing read, which reports the
    // end of data.
    const std::uint64_t want =
        std::min<std::uint64_t>(std::uint64_t{size} * count, s->m_wave.size - s->m_position);
    std::uint64_t got = 0;
    if (!s->ReadAt(s->m_wave.offset + s->m_position, out, want, &got)) {
        return 0;
    }
    s->m_position += got;
    return got / size;
}

// Positions count from the start of the wave, not of the bank, so the decoder sees the wave as a
// file of its own.
int SoundStream::VorbisSeek(void* self, ogg_int64_t offset, int whence) {
    auto* s = static_cast<SoundStream*>(self);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->m_position)
                                                  : static_cast<ogg_int64_t>(s->m_wave.size);
    const ogg_int64_t at = base + offset;
    if (at < 0 || at > static_cast<ogg_int64_t>(s->m_wave.size)) {
        return -1;
    }
    s->m_position = static_cast<std::uint64_t>(at);
    return 0;
}

long SoundStream::VorbisTell(void* self) {
    return static_cast<long>(static_cast<SoundStream*>(self)->m_position);
}

// Runs once the bind is complete. Each false return has gone through Fail, and Close frees what
// was opened up to then.
bool SoundStream::Begin() {
    const std::int64_t fileSize = FsBinderGetFileSize(m_binder, m_path);
    m_loader = FsLoaderCreate();
    // The signed comparison also catches a negative file size.
    if (fileSize < static_cast<std::int64_t>(sizeof(AwbHeader)) || m_loader == nullptr) {
        Fail("the wave bank is empty or no loader is free");
        return false;
    }
    AwbHeader header{};
    std::uint64_t got = 0;
    if (!ReadAt(0, &header, sizeof(header), &got) || got != sizeof(header) || header.magic != kAwbMagic ||
        header.version != kSoundFormatVersion || m_waveIndex >= header.waveCount) {
        Fail("the wave bank's header is damaged or lacks the wave");
        return false;
    }
    // Reads just the one record instead of the whole table: wave 2 is at 16 + 2 * 24 = 64.
    const std::uint64_t at = sizeof(AwbHeader) + std::uint64_t{m_waveIndex} * sizeof(WaveRecord);
    if (!ReadAt(at, &m_wave, sizeof(m_wave), &got) || got != sizeof(m_wave) ||
        !IsWaveRecordValid(m_wave, static_cast<std::uint64_t>(fileSize), "SoundStream")) {
        Fail("the wave record is damaged");
        return false;
    }
    // Frames go into the ring without resampling.
    if (m_wave.rate != 48000) {
        Fail("a streamed wave must be 48 kHz");
        return false;
    }
    ring.Reset(m_wave.channels);
    m_position = 0;
    if (m_wave.format == static_cast<std::uint32_t>(WaveFormat::kVorbis)) {
        const ov_callbacks callbacks{VorbisRead, VorbisSeek, nullptr, VorbisTell};
        if (ov_open_callbacks(this, &m_vorbis, nullptr, 0, callbacks) != 0) {
            Fail("the Vorbis stream does not open");
            return false;
        }
        // Set before the format check below, so that Close also clears a decoder that fails it.
        m_vorbisOpen = true;
        const vorbis_info* info = ov_info(&m_vorbis, -1);
        if (info == nullptr || info->channels != static_cast<int>(m_wave.channels) || info->rate != 48000) {
            Fail("the Vorbis stream does not match its record");
            return false;
        }
    }
    m_state = State::kDecoding;
    return true;
}

void SoundStream::Fill() {
    // Stops a looping wave that yields no frames from rewinding forever: a second end without a
    // decoded frame in between ends the stream.
    bool decodedSinceSeek = true;
    while (m_state == State::kDecoding && ring.Free() > 0) {
        const std::uint64_t want = std::min<std::uint64_t>(ring.Free(), kDecodeChunk);
        if (m_wave.format == static_cast<std::uint32_t>(WaveFormat::kPcm16)) {
            const std::uint64_t frameBytes = std::uint64_t{m_wave.channels} * 2;
            // The min keeps the subtraction from wrapping. For 1000 stereo frames and position
            // 3800, 4000 - 3800 = 200 bytes are left, or 50 frames.
            const std::uint64_t left =
                std::uint64_t{m_wave.frames} * frameBytes -
                std::min<std::uint64_t>(m_position, std::uint64_t{m_wave.frames} * frameBytes);
            const std::uint64_t frames = std::min<std::uint64_t>({want, kPcmChunkFrames, left / frameBytes});
            if (frames == 0) {
                if (m_loop && decodedSinceSeek) {
                    m_position = 0;
                    decodedSinceSeek = false;
                    continue;
                }
                m_state = State::kEnded;
                break;
            }
            std::uint8_t bytes[kPcmChunkFrames * 12];
            float samples[kPcmChunkFrames * 6];
            std::uint64_t got = 0;
            // The request already stays within the record's frames, so a short read means failure
            // here, not the end.
            if (!ReadAt(m_wave.offset + m_position, bytes, frames * frameBytes, &got) ||
                got != frames * frameBytes) {
                Fail("a read of the wave bank failed");
                break;
            }
            for (std::uint64_t i = 0; i < frames * m_wave.channels; ++i) {
                samples[i] = Pcm16(bytes + i * 2);
            }
            m_position += got;
            // Takes every frame: the count is within the free room seen above, and the reader can
            // only add to that room.
            ring.Write(samples, frames);
            decodedSinceSeek = true;
            continue;
        }
        float** planes = nullptr;
        int section = 0;
        const long got = ov_read_float(&m_vorbis, &planes, static_cast<int>(want), &section);
        if (got == OV_HOLE) {
            continue;
        }
        if (got < 0) {
            Fail("the Vorbis stream is damaged");
            break;
        }
        if (got == 0) {
            // A failed rewind also ends the stream.
            if (m_loop && decodedSinceSeek && ov_pcm_seek(&m_vorbis, 0) == 0) {
                decodedSinceSeek = false;
                continue;
            }
            m_state = State::kEnded;
            break;
        }
        ring.WritePlanar(planes, static_cast<std::uint64_t>(got));
        decodedSinceSeek = true;
    }
}

// Moves the stream on by as much as it can now and must be called again to keep the ring filled.
// Idle, failed, ended and external streams fall to the default and do nothing.
void SoundStream::Service() {
    switch (m_state) {
    case State::kBind:
        m_binder = FsBinderCreate();
        if (m_binder == nullptr ||
            !FsBinderBind(m_binder, FsBindKind::kFile, m_path, m_bindWork, kSoundStreamBindWork, &m_bindId)) {
            Fail("the wave bank cannot be bound");
            return;
        }
        m_bound = true;
        m_state = State::kBinding;
        // Falls through so that a bind that completes at once is used in the same call.
        [[fallthrough]];
    case State::kBinding: {
        const FsBinderStatus status = FsBinderGetStatus(m_bindId);
        // The bind is still running; the next call looks again.
        if (status == FsBinderStatus::kAnalyze) {
            return;
        }
        if (status != FsBinderStatus::kComplete) {
            Fail("the wave bank is missing");
            return;
        }
        if (!Begin()) {
            return;
        }
        Fill();
        return;
    }
    case State::kDecoding:
        Fill();
        return;
    default:
        return;
    }
}

// Closes users before what they use: the decoder reads through the loader, and the loader through
// the binder. Each handle has its own test, so this works from any state, even after a failed
// Begin.
void SoundStream::Close(std::uint64_t epoch) {
    if (m_vorbisOpen) {
        ov_clear(&m_vorbis);
        m_vorbisOpen = false;
    }
    if (m_loader != nullptr) {
        FsLoaderDestroy(m_loader);
        m_loader = nullptr;
    }
    if (m_bound) {
        FsBinderUnbind(m_bindId);
        m_bound = false;
    }
    if (m_binder != nullptr) {
        FsBinderDestroy(m_binder);
        m_binder = nullptr;
    }
    // A second Close finds m_used false and so keeps the first epoch. The ring's contents are not
    // touched here.
    if (m_used) {
        m_grace = true;
        m_graceEpoch = epoch;
    }
    m_used = false;
    m_state = State::kIdle;
}

} // namespace platform::kit
