// Hits and damage of the fighting character: the attacker's bookkeeping when one of its hits lands,
// the target's immunity, guard and reaction, vitality, defeat clean-up and the flying special.
//
// Damage and AcceptHit run in the cast registry's pair step, one pair at a time on the update worker.

#include "Game/Obj/Chara/ActCharacter.h"

#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Battle/BattleObserver.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/CObj/GimmickCtrl.h"
#include "Game/Obj/CObj/GimmickParameter.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Game/Obj/Chara/DefeatTally.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Sound/DefSound.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace actvec;
using platform::os::DebugPrint;

namespace {


CActCharacter* AsChara(CActCast* cast) {
    return cast != nullptr ? dynamic_cast<CActCharacter*>(cast) : nullptr;
}

// The range test relies on the object type enum keeping the player through CHARA4 contiguous.
// AcceptHit also relies on this answer before it static_casts a target to CActCharacter.
bool IsCharaType(std::int32_t type) {
    return (type >= OBJ_TYPE_PLAYER && type <= OBJ_TYPE_CHARA4) || type == OBJ_TYPE_COUNTED;
}

// Reaction kinds that may become the lethal fall or the air launch.
bool IsPlainReaction(std::int32_t kind) {
    return kind == 0 || kind == 1 || kind == 12 || kind == 13;
}

// Kinds 19 to 30 count here because ChooseDamageReaction maps them onto the same action numbers, 0
// to 7, that the plain kinds use on the ground.
bool IsDefeatReaction(std::int32_t kind) {
    return IsPlainReaction(kind) || (kind >= 19 && kind <= 30);
}

} // namespace

// Turns a hit's reaction kind into an action number for kActDamage, or -1 for an unknown kind, on
// which Damage keeps the current action. Kinds 17 and 18 also turn the body, so Damage faces the
// hit point first and the quarter turn starts from there.
std::int32_t CActCharacter::ChooseDamageReaction(const AtkHitParam& a, const Vector4& hitPos, bool* turned) {
    *turned = false;
    const std::int32_t kind = a.m_reaction;
    const Vector4 d = Sub3(m_vPos, hitPos);
    const float yaw = a.m_rot.y;
    // Splits the ground offset from the hit point to this character into a part along the hit's
    // yaw and a part a quarter turn to its side. With yaw 0 and an offset of x 1, z 0, along is 0
    // and side is 1.
    const float along = d.x * std::sin(yaw) + d.z * std::cos(yaw);
    const float side = d.x * std::sin(yaw + kPi * 0.5f) + d.z * std::cos(yaw + kPi * 0.5f);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    switch (kind) {
    case 0:
    case 1:
    case 12:
    case 13: {
        // A strong upward knock, or not standing on the ground, replaces the directional reaction
        // with number 20.
        if (a.m_knockBack.y > 16.0f || !IsMoveState(kGroundStand)) {
            return 20;
        }
        std::int32_t n;
        // Along being at least half the length means the offset lies within 60 degrees of the
        // hit's direction. A zero length has no direction and falls through to the side choice.
        if (length > 0.0f && along >= length * 0.5f) {
            n = kind == 1 || kind == 13 ? 2 : 0;
        } else {
            n = side > 0.0f ? 1 : 3;
        }
        // Kinds 12 and 13 use the same four directions shifted by 4. A kind 13 hit pushing
        // straight along its yaw gives 2 + 4 = 6, a kind 0 hit with a positive side gives 1.
        return kind >= 12 ? n + 4 : n;
    }
    case 2:
        return 12;
    case 3:
    case 7:
        return 30;
    case 4:
    case 5:
        return m_actNo;
    case 6:
        return 38;
    case 8:
    case 15:
        return 34;
    case 9:
        return Rand() % 2 == 0 ? 48 : 51;
    case 10:
        return 20;
    case 11:
        return 43;
    case 14:
        return 16;
    case 16:
        return 25;
    case 17:
        m_vRot.y -= kPi * 0.5f;
        *turned = true;
        return 48;
    case 18:
        m_vRot.y += kPi * 0.5f;
        *turned = true;
        return 51;
    default:
        break;
    }
    if (kind >= 19 && kind <= 26) {
        return kind - 19;
    }
    if (kind >= 27 && kind <= 30) {
        // Picks evenly between two sets of four: kind 28 becomes 5 or 1.
        return Rand() % 2 != 0 ? kind - 23 : kind - 27;
    }
    return -1;
}

