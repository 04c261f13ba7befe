#include "Game/Obj/CObj/FlagChain.h"

#include <cmath>

namespace {

Vector4 Sub(const Vector4& a, const Vector4& b) {
    return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, 0.0f};
}

Vector4 Add(const Vector4& a, const Vector4& b) {
    return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, 0.0f};
}

Vector4 Scale(const Vector4& a, float s) {
    return Vector4{a.x * s, a.y * s, a.z * s, 0.0f};
}

float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// `v` at length `length`; a zero vector stays zero.
Vector4 ToLength(const Vector4& v, float length) {
    const float l = std::sqrt(Dot(v, v));
    return l > 0.0f ? Scale(v, length / l) : v;
}

// The offset turned by the matrix's rotation rows.
Vector4 Turn(const Vector4& v, const Matrix44& m) {
    Vector4 out;
    out.x = v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0];
    out.y = v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1];
    out.z = v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2];
    return out;
}

} // namespace

void FlagChain::Setup(const Vector4 (&jointOffsets)[kPoints]) {
    for (std::int32_t i = 0; i < kPoints; ++i) {
        offsets[i] = jointOffsets[i];
    }
    points[0] = Scale(offsets[0], -1.0f);
    points[0].w = 1.0f;
    for (std::int32_t i = 1; i < kPoints; ++i) {
        points[i] = Sub(points[i - 1], offsets[i]);
        points[i].w = 1.0f;
        velocities[i - 1] = Vector4{};
        const Vector4 d = Sub(points[i], points[i - 1]);
        rest[i - 1] = std::sqrt(Dot(d, d));
    }
    damping = 0.96f;
    speedLimit = 0.05f;
}

void FlagChain::AddWind(const Vector4& v) {
    for (Vector4& velocity : velocities) {
        velocity = Add(velocity, v);
    }
}

float FlagChain::FoldLimit(std::int32_t i) {
    return i <= 3 ? 1.3f : 1.3f + 0.3f * static_cast<float>(i - 3);
}

void FlagChain::Step(const Matrix44& root) {
    points[0] = Vector4{root.m[3][0], root.m[3][1], root.m[3][2], 1.0f};
    // The way the chain hangs from its root: toward the first joint below it.
    Vector4 previous = Turn(Scale(offsets[1], -1.0f), root);
    const float limit2 = speedLimit * speedLimit;
    for (std::int32_t i = 1; i < kPoints; ++i) {
        Vector4& v = velocities[i - 1];
        const float r = rest[i - 1];
        Vector4 d = ToLength(Sub(Add(points[i], v), points[i - 1]), r);
        const Vector4 n = ToLength(previous, 1.0f);
        const float L = FoldLimit(i);
        const float along = Dot(n, d);
        if (L > along) {
            d = ToLength(Add(d, Scale(n, L - along)), r);
        }
        points[i] = Add(points[i - 1], d);
        points[i].w = 1.0f;
        previous = d;
        v = Scale(v, damping);
        // Faster than the limit: back to the limit's length (a plain slowdown would let the fastest
        // come out the slowest).
        const float speed2 = Dot(v, v);
        if (speed2 > limit2) {
            v = Scale(v, speedLimit / std::sqrt(speed2));
        }
    }
}

void FlagChain::WriteBack(Matrix44 (&bones)[kPoints]) const {
    // The bones are joint world matrices: each is turned so that its rest segment (from the joint
    // before it) lies along the segment the points make now, and starts where the one before it ends.
    for (std::int32_t i = 1; i < kPoints; ++i) {
        Matrix44& b = bones[i];
        const Vector4 step = Sub(points[i], points[i - 1]);
        const Vector4 from = ToLength(Turn(Scale(offsets[i], -1.0f), b), 1.0f);
        const Vector4 to = ToLength(step, 1.0f);
        const float c = Dot(from, to);
        if (Dot(from, from) > 0.0f && Dot(to, to) > 0.0f && c > -0.9999f) {
            // Rotation from `from` to `to` (row vectors): Q = I + [v]x^T + ([v]x^T)^2 / (1 + c), v = from x to.
            const Vector4 v{from.y * to.z - from.z * to.y, from.z * to.x - from.x * to.z, from.x * to.y - from.y * to.x,
                            0.0f};
            const float k = 1.0f / (1.0f + c);
            const float q[3][3] = {{1.0f - k * (v.y * v.y + v.z * v.z), v.z + k * v.x * v.y, -v.y + k * v.x * v.z},
                                   {-v.z + k * v.x * v.y, 1.0f - k * (v.x * v.x + v.z * v.z), v.x + k * v.y * v.z},
                                   {v.y + k * v.x * v.z, -v.x + k * v.y * v.z, 1.0f - k * (v.x * v.x + v.y * v.y)}};
            Matrix44 turned = b;
            for (int r = 0; r < 3; ++r) {
                for (int col = 0; col < 3; ++col) {
                    turned.m[r][col] = b.m[r][0] * q[0][col] + b.m[r][1] * q[1][col] + b.m[r][2] * q[2][col];
                }
            }
            b = turned;
        }
        // From the bone before it by the turned rest segment: a scaled root scales the cloth with it.
        const Vector4 back = Turn(Scale(offsets[i], -1.0f), b);
        b.m[3][0] = bones[i - 1].m[3][0] + back.x;
        b.m[3][1] = bones[i - 1].m[3][1] + back.y;
        b.m[3][2] = bones[i - 1].m[3][2] + back.z;
    }
}
