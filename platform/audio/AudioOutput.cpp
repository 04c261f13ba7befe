/*
 * Feeds a registered mix function to the SDL device or to a test capture and folds its six
 * channels to what that output takes. StartOutput picks the output and publishes the function and
 * its user pointer in g_output; the device thread then draws blocks through DeviceCallback, while
 * a capture draws them on the caller's thread through Pull. Start and stop hold the lock, whereas
 * the mixing side reads atomics and fields set before the device is unpaused. An open device must
 * be closed before its function and user pointer are replaced.
 */
#include "platform/audio/AudioOutput.h"

#include "platform/os/DebugLog.h"

#include <SDL.h>
#include <algorithm>
#include <mutex>

namespace platform::audio {
namespace {

struct OutputState {
    std::mutex lock;                       // guards start and stop; never taken by the mix
    bool deviceAvailable = false;          // under lock
    SDL_AudioDeviceID device = 0;          // under lock
    std::int32_t deviceChannels = 2;       // under lock; read by the device thread after open
    float* deviceBlock = nullptr;          // six-channel scratch of the device thread
    std::atomic<MixFunction> mix{nullptr}; // the output thread loads it per block
    std::atomic<void*> user{nullptr};
    std::atomic<OutputKind> kind{OutputKind::kNone};
    std::atomic<ScopedCapture*> capture{nullptr}; // installed by a test
};

OutputState g_output;

constexpr float kFold = 0.70710678f;

// SDL passes a length in bytes: 4096 bytes of stereo float make 4096 / 4 / 2 = 512 frames.
// Requests longer than kMaxBlockFrames are split, since deviceBlock holds no more; 5000 frames
// become 4096 and 904.
void DeviceCallback(void*, Uint8* stream, int length) {
    auto* out = reinterpret_cast<float*>(stream);
    const std::int32_t channels = g_output.deviceChannels;
    std::int32_t frames = length / static_cast<std::int32_t>(sizeof(float)) / channels;
    // The acquire pairs with the release store in StartOutput, so a non-null function is seen
    // together with the user pointer stored before it.
    const MixFunction mix = g_output.mix.load(std::memory_order_acquire);
    while (frames > 0) {
        const std::int32_t block = std::min(frames, kMaxBlockFrames);
        if (mix != nullptr) {
            mix(g_output.user.load(std::memory_order_relaxed), g_output.deviceBlock, block);
            FoldChannels(g_output.deviceBlock, block, out, channels);
        } else {
            std::fill(out, out + block * channels, 0.0f);
        }
        out += block * channels;
        frames -= block;
    }
}

// The caller holds the lock; a zero device means none is open, so calling twice does no harm.
void CloseDeviceLocked() {
    if (g_output.device != 0) {
        // Returns after the callback has finished; it is not called again.
        SDL_CloseAudioDevice(g_output.device);
        g_output.device = 0;
    }
}

bool OpenDeviceLocked() {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = DeviceCallback;
    SDL_AudioSpec have{};
    g_output.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (g_output.device == 0) {
        os::DebugPrint("AudioOutput: cannot open the audio device (%s); sound goes to the null sink\n",
                       SDL_GetError());
        return false;
    }
    // Four channels, say, match no fold, so deviceChannels becomes 2 and the mismatch leads to the
    // reopen below.
    g_output.deviceChannels = have.channels == 1 || have.channels == 6 ? have.channels : 2;
    if (have.channels != g_output.deviceChannels) {
        // A layout we do not fold to: reopen as plain stereo.
        SDL_CloseAudioDevice(g_output.device);
        g_output.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        g_output.deviceChannels = 2;
        if (g_output.device == 0) {
            os::DebugPrint("AudioOutput: cannot open the audio device in stereo (%s)\n", SDL_GetError());
            return false;
        }
    }
    // SDL opens a device paused, so the callback cannot run before deviceChannels is settled.
    SDL_PauseAudioDevice(g_output.device, 0);
    os::DebugPrint("AudioOutput: device open, %d Hz, %d channels\n", have.freq, g_output.deviceChannels);
    return true;
}

} // namespace

void SetDeviceAvailable(bool available) {
    std::lock_guard guard(g_output.lock);
    g_output.deviceAvailable = available;
}

OutputKind StartOutput(MixFunction mix, void* user) {
    std::lock_guard guard(g_output.lock);
    CloseDeviceLocked();
    g_output.mix.store(nullptr, std::memory_order_release);
    g_output.user.store(user, std::memory_order_relaxed);
    OutputKind kind = OutputKind::kNull;
    if (g_output.capture.load() != nullptr) {
        kind = OutputKind::kCapture;
    } else if (g_output.deviceAvailable) {
        static float deviceBlock[kMaxBlockFrames * kMixChannels];
        g_output.deviceBlock = deviceBlock;
        // Published before the device opens, so the first callback already finds the function; the
        // later store withdraws it if opening failed.
        g_output.mix.store(mix, std::memory_order_release);
        if (OpenDeviceLocked()) {
            kind = OutputKind::kDevice;
        }
    }
    g_output.mix.store(kind == OutputKind::kNull ? nullptr : mix, std::memory_order_release);
    g_output.kind.store(kind);
    return kind;
}

void StopOutput() {
    std::lock_guard guard(g_output.lock);
    // Callbacks that start from here on write silence, and the close then waits for one still
    // running.
    g_output.mix.store(nullptr, std::memory_order_release);
    CloseDeviceLocked();
    g_output.kind.store(OutputKind::kNone);
}

OutputKind CurrentOutput() {
    return g_output.kind.load();
}

void FoldChannels(const float* mix, std::int32_t frames, float* out, std::int32_t outChannels) {
    for (std::int32_t f = 0; f < frames; ++f) {
        const float* in = mix + f * kMixChannels;
        if (outChannels == kMixChannels) {
            std::copy(in, in + kMixChannels, out + f * kMixChannels);
            continue;
        }
        // With centre 1.0 and the rest 0, left and right are both about 0.707, and mono is their
        // average, again 0.707.
        const float left = in[0] + kFold * (in[2] + in[4]);
        const float right = in[1] + kFold * (in[2] + in[5]);
        if (outChannels == 1) {
            out[f] = 0.5f * (left + right);
        } else {
            out[f * 2] = left;
            out[f * 2 + 1] = right;
        }
    }
}

ScopedCapture::ScopedCapture(std::int32_t capacityFrames)
    : m_samples(new float[static_cast<std::size_t>(capacityFrames) * 2]),
      m_block(new float[static_cast<std::size_t>(kMaxBlockFrames) * kMixChannels]),
      m_capacity(capacityFrames) {
    // Installing does not start anything; StartOutput must run afterwards to choose the capture.
    g_output.capture.store(this);
}

ScopedCapture::~ScopedCapture() {
    g_output.capture.store(nullptr);
    delete[] m_samples;
    delete[] m_block;
}

std::int32_t ScopedCapture::Pull(std::int32_t frames) {
    const MixFunction mix = g_output.mix.load(std::memory_order_acquire);
    if (mix == nullptr || g_output.kind.load() != OutputKind::kCapture) {
        return 0;
    }
    std::int32_t kept = 0;
    while (frames > 0 && m_frames < m_capacity) {
        // The smallest of three limits: with 5000 frames asked and 4500 free, the blocks are 4096
        // and then 404.
        const std::int32_t block = std::min({frames, kMaxBlockFrames, m_capacity - m_frames});
        mix(g_output.user.load(std::memory_order_relaxed), m_block, block);
        FoldChannels(m_block, block, m_samples + static_cast<std::ptrdiff_t>(m_frames) * 2, 2);
        m_frames += block;
        kept += block;
        frames -= block;
    }
    return kept;
}

std::span<const float> ScopedCapture::Samples() const {
    return {m_samples, static_cast<std::size_t>(m_frames) * 2};
}

} // namespace platform::audio
