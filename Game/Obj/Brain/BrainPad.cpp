/*
 * Turns one pad snapshot per think into commands on a linked character. Think checks the link and
 * the time step, picks who is commanded (the bound character or the ride that carries it) and
 * calls Step, which refreshes the button words and runs the handler of the current state. In full
 * control UpdatePad brings the press counters and hold flags up to date first, because
 * UpdateAttacks and the hold commands read them, and sends movement last. A commanded body in
 * state 5 switches the brain to the struggle state, and the earlier state returns when the body
 * leaves it. The Attach calls set the links the handlers command through; a null link gets no
 * commands.
 */
#include "Game/Obj/Brain/BrainPad.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Placement/Path.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Io/Pad.h"

#include <algorithm>
#include <cmath>
#include <bit>

namespace {

using namespace Vyxlib;

constexpr std::uint32_t kX = kPadButtonX;
constexpr std::uint32_t kY = kPadButtonY;
constexpr std::uint32_t kA = kPadButtonA;
constexpr std::uint32_t kB = kPadButtonB;
constexpr std::uint32_t kLB = kPadButtonLB;
constexpr std::uint32_t kRB = kPadButtonRB;
constexpr std::uint32_t kLT = kPadButtonLT;
constexpr std::uint32_t kRT = kPadButtonRT;

constexpr float kStickDeadZone = 0.3f;
// Counted in thinks, not in frame time: the counters it is compared with grow by 1 per UpdatePad.
// A press 24 thinks after the last one continues the run, one after 25 starts again at 1.
constexpr float kComboGap = 24.0f;
// Compared with the summed frame step, so unlike the combo gap it follows the length of a frame.
constexpr float kJumpHoldLimit = 8.0f;
// Each press or release of these during a struggle counts.
constexpr std::uint32_t kStruggleButtons =
    kB | kX | kA | kY | kPadUp | kPadRight | kPadLeft | kPadDown | kLB | kLT | kRB | kRT;
constexpr float kStrugglePerEdge = 0.25f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float Distance(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

std::int32_t CharaRankOfScore(std::int32_t score) {
    constexpr std::int32_t kThresholds[] = {1000, 5000, 10000, 20000, 40000};
    std::int32_t rank = 0;
    for (const std::int32_t threshold : kThresholds) {
        if (score >= threshold) {
            ++rank;
        }
    }
    // Five thresholds can count up to 5, so the cap makes 20000 and 40000 give the same rank. A
    // score of 12000 passes 1000, 5000 and 10000 and gives 3.
    return std::min(rank, 4);
}

void CBrainPad::ClearPad() {
    m_pressed = m_held = m_released = 0;
    m_cameraYaw = 0.0f;
    m_state = m_previousState = kPadStateFull;
    m_jumpHoldTime = 0.0f;
    m_jumpPending = 0;
    m_frameTime = 0.0f;
    m_lastActionCount = 0;
    m_sinceX = m_sinceY = 0.0f;
    m_countX = m_countY = 0;
    m_holdX = m_holdY = 0;
    m_lastRightStick = {};
    m_lastLeftStick = {};
    m_pathFollow = {};
}

void CBrainPad::Init() {
    ClearPad();
    m_kind = kBrainKindPad;
    m_pChara = nullptr;
    m_pCommanded = nullptr;
    m_pPlayable = nullptr;
    m_pZako = m_pZakoPassive = nullptr;
}

// Writes m_state directly and leaves m_previousState, the press counters and the button words
// alone; a full reset goes through Init.
void CBrainPad::Link(CActCharacter* chara, CActPlayable* player, CActCharacter* zako, CActCharacter* passive,
                     std::int32_t state) {
    m_pChara = m_pCommanded = chara;
    m_pPlayable = player;
    m_pZako = zako;
    m_pZakoPassive = passive;
    m_state = state;
}

void CBrainPad::AttachZakoPassive(CActCharacter* zako) { Link(zako, nullptr, zako, zako, kPadStatePassive); }

void CBrainPad::AttachZako(CActCharacter* zako) { Link(zako, nullptr, zako, nullptr, kPadStateZako); }

void CBrainPad::AttachPlayable(CActPlayable* player) { Link(player, player, nullptr, nullptr, kPadStateFull); }

void CBrainPad::AttachCharacter(CActCharacter* chara) { Link(chara, nullptr, nullptr, nullptr, kPadStateFull); }

void CBrainPad::SetCharacter(CActCharacter* chara) {
    // Link clears m_pCommanded along with the rest, so m_pChara has to be set after it. UpdatePad
    // then returns early when Think runs for this character.
    Link(nullptr, nullptr, nullptr, nullptr, kPadStateFull);
    m_pChara = chara;
}

void CBrainPad::SetState(std::int32_t state) {
    m_previousState = m_state;
    m_state = state;
}

void CBrainPad::StartPath(const PathFollowState& path) {
    m_pathFollow = path;
    SetState(kPadStateAutoMove);
}

bool CBrainPad::IsLockOnTargetType(std::int32_t objType) {
    return (objType >= OBJ_TYPE_PLAYER && objType <= OBJ_TYPE_CHARA4) || objType == OBJ_TYPE_COUNTED;
}

void CBrainPad::ReadSticks(Vector4* right, Vector4* left) const {
    const CAnalogPad sticks(0);
    *right = Vector4{sticks.GetRightX(), sticks.GetRightY(), 0.0f, 0.0f};
    *left = Vector4{sticks.GetLeftX(), sticks.GetLeftY(), 0.0f, 0.0f};
}

void CBrainPad::Think(CActCharacter& chara, float frameStep) {
    // A step of nearly zero length is dropped before the pad is read, so m_held keeps its old
    // value and a release in between still shows up at the next full step.
    if (m_pChara == nullptr || frameStep <= 0.000001f || !IsEnable()) {
        return;
    }
    if (&chara == m_pChara) {
        Step(frameStep);
        return;
    }
    // A ride that carries the bound character thinks with its brain: the commands go to the ride, and
    // the player body's own moves wait until the rider has its brain back.
    CActCharacter* const commanded = m_pCommanded;
    CActPlayable* const playable = m_pPlayable;
    m_pCommanded = &chara;
    m_pPlayable = nullptr;
    Step(frameStep);
    m_pCommanded = commanded;
    m_pPlayable = playable;
}

void CBrainPad::Step(float frameStep) {
    m_frameTime = frameStep;
    const CPad pad(0);
    // Must run before m_held is overwritten, because a release is a bit that was down last step
    // and is up now. With 0b11 held before and 0b01 now, the result is 0b10.
    m_released = m_held & ~pad.m_held;
    m_pressed = pad.m_pressed;
    m_held = pad.m_held;
    switch (m_state) {
    case kPadStateFull:
    case kPadStateZako:
        if (m_pCommanded != nullptr && m_pCommanded->IsState(5)) {
            // Takes the current stick positions as the baseline, so the first struggle step
            // measures movement from here and not from an old reading. No command goes out in this
            // step.
            ReadSticks(&m_lastRightStick, &m_lastLeftStick);
            SetState(kPadStateStruggle);
            return;
        }
        UpdatePad();
        break;
    case kPadStatePassive:
        UpdatePassive();
        break;
    case kPadStateStruggle:
        if (m_pCommanded != nullptr && m_pCommanded->IsState(5)) {
            UpdateStruggle();
        } else {
            // Puts back the state the struggle interrupted, full or zako. Its handler runs from
            // the next think on.
            std::swap(m_state, m_previousState);
        }
        break;
    case kPadStateAutoMove:
        UpdateAutoMove();
        break;
    case kPadStateSkip:
        UpdateSkipInput();
        break;
    case kPadStateScapegoat:
        UpdateScapegoatWait();
        break;
    default:
        break;
    }
}

void CBrainPad::UpdatePad() {
    CActCharacter* c = m_pCommanded;
    if (c == nullptr) {
        return;
    }
    // 1: the dead zone.
    const CAnalogPad sticks(0);
    float x = sticks.GetLeftX();
    float y = sticks.GetLeftY();
    // Each axis is cut on its own and is not rescaled: x 0.2 with y 0.9 becomes 0 and 0.9, while
    // 0.3 exactly passes unchanged.
    x = std::fabs(x) < kStickDeadZone ? 0.0f : x;
    y = std::fabs(y) < kStickDeadZone ? 0.0f : y;
    const bool pushed = x != 0.0f || y != 0.0f;
    // 2: an action change ends the press runs and asks for a fresh release before a hold counts.
    const std::int32_t actions = c->GetActCount();
    if (actions != m_lastActionCount) {
        m_lastActionCount = actions;
        // A run of two or more shrinks to 1 instead of 0, so a quick next press counts as the
        // second of a run. A single press is forgotten.
        m_countX = m_countX >= 2 ? 1 : 0;
        m_countY = m_countY >= 2 ? 1 : 0;
        // Set here and cleared by the button's release, these flags let a held button feed
        // CommandHold and attacks 14 and 15. A button kept down across an action change therefore
        // counts as a hold; after it is let go, a new hold waits for the next action change.
        m_holdX = m_holdY = 1;
    }
    // 3.
    if ((m_pressed & kX) != 0) {
        m_countX = m_sinceX > kComboGap ? 1 : m_countX + 1;
        m_sinceX = 0.0f;
    } else if ((m_released & kX) != 0) {
        m_holdX = 0;
    }
    if ((m_pressed & kY) != 0) {
        m_countY = m_sinceY > kComboGap ? 1 : m_countY + 1;
        m_sinceY = 0.0f;
    } else if ((m_released & kY) != 0) {
        m_holdY = 0;
    }
    // 4, 5.
    const float window = c->GetCancelWindowSpan();
    // The number of presses that asks for attack 12 or 13. A window of 35 gives 3 after truncation
    // and one below 10 gives 0, which the first press already meets; no window falls back to 3.
    const std::int32_t threshold = window > 0.0f ? static_cast<std::int32_t>(window / 10.0f) : 3;
    // Advanced after the presses are handled, so a press on the very next think reads 1.
    m_sinceX += 1.0f;
    m_sinceY += 1.0f;
    // 6.
    if ((m_released & kRT) != 0 && c->m_bLockOnEnable != 0) {
        UpdateLockOn();
    }
    // 7.
    if ((m_pressed & kPadUp) != 0 && !c->IsAction(kActStand, 3)) {
        c->CommandAppeal();
    }
    // 8: right wins.
    CActCharacter* target = c->GetLockOnTarget();
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    if (target != nullptr && cameras != nullptr && (m_pressed & (kPadRight | kPadLeft)) != 0 &&
        IsLockOnTargetType(target->GetObjType())) {
        std::int32_t part = -1;
        const bool right = (m_pressed & kPadRight) != 0;
        // A search that finds nothing, or something that is no character, keeps the present
        // target.
        if (auto* next = dynamic_cast<CActCharacter*>(cameras->SelectTarget(right, target, false, &part))) {
            c->SetLockOnTarget(next);
        }
    }
    // 9.
    if ((m_pressed & kA) != 0) {
        c->CommandStep();
    }
    // 10.
    bool artUsed = false;
    if (m_pPlayable != nullptr) {
        const std::int32_t rank = CharaRankOfScore(c->GetScore());
        if (rank != 0 && (m_held & kLB) != 0) {
            // One art per think, with X before Y before B when several go down together. Holding
            // LB is enough, but the second button has to be a new press.
            const std::int32_t art = (m_pressed & kX) != 0 ? 0 : (m_pressed & kY) != 0 ? 1 : (m_pressed & kB) != 0 ? 2 : -1;
            if (art >= 0) {
                m_pPlayable->StartHisyo(art);
                artUsed = true;
            }
        }
        if (rank == 0 && (m_pressed & kLB) != 0) {
            m_pPlayable->RequestTenshin();
        }
    }
    // 11, 12.
    UpdateAttacks(threshold, artUsed);
    if ((m_held & kX) != 0 && m_holdX != 0) {
        c->CommandHold(0);
    }
    if ((m_held & kY) != 0 && m_holdY != 0) {
        c->CommandHold(1);
    }
    if (m_pPlayable != nullptr) {
        // 13.
        if ((m_pressed & kLT) != 0 && !c->CommandKachidoki()) {
            m_pPlayable->StartRankAttack();
        }
        // 14.
        if ((m_pressed & kPadDown) != 0 && !m_pPlayable->TryRideOn()) {
            m_pPlayable->StartSelectedAttack(true);
        }
    }
    // 15.
    if ((m_held & kRB) != 0) {
        c->CommandGuard();
    }
    // 16.
    if (pushed) {
        UpdateMovement(x, y);
    }
}

void CBrainPad::UpdateLockOn() {
    CActCharacter* c = m_pCommanded;
    CCameraCtrl* cameras = CCameraCtrl::GetActive();
    // With a target already set the search is skipped and the lock is released, so the same button
    // toggles it. A search without a result also ends with no target.
    if (c->GetLockOnTarget() == nullptr && cameras != nullptr && cameras->m_pTarget != nullptr) {
        std::int32_t part = -1;
        if (auto* found = dynamic_cast<CActCharacter*>(cameras->SearchTarget(false, &part))) {
            c->SetLockOnTarget(found);
            c->CommandFlag8();
            return;
        }
    }
    c->SetLockOnTarget(nullptr);
}

// Sends at most one accepted attack, in the order X press, Y press, holds and charge releases,
// then B. An early return also skips the B handling for that think. artUsed holds back the
// interaction and the arming of a jump.
void CBrainPad::UpdateAttacks(std::int32_t threshold, bool artUsed) {
    CActCharacter* c = m_pCommanded;
    if ((m_pressed & kX) != 0) {
        if (m_countX >= threshold && c->SearchComboAttack(12, nullptr)) {
            c->CommandAttack(12);
        } else {
            c->CommandAttack(0);
        }
        return;
    }
    if ((m_pressed & kY) != 0) {
        if (!artUsed) {
            const std::int32_t item = c->GetHitReactId();
            // An accepted interaction uses up the Y press; a refused one falls through to the
            // normal attack.
            if (item >= 9 && item <= 18 && c->CommandInteract()) {
                return;
            }
        }
        if (m_countY >= threshold && c->SearchComboAttack(13, nullptr)) {
            c->CommandAttack(13);
        } else {
            c->CommandAttack(1);
        }
        return;
    }
    // Short-circuit order matters: the first command the character accepts stops the later ones
    // from being sent, and a refusal lets the next be tried.
    if (((m_held & kX) != 0 && m_holdX != 0 && c->CommandAttack(14)) ||
        ((m_held & kY) != 0 && m_holdY != 0 && c->CommandAttack(15)) ||
        ((m_released & kX) != 0 && c->m_bHoldCharge[0] != 0 && c->CommandAttack(16)) ||
        ((m_released & kY) != 0 && c->m_bHoldCharge[1] != 0 && c->CommandAttack(17))) {
        return;
    }
    const bool ground = c->IsMoveState(0);
    if ((m_pressed & kB) != 0) {
        if (c->CommandHishou()) {
            return;
        }
        if (ground) {
            if (!artUsed) {
                // On the ground a press just arms the jump, since tap and hold cannot be told
                // apart yet. With a frame step of 1.0, a release after seven further held thinks
                // jumps, while the ninth held think sends CommandAction2.
                m_jumpPending = 1;
            }
        } else {
            c->CommandJump(false);
        }
    } else if ((m_held & kB) != 0) {
        if (ground) {
            m_jumpHoldTime += m_frameTime;
            if (m_jumpHoldTime > kJumpHoldLimit) {
                c->CommandAction2();
            }
        } else {
            c->CommandAction2();
        }
    } else if ((m_released & kB) != 0) {
        if (m_jumpPending != 0 && m_jumpHoldTime < kJumpHoldLimit) {
            c->CommandJump(false);
        }
        m_jumpHoldTime = 0.0f;
        m_jumpPending = 0;
    }
}

void CBrainPad::UpdateMovement(float x, float y) {
    CActCharacter* c = m_pCommanded;
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    const Vyxlib::CCamera* camera = cameras != nullptr ? cameras->GetCamera() : nullptr;
    if (camera != nullptr) {
        Vector4 eye;
        Vector4 target;
        camera->GetEye(&eye, false);
        camera->GetTarget(&target, false);
        // Without a camera the last yaw stays in use, so the stick keeps its meaning through a
        // gap.
        m_cameraYaw = std::atan2(target.x - eye.x, target.z - eye.z);
    }
    // Angle 0 is straight away from the eye: stick (0, -1) gives 0 and (1, 0) gives minus a
    // quarter turn. The direction built from it has length 1, so how far the stick is pushed is
    // not passed on.
    const float stickAngle = std::atan2(-x, -y);
    const float heading = m_cameraYaw + stickAngle;
    const Vector4 direction{std::sin(heading), 0.0f, std::cos(heading), 0.0f};
    if (m_state == kPadStateZako) {
        c->CommandAction2();
    } else {
        c->CommandMoveStart();
    }
    c->CommandMove(direction);
    if (c->IsAction(kActAction2, 1)) {
        float turn = c->m_vRot.y - std::atan2(direction.x, direction.z);
        // Wraps the difference into -pi..pi so the lean takes the short way round. A turn of 4.0
        // becomes 4.0 - 6.283, about -2.283.
        turn -= kTwoPi * std::trunc((turn + (turn < 0.0f ? -kPi : kPi)) / kTwoPi);
        c->SetLean(turn, stickAngle);
    }
}

void CBrainPad::UpdateStruggle() {
    Vector4 right;
    Vector4 left;
    ReadSticks(&right, &left);
    // Capped at 1 per stick: a swing from full left to full right measures 2 and counts 1.
    // Together with one press and one release in the same think the amount is 1.5.
    const float d1 = Clamp01(Distance(m_lastRightStick, right));
    const float d2 = Clamp01(Distance(m_lastLeftStick, left));
    m_lastRightStick = right;
    m_lastLeftStick = left;
    const std::uint32_t edges = (m_pressed | m_released) & kStruggleButtons;
    const float amount = d1 + d2 + kStrugglePerEdge * static_cast<float>(std::popcount(edges));
    m_pCommanded->CommandStruggle(amount);
}

void CBrainPad::UpdateAutoMove() {
    const CPath* paths = CPath::GetCurrent();
    if (paths == nullptr || m_pPlayable == nullptr) {
        SetState(kPadStateFull);
        return;
    }
    Vector4 here;
    m_pPlayable->GetPos(&here);
    Vector4 point;
    Vector4 d;
    // Skips points closer than 0.5 on the ground plane, height ignored, and hands back full
    // control when the path has no further point. The same test keeps length at 0.5 or more, so
    // the division below cannot meet zero.
    while (true) {
        if (!paths->GetPointPos(m_pathFollow.path, m_pathFollow.point, &point)) {
            SetState(kPadStateFull);
            return;
        }
        d = Vector4{point.x - here.x, 0.0f, point.z - here.z, 0.0f};
        if (d.x * d.x + d.z * d.z >= 0.25f) {
            break;
        }
        ++m_pathFollow.point;
    }
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    m_pPlayable->CommandMove(Vector4{d.x / length, 0.0f, d.z / length, 0.0f});
    m_pPlayable->CommandMoveStart();
}

void CBrainPad::UpdateSkipInput() {
    CActCharacter* c = m_pCommanded;
    if (c == nullptr) {
        return;
    }
    if ((m_held & kPadStart) != 0) {
        c->CommandFlag20000();
        return;
    }
    bool right = false;
    bool left = false;
    for (int point = 0; point < 2; ++point) {
        const CTouchPad touch(point);
        if (touch.IsTouched(point)) {
            float tx = 0.0f;
            float ty = 0.0f;
            touch.GetPosition(tx, ty);
            // Touches from 480 to 1440 count for neither side, so the middle of the pad does not
            // skip.
            left = left || tx < 480.0f;
            right = right || tx > 1440.0f;
        }
    }
    if (right || left) {
        c->CommandFlag20000();
        return;
    }
    if ((m_pressed & kB) != 0) {
        c->CommandFlag100000();
    }
}

void CBrainPad::UpdateScapegoatWait() {
    if ((m_pressed & kY) != 0 && m_pCommanded != nullptr) {
        // m_state stays as it is, so a further Y press sets the wait again.
        m_pCommanded->SetScapegoatWait(0.001f);
    }
}
