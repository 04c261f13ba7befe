/*
 * Moves and constrains simulated particles by editing their positions; velocity is not stored but
 * is the gap between m_vPos and m_vPrevPos. IntegrateParticle shifts the present position into
 * m_vPrevPos before it adds the step, so whatever the link and contact functions move after it
 * counts as velocity in the next step. A particle with a positive m_bImpulse is held, which
 * changes how it steps and which end of a link gives way. Nothing is kept here between calls: all
 * state lives in the arguments.
 */
#include "Game/Physics/PhysicsSolver.h"

#include "Game/Physics/PhysicsMath.h"
#include "Source_Dx11/System/Geometry.h"

#include <algorithm>
#include <cmath>

using namespace phys;

namespace {

constexpr float kDegrees = 57.29578f;

bool Held(const PhysParticle& p) {
    return p.m_bImpulse > 0;
}

// v cos t + (k x v) sin t + k (k . v)(1 - cos t).
Vector4 RotateAbout(const Vector4& v, const Vector4& k, float angle) {
    // k has to be unit length, or the result is stretched as well as turned.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector4 kv = Cross(k, v);
    const float kd = Dot3(k, v) * (1.0f - c);
    return {v.x * c + kv.x * s + k.x * kd, v.y * c + kv.y * s + k.y * kd, v.z * c + kv.z * s + k.z * kd,
            0.0f};
}

// The normal turned by the frame's rotation rows and made unit again, written back.
void TurnNormal(Vector4* normal, const Matrix44* frame) {
    if (frame != nullptr) {
        *normal = Vec3Normalize(TransformDir(*normal, *frame));
    }
}

} // namespace

// All rows are divided by one length, the longest row's or 1, so an evenly enlarged frame still
// gives plain projections. With rows of length 2, the first being (2, 0, 0), and v = (3, 0, 0), s
// is 2, a is (1, 0, 0) and x gets (3, 0, 0).
void ProjectOnAxes(const Matrix44& frame, const Vector4& v, Vector4* x, Vector4* y, Vector4* z) {
    float s = 1.0f;
    for (int i = 0; i < 3; ++i) {
        s = std::max(s, std::sqrt(Dot4(Row(frame, i), Row(frame, i))));
    }
    const float length = Length3(v);
    const Vector4 unit = Vec3Normalize(v);
    Vector4* outs[3] = {x, y, z};
    for (int i = 0; i < 3; ++i) {
        if (outs[i] == nullptr) {
            continue;
        }
        const Vector4 a = Scale(Row(frame, i), 1.0f / s);
        *outs[i] = length == 0.0f ? Vector4{} : Scale(a, length * Dot4(a, unit));
    }
}

Vector4 CalcVerletStep(const Vector4& position, const Vector4& previous, const Vector4& force, float dt,
                       float damping, float weight) {
    return WithW(Add(Scale(force, weight * dt * dt), Scale(Sub(position, previous), damping)), 0.0f);
}

void CollidePlane(PhysParticle& particle, const Vector4& point, const Vector4& normal, float minDistance,
                  float factor) {
    // A distance only if normal is unit length. With d 0.02, minDistance 0.05 and factor 0.5 the
    // particle moves 0.015 and ends at 0.035.
    const float d = Dot4(Sub(particle.m_vPos, point), normal);
    if (d < minDistance) {
        particle.m_vPos = Add(particle.m_vPos, Scale(normal, (minDistance - d) * factor));
    }
}

namespace {

// Turns the child about the parent toward the bend `limit` (radians) by `blend` of the excess.
void BendBack(const Vector4& grandparent, const Vector4& parent, PhysParticle& child, float limit, float blend) {
    const Vector4 u = Sub(parent, grandparent);
    const Vector4 v = Sub(child.m_vPos, parent);
    const float lu = Length3(u);
    const float lv = Length3(v);
    if (lu < 1e-6f || lv < 1e-6f) {
        return;
    }
    const float c = std::clamp(Dot3(u, v) / (lu * lv), -1.0f, 1.0f);
    const float bend = std::acos(c);
    Vector4 axis = Cross(u, v);
    const float la = Length3(axis);
    // Directions on one line have no cross product and so no axis to turn about; the child then
    // stays where it is.
    if (bend <= limit || la < 1e-6f) {
        return;
    }
    axis = Scale(axis, 1.0f / la);
    // Rodrigues' turn of v about the axis by -(bend - limit) x blend.
    const float turn = -(bend - limit) * blend;
    // A positive turn about u x v would widen the bend, hence the minus. A bend of 1.2 against a
    // limit of 1.0 with blend 0.5 turns by -0.1 and leaves 1.1; the distance to the parent is
    // kept.
    const float ct = std::cos(turn);
    const float st = std::sin(turn);
    const Vector4 turned =
        Add(Add(Scale(v, ct), Scale(Cross(axis, v), st)), Scale(axis, Dot3(axis, v) * (1.0f - ct)));
    child.m_vPos = WithW(Add(parent, turned), 1.0f);
}

} // namespace

