#pragma once
// The effect library's numbers: keyframe curves, its random values, the transform block and the
// matrices built from it (row vectors, translation in row 3), and the scratch arena of the draws.

#include "Source_Dx11/System/Matrix44.h"
#include "Source_Dx11/System/Vector4.h"
#include "fx/EffectData.h"

#include <cstddef>
#include <cstdint>

namespace Fx {

// Linear between keys, clamped at both ends; keys of one time take the later key.
float EvalCurve(const fxCurve& curve, float t);

// A rand()-shaped generator (0..32767) of its own, so that effects step alike in order or as jobs.
class CFxRandom {
public:
    explicit CFxRandom(std::uint32_t seed = 1) : m_state(seed) {}
    void Seed(std::uint32_t seed) { m_state = seed; }
    // Seeds from the engine's C-rand wrapper.
    void SeedFromEngine();
    std::int32_t Next() {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<std::int32_t>((m_state >> 16) & 0x7fff);
    }

private:
    std::uint32_t m_state;
};

// What one effect's step reads: the frame step (1.0 per 60 Hz frame) and its random draws.
struct fxStepContext {
    float frameStep = 1.0f;
    CFxRandom* random = nullptr;
};

// (rand() % 100) x 0.01: 0.00 .. 0.99.
float UnitRandom(CFxRandom& random);
// a + (b - a) x r per component; the first draw feeds z, the second y, the third x; w 1.
Vector4 RandomVector(CFxRandom& random, const Vector4& a, const Vector4& b);

inline Vector4 ToVector(const fxVec3& v, float w = 1.0f) { return {v.x, v.y, v.z, w}; }

struct fxTransform {
    Vector4 position{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
    Vector4 scale{1.0f, 1.0f, 1.0f, 1.0f};
};

fxTransform MakeTransform(const fxVec3& position, const fxVec3& rotation, const fxVec3& scale);
// S x Rx x Ry x Rz x T.
Matrix44 TransformMatrix(const fxTransform& t);
// Rx x Ry x Rz.
Matrix44 RotationMatrix(const Vector4& angles);
// S x Rx x Ry x Rz.
Matrix44 ScaleRotationMatrix(const fxTransform& t);
Matrix44 ScaleMatrix(const Vector4& scale);
Matrix44 TranslationMatrix(const Vector4& position);

// Small vector helpers of the kinds.
Vector4 TransformPoint(const Vector4& p, const Matrix44& m);
Vector4 TransformDirection(const Vector4& d, const Matrix44& m);
// Unit length over x, y, z; a zero vector stays zero.
Vector4 Normalize3(const Vector4& v);
Vector4 Cross3(const Vector4& a, const Vector4& b);
float Dot3(const Vector4& a, const Vector4& b);
float Length3(const Vector4& v);
float RowLength3(const Matrix44& m, int row);
// Into -pi..pi once: at or below -pi gains 2 pi, above pi loses 2 pi.
float WrapOnce(float angle);
// Toward zero into an i32, held at its ends and NaN as 0, so a data value of any size converts defined.
std::int32_t TruncToInt32(float value);
// A frame count or interval from data: below 1 counts as 1.
inline std::int32_t CountOf(float value) { return value >= 1.0f ? TruncToInt32(value) : 1; }

// A bump allocator over one block: the particle kinds' lists and vertex streams.
class CScratchArena {
public:
    CScratchArena() = default;
    CScratchArena(void* base, std::uint32_t size) { Attach(base, size); }
    void Attach(void* base, std::uint32_t size);
    void Rewind() { m_cursor = m_base; }
    // Null when the request would pass the end.
    void* Alloc(std::size_t bytes);
    void* AlignedAlloc(std::size_t alignment, std::size_t bytes);
    std::size_t Used() const { return static_cast<std::size_t>(m_cursor - m_base); }
    std::uint32_t Size() const { return m_size; }

private:
    std::uint8_t* m_base = nullptr;
    std::uint32_t m_size = 0;
    std::uint8_t* m_cursor = nullptr;
};

} // namespace Fx
