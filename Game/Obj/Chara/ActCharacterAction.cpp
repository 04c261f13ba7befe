// The character's action changes, enabling rules, state machine, motion start and pipeline steps.
#include "Game/Obj/Chara/ActCharacter.h"

#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Brain/BrainAI.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/ObjUtil.h"
#include "Game/Scene/TrainingSwitch.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>

using namespace actvec;
using platform::os::DebugPrint;

namespace {

// The bound is compared with plain lengths, frame differences and squared lengths alike. On a
// squared length it stands for a distance of 0.001, since 0.001 * 0.001 = 0.000001.
constexpr float kTiny = 0.000001f;
// IsVelocityStopReached puts this in place of a negative window frame, so that the frame test has
// a number far beyond a motion's frames to compare with.
constexpr float kNever = 16777216.0f;

// The lock-on target as the stage's copy has it: the copy is taken before the jobs, while the target's
// own job changes it. A target the copy lacks was not active when it was taken.
bool IsLockOnTargetDown(const CActCharacter* target) {
    const CBrainScene* scene = CBrainScene::GetStage();
    const BrainCastView* view = scene != nullptr ? scene->Find(target) : nullptr;
    // A missing stage gives no view either, so without one the target reads as down and
    // LeaveAction looks for another.
    return view == nullptr || view->active == 0 || view->vitality <= 0.0f;
}

// The camera's choice of a new lock-on target, when it follows a cast; the found character is told its
// hit part through the outbox.
CActCharacter* SearchLockOnTarget(CActCharacter& self) {
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    if (cameras == nullptr || cameras->m_pTarget == nullptr) {
        return nullptr;
    }
    std::int32_t part = -1;
    // The cast drops a found object that is not a CActCharacter. The result is then null, and
    // LeaveAction stores it as it is, which clears the lock-on.
    auto* found = dynamic_cast<CActCharacter*>(cameras->SearchTarget(false, &part));
    if (found != nullptr) {
        self.PostHitPart(found, part);
    }
    return found;
}

// Ids 41 and 94 to 96 skip the flag changes that damage numbers 8 to 53 make in StartCategoryStep
// and that landing makes in SetGroundState.
bool IsSpecialBody(std::int32_t id) {
    return id == 41 || (id >= 94 && id <= 96);
}

// The angle is in radians and measured from +z: (0, 0, 1) gives 0 and (1, 0, 0) gives pi / 2. The
// y component plays no part.
float Yaw(const Vector4& v) {
    return std::atan2(v.x, v.z);
}

} // namespace

// Action changes.

void CActCharacter::StartEventAction(std::int32_t n) {
    SetAction(kActScript, n);
}

// The order matters. LeaveAction needs the old action still in m_actKind and m_actNo, the motion
// starts before the category step that reads its end frame, and EnterAction then writes the new
// pair. Only a real change goes on to choose m_pAttack.
void CActCharacter::SetAction(std::int32_t kind, std::int32_t number) {
    // Frozen, nothing changes, the sounds included.
    if (IsState(3)) {
        return;
    }
    if (kind != m_actKind && number != m_actNo) {
        StopSounds();
    }
    // A pair outside the table is refused before LeaveAction, so the running action, its motion
    // and its timers stay as they were.
    if (!IsActionInTable(kind, number, "CActCharacter::SetAction")) {
        return;
    }
    LeaveAction(m_actKind, m_actNo, kind, number);
    PlayActionMotion(kind, number, false);
    // The old m_hishouTime is dropped before StartCategoryStep, because that step sets a new one
    // for kActHishou. Clearing it later would cancel the action just started.
    if (m_hishouTime >= 0.0f) {
        m_hishouTime = -1.0f;
        CActCastManager::RemoveHishouChara(this);
    }
    m_holdFrame = 90.0f;
    m_atkPhase = m_atkPhase2 = -1;
    // Guard numbers up to 1 keep the count, so it survives a move between them. Guard 2 and the
    // other kinds start again from 0.
    if (!(kind == kActGuard && number <= 1)) {
        m_guardCount = 0;
    }
    StartCategoryStep(kind, number);
    // Asking for the running action again has restarted its motion and category step by now, but
    // m_actTime, the change counters and m_pAttack are kept.
    if (!EnterAction(kind, number)) {
        return;
    }
    ApplyAttackBinding(kind, number);
}

// Number -1 is accepted and checked as entry 0. With a count of 5, numbers -1 to 4 pass and 5
// fails. A valid kind without a list passes too, so such an action can be entered although it has
// no motion to play.
bool CActCharacter::IsActionInTable(std::int32_t kind, std::int32_t number, const char* who) const {
    const bool listed = m_pActionTable != nullptr && kind >= 0 && kind < kActionKindCount &&
                        m_pActionTable->list[kind] != nullptr;
    if (kind < 0 || kind >= kActionKindCount || number < -1 ||
        (listed && static_cast<std::uint32_t>(std::max(number, 0)) >= m_pActionTable->count[kind])) {
        DebugPrint("%s: (%d, %d) of %d is outside the action table\n", who, kind, number, m_charaId);
        return false;
    }
    return true;
}

// Returns false when the pair does not change, which tells SetAction to leave the attack binding
// alone.
bool CActCharacter::EnterAction(std::int32_t kind, std::int32_t number) {
    if (kind == m_actKind && number == m_actNo) {
        return false;
    }
    // A new number within the same kind restarts only m_actTime. m_actKindTime runs on, so the
    // rules that read it, such as the 120 limit on kActWall, measure the whole stay in the kind.
    if (kind == m_actKind) {
        m_actTime = 0.0f;
    } else {
        ++m_actKindCount;
        m_actKindTime = m_actTime = 0.0f;
    }
    if (IsPadBrain()) {
        DebugPrint("CActCharacter: %d (%d, %d) -> (%d, %d)\n", m_charaId, m_actKind, m_actNo, kind, number);
    }
    ++m_actCount;
    m_actKind = kind;
    m_actNo = number;
    m_idleLoopCount = 0;
    if (kind != kActDamage) {
        m_bBlown = 0;
    }
    return true;
}

// The direction is split between two channels: height goes to m_vVel[1], where UpdateGravity
// works, and the horizontal part to m_vVel[0]. Direction (0.6, 0.8, 0) at speed 0.5 gives a rise
// of 0.4 and a drift of 0.3.
void CActCharacter::LaunchVertical(const Vector4& direction, float speed) {
    // The launches go up, on the fall channel; the move channel keeps a tenth of the last command.
    const Vector4 v = Scale3(direction, speed);
    m_vVel[1] = {0.0f, v.y, 0.0f, 0.0f};
    m_vVel[0] = {v.x, 0.0f, v.z, 0.0f};
    m_newVelocity = Scale3(m_cmdDirPrev, 0.1f);
    m_smoothVelocity = m_newVelocity;
    // The base version is called directly and the state time is cleared by hand, because this
    // class's override clears it only when the state changes. A second launch in the air must also
    // start from 0.
    CActCast::SetGroundState(kGroundAir);
    m_moveStateTime = 0.0f;
    m_groundNormal = {0.0f, 1.0f, 0.0f, 0.0f};
}

void CActCharacter::StartCategoryStep(std::int32_t kind, std::int32_t number) {
    // The parameter holds hundredths: a word of 35 launches at 0.35. Without a parameter set the
    // speed is 1.0.
    const float launch = m_pCharaParam != nullptr ? static_cast<float>(m_pCharaParam->word[6]) * 0.01f : 1.0f;
    switch (kind) {
    case kActWall:
        SetSlopeBlend();
        SetAnimFrame(GetBodyPart(), m_motFrame);
        break;
    case kActJump:
        if (number == 1 || number == 5 || number == 10) {
            LaunchVertical({0.0f, 1.0f, 0.0f, 0.0f}, launch);
        } else if (number == 9) {
            // Leaves the wall along its normal, tilted upward. A normal of (1, 0, 0) becomes (1,
            // 2, 0) and is cut to length 0.25, so it drifts 0.112 outward and rises 0.224. The
            // wanted yaw turns the same way.
            Vector4 d = m_groundNormal;
            d.y += 2.0f;
            d = Scale3(Unit3(d), 0.25f);
            m_cmdYaw.y = Yaw(d);
            LaunchVertical(Unit3(d), Length3(d));
        } else if (number == 8) {
            // The speed is weighted by how level the direction is. With smooth velocity (0, 0, 1)
            // the unit direction has a horizontal part of 0.447, and a word of 100 gives (75 *
            // 0.447 + 0.553) * 0.01, about 0.34.
            Vector4 d = m_smoothVelocity;
            d.y += 2.0f;
            d = Unit3(d);
            const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
            const float word5 = m_pCharaParam != nullptr ? static_cast<float>(m_pCharaParam->word[5]) : 100.0f;
            const float speed = (word5 * 0.75f * horizontal + (1.0f - horizontal)) * 0.01f;
            LaunchVertical(d, speed);
        }
        break;
    case kActStep:
    case kActAirStep:
        ClearVelocityAll();
        m_vVel[2].y = 0.0f;
        break;
    case kActHishou:
        // This reads the end frame of the motion that PlayActionMotion has just started, so the
        // step has to run after it. UpdateTimer then counts the time down.
        m_hishouTime = m_motEndFrame;
        --m_hishouStock;
        PlayVoice(5);
        break;
    case kActRecover:
        if (number == 0) {
            PlayVoice(13);
            LaunchVertical({0.0f, 1.0f, 0.0f, 0.0f}, launch * 0.75f);
            // The remaining time is capped at 40. UpdateGravity damps a fall by 1 - time / 120, so
            // after this start the factor is at least about 0.67.
            m_guardBreakTime = std::min(m_guardBreakTime, 40.0f);
        } else {
            PlayVoice(3);
        }
        break;
    case kActDamage:
        if (number == 60) {
            PlayVoice(12);
        } else if (number == 56 || number == 59) {
            PlayVoice(11);
        } else if (number >= 8 && number <= 53 && !IsSpecialBody(m_charaId)) {
            // These numbers are the same range that LeaveAction checks when damage ends in the
            // air. The flags set here, there and on landing belong together, so a change to the
            // range has to be made in both places.
            ClearFlags(4u);
            AddFlags(1u);
        }
        break;
    case kActGuard:
        if (number == 2) {
            CreateBlastHit();
        }
        ResetLean();
        break;
    case kActAirGuard:
        if (number == 2) {
            CreateBlastHit();
        }
        break;
    default:
        break;
    }
}