void SolveBendLimit(const float* params, const PhysParticle& grandparent, const PhysParticle& parent,
                    PhysParticle& child) {
    if (params == nullptr) {
        return;
    }
    BendBack(grandparent.m_vPos, parent.m_vPos, child, params[3], params[5]);
    // The second pass measures the child where the first left it; a params[4] within 0.001 of zero
    // switches it off.
    if (std::fabs(params[4]) >= 0.001f) {
        BendBack(grandparent.m_vPos, parent.m_vPos, child, params[4], params[5]);
    }
}

void IntegrateParticle(Matrix44* scratch, PhysParticle& p, const Vector4& force, float dt, float damping,
                       bool skipAxisLocks) {
    const Vector4 previous = p.m_vPrevPos;
    const Vector4 v = Sub(p.m_vPos, previous);
    p.m_vPrevPos = p.m_vPos;
    // A held particle may not move against its touch.
    if (Held(p) && ((p.m_vImpulse.y > 0.0f && v.y < 0.0f) || (p.m_vImpulse.y < 0.0f && v.y > 0.0f))) {
        // With both at zero d is zero, and as m_vPrevPos already equals m_vPos the particle leaves
        // this step without velocity.
        dt = 0.0f;
        damping = 0.0f;
    }
    Vector4 d = CalcVerletStep(p.m_vPos, previous, force, dt, damping, p.m_fWeight);
    const PhysParticleParam* param = p.m_pParam;
    const bool locked =
        param != nullptr && (param->m_bFreeX == 0 || param->m_bFreeY == 0 || param->m_bFreeZ == 0);
    // Axis locks apply only while the particle is untouched and has next to no impulse. scratch is
    // written in this branch alone.
    if (Dot3(p.m_vImpulse, p.m_vImpulse) <= 1e-6f && p.m_bImpulse == 0 && !skipAxisLocks && locked) {
        *scratch = p.m_mJointA;
        Vector4 dParts[3];
        Vector4 oParts[3];
        ProjectOnAxes(*scratch, d, &dParts[0], &dParts[1], &dParts[2]);
        // The offsets are measured before any is removed, so one locked axis does not disturb the
        // next. Taking out both step and offset brings the particle back toward m_vStepAnimPos
        // along that axis.
        ProjectOnAxes(*scratch, Sub(p.m_vPos, p.m_vStepAnimPos), &oParts[0], &oParts[1], &oParts[2]);
        const std::uint8_t free[3] = {param->m_bFreeX, param->m_bFreeY, param->m_bFreeZ};
        for (int i = 0; i < 3; ++i) {
            if (free[i] == 0) {
                d = Sub(d, dParts[i]);
                p.m_vPos = Sub(p.m_vPos, oParts[i]);
            }
        }
    }
    p.m_vPos = WithW(Add(p.m_vPos, d), 1.0f);
}

