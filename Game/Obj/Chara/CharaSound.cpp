// The character's motion sounds (sound events, footsteps, voices) and its sound wrappers over the
// stage's sound layer. Everything here runs in the character's own update on a cast job; the sound
// layer takes its own lock.
#include "Game/Obj/Chara/CharaSound.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Sound/CriSound.h"
#include "Game/Sound/DefSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using CriLib::CSound;
using CriLib::SoundVector;

// One family of footstep cues: the text that identifies it, and the name stem for normal footwear
// and for footwear kind 1. The two flags tell whether the ground number is written with two digits
// after the stem.
struct FootstepRow {
    const char* match;
    const char* base;
    const char* baseFootwear1;
    bool twoDigits;
    bool twoDigitsFootwear1;
};

// Searched from the top, and the first match is taken.
constexpr FootstepRow kFootstepRows[] = {
    {"idou_0", "idou_", "act25_geta_idou", true, true},
    {"dush_stop", "dush_stop", "act25_geta_dush_stop", false, true},
    {"step_", "step_", "act25_geta_step", false, true},
    {"jump_", "jump_", "act25_geta_jump", false, true},
    {"landing_", "landing_", "act25_geta_landing", false, true},
    {"down_0", "down_", "down_", true, true},
    {"act02_armor_idou0", "act02_armor_idou", "act02_armor_idou", true, true},
    {"act02_armor_dush_stop0", "act02_armor_dush_stop", "act02_armor_dush_stop", true, true},
    {"act02_armor_step0", "act02_armor_step", "act02_armor_step", true, true},
    {"act02_armor_landing0", "act02_armor_landing", "act02_armor_landing", true, true},
};

// The ground number of each floor attribute 0..12 (0: no variant).
constexpr std::int32_t kGroundNumbers[13] = {2, 7, 1, 2, 9, 3, 13, 11, 0, 0, 4, 13, 0};

// Room for the 64 id events and 64 kind events UpdateVoiceEvents reads at most.
constexpr int kVoiceCandidates = 128;
constexpr std::int32_t kVoiceJoint = 17;

SoundVector ToSound(const Vector4& v) {
    return {v.x, v.y, v.z};
}

} // namespace

// Maps a footstep cue to the one for the ground underfoot; variant is written just for kVariant.
// On ground 1, whose number is 7, a cue with step_ becomes step_7, or act25_geta_step07 with
// footwear 1. Cues outside the table, unknown grounds and jump_pretty keep their plain name.
FootstepChoice ChooseFootstepCue(const char* cue, std::int32_t groundAttr, std::int32_t footwear, char* variant,
                                 std::size_t size) {
    if (groundAttr < 0 || groundAttr > 12 || std::strcmp(cue, "jump_pretty") == 0) {
        return FootstepChoice::kPlain;
    }
    for (const FootstepRow& row : kFootstepRows) {
        // The first letter has to agree as well, so a name that merely contains the text further
        // in does not match.
        if (cue[0] != row.match[0] || std::strstr(cue, row.match) == nullptr) {
            continue;
        }
        const std::int32_t n = kGroundNumbers[groundAttr];
        if (n == 0) {
            // Three grounds have no number: 8 keeps the plain cue, while 9 and 12 make no footstep
            // sound.
            return groundAttr == 8 ? FootstepChoice::kPlain : FootstepChoice::kSilent;
        }
        const bool geta = footwear == 1;
        const char* base = geta ? row.baseFootwear1 : row.base;
        const bool two = geta ? row.twoDigitsFootwear1 : row.twoDigits;
        char name[32];
        std::snprintf(name, sizeof(name), two ? "%s%02d" : "%s%d", base, n);
        std::snprintf(variant, size, "%s", name);
        return FootstepChoice::kVariant;
    }
    return FootstepChoice::kPlain;
}

// The voice comes from the joint's translation row and points along the facing: at angle 0 that is
// the positive z direction.
void CActCharacter::VoiceSource(SoundVector* at, SoundVector* dir) const {
    Matrix44 m;
    GetJointMatrix(&m, GetBodyPart(), kVoiceJoint, false);
    *at = {m.m[3][0], m.m[3][1], m.m[3][2]};
    *dir = {std::sin(m_vRot.y), 0.0f, std::cos(m_vRot.y)};
}

// The character the camera follows is heard without a position, as are script actions 44 and 45.
// The play functions pass null positions to the sound layer in that case.
bool CActCharacter::IsSeNonPositional() const {
    const CCameraCtrl* camera = CCameraCtrl::GetActive();
    if (camera != nullptr && camera->m_pTarget == this) {
        return true;
    }
    return m_actKind == kActScript && (m_actNo == 44 || m_actNo == 45);
}

