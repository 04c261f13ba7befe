/*
 * Keeps a followed character and its lock target in view together. Update drops a lost or distant
 * target, moves the boss point and applies the pad before the base update; CalcCamera settles the
 * mode before the base calculation. The overridden steps for position, rates, angles, up vector
 * and field test then branch on that mode and on the field-hit flag. SetLockTarget has to hand
 * over a target first, because without one Update and CalcCamera do nothing.
 */
#include "Game/Camera/LockOnCamera.h"

#include "Game/Camera/CameraCtrl.h"
#include "Game/Camera/CameraMath.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/Io/Pad.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>

using namespace cameramath;
using platform::os::DebugPrint;

namespace {

constexpr float kDefaultLockDistance = 3.0f;
constexpr float kCloseAfter = 20.0f;
constexpr float kCloseIn = 4.0f;
// Larger than kCloseIn so that a distance wavering between 4 and 6 does not flip the mode back and
// forth.
constexpr float kCloseOut = 6.0f;
constexpr float kValidRange = 35.0f;
constexpr float kValidRangeTall = 70.0f;

Vector4 PosOf(const CCast& cast) {
    return CameraCastPos(cast);
}

// A plain cast counts as having no height, so the raised point in CalcIdealPos falls on its
// position.
float HeightOf(const CCast& cast) {
    const CActCast* act = CameraActCast(&cast);
    return act != nullptr ? act->GetHeightValue() : 0.0f;
}

} // namespace

CLockOnCamera::CLockOnCamera() {
    ClearLockFields();
}

CLockOnCamera::~CLockOnCamera() {
    ClearLockFields();
}

// Leaves the lock distance at 0 rather than the header's 3, so a usable one has to come from Init
// or SetLockTarget afterwards. The lock time is not touched here.
void CLockOnCamera::ClearLockFields() {
    m_pLockTarget = nullptr;
    m_fYawMomentum = 0.0f;
    m_iMode = kModeFar;
    m_fLockDistance = 0.0f;
    m_bStageMask = 0;
    m_vBossPoint = m_vBossRaw = {};
}

void CLockOnCamera::Init() {
    CActCamera::Init();
    ClearLockFields();
    m_vLookAtOffset = {0.0f, 0.9f, 0.0f, 0.0f};
    m_vEyeOffset[0] = 0.0f;
    m_vEyeOffset[1] = 1.2f;
    m_vEyeOffset[2] = -3.0f;
    m_vTargetOffset[0] = 0.0f;
    m_vTargetOffset[1] = 0.0f;
    m_vTargetOffset[2] = 0.5f;
    // Has to follow ClearLockFields, which sets this distance to 0.
    m_fLockDistance = kDefaultLockDistance;
}

void CLockOnCamera::Exit() {
    CActCamera::Exit();
    ClearLockFields();
}

void CLockOnCamera::SetLockTarget(const CCast* cast) {
    // Mode, distance and lock time stay as they are, but the same cast handed in again after a
    // null counts as new and restarts them.
    if (cast == nullptr) {
        m_pLockTarget = nullptr;
        return;
    }
    // The target may be handed in every frame; without this test the lock time would restart each
    // time and close mode could not be reached.
    if (cast != m_pLockTarget) {
        m_fLockTime = 0.0f;
        m_iMode = kModeFar;
        m_fLockDistance = kDefaultLockDistance;
        const CActCast* chara = CameraActCast(cast);
        if (chara != nullptr && IsCameraCharaType(chara->GetObjType())) {
            const CameraTargetServices& services = GetCameraTargetServices();
            std::int32_t hundredths = 0;
            if (services.lockOnDistance != nullptr && services.lockOnDistance(*chara, &hundredths)) {
                if (hundredths > 0) {
                    // A row value of 450 gives 4.5 units; zero or a negative value keeps the
                    // default 3.
                    m_fLockDistance = static_cast<float>(hundredths) * 0.01f;
                } else {
                    DebugPrint(
                        "CLockOnCamera: character %d's lock-on distance %d is no distance; 3.0 taken\n",
                        CameraCharaId(chara), hundredths);
                }
            }
            // Comes after the reset to far mode, so boss mode lasts until another target is set.
            // Both boss points are seeded here so that LockPoint has a valid answer before the
            // next Update.
            if (CameraCharaId(chara) == kCameraUnlimitedChara) {
                m_iMode = kModeBoss;
                m_vBossPoint = m_vBossRaw = CameraLockOnPos(*chara);
            }
        }
        const std::int32_t stage = GetPlayWork().stageNumber;
        // Stages 57 to 60, both ends included, make CheckFieldHit replace the mask its caller
        // passes.
        m_bStageMask = stage >= 57 && stage <= 60 ? 1 : 0;
        m_vEyeOffset[2] = -m_fLockDistance;
    }
    m_pLockTarget = cast;
}

