// The lying player fitted to uneven ground, and the wall probe of the event actions. Both run on the
// character's cast update job; the touch buffers they take are shared with every other job.
#include "Engine/Touch/ChkPolyTch.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/ActCast/CastField.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/DownPose.h"
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"

#include <cmath>

using namespace actvec;

namespace {

constexpr std::uint32_t kAllGround = 0x7FFFFFFFu;
// Each ground line runs this far above and below its point, one unit in all.
constexpr float kProbeHalf = 0.5f;
// A hit normal this flat or flatter is a wall.
constexpr float kWallNormalY = 0.15f;
// (13, 54) is fitted only once its motion lies still, in its last frames.
constexpr float kLyingTail = 40.0f;

// One line test: the active field's collision, else the checker's on a buffer the caller holds.
class CDownLines {
public:
    // Takes a shared touch buffer only when there is no field, and holds it for the object's
    // lifetime. LockBufferWait can block, so keep such objects short-lived.
    CDownLines(const ICastField* field, CChkPolyTch& checker) : m_field(field), m_checker(checker) {
        if (m_field == nullptr) {
            m_number = CPolyTouch::LockBufferWait();
            m_checker.SetWork(CPolyTouch::GetBuffer(m_number));
        }
    }
    ~CDownLines() {
        if (m_field == nullptr) {
            // The checker lets go of the buffer before it is unlocked; the other way round it
            // could still point at memory another job has taken.
            m_checker.SetWork(nullptr);
            CPolyTouch::UnlockBuffer(m_number);
        }
    }
    // A copy would unlock the same buffer twice.
    CDownLines(const CDownLines&) = delete;
    CDownLines& operator=(const CDownLines&) = delete;

    // `hit` holds a usable result only when this returns true; callers keep that fact in a bit or
    // return at once.
    bool Test(const Vector4& start, const Vector4& end, TouchHit* hit) const {
        if (m_field != nullptr) {
            return m_field->CheckLineHit(start, end, hit, kAllGround, false);
        }
        std::int32_t kind = 0;
        return m_checker.CheckLine(start, end, hit, 0xFFFFFFFFu, true, &kind);
    }

private:
    const ICastField* m_field;
    CChkPolyTch& m_checker;
    std::int32_t m_number = -1;
};

// The pitch of d; false (angle untouched) for a vector too short to have one.
bool PitchOf(const Vector4& d, float* angle) {
    // The limit is on the squared length, so vectors under 0.01 units are refused.
    if (LengthSq3(d) < 0.0001f) {
        return false;
    }
    const Vector4 u = Unit3(d);
    *angle = std::atan2(u.y, std::hypot(u.z, u.x));
    // Positive is upward: (0, 1, 1) gives 45 degrees, about 0.785 radians.
    return true;
}

// True only when every bit of the mask is set, so back | feet needs both grounds.
bool Has(std::uint32_t bits, std::uint32_t mask) {
    return (bits & mask) == mask;
}

} // namespace

// Bit i says that ground[i] was hit, and two further bits cover the lines from the back to the
// head and to the feet. One buffer serves all the tests and is released on return.
DownProbes ProbeDownPose(const Vector4 (&points)[kDownPointCount], const ICastField* field, CChkPolyTch& checker) {
    DownProbes out;
    const CDownLines lines(field, checker);
    for (int i = 0; i < kDownPointCount; ++i) {
        // A point at height 2 is tested from 2.5 down to 1.5, so ground slightly above the joint
        // is found as well.
        const Vector4 top = Add3(points[i], {0.0f, kProbeHalf, 0.0f, 0.0f});
        const Vector4 bottom = Add3(points[i], {0.0f, -kProbeHalf, 0.0f, 0.0f});
        if (lines.Test(top, bottom, &out.ground[i])) {
            out.bits |= 1u << i;
        }
    }
    if (lines.Test(points[kDownBack], points[kDownHead], &out.toHead)) {
        out.bits |= kDownBackToHead;
    }
    if (lines.Test(points[kDownBack], points[kDownFeet], &out.toFeet)) {
        out.bits |= kDownBackToFeet;
    }
    return out;
}

// Works from the probes alone. For the leg and the back a wall wins over the ground, and ground
// under the back only counts as a drop at the other end. An angle with no case keeps its default.
DownPoseAngles DownPoseAnglesOf(const DownProbes& p) {
    DownPoseAngles a;
    const std::uint32_t back = 1u << kDownBack;
    const std::uint32_t head = 1u << kDownHead;
    const std::uint32_t feet = 1u << kDownFeet;
    const Vector4& backHit = p.ground[kDownBack].point;
    if (Has(p.bits, kDownBackToFeet) && std::fabs(p.toFeet.normal.y) <= kWallNormalY) {
        // A wall between the back and the feet: its steepness becomes a bend of up to 90 degrees.
        if (LengthSq3(Sub3(backHit, p.toFeet.point)) >= 0.0001f) {
            // An upright wall, normal.y 0, gives -90 degrees; one at 0.15 gives 13.5 - 90 = -76.5.
            // The last factor turns degrees into radians.
            a.leg = (p.toFeet.normal.y * 90.0f - 90.0f) * 0.017453292f;
        }
    } else if (Has(p.bits, back | feet)) {
        // Taken from the feet to the back, while the back's angle below runs from the back to the
        // head. Feet lower than the back therefore give a positive leg angle, a lower head a
        // negative back angle.
        PitchOf(Sub3(backHit, p.ground[kDownFeet].point), &a.leg);
    } else if (Has(p.bits, back)) {
        a.leg = kDownDropAngle;
    }
    if (Has(p.bits, kDownBackToHead) && std::fabs(p.toHead.normal.y) <= kWallNormalY) {
        PitchOf(Sub3(p.toHead.point, backHit), &a.back);
    } else if (Has(p.bits, head | back)) {
        PitchOf(Sub3(p.ground[kDownHead].point, backHit), &a.back);
    } else if (Has(p.bits, back)) {
        a.back = -kDownDropAngle;
    }
    // An elbow has no drop case: without ground under both it and the back its angle is left
    // alone.
    if (Has(p.bits, back | (1u << kDownElbowR))) {
        PitchOf(Sub3(p.ground[kDownElbowR].point, backHit), &a.elbowR);
    }
    if (Has(p.bits, back | (1u << kDownElbowL))) {
        PitchOf(Sub3(p.ground[kDownElbowL].point, backHit), &a.elbowL);
    }
    return a;
}