// Turns the body and the commanded yaw together so that they agree. The limit is a squared ground
// distance; nearer than that the direction is too ill defined to use and the old facing stays.
void CActCharacter::FaceToward(const Vector4& point, float minDistance2) {
    const Vector4 d = Sub3(point, m_vPos);
    if (d.x * d.x + d.z * d.z <= minDistance2) {
        return;
    }
    m_vRot.y = std::atan2(d.x, d.z);
    m_cmdYaw = m_vRot;
}

// Resolves one attack hit on this character. Each stage may end it: refusal by AcceptDamage, a
// scripted hold, a ready counter, then guard. Only the scripted hold and the final open-hit stage
// reach ApplyDamage, so a counter or a guard, even a broken one, costs no vitality here.
void CActCharacter::Damage(CActCast* other) {
    if (other == nullptr || other->GetObjType() != OBJ_TYPE_ATKHIT) {
        CActCast::Damage(other);
        return;
    }
    auto* hit = static_cast<CAtkHitObj*>(other);
    const AtkHitParam& a = hit->GetParam();
    // Sampled before any loss, so that OnDowned runs only on the hit that takes vitality to zero
    // and not on further hits to a downed body.
    const bool wasDown = GetVitality() <= 0.0f;
    if (!AcceptDamage(hit)) {
        return;
    }
    bool nonLethal = a.m_bNonLethal != 0;
    CActCast* owner = a.m_pOwner;
    CActCharacter* attacker = AsChara(owner);
    Vector4 hitPos;
    hit->GetPos(&hitPos);

    if (IsAction(kActScript, 39) || IsAction(kActScript, 43)) {
        // A scripted hold takes the loss and stays in its action.
        const std::int32_t number = m_actNo;
        // This replaces the hit's own non-lethal flag: inside the hold only the last hit may take
        // the final point of vitality.
        nonLethal = a.m_bLastHit == 0;
        ApplyDamage(hit, !wasDown, ClampLoss(a.m_damage / GetDefence(), nonLethal));
        ResetVelocity();
        // The kind and number are written back directly instead of through SetAction, after the
        // calls above that might have changed them.
        m_actKind = kActScript;
        m_actNo = number;
        if (!wasDown && GetVitality() <= 0.0f) {
            OnDowned(attacker);
        }
        return;
    }

    if (m_bCounterReady != 0) {
        SetAction(IsMoveState(kGroundStand) ? kActGuard : kActAirGuard, 2);
        AddHeatStock(1, true);
        AddRecordCount(8);
        OnCounter();
        return;
    }

    // Guard numbers 2 and 3 are the successful counter and the broken guard set below. They do not
    // block, so a hit arriving in them goes on to the open-hit stage.
    if ((m_actKind == kActGuard || m_actKind == kActAirGuard) && m_actNo != 2 && m_actNo != 3) {
        const std::int32_t category = m_actKind;
        if (owner != nullptr) {
            Vector4 ownerPos;
            owner->GetPos(&ownerPos);
            FaceToward(ownerPos, 0.01f);
        }
        // A well-timed guard counts only from number 0. A blocked hit moves the guard to number 1,
        // so the next hit cannot use the window while that number lasts.
        if (IsPadBrain() && m_actKindTime <= a.m_guardWindow && m_actNo == 0) {
            SetAction(category, 2);
            AddHeatStock(1, true);
            AddRecordCount(8);
            return;
        }
        // Blocking spends the stun gauge instead of vitality. From 10, a stun damage of 4 leaves 6
        // and the guard holds; a further 6 leaves 0, which already breaks it.
        m_stunGauge -= a.m_stunDamage;
        if (m_stunGauge > 0.0f) {
            SetAction(category, 1);
            ++m_guardCount;
            if (IsPadBrain() && HasActionHud()) {
                GetActionHud().MarkBattleTutorial(6);
            }
            AddHeat(static_cast<std::int32_t>(a.m_heatGain[2]));
            return;
        }
        m_stunGauge = 0.0f;
        SetAction(category, 3);
        if (IsPadBrain()) {
            if (CCameraCtrl* camera = CCameraCtrl::GetActive()) {
                camera->RequestShake(0.3f, 40.0f);
            }
        }
        SetBadStatus(5);
        RequestHitStop(20.0f, 0.02f);
        if (m_pReferee != nullptr) {
            m_pReferee->OnEventF(attacker);
        }
        return;
    }

    // Starting from the current action means that a hit without a reaction leaves these equal to
    // it, and the comparison further down then skips SetAction.
    std::int32_t chosenKind = m_actKind;
    std::int32_t chosenNo = m_actNo;
    std::int32_t voice = -1;
    float loss = a.m_damage / GetDefence();
    const bool special = IsSpecialBodyId(m_charaId);
    if (!special) {
        voice = 9;
        float guardLoss = a.m_guardDamage;
        // Attribute 7 alters guard loss through its two parameters. Mode 0 divides it: 30 with
        // divisor 2 costs 15, while a divisor near zero makes the loss 99999. Mode 1 refills the
        // gauge and ignores losses below 99999, and mode 2 ignores them all.
        if ((m_attrFlags & (1u << 7)) != 0 && m_pAttrParam[7] != nullptr) {
            const auto mode = static_cast<std::int32_t>(m_pAttrParam[7][0]);
            const float divisor = m_pAttrParam[7][1];
            if (mode == 0) {
                guardLoss = divisor <= 0.001f ? 99999.0f : guardLoss / divisor;
            } else if (mode == 1 || mode == 2) {
                m_guardGauge = std::max(m_guardGaugeMax, 0.0f);
                if (mode == 2 || guardLoss < 99999.0f) {
                    guardLoss = 0.0f;
                }
            }
        }
        if (IsArmored()) {
            if (a.m_reactClass == 14) {
                ++m_armorHitCount;
            }
        } else if (a.m_reactClass < 5 || a.m_reactClass > 7) {
            AddBadStatusDamage(5, a.m_baseDamage);
        }
        AddGuardGauge(-guardLoss);
        m_gaugeWaitTime2 = 60.0f;
        // A loss that would use up the vitality also empties the guard gauge, so the reaction
        // branch below is entered. The test uses the loss before the non-lethal clamp, so a spared
        // target still reacts.
        if (GetVitality() <= loss) {
            m_guardGauge = std::min(m_guardGaugeMax, 0.0f);
        }
        // With gauge left and no state 5, the character shrugs the hit off: no reaction, no turn
        // and no blow, but the vitality loss and heat gains after this block still apply.
        if (!(m_guardGauge > 0.0f) || IsState(5)) {
            m_gaugeWaitTime = 120.0f;
            m_hitStopTime = std::max(m_hitStopTime, a.m_hitStop);
            AddHitJolt(hitPos);
            if (attacker != nullptr && (attacker->IsAction(kActAttack, 4) || attacker->IsAction(kActAttack, 5))) {
                m_guardBreakTime = 40.0f;
                m_pGuardBreaker = attacker;
            }
            if (!IsState(3) && !IsState(5)) {
                FaceToward(hitPos, 0.001f);
            }
            const float fall = Length3(m_vVel[1]);
            // A hit moves the character only if its knock-back is at least as strong as the
            // velocity already in m_vVel[1]. At speed 10, a knock-back of 8 leaves the action
            // alone and only stops the vertical motion through m_bDropFallY.
            const bool knocked = fall <= Length3(a.m_knockBack);
            if (knocked) {
                bool turned = false;
                const std::int32_t n = ChooseDamageReaction(a, hitPos, &turned);
                if (n >= 0) {
                    chosenKind = kActDamage;
                    chosenNo = n;
                } else {
                    DebugPrint("CActCharacter: reaction kind %d of a hit on character %d is unknown, none taken\n",
                               a.m_reaction, m_charaId);
                }
                if (a.m_reaction == 7 || a.m_reaction == 8 || a.m_reaction == 9) {
                    m_bBlown = 1;
                    m_guardBreakTime = 120.0f;
                    m_pGuardBreaker = attacker;
                }
                // The clamp has to come before the defeat test. With vitality 30 and loss 50 the
                // loss becomes 29, the test below fails and the normal reaction is kept. Under 1
                // vitality this goes negative, which ClampLoss later raises to 0.
                if (nonLethal && GetVitality() <= loss) {
                    loss = GetVitality() - 1.0f;
                }
                if (GetVitality() <= loss && IsDefeatReaction(a.m_reaction)) {
                    chosenKind = kActDead;
                    // Number 1 is used where the character has a motion for it, otherwise number
                    // 0.
                    chosenNo = HasActionMotion(kActDead, 1) ? 1 : 0;
                }
            }
            m_bounceCount = static_cast<std::int16_t>(a.m_bounce);
            if (a.m_bBlow != 0) {
                float yaw;
                // The blow follows the owner's facing if the hit asks for it and has an owner;
                // otherwise it points from the hit point outward through this character.
                if (a.m_bOwnerDir != 0 && owner != nullptr) {
                    Vector4 ownerRot;
                    owner->GetRot(&ownerRot);
                    yaw = ownerRot.y;
                } else {
                    const Vector4 d = Sub3(m_vPos, hitPos);
                    yaw = std::atan2(d.x, d.z);
                }
                const Vector4& v = a.m_blowVelocity;
                const float c = std::cos(yaw);
                const float s = std::sin(yaw);
                // Rotates the blow from the hit's own axes, where z is forward, into the world. At
                // a yaw of 90 degrees, (0, 5, 10) becomes (10, 5, 0); height is untouched.
                m_blowVelocity = {v.x * c + v.z * s, v.y, v.z * c - v.x * s, 0.0f};
                m_blowGravity = a.m_blowGravity;
                m_bBlowVelocity = 1;
            } else {
                m_bBlowVelocity = 0;
            }
            if (a.m_reaction != 0) {
                voice = 10;
            }
            if (!knocked) {
                m_bDropFallY = 1;
            }
        }
        AddHeatGauge(a.m_damage * 0.0002f * GetHeatGainRate(), true);
        ++m_damageCount;
        m_noDamageTime = 0.0f;
        AddHeat(static_cast<std::int32_t>(a.m_heatGain[1]));
        if (attacker != nullptr) {
            attacker->AddHeat(static_cast<std::int32_t>(a.m_heatGain[0]));
        }
    }
    // Covers the paths that skipped the clamp above: special bodies, hits absorbed by the gauge
    // and hits too weak to knock.
    if (nonLethal) {
        loss = ClampLoss(loss, true);
    }
    ApplyDamage(hit, !wasDown, loss);
    // The flag is consumed at once, so one weak hit stops the fall once and does not hold the
    // character up afterwards.
    if (m_bDropFallY != 0) {
        m_vVel[1].y = 0.0f;
        m_bDropFallY = 0;
    }
    // Special bodies take the loss but are put back on the ground without velocity, and they keep
    // their action unless the defeat step below changes it.
    if (special) {
        SetGroundState(kGroundStand);
        ResetVelocity();
    }
    if (chosenKind != m_actKind || chosenNo != m_actNo) {
        SetAction(chosenKind, chosenNo);
    }
    if (GetVitality() > 0.0f) {
        if (voice == 9 || voice == 10) {
            // Weak hits stay mostly silent: base damage below 2 never gives a voice, and from 2 up
            // to 5 about half the hits do.
            if (a.m_baseDamage < 2.0f || (a.m_baseDamage < 5.0f && Rand() % 2 == 0)) {
                voice = -1;
            }
        }
        if (voice >= 0) {
            PlayVoice(voice);
        }
    } else if (!wasDown) {
        const std::int32_t* pair =
            attacker != nullptr ? CGameCom::GetCharaPairInfo(attacker->GetCharaId(), m_charaId) : nullptr;
        if (pair != nullptr && HasActionMotion(kActTaunt, 0)) {
            // Replaces a light reaction with a fall when the hit was fatal but no defeat action
            // was chosen above. In the air it is damage number 30, on the ground the defeat
            // action.
            SetAction(kActTaunt, 0);
        } else if (m_actKind == kActDamage && (m_actNo == 0 || m_actNo == 1 || (m_actNo >= 19 && m_actNo <= 30))) {
            if (!IsMoveState(kGroundStand)) {
                SetAction(kActDamage, 30);
            } else {
                SetAction(kActDead, HasActionMotion(kActDead, 1) ? 1 : 0);
            }
        }
        OnDowned(attacker);
        PlayVoice(17);
    }
}

