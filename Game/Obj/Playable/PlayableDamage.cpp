// The player's hits and damage: what its landed hits give it, its damage reaction (the hits that cannot
// kill it, the costume wear and breaks, the defeat), and the defeat clean-up. Damage and AcceptHit run
// in the registry's serial pair step.
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"
#include "Game/Obj/Role/RoleRules.h"

#include <algorithm>
#include <cstdint>

namespace {

// The costume-break levels' durability ratios.
constexpr float kCosBreakHpRate[] = {1.0f, 0.66f, 0.33f, 0.0f};
// Damage fills the gauge at 1.0 per 300, so 603 points fill it from empty; anything beyond is
// lost.
constexpr float kGaugeMax = 2.01f;
constexpr std::int32_t kSkillLifeSteal = 9;
constexpr std::int32_t kSkillEndure = 8;
constexpr std::uint32_t kOptionCostumeDamage = 1u << 4;

// Active brain kinds the damage rules test.
constexpr std::int32_t kBrainKindPartner = 2;
constexpr std::int32_t kBrainKindScripted = 3;

// Guards the casts from CActCast to CActCharacter below: an owner of another type must not be
// cast.
bool IsCharacterType(std::int32_t type) {
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

// Bodies whose costume never breaks by a hit.
bool IsUnbreakableChara(std::int32_t id) {
    return id == 27 || id == 38 || id == 39 || id == 40 || id == 41 || id == 47;
}

} // namespace

// Called on the attacker. The base class sees the hit first, even a null one; only the gauge and
// healing need its data.
void CActPlayable::AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) {
    CActCharacter::AcceptHit(hit, target, targetWasAlive);
    if (hit == nullptr) {
        return;
    }
    const float damage = hit->GetParam().m_damage;
    if (m_GaugeOn != 0) {
        // A hit of 150 adds 0.5. The hit's nominal damage is used here, not what the target lost.
        m_Gauge = std::min(m_Gauge + damage / 300.0f, kGaugeMax);
    }
    if (IsPadBrain() && CGameCom::IsSkillUnlocked(kSkillLifeSteal)) {
        AddVitality(damage);
    }
}

// Damage asks this before the base class takes vitality, so the answer rests on the state before
// the hit. A non-zero reducedEnemy switches off the first two rules but not those of the pad
// player.
bool CActPlayable::IsNoKillHit(const CActCharacter* attacker) const {
    const PlayWork& play = GetPlayWork();
    if (play.reducedEnemy == 0) {
        if (attacker != nullptr && attacker->GetObjType() == OBJ_TYPE_PLAYER &&
            attacker->GetActiveBrainKind() == kBrainKindScripted && GetActiveBrainKind() == kBrainKindPartner) {
            return true;
        }
        if (m_bFinalBattle != 0 && play.finalBattle != 0) {
            return true;
        }
    }
    if (IsPadBrain()) {
        // The skill protects only from 20 percent upward: at 20 a hit cannot kill, at 19 it can,
        // unless another rule applies.
        if (GetVitalityPercent() >= 20.0f && CGameCom::IsSkillUnlocked(kSkillEndure)) {
            return true;
        }
        if (play.gameMode == 1) {
            return true;
        }
    }
    return false;
}

// Any set other than 0 reads the second costume.
std::int32_t CActPlayable::GetWornCostume() const {
    return m_Role.GetCostumeSet() == 0 ? m_Role.GetCostume(0) : m_Role.GetCostume(1);
}

// Costumes 290 apart share a rule, so 300 is looked up as 10. False means the costume comes off
// only as a whole.
bool CActPlayable::CanPartiallyBreak() const {
    return role_rules::CanCostumeBreak(GetWornCostume() % 290);
}

