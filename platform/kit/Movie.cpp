/*
 * Plays a movie file with one kit thread per playback, which decodes pictures into a fixed set of
 * slots and sound into a ring. The owner thread drives everything else: MvPlayerExecuteMain moves
 * the status from header to playing to end, and MvPlayerSyncMasterTimer sets the time that decides
 * which picture is due. A due picture is locked, converted and released, which frees its slot for
 * the decoder. The player's lock guards what the threads share; `wake` tells the kit thread of new
 * work and `idle` tells a lockstep caller that there is none left.
 */
#include "platform/kit/Movie.h"

#include "platform/kit/MovieContainer.h"
#include "platform/kit/Sound.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace platform::kit {

namespace {

// Settings for the whole process. The allocator is copied into each player when it is created, so
// changing it here leaves existing players alone.
struct Library {
    std::mutex lock;
    bool initialized = false;    // under lock
    MvAllocFunc alloc = nullptr; // under lock
    MvFreeFunc free = nullptr;   // under lock
    void* object = nullptr;      // under lock
    // Atomic so that ReportError can read it without the lock, which MvPlayerCreate already holds
    // when it reports.
    std::atomic<MvErrorCallback> callback{nullptr};
    // Number of live ScopedMvLockstep guards; above zero, owner calls wait for the kit thread.
    std::atomic<int> lockstep{0};
};

Library g_library;

// The sound kit's music category and the only rate its external voices take.
constexpr std::int32_t kMusicCategory = 0;
constexpr std::int32_t kVoiceRate = 48000;

// Some callers hold the library's lock or a player's at this point, so the callback must not call
// a function that takes the same one.
void ReportError(MvError id) {
    if (MvErrorCallback callback = g_library.callback.load(); callback != nullptr) {
        callback(id);
    }
}

// The sound track's samples between the kit thread (writer) and the mixer (reader).
struct AudioRing {
    // Taken from the player's allocator; null when the file has no track or nobody wanted it when
    // the thread started.
    float* samples = nullptr;   // capacity x channels
    std::uint32_t capacity = 0; // frames
    std::uint32_t readPos = 0;
    // Frames waiting to be read. The write position isn't stored: it is (readPos + count) %
    // capacity.
    std::uint32_t count = 0;
    std::int32_t channels = 0;
    std::int32_t rate = 0;
};

} // namespace

struct MvPlayer {
    // A slot goes round from free to decoded to locked and back to free. It can also go from
    // decoded straight to free, when its picture is too old or a seek discards it.
    struct Slot {
        std::uint8_t* data = nullptr;
        std::int32_t frame = -1; // decoded frame in it, -1 when free
        bool decoding = false;
        // The picture is in the caller's hands; neither the decoder nor the dropping of old frames
        // may reuse the slot.
        bool locked = false;
    };

    // Owner thread only.
    char path[kMvMaxPath] = {};
    std::int32_t bufferingCount = 3;
    MvAllocFunc alloc = nullptr;
    MvFreeFunc free = nullptr;
    void* allocObject = nullptr;
    std::thread thread;
    // Together with the two paused fields this gives the playing time: now, or pausedAt while
    // paused, less clockStart and pausedTotal.
    std::uint64_t clockStart = 0; // nanoseconds at start
    std::uint64_t pausedAt = 0;
    std::uint64_t pausedTotal = 0;
    float volume = 1.0f; // also read by the mixer: under lock

    std::mutex lock;
    std::condition_variable wake; // the kit thread waits for work
    std::condition_variable idle; // lockstep waits for the kit thread
    // Under lock.
    MvStatus status = MvStatus::kStop;
    bool headerKnown = false;
    MvHeader header;
    std::array<Slot, kMvMaxBuffering> slots{};
    // Zero until the kit thread has taken its memory, so loops over the slots do nothing before
    // that.
    std::int32_t slotCount = 0;
    bool slotsReady = false; // the kit thread has taken the frame memory
    bool decoderEnded = false;
    bool decoderFailed = false;
    MvError decoderError = MvError::kNone;
    // True while the kit thread has nothing to do or has failed. Whoever gives it work clears this
    // before notifying; otherwise a lockstep caller would see the old value and go on before the
    // work is done.
    bool decoderWaiting = false;
    // Cleared by EndThread only. A thread that ended by itself after a failure still counts as
    // running, with decoderWaiting set so that nobody waits for it.
    bool threadRunning = false;
    bool quit = false;
    bool startRequested = false;
    bool paused = false;
    bool seekRequested = false;
    std::uint32_t seekFrame = 0; // the first frame of the next playback
    // Counted in units of 1/rateNumerator second, with one picture lasting rateDenominator units.
    // At 30000/1001, picture 2 is due from count 2002.
    std::uint64_t timeCount = 0; // as of the last SyncMasterTimer
    bool audioAttached = false;
    std::uint64_t audioPlayed = 0; // frames the mixer read while playing
    // Lets the platform clock carry on from the voice's position when the voice runs dry; see
    // ClockCount.
    std::int64_t voiceOffset = 0;  // the voice's clock less the platform clock, as last seen
    AudioRing audio;
    SoundExternalVoice* voice = nullptr; // the track's voice in the sound kit while playing
};

