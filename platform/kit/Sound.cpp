/*
 * Runs the sound kit: players hold settings, a start copies them into a playback, and the playback
 * borrows a voice that the audio output mixes. Control calls take g_lock, except a few such as
 * SoundExternalVoiceWrite, while SoundMix runs on the output's side without it and sees voices
 * through their atomics. A voice that is let go can be claimed again only after any mix that may
 * still read it has ended, tracked by g_mixEpoch. SoundInitialize comes first, then pools and
 * sheets, and SoundExecuteServer must be called regularly, because it feeds streams, advances
 * playback time and removes finished playbacks.
 */
#include "platform/kit/Sound.h"

#include "platform/audio/AudioOutput.h"
#include "platform/kit/FileSystem.h"
#include "platform/kit/SoundFormat.h"
#include "platform/kit/SoundWave.h"
#include "platform/os/Clock.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>

namespace platform::kit {
namespace {

using os::DebugPrint;

// External voices use the last kExternalVoices entries of the voice array and the stream entries
// that start at Kit::streamCount, so cues cannot use up the voices meant for them.
constexpr std::int32_t kExternalVoices = 4;
constexpr std::int32_t kMixChannels = audio::kMixChannels;
// Each ring has room for the widest layout the mixer takes, kMixChannels floats per frame,
// whatever the wave it later carries.
constexpr std::uint64_t kRingBytes = std::uint64_t{kSoundStreamRingFrames} * kMixChannels * sizeof(float);
// A streamed playback is ready once its ring holds this much (or the whole wave).
constexpr std::uint64_t kReadyFrames = kSoundStreamRingFrames / 2;
// Distance up to which a 3-D source keeps its full gain. Beyond it the gain falls as kNearDistance
// / distance, so a source at 40 units plays at 0.25.
constexpr float kNearDistance = 10.0f;

// Bumped by the output at the start and end of each mix: odd while a mix runs.
std::atomic<std::uint64_t> g_mixEpoch{0};
// Recursive because kit functions call each other with the lock held, for example
// RecomputeCategory calling SoundExternalVoiceSetVolume. SoundMix must not take it, since
// WaitForMixer spins while holding it.
std::recursive_mutex g_lock;

// True once no mix that might have seen the state of `snapshot` is still running.
bool MixerPassed(std::uint64_t snapshot) {
    // An even snapshot was taken between mixes, and a later mix already sees the changed state. An
    // odd one was taken inside a mix, which has ended once the counter differs: snapshot 7 passes
    // when the epoch reaches 8.
    return (snapshot & 1) == 0 || g_mixEpoch.load() != snapshot;
}

// Deactivate the voices first: the wait covers only a mix that is running when the snapshot is
// taken. A mix that starts later does not prolong the wait, because the epoch has moved on by
// then.
void WaitForMixer() {
    const std::uint64_t snapshot = g_mixEpoch.load();
    while (!MixerPassed(snapshot)) {
        std::this_thread::yield();
    }
}

// One mixer channel strip. The kit fills in the source fields while `active` is 0 and then sets
// it. From then on only `paused` and `gains` may change under a running mix, which is why they are
// atomic.
struct Voice {
    // Published to the output: the source fields are written while `active` is 0.
    std::atomic<std::uint32_t> active{0};
    std::atomic<std::uint32_t> paused{0};
    // One factor per output channel, with volume, distance and pan already multiplied in by
    // ComputeGain or SoundExternalVoiceSetVolume.
    std::array<std::atomic<float>, kMixChannels> gains{};
    // Samples of an in-memory wave, owned by its sheet. Null when the voice reads from `ring`
    // instead.
    const float* data = nullptr;
    std::uint64_t frames = 0;
    std::uint32_t channels = 1;
    bool loop = false;
    SoundRing* ring = nullptr;
    std::uint64_t position = 0; // the output's, while active
    // Kit side, under the lock.
    std::int32_t pool = -1;
    // `claimed` means a playback or an external voice holds this entry. After release `grace` is
    // set, and `graceEpoch` keeps the mix epoch that has to pass before the entry is handed out
    // again.
    bool claimed = false;
    bool grace = false;
    std::uint64_t graceEpoch = 0;
};

// One AISAC control value. An id below 0 marks a free slot.
struct Control {
    std::int32_t id = -1;
    float value = 0.0f;
};

// What a player is set to. Starting copies the whole block into the playback, so later changes to
// the player reach a live playback only through SoundPlayerUpdate or SoundPlayerUpdateAll.
struct Settings {
    SoundSheetState* sheet = nullptr;
    std::int32_t cueId = -1;
    float volume = 1.0f;
    float a = 0.0f, b = 1.0f;
    SoundPanType pan = SoundPanType::kPlain;
    std::int64_t startMs = 0;
    bool listener = false;
    std::int32_t source = -1;
    std::int32_t rack = 0;
    std::array<Control, kSoundMaxControls> controls{};
    // Global AISAC numbers, of which only the first attachedCount entries are live. They are
    // looked up again at each gain calculation, so a number that no longer resolves just drops
    // out.
    std::array<std::int32_t, kSoundMaxAttached> attached{};
    std::int32_t attachedCount = 0;
};

struct Player {
    bool used = false;
    std::int32_t pool = 0;
    std::int32_t priority = 0;
    Settings settings;
};

// One started cue. A negative `voice` means it is virtual: its time runs and it ends as usual, but
// nothing is heard. `stream` is set only for waves read from the bank file.
struct Playback {
    bool used = false;
    // Full id including the generation. GetPlayback compares it, so an old handle does not reach a
    // later playback in the same slot.
    std::uint32_t id = kSoundInvalidId;
    std::int32_t player = -1;
    Settings settings;
    AcbCue cue{};
    std::int32_t voice = -1;
    std::int32_t stream = -1;
    SoundStatus status = SoundStatus::kRemoved;
    bool paused = false;
    // Position on the kit's clock, advanced by TickPlaybacks and not taken from the mixer. It is
    // what ends a cue of finite length.
    std::uint64_t timeNs = 0;
    // Results of the last ComputeGain, kept for the getters even when no voice is attached.
    float pan = 0.0f;
    float gain = 1.0f;
};

// A category holds a control value for each attached AISAC, whereas a player holds values by
// control id that several AISACs can share.
struct CategoryAisac {
    std::int32_t number = -1;
    float value = 0.0f;
};

// Taken from the registered ACF. `number` is the id callers use and need not equal the index in
// the table.
struct Category {
    std::uint32_t number = 0;
    float volume = 1.0f;
    std::array<CategoryAisac, kSoundMaxAttached> attached{};
    std::int32_t attachedCount = 0;
};

// Setters write the plain fields and SoundSourceUpdate copies the position to appliedPosition, the
// only one ComputeGain reads. A half-made change is therefore not heard.
struct Source {
    SoundVec3 position, velocity;
    float coneInside = 360.0f, coneOutside = 360.0f, coneOutsideVolume = 0.0f;
    SoundVec3 appliedPosition;
};

// Staged like Source: SoundListenerUpdate moves position, front and up to the applied fields
// together.
struct Listener {
    SoundVec3 position, front{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f}, focus;
    float distanceFocus = 0.0f, directionFocus = 0.0f;
    SoundVec3 appliedPosition, appliedFront{0.0f, 0.0f, 1.0f}, appliedUp{0.0f, 1.0f, 0.0f};
};

// State behind a SoundExternalVoice handle, which is this entry's address cast to the opaque type.
// `volume` is the caller's own value, before the category volume.
struct SoundExternalState {
    bool used = false;
    std::int32_t voice = -1;
    std::int32_t stream = -1;
    std::int32_t category = -1;
    float volume = 1.0f;
    std::uint32_t channels = 2;
};

// The whole kit state, built inside the caller's work memory by SoundInitialize. The rings of
// `streams` lie in the same block, directly after this object.
struct Kit {
    SoundConfig config;
    std::array<Voice, kSoundMaxVoices> voices;
    // Pools are consecutive ranges of `voices`: pools of 8 and 4 voices made in that order cover 0
    // to 7 and 8 to 11. poolVoices is the end of the last range.
    std::array<std::int32_t, kSoundPools> poolFirst{};
    std::array<std::int32_t, kSoundPools> poolCount{};
    std::int32_t poolVoices = 0;
    std::array<SoundStream, kSoundMaxStreams + kExternalVoices> streams;
    std::int32_t streamCount = 0;
    // While false, cues from the bank file start without a stream and so play virtually.
    bool streamingManager = false;
    std::array<Player, kSoundMaxPlayers> players;
    std::array<Playback, kSoundMaxPlaybacks> playbacks;
    // Part of each new playback id, advanced by NextId.
    std::uint32_t generation = 1;
    std::array<Source, kSoundMaxSources> sources;
    Listener listener;
    bool acf = false;
    std::array<Category, kAcfMaxCategories> categories;
    std::int32_t categoryCount = 0;
    std::array<AcfAisac, kAcfMaxAisacs> aisacs{};
    std::int32_t aisacCount = 0;
    std::array<std::int64_t, kAcfMaxDsp> dspWork{};
    std::int32_t dspCount = 0;
    std::array<bool, 4> racks{};
    std::array<SoundExternalState, kExternalVoices> externals;
    // Clock value of the last server call, from which the next one takes its elapsed time.
    std::uint64_t lastTick = 0;
    bool ticked = false;
};

// The output reads `voices` through this pointer; everything else is under g_lock.
std::atomic<Kit*> g_kit{nullptr};

// Relaxed is enough for callers that hold g_lock, since the mutex orders them with the store.
// SoundMix holds no lock and loads g_kit with acquire itself.
Kit* K() {
    return g_kit.load(std::memory_order_relaxed);
}

// Replaces the system's monotonic clock when set; null goes back to it. ClockNow reads the result
// as nanoseconds.
std::atomic<SoundClock> g_clock{nullptr};

std::uint64_t ClockNow() {
    const SoundClock clock = g_clock.load();
    return clock != nullptr ? clock() : os::MonotonicNanoseconds();
}

float Clamp01(float value) {
    // NaN needs its own test: std::clamp would return it unchanged, and it would then spread into
    // the gains.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

// Piecewise-linear lookup over points of (x, y) in rising x, held flat beyond both ends. With
// points (0, 0), (0.5, 1) and (1, 0.2), x = 0.75 lies halfway along the last segment and gives
// 0.6.
float Curve(const AcfAisac& aisac, float x) {
    const std::uint32_t n = std::min(aisac.pointCount, kAisacMaxPoints);
    // A curve without points gives the neutral factor, so it leaves the gain as it is.
    if (n == 0) {
        return 1.0f;
    }
    if (x <= aisac.points[0][0]) {
        return aisac.points[0][1];
    }
    for (std::uint32_t i = 1; i < n; ++i) {
        const float x0 = aisac.points[i - 1][0], x1 = aisac.points[i][0];
        if (x <= x1) {
            // The test avoids a division by zero when two neighbouring points share an x.
            const float t = x1 > x0 ? (x - x0) / (x1 - x0) : 1.0f;
            return aisac.points[i - 1][1] + t * (aisac.points[i][1] - aisac.points[i - 1][1]);
        }
    }
    return aisac.points[n - 1][1];
}

// Finds an AISAC by its global number, not its index. The pointer leads into the kit's table, so
// use it under the lock and before the ACF is replaced. Null also covers a missing kit and an
// unregistered ACF.
const AcfAisac* FindAisac(std::int32_t number) {
    Kit* kit = K();
    for (std::int32_t i = 0; kit != nullptr && i < kit->aisacCount; ++i) {
        if (kit->aisacs[static_cast<std::size_t>(i)].number == static_cast<std::uint32_t>(number)) {
            return &kit->aisacs[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

Category* FindCategory(std::int32_t number) {
    Kit* kit = K();
    for (std::int32_t i = 0; kit != nullptr && i < kit->categoryCount; ++i) {
        if (kit->categories[static_cast<std::size_t>(i)].number == static_cast<std::uint32_t>(number)) {
            return &kit->categories[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

// A control that was never set reads as 0, so its curve is evaluated at x = 0.
float ControlValue(const Settings& settings, std::int32_t id) {
    for (const Control& control : settings.controls) {
        if (control.id == id) {
            return control.value;
        }
    }
    return 0.0f;
}

// Looks through the whole table for the id before using a free slot, so one id does not end up in
// two slots. When every slot is taken, a new id is dropped silently.
void SetControl(Settings& settings, std::int32_t id, float value) {
    Control* freeSlot = nullptr;
    for (Control& control : settings.controls) {
        if (control.id == id) {
            control.value = Clamp01(value);
            return;
        }
        if (control.id < 0 && freeSlot == nullptr) {
            freeSlot = &control;
        }
    }
    if (freeSlot != nullptr) {
        *freeSlot = {id, Clamp01(value)};
    }
}

Player* GetPlayer(std::int32_t player) {
    Kit* kit = K();
    if (kit == nullptr || player < 0 || player >= kSoundMaxPlayers ||
        !kit->players[static_cast<std::size_t>(player)].used) {
        return nullptr;
    }
    return &kit->players[static_cast<std::size_t>(player)];
}

// The remainder gives the slot and the stored id must match in full. An id whose playback was
// removed therefore gives null, even after the slot has been used again.
Playback* GetPlayback(SoundPlaybackId id) {
    Kit* kit = K();
    if (kit == nullptr || id == kSoundInvalidId) {
        return nullptr;
    }
    Playback& playback = kit->playbacks[id % kSoundMaxPlaybacks];
    return playback.used && playback.id == id ? &playback : nullptr;
}

float Length(const SoundVec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Volume, category, AISAC curves and distance; the pan from the source's side of the listener.
void ComputeGain(Playback& playback) {
    // Expects a live kit. Call this again whenever something it reads changes, because the voice
    // keeps the gains of the last call.
    Kit* kit = K();
    const Settings& s = playback.settings;
    float gain = s.volume;
    if (const Category* category = FindCategory(static_cast<std::int32_t>(playback.cue.category))) {
        gain *= category->volume;
        for (std::int32_t i = 0; i < category->attachedCount; ++i) {
            const CategoryAisac& attached = category->attached[static_cast<std::size_t>(i)];
            const AcfAisac* aisac = FindAisac(attached.number);
            // Only volume curves belong here. Curves that target a bus are read by
            // SoundCategoryGetBusSend.
            if (aisac != nullptr && aisac->target == static_cast<std::uint32_t>(AisacTarget::kVolume)) {
                gain *= Curve(*aisac, attached.value);
            }
        }
    }
    for (std::int32_t i = 0; i < s.attachedCount; ++i) {
        const AcfAisac* aisac = FindAisac(s.attached[static_cast<std::size_t>(i)]);
        if (aisac != nullptr && aisac->target == static_cast<std::uint32_t>(AisacTarget::kVolume)) {
            // The value is looked up by control id, so attached AISACs that share an id move
            // together.
            gain *= Curve(*aisac, ControlValue(s, static_cast<std::int32_t>(aisac->controlId)));
        }
    }
    float pan = 0.0f;
    // Distance and pan apply only to a 3-D pan type with the listener enabled and a valid source.
    // Otherwise the sound stays centred at the gain found so far.
    if (s.pan == SoundPanType::kPos3d && s.listener && s.source >= 0 && s.source < kSoundMaxSources) {
        const Listener& l = kit->listener;
        const SoundVec3& p = kit->sources[static_cast<std::size_t>(s.source)].appliedPosition;
        const SoundVec3 d{p.x - l.appliedPosition.x, p.y - l.appliedPosition.y, p.z - l.appliedPosition.z};
        const float distance = Length(d);
        if (distance > kNearDistance) {
            gain *= kNearDistance / distance;
        }
        // A source at the listener's own position has no direction, and dividing by its distance
        // would fail, so the pan stays 0.
        if (distance > 1e-4f) {
            const SoundVec3& f = l.appliedFront;
            const SoundVec3& u = l.appliedUp;
            // Left-handed, as the game's camera: right = up x front.
            const SoundVec3 right{u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};
            // Front and up need not have unit length, because the length of their cross product is
            // divided out below. With up (0, 1, 0) and front (0, 0, 1), right is (1, 0, 0), and a
            // source at offset (3, 0, 4) gets pan 3 / 5 = 0.6.
            const float rightLength = Length(right);
            // Zero when front and up are parallel; no side can then be told and the pan stays 0.
            if (rightLength > 1e-6f) {
                pan = std::clamp((d.x * right.x + d.y * right.y + d.z * right.z) / (distance * rightLength),
                                 -1.0f, 1.0f);
            }
        }
    }
    playback.gain = std::max(gain, 0.0f);
    playback.pan = pan;
    // A virtual playback still needs its gain and pan for the getters, but has no voice to write
    // to.
    if (playback.voice < 0) {
        return;
    }
    Voice& voice = kit->voices[static_cast<std::size_t>(playback.voice)];
    // Pan only lowers the far side and never raises the near one: at pan 0.6 the left factor is
    // 0.4 and the right one stays 1.
    const float left = playback.gain * std::min(1.0f, 1.0f - pan);
    const float right = playback.gain * std::min(1.0f, 1.0f + pan);
    for (std::int32_t c = 0; c < kMixChannels; ++c) {
        // Mono and stereo waves are panned over channels 0 and 1 and leave the others silent.
        // Wider waves already have a speaker layout, so each channel gets the plain gain without
        // pan.
        const float g = voice.channels <= 2 ? (c == 0 ? left : c == 1 ? right : 0.0f) : playback.gain;
        // Relaxed suffices because no other data is published through a gain. SoundMix reads them
        // once per call for each voice, so a change is heard from a following mix at the latest.
        voice.gains[static_cast<std::size_t>(c)].store(g, std::memory_order_relaxed);
    }
}

// Takes the first free voice in the range or returns -1. Nothing is stolen from a running
// playback, and priorities play no part. The voice still holds its former source fields, so the
// caller must set them before activating it.
std::int32_t ClaimVoice(std::int32_t first, std::int32_t count) {
    Kit* kit = K();
    for (std::int32_t v = first; v < first + count; ++v) {
        Voice& voice = kit->voices[static_cast<std::size_t>(v)];
        // A voice released during a mix is passed over until that mix ends; rewriting its fields
        // earlier would race with the mixer.
        if (!voice.claimed && (!voice.grace || MixerPassed(voice.graceEpoch))) {
            voice.claimed = true;
            voice.grace = false;
            return v;
        }
    }
    return -1;
}

// Lets a voice go without waiting for the mixer; the recorded epoch puts the wait on the next
// claim.
void ReleaseVoice(std::int32_t v) {
    Voice& voice = K()->voices[static_cast<std::size_t>(v)];
    voice.active.store(0);
    voice.claimed = false;
    voice.grace = true;
    // Must follow the store to `active`. A snapshot taken before it could be even while a new mix
    // starts and still finds the voice active, and the voice would be reused too early.
    voice.graceEpoch = g_mixEpoch.load();
}

// MixerPassed is handed to the stream so that its reuse can be judged by the epoch that was passed
// to Close.
std::int32_t ClaimStream(std::int32_t first, std::int32_t count) {
    Kit* kit = K();
    for (std::int32_t i = first; i < first + count; ++i) {
        if (kit->streams[static_cast<std::size_t>(i)].Claimable(MixerPassed)) {
            return i;
        }
    }
    return -1;
}

// Frees whatever the playback holds and then the slot itself. From here on its id counts as
// removed.
void RemovePlayback(Playback& playback) {
    if (playback.voice >= 0) {
        ReleaseVoice(playback.voice);
        playback.voice = -1;
    }
    if (playback.stream >= 0) {
        // The voice was deactivated above, so a mix that starts from now on does not read this
        // ring. The epoch is read only after that, for the same reason as in ReleaseVoice.
        K()->streams[static_cast<std::size_t>(playback.stream)].Close(g_mixEpoch.load());
        playback.stream = -1;
    }
    playback.status = SoundStatus::kRemoved;
    playback.used = false;
}

// The voice starts reading its source; for a stream once its ring is primed.
void ActivateVoice(Playback& playback) {
    if (playback.voice < 0) {
        return;
    }
    Voice& voice = K()->voices[static_cast<std::size_t>(playback.voice)];
    if (playback.stream >= 0) {
        // Known once the stream has read its wave's record.
        voice.channels = K()->streams[static_cast<std::size_t>(playback.stream)].Channels();
        // The channel count decides whether the gains are panned or equal, so those computed at
        // the start may have the wrong layout.
        ComputeGain(playback);
    }
    // Set before `active`: the other way round, a prepared playback could be heard for one mix.
    // TickPlaybacks may come here a second time for the same voice, which does no harm because the
    // position is not touched.
    voice.paused.store(playback.paused ? 1 : 0);
    voice.active.store(1);
}

// Makes an id from which GetPlayback can recover the slot by remainder.
std::uint32_t NextId(std::int32_t slot) {
    Kit* kit = K();
    // Cycles through 1 to 0x1FFFFF and never gives 0. The id fits 32 bits as long as
    // kSoundMaxPlaybacks is at most 2048, so check this before enlarging the table.
    kit->generation = kit->generation % 0x1FFFFFu + 1;
    return kit->generation * kSoundMaxPlaybacks + static_cast<std::uint32_t>(slot);
}

// Takes a slot, copies the settings and cue, then tries for a voice and, for a bank wave, a
// stream. Lacking either does not fail the call: the playback goes on virtually and its id is
// valid. Only a missing player, sheet or cue, or a full table, gives kSoundInvalidId.
SoundPlaybackId StartPlayback(std::int32_t playerIndex, bool prepare) {
    Kit* kit = K();
    Player* player = GetPlayer(playerIndex);
    if (player == nullptr || player->settings.sheet == nullptr) {
        return kSoundInvalidId;
    }
    SoundSheetState* sheet = player->settings.sheet;
    const std::int32_t cueIndex = SheetCueIndex(sheet, player->settings.cueId);
    if (cueIndex < 0) {
        return kSoundInvalidId;
    }
    std::int32_t slot = -1;
    for (std::int32_t i = 0; i < kSoundMaxPlaybacks; ++i) {
        if (!kit->playbacks[static_cast<std::size_t>(i)].used) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        DebugPrint("SoundPlayerStart: the playback table is full\n");
        return kSoundInvalidId;
    }
    Playback& playback = kit->playbacks[static_cast<std::size_t>(slot)];
    // Clears what the last user of the slot left, above all its voice and stream indices.
    playback = Playback{};
    playback.used = true;
    playback.id = NextId(slot);
    playback.player = playerIndex;
    playback.settings = player->settings;
    playback.cue = sheet->view.Cue(static_cast<std::uint32_t>(cueIndex));
    // A prepared playback begins paused and is heard only after SoundPlaybackPause with false.
    playback.paused = prepare;
    // Milliseconds to nanoseconds, with a negative start taken as 0: a start time of 1500 gives
    // 1,500,000,000, which counts towards the cue's length.
    playback.timeNs =
        static_cast<std::uint64_t>(std::max<std::int64_t>(player->settings.startMs, 0)) * 1000000u;
    playback.status = SoundStatus::kPreparing;
    const std::int32_t pool = std::clamp(player->pool, 0, kSoundPools - 1);
    // A pool that was never created has a count of 0, so the claim fails and the playback is
    // virtual.
    playback.voice = ClaimVoice(kit->poolFirst[static_cast<std::size_t>(pool)],
                                kit->poolCount[static_cast<std::size_t>(pool)]);
    // A negative length marks a looping cue, which runs until it is stopped.
    const bool loop = playback.cue.lengthMs < 0;
    // An inline wave was decoded in full by SoundSheetLoad, so the voice reads the sheet's memory
    // directly. SoundSheetRelease therefore has to remove such playbacks first.
    if (playback.cue.source == static_cast<std::uint32_t>(WaveSource::kInline)) {
        if (playback.voice >= 0) {
            const DecodedWave& wave = sheet->waves[playback.cue.wave];
            Voice& voice = kit->voices[static_cast<std::size_t>(playback.voice)];
            voice.data = wave.data;
            voice.frames = wave.frames;
            voice.channels = wave.channels;
            voice.loop = loop;
            voice.ring = nullptr;
            voice.position = 0;
        }
        // In memory: ready at once when started; a prepared one turns ready on the next tick.
        if (!prepare) {
            playback.status = SoundStatus::kPlaying;
        }
    } else if (playback.voice >= 0 && kit->streamingManager) {
        // Only the first streamCount entries serve cues; the ones after them belong to external
        // voices.
        playback.stream = ClaimStream(0, kit->streamCount);
        if (playback.stream >= 0) {
            SoundStream& stream = kit->streams[static_cast<std::size_t>(playback.stream)];
            stream.Open(sheet->awbPath, playback.cue.wave, loop);
            Voice& voice = kit->voices[static_cast<std::size_t>(playback.voice)];
            voice.data = nullptr;
            // The voice stays inactive for now. TickPlaybacks activates it once the ring holds
            // enough frames.
            voice.ring = &stream.ring;
            voice.loop = loop;
            voice.position = 0;
        }
    }
    if (playback.stream < 0 && playback.cue.source == static_cast<std::uint32_t>(WaveSource::kBank) &&
        playback.voice >= 0) {
        // No stream to feed it: plays virtually.
        ReleaseVoice(playback.voice);
        playback.voice = -1;
    }
    // With no stream there is nothing to wait for, so a started playback goes straight to playing
    // and its time runs.
    if (playback.stream < 0 && playback.cue.source == static_cast<std::uint32_t>(WaveSource::kBank) &&
        !prepare) {
        playback.status = SoundStatus::kPlaying;
    }
    // Has to come before activation, since the voice still carries the gains of its last user.
    ComputeGain(playback);
    // A prepared in-memory cue is activated here too, held silent by its paused flag. A streamed
    // one is left to TickPlaybacks.
    if (playback.status == SoundStatus::kPlaying || (prepare && playback.stream < 0)) {
        ActivateVoice(playback);
    }
    return playback.id;
}

// Advances every playback by the elapsed time. One that is preparing or paused gains no time, so
// buffering does not use up the cue's length.
void TickPlaybacks(std::uint64_t elapsedNs) {
    Kit* kit = K();
    for (Playback& playback : kit->playbacks) {
        if (!playback.used) {
            continue;
        }
        SoundStream* stream =
            playback.stream >= 0 ? &kit->streams[static_cast<std::size_t>(playback.stream)] : nullptr;
        if (stream != nullptr && stream->Failed()) {
            // A damaged or missing stream ends its voice.
            RemovePlayback(playback);
            continue;
        }
        if (playback.status == SoundStatus::kPreparing) {
            // Ended covers a wave shorter than kReadyFrames, which would otherwise never count as
            // ready.
            const bool ready =
                stream == nullptr || stream->BufferedFrames() >= kReadyFrames || stream->Ended();
            if (ready) {
                playback.status = SoundStatus::kPlaying;
                ActivateVoice(playback);
            }
            // Time starts with the next tick, so the wait that just ended is not charged to the
            // playback.
            continue;
        }
        if (playback.paused) {
            continue;
        }
        playback.timeNs += elapsedNs;
        // The clock ends a cue, not the mixer's position, so virtual playbacks finish as well. A
        // length of 250 ms ends at the first tick where timeNs has reached 250,000,000.
        if (playback.cue.lengthMs >= 0 &&
            playback.timeNs >= static_cast<std::uint64_t>(playback.cue.lengthMs) * 1000000u) {
            RemovePlayback(playback);
            continue;
        }
        if (playback.settings.pan == SoundPanType::kPos3d) {
            ComputeGain(playback);
        }
    }
}

// In-place safe when `in` lies at or after `out` (the resampled wave never reads behind its writes).
void Resample(const float* in, std::uint64_t inFrames, std::uint32_t channels, std::uint32_t rate, float* out,
              std::uint64_t outFrames) {
    // Source frames per output frame. At 24000 Hz it is 0.5, so output frame 3 reads at 1.5 and
    // gives the mean of source frames 1 and 2.
    const double step = static_cast<double>(rate) / 48000.0;
    // Holds the two neighbouring frames for up to six channels; a wider wave would overrun it.
    float frame[2][6];
    for (std::uint64_t i = 0; i < outFrames; ++i) {
        const double at = static_cast<double>(i) * step;
        const std::uint64_t j = static_cast<std::uint64_t>(at);
        const float t = static_cast<float>(at - static_cast<double>(j));
        // Reads past the end repeat the last frame. inFrames must be at least 1, or the
        // subtraction wraps; SoundSheetLoad checks that.
        const std::uint64_t j0 = std::min(j, inFrames - 1), j1 = std::min(j + 1, inFrames - 1);
        // Both frames are copied for all channels before anything is written, because in place the
        // output frame may overlap the frame being read.
        for (std::uint32_t c = 0; c < channels; ++c) {
            frame[0][c] = in[j0 * channels + c];
            frame[1][c] = in[j1 * channels + c];
        }
        for (std::uint32_t c = 0; c < channels; ++c) {
            out[i * channels + c] = frame[0][c] + t * (frame[1][c] - frame[0][c]);
        }
    }
}

// Rounds up to a multiple of 16: 33 becomes 48 and 32 stays 32.
std::uint64_t Align16(std::uint64_t value) {
    return (value + 15) & ~std::uint64_t{15};
}

} // namespace

// Maps a cue id to its index, or -1. The search is linear and the first match wins if an id occurs
// twice. Negative ids are refused first, since the cast would turn them into large valid-looking
// numbers.
std::int32_t SheetCueIndex(const SoundSheetState* sheet, std::int32_t cueId) {
    if (sheet == nullptr || cueId < 0) {
        return -1;
    }
    for (std::uint32_t i = 0; i < sheet->view.header.cueCount; ++i) {
        if (sheet->view.Cue(i).id == static_cast<std::uint32_t>(cueId)) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Lets a caller hold the kit's lock over several calls. The mutex is recursive, so the same thread
// can still call kit functions inside.
SoundKitGuard::SoundKitGuard() {
    g_lock.lock();
}
SoundKitGuard::~SoundKitGuard() {
    g_lock.unlock();
}

// Must match the way SoundInitialize walks the block: the Kit, then a ring and its bind work for
// each stream, the external ones included. The final 64 bytes cover moving the start up to a
// 16-byte boundary.
std::int64_t SoundCalcWorkSize(const SoundConfig& config) {
    const std::int64_t streams = std::clamp(config.maxStreams, 0, kSoundMaxStreams) + kExternalVoices;
    return static_cast<std::int64_t>(Align16(sizeof(Kit))) +
           streams * static_cast<std::int64_t>(kRingBytes + kSoundStreamBindWork) + 64;
}

// The work memory stays in use until SoundFinalize and must outlive it. A second call returns true
// and ignores its arguments, so the first configuration stays in force.
bool SoundInitialize(const SoundConfig& config, void* work, std::int64_t workSize) {
    std::lock_guard guard(g_lock);
    if (K() != nullptr) {
        return true;
    }
    // The voice limit leaves room for the external voices at the end of the array.
    if (work == nullptr || workSize < SoundCalcWorkSize(config) || config.voiceLimit <= 0 ||
        config.voiceLimit > kSoundMaxVoices - kExternalVoices || config.maxSources > kSoundMaxSources) {
        DebugPrint("SoundInitialize: %lld bytes of work or the configuration are refused\n",
                   static_cast<long long>(workSize));
        return false;
    }
    auto base = reinterpret_cast<std::uintptr_t>(work);
    base = (base + 15) & ~std::uintptr_t{15};
    Kit* kit = new (reinterpret_cast<void*>(base)) Kit;
    kit->config = config;
    kit->streamCount = std::clamp(config.maxStreams, 0, kSoundMaxStreams);
    auto* cursor = reinterpret_cast<std::uint8_t*>(base) + Align16(sizeof(Kit));
    // Includes the streams of the external voices. They get their memory here once, so starting a
    // cue allocates none.
    for (std::int32_t i = 0; i < kit->streamCount + kExternalVoices; ++i) {
        kit->streams[static_cast<std::size_t>(i)].Attach(reinterpret_cast<float*>(cursor),
                                                         kSoundStreamRingFrames, cursor + kRingBytes);
        cursor += kRingBytes + kSoundStreamBindWork;
    }
    kit->racks[0] = true;
    // Without this the first tick would count from 0 and could end short cues at once.
    kit->lastTick = ClockNow();
    // Published only when the voices and streams are complete, and before the output starts asking
    // for mixes.
    g_kit.store(kit);
    audio::StartOutput([](void*, float* out, std::int32_t frames) { SoundMix(out, frames); }, nullptr);
    return true;
}

void SoundFinalize() {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr) {
        return;
    }
    // Comes before the teardown so that no mix is left to read it. Holding g_lock here is fine
    // because SoundMix does not take it.
    audio::StopOutput();
    for (Playback& playback : kit->playbacks) {
        if (playback.used) {
            RemovePlayback(playback);
        }
    }
    for (SoundStream& stream : kit->streams) {
        // Epoch 0 is even, so MixerPassed accepts it at once and no grace period is left behind.
        stream.Close(0);
    }
    // Cleared before the destructor runs, so a later call finds no kit instead of a dead one.
    g_kit.store(nullptr);
    // Only the destructor runs; the memory was placed by the caller and remains the caller's to
    // free.
    kit->~Kit();
}

bool SoundIsInitialized() {
    return K() != nullptr;
}

// Null restores the default clock.
void SoundSetClock(SoundClock clock) {
    std::lock_guard guard(g_lock);
    g_clock.store(clock);
    if (Kit* kit = K(); kit != nullptr) {
        // The new clock may count from a different origin. Without the reset the next tick could
        // jump far ahead and end playing cues.
        kit->lastTick = ClockNow();
    }
}

// One server step. If it is not called, streams get no more data, prepared playbacks stay unready
// and finished ones keep their slots and voices.
void SoundExecuteServer() {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr) {
        return;
    }
    const std::uint64_t now = ClockNow();
    // A clock that runs backwards counts as no time; the unsigned difference would otherwise be
    // enormous.
    const std::uint64_t elapsed = now > kit->lastTick ? now - kit->lastTick : 0;
    kit->lastTick = now;
    // External voices are absent here, as SoundExternalVoiceWrite fills their rings. Servicing
    // comes before the tick, so data read now can make a playback ready in the same call.
    for (std::int32_t i = 0; i < kit->streamCount; ++i) {
        kit->streams[static_cast<std::size_t>(i)].Service();
    }
    TickPlaybacks(elapsed);
}

// Returns -1 for data that does not parse, so a caller can use it as a check before registering.
std::int64_t SoundAcfCalcWorkSize(const void* data, std::int64_t size) {
    AcfView view;
    return size > 0 && ParseAcf(data, static_cast<std::uint64_t>(size), &view) ? size + 16 : -1;
}

// Parses before changing anything, so a refused ACF leaves the registered one in place. Gains,
// curves and DSP sizes are then taken from the kit's own tables.
bool SoundRegisterAcf(const void* data, std::int64_t size, void* work, std::int64_t workSize) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    AcfView view;
    if (kit == nullptr || size <= 0 || work == nullptr || workSize < size ||
        !ParseAcf(data, static_cast<std::uint64_t>(size), &view)) {
        return false;
    }
    std::memcpy(work, data, static_cast<std::size_t>(size));
    kit->categoryCount = static_cast<std::int32_t>(view.header.categoryCount);
    for (std::uint32_t i = 0; i < view.header.categoryCount; ++i) {
        const AcfCategory category = view.Category(i);
        // Starts from a fresh entry, so AISACs attached to this slot under an earlier ACF are
        // gone.
        kit->categories[i] = Category{};
        kit->categories[i].number = category.number;
        // Negative and NaN volumes become 0, as in SoundCategorySetVolume.
        kit->categories[i].volume = std::max(0.0f, std::isnan(category.volume) ? 0.0f : category.volume);
    }
    kit->aisacCount = static_cast<std::int32_t>(view.header.aisacCount);
    for (std::uint32_t i = 0; i < view.header.aisacCount; ++i) {
        kit->aisacs[i] = view.Aisac(i);
    }
    kit->dspCount = static_cast<std::int32_t>(view.header.dspCount);
    for (std::uint32_t i = 0; i < view.header.dspCount; ++i) {
        kit->dspWork[i] = view.Dsp(i).workSize;
    }
    kit->acf = true;
    return true;
}

// Emptying the counts is enough to make the lookups fail. Players keep their attached numbers,
// which then have no effect until an ACF defines them again.
void SoundUnregisterAcf() {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K()) {
        kit->acf = false;
        kit->categoryCount = 0;
        kit->aisacCount = 0;
        kit->dspCount = 0;
    }
}

std::int32_t SoundGetGlobalAisacNumberByName(const char* name) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    for (std::int32_t i = 0; kit != nullptr && name != nullptr && i < kit->aisacCount; ++i) {
        if (std::strcmp(kit->aisacs[static_cast<std::size_t>(i)].name, name) == 0) {
            return static_cast<std::int32_t>(kit->aisacs[static_cast<std::size_t>(i)].number);
        }
    }
    return -1;
}

// The string lies in the kit's table, so it must not be used after the ACF is replaced or the kit
// finalized.
const char* SoundGetGlobalAisacName(std::int32_t number) {
    std::lock_guard guard(g_lock);
    const AcfAisac* aisac = FindAisac(number);
    return aisac != nullptr ? aisac->name : nullptr;
}

std::int32_t SoundGetGlobalAisacControlId(std::int32_t number) {
    std::lock_guard guard(g_lock);
    const AcfAisac* aisac = FindAisac(number);
    return aisac != nullptr ? static_cast<std::int32_t>(aisac->controlId) : -1;
}

// Goes from name to global number to control id; an unknown name gives -1 at the first step.
std::int32_t SoundGetAisacControlIdByName(const char* name) {
    const std::int32_t number = SoundGetGlobalAisacNumberByName(name);
    return number < 0 ? -1 : SoundGetGlobalAisacControlId(number);
}

// Several AISACs can share a control id; the name returned is that of the first one in the table.
const char* SoundGetAisacControlName(std::int32_t controlId) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    for (std::int32_t i = 0; kit != nullptr && i < kit->aisacCount; ++i) {
        if (kit->aisacs[static_cast<std::size_t>(i)].controlId == static_cast<std::uint32_t>(controlId)) {
            return kit->aisacs[static_cast<std::size_t>(i)].name;
        }
    }
    return nullptr;
}

std::int32_t SoundGetDspSettingCount() {
    std::lock_guard guard(g_lock);
    return K() != nullptr ? K()->dspCount : 0;
}

std::int64_t SoundGetDspWorkSize(std::int32_t index) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    return kit != nullptr && index >= 0 && index < kit->dspCount
               ? kit->dspWork[static_cast<std::size_t>(index)]
               : -1;
}

// An index out of range yields a need of -1 and is refused. A setting that needs 0 bytes accepts a
// null work pointer.
bool SoundSetDspWork(std::int32_t index, void* work, std::int64_t workSize) {
    const std::int64_t need = SoundGetDspWorkSize(index);
    return need >= 0 && (need == 0 || (work != nullptr && workSize >= need));
}

// Appends a range of voices to those already handed out. It fails, changing nothing, once the
// total would pass the configured voiceLimit. A pool of 0 voices is allowed, and its players then
// play virtually.
bool SoundCreateVoicePool(std::int32_t pool, std::int32_t voices, std::int32_t maxChannels,
                          std::int32_t maxRate) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr || pool < 0 || pool >= kSoundPools || voices < 0 || maxChannels < 1 ||
        maxChannels > 6 || maxRate > 48000 || kit->poolVoices + voices > kit->config.voiceLimit) {
        return false;
    }
    kit->poolFirst[static_cast<std::size_t>(pool)] = kit->poolVoices;
    kit->poolCount[static_cast<std::size_t>(pool)] = voices;
    for (std::int32_t v = kit->poolVoices; v < kit->poolVoices + voices; ++v) {
        kit->voices[static_cast<std::size_t>(v)].pool = pool;
    }
    kit->poolVoices += voices;
    return true;
}

// Removes all pools at once, since their ranges are consecutive. Playbacks that hold a voice are
// ended because their voice index may soon belong to a new pool; virtual ones go on.
void SoundDestroyVoicePools() {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr) {
        return;
    }
    for (Playback& playback : kit->playbacks) {
        if (playback.used && playback.voice >= 0) {
            RemovePlayback(playback);
        }
    }
    kit->poolFirst = {};
    kit->poolCount = {};
    kit->poolVoices = 0;
}

// Looks only below poolVoices, so external voices are not counted. A released voice no longer
// counts, even during its grace period.
std::int32_t SoundGetVoicesInUse(std::int32_t pool) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    std::int32_t used = 0;
    for (std::int32_t v = 0; kit != nullptr && v < kit->poolVoices; ++v) {
        const Voice& voice = kit->voices[static_cast<std::size_t>(v)];
        used += voice.claimed && voice.pool == pool ? 1 : 0;
    }
    return used;
}

bool SoundCreateStreamingManager(std::int32_t streams, std::int64_t bytesPerSecond) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr || streams < 0 || bytesPerSecond <= 0) {
        return false;
    }
    // Cannot exceed the configured maximum, because ring memory was set aside only for that many
    // streams.
    kit->streamCount = std::min(streams, std::clamp(kit->config.maxStreams, 0, kSoundMaxStreams));
    kit->streamingManager = true;
    return true;
}