Vector4 CLockOnCamera::LockPoint() const {
    if (m_iMode == kModeBoss) {
        return m_vBossPoint;
    }
    return m_pLockTarget != nullptr ? CameraLockOnPos(*m_pLockTarget) : Vector4{};
}

// Gives the target's real lock-on position even in boss mode, where LockPoint gives the damped
// boss point.
Vector4* CLockOnCamera::GetLockPos(Vector4* out) const {
    *out = m_pLockTarget != nullptr ? CameraLockOnPos(*m_pLockTarget) : Vector4{};
    return out;
}

bool CLockOnCamera::IsClose() const {
    return m_pTarget != nullptr && m_pLockTarget != nullptr &&
           Distance3(PosOf(*m_pTarget), LockPoint()) < kCloseIn;
}

bool CLockOnCamera::IsTargetValid() const {
    if (m_pLockTarget == nullptr) {
        return false;
    }
    if (CameraCharaId(CameraActCast(m_pLockTarget)) == kCameraUnlimitedChara) {
        return true;
    }
    // The longer range depends on the type of the followed cast, not on that of the lock target.
    const float range =
        m_pTarget != nullptr && m_pTarget->GetObjType() == OBJ_TYPE_COUNTED ? kValidRangeTall : kValidRange;
    return Distance3(LockPoint(), m_vEyeState) <= range;
}

void CLockOnCamera::Update(float dt) {
    // Without a lock target even the base update is skipped.
    if (m_pLockTarget == nullptr) {
        return;
    }
    const CActCast* chara = CameraActCast(m_pTarget);
    const CameraTargetServices& services = GetCameraTargetServices();
    // The followed character must still hold a lock-on target of its own. Only its presence is
    // tested, not whether it is the same cast as m_pLockTarget.
    if (chara == nullptr || services.lockOnTarget == nullptr || services.lockOnTarget(*chara) == nullptr) {
        m_pLockTarget = nullptr;
        return;
    }
    if (!IsTargetValid()) {
        m_pLockTarget = nullptr;
        SetLockTarget(nullptr);
        return;
    }
    if (m_iMode == kModeBoss) {
        const Vector4 current = CameraLockOnPos(*m_pLockTarget);
        // The raw point follows the boss only in action category 0 and is frozen in the others.
        // The boss point then takes just 15% of the sideways movement: raw x 10 and current x 20
        // give 11.5. Height is followed in full.
        if (CameraAction(CameraActCast(m_pLockTarget)).category == 0) {
            m_vBossRaw = current;
        }
        m_vBossPoint.x = m_vBossRaw.x * 0.85f + current.x * 0.15f;
        m_vBossPoint.y = current.y;
        m_vBossPoint.z = m_vBossRaw.z * 0.85f + current.z * 0.15f;
        m_vBossPoint.w = 0.0f;
    }
    // The pad goes first so that the rotation it sets is in place when the base update runs.
    PadControl(dt);
    CActCamera::Update(dt);
    // Counts half of each frame step, so kCloseAfter is reached once the steps since the lock add
    // up to 40.
    m_fLockTime += FrameStep() * 0.5f;
}