std::int32_t CActCharacter::PlaySeOnce(SoundId id, std::int32_t flag, const Vector4* position) {
    if (IsSeNonPositional() || position == nullptr) {
        return CDefSound::RequestPosSe(id, flag, nullptr, nullptr);
    }
    const SoundVector at = ToSound(*position);
    return CDefSound::RequestPosSe(id, flag, &at, nullptr);
}

SoundHandle CActCharacter::PlaySe(SoundId id, std::int32_t kind, const Vector4* position) {
    if (IsSeNonPositional() || position == nullptr) {
        return CDefSound::PlaySeAt(id, static_cast<std::uint32_t>(kind), nullptr, nullptr);
    }
    // The near rule is the sound layer's: nothing past 70 units from the listener.
    const SoundVector at = ToSound(*position);
    return CDefSound::PlaySeNear(id, static_cast<std::uint32_t>(kind), &at, nullptr);
}

// The sound is placed at the hit part that was touched, or at the character's position when there
// is no hit object, no hit parts or no touched part.
void CActCharacter::PlaySe(SoundId id, const CAtkHitObj* hit) {
    Vector4 at = m_vPos;
    if (hit != nullptr && UseHitParts() && hit->GetTouchedHitPart() >= 0) {
        GetHitPartPos(&at, hit->GetTouchedHitPart());
    }
    PlaySeOnce(id, 1, &at);
}

bool CActCharacter::PlayVoiceId(std::int32_t number, std::uint32_t /*argument*/) {
    // The mute swallows a single request and then clears itself. It is tested before the number,
    // so a request with an invalid number uses it up too.
    if (m_bSeMute != 0) {
        m_bSeMute = 0;
        return false;
    }
    if (number < 0) {
        return false;
    }
    m_seRecord.chara = m_charaIdWork;
    SoundVector at{}, dir{};
    const bool placed = !IsSeNonPositional();
    if (placed) {
        VoiceSource(&at, &dir);
    }
    m_voice3DHandle = CDefSound::PlayCharaSe(&m_seRecord, number, placed ? &at : nullptr, placed ? &dir : nullptr);
    return m_voice3DHandle >= 0;
}

bool CActCharacter::PlayVoice(std::int32_t kind, std::uint32_t /*argument*/) {
    if (m_bSeMute != 0) {
        m_bSeMute = 0;
        return false;
    }
    if (kind < 0) {
        return false;
    }
    m_seRecord.chara = m_charaIdWork;
    // These kinds are played without a position even when the camera follows someone else.
    const bool unplaced = kind == 16 || kind == 18 || kind == 19 || (kind >= 31 && kind <= 42);
    SoundVector at{}, dir{};
    const bool placed = !unplaced && !IsSeNonPositional();
    if (placed) {
        VoiceSource(&at, &dir);
    }
    // The sound layer picks one of the voices of this kind for the current battle style.
    m_voice3DHandle = CDefSound::PlayCharaSeRandom(&m_seRecord, kind, m_battleStyle, 0, placed ? &at : nullptr,
                                                   placed ? &dir : nullptr);
    return m_voice3DHandle >= 0;
}

bool CActCharacter::IsVoicePlaying() const {
    return m_voice3DHandle >= 0 && CSound::IsHandlePlaying(m_voice3DHandle);
}

// m_seSlot maps a sound event of the motion to an entry of m_seHandle, with -1 for no sound. Both
// sides are cleared together with the count so that the next motion starts with free entries.
// Without stop the sounds play on but are no longer tracked.
void CActCharacter::ForgetMotionSounds(bool stop) {
    for (std::int16_t& slot : m_seSlot) {
        if (slot < 0) {
            continue;
        }
        SoundHandle& handle = m_seHandle[slot];
        if (stop && handle >= 0 && CSound::IsHandleLive(handle)) {
            CDefSound::StopSound(handle);
        }
        handle = -1;
        slot = -1;
    }
    m_seCount = 0;
}