// Chooses m_pAttack for the action just entered. Rows registered in m_cmdAttack come first, and
// among equal rows the last one wins. Without a row, a few kinds read an attack index from the
// character's data.
void CActCharacter::ApplyAttackBinding(std::int32_t kind, std::int32_t number) {
    std::int32_t normal = -1;
    std::int32_t transformed = -1;
    for (std::int32_t i = 0; i < m_cmdAttackNum; ++i) {
        if (m_cmdAttack[i].kind == kind && m_cmdAttack[i].number == number) {
            (m_cmdAttack[i].transformedOnly != 0 ? transformed : normal) = i;
        }
    }
    if (transformed >= 0) {
        // A row for the transformed state decides alone: when the character is not transformed the
        // action gets no attack, even if a normal row for the same pair exists.
        if (IsTransform()) {
            m_pAttack = m_cmdAttack[transformed].attack;
            SetComboAttack(transformed);
        } else {
            m_pAttack = nullptr;
        }
        return;
    }
    if (normal >= 0) {
        m_pAttack = m_cmdAttack[normal].attack;
        return;
    }
    std::int32_t index = -1;
    switch (kind) {
    case kActAirStep:
        index = GetActValue(m_pActData, kActValueAirStep);
        m_pNextAttack = nullptr;
        break;
    case kActStep:
        // The unlocked step of a pad-driven character keeps m_pNextAttack, so the combo can go on
        // from it. The ordinary step clears it.
        if (CGameCom::IsSkillUnlocked(5) && IsPadBrain() && m_pActData != nullptr) {
            index = GetActValue(m_pActData, IsTransform() ? kActValueQuickStepSkillTransformed : kActValueQuickStepSkill);
        } else {
            index = GetActValue(m_pActData, kActValueQuickStep);
            m_pNextAttack = nullptr;
        }
        break;
    case kActScript:
        if (number == 38) {
            index = GetActValue(m_pActData, kActValueScript38);
        } else if (number == 42) {
            index = GetActValue(m_pActData, kActValueScript42);
        } else if (number >= 8 && number <= 10) {
            return;
        }
        break;
    default:
        break;
    }
    m_pAttack = GetAttackRecord(m_pActData, index);
}

// Goes from a combo cell to its attack record, then to an action number, and starts the action
// either through SetAction or directly. Both lookups come before the first write, so a missing
// cell or attack leaves the running action untouched.
void CActCharacter::StartAttack(std::int32_t kind, std::int32_t row, std::int32_t column) {
    sComboCell cell;
    if (m_pActData == nullptr || !ReadComboCell(*m_pActData, kind, row, column, &cell)) {
        DebugPrint("CActCharacter::StartAttack: no combo cell (%d, %d, %d) for %d\n", kind, row, column, m_charaId);
        return;
    }
    const sAttackData* attack = GetAttackRecord(m_pActData, cell.attackIndex);
    if (attack == nullptr) {
        DebugPrint("CActCharacter::StartAttack: cell (%d, %d, %d) of %d names no attack\n", kind, row, column,
                   m_charaId);
        return;
    }
    m_atkStep = kind;
    m_pNextAttack = m_pActData->category[kind];
    m_atkHitCount = static_cast<std::int32_t>(m_pActData->categoryCount[kind]);
    // The cell is copied into the member because m_pChargeInfo must stay valid after this call,
    // when the local one is gone.
    m_chargeCell = cell;
    m_pChargeInfo = &m_chargeCell;
    m_pAttack = attack;
    m_atkHitCount2 = row;
    m_atkWork = column;
    m_atkPhase = m_atkPhase2 = -1;

    // Cells of kind 4 or 5 skip the table below and keep the running number, unless the special
    // value or kind 23 replaces it.
    std::int32_t number = m_actNo;
    if (cell.kind != 4 && cell.kind != 5) {
        // Cell kind 3 picks the odd partner of a pair: row kind 4 gives number 2 normally and 3
        // with it, and row kind 6 gives 4 or 5.
        const bool alt = cell.kind == 3;
        switch (kind) {
        case 4:
        case 5:
            number = alt ? 3 : 2;
            break;
        case 6:
            number = alt ? 5 : 4;
            break;
        case 7:
            number = 0;
            break;
        case 8:
            number = 6;
            break;
        case 9:
            number = 7;
            break;
        case 10:
            number = 8;
            break;
        default:
            number = alt ? 1 : 0;
            break;
        }
    }
    switch (cell.special) {
    case 13:
        number = 11;
        break;
    case 14:
        number = 10;
        break;
    case 15:
        number = 9;
        break;
    case 21:
    case 22:
    case 23: {
        // Special 21 looks for motion 393, 22 for 396 and 23 for 399. If the attack lists that
        // motion, StartHisyo takes over and nothing further is done here. Otherwise the number
        // chosen above stands.
        const std::int32_t wanted = 393 + 3 * static_cast<std::int32_t>(cell.special - 21);
        for (std::uint32_t i = 0; i < CountAttackList(*attack, kAtkListMotion); ++i) {
            sAtkMotionVariant variant;
            if (ReadMotionVariant(*attack, i, &variant) && variant.motion == wanted) {
                StartHisyo(static_cast<std::int32_t>(cell.special - 21));
                return;
            }
        }
        break;
    }
    default:
        break;
    }
    // Tested after the special values, so kind 23 wins over a number they chose.
    if (cell.kind == 23) {
        number = 13;
    }
    // The skill version replaces m_pAttack before the command search below, which compares that
    // pointer. If the skill record cannot be found, the cell's own attack stays.
    if (CGameCom::IsSkillUnlocked(5) && IsPadBrain() &&
        cell.attackIndex == GetActValue(m_pActData, kActValueQuickStep)) {
        const std::int32_t skill =
            GetActValue(m_pActData, IsTransform() ? kActValueQuickStepSkillTransformed : kActValueQuickStepSkill);
        if (const sAttackData* skilled = GetAttackRecord(m_pActData, skill)) {
            m_pAttack = skilled;
        }
    }
    sAtkCommandKey key;
    const CharaCmdAttack* command = nullptr;
    // Only the presence of a key matters here, since its contents are not read. An attack with a
    // key is looked up among the registered rows by pointer, and the first match names the action
    // to start.
    if (ReadCommandKey(*m_pAttack, &key)) {
        for (std::int32_t i = 0; i < m_cmdAttackNum && command == nullptr; ++i) {
            command = m_cmdAttack[i].attack == m_pAttack ? &m_cmdAttack[i] : nullptr;
        }
    }
    if (command != nullptr) {
        SetAction(command->kind, command->number);
    } else {
        // An attack without a registered row bypasses SetAction, so the steps that one would do
        // are repeated here: leave the old action, start the motion, then write the counters and
        // the new pair.
        LeaveAction(m_actKind, m_actNo, kActAttack, number);
        PlayAttackMotion(m_pAttack);
        float lastHit = 0.0f;
        // Counts from the frame the motion has just started on to the attack's last hit frame: a
        // last hit at 30 with a start at 6 gives 24. Without such a frame, or with attribute bit 2
        // set, it is -1, meaning not running.
        m_hishouTime = number == 4 && (m_attrFlags & 4u) == 0 && ReadLastHitFrame(*m_pAttack, &lastHit)
                           ? lastHit - m_motFrame
                           : -1.0f;
        // The kind is compared before it is overwritten below, so a chain of attacks keeps one
        // running m_actKindTime.
        if (m_actKind != kActAttack) {
            ++m_actKindCount;
            m_actKindTime = 0.0f;
        }
        ++m_actCount;
        m_actTime = 0.0f;
        m_actKind = kActAttack;
        m_actNo = number;
        if (number == 11) {
            PlayVoice(4);
        } else if (number == 10) {
            m_vRot.y = Yaw(m_groundNormal);
            m_cmdYaw.y = m_vRot.y;
            ClearVelocityAll();
            // Aimed along the surface normal without a target.
            m_storedDir = m_groundNormal;
            CastPlace place;
            if (m_pLockOnTarget != nullptr && ReadHandOverPlace(*m_pLockOnTarget, &place)) {
                const Vector4 d = Sub3(place.centre, m_vPos);
                // The direction is taken only from a target more than 0.001 away. A shorter vector
                // has no usable direction, and the surface normal stored above remains.
                // UpdateMoveVelocity later moves attack 10 along m_storedDir.
                if (Dot3(d, d) > kTiny) {
                    m_storedDir = Unit3(d);
                }
            }
        }
    }
    // Set after the action has started, because SetAction puts its own default of 90 here. The
    // hold times and charge flags are cleared with it, so a charge from the previous attack cannot
    // carry over.
    m_holdFrame = GetFirstHoldFrame();
    m_holdTime[0] = m_holdTime[1] = 0.0f;
    m_bHoldCharge[0] = m_bHoldCharge[1] = 0;
    if (m_actNo == 2 || m_actNo == 3) {
        // Numbers 2 and 3 brake the speed carried in. The factor is 0.2 up to a state time of 120
        // and grows evenly to 1.0 at 500. At 310 it is 0.2 + 190 * 0.8 / 380 = 0.6.
        float f = 0.2f;
        if (m_moveStateTime > 120.0f) {
            f = std::min(0.2f + (m_moveStateTime - 120.0f) * 0.8f / 380.0f, 1.0f);
        }
        for (Vector4& v : m_vVel) {
            v = Scale3(v, f);
        }
    }
}

