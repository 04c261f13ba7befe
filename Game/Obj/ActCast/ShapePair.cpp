/*
 * Tests two shape casts for overlap and, for the pairs that push, moves them apart. CheckShapeHit
 * sorts the two by shape kind and uses the lower kind to enter SHAPE_PAIR_TABLE; the row found
 * there picks the routine by the higher kind. A pushing routine works out one depth and hands it
 * to PushApart, which splits it between the casts and changes nothing but their nextPos, so a
 * later test that reads nextPos already sees the push. Sphere routines also leave the index of the
 * touching hit part in one shared variable, which CheckShapeHit clears first and GetTouchedHitPart
 * reads afterwards.
 */
#include "Game/Obj/ActCast/ShapePair.h"

#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/OverlapRange.h"
#include "Source_Dx11/System/Geometry.h"

#include <cfloat>
#include <cmath>

namespace {

// Update worker only: pair tests run one at a time.
std::int32_t g_touchedHitPart = -1;

using actvec::AddScaled;
using actvec::Dot3;
using actvec::Length3;
using actvec::Sub3;

float DistanceSqXZ(const Vector4& a, const Vector4& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Rounding can leave a squared distance a hair below zero.
float RootOf(float d2) {
    // Without the clamp, a value such as -1e-9 would give NaN, and that NaN would travel through
    // the depth into both positions.
    return std::sqrt(std::fmax(d2, 0.0f));
}

// Callers compare the squared result with reach * reach and take the root only after a hit. The
// closest points and the parameters along both segments have to be received but are dropped.
float SegmentDistanceSq(const Vector4& p0, const Vector4& p1, const Vector4& q0, const Vector4& q1) {
    Vector4 c1;
    Vector4 c2;
    float s = 0.0f;
    float t = 0.0f;
    return GetSegmentDistance(p0, p1, q0, q1, &c1, &c2, &s, &t);
}

// The point is passed as a segment of zero length, so both kinds of distance come from the same
// routine.
float PointSegmentDistance(const Vector4& p, const Vector4& e0, const Vector4& e1) {
    return RootOf(SegmentDistanceSq(p, p, e0, e1));
}

// Both casts must carry the flag; one soft cast against a normal one is pushed by the full depth.
bool IsSoftPair(const ActShapeCast& a, const ActShapeCast& b) {
    return (a.flags & kActFlagSoft) != 0 && (b.flags & kActFlagSoft) != 0;
}

// A soft pair parts by half the overlap per test: a depth of 0.4 becomes 0.2, and PushApart then
// shares out that 0.2. What remains is left for later tests, so the two ease apart.
float SoftDepth(const ActShapeCast& a, const ActShapeCast& b, float depth) {
    return IsSoftPair(a, b) ? depth * 0.5f : depth;
}

bool IsFixed(const ActShapeCast& c) {
    return (c.flags & kActFlagFixed) != 0;
}

// The sphere routines try every hit part the first cast tests with; a cast without hit parts is one
// sphere at its raised move target (record 0). Every record is looked at, so a gap in the records in
// use does not hide the ones after it.
// Trivial on purpose: the gathered array is left unset past its count.
struct PartSphere {
    // Number of the hit part record, not the place in the gathered array. With records 0 and 3 in
    // use the array holds two spheres whose indices are 0 and 3, and PushApart needs the 3 to find
    // the position again.
    int index;
    float radius;
    float x, y, z, w;

    Vector4 Centre() const { return {x, y, z, w}; }
};

// The spheres a cast tests with, gathered once per pair test so the inner loops only measure.
struct PartSpheres {
    PartSphere spheres[kActHitPartCount];
    int count = 0;

    // A cast that uses hit parts but has none in use ends with a count of 0, so the sphere
    // routines find nothing and report no hit. The single sphere at record 0 stands in only when
    // hit parts are switched off or absent.
    explicit PartSpheres(const ActShapeCast& c) {
        if (!c.useHitParts || c.hitParts == nullptr) {
            Add(0, GetHitRadius(c, 0), GetHitPartPos(c, 0));
            return;
        }
        for (int i = 0; i < kActHitPartCount; ++i) {
            if (c.hitParts[i].inUse == 1) {
                Add(i, GetHitRadius(c, i), c.hitParts[i].position);
            }
        }
    }
    // There is no bound check here: the constructor adds at most one sphere a record, which is
    // exactly what the array holds.
    void Add(int index, float radius, const Vector4& p) {
        spheres[count++] = {index, radius, p.x, p.y, p.z, p.w};
    }
    const PartSphere* begin() const { return spheres; }
    // The end follows count, so a range loop never reads the unset spheres behind it.
    const PartSphere* end() const { return spheres + count; }
};

// The temporary lives until the loop ends because it is itself the loop's range. The spheres are
// copies, so f sees the positions as they were when the gathering was done.
template <typename F> void ForEachHitPart(const ActShapeCast& c, F f) {
    for (const PartSphere& part : PartSpheres(c)) {
        f(part.index, part.Centre(), part.radius);
    }
}

struct CylinderRange {
    float low = 0.0f;
    float high = 0.0f;
};

// The cylinder is centred on the move target and its height grows with the cast's y scale. Height
// 3 at scale 2 and nextPos.y 10 gives half = 3, so the range is 7 to 13.
CylinderRange GetCylinderRange(const ActShapeCast& c) {
    const float half = c.scale.y * GetCylinderHeight(*c.shape) * 0.5f;
    return {c.nextPos.y - half, c.nextPos.y + half};
}

// The extents are read through a pointer without a check, so the cast's shape must be one that has
// box extents. The caller picks the centre, since some routines raise it to mid height and others
// do not.
HitBox MakeBox(const ActShapeCast& c, const Vector4& centre) {
    return {c.rotation, centre, *GetBoxExtents(*c.shape)};
}

// The ends are used just as the shape stores them, with no position or rotation applied here, so
// they must already be in the same space as the hit parts and move targets they are measured
// against.
HitCapsule CapsuleOf(const ActShapeCast& c) {
    return {c.shape->capsuleEndA, c.shape->capsuleEndB, GetHitRadius(c, -1)};
}

// a wrapped into -pi..pi the way the sector tests count it.
float WrapSectorAngle(float a) {
    // Half a turn is added in the direction of the angle before whole turns are cut off. For a = 4
    // that is trunc(7.14 / 6.28) = 1, so the result is 4 - 6.28 = -2.28; for a = -4 it is 2.28.
    // Zero has sign 0 and stays 0.
    const float sign = a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f);
    return a - kTwoPi * std::trunc((kPi * sign + a) / kTwoPi);
}

bool SphereSphere(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    const auto isChara = [](const ActShapeCast& c) { return c.objType == 2 || c.objType == 3; };
    // Only when both casts have object type 2 or 3 do their push scales change the reach. With
    // radii of 1 and scales of 1.5 they already touch at a distance below 3 instead of 2.
    const bool widen = isChara(a) && isChara(b);
    int bestA = -1;
    int bestB = -1;
    float bestDistanceSq = FLT_MAX;
    float bestReach = 0.0f;
    // The second cast's spheres are gathered once, outside the loop over the first cast's, because
    // each of those is measured against all of them.
    const PartSpheres partsB(b);
    ForEachHitPart(a, [&](int i, const Vector4& pA, float rA) {
        for (const PartSphere& partB : partsB) {
            const int j = partB.index;
            const Vector4 pB = partB.Centre();
            const float rB = partB.radius;
            const float reach = widen ? rA * a.pushScale + rB * b.pushScale : rA + rB;
            const Vector4 d = Sub3(pA, pB);
            const float d2 = Dot3(d, d);
            // Among the overlapping pairs the one with the nearest centres wins, not the deepest.
            // Distance 1 at reach 2 (depth 1) beats distance 2 at reach 5 (depth 3). Spheres that
            // just touch do not count, since the comparison is strict.
            if (d2 < reach * reach && d2 < bestDistanceSq) {
                bestA = i;
                bestB = j;
                bestDistanceSq = d2;
                bestReach = reach;
            }
        }
    });
    if (bestA < 0) {
        return false;
    }
    const float depth = SoftDepth(a, b, bestReach - RootOf(bestDistanceSq));
    // One push for the whole cast, made after the search, so the number of overlapping parts does
    // not multiply it. The part indices only set its direction.
    PushApart(a, b, depth, bestA, bestB, nullptr);
    g_touchedHitPart = bestA;
    return true;
}

// The depth is measured to the capsule's segment: a sphere touching the middle of a long capsule is
// far from both ends, and a depth from the ends would pull the two together.
bool SphereSegment(ActShapeCast& a, ActShapeCast& b, const HitCapsule& capsule, bool nearestToFirstEnd) {
    int best = -1;
    float bestKey = FLT_MAX;
    float bestDepth = 0.0f;
    ForEachHitPart(a, [&](int i, const Vector4& p, float r) {
        if (!IsHitSphereCapsule({p, r}, capsule)) {
            return;
        }
        const float toA = Length3(Sub3(p, capsule.m_EndA));
        const float toB = Length3(Sub3(p, capsule.m_EndB));
        // The key chooses between several touching parts and has no share in the depth. A capsule
        // shape ranks them by the distance to its first end, a swept point by the distance to the
        // nearer of its two ends.
        const float key = nearestToFirstEnd ? toA : std::fmin(toA, toB);
        if (key < bestKey) {
            best = i;
            bestKey = key;
            // For a capsule from y 0 to y 10 with radius 1 and a sphere of radius 1 at its middle,
            // 1.5 to the side, the depth is 1 + 1 - 1.5 = 0.5. Measured to an end, 5.2 away, it
            // would be about -3.2.
            bestDepth = r + capsule.m_Radius - PointSegmentDistance(p, capsule.m_EndA, capsule.m_EndB);
        }
    });
    if (best < 0) {
        return false;
    }
    PushApart(a, b, SoftDepth(a, b, bestDepth), best, -1, nullptr);
    g_touchedHitPart = best;
    return true;
}

bool SphereCapsule(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    return SphereSegment(a, b, CapsuleOf(b), true);
}

// The swept point is treated as a capsule from its move target back to where the move began, so
// something it passed on the way is hit as well.
bool SphereSwept(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    return SphereSegment(a, b, {b.nextPos, b.moveStart, GetHitRadius(b, -1)}, false);
}

// The contact written is the touching part's centre. The push runs along the line between the two
// centres: pushing away from a contact at A's own point has no direction.
bool SphereCylinder(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const Vector4& centre = b.nextPos;
    const float rB = GetHitRadius(b, -1);
    const float w = GetCylinderAngle(*b.shape);
    const float yaw = b.rotation.y;
    const CylinderRange range = GetCylinderRange(b);
    int best = -1;
    float bestDistance = FLT_MAX;
    float bestRadius = 0.0f;
    Vector4 bestPoint;
    ForEachHitPart(a, [&](int i, const Vector4& p, float r) {
        const float reach = r + rB;
        if (DistanceSqXZ(p, centre) > reach * reach || !IsOverlapRange(p.y, p.y + r, range.low, range.high)) {
            return;
        }
        // A full cylinder has no open side, so the heading is tested only for a sector.
        if (w < kTwoPi) {
            const Vector4 d = Sub3(p, centre);
            const float angle = WrapSectorAngle(-std::atan2(-d.x, d.z) - yaw);
            // The sector is widened by up to an eighth of a turn for each cylinder radius the part
            // measures, so a part whose centre lies just outside can still touch. With r = 0.5, rB
            // = 1 and a sector of 90 degrees the limit is 22.5 + 45 = 67.5 degrees to either side.
            if (std::fabs(angle) > (r / rB) * (kPi / 4.0f) + w / 2.0f) {
                return;
            }
        }
        const float distance = Length3(Sub3(p, centre));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            bestRadius = r;
            bestPoint = p;
        }
    });
    if (best < 0) {
        return false;
    }
    contact = bestPoint;
    PushApart(a, b, SoftDepth(a, b, bestRadius + rB - bestDistance), best, -1, nullptr);
    g_touchedHitPart = best;
    return true;
}

