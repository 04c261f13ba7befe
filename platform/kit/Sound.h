#pragma once
// The sound kit: configuration, cue sheets and wave banks (SoundFormat.h), players that start
// playbacks on voices from three pools, categories with AISAC curves, 3-D sources and one listener,
// and a mixer that feeds platform/audio.
//
// Every call takes the kit's lock (recursive), from any thread. The output thread mixes without the
// lock: it reads what the calls publish through atomics and per-voice rings, and never allocates,
// reads files or decodes. The server tick (SoundExecuteServer, once per frame) opens and decodes
// streamed waves into the rings and advances each playback's virtual clock by the platform clock's
// elapsed time: a one-shot is removed once its length has run, a loop never is. Time runs only for a
// playback that is started, ready and not paused.
//
// Memory: the library, each configuration and each sheet work in memory the caller gives; the kit
// allocates nothing itself (the Vorbis decoder keeps its own small state).

#include <cstdint>

namespace platform::kit {

inline constexpr std::uint32_t kSoundInvalidId = 0xFFFFFFFFu;
inline constexpr std::int32_t kSoundPools = 3;
inline constexpr std::int32_t kSoundMaxVoices = 64;
inline constexpr std::int32_t kSoundMaxPlaybacks = 128;
inline constexpr std::int32_t kSoundMaxStreams = 16;
inline constexpr std::int32_t kSoundMaxPlayers = 8;
inline constexpr std::int32_t kSoundMaxSources = 64;
inline constexpr std::int32_t kSoundMaxControls = 16; // AISAC control values a player or playback holds
inline constexpr std::int32_t kSoundMaxAttached = 8;  // global AISACs attached to a player or category
// Frames of a streamed voice's ring (about a third of a second).
inline constexpr std::int32_t kSoundStreamRingFrames = 16384;

struct SoundConfig {
    std::int32_t serverFrequency = 60; // 60 or 30
    std::int32_t voiceLimit = 48;
    std::int32_t outputRate = 48000;
    std::int32_t outputChannels = 6;
    std::int32_t buses = 8;
    std::int32_t maxStreams = 12;
    std::int32_t maxSources = 48;
};

enum class SoundStatus : std::int32_t { kPreparing = 1, kPlaying = 2, kRemoved = 3 };
enum class SoundPanType : std::int32_t { kPlain = 0, kPos3d = 1 };

struct SoundVec3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

using SoundSheet = struct SoundSheetState*;
using SoundPlaybackId = std::uint32_t;

// Library.
std::int64_t SoundCalcWorkSize(const SoundConfig& config);
bool SoundInitialize(const SoundConfig& config, void* work, std::int64_t workSize);
void SoundFinalize();
bool SoundIsInitialized();
// The server tick: streams, statuses and the virtual clock (update worker, once per frame).
void SoundExecuteServer();
// The clock the server tick measures elapsed time on, in nanoseconds; null (the default) is the
// platform's monotonic clock. A scripted run sets one that follows its frames, so one-shots end on the
// same frame in every run. The next tick counts from the new clock's present value.
using SoundClock = std::uint64_t (*)();
void SoundSetClock(SoundClock clock);

// The kit's lock, for callers that must make several calls as one (the output never takes it).
class SoundKitGuard {
public:
    SoundKitGuard();
    ~SoundKitGuard();
    SoundKitGuard(const SoundKitGuard&) = delete;
    SoundKitGuard& operator=(const SoundKitGuard&) = delete;
};

// Configuration. The data is copied into the work memory.
std::int64_t SoundAcfCalcWorkSize(const void* data, std::int64_t size); // -1 when the data is refused
bool SoundRegisterAcf(const void* data, std::int64_t size, void* work, std::int64_t workSize);
void SoundUnregisterAcf();
std::int32_t SoundGetGlobalAisacNumberByName(const char* name); // -1 when absent
const char* SoundGetGlobalAisacName(std::int32_t number);       // null when absent
std::int32_t SoundGetGlobalAisacControlId(std::int32_t number); // -1 when absent
std::int32_t SoundGetAisacControlIdByName(const char* name);    // control id of the AISAC of that name
const char* SoundGetAisacControlName(std::int32_t controlId);
std::int32_t SoundGetDspSettingCount();
std::int64_t SoundGetDspWorkSize(std::int32_t index);
bool SoundSetDspWork(std::int32_t index, void* work, std::int64_t workSize);

// Voice pools (three, numbered 0..2), the streaming bandwidth manager and the second output rack.
bool SoundCreateVoicePool(std::int32_t pool, std::int32_t voices, std::int32_t maxChannels,
                          std::int32_t maxRate);
void SoundDestroyVoicePools();
std::int32_t SoundGetVoicesInUse(std::int32_t pool);
bool SoundCreateStreamingManager(std::int32_t streams, std::int64_t bytesPerSecond);
void SoundDestroyStreamingManager();
std::int32_t SoundCreateRack(std::int32_t buses, std::int32_t rate, std::int32_t serverFrequency); // -1 fail
void SoundDestroyRack(std::int32_t rack);

// Cue sheets. The sheet reads the caller's data in place while it is loaded; in-memory waves are
// decoded into the work memory at load. `awbPath` (may be null) names the wave bank its streamed
// cues read through the file-system kit.
std::int64_t SoundSheetCalcWorkSize(const void* data, std::int64_t size); // -1 when refused
SoundSheet SoundSheetLoad(const void* data, std::int64_t size, const char* awbPath, void* work,
                          std::int64_t workSize);
// Stops the sheet's playbacks and returns once the output has let go of its data.
void SoundSheetRelease(SoundSheet sheet);
bool SoundSheetCueExists(SoundSheet sheet, std::int32_t cueId);
std::int32_t SoundSheetCueIdByName(SoundSheet sheet, const char* name); // -1 when absent
std::int32_t SoundSheetCueCount(SoundSheet sheet);
const char* SoundSheetCueName(SoundSheet sheet, std::int32_t index);
std::int32_t SoundSheetCueIdByIndex(SoundSheet sheet, std::int32_t index);
std::int32_t SoundSheetCueLength(SoundSheet sheet, std::int32_t cueId);   // ms, negative loops, -1 absent
std::int32_t SoundSheetCuePriority(SoundSheet sheet, std::int32_t cueId); // -255 absent

// Players: settings that each start gives its playback, and that Update hands to live playbacks.
std::int32_t SoundPlayerCreate(std::int32_t pool, std::int32_t voicePriority); // -1 fail
void SoundPlayerDestroy(std::int32_t player);
void SoundPlayerSetCue(std::int32_t player, SoundSheet sheet, std::int32_t cueId);
void SoundPlayerSetVolume(std::int32_t player, float volume);
void SoundPlayerSetParameters(std::int32_t player, float a, float b);
void SoundPlayerSetPanType(std::int32_t player, SoundPanType type);
void SoundPlayerSetStartTime(std::int32_t player, std::int64_t ms);
void SoundPlayerSetListener(std::int32_t player, bool useListener);
void SoundPlayerSetSource(std::int32_t player, std::int32_t source); // -1 none
void SoundPlayerSetRack(std::int32_t player, std::int32_t rack);
void SoundPlayerSetAisacById(std::int32_t player, std::int32_t controlId, float value); // clamped 0..1
bool SoundPlayerSetAisacByName(std::int32_t player, const char* name, float value);
float SoundPlayerGetAisac(std::int32_t player, std::int32_t controlId);
bool SoundPlayerAttachAisac(std::int32_t player, std::int32_t globalNumber);
bool SoundPlayerDetachAisac(std::int32_t player, std::int32_t globalNumber);
void SoundPlayerDetachAllAisacs(std::int32_t player);
std::int32_t SoundPlayerGetAttachedAisacCount(std::int32_t player);
std::int32_t SoundPlayerGetAttachedAisac(std::int32_t player, std::int32_t index); // number, -1 none
void SoundPlayerUpdateAll(std::int32_t player);
void SoundPlayerUpdate(std::int32_t player, SoundPlaybackId id);
// kSoundInvalidId when no cue is set or the playback table is full. A start beyond the pool's voices
// plays as a virtual voice: its clock and status run, but it is not heard.
SoundPlaybackId SoundPlayerStart(std::int32_t player);
SoundPlaybackId SoundPlayerPrepare(std::int32_t player);

// Playbacks; an id that is no longer live reads as removed.
SoundStatus SoundPlaybackGetStatus(SoundPlaybackId id);
void SoundPlaybackPause(SoundPlaybackId id, bool pause);
bool SoundPlaybackIsPaused(SoundPlaybackId id);
void SoundPlaybackStop(SoundPlaybackId id);
std::int64_t SoundPlaybackGetTimeMs(SoundPlaybackId id); // -1 when not live
bool SoundPlaybackIsVirtual(SoundPlaybackId id);
float SoundPlaybackGetAisac(SoundPlaybackId id, std::int32_t controlId);
// The playback's pan (-1 left .. 1 right); false when it is not live.
bool SoundPlaybackGetPan(SoundPlaybackId id, float* pan);
// The gain the output applies (volume, category, AISACs, distance), for tests and meters.
float SoundPlaybackGetGain(SoundPlaybackId id);

// Categories by their configuration number.
void SoundCategorySetVolume(std::int32_t category, float volume);
float SoundCategoryGetVolume(std::int32_t category); // -1 for an unknown category
bool SoundCategoryAttachAisac(std::int32_t category, std::int32_t globalNumber);
bool SoundCategoryDetachAisac(std::int32_t category, std::int32_t globalNumber);
void SoundCategoryDetachAllAisacs(std::int32_t category);
std::int32_t SoundCategoryGetAttachedAisacCount(std::int32_t category);
std::int32_t SoundCategoryGetAttachedAisac(std::int32_t category, std::int32_t index);
// The control value of an attached global AISAC for this category, clamped to 0..1.
bool SoundCategorySetAisacControl(std::int32_t category, std::int32_t globalNumber, float value);
float SoundCategoryGetAisacControl(std::int32_t category, std::int32_t globalNumber); // -1 not attached
// The send level to bus 1..3 the category's attached AISACs give.
float SoundCategoryGetBusSend(std::int32_t category, std::int32_t bus);

// 3-D sources (0 .. maxSources - 1) and the listener.
void SoundSourceReset(std::int32_t source);
void SoundSourceSetPosition(std::int32_t source, const SoundVec3& position);
void SoundSourceSetVelocity(std::int32_t source, const SoundVec3& velocity);
void SoundSourceSetCone(std::int32_t source, float insideDegrees, float outsideDegrees, float outsideVolume);
void SoundSourceUpdate(std::int32_t source);
void SoundListenerSetPosition(const SoundVec3& position);
void SoundListenerSetOrientation(const SoundVec3& front, const SoundVec3& up);
void SoundListenerSetFocusPoint(const SoundVec3& point);
void SoundListenerSetDistanceFocus(float level);
void SoundListenerSetDirectionFocus(float level);
void SoundListenerUpdate();

// An external stream voice (e.g. a movie's sound track): the owner writes 48 kHz float frames of
// `channels` channels into the ring from its own thread; the output mixes them in `category`.
struct SoundExternalVoice;
SoundExternalVoice* SoundExternalVoiceOpen(std::int32_t channels, std::int32_t category, float volume);
// Frames written (fewer when the ring is full); never blocks.
std::int32_t SoundExternalVoiceWrite(SoundExternalVoice* voice, const float* frames, std::int32_t count);
void SoundExternalVoicePause(SoundExternalVoice* voice, bool pause);
void SoundExternalVoiceSetVolume(SoundExternalVoice* voice, float volume);
// Frames the output has mixed since the voice opened, and in `buffered` those written but not mixed
// yet; -1 when no output mixes (the null sink), so a clock that follows the voice would stand still.
std::int64_t SoundExternalVoiceFramesPlayed(SoundExternalVoice* voice, std::int64_t* buffered = nullptr);
// Returns once the output has let go of the voice.
void SoundExternalVoiceClose(SoundExternalVoice* voice);

// The mix the output calls; exposed for the benchmark.
void SoundMix(float* out, std::int32_t frames);

} // namespace platform::kit