// Starts an attack straight from a record index, with no combo cell behind it. The combo links are
// therefore cleared, and an index without a record changes nothing.
void CActCharacter::SetAttackData(std::int32_t index, std::int32_t number) {
    const sAttackData* attack = GetAttackRecord(m_pActData, index);
    if (attack == nullptr) {
        return;
    }
    m_atkStep = 0;
    m_pNextAttack = nullptr;
    m_atkHitCount = 0;
    m_pChargeInfo = nullptr;
    m_atkHitCount2 = 0;
    m_pAttack = attack;
    LeaveAction(m_actKind, m_actNo, kActAttack, number);
    PlayAttackMotion(attack);
    // A repeated attack with the same number keeps m_actTime, another number restarts it, and
    // coming from another kind restarts the kind's time as well.
    if (m_actKind != kActAttack) {
        m_actKindTime = m_actTime = 0.0f;
    } else if (m_actNo != number) {
        m_actTime = 0.0f;
    }
    m_actKind = kActAttack;
    m_actNo = number;
    m_holdFrame = GetFirstHoldFrame();
    m_holdTime[0] = m_holdTime[1] = 0.0f;
    m_bHoldCharge[0] = m_bHoldCharge[1] = 0;
    if (number == 11) {
        AddRecordCount(16);
    }
}

// Attack windows.

bool CActCharacter::IsInCancelWindow() const {
    if (m_pAttack == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < CountAttackList(*m_pAttack, kAtkListTiming); ++i) {
        sAtkTiming t;
        if (ReadTiming(*m_pAttack, i, &t) && IsCondition(t.cond) && t.comboFrame <= m_motFrame) {
            return true;
        }
    }
    return false;
}

// Tests the entry's start to end range, both ends included. A negative end leaves it open: start
// 10 with end -1 holds from frame 10 on.
bool CActCharacter::IsInCancelWindowEnd() const {
    if (m_pAttack == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < CountAttackList(*m_pAttack, kAtkListTiming); ++i) {
        sAtkTiming t;
        if (ReadTiming(*m_pAttack, i, &t) && IsCondition(t.cond) && t.start <= m_motFrame &&
            (t.end < 0.0f || t.end >= m_motFrame)) {
            return true;
        }
    }
    return false;
}

// The first entry whose condition holds gives the answer. Start 12 with comboFrame 30 gives 18. A
// negative comboFrame measures to the motion's end instead, so an end of 50 gives 38. -1 reports
// that no entry applies.
float CActCharacter::GetCancelWindowSpan() const {
    if (m_pAttack == nullptr) {
        return -1.0f;
    }
    for (std::uint32_t i = 0; i < CountAttackList(*m_pAttack, kAtkListTiming); ++i) {
        sAtkTiming t;
        if (ReadTiming(*m_pAttack, i, &t) && IsCondition(t.cond)) {
            return t.comboFrame < 0.0f ? m_motEndFrame - t.start : t.comboFrame - t.start;
        }
    }
    return -1.0f;
}

// Enabling rules.

bool CActCharacter::IsEnableAction(std::int32_t kind, std::int32_t number) const {
    if (!HasActionMotion(kind, number)) {
        return false;
    }
    if (m_actKind == kActScript || IsAction(kActAttack, 12) || IsAction(kActAttack, 14) ||
        IsAction(kActAttack, 15) || IsState(5)) {
        return false;
    }
    // Attack 12 is the one request that state 3 does not refuse here.
    const bool target412 = kind == kActAttack && number == 12;
    if (IsState(3) && !target412) {
        return false;
    }
    if (m_hitStopTime > 0.0f && kind != kActAttack && number != 12) {
        return false;
    }
    // The first 60 frames of stand 3 hold back attack 12, the jumps and the steps.
    const bool appealing = IsAction(kActStand, 3) && m_motFrame < 60.0f;
    // Attribute 11 can switch off single moves by a zero in its parameters: element 0 stops the
    // steps, 1 the jump and 2 the guards. A missing parameter block or a cleared bit stops
    // nothing.
    const auto scale = [this](int element) {
        return (m_attrFlags & (1u << 11)) != 0 && m_pAttrParam[11] != nullptr &&
               std::fabs(m_pAttrParam[11][element]) < kTiny;
    };
    const bool alive = GetVitality() > 0.0f;
    switch (kind) {
    case kActStand:
        if (number == 3 && IsTransform()) {
            return false;
        }
        break;
    case kActMove:
    case kActAction2:
        if (!IsMoveState(kGroundStand)) {
            return false;
        }
        break;
    case kActAttack:
        if (number == 12) {
            // The life rate has to be above a tenth of the limit factor: with a factor of 1, a
            // rate of exactly 0.1 is refused and 0.11 passes.
            if (GetLifeRate() <= 0.1f * GetLifeLimitFactor() || appealing) {
                return false;
            }
            // While being hit in the air, attack 12 is allowed only where recovery 0 would be. The
            // nested call asks for another kind, so it does not come back to this line.
            if (IsMoveState(kGroundAir) && m_actKind == kActDamage && !IsEnableAction(kActRecover, 0)) {
                return false;
            }
            return !(IsAction(kActJump, 10) || IsAction(kActKachidoki, 0) || IsAction(kActAttack, 14));
        }
        if (number == 14 || number == 15) {
            // Styles 3 and 4 may use number 14 outside the mode, but then m_heat must reach the
            // level's limit, or 10000 without level data. Number 15 needs the mode and is refused
            // for these styles.
            const bool styleBound = m_battleStyle == 3 || m_battleStyle == 4;
            if (number == 14) {
                if (!IsKachidokiMode() && !styleBound) {
                    return false;
                }
                const std::int32_t limit = m_pLevelParam != nullptr ? m_pLevelParam->word[9] : 10000;
                if (styleBound && m_heat < limit) {
                    return false;
                }
            } else if (!IsKachidokiMode() || styleBound) {
                return false;
            }
            return !(m_actKind == kActScript || IsAction(kActAttack, 12) || IsAction(kActAttack, 14));
        }
        break;
    case kActJump: {
        if (scale(1)) {
            return false;
        }
        if (IsMoveState(kGroundAir)) {
            std::int32_t limit = m_pCharaParam != nullptr ? m_pCharaParam->word[7] : 0;
            // A character with a brain that is not the pad's gets one air jump more than its
            // parameter allows: a limit of 1 becomes 2. SetGroundState sets the count back to 0 on
            // landing.
            if (m_pBrain != nullptr && !IsPadBrain()) {
                ++limit;
            }
            if (m_airActCount >= limit) {
                return false;
            }
        }
        if (m_actKind == kActDamage || appealing) {
            return false;
        }
        // From one jump into another, only the windows decide. From other kinds a living character
        // may jump once the action is 6 old, or earlier if a window is open.
        if (m_actKind == kActJump) {
            break;
        }
        return !alive ? false : m_actTime >= 6.0f || IsEnableByWindows(kind, number);
    }
    case kActStep:
    case kActAirStep:
        // Attribute bit 3 allows a step at once and comes before the refusals for damage, waiting
        // time and missing vitality.
        if ((m_attrFlags & 8u) != 0) {
            return true;
        }
        if (m_actKind == kActDamage || IsAction(kActAttack, 13) || scale(0) || m_dodgeWaitTime > 0.0f ||
            appealing) {
            return false;
        }
        if (kind == m_actKind) {
            break;
        }
        return !alive ? false : m_actTime >= 6.0f || IsEnableByWindows(kind, number);
    case kActHishou:
        if (m_pHishouTarget == nullptr || m_hishouChargeTime < 0.0f) {
            return false;
        }
        break;
    case kActGuard:
    case kActAirGuard:
        // m_guardWaitTime is set to 30 when a guard is left, and BeginFrame counts it down, so a
        // dropped guard cannot be raised again at once.
        if (m_guardWaitTime > 0.0f || m_actKind == kind || m_actKind == kActDamage) {
            return false;
        }
        if (kind == kActAirGuard && !CGameCom::IsSkillUnlocked(0)) {
            return false;
        }
        if (scale(2) || !IsMoveState(kind == kActGuard ? kGroundStand : kGroundAir)) {
            return false;
        }
        if (m_actTime >= 6.0f) {
            return true;
        }
        break;
    case kActTaunt:
        // Numbers up to 14 work in groups of three. The first is refused while it or the second
        // runs, and the third needs the second: 3 is refused during 3 and 4, and 5 is possible
        // only from 4.
        if (number <= 14) {
            if (number % 3 == 0 && (IsAction(kActTaunt, number) || IsAction(kActTaunt, number + 1))) {
                return false;
            }
            if (number % 3 == 2 && !IsAction(kActTaunt, number - 1)) {
                return false;
            }
        }
        break;
    default:
        break;
    }
    return IsEnableByWindows(kind, number);
}

// An attack's timing windows are tried first. If they do not allow the request, the table row of
// the running action is used, with one start and end per requested kind, measured in m_actTime.
// Without a row the answer is no.
bool CActCharacter::IsEnableByWindows(std::int32_t kind, std::int32_t number) const {
    if (m_pAttack != nullptr) {
        if (kind == kActAttack) {
            for (std::uint32_t i = 0; i < CountAttackList(*m_pAttack, kAtkListTiming); ++i) {
                sAtkTiming t;
                if (ReadTiming(*m_pAttack, i, &t) && t.start <= m_motFrame && (t.end < 0.0f || t.end >= m_motFrame)) {
                    return true;
                }
            }
        }
        if (kind == kActHishou || (kind == kActKachidoki && number == 0)) {
            return true;
        }
    }
    const sActionParam* param = m_pActionEnableTable != nullptr ? m_pActionEnableTable->Find(m_actKind, m_actNo)
                                                                : nullptr;
    if (param == nullptr || kind < 0 || kind >= kActionKindCount) {
        return false;
    }
    return param->windowStart[kind] <= m_actTime && m_actTime <= param->windowEnd[kind];
}

// State machine.

bool CActCharacter::GetNextAction(std::int32_t kind, std::int32_t number, std::int32_t* trigger,
                                  std::int32_t* nextKind, std::int32_t* nextNumber, bool first) const {
    const sActionDesc* desc = m_pActionTable != nullptr ? m_pActionTable->Find(kind, number < 0 ? 0 : number)
                                                        : nullptr;
    if (desc == nullptr) {
        return false;
    }
    *trigger = static_cast<std::int32_t>(first ? desc->triggerA : desc->triggerB);
    *nextKind = static_cast<std::int32_t>(first ? desc->kindA : desc->kindB);
    *nextNumber = static_cast<std::int32_t>(first ? desc->numberA : desc->numberB);
    return true;
}

// A looping body motion does not count as ended. The small margin lets a frame that falls just
// short of the last one through rounding still count.
bool CActCharacter::IsMotionEnded() const {
    return m_motFrame >= m_motLoopFrame - kTiny && m_bodyLoop == 0;
}