bool SphereBox(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const HitBox box = MakeBox(b, RaiseToMidHeight(b, b.nextPos));
    int best = -1;
    float bestDepth = FLT_MAX;
    ForEachHitPart(a, [&](int i, const Vector4& p, float r) {
        float depth = 0.0f;
        Vector4 point;
        // Of several touching parts the one with the smallest depth is kept, and contact is
        // overwritten along with it, so point, part and depth belong together.
        if (IsHitOrientedBox({p, r}, box, &depth, &point) && depth < bestDepth) {
            best = i;
            bestDepth = depth;
            contact = point;
        }
    });
    if (best < 0) {
        return false;
    }
    PushApart(a, b, SoftDepth(a, b, bestDepth), best, -1, nullptr);
    g_touchedHitPart = best;
    return true;
}

// The segment routines share the depth when the named cast can move, whether or not the pair is soft.
void PushBySegmentDistance(ActShapeCast& a, ActShapeCast& b, float reach, float d2,
                           const ActShapeCast& halving) {
    float depth = reach - RootOf(d2);
    if (!IsFixed(halving)) {
        depth *= 0.5f;
    }
    // PushApart still splits this depth by weight. With reach 2 and d2 1 the depth is 1, or 0.5
    // when the named cast can move, and that 0.5 is what the two share.
    PushApart(a, b, depth, -1, -1, nullptr);
}

