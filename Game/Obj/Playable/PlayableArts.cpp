// The secret arts and the character-specific special actions staged on top of their motions: teleport
// effects, slow frames, voices, effect showers and special hits at listed marks, the looped charge
// attacks, the downed smoke escape and character 14's charge glow. Run on the character's cast update
// job.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Chara/CharaEffectStart.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayableArts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The same death number for which SetAction resets m_DoronTime and m_DownVoiceDone.
constexpr std::int32_t kDownSmoke = 2;
constexpr float kSmokeEscapeTime = 300.0f;
constexpr float kDownVoiceTime = 212.5f;
constexpr std::int32_t kScriptedBrain = 3;
// Bit 12 goes with parameter block 12: UpdateChargeLoop needs both the flag and a non-null
// m_pAttrParam[12].
constexpr std::uint32_t kAttrLoop = 1u << 12;
constexpr std::int32_t kGlowChara = 14;
// The charge glow hangs on extra part 2.
constexpr std::int32_t kGlowExtraPart = 2;
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Times in ascending order, compared with m_actTime. The count must stay 18 to match the ArtMarks
// array constructor. Being constexpr, the list is ready before the tables below are built at
// start-up.
constexpr float kArtMarksA[] = {8,   18,  38,  48,  68,  78,  98,  108, 128,
                                138, 158, 168, 188, 198, 218, 228, 248, 258};

} // namespace

const ArtEffectRecord kArtEffectsA[5] = {
    {"com_hisyo_impact", {0.0f, 1.1f, 0.0f}, 0.8f, 0.0f, kArtMarksA},
    {"com_hisyo_impact", {0.0f, 1.1f, 0.0f}, 1.0f, 0.0f, {332}},
    {"com_hisyo_wind00", {0.0f, 1.1f, 0.0f}, 1.0f, 0.0f, kArtMarksA},
    {"com_hisyo_wind01", {0.0f, 1.1f, 0.0f}, 1.0f, 0.0f, {334}},
    {"com_hisyo_cross", {0.0f, 1.1f, 0.0f}, 1.0f, 0.0f, {338}},
};
// Without the closing 338, these two lists split kArtMarksA between them: 8, 38, 68 here and 18,
// 48, 78 in the other. Action 33 hits on this list and action 34 on the other, so paired
// characters strike in turn.
const ArtMarks kArtHitsA = {8, 38, 68, 98, 128, 158, 188, 218, 248, 338};
const ArtMarks kArtHitsB = {18, 48, 78, 108, 138, 168, 198, 228, 258, 338};

ArtMarks::ArtMarks(std::initializer_list<float> marks) {
    // Unused slots hold -1, and readers stop at the first negative mark: {332} gives one mark and
    // then the end. Marks past kArtMarkMax are dropped.
    std::fill(std::begin(at), std::end(at), -1.0f);
    std::copy_n(marks.begin(), std::min<std::size_t>(marks.size(), kArtMarkMax), std::begin(at));
}

ArtMarks::ArtMarks(const float (&marks)[18]) {
    std::fill(std::begin(at), std::end(at), -1.0f);
    // Copies all 18 marks, so kArtMarkMax must not fall below 18. A completely filled list has no
    // -1 at its end, which is why the reading loops also check the index.
    std::copy(std::begin(marks), std::end(marks), std::begin(at));
}

bool IsMarkCrossed(float previous, float current, float mark) {
    if (previous == current) {
        return mark == current;
    }
    // The stretch includes its start but not its end. Going from 7 to 9, mark 8 gives 0.5 and
    // counts, while mark 9 gives 1.0 and waits for the step from 9 to 11. Adjoining steps thus
    // report a mark once. Time running backwards crosses nothing.
    return previous <= current && (mark - previous) / (current - previous) >= 0.0f &&
           (mark - previous) / (current - previous) < 1.0f;
}

float ChargeAttackRate(bool charging, float gauge) {
    if (!charging) {
        return 1.0f;
    }
    // The steps change at whole gauge values: 0.5 gives 1.2, exactly 1.0 gives 1.5 and 2.0 gives
    // 1.8. ChargeMoveRate uses the same limits in the other direction, so a stronger charge moves
    // slower.
    return gauge < 1.0f ? 1.2f : gauge < 2.0f ? 1.5f : 1.8f;
}

float ChargeMoveRate(bool charging, float gauge) {
    if (!charging) {
        return 1.0f;
    }
    return gauge < 1.0f ? 0.9f : gauge < 2.0f ? 0.8f : 0.7f;
}