// Affects new starts only: streams already open are still serviced and play on.
void SoundDestroyStreamingManager() {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K()) {
        kit->streamingManager = false;
    }
}

std::int32_t SoundCreateRack(std::int32_t buses, std::int32_t rate, std::int32_t serverFrequency) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr || buses < 1 || buses > 8 || rate != 48000 || serverFrequency <= 0) {
        return -1;
    }
    // Starts at 1 because rack 0 is taken from initialization on. SoundDestroyRack refuses 0 for
    // the same reason.
    for (std::size_t rack = 1; rack < kit->racks.size(); ++rack) {
        if (!kit->racks[rack]) {
            kit->racks[rack] = true;
            return static_cast<std::int32_t>(rack);
        }
    }
    return -1;
}

void SoundDestroyRack(std::int32_t rack) {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K(); kit != nullptr && rack > 0 && rack < static_cast<std::int32_t>(kit->racks.size())) {
        kit->racks[static_cast<std::size_t>(rack)] = false;
    }
}

// Adds up the same layout that SoundSheetLoad fills: the sheet object, the wave table and each
// decoded wave, every part rounded to 16 bytes. Change both together. The last 16 bytes allow for
// aligning the start. Returns -1 for data that does not parse.
std::int64_t SoundSheetCalcWorkSize(const void* data, std::int64_t size) {
    AcbView view;
    if (size <= 0 || !ParseAcb(data, static_cast<std::uint64_t>(size), &view)) {
        return -1;
    }
    std::uint64_t need =
        Align16(sizeof(SoundSheetState)) + Align16(sizeof(DecodedWave) * view.header.waveCount);
    for (std::uint32_t i = 0; i < view.header.waveCount; ++i) {
        const WaveRecord wave = view.Wave(i);
        need += Align16(ResampledFrames(wave) * wave.channels * sizeof(float));
    }
    return static_cast<std::int64_t>(need + 16);
}

