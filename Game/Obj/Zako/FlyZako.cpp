/*
 * Gives an enemy a hovering state, reached by a double jump, in which it floats at a height band
 * above the ground. StartHighJump begins the sequence and UpdateHighJump, run at the start of each
 * Update, carries it through two jumps to the transform that turns hovering on. Touching ground
 * only sets m_hasLanded: gravity returns at once, but an attack in progress may finish before
 * EndHover runs. Both SetAction and Update watch for that end, and damage or death ends hovering
 * immediately.
 */
#include "Game/Obj/Zako/FlyZako.h"

#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/Zako/ZakoPoolKind.h"

#include <cmath>

namespace {

constexpr float kRiseVelocity = 0.03f;
constexpr float kProbeLength = 100.0f;


} // namespace

void RegisterFlyZakoPoolKind() {
    RegisterZakoClassPool<CActFlyZako>(kCastPoolFlyZako);
}

float FlyHoverRise(float height, bool groundFound, float horizontal, float vertical) {
    if (!groundFound) {
        return 0.0f;
    }
    if (height <= 0.0f) {
        return vertical;
    }
    if (height < CActFlyZako::kHoverLow) {
        return horizontal;
    }
    if (height < CActFlyZako::kHoverHigh) {
        return 0.0f;
    }
    return -horizontal;
}

CActFlyZako::CActFlyZako() {
    CActFlyZako::ResetData();
}

std::int32_t CActFlyZako::ResetData() {
    m_jumpStep = 0;
    m_hasLanded = 0;
    return CActZako::ResetData();
}

void CActFlyZako::StartIdleAction(std::int32_t style) {
    // Cleared before any SetAction below, which would take a leftover landing mark as a reason to
    // end hovering.
    m_jumpStep = 0;
    m_hasLanded = 0;
    if (style != 5) {
        SetAction(kActStand, 0);
        return;
    }
    if (HasActionMotion(kActStand, 3)) {
        SetAction(kActStand, 3);
        return;
    }
    // Without its idle it starts in the air.
    Vector4 p = m_vPos;
    p.y += 3.0f;
    SetPos(p);
    SetGroundState(kGroundAir);
}

bool CActFlyZako::StartHighJump() {
    // A running attack is broken off first, so the jump starts from standing.
    if (m_pAttack != nullptr) {
        SetAction(kActStand, 0);
    }
    CommandJump(true);
    // Scales the upward speed by a tenth, so it has to come after the jump command that sets it.
    m_vVel[1].y *= 1.1f;
    m_jumpStep = 1;
    return true;
}

// Steps of m_jumpStep: 1 is the first jump, 2 the second, 3 the switch to hovering, and 4 means
// done. Leaving the jump action drops the sequence, which also brings 4 back to 0 on the next
// call.
void CActFlyZako::UpdateHighJump() {
    if (m_jumpStep < 1) {
        return;
    }
    if (m_actKind != kActJump) {
        m_jumpStep = 0;
        return;
    }
    const float vy = FallVelocityY();
    switch (m_jumpStep) {
    case 1:
        // Waits until the rise has almost stopped, so the second jump adds its height near the top
        // of the first. The action numbers keep the test to the jump's own phases.
        if ((m_actNo == 1 || m_actNo == 2) && vy < kRiseVelocity) {
            CommandJump(false);
            m_vVel[1].y *= 1.1f;
            m_jumpStep = 2;
        }
        break;
    case 2:
        if ((m_actNo == 5 || m_actNo == 6) && vy < kRiseVelocity) {
            m_jumpStep = 3;
        }
        break;
    case 3:
        SetTransformReady(true);
        SetTransform(true);
        SetAction(kActStand, 0);
        // Drops what is left of the jump's speed, so it does not carry into the hover.
        ClearVelocityAll();
        m_jumpStep = 4;
        break;
    default:
        break;
    }
}

void CActFlyZako::EndHover() {
    SetTransformReady(false);
    SetTransform(false);
    m_hasLanded = 0;
}

void CActFlyZako::Update(std::uint32_t flags, float dt, const Vyxlib::CCamera* camera) {
    UpdateHighJump();
    // Catches a landing during an attack once another action has taken over; while the attack
    // lasts, the landed hover is kept.
    if (m_hasLanded != 0 && m_actKind != kActAttack) {
        EndHover();
    }
    CActZako::Update(flags, dt, camera);
}

void CActFlyZako::SetAction(std::int32_t kind, std::int32_t number) {
    // Hovering ends before the base call, so the new action starts in the ordinary state. A landed
    // enemy may still go from one attack to another.
    if ((IsHovering() && (kind == kActDamage || kind == kActDead)) || (m_hasLanded != 0 && kind != kActAttack)) {
        EndHover();
    }
    CActZako::SetAction(kind, number);
}