// Follow-ups wait for the motion's end (1), for the ground (2), or for the ground or a fall faster
// than 0.03 (3). Other values are not reached, so such a follow-up does not fire here.
bool CActCharacter::IsTriggerReached(std::uint32_t trigger) const {
    switch (trigger) {
    case 1:
        return IsMotionEnded() || (HasBodyMotion() && IsAnimEnd(GetBodyPart()));
    case 2:
        return IsMoveState(kGroundStand);
    case 3:
        return IsMoveState(kGroundStand) || FallVelocityY() < -0.03f;
    default:
        return false;
    }
}

// The first follow-up goes before the second when both are due. The outputs are written only on
// success, so the defaults UpdateActionState prepared survive a miss.
bool CActCharacter::FindFollowUp(std::int32_t* kind, std::int32_t* number) const {
    for (const bool first : {true, false}) {
        std::int32_t trigger = 0;
        std::int32_t k = 0;
        std::int32_t n = 0;
        if (GetNextAction(m_actKind, m_actNo, &trigger, &k, &n, first) &&
            IsTriggerReached(static_cast<std::uint32_t>(trigger))) {
            *kind = k;
            *number = n;
            return true;
        }
    }
    return false;
}

// Dropping a request for the running action matters because UpdateActionState ends here even when
// nothing changes, and SetAction would restart the motion. A request to stand in the air becomes
// jump 3.
void CActCharacter::SetNextAction(std::int32_t kind, std::int32_t number) {
    if (kind == m_actKind && number == m_actNo) {
        return;
    }
    if (kind == kActStand && IsMoveState(kGroundAir)) {
        kind = kActJump;
        number = 3;
    } else if (kind == kActDamage && (number == 56 || number == 59) && IsState(2)) {
        return;
    }
    SetAction(kind, number);
}

// Starts from the running action as its own successor. A case can change the action and return,
// name a fixed successor and turn the table scan off, or leave the choice to FindFollowUp. It
// reads m_cmdMask, so it runs after UpdateBrain.
void CActCharacter::UpdateActionState() {
    std::int32_t kind = m_actKind;
    std::int32_t number = m_actNo;
    const bool air = IsMoveState(kGroundAir);
    // A short loss of ground does not count as falling: the character must have been in the air
    // for more than 5 before stand, move and kActAction2 change to jump 3.
    const bool fallen = air && m_moveStateTime > 5.0f;
    bool scan = true;
    switch (m_actKind) {
    case kActStand:
        if (m_pRide != nullptr) {
            return;
        }
        if (m_actNo == 4 && m_hitReactId >= 0 && m_motFrame > 12.0f) {
            ThrowShinobiDama(m_hitReactId);
            break;
        }
        if (fallen) {
            SetNextAction(kActJump, 3);
            return;
        }
        if (IsMoveState(kGroundSecond)) {
            SetAction(kActJump, 5);
            break;
        }
        // Until the motion is within one step of its end, only death and state 5 can end the stand
        // from here. The idle choice below belongs to the end of a pass.
        if (m_motFrame < m_motLoopFrame - m_fFrameTime) {
            if (GetVitality() <= 0.0f && GetDownOnIdle()) {
                SetNextAction(kActDead, HasActionMotion(kActDead, 1) ? 1 : 0);
                return;
            }
            if (IsState(5)) {
                SetNextAction(kActDamage, 60);
                return;
            }
            break;
        }
        if (m_actNo == 1) {
            kind = kActStand;
            number = 0;
            scan = false;
        } else if (m_actNo == 0 && !IsTransform() && !IsNoIdleVariation() && HasActionMotion(kActStand, 1)) {
            ++m_idleLoopCount;
            // The first nine passes give 0, which still lets a roll of 0 through, 1 in 100. Pass
            // 10 gives 10, or 11 in 100, and from pass 19 the variation is certain. EnterAction
            // clears the count.
            const std::int32_t chance = m_idleLoopCount < 10 ? 0 : (m_idleLoopCount - 9) * 10;
            if (static_cast<std::int32_t>(Rand() % 100u) <= chance) {
                SetNextAction(kActStand, 1);
                return;
            }
        }
        break;
    case kActMove:
        if ((m_cmdMask & kCmdMoveStart) == 0) {
            kind = kActStand;
            number = 0;
        }
        if (fallen) {
            SetNextAction(kActJump, 3);
            return;
        }
        if (kind != m_actKind || number != m_actNo) {
            SetNextAction(kind, number);
            return;
        }
        break;
    case kActAction2:
        if (fallen) {
            SetNextAction(kActJump, 3);
            return;
        }
        if (m_actNo == 1 && (m_cmdMask & kCmdAction2) == 0) {
            kind = kActAction2;
            number = 2;
            scan = false;
        }
        break;
    case kActWall:
        if (air) {
            SetAction(kActJump, 8);
            m_groundNormal = {0.0f, 1.0f, 0.0f, 0.0f};
        } else if (m_actKindTime >= 120.0f) {
            SetAction(kActJump, 9);
        }
        if ((m_cmdMask & (kCmdMoveStart | kCmdStep)) == 0) {
            // UpdateTimer has already added this step once. Without a move or step command the
            // time runs twice as fast, so an idle character reaches the limit of 120 after 60.
            m_actKindTime += m_fFrameTime;
        }
        break;
    case kActAttack:
        // Attacks 2 and 3 end early on the ground once the cancel window is open and the combo
        // still has a follow-up, which can then start from the stand.
        if ((m_actNo == 2 || m_actNo == 3) && !air && IsInCancelWindow() && !IsComboFinished()) {
            SetNextAction(kActStand, 0);
            return;
        }
        if (IsTriggerReached(1)) {
            SetNextAction(air ? kActJump : kActStand, air ? 3 : 0);
            return;
        }
        break;
    case kActJump:
        if ((m_cmdMask & kCmdMove) != 0) {
            // Steering in the air adds 0.007 per frame of the command direction. Above a speed of
            // 0.2 the result is scaled back to the old length, so it turns the drift without
            // adding to it: 0.26 after a start of 0.25 becomes 0.25 again.
            Vector4& v = m_vVel[0];
            const float before = std::sqrt(v.x * v.x + v.z * v.z);
            v = Add3(v, Scale3(m_cmdDir, m_fFrameTime * 0.007f));
            const float after = std::sqrt(v.x * v.x + v.z * v.z);
            if (before > 0.2f && after > kTiny) {
                v = Scale3(v, before / after);
            }
        }
        if (IsMoveState(kGroundStand)) {
            // These landings are fixed here and switch the scan off, so a table follow-up that is
            // due at the same time cannot replace them.
            if (m_actNo == 2) {
                kind = kActJump;
                number = 4;
                scan = false;
            } else if (m_actNo == 5 || m_actNo == 8 || m_actNo == 9 || m_actNo == 10) {
                kind = kActJump;
                number = 7;
                scan = false;
            }
        }
        break;
    case kActDamage:
        if (m_actNo == 60 && !IsState(5)) {
            SetNextAction(kActStand, 0);
            return;
        }
        // For these numbers a character without vitality is released once m_vVel[3] has nearly
        // died out. The bound is on the square, so 0.1 means a speed of about 0.32.
        if ((m_actNo == 15 || m_actNo == 19 || m_actNo == 24 || m_actNo == 29 || m_actNo == 33 || m_actNo == 37 ||
             m_actNo == 45 || m_actNo == 50 || m_actNo == 53 || m_actNo == 10) &&
            GetVitality() <= 0.0f && Dot3(m_vVel[3], m_vVel[3]) < 0.1f) {
            Release();
            return;
        }
        if (m_actNo == 42 && GetVitality() <= 0.0f && IsTriggerReached(1)) {
            Release();
            return;
        }
        break;
    case kActDead:
        if (IsTriggerReached(1)) {
            Release();
            return;
        }
        break;
    case kActGuard:
    case kActAirGuard:
        // Guard 0 lasts as long as its command is given, and BeginFrame clears the mask, so it has
        // to be given again. Ended in the air, the stand request turns into jump 3.
        if (m_actNo == 0 && (m_cmdMask & kCmdGuard) == 0) {
            SetNextAction(kActStand, 0);
            return;
        }
        break;
    case kActTaunt:
        if (m_actNo <= 12 && m_actNo % 3 == 0 && IsTriggerReached(1)) {
            for (const bool first : {true, false}) {
                std::int32_t trigger = 0;
                if (GetNextAction(m_actKind, m_actNo, &trigger, &kind, &number, first) &&
                    HasActionMotion(kind, number)) {
                    break;
                }
                // GetNextAction has already overwritten both values with a follow-up that has no
                // motion. They are put back before the second is tried, and if both fail the test
                // below sees the running pair and picks the stand.
                kind = m_actKind;
                number = m_actNo;
            }
            if (kind == m_actKind && number == m_actNo) {
                kind = kActStand;
                number = 0;
            }
            SetNextAction(kind, number);
            return;
        }
        break;
    default:
        break;
    }
    if (scan) {
        FindFollowUp(&kind, &number);
    }
    SetNextAction(kind, number);
}

// Landing does its work only when the state really changes: it starts the action's landing
// follow-up, gives back the air jumps and swaps the flags. The state time restarts on other
// changes too.
void CActCharacter::SetGroundState(std::int32_t state) {
    if (state != m_iGroundState) {
        if (state == kGroundStand) {
            for (const bool first : {true, false}) {
                std::int32_t trigger = 0;
                std::int32_t kind = 0;
                std::int32_t number = 0;
                if (GetNextAction(m_actKind, m_actNo, &trigger, &kind, &number, first) && trigger == 2) {
                    // The state is set before SetAction because LeaveAction asks whether the
                    // character is still in the air, and would otherwise mark the landing as
                    // damage left in the air.
                    CActCast::SetGroundState(state);
                    SetAction(kind, number);
                    break;
                }
            }
            m_airActCount = 0;
            if (!IsSpecialBody(m_charaId)) {
                ClearFlags(16u);
                AddFlags(2u);
            }
            m_bBlown = 0;
        }
        m_moveStateTime = 0.0f;
    }
    CActCast::SetGroundState(state);
}

