/*
 * Steers the view behind a followed cast: each update turns the rotation by input or by a timed
 * turn, steps the two scripted moves, and then runs the base camera update, whose hooks are
 * overridden here for distance, follow rates, yaw follow, up vector and field test. The turn and
 * the moves write the current rotation, m_vTargetShift and m_vEyeOffset, so they must come before
 * the base update. Three countdown timers link the parts: while they run, input is ignored, yaw
 * follow is held back or the up vector is eased. Requests from other threads share m_RequestLock
 * with the stepping.
 */
#include "Game/Camera/BackCamera.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Camera/CameraMath.h"
#include "Game/Global/GameCom.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/Io/Pad.h"

#include <algorithm>
#include <cmath>

using namespace cameramath;

namespace {

constexpr float kLightBase[12] = {0.0f, 1.5f, 0.0f, 0.0f, 7.0f, 0.6606071f,
                                  1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f};
// Update takes half the frame step off this timer, so at a frame step of 1 it lasts 140 updates.
// CalcAngles gives no yaw follow above the half value and fades it in below.
constexpr float kPadTimer = 70.0f;
constexpr float kPadTimerHalf = 35.0f;
constexpr float kAutoTurnTime = 10.0f;
constexpr float kActionTurnTime = 20.0f;

Vector4 PosOf(const CCast& cast) {
    return CameraCastPos(cast);
}

Vector4 PrevPosOf(const CCast& cast) {
    return CameraCastPrevPos(cast);
}

float YawOf(const CCast& cast) {
    Vector4 r;
    cast.GetRot(&r);
    return r.y;
}

bool IsActionTurn(const CameraActionState& a) {
    return a.category == 10 || (a.category == 4 && (a.number == 4 || a.number == 5));
}

// Moves `current` (radians) towards `target` by at most `limit` degrees; radians -pi..pi.
float StepTowards(float current, float target, float limit) {
    // The clamp stops the turn on the target instead of past it: with 3 degrees left and a limit
    // of 5, it turns 3. The limit must not be negative, as std::clamp needs ordered bounds.
    const float diff = std::clamp(TurnDegrees(current, target), -limit, limit);
    return TurnBy(current, diff);
}

} // namespace

CBackCamera::CBackCamera() {
    ClearBackFields();
}

CBackCamera::~CBackCamera() {
    ClearBackFields();
}

// Also run by Init, so a camera can be started again. Both state fields go to -1, which means
// idle; 0 would start a move of no size.
void CBackCamera::ClearBackFields() {
    m_bPadMoved = 0;
    m_fPadTimer = m_fAutoTurnTime = m_fActionTurnTime = 0.0f;
    m_vAutoTurnTarget = {};
    m_bAutoTurn[0] = m_bAutoTurn[1] = 0;
    m_fAutoTurnSpeed[0] = m_fAutoTurnSpeed[1] = 0.0f;
    m_bMirror = 0;
    m_fLightValue = 0.0f;
    std::fill(std::begin(m_LightBase), std::end(m_LightBase), 0.0f);
    m_LightSet = {};
    m_iLookState = -1;
    m_vLookShift = {};
    m_fLookPitch = m_fLookYaw = m_fLookDist = m_fLookInStep = m_fLookOutStep = 0.0f;
    m_fLookT = m_fLookHold = m_fLookHoldTime = 0.0f;
    m_bPointActive = 0;
    m_iPointState = -1;
    m_vPointShift = {};
    m_fPointDist = m_fPointStep = m_fPointT = m_fPointHold = m_fPointTime = 0.0f;
}

void CBackCamera::Init() {
    CActCamera::Init();
    ClearBackFields();
    // Must follow ClearBackFields, which zeroes m_LightBase.
    std::copy(std::begin(kLightBase), std::end(kLightBase), std::begin(m_LightBase));
    m_vLookAtOffset = {0.0f, 1.0f, 0.0f, 0.0f};
    m_vEyeOffset[0] = 0.0f;
    m_vEyeOffset[1] = 1.2f;
    // Negative z puts the eye behind the character. SetLookAt takes the absolute value of this
    // offset as the current distance.
    m_vEyeOffset[2] = -3.0f;
    m_vTargetOffset[0] = 0.0f;
    m_vTargetOffset[1] = 0.0f;
    m_vTargetOffset[2] = 0.5f;
}