// Asks for level 4 and takes what the role adjusts it to. A costume that cannot tear in part
// refuses levels 1 to 3, and character 29 refuses anything above 3; the level then stays as it
// was.
void CActPlayable::TakeFinishingBreak() {
    const std::int32_t level = m_Role.AdjustCosBreak(4);
    const bool refused = (!CanPartiallyBreak() && level >= 1 && level <= 3) || (m_Role.GetCharaId() == 29 && level > 3);
    if (!refused) {
        m_Role.SetCosBreakLevel(level);
    }
}

// A base rate of 1.5 becomes 4.5 when transformed. Costume wear divides by this rate too, but
// Damage turns back before the wear while transformed.
float CActPlayable::GetDefenceRate() const {
    const float rate = CActCharacter::GetDefenceRate();
    return IsTransform() ? rate * 3.0f : rate;
}

// Only ever sets the flag. The caller picks the level, and clears the flag again if there is none
// to go to.
void CActPlayable::CheckCosBreak() {
    if (GetCosBreakLevel() <= 1 || GetVitality() <= 0.0f) {
        m_CosBreakPending = 1;
    }
}

// Wear is the hit's damage over the defence rate: 90 against a defence of 1.5 takes 60. Nothing
// stops the durability at zero here.
void CActPlayable::ReduceCostumeHp(const CAtkHitObj& hit) {
    const CActCast* owner = hit.GetOwner();
    if (owner == nullptr || !IsCharacterType(owner->GetObjType())) {
        return;
    }
    const auto* attacker = static_cast<const CActCharacter*>(owner);
    // Common enemies never wear the costume.
    if (attacker->GetCharaId() >= 70 && attacker->GetCharaId() <= 94) {
        return;
    }
    const float defence = GetDefenceRate();
    // A defence of zero or below would divide by zero: no wear.
    if (!(defence > 0.0f)) {
        return;
    }
    m_CostumeHp -= hit.GetParam().m_damage / defence;
}

float CActPlayable::GetCostumeHpRate() const {
    // Without a full durability the costume counts as whole.
    return m_CostumeHpMax > 0.0f ? m_CostumeHp / m_CostumeHpMax : 1.0f;
}

// Clears kPlayerStateNoDown along with the rest, so a caller that wants that flag has to set it
// afterwards.
void CActPlayable::ResetParts() {
    ClearStateFlag(2);
    ClearStateFlag(1);
    ClearStateFlag(kPlayerStateNoDown);
    ClearStateFlag(3);
    SetStateFlag(kPlayerStateTimed);
    m_StateTime = 4.0f;
}

void CActPlayable::OnDamaged(float damage) {
    if (damage > 0.0f) {
        m_DamageTaken += damage;
    }
}

void CActPlayable::OnDefeated(const CActCharacter& /*loser*/) {
    // Stops at the largest value instead of wrapping round to 0.
    if (m_KillCount < UINT32_MAX) {
        ++m_KillCount;
    }
}