namespace {

// The allocator takes a 32-bit size, so anything larger is refused here instead of being cut off.
// Without an allocator every request fails, and the playback ends in kNoMemory.
void* Allocate(MvPlayer& player, std::uint64_t size) {
    if (player.alloc == nullptr || size == 0 || size > 0xFFFFFFFFu) {
        return nullptr;
    }
    return player.alloc(player.allocObject, static_cast<std::uint32_t>(size));
}

void Release(MvPlayer& player, void* memory) {
    if (player.free != nullptr && memory != nullptr) {
        player.free(player.allocObject, memory);
    }
}

// Kit thread: pushes the sound track's samples into the ring.
class CRingSink : public CMovieAudioSink {
public:
    explicit CRingSink(MvPlayer& player) : m_player(player) {}
    // Takes the player's lock, so the kit thread must not hold it during any source call that may
    // deliver samples; the mutex isn't recursive.
    void OnAudioSamples(const float* const* planes, std::int32_t channels, std::int32_t frames) override {
        std::lock_guard guard(m_player.lock);
        AudioRing& ring = m_player.audio;
        if (ring.samples == nullptr || channels != ring.channels) {
            return;
        }
        // A full ring drops the newest samples: the mixer has stopped reading.
        const std::uint32_t room = ring.capacity - ring.count;
        const std::uint32_t count = std::min(room, static_cast<std::uint32_t>(frames));
        for (std::uint32_t i = 0; i < count; ++i) {
            // For example, with capacity 96000, readPos 95000 and count 2000, the next sample
            // frame goes to 97000 % 96000 = 1000.
            const std::uint32_t at = (ring.readPos + ring.count + i) % ring.capacity;
            for (std::int32_t c = 0; c < channels; ++c) {
                ring.samples[at * static_cast<std::uint32_t>(channels) + static_cast<std::uint32_t>(c)] =
                    planes[c][i];
            }
        }
        ring.count += count;
    }

private:
    MvPlayer& m_player;
};

// For failures met without the lock. It only leaves a note: MvPlayerExecuteMain turns it into
// kError and calls the error callback on the owner's thread. Setting decoderWaiting releases a
// lockstep caller that would otherwise wait for a thread that is ending.
void FailDecoder(MvPlayer& player, MvError error) {
    std::lock_guard guard(player.lock);
    player.decoderFailed = true;
    player.decoderError = error;
    player.decoderWaiting = true;
    player.idle.notify_all();
}

// The kit thread's whole life: copy the settings, open the file, take the memory, then fill free
// slots until told to quit. It never frees the memory; EndThread does that after the join.
void DecoderMain(MvPlayer* self) {
    MvPlayer& player = *self;
    CMovieSource source;
    CRingSink sink(player);
    std::uint32_t seekFrame = 0;
    bool wantAudio = false;
    char path[kMvMaxPath];
    std::int32_t count = 0;
    {
        std::lock_guard guard(player.lock);
        seekFrame = player.seekFrame;
        // The seek target was just read, so a request made before this point is already covered.
        player.seekRequested = false;
        // A mixer that reads the track, or the sound kit's output that it is pushed to.
        wantAudio = player.audioAttached || SoundIsInitialized();
        std::memcpy(path, player.path, sizeof(path));
        // Clamped so that the count fits both arrays, and fixed for the whole playback even if the
        // setting changes.
        count = std::clamp(player.bufferingCount, 1, kMvMaxBuffering);
    }
    std::unique_ptr<CMovieStream> stream = OpenMovieFile(path);
    if (stream == nullptr) {
        platform::os::DebugPrint("MvPlayer: cannot open %s\n", path);
        FailDecoder(player, MvError::kFileNotFound);
        return;
    }
    if (!source.Open(std::move(stream), path)) {
        FailDecoder(player, MvError::kBadFile);
        return;
    }
    const MovieFileHeader& file = source.Header();
    const std::size_t frameBytes = MovieFrameBytes(file.width, file.height);
    {
        std::lock_guard guard(player.lock);
        player.header = {file.width,         file.height,          file.alpha,       file.frameCount,
                         file.rateNumerator, file.rateDenominator, source.HasAudio()};
        player.headerKnown = true;
    }
    // All the memory of the playback is taken here, none per frame.
    std::array<std::uint8_t*, kMvMaxBuffering> buffers{};
    // Done without the lock, so the owner's calls aren't held up by the allocator.
    for (std::int32_t i = 0; i < count; ++i) {
        buffers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t*>(Allocate(player, frameBytes));
    }
    float* samples = nullptr;
    std::uint32_t capacity = 0;
    if (wantAudio && source.HasAudio()) {
        // Two seconds: the track is interleaved with the video by time, and only a few frames are read ahead.
        capacity = static_cast<std::uint32_t>(source.AudioRate()) * 2;
        // At 48000 Hz in stereo this is 96000 frames * 2 channels * 4 bytes = 768000 bytes.
        samples = static_cast<float*>(
            Allocate(player, static_cast<std::uint64_t>(capacity) *
                                 static_cast<std::uint32_t>(source.AudioChannels()) * sizeof(float)));
    }
    {
        // The memory is handed to the player before it is checked. If only part of it could be
        // had, EndThread still finds and releases that part.
        std::lock_guard guard(player.lock);
        for (std::int32_t i = 0; i < count; ++i) {
            player.slots[static_cast<std::size_t>(i)] = {buffers[static_cast<std::size_t>(i)], -1, false,
                                                         false};
        }
        player.slotCount = count;
        player.audio = {samples,           samples != nullptr ? capacity : 0, 0, 0, source.AudioChannels(),
                        source.AudioRate()};
        player.slotsReady = true;
    }
    const bool memoryOk =
        std::all_of(buffers.begin(), buffers.begin() + count, [](auto* p) { return p != nullptr; }) &&
        (capacity == 0 || samples != nullptr);
    if (!memoryOk) {
        platform::os::DebugPrint("MvPlayer: %s: the allocator refused the frame memory\n", path);
        FailDecoder(player, MvError::kNoMemory);
        return;
    }
    if (samples != nullptr) {
        source.SetAudioSink(&sink);
    }
    // The first buffer serves as scratch space for skipped pictures; all slots are still empty. A
    // false result counts as an error only if the source says it failed.
    if (seekFrame > 0 && !source.SkipTo(std::min(seekFrame, file.frameCount), buffers[0])) {
        if (source.IsFailed()) {
            FailDecoder(player, MvError::kBadFile);
            return;
        }
    }
    std::unique_lock guard(player.lock);
    for (;;) {
        MvPlayer::Slot* target = nullptr;
        // Quit and seek come first, because they must be noticed even when the movie has ended or
        // all slots are full. After the end only these two wake the loop for good.
        const auto work = [&] {
            if (player.quit || player.seekRequested) {
                return true;
            }
            if (player.decoderEnded) {
                return false;
            }
            target = nullptr;
            for (std::int32_t i = 0; i < player.slotCount; ++i) {
                MvPlayer::Slot& slot = player.slots[static_cast<std::size_t>(i)];
                if (slot.frame < 0 && !slot.locked) {
                    target = &slot;
                    return true;
                }
            }
            return false;
        };
        // The test is repeated after each wake-up, since a condition variable may wake without
        // cause and another call may have changed the slots.
        while (!work()) {
            player.decoderWaiting = true;
            player.idle.notify_all();
            player.wake.wait(guard);
        }
        player.decoderWaiting = false;
        if (player.quit) {
            break;
        }
        if (player.seekRequested) {
            // Cleared before the lock is dropped: a new seek that arrives during SkipTo sets it
            // again and is served on the next round.
            player.seekRequested = false;
            const std::uint32_t frame = std::min(player.seekFrame, file.frameCount);
            for (std::int32_t i = 0; i < player.slotCount; ++i) {
                // A locked slot keeps its picture until the caller releases it.
                if (!player.slots[static_cast<std::size_t>(i)].locked) {
                    player.slots[static_cast<std::size_t>(i)].frame = -1;
                }
            }
            player.decoderEnded = false;
            guard.unlock();
            const bool ok = source.SkipTo(frame, buffers[0]) || !source.IsFailed();
            guard.lock();
            // Same steps as FailDecoder, written out because the lock is already held here.
            if (!ok) {
                player.decoderFailed = true;
                player.decoderError = MvError::kBadFile;
                player.decoderWaiting = true;
                player.idle.notify_all();
                break;
            }
            player.decoderEnded = source.IsAtEnd();
            continue;
        }
        // Catches a movie without pictures and a seek to the very end, where there is nothing to
        // decode.
        if (source.IsAtEnd()) {
            player.decoderEnded = true;
            continue;
        }
        target->decoding = true;
        // Read before decoding, while the source still points at the picture about to be produced.
        const std::int32_t frame = static_cast<std::int32_t>(source.NextFrame());
        // Decoding runs unlocked so that the owner can go on showing other slots. This slot's
        // frame is still -1, so no one picks it up half written.
        guard.unlock();
        const bool decoded = source.DecodeNext(target->data);
        guard.lock();
        target->decoding = false;
        if (!decoded) {
            player.decoderFailed = true;
            player.decoderError = MvError::kBadFile;
            player.decoderWaiting = true;
            player.idle.notify_all();
            break;
        }
        // Publishes the picture, now that its data is complete. If a seek came in meanwhile, the
        // next round discards it again.
        target->frame = frame;
        player.decoderEnded = source.IsAtEnd();
    }
}

using Slot = MvPlayer::Slot;

// Does nothing outside lockstep. In lockstep it waits until the kit thread has run out of work, so
// what the owner sees no longer depends on thread timing.
void WaitIdle(MvPlayer& player, std::unique_lock<std::mutex>& guard) {
    if (g_library.lockstep.load() > 0) {
        player.idle.wait(guard, [&] { return !player.threadRunning || player.decoderWaiting; });
    }
}

// Owner thread, with the lock held by `guard`: ends the kit thread and gives its memory back.
void EndThread(MvPlayer& player, std::unique_lock<std::mutex>& guard) {
    if (player.thread.joinable()) {
        // Set under the lock, so the thread can't miss it between its test and its wait. The lock
        // must then be dropped for the join, because the thread needs it to leave its loop.
        player.quit = true;
        player.wake.notify_all();
        guard.unlock();
        player.thread.join();
        guard.lock();
    }
    player.threadRunning = false;
    if (player.voice != nullptr) {
        SoundExternalVoiceClose(player.voice);
        player.voice = nullptr;
    }
    // With the thread joined, nothing writes to this memory any more. Null entries left by a
    // failed allocation are skipped by Release.
    for (std::int32_t i = 0; i < player.slotCount; ++i) {
        Release(player, player.slots[static_cast<std::size_t>(i)].data);
        player.slots[static_cast<std::size_t>(i)] = {};
    }
    player.slotCount = 0;
    player.slotsReady = false;
    Release(player, player.audio.samples);
    player.audio = {};
}

// The caller holds the lock and has run EndThread: assigning to a std::thread that is still
// joinable ends the program. seekFrame is deliberately left alone, as it is where the new playback
// begins.
void StartThread(MvPlayer& player) {
    player.headerKnown = false;
    player.decoderEnded = false;
    player.decoderFailed = false;
    player.decoderError = MvError::kNone;
    player.decoderWaiting = false;
    player.quit = false;
    player.timeCount = 0;
    player.audioPlayed = 0;
    player.threadRunning = true;
    player.status = MvStatus::kDecodeHeader;
    player.thread = std::thread(DecoderMain, &player);
}

// The platform clock's count since the start, paused time left out.
std::uint64_t PlatformCount(const MvPlayer& player, std::uint64_t now) {
    // While paused, time stands still at pausedAt.
    const std::uint64_t end = player.paused ? player.pausedAt : now;
    const std::uint64_t elapsed = end - player.clockStart - player.pausedTotal;
    // Whole seconds and the rest apart, so that the product cannot wrap.
    const std::uint64_t seconds = elapsed / 1000000000u;
    const std::uint64_t rest = elapsed % 1000000000u;
    // With a numerator of 30000, 2.5 seconds give 2 * 30000 + 15000 = 75000.
    return seconds * player.header.rateNumerator + rest * player.header.rateNumerator / 1000000000u;
}

// Owner thread, lock held. The picture follows the sound track's voice as far as the output has mixed
// it, so the two stay together however late the output starts or whatever it drops. While the voice has
// nothing to play (before its first samples, past the track's end, or starved) the platform clock goes
// on from where the voice left it; the count never goes back.
std::uint64_t ClockCount(MvPlayer& player, std::uint64_t now) {
    // The clocks below start from zero at the start of playback, so the seek target is added as an
    // offset.
    const std::uint64_t base = static_cast<std::uint64_t>(player.seekFrame) * player.header.rateDenominator;
    if (player.audioAttached && player.audio.rate > 0) {
        // With a mixer attached, the sound it has read is the clock: 24000 frames at 48000 Hz and
        // a numerator of 30000 give 15000, which is picture 14 at a denominator of 1001.
        return base + player.audioPlayed * player.header.rateNumerator /
                          static_cast<std::uint64_t>(player.audio.rate);
    }
    const auto platformCount = static_cast<std::int64_t>(PlatformCount(player, now));
    std::int64_t buffered = 0;
    const std::int64_t mixed =
        player.voice != nullptr ? SoundExternalVoiceFramesPlayed(player.voice, &buffered) : -1;
    // No voice, or none that can tell its position: the platform clock alone counts.
    if (mixed < 0) {
        return base + static_cast<std::uint64_t>(platformCount);
    }
    std::int64_t count = platformCount + player.voiceOffset;
    // The voice leads while it has sound to play, and the gap to the platform clock is noted. If
    // the voice stands at 900 when the platform clock reads 1000, the offset is -100, and a dry
    // voice at platform count 1100 continues at 1000.
    if (buffered > 0 || player.audio.count > 0) {
        count = mixed * player.header.rateNumerator / kVoiceRate;
        player.voiceOffset = count - platformCount;
    }
    const std::uint64_t clock = base + static_cast<std::uint64_t>(std::max<std::int64_t>(count, 0));
    // Switching between the two clocks may give a slightly smaller count; the last one is kept
    // then, so no picture becomes due twice.
    return std::max(clock, player.timeCount);
}

// Rounds down to the picture whose time has begun. Returns -1 outside playback, which no slot's
// frame can match, so nothing is due then.
std::int64_t DueFrame(const MvPlayer& player) {
    if (player.status != MvStatus::kPlaying || player.header.rateDenominator == 0) {
        return -1;
    }
    return static_cast<std::int64_t>(player.timeCount / player.header.rateDenominator);
}

// The newest decoded frame that is due, or null.
Slot* NewestDue(MvPlayer& player) {
    // The caller holds the lock and must keep it for as long as it uses the returned slot
    // unlocked.
    const std::int64_t due = DueFrame(player);
    Slot* best = nullptr;
    for (std::int32_t i = 0; i < player.slotCount; ++i) {
        Slot& slot = player.slots[static_cast<std::size_t>(i)];
        if (slot.frame >= 0 && !slot.locked && slot.frame <= due &&
            (best == nullptr || slot.frame > best->frame)) {
            best = &slot;
        }
    }
    return best;
}

// Owner thread, lock held: hands the decoded track to the sound kit's voice, as much as its ring takes.
void PumpVoice(MvPlayer& player) {
    AudioRing& ring = player.audio;
    if (player.voice == nullptr || player.paused || player.status != MvStatus::kPlaying ||
        ring.samples == nullptr) {
        return;
    }
    const auto channels = static_cast<std::uint32_t>(ring.channels);
    while (ring.count > 0) {
        // The voice takes one unbroken block, so a run stops at the end of the array and the loop
        // continues at its start. With capacity 96000, readPos 95000 and count 3000, it offers
        // 1000 frames and then 2000.
        const std::uint32_t run = std::min(ring.count, ring.capacity - ring.readPos);
        const std::int32_t written = SoundExternalVoiceWrite(
            player.voice, ring.samples + static_cast<std::size_t>(ring.readPos) * channels,
            static_cast<std::int32_t>(run));
        if (written <= 0) {
            break;
        }
        ring.readPos = (ring.readPos + static_cast<std::uint32_t>(written)) % ring.capacity;
        ring.count -= static_cast<std::uint32_t>(written);
        // Less was taken than offered, so the voice is full; the rest waits for the next call.
        if (static_cast<std::uint32_t>(written) < run) {
            break;
        }
    }
}

} // namespace

