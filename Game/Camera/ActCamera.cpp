/*
 * Moves a camera that follows a target cast. Update has CalcCamera turn the current angles and the
 * cast's position into an ideal eye and look-at point, ease towards them from the stored states
 * and pull the eye in front of field surfaces. Zoom, field of view, blends and shake advance after
 * that, so zoom and blend values reach the pose on the next Update, while shake moves the finished
 * pose just before the matrices are built. The states hold the eased pose without field correction
 * or shake; Reset and SetView overwrite them to make a cut instead of a glide.
 */
#include "Game/Camera/ActCamera.h"
#include "Game/Camera/CameraMath.h"
#include "Game/Camera/CameraTargetServices.h"

#include "Game/Obj/Cast/Cast.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/GameClock.h"
#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Random.h"

#include <algorithm>
#include <cmath>

using namespace cameramath;

namespace {

constexpr std::int32_t kObjTypeTall = 11;

Vector4 CastPosition(const CCast& cast) {
    return CameraCastPos(cast);
}

// One random direction component in -1..1.
float RandomUnit() {
    // The largest remainder, 199, gives 0.99, so 1 itself is not reached.
    return static_cast<float>(Vyxlib::StageRand() % 200 - 100) / 100.0f;
}

} // namespace

// Time step for zoom, yaw follow, banking and the shake countdown. The follow rates and the
// distance use the dt passed to Update instead, and the blends advance by a fixed step per call.
float CActCamera::FrameStep() {
    return Vyxlib::GetGameTime().scaledFactor;
}

CActCamera::CActCamera() {
    ClearFields();
}

CActCamera::~CActCamera() {
    ClearFields();
}

// Drops the target and shake pointers without freeing them. The zeros for zoom, distance scale and
// rates are not working values; Init sets those afterwards.
void CActCamera::ClearFields() {
    m_vEyeState = m_vTargetState = m_vUpState = {};
    m_fDeltaTime = 0.0f;
    m_pTarget = m_pSubTarget = nullptr;
    m_bNoRoll = m_bApplyEye = 0;
    m_fLockTime = 0.0f;
    m_vLookAtOffset = m_vTargetShift = {};
    std::fill(std::begin(m_vEyeOffset), std::end(m_vEyeOffset), 0.0f);
    std::fill(std::begin(m_vTargetOffset), std::end(m_vTargetOffset), 0.0f);
    m_bNoFieldTest = m_bFieldHit = 0;
    m_vIdealEye = m_vIdealTarget = {};
    std::fill(std::begin(m_fRate), std::end(m_fRate), 0.0f);
    m_fFovTarget = m_fFovRate = 0.0f;
    ClearBlend();
    m_fZoom = m_fDistance = m_fZoomValue = m_fZoomTime = m_fZoomBack = m_fDistanceScale = 0.0f;
    m_bButtonLock = 0;
    m_pShake = m_pShake2 = nullptr;
}

// Drops the view offsets, the parameter and the impact brakes at once, with no fade, so the next
// ideal position is computed without them.
void CActCamera::ClearBlend() {
    m_uBlendFlags = 0;
    m_fImpactH = m_fImpactV = 0.0f;
    m_vViewFrom[0] = m_vViewFrom[1] = m_vViewTo[0] = m_vViewTo[1] = {};
    m_vViewEye = m_vViewTarget = {};
    m_bFollowYaw = m_bFollowPitch = 0;
    m_fParamFrom = m_fParam = m_fParamTo = 0.0f;
    m_fViewT = m_fParamT = m_fViewStep = m_fParamStep = 0.0f;
}

