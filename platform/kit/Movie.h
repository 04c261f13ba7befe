#pragma once
// The movie kit: a player that streams one movie file (MovieContainer.h), decodes it on a kit thread a
// few frames ahead into memory taken from the caller's allocator at prepare, and hands out the frame
// that is due by its clock. The clock is the played sound track when a mixer reads it, else the
// platform clock. One owner thread makes the player calls; the mixer may read the sound track from its
// own thread.

#include <cstdint>

namespace platform::kit {

// Player statuses; the values below kPlaying are the steps of preparation.
enum class MvStatus : std::int32_t {
    kStop = 0,
    kDecodeHeader = 1,
    kWaitPrepare = 2, // the header can be read from here on
    kPrepare = 3,
    kReady = 4,
    kPlaying = 5,
    kPlayEnd = 6,
    kError = 7,
};

enum class MvError : std::uint32_t {
    kNone = 0,
    kNotInitialized = 1,
    kBadArgument = 2,
    kFileNotFound = 3,
    kBadFile = 4,
    kNoMemory = 5,
};

// Gets the text of an error from the kit (MvGetErrorText) and returns it.
using MvErrorCallback = const char* (*)(MvError id);
// A request of 0 bytes may return null.
using MvAllocFunc = void* (*)(void* object, std::uint32_t size);
using MvFreeFunc = void (*)(void* object, void* memory);

void MvInitializeLibrary();
void MvFinalizeLibrary();
bool MvIsLibraryInitialized();
// Players created afterwards take these hooks unless they are given their own.
void MvSetUserAllocator(MvAllocFunc alloc, MvFreeFunc free, void* object);
void MvSetErrorCallback(MvErrorCallback callback);
const char* MvGetErrorText(MvError id);

inline constexpr std::uint32_t kMvMaxPath = 256;
inline constexpr std::int32_t kMvMaxBuffering = 8;

struct MvHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t alpha = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t rateNumerator = 0;
    std::uint32_t rateDenominator = 0;
    bool hasAudio = false;
};

// A locked frame; valid until MvPlayerReleaseFrame.
struct MvFrameInfo {
    std::int32_t frameNumber = -1;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t slot = -1;
};

// One caller plane: `pitch` bytes a row, `size` bytes in all.
struct MvPlane {
    std::uint8_t* data = nullptr;
    std::uint32_t pitch = 0;
    std::uint64_t size = 0;
};
struct MvPlanes {
    MvPlane y, u, v;
};

struct MvPlayer;
using MvPlayerHandle = MvPlayer*;

// Null before MvInitializeLibrary (reported to the error callback).
MvPlayerHandle MvPlayerCreate();
// Stops the kit thread and gives the frame memory back.
void MvPlayerDestroy(MvPlayerHandle player);
// Frames decoded ahead, 1 to kMvMaxBuffering (clamped); taken at the next prepare.
void MvPlayerSetBufferingCount(MvPlayerHandle player, std::int32_t count);
void MvPlayerSetAllocator(MvPlayerHandle player, MvAllocFunc alloc, MvFreeFunc free, void* object);
// False (and nothing changes) for a null or overlong path.
bool MvPlayerSetFile(MvPlayerHandle player, const char* path);
// Starts the kit thread on the file; the status then steps up to kReady.
void MvPlayerPrepare(MvPlayerHandle player);
// Plays once ready (prepares first when stopped).
void MvPlayerStart(MvPlayerHandle player);
// Ends the kit thread and gives the frame memory back; status kStop.
void MvPlayerStop(MvPlayerHandle player);
void MvPlayerPause(MvPlayerHandle player, bool on);
bool MvPlayerIsPaused(MvPlayerHandle player);
// Playback starts at `frame` (before a start; while playing it is ignored).
void MvPlayerSeek(MvPlayerHandle player, std::uint32_t frame);
// Once a frame: advances the status.
void MvPlayerExecuteMain(MvPlayerHandle player);
// Once a frame: samples the clock that the time and the due frame follow until the next call.
void MvPlayerSyncMasterTimer(MvPlayerHandle player);
MvStatus MvPlayerGetStatus(MvPlayerHandle player);
// False until the status reaches kWaitPrepare.
bool MvPlayerGetHeader(MvPlayerHandle player, MvHeader* header);
// Play time in seconds is count / unit; unit is the frame-rate numerator, so count / denominator is the
// frame due. 0 / 0 before playing.
void MvPlayerGetTime(MvPlayerHandle player, std::uint64_t* count, std::uint64_t* unit);

// True when a decoded frame is due and not yet handed out.
bool MvPlayerIsFrameOnTime(MvPlayerHandle player);
// Locks the newest due frame; older due frames are dropped unseen. False when none is due.
bool MvPlayerLockFrame(MvPlayerHandle player, MvFrameInfo* frame);
// True when the locked frame is so late that showing it would only hold the picture back.
bool MvPlayerIsFrameToBeDropped(MvPlayerHandle player, const MvFrameInfo& frame);
// Copies the locked frame into the caller's planes. False, writing nothing, when a plane is null, its
// pitch is below its width or its size below pitch x rows.
bool MvPlayerConvertFrame(MvPlayerHandle player, const MvFrameInfo& frame, const MvPlanes& planes);
void MvPlayerReleaseFrame(MvPlayerHandle player, MvFrameInfo* frame);

void MvPlayerSetVolume(MvPlayerHandle player, float volume);
float MvPlayerGetVolume(MvPlayerHandle player);

// Sound track, for the sound kit's mixer. Attach before start: the clock then follows the frames the
// mixer reads. Read gives interleaved floats at the track's rate and channel count, times the volume;
// silence while not playing, paused or when the track runs short. False / 0 without a track.
bool MvPlayerGetAudioFormat(MvPlayerHandle player, std::int32_t* channels, std::int32_t* rate);
void MvPlayerAttachAudio(MvPlayerHandle player, bool attached);
std::uint32_t MvPlayerReadAudio(MvPlayerHandle player, float* interleaved, std::uint32_t frames);

// Test hook: while alive, ExecuteMain and SyncMasterTimer first wait until the kit thread has nothing
// left to do, so frames are decoded in lockstep with the caller's frames.
class ScopedMvLockstep {
public:
    ScopedMvLockstep();
    ~ScopedMvLockstep();
    ScopedMvLockstep(const ScopedMvLockstep&) = delete;
    ScopedMvLockstep& operator=(const ScopedMvLockstep&) = delete;
};

} // namespace platform::kit
