/*
 * Collision tests, angle helpers and screen projections that work on their arguments alone and
 * share no state. Sphere and capsule tests compare squared distances with squared radii, which
 * saves a root, and get those distances from PointSegmentDistanceSq or GetSegmentDistance.
 * Oriented boxes are tested along the rows of their rotation matrix. Angles are in radians, with
 * yaw running from +z towards +x. Points are row vectors, so transforms apply from left to right:
 * local, parent, then view-projection.
 */
#include "Source_Dx11/System/Geometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Dot products and lengths here run over x, y and z only.
Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

Vector4 Add(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Vector4 Scale(const Vector4& v, float k) {
    return {v.x * k, v.y * k, v.z * k, v.w * k};
}

float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Dot2(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y;
}

Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// x, y and z over their length; a zero vector stays zero.
Vector4 Unit3(const Vector4& v) {
    const float length = std::sqrt(Dot3(v, v));
    if (length == 0.0f) {
        return {};
    }
    return {v.x / length, v.y / length, v.z / length, 0.0f};
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Squared distance from a point to a segment, from u = p1 - p0, w = point - p0 and w1 = point - p1.
// The strict flag moves the end cases off their boundaries, as the x-y circle test wants.
template <typename DotFn>
float PointSegmentDistanceSq(const Vector4& u, const Vector4& w, const Vector4& w1, DotFn dot,
                             bool strictEnds) {
    // k is the projection of w on u, scaled by the length of u, so comparing it with 0 and with
    // the squared length tells which end, if either, is nearest. For a segment from (0,0,0) to
    // (4,0,0) and the point (1,3,0), k is 4 and the squared length 16, so the result is 10 - 16/16
    // = 9.
    const float k = dot(u, w);
    if (strictEnds ? k < 0.0f : k <= 0.0f) {
        return dot(w, w);
    }
    float length = dot(u, u);
    if (strictEnds ? k > length : k >= length) {
        return dot(w1, w1);
    }
    // Reached with strict ends when both ends coincide: k is then 0, and the 1 avoids 0/0 so that
    // the distance to p0 comes out.
    if (length == 0.0f) {
        length = 1.0f;
    }
    return dot(w, w) - k * k / length;
}

float PointSegmentDistanceSq(const Vector4& point, const Vector4& p0, const Vector4& p1) {
    return PointSegmentDistanceSq(Sub(p1, p0), Sub(point, p0), Sub(point, p1), Dot3, false);
}

Matrix44 BoxAxes(const HitBox& box) {
    Matrix44 axes;
    MatrixRotationEuler(&axes, box.m_Rotation);
    return axes;
}

Vector4 Row(const Matrix44& m, int i) {
    return {m.m[i][0], m.m[i][1], m.m[i][2], m.m[i][3]};
}

float Component(const Vector4& e, int i) {
    return i == 0 ? e.x : (i == 1 ? e.y : e.z);
}

// (v.xyz, 1) x m.
Vector4 TransformPoint(const Vector4& v, const Matrix44& m) {
    float c[4];
    matrix_detail::CombineRows(c, v.x, v.y, v.z, 1.0f, m);
    return {c[0], c[1], c[2], c[3]};
}

// Clip position of the translation of local x parent.
Vector4 ProjectedTranslation(const Matrix44& local, const Matrix44& parent, const Matrix44& viewProjection) {
    // Row 3 holds the translation, so this one row of the product is enough. Its w is replaced by
    // 1 before projecting.
    float t[4];
    matrix_detail::CombineRows(t, local.m[3][0], local.m[3][1], local.m[3][2], local.m[3][3], parent);
    return TransformPoint({t[0], t[1], t[2], 1.0f}, viewProjection);
}

// The portrait screen is 240 wide with its long side (height h) along clip y.
float PortraitFromClip(Vector4* out, const Vector4& c, float height) {
    *out = {height - height * (c.y / c.w), 240.0f - (120.0f * (c.x / c.w) + 120.0f), 0.0f, 0.0f};
    // With height 200, clip y/w of 1, 0 and -1 land on 0, 200 and 400, and clip x/w of -1, 0 and 1
    // on 240, 120 and 0. Clip w must not be 0. The result keeps the sign of w, by which a caller
    // can tell a point behind the view.
    return c.w * 0.01f;
}

} // namespace

// Unlike Unit3 this scales w along with the rest, and a vector without length comes back
// unchanged, w included.
Vector4 Vec3Normalize(const Vector4& v) {
    const float length = std::sqrt(Dot3(v, v));
    if (length == 0.0f) {
        return v;
    }
    return Scale(v, 1.0f / length);
}

// Touching is not a hit: radii 1 and 2 with centres 3 apart compare 9 > 9.
bool IsHitSpheres(const HitSphere& a, const HitSphere& b) {
    const Vector4 d = Sub(a.m_Centre, b.m_Centre);
    const float reach = a.m_Radius + b.m_Radius;
    return reach * reach > Dot3(d, d);
}

bool IsHitSphereCapsule(const HitSphere& sphere, const HitCapsule& capsule) {
    const float reach = sphere.m_Radius + capsule.m_Radius;
    return reach * reach > PointSegmentDistanceSq(sphere.m_Centre, capsule.m_EndA, capsule.m_EndB);
}

bool IsHitCapsules(const HitCapsule& a, const HitCapsule& b, SegmentContact* contact) {
    Vector4 c1;
    Vector4 c2;
    float s = 0.0f;
    float t = 0.0f;
    const float d2 = GetSegmentDistance(a.m_EndA, a.m_EndB, b.m_EndA, b.m_EndB, &c1, &c2, &s, &t);
    const float reach = a.m_Radius + b.m_Radius;
    // Touching capsules do hit, unlike spheres. The negated form also turns a NaN distance into a
    // miss. The contact is left unwritten on a miss.
    if (!(reach * reach >= d2)) {
        return false;
    }
    if (contact != nullptr) {
        *contact = {c1, c2, s, t, std::sqrt(d2)};
    }
    return true;
}

// Works in the x-y plane alone, so differences in z are ignored. A segment that just touches the
// circle does not hit.
bool IsHitSphereSegmentXY(const Vector4& p0, const Vector4& p1, const HitSphere& circle) {
    const Vector4& c = circle.m_Centre;
    const float d2 = PointSegmentDistanceSq(Sub(p1, p0), Sub(c, p0), Sub(c, p1), Dot2, true);
    return d2 < circle.m_Radius * circle.m_Radius;
}

// Takes differences, not positions: segment is p1 - p0, and the other two are the point less each
// end. The squared distance is written on a miss as well.
bool IsPointNearSegment(const Vector4& segment, const Vector4& fromP0, const Vector4& fromP1, float radiusSq,
                        float* distanceSq) {
    const float d2 = PointSegmentDistanceSq(segment, fromP0, fromP1, Dot3, false);
    if (distanceSq != nullptr) {
        *distanceSq = d2;
    }
    return radiusSq > d2;
}

// Finds the nearest points p0 + s*d1 and q0 + t*d2 with s and t held to 0..1, and returns the
// squared distance between them. All four output pointers are written without a check, so none may
// be null.
float GetSegmentDistance(const Vector4& p0, const Vector4& p1, const Vector4& q0, const Vector4& q1,
                         Vector4* c1, Vector4* c2, float* s, float* t) {
    // Compared with squared lengths, so a segment shorter than about 0.0001 is treated as a point.
    constexpr float kDegenerate = 1e-8f;
    const Vector4 d1 = Sub(p1, p0);
    const Vector4 d2 = Sub(q1, q0);
    const Vector4 r = Sub(p0, q0);
    const float a = Dot3(d1, d1);
    const float e = Dot3(d2, d2);
    const float f = Dot3(d2, r);
    float sv = 0.0f;
    float tv = 0.0f;
    if (a <= kDegenerate && e <= kDegenerate) {
        *s = 0.0f;
        *t = 0.0f;
        *c1 = p0;
        *c2 = q0;
        return Dot3(r, r);
    }
    if (a <= kDegenerate) {
        tv = Clamp01(f / e);
    } else {
        const float c = Dot3(d1, r);
        if (e <= kDegenerate) {
            sv = Clamp01(-c / a);
        } else {
            const float b = Dot3(d1, d2);
            const float denom = a * e - b * b;
            // A zero denominator means parallel segments, where many pairs are equally near; s = 0
            // is picked and t follows from it.
            sv = denom != 0.0f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            tv = (b * sv + f) / e;
            // Once t is moved to an end, the old s no longer fits and is solved again for that
            // end. For p from (0,0,0) to (4,0,0) and q from (6,1,0) to (6,5,0), t comes out as
            // -0.25 and becomes 0, s becomes 24/16 cut to 1, and the squared distance is 5.
            if (tv < 0.0f) {
                tv = 0.0f;
                sv = Clamp01(-c / a);
            } else if (tv > 1.0f) {
                tv = 1.0f;
                sv = Clamp01((b - c) / a);
            }
        }
    }
    *s = sv;
    *t = tv;
    *c1 = Add(p0, Scale(d1, sv));
    *c2 = Add(q0, Scale(d2, tv));
    const Vector4 between = Sub(*c1, *c2);
    return Dot3(between, between);
}

// Adds up, axis by axis, how far the sphere's centre lies outside the box; the squared length of
// that sum is the squared distance to the box. Depth and contact are written only on a hit and
// must not be null. With the centre inside the box the depth is the full radius, however deep it
// lies.
bool IsHitOrientedBox(const HitSphere& sphere, const HitBox& box, float* depth, Vector4* contact) {
    const Matrix44 axes = BoxAxes(box);
    const Vector4& c = sphere.m_Centre;
    const float r = sphere.m_Radius;
    const Vector4 d = Sub(c, box.m_Centre);
    Vector4 excess;
    Vector4 lastExcess;
    for (int i = 0; i < 3; ++i) {
        const float extent = Component(box.m_HalfExtents, i);
        const Vector4 axis = Row(axes, i);
        const float along = std::fabs(Dot3(axis, d));
        float k = 0.0f; // how far outside on this axis, negative
        if (extent != 0.0f) {
            const float t = along / extent;
            // For an extent of 2 and an offset of 3, t is 1.5 and k is -1: one unit outside.
            k = t > 1.0f ? (1.0f - t) * extent : 0.0f;
        } else {
            // A flat box: skipping the axis would make it an endless slab, so all of the offset is outside.
            k = -along;
        }
        if (k < 0.0f) {
            lastExcess = Scale(axis, k);
            excess = Add(excess, lastExcess);
        }
    }
    const float q = Dot3(excess, excess);
    if (r * r < q) {
        return false;
    }
    const float outside = std::sqrt(q);
    *depth = r - outside;
    Vector4 n;
    if (q > 0.0f) {
        n = Scale(Unit3(lastExcess), outside);
        // The offsets were measured as absolute values and have lost their side, so n is turned to
        // point from the sphere back towards the box.
        if (Dot3(n, d) > 0.0f) {
            n = Scale(n, -1.0f);
        }
    } else {
        // The centre is inside or on the surface, so the contact is placed one radius from it
        // towards the box's centre. If both centres coincide there is no direction and the contact
        // is the centre itself.
        n = Scale(Unit3(d), -r);
    }
    *contact = {c.x + n.x, c.y + n.y, c.z + n.z, 1.0f};
    return true;
}

// Half the width of the box's shadow on the axis, from its half-edge vectors. A null e3 leaves a
// flat rectangle. On the axis (1,0,0), edges (2,0,0) and (0,1,0) give 2.
float BoxProjectedRadius(const Vector4& axis, const Vector4& e1, const Vector4& e2, const Vector4* e3) {
    float radius = std::fabs(Dot3(axis, e1)) + std::fabs(Dot3(axis, e2));
    if (e3 != nullptr) {
        radius += std::fabs(Dot3(axis, *e3));
    }
    return radius;
}

// Separating-axis test: two boxes are apart exactly when their shadows leave a gap on a face
// normal of either box or on a cross product of two edges, 15 axes in all. One gap settles it, so
// the cheap face normals go first. Touching boxes count as a hit.
bool IsHitOrientedBoxes(const HitBox& a, const HitBox& b) {
    const Matrix44 axesA = BoxAxes(a);
    const Matrix44 axesB = BoxAxes(b);
    Vector4 unitA[3];
    Vector4 unitB[3];
    Vector4 edgeA[3];
    Vector4 edgeB[3];
    for (int i = 0; i < 3; ++i) {
        unitA[i] = Row(axesA, i);
        unitB[i] = Row(axesB, i);
        edgeA[i] = Scale(unitA[i], Component(a.m_HalfExtents, i));
        edgeB[i] = Scale(unitB[i], Component(b.m_HalfExtents, i));
    }
    const Vector4 d = Sub(a.m_Centre, b.m_Centre);
    const auto separates = [&](const Vector4& axis) {
        const float ra = BoxProjectedRadius(axis, edgeA[0], edgeA[1], &edgeA[2]);
        const float rb = BoxProjectedRadius(axis, edgeB[0], edgeB[1], &edgeB[2]);
        return std::fabs(Dot3(axis, d)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i) {
        if (separates(unitA[i]) || separates(unitB[i])) {
            return false;
        }
    }
    // A zero cross product (parallel edges) gives a zero axis, which never separates.
    for (const Vector4& ai : unitA) {
        for (const Vector4& bj : unitB) {
            if (separates(Unit3(Cross3(ai, bj)))) {
                return false;
            }
        }
    }
    return true;
}

bool IsHitAabbs(const HitAabb& a, const HitAabb& b) {
    for (int i = 0; i < 3; ++i) {
        const float ca = Component(a.m_Centre, i);
        const float ea = Component(a.m_HalfExtents, i);
        const float cb = Component(b.m_Centre, i);
        const float eb = Component(b.m_HalfExtents, i);
        // A gap on one axis is enough for a miss: centres 0 and 5 with half extents of 2 compare 3
        // > 2. Equal edges still hit.
        if (cb - eb > ca + ea || ca - ea > cb + eb) {
            return false;
        }
    }
    return true;
}

bool IsHitFan(const HitSphere& fan, const HitCapsule& capsule, float centreAngle, float openingAngle,
              float* distanceSq) {
    const float reach = fan.m_Radius + capsule.m_Radius;
    // Angle 0 puts the tip along +z and a quarter turn along +x, as in GetYaw. The distance left
    // for the caller is that of the tip tested last, so after a hit on the first tip the second is
    // never measured.
    const auto tipDistanceSq = [&](float angle) {
        const Vector4 tip =
            Add(fan.m_Centre, Scale({std::sin(angle), 0.0f, std::cos(angle), 0.0f}, fan.m_Radius));
        const float d2 = PointSegmentDistanceSq(tip, capsule.m_EndA, capsule.m_EndB);
        if (distanceSq != nullptr) {
            *distanceSq = d2;
        }
        return d2;
    };
    if (reach * reach > tipDistanceSq(WrapAngle(centreAngle + openingAngle / 2.0f))) {
        return true;
    }
    return reach * reach > tipDistanceSq(WrapAngle(centreAngle - openingAngle / 2.0f));
}

// Twice the triangle's area, positive when p, a, b run counter-clockwise with y up: (0,0), (1,0),
// (0,1) gives 1.
float SignedArea2D(const Vector4& p, const Vector4& a, const Vector4& b) {
    return p.x * (a.y - b.y) + a.x * (b.y - p.y) + b.x * (p.y - a.y);
}

bool IsSamePoint2D(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y;
}

// Zero area holds along the whole endless line, so the range checks cut it down to the segment.
// The comparison is exact, so a point that is off by rounding is not on it.
bool IsPointOnSegment2D(const Vector4& p, const Vector4& a, const Vector4& b) {
    const bool withinX = std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x);
    const bool withinY = std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
    return withinX && withinY && SignedArea2D(p, a, b) == 0.0f;
}

float GetYaw(const Vector4& v) {
    // The zero case is handled first because atan2 can return pi for a negative zero z.
    return v.x == 0.0f && v.z == 0.0f ? 0.0f : std::atan2(v.x, v.z);
}

float GetYawTo(const Vector4& a, const Vector4& b) {
    return GetYaw(Sub(b, a));
}

float GetYawDiff(const Vector4& v, float reference) {
    // Near neighbours can differ by almost a full turn, such as 3 - (-3) = 6 radians, hence the
    // wrap.
    return WrapAngle(GetYaw(v) - reference);
}

float GetYawDiffTo(const Vector4& a, const Vector4& b, float reference) {
    return GetYawDiff(Sub(b, a), reference);
}

float GetRollDiff(const Vector4& v, float reference) {
    // Roll is 0 along +y and grows towards -x, so (-1, 0) gives a quarter turn.
    const float roll = v.x == 0.0f && v.y == 0.0f ? 0.0f : std::atan2(-v.x, v.y);
    return WrapAngle(roll - reference);
}

float GetRollDiffTo(const Vector4& a, const Vector4& b, float reference) {
    return GetRollDiff(Sub(b, a), reference);
}

// Positive pitch points down: (0, -1, 1) gives pi/4. With y at 0 the pitch is 0 whatever x is, so
// the early return need not look at x.
float GetPitch(const Vector4& v) {
    if (v.y == 0.0f && v.z == 0.0f) {
        return 0.0f;
    }
    return -std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z));
}

