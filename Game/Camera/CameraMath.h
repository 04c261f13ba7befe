#pragma once
// The small vector and angle helpers the game cameras share.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"

#include <cmath>

namespace cameramath {

inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline bool HasNaN(const Vector4& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z) || std::isnan(v.w);
}

inline Vector4 Add(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

inline Vector4 Sub(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

inline Vector4 Scale(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}

inline float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline float Length3(const Vector4& v) {
    return std::sqrt(Dot3(v, v));
}

inline float Distance3(const Vector4& a, const Vector4& b) {
    return Length3(Sub(a, b));
}

inline Vector4 Normalize3(const Vector4& v) {
    const float length = std::sqrt(Dot3(v, v));
    return length > 0.0f ? Vector4{v.x / length, v.y / length, v.z / length, 0.0f} : Vector4{};
}

inline Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

inline Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
}

// Row-vector convention: a direction takes the rotation rows only.
inline Vector4 RotateDirection(const Matrix44& m, const Vector4& v) {
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
            v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2], 0.0f};
}

// Row i of the rotation: the camera's x, y or z axis in the world.
inline Vector4 Axis(const Matrix44& m, int i) {
    return {m.m[i][0], m.m[i][1], m.m[i][2], 0.0f};
}

// Degrees in 0..360.
inline float Degrees360(float radians) {
    float d = std::fmod(radians * kRadToDeg, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

inline float WrapDegrees180(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

// The turn from `from` to `to` (radians) in degrees, -180..180.
inline float TurnDegrees(float from, float to) {
    return WrapDegrees180(Degrees360(to) - Degrees360(from));
}

// `from` turned by `degrees`, back in radians -pi..pi.
inline float TurnBy(float from, float degrees) {
    return WrapDegrees180(Degrees360(from) + degrees) * kDegToRad;
}

inline Vector4 HorizontalUnit(const Vector4& from, const Vector4& to) {
    Vector4 d{to.x - from.x, 0.0f, to.z - from.z, 0.0f};
    const float sq = d.x * d.x + d.z * d.z;
    if (sq > 1e-5f) {
        const float length = std::sqrt(sq);
        d.x /= length;
        d.z /= length;
    }
    return d;
}

// Yaw that looks along the horizontal part of from -> to.
inline float YawTowards(const Vector4& from, const Vector4& to) {
    return std::atan2(to.x - from.x, to.z - from.z);
}

// `up` turned by `bank` about the horizontal forward axis of `yaw` (Rodrigues).
inline Vector4 BankUp(const Vector4& up, float yaw, float bank) {
    const Vector4 axis{std::sin(yaw), 0.0f, std::cos(yaw), 0.0f};
    const float c = std::cos(bank), s = std::sin(bank);
    Vector4 out =
        Add(Add(Scale(up, c), Scale(Cross3(axis, up), s)), Scale(axis, Dot3(axis, up) * (1.0f - c)));
    out.w = 0.0f;
    return out;
}

} // namespace cameramath