// Decodes every inline wave up front, so playing one needs no further work. The source data is not
// copied into the work memory and the sheet still reads it later, so both blocks must live until
// SoundSheetRelease.
SoundSheet SoundSheetLoad(const void* data, std::int64_t size, const char* awbPath, void* work,
                          std::int64_t workSize) {
    std::lock_guard guard(g_lock);
    const std::int64_t need = SoundSheetCalcWorkSize(data, size);
    if (K() == nullptr || need < 0 || work == nullptr || workSize < need) {
        return nullptr;
    }
    auto base = (reinterpret_cast<std::uintptr_t>(work) + 15) & ~std::uintptr_t{15};
    auto* sheet = new (reinterpret_cast<void*>(base)) SoundSheetState;
    ParseAcb(data, static_cast<std::uint64_t>(size), &sheet->view);
    // A path too long for the field is left out instead of being cut short, which would name a
    // different file.
    if (awbPath != nullptr && std::strlen(awbPath) < sizeof(sheet->awbPath)) {
        std::strcpy(sheet->awbPath, awbPath);
    }
    auto* cursor = reinterpret_cast<std::uint8_t*>(base) + Align16(sizeof(SoundSheetState));
    sheet->waves = reinterpret_cast<DecodedWave*>(cursor);
    cursor += Align16(sizeof(DecodedWave) * sheet->view.header.waveCount);
    for (std::uint32_t i = 0; i < sheet->view.header.waveCount; ++i) {
        const WaveRecord record = sheet->view.Wave(i);
        DecodedWave& wave = sheet->waves[i];
        wave.data = reinterpret_cast<float*>(cursor);
        wave.frames = ResampledFrames(record);
        wave.channels = record.channels;
        const std::uint64_t samples = wave.frames * record.channels;
        // Frames that are never decoded stay silent instead of holding leftover memory.
        std::fill(wave.data, wave.data + samples, 0.0f);
        // Decoded at the rate it was written into the tail, then stretched forward to 48 kHz.
        float* native = wave.data + (wave.frames - record.frames) * record.channels;
        const std::uint64_t decoded = DecodeWave(sheet->view.bytes + record.offset, record, native);
        // A short decode does not fail the sheet; the wave keeps its full length.
        if (decoded < record.frames) {
            DebugPrint("SoundSheetLoad: wave %u decoded %llu of %u frames; the rest is silent\n", i,
                       static_cast<unsigned long long>(decoded), record.frames);
        }
        // A 24000 Hz wave of 1000 frames that becomes 2000 is decoded from frame 1000 on. Output
        // frame i then reads near 1000 + i / 2, which is never behind i, so no unread input is
        // overwritten. An empty wave is skipped because Resample needs at least one frame.
        if (record.rate != 48000 && record.frames > 0) {
            Resample(native, record.frames, record.channels, record.rate, wave.data, wave.frames);
        }
        cursor += Align16(samples * sizeof(float));
    }
    return sheet;
}