// Cleans up after the old action. It is called before the new pair is written and before the new
// motion starts, so the effects and sounds it ends are still those of the old motion.
void CActCharacter::LeaveAction(std::int32_t oldKind, std::int32_t oldNumber, std::int32_t newKind,
                                std::int32_t newNumber) {
    if (oldKind == kActDamage) {
        // Damage left while still in the air swaps flag 2 for flag 16. For bodies outside the
        // special ids, landing swaps them back in SetGroundState.
        if (oldNumber >= 8 && oldNumber <= 53 && IsMoveState(kGroundAir)) {
            AddFlags(16u);
            ClearFlags(2u);
        }
        if (newKind != kActDamage) {
            m_vVel[3].y = 0.0f;
        }
    }
    // Changing between the ground and the air guard counts as leaving as well, so it starts the
    // wait too.
    if ((oldKind == kActGuard || oldKind == kActAirGuard) && newKind != oldKind) {
        m_guardWaitTime = 30.0f;
    }
    if (oldKind == kActAttack) {
        // The target is checked when an attack ends. One that is down is replaced by the camera's
        // choice, which may be none.
        if (m_pLockOnTarget != nullptr && IsLockOnTargetDown(m_pLockOnTarget)) {
            m_pLockOnTarget = SearchLockOnTarget(*this);
        }
        if (newKind == kActAttack) {
            // The hit result is passed on to the next attack only. Leaving for another kind drops
            // it, so a later attack does not see an old hit. It has to be copied before it is
            // cleared below.
            m_bHitConfirmPrev = m_bHitConfirm;
            if (oldNumber == 2 && newNumber != 2) {
                m_bSnap = 0;
            }
        } else {
            m_bHitConfirmPrev = 0;
            m_bSnap = 0;
        }
        m_bHitConfirm = 0;
    }
    LeaveMotionEffects();
    // The action's own sounds end with it; its voice may be claimed by the next motion.
    ForgetMotionSounds(true);
    // Voice mode 2 ends with the action. Mode 0 moves on to 1 and keeps its handle, so that voice
    // is not cut off here.
    if (m_voiceHandle >= 0 && m_voiceMode == 2) {
        CDefSound::StopSound(m_voiceHandle);
        m_voiceHandle = -1;
    } else if (m_voiceHandle >= 0 && m_voiceMode == 0) {
        m_voiceMode = 1;
    }
}

// Looks only at whether a follow-up exists for row kinds 0, 1, 6 and 7. Having no attack is
// reported as not finished.
bool CActCharacter::IsComboFinished() const {
    if (m_pAttack == nullptr) {
        return false;
    }
    for (const std::int32_t kind : {0, 1, 6, 7}) {
        if (SearchComboAttack(kind, nullptr)) {
            return false;
        }
    }
    return true;
}

// Motion start.

std::int32_t CActCharacter::GetTransformMotion(std::int32_t motion) const {
    std::int32_t mapped = motion;
    if (motion >= 0 && motion <= 74) {
        mapped = motion + 75;
    } else if (motion >= 150 && motion <= 235) {
        mapped = motion + 86;
    } else if (motion == 391) {
        mapped = 423;
    } else if (motion == 392) {
        mapped = 424;
    } else {
        return motion;
    }
    const bool own = m_pMotionSet != nullptr && HasMotionRecord(*m_pMotionSet, mapped, false);
    const bool common = m_pMotionSetCmn != nullptr && HasMotionRecord(*m_pMotionSetCmn, mapped, false);
    return own || common ? mapped : motion;
}

// Rows 1 and 2 of kActWall supply the blend motions. They come from the same set as the part's
// main motion, and null means that blend has no motion.
const Vyxlib::CRuv* CActCharacter::FindSlopeMotion(std::int32_t i, std::int32_t number, bool common) const {
    const sActionDesc* desc = m_pActionTable != nullptr ? m_pActionTable->Find(kActWall, number) : nullptr;
    const CAnimInfo* set = common ? m_pMotionSetCmn : m_pMotionSet;
    if (desc == nullptr || set == nullptr) {
        return nullptr;
    }
    std::int32_t motion = static_cast<std::int32_t>(desc->motion);
    if (IsTransform()) {
        motion = MapMotionIndex(motion);
    }
    sMotionRecord record;
    if (!ReadMotionRecord(*set, motion, false, &record) || record.part[i].motion[0] == '\0') {
        return nullptr;
    }
    return FindResourceName(record.part[i].motion, common);
}

void CActCharacter::PlayParts(const sMotionRecord* own, const sMotionRecord* common, bool preferCommon,
                              const CastAnimPlay& body, std::int32_t kind) {
    for (std::int32_t i = 0; i < kMotionPartCount; ++i) {
        const std::int32_t part = GetPartIndex(i);
        if (part < 0 || !HasParts() || !IsPartsCreated(part)) {
            continue;
        }
        bool fromCommon = false;
        const Vyxlib::CRuv* motion = PickPartMotion(i, own, common, preferCommon, &fromCommon);
        // A part without a motion in either record is stopped, so it does not go on with the
        // previous one.
        if (motion == nullptr) {
            StopAnim(part);
            continue;
        }
        CastAnimPlay play = body;
        play.pMotion = motion;
        // Only the first part blends in from its old pose. The others switch at once.
        if (i != 0) {
            play.fInterpolate = 0.0f;
        }
        if (kind == kActWall && IsZeroArg(i)) {
            // Weighed in by the slope blend; they start silent.
            play.pBlend1 = FindSlopeMotion(i, 1, fromCommon);
            play.pBlend2 = FindSlopeMotion(i, 2, fromCommon);
            play.bBlend1Loop = play.bBlend2Loop = play.bLoop;
        }
        PlayCharaAnim(part, play, false);
    }
}

// The choice is made for each part separately: a part with an empty name in the preferred record
// takes the other one. fromCommon tells the caller which resource the name was looked up in.
const Vyxlib::CRuv* CActCharacter::PickPartMotion(std::int32_t i, const sMotionRecord* own, const sMotionRecord* common,
                                                  bool preferCommon, bool* fromCommon) const {
    const sMotionRecord* first = preferCommon ? common : own;
    const sMotionRecord* second = preferCommon ? own : common;
    const sMotionRecord* source = first != nullptr && first->part[i].motion[0] != '\0'    ? first
                                  : second != nullptr && second->part[i].motion[0] != '\0' ? second
                                                                                           : nullptr;
    *fromCommon = source != nullptr && source == common;
    return source != nullptr ? FindResourceName(source->part[i].motion, source == common) : nullptr;
}

// Asked before anything is changed, so that a motion missing from the resource leaves the current
// one and its frame counters alone.
bool CActCharacter::BodyMotionResolves(const sMotionRecord* own, const sMotionRecord* common,
                                       bool preferCommon) const {
    const std::int32_t part = GetPartIndex(0);
    if (part < 0 || !HasParts() || !IsPartsCreated(part)) {
        // Without a body part the body's frames run on their own clock.
        return true;
    }
    bool fromCommon = false;
    return PickPartMotion(0, own, common, preferCommon, &fromCommon) != nullptr;
}

void CActCharacter::StartBodyFrames(const CastAnimPlay& play) {
    // The body's frames start with the request also when no part plays it.
    m_motFrame = m_motFramePrev = m_bodyClock = play.fStart;
    m_motStartFrame = play.fStart;
    // A negative end falls back to the start frame, which makes a motion that does not loop count
    // as ended at once.
    m_motLoopFrame = play.fEnd >= 0.0f ? play.fEnd : play.fStart;
    m_motEndFrame = m_motLoopFrame;
    m_motSpeed = play.fSpeed;
    m_bodyLoop = play.bLoop;
}

const sAnimVarRecord* CActCharacter::FindMotionAction(std::int32_t motion) const {
    const sAnimVarRecord* action = m_pMotionSet != nullptr ? ::GetMotionAction(*m_pMotionSet, motion) : nullptr;
    return action == nullptr && m_pMotionSetCmn != nullptr ? ::GetMotionAction(*m_pMotionSetCmn, motion) : action;
}

// Plays the motion of a table entry. Each early return comes before OnMotionChange, so on failure
// the old motion goes on while SetAction still enters the action.
void CActCharacter::PlayActionMotion(std::int32_t kind, std::int32_t number, bool preferCommon) {
    if (number == -1) {
        number = 0;
    }
    const sActionDesc* desc = m_pActionTable != nullptr ? m_pActionTable->Find(kind, number) : nullptr;
    if (desc == nullptr) {
        // A kind without a list is normal and stays silent, while a number beyond an existing list
        // is logged.
        if (m_pActionTable == nullptr || m_pActionTable->list[kind] == nullptr) {
            return;
        }
        DebugPrint("CActCharacter::PlayActionMotion: (%d, %d) is past its category's list\n", kind, number);
        return;
    }
    std::int32_t motion = static_cast<std::int32_t>(desc->motion);
    if (IsTransform()) {
        motion = MapMotionIndex(motion);
    }
    const bool scripted = kind == kActScript;
    sMotionRecord own;
    sMotionRecord common;
    const bool hasOwn = m_pMotionSet != nullptr && ReadMotionRecord(*m_pMotionSet, motion, scripted, &own);
    const bool hasCommon = m_pMotionSetCmn != nullptr && ReadMotionRecord(*m_pMotionSetCmn, motion, scripted, &common);
    const sMotionRecord* body = preferCommon ? (hasCommon ? &common : hasOwn ? &own : nullptr)
                                             : (hasOwn ? &own : hasCommon ? &common : nullptr);
    const bool ownBody = hasOwn && own.part[0].motion[0] != '\0';
    const bool commonBody = hasCommon && common.part[0].motion[0] != '\0';
    if (body == nullptr || (!ownBody && !commonBody)) {
        return;
    }
    const sMotionRecord* ownRecord = hasOwn ? &own : nullptr;
    const sMotionRecord* commonRecord = hasCommon ? &common : nullptr;
    if (!BodyMotionResolves(ownRecord, commonRecord, preferCommon)) {
        DebugPrint("CActCharacter::PlayActionMotion: (%d, %d) has no body motion in the resource\n", kind, number);
        return;
    }
    CastAnimPlay play;
    play.fStart = body->start;
    play.fEnd = body->loopEnd;
    play.fSpeed = body->speed;
    // Script motions blend over 1 instead of the record's value, except for numbers 8 to 10.
    play.fInterpolate = scripted && !(number >= 8 && number <= 10) ? 1.0f : body->blend;
    play.bLoop = desc->loop != 0 ? 1 : 0;
    if (kind == kActDamage && desc->loop == 0) {
        const float end = body->loopEnd >= 0.0f ? body->loopEnd : play.fStart;
        // A damage motion that does not loop starts 0 to 4.99 frames in, so repeated hits do not
        // look the same. It cannot pass the end: start 0, end 3 and a roll of 4.2 give 3.
        play.fStart = std::min(play.fStart + static_cast<float>(Rand() % 500u) * 0.01f, std::max(end, play.fStart));
    }
    // Called while m_motionIndex still holds the old motion, since both indices are passed on.
    OnMotionChange(m_motionIndex, motion);
    StartBodyFrames(play);
    PlayParts(ownRecord, commonRecord, preferCommon, play, kind);
    m_motionIndex = motion;
    m_pMotionAction = FindMotionAction(motion);
}