bool CapsuleCapsule(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    const HitCapsule ca = CapsuleOf(a);
    const HitCapsule cb = CapsuleOf(b);
    const float reach = ca.m_Radius + cb.m_Radius;
    // The line from the first cast's move start to its position is tried before its capsule axis.
    // Whichever test comes within reach leaves its d2 for the depth, so the second must not run
    // after the first has hit.
    float d2 = SegmentDistanceSq(a.moveStart, a.position, cb.m_EndA, cb.m_EndB);
    if (d2 > reach * reach) {
        d2 = SegmentDistanceSq(ca.m_EndA, ca.m_EndB, cb.m_EndA, cb.m_EndB);
        if (d2 > reach * reach) {
            return false;
        }
    }
    PushBySegmentDistance(a, b, reach, d2, b);
    return true;
}

bool CapsuleCylinder(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const HitCapsule capsule = CapsuleOf(a);
    const Vector4& e1 = capsule.m_EndA;
    const Vector4& e2 = capsule.m_EndB;
    const float rA = capsule.m_Radius;
    const Vector4& p = b.position;
    const float rB = GetHitRadius(b, -1);
    const float h = GetCylinderHeight(*b.shape);
    // Past a full turn the pieces would only repeat; a huge angle from data must not spin here.
    const float w = std::fmin(GetCylinderAngle(*b.shape), kTwoPi);
    const float yaw = b.rotation.y;
    if (!IsOverlapRange(std::fmin(e1.y, e2.y) - rA, std::fmax(e1.y, e2.y) + rA, p.y - h / 2.0f,
                        p.y + h / 2.0f)) {
        return false;
    }
    const float reach = rA + rB;
    if (DistanceSqXZ(e1, p) > reach * reach && DistanceSqXZ(e2, p) > reach * reach) {
        return false;
    }
    // The fan test covers at most a quarter turn, so a wider sector goes in pieces.
    float width = std::fmin(w, kPi / 2.0f);
    float centre = w > kPi / 2.0f ? yaw - width / 2.0f : yaw;
    float covered = 0.0f;
    while (covered < w) {
        float d2 = 0.0f;
        if (IsHitFan({p, rB}, capsule, centre, width, &d2)) {
            const float depth = reach - RootOf(d2);
            contact = AddScaled(e1, Vec3Normalize(Sub3(p, e1)), depth);
            PushApart(a, b, SoftDepth(a, b, depth), -1, -1, nullptr);
            // The first piece that is hit ends the search; going on could push the pair again for
            // the same overlap.
            return true;
        }
        covered += width;
        const float next = std::fmin(w - covered, kPi / 2.0f);
        // Half of the old piece plus half of the next one keeps neighbouring pieces edge to edge:
        // from a piece of 90 degrees to one of 30 the centre moves by 60.
        centre += width / 2.0f + next / 2.0f;
        width = next;
        if (width <= 0.0f) {
            break;
        }
    }
    return false;
}