EffectRequest CActPlayable::ArtRequest(const char* name, const char* joint) const {
    EffectRequest request;
    InitEffectParam(&request, 1);
    std::snprintf(request.name, sizeof(request.name), "%s", name);
    request.owner = this;
    request.part = GetBodyPart();
    // The joint is looked up only on a created part. If it isn't found, the effect uses joint 0
    // and doesn't follow.
    const std::int32_t j = IsPartsCreated(request.part) ? GetJointIndexByName(request.part, joint) : -1;
    request.joint = j >= 0 ? j : 0;
    request.follow = j >= 0 ? 1 : 0;
    return request;
}

// Returns the handle that looping effects need for their later stop. With no controller or a full
// effect list the result is -1, which callers treat as no effect.
EffectHandle CActPlayable::StartArtEffectDirect(EffectRequest& request) {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (effects == nullptr || effects->GetLiveCount() >= CEffectCtrl::kMaxEffects) {
        return -1;
    }
    return effects->CreateEffect(request);
}

bool CActPlayable::MotionCrossed(float mark) const {
    // Here the end of the step counts and its start doesn't, the reverse of ActionCrossed: from
    // 3.5 to 4.0 crosses mark 4, and the next step from 4.0 doesn't cross it again.
    return m_motFramePrev < mark && m_motFrame >= mark;
}

bool CActPlayable::ActionCrossed(float mark) const {
    return IsMarkCrossed(m_actTime - m_fFrameTime, m_actTime, mark);
}

// In mode 0 the special action step runs ahead of the base update; mode 1 runs only the script
// motion. Other modes update nothing here.
void CActPlayable::UpdateActionState() {
    if (m_ScriptMotionMode == 0) {
        UpdateSpecialAction();
        CActCharacter::UpdateActionState();
    } else if (m_ScriptMotionMode == 1) {
        UpdateScriptMotion();
    }
}

void CActPlayable::UpdateSmokeEscape() {
    if (GetPlayWork().reducedEnemy != 0) {
        return;
    }
    const bool pad = IsPadBrain();
    // The brain pointer is tested before its kind is asked. A character without a brain is timed
    // like a computer-controlled one, while a scripted brain is not timed at all.
    if (!pad && (m_pBrain == nullptr || GetActiveBrainKind() != kScriptedBrain)) {
        m_DoronTime += m_fFrameTime;
        if (m_DoronTime > kSmokeEscapeTime) {
            // In the final battle the character stays in place; the timer still returns to zero
            // below and counts again.
            if (GetPlayWork().finalBattle == 0) {
                EffectRequest smoke = ArtRequest("com_doron00", "hips");
                std::fill(std::begin(smoke.scale), std::end(smoke.scale), 2.0f);
                StartArtEffectDirect(smoke);
                PlaySeOnce(83, 0, &m_vPos);
                SetActive(0);
            }
            m_DoronTime = 0.0f;
        }
    } else if (pad) {
        m_DoronTime += m_fFrameTime;
        // The player's timer runs on past the limit, so the flag is what keeps the voice to once
        // per down.
        if (m_DoronTime > kDownVoiceTime && m_DownVoiceDone == 0) {
            m_DownVoiceDone = 1;
            PlayVoice(46);
        }
    }
}

void CActPlayable::UpdateChargeLoop() {
    const float* block = m_pAttrParam[12];
    if ((m_attrFlags & kAttrLoop) == 0 || block == nullptr) {
        return;
    }
    // The block holds the loop's start frame, its end frame and the number of passes; a negative
    // end means the end of the motion.
    const float end = block[1] < 0.0f ? m_motEndFrame : block[1];
    if (!(m_motFrame >= end)) {
        return;
    }
    ++m_LoopCount;
    // A count below 1 or not a number loops nothing.
    if (std::isfinite(block[2]) && block[2] >= 1.0f && m_LoopCount < static_cast<std::int32_t>(block[2])) {
        SetAnimFrameAll(block[0]);
    }
}

void CActPlayable::Teleport(bool on) {
    m_HisyoActive = on ? 1 : 0;
    EffectRequest request = ArtRequest("com_telepo00", "hips");
    CreateEffect(request);
}