void MvInitializeLibrary() {
    std::lock_guard guard(g_library.lock);
    g_library.initialized = true;
}

void MvFinalizeLibrary() {
    std::lock_guard guard(g_library.lock);
    g_library.initialized = false;
    g_library.alloc = nullptr;
    g_library.free = nullptr;
    g_library.object = nullptr;
}

bool MvIsLibraryInitialized() {
    std::lock_guard guard(g_library.lock);
    return g_library.initialized;
}

void MvSetUserAllocator(MvAllocFunc alloc, MvFreeFunc free, void* object) {
    std::lock_guard guard(g_library.lock);
    g_library.alloc = alloc;
    g_library.free = free;
    g_library.object = object;
}

void MvSetErrorCallback(MvErrorCallback callback) {
    g_library.callback.store(callback);
}

const char* MvGetErrorText(MvError id) {
    switch (id) {
    case MvError::kNone:
        return "no error";
    case MvError::kNotInitialized:
        return "E0001 movie library not initialised";
    case MvError::kBadArgument:
        return "E0002 bad argument";
    case MvError::kFileNotFound:
        return "E0003 movie file not found";
    case MvError::kBadFile:
        return "E0004 movie file damaged or not supported";
    case MvError::kNoMemory:
        return "E0005 no memory for the movie";
    }
    return "unknown movie error";
}

