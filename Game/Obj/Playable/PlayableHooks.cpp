// The player's answers to the character's small queries and its versions of the timer, attack and
// action-change steps: hit immunity, brain activity, heat gain, the hold-charge display value.
#include "Engine/Motion/BlendRuvInstance.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Item/Item.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayableRides.h"
#include "Game/Scene/ActionHud.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/System/StrCrc.h"

namespace {

// Brain kinds whose characters are never hit (the scripted ones).
bool IsUntouchableBrain(const CBrainBase* brain) {
    // A missing brain does not make the character unhittable; the other tests of IsHitImmune then
    // decide. Kind 3 is also the one kind that IsBrainActive can keep running after defeat.
    return brain != nullptr && (brain->GetKind() == 3 || brain->GetKind() == 4);
}

// Sent through m_Role.SetHoldValue on a change of the hold state, with m_AttackFlagOn remembering
// which of the two went out last.
constexpr std::int32_t kHoldShown = 1;
constexpr std::int32_t kHoldReleased = 2;
// The motion entries that may play slope motions: 0 the body, then up to the last weapon.
constexpr std::int32_t kSlopeEntryCount = 11;

} // namespace

// Compares two directions from a point straight above or below the eye, at the character's height:
// one to the character's centre, one to the camera target. Without a camera the answer is false,
// except under the event camera, which is tested first.
bool CActPlayable::IsInCameraFront(const Vyxlib::CCamera* camera) const {
    using namespace actvec;
    // Inside the event camera nothing is dodged.
    if (IsEventCamera()) {
        return true;
    }
    if (camera == nullptr) {
        return false;
    }
    // The actions listed here use the full hit radius as the near limit, the others 60 percent of
    // it, so a radius of 50 gives a limit of 50 or 30.
    const bool wide = m_actKind == kActMove || m_actKind == kActAction2 || m_actKind == kActJump ||
                      m_actKind == kActStep || m_actKind == kActAirStep || m_actKind == kActHishou ||
                      m_actKind == kActDamage;
    const float r = GetHitRadius(0) * (wide ? 1.0f : 0.6f);
    Vector4 eye;
    Vector4 target;
    Vector4 centre;
    camera->GetEye(&eye, false);
    camera->GetTarget(&target, false);
    GetCenterPos(&centre);
    // The start at the character's height: only the plane decides how near it is.
    const Vector4 o{eye.x, m_vPos.y, eye.z, 1.0f};
    const float dx = m_vPos.x - o.x;
    const float dz = m_vPos.z - o.z;
    // Measured on the ground plane with squared lengths. A camera closer than the limit counts as
    // not in front, whichever way it looks.
    if (dx * dx + dz * dz < r * r) {
        return false;
    }
    // 0.3 is the cosine of about 72.5 degrees, so the accepted cone is wide, but nothing beside or
    // behind the camera passes.
    return Dot3(Unit3(Sub3(centre, o)), Unit3(Sub3(target, o))) >= 0.3f;
}

// Callers count from 0 while the part kinds meant here start at 4. For character 16 in a costume
// other than 16, k = 0 with alternate set gives kind 6 instead of 4; any other k ignores the flag.
std::int32_t CActPlayable::GetPartByKind(std::int32_t k, bool alternate) const {
    std::int32_t kind = k + 4;
    if (alternate && kind == 4 && m_charaId == 16 && m_Role.GetCurrentCostume() != 16) {
        kind = 6;
    }
    return GetPartIndexByKind(kind);
}

// A scripted action hides the character unless m_HisyoActive is set. UpdateBustJoint relies on
// this answer too, so a change here also changes when the mosaics are hidden.
bool CActPlayable::IsShown() const {
    if (m_actKind == kActScript && m_HisyoActive == 0) {
        return false;
    }
    return IsDrawable() && (GetAttrFlagsDraw() & (1u << 16)) == 0;
}

void CActPlayable::OnItemPicked(CItem* item) {
    // The HUD keeps at most ten notices and refuses the rest.
    if (item != nullptr && IsPadBrain() && item->GetKind() >= 0 && item->GetKind() < 8) {
        GetActionHud().PushItem(item->GetKind());
    }
}

