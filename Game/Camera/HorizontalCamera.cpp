/*
 * Frames two casts from the side: the look-at point is the middle of their lock-on positions, and
 * the eye stands off it by a side offset that grows with their distance. The setters filter the
 * framing values, ScaleOf turns a distance into a bounded factor, and CalcCamera joins the two
 * before the follow, angle and up steps. Init has to supply usable framing values first, and
 * without both a target and a partner CalcCamera leaves its outputs untouched.
 */
#include "Game/Camera/HorizontalCamera.h"

#include "Game/Camera/CameraMath.h"
#include "Game/Camera/CameraTargetServices.h"
#include "Game/Obj/Cast/Cast.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>

using namespace cameramath;
using platform::os::DebugPrint;

void CHorizontalCamera::Init() {
    CActCamera::Init();
    m_pPartner = nullptr;
    m_vSideOffset = kSideOffset;
    m_fWidth = kWidth;
    m_fMinScale = kMinScale;
    m_fMaxScale = kMaxScale;
    m_uLogged = 0;
}

void CHorizontalCamera::Exit() {
    m_pPartner = nullptr;
    m_vSideOffset = {};
    m_fWidth = m_fMinScale = m_fMaxScale = 0.0f;
    m_uLogged = 0;
    CActCamera::Exit();
}

// Only a change of partner clears the logged bits, so setting the same one again every frame does
// not repeat the messages.
void CHorizontalCamera::SetPartner(const CCast* cast) {
    if (cast != m_pPartner) {
        m_uLogged = 0;
    }
    m_pPartner = cast;
}

// Each refusal is one bit of m_uLogged, so the kinds are remembered independently and a second
// call for the same kind returns false.
bool CHorizontalCamera::FirstRefusal(Refusal refusal) {
    const bool first = (m_uLogged & refusal) == 0;
    m_uLogged = static_cast<std::uint8_t>(m_uLogged | refusal);
    return first;
}

void CHorizontalCamera::SetSideOffset(const Vector4& offset) {
    // w is not tested, since CalcCamera clears the w of the eye built from this offset.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || !std::isfinite(offset.z)) {
        if (FirstRefusal(kOffset)) {
            DebugPrint("CHorizontalCamera: the partner's side offset is not finite; kept (%g, %g, %g)\n",
                       static_cast<double>(m_vSideOffset.x), static_cast<double>(m_vSideOffset.y),
                       static_cast<double>(m_vSideOffset.z));
        }
        return;
    }
    m_vSideOffset = offset;
}

void CHorizontalCamera::SetWidth(float width) {
    // The negated finite test comes first because a NaN width would pass the comparison with 0.
    if (!std::isfinite(width) || width <= 0.0f) {
        if (FirstRefusal(kWidthRefused)) {
            DebugPrint("CHorizontalCamera: the partner's width %g frames nothing; kept %g\n",
                       static_cast<double>(width), static_cast<double>(m_fWidth));
        }
        return;
    }
    m_fWidth = width;
}

void CHorizontalCamera::SetMinScale(float scale) {
    if (!std::isfinite(scale)) {
        if (FirstRefusal(kLower)) {
            DebugPrint("CHorizontalCamera: the partner's lower scale bound is not finite; kept %g\n",
                       static_cast<double>(m_fMinScale));
        }
        return;
    }
    m_fMinScale = scale;
}

void CHorizontalCamera::SetMaxScale(float scale) {
    if (!std::isfinite(scale)) {
        if (FirstRefusal(kUpper)) {
            DebugPrint("CHorizontalCamera: the partner's upper scale bound is not finite; kept %g\n",
                       static_cast<double>(m_fMaxScale));
        }
        return;
    }
    m_fMaxScale = scale;
    // Both bounds stand now (the boss writes the lower first): a pair the wrong way round is swapped.
    if (m_fMinScale > m_fMaxScale && FirstRefusal(kReversed)) {
        DebugPrint("CHorizontalCamera: the partner's scale bounds %g..%g are the wrong way round; swapped\n",
                   static_cast<double>(m_fMinScale), static_cast<double>(m_fMaxScale));
    }
}

// The bounds are kept as written and ordered where read, so the order the two are written in does not
// matter.
float CHorizontalCamera::GetMinScale() const {
    return std::min(m_fMinScale, m_fMaxScale);
}

float CHorizontalCamera::GetMaxScale() const {
    return std::max(m_fMinScale, m_fMaxScale);
}

float CHorizontalCamera::ScaleOf(float distance) const {
    const float low = GetMinScale();
    // With the default width 6.5 and bounds 1 to 2, a distance of 9.75 gives 1.5, 3 gives 0.46 and
    // is raised to 1, and 20 gives 3.08 and is cut to 2. A width of 0, as Exit leaves it, takes
    // the lower bound instead of dividing.
    const float k = m_fWidth > 0.0f ? distance / m_fWidth : low;
    return std::min(std::max(k, low), GetMaxScale());
}

void CHorizontalCamera::CalcCamera(bool apply, Vector4* eyeOut, Vector4* targetOut, Vector4* upOut,
                                   Vector4* anglesOut) {
    if (m_pTarget == nullptr || m_pPartner == nullptr) {
        return;
    }
    // The view as it stands before this step is read first; the follow, angle and up steps all
    // work from it.
    const Vector4 angles0 = Current().m_Rotation;
    Vector4 eye0, target0, up0;
    GetEye(&eye0, false);
    GetTarget(&target0, false);
    GetUp(&up0, false);

    const Vector4 a = CameraLockOnPos(*m_pTarget);
    const Vector4 b = CameraLockOnPos(*m_pPartner);
    // Casts at x 2 and x 6 have their middle at x 4. Their distance 4 is below the default width,
    // so the scale is 1 and the default offset puts the eye at x -4. The offset is added along the
    // world axes and does not turn with the casts.
    Vector4 mid = Add(a, Scale(Sub(b, a), 0.5f));
    mid.w = 0.0f;
    const float k = ScaleOf(Distance3(a, b));
    // The offset scales about the middle, not the world origin: far from the origin the fight stays framed.
    Vector4 idealEye = Add(mid, Scale(m_vSideOffset, k));
    idealEye.w = 0.0f;
    // The ideal pair is stored even when apply is false.
    m_vIdealEye = idealEye;
    m_vIdealTarget = mid;

    // Without apply the rates stay 1. The eye and target from FollowPos then serve only
    // CalcAngles, as the outputs below take the ideal positions and the plain up vector.
    float rates[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (apply) {
        CalcFollowRate(&rates[0], &rates[1], &rates[2], &rates[3], eye0, target0);
    }
    Vector4 eye, target;
    FollowPos(&eye, &target, idealEye, mid, eye0, target0, rates[0], rates[1], rates[2], rates[3]);
    Vector4 angles;
    float yawDelta = 0.0f;
    CalcAngles(&angles, &yawDelta, angles0, eye, target);
    const Vector4 baseUp{0.0f, 1.0f, 0.0f, 0.0f};
    Vector4 up = baseUp;
    if (apply) {
        CalcUp(&up, baseUp, up0, angles.y, yawDelta);
    }
    // Each output is optional, so a caller may pass null for what it does not need.
    if (eyeOut != nullptr) {
        *eyeOut = apply ? eye : idealEye;
    }
    if (targetOut != nullptr) {
        *targetOut = apply ? target : mid;
    }
    if (upOut != nullptr) {
        *upOut = apply ? up : baseUp;
    }
    if (anglesOut != nullptr) {
        *anglesOut = angles;
    }
}