void CActCharacter::UpdateMoveMotion() {
    const sAnimVarRecord* record = m_pMotionAction;
    if (record == nullptr) {
        return;
    }
    // A frame lower than the last one means that the motion has looped.
    const bool wrapped = m_motFrame < m_motFramePrev;
    const MotionSoundTrack track{m_seSlot, m_seHandle, &m_seCount, &m_voiceHandle, &m_voiceMode, m_voiceName};
    // The event index is also the index into m_seSlot, so the count must not pass that array.
    const std::uint32_t soundCount = std::min<std::uint32_t>(CountMotionList(*record, kMotListSound),
                                                             kCharaSeEventCount);
    for (std::uint32_t i = 0; i < soundCount; ++i) {
        sMotionSound e;
        if (!ReadMotionSound(*record, i, &e) || !IsStyleCondition(e.style) || !IsFlagCondition(e.flag)) {
            continue;
        }
        // A frame of -3 is a marker, not a time: the event steers the running voice and starts no
        // sound.
        if (e.frame == -3.0f) {
            UpdateVoiceControl(e);
            continue;
        }
        // Tracked sounds are stepped before the start test, because a sounding event usually lies
        // behind the previous frame and would be skipped before its end was checked. An event
        // starts when it lies between the previous and the current frame: going from 10 to 12,
        // frame 11 starts, 9 is past and 13 waits.
        if (e.frame > m_motFrame || StepTrackedSound(e, i, m_motFrame, wrapped, track) || m_motFramePrev > e.frame) {
            continue;
        }
        const SoundId id = MotionCueId(e.cue);
        if (id < 0) {
            continue;
        }
        Vector4 at = m_vPos;
        if (e.part != -1 && UseHitParts() && CountHitParts() > 0 && IsHitPartValid(e.part)) {
            GetHitPartPos(&at, e.part);
        }
        StartMotionSound(e, i, id, at, track);
    }
    UpdateVoiceEvents(*record);
    // The voice follows the head while it plays.
    const CCameraCtrl* camera = CCameraCtrl::GetActive();
    // A voice of the character the camera follows was started without a position, so it is not
    // moved.
    if (m_voice3DHandle >= 0 && (camera == nullptr || camera->m_pTarget != this)) {
        if (!CSound::IsHandleLive(m_voice3DHandle)) {
            m_voice3DHandle = -1;
        } else {
            SoundVector at, dir;
            VoiceSource(&at, &dir);
            CSound::Set3DSource(m_voice3DHandle, &at, nullptr);
        }
    }
    // A voice whose action was left and that the new motion did not claim ends here.
    if (m_voiceHandle >= 0 && m_voiceMode == 1) {
        // A mode still at 1 means that neither UpdateVoiceControl nor StartMotionSound has set it
        // to 0 in the loop above.
        CDefSound::StopSound(m_voiceHandle);
        m_voiceHandle = -1;
    }
}

// Returns true when the event had a sound, even if that sound was stopped just now, so the caller
// does not start it again in the same pass.
bool CActCharacter::StepTrackedSound(const sMotionSound& e, std::uint32_t i, float frame, bool wrapped,
                                     const MotionSoundTrack& track) {
    std::int16_t& slot = track.slots[i];
    if (slot < 0) {
        return false;
    }
    // A negative end is no frame, so such a sound runs until the motion loops.
    if ((e.end >= 0.0f && e.end < frame) || wrapped) {
        CDefSound::StopSound(track.handles[slot]);
        track.handles[slot] = -1;
        slot = -1;
        --*track.count;
    }
    return true;
}

void CActCharacter::StartMotionSound(const sMotionSound& e, std::uint32_t i, SoundId id, const Vector4& at,
                                     const MotionSoundTrack& track) {
    // The end value selects the kind of sound. -2 plays once and is not tracked, -3 replaces the
    // current voice, and other values take a tracked entry that StepTrackedSound ends later. When
    // the entries are used up, the sound is not played.
    if (e.end == -2.0f) {
        PlaySeOnce(id, 0, &at);
    } else if (e.end == -3.0f) {
        if (*track.voice >= 0) {
            CDefSound::StopSound(*track.voice);
        }
        *track.voice = PlaySe(id, 1, &at);
        if (track.voiceName != nullptr) {
            // The cue is kept so that UpdateVoiceControl can tell whether its event means this
            // voice.
            std::memcpy(track.voiceName, e.cue, sizeof(m_voiceName));
        }
        *track.voiceMode = 0;
    } else if (*track.count < kCharaSeCount) {
        const SoundHandle handle = PlaySe(id, 0, &at);
        if (handle >= 0) {
            SoundHandle* const end = track.handles + kCharaSeCount;
            // A count below kCharaSeCount guarantees a free entry, as long as the count and the
            // handles set to -1 are changed together.
            SoundHandle* const free = std::find(track.handles, end, -1);
            *free = handle;
            track.slots[i] = static_cast<std::int16_t>(free - track.handles);
            ++*track.count;
        }
    }
}