// Nothing may still point at the sheet when it is destroyed, so players are unlinked, its
// playbacks removed and a running mix waited for, in this order. Only afterwards may the caller
// free the work memory and the data.
void SoundSheetRelease(SoundSheet sheet) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (sheet == nullptr) {
        return;
    }
    for (std::int32_t i = 0; kit != nullptr && i < kSoundMaxPlayers; ++i) {
        if (kit->players[static_cast<std::size_t>(i)].settings.sheet == sheet) {
            kit->players[static_cast<std::size_t>(i)].settings.sheet = nullptr;
        }
    }
    for (std::int32_t i = 0; kit != nullptr && i < kSoundMaxPlaybacks; ++i) {
        Playback& playback = kit->playbacks[static_cast<std::size_t>(i)];
        if (playback.used && playback.settings.sheet == sheet) {
            RemovePlayback(playback);
        }
    }
    // The output may still be inside a mix that reads the sheet's waves.
    WaitForMixer();
    // The wave table and samples lie in the caller's work memory, so no separate release is needed
    // for them.
    sheet->~SoundSheetState();
}

bool SoundSheetCueExists(SoundSheet sheet, std::int32_t cueId) {
    return SheetCueIndex(sheet, cueId) >= 0;
}

std::int32_t SoundSheetCueIdByName(SoundSheet sheet, const char* name) {
    for (std::uint32_t i = 0; sheet != nullptr && name != nullptr && i < sheet->view.header.cueCount; ++i) {
        const AcbCue cue = sheet->view.Cue(i);
        // The comparison is limited to the size of the name field, and the first cue with the name
        // wins.
        if (std::strncmp(cue.name, name, kCueNameBytes) == 0) {
            return static_cast<std::int32_t>(cue.id);
        }
    }
    return -1;
}