void CLockOnCamera::PadControl(float) {
    const Vyxlib::CPad pad(0);
    const Vyxlib::CAnalogPad stick(0);
    float x = stick.GetRightX();
    float y = stick.GetRightY();
    // This threshold is lower than the dead zones below: a stick x of 0.3 turns nothing but still
    // sets m_bNoRoll, which stops the banking in CalcUp.
    const bool moved = std::fabs(x) > 0.2f || std::fabs(y) > 0.2f ||
                       (pad.m_held & (Vyxlib::kPadLeft | Vyxlib::kPadRight)) != 0;
    Vector4 angles = Current().m_Rotation;
    if (moved) {
        // The dead zone is subtracted, not just tested, so turning starts from zero at its edge: x
        // 0.9 becomes 0.5 and y -1 becomes -0.2.
        x = std::fabs(x) > 0.4f ? x - std::copysign(0.4f, x) : 0.0f;
        y = std::fabs(y) > 0.8f ? y - std::copysign(0.8f, y) : 0.0f;
        const float ff = FrameStep();
        angles.x += ff * kPi / 27.0f * y;
        // Only close mode takes yaw from the stick; in the other modes CalcAngles turns the yaw
        // towards the target.
        if (m_iMode == kModeClose) {
            angles.y -= ff * kPi / 28.0f * x;
        }
        m_bNoRoll = 1;
    }
    angles.y = std::fmod(angles.y, kTwoPi);
    // fmod keeps the sign, so a yaw of -0.5 stays negative and needs a full turn added, giving
    // about 5.78.
    if (angles.y < 0.0f) {
        angles.y += kTwoPi;
    }
    // Pitch is held within 9 degrees either way, even when the stick is at rest.
    angles.x = std::clamp(angles.x, -kPi / 20.0f, kPi / 20.0f);
    SetRotation(angles);
}

void CLockOnCamera::CalcCamera(bool apply, Vector4* eyeOut, Vector4* targetOut, Vector4* upOut,
                               Vector4* anglesOut) {
    if (m_pTarget == nullptr || m_pLockTarget == nullptr) {
        return;
    }
    // The mode is settled before the base calculation because the overridden steps read it. Boss
    // mode is never left here.
    if (m_iMode != kModeBoss) {
        float d = Distance3(PosOf(*m_pTarget), CameraLockOnPos(*m_pLockTarget));
        if (m_bFieldHit != 0) {
            // After a field hit the distance counts double: casts 2.5 apart count as 5, too far to
            // enter close mode but near enough to stay in it.
            d *= 2.0f;
        }
        const bool close = m_fLockTime >= kCloseAfter && ((m_iMode == kModeFar && d < kCloseIn) ||
                                                          (m_iMode == kModeClose && d <= kCloseOut));
        m_iMode = close ? kModeClose : kModeFar;
    }
    CActCamera::CalcCamera(apply, eyeOut, targetOut, upOut, anglesOut);
    if (eyeOut != nullptr) {
        eyeOut->w = 0.0f;
    }
    if (targetOut != nullptr) {
        targetOut->w = 0.0f;
    }
}

