/*
 * Supplies lane-wise arithmetic, trigonometry, comparison and selection for four-float vectors.
 * The public functions pass scalar helpers or small lambdas through Map and Map2, which apply them
 * to x, y, z and w in turn. Angles are first brought to within about half a turn of zero and then
 * go into fixed-length series. Comparisons yield bit masks that VectorSelect uses to choose
 * between two results, so both are computed beforehand. The functions keep no state.
 */
#pragma once
// Four-lane float operations on Vector4: every operation works lane by lane and returns a new value, so
// joint loops stay free of branches on data. Masks are lanes whose bits are all ones (true) or all zeros.

#include "Source_Dx11/System/Vector4.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vector_detail {

template <typename F> inline Vector4 Map(const Vector4& v, F f) {
    return {f(v.x), f(v.y), f(v.z), f(v.w)};
}
template <typename F> inline Vector4 Map2(const Vector4& a, const Vector4& b, F f) {
    return {f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w)};
}
// The all-ones pattern is a NaN when read as a float, so a mask has to be tested or combined
// through its bits; comparing it with == gives false even against itself.
inline float Mask(bool on) {
    return std::bit_cast<float>(on ? 0xFFFFFFFFu : 0u);
}
inline std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

constexpr float kOneOverTwoPi = 0.15915494f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// x minus the nearest whole number of turns.
inline float ModAngle(float x) {
    // For x = 7 this is about 1.114 turns, which rounds to 1, and 7 - 6.2831855 leaves about
    // 0.717. An infinite x ends as infinity minus infinity, so its sine and cosine are NaN.
    const float turns = x * kOneOverTwoPi;
    // From 2^23 on a float has no fraction bits left, so the turn count is already whole.
    const float whole = std::fabs(turns) < 8388608.0f ? std::rint(turns) : turns;
    return x - kTwoPi * whole;
}

// (-1)^k / (2k + 1)! and (-1)^k / (2k)! for k = 0..11.
constexpr float kSinTerms[12] = {1.0f,           -1.6666667e-1f,  8.3333333e-3f,  -1.9841270e-4f,
                                 2.7557319e-6f,  -2.5052108e-8f,  1.6059044e-10f, -7.6471637e-13f,
                                 2.8114573e-15f, -8.2206352e-18f, 1.9572941e-20f, -3.8681701e-23f};
constexpr float kCosTerms[12] = {1.0f,           -0.5f,           4.1666667e-2f,  -1.3888889e-3f,
                                 2.4801587e-5f,  -2.7557319e-7f,  2.0876757e-9f,  -1.1470746e-11f,
                                 4.7794773e-14f, -1.5619207e-16f, 4.1103176e-19f, -8.8967914e-22f};

// Odd series through x^23 of a reduced angle, by Horner's rule in x^2.
inline float SinSeries(float x) {
    const float x2 = x * x;
    float sum = kSinTerms[11];
    for (int k = 10; k >= 0; --k) {
        sum = sum * x2 + kSinTerms[k];
    }
    // The loop leaves a polynomial in x^2 that starts at 1; this last factor makes the powers odd
    // and carries the sign of x.
    return sum * x;
}

// Even series through x^22 of a reduced angle.
inline float CosSeries(float x) {
    const float x2 = x * x;
    float sum = kCosTerms[11];
    for (int k = 10; k >= 0; --k) {
        sum = sum * x2 + kCosTerms[k];
    }
    return sum;
}