// Limits pitch to 45 degrees up and 30 degrees down; a negative pitch looks up, as in SetLookAt.
float CBackCamera::ClampPitch(float pitch) {
    return std::clamp(pitch, -kPi / 4.0f, kPi / 6.0f);
}

float CBackCamera::WrapYaw(float yaw) {
    // fmod keeps the sign of its input, so negative results get a full turn added: -90 degrees
    // becomes 270.
    float y = std::fmod(yaw, kTwoPi);
    return y < 0.0f ? y + kTwoPi : y;
}

void CBackCamera::Update(float dt) {
    {
        // Held for the turns and the moves, and released before the base update. PadControl may
        // call StartAutoTurn from here, so that method must not take this lock: std::mutex is not
        // recursive.
        const std::lock_guard<std::mutex> lock(m_RequestLock);
        if (m_fAutoTurnTime > 0.0f) {
            AutoTurn(dt);
        } else {
            PadControl(dt);
        }
        StepLookAt(dt);
        StepPointMove(dt);
    }
    CActCamera::Update(dt);
    const float ff = FrameStep();
    // Cleared after the base update because CalcFollowRate and CalcAngles read it. The timers
    // below run on past zero, so they are tested with a comparison to zero and not for equality.
    m_bPadMoved = 0;
    m_fPadTimer -= ff * 0.5f;
    m_fAutoTurnTime -= ff * 0.5f;
    m_fActionTurnTime -= ff * 0.5f;
}

void CBackCamera::PadControl(float) {
    if (m_pTarget == nullptr || m_iLookState >= 0 || m_bPointActive != 0) {
        return;
    }
    const Vyxlib::CPad pad(0);
    const Vyxlib::CAnalogPad stick(0);
    // The button lock masks the d-pad here; the stick is still read.
    const std::uint32_t held = m_bButtonLock != 0 ? 0u : pad.m_held;
    float x = stick.GetRightX();
    float y = stick.GetRightY();
    const bool stickMoved = std::fabs(x) > 0.2f || std::fabs(y) > 0.2f;
    const bool right = (held & Vyxlib::kPadRight) != 0;
    const bool left = (held & Vyxlib::kPadLeft) != 0;
    const float ff = FrameStep();
    Vector4 angles = Current().m_Rotation;
    // The d-pad stands in for a full stick push and wins over the stick's x; right wins if both
    // are held. A push between 0.2 and the dead zone turns nothing but still restarts the pad
    // timer, which holds back the yaw follow.
    if (right || left || stickMoved) {
        if (right) {
            x = 1.0f;
        } else if (left) {
            x = -1.0f;
        }
        // Subtracts the zone so that turning starts from zero at its edge. A full x of 1 leaves
        // 0.6, about 4.7 degrees of yaw per frame step; a full y leaves 0.2, or 1.8 degrees of
        // pitch.
        const auto deadZone = [](float v, float zone) {
            return std::fabs(v) > zone ? v - std::copysign(zone, v) : 0.0f;
        };
        x = deadZone(x, 0.4f);
        y = deadZone(y, 0.8f);
        const std::uint32_t options = GetGameWork().optionFlags;
        if ((options & kOptionCameraInvertY) != 0) {
            y = -y;
        }
        if ((options & kOptionCameraInvertX) != 0) {
            x = -x;
        }
        if (m_bFollowYaw != 0) {
            x = 0.0f;
        }
        if (m_bFollowPitch != 0) {
            y = 0.0f;
        }
        angles.x += ff * kPi / 20.0f * y;
        angles.y -= ff * kPi / 23.0f * x;
        m_bNoRoll = 1;
        m_bPadMoved = 1;
        m_fPadTimer = kPadTimer;
    } else if ((pad.m_pressed & Vyxlib::kPadR3) != 0 &&
               (GetGameWork().optionFlags & kOptionCameraStickReset) != 0 &&
               m_pTarget->GetObjType() != OBJ_TYPE_COUNTED) {
        // Returns without writing the rotation; AutoTurn takes over from the next update.
        StartAutoTurn(true, true, nullptr);
        return;
    }
    // Reached without input too, so a pitch that AutoTurn left outside the range is brought back
    // here.
    angles.y = WrapYaw(angles.y);
    angles.x = ClampPitch(angles.x);
    SetRotation(angles);
}

