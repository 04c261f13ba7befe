// Status effects of the fighting character: build-up, start, per-frame step and end, and the helpers
// the combat files use to play their effects and cues.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Game/Sound/DefSound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Runs timed status effects on a character. AddBadStatusDamage fills a build-up counter until
// SetBadStatus starts the status, which sets its bit in m_stateBits and its time; UpdateBadStatus
// counts the time down and applies the ticks, and ClearBadStatus takes bit, time and side effects
// back. Bit and time must change together, since the per-frame step visits set bits only. The
// joint names are indexed by combat joint number, so their order must agree with the numbers used
// in kBadStatus and by callers.
constexpr const char* kJointNames[kCombatJointCount] = {
    "root",   "ido",      "hips",   "thorax", "lback",  "elbow_R", "hand_R",
    "weapon_R", "elbow_L", "hand_L", "weapon_L", "knee_R", "ankle_R", "toe_R",
    "knee_L", "ankle_L",  "toe_L",  "head",   "uback",  "offset",  "neck",
};

struct BadStatusDesc {
    const char* effect;
    const char* endEffect; // null: none
    const char* cue;       // null: none
    std::int32_t joint;
};

// Indexed by status 0..5; statuses from 6 up have no row, so every access needs a range check
// first. Joint 3 is thorax, 2 hips and 17 head.
constexpr BadStatusDesc kBadStatus[6] = {
    {"com_badst_burned", nullptr, "state_fire", 3},
    {"com_badst_poison", nullptr, "state_poison", 3},
    {"com_badst_erectric_shock", nullptr, "state_palsy", 3},
    {"com_badst_cold", "com_badst_cold_break", "state_ice", 2},
    {"com_badst_seal", nullptr, nullptr, 3},
    {"com_badst_piyori", nullptr, nullptr, 17},
};

// Frames of each status (0: started elsewhere or by its level row) and its tick interval.
constexpr float kStatusDuration[kCharaStatusCount] = {1800, 1800, 900, 300, 0, 0, 1500, 1500, 900, 600, 1800000};
// An interval of 0 means the status has no ticks. In steps of one frame, status 0 gets 1800 / 180
// = 10 ticks and status 1 gets 1800 / 30 = 60.
constexpr float kStatusTick[kCharaStatusCount] = {180, 30, 300, 0, 0, 0, 0, 0, 0, 0, 0};

constexpr std::uint32_t kFlagMotionPause = 2;
constexpr std::uint32_t kFlagSmoke = 8;
constexpr float kBuildUpThreshold = 100.0f;

// Whole intervals contained in the time left. The step compares this before and after a frame, and
// the drop is the number of ticks due.
float Ticks(float time, float interval) {
    return interval > 0.0f ? std::floor(time / interval) : 0.0f;
}

} // namespace

const char* GetCombatJointName(std::int32_t joint) {
    return joint >= 0 && joint < kCombatJointCount ? kJointNames[joint] : nullptr;
}

SoundHandle CActCharacter::PlayCueAtPos(const char* cue) {
    const CriLib::SoundVector position{m_vPos.x, m_vPos.y, m_vPos.z};
    return CriLib::CSound::Play3DByName(cue, &position, 1.0f);
}

// Returns 0 when the request is accepted and -1 otherwise: a mark, not a handle. With a joint the
// effect follows this character; with a negative joint it is placed at the centre position and has
// no owner set here.
std::int32_t CActCharacter::RequestCharaEffect(const char* name, std::int32_t joint, float scale, bool loop) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr) {
        return -1;
    }
    EffectRequest request;
    InitEffectParam(&request, joint >= 0 ? 1u : 0u);
    std::strncpy(request.name, name, sizeof(request.name) - 1);
    request.loop = loop ? 1 : 0;
    request.scale[0] = request.scale[1] = request.scale[2] = scale;
    if (joint >= 0) {
        request.owner = this;
        request.part = GetBodyPart();
        const char* jointName = GetCombatJointName(joint);
        // An unknown name or a negative lookup result falls back to joint 0.
        request.joint = jointName != nullptr ? std::max(0, GetJointIndexByName(GetBodyPart(), jointName)) : 0;
        request.follow = 1;
    } else {
        Vector4 centre;
        GetCenterPos(&centre);
        request.position[0] = centre.x;
        request.position[1] = centre.y;
        request.position[2] = centre.z;
    }
    return effects->RequestEffect(request) ? 0 : -1;
}

