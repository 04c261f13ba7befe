#pragma once
// The few vector steps the chain solvers repeat, on x, y and z unless a name says 4.

#include "Source_Dx11/System/Matrix44.h"

#include <cmath>

namespace phys {

inline Vector4 Add(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 Scale(const Vector4& v, float f) {
    return {v.x * f, v.y * f, v.z * f, v.w * f};
}
inline float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Dot4(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float Length3(const Vector4& v) {
    return std::sqrt(Dot3(v, v));
}
inline Vector4 Cross(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline Vector4 WithW(Vector4 v, float w) {
    v.w = w;
    return v;
}
inline Vector4 Row(const Matrix44& m, int i) {
    return {m.m[i][0], m.m[i][1], m.m[i][2], m.m[i][3]};
}
inline void SetRow(Matrix44& m, int i, const Vector4& v) {
    m.m[i][0] = v.x;
    m.m[i][1] = v.y;
    m.m[i][2] = v.z;
    m.m[i][3] = v.w;
}
// v as a point (w taken as 1): x row0 + y row1 + z row2 + row3.
inline Vector4 TransformPoint(const Vector4& v, const Matrix44& m) {
    Vector4 r;
    for (int c = 0; c < 4; ++c) {
        (&r.x)[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + m.m[3][c];
    }
    return r;
}
// v as a direction: row 3 left out.
inline Vector4 TransformDir(const Vector4& v, const Matrix44& m) {
    Vector4 r;
    for (int c = 0; c < 4; ++c) {
        (&r.x)[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c];
    }
    return r;
}
inline bool HasNan(const Vector4& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z) || std::isnan(v.w);
}
// The inverse with row 3's w taken as 1 when it is 0.
inline Matrix44 InverseAffine(Matrix44 m) {
    if (m.m[3][3] == 0.0f) {
        m.m[3][3] = 1.0f;
    }
    Matrix44 out;
    Vector4 det;
    MatrixInverse(&out, det, m);
    return out;
}

} // namespace phys