// Degrees per time unit plus a tenth, so the turn arrives before its timer ends: 90 degrees over
// 10 gives 9.9 per unit and takes about 9.1 units. The time must be above zero, which both callers
// ensure.
float CBackCamera::TurnSpeed(float from, float to, float time) {
    const float speed = std::fabs(TurnDegrees(from, to)) / time;
    return speed + speed / 10.0f;
}

void CBackCamera::StartAutoTurn(bool yaw, bool pitch, const Vector4* angles) {
    // Asking for neither axis leaves a running turn as it is.
    if (!yaw && !pitch) {
        return;
    }
    m_bAutoTurn[0] = pitch ? 1 : 0;
    m_bAutoTurn[1] = yaw ? 1 : 0;
    m_vAutoTurnTarget = {};
    if (yaw) {
        m_vAutoTurnTarget.y =
            angles != nullptr ? angles->y : (m_pTarget != nullptr ? YawOf(*m_pTarget) : 0.0f);
    }
    m_fAutoTurnTime = kAutoTurnTime;
    const Vector4 current = Current().m_Rotation;
    m_fAutoTurnSpeed[0] = pitch ? TurnSpeed(current.x, m_vAutoTurnTarget.x, kAutoTurnTime) : 0.0f;
    m_fAutoTurnSpeed[1] = yaw ? TurnSpeed(current.y, m_vAutoTurnTarget.y, kAutoTurnTime) : 0.0f;
}

void CBackCamera::StartAutoTurnTo(bool yaw, bool pitch, const Vector4& point, float time) {
    m_bAutoTurn[0] = pitch ? 1 : 0;
    m_bAutoTurn[1] = yaw ? 1 : 0;
    m_vAutoTurnTarget = {};
    Vector4 centre{};
    if (m_pTarget != nullptr) {
        m_pTarget->GetCenterPos(&centre);
    }
    const Vector4 dir = Normalize3(Sub(point, centre));
    if (pitch) {
        // Turns the angle from straight up into a pitch: a level direction gives pi/2 + 3pi/2, a
        // full turn, which equals 0; straight up gives 3pi/2, the same as -90 degrees.
        m_vAutoTurnTarget.x = std::acos(std::clamp(dir.y, -1.0f, 1.0f)) + 3.0f * kPi / 2.0f;
    }
    if (yaw) {
        m_vAutoTurnTarget.y = std::atan2(dir.x, dir.z);
    }
    m_fAutoTurnTime = time > 0.0f ? time : kAutoTurnTime;
    const Vector4 current = Current().m_Rotation;
    m_fAutoTurnSpeed[0] = pitch ? TurnSpeed(current.x, m_vAutoTurnTarget.x, m_fAutoTurnTime) : 0.0f;
    m_fAutoTurnSpeed[1] = yaw ? TurnSpeed(current.y, m_vAutoTurnTarget.y, m_fAutoTurnTime) : 0.0f;
}

// Uses the same half frame step as the countdown in Update, so speed and remaining time stay in
// one unit. An axis that was not asked for keeps its angle.
void CBackCamera::AutoTurn(float) {
    const float ff = FrameStep();
    Vector4 angles = Current().m_Rotation;
    if (m_bAutoTurn[0] != 0) {
        angles.x = StepTowards(angles.x, m_vAutoTurnTarget.x, ff * 0.5f * m_fAutoTurnSpeed[0]);
    }
    if (m_bAutoTurn[1] != 0) {
        angles.y = StepTowards(angles.y, m_vAutoTurnTarget.y, ff * 0.5f * m_fAutoTurnSpeed[1]);
    }
    SetRotation(angles);
}