// With vitality 10, a non-lethal loss of 50 becomes 9. With vitality 0.5 the limit would be -0.5,
// which the outer max turns into 0.
float CActCharacter::ClampLoss(float loss, bool nonLethal) const {
    if (nonLethal) {
        // Leaves 1 (or what is left under it) and never heals.
        return std::max(0.0f, std::min(loss, GetVitality() - 1.0f));
    }
    return loss;
}

// Runs once for each fall to zero vitality. The attacker is null when the hit's owner is no
// character; the clean-up, tally and OnDefeat still happen then. The attacker hears of the hit
// before the defeat is recorded, and of the defeat after it.
void CActCharacter::OnDowned(CActCharacter* attacker) {
    SetHoldObject(nullptr);
    ClearAllBadStatus();
    if (attacker != nullptr) {
        attacker->m_bHitConfirm = 1;
        attacker->OnHitConfirm();
    }
    // The defeat is recorded: on this side's controller by this kind, and with the winner.
    if (m_pDefeatTally != nullptr) {
        m_pDefeatTally->Record(m_charaId);
    }
    if (attacker != nullptr) {
        attacker->OnDefeated(*this);
    }
    OnDefeat(attacker);
}

// The attacker's half of a landed hit: gauge gain, flying special set-up and tutorial marks. The
// combo count and the base call come before the null test, so they happen even without a target.
void CActCharacter::AcceptHit(CAtkHitObj* hit, CActCast* target, bool targetWasAlive) {
    AddComboCount();
    CActCast::AcceptHit(hit, target, targetWasAlive);
    const AtkHitParam& a = hit->GetParam();
    if (target == nullptr) {
        return;
    }
    float gain = a.m_damage * 0.0005f;
    if (target->GetObjType() == OBJ_TYPE_PLAYER) {
        // Hitting the player is worth eight times as much: 100 damage gives 0.4 instead of 0.05
        // before the rate. Under reducedEnemy a player already at zero vitality gives nothing.
        gain = GetPlayWork().reducedEnemy != 0 && target->GetVitality() <= 0.0f ? 0.0f : gain * 8.0f;
    }
    AddHeatGauge(gain * GetHeatGainRate(), true);
    if ((a.m_reaction == 7 || a.m_reaction == 8 || a.m_reaction == 9) && IsCharaType(target->GetObjType())) {
        // Only a hit from outside the flying special refills its stock. Refilling from attacks 4
        // and 5 would let the special feed itself without end.
        if (!IsAction(kActAttack, 4) && !IsAction(kActAttack, 5)) {
            m_hishouStock = GetHishouStockMax();
        }
        // The charge time is renewed to 60 unless it is still at 59 or more. The effect and cue
        // play only from a negative time, so a renewal within the window is silent.
        if ((m_hishouStock >= 0 && m_hishouChargeTime < 59.0f) || IsKachidokiMode()) {
            if (m_hishouChargeTime < 0.0f) {
                RequestCharaEffect("com_hishou_st00", -1, 1.5f, false);
                PlayCueAtPos("act_hisyoranbu_hatsudo");
            }
            m_hishouChargeTime = 60.0f;
        }
        // A player's lock-on wins over the body actually hit. Pointer, cast id and part are always
        // set together here, so that the three describe one target.
        CActCharacter* lockOn = IsPadBrain() ? m_pLockOnTarget : nullptr;
        if (lockOn != nullptr) {
            m_pHishouTarget = lockOn;
            m_hishouTargetSerial = static_cast<std::int32_t>(lockOn->GetCastId());
            m_hishouTargetPart = lockOn->GetCurHitPart();
        } else {
            m_pHishouTarget = target;
            m_hishouTargetSerial = static_cast<std::int32_t>(target->GetCastId());
            m_hishouTargetPart = hit->GetTouchedHitPart();
        }
        const CActCast* chosen = m_pHishouTarget;
        const bool alive = chosen->IsActive() && chosen->GetVitality() > 0.0f;
        const bool partOff = alive && chosen->UseHitParts() && chosen->CountHitParts() > 0 &&
                             !chosen->IsHitPartValid(m_hishouTargetPart);
        // Looks for another target when the aimed part is no longer valid, or when the target is
        // dead and this character is airborne. On the ground a dead target is kept, and so is the
        // old one if the search finds none.
        if (partOff || (!IsMoveState(kGroundStand) && !alive)) {
            std::int32_t part = -1;
            if (CActCharacter* nearest = FindNearestTarget(20.0f, -2.0f, &part, true)) {
                m_pHishouTarget = nearest;
                m_hishouTargetSerial = static_cast<std::int32_t>(nearest->GetCastId());
                m_hishouTargetPart = part;
            }
        }
        // The lock-on follows the flying special's target; its part is chosen after the round.
        CActCast* chosenNow = m_pHishouTarget;
        const bool live = chosenNow->IsActive() && chosenNow->GetVitality() > 0.0f;
        if (live && m_bLockOnEnable != 0 && CGameCom::TestOptionBit(13) &&
            IsCharaType(chosenNow->GetObjType())) {
            PostHitPart(chosenNow, m_hishouTargetPart);
            SetLockOnTarget(static_cast<CActCharacter*>(chosenNow));
            CommandFlag8();
        }
    }
    // A flying special that ends here, with no combo to carry it on, is the referee's once.
    if (a.m_bLastHit != 0 && (IsAction(kActAttack, 4) || IsAction(kActAttack, 5)) && m_bHishouNotified == 0 &&
        !SearchComboAttack(0, nullptr) && !SearchComboAttack(1, nullptr) && !SearchComboAttack(6, nullptr)) {
        if (m_pReferee != nullptr) {
            m_pReferee->OnEventE(AsChara(target));
        }
        m_bHishouNotified = 1;
    }
    if (IsAutoSpecial() && IsPadBrain()) {
        CommandHishou();
    }
    hit->ClearOwnerDir();
    if (IsPadBrain()) {
        MarkHitTutorial(a.m_reactClass);
    }
}

