#pragma once
// Intersection and distance tests between hit shapes, and the angle and rotation helpers that go with
// them. Three-dimensional on x, y and z unless a name says 2D or XY; points carry w 1.
// A strict test needs an overlap of more than zero; where touching counts, equality is a hit.

#include "Source_Dx11/System/Matrix44.h"

struct HitSphere {
    Vector4 m_Centre;
    float m_Radius = 0.0f;
};

struct HitCapsule {
    Vector4 m_EndA;
    Vector4 m_EndB;
    float m_Radius = 0.0f;
};

// The box's axes are the rows of the MatrixRotationEuler of its angles.
struct HitBox {
    Vector4 m_Rotation;
    Vector4 m_Centre;
    Vector4 m_HalfExtents;
};

struct HitAabb {
    Vector4 m_Centre;
    Vector4 m_HalfExtents;
};

// Closest points of two segments and their parameters along each.
struct SegmentContact {
    Vector4 m_Point1;
    Vector4 m_Point2;
    float m_S = 0.0f;
    float m_T = 0.0f;
    float m_Distance = 0.0f;
};

// x, y and z scaled to length 1 and w alike; a zero-length vector comes back unchanged.
Vector4 Vec3Normalize(const Vector4& v);

// Strict.
bool IsHitSpheres(const HitSphere& a, const HitSphere& b);
// Strict.
bool IsHitSphereCapsule(const HitSphere& sphere, const HitCapsule& capsule);
// Touching counts; on a hit the contact is filled when given.
bool IsHitCapsules(const HitCapsule& a, const HitCapsule& b, SegmentContact* contact);
// The circle's centre against the segment in the x-y plane (z ignored); strict.
bool IsHitSphereSegmentXY(const Vector4& p0, const Vector4& p1, const HitSphere& circle);
// segment = p1 - p0, fromP0 = point - p0, fromP1 = point - p1. True when radiusSq exceeds the squared
// distance, which is written when distanceSq is given.
bool IsPointNearSegment(const Vector4& segment, const Vector4& fromP0, const Vector4& fromP1, float radiusSq,
                        float* distanceSq);
// Squared distance between segments p0-p1 and q0-q1, with the closest points and their parameters.
float GetSegmentDistance(const Vector4& p0, const Vector4& p1, const Vector4& q0, const Vector4& q1,
                         Vector4* c1, Vector4* c2, float* s, float* t);
// Sphere against box. On a hit writes the depth and a contact point on the box side of the sphere;
// on a miss the outputs are untouched. A zero half extent makes a flat box, not an endless one.
bool IsHitOrientedBox(const HitSphere& sphere, const HitBox& box, float* depth, Vector4* contact);
// Separating-axis test over the fifteen axes; touching counts.
bool IsHitOrientedBoxes(const HitBox& a, const HitBox& b);
// Touching counts.
bool IsHitAabbs(const HitAabb& a, const HitAabb& b);
// The fan's two edge tips (fan.m_Radius ahead of its centre at centreAngle +- openingAngle / 2 about y)
// against the capsule; the squared distance last measured is written when distanceSq is given.
bool IsHitFan(const HitSphere& fan, const HitCapsule& capsule, float centreAngle, float openingAngle,
              float* distanceSq);
// abs(axis . e1) + abs(axis . e2) (+ abs(axis . e3) when given).
float BoxProjectedRadius(const Vector4& axis, const Vector4& e1, const Vector4& e2, const Vector4* e3);

// Twice the signed area of (p, a, b) in the x-y plane, positive when counter-clockwise.
float SignedArea2D(const Vector4& p, const Vector4& a, const Vector4& b);
bool IsSamePoint2D(const Vector4& a, const Vector4& b);
// Within the segment's bounds (included) and exactly on its line.
bool IsPointOnSegment2D(const Vector4& p, const Vector4& a, const Vector4& b);

// Heading about y: atan2(x, z), 0 for a vertical vector.
float GetYaw(const Vector4& v);
float GetYawTo(const Vector4& a, const Vector4& b);
float GetYawDiff(const Vector4& v, float reference);
float GetYawDiffTo(const Vector4& a, const Vector4& b, float reference);
// Bank about z: atan2(-x, y) less the reference, wrapped.
float GetRollDiff(const Vector4& v, float reference);
float GetRollDiffTo(const Vector4& a, const Vector4& b, float reference);
// Looking up gives a negative pitch.
float GetPitch(const Vector4& v);
float GetPitchTo(const Vector4& a, const Vector4& b);

// v x Rx(angle) and v x Ry(angle), w 0.
Vector4* RotateVectorX(Vector4* out, const Vector4& v, float angle);
Vector4* RotateVectorY(Vector4* out, const Vector4& v, float angle);
// v x Rz(-angle): the opposite sense to Rz; w 0.
Vector4* RotateVectorZ(Vector4* out, const Vector4& v, float angle);
// Angle of (x, y) from +x towards +y in [0, 2 pi); 0 for (0, 0).
float GetAngle2D(float x, float y);

// A position on the 1920 x 1080 screen measured from its centre, y up; z is the undivided clip z, w 1.
Vector4 ProjectToScreenCentred(const Vector4& v, const Matrix44& m);
// Projections onto a 400 x 240 (or 320 x 240) screen lying on its side; each returns c.w x 0.01.
float ProjectToPortraitScreen(Vector4* out, const Matrix44& local, const Matrix44& parent,
                              const Matrix44& viewProjection);
float ProjectToPortraitScreenPoint(Vector4* out, const Vector4& point, const Matrix44& matrix1,
                                   const Matrix44& matrix2, bool narrow);
float ProjectToPortraitOffset(Vector4* out, const Matrix44& local, const Matrix44& parent,
                              const Matrix44& viewProjection);