std::int32_t SoundSheetCueCount(SoundSheet sheet) {
    return sheet != nullptr ? static_cast<std::int32_t>(sheet->view.header.cueCount) : 0;
}

// Points into the sheet's data and is valid only as long as that data.
const char* SoundSheetCueName(SoundSheet sheet, std::int32_t index) {
    if (sheet == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= sheet->view.header.cueCount) {
        return nullptr;
    }
    // The name lies first in its record and is terminated (checked at load).
    return reinterpret_cast<const char*>(sheet->view.bytes + sizeof(AcbHeader) +
                                         static_cast<std::uint64_t>(index) * sizeof(AcbCue));
}

std::int32_t SoundSheetCueIdByIndex(SoundSheet sheet, std::int32_t index) {
    if (sheet == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= sheet->view.header.cueCount) {
        return -1;
    }
    return static_cast<std::int32_t>(sheet->view.Cue(static_cast<std::uint32_t>(index)).id);
}

// Gives -1 for an unknown cue, but a looping cue has a negative length too. Use
// SoundSheetCueExists to tell them apart.
std::int32_t SoundSheetCueLength(SoundSheet sheet, std::int32_t cueId) {
    const std::int32_t index = SheetCueIndex(sheet, cueId);
    return index < 0 ? -1 : sheet->view.Cue(static_cast<std::uint32_t>(index)).lengthMs;
}