void CActCharacter::FlushRefereeJoin(CActCast* target) const {
    if (m_pReferee != nullptr) {
        m_pReferee->OnEventE(AsChara(target));
    }
}

void CActCharacter::MarkHitTutorial(std::int32_t reactClass) const {
    // Tutorial steps a landed hit of these classes completes.
    constexpr std::int32_t kSteps[][2] = {{0, 2}, {1, 1}, {1, 3}, {7, 14}};
    if (!HasActionHud()) {
        return;
    }
    // Class 2 completes step 0, classes 1 and 3 both complete step 1, and class 14 completes step
    // 7. Other classes mark nothing.
    for (const auto& [step, cls] : kSteps) {
        if (cls == reactClass) {
            GetActionHud().MarkBattleTutorial(step);
        }
    }
}

// Ignored while a vanish escape is counting down and once vitality is zero, so healing through
// here cannot revive a defeated character.
void CActCharacter::AddVitality(float v) {
    if (m_warpTime > 0.0f || GetVitality() <= 0.0f) {
        return;
    }
    if (v < 0.0f) {
        // Must be computed before the base call changes vitality. From 100, a loss of 40 leaves 60
        // and a regeneration limit of 80, so half the loss can return.
        m_lifeRegenMax = GetVitality() + v * 0.5f;
    }
    CActCast::AddVitality(v);
    // Only the player's losses can be won back by the regeneration step.
    if (!(IsPadBrain() && GetVitality() > 0.0f)) {
        m_lifeRegenMax = GetVitality();
    }
}

