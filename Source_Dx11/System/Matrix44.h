#pragma once
// Row-major 4 x 4 matrices for row vectors: a point p becomes p x M, so A x B applies A first.
// Rows 0..2 are the transformed axes, row 3 the translation; angles are radians.
// Every caller must get the same bits, so each product keeps the term order written here.

#include "Source_Dx11/System/Vector4.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

struct alignas(16) Matrix44 {
    float m[4][4] = {};
};
static_assert(sizeof(Matrix44) == 64 && alignof(Matrix44) == 16);

inline constexpr Matrix44 kIdentityMatrix{
    {{1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}}};

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

namespace matrix_detail {

// out = s0 x b.row0 + s1 x b.row1 + s2 x b.row2 + s3 x b.row3, summed left to right.
inline void CombineRows(float out[4], float s0, float s1, float s2, float s3, const Matrix44& b) {
    for (int c = 0; c < 4; ++c) {
        out[c] = s0 * b.m[0][c] + s1 * b.m[1][c] + s2 * b.m[2][c] + s3 * b.m[3][c];
    }
}

// m x (a rotation by angle in the plane of columns i and j): column i takes cos, column j sin. The
// column pairs (1, 2), (2, 0) and (0, 1) give m x Rx, m x Ry and m x Rz; row 3 and column 3 take part.
inline void PostRotateColumns(Matrix44& m, float angle, int i, int j) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (auto& row : m.m) {
        const float p = row[i];
        const float q = row[j];
        row[i] = p * c - q * s;
        row[j] = p * s + q * c;
    }
}

enum class Axis { kX, kY, kZ };

// m x R(first) x R(second) x R(third), each with its angle from angles.
inline Matrix44 PostRotate(Matrix44 m, const Vector4& angles, Axis first, Axis second, Axis third) {
    for (const Axis axis : {first, second, third}) {
        switch (axis) {
        case Axis::kX:
            PostRotateColumns(m, angles.x, 1, 2);
            break;
        case Axis::kY:
            PostRotateColumns(m, angles.y, 2, 0);
            break;
        case Axis::kZ:
            PostRotateColumns(m, angles.z, 0, 1);
            break;
        }
    }
    return m;
}

inline float RowLength(const float row[4]) {
    return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2] + row[3] * row[3]);
}

} // namespace matrix_detail

// a x b. out may be a or b.
inline Matrix44* MatrixMultiply(Matrix44* out, const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    for (int i = 0; i < 4; ++i) {
        matrix_detail::CombineRows(r.m[i], a.m[i][0], a.m[i][1], a.m[i][2], a.m[i][3], b);
    }
    *out = r;
    return out;
}

// b x a.
inline Matrix44* MatrixMultiplyReverse(Matrix44* out, const Matrix44& a, const Matrix44& b) {
    return MatrixMultiply(out, b, a);
}