SoundId CActCharacter::MotionCueId(const char* cue) const {
    char variant[32];
    switch (ChooseFootstepCue(cue, m_groundAttr, GetFootwearKind(), variant, sizeof(variant))) {
    case FootstepChoice::kSilent:
        // A negative id makes UpdateMoveMotion skip the event.
        return -1;
    case FootstepChoice::kVariant: {
        // A ground without its own cue falls back to the plain one; 0 is a cue like any other.
        const SoundId id = CSound::GetSoundId(variant);
        return id >= 0 ? id : CSound::GetSoundId(cue);
    }
    case FootstepChoice::kPlain:
        break;
    }
    return CSound::GetSoundId(cue);
}

// Decides whether a voice carried into this motion goes on. With -2 the named voice stops; with -3
// it is claimed, which clears mode 1 and saves it from the stop at the end of UpdateMoveMotion.
// Another end value is a frame: the named voice stops once that has passed.
void CActCharacter::UpdateVoiceControl(const sMotionSound& e) {
    if (m_voiceHandle < 0) {
        return;
    }
    const bool same = std::strncmp(m_voiceName, e.cue, sizeof(m_voiceName)) == 0;
    if (e.end == -2.0f) {
        if (same) {
            CDefSound::StopSound(m_voiceHandle);
            m_voiceHandle = -1;
        }
    } else if (e.end == -3.0f) {
        if (same && m_voiceMode == 1) {
            m_voiceMode = 0;
        }
    } else if (e.end < m_motEndFrame && e.end < m_motFrame && same) {
        CDefSound::StopSound(m_voiceHandle);
        m_voiceHandle = -1;
    } else {
        // Reached for a different cue as well: until the end frame has passed for the named voice,
        // the running one is kept whatever its name.
        m_voiceMode = 0;
    }
}

// Collects the voice events reached in this step and plays at most one voice, drawn at random. The
// weight of an event is the number of voices it offers, so one with many voices is chosen more
// often. Nothing is drawn in the pass in which the motion loops.
void CActCharacter::UpdateVoiceEvents(const sAnimVarRecord& record) {
    if (m_motFramePrev > m_motFrame) {
        return;
    }
    struct Candidate {
        std::int32_t weight;
        std::uint32_t argument;
        std::int32_t kind; // -1 for an event of cue ids
        std::int32_t ids[kMotionVoiceIds];
    };
    Candidate candidates[kVoiceCandidates];
    int count = 0;
    std::int32_t total = 0;
    const std::uint32_t idCount = std::min<std::uint32_t>(CountMotionList(record, kMotListVoiceId), 64);
    for (std::uint32_t i = 0; i < idCount && count < kVoiceCandidates; ++i) {
        sMotionVoiceId e;
        if (!ReadMotionVoiceId(record, i, &e) || !IsStyleCondition(e.style) || !IsFlagCondition(e.flag) ||
            !ReachedFrame(e.frame)) {
            continue;
        }
        Candidate& c = candidates[count++];
        c = {0, e.argument, -1, {}};
        for (const std::int32_t id : e.ids) {
            if (id != -1) {
                // Unused ids of -1 are squeezed out, so the entries below weight are valid and the
                // draw can index them directly.
                c.ids[c.weight++] = id;
            }
        }
        total += c.weight;
    }
    const std::uint32_t kindCount = std::min<std::uint32_t>(CountMotionList(record, kMotListVoiceKind), 64);
    for (std::uint32_t i = 0; i < kindCount && count < kVoiceCandidates; ++i) {
        sMotionVoiceKind e;
        if (!ReadMotionVoiceKind(record, i, &e) || !IsStyleCondition(e.style) || !IsFlagCondition(e.flag) ||
            !ReachedFrame(e.frame)) {
            continue;
        }
        // GetCharaSeCount reads the character from this record, so it is set before the call.
        m_seRecord.chara = m_charaIdWork;
        Candidate& c = candidates[count++];
        // A negative count becomes 0, since it would otherwise lower the total and shift the draw.
        c = {std::max(0, CDefSound::GetCharaSeCount(&m_seRecord, e.kind, m_battleStyle)), e.argument, e.kind, {}};
        total += c.weight;
    }
    // Also keeps the modulo below from dividing by zero.
    if (total < 1) {
        return;
    }
    std::int32_t r = static_cast<std::int32_t>(Rand() % static_cast<std::uint32_t>(total));
    for (int k = 0; k < count; ++k) {
        const Candidate& c = candidates[k];
        // Walks through the weights until the draw falls inside one. With weights 2 and 3 the
        // total is 5; a draw of 3 passes the first event, leaves 1 and takes the second. For an id
        // event that rest is the index of the voice, while a kind event leaves the choice to
        // PlayVoice.
        if (r >= c.weight) {
            r -= c.weight;
            continue;
        }
        if (c.kind >= 0) {
            PlayVoice(c.kind, c.argument);
        } else {
            PlayVoiceId(c.ids[r], c.argument);
        }
        return;
    }
}