// Classes 5 to 7 pass through the protected attacks tested first. The later tests can still refuse
// them.
bool CActCharacter::IsHitImmune(const CAtkHitObj* hit) const {
    const std::int32_t cls = hit->GetParam().m_reactClass;
    const bool heavy = cls == 5 || cls == 6 || cls == 7;
    if ((IsAction(kActAttack, 12) || IsAction(kActKachidoki, 0) || IsAction(kActAttack, 14) ||
         IsAction(kActAttack, 15)) &&
        !heavy) {
        return true;
    }
    // The first half of the recovery that VanishEscape starts is untouchable; the second half is
    // open to hits.
    if (IsAction(kActRecover, 1) && m_motFrame < m_motEndFrame * 0.5f) {
        return true;
    }
    if (m_pRide != nullptr || (m_attrFlags & 1u) != 0 || IsState(8)) {
        return true;
    }
    if (IsAction(kActScript, 39) || IsAction(kActScript, 41) || IsAction(kActScript, 43)) {
        // Class 20 is reserved for these scripted actions: they accept nothing else, and outside
        // them it is refused. A zero m_drawEffect refuses every class in both cases.
        return cls != 20 || m_drawEffect == 0;
    }
    return cls == 20 || m_drawEffect == 0;
}

void CActCharacter::Release() {
    if (IsKachidokiMode()) {
        EndKachidokiMode();
    }
    if (m_charaId >= 70) {
        DropItemAlong();
    }
    for (std::int32_t k = 0; k < 6; ++k) {
        m_statusEffect[k] = -1;
        m_statusScreenEffect[k] = -1;
    }
    StopEffects();
    StopSounds();
    // Resetting the handle keeps a repeated Release from stopping a sound that is no longer this
    // character's.
    if (m_stunSeHandle >= 0) {
        CDefSound::StopSound(m_stunSeHandle);
        m_stunSeHandle = -1;
    }
    PlayVanishEffect();
    SetHoldObject(nullptr);
    m_holdJoint = m_holdJoint2 = -1;
    PlayAppearSound();
    SetActive(0);
    PublishHishouState();
}