bool CActCharacter::HasAnyBadStatus() const {
    // 0x2F covers bits 0..3 and 5. Status 4 and those from 6 up are left out, so they do not block
    // the start of another status.
    return (m_stateBits & 0x2Fu) != 0;
}

// Refused while a bad status runs, so two of them never overlap through here. A status outside the
// table gets duration 0 and leaves at the check below, which also keeps the later shift in range.
void CActCharacter::SetBadStatus(std::int32_t status) {
    if (IsSpecialBodyId(m_charaId) || status == 4 || HasAnyBadStatus()) {
        return;
    }
    float duration = status >= 0 && status < kCharaStatusCount ? kStatusDuration[status] : 0.0f;
    if (status == 5) {
        // The stun length comes from the level row; without a row it is 0 and the stun does not
        // start.
        duration = m_pLevelParam != nullptr ? static_cast<float>(m_pLevelParam->word[6]) : 0.0f;
    }
    if (duration <= 0.0f) {
        // Nothing could ever end it: no bit, so no effect, cue or reaction either.
        return;
    }
    if (status == 3) {
        AddFlags(kFlagMotionPause);
        ResetVelocity();
    } else if (status == 5) {
        if (IsPadBrain()) {
            if (m_stunSeHandle >= 0) {
                // The old stun cue is stopped first, because its handle is about to be
                // overwritten.
                CDefSound::StopSound(m_stunSeHandle);
            }
            m_stunSeHandle = PlayCueAtPos("act_piyo");
        }
        m_guardGauge = 0.0f;
        // Guard action 3 is left to play out: the common table already leads it on to damage
        // action 60. Otherwise the stun begins with 4 on the ground or 47 elsewhere.
        if (!IsAction(kActGuard, 3)) {
            SetAction(kActDamage, IsMoveState(kGroundStand) ? 4 : 47);
        }
    } else if (status == 9) {
        AddFlags(kFlagSmoke);
    }
    if (status >= 0 && status < 6) {
        const BadStatusDesc& desc = kBadStatus[status];
        // -1 means no effect is requested. A failed request leaves -1 in place, so the next start
        // tries again.
        if (m_statusEffect[status] == -1) {
            m_statusEffect[status] = RequestCharaEffect(desc.effect, desc.joint, 1.0f, true);
        }
        if (status == 5 && m_statusScreenEffect[5] == -1 && IsPadBrain()) {
            m_statusScreenEffect[5] = RequestCharaEffect("com_2d_katidoki00_damage_lp", -1, 1.0f, true);
        }
        if (desc.cue != nullptr) {
            PlayCueAtPos(desc.cue);
        }
    }
    m_stateBits |= 1u << status;
    m_statusTime[status] = duration;
}

// Adds build-up and starts the status at the threshold. With 60 stored, 45 more gives 105, which
// passes 100. The negated comparison also turns away a NaN amount.
void CActCharacter::AddBadStatusDamage(std::int32_t status, float amount) {
    if (IsSpecialBodyId(m_charaId) || HasAnyBadStatus() || GetVitality() <= 0.0f || status < 0 || status > 5 ||
        IsState(status) || !(amount > 0.0f)) {
        return;
    }
    m_statusDamage[status] += amount;
    float threshold = kBuildUpThreshold;
    if (status == 5) {
        if (m_pLevelParam == nullptr) {
            return;
        }
        // Stun has its own threshold in the level row; without a row the amount stays stored but
        // starts nothing.
        threshold = static_cast<float>(m_pLevelParam->word[5]);
    }
    if (m_statusDamage[status] >= threshold) {
        SetBadStatus(status);
        // One status starting empties the build-up of all the others too.
        std::fill(std::begin(m_statusDamage), std::end(m_statusDamage), 0.0f);
    }
}