// Reads the state before the hit, lets the base class apply it, then sorts the result: a heavy hit
// may ask for a break, a lost life goes to OnPlayerDefeated, and any other breakable hit wears the
// costume. The break itself is only recorded here; UpdateMotionEvent plays it later.
void CActPlayable::Damage(CActCast* other) {
    // Both are taken before the base class runs, as vitality and action can be different
    // afterwards.
    const bool wasAlive = GetVitality() > 0.0f;
    const bool wasDown = m_actKind == kActDamage;
    if (other == nullptr || other->GetObjType() != OBJ_TYPE_ATKHIT) {
        return;
    }
    auto* hit = static_cast<CAtkHitObj*>(other);
    const AtkHitParam& param = hit->GetParam();
    const CActCast* owner = param.m_pOwner;
    const CActCharacter* attacker =
        owner != nullptr && IsCharacterType(owner->GetObjType()) ? static_cast<const CActCharacter*>(owner) : nullptr;
    const bool held = IsAction(kActGuard, 0) || IsAction(kActGuard, 1) || IsAction(19, 0) || IsAction(19, 1);
    // Evaluated ahead of the base call as well. A dead, warping or held body, or a hit already
    // counted, gives no costume damage at all.
    const bool canReact = wasAlive && IsNewHit(hit) && !(m_warpTime > 0.0f) && !held;

    if (IsStateFlag(kPlayerStateTimed) && IsMoveState(0)) {
        SetStateFlag(2);
    }
    const bool noKill = IsNoKillHit(attacker);
    // Kept so that the hit gets its own setting back after the base call; the no-kill rule belongs
    // to this target and must not stay on the hit.
    const std::uint8_t hitNoKill = param.m_bNonLethal;
    if (noKill) {
        hit->SetNonLethal(true);
    }
    CActCharacter::Damage(other);
    if (noKill) {
        hit->SetNonLethal(hitNoKill != 0);
    }

    const PlayWork& play = GetPlayWork();
    // A non-zero reducedEnemy allows breaks even with the costume option off.
    const bool breakable = canReact && !IsUnbreakableChara(m_charaId) && !IsTransform() &&
                           (play.reducedEnemy != 0 || (GetGameWork().optionFlags & kOptionCostumeDamage) != 0);
    const std::uint32_t kind = param.m_hitKind;
    // Vitality is read after the hit here, so a killing blow of these kinds is heavy without the
    // flag.
    const bool heavy = (kind == 5 || kind == 6 || kind == 7) && (param.m_flag2 != 0 || GetVitality() <= 0.0f);
    const bool attackerKachidoki =
        attacker != nullptr && attacker->IsKachidokiMode() &&
        GetActValue(attacker->GetActData(), kActValueScript42) != -1;
    const bool attackerSpecial = attacker != nullptr && attacker->GetCharaId() >= 0 && attacker->GetCharaId() < 70 &&
                                 !attackerKachidoki && kind != 7 && attacker->IsTransform();

    if (breakable && heavy) {
        // A break already waiting keeps its level; a second heavy hit before it plays does not
        // raise it.
        const bool wasPending = m_CosBreakPending != 0;
        CheckCosBreak();
        if (!wasPending && m_CosBreakPending != 0) {
            std::int32_t level = GetCosBreakLevel();
            // Level 4 needs the hit that takes the last vitality, of kind 7, from an attacker
            // outside kachidoki mode. Otherwise the costume goes one step, 0 to 1 or 1 to 2, and
            // from 2 on the request is withdrawn.
            if (wasAlive && GetVitality() <= 0.0f && kind == 7 && !(attacker != nullptr && attacker->IsKachidokiMode())) {
                level = 4;
            } else if (level == 0 || level == 1) {
                level += 1;
            } else {
                m_CosBreakPending = 0;
            }
            if (m_CosBreakPending != 0 && m_Role.CanCosBreak(level, true)) {
                if (attacker != nullptr && attacker == GetLocalPlayer()) {
                    CGameCom::CountProgress(ProgressCounter::kPlayRecord);
                }
                m_CosBreakLevelShown = level;
            }
        }
    }

    // Only the hit that ends the life comes here; later hits on a dead body do not repeat the
    // defeat.
    if (wasAlive && GetVitality() <= 0.0f) {
        OnPlayerDefeated(*hit, attacker, breakable, heavy, attackerSpecial);
        return;
    }
    // Heavy hits have had their say above and do not also wear the durability.
    if (!breakable || heavy) {
        return;
    }
    ReduceCostumeHp(*hit);
    // The wear has already been taken at this point. What follows needs a body that was in a
    // damage action before this hit, so the first hit on a standing player wears the costume but
    // starts no cut-in.
    if (m_battleStyle == 3 || m_battleStyle == 4 || GetVitality() <= 0.0f || !wasDown) {
        return;
    }
    const std::int32_t stage = GetCosBreakStage();
    if (stage != 0 && stage != 1) {
        return;
    }
    // Stage 0 is measured against 0.66 and stage 1 against 0.33.
    const float threshold = kCosBreakHpRate[stage + 1];
    if (!(GetCostumeHpRate() < threshold)) {
        return;
    }
    const std::int32_t second = param.m_reaction;
    if (!CanPartiallyBreak() || (second != 7 && second != 8 && second != 9)) {
        // The durability holds at the threshold until a hit that may tear the costume comes.
        m_CostumeHp = m_CostumeHpMax * threshold;
        return;
    }
    const PlayWork& now = GetPlayWork();
    IPlayerCutinField* field = GetPlayerCutinField();
    // The cut-in is asked for only when the field is idle, with no slow time or final battle; the
    // count below goes on regardless.
    if (now.timeSlow == 0 && now.finalBattle == 0 && field != nullptr && field->IsIdle()) {
        field->RequestCutin(stage == 0 ? 29 : 30, this);
    }
    if (attacker != nullptr && attacker == GetLocalPlayer()) {
        CGameCom::CountProgress(ProgressCounter::kPlayRecord);
    }
}