// Fails with kNotInitialized before MvInitializeLibrary. The allocator in force now stays with the
// player unless MvPlayerSetAllocator replaces it.
MvPlayerHandle MvPlayerCreate() {
    std::lock_guard guard(g_library.lock);
    if (!g_library.initialized) {
        ReportError(MvError::kNotInitialized);
        return nullptr;
    }
    auto* player = new MvPlayer;
    player->alloc = g_library.alloc;
    player->free = g_library.free;
    player->allocObject = g_library.object;
    return player;
}

void MvPlayerDestroy(MvPlayerHandle player) {
    if (player == nullptr) {
        return;
    }
    {
        // The guard has its own scope because it must unlock the mutex before the player that
        // contains it is deleted.
        std::unique_lock guard(player->lock);
        EndThread(*player, guard);
    }
    delete player;
}

// The number of slots changes with the next playback, but the limits for late pictures use the new
// value at once.
void MvPlayerSetBufferingCount(MvPlayerHandle player, std::int32_t count) {
    if (player != nullptr) {
        player->bufferingCount = std::clamp(count, 1, kMvMaxBuffering);
    }
}

// Call it while no playback holds memory: EndThread releases through the functions set at that
// moment, not through those that allocated.
void MvPlayerSetAllocator(MvPlayerHandle player, MvAllocFunc alloc, MvFreeFunc free, void* object) {
    if (player != nullptr) {
        player->alloc = alloc;
        player->free = free;
        player->allocObject = object;
    }
}