bool CActPlayable::IsLoopImmune(const CAtkHitObj* hit) const {
    if (m_actKind != kActScript) {
        return false;
    }
    if (m_actNo >= 8 && m_actNo <= 10) {
        // A looped charge attack shrugs off the hits up to its own loop step.
        const std::int32_t reactClass = hit != nullptr ? hit->GetParam().m_reactClass : 0;
        // Classes 5 to 7 become steps 0 to 2, and any other class, or a null hit, becomes -1,
        // which is always shrugged off. In action 9 the limit is 1: classes 5 and 6 are ignored,
        // and class 7 (step 2) gets past this test.
        const std::int32_t step = reactClass >= 5 && reactClass <= 7 ? reactClass - 5 : -1;
        return step <= m_actNo - 8;
    }
    return IsEventCamera() && IsEventCameraTarget();
}

// The order of the tests is the rule: each early return overrides what follows, so the two that
// answer false let a hit through before the guard, timer, brain and base class tests can refuse
// it.
bool CActPlayable::IsHitImmune(const CAtkHitObj* hit) const {
    const std::int32_t reactClass = hit != nullptr ? hit->GetParam().m_reactClass : 0;
    if (m_CutinDelayTime > 0.0f) {
        return true;
    }
    // With no vitality left, the dead action ignores every class, while other actions ignore only
    // the looped charge classes 5 to 7.
    if (GetVitality() <= 0.0f && (m_actKind == kActDead || (reactClass >= 5 && reactClass <= 7))) {
        return true;
    }
    // Must stay ahead of IsLoopImmune, which would refuse class 16 whenever the event camera is
    // aimed at this character.
    if ((IsAction(kActScript, 35) || IsAction(kActScript, 36)) && reactClass == 16) {
        return false;
    }
    if (reactClass == 18) {
        return false;
    }
    if (IsLoopImmune(hit) || IsAction(kActGuard, 2) || IsAction(19, 2) ||
        (IsPadBrain() && GetPlayWork().timeSlow != 0) || IsStateFlag(kPlayerStateTimed) ||
        IsUntouchableBrain(m_pBrain)) {
        return true;
    }
    return CActCharacter::IsHitImmune(hit);
}

bool CActPlayable::IsBrainActive() const {
    if (m_CosBreakPending != 0) {
        return false;
    }
    if (m_pBrain == nullptr) {
        return false;
    }
    // Both conditions are needed: a character can have vitality left and still be in the dead
    // action, and then only the exception below keeps its brain running.
    if (GetVitality() > 0.0f && m_actKind != kActDead) {
        return true;
    }
    return m_pBrain->GetKind() == 3 && IsStateFlag(kPlayerStateNoDown);
}

float CActPlayable::GetHeatGainRate() const {
    const bool special = m_actKind == kActScript || IsAction(kActAttack, 12) || IsAction(kActAttack, 14) ||
                         IsAction(kActAttack, 15) || IsTransform();
    return special ? 0.0f : 1.0f;
}

std::int32_t CActPlayable::SetSlopeBlend() {
    // A non-zero result ends the step before the other layers are touched, so the return at the
    // bottom always gives 0.
    const std::int32_t steep = CActCharacter::SetSlopeBlend();
    if (steep != 0) {
        return steep;
    }
    // The costume layer and the parts that play the slope motions lean with the body.
    const auto lean = [this](std::int32_t part) {
        const CastParts* record = IsPartsCreated(part) ? GetPartsRecord(part) : nullptr;
        if (record == nullptr || record->motion == nullptr) {
            return;
        }
        record->motion->SetMainWeight(static_cast<std::uint32_t>(m_slopeWeight[0]));
        record->motion->SetBlendWeight(0, static_cast<std::uint32_t>(m_slopeWeight[1]));
        record->motion->SetBlendWeight(1, static_cast<std::uint32_t>(m_slopeWeight[2]));
    };
    // The layer of kind 3 leans for every character, the other parts only where IsZeroArg allows
    // it. The loop starts at 1 because entry 0 is the body, which these parts follow.
    lean(GetPartIndexByKind(3));
    for (std::int32_t entry = 1; entry < kSlopeEntryCount; ++entry) {
        if (IsZeroArg(entry)) {
            lean(GetPartIndex(entry));
        }
    }
    return steep;
}

