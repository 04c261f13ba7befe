// The player's action rules: where its enabling rules, action setters, special-attack starters,
// commands and action conditions differ from the character's. All run on the character's update job.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayerCutinField.h"

#include <atomic>

namespace {

// The table event actions (15, 106..160) hold the character: no action, attack or head act changes.
bool IsHeldEvent(std::int32_t kind, std::int32_t number) {
    return kind == kActScript && number >= 106 && number <= 160;
}

// Damage actions whose fall into water (ground attribute 5) wets the costume.
bool IsSplashAction(std::int32_t number) {
    switch (number) {
    case 10:
    case 15:
    case 24:
    case 33:
    case 42:
    case 45:
    case 55:
        return true;
    default:
        return false;
    }
}

constexpr std::int32_t kGroundWater = 5;
// The mission flags' bit of a run without damage to the player.
constexpr std::uint32_t kMissionFlagUnhurt = 1u << 24;
// StartSelectedAttack raises this bit in m_cmdMask even when the attack itself can't start yet, so
// the bit alone is no proof that the attack is running.
constexpr std::uint32_t kCmdSelectedAttack = 0x800;

} // namespace

// Only script action 26 is decided here; each other request goes to the base rules. Action 26
// needs a guarding player with vitality above zero, a battle style other than 3 or 4, and an idle
// cut-in field.
bool CActPlayable::IsEnableAction(std::int32_t kind, std::int32_t number) const {
    if (kind != kActScript || number != 26) {
        return CActCharacter::IsEnableAction(kind, number);
    }
    if (m_actKind != kActGuard || GetVitality() <= 0.0f || m_battleStyle == 3 || m_battleStyle == 4) {
        return false;
    }
    // Which of the game data's unlocks enable it is not settled yet; the reduced-enemy play does.
    if (GetPlayWork().reducedEnemy == 0) {
        return false;
    }
    const IPlayerCutinField* field = GetPlayerCutinField();
    // No cut-in field at all counts the same as a busy one: the action stays disabled.
    return field != nullptr && field->IsIdle();
}

void CActPlayable::SetAction(std::int32_t kind, std::int32_t number) {
    // This test comes before any side effect, so a refused request leaves the wet rate, the down
    // timer and the camera as they were. Damage and death requests are refused here too.
    if (IsHeldEvent(m_actKind, m_actNo)) {
        return;
    }
    std::int32_t n = number;
    // kind belongs to the requested action, while m_actNo is still that of the running one. The
    // test must therefore stay ahead of the base call, which is handed the new action.
    if (kind == kActDamage && IsSplashAction(m_actNo) && m_groundAttr == kGroundWater) {
        m_Role.SetWetRate(1.0f);
    }
    if (kind == kActDead) {
        // In the final battle a character without the pad brain keeps death numbers 1 and 2, and
        // any other becomes 1: 0 turns into 1, while 2 passes through and starts the down timer
        // below.
        if (GetPlayWork().finalBattle != 0 && !IsPadBrain() && n != 1 && n != 2) {
            n = 1;
        }
        // Number 2 is the down that UpdateSmokeEscape times. Without this reset a second down
        // would begin with the time already summed, and the player's down voice would stay marked
        // as played.
        if (n == 2) {
            m_DoronTime = 0.0f;
            m_DownVoiceDone = 0;
        }
    }
    if (kind == kActDamage && IsPadBrain()) {
        StepCameraOutOfTheField();
    }
    CActCharacter::SetAction(kind, n);
    SetHeadAct(-1);
}

// Only reads the camera and posts a request; FlushCameraStepOut makes the change later. Cameras
// other than the back and lock-on ones, or one not near its target, post nothing.
void CActPlayable::StepCameraOutOfTheField() {
    CCameraCtrl* control = CCameraCtrl::GetActive();
    if (control == nullptr || control->m_pCamera == nullptr) {
        return;
    }
    const std::uint32_t kind = control->m_eKind;
    const CActCamera* camera = kind == CAMERA_KIND_BACK     ? static_cast<const CActCamera*>(&control->m_BackCamera)
                               : kind == CAMERA_KIND_LOCKON ? &control->m_LockOnCamera
                                                            : nullptr;
    if (camera == nullptr || !camera->IsNearTarget()) {
        return;
    }
    // The camera is the stage's: it steps out after the round.
    CharaOutboxEntry step;
    step.kind = CharaOutboxEntry::kCameraStepOut;
    // The value carries the camera kind to the flush, where 1 also asks for the default camera.
    // The lock-on target is dropped here at once, without waiting for the flush.
    step.value = kind == CAMERA_KIND_LOCKON ? 1 : 0;
    if (kind == CAMERA_KIND_LOCKON) {
        SetLockOnTarget(nullptr);
    }
    PostRequest(step);
}