bool CapsuleBox(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const HitCapsule capsule = CapsuleOf(a);
    const HitBox box = MakeBox(b, RaiseToMidHeight(b, b.nextPos));
    float depth = 0.0f;
    // The sphere at the first end has priority, and the second end is looked at only when the
    // first misses. The contact is shifted by the radius before PushApart sees it, so the shifted
    // point also sets the push direction.
    if (IsHitOrientedBox({capsule.m_EndA, capsule.m_Radius}, box, &depth, &contact)) {
        contact.y -= capsule.m_Radius;
    } else if (IsHitOrientedBox({capsule.m_EndB, capsule.m_Radius}, box, &depth, &contact)) {
        contact.y += capsule.m_Radius;
    } else {
        return false;
    }
    PushApart(a, b, SoftDepth(a, b, depth), -1, -1, &contact);
    return true;
}

bool CapsuleSwept(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    const HitCapsule capsule = CapsuleOf(a);
    const float reach = capsule.m_Radius + GetHitRadius(b, -1);
    const float d2 = SegmentDistanceSq(b.nextPos, b.moveStart, capsule.m_EndA, capsule.m_EndB);
    if (d2 > reach * reach) {
        return false;
    }
    // The cast named for the halving is the capsule here, not the swept point: a fixed capsule
    // leaves the full depth to the push.
    PushBySegmentDistance(a, b, reach, d2, a);
    return true;
}