void SolveDistance(const PhysLink& link, PhysParticle& a, PhysParticle& b) {
    Vector4 n = Sub(a.m_vPos, b.m_vPos);
    const float q = Dot3(n, n);
    const float weights = a.m_fWeight + b.m_fWeight;
    if (q < kPhysicsEpsilon || weights == 0.0f) {
        return;
    }
    const float dist = std::sqrt(q);
    n = Scale(n, 1.0f / dist);
    const float r = Dot4(Sub(Sub(a.m_vPos, a.m_vPrevPos), Sub(b.m_vPos, b.m_vPrevPos)), n);
    const float rest = link.m_fRestLen;
    // r is how fast the pair separates; a negative c draws it together. With weights 1 and 1, rest
    // 1.0, distance 1.2, stiffness 0.5, r 0 and c inside the band, c is -0.1 / 2 = -0.05, each
    // particle moves 0.025 and the distance becomes 1.15.
    float c = (-r - (dist - rest) * link.m_fStiffness) / weights;
    if (c > rest + link.m_fMax) {
        c = rest + link.m_fMax;
    } else if (c < link.m_fMin - rest) {
        c = link.m_fMin - rest;
    }
    // A held particle stays put and the other moves four times its usual share. When both are held
    // the larger m_bImpulse stays, and a wins a tie.
    if (Held(a) && a.m_bImpulse >= b.m_bImpulse) {
        b.m_vPos = Sub(b.m_vPos, Scale(n, 2.0f * c * b.m_fWeight));
    } else if (Held(b)) {
        a.m_vPos = Add(a.m_vPos, Scale(n, 2.0f * c * a.m_fWeight));
    } else {
        a.m_vPos = Add(a.m_vPos, Scale(n, 0.5f * c * a.m_fWeight));
        b.m_vPos = Sub(b.m_vPos, Scale(n, 0.5f * c * b.m_fWeight));
    }
    a.m_vPos.w = 1.0f;
    b.m_vPos.w = 1.0f;
}

void SolveSlack(const PhysLink& link, PhysParticle& a, PhysParticle& b, float upper, float lower) {
    Vector4 n = Sub(a.m_vPos, b.m_vPos);
    const float q = Dot3(n, n);
    float w = a.m_fWeight + b.m_fWeight;
    if (w <= 1e-6f) {
        w = 1.0f;
    }
    if (q < kPhysicsEpsilon) {
        return;
    }
    // Only two particles under different, non-zero parents can share the correction or have a give
    // way; otherwise b follows a, even when b is held.
    const bool cross = a.m_uParentHash != b.m_uParentHash && a.m_uParentHash != 0 && b.m_uParentHash != 0;
    const float dist = std::sqrt(q);
    n = Scale(n, 1.0f / dist);
    const float s = dist - link.m_fRestLen;
    float c = 0.0f;
    // c leads back to the nearer edge of the band. With rest 1.0, upper 0.05 and distance 1.15, s
    // is 0.15 and c is -0.1.
    if (s > upper) {
        c = -(s - upper);
    } else if (s < lower) {
        c = lower - s;
    } else {
        return;
    }
    if (cross && !Held(a) && !Held(b)) {
        a.m_vPos = WithW(Add(a.m_vPos, Scale(n, a.m_fWeight * c / w)), 1.0f);
        b.m_vPos = WithW(Sub(b.m_vPos, Scale(n, b.m_fWeight * c / w)), 1.0f);
        return;
    }
    PhysParticle* moved = nullptr;
    Vector4 shift;
    if (!cross || (Held(a) && a.m_bImpulse >= b.m_bImpulse)) {
        moved = &b;
        shift = Scale(n, -b.m_fWeight * c);
    } else {
        moved = &a;
        shift = Scale(n, a.m_fWeight * c);
    }
    moved->m_vPos = WithW(Add(moved->m_vPos, shift), 1.0f);
    // A large correction mostly carries the previous position along, so only a fifth becomes velocity.
    if (std::fabs(c) >= 0.09f) {
        // A shift of 0.1 takes the previous position 0.08 along and leaves 0.02 as velocity.
        moved->m_vPrevPos = Add(moved->m_vPrevPos, Scale(shift, 0.8f));
    }
}