// A chain of early exits whose order matters: a scripted brain only falls, a living partner keeps
// play going, and only after those are the costume and the cut-in settled.
void CActPlayable::OnPlayerDefeated(const CAtkHitObj& hit, const CActCharacter* attacker, bool breakable, bool heavy,
                                    bool attackerSpecial) {
    if (GetActiveBrainKind() == kBrainKindScripted) {
        SetAction(kActDamage, 60);
        return;
    }
    if (!HasHisyoMotion(17)) {
        return;
    }
    IPlayerCutinField* field = GetPlayerCutinField();
    if (IsPadBrain()) {
        const CActPlayable* partner = GetPlayerCharacter(1);
        // A partner counts only when it is another body, has parts and is alive.
        if (partner != nullptr && partner != this && partner->GetPartsNum() > 0 && partner->GetVitality() > 0.0f) {
            // The partner plays on: no defeat cut-in.
            if (field != nullptr) {
                field->RemoveCast(this);
            }
            m_CosBreakPending = 0;
            ResetParts();
            // Has to follow ResetParts, which clears this very flag.
            SetStateFlag(kPlayerStateNoDown);
            return;
        }
    }
    if (field != nullptr) {
        field->RemoveCast(this);
    }
    if (IsReactionSuppressed(&hit)) {
        // Without a reaction there is nothing to show the break in, so the pending one is dropped.
        m_CosBreakPending = 0;
        return;
    }
    const std::uint32_t kind = hit.GetParam().m_hitKind;
    const bool wholeCostume = !CanPartiallyBreak();
    // A costume that only comes off whole needs a heavy hit of kind 7; one that tears in part, and
    // character 29, needs a hit from a transformed attacker as attackerSpecial defines it.
    const bool takeLevel = wholeCostume && m_Role.GetCharaId() != 29 ? breakable && heavy && kind == 7
                                                                      : breakable && attackerSpecial;
    if (takeLevel) {
        TakeFinishingBreak();
        if (!IsPadBrain()) {
            CGameCom::CountProgress(ProgressCounter::kCostumeBreak);
        }
        if (attacker != nullptr && attacker == GetLocalPlayer()) {
            CGameCom::CountProgress(ProgressCounter::kPlayRecord);
        }
    }
    // Leaves after the costume has taken its level, so this kind still breaks clothes but starts
    // no cut-in.
    if (kind == 20) {
        return;
    }
    // A kachidoki finisher of the pad player plays the pair cut-in on the local player instead.
    CActPlayable* local = GetLocalPlayer();
    const bool finisher = attacker != nullptr && attacker->IsKachidokiMode() && attacker->IsPadBrain() &&
                          m_charaId != 41 && !(m_charaId >= 94 && m_charaId <= 96);
    const bool pair = finisher && !attacker->IsTransform();
    // A transformed finisher without a script value of 0 or more gets neither pair cut-in and
    // falls through to the plain defeat, 17.
    const bool pairTransformed = finisher && attacker->IsTransform() &&
                                 GetActValue(attacker->GetActData(), kActValueScript42) >= 0;
    if ((pair || pairTransformed) && local != nullptr && field != nullptr) {
        // Set before the start, so the cut-in finds its partner on the local player. This player
        // goes in as the only partner cast.
        local->m_pCutinPartner = this;
        CActCast* partners[] = {this};
        // Not held: nothing lets a held cut-in go on but the next one asked, so the finish would wait
        // for an unrelated cut-in with the field busy.
        field->StartCutin(pair ? 38 : 42, local, local, partners, 1, false, false, true);
        return;
    }
    StartCutin(17, true);
}

