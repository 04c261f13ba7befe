#pragma once
// Three-component helpers on Vector4 for the action-cast code: the w lane is carried or zeroed as
// each says, never part of a length.

#include "Source_Dx11/System/Vector4.h"

#include <cmath>

namespace actvec {

inline Vector4 Add3(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w};
}
inline Vector4 Sub3(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}
inline Vector4 Scale3(const Vector4& v, float k) {
    return {v.x * k, v.y * k, v.z * k, 0.0f};
}
// p + v * k, keeping p's w.
inline Vector4 AddScaled(const Vector4& p, const Vector4& v, float k) {
    return {p.x + v.x * k, p.y + v.y * k, p.z + v.z * k, p.w};
}
inline float Dot3(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
inline float LengthSq3(const Vector4& v) {
    return Dot3(v, v);
}
inline float Length3(const Vector4& v) {
    return std::sqrt(Dot3(v, v));
}
// Unit length, w 0; a zero vector stays zero.
inline Vector4 Unit3(const Vector4& v) {
    const float len = Length3(v);
    return len > 0.0f ? Scale3(v, 1.0f / len) : Vector4{};
}
// A vector of character space turned by a yaw about the up axis (w carried).
inline Vector4 TurnByYaw(const Vector4& v, float yaw) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c, v.w};
}

} // namespace actvec