std::int32_t SoundSheetCuePriority(SoundSheet sheet, std::int32_t cueId) {
    const std::int32_t index = SheetCueIndex(sheet, cueId);
    return index < 0 ? -255 : sheet->view.Cue(static_cast<std::uint32_t>(index)).priority;
}

// Hands out the lowest free index, so the index of a destroyed player is soon used again.
std::int32_t SoundPlayerCreate(std::int32_t pool, std::int32_t voicePriority) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr || pool < 0 || pool >= kSoundPools) {
        return -1;
    }
    for (std::int32_t i = 0; i < kSoundMaxPlayers; ++i) {
        Player& player = kit->players[static_cast<std::size_t>(i)];
        if (!player.used) {
            player = Player{true, pool, voicePriority, {}};
            return i;
        }
    }
    return -1;
}

// Ends the player's playbacks as well; otherwise they would seem to belong to the next player that
// gets this index.
void SoundPlayerDestroy(std::int32_t player) {
    std::lock_guard guard(g_lock);
    if (Player* p = GetPlayer(player)) {
        for (Playback& playback : K()->playbacks) {
            if (playback.used && playback.player == player) {
                RemovePlayback(playback);
            }
        }
        *p = Player{};
    }
}

// Takes the lock and runs `body` with `p` set, or does nothing for an invalid player. A body with
// a comma needs its own parentheses, because the preprocessor would split it into two arguments.
#define VALKOR_WITH_PLAYER(player, body)                                                                     \
    std::lock_guard guard(g_lock);                                                                           \
    if (Player* p = GetPlayer(player)) {                                                                     \
        body;                                                                                                \
    }

// Takes effect at the next start. Whether the cue exists is checked only then.
void SoundPlayerSetCue(std::int32_t player, SoundSheet sheet, std::int32_t cueId) {
    VALKOR_WITH_PLAYER(player, (p->settings.sheet = sheet, p->settings.cueId = cueId))
}
void SoundPlayerSetVolume(std::int32_t player, float volume) {
    // NaN and negative values become 0. There is no upper limit, so a volume above 1 amplifies.
    VALKOR_WITH_PLAYER(player, p->settings.volume = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f))
}
void SoundPlayerSetParameters(std::int32_t player, float a, float b) {
    VALKOR_WITH_PLAYER(player, (p->settings.a = a, p->settings.b = b))
}
void SoundPlayerSetPanType(std::int32_t player, SoundPanType type) {
    VALKOR_WITH_PLAYER(player, p->settings.pan = type)
}
void SoundPlayerSetStartTime(std::int32_t player, std::int64_t ms) {
    VALKOR_WITH_PLAYER(player, p->settings.startMs = ms)
}
void SoundPlayerSetListener(std::int32_t player, bool useListener) {
    VALKOR_WITH_PLAYER(player, p->settings.listener = useListener)
}
void SoundPlayerSetSource(std::int32_t player, std::int32_t source) {
    // An index out of range becomes -1, which ComputeGain treats as having no 3-D source.
    VALKOR_WITH_PLAYER(player, p->settings.source = source >= 0 && source < kSoundMaxSources ? source : -1)
}
void SoundPlayerSetRack(std::int32_t player, std::int32_t rack) {
    VALKOR_WITH_PLAYER(player, p->settings.rack = rack)
}
void SoundPlayerSetAisacById(std::int32_t player, std::int32_t controlId, float value) {
    VALKOR_WITH_PLAYER(player, SetControl(p->settings, controlId, value))
}

#undef VALKOR_WITH_PLAYER

bool SoundPlayerSetAisacByName(std::int32_t player, const char* name, float value) {
    std::lock_guard guard(g_lock);
    // Calls kit functions that lock again, which relies on g_lock being recursive. An unknown name
    // gives -1 and the call fails.
    const std::int32_t id = SoundGetAisacControlIdByName(name);
    Player* p = GetPlayer(player);
    if (p == nullptr || id < 0) {
        return false;
    }
    SetControl(p->settings, id, value);
    return true;
}

float SoundPlayerGetAisac(std::int32_t player, std::int32_t controlId) {
    std::lock_guard guard(g_lock);
    const Player* p = GetPlayer(player);
    return p != nullptr ? ControlValue(p->settings, controlId) : 0.0f;
}

// Attaching the same AISAC again succeeds without a second entry, so its curve is not multiplied
// in twice. False means an unknown number or a full list.
bool SoundPlayerAttachAisac(std::int32_t player, std::int32_t globalNumber) {
    std::lock_guard guard(g_lock);
    Player* p = GetPlayer(player);
    if (p == nullptr || FindAisac(globalNumber) == nullptr) {
        return false;
    }
    Settings& s = p->settings;
    if (std::find(s.attached.begin(), s.attached.begin() + s.attachedCount, globalNumber) !=
        s.attached.begin() + s.attachedCount) {
        return true;
    }
    if (s.attachedCount >= kSoundMaxAttached) {
        return false;
    }
    s.attached[static_cast<std::size_t>(s.attachedCount++)] = globalNumber;
    return true;
}

bool SoundPlayerDetachAisac(std::int32_t player, std::int32_t globalNumber) {
    std::lock_guard guard(g_lock);
    Player* p = GetPlayer(player);
    if (p == nullptr) {
        return false;
    }
    Settings& s = p->settings;
    auto* end = s.attached.begin() + s.attachedCount;
    auto* at = std::find(s.attached.begin(), end, globalNumber);
    if (at == end) {
        return false;
    }
    // Closes the gap so that the live entries stay contiguous and in order.
    std::copy(at + 1, end, at);
    --s.attachedCount;
    return true;
}

void SoundPlayerDetachAllAisacs(std::int32_t player) {
    std::lock_guard guard(g_lock);
    if (Player* p = GetPlayer(player)) {
        // The old numbers stay in the array, but nothing reads past the count.
        p->settings.attachedCount = 0;
    }
}

std::int32_t SoundPlayerGetAttachedAisacCount(std::int32_t player) {
    std::lock_guard guard(g_lock);
    const Player* p = GetPlayer(player);
    return p != nullptr ? p->settings.attachedCount : 0;
}

std::int32_t SoundPlayerGetAttachedAisac(std::int32_t player, std::int32_t index) {
    std::lock_guard guard(g_lock);
    const Player* p = GetPlayer(player);
    return p != nullptr && index >= 0 && index < p->settings.attachedCount
               ? p->settings.attached[static_cast<std::size_t>(index)]
               : -1;
}

namespace {
// A live playback takes the player's volume, AISACs, pan and 3-D settings (not its cue).
void ApplySettings(Playback& playback, const Settings& settings) {
    // The sheet must stay the one the playback started with: its voice may be reading that sheet's
    // samples, and SoundSheetRelease finds the playback by this pointer. The player may since have
    // been given another cue.
    SoundSheetState* sheet = playback.settings.sheet;
    const std::int32_t cue = playback.settings.cueId;
    playback.settings = settings;
    playback.settings.sheet = sheet;
    playback.settings.cueId = cue;
    ComputeGain(playback);
}
} // namespace

void SoundPlayerUpdateAll(std::int32_t player) {
    std::lock_guard guard(g_lock);
    const Player* p = GetPlayer(player);
    for (std::int32_t i = 0; p != nullptr && i < kSoundMaxPlaybacks; ++i) {
        Playback& playback = K()->playbacks[static_cast<std::size_t>(i)];
        if (playback.used && playback.player == player) {
            ApplySettings(playback, p->settings);
        }
    }
}

// Does nothing when the id belongs to another player, so settings cannot cross over.
void SoundPlayerUpdate(std::int32_t player, SoundPlaybackId id) {
    std::lock_guard guard(g_lock);
    const Player* p = GetPlayer(player);
    if (Playback* playback = GetPlayback(id);
        p != nullptr && playback != nullptr && playback->player == player) {
        ApplySettings(*playback, p->settings);
    }
}

SoundPlaybackId SoundPlayerStart(std::int32_t player) {
    std::lock_guard guard(g_lock);
    return StartPlayback(player, false);
}

SoundPlaybackId SoundPlayerPrepare(std::int32_t player) {
    std::lock_guard guard(g_lock);
    return StartPlayback(player, true);
}

