/*
 * Steps a spring point that trails its joint, keeps two such points apart and copies joint frames
 * from a cast into a point. StepSpringPoint combines velocity, spring pull and impulse, writes the
 * offset into the buffer half m_iBuf does not name, then limits how far the point strays: by a
 * ball in follow mode, otherwise by a box in joint space. SeparateBustPoints changes velocities
 * alone, so its push shows in the next step.
 */
#include "Game/Physics/SpringPoint.h"

#include "Game/Obj/Cast/Cast.h"
#include "Game/Physics/PhysicsMath.h"

#include <algorithm>

using namespace phys;

namespace {

constexpr float kImpulseMax = 0.0125f;
constexpr float kBustGap = 0.08f;

} // namespace

void StepSpringPoint(PhysSpringPoint& p, const PhysSpringPoint& source, bool useSource, bool snap,
                     float springScale) {
    const int h = (p.m_iBuf ^ 1) & 1;
    const Matrix44& m = p.m_mtxJoint;
    const PhysSpringPoint& s = useSource ? source : p;
    float k = s.m_fSpring;
    const float d = s.m_fDamping;
    if (p.m_bFollow == 0) {
        k *= springScale;
    }
    if (snap) {
        k = 0.95f;
    }
    const float impulseSq = Dot3(p.m_vImpulse, p.m_vImpulse);
    if (impulseSq >= kImpulseMax * kImpulseMax) {
        p.m_vImpulse = Scale(p.m_vImpulse, kImpulseMax / std::sqrt(impulseSq));
    }
    const Vector4 trans = Row(m, 3);
    // Carrying the point along with the joint's translation leaves only the joint's turning for it
    // to lag behind.
    if (p.m_bFollow != 0) {
        p.m_vPoint = Add(p.m_vPoint, Sub(trans, p.m_vPrevTrans));
    }
    const Vector4 rest = TransformPoint(p.m_vRestOfs[h], m);
    const Vector4 v = Scale(p.m_vVelocity, d);
    p.m_vPoint = Add(p.m_vPoint, v);
    // The pull is measured after the point has moved and takes effect in the next step's movement.
    p.m_vVelocity = Add(Add(v, Scale(Sub(rest, p.m_vPoint), k)), p.m_vImpulse);
    p.m_vOffset[h] = Sub(p.m_vPoint, rest);
    p.m_vPrevTrans = trans;
    p.m_vPrevOrigin = p.m_vOrigin;
    // A damping of 0.8 with a spring of 0.3 halves the impulse each step.
    p.m_vImpulse = Scale(p.m_vImpulse, d - k);
    p.m_vImpulseOut = p.m_vImpulse;
    if (p.m_bFollow != 0) {
        const float r = Length3(p.m_vOffset[h]);
        // m_fMaxZ serves as the ball's radius here. A limit of 0.05 against r 0.1 halves both
        // offset and velocity.
        if (r >= p.m_fMaxZ && r > 0.0f) {
            const float f = p.m_fMaxZ / r;
            const Vector4 held = Scale(p.m_vOffset[h], f);
            p.m_vPoint = Sub(p.m_vPoint, Sub(p.m_vOffset[h], held));
            p.m_vOffset[h] = held;
            p.m_vVelocity = Scale(p.m_vVelocity, f);
        }
        return;
    }
    const Matrix44 inverse = InverseAffine(m);
    Vector4 local = Sub(TransformPoint(p.m_vPoint, inverse), p.m_vRestOfs[h]);
    const float lo[3] = {s.m_fMinX, s.m_fMinY, s.m_fMinZ};
    const float hi[3] = {s.m_fMaxX, s.m_fMaxY, s.m_fMaxZ};
    bool clamped = false;
    for (int i = 0; i < 3; ++i) {
        float& c = (&local.x)[i];
        const float before = c;
        c = std::max(c, lo[i]);
        c = std::min(c, hi[i]);
        clamped = clamped || c != before;
    }
    // Only a changed point goes back through the matrix, so one inside the box gathers no rounding
    // error.
    if (clamped) {
        p.m_vPoint = TransformPoint(Add(local, p.m_vRestOfs[h]), m);
    }
    if (HasNan(p.m_vPoint)) {
        p.m_vPoint = rest;
    }
    p.m_vOffset[h] = Sub(p.m_vPoint, rest);
}

void SeparateBustPoints(PhysSpringPoint& a, PhysSpringPoint& b) {
    const Vector4 d = Sub(a.m_vPoint, b.m_vPoint);
    const float q = Dot3(d, d);
    if (q > kBustGap * kBustGap) {
        return;
    }
    const float dist = std::sqrt(q);
    // A distance of 0.05 gives each point 0.015, half the shortfall. Coincident points have no
    // direction and get no push.
    const float push = (kBustGap - dist) * 0.5f;
    const Vector4 n = dist > 0.0f ? Scale(WithW(d, 0.0f), 1.0f / dist) : Vector4{};
    a.m_vVelocity = Add(a.m_vVelocity, Scale(n, push));
    b.m_vVelocity = Sub(b.m_vVelocity, Scale(n, push));
}

void CaptureJointFrame(PhysSpringPoint& point, const CCast* cast, std::uint32_t jointHash) {
    if (cast == nullptr) {
        return;
    }
    const std::int32_t part = cast->GetBodyPart();
    Matrix44 root;
    cast->GetJointMatrix(&root, part, 0, false);
    // Set before the joint lookup, so the inverse root is refreshed even when a joint is missing.
    point.m_mtxInvRoot = InverseAffine(root);
    const std::int32_t jointA = cast->GetJointIndex(part, jointHash);
    const std::int32_t jointB = cast->GetJointIndex(part, point.m_uJointHashB);
    if (jointA < 0 || jointB < 0) {
        return;
    }
    cast->GetJointMatrix(&point.m_mtxJointA, part, jointA, false);
    cast->GetJointMatrix(&point.m_mtxJointB, part, jointB, false);
}