// Adds up separate terms: crowd a, view angle and action b, movement c, character size e and a
// minimum f. Without a control, a character of scale 1 standing still and seen from behind gives
// 1.0 outside the special categories.
float CBackCamera::GetDistance() {
    const CActCast* own = CameraActCast(m_pTarget);
    if (m_pTarget == nullptr) {
        return 1.0f;
    }
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    const CActCast* chara =
        control != nullptr && control->m_pTargetAct != nullptr ? control->m_pTargetAct : own;
    const float a = control != nullptr ? control->CrowdFactor(*m_pTarget) : 1.0f;

    const CameraActionState ownAction = CameraAction(own);
    const CameraActionState action = CameraAction(chara);
    const float yaw = Current().m_Rotation.y;
    // Is 0 when the camera looks the way the character faces and rises to 0.2 when it looks the
    // opposite way.
    float b = (1.0f - std::cos(yaw - (chara != nullptr ? YawOf(*chara) : YawOf(*m_pTarget)))) * 0.1f;
    if (ownAction.category == 13 || ownAction.category == 12) {
        b += 0.5f;
    }

    float c = 0.0f;
    const float ff = FrameStep();
    if (IsActionTurn(action)) {
        // An action turn pulls the camera in a little. Otherwise movement per frame step, capped
        // at 1, adds up to 0.5; a move of 0.4 adds 0.2. A frame step near zero counts as full
        // movement, which avoids the division.
        c = -0.1f;
    } else if (ff <= 1e-6f) {
        c = 0.5f;
    } else {
        c = 0.5f * std::min(CCameraCtrl::FrameMove(chara != nullptr ? *chara : *m_pTarget) / ff, 1.0f);
    }
    Vector4 scale;
    m_pTarget->GetScale(&scale);
    const float e = (scale.y - 1.0f) * 0.5f;
    // In category 3 this lifts c + a + e to at least 1.8: a sum of 1.0 gets 0.8 and a sum of 2.0
    // gets nothing. The view term b comes on top.
    const float f = action.category == 3 ? std::max(1.8f - (c + a + e), 0.0f) : 0.0f;
    return c + a + b + e + f;
}

// Adjusts the horizontal rates from the base and leaves the vertical ones as they are. Without a
// target the base rates stand.
void CBackCamera::CalcFollowRate(float* eyeH, float* eyeV, float* targetH, float* targetV,
                                 const Vector4& eyeState, const Vector4& targetState) {
    CActCamera::CalcFollowRate(eyeH, eyeV, targetH, targetV, eyeState, targetState);
    if (m_pTarget == nullptr) {
        return;
    }
    const CActCast* chara = CameraActCast(m_pTarget);
    const CameraTargetServices& services = GetCameraTargetServices();
    if (chara != nullptr && services.isTransformed != nullptr && services.isTransformed(*chara) &&
        CameraAction(chara).category == 4) {
        *eyeH *= 0.6f;
        *targetH *= 0.6f;
    }
    // A field hit overrides the scaling above and below with the full rate, hence the early
    // return.
    if (m_bFieldHit != 0) {
        *eyeH = *targetH = 1.0f;
        return;
    }
    // The first matching case wins, so the factors do not multiply each other. The caps after it
    // matter: a rate of 0.25 times 5 would be 1.25 and overshoot.
    if (m_fAutoTurnTime > 0.0f) {
        *eyeH *= 5.0f;
        *targetH *= 5.0f;
    } else if (m_bPadMoved != 0 || m_fPadTimer > kPadTimerHalf) {
        *eyeH *= 3.0f;
        *targetH *= 3.0f;
    } else if (m_pTarget->GetObjType() == OBJ_TYPE_COUNTED) {
        *eyeH *= 3.0f;
    }
    *eyeH = std::min(*eyeH, 1.0f);
    *targetH = std::min(*targetH, 1.0f);
}