// Facing is tested only here; the push runs along the line between the two (see SphereCylinder).
bool CylinderCylinder(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const float rA = GetHitRadius(a, -1);
    const float rB = GetHitRadius(b, -1);
    const float distance = Length3(Sub3(a.nextPos, b.nextPos));
    const CylinderRange ra = GetCylinderRange(a);
    const CylinderRange rb = GetCylinderRange(b);
    if (distance > rA + rB || !IsOverlapRange(ra.low, ra.high, rb.low, rb.high)) {
        return false;
    }
    const Vector4 d = Sub3(b.position, a.position);
    const float yawA = a.rotation.y;
    const float yawB = b.rotation.y;
    const float halfA = GetCylinderAngle(*a.shape) / 2.0f;
    const float halfB = GetCylinderAngle(*b.shape) / 2.0f;
    const float angle = std::atan2(d.x, d.z) - yawA + kPi;
    float low = yawB - halfB - angle;
    float high = yawB + halfB - angle;
    if (yawB - angle < -kPi) {
        low += kTwoPi;
        high += kTwoPi;
    }
    if (IsOverlapRange(low, high, yawA - halfA, yawA + halfA)) {
        contact = a.nextPos;
        PushApart(a, b, SoftDepth(a, b, rA + rB - distance), -1, -1, nullptr);
    }
    return true;
}

// A full cylinder has no facing; a sector compares its heading to the box wrapped about its yaw.
bool CylinderBox(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    const Vector4 boxCentre = RaiseToMidHeight(b, b.nextPos);
    const HitBox box = MakeBox(b, boxCentre);
    float depth = 0.0f;
    Vector4 point;
    // The probe takes the cylinder's x and z but the height of the box centre, so a height
    // difference does not shorten its reach; the height is checked separately below.
    const Vector4 probe{a.nextPos.x, boxCentre.y, a.nextPos.z, 1.0f};
    if (!IsHitOrientedBox({probe, GetHitRadius(a, -1)}, box, &depth, &point)) {
        return false;
    }
    const CylinderRange range = GetCylinderRange(a);
    if (boxCentre.y < range.low || boxCentre.y > range.high) {
        return false;
    }
    const float w = GetCylinderAngle(*a.shape);
    if (w >= kTwoPi) {
        return true;
    }
    const float heading = -std::atan2(-(boxCentre.x - a.nextPos.x), boxCentre.z - a.nextPos.z);
    return std::fabs(WrapSectorAngle(heading - a.rotation.y)) <= w / 2.0f;
}