void CActPlayable::FlushCameraStepOut(const CharaOutboxEntry& entry) {
    // The controller is fetched again because the request is carried out later than it was posted,
    // and there may be none by then.
    CCameraCtrl* control = CCameraCtrl::GetActive();
    if (control == nullptr) {
        return;
    }
    if (entry.value == 1) {
        control->RequestDefaultCamera(false);
    }
    // A clear line from the character gives the back camera its new yaw at once.
    constexpr float kNone = 1e9f;
    // The huge number marks an angle as not given. If y comes back unchanged, the back camera
    // keeps its rotation. The exact comparison works because the same constant is stored and
    // compared, with no arithmetic between.
    Vector4 angles{kNone, kNone, kNone, 0.0f};
    control->m_BackCamera.AvoidField(&angles);
    if (angles.y != kNone) {
        control->m_BackCamera.SetRotation(angles);
    }
}

void CActPlayable::SetAttackData(std::int32_t index, std::int32_t number) {
    if (IsHeldEvent(m_actKind, m_actNo)) {
        return;
    }
    CActCharacter::SetAttackData(index, number);
    SetHeadAct(-1);
}

void CActPlayable::StartAttack(std::int32_t kind, std::int32_t row, std::int32_t column) {
    if (IsHeldEvent(m_actKind, m_actNo)) {
        return;
    }
    CActCharacter::StartAttack(kind, row, column);
    SetHeadAct(-1);
}

// Picks the table value for the current form. The starters below take a result of -1 as having no
// such attack.
std::int32_t CActPlayable::GetDefaultAttack(std::int32_t normalValue, std::int32_t transformedValue) const {
    return GetActValue(m_pActData, IsTransform() ? transformedValue : normalValue);
}

// There are three outcomes: enabled with an attack starts it and raises the command bit; no attack
// in the table raises nothing; an attack that isn't enabled now raises only the bit.
void CActPlayable::StartSelectedAttack(bool pay) {
    if (IsEnableAction(kActAttack, 12)) {
        m_atkPhase = m_atkPhase2 = -1;
        const std::int32_t index = GetDefaultAttack(kActValueSelected, kActValueSelectedTransformed);
        if (index == -1) {
            return;
        }
        SetAttackData(index, 12);
        if (pay) {
            // The cost is a tenth of the maximum scaled by the life limit factor: with a maximum
            // of 1000 and a factor of 1, vitality changes by -100. It passes through AddVitality
            // below, so paying also clears the unhurt mission bit for the pad player.
            AddVitalityChecked(-(GetLifeLimitFactor() * GetMaxVitality() * 0.1f));
        }
        PlayVoice(27);
        ResetVelocity();
        m_smoothVelocity = {};
        for (std::int32_t status = 0; status <= 3; ++status) {
            ClearBadStatus(status);
        }
    } else if (GetDefaultAttack(kActValueSelected, kActValueSelectedTransformed) == -1) {
        return;
    }
    m_cmdMask |= kCmdSelectedAttack;
}

bool CActPlayable::StartRankAttack() {
    const std::int32_t index = GetDefaultAttack(kActValueRank, kActValueRankTransformed);
    // Both conditions are checked before anything is changed, so a false result leaves velocity,
    // attack phases and attack data untouched. StartKachidokiAttack keeps the same rule with
    // number 15.
    if (!IsEnableAction(kActAttack, 14) || index == -1) {
        return false;
    }
    SetAttackData(index, 14);
    ResetVelocity();
    m_smoothVelocity = {};
    m_atkPhase = m_atkPhase2 = -1;
    return true;
}