bool CActFlyZako::IsEnableAction(std::int32_t kind, std::int32_t number) const {
    if (IsHovering()) {
        // The range test takes in every kind from kActKind5 to kActRecover, so it depends on the
        // order of the action constants.
        const bool refused = kind == kActAction2 || kind == kActWall || (kind >= kActKind5 && kind <= kActRecover) ||
                             kind == kActScript || kind == kActGuard || kind == kActKind17 || kind == kActAirGuard;
        if (refused) {
            return false;
        }
    }
    return CActZako::IsEnableAction(kind, number);
}

bool CActFlyZako::CommandAction2() {
    // Hovering, a run is a walk forward.
    return IsHovering() ? CActZako::CommandMoveStart(0) : CActZako::CommandAction2();
}

void CActFlyZako::SetGroundState(std::int32_t state) {
    // Only notes the landing. Ending the hover here would cut off an attack that reaches the
    // ground.
    if (IsHovering() && state == kGroundStand) {
        m_hasLanded = 1;
    }
    CActZako::SetGroundState(state);
}

void CActFlyZako::UpdateGravity() {
    if (IsHovering() && m_hasLanded == 0) {
        return;
    }
    CActZako::UpdateGravity();
}

bool CActFlyZako::GroundHeight(float* height) {
    // Starts the probe above the position, at three quarters of the height value: 1.5 units up for
    // a value of 2. Ground slightly above the position is then still found and gives a negative
    // height, which FlyHoverRise answers with the fast climb. On failure the output is left
    // untouched.
    const float lift = 1.5f * GetHeightValue() * 0.5f;
    const Vector4 start{m_vPos.x, m_vPos.y + lift, m_vPos.z, 1.0f};
    const Vector4 end{start.x, start.y - kProbeLength, start.z, 1.0f};
    TouchHit hit;
    if (!ProbeLine(m_TouchChk, start, end, &hit)) {
        return false;
    }
    *height = m_vPos.y - hit.point.y;
    return true;
}

void CActFlyZako::UpdateMoveVelocity() {
    if (!IsHovering() || !IsAction(kActStand, 0)) {
        CActZako::UpdateMoveVelocity();
        return;
    }
    float horizontal = 0.05f;
    float vertical = 0.1f;
    if (m_pCharaParam != nullptr) {
        // With parameter words of 20 and a speed rate of 1, the horizontal speed is 0.1 and the
        // vertical 0.2. The constants above serve when there are no parameters.
        horizontal = static_cast<float>(m_pCharaParam->word[3]) * m_speedRate * 0.01f * 0.5f;
        vertical = static_cast<float>(m_pCharaParam->word[4]) * m_speedRate * 0.01f;
    }
    Vector4 local{};
    if ((m_cmdMask & kCmdMoveStart) != 0) {
        // Level 0 goes forward along local z, 1 and 3 go sideways, and 2 backs off at a third of
        // the speed. The yaw turn below makes this a world direction.
        switch (m_pendingWalkLevel) {
        case 0:
            local.z = horizontal;
            break;
        case 1:
            local.x = -horizontal;
            break;
        case 2:
            local.z = -horizontal / 3.0f;
            break;
        default:
            local.x = horizontal;
            break;
        }
    } else if ((m_cmdMask & kCmdAction2) != 0) {
        local.z = horizontal;
    }
    float height = 0.0f;
    const bool found = GroundHeight(&height);
    local.y = FlyHoverRise(height, found, horizontal, vertical);
    const Vector4 v = actvec::TurnByYaw(local, m_vRot.y);
    m_newVelocity = v;
    m_smoothVelocity = v;
}

void CActFlyZako::UpdateActionState() {
    if (!IsHovering() || (m_actKind != kActStand && m_actKind != kActMove && m_actKind != kActAttack)) {
        CActZako::UpdateActionState();
        return;
    }
    if (m_actKind == kActStand || (m_actKind == kActMove && (m_cmdMask & kCmdMoveStart) == 0)) {
        // Hovering, standing stays standing: the common step would fall to (6, 3) in the air.
        if (m_actKind == kActMove) {
            SetAction(kActStand, 0);
        }
        return;
    }
    if (IsMotionEnded()) {
        std::int32_t kind = 0;
        std::int32_t number = 0;
        if (!FindFollowUp(&kind, &number)) {
            kind = kActStand;
            number = 0;
        }
        // A follow-up into a jump is replaced by standing while still in the air, since it would
        // leave the hover's own actions; after landing it is let through.
        if (kind == kActJump && m_hasLanded == 0) {
            kind = kActStand;
            number = 0;
        }
        if (kind != m_actKind || number != m_actNo) {
            SetAction(kind, number);
        }
    }
}

void CActFlyZako::UpdateAttrFlags() {
    const bool before = IsTransform();
    CActZako::UpdateAttrFlags();
    // Reacts only when the base call has just turned the transform on, so a hover begun that way
    // gets the same ready mark as one begun by the high jump.
    if (!before && IsTransform()) {
        SetTransformReady(true);
    }
}