bool MvPlayerSetFile(MvPlayerHandle player, const char* path) {
    // The length must leave room for the terminating zero. A new path is used when the next kit
    // thread starts.
    if (player == nullptr || path == nullptr || std::strlen(path) >= kMvMaxPath) {
        ReportError(MvError::kBadArgument);
        return false;
    }
    std::memcpy(player->path, path, std::strlen(path) + 1);
    return true;
}

// Ends any playback and decodes ahead from picture 0, then rests in kReady until MvPlayerStart. To
// begin elsewhere, seek after this call, since it resets the target.
void MvPlayerPrepare(MvPlayerHandle player) {
    if (player == nullptr) {
        return;
    }
    std::unique_lock guard(player->lock);
    EndThread(*player, guard);
    player->startRequested = false;
    player->paused = false;
    player->seekFrame = 0;
    StartThread(*player);
}

void MvPlayerStart(MvPlayerHandle player) {
    if (player == nullptr) {
        return;
    }
    std::unique_lock guard(player->lock);
    // After a stop or a finished playback everything is loaded afresh, from the last seek target.
    // In other states the decoded pictures are kept and only the wish to start is recorded;
    // MvPlayerExecuteMain acts on it. A player in kError needs a stop or a prepare first.
    if (player->status == MvStatus::kStop || player->status == MvStatus::kPlayEnd) {
        EndThread(*player, guard);
        StartThread(*player);
    }
    if (player->status != MvStatus::kError) {
        player->startRequested = true;
    }
}