void CActCharacter::PlayVanishEffect() {
    if (IsSpecialBodyId(m_charaId) || m_charaId < 0 || m_charaId > 101) {
        return;
    }
    if (CEffectCtrl* effects = CEffectCtrl::GetActive()) {
        EffectRequest request;
        InitEffectParam(&request, 0);
        std::snprintf(request.name, sizeof(request.name), "%s", "com_doron00");
        request.position[0] = m_vPos.x;
        request.position[1] = m_vPos.y + 0.2f;
        request.position[2] = m_vPos.z;
        effects->RequestEffect(request);
    }
}

void CActCharacter::PlayAppearSound() {
    if (IsSpecialBodyId(m_charaId) || m_charaId < 0 || m_charaId > 101) {
        return;
    }
    const CriLib::SoundVector position{m_vPos.x, m_vPos.y, m_vPos.z};
    const CriLib::SoundVector still{0.0f, 0.0f, 0.0f};
    CriLib::CSound::Play3D(83, &position, &still, 0, 1.0f, 1, 0, 0, 0);
}

// Finds the nearest living opponent, measuring to each hit part where the target uses them. A part
// of -1 with a non-null result means the whole body. Distance is taken from m_vPos, but the angle
// from the body centre.
CActCharacter* CActCharacter::FindNearestTarget(float radius, float cosLimit, std::int32_t* part,
                                                bool enabledOnly) const {
    // Runs in the pair step (one thread), where the other characters' positions hold still.
    if (part != nullptr) {
        *part = -1;
    }
    const CActCastManager* manager = CActCastManager::GetInstance();
    if (manager == nullptr) {
        return nullptr;
    }
    Vector4 centre;
    GetCenterPos(&centre);
    const float fx = std::sin(m_vRot.y);
    const float fz = std::cos(m_vRot.y);
    const auto ahead = [&](const Vector4& p) {
        // A limit of -1 or less accepts every direction, which is why AcceptHit passes -2. A limit
        // of 0.5 would accept 60 degrees to either side of the facing.
        if (cosLimit <= -1.0f) {
            return true;
        }
        const float dx = p.x - centre.x;
        const float dz = p.z - centre.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        return length <= 0.0f || (dx * fx + dz * fz) / length >= cosLimit;
    };
    CActCharacter* best = nullptr;
    // Distances are compared squared, so no root is needed. Starting at the radius makes it the
    // outer limit, inclusive.
    float bestDistance = radius * radius;
    CActCast* const* casts = manager->GetCharaCasts();
    for (std::uint32_t i = 0; casts != nullptr && i < manager->GetCharaCount(); ++i) {
        auto* c = AsChara(casts[i]);
        if (c == nullptr || c == this || !c->IsActive() || c->GetVitality() <= 0.0f || !IsCharaType(c->GetObjType()) ||
            !IsOtherTeam(c)) {
            continue;
        }
        const std::int32_t parts = c->UseHitParts() ? c->CountHitParts() : 0;
        // Without parts the loop runs once with k = -1 and uses the body position; with three
        // parts it runs 0 to 2. If enabledOnly rejects every part, the character is not a
        // candidate at all.
        for (std::int32_t k = parts > 0 ? 0 : -1; k < std::max(parts, 0); ++k) {
            if (k >= 0 && enabledOnly && !c->IsHitPartValid(k)) {
                continue;
            }
            Vector4 p;
            if (k >= 0) {
                c->GetHitPartPos(&p, k);
            } else {
                c->GetPos(&p);
            }
            const Vector4 d = Sub3(p, m_vPos);
            const float distance = Dot3(d, d);
            if (distance <= bestDistance && ahead(p)) {
                bestDistance = distance;
                best = c;
                if (part != nullptr) {
                    *part = k;
                }
            }
        }
    }
    return best;
}