// Reverses SetBadStatus. The status must be running, so repeated calls do not replay the voice or
// the end effect.
void CActCharacter::ClearBadStatus(std::int32_t status) {
    if (IsSpecialBodyId(m_charaId) || !IsState(status) || status >= kCharaStatusCount) {
        return;
    }
    m_stateBits &= ~(1u << status);
    m_statusTime[status] = 0.0f;
    if (status == 3) {
        ClearFlags(kFlagMotionPause);
    } else if (status == 5) {
        PlayVoice(11);
        if (m_stunSeHandle >= 0) {
            CDefSound::StopSound(m_stunSeHandle);
            m_stunSeHandle = -1;
        }
    } else if (status == 9) {
        ClearFlags(kFlagSmoke);
    }
    if (status < 6) {
        const BadStatusDesc& desc = kBadStatus[status];
        // Tested before the mark is reset, so the end effect plays only if the start effect was
        // accepted. Only status 3 has one.
        if (m_statusEffect[status] != -1 && desc.endEffect != nullptr) {
            RequestCharaEffect(desc.endEffect, desc.joint, 1.0f, false);
        }
        m_statusEffect[status] = -1;
        m_statusScreenEffect[status] = -1;
    }
}

void CActCharacter::ClearAllBadStatus() {
    for (std::int32_t k = 0; k < kCharaStatusCount; ++k) {
        // Goes through the single clear so that flags, sounds and effect marks are released along
        // with the bits.
        ClearBadStatus(k);
    }
}

void CActCharacter::SetHitReactId(std::int32_t reaction, bool force) {
    // Reactions up to 8 are dropped even with force; force only overrides the block during stand
    // action 4.
    if (reaction <= 8 || (!force && IsAction(kActStand, 4))) {
        return;
    }
    m_hitReactId = reaction;
}

float CActCharacter::GetStatusTime(std::int32_t status) const {
    return status >= 0 && status < kCharaStatusCount ? m_statusTime[status] : 0.0f;
}

float CActCharacter::GetStatusDamage(std::int32_t status) const {
    return status >= 0 && status < 6 ? m_statusDamage[status] : 0.0f;
}

void CActCharacter::ResetVelocity() {
    ClearVelocity0();
    ClearVelocity1();
    ClearVelocity2();
    ClearVelocity3();
}

// Advances each running status by the frame time. A status that reaches 0 is cleared and skips its
// ticks for that frame.
void CActCharacter::UpdateBadStatus() {
    if (IsSpecialBodyId(m_charaId) || m_stateBits == 0) {
        return;
    }
    for (std::int32_t k = 0; k < kCharaStatusCount; ++k) {
        if (!IsState(k)) {
            continue;
        }
        const float interval = kStatusTick[k];
        const float before = Ticks(m_statusTime[k], interval);
        m_statusTime[k] -= m_fFrameTime;
        if (m_statusTime[k] <= 0.0f) {
            m_statusTime[k] = 0.0f;
            ClearBadStatus(k);
            // Played here and not in ClearBadStatus, so the puff appears only when the time runs
            // out.
            if (k == 9) {
                RequestCharaEffect("com_doron00", -1, 1.0f, false);
            }
            continue;
        }
        // At 1800 with interval 180, one frame goes from 10 to 9 intervals, so the first tick
        // falls on the first frame. A long frame can yield several.
        auto ticks = static_cast<std::int32_t>(before - Ticks(m_statusTime[k], interval));
        if (k == 0) {
            for (; ticks > 0; --ticks) {
                const float loss = GetMaxVitality() * 0.01f;
                // A tick larger than the life left is skipped: with a maximum of 1000 each costs
                // 10, and at 8 nothing is taken.
                if (loss > GetVitality()) {
                    break;
                }
                AddVitality(-loss);
                m_lifeRegenMax = GetVitality();
            }
        } else if (k == 1) {
            for (; ticks > 0; --ticks) {
                float gauge = m_heatGauge - 0.05f;
                // Borrows from the stock: gauge 0.02 with stock 2 goes to -0.03, then to 0.97 with
                // stock 1. With no stock it stays at 0.
                if (gauge < 0.0f) {
                    if (m_heatStock >= 1) {
                        --m_heatStock;
                        gauge += 1.0f;
                    } else {
                        gauge = 0.0f;
                    }
                }
                m_heatGauge = gauge;
            }
        } else if (k == 2) {
            // Several ticks in one frame still cause a single flinch, and one already playing is
            // not restarted.
            if (ticks != 0 && !IsAction(kActDamage, 0) && !IsDamageDown()) {
                ResetVelocity();
                SetAction(kActDamage, 0);
            }
        } else if (k == 5) {
            // Moves to the looped action 60 only on the ground, after the current action has run
            // more than 70, so the opening reaction is seen first.
            if (!IsAction(kActDamage, 60) && IsMoveState(kGroundStand) && m_actTime > 70.0f && !IsDamageDown()) {
                SetAction(kActDamage, 60);
            }
        }
    }
}