void MvPlayerStop(MvPlayerHandle player) {
    if (player == nullptr) {
        return;
    }
    std::unique_lock guard(player->lock);
    EndThread(*player, guard);
    player->startRequested = false;
    player->paused = false;
    player->timeCount = 0;
    player->status = MvStatus::kStop;
}

void MvPlayerPause(MvPlayerHandle player, bool on) {
    if (player == nullptr) {
        return;
    }
    std::lock_guard guard(player->lock);
    // A repeated pause must not overwrite pausedAt, or the time already spent paused would count
    // as played.
    if (on == player->paused) {
        return;
    }
    const std::uint64_t now = platform::os::MonotonicNanoseconds();
    if (on) {
        player->pausedAt = now;
    } else if (player->status == MvStatus::kPlaying) {
        player->pausedTotal += now - player->pausedAt;
    }
    player->paused = on;
    if (player->voice != nullptr) {
        SoundExternalVoicePause(player->voice, on);
    }
}

bool MvPlayerIsPaused(MvPlayerHandle player) {
    if (player == nullptr) {
        return false;
    }
    std::lock_guard guard(player->lock);
    return player->paused;
}

// Ignored while playing. Otherwise the target is kept for the next playback, and a running kit
// thread is woken to discard its pictures and decode from there.
void MvPlayerSeek(MvPlayerHandle player, std::uint32_t frame) {
    if (player == nullptr) {
        return;
    }
    std::lock_guard guard(player->lock);
    if (player->status == MvStatus::kPlaying) {
        return;
    }
    player->seekFrame = frame;
    if (player->threadRunning) {
        player->seekRequested = true;
        player->decoderWaiting = false;
        player->wake.notify_all();
    }
}

// The steps stand in the order of the statuses and fall through, so one call can pass several of
// them. Call it regularly: no status moves forward without it.
void MvPlayerExecuteMain(MvPlayerHandle player) {
    if (player == nullptr) {
        return;
    }
    std::unique_lock guard(player->lock);
    WaitIdle(*player, guard);
    MvPlayer& p = *player;
    if (p.status == MvStatus::kStop || p.status == MvStatus::kError || p.status == MvStatus::kPlayEnd) {
        return;
    }
    // Reported once, since the check above returns early on every later call.
    if (p.decoderFailed) {
        p.status = MvStatus::kError;
        ReportError(p.decoderError);
        return;
    }
    if (p.status == MvStatus::kDecodeHeader && p.headerKnown) {
        p.status = MvStatus::kWaitPrepare;
    }
    if (p.status == MvStatus::kWaitPrepare && p.slotsReady) {
        p.status = MvStatus::kPrepare;
    }
    if (p.status == MvStatus::kPrepare) {
        std::int32_t decoded = 0;
        for (std::int32_t i = 0; i < p.slotCount; ++i) {
            decoded += p.slots[static_cast<std::size_t>(i)].frame >= 0 ? 1 : 0;
        }
        // Ready when all slots are full. A movie of two pictures can never fill three slots, so
        // reaching its end counts too. With a seek pending, the full slots still hold pictures
        // from the old position.
        if ((decoded == p.slotCount && !p.seekRequested) || p.decoderEnded) {
            p.status = MvStatus::kReady;
        }
    }
    if (p.status == MvStatus::kReady && p.startRequested) {
        p.status = MvStatus::kPlaying;
        p.clockStart = platform::os::MonotonicNanoseconds();
        p.pausedTotal = 0;
        // A player paused before its start then shows zero elapsed time until it is resumed.
        p.pausedAt = p.clockStart;
        p.audioPlayed = 0;
        p.voiceOffset = 0;
        p.timeCount = 0;
        // Begins at the seek target: picture 100 at a denominator of 1001 gives 100100, so that
        // picture is due at once.
        p.timeCount = ClockCount(p, p.clockStart);
        // Without a mixer of its own the track plays as a streamed voice of the sound kit's music
        // category, at the player's volume; the picture keeps the platform clock then.
        if (!p.audioAttached && p.audio.samples != nullptr && p.audio.rate == kVoiceRate &&
            SoundIsInitialized()) {
            p.voice = SoundExternalVoiceOpen(p.audio.channels, kMusicCategory, p.volume);
            // Not an error: the movie plays on without sound, timed by the platform clock.
            if (p.voice == nullptr) {
                platform::os::DebugPrint("MvPlayer: %s: the sound kit has no voice for the sound track\n",
                                         p.path);
            }
            // MvPlayerPause found no voice to pause before this point, so the pause is passed on
            // now.
            if (p.voice != nullptr && p.paused) {
                SoundExternalVoicePause(p.voice, true);
            }
        }
    }
    if (p.status == MvStatus::kPlaying) {
        // Frames nobody took while they were due are dropped, so decoding goes on without a reader.
        const std::int64_t due = DueFrame(p);
        for (std::int32_t i = 0; i < p.slotCount; ++i) {
            Slot& slot = p.slots[static_cast<std::size_t>(i)];
            // With a buffering count of 3, picture 10 survives while 13 is due and is dropped at
            // 14.
            if (slot.frame >= 0 && !slot.locked && slot.frame + p.bufferingCount < due) {
                slot.frame = -1;
                p.decoderWaiting = false;
                p.wake.notify_all();
            }
        }
    }
    // The last picture gets its full time: of 100 pictures the last is number 99, and the end
    // comes when 100 would be due. The thread and its memory stay until the next start, prepare,
    // stop or destroy.
    if (p.status == MvStatus::kPlaying && p.decoderEnded &&
        DueFrame(p) >= static_cast<std::int64_t>(p.header.frameCount)) {
        p.status = MvStatus::kPlayEnd;
    }
}