// A finished playback and an id that never existed both read as removed.
SoundStatus SoundPlaybackGetStatus(SoundPlaybackId id) {
    std::lock_guard guard(g_lock);
    const Playback* playback = GetPlayback(id);
    return playback != nullptr ? playback->status : SoundStatus::kRemoved;
}

// Also the way to release a prepared playback. The flag is kept in the playback too, so a stream
// that is still buffering takes it over when ActivateVoice runs.
void SoundPlaybackPause(SoundPlaybackId id, bool pause) {
    std::lock_guard guard(g_lock);
    if (Playback* playback = GetPlayback(id)) {
        playback->paused = pause;
        if (playback->voice >= 0) {
            K()->voices[static_cast<std::size_t>(playback->voice)].paused.store(pause ? 1 : 0);
        }
    }
}

bool SoundPlaybackIsPaused(SoundPlaybackId id) {
    std::lock_guard guard(g_lock);
    const Playback* playback = GetPlayback(id);
    return playback != nullptr && playback->paused;
}

void SoundPlaybackStop(SoundPlaybackId id) {
    std::lock_guard guard(g_lock);
    if (Playback* playback = GetPlayback(id)) {
        RemovePlayback(*playback);
    }
}

// Stays at the start time while the playback is preparing, and gives -1 once it is removed.
std::int64_t SoundPlaybackGetTimeMs(SoundPlaybackId id) {
    std::lock_guard guard(g_lock);
    const Playback* playback = GetPlayback(id);
    return playback != nullptr ? static_cast<std::int64_t>(playback->timeNs / 1000000u) : -1;
}

// False for a removed id too, so it does not show that the playback is audible.
bool SoundPlaybackIsVirtual(SoundPlaybackId id) {
    std::lock_guard guard(g_lock);
    const Playback* playback = GetPlayback(id);
    return playback != nullptr && playback->voice < 0;
}

float SoundPlaybackGetAisac(SoundPlaybackId id, std::int32_t controlId) {
    std::lock_guard guard(g_lock);
    const Playback* playback = GetPlayback(id);
    return playback != nullptr ? ControlValue(playback->settings, controlId) : 0.0f;
}

bool SoundPlaybackGetPan(SoundPlaybackId id, float* pan) {
    std::lock_guard guard(g_lock);
    const Playback* playback = GetPlayback(id);
    if (playback == nullptr || pan == nullptr) {
        return false;
    }
    *pan = playback->pan;
    return true;
}

// Overall gain of the last calculation, before pan is split over the channels. A removed id gives
// 0.
float SoundPlaybackGetGain(SoundPlaybackId id) {
    std::lock_guard guard(g_lock);
    const Playback* playback = GetPlayback(id);
    return playback != nullptr ? playback->gain : 0.0f;
}

namespace {
// Writes the category's new state into the voices of live playbacks and external voices, which
// otherwise keep the gains stored earlier.
void RecomputeCategory(std::int32_t category) {
    Kit* kit = K();
    for (Playback& playback : kit->playbacks) {
        if (playback.used && playback.cue.category == static_cast<std::uint32_t>(category)) {
            ComputeGain(playback);
        }
    }
    for (SoundExternalState& external : kit->externals) {
        if (external.used && external.category == category) {
            // Passing the stored volume back in multiplies it by the new category volume, leaving
            // the caller's own value unchanged.
            SoundExternalVoiceSetVolume(reinterpret_cast<SoundExternalVoice*>(&external), external.volume);
        }
    }
}

CategoryAisac* FindAttached(Category& category, std::int32_t number) {
    for (std::int32_t i = 0; i < category.attachedCount; ++i) {
        if (category.attached[static_cast<std::size_t>(i)].number == number) {
            return &category.attached[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}
} // namespace

void SoundCategorySetVolume(std::int32_t category, float volume) {
    std::lock_guard guard(g_lock);
    if (Category* c = FindCategory(category)) {
        c->volume = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
        RecomputeCategory(category);
    }
}

// Volumes are kept at 0 or above, so -1 clearly means an unknown category.
float SoundCategoryGetVolume(std::int32_t category) {
    std::lock_guard guard(g_lock);
    const Category* c = FindCategory(category);
    return c != nullptr ? c->volume : -1.0f;
}

bool SoundCategoryAttachAisac(std::int32_t category, std::int32_t globalNumber) {
    std::lock_guard guard(g_lock);
    Category* c = FindCategory(category);
    if (c == nullptr || FindAisac(globalNumber) == nullptr) {
        return false;
    }
    if (FindAttached(*c, globalNumber) != nullptr) {
        return true;
    }
    if (c->attachedCount >= kSoundMaxAttached) {
        return false;
    }
    // The control value starts at 0 and applies at once: a curve that is 0 at x = 0 silences the
    // category until SoundCategorySetAisacControl is called.
    c->attached[static_cast<std::size_t>(c->attachedCount++)] = {globalNumber, 0.0f};
    RecomputeCategory(category);
    return true;
}

bool SoundCategoryDetachAisac(std::int32_t category, std::int32_t globalNumber) {
    std::lock_guard guard(g_lock);
    Category* c = FindCategory(category);
    CategoryAisac* at = c != nullptr ? FindAttached(*c, globalNumber) : nullptr;
    if (at == nullptr) {
        return false;
    }
    std::copy(at + 1, c->attached.begin() + c->attachedCount, at);
    --c->attachedCount;
    RecomputeCategory(category);
    return true;
}

void SoundCategoryDetachAllAisacs(std::int32_t category) {
    std::lock_guard guard(g_lock);
    if (Category* c = FindCategory(category)) {
        c->attachedCount = 0;
        RecomputeCategory(category);
    }
}

std::int32_t SoundCategoryGetAttachedAisacCount(std::int32_t category) {
    std::lock_guard guard(g_lock);
    const Category* c = FindCategory(category);
    return c != nullptr ? c->attachedCount : 0;
}

std::int32_t SoundCategoryGetAttachedAisac(std::int32_t category, std::int32_t index) {
    std::lock_guard guard(g_lock);
    const Category* c = FindCategory(category);
    return c != nullptr && index >= 0 && index < c->attachedCount
               ? c->attached[static_cast<std::size_t>(index)].number
               : -1;
}

// Works only for an AISAC attached to this category. The value is limited to 0 to 1 and reaches
// playing voices immediately.
bool SoundCategorySetAisacControl(std::int32_t category, std::int32_t globalNumber, float value) {
    std::lock_guard guard(g_lock);
    Category* c = FindCategory(category);
    CategoryAisac* at = c != nullptr ? FindAttached(*c, globalNumber) : nullptr;
    if (at == nullptr) {
        return false;
    }
    at->value = Clamp01(value);
    RecomputeCategory(category);
    return true;
}

// Stored values lie between 0 and 1, so -1 can only mean that it is not attached.
float SoundCategoryGetAisacControl(std::int32_t category, std::int32_t globalNumber) {
    std::lock_guard guard(g_lock);
    Category* c = FindCategory(category);
    const CategoryAisac* at = c != nullptr ? FindAttached(*c, globalNumber) : nullptr;
    return at != nullptr ? at->value : -1.0f;
}

// A target equal to the bus number, 1 to 3, makes an AISAC a send to that bus. Several sends are
// not added up; the largest wins, so curves giving 0.3 and 0.7 yield 0.7. No match gives 0.
float SoundCategoryGetBusSend(std::int32_t category, std::int32_t bus) {
    std::lock_guard guard(g_lock);
    Category* c = FindCategory(category);
    float send = 0.0f;
    for (std::int32_t i = 0; c != nullptr && i < c->attachedCount; ++i) {
        const CategoryAisac& attached = c->attached[static_cast<std::size_t>(i)];
        const AcfAisac* aisac = FindAisac(attached.number);
        if (aisac != nullptr && aisac->target == static_cast<std::uint32_t>(bus) && bus >= 1 && bus <= 3) {
            send = std::max(send, Curve(*aisac, attached.value));
        }
    }
    return send;
}

namespace {
Source* GetSource(std::int32_t source) {
    Kit* kit = K();
    return kit != nullptr && source >= 0 && source < kSoundMaxSources
               ? &kit->sources[static_cast<std::size_t>(source)]
               : nullptr;
}
} // namespace

void SoundSourceReset(std::int32_t source) {
    std::lock_guard guard(g_lock);
    if (Source* s = GetSource(source)) {
        *s = Source{};
    }
}
// Stored only; call SoundSourceUpdate to make it audible.
void SoundSourceSetPosition(std::int32_t source, const SoundVec3& position) {
    std::lock_guard guard(g_lock);
    if (Source* s = GetSource(source)) {
        s->position = position;
    }
}
void SoundSourceSetVelocity(std::int32_t source, const SoundVec3& velocity) {
    std::lock_guard guard(g_lock);
    if (Source* s = GetSource(source)) {
        s->velocity = velocity;
    }
}
void SoundSourceSetCone(std::int32_t source, float insideDegrees, float outsideDegrees, float outsideVolume) {
    std::lock_guard guard(g_lock);
    if (Source* s = GetSource(source)) {
        s->coneInside = insideDegrees;
        s->coneOutside = outsideDegrees;
        s->coneOutsideVolume = outsideVolume;
    }
}
// Makes the staged position current and recomputes just the playbacks that use this source.
void SoundSourceUpdate(std::int32_t source) {
    std::lock_guard guard(g_lock);
    if (Source* s = GetSource(source)) {
        s->appliedPosition = s->position;
        for (Playback& playback : K()->playbacks) {
            if (playback.used && playback.settings.source == source) {
                ComputeGain(playback);
            }
        }
    }
}
void SoundListenerSetPosition(const SoundVec3& position) {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K()) {
        kit->listener.position = position;
    }
}
// The vectors need not have unit length, because ComputeGain divides the length out.
void SoundListenerSetOrientation(const SoundVec3& front, const SoundVec3& up) {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K()) {
        kit->listener.front = front;
        kit->listener.up = up;
    }
}
void SoundListenerSetFocusPoint(const SoundVec3& point) {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K()) {
        kit->listener.focus = point;
    }
}
void SoundListenerSetDistanceFocus(float level) {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K()) {
        kit->listener.distanceFocus = Clamp01(level);
    }
}
void SoundListenerSetDirectionFocus(float level) {
    std::lock_guard guard(g_lock);
    if (Kit* kit = K()) {
        kit->listener.directionFocus = Clamp01(level);
    }
}
// Applies position and orientation in one step, so no gain is computed from a new position with an
// old direction. Then it refreshes the 3-D playbacks, as their pan and distance depend on the
// listener.
void SoundListenerUpdate() {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr) {
        return;
    }
    Listener& l = kit->listener;
    l.appliedPosition = l.position;
    l.appliedFront = l.front;
    l.appliedUp = l.up;
    for (Playback& playback : kit->playbacks) {
        if (playback.used && playback.settings.pan == SoundPanType::kPos3d) {
            ComputeGain(playback);
        }
    }
}