float CLockOnCamera::GetDistance() {
    // Distance 1 is the neutral value: CalcIdealPos subtracts 1 before it scales the eye offsets.
    if (m_pTarget == nullptr) {
        return 1.0f;
    }
    const CCameraCtrl* control = CCameraCtrl::GetActive();
    const float a = control != nullptr ? control->CrowdFactor(*m_pTarget) : 1.0f;
    const CActCast* chara = control != nullptr && control->m_pTargetAct != nullptr ? control->m_pTargetAct
                                                                                   : CameraActCast(m_pTarget);
    const CameraActionState action = CameraAction(chara);
    float c = 0.0f;
    const float ff = FrameStep();
    if (action.category == 10 || (action.category == 4 && (action.number == 4 || action.number == 5))) {
        c = -0.1f;
    } else if (ff <= 1e-6f) {
        c = 0.3f;
    } else {
        const float speed = CCameraCtrl::FrameMove(chara != nullptr ? *chara : *m_pTarget) / ff;
        // Grows with the square of the speed: 0.5 units per frame step adds 0.075, and from 1
        // upwards the share stays at 0.3.
        c = 0.3f * std::min(speed * speed, 1.0f);
    }
    Vector4 scale;
    m_pTarget->GetScale(&scale);
    // Half of the scale beyond 1 is added, so a cast scaled to 1.5 in height adds 0.25.
    const float e = (scale.y - 1.0f) * 0.5f;
    // Category 3 tops the sum up to at least 1.8: with c 0.3, a 1 and e 0 it adds 0.5, while a sum
    // already above 1.8 gets nothing.
    const float f = action.category == 3 ? std::max(1.8f - (c + a + e), 0.0f) : 0.0f;
    return c + a + e + f;
}

void CLockOnCamera::CalcIdealPos(const Vector4& angles, Vector4* eyeOut, Vector4* targetOut, float distance) {
    if (m_pTarget == nullptr || m_pLockTarget == nullptr) {
        return;
    }
    // At distance 1 without zoom this is 0 and the side and height offsets vanish; at 1.3 the
    // default height offset 1.2 gives 0.36.
    const float s = distance - 1.0f + m_fZoom;
    float ex = m_vEyeOffset[0] * s;
    float ey = m_vEyeOffset[1] * s;
    const CameraTargetServices& services = GetCameraTargetServices();
    const CActCast* lockChara = CameraActCast(m_pLockTarget);
    const CActCast* chara = CameraActCast(m_pTarget);
    const CEnemyCtrl* enemies = GetEnemyCtrl();
    if (m_fZoomTime <= 1e-6f && lockChara != nullptr && IsCameraCharaType(lockChara->GetObjType()) &&
        CameraAction(lockChara).category == 4 && enemies != nullptr) {
        const bool room =
            chara != nullptr && services.hasRoom != nullptr && services.hasRoom(*enemies, *chara);
        // Widens both offsets by 3% when there is room; an unbound hasRoom counts as no room and
        // leaves them unchanged.
        const float k = 1.0f + 0.03f * (room ? 1.0f : 0.0f);
        ex *= k;
        ey *= k;
    }
    const Vector4 pos = PosOf(*m_pTarget);
    const float height = HeightOf(*m_pTarget);
    const Vector4 lock = LockPoint();
    const Vector4 raised{pos.x, pos.y + height, pos.z, 0.0f};
    // The look-at point lies 40% of the way from the top of the followed cast to the lock point,
    // so it stays nearer the followed cast.
    Vector4 target = Add(raised, Scale(Sub(lock, raised), 0.4f));
    target.w = 0.0f;
    Matrix44 r;
    EulerToMatrix(&r, angles);
    float back = 0.0f;
    if (m_iMode != kModeBoss) {
        const float d = Distance3(pos, lock);
        Vector4 eyeDrawn, targetDrawn;
        GetEye(&eyeDrawn, true);
        GetTarget(&targetDrawn, true);
        // The cosine between the drawn view direction and the direction to the lock point, 1 when
        // the view points straight at it.
        const float facing = Dot3(Normalize3(Sub(lock, eyeDrawn)), Normalize3(Sub(targetDrawn, eyeDrawn)));
        // Pulls the eye back while the lock point is off the view axis. With lock distance 3 a
        // cosine of 0.9 adds 1.5, and from 0.8 downwards the cap of 3 holds.
        const float k = std::min((1.0f - facing) * m_fLockDistance * 5.0f, m_fLockDistance);
        const float h = std::min(std::fabs(raised.y - lock.y) * 0.5f, m_fLockDistance);
        // Negative, as the eye goes backwards along the camera's third axis. Casts 6 apart, level
        // and looked at straight on, with lock distance 3, give -3 - 3 = -6.
        back = -0.5f * d - m_fLockDistance - k - h;
    } else {
        const float d = Distance3(pos, m_vBossPoint);
        // Boss mode measures the height gap from the cast's position, not its raised top, and has
        // no term for the view direction.
        const float h = std::min(std::fabs(pos.y - lock.y) * 0.5f, m_fLockDistance);
        back = -0.5f * d - m_fLockDistance - h;
    }
    Vector4 eye =
        Add(Add(Add(target, Scale(Axis(r, 0), ex)), Scale(Axis(r, 1), ey)), Scale(Axis(r, 2), back));
    if (m_iMode != kModeBoss) {
        eye.y -= height * 0.5f;
    }
    eye.w = 0.0f;
    if (eyeOut != nullptr) {
        *eyeOut = eye;
    }
    if (targetOut != nullptr) {
        *targetOut = target;
    }
}