void CBackCamera::CalcAngles(Vector4* anglesOut, float* yawDelta, const Vector4& angles, const Vector4& eye,
                             const Vector4& target) {
    *anglesOut = angles;
    *yawDelta = 0.0f;
    // During a view blend the yaw is read straight from the blended eye and target, with no yaw
    // change reported for the bank.
    if ((m_uBlendFlags & kCameraViewBlend) != 0) {
        anglesOut->y = YawTowards(eye, target);
        return;
    }
    if (m_pTarget == nullptr || m_fAutoTurnTime > 0.0f || m_pTarget->GetObjType() == OBJ_TYPE_COUNTED ||
        m_iLookState >= 0) {
        return;
    }
    const Vector4 pos = PosOf(*m_pTarget);
    const Vector4 step = Sub(pos, PrevPosOf(*m_pTarget));
    // Too little movement gives no usable direction, so the yaw stays and a near-zero step is not
    // normalized.
    if (Length3(step) < 0.1f) {
        return;
    }
    const Vector4 m = Normalize3(step);
    const float heading = YawOf(*m_pTarget);
    // Cosine between movement and facing: 1 is forwards, -1 backwards. Down to -0.3, about 107
    // degrees off, the camera follows; beyond that, without pad input, the wanted yaw stays at the
    // present one and the camera does not swing round.
    const float facing = m.x * std::sin(heading) + m.z * std::cos(heading);
    float rate = 0.7f;
    float wanted = angles.y;
    if (facing >= -0.3f) {
        const CameraActionState action = CameraAction(CameraActCast(m_pTarget));
        const float length = std::min(action.motionLength, 40.0f);
        // A motion of no length gives no action turn (its rate would divide by zero).
        if (m_bPadMoved == 0 && action.time < 40.0f && action.category == 4 && length > 0.0f) {
            // During the action the camera turns slowly to the character's heading, by a share
            // that shrinks as the motion runs: at time 10 of length 40 it is 0.75 * 0.035, about
            // 0.026 of the remaining angle.
            wanted = heading;
            rate = (1.0f - action.time / length) * 0.035f;
            m_fActionTurnTime = kActionTurnTime;
        } else {
            wanted = YawTowards(eye, pos);
        }
    } else if (m_bPadMoved != 0) {
        wanted = YawTowards(eye, pos);
    }
    float change = TurnDegrees(angles.y, wanted) * rate;
    // Gives the player's own turn priority and then fades the follow back in: nothing above 35,
    // half at 17.5, all of it from 0 down.
    if (m_fPadTimer > kPadTimerHalf) {
        change = 0.0f;
    } else if (m_fPadTimer > 0.0f) {
        change *= (kPadTimerHalf - m_fPadTimer) / kPadTimerHalf;
    }
    anglesOut->y = TurnBy(angles.y, change);
    *yawDelta = change * kDegToRad;
}

void CBackCamera::CalcUp(Vector4* upOut, const Vector4& baseUp, const Vector4& upState, float yaw,
                         float yawDelta) {
    // The base up vector, with its bank, is used when neither timer runs. During a timed or action
    // turn the up vector closes a tenth of its gap to baseUp per call and ignores the yaw change.
    if (m_fAutoTurnTime <= 0.0f && m_fActionTurnTime <= 0.0f) {
        CActCamera::CalcUp(upOut, baseUp, upState, yaw, yawDelta);
        return;
    }
    *upOut = Add(upState, Scale(Sub(baseUp, upState), 0.1f));
}

// Tests from a start point at three quarters of the character's height instead of from the look-at
// height. The outputs are written on a hit alone, and either may be null.
bool CBackCamera::CheckFieldHit(const Vector4& eye, const Vector4& target, Vector4* eyeOut,
                                Vector4* targetOut, std::uint32_t mask) {
    if (m_bNoFieldTest != 0) {
        return false;
    }
    Vector4 start = target;
    if (const CActCast* chara = CameraActCast(m_pTarget)) {
        start.y = PosOf(*chara).y + 0.75f * chara->GetHeightValue();
    } else if (m_pTarget != nullptr) {
        start.y = PosOf(*m_pTarget).y;
    }
    Vector4 movedEye, movedTarget;
    if (!CActCamera::CheckFieldHit(eye, start, &movedEye, &movedTarget, mask)) {
        return false;
    }
    const float before = Distance3(eye, start);
    // r is the share of the eye distance left after the hit; a zero distance counts as 1 to avoid
    // the division. The target height is blended by it: with start 1.2, target 1.0 and r 0.5 it
    // becomes 1.1.
    const float r = before > 0.0f ? Distance3(movedEye, movedTarget) / before : 1.0f;
    movedTarget.y = start.y * (1.0f - r) + target.y * r;
    if (eyeOut != nullptr) {
        *eyeOut = movedEye;
    }
    if (targetOut != nullptr) {
        *targetOut = movedTarget;
    }
    return true;
}