void CActCamera::Init() {
    CCamera::Init();
    // Game cameras are placed by eye and look-at point.
    SetViewMode(Vyxlib::kViewModeLookAt);
    // Must come before the defaults below, which it would otherwise zero. It also clears the
    // target, so a target has to be set after Init.
    ClearFields();
    m_fFovTarget = kPi / 4.0f;
    m_fFovRate = 1.0f / 30.0f;
    SetFov(kPi / 4.0f);
    SetNearFar(0.1f, 10000.0f);
    // With 0 here Update would still set look-at point, up and rotation but leave the eye where it
    // is.
    m_bApplyEye = 1;
    m_fZoom = 1.0f;
    m_fDistanceScale = 1.0f;
    std::fill(std::begin(m_fRate), std::end(m_fRate), 0.1f);
}

void CActCamera::Exit() {
    m_fDistanceScale = 1.0f;
    m_pShake = m_pShake2 = nullptr;
}

// Gives the rotation angles of the chosen set, not a unit vector.
void CActCamera::GetDirection(Vector4* out, bool other) const {
    if (out != nullptr) {
        *out = GetSet(other).m_Rotation;
    }
}

void CActCamera::Update(float dt) {
    m_fDeltaTime = dt;
    if (m_pTarget != nullptr) {
        Vector4 eye, target, up, angles;
        CalcCamera(true, &eye, &target, &up, &angles);
        // A NaN ends the whole update, so the previous view and matrices stay, and zoom, blends
        // and shake do not advance this time.
        if (HasNaN(eye) || HasNaN(target) || HasNaN(up) || HasNaN(angles)) {
            return;
        }
        SetTarget(target);
        SetUp(up);
        SetRotation(angles);
        if (m_bApplyEye != 0) {
            SetEye(eye);
        }
    }
    const float ff = FrameStep();
    // The zoom holds its full value until the time left falls to m_fZoomBack, then runs linearly
    // to 1. With value 1.5, back 10 and 4 left it is 0.4 * 0.5 + 1 = 1.2. A back time of 0 never
    // reaches the division, because the case above catches a time of 0 or less.
    if (m_fZoom > 0.0f) {
        m_fZoomTime -= ff * 0.5f;
        if (m_fZoomTime <= 0.0f) {
            m_fZoom = 1.0f;
        } else if (m_fZoomBack >= m_fZoomTime) {
            m_fZoom = (m_fZoomTime / m_fZoomBack) * (m_fZoomValue - 1.0f) + 1.0f;
        }
    }
    // Closes a fixed share of the remaining gap per call, so it slows down as it nears the goal:
    // at 1/30, about 64% is done after 30 calls.
    if (std::fabs(GetFov() - m_fFovTarget) >= 1e-6f) {
        SetFov(GetFov() + (m_fFovTarget - GetFov()) * m_fFovRate);
    }
    UpdateBlend();
    // Shake shifts the eye and look-at point that were just set, so it has to run before CalcView.
    UpdateShake();
    CalcView();
    CalcProjection();
    if (!IsFrustumValid()) {
        CalcFrustum();
    }
    // The no-roll request lasts for one update; whoever wants it longer must set it again.
    m_bNoRoll = 0;
}