namespace {

// The field object a smoke escape leaves behind, and its vitality.
constexpr std::int16_t kLeftObjectId = 70;
constexpr float kLeftObjectVitality = 60.0f;

} // namespace

// Completes the escape whose countdown UpdateVanishEscape runs. The object left behind is only
// posted as a request here; FlushLeftObject creates it from the entry, with the team carried in
// its value field.
void CActCharacter::VanishEscape() {
    m_warpTime = -1.0f;
    RequestCharaEffect("com_doron00", -1, 1.0f, false);
    // Fewer enemies leave no physics object behind.
    const GimmickParamRecord* param = CGimmickParameter::GetRecord(kLeftObjectId);
    // The object is dropped only if reducedEnemy is set and its record exists with kind 4 or
    // higher. A missing record does not suppress it.
    if (!(GetPlayWork().reducedEnemy != 0 && param != nullptr && param->kind >= 4)) {
        CharaOutboxEntry left;
        left.kind = CharaOutboxEntry::kLeftObject;
        GetCenterPos(&left.at);
        left.rot = m_vRot;
        left.value = GetTeam();
        PostRequest(left);
    }
    SetAction(kActRecover, 1);
    if (IsPadBrain()) {
        static_cast<CBrainPad*>(m_pBrain)->SetState(kPadStateFull);
    }
}