void CActPlayable::UpdateSpecialAction() {
    if (m_actKind == kActDead && m_actNo == kDownSmoke) {
        UpdateSmokeEscape();
        return;
    }
    if (m_actKind != kActScript) {
        return;
    }
    if (m_actNo >= 8 && m_actNo <= 10) {
        UpdateChargeLoop();
    } else if (m_actNo == 33) {
        // Setting full speed on each update is what ends the slow stretch below: once frame 270 is
        // reached nothing else restores it. At two thirds speed those 18 frames last as long as 27
        // normal ones.
        SetAnimSpeedAll(1.0f);
        if (m_motFrame < 4.0f) {
            m_HisyoActive = 0;
        } else if (MotionCrossed(4.0f)) {
            PlayVoice(6);
            Teleport(true);
        } else if (m_motFrame >= 252.0f && m_motFrame < 270.0f) {
            SetAnimSpeedAll(0.6666667f);
        } else if (MotionCrossed(338.0f)) {
            PlayVoice(7);
        } else if (MotionCrossed(410.0f)) {
            Teleport(false);
        }
        // Stands outside the chain above, so the extra physics update repeats throughout this
        // stretch. Action 34 makes it once, at frame 327.
        if (m_motFrame > 310.0f && m_motFrame < 330.0f && m_Physics.IsActive()) {
            m_Physics.Update(true);
        }
    } else if (m_actNo == 34) {
        // Pins the motion to its first frame until action time 12. The motion marks below wait
        // with it, but the hits in UpdateEffect go by m_actTime and are not held back.
        if (m_actTime < 12.0f) {
            SetAnimFrameAll(0.0f);
        } else if (m_motFrame < 4.0f) {
            m_HisyoActive = 0;
        } else if (MotionCrossed(4.0f)) {
            PlayVoice(6);
            Teleport(true);
        } else if (MotionCrossed(327.0f)) {
            if (m_Physics.IsActive()) {
                m_Physics.Update(true);
            }
        } else if (MotionCrossed(338.0f)) {
            PlayVoice(7);
        } else if (MotionCrossed(410.0f)) {
            Teleport(false);
        }
    } else if (m_actNo == 37) {
        UpdateLongArt();
    }
}

void CActPlayable::UpdateLongArt() {
    m_HisyoActive = 0;
    char name[64];
    // The marks are separate tests, so a long step that passes several carries them out in order.
    // The handle test prevents a second loop from starting over a live one. Character 5 would use
    // "pl05_hisyo_lcs".
    if (ActionCrossed(20.0f) && m_HisyoEffectHandle < 0) {
        std::snprintf(name, sizeof(name), "pl%02d_hisyo_lcs", static_cast<int>(m_charaId));
        EffectRequest request = ArtRequest(name, "hips");
        request.loop = 1;
        m_HisyoEffectHandle = StartArtEffectDirect(request);
    }
    if (ActionCrossed(84.0f)) {
        if (CEffectCtrl* effects = CEffectCtrl::GetActive(); effects != nullptr && m_HisyoEffectHandle >= 0) {
            effects->StopEffect(m_HisyoEffectHandle, true);
        }
        // Forgotten even if there was no controller to stop it, since a handle left at 0 or above
        // would block the loop's next start.
        m_HisyoEffectHandle = -1;
    }
    if (ActionCrossed(90.0f)) {
        std::snprintf(name, sizeof(name), "pl%02d_hisyo_lcs_finish", static_cast<int>(m_charaId));
        EffectRequest request = ArtRequest(name, "hips");
        StartArtEffectDirect(request);
    }
    if (ActionCrossed(106.0f)) {
        std::snprintf(name, sizeof(name), "pl%02d_hisyo_tackle00", static_cast<int>(m_charaId));
        EffectRequest request = ArtRequest(name, "hips");
        StartArtEffectDirect(request);
    }
    if (ActionCrossed(120.0f)) {
        // The event action is cancelled first, and only then is the follow-up action set.
        CancelEventAction();
        SetAction(6, 5);
    }
}