// Tells which motion entries play slope motions for this character: 27 has entries 3 and 4, 9 only
// entry 3, 20 only entry 9. A new character with such a weapon must be added here or that part
// will not lean.
bool CActPlayable::IsZeroArg(std::int32_t entry) const {
    const std::int32_t id = m_Role.GetCharaId();
    switch (entry) {
    case 0:
        return true;
    case 3:
        return id == 9 || id == 27;
    case 4:
        return id == 27;
    case 9:
        return id == 20;
    default:
        return false;
    }
}

void CActPlayable::UpdateTimer() {
    if (!IsEventCamera()) {
        CActCharacter::UpdateTimer();
        // Falls only outside the event camera, so the costume break reaction waits while an event
        // runs. Nothing here stops it at zero.
        m_CosBreakReactTime -= m_fFrameTime;
        return;
    }
    // Under the event camera only the action clocks run and the guard and charge waits fall.
    m_actKindTime += m_fFrameTime;
    m_actTime += m_fFrameTime;
    m_guardBreakTime -= m_fFrameTime;
    m_hishouChargeTime -= m_fFrameTime;
}

void CActPlayable::UpdateSpecial() {
    CActCharacter::UpdateSpecial();
    if (!IsPadBrain()) {
        return;
    }
    const IPlayableRides* rides = GetPlayableRides();
    // The && chain puts the ride search last, so it is skipped while riding, while transformed or
    // when there is no ride list.
    const std::uint8_t reach =
        m_pRide == nullptr && rides != nullptr && !IsTransform() && rides->FindRideNear(this) != nullptr ? 1 : 0;
    if (reach != m_RideInReach) {
        m_RideInReach = reach;
    }
}

void CActPlayable::UpdateAttack() {
    CActCharacter::UpdateAttack();
    // Either of the two holds counts. The value is sent only when this differs from
    // m_AttackFlagOn, so a charge held for many frames reports once at its start and once at its
    // end.
    const bool charging = m_bHoldCharge[0] != 0 || m_bHoldCharge[1] != 0;
    if (m_AttackFlagOn == 0 && charging) {
        m_AttackFlagOn = 1;
        m_Role.SetHoldValue(kHoldShown);
    } else if (m_AttackFlagOn != 0 && !charging) {
        m_AttackFlagOn = 0;
        m_Role.SetHoldValue(kHoldReleased);
    }
}

void CActPlayable::LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                               std::int32_t newNumber) {
    CActCharacter::LeaveAction(oldKind, oldNumber, newKind, newNumber);
    if (oldKind == kActAttack && (oldNumber == 14 || oldNumber == 15)) {
        EndKachidokiMode();
    }
    // A change from one scripted action to another keeps the event going; only leaving the kind
    // altogether ends it.
    if (oldKind == kActScript && newKind != kActScript) {
        EndEventAction();
    }
    // One hold time under 0.1 is enough to drop the display. Clearing the flag with it keeps the
    // next UpdateAttack from sending the release a second time.
    if (m_AttackFlagOn != 0 && (m_holdTime[0] < 0.1f || m_holdTime[1] < 0.1f)) {
        m_AttackFlagOn = 0;
        m_Role.SetHoldValue(kHoldReleased);
    }
}

void CActPlayable::CreateBlowHit() {
    // One area hit around the character that blows everything near away.
    AtkHitParam a = BlowHitAround(100.0f);
    a.m_damage = 1.0f;
    a.m_baseDamage = 1.0f;
    a.m_reaction = 12;
    a.m_knockBack = {0.0f, 0.0f, 0.01f, 0.0f};
    a.m_decay = 0.95f;
    // Class 19 is none of the classes IsHitImmune singles out (5 to 7, 16 and 18), so a player
    // struck by it goes through the ordinary immunity tests.
    a.m_reactClass = 19;
    RegistAttackHit(a);
}