void CActPlayable::FitDownPose() {
    if (m_actKind != kActDamage || (m_actNo != 54 && m_actNo != 55)) {
        return;
    }
    // With an end frame of 100 the fitting starts after frame 60. Action 55 is fitted from its
    // first frame.
    if (m_actNo == 54 && !(m_motFrame + kLyingTail > m_motEndFrame)) {
        return;
    }
    SetLookAtPos({0.0f, 0.0f, 0.0f, 0.0f});
    const std::int32_t part = GetBodyPart();
    CPhyGex2Instance* body = GetPartsInstance(part);
    if (body == nullptr || !IsPartsCreated(part)) {
        return;
    }
    struct Joints {
        std::int32_t head, lback, ankleR, ankleL, elbowR, elbowL, groinL, groinR, clavicleR, clavicleL;
    };
    const Joints j{GetJointIndexByName(part, "head"),       GetJointIndexByName(part, "lback"),
                   GetJointIndexByName(part, "ankle_R"),    GetJointIndexByName(part, "ankle_L"),
                   GetJointIndexByName(part, "elbow_R"),    GetJointIndexByName(part, "elbow_L"),
                   GetJointIndexByName(part, "groin_L"),    GetJointIndexByName(part, "groin_R"),
                   GetJointIndexByName(part, "clavicle_R"), GetJointIndexByName(part, "clavicle_L")};
    // A body without the joints of a lying pose keeps it as authored.
    for (const std::int32_t joint : {j.head, j.lback, j.ankleR, j.ankleL, j.elbowR, j.elbowL, j.groinL, j.groinR,
                                     j.clavicleR, j.clavicleL}) {
        if (joint < 0) {
                    return;
        }
    }
    const auto at = [&](std::int32_t joint) {
        Matrix44 m;
        // Row 3 of the joint matrix is its translation.
        GetJointMatrix(&m, part, joint, false);
        return Vector4{m.m[3][0], m.m[3][1], m.m[3][2], 0.0f};
    };
    // The order must match the kDown point indices that ProbeDownPose and DownPoseAnglesOf use.
    // The feet are one point, midway between the ankles.
    const Vector4 points[kDownPointCount] = {at(j.head), at(j.lback), Scale3(Add3(at(j.ankleR), at(j.ankleL)), 0.5f),
                                             at(j.elbowR), at(j.elbowL)};
    const DownPoseAngles a = DownPoseAnglesOf(ProbeDownPose(points, GetCastField(), m_TouchChk));
    body->SetJointAngleLimit(kDownHipLimitXY, kDownHipLimitXY, kDownHipLimitZ, j.groinL);
    body->SetJointAngleLimit(kDownHipLimitXY, kDownHipLimitXY, kDownHipLimitZ, j.groinR);
    body->SetJointAngleLimit(kDownBackLimit, kDownBackLimit, kDownBackLimit, j.lback);
    for (const std::int32_t groin : {j.groinL, j.groinR}) {
        // The leg angle turned by the hip's own matrix gives the hip's twist.
        Matrix44 m;
        GetJointMatrix(&m, part, groin, false);
        body->SetJointAdjustAngle(a.leg, 0.0f, -(a.leg * m.m[0][1]), groin);
    }
    body->SetJointAdjustAngle(a.back, 0.0f, 0.0f, j.lback);
    // The clavicle takes half the elbow's pitch on two axes, the second with opposite sign on the
    // left: 0.2 gives 0.1 and 0.1 on the right, 0.1 and -0.1 on the left.
    body->SetJointAdjustAngle(0.5f * a.elbowR, 0.5f * a.elbowR, 0.0f, j.clavicleR);
    body->SetJointAdjustAngle(0.5f * a.elbowL, -0.5f * a.elbowL, 0.0f, j.clavicleL);
}

bool CActPlayable::IsWallAround(float radius) {
    Vector4 centre;
    GetCenterPos(&centre);
    // Made once outside the loop so that all eight tests share one buffer lock; the early return
    // releases it too.
    const CDownLines lines(GetCastField(), m_TouchChk);
    for (int k = 0; k < 8; ++k) {
        const float angle = m_vRot.y + static_cast<float>(k) * 0.7853982f;
        // The ends are laid out from m_vPos, not from the centre where the lines start, so a line
        // slopes when the two differ in height.
        const Vector4 end = Add3(m_vPos, {std::sin(angle) * radius, 0.0f, std::cos(angle) * radius, 0.0f});
        TouchHit hit;
        if (lines.Test(centre, end, &hit)) {
            return true;
        }
    }
    return false;
}
