#pragma once
// Inside the sound kit: decoded in-memory waves, the rings that feed streamed voices, and the streams
// that fill them on the server tick (read through the file-system kit, decoded with vorbisfile).

#include "platform/kit/FileSystem.h"
#include "platform/kit/SoundFormat.h"

#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdint>

namespace platform::kit {

inline constexpr std::int32_t kSoundStreamBindWork = 32 * 1024;

struct DecodedWave {
    float* data = nullptr; // 48 kHz, interleaved
    std::uint64_t frames = 0;
    std::uint32_t channels = 1;
};

struct SoundSheetState {
    AcbView view;
    char awbPath[256] = {};
    DecodedWave* waves = nullptr;
};

std::int32_t SheetCueIndex(const SoundSheetState* sheet, std::int32_t cueId);

// Decodes an in-memory wave at its own rate into `out` (frames × channels floats); returns the frames
// decoded, fewer when the data ends or is damaged.
std::uint64_t DecodeWave(const std::uint8_t* data, const WaveRecord& wave, float* out);

// One producer (the server tick, or an external voice's owner) and one consumer (the output).
class SoundRing {
public:
    void Attach(float* buffer, std::uint64_t capacityFrames) {
        m_buffer = buffer;
        m_capacity = capacityFrames;
    }
    void Reset(std::uint32_t channels);
    std::uint32_t Channels() const { return m_channels; }
    std::uint64_t Buffered() const;
    std::uint64_t Free() const;
    // Frames the consumer has taken since the last Reset.
    std::uint64_t Consumed() const { return m_read.load(std::memory_order_acquire); }
    // Producer: frames written (fewer when full).
    std::uint64_t Write(const float* frames, std::uint64_t count);
    // Producer: writes planar channels (as the Vorbis decoder gives them).
    std::uint64_t WritePlanar(float** planes, std::uint64_t count);
    // Consumer: adds up to `frames` frames with the per-channel gains (mono to the first two).
    void MixInto(float* out, std::int32_t frames, std::uint32_t channels, const float* gains);

private:
    float* m_buffer = nullptr;
    std::uint64_t m_capacity = 0;
    std::uint32_t m_channels = 1;
    std::atomic<std::uint64_t> m_written{0};
    std::atomic<std::uint64_t> m_read{0};
};

class SoundStream {
public:
    void Attach(float* ring, std::uint64_t ringFrames, std::uint8_t* bindWork);
    bool Claimable(bool (*mixerPassed)(std::uint64_t)) const {
        return !m_used && (!m_grace || mixerPassed(m_graceEpoch));
    }
    void Open(const char* awbPath, std::uint32_t wave, bool loop);
    void OpenExternal(std::uint32_t channels);
    // Server tick: binds, opens and decodes until the ring is full.
    void Service();
    // Ends the stream's file work; the ring stays the output's until it has passed `epoch`.
    void Close(std::uint64_t epoch);

    bool Failed() const { return m_state == State::kFailed; }
    bool Ended() const { return m_state == State::kEnded; }
    std::uint64_t BufferedFrames() const { return ring.Buffered(); }
    std::uint32_t Channels() const { return ring.Channels(); }

    SoundRing ring;

private:
    enum class State { kIdle, kBind, kBinding, kDecoding, kEnded, kFailed, kExternal };

    bool Begin();
    void Fill();
    void Fail(const char* why);
    bool ReadAt(std::uint64_t offset, void* buffer, std::uint64_t size, std::uint64_t* got);
    static std::size_t VorbisRead(void* out, std::size_t size, std::size_t count, void* self);
    static int VorbisSeek(void* self, ogg_int64_t offset, int whence);
    static long VorbisTell(void* self);

    bool m_used = false;
    bool m_grace = false;
    std::uint64_t m_graceEpoch = 0;
    State m_state = State::kIdle;
    char m_path[256] = {};
    std::uint32_t m_waveIndex = 0;
    bool m_loop = false;
    WaveRecord m_wave{};
    std::uint64_t m_position = 0; // byte position inside the wave's data
    std::uint8_t* m_bindWork = nullptr;
    FsBinderHandle m_binder = nullptr;
    FsBindId m_bindId = 0;
    bool m_bound = false;
    FsLoaderHandle m_loader = nullptr;
    OggVorbis_File m_vorbis{};
    bool m_vorbisOpen = false;
};

} // namespace platform::kit