// Uses the first variant whose condition holds and whose motion has a record in one of the sets. A
// variant without a record is passed over, but one whose body motion cannot be found ends the
// search.
bool CActCharacter::PlayAttackMotion(const sAttackData* attack) {
    if (attack == nullptr) {
        m_pMotionAction = nullptr;
        return false;
    }
    for (std::uint32_t i = 0; i < CountAttackList(*attack, kAtkListMotion); ++i) {
        sAtkMotionVariant variant;
        if (!ReadMotionVariant(*attack, i, &variant) || !IsCondition(variant.cond)) {
            continue;
        }
        std::int32_t motion = variant.motion;
        if (IsTransform()) {
            motion = MapMotionIndex(motion);
        }
        sMotionRecord own;
        sMotionRecord common;
        const bool hasOwn = m_pMotionSet != nullptr && ReadMotionRecord(*m_pMotionSet, motion, false, &own);
        const bool hasCommon = m_pMotionSetCmn != nullptr && ReadMotionRecord(*m_pMotionSetCmn, motion, false, &common);
        if (!hasOwn && !hasCommon) {
            continue;
        }
        const sMotionRecord* ownRecord = hasOwn ? &own : nullptr;
        const sMotionRecord* commonRecord = hasCommon ? &common : nullptr;
        if (!BodyMotionResolves(ownRecord, commonRecord, false)) {
            DebugPrint("CActCharacter::PlayAttackMotion: motion %d has no body motion in the resource\n", motion);
            return false;
        }
        const sMotionRecord& body = hasOwn ? own : common;
        // A value below -1.99 means "use the motion record's". -2 is replaced, while -1 is kept,
        // because a negative end has its own meaning in StartBodyFrames.
        const auto pick = [](float value, float fallback) { return value < -1.99f ? fallback : value; };
        CastAnimPlay play;
        play.fStart = pick(variant.start, body.start);
        play.fEnd = pick(variant.loopEnd, body.loopEnd);
        play.fSpeed = pick(variant.speed, body.speed);
        play.fInterpolate = pick(variant.blend, body.blend);
        play.bLoop = variant.loop != 0 ? 1 : 0;
        m_pMotionAction = FindMotionAction(motion);
        OnMotionChange(m_motionIndex, motion);
        StartBodyFrames(play);
        // Kind -1 matches no action kind, so the wall blend in PlayParts is skipped for attacks.
        PlayParts(ownRecord, commonRecord, false, play, -1);
        m_motionIndex = motion;
        return true;
    }
    // Clearing this stops the velocity and hide windows of the previous motion from acting on the
    // attack.
    m_pMotionAction = nullptr;
    return false;
}

// The pipeline.

bool CActCharacter::UpdateAction() {
    HookActionBegin();
    UpdateTimer();
    UpdateLifeRegen();
    // Read once so that both halves take the same branch. A freeze that begins or ends during the
    // update takes effect in the next one. While frozen, the timers, motion, effects and brain
    // still run.
    const bool frozen = IsState(3);
    if (frozen) {
        UpdateMoveMotion();
        UpdateEffect();
    } else {
        UpdateMoveVelocity();
        UpdateTransform();
        UpdateEffect();
        UpdateMoveMotion();
        UpdateCameraWork();
        UpdateRemoteShake();
        UpdateScreenPulse();
        UpdateTransformEvent();
    }
    UpdateBrain();
    UpdateHitParamEvent();
    UpdateEyeLookAt();
    if (!frozen) {
        UpdateAttrFlags();
        UpdateTurn();
        UpdateLean();
        UpdateAttack();
        UpdateActionState();
        HookActionLate();
    }
    return HookActionResult();
}

void CActCharacter::UpdateBrain() {
    if (!IsBrainActive()) {
        return;
    }
    if (training::IsSwitch(kTrainingEnemyStopped) && !IsPadBrain()) {
        return;
    }
    m_pBrain->Think(*this, m_fFrameTime);
}

// Clears the commands, so they last one frame and have to be given again. The last direction is
// kept, because LaunchVertical uses a tenth of it.
void CActCharacter::BeginFrame() {
    CActCast::ApplyCameraEffect();
    m_cmdDirPrev = m_cmdDir;
    m_cmdDir = {};
    m_cmdMask = 0;
    if (m_pCharaParam != nullptr && m_actKind != kActGuard) {
        const float max = static_cast<float>(m_pCharaParam->Flags());
        // The gauge grows by a 180th of its maximum per call, except during kActGuard: a maximum
        // of 900 gives 5. A value already above the maximum is left alone.
        if (m_stunGauge < max) {
            m_stunGauge = std::min(m_stunGauge + max / 180.0f, max);
        }
    }
    if (IsPadBrain() && (GetVitality() <= 0.0f || m_bLockOnEnable == 0)) {
        m_pLockOnTarget = nullptr;
    }
    m_guardWaitTime -= m_fFrameTime;
}

bool CActCharacter::ReachedFrame(float frame) const {
    return IsInFrameRange(m_motFramePrev, m_motFrame, frame);
}

// Compares with the whole span covered by the last step, so a short window is not jumped over: a
// step from 4 to 8 still meets a window from 5 to 6.
bool CActCharacter::OverlapsFrames(float start, float end) const {
    return start <= m_motFrame && end >= m_motFramePrev;
}

void CActCharacter::UpdateGravity() {
    if (!IsGravity()) {
        return;
    }
    Vector4& fall = m_vVel[1];
    float g = 0.011f;
    // While rising, the pull is the fixed 0.011. The action's own value and the weaker ones for
    // air attacks apply once the upward speed is used up.
    if (fall.y <= 0.0f) {
        if (m_actKind != kActAttack) {
            const sActionParam* param =
                m_pActionEnableTable != nullptr ? m_pActionEnableTable->Find(m_actKind, m_actNo) : nullptr;
            if (param != nullptr) {
                g = param->gravity;
            }
        } else if (m_actNo == 2 || m_actNo == 3) {
            g = 0.00066f;
        } else if (m_actNo == 4 || m_actNo == 5) {
            g = 0.00033f;
        } else if (m_actNo == 10 || m_actNo == 12 || m_actNo == 14 || m_actNo == 15) {
            g = 0.0f;
        }
    }
    if (m_actKind != kActAttack && (IsMoveState(kGroundStand) || m_moveStateTime <= 5.0f)) {
        const bool air = IsMoveState(kGroundAir) && m_moveStateTime > 5.0f;
        if (!air && fall.y <= 0.0f && Dot3(m_newVelocity, m_newVelocity) > kTiny) {
            // Outside attacks, ground movement adds half its speed to the pull, which presses a
            // fast character harder against the floor: a velocity of 0.1 adds 0.05.
            g += Length3(m_newVelocity) * 0.5f;
        }
    }
    float step = g * m_fFrameTime;
    if (m_pCharaParam != nullptr) {
        step *= m_pCharaParam->Float(5);
    }
    if ((m_attrFlags & (1u << 14)) != 0 && m_pAttrParam[14] != nullptr && fall.y + step < 0.0f) {
        step *= m_pAttrParam[14][0];
    }
    if (!IsWallAction()) {
        fall.y -= step;
    } else {
        // On a wall the pull goes against the surface normal, which holds the character to the
        // wall instead of drawing it down.
        fall = Sub3(fall, Scale3(m_groundNormal, g * m_fFrameTime));
    }
    fall.y = std::max(fall.y, -0.275f);
    if (m_guardBreakTime > 0.0f && fall.y + m_vVel[3].y < 0.0f) {
        // The longer the remaining time, the slower the fall: at 60 the speed is halved, at 40 it
        // keeps two thirds.
        fall.y *= 1.0f - m_guardBreakTime / 120.0f;
    }
}

void CActCharacter::UpdateTimer() {
    const float dt = m_fFrameTime;
    m_moveStateTime += dt;
    m_actKindTime += dt;
    m_actTime += dt;
    m_downTime += dt;
    m_noDamageTime += dt;
    m_hishouChargeTime -= dt;
    m_guardBreakTime -= dt;
    m_hitStopTime -= dt;
    m_dodgeWaitTime -= dt;
    if (m_hishouTime > 0.0f) {
        m_hishouTime -= dt;
    }
    if (m_forcedTargetTime > 0.0f) {
        m_forcedTargetTime = std::max(m_forcedTargetTime - dt, 0.0f);
    }
    // While the first wait runs the gauge does not grow, and when it ends the gauge is full at
    // once. Without it, a second wait must run out, and then a thousandth of the maximum returns
    // per unit of time.
    if (m_gaugeWaitTime > 0.0f) {
        m_gaugeWaitTime -= dt;
        if (m_gaugeWaitTime <= 0.0f) {
            m_guardGauge = std::max(m_guardGaugeMax, 0.0f);
        }
    } else {
        m_gaugeWaitTime2 -= dt;
        if (m_gaugeWaitTime2 <= 0.0f) {
            m_guardGauge = std::clamp(m_guardGauge + m_guardGaugeMax / 1000.0f * dt, 0.0f,
                                      std::max(m_guardGaugeMax, 0.0f));
        }
    }
    if (m_noDamageTime >= 60.0f) {
        m_damageCount = 0;
    }
    // With m_bAppearFlag set the time stands still, so the transformation that UpdateTransform
    // starts does not run out.
    if (m_bAppearFlag == 0) {
        m_transformTime -= dt;
    }
    if (IsActive()) {
        m_activeTime = std::min(m_activeTime + dt, 999999.0f);
    }
    // -1 means "not held". UpdateSpecial clears the hold time when it still finds a negative
    // value, so a held button has to be reported again in each update.
    m_holdTime2[0] = m_holdTime2[1] = -1.0f;
    UpdateKachidokiMode(dt);
    UpdateCounterWindow(dt);
    m_guardKeepTime = std::max(m_guardKeepTime - dt, 0.0f);
}