bool CylinderSwept(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    const float rA = GetHitRadius(a, -1);
    const HitCapsule segment{b.nextPos, b.moveStart, GetHitRadius(b, -1)};
    // A cheaper round test comes first: the swept path has to reach the cylinder at all before its
    // facing sector is tested.
    if (!IsHitSphereCapsule({a.nextPos, rA}, segment)) {
        return false;
    }
    float d2 = 0.0f;
    if (!IsHitFan({a.nextPos, rA}, segment, a.rotation.y, GetCylinderAngle(*a.shape), &d2)) {
        return false;
    }
    const float depth = rA + segment.m_Radius - RootOf(d2);
    PushApart(a, b, SoftDepth(a, b, depth), -1, -1, nullptr);
    return true;
}

bool AabbAabb(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    const HitAabb ba{RaiseToMidHeight(a, a.nextPos), *GetBoxExtents(*a.shape)};
    const HitAabb bb{RaiseToMidHeight(b, b.nextPos), *GetBoxExtents(*b.shape)};
    if (!IsHitAabbs(ba, bb)) {
        return false;
    }
    const auto overlap = [](float ca, float ea, float cb, float eb) {
        const float span = std::fmax(ca + ea, cb + eb) - std::fmin(ca - ea, cb - eb);
        // The summed widths less the span that covers both boxes is their overlap on one axis.
        // Centres 0 and 3 with half extents of 2 give 8 - 7 = 1. The smallest of the three axes
        // becomes the depth.
        return 2.0f * ea + 2.0f * eb - span;
    };
    const Vector4& ca = ba.m_Centre;
    const Vector4& cb = bb.m_Centre;
    const Vector4& ea = ba.m_HalfExtents;
    const Vector4& eb = bb.m_HalfExtents;
    const float depth =
        std::fmin(overlap(ca.x, ea.x, cb.x, eb.x),
                  std::fmin(overlap(ca.y, ea.y, cb.y, eb.y), overlap(ca.z, ea.z, cb.z, eb.z)));
    PushApart(a, b, depth, -1, -1, nullptr);
    return true;
}

// The push is the smallest penetration of B's box through one of A's six faces.
bool BoxBox(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const HitBox ba = MakeBox(a, RaiseToMidHeight(a, a.position));
    const HitBox bb = MakeBox(b, RaiseToMidHeight(b, b.position));
    if (!IsHitOrientedBoxes(ba, bb)) {
        return false;
    }
    Matrix44 axesA;
    Matrix44 axesB;
    MatrixRotationEuler(&axesA, ba.m_Rotation);
    MatrixRotationEuler(&axesB, bb.m_Rotation);
    // The matrix rows serve as the box's axes, so row i goes with half extent i.
    const auto row = [](const Matrix44& m, int i) { return Vector4{m.m[i][0], m.m[i][1], m.m[i][2], 0.0f}; };
    const float extentA[3] = {ba.m_HalfExtents.x, ba.m_HalfExtents.y, ba.m_HalfExtents.z};
    const float extentB[3] = {bb.m_HalfExtents.x, bb.m_HalfExtents.y, bb.m_HalfExtents.z};
    const Vector4 between = Sub3(bb.m_Centre, ba.m_Centre);
    float best = FLT_MAX;
    for (int i = 0; i < 3; ++i) {
        for (const float sign : {1.0f, -1.0f}) {
            const Vector4 axis = row(axesA, i);
            const Vector4 n{axis.x * sign, axis.y * sign, axis.z * sign, 0.0f};
            float radiusB = 0.0f;
            for (int k = 0; k < 3; ++k) {
                // Adds up how far B's box reaches from its centre along the face normal; the
                // absolute value makes the sign of B's axes irrelevant.
                radiusB += std::fabs(Dot3(row(axesB, k), n)) * extentB[k];
            }
            // The term in brackets is the distance of B's centre in front of the face. With a half
            // extent of 1, centres 2.5 apart and a radius of 2, the near face gives 2 - 1.5 = 0.5
            // and the opposite one 2 + 3.5 = 5.5, so the near face wins.
            const float penetration = radiusB - (Dot3(between, n) - extentA[i]);
            if (penetration < best) {
                best = penetration;
                // Here contact receives the face normal times the penetration, a direction with a
                // length and not a point. PushApart therefore gets no contact below and pushes
                // along the line between the move targets.
                contact = {n.x * penetration, n.y * penetration, n.z * penetration, 0.0f};
            }
        }
    }
    PushApart(a, b, best, -1, -1, nullptr);
    return true;
}