float GetPitchTo(const Vector4& a, const Vector4& b) {
    return GetPitch(Sub(b, a));
}

// A quarter turn takes +y to +z. In all three rotations the result is built before out is written,
// so out may point at v, and w becomes 0.
Vector4* RotateVectorX(Vector4* out, const Vector4& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = {v.x, v.y * c - v.z * s, v.y * s + v.z * c, 0.0f};
    return out;
}

// Turns +z towards +x, so the angle adds to the vector's yaw.
Vector4* RotateVectorY(Vector4* out, const Vector4& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = {v.x * c + v.z * s, v.y, v.z * c - v.x * s, 0.0f};
    return out;
}

// Turns +y towards +x, the opposite sense to the roll in GetRollDiff.
Vector4* RotateVectorZ(Vector4* out, const Vector4& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    *out = {v.x * c + v.y * s, v.y * c - v.x * s, v.z, 0.0f};
    return out;
}

float GetAngle2D(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    if (length == 0.0f) {
        return 0.0f;
    }
    // Rounding can push the ratio just past 1, where acos gives NaN, hence the clamp. acos covers
    // only half a turn, so a negative y mirrors the angle: (0, -1) gives 2 pi - pi/2.
    const float angle = std::acos(std::clamp(x / length, -1.0f, 1.0f));
    return std::clamp(y / length, -1.0f, 1.0f) < 0.0f ? kTwoPi - angle : angle;
}

