#pragma once
// Quaternions (x, y, z, w; w the scalar part) in the Vector4 type, for motion sampling and blending.
// Rotation matrices follow Matrix44.h: row vectors, the upper 3 x 3 turns a point as p x M.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/VectorMath.h"

#include <cmath>

// Unit quaternion of the rotation in the upper 3 x 3 of m; the largest of the four candidates decides
// which component is taken from the diagonal, so no division comes near zero.
inline Vector4 MatrixToQuaternion(const Matrix44& m) {
    const auto& a = m.m;
    const float cw = 1.0f + a[0][0] + a[1][1] + a[2][2];
    const float cx = 1.0f + a[0][0] - a[1][1] - a[2][2];
    const float cy = 1.0f - a[0][0] + a[1][1] - a[2][2];
    const float cz = 1.0f - a[0][0] - a[1][1] + a[2][2];
    constexpr float kEpsilon = 1.1920929e-7f;
    Vector4 q;
    if (cw + kEpsilon >= cx && cw + kEpsilon >= cy && cw + kEpsilon >= cz) {
        q.w = std::sqrt(cw) * 0.5f;
        const float f = 0.25f / q.w;
        q.x = (a[1][2] - a[2][1]) * f;
        q.y = (a[2][0] - a[0][2]) * f;
        q.z = (a[0][1] - a[1][0]) * f;
    } else if (cx >= cy && cx >= cz) {
        q.x = std::sqrt(cx) * 0.5f;
        const float f = 0.25f / q.x;
        q.y = (a[0][1] + a[1][0]) * f;
        q.z = (a[0][2] + a[2][0]) * f;
        q.w = (a[1][2] - a[2][1]) * f;
    } else if (cy >= cz) {
        q.y = std::sqrt(cy) * 0.5f;
        const float f = 0.25f / q.y;
        q.x = (a[0][1] + a[1][0]) * f;
        q.z = (a[1][2] + a[2][1]) * f;
        q.w = (a[2][0] - a[0][2]) * f;
    } else {
        q.z = std::sqrt(cz) * 0.5f;
        const float f = 0.25f / q.z;
        q.x = (a[0][2] + a[2][0]) * f;
        q.y = (a[1][2] + a[2][1]) * f;
        q.w = (a[0][1] - a[1][0]) * f;
    }
    return q;
}

inline Matrix44 MatrixFromQuaternion(const Vector4& q) {
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    return {{{1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y), 0.0f},
             {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x), 0.0f},
             {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y), 0.0f},
             {0.0f, 0.0f, 0.0f, 1.0f}}};
}

// MatrixFromQuaternion's diagonal alone (x, y, z), by the same expressions.
inline Vector4 QuaternionMatrixDiagonal(const Vector4& q) {
    return {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z),
            1.0f - 2.0f * (q.x * q.x + q.y * q.y), 0.0f};
}

// Takes the shorter arc (q1 negated when the two point apart); close quaternions blend linearly, without
// normalising, so the result stays continuous where the arc's sine vanishes.
inline Vector4 QuaternionSlerp(const Vector4& q0, const Vector4& q1, float t) {
    float c = VectorDot4(q0, q1);
    const float sign = c < 0.0f ? -1.0f : 1.0f;
    c *= sign;
    float w0 = 1.0f - t;
    float w1 = t;
    if (c < 0.99999f) {
        const float sinO = std::sqrt(1.0f - c * c);
        const float o = vector_detail::ATan2(sinO, c);
        // VectorSin's lane by lane, for the two lanes used.
        w0 = vector_detail::SinSeries(vector_detail::ModAngle((1.0f - t) * o)) / sinO;
        w1 = vector_detail::SinSeries(vector_detail::ModAngle(t * o)) / sinO;
    }
    return VectorMultiplyAdd(q0, VectorReplicate(w0), VectorScale(q1, w1 * sign));
}

// The rotation that turns about z (roll) first, then x (pitch), then y (yaw): MakeRotationXYZ's order.
inline Vector4 QuaternionFromRollPitchYaw(float pitch, float yaw, float roll) {
    const float sp = std::sin(pitch * 0.5f);
    const float cp = std::cos(pitch * 0.5f);
    const float sy = std::sin(yaw * 0.5f);
    const float cy = std::cos(yaw * 0.5f);
    const float sr = std::sin(roll * 0.5f);
    const float cr = std::cos(roll * 0.5f);
    return {cr * sp * cy + sr * cp * sy, cr * cp * sy - sr * sp * cy, sr * cp * cy - cr * sp * sy,
            cr * cp * cy + sr * sp * sy};
}
inline Vector4 QuaternionFromRollPitchYaw(const Vector4& angles) {
    return QuaternionFromRollPitchYaw(angles.x, angles.y, angles.z);
}

// The rotation EulerToMatrix builds (x turns first, then y, then z), from the half angles.
inline Vector4 EulerToQuat(const Vector4& angles) {
    Vector4 s;
    Vector4 c;
    VectorSinCos(&s, &c, VectorScale(angles, 0.5f));
    return {c.z * c.y * s.x - s.z * c.x * s.y, c.z * c.x * s.y + s.z * c.y * s.x,
            c.x * c.y * s.z - c.z * s.x * s.y, c.x * c.y * c.z + s.x * s.y * s.z};
}

// The axis is q as it stands (not normalised).
inline void QuaternionToAxisAngle(Vector4* axis, float* angle, const Vector4& q) {
    *axis = q;
    *angle = 2.0f * std::acos(q.w);
}