// Without a gimmick controller the entry is lost, as nothing here queues it again.
void CActCharacter::FlushLeftObject(const CharaOutboxEntry& entry) {
    CGimmickCtrl* gimmick = CGimmickCtrl::GetInstance();
    if (gimmick == nullptr) {
        return;
    }
    FieldObjAppearRecord record{};
    record.position[0] = entry.at.x;
    record.position[1] = entry.at.y;
    record.position[2] = entry.at.z;
    record.position[3] = 1.0f;
    record.rotation[0] = entry.rot.x;
    record.rotation[1] = entry.rot.y;
    record.rotation[2] = entry.rot.z;
    record.rotation[3] = 1.0f;
    record.objectId = kLeftObjectId;
    record.team = static_cast<std::int16_t>(entry.value);
    record.itemKind = -1;
    record.enemyKind = -1;
    record.variant = -1;
    record.vitality = kLeftObjectVitality;
    gimmick->AppearObj(record);
}

// A time of zero or less means no escape is pending. From 3 with a frame time of 2 it goes to 1,
// then to -1 and fires; VanishEscape leaves it negative, so it fires once.
void CActCharacter::UpdateVanishEscape() {
    if (m_warpTime <= 0.0f) {
        return;
    }
    m_warpTime -= m_fFrameTime;
    if (m_warpTime <= 0.0f) {
        VanishEscape();
    }
}


// The stock AcceptHit refills to. An unlisted style gets 0, which still passes the test there for
// opening the charge window.
std::int32_t CActCharacter::GetHishouStockMax() const {
    switch (m_battleStyle) {
    case 0:
        return 1;
    case 1:
    case 2:
        return 5;
    case 3:
    case 4:
        return 3;
    default:
        return 0;
    }
}