// Gives the caller a voice fed from its own samples. Voice and stream come from the reserved
// ranges, so busy cues cannot block it. Returns null when no entry, voice or stream is free.
SoundExternalVoice* SoundExternalVoiceOpen(std::int32_t channels, std::int32_t category, float volume) {
    std::lock_guard guard(g_lock);
    Kit* kit = K();
    if (kit == nullptr || channels < 1 || channels > kMixChannels) {
        return nullptr;
    }
    for (SoundExternalState& external : kit->externals) {
        if (external.used) {
            continue;
        }
        const std::int32_t voice = ClaimVoice(kSoundMaxVoices - kExternalVoices, kExternalVoices);
        const std::int32_t stream = ClaimStream(kit->streamCount, kExternalVoices);
        if (voice < 0 || stream < 0) {
            if (voice >= 0) {
                // A claimed voice without a stream must be handed back, or it would stay taken
                // with no handle to close it.
                ReleaseVoice(voice);
            }
            return nullptr;
        }
        SoundStream& s = kit->streams[static_cast<std::size_t>(stream)];
        s.OpenExternal(static_cast<std::uint32_t>(channels));
        Voice& v = kit->voices[static_cast<std::size_t>(voice)];
        v.data = nullptr;
        v.ring = &s.ring;
        v.channels = static_cast<std::uint32_t>(channels);
        v.loop = false;
        v.position = 0;
        // `used` has to be set before the volume call below, which ignores unused entries.
        external = {true, voice, stream, category, volume, static_cast<std::uint32_t>(channels)};
        auto* handle = reinterpret_cast<SoundExternalVoice*>(&external);
        SoundExternalVoiceSetVolume(handle, volume);
        v.paused.store(0);
        // Last, once source, gains and pause flag are in place. Until the caller writes frames,
        // the ring has nothing to give.
        v.active.store(1);
        return handle;
    }
    return nullptr;
}

// Runs without g_lock, so a producer is not held up by other kit calls. The caller must therefore
// not let it overlap with SoundExternalVoiceClose or SoundFinalize. The result is what the ring's
// Write reports and can be used to decide what to offer again.
std::int32_t SoundExternalVoiceWrite(SoundExternalVoice* voice, const float* frames, std::int32_t count) {
    auto* external = reinterpret_cast<SoundExternalState*>(voice);
    Kit* kit = K();
    if (kit == nullptr || external == nullptr || !external->used || frames == nullptr || count <= 0) {
        return 0;
    }
    return static_cast<std::int32_t>(kit->streams[static_cast<std::size_t>(external->stream)].ring.Write(
        frames, static_cast<std::uint64_t>(count)));
}

void SoundExternalVoicePause(SoundExternalVoice* voice, bool pause) {
    std::lock_guard guard(g_lock);
    auto* external = reinterpret_cast<SoundExternalState*>(voice);
    if (K() != nullptr && external != nullptr && external->used) {
        K()->voices[static_cast<std::size_t>(external->voice)].paused.store(pause ? 1 : 0);
    }
}

void SoundExternalVoiceSetVolume(SoundExternalVoice* voice, float volume) {
    std::lock_guard guard(g_lock);
    auto* external = reinterpret_cast<SoundExternalState*>(voice);
    if (K() == nullptr || external == nullptr || !external->used) {
        return;
    }
    external->volume = std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
    const Category* category = FindCategory(external->category);
    // Only the category's volume is applied here, not its AISAC curves. An unknown category counts
    // as 1.
    const float gain = external->volume * (category != nullptr ? category->volume : 1.0f);
    Voice& v = K()->voices[static_cast<std::size_t>(external->voice)];
    for (std::int32_t c = 0; c < kMixChannels; ++c) {
        // Mono and stereo go to channels 0 and 1 unpanned; a wider layout gets the same gain on
        // all channels.
        const float g = external->channels <= 2 ? (c < 2 ? gain : 0.0f) : gain;
        v.gains[static_cast<std::size_t>(c)].store(g, std::memory_order_relaxed);
    }
}

// Returns -1 also when there is no real output, because played frames are then no usable clock and
// the caller has to keep time in another way.
std::int64_t SoundExternalVoiceFramesPlayed(SoundExternalVoice* voice, std::int64_t* buffered) {
    std::lock_guard guard(g_lock);
    auto* external = reinterpret_cast<SoundExternalState*>(voice);
    const audio::OutputKind output = audio::CurrentOutput();
    if (K() == nullptr || external == nullptr || !external->used || output == audio::OutputKind::kNone ||
        output == audio::OutputKind::kNull) {
        return -1;
    }
    const SoundRing& ring = K()->streams[static_cast<std::size_t>(external->stream)].ring;
    // Buffered first: frames mixed in between are then counted as buffered, never as missing.
    if (buffered != nullptr) {
        *buffered = static_cast<std::int64_t>(ring.Buffered());
    }
    return static_cast<std::int64_t>(ring.Consumed());
}

// Waits out a mix that may still be reading the ring, so after the return the entry can be opened
// again at once. The handle must not be used any more, since the same address may then stand for a
// new voice.
void SoundExternalVoiceClose(SoundExternalVoice* voice) {
    std::lock_guard guard(g_lock);
    auto* external = reinterpret_cast<SoundExternalState*>(voice);
    if (K() == nullptr || external == nullptr || !external->used) {
        return;
    }
    ReleaseVoice(external->voice);
    K()->streams[static_cast<std::size_t>(external->stream)].Close(g_mixEpoch.load());
    WaitForMixer();
    *external = SoundExternalState{};
}

// Called by the output for each block. It takes no lock and does not wait, so control calls cannot
// stall the sound.
void SoundMix(float* out, std::int32_t frames) {
    // Makes the epoch odd before any voice is looked at. A release during the mix then records an
    // odd epoch, and the voice is left alone until the mix ends.
    g_mixEpoch.fetch_add(1);
    // Voices are added on top of each other, so the buffer must start at zero. It is also the
    // result when there is no kit.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kMixChannels, 0.0f);
    // Acquire pairs with the store in SoundInitialize, so the voices are seen fully built.
    Kit* kit = g_kit.load(std::memory_order_acquire);
    for (std::int32_t v = 0; kit != nullptr && v < kSoundMaxVoices; ++v) {
        Voice& voice = kit->voices[static_cast<std::size_t>(v)];
        // `active` is read first: seeing 1 guarantees that the source fields written before it are
        // visible. A paused voice is skipped and keeps its position.
        if (voice.active.load() == 0 || voice.paused.load(std::memory_order_relaxed) != 0) {
            continue;
        }
        // Read once per block, so a change made by a control call does not fall in the middle of a
        // voice's frames.
        float gains[kMixChannels];
        for (std::int32_t c = 0; c < kMixChannels; ++c) {
            gains[c] = voice.gains[static_cast<std::size_t>(c)].load(std::memory_order_relaxed);
        }
        const std::uint32_t channels = voice.channels;
        if (voice.ring != nullptr) {
            voice.ring->MixInto(out, frames, channels, gains);
            continue;
        }
        if (voice.data == nullptr || voice.frames == 0) {
            continue;
        }
        std::uint64_t position = voice.position;
        for (std::int32_t f = 0; f < frames; ++f) {
            // Checked before each read, so a loop can wrap inside a block: with 1000 frames and
            // position 990, a block of 64 plays 10 frames, restarts and ends at 54. A finished
            // one-shot stays active but silent until TickPlaybacks removes it.
            if (position >= voice.frames) {
                if (!voice.loop) {
                    break;
                }
                position = 0;
            }
            const float* in = voice.data + position * channels;
            float* o = out + static_cast<std::ptrdiff_t>(f) * kMixChannels;
            // A mono wave goes to both front channels. Otherwise wave channel c goes to output
            // channel c, so a wave must not have more than kMixChannels channels.
            if (channels == 1) {
                o[0] += in[0] * gains[0];
                o[1] += in[0] * gains[1];
            } else {
                for (std::uint32_t c = 0; c < channels; ++c) {
                    o[c] += in[c] * gains[c];
                }
            }
            ++position;
        }
        // Saved for the next block. If the voice is released meanwhile the value does not matter,
        // because the next user sets it to 0 after the grace period.
        voice.position = position;
    }
    // Even again: voices and streams released before this point may be reused, and WaitForMixer
    // returns.
    g_mixEpoch.fetch_add(1);
}

} // namespace platform::kit