bool BoxSwept(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const HitBox box = MakeBox(a, a.nextPos);
    const float r = GetHitRadius(a, -1);
    float depth = 0.0f;
    // The move target is tried first and the move start only if that misses; depth and contact
    // come from the test that hits.
    if (!IsHitOrientedBox({b.nextPos, r}, box, &depth, &contact) &&
        !IsHitOrientedBox({b.moveStart, r}, box, &depth, &contact)) {
        return false;
    }
    PushApart(a, b, SoftDepth(a, b, depth), -1, -1, &contact);
    return true;
}

bool SweptSwept(ActShapeCast& a, ActShapeCast& b, Vector4& /*contact*/) {
    const float reach = GetHitRadius(a, -1) + GetHitRadius(b, -1);
    const float d2 = SegmentDistanceSq(b.nextPos, b.moveStart, a.nextPos, a.moveStart);
    // Written as a negated comparison, so a NaN distance counts as a miss instead of being pushed
    // into the positions.
    if (!(reach * reach >= d2)) {
        return false;
    }
    PushBySegmentDistance(a, b, reach, d2, a);
    return true;
}

// Where row k's pair routines start in the table; row 5 has its single routine.
constexpr int kRowStart[kHitShapeKindCount - 1] = {18, 11, 0, 9, 16};

bool DispatchRow(int row, ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    const int kind = b.shape->kind;
    // A row holds routines only for its own kind and the higher ones. CheckShapeHit's sorting
    // provides that order, and anything else is a miss rather than a wrong table entry.
    if (kind < row || kind >= kHitShapeKindCount) {
        return false;
    }
    // The table has no routine for a cylinder or an axis-aligned box against a swept point.
    if (kind == HIT_SHAPE_SWEPT && row == HIT_SHAPE_CYLINDER) {
        // The slot sum would give 0 + 5 - 2 = 3 here, which is a row dispatcher and not a pair
        // routine.
        return CylinderSwept(a, b, contact);
    }
    if (kind == HIT_SHAPE_SWEPT && row == HIT_SHAPE_BOX) {
        // The sum would give 9 + 5 - 3 = 11, the capsule pair's routine, so this pair is reported
        // as no hit.
        return false;
    }
    // Row 1 with kind 4 gives 11 + 4 - 1 = 14, a capsule against a box.
    return SHAPE_PAIR_TABLE[kRowStart[row] + kind - row](a, b, contact);
}

// Turns the row number into a function with the table's signature, so a row can be an entry of the
// table like any pair routine.
template <int Row> bool RowDispatcher(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    return DispatchRow(Row, a, b, contact);
}

bool SweptRow(ActShapeCast& a, ActShapeCast& b, Vector4& contact) {
    return SweptSwept(a, b, contact);
}

} // namespace

// Two levels share this table: entries 3 to 8 are the rows, reached by the lower kind plus 3, and
// the others are pair routines reached through kRowStart. Moving or inserting an entry means
// changing kRowStart and that 3 as well.
const ShapePairRoutine SHAPE_PAIR_TABLE[kShapePairTableSize] = {
    CylinderCylinder, CylinderBox,      CylinderBox,    RowDispatcher<0>, RowDispatcher<1>, RowDispatcher<2>,
    RowDispatcher<3>, RowDispatcher<4>, SweptRow,       AabbAabb,         BoxBox,           CapsuleCapsule,
    CapsuleCylinder,  CapsuleBox,       CapsuleBox,     CapsuleSwept,     BoxBox,           BoxSwept,
    SphereSphere,     SphereCapsule,    SphereCylinder, SphereBox,        SphereBox,        SphereSwept,
};