void CActCharacter::UpdateLifeRegen() {
    UpdateBadStatus();
    const float v = GetVitality();
    // Life grows only while there is some left and only up to m_lifeRegenMax. The step may pass
    // that limit, so it is cut back afterwards. Life above the limit is not touched.
    if (v > 0.0f && v < m_lifeRegenMax) {
        AddVitalityHook(m_fFrameTime * 0.075f);
        if (GetVitality() > m_lifeRegenMax) {
            SetVitality(m_lifeRegenMax);
        }
    }
}

// Works out the velocity the action wants and moves the smoothed one toward it, with separate
// rates for speeding up and slowing down.
void CActCharacter::UpdateMoveVelocity() {
    const float dt = m_fFrameTime;
    const sCharaParamSub* p = m_pCharaParam;
    const float walk = p != nullptr ? p->word[3] * m_speedRate * 0.01f : 0.05f;
    const float run = p != nullptr ? p->word[4] * m_speedRate * 0.01f : 0.1f;
    const float third = p != nullptr ? p->word[5] * 0.01f * 0.75f : 0.1f;
    const float fourth = p != nullptr ? p->Float(9) * m_speedRate * 0.01f : 0.025f;
    const bool grounded = IsMoveState(kGroundStand) || IsMoveState(kGroundSecond);
    float up = 0.7f;
    float down = 1.0f;
    if ((m_attrFlags & (1u << 10)) != 0) {
        up = down = 1.0f;
    } else {
        down = IsAction(kActAction2, 2) ? 0.15f : grounded ? 0.3f : 0.02f;
        if (IsAction(kActJump, 0)) {
            down = 0.1f;
        }
        // This is the squared horizontal speed, so 0.09 means 0.3. Above that, slowing down uses
        // 0.5, whatever was chosen before.
        const float s2 = m_smoothVelocity.x * m_smoothVelocity.x + m_smoothVelocity.z * m_smoothVelocity.z;
        if (s2 > 0.09f) {
            up = 0.7f;
            down = 0.5f;
        }
    }
    float factor = GetMoveSpeedRate();
    if (m_actKind == kActAction2 && (m_actNo == 2 || m_actNo == 5)) {
        down /= 1.8f;
    } else if (m_actKind == kActAttack) {
        factor = 1.0f;
    } else if (m_actKind == kActAirStep) {
        up = 1.0f;
        down = 0.5f;
    } else if (m_actKind == kActScript) {
        up = down = factor = 1.0f;
    }
    bool scaled = false;
    Vector4 target = GetActionMoveVector(walk, run, 0.2f, third, fourth, &scaled);
    target = TurnByYaw(target, m_vRot.y);
    // When GetActionMoveVector reports its vector as scaled, the frame time is not applied again,
    // and the height is taken over directly below instead of being blended.
    if (!scaled) {
        target = Scale3(target, dt);
    }
    target = Scale3(target, factor);
    if (IsAction(kActAttack, 10)) {
        // Attack 10 keeps the speed it wanted but takes the direction StartAttack stored.
        target = Scale3(m_storedDir, Length3(target));
    }
    if ((m_attrFlags & (1u << 4)) != 0 && m_pAttrParam[4] != nullptr) {
        target = Scale3(target, m_pAttrParam[4][0]);
    }
    if (IsVelocityStopReached()) {
        ClearVelocityAll();
    }
    float upBlend = 0.0f;
    float downBlend = 0.0f;
    if (dt < 0.9f) {
        // A part frame blends by its share of the rate (a hit stop's small steps keep their sense).
        upBlend = dt * up;
        downBlend = dt * down;
    } else {
        const std::int32_t frames = std::max(1, GetFrameCount());
        float ru = 1.0f - up;
        float rd = 1.0f - down;
        for (std::int32_t n = 1; n < frames; ++n) {
            ru *= ru;
            rd *= rd;
        }
        upBlend = 1.0f - ru;
        downBlend = 1.0f - rd;
    }
    const float targetH = std::sqrt(target.x * target.x + target.z * target.z);
    const float smoothH = std::sqrt(m_smoothVelocity.x * m_smoothVelocity.x + m_smoothVelocity.z * m_smoothVelocity.z);
    // The horizontal speeds decide which rate applies. With up at 0.7 and a step of 0.5 the blend
    // is 0.35, so a speed of 0.1 heading for 0.2 becomes 0.135.
    const float blend = targetH > smoothH ? upBlend : downBlend;
    Vector4 v = Add3(m_smoothVelocity, Scale3(Sub3(target, m_smoothVelocity), blend));
    if (scaled) {
        v.y = target.y;
    }
    m_newVelocity = v;
    m_smoothVelocity = v;
}

bool CActCharacter::IsVelocityStopReached() const {
    // A window stops the velocities where it starts and one frame past its end; a negative frame never.
    const auto reached = [this](float start, float end) {
        const float first = start < 0.0f ? kNever : start;
        const float last = end < 0.0f ? kNever : end + 1.0f;
        // A window from 5 to 9 acts when frame 5 and when frame 10 is passed, and not in between.
        return ReachedFrame(first) || ReachedFrame(last);
    };
    if (m_pMotionAction != nullptr) {
        for (std::uint32_t i = 0; i < CountMotionList(*m_pMotionAction, kMotListVelStop); ++i) {
            sMotionVelStop w;
            if (ReadMotionVelStop(*m_pMotionAction, i, &w) && IsStyleCondition(w.cond) && reached(w.start, w.end)) {
                return true;
            }
        }
    }
    if (m_pAttack != nullptr) {
        for (std::uint32_t i = 0; i < CountAttackList(*m_pAttack, kAtkListVelStop); ++i) {
            sAtkVelStop w;
            if (ReadVelStop(*m_pAttack, i, &w) && IsCondition(w.cond) && reached(w.start, w.end)) {
                return true;
            }
        }
    }
    return false;
}

void CActCharacter::UpdateTransform() {
    if (m_bAppearFlag != 0 && m_transformTime > 0.0f) {
        if (IsTransform() && IsState(5)) {
            SetTransform(false);
        } else if (!IsTransform() && !IsState(5)) {
            // The action starts before the change, so its motion is still chosen with the
            // untransformed index.
            SetAction(kActKind9, 0);
            SetTransform(true);
            m_armorHitCount = 0;
        }
    }
    if (IsTransform() && m_transformTime <= 0.0f) {
        m_transformTime = 0.0f;
        const bool calm = m_actKind == kActStand || m_actKind == kActMove || m_actKind == kActAction2 ||
                          m_actKind == kActWall || m_actKind == kActJump || m_actKind == kActGuard;
        // When the time has run out in another action the change waits: the time stays at 0 and
        // this is tried again until the action is one of these kinds.
        if (m_bTransformReady == 0 && calm) {
            // The index is read before SetTransform, because the question is which motion was
            // running. If it came from the transformed ranges, the action's motion is played again
            // to get the normal version.
            const std::int32_t motion = m_motionIndex;
            SetTransform(false);
            if ((motion >= 75 && motion <= 149) || (motion >= 236 && motion <= 321)) {
                PlayActionMotion(m_actKind, m_actNo, false);
            }
        }
    }
}

// Rebuilds the attribute bits from the windows that overlap the last step, then compares them with
// the old bits so that the one-time effects happen only where a bit appears.
void CActCharacter::UpdateAttrFlags() {
    std::fill(std::begin(m_pAttrParam), std::end(m_pAttrParam), nullptr);
    std::uint32_t bits = 0;
    if (m_pAttack != nullptr) {
        for (std::uint32_t i = 0; i < CountAttackList(*m_pAttack, kAtkListAttr); ++i) {
            sAtkAttrWindow w;
            if (!ReadAttrWindow(*m_pAttack, i, &w) || w.bit < 0 || w.bit > 15 || !IsCondition(w.cond)) {
                continue;
            }
            // A negative start means the motion's end here, while a hide window below begins at 0
            // in that case.
            const float start = w.start < 0.0f ? m_motEndFrame : w.start;
            const float end = w.end < 0.0f ? m_motEndFrame : w.end;
            if (OverlapsFrames(start, end)) {
                bits |= 1u << w.bit;
                // The window is copied into the member first, because m_pAttrParam must not point
                // into the local one. If two windows use the same bit, the later one supplies the
                // parameters.
                m_attrWindow[w.bit] = w;
                m_pAttrParam[w.bit] = m_attrWindow[w.bit].param;
            }
        }
    }
    if (m_pMotionAction != nullptr) {
        for (std::uint32_t i = 0; i < CountMotionList(*m_pMotionAction, kMotListHide); ++i) {
            sMotionHide h;
            if (!ReadMotionHide(*m_pMotionAction, i, &h) || !IsStyleCondition(h.cond)) {
                continue;
            }
            const float start = h.start < 0.0f ? 0.0f : h.start;
            const float end = h.end < 0.0f ? m_motEndFrame : h.end;
            if (OverlapsFrames(start, end)) {
                bits |= h.kind == 0 ? 1u << 16 : 1u << 17;
            }
        }
    }
    // Only bits that were clear in the previous update. Without this, a window lasting several
    // updates would release or transform the character again and again.
    const std::uint32_t rising = bits & ~m_attrFlags;
    if ((rising & 4u) != 0) {
        m_hishouTime = -1.0f;
        m_bSnap = 0;
    }
    if ((rising & 32u) != 0) {
        Release();
    }
    if ((rising & (1u << 9)) != 0 && m_pAttrParam[9] != nullptr) {
        const auto k = static_cast<std::int32_t>(m_pAttrParam[9][0]);
        if (k == 1) {
            m_transformTime = 1200.0f;
            SetTransform(true);
        }
        OnTransformEvent(k);
    }
    m_attrFlags = bits;
}