// With apply false the outputs are the ideal pose and a level up vector, but the eased pose is
// still computed and stored in the states, and the angles come from it. Without a target the
// outputs are left untouched.
void CActCamera::CalcCamera(bool apply, Vector4* eyeOut, Vector4* targetOut, Vector4* upOut,
                            Vector4* anglesOut) {
    if (m_pTarget == nullptr) {
        return;
    }
    const Vector4 eyeState = m_vEyeState;
    const Vector4 targetState = m_vTargetState;
    const Vector4 upState = m_vUpState;
    Vector4 angles = Current().m_Rotation;

    // At dt 1, a distance of 4 heading for 5 becomes 4.2; the cap of 1 stops a long frame from
    // overshooting.
    const float t = std::min(m_fDeltaTime * 0.2f, 1.0f);
    m_fDistance += (GetDistance() * m_fDistanceScale - m_fDistance) * t;

    Vector4 idealEye, idealTarget;
    CalcIdealPos(angles, &idealEye, &idealTarget, m_fDistance);
    m_vIdealEye = idealEye;
    m_vIdealTarget = idealTarget;

    float rates[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (apply) {
        CalcFollowRate(&rates[0], &rates[1], &rates[2], &rates[3], eyeState, targetState);
    }
    Vector4 eye, target;
    FollowPos(&eye, &target, idealEye, idealTarget, eyeState, targetState, rates[0], rates[1], rates[2],
              rates[3]);
    eye.w = target.w = 0.0f;

    float yawDelta = 0.0f;
    // The same angles serve as input and output. This works because CalcAngles reads the old yaw
    // before it writes the new one.
    CalcAngles(&angles, &yawDelta, angles, eye, target);

    const Vector4 baseUp{0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 up = baseUp;
    if (apply) {
        CalcUp(&up, baseUp, upState, angles.y, yawDelta);
    }

    // A NaN falls back to the last good state, so one bad frame cannot spoil the easing of later
    // ones.
    const auto keep = [](Vector4& v, Vector4& state) {
        if (HasNaN(v)) {
            v = state;
        } else {
            state = v;
        }
    };
    // The states are saved before the field check. Saving the corrected eye would make the next
    // frame ease from the wall instead of from the free path.
    keep(eye, m_vEyeState);
    keep(target, m_vTargetState);
    keep(up, m_vUpState);

    // Passing eye and target as both input and output is fine as long as CheckFieldHit writes its
    // outputs last. The mask has every bit set but 0x200.
    m_bFieldHit = CheckFieldHit(eye, target, &eye, &target, ~0x200u) ? 1 : 0;
    if (m_bFieldHit != 0) {
        // OnFieldHit takes its inputs by reference, so they need copies that its writes cannot
        // change.
        const Vector4 eye0 = eye, target0 = target, up0 = up;
        OnFieldHit(&eye, &target, &up, eye0, target0, up0);
    }

    if (eyeOut != nullptr) {
        *eyeOut = apply ? eye : idealEye;
    }
    if (targetOut != nullptr) {
        *targetOut = apply ? target : idealTarget;
    }
    if (upOut != nullptr) {
        *upOut = apply ? up : baseUp;
    }
    if (anglesOut != nullptr) {
        *anglesOut = angles;
    }
}

void CActCamera::CalcIdealPos(const Vector4& angles, Vector4* eyeOut, Vector4* targetOut, float distance) {
    if (m_pTarget == nullptr) {
        return;
    }
    const CCast& cast = *m_pTarget;
    // The look-at height follows the cast's up vector (a cast lying down looks lower).
    Vector4 castRotation;
    cast.GetRot(&castRotation);
    Matrix44 castFrame;
    EulerToMatrix(&castFrame, castRotation);
    // The up axis has y = 1 for an upright cast and 0 for one lying flat, which removes the height
    // offset altogether.
    const Vector4 look{m_vLookAtOffset.x, m_vLookAtOffset.y * Axis(castFrame, 1).y, m_vLookAtOffset.z, 0.0f};
    // A positive m_fParam shifts the eye towards negative z in view space, and the shift grows
    // with the scale s below.
    Vector4 e{m_vEyeOffset[0], m_vEyeOffset[1], m_vEyeOffset[2] - m_fParam, 0.0f};
    Vector4 t{m_vTargetOffset[0], m_vTargetOffset[1], m_vTargetOffset[2], 0.0f};
    if (cast.GetObjType() == kObjTypeTall) {
        e.y += 2.2f;
        e.z += 1.2f;
        t.y += 2.2f;
        t.z += 1.2f;
    }
    // A zoom of 1 leaves the distance as it is; distance 1.2 with zoom 1.5 gives 1.7.
    const float s = distance - 1.0f + m_fZoom;

    // Separate angles for the eye (a1) and the look-at point (a2), so only the one with a view
    // offset follows the cast's rotation.
    Vector4 a1 = angles, a2 = angles;
    if (m_bFollowYaw != 0 || m_bFollowPitch != 0) {
        Vector4 castRot;
        cast.GetRot(&castRot);
        Vector4 b = angles;
        if (m_bFollowYaw != 0) {
            const float from = Degrees360(angles.y);
            // Wrapping picks the short way round: from 350 to 10 degrees is +20, not -340. With a
            // step of 1 and m_fViewT at 0.1 the limit is 18, so the yaw becomes 368, wrapped to 8.
            float diff = WrapDegrees180(Degrees360(castRot.y) - from);
            const float limit = FrameStep() * 0.5f * m_fViewT * 360.0f;
            diff = std::clamp(diff, -limit, limit);
            b.y = WrapDegrees180(from + diff) * kDegToRad;
        }
        if (m_bFollowPitch != 0) {
            b.x = Lerp(angles.x, castRot.x, m_fViewT);
        }
        // Compares a squared length, so an offset must be longer than 0.1 to count.
        if (Dot3(m_vViewEye, m_vViewEye) > 0.01f) {
            a1 = b;
        }
        if (Dot3(m_vViewTarget, m_vViewTarget) > 0.01f) {
            a2 = b;
        }
    }
    Matrix44 r1, r2;
    EulerToMatrix(&r1, a1);
    EulerToMatrix(&r2, a2);
    const Vector4 base = CastPosition(cast);
    // The view offset is added after scaling, so its size does not depend on distance or zoom.
    const Vector4 eyeOffset = Add(Scale(e, s), m_vViewEye);
    const Vector4 targetOffset = Add(t, m_vViewTarget);
    if (eyeOut != nullptr) {
        *eyeOut = Add(Add(base, RotateDirection(r1, eyeOffset)), RotateDirection(r1, look));
        eyeOut->w = 0.0f;
    }
    // m_vTargetShift is added without rotation, as an offset in world space.
    if (targetOut != nullptr) {
        *targetOut =
            Add(Add(Add(base, RotateDirection(r2, targetOffset)), RotateDirection(r2, look)), m_vTargetShift);
        targetOut->w = 0.0f;
    }
}

void CActCamera::CalcFollowRate(float* eyeH, float* eyeV, float* targetH, float* targetV,
                                const Vector4& eyeState, const Vector4& targetState) {
    if (m_pTarget == nullptr) {
        return;
    }
    const Vector4 castPos = CastPosition(*m_pTarget);
    const Vector4 d = HorizontalUnit(eyeState, castPos);
    const Vector4 v = HorizontalUnit(eyeState, targetState);
    // c runs from 0 (cast behind the line of sight) to 2 (straight ahead). The look-at rate th
    // falls from 1.0 to 0.13 over that range, so the view catches up faster the further the cast
    // is off centre. Straight ahead, the eye rate eh is 0.045.
    const float c = Dot3(v, d) + 1.0f;
    float th = 0.87f - c * 0.87f * 0.5f + 0.13f;
    float eh = (0.075f - (0.25f - c * 0.25f * 0.5f)) * 0.6f;
    const float dx = castPos.x - eyeState.x;
    const float dz = castPos.z - eyeState.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // Within 3 units both horizontal rates rise towards 1. At 1.5 units k is 0.5 and a th of 0.13
    // becomes 0.565; at 3 units k is 0, so there is no jump at the border.
    if (distance < 3.0f) {
        const float k = 1.0f - distance / 3.0f;
        eh = (1.0f - k) * eh + k;
        th = (1.0f - k) * th + k;
    }
    *eyeH = eh;
    *eyeV = 0.08f;
    *targetH = th;
    *targetV = 0.15f;
}

void CActCamera::FollowPos(Vector4* eye, Vector4* target, const Vector4& idealEye, const Vector4& idealTarget,
                           const Vector4& eyeState, const Vector4& targetState, float eyeH, float eyeV,
                           float targetH, float targetV) {
    // A brake of 0 leaves full speed and 1 brings the wanted rate to 0, separately for horizontal
    // and vertical movement.
    const float a = (1.0f - m_fImpactH) * m_fDeltaTime;
    const float b = (1.0f - m_fImpactV) * m_fDeltaTime;
    const float rates[4] = {eyeH * a, eyeV * b, targetH * a, targetV * b};
    for (int i = 0; i < 4; ++i) {
        // The rates are smoothed too: from 0.1 with 1 wanted, the next value is 0.095 + 0.05 =
        // 0.145. A sudden change in the wanted rate therefore does not jerk the camera. The cap of
        // 1 keeps it from passing the ideal point.
        m_fRate[i] = m_fRate[i] * 0.95f + std::min(rates[i], 1.0f) * 0.05f;
    }
    *eye = {Lerp(eyeState.x, idealEye.x, m_fRate[0]), Lerp(eyeState.y, idealEye.y, m_fRate[1]),
            Lerp(eyeState.z, idealEye.z, m_fRate[0]), 0.0f};
    *target = {Lerp(targetState.x, idealTarget.x, m_fRate[2]), Lerp(targetState.y, idealTarget.y, m_fRate[3]),
               Lerp(targetState.z, idealTarget.z, m_fRate[2]), 0.0f};
}

void CActCamera::CalcAngles(Vector4* anglesOut, float* yawDelta, const Vector4& angles, const Vector4& eye,
                            const Vector4&) {
    *anglesOut = angles;
    *yawDelta = 0.0f;
    // While a view blend runs the yaw is held, and the zero delta also means no banking.
    if ((m_uBlendFlags & kCameraViewBlend) != 0 || m_pTarget == nullptr) {
        return;
    }
    const Vector4 castPos = CastPosition(*m_pTarget);
    const float towards = std::atan2(castPos.x - eye.x, castPos.z - eye.z);
    const float from = Degrees360(angles.y);
    // Turns 70% of the short way towards the cast: from 10 to 350 degrees the difference wraps to
    // -20, the move is -14 and the yaw ends at -4. Pitch and roll stay as they were.
    const float move = WrapDegrees180(Degrees360(towards) - from) * 0.7f;
    anglesOut->y = WrapDegrees180(from + move) * kDegToRad;
    *yawDelta = move * kDegToRad;
}

void CActCamera::CalcUp(Vector4* upOut, const Vector4& baseUp, const Vector4& upState, float yaw,
                        float yawDelta) {
    const float ff = FrameStep();
    Vector4 up = baseUp;
    // A step of 0 must not reach the division by ff.
    if (m_bNoRoll == 0 && ff > 0.0f) {
        const float r = yawDelta * 4.5f / ff;
        const float threshold = kPi / 16.0f;
        // Subtracting the dead zone of 11.25 degrees lets the bank start from 0. A turn of 5
        // degrees in a step of 1 gives r = 22.5 and a bank of 11.25; the bank stops at 30. Without
        // a bank, the easing below brings the up vector back to level.
        if (std::fabs(r) > threshold) {
            const float bank = std::clamp(r > 0.0f ? r - threshold : r + threshold, -kPi / 6.0f, kPi / 6.0f);
            up = BankUp(baseUp, yaw, bank);
        }
    }
    *upOut = Add(upState, Scale(Sub(up, upState), std::min(ff * 0.05f, 1.0f)));
}

void CActCamera::UpdateShake() {
    const float ff = FrameStep();
    // Walks the addresses of the two channels so that a finished shake can clear its own. The
    // shake object is only let go, not freed, and its countdown and direction are changed in
    // place.
    for (CameraShake** channel : {&m_pShake, &m_pShake2}) {
        CameraShake* shake = *channel;
        if (shake == nullptr) {
            continue;
        }
        // After a field hit the corrected eye is not moved, but the shake's time still runs down.
        if (m_bFieldHit == 0) {
            Vector4 eye, target;
            GetEye(&eye, false);
            GetTarget(&target, false);
            Vector4 dir;
            bool found = false;
            // Looks for a direction pointing against the previous one, so the view swings back and
            // forth. After ten misses the last draw is used without normalizing. The draws run z,
            // y, x; another order would give other directions from the same random sequence.
            for (int k = 0; k < 10 && !found; ++k) {
                const float z = RandomUnit();
                const float y = RandomUnit();
                const float x = RandomUnit();
                dir = {x, y, z, 0.0f};
                found = Dot3(dir, shake->direction) < 0.0f;
            }
            if (found) {
                dir = Normalize3(dir);
            }
            shake->direction = dir;
            // Fades linearly with the time left: 5 of 20 at strength 0.4 gives 0.1. A total of 0
            // gives no movement instead of a division by 0.
            const float amplitude =
                shake->total > 0.0f ? (shake->remaining / shake->total) * shake->strength : 0.0f;
            // Eye and look-at point get the same move, so the view direction does not change.
            const Vector4 move = Scale(dir, amplitude);
            SetEye(Add(eye, move));
            SetTarget(Add(target, move));
        }
        shake->remaining -= ff;
        if (shake->remaining <= 0.0f) {
            *channel = nullptr;
        }
    }
}

void CActCamera::UpdateBlend() {
    // Once released, a brake loses a tenth per call; a full brake of 1 drops below 0.0001 and
    // snaps to 0 after 88 calls.
    if ((m_uBlendFlags & kCameraImpactHeld) == 0) {
        for (float* brake : {&m_fImpactH, &m_fImpactV}) {
            *brake *= 0.9f;
            if (std::fabs(*brake) < 0.0001f) {
                *brake = 0.0f;
            }
        }
    }
    // The last step clamps to 1 and clears the flag, yet still interpolates below, so the offsets
    // end exactly on their goal. The follow flags and m_fViewT stay set after the blend.
    if ((m_uBlendFlags & kCameraViewBlend) != 0) {
        m_fViewT += m_fViewStep;
        if (m_fViewT >= 1.0f) {
            m_fViewT = 1.0f;
            m_uBlendFlags &= ~kCameraViewBlend;
        }
        m_vViewEye = Lerp(m_vViewFrom[0], m_vViewTo[0], m_fViewT);
        m_vViewTarget = Lerp(m_vViewFrom[1], m_vViewTo[1], m_fViewT);
    }
    if ((m_uBlendFlags & kCameraParamBlend) != 0) {
        m_fParamT += m_fParamStep;
        if (m_fParamT >= 1.0f) {
            m_fParamT = 1.0f;
            m_uBlendFlags &= ~kCameraParamBlend;
        }
        m_fParam = Lerp(m_fParamFrom, m_fParamTo, m_fParamT);
    }
}

void CActCamera::OnFieldHit(Vector4* eye, Vector4* target, Vector4* up, const Vector4& eye0,
                            const Vector4& target0, const Vector4& up0) {
    *eye = eye0;
    *target = target0;
    *up = up0;
}

bool CActCamera::CheckFieldHit(const Vector4& eye, const Vector4& target, Vector4* eyeOut, Vector4* targetOut,
                               std::uint32_t mask) {
    const CFieldCtrl* field = CFieldCtrl::GetActive();
    if (field == nullptr || field->GetTouch() == nullptr) {
        return false;
    }
    // Points from the look-at point back to the eye. The first test runs that way and 0.1 past the
    // eye: with the eye 5 away and a wall at 3, it covers 5.1 and puts the eye at 2.9.
    const Vector4 dir = Normalize3(Sub(eye, target));
    Vector4 moved = eye;
    bool hitAny = false;
    TouchHit hit;
    if (field->CheckLineHit(target, Add(eye, Scale(dir, 0.1f)), &hit, mask, false)) {
        moved = Sub(hit.point, Scale(dir, 0.1f));
        hitAny = true;
    }
    // Short probes to the sides and up and down keep the eye off walls it grazes.
    Vector4 up;
    // This is the up vector already set on the camera; Update sets the new one only after
    // CalcCamera returns.
    GetUp(&up, false);
    const Vector4 side = Normalize3(Cross3(up, dir));
    const Vector4 upDir = Normalize3(up);
    const Vector4 probes[4] = {side, Scale(side, -1.0f), upDir, Scale(upDir, -1.0f)};
    for (const Vector4& probe : probes) {
        TouchHit sideHit;
        // A probe of length 0, as when up is parallel to the view, has no direction to test. Each
        // probe starts from the eye as the earlier ones left it.
        if (Dot3(probe, probe) > 0.0f &&
            field->CheckLineHit(moved, Add(moved, Scale(probe, 0.1f)), &sideHit, mask, false)) {
            moved = Sub(sideHit.point, Scale(probe, 0.1f));
            // The last surface hit replaces the earlier ones, so the check near the cast uses its
            // normal.
            hit = sideHit;
            hitAny = true;
        }
    }
    if (!hitAny) {
        return false;
    }
    moved.w = 0.0f;
    // The look-at point is set at the same distance from the moved eye but along the original view
    // direction, so a sideways push slides the view without turning it.
    const float reach = std::sqrt(Dot3(Sub(target, moved), Sub(target, moved)));
    Vector4 movedTarget = Add(moved, Scale(Normalize3(Sub(target, eye)), reach));
    movedTarget.w = 0.0f;
    if (m_pTarget != nullptr && reach < m_pTarget->GetHitRadius(-1)) {
        // So close to the cast that the eye would sit behind the surface it hit, looking at the cast
        // through it: keep the uncorrected view.
        const Vector4 look = Add(CastPosition(*m_pTarget), m_vLookAtOffset);
        if (Dot3(Sub(look, moved), hit.normal) < 0.0f) {
            return false;
        }
    }
    if (eyeOut != nullptr) {
        *eyeOut = moved;
    }
    if (targetOut != nullptr) {
        *targetOut = movedTarget;
    }
    return true;
}

void CActCamera::Reset() {
    // Setting the distance and its scale first leaves CalcCamera no gap to ease.
    m_fDistance = GetDistance();
    m_fDistanceScale = 1.0f;
    if (m_pTarget != nullptr) {
        Vector4 eye, target, up, angles;
        CalcCamera(false, &eye, &target, &up, &angles);
        angles.w = 0.0f;
        SetTarget(target);
        SetEye(eye);
        SetUp(up);
        SetRotation(angles);
        // CalcCamera has just stored its eased values; these lines replace them with the ideal
        // pose, so the next Update starts from there.
        m_vEyeState = eye;
        m_vTargetState = target;
        m_vUpState = up;
    }
    ClearBlend();
    m_pShake = nullptr;
    std::fill(std::begin(m_fRate), std::end(m_fRate), 0.1f);
    CalcView();
    CalcProjection();
    if (!IsFrustumValid()) {
        CalcFrustum();
    }
}

// Only turns the camera: pitch and roll become 0, the eye stays, and the matrices are not rebuilt
// here. Yaw 0 faces +z and 90 degrees faces +x.
void CActCamera::FaceTarget() {
    if (m_pTarget == nullptr) {
        return;
    }
    const Vector4 castPos = CastPosition(*m_pTarget);
    SetRotation({0.0f, std::atan2(castPos.x - m_vEyeState.x, castPos.z - m_vEyeState.z), 0.0f, 0.0f});
    ClearBlend();
    m_pShake = nullptr;
    std::fill(std::begin(m_fRate), std::end(m_fRate), 0.1f);
}

// Mode 0 brakes both directions, 1 horizontal only, 2 vertical only. The value is the share of
// follow speed that remains: 0.25 stores a brake of 0.75. The brake holds until ReleaseImpact,
// after which UpdateBlend fades it.
void CActCamera::SetImpact(std::int32_t mode, float value) {
    m_uBlendFlags |= kCameraImpactHeld;
    if (mode == 0 || mode == 1) {
        m_fImpactH = 1.0f - value;
    }
    if (mode == 0 || mode == 2) {
        m_fImpactV = 1.0f - value;
    }
}

void CActCamera::ReleaseImpact() {
    m_uBlendFlags &= ~kCameraImpactHeld;
}

// Blends the view offsets back to zero, starting from their current values so that interrupting a
// running blend causes no jump. With frames at 0 or less, the next UpdateBlend finishes it.
void CActCamera::StartViewBlend(float frames) {
    m_vViewFrom[0] = m_vViewEye;
    m_vViewFrom[1] = m_vViewTarget;
    m_vViewTo[0] = m_vViewTo[1] = {};
    m_bFollowYaw = m_bFollowPitch = 0;
    m_fViewT = 0.0f;
    m_fViewStep = frames > 0.0f ? 1.0f / frames : 1.0f;
    m_uBlendFlags |= kCameraViewBlend;
}

// Mode 0 sets the goal for eye and look-at point, 1 for the eye, 2 for the look-at point. A goal
// that is not chosen keeps its earlier value, and that part blends towards it again.
void CActCamera::StartViewOffset(std::uint32_t mode, const Vector4& offset, bool followYaw, bool followPitch,
                                 float frames) {
    if (mode == 0 || mode == 1) {
        m_vViewTo[0] = offset;
    }
    if (mode == 0 || mode == 2) {
        m_vViewTo[1] = offset;
    }
    m_vViewFrom[0] = m_vViewEye;
    m_vViewFrom[1] = m_vViewTarget;
    m_bFollowYaw = followYaw ? 1 : 0;
    m_bFollowPitch = followPitch ? 1 : 0;
    m_fViewT = 0.0f;
    m_fViewStep = frames > 0.0f ? 1.0f / frames : 1.0f;
    m_uBlendFlags |= kCameraViewBlend;
}

void CActCamera::StartParamBlend(float value, float frames) {
    m_fParamFrom = m_fParam;
    m_fParamTo = value;
    m_fParamT = 0.0f;
    m_fParamStep = frames > 0.0f ? 1.0f / frames : 1.0f;
    m_uBlendFlags |= kCameraParamBlend;
}

void CActCamera::EndParamBlend(float frames) {
    // The first call sets the goal to 0, so repeated calls do not restart the fade.
    if (m_fParamTo > 0.0f) {
        StartParamBlend(0.0f, frames);
    }
}

void CActCamera::SetZoom(float value, float time, float back) {
    // A weaker zoom cannot replace a stronger one still running, but an equal one restarts it. The
    // current, possibly fading, zoom is compared, not its peak.
    if (m_fZoomTime > 0.0f && m_fZoom > value) {
        return;
    }
    m_fZoom = m_fZoomValue = value;
    // Update takes off half the frame step, so a time of 30 lasts 60 updates at step 1. The back
    // time is the final part of this time, not an addition to it.
    m_fZoomTime = time;
    m_fZoomBack = back;
}

// Takes degrees and stores radians. The frames set the speed of the approach, not the moment it
// ends; 0 or less jumps there on the next Update.
void CActCamera::SetFovTarget(float degrees, float frames) {
    m_fFovTarget = degrees * kDegToRad;
    m_fFovRate = frames > 0.0f ? 1.0f / frames : 1.0f;
}

void CActCamera::ResetFovTarget() {
    m_fFovTarget = kPi / 4.0f;
    m_fFovRate = 1.0f / 30.0f;
}

bool CActCamera::IsNearTarget() const {
    if (m_pTarget == nullptr) {
        return false;
    }
    Vector4 eye;
    // Uses the eye as set on the camera, including field correction and shake, not the eased
    // state.
    GetEye(&eye, false);
    const Vector4 d = Sub(CameraLockOnPos(*m_pTarget), Vector4{eye.x, eye.y, eye.z, 0.0f});
    return Dot3(d, d) <= GetNearDistance() * GetNearDistance();
}

void CActCamera::SetView(const Vector4& eye, const Vector4& target, const Vector4& up) {
    SetEye(eye);
    SetTarget(target);
    CCamera::SetUp(up);
    // Without these the next Update would ease from the old pose and undo the cut.
    m_vEyeState = eye;
    m_vTargetState = target;
    m_vUpState = up;
}