void CLockOnCamera::CalcFollowRate(float* eyeH, float* eyeV, float* targetH, float* targetV, const Vector4&,
                                   const Vector4&) {
    // Doubled after a field hit outside boss mode, for example from 0.3 to 0.6, so the view
    // catches up faster.
    const float k = m_iMode != kModeBoss && m_bFieldHit != 0 ? 2.0f : 1.0f;
    *eyeH = 0.3f * k;
    *eyeV = 0.15f * k;
    *targetH = 0.3f * k;
    *targetV = 0.3f * k;
}

void CLockOnCamera::CalcAngles(Vector4* anglesOut, float* yawDelta, const Vector4& angles, const Vector4& eye,
                               const Vector4&) {
    *anglesOut = angles;
    *yawDelta = 0.0f;
    if (m_pLockTarget == nullptr) {
        return;
    }
    // The yaw coasts on the last turn made in another mode, losing a tenth per call: a momentum of
    // 0.01 adds up to about 0.1 radians in all. yawDelta stays 0.
    if (m_iMode == kModeClose) {
        anglesOut->y = angles.y + m_fYawMomentum;
        m_fYawMomentum *= 0.9f;
        return;
    }
    float change = 0.0f;
    if (m_iMode == kModeFar) {
        const float wanted = YawTowards(eye, CameraLockOnPos(*m_pLockTarget));
        // Closes 15% of the gap per call, so 40 degrees off turns by 6, or by 12 after a field
        // hit.
        change = TurnDegrees(angles.y, wanted) * (m_bFieldHit != 0 ? 0.3f : 0.15f);
    } else {
        // The centre line is taken from the world origin, so this framing assumes a stage built
        // around it.
        const float b = std::atan2(m_vBossPoint.x, m_vBossPoint.z);
        float wanted = YawTowards(eye, m_vBossPoint);
        // Kept within 45 degrees of the stage-centre line, taken as the nearest turn of the wanted yaw.
        const float centre = -b;
        const float off = TurnDegrees(centre, wanted) * kDegToRad;
        wanted = centre + std::clamp(off, -kPi / 4.0f, kPi / 4.0f);
        change = TurnDegrees(angles.y, wanted) * 0.15f;
    }
    // The change is in degrees here; the radians stored below feed both the banking in CalcUp and
    // the coasting in close mode.
    anglesOut->y = TurnBy(angles.y, change);
    *yawDelta = m_fYawMomentum = change * kDegToRad;
}