// The only place where time advances during playback, so all calls between two of these agree on
// which picture is due. It also feeds the voice, which runs dry if the calls stop coming.
void MvPlayerSyncMasterTimer(MvPlayerHandle player) {
    if (player == nullptr) {
        return;
    }
    std::unique_lock guard(player->lock);
    WaitIdle(*player, guard);
    if (player->status == MvStatus::kPlaying) {
        player->timeCount = ClockCount(*player, platform::os::MonotonicNanoseconds());
    }
    PumpVoice(*player);
}

MvStatus MvPlayerGetStatus(MvPlayerHandle player) {
    if (player == nullptr) {
        return MvStatus::kStop;
    }
    std::lock_guard guard(player->lock);
    return player->status;
}

bool MvPlayerGetHeader(MvPlayerHandle player, MvHeader* header) {
    if (player == nullptr || header == nullptr) {
        return false;
    }
    std::lock_guard guard(player->lock);
    // The kit thread may know the header earlier, but it is given out only once
    // MvPlayerExecuteMain has moved the status on. The comparison relies on the order of the
    // MvStatus values.
    if (!player->headerKnown || player->status < MvStatus::kWaitPrepare ||
        player->status == MvStatus::kError) {
        return false;
    }
    *header = player->header;
    return true;
}

// Seconds are count / unit, for example 75000 / 30000 = 2.5. Outside playback and its end both are
// 0, so check unit before dividing.
void MvPlayerGetTime(MvPlayerHandle player, std::uint64_t* count, std::uint64_t* unit) {
    std::uint64_t c = 0, u = 0;
    if (player != nullptr) {
        std::lock_guard guard(player->lock);
        if (player->status == MvStatus::kPlaying || player->status == MvStatus::kPlayEnd) {
            c = player->timeCount;
            u = player->header.rateNumerator;
        }
    }
    if (count != nullptr) {
        *count = c;
    }
    if (unit != nullptr) {
        *unit = u;
    }
}

bool MvPlayerIsFrameOnTime(MvPlayerHandle player) {
    if (player == nullptr) {
        return false;
    }
    std::lock_guard guard(player->lock);
    return NewestDue(*player) != nullptr;
}

// Gives the newest due picture and frees older ones that were skipped. With 4, 5 and 6 decoded and
// 5 due, it locks 5, frees 4 and keeps 6. The slot stays out of use until MvPlayerReleaseFrame.
bool MvPlayerLockFrame(MvPlayerHandle player, MvFrameInfo* frame) {
    if (player == nullptr || frame == nullptr) {
        return false;
    }
    std::lock_guard guard(player->lock);
    Slot* best = NewestDue(*player);
    if (best == nullptr) {
        return false;
    }
    bool freed = false;
    for (std::int32_t i = 0; i < player->slotCount; ++i) {
        Slot& slot = player->slots[static_cast<std::size_t>(i)];
        if (&slot != best && !slot.locked && slot.frame >= 0 && slot.frame < best->frame) {
            slot.frame = -1;
            freed = true;
        }
    }
    best->locked = true;
    *frame = {best->frame, player->header.width, player->header.height,
              static_cast<std::int32_t>(best - player->slots.data())};
    if (freed) {
        player->decoderWaiting = false;
        player->wake.notify_all();
    }
    return true;
}

bool MvPlayerIsFrameToBeDropped(MvPlayerHandle player, const MvFrameInfo& frame) {
    if (player == nullptr) {
        return true;
    }
    std::lock_guard guard(player->lock);
    // The same limit that MvPlayerExecuteMain uses for slots nobody took: at a buffering count of
    // 3, picture 10 is too late once 14 is due. Outside playback nothing is.
    return DueFrame(*player) - frame.frameNumber > player->bufferingCount;
}