void CActCharacter::UpdateTurn() {
    if (m_charaId == 95 || m_charaId == 96) {
        return;
    }
    float time = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    float rate = 0.0f;
    const sActionParam* param = nullptr;
    sAtkTiming timing;
    // During an attack its first timing entry gives the window, measured in motion frames.
    // Otherwise the action table does, measured in m_actTime. The time must match its window, so
    // the two are set together.
    if (m_pAttack != nullptr) {
        if (!ReadTiming(*m_pAttack, 0, &timing)) {
            return;
        }
        time = m_motFrame;
        start = timing.turnStart;
        end = timing.turnEnd < 0.0f ? m_motEndFrame : timing.turnEnd;
        rate = timing.turnRate * 12.0f;
    } else {
        param = m_pActionEnableTable != nullptr ? m_pActionEnableTable->Find(m_actKind, m_actNo) : nullptr;
        if (param == nullptr) {
            return;
        }
        time = m_actTime;
        start = param->turnStart;
        end = param->turnEnd;
        rate = param->turnRate;
    }
    if (time < start || time > end) {
        return;
    }
    // The first 10 of a guard or wall action turn at 24 degrees per frame before the turn factor,
    // whatever the data says. A running m_hishouTime gives 12.
    if ((m_actKind == kActGuard || m_actKind == kActWall) && m_actKindTime <= 10.0f) {
        rate = 24.0f;
    } else if (m_hishouTime > 0.0f) {
        rate = 12.0f;
    }
    rate *= GetTurnFactor();
    const float yaw = m_vRot.y;
    const float goal = m_cmdYaw.y;
    if (std::fabs(yaw - goal) >= 0.017453292f) {
        const auto degrees = [](float r) {
            float d = r * 180.0f / kPi;
            return d <= 0.0f ? d + 360.0f : d;
        };
        // Brings the difference into -180 to 180 so the turn takes the short way: from 10 to 350
        // it is 340, then 520, then 160, and finally -20.
        float diff = degrees(goal) - degrees(yaw);
        diff = std::fmod(diff + 180.0f, 360.0f);
        if (diff < 0.0f) {
            diff += 360.0f;
        }
        diff -= 180.0f;
        if (m_pAttack != nullptr && std::fabs(diff) > 90.0f) {
            // Attacks turn faster when the goal is behind: twice the rate at 135 degrees and three
            // times at 180.
            rate *= (std::fabs(diff) - 90.0f) / 180.0f * 4.0f + 1.0f;
        }
        rate *= m_fFrameTime;
        const float step = std::clamp(diff, -rate, rate);
        float next = std::fmod(degrees(yaw) + step, 360.0f);
        if (next < 0.0f) {
            next += 360.0f;
        }
        float radians = next * kPi / 180.0f;
        if (radians > kPi) {
            radians -= 2.0f * kPi;
        }
        m_vRot.y = radians;
    }
    // keepFacing drops what is left of the turn by making the reached angle the wanted one. It
    // applies only without an attack, as param is null otherwise.
    if (param != nullptr && param->keepFacing != 0) {
        m_cmdYaw.y = m_vRot.y;
    }
}

void CActCharacter::UpdateSpecial() {
    CActCast::UpdateSpecial();
    if (IsMoveState(kGroundAir)) {
        // The drag is applied once per frame counted, so a long update slows the drift as much as
        // several short ones: three frames leave about 94 percent.
        for (std::int32_t n = 0; n < GetFrameCount(); ++n) {
            m_vVel[0] = Scale3(m_vVel[0], 0.98f);
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (m_holdTime2[i] < 0.0f) {
            m_holdTime[i] = 0.0f;
            if (m_actKind != kActAttack) {
                m_bHoldCharge[i] = 0;
            }
        } else {
            m_holdTime[i] += m_holdTime2[i];
            // The charge is marked once, when the hold time passes the attack's hold frame. It
            // stays set after the button is let go for as long as the attack lasts.
            if (m_bHoldCharge[i] == 0 && m_holdTime[i] > m_holdFrame) {
                m_bHoldCharge[i] = 1;
            }
        }
        // A charge released inside its attack still gives the charged attack: the motion waits on the
        // hold's end frame until it does.
        if (m_bHoldCharge[i] != 0 && m_actKind == kActAttack) {
            CommandAttack(i == 0 ? 16 : 17);
        }
    }
    // Without a move command the character is turned to its target during attacks, guards and in
    // the air. Only the yaw is set, so a difference in height does not tilt it.
    if ((m_cmdMask & kCmdMove) == 0 && m_pLockOnTarget != nullptr && m_hishouTime <= 0.0f &&
        (m_actKind == kActAttack || m_actKind == kActGuard || IsMoveState(kGroundAir))) {
        // The target's job may be moving it: it is turned to where the hand-over left it.
        CastPlace place;
        if (ReadHandOverPlace(*m_pLockOnTarget, &place)) {
            const Vector4 d = Sub3(place.pos, m_vPos);
            m_cmdYaw = {0.0f, std::atan2(d.x, d.z), 0.0f, 0.0f};
        }
    }
}

void CActCharacter::UpdateCling(std::uint32_t bits, const Vector4& wallNormal) {
    // Only the untransformed player clings, to walls that stand near upright.
    if (m_iObjType != OBJ_TYPE_PLAYER || IsTransform() || std::fabs(wallNormal.y) >= 0.5f) {
        return;
    }
    if (m_actKind == kActWall) {
        // Blended toward the wall; an opposed normal would pass through zero, so the old one stays
        // until the blend has a length.
        const float k = std::min(m_fFrameTime * 0.2f, 1.0f);
        const Vector4 blended = Add3(m_groundNormal, Scale3(Sub3(wallNormal, m_groundNormal), k));
        if (Length3(blended) >= 0.001f) {
            m_groundNormal = Unit3(blended);
        }
    } else {
        m_groundNormal = wallNormal;
    }
    // Starting to cling needs a wall blocking the lower part and the kActAction2 or step command.
    // Otherwise the character just keeps the normal stored above.
    if (!IsMoveState(kGroundSecond) && (bits & kMoveLowBlocked) != 0) {
        if (m_actKind != kActWall && (m_actKind == kActWall || IsEnableAction(kActWall, 0)) &&
            (m_cmdMask & (kCmdAction2 | kCmdStep)) != 0) {
            SetGroundState(kGroundSecond);
            // The character is turned to look along the normal, away from the wall, and the wanted
            // yaw follows so that UpdateTurn does not turn it back.
            m_vRot.y = std::atan2(wallNormal.x, wallNormal.z);
            m_cmdYaw.y = m_vRot.y;
            m_clingPoint = m_vPos;
            SetAction(kActWall, 0);
        }
        return;
    }
    if (m_actKind != kActWall) {
        return;
    }
    // A clinging character that slides further than its reach in one update (the parameter set's
    // word at byte 10) lets go, as it does at a wall's upper edge.
    const float reach = (m_pCharaParam != nullptr ? m_pCharaParam->word[5] : 0) * 0.01f * m_fFrameTime * 0.1f;
    if (((bits & kMoveCeiling) != 0 && (bits & kMoveHighNearer) == 0) || Length3(Sub3(m_vPos, m_vMoveStart)) > reach) {
        SetAction(kActJump, 9);
    }
}

// Moves the character through the collision test and turns the returned bits into its ground
// state: neither floor nor wall means air, a wall alone goes to UpdateCling, and a floor means
// landing, a bounce or leaving the wall.
void CActCharacter::UpdateMove() {
    Vector4 vertical = Scale3(m_vVel[1], m_fFrameTime);
    Vector4 target = m_vNextPos;
    const std::uint32_t mask = m_actKind == kActAttack || m_actKind == kActScript ? 0x7FFFFFFFu : kMoveMask;
    std::int32_t floorAttribute = -1;
    TouchHit contact{};
    const std::uint32_t bits = MoveCollision(target, &vertical, &contact, 0, mask, &floorAttribute);
    m_bWallTouch = (bits & kMoveWall) != 0 ? 1 : 0;
    if ((bits & kMoveNone) != 0) {
        m_bWallTouch = 0;
        return;
    }
    // The floor's attribute counts only while standing, and -1 says there is none.
    m_groundAttr = (bits & kMoveStand) != 0 ? floorAttribute : -1;
    if ((bits & (kMoveStand | kMoveWall)) == 0) {
        SetGroundState(kGroundAir);
        return;
    }
    if ((bits & kMoveStand) == 0) {
        UpdateCling(bits, contact.normal);
        return;
    }
    if ((bits & kMoveStand) != 0) {
        if (m_actKind == kActWall) {
            SetAction(kActJump, 9);
        } else if (IsMoveState(kGroundAir) && m_actKind == kActDamage && (m_actNo < 8 || m_actNo > 11) &&
                   FallVelocityY() < 0.0f && m_bounceCount != 0) {
            // The channels are added up and the fall is turned round at 60 percent: -0.25 becomes
            // 0.15. A positive count is used up and guarantees at least 0.1, while a negative one
            // bounces for as long as the result is above 0.1.
            Vector4 v = Add3(Add3(m_vVel[0], m_vVel[1]), m_vVel[3]);
            v.y = -v.y * 0.6f;
            bool bounce = false;
            if (m_bounceCount > 0) {
                --m_bounceCount;
                v.y = std::max(v.y, 0.1f);
                bounce = true;
            } else {
                bounce = std::fabs(v.y) > 0.1f;
            }
            if (bounce) {
                m_vVel[1] = {0.0f, v.y, 0.0f, 0.0f};
                m_vVel[0] = {v.x, 0.0f, v.z, 0.0f};
                m_vVel[3] = {};
                // A bounce returns without setting the ground state, so the character stays in the
                // air. One of exactly 0.1, the guaranteed minimum, keeps the running damage
                // action.
                if (v.y > 0.1f) {
                    SetAction(m_actKind, 38);
                }
                return;
            }
            SetGroundState(kGroundStand);
        } else {
            SetGroundState(kGroundStand);
        }
        m_groundNormal = {0.0f, 1.0f, 0.0f, 0.0f};
    }
}