// Here the shared link fields mean other things: m_fRestLen is the upper angle and m_fStiffness
// the lower, both in radians, and m_fMax is the rest length.
void SolveAngleLimit(const PhysLink& link, PhysParticle& parent, PhysParticle& child) {
    float upper = link.m_fRestLen;
    float lower = link.m_fStiffness;
    if (Held(child) || Held(parent)) {
        upper = std::max(upper, 75.0f);
        lower = std::min(lower, -75.0f);
    }
    const Vector4& rest = parent.m_vToChildN;
    if (HasNan(rest)) {
        return;
    }
    const Vector4 b = WithW(Sub(child.m_vPos, parent.m_vPos), 0.0f);
    const float len = Length3(b);
    const Vector4 u = len != 0.0f ? Scale(b, 1.0f / len) : Vector4{};
    const float restLen = link.m_fMax;
    if (std::fabs(restLen) <= 1e-6f || std::fabs(len) <= 1e-6f) {
        return;
    }
    const float angle = std::acos(Dot3(b, parent.m_vToChild) / (restLen * len)) * kDegrees;
    // Rounding can lift the cosine above 1 when the child lies on the rest direction; the NaN from
    // acos then counts as within the limits.
    if (std::isnan(angle) || (angle < upper * kDegrees && angle > lower * kDegrees)) {
        return;
    }
    Vector4 k = Cross(rest, u);
    const float kLen = Length3(k);
    Vector4 toUpper = rest;
    Vector4 toLower = rest;
    // k points so that a positive angle turns rest toward the child. Without an axis both targets
    // stay on the rest direction.
    if (kLen != 0.0f) {
        k = Scale(k, 1.0f / kLen);
        toUpper = RotateAbout(rest, k, upper);
        toLower = RotateAbout(rest, k, lower);
    }
    const Vector4 atUpper = Add(parent.m_vPos, Scale(toUpper, len));
    const Vector4 atLower = Add(parent.m_vPos, Scale(toLower, len));
    const Vector4 du = Sub(atUpper, child.m_vPos);
    const Vector4 dl = Sub(atLower, child.m_vPos);
    const Vector4 target = Dot3(du, du) < Dot3(dl, dl) ? atUpper : atLower;
    child.m_vPos = WithW(Add(child.m_vPos, Scale(Sub(target, child.m_vPos), link.m_fAngleStiffness)), 1.0f);
}

bool CollideSphere(PhysParticle& p, const Vector4& centre, float radius, float stiffness, Vector4* normal,
                   const Matrix44* frame) {
    const Vector4 d = WithW(Sub(p.m_vPos, centre), 0.0f);
    const float q = Dot3(d, d);
    if (q <= kPhysicsEpsilon || q >= radius * radius) {
        return false;
    }
    const float dist = std::sqrt(q);
    // Radius 0.1, distance 0.06 and stiffness 0.5 push by 0.02. A given normal replaces the
    // direction of the push, not its depth.
    const float push = (radius - dist) * stiffness;
    if (normal == nullptr) {
        p.m_vPos = Add(p.m_vPos, Scale(d, push / dist));
    } else {
        TurnNormal(normal, frame);
        p.m_vPos = Add(p.m_vPos, Scale(*normal, push));
    }
    return true;
}

bool CollideCapsule(PhysParticle& p, const Vector4& a, const Vector4& b, const Vector4& slideDir, float slide,
                    float radius, float stiffness, std::uint32_t hitId, Vector4* normal,
                    const Matrix44* frame) {
    const Vector4 e = WithW(Sub(b, a), 0.0f);
    const float ee = Dot3(e, e);
    float t = 0.0f;
    if (ee > 0.001f || ee < -0.001f) {
        t = std::clamp(Dot3(Sub(p.m_vPos, a), e) / ee, 0.0f, 1.0f);
    }
    const Vector4 nearest = Add(a, Scale(e, t));
    const Vector4 d = WithW(Sub(p.m_vPos, nearest), 0.0f);
    const float q = Dot3(d, d);
    if (q <= kPhysicsEpsilon || q >= radius * radius) {
        return false;
    }
    const float dist = std::sqrt(q);
    // Unlike the sphere's, this push is scaled by the particle's weight.
    const float push = (radius - dist) * p.m_fWeight * stiffness;
    if (normal == nullptr) {
        p.m_vPos = Add(p.m_vPos, Scale(d, push / dist));
    } else {
        TurnNormal(normal, frame);
        // The slide is kept only when slideDir lies within 75 degrees of the normal; the negated
        // test also drops it when acos gives NaN.
        if (!(std::acos(Dot4(*normal, slideDir)) * kDegrees < 75.0f)) {
            slide = 0.0f;
        }
        p.m_vPos = Add(p.m_vPos, Scale(*normal, push));
    }
    p.m_vPos = WithW(Add(p.m_vPos, Scale(slideDir, slide)), 1.0f);
    p.m_uHitId = hitId;
    return true;
}