void CBackCamera::SetLookAt(const Vector4& eyeIn, const Vector4& targetIn, float inFrames, float outFrames,
                            float hold, bool noFieldTest) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_iLookState >= 0 || m_pTarget == nullptr) {
        return;
    }
    m_iLookState = 0;
    m_bNoFieldTest = noFieldTest ? 1 : 0;
    Vector4 eye = eyeIn, target = targetIn;
    // The height offsets are taken off both points, so the shift below is measured from the
    // character's bare position.
    eye.y -= m_vEyeOffset[1] + m_vLookAtOffset.y;
    target.y -= m_vTargetOffset[1] + m_vLookAtOffset.y;
    m_vLookShift = Sub(target, PosOf(*m_pTarget));
    m_vLookShift.w = 0.0f;
    const Vector4 dir = Normalize3(Sub(target, eye));
    const Vector4 angles = Current().m_Rotation;
    // The angles are stored as differences from the current ones, so that StepLookAt can add them
    // in fractions and later take them off again. The yaw takes the signed turn, converted to
    // radians.
    m_fLookPitch = -std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z)) - angles.x;
    m_fLookYaw = TurnDegrees(angles.y, std::atan2(dir.x, dir.z)) * kDegToRad;
    // Change for the negative eye offset: from -3 to a look distance of 5 it is 3 - 5 = -2, which
    // ends at -5.
    m_fLookDist = std::fabs(m_vEyeOffset[2]) - Distance3(target, eye);
    m_fLookT = m_fLookHoldTime = 0.0f;
    // The share of the move made per update; zero or fewer frames complete it in one step. The
    // hold is counted in dt instead.
    m_fLookInStep = inFrames > 0.0f ? 1.0f / inFrames : 1.0f;
    m_fLookOutStep = outFrames > 0.0f ? 1.0f / outFrames : 1.0f;
    m_fLookHold = hold;
}

void CBackCamera::StepLookAt(float dt) {
    // A point move pauses the look-at where it stands, since both write m_vTargetShift and
    // m_vEyeOffset[2].
    if (m_iLookState < 0 || m_bPointActive != 0) {
        return;
    }
    // Applies the fraction k of the stored differences. The fractions add up to 1 on the way in
    // and to -1 on the way out, which brings the shift and the eye offset back.
    const auto move = [this](float k) {
        m_vTargetShift = Add(m_vTargetShift, Scale(m_vLookShift, k));
        m_vTargetShift.w = 0.0f;
        Vector4 angles = Current().m_Rotation;
        angles.x = ClampPitch(angles.x + m_fLookPitch * k);
        angles.y = WrapYaw(angles.y + m_fLookYaw * k);
        SetRotation(angles);
        m_vEyeOffset[2] += m_fLookDist * k;
    };
    switch (m_iLookState) {
    case 0: {
        // The last step is cut to what is left, so the sum is 1: a step of 0.3 runs 0.3, 0.3, 0.3,
        // 0.1.
        const float step = std::min(m_fLookInStep, 1.0f - m_fLookT);
        m_fLookT += step;
        move(step);
        if (m_fLookT >= 1.0f) {
            // The way out counts from zero again. A hold of zero or less skips state 1.
            m_fLookT = 0.0f;
            m_iLookState = m_fLookHold > 0.0f ? 1 : 2;
        }
        break;
    }
    case 1:
        m_fLookHoldTime += dt;
        if (m_fLookHoldTime >= m_fLookHold) {
            m_fLookHoldTime = 0.0f;
            m_iLookState = 2;
        }
        break;
    default: {
        const float step = std::min(m_fLookOutStep, 1.0f - m_fLookT);
        m_fLookT += step;
        move(-step);
        if (m_fLookT >= 1.0f) {
            m_iLookState = -1;
            // Ends the field test suspension that SetLookAt may have asked for.
            m_bNoFieldTest = 0;
        }
        break;
    }
    }
}

void CBackCamera::StartPointMove(float frames, float hold, const Vector4& pointIn, float distance) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_pTarget == nullptr) {
        return;
    }
    m_bPointActive = 1;
    m_iPointState = 0;
    Vector4 point = pointIn;
    point.y -= m_vTargetOffset[1] + m_vLookAtOffset.y;
    // The shift already in place is taken off, as the move adds to it: with the character at x 10,
    // a shift of 1 and a point at 14, the move adds 3.
    point = Sub(point, m_vTargetShift);
    m_vPointShift = Sub(point, PosOf(*m_pTarget));
    m_vPointShift.w = 0.0f;
    // The distance is a signed eye offset like m_vEyeOffset[2], so a place behind the character is
    // negative: from -3 to -4 stores -1.
    m_fPointDist = distance - m_vEyeOffset[2];
    m_fPointStep = frames > 0.0f ? 1.0f / frames : 1.0f;
    m_fPointHold = hold;
    m_fPointT = m_fPointTime = 0.0f;
}

