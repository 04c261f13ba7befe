/*
 * Checks the effect math against values worked out by hand. Curves run as a table of keys, a time
 * and an expected value, with one test body for the rows. Random draws are checked by seeding two
 * generators alike, so that one replays what the other consumes. Transforms are judged by where
 * they move a single point. The arena is followed through the addresses it returns, where each
 * call depends on the ones before it.
 */
#include "fx/EffectMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

struct CurveCase {
    const char* name;
    std::vector<Fx::fxKey> keys;
    float t;
    float expected;
};

const CurveCase kCurveCases[] = {
    {"noKeysGiveZero", {}, 0.5f, 0.0f},
    {"oneKeyIsConstant", {{0.7f, 3.0f}}, 0.1f, 3.0f},
    {"peakRisingHalf", {{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}}, 0.25f, 5.0f},
    {"peakFallingHalf", {{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}}, 0.75f, 5.0f},
    {"peakAtOne", {{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}}, 1.0f, 0.0f},
    {"peakPastOne", {{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}}, 2.0f, 0.0f},
    {"beforeTheFirstKey", {{0.2f, 3.0f}, {0.8f, 7.0f}}, 0.1f, 3.0f},
    {"afterTheLastKey", {{0.2f, 3.0f}, {0.8f, 7.0f}}, 0.9f, 7.0f},
    {"betweenTwoKeys", {{0.2f, 3.0f}, {0.8f, 7.0f}}, 0.5f, 5.0f},
    {"lastKeyAtOneWhateverItsTime", {{0.0f, 1.0f}, {0.3f, 6.0f}}, 1.0f, 6.0f},
    {"twoKeysOfOneTimeTakeTheLater", {{0.5f, 2.0f}, {0.5f, 8.0f}}, 0.5f, 8.0f},
    {"threeKeysTwoOfOneTime", {{0.0f, 0.0f}, {0.5f, 2.0f}, {0.5f, 8.0f}, {1.0f, 8.0f}}, 0.75f, 8.0f},
};

class EvalCurveTest : public testing::TestWithParam<CurveCase> {};

TEST_P(EvalCurveTest, givesTheKeyedValue) {
    const auto& row = GetParam();
    // The curve takes the keys' address as an integer and the row keeps owning them, so the row
    // must outlive the curve. With no keys the count is 0 and the address may be null.
    Fx::fxCurve curve{static_cast<std::int32_t>(row.keys.size()), 0,
                      reinterpret_cast<std::uintptr_t>(row.keys.data())};
    const float value = Fx::EvalCurve(curve, row.t);
    // Two keys of one time leave a span of zero length, where plain interpolation would divide 0
    // by 0.
    EXPECT_FALSE(std::isnan(value));
    EXPECT_NEAR(value, row.expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rows, EvalCurveTest, testing::ValuesIn(kCurveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(EffectMath, unitRandomStaysBelowOne) {
    Fx::CFxRandom random(12345);
    float largest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float r = Fx::UnitRandom(random);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 0.99f + 1e-6f);
        largest = std::max(largest, r);
    }
    // A continuous draw would typically leave the largest of 5000 about 0.0002 short of the top,
    // so this tolerance demands that 0.99 itself is reached.
    EXPECT_NEAR(largest, 0.99f, 1e-6f);
}

TEST(EffectMath, dataFloatsTruncateIntoTheIntegerRangeAndCountsStartAtOne) {
    struct Row {
        float value;
        std::int32_t truncated;
        std::int32_t count;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Values beyond the integer range saturate, since a plain C++ cast of them is undefined; NaN
    // becomes 0. The count is the truncated value raised to at least 1, so -2.9 gives -2 and 1.
    const Row rows[] = {
        {2.9f, 2, 2},
        {-2.9f, -2, 1},
        {0.5f, 0, 1},
        {2147483520.0f, 2147483520, 2147483520}, // the largest float below 2^31
        {2147483648.0f, kMax, kMax},
        {1e16f, kMax, kMax},
        {-2147483648.0f, kMin, 1},
        {-1e16f, kMin, 1},
        {std::numeric_limits<float>::infinity(), kMax, kMax},
        {std::numeric_limits<float>::quiet_NaN(), 0, 1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Fx::TruncToInt32(row.value), row.truncated) << row.value;
        EXPECT_EQ(Fx::CountOf(row.value), row.count) << row.value;
    }
}

TEST(EffectMath, randomVectorDrawsZThenYThenX) {
    // Both generators share a seed: b yields the raw draws in order, and a spends the same ones
    // inside RandomVector.
    Fx::CFxRandom a(77);
    Fx::CFxRandom b(77);
    const float first = Fx::UnitRandom(b);
    const float second = Fx::UnitRandom(b);
    const float third = Fx::UnitRandom(b);
    const Vector4 v = Fx::RandomVector(a, {0.0f, 10.0f, 100.0f, 1.0f}, {1.0f, 20.0f, 200.0f, 1.0f});
    EXPECT_FLOAT_EQ(v.x, third);
    EXPECT_FLOAT_EQ(v.y, 10.0f + 10.0f * second);
    EXPECT_FLOAT_EQ(v.z, 100.0f + 100.0f * first);
    EXPECT_EQ(v.w, 1.0f);
}

TEST(EffectMath, transformMatrixScalesRotatesThenMoves) {
    // A quarter turn about y takes +x to -z, and the move then gives (1, 2, 3 - 1).
    const Fx::fxTransform t = Fx::MakeTransform({1.0f, 2.0f, 3.0f}, {0.0f, kPi / 2.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    const Vector4 p = Fx::TransformPoint({1.0f, 0.0f, 0.0f, 1.0f}, Fx::TransformMatrix(t));
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 2.0f, 1e-5f);

    // Turning before scaling would put the point on z first and scale it by 4 instead of 3.
    const Fx::fxTransform scaled = Fx::MakeTransform({0, 0, 0}, {kPi / 2.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 4.0f});
    const Vector4 q = Fx::TransformPoint({0.0f, 1.0f, 0.0f, 1.0f}, Fx::ScaleRotationMatrix(scaled));
    EXPECT_NEAR(q.y, 0.0f, 1e-5f); // y scaled by 3, then turned about x onto z
    EXPECT_NEAR(q.z, 3.0f, 1e-5f);
}

TEST(EffectMath, normalizeLeavesTheZeroVectorZero) {
    const Vector4 zero = Fx::Normalize3({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    const Vector4 unit = Fx::Normalize3({3.0f, 0.0f, 4.0f, 0.0f});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.z, 0.8f);
}

TEST(EffectMath, scratchArenaHandsOutUntilItsEnd) {
    alignas(64) std::uint8_t block[256];
    Fx::CScratchArena arena(block, sizeof(block));
    EXPECT_EQ(arena.Alloc(200), block);
    // A refused request leaves the position at 200, so the next 56 bytes still fit exactly.
    EXPECT_EQ(arena.Alloc(100), nullptr);
    EXPECT_EQ(arena.Alloc(56), block + 200);
    EXPECT_EQ(arena.Alloc(1), nullptr);
    arena.Rewind();
    EXPECT_EQ(arena.AlignedAlloc(64, 8), block);
    EXPECT_EQ(arena.AlignedAlloc(64, 8), block + 64);
    EXPECT_EQ(arena.AlignedAlloc(64, 64), block + 128);
    // The alignment comes first, the size second: the next aligned offset is 192, and 192 + 65 =
    // 257 passes the end.
    EXPECT_EQ(arena.AlignedAlloc(64, 65), nullptr);
}

} // namespace