Vector4 ProjectToScreenCentred(const Vector4& v, const Matrix44& m) {
    // Results are offsets from the middle of a 1920 x 1080 screen with y up: clip x/w and y/w of
    // 0.5 give 480 and 270. z stays undivided, and clip w must not be 0.
    const Vector4 c = TransformPoint(v, m);
    return {c.x / c.w * 960.0f, c.y / c.w * 540.0f, c.z, 1.0f};
}

float ProjectToPortraitScreen(Vector4* out, const Matrix44& local, const Matrix44& parent,
                              const Matrix44& viewProjection) {
    return PortraitFromClip(out, ProjectedTranslation(local, parent, viewProjection), 200.0f);
}

float ProjectToPortraitScreenPoint(Vector4* out, const Vector4& point, const Matrix44& matrix1,
                                   const Matrix44& matrix2, bool narrow) {
    const Vector4 first = TransformPoint(point, matrix1);
    const Vector4 c = TransformPoint(first, matrix2); // the first result's w is taken as 1
    // The height passed is half the long side, which is thus 320 when narrow and 400 otherwise.
    return PortraitFromClip(out, c, narrow ? 160.0f : 200.0f);
}

float ProjectToPortraitOffset(Vector4* out, const Matrix44& local, const Matrix44& parent,
                              const Matrix44& viewProjection) {
    const Vector4 c = ProjectedTranslation(local, parent, viewProjection);
    *out = {-200.0f * (c.y / c.w), 120.0f * (c.x / c.w), 0.0f, 0.0f};
    // The first value equals that of ProjectToPortraitScreen less 200, but the second runs the
    // other way: clip x/w of 1 gives +120 here, while there it lies 120 below the middle.
    return c.w * 0.01f;
}