// Works on the magnitude, shrinks it in two steps to at most tan(pi/12), evaluates a rational
// approximation there, then undoes the steps in reverse order and restores the sign. For x = 2:
// inverted to 0.5, shifted to about -0.060 with offset pi/6, giving about 0.4636, and pi/2 minus
// that is 1.1071.
inline float ATan(float x) {
    float a = std::fabs(x);
    if (!(a >= 0.000244140625f)) { // below 2^-12 (and NaN) the value is its own arc tangent
        return x;
    }
    const bool inverted = a > 1.0f;
    if (inverted) {
        // Uses atan(a) = pi/2 - atan(1/a) for positive a. An infinite input becomes 0 here and so
        // ends at pi/2.
        a = 1.0f / a;
    }
    float offset = 0.0f;
    if (a > 0.26794919f) { // 2 - sqrt(3): move the argument below tan(pi/12)
        constexpr float kSqrt3 = 1.7320508f;
        // Tangent difference formula for an angle reduced by pi/6. Arguments up to 1 land between
        // about -0.268 and 0.268, so a can be negative from here on.
        a = (kSqrt3 * a - 1.0f) / (kSqrt3 + a);
        offset = kPi / 6.0f;
    }
    const float z = a * a;
    const float p = (((-0.83758300f * z - 8.4946241f) * z - 20.505856f) * z - 13.688769f) * z;
    // With z never negative and the coefficients positive, q stays above zero and the division
    // below needs no check.
    const float q = (((z + 15.024001f) * z + 59.578438f) * z + 86.157349f) * z + 41.066307f;
    float r = a + a * p / q + offset;
    if (inverted) {
        r = kHalfPi - r;
    }
    return std::copysign(r, x);
}

inline float ATan2(float y, float x) {
    // Matches both zeros, so the sign of x, even of a negative zero, chooses between pi and 0, and
    // the sign of y is kept.
    if (y == 0.0f) {
        return std::signbit(x) ? std::copysign(kPi, y) : std::copysign(0.0f, y);
    }
    if (x == 0.0f) {
        return std::copysign(kHalfPi, y);
    }
    // Infinity over infinity would be NaN, so the diagonals are given directly as pi/4 or 3 pi/4.
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            return std::copysign(x > 0.0f ? kPi / 4.0f : 3.0f * kPi / 4.0f, y);
        }
        return x > 0.0f ? std::copysign(0.0f, y) : std::copysign(kPi, y);
    }
    if (std::isinf(y)) {
        return std::copysign(kHalfPi, y);
    }
    const float r = ATan(y / x);
    // ATan covers only the right half plane, so a negative x needs half a turn towards the side of
    // y. For y = 1, x = -1 it returns -pi/4, and adding pi gives 3 pi/4.
    if (x < 0.0f) {
        return y > 0.0f ? r + kPi : r - kPi;
    }
    return r;
}

} // namespace vector_detail

inline Vector4 VectorReplicate(float f) {
    return {f, f, f, f};
}
inline Vector4 VectorSplatX(const Vector4& v) {
    return VectorReplicate(v.x);
}
inline Vector4 VectorSplatY(const Vector4& v) {
    return VectorReplicate(v.y);
}
inline Vector4 VectorSplatZ(const Vector4& v) {
    return VectorReplicate(v.z);
}
inline Vector4 VectorSplatW(const Vector4& v) {
    return VectorReplicate(v.w);
}
inline Vector4 VectorCopy(const Vector4& v) {
    return v;
}