// Cofactor inverse. A singular matrix is not refused: its elements come out infinite or NaN and the
// determinant (written to all four floats) reads 0.
inline Matrix44* MatrixInverse(Matrix44* out, Vector4& determinant, const Matrix44& m) {
    const auto& a = m.m;
    // 2 x 2 minors of rows 0-1 and of rows 2-3.
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];

    // Adjugate (transposed cofactors).
    float adj[4][4];
    adj[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    adj[0][1] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
    adj[0][2] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
    adj[0][3] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
    adj[1][0] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
    adj[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
    adj[1][2] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
    adj[1][3] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
    adj[2][0] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    adj[2][1] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
    adj[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
    adj[2][3] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
    adj[3][0] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
    adj[3][1] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
    adj[3][2] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
    adj[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;

    // First row against its cofactors (column 0 of the adjugate).
    const float det = a[0][0] * adj[0][0] + a[0][1] * adj[1][0] + a[0][2] * adj[2][0] + a[0][3] * adj[3][0];
    determinant = {det, det, det, det};
    const float inv = 1.0f / det;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out->m[i][j] = adj[i][j] * inv;
        }
    }
    return out;
}

// m x T(v); the w of v is taken as 1.
inline Matrix44* MatrixTranslate(Matrix44* out, const Matrix44& m, const Vector4& v) {
    Matrix44 r;
    for (int i = 0; i < 4; ++i) {
        const float* row = m.m[i];
        r.m[i][0] = row[0] + row[3] * v.x;
        r.m[i][1] = row[1] + row[3] * v.y;
        r.m[i][2] = row[2] + row[3] * v.z;
        r.m[i][3] = row[3];
    }
    *out = r;
    return out;
}

// m x S(v).
inline Matrix44* MatrixScale(Matrix44* out, const Matrix44& m, const Vector4& v) {
    Matrix44 r;
    for (int i = 0; i < 4; ++i) {
        r.m[i][0] = m.m[i][0] * v.x;
        r.m[i][1] = m.m[i][1] * v.y;
        r.m[i][2] = m.m[i][2] * v.z;
        r.m[i][3] = m.m[i][3];
    }
    *out = r;
    return out;
}

// m with all four floats of v added to row 3.
inline Matrix44* MatrixAddTranslation(Matrix44* out, const Matrix44& m, const Vector4& v) {
    *out = m;
    out->m[3][0] += v.x;
    out->m[3][1] += v.y;
    out->m[3][2] += v.z;
    out->m[3][3] += v.w;
    return out;
}

// m with row index (0..3) replaced by v.
inline Matrix44* MatrixSetRow(Matrix44* out, const Matrix44& m, int index, const Vector4& v) {
    *out = m;
    float* row = out->m[index];
    row[0] = v.x;
    row[1] = v.y;
    row[2] = v.z;
    row[3] = v.w;
    return out;
}

// Rz(z) x Ry(y) x Rx(x): a point turns about z first, then y, then x.
inline Matrix44* MatrixRotationEuler(Matrix44* out, const Vector4& angles) {
    *out = matrix_detail::PostRotate(kIdentityMatrix, angles, matrix_detail::Axis::kZ,
                                     matrix_detail::Axis::kY, matrix_detail::Axis::kX);
    return out;
}

// m x Rz(z) x Ry(y) x Rx(x).
inline Matrix44* MatrixMulEulerRotation(Matrix44* out, const Matrix44& m, const Vector4& angles) {
    *out = matrix_detail::PostRotate(m, angles, matrix_detail::Axis::kZ, matrix_detail::Axis::kY,
                                     matrix_detail::Axis::kX);
    return out;
}

// Rx(x) x Ry(y) x Rz(z): a point turns about x first, then y, then z.
inline Matrix44* EulerToMatrix(Matrix44* out, const Vector4& angles) {
    *out = matrix_detail::PostRotate(kIdentityMatrix, angles, matrix_detail::Axis::kX,
                                     matrix_detail::Axis::kY, matrix_detail::Axis::kZ);
    return out;
}

// m becomes Rx(x) x Ry(y) x Rz(z); its translation is dropped.
inline void MatrixSetEulerRotation(Matrix44* m, const Vector4& angles) {
    EulerToMatrix(m, angles);
}

// Rz(z) x Rx(x) x Ry(y): the order of the engine camera's rotation mode.
inline Matrix44* MakeRotationXYZ(Matrix44* out, const Vector4& angles) {
    *out = matrix_detail::PostRotate(kIdentityMatrix, angles, matrix_detail::Axis::kZ,
                                     matrix_detail::Axis::kX, matrix_detail::Axis::kY);
    return out;
}

// R(n, a) about an axis the caller has already normalised.
inline Matrix44* MakeAxisRotationMatrix(Matrix44* out, const Vector4& axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    *out = {{{t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0.0f},
             {t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0.0f},
             {t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0.0f},
             {0.0f, 0.0f, 0.0f, 1.0f}}};
    return out;
}

// m x R(normalize(axis), angle); an axis without length leaves m as it is.
inline Matrix44* MakeAxisAngleMatrix(Matrix44* out, const Matrix44& m, const Vector4& axis, float angle) {
    const float lengthSq = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    if (!(lengthSq > 0.0f)) {
        *out = m;
        return out;
    }
    const float length = std::sqrt(lengthSq);
    const Vector4 unit{axis.x / length, axis.y / length, axis.z / length, axis.w / length};
    Matrix44 rotation;
    MakeAxisRotationMatrix(&rotation, unit, angle);
    return MatrixMultiply(out, m, rotation);
}

// (length of row 0, row 1, row 2, 1), each over all four floats of the row.
inline Vector4 MatrixGetScale(const Matrix44& m) {
    return {matrix_detail::RowLength(m.m[0]), matrix_detail::RowLength(m.m[1]),
            matrix_detail::RowLength(m.m[2]), 1.0f};
}

// c = (v.xyz, 1) x m; out = (c.xyz / c.w, c.w).
inline Vector4* TransformCoordW(Vector4* out, const Matrix44& m, const Vector4& v) {
    float c[4];
    matrix_detail::CombineRows(c, v.x, v.y, v.z, 1.0f, m);
    *out = {c[0] / c[3], c[1] / c[3], c[2] / c[3], c[3]};
    return out;
}

// Into [-pi, pi]: inputs inside (-pi, pi) come back unchanged, pi gives -pi and -pi gives pi.
// The turn count must fit 32 bits; a NaN or an angle too large for that comes back as it is rather
// than through an undefined conversion.
inline float WrapAngle(float a) {
    const float quotient = (a + (a < 0.0f ? -kPi : kPi)) / kTwoPi;
    if (!(std::fabs(quotient) < 2147483648.0f)) {
        return a;
    }
    return a - static_cast<float>(static_cast<std::int32_t>(quotient)) * kTwoPi;
}