bool CActPlayable::InGroupCutin(const IPlayerCutinField& field) const {
    for (std::int32_t kind = 61; kind <= 68; ++kind) {
        if (field.IsCutinCast(this, kind)) {
            return true;
        }
    }
    return false;
}

// With `leave` false the body is defeated and stays in play, and may start its defeat; with
// `leave` true it is made inactive and starts none. During a final battle on both sides nothing
// here runs.
void CActPlayable::Release(bool leave) {
    const PlayWork& play = GetPlayWork();
    if (m_bFinalBattle != 0 && play.finalBattle != 0) {
        return;
    }
    // A player leaving play inside an event ends it first, so no brain is left stopped by it.
    if (leave && m_EventNo >= 0) {
        EndEventAction();
    }
    SetVitality(0.0f);
    ExitEyeLookAt();
    if (m_Physics.IsActive()) {
        m_Physics.Update(true);
    }
    // -1 is no effect: every live handle (0 included) is stopped and let go.
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        if (m_kachidokiEffect >= 0) {
            effects->StopEffect(m_kachidokiEffect, false);
        }
        for (const EffectHandle h : m_statusEffect) {
            if (h >= 0) {
                effects->StopEffect(h, false);
            }
        }
    }
    // Forgotten even without an active effect controller, so a later call cannot stop a handle
    // that has since gone to another effect.
    m_kachidokiEffect = -1;
    std::fill(std::begin(m_statusEffect), std::end(m_statusEffect), -1);
    RestoreEventCamera();
    IPlayerCutinField* field = GetPlayerCutinField();
    const bool scripted = m_pBrain != nullptr && GetActiveBrainKind() == kBrainKindScripted;
    const bool inDefeat = m_actKind == kActDead || IsAction(kActScript, 17) || IsAction(kActScript, 39) ||
                          IsAction(kActScript, 43);
    // Also false without a field, which is what lets the block below use the pointer unchecked.
    const bool fieldFree = field != nullptr && !field->IsPlaying(38) && !field->IsPlaying(42) &&
                           !field->IsCutinCast(this, 39) && !field->IsCutinCast(this, 43);
    if (!leave && !scripted && !inDefeat && fieldFree) {
        // A body without the defeat motion goes straight to a dead action instead of a cut-in.
        if (!HasHisyoMotion(17)) {
            SetAction(kActDead, 1);
            // Script actions 46 to 105 and the group cut-ins 61 to 68 are left to run; a defeat
            // must not pull the body out of them.
            SetFlags(18);
        } else if (!(m_actKind == kActScript && m_actNo >= 46 && m_actNo <= 105) && !InGroupCutin(*field)) {
            field->RemoveCast(this);
            if (!IsReactionSuppressed(nullptr)) {
                StartCutin(17, true);
            }
        }
    }
    if (leave) {
        // No mosaic outlives the character in play.
        StopMosaics();
        SetActive(0);
    }
    // The ride memory is cleared on both paths, so no pointer to an earlier ride outlives the
    // release.
    m_PrevRideHold = 0;
    m_PrevRideTime = 0.0f;
    m_pPrevRide = nullptr;
}