inline Vector4 VectorAdd(const Vector4& a, const Vector4& b) {
    return vector_detail::Map2(a, b, [](float p, float q) { return p + q; });
}
inline Vector4 VectorSubtract(const Vector4& a, const Vector4& b) {
    return vector_detail::Map2(a, b, [](float p, float q) { return p - q; });
}
inline Vector4 VectorMultiply(const Vector4& a, const Vector4& b) {
    return vector_detail::Map2(a, b, [](float p, float q) { return p * q; });
}
inline Vector4 VectorMultiplyAdd(const Vector4& a, const Vector4& b, const Vector4& c) {
    return {a.x * b.x + c.x, a.y * b.y + c.y, a.z * b.z + c.z, a.w * b.w + c.w};
}
inline Vector4 VectorScale(const Vector4& v, float f) {
    return vector_detail::Map(v, [f](float p) { return p * f; });
}
inline Vector4 VectorReciprocal(const Vector4& v) {
    return vector_detail::Map(v, [](float p) { return 1.0f / p; });
}
// A lane of positive zero gives infinity and a negative lane NaN; VectorIsInfinite and VectorIsNaN
// yield masks for replacing such lanes.
inline Vector4 VectorReciprocalSqrt(const Vector4& v) {
    return vector_detail::Map(v, [](float p) { return 1.0f / std::sqrt(p); });
}
inline Vector4 VectorAbs(const Vector4& v) {
    return vector_detail::Map(v, [](float p) { return std::fmax(-p, p); });
}
// The w lanes count too: two points, each with w 1, add 1 to the sum.
inline float VectorDot4(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Lanes of magnitude 2^23 or more already are whole numbers and stay as they are.
inline Vector4 VectorRound(const Vector4& v) {
    return vector_detail::Map(v, [](float p) { return std::fabs(p) < 8388608.0f ? std::rint(p) : p; });
}

inline Vector4 VectorModAngles(const Vector4& v) {
    return vector_detail::Map(v, vector_detail::ModAngle);
}
inline Vector4 VectorSin(const Vector4& v) {
    return vector_detail::Map(v,
                              [](float p) { return vector_detail::SinSeries(vector_detail::ModAngle(p)); });
}
inline void VectorSinCos(Vector4* sine, Vector4* cosine, const Vector4& v) {
    // One reduction serves both series. It is a copy taken before the outputs are written, so sine
    // or cosine may point at v itself.
    const Vector4 reduced = VectorModAngles(v);
    *sine = vector_detail::Map(reduced, vector_detail::SinSeries);
    *cosine = vector_detail::Map(reduced, vector_detail::CosSeries);
}
inline Vector4 VectorATan(const Vector4& v) {
    return vector_detail::Map(v, vector_detail::ATan);
}
inline Vector4 VectorATan2(const Vector4& y, const Vector4& x) {
    return vector_detail::Map2(y, x, vector_detail::ATan2);
}

// Byte i of the result is byte control[i] (0..31) of a's 16 bytes followed by b's, as stored in memory.
inline Vector4 VectorPermute(const Vector4& a, const Vector4& b, const std::uint8_t (&control)[16]) {
    std::uint8_t bytes[32];
    std::memcpy(bytes, &a, 16);
    std::memcpy(bytes + 16, &b, 16);
    std::uint8_t out[16];
    for (int i = 0; i < 16; ++i) {
        // Masking with 31 keeps the index inside the 32 joined bytes. Controls 0 to 3 fetch a.x
        // and 16 to 19 fetch b.x.
        out[i] = bytes[control[i] & 31];
    }
    Vector4 r;
    std::memcpy(&r, out, 16);
    return r;
}

// Set mask bits take b and clear ones take a. The choice is made bit by bit, so a mask lane that
// is neither all ones nor all zeros mixes the two values.
inline Vector4 VectorSelect(const Vector4& a, const Vector4& b, const Vector4& mask) {
    const auto pick = [](float p, float q, float m) {
        const std::uint32_t bits = vector_detail::Bits(m);
        return std::bit_cast<float>((vector_detail::Bits(p) & ~bits) | (vector_detail::Bits(q) & bits));
    };
    return {pick(a.x, b.x, mask.x), pick(a.y, b.y, mask.y), pick(a.z, b.z, mask.z), pick(a.w, b.w, mask.w)};
}

// Compares bit patterns, not values: 0.0 and -0.0 differ, while identical NaN patterns match.
inline Vector4 VectorEqualInt(const Vector4& a, const Vector4& b) {
    return vector_detail::Map2(a, b, [](float p, float q) {
        return vector_detail::Mask(vector_detail::Bits(p) == vector_detail::Bits(q));
    });
}
inline Vector4 VectorGreaterOrEqual(const Vector4& a, const Vector4& b) {
    return vector_detail::Map2(a, b, [](float p, float q) { return vector_detail::Mask(p >= q); });
}
// A NaN lane is false here and in VectorGreaterOrEqual as well, so neither mask can stand in for
// the inverse of the other.
inline Vector4 VectorLess(const Vector4& a, const Vector4& b) {
    return vector_detail::Map2(a, b, [](float p, float q) { return vector_detail::Mask(p < q); });
}
inline Vector4 VectorIsNaN(const Vector4& v) {
    return vector_detail::Map(v, [](float p) { return vector_detail::Mask(std::isnan(p)); });
}
inline Vector4 VectorIsInfinite(const Vector4& v) {
    return vector_detail::Map(v, [](float p) { return vector_detail::Mask(std::isinf(p)); });
}
