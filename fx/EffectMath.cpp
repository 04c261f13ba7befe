/*
 * Turns effect data into the numbers a step works with: curve values, random draws, matrices and
 * scratch memory. Matrices act on row vectors, so a product applies its left factor first and
 * points take their translation from row 3. The random helpers advance the generator they are
 * given, which makes the order of the draws part of the result. The arena moves a cursor through a
 * block that its caller owns and returns null once a request no longer fits.
 */
#include "fx/EffectMath.h"

#include "Source_Dx11/System/Random.h"

#include <cmath>
#include <limits>

namespace Fx {

// Expects keys sorted by time. Keys at 0.2 and 0.6 with values 10 and 30 give 15 at t 0.3: 10 +
// 0.1 / 0.4 x 20. From t 1 on the last key holds, whatever its time, and a curve without keys
// gives 0.
float EvalCurve(const fxCurve& curve, float t) {
    const std::int32_t n = curve.count;
    const fxKey* keys = curve.Keys();
    if (n <= 0 || keys == nullptr) {
        return 0.0f;
    }
    if (n == 1 || t >= 1.0f) {
        return keys[n - 1].value;
    }
    if (t < keys[0].time) {
        return keys[0].value;
    }
    if (t > keys[n - 1].time) {
        return keys[n - 1].value;
    }
    std::int32_t i = 0;
    while (i < n && keys[i].time < t) {
        ++i;
    }
    if (i < n && keys[i].time == t) {
        while (i + 1 < n && keys[i + 1].time == t) {
            ++i; // keys of one time: the later one holds
        }
        return keys[i].value;
    }
    // A NaN t fails the comparisons above and leaves i at 0, where keys[i - 1] below would read
    // before the array.
    if (i == 0) {
        return keys[0].value;
    }
    if (i == n) {
        return keys[n - 1].value;
    }
    const fxKey& a = keys[i - 1];
    const fxKey& b = keys[i];
    const float span = b.time - a.time;
    if (!(span > 0.0f)) {
        return b.value; // keys of one time: the later one holds
    }
    return a.value + (t - a.time) / span * (b.value - a.value);
}

void CFxRandom::SeedFromEngine() {
    const auto high = static_cast<std::uint32_t>(Vyxlib::Rand());
    const auto low = static_cast<std::uint32_t>(Vyxlib::Rand());
    // The shift binds before the or: high 3 and low 5 give 3 x 32768 + 5 = 98309.
    m_state = high << 15 | low;
}

float UnitRandom(CFxRandom& random) { return static_cast<float>(random.Next() % 100) * 0.01f; }

Vector4 RandomVector(CFxRandom& random, const Vector4& a, const Vector4& b) {
    // Equal bounds still use up three draws, so the values drawn afterwards do not shift with the
    // data's ranges.
    const float rz = UnitRandom(random);
    const float ry = UnitRandom(random);
    const float rx = UnitRandom(random);
    return {a.x + (b.x - a.x) * rx, a.y + (b.y - a.y) * ry, a.z + (b.z - a.z) * rz, 1.0f};
}

fxTransform MakeTransform(const fxVec3& position, const fxVec3& rotation, const fxVec3& scale) {
    return {ToVector(position), ToVector(rotation), ToVector(scale)};
}

Matrix44 RotationMatrix(const Vector4& angles) {
    Matrix44 m;
    EulerToMatrix(&m, angles);
    return m;
}

Matrix44 ScaleMatrix(const Vector4& scale) {
    Matrix44 m = kIdentityMatrix;
    m.m[0][0] = scale.x;
    m.m[1][1] = scale.y;
    m.m[2][2] = scale.z;
    return m;
}

Matrix44 TranslationMatrix(const Vector4& position) {
    Matrix44 m = kIdentityMatrix;
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}

Matrix44 ScaleRotationMatrix(const fxTransform& t) {
    Matrix44 m;
    MatrixMultiply(&m, ScaleMatrix(t.scale), RotationMatrix(t.rotation));
    return m;
}

Matrix44 TransformMatrix(const fxTransform& t) {
    Matrix44 m = ScaleRotationMatrix(t);
    // Scale times rotation carries no translation, so writing row 3 directly equals a further
    // multiply by the translation matrix.
    m.m[3][0] = t.position.x;
    m.m[3][1] = t.position.y;
    m.m[3][2] = t.position.z;
    return m;
}

Vector4 TransformPoint(const Vector4& p, const Matrix44& m) {
    Vector4 r;
    r.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    r.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    r.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    r.w = 1.0f;
    return r;
}

// Row 3 is left out, so translation has no effect, while a scale in the matrix still changes the
// length. w comes back as 0; a caller that keeps w at 1 sets it again.
Vector4 TransformDirection(const Vector4& d, const Matrix44& m) {
    Vector4 r;
    r.x = d.x * m.m[0][0] + d.y * m.m[1][0] + d.z * m.m[2][0];
    r.y = d.x * m.m[0][1] + d.y * m.m[1][1] + d.z * m.m[2][1];
    r.z = d.x * m.m[0][2] + d.y * m.m[1][2] + d.z * m.m[2][2];
    r.w = 0.0f;
    return r;
}

float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Length3(const Vector4& v) { return std::sqrt(Dot3(v, v)); }

Vector4 Normalize3(const Vector4& v) {
    const float length = Length3(v);
    if (length == 0.0f) {
        return {0.0f, 0.0f, 0.0f, v.w};
    }
    return {v.x / length, v.y / length, v.z / length, v.w};
}

Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float RowLength3(const Matrix44& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

std::int32_t TruncToInt32(float value) {
    // 2^31 is a float; the largest float below it truncates in range.
    constexpr float kTop = 2147483648.0f;
    // NaN would fail both range tests below and reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kTop) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -kTop) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}

// Takes off one turn at most: 1.5 pi becomes -0.5 pi, but 5 pi becomes 3 pi and is still out of
// range.
float WrapOnce(float angle) {
    if (angle <= -kPi) {
        return angle + kTwoPi;
    }
    if (angle > kPi) {
        return angle - kTwoPi;
    }
    return angle;
}

void CScratchArena::Attach(void* base, std::uint32_t size) {
    m_base = static_cast<std::uint8_t*>(base);
    m_size = base != nullptr ? size : 0;
    m_cursor = m_base;
}

void* CScratchArena::Alloc(std::size_t bytes) {
    // Comparing with the bytes left, not with cursor plus bytes, keeps a huge request from
    // overflowing. With 200 of 256 bytes used, 56 fit and 57 give null with the cursor unmoved.
    if (m_base == nullptr || bytes > static_cast<std::size_t>(m_base + m_size - m_cursor)) {
        return nullptr;
    }
    void* at = m_cursor;
    m_cursor += bytes;
    return at;
}

void* CScratchArena::AlignedAlloc(std::size_t alignment, std::size_t bytes) {
    if (m_base == nullptr || alignment == 0) {
        return nullptr;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(m_cursor);
    // Rounds the address itself, not the offset, and by division, so the alignment need not be a
    // power of two: 1001 at 16 gives 1016 / 16 x 16 = 1008.
    const std::uintptr_t aligned = (at + alignment - 1) / alignment * alignment;
    if (aligned > reinterpret_cast<std::uintptr_t>(m_base + m_size)) {
        return nullptr;
    }
    m_cursor = m_base + (aligned - reinterpret_cast<std::uintptr_t>(m_base));
    return Alloc(bytes);
}

} // namespace Fx