bool MvPlayerConvertFrame(MvPlayerHandle player, const MvFrameInfo& frame, const MvPlanes& planes) {
    if (player == nullptr || frame.slot < 0 || frame.slot >= kMvMaxBuffering) {
        return false;
    }
    std::lock_guard guard(player->lock);
    const Slot& slot = player->slots[static_cast<std::size_t>(frame.slot)];
    // Slot and picture number must both still match, so a frame info kept after its release can't
    // read a newer picture.
    if (!slot.locked || slot.frame != frame.frameNumber || slot.data == nullptr) {
        return false;
    }
    const std::uint32_t width = player->header.width;
    const std::uint32_t height = player->header.height;
    const MvPlane* targets[3] = {&planes.y, &planes.u, &planes.v};
    for (int plane = 0; plane < 3; ++plane) {
        // The two colour planes have half the width and height: 640 x 360 goes with 320 x 180.
        const std::uint32_t w = plane == 0 ? width : width / 2;
        const std::uint32_t h = plane == 0 ? height : height / 2;
        const MvPlane& target = *targets[plane];
        // All three targets are tested before anything is copied, so a refusal leaves them
        // untouched. The last row needs no padding: pitch 1024 with 640 x 360 needs 1024 * 359 +
        // 640 = 368256 bytes.
        if (target.data == nullptr || target.pitch < w ||
            target.size < static_cast<std::uint64_t>(target.pitch) * (h - 1) + w) {
            platform::os::DebugPrint("MvPlayer: plane %d of %u x %u refused (pitch %u, %llu bytes)\n", plane,
                                     w, h, target.pitch, static_cast<unsigned long long>(target.size));
            return false;
        }
    }
    // The slot is locked: the kit thread leaves it alone while the lock is dropped for the copy.
    const std::uint8_t* source = slot.data;
    // The slot holds the planes one after another without padding, so the source simply runs on;
    // only the target steps by its pitch.
    for (int plane = 0; plane < 3; ++plane) {
        const std::uint32_t w = plane == 0 ? width : width / 2;
        const std::uint32_t h = plane == 0 ? height : height / 2;
        const MvPlane& target = *targets[plane];
        for (std::uint32_t row = 0; row < h; ++row) {
            std::memcpy(target.data + static_cast<std::size_t>(row) * target.pitch, source, w);
            source += w;
        }
    }
    return true;
}

void MvPlayerReleaseFrame(MvPlayerHandle player, MvFrameInfo* frame) {
    if (player == nullptr || frame == nullptr || frame->slot < 0 || frame->slot >= kMvMaxBuffering) {
        return;
    }
    std::lock_guard guard(player->lock);
    Slot& slot = player->slots[static_cast<std::size_t>(frame->slot)];
    // The number check keeps an outdated frame info from freeing a slot that has since been locked
    // for another picture.
    if (slot.locked && slot.frame == frame->frameNumber) {
        slot.locked = false;
        slot.frame = -1;
        player->decoderWaiting = false;
        player->wake.notify_all();
    }
    // Makes a second release of the same info do nothing.
    frame->slot = -1;
}

// Reaches the sound by either way: an open voice is told at once, and MvPlayerReadAudio applies
// the value to the samples it hands out.
void MvPlayerSetVolume(MvPlayerHandle player, float volume) {
    if (player != nullptr) {
        std::lock_guard guard(player->lock);
        player->volume = volume;
        if (player->voice != nullptr) {
            SoundExternalVoiceSetVolume(player->voice, volume);
        }
    }
}

float MvPlayerGetVolume(MvPlayerHandle player) {
    if (player == nullptr) {
        return 0.0f;
    }
    std::lock_guard guard(player->lock);
    return player->volume;
}

// False until the kit thread has set up the ring, and for a movie without a usable track.
bool MvPlayerGetAudioFormat(MvPlayerHandle player, std::int32_t* channels, std::int32_t* rate) {
    if (player == nullptr) {
        return false;
    }
    std::lock_guard guard(player->lock);
    if (player->audio.samples == nullptr) {
        return false;
    }
    if (channels != nullptr) {
        *channels = player->audio.channels;
    }
    if (rate != nullptr) {
        *rate = player->audio.rate;
    }
    return true;
}

// Set it before prepare or start: the kit thread decides only at its beginning whether to take
// memory for sound. It also makes the mixer's reading the clock of the picture.
void MvPlayerAttachAudio(MvPlayerHandle player, bool attached) {
    if (player != nullptr) {
        std::lock_guard guard(player->lock);
        player->audioAttached = attached;
    }
}

std::uint32_t MvPlayerReadAudio(MvPlayerHandle player, float* interleaved, std::uint32_t frames) {
    if (player == nullptr || interleaved == nullptr) {
        return 0;
    }
    std::lock_guard guard(player->lock);
    AudioRing& ring = player->audio;
    if (ring.samples == nullptr || ring.channels <= 0) {
        return 0;
    }
    const auto channels = static_cast<std::uint32_t>(ring.channels);
    // Silence first, so whatever the ring can't supply is already filled in.
    std::fill(interleaved, interleaved + static_cast<std::size_t>(frames) * channels, 0.0f);
    // A paused player delivers silence without consuming samples or moving the clock.
    if (player->status != MvStatus::kPlaying || player->paused) {
        return frames;
    }
    // With 200 frames in the ring and 512 asked for, 200 carry sound, 312 are silent, and the
    // clock moves by 512.
    const std::uint32_t count = std::min(frames, ring.count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t at = (ring.readPos + i) % ring.capacity;
        for (std::uint32_t c = 0; c < channels; ++c) {
            interleaved[i * channels + c] = ring.samples[at * channels + c] * player->volume;
        }
    }
    ring.readPos = (ring.readPos + count) % ring.capacity;
    // No wake-up is needed here, as the kit thread never waits for room in the ring.
    ring.count -= count;
    // Silence after a short track still moves the clock, so the picture never waits for sound.
    player->audioPlayed += frames;
    return frames;
}

// A counter, not a flag, so guards may overlap and lockstep lasts until the last one is gone.
ScopedMvLockstep::ScopedMvLockstep() {
    g_library.lockstep.fetch_add(1);
}
ScopedMvLockstep::~ScopedMvLockstep() {
    g_library.lockstep.fetch_sub(1);
}

} // namespace platform::kit
