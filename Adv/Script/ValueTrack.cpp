/*
 * Turns a count of updates into an eased ratio for moving values, and supplies the angle wraps and
 * the sight-line crossing that camera moves need.
 */
#include "Adv/Script/ValueTrack.h"

#include <cmath>

namespace {

constexpr float kHalfTurn = 3.1415927f;
constexpr float kTurn = 6.2831855f;

} // namespace

void ValueTrack::Step() {
    if (frames == 0) {
        return;
    }
    ++elapsed;
    // Compared in 64 bits because elapsed is unsigned; a negative frame count thus ends at once.
    if (static_cast<std::int64_t>(elapsed) < frames) {
        ratio = EaseRatio(static_cast<float>(elapsed) / static_cast<float>(frames), accel, decel);
    } else {
        // The end ratio is set, not computed, so the move lands exactly on its end value.
        elapsed = 0;
        ratio = 1.0f;
        frames = 0;
    }
}

float EaseRatio(float t, float a, float d) {
    float s = a + d;
    if (s > 1.0f) {
        a /= s;
        d /= s;
        s = 1.0f;
    }
    const float c = 1.0f - s;
    // Distance covered at top speed 1. With both shares 0.25 this is 0.75; at t 0.5 the distance
    // is 0.375, giving ratio 0.5.
    const float area = (c + 1.0f) * 0.5f;
    float v = 0.0f;
    // The strict comparison keeps a zero acceleration share from being divided by.
    if (t < a) {
        v = t / a * t * 0.5f;
    } else if (t <= c + a) {
        v = (t - a + t) * 0.5f;
    } else {
        v = area - (1.0f - t) / d * (1.0f - t) * 0.5f;
    }
    return v / area;
}

float WrapAngleOnce(float c) {
    // Corrects by one turn at most, so inputs must lie within a turn of the range.
    if (c <= -kHalfTurn) {
        return c + kTurn;
    }
    if (c > kHalfTurn) {
        return c - kTurn;
    }
    return c;
}

Vector4 WrapAngles(const Vector4& angles) {
    return Vector4{WrapAngleOnce(angles.x), WrapAngleOnce(angles.y), WrapAngleOnce(angles.z), WrapAngleOnce(angles.w)};
}

float WrapDegreesOnce(float degrees) {
    if (degrees <= -180.0f) {
        return degrees + 360.0f;
    }
    if (degrees > 180.0f) {
        return degrees - 360.0f;
    }
    return degrees;
}

bool OrbitNearestPoints(const float startEye[3], const Vector4& startDir, const float endEye[3],
                        const Vector4& endDir, float* s, float* t) {
    // p0 + s d0 = p1 + t d1 in x and z.
    const float det = startDir.x * (-endDir.z) - startDir.z * (-endDir.x);
    // Near-parallel lines have no usable crossing; s and t stay unwritten.
    if (std::fabs(det) < 1e-7f) {
        return false;
    }
    const float rx = endEye[0] - startEye[0];
    const float rz = endEye[2] - startEye[2];
    *s = (rx * (-endDir.z) - rz * (-endDir.x)) / det;
    *t = (startDir.x * rz - startDir.z * rx) / det;
    return std::isfinite(*s) && std::isfinite(*t);
}