bool CActPlayable::StartKachidokiAttack() {
    const std::int32_t index = GetDefaultAttack(kActValueKachidoki, kActValueKachidokiTransformed);
    if (!IsEnableAction(kActAttack, 15) || index == -1) {
        return false;
    }
    SetAttackData(index, 15);
    ResetVelocity();
    m_smoothVelocity = {};
    m_atkPhase = m_atkPhase2 = -1;
    return true;
}

void CActPlayable::AddVitality(float value) {
    // While time runs slow the player's own character heals nothing.
    if (GetPlayWork().timeSlow != 0 && value > 0.0f && IsPadBrain()) {
        return;
    }
    // The mission's no-damage record is lost with the player's first hurt (the word is the stage's;
    // the player's job clears its bit atomically).
    if (value < 0.0f && IsPadBrain()) {
        // The atomic AND clears one bit and keeps the others, even if another thread changes them
        // atomically at the same moment. A plain read and write could lose such a change.
        std::atomic_ref<std::uint32_t>(GetPlayWork().flagBits).fetch_and(~kMissionFlagUnhurt);
    }
    CActCharacter::AddVitality(value);
}

void CActPlayable::AddVitalityChecked(float value) {
    // The qualified name bypasses virtual dispatch, so this exact version with its slow-time and
    // mission rules runs.
    CActPlayable::AddVitality(value);
}

void CActPlayable::CommandMove(const Vector4& direction) {
    // Under an event camera the direction is dropped and only the move bit is raised; the base
    // movement doesn't run.
    if (IsEventCamera()) {
        m_cmdMask |= kCmdMove;
        return;
    }
    CActCharacter::CommandMove(direction);
}

bool CActPlayable::CommandAttack(std::int32_t kind) {
    // A transformed player is refused only when the transform is not ready and no transform time
    // is left; either one is enough to let the attack through.
    if (IsTransform() && !IsTransformReady() && !(m_transformTime > 0.0f)) {
        return false;
    }
    return CActCharacter::CommandAttack(kind);
}

void CActPlayable::CommandFlag20000() {
    m_cmdMask |= kCmdFlag20000;
    m_Role.SetMode2(true);
    m_Role.SetupCostumeParts(true);
}

// Only stores the move. PreUpdateAction carries it out, and a second call before then replaces the
// first direction.
void CActPlayable::QueueMove(const Vector4& direction) {
    m_QueuedMove = direction;
    m_QueuedMoveOn = 1;
}

void CActPlayable::PreUpdateAction() {
    if (m_QueuedMoveOn != 0) {
        CommandMoveStart();
        CommandMove(m_QueuedMove);
    }
    // Cleared on each pass, queued or not, so one QueueMove gives one move command and not a
    // repeated one.
    m_QueuedMove = {};
    m_QueuedMoveOn = 0;
    m_QueuedMoveWords[0] = m_QueuedMoveWords[1] = 0;
}

// Codes 5 to 9 need a running charge. A gauge of 1.5 meets 6, 8 and 9. The bounds of 5 to 7 are
// strict at whole steps, so exactly 1.0 meets only 8 and 9.
bool CActPlayable::IsFlagCondition(std::uint32_t code) const {
    const bool charging = m_GaugeOn != 0;
    switch (code) {
    case 0:
        return true;
    case 5:
        return charging && m_Gauge < 1.0f;
    case 6:
        return charging && m_Gauge > 1.0f && m_Gauge < 2.0f;
    case 7:
        return charging && m_Gauge > 2.0f && m_Gauge <= 99999.0f;
    case 8:
        return charging;
    case 9:
        return charging && m_Gauge >= 1.0f;
    default:
        return CActCharacter::IsFlagCondition(code);
    }
}

bool CActPlayable::IsReactCondition(std::uint32_t code, bool damaged, bool air) const {
    if (!damaged && !air) {
        if (code == 0) {
            return true;
        }
        // Codes 8..12 are the charge conditions 5..9.
        if (code >= 8 && code <= 12) {
            // Shifting by 3 maps 8 to 5 and 12 to 9, so the gauge limits are kept in one place.
            // While damaged or in the air these codes go to the base rules instead.
            return IsFlagCondition(code - 3);
        }
    }
    return CActCharacter::IsReactCondition(code, damaged, air);
}