void CLockOnCamera::CalcUp(Vector4* upOut, const Vector4& baseUp, const Vector4& upState, float yaw,
                           float yawDelta) {
    const float ff = FrameStep();
    // Stays the plain up vector when no bank applies, so the result still eases upright, closing
    // 5% of the gap per full frame step.
    Vector4 up = baseUp;
    if (m_iMode != kModeClose && m_bNoRoll == 0 && ff > 0.0f) {
        // Dividing by the frame step gives a turn rate, so the bank does not depend on the frame
        // rate. A 4 degree turn in one step gives 18 degrees.
        float r = yawDelta * 4.5f / ff;
        if (std::fabs(r) > kPi / 16.0f) {
            // Past the 11.25 degree threshold 5.625 is taken off, so 18 becomes about 12.4. Far
            // mode limits the result to 20 degrees; boss mode has no limit.
            r = r > 0.0f ? r - kPi / 32.0f : r + kPi / 32.0f;
            if (m_iMode == kModeFar) {
                r = std::clamp(r, -kPi / 9.0f, kPi / 9.0f);
            }
            up = BankUp(baseUp, yaw, r);
        }
    }
    *upOut = Add(upState, Scale(Sub(up, upState), std::min(ff * 0.05f, 1.0f)));
}

bool CLockOnCamera::CheckFieldHit(const Vector4& eye, const Vector4& target, Vector4* eyeOut,
                                  Vector4* targetOut, std::uint32_t mask) {
    if (m_pTarget == nullptr || m_pLockTarget == nullptr) {
        return false;
    }
    const Vector4 followed = PosOf(*m_pTarget);
    const Vector4 other = CameraLockOnPos(*m_pLockTarget);
    // A third of the height gap but at least 0.5: a gap of 3 gives 0.99, a gap of 1 gives 0.5. It
    // raises the test point and sets how far below the eye a floor is sought.
    const float h = std::max(std::fabs(followed.y - other.y) * 0.33f, 0.5f);
    Vector4 p = followed;
    if (m_iMode == kModeClose) {
        // Fourth powers pull the test point strongly to the cast nearer the eye. With the followed
        // cast 4 away and the other 2, the weights 256 and 16 put it 94% of the way to the other.
        const float w1 = std::pow(Distance3(followed, eye), 4.0f);
        const float w2 = std::pow(Distance3(other, eye), 4.0f);
        // The eye on both casts weighs neither: the followed position then.
        if (w1 + w2 > 0.0f) {
            p = w2 <= w1 ? Add(followed, Scale(Sub(other, followed), w1 / (w1 + w2)))
                         : Add(other, Scale(Sub(followed, other), w2 / (w1 + w2)));
        }
    }
    p.y += h;
    p.w = 0.0f;

    const CFieldCtrl* field = CFieldCtrl::GetActive();
    const bool mesh = field != nullptr && field->GetCurrent() != nullptr;
    Vector4 current;
    GetEye(&current, false);
    // With a floor within h below the point, its height becomes 70% of the current eye height and
    // 30% of h above that floor, which damps the change. Without a field or a floor the point is
    // unchanged.
    const auto lift = [&](Vector4& at) {
        TouchHit floor;
        if (mesh && field->HitFloorLine(at, {at.x, at.y - h, at.z, 0.0f}, &floor)) {
            at.y = 0.7f * current.y + 0.3f * (floor.point.y + h);
        }
    };
    Vector4 lifted = eye;
    lift(lifted);
    if (m_bStageMask != 0) {
        // Discards the caller's mask: every bit is set except 0x100 and 0x200.
        mask = ~(0x100u | 0x200u);
    }
    Vector4 moved, unusedTarget;
    const bool hit = CActCamera::CheckFieldHit(lifted, p, &moved, &unusedTarget, mask);
    // The hit has moved the eye, so the floor beneath it is looked up again.
    if (hit) {
        lift(moved);
    }
    // Without a hit the eye handed back is the lifted one, so it can differ from the input even
    // when the result is false. The target is passed through unchanged either way.
    if (eyeOut != nullptr) {
        *eyeOut = hit ? moved : lifted;
    }
    if (targetOut != nullptr) {
        *targetOut = target;
    }
    return hit;
}