void CBackCamera::ReleasePointMove() {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    if (m_bPointActive != 0) {
        // State 3 takes the shift off again at the same step size as the way in, so the progress
        // restarts at zero.
        m_iPointState = 3;
        m_fPointT = 0.0f;
    }
}

void CBackCamera::StepPointMove(float dt) {
    if (m_bPointActive == 0) {
        return;
    }
    const auto move = [this](float k) {
        m_vTargetShift = Add(m_vTargetShift, Scale(m_vPointShift, k));
        m_vTargetShift.w = 0.0f;
        m_vEyeOffset[2] += m_fPointDist * k;
    };
    switch (m_iPointState) {
    case 0: {
        const float step = std::min(m_fPointStep, 1.0f - m_fPointT);
        m_fPointT += step;
        move(step);
        if (m_fPointT >= 1.0f) {
            m_iPointState = 1;
        }
        break;
    }
    case 1:
        m_fPointTime += dt;
        if (m_fPointTime >= m_fPointHold) {
            // State 2 falls to the default case and keeps the shift until ReleasePointMove is
            // called. Pad turns and the look-at stay suspended until the way back is done.
            m_iPointState = 2;
        }
        break;
    case 3: {
        const float step = std::min(m_fPointStep, 1.0f - m_fPointT);
        m_fPointT += step;
        move(-step);
        if (m_fPointT >= 1.0f) {
            m_iPointState = -1;
            m_bPointActive = 0;
        }
        break;
    }
    default:
        break;
    }
}

// Takes the request lock itself, so the two preset methods must not hold it when they call. The
// override fields are left alone: an override set earlier outlives a new preset.
void CBackCamera::FillLightSet(std::int32_t id, float blend, std::uint32_t frames, std::uint32_t step) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    std::copy(std::begin(m_LightBase), std::end(m_LightBase), std::begin(m_LightSet.values));
    // Mirroring flips the sign of values 0 and 3 in the copy; m_LightBase stays unchanged, so
    // repeated fills do not flip back and forth.
    if (m_bMirror != 0) {
        m_LightSet.values[0] = -m_LightSet.values[0];
        m_LightSet.values[3] = -m_LightSet.values[3];
    }
    m_LightSet.preset = id;
    m_LightSet.presetId = id;
    m_LightSet.timer = 0;
    m_LightSet.value = m_fLightValue;
    m_LightSet.blend = blend;
    m_LightSet.blendFrames = frames;
    m_LightSet.step = step;
}

void CBackCamera::SetLightPreset(std::int32_t id, float blend) {
    FillLightSet(id, blend, 60, 10);
}

void CBackCamera::SetLightPresetQuick(std::int32_t id, float blend) {
    FillLightSet(id, blend, 5, 1);
}

void CBackCamera::SetLightOverride(const Vector4& vector) {
    const std::lock_guard<std::mutex> lock(m_RequestLock);
    m_LightSet.override = 1;
    m_LightSet.overrideVector = vector;
}

// Hands back angles without applying them. Without a field there is nothing to test, so the
// current yaw is returned with the pitch level.
void CBackCamera::AvoidField(Vector4* anglesOut) const {
    if (m_pTarget == nullptr || anglesOut == nullptr) {
        return;
    }
    const Vector4 current = Current().m_Rotation;
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr || field->GetCurrent() == nullptr) {
        *anglesOut = {0.0f, current.y, current.z, 0.0f};
        return;
    }
    const Vector4 from = CameraLockOnPos(*m_pTarget);
    for (int i = 0; i < 24; ++i) {
        // Starts at the current yaw, so a clear view is kept, and then goes round in one
        // direction. The yaw is not wrapped and can pass a full turn.
        const float yaw = current.y + static_cast<float>(i) * 15.0f * kDegToRad;
        // Yaw 0 looks along +z, so the point behind is the position minus the sine and cosine
        // parts: at yaw 0 it lies 3.2 lower in z.
        const Vector4 point{from.x - std::sin(yaw) * GetNearDistance(), from.y,
                            from.z - std::cos(yaw) * GetNearDistance(), 0.0f};
        TouchHit hit;
        if (!field->CheckLineHit(from, point, &hit, 0x7FFFFFFFu, true)) {
            *anglesOut = {0.0f, yaw, current.z, 0.0f};
            return;
        }
    }
}