void CActPlayable::UpdateEffect() {
    CActCharacter::UpdateEffect();
    if (m_charaId == kGlowChara) {
        UpdateChargeGlow();
    }
    if (m_actKind != kActScript || (m_actNo != 33 && m_actNo != 34)) {
        return;
    }
    const float previous = m_actTime - m_fFrameTime;
    if (m_actNo == 33) {
        for (const ArtEffectRecord& record : kArtEffectsA) {
            for (int k = 0; k < kArtMarkMax && record.marks.at[k] >= 0.0f; ++k) {
                if (IsMarkCrossed(previous, m_actTime, record.marks.at[k])) {
                    StartArtRecord(record);
                }
            }
        }
    }
    const ArtMarks& hits = m_actNo == 33 ? kArtHitsA : kArtHitsB;
    for (int k = 0; k < kArtMarkMax && hits.at[k] >= 0.0f; ++k) {
        if (IsMarkCrossed(previous, m_actTime, hits.at[k])) {
            // The last mark is the one before a negative slot or at the end of the array; the
            // index is checked first so nothing past the end is read. In both lists it is 338.
            const bool last = k + 1 == kArtMarkMax || hits.at[k + 1] < 0.0f;
            CreateSpecialHit(last, m_charaId);
        }
    }
}

void CActPlayable::StartArtRecord(const ArtEffectRecord& record) {
    EffectRequest request = ArtRequest(record.name, "ido");
    float offset[3] = {record.offset[0], record.offset[1], record.offset[2]};
    if (record.spread > 0.0f) {
        for (const int axis : {2, 1, 0}) {
            // Gives an offset from -spread up to just below +spread: with a spread of 0.5, a draw
            // of 250 gives -0.25. The axes draw in the order z, y, x, so changing it would change
            // the positions from the same random sequence.
            offset[axis] += static_cast<float>(Rand() % 1000u) * 0.001f * 2.0f * record.spread - record.spread;
        }
    }
    for (int i = 0; i < 3; ++i) {
        request.position[i] = offset[i];
        request.rotation[i] = record.rotation[i] * kDegToRad;
        request.scale[i] = record.scale;
    }
    CreateEffect(request);
}

void CActPlayable::UpdateChargeGlow() {
    CEffectCtrl* effects = CEffectCtrl::GetActive();
    if (m_GaugeOn == 0) {
        // Ends the glow after OnTransformEvent or ResetCharge has switched the charge off; those
        // leave the handle alone so that it can be stopped here. Setting it to -1 makes this
        // happen once.
        if (m_GaugeEffectHandle >= 0) {
            if (effects != nullptr) {
                effects->StopEffect(m_GaugeEffectHandle, false);
            }
            m_GaugeEffectHandle = -1;
        }
        return;
    }
    // The fraction is cut off: 0.99 is level 0, 1.0 is level 1. The glow restarts only when the
    // whole number changes, and a stored level of -1 forces a fresh start.
    const auto level = static_cast<std::int32_t>(m_Gauge);
    if (level == m_GaugeEffectLevel) {
        return;
    }
    if (m_GaugeEffectHandle >= 0 && effects != nullptr) {
        // The glow loops, so the old one must be stopped before its handle is overwritten below.
        effects->StopEffect(m_GaugeEffectHandle, false);
    }
    const char* name = level <= 0 ? "pl14_charge00" : level == 1 ? "pl14_charge01" : "pl14_charge02";
    EffectRequest request;
    InitEffectParam(&request, 1);
    std::snprintf(request.name, sizeof(request.name), "%s", name);
    request.owner = this;
    request.part = GetPartByKind(kGlowExtraPart, false);
    const std::int32_t joint = IsPartsCreated(request.part) ? GetJointIndexByName(request.part, "bucket_top") : -1;
    request.joint = joint >= 0 ? joint : 0;
    request.follow = joint >= 0 ? 1 : 0;
    request.loop = 1;
    m_GaugeEffectHandle = StartArtEffectDirect(request);
    m_GaugeEffectLevel = level;
}

void CActPlayable::OnTransformEvent(std::int32_t kind) {
    if (kind == 0) {
        // Gives back one air action, never going below zero.
        m_airActCount = std::max(0, m_airActCount - 1);
    } else if (kind == 2 || kind == 3) {
        // Kind 2 starts a charge and kind 3 ends it; both start again from an empty gauge.
        m_GaugeOn = kind == 2 ? 1 : 0;
        m_GaugeEffectLevel = -1;
        m_Gauge = 0.0f;
    }
}

void CActPlayable::ResetCharge() {
    m_GaugeOn = 0;
    m_Gauge = 0.0f;
    m_GaugeEffectLevel = -1;
}

float CActPlayable::GetAttackRate() const {
    return CActCharacter::GetAttackRate() * ChargeAttackRate(m_GaugeOn != 0, m_Gauge);
}

float CActPlayable::GetMoveSpeedRate() const {
    return CActCharacter::GetMoveSpeedRate() * ChargeMoveRate(m_GaugeOn != 0, m_Gauge);
}
