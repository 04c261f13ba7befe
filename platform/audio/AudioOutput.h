#pragma once
// Sound output: the kit's mix reaches the SDL audio device when there is one, a capture in tests, or
// nothing (the null sink). The mix is always 48 kHz float in six channels (front left, front right,
// centre, low frequency, surround left, surround right) and is folded to what the output takes.

#include <atomic>
#include <cstdint>
#include <span>

namespace platform::audio {

inline constexpr std::int32_t kSampleRate = 48000;
inline constexpr std::int32_t kMixChannels = 6;
// The most frames one call of the mix function is asked for.
inline constexpr std::int32_t kMaxBlockFrames = 4096;

// Writes `frames` six-channel frames into `out` (every sample). Runs on the output's thread: it must
// not lock, allocate or block.
using MixFunction = void (*)(void* user, float* out, std::int32_t frames);

enum class OutputKind : std::int32_t { kNone = 0, kNull = 1, kDevice = 2, kCapture = 3 };

// The application says once whether SDL's audio came up (SdlSystem::HasAudio).
void SetDeviceAvailable(bool available);

// Starts calling `mix` from the output: the capture when one is installed, else the device when
// available, else the null sink (never calls it). A second start replaces the first.
OutputKind StartOutput(MixFunction mix, void* user);
// When it returns, `mix` is not running and is not called again.
void StopOutput();
OutputKind CurrentOutput();

// Six channels to `outChannels` (1, 2 or 6): centre and surrounds fold into the fronts at -3 dB, the
// low-frequency channel is dropped below six.
void FoldChannels(const float* mix, std::int32_t frames, float* out, std::int32_t outChannels);

// Test output: while it lives, StartOutput attaches here and Pull mixes on the calling thread into
// stereo samples kept in a buffer sized at construction (Pull allocates nothing).
class ScopedCapture {
public:
    explicit ScopedCapture(std::int32_t capacityFrames = kSampleRate * 4);
    ~ScopedCapture();
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;

    // Mixes `frames` now (in blocks of kMaxBlockFrames); returns the frames kept (0 when no output
    // is started or the buffer is full).
    std::int32_t Pull(std::int32_t frames);
    // Interleaved stereo, two samples per frame.
    std::span<const float> Samples() const;
    void Clear() { m_frames = 0; }

private:
    float* m_samples = nullptr;
    float* m_block = nullptr;
    std::int32_t m_capacity = 0;
    std::int32_t m_frames = 0;
};

} // namespace platform::audio