// Holds the result of the latest CheckShapeHit until the next one starts: -1 when it missed or
// when no sphere routine took part.
std::int32_t GetTouchedHitPart() {
    return g_touchedHitPart;
}

// Both shapes must be set, as they are read unchecked. After a swap the routine's first cast is b,
// so the hit part belongs to the cast with the lower kind, not necessarily to a. Contact is
// written only by some routines and otherwise keeps the caller's value. The result can be true
// without any movement, for instance with a ghost.
bool CheckShapeHit(ActShapeCast& a, ActShapeCast& b, Vector4& contact, std::int32_t* hitPart) {
    g_touchedHitPart = -1;
    const bool swap = a.shape->kind > b.shape->kind;
    ActShapeCast& first = swap ? b : a;
    ActShapeCast& second = swap ? a : b;
    const int kind = first.shape->kind;
    bool hit = false;
    if (kind >= 0 && kind < kHitShapeKindCount) {
        hit = SHAPE_PAIR_TABLE[3 + kind](first, second, contact);
    }
    if (hitPart != nullptr) {
        *hitPart = g_touchedHitPart;
    }
    return hit;
}

void PushApart(ActShapeCast& a, ActShapeCast& b, float depth, int hitPartA, int hitPartB,
               const Vector4* contact) {
    // Hit parts only steer the direction; what gets moved is the whole cast's nextPos.
    const Vector4 pA = a.useHitParts && hitPartA >= 0 ? GetHitPartPos(a, hitPartA) : a.nextPos;
    const Vector4 pB = b.useHitParts && hitPartB >= 0 ? GetHitPartPos(b, hitPartB) : b.nextPos;
    if (((a.flags | b.flags) & kActFlagGhost) != 0 || (IsFixed(a) && IsFixed(b))) {
        return;
    }
    float shareA = 0.0f;
    if (IsFixed(a)) {
        shareA = 1.0f;
    } else if (!IsFixed(b)) {
        // Two weightless casts share evenly rather than dividing by zero.
        const float total = a.weight + b.weight;
        // The heavier cast moves less: weights of 3 and 1 give shareA 0.75, so a moves a quarter
        // of the depth and b the rest. A fixed a has share 1 and stays put; against a fixed b the
        // share is 0 and a takes the whole depth.
        shareA = total != 0.0f ? a.weight / total : 0.5f;
    }
    const float moveA = (1.0f - shareA) * depth;
    const float moveB = depth - moveA;
    const auto unitOr = [](const Vector4& v, const Vector4& fallback) {
        return Length3(v) == 0.0f ? fallback : Vec3Normalize(v);
    };
    if (contact == nullptr) {
        // Without a contact the push is horizontal and leaves heights alone. Casts exactly above
        // one another have no direction between them, so they part along x.
        const Vector4 n = unitOr({pA.x - pB.x, 0.0f, pA.z - pB.z, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f});
        a.nextPos = AddScaled(a.nextPos, n, moveA);
        b.nextPos = AddScaled(b.nextPos, n, -moveB);
        return;
    }
    const Vector4 nA = unitOr(Sub3(pA, *contact), {1.0f, 0.0f, 0.0f, 0.0f});
    // With a contact, each cast moves away from that point along its own line, height included.
    // The fallbacks are opposite, so two casts centred on the contact still separate, and both
    // moves are added with a plus sign.
    const Vector4 nB = unitOr(Sub3(pB, *contact), {-1.0f, 0.0f, 0.0f, 0.0f});
    a.nextPos = AddScaled(a.nextPos, nA, moveA);
    b.nextPos = AddScaled(b.nextPos, nB, moveB);
}
