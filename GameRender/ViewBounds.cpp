/*
 * Vector and matrix arithmetic for building view matrices and for fitting boxes around points. A
 * caller can make the eight corners of a box, transform them in place and then grow a min/max pair
 * around the result. The functions share no state and write only through their arguments.
 */
#include "GameRender/ViewBounds.h"

#include <algorithm>
#include <cmath>

namespace {

Vector4 Normalize3(const Vector4& v) {
    const float lengthSq = v.x * v.x + v.y * v.y + v.z * v.z;
    // Without this test a zero vector would divide 0 by 0 and spread NaN through the matrix built
    // from it.
    if (lengthSq == 0.0f) {
        return {};
    }
    // An infinite length gives NaN components, as the division does.
    const float length = std::sqrt(lengthSq);
    return {v.x / length, v.y / length, v.z / length, 0.0f};
}

Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector4 TransformPoint(const Vector4& p, const Matrix44& m) {
    float r[4];
    for (int c = 0; c < 4; ++c) {
        // The point's own w is ignored and taken as 1, so the translation row is added whole.
        r[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
    }
    return {r[0], r[1], r[2], r[3]};
}

} // namespace

void MakeLookAtMatrix(Matrix44* out, const Vector4& eye, const Vector4& direction, const Vector4& up) {
    const Vector4 z = Normalize3(direction);
    const Vector4 x = Normalize3(Cross3(up, z));
    // Needs no normalising: z and x are already perpendicular unit vectors. If up runs along z, x
    // is zero and so is y.
    const Vector4 y = Cross3(z, x);
    *out = {{{x.x, y.x, z.x, 0.0f},
             {x.y, y.y, z.y, 0.0f},
             {x.z, y.z, z.z, 0.0f},
             {-Dot3(x, eye), -Dot3(y, eye), -Dot3(z, eye), 1.0f}}};
}

void MakeLookAtFromPoints(Matrix44* out, const Vector4& eye, const Vector4& target, const Vector4& up) {
    // The direction runs from target to eye, so the view looks down its negative z axis.
    MakeLookAtMatrix(out, eye, {eye.x - target.x, eye.y - target.y, eye.z - target.z, 0.0f}, up);
}

void MakeBoxCorners(Vector4 corners[8], const Vector4& a, const Vector4& b) {
    for (int k = 0; k < 8; ++k) {
        // Corner 5 has bits 0 and 2 set: x from b, y and z from a.
        corners[k] = {(k & 2) != 0 ? a.x : b.x, (k & 4) != 0 ? a.y : b.y, (k & 1) != 0 ? a.z : b.z, 1.0f};
    }
}

void TransformPoints(Vector4 points[8], const Matrix44& m) {
    for (int i = 0; i < 8; ++i) {
        points[i] = TransformPoint(points[i], m);
    }
}

void TransformPointsProject(Vector4 points[8], const Matrix44& m) {
    for (int i = 0; i < 8; ++i) {
        const Vector4 p = TransformPoint(points[i], m);
        points[i] = {p.x / p.w, p.y / p.w, p.z / p.w, p.w / p.w};
    }
}

void ExtendBoundsPoint(const Vector4& point, Vector4& min, Vector4& max) {
    min.x = std::min(min.x, point.x);
    min.y = std::min(min.y, point.y);
    min.z = std::min(min.z, point.z);
    max.x = std::max(max.x, point.x);
    max.y = std::max(max.y, point.y);
    max.z = std::max(max.z, point.z);
}

// Both bounds are read as well as written, so the caller must seed them first, for instance with
// one of the points.
void ExtendBounds(const Vector4 points[8], Vector4& min, Vector4& max) {
    for (int i = 0; i < 8; ++i) {
        ExtendBoundsPoint(points[i], min, max);
    }
}

bool IsSameXyz(const Vector4& a, const Vector4& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

void SubtractVector(Vector4& a, const Vector4& b) {
    a = {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

void ScaleVectorInverse(Vector4& v, float s) {
    const float inverse = 1.0f / s;
    v = {v.x * inverse, v.y * inverse, v.z * inverse, v.w * inverse};
}

void ClearMatrixPair(Vector4 block[8]) {
    std::fill(block, block + 8, Vector4{});
}
