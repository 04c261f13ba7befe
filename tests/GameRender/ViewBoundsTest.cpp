/*
 * Covers the free functions that build view matrices, and those that turn a box into corners,
 * transform them and gather them into bounds. The inputs are small enough to work out by hand.
 * Matrices act on row vectors, so a translation sits in row 3. The box functions chain on one
 * array of eight points: corners are made first, transformed in place, and then used to widen the
 * bounds.
 */
#include "GameRender/ViewBounds.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(LookAtFromPoints, ofAnEyeOnPlusZIsTheIdentityRotationMovedBack) {
    Matrix44 m;
    // The third axis points from the target back to the eye, here +Z. The eye must land on the
    // origin, so z = 5 needs a translation of -5.
    MakeLookAtFromPoints(&m, {0, 0, 5, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_FLOAT_EQ(m.m[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
        }
    }
    EXPECT_FLOAT_EQ(m.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][1], 0.0f);
    EXPECT_FLOAT_EQ(m.m[3][2], -5.0f);
    EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
}

TEST(LookAtMatrix, withAZeroDirectionHasZeroAxes) {
    Matrix44 m;
    MakeLookAtMatrix(&m, {1, 2, 3, 1}, {0, 0, 0, 0}, {0, 1, 0, 0});
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The translation row is zero too, although the eye is not at the origin.
            EXPECT_EQ(m.m[r][c], 0.0f);
        }
    }
}

TEST(LookAtMatrix, withAnInfiniteDirectionHasNaNAxes) {
    Matrix44 m;
    const float inf = std::numeric_limits<float>::infinity();
    MakeLookAtMatrix(&m, {0, 0, 0, 1}, {0, 0, inf, 0}, {0, 1, 0, 0});
    // An infinite length cannot be normalised, so NaN comes out instead of the zero axes that a
    // zero direction gives.
    EXPECT_TRUE(std::isnan(m.m[2][2]));
}

TEST(BoxCorners, takeEachAxisFromItsBit) {
    Vector4 corners[8];
    MakeBoxCorners(corners, {1, 2, 3, 0}, {-1, -2, -3, 0});
    // Bit 0 of the index picks z, bit 1 picks x and bit 2 picks y; a set bit takes the first box
    // argument. Index 5 is 101 in binary, so z and y come from the first box and x from the
    // second: {-1, 2, 3}.
    const float expected[8][3] = {{-1, -2, -3}, {-1, -2, 3}, {1, -2, -3}, {1, -2, 3},
                                  {-1, 2, -3},  {-1, 2, 3},  {1, 2, -3},  {1, 2, 3}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(corners[k].x, expected[k][0]) << k;
        EXPECT_EQ(corners[k].y, expected[k][1]) << k;
        EXPECT_EQ(corners[k].z, expected[k][2]) << k;
        EXPECT_EQ(corners[k].w, 1.0f) << k;
    }
}

TEST(ExtendBounds, fromInfiniteBoundsYieldsTheBoxOfThePoints) {
    Vector4 corners[8];
    MakeBoxCorners(corners, {4, 5, 6, 0}, {-1, 0, 2, 0});
    Matrix44 shift = kIdentityMatrix;
    shift.m[3][1] = 10.0f;
    TransformPoints(corners, shift);
    const float inf = std::numeric_limits<float>::infinity();
    // With infinities as the start, the first finite point replaces both bounds. The w values are
    // markers that must survive.
    Vector4 min{inf, inf, inf, 7.0f};
    Vector4 max{-inf, -inf, -inf, 8.0f};
    ExtendBounds(corners, min, max);
    EXPECT_EQ(min.x, -1.0f);
    // The box spans y from 0 to 5, and the shift of 10 makes that 10 to 15.
    EXPECT_EQ(min.y, 10.0f);
    EXPECT_EQ(min.z, 2.0f);
    EXPECT_EQ(max.x, 4.0f);
    EXPECT_EQ(max.y, 15.0f);
    EXPECT_EQ(max.z, 6.0f);
    EXPECT_EQ(min.w, 7.0f);
    EXPECT_EQ(max.w, 8.0f);
}

TEST(TransformPointsProject, dividesByTheResultingW) {
    Vector4 points[8];
    // Both box arguments are equal, so the eight corners coincide at (2, 2, 2, 1).
    MakeBoxCorners(points, {2, 2, 2, 0}, {2, 2, 2, 0});
    Matrix44 m = kIdentityMatrix;
    m.m[2][3] = 1.0f; // w' = z + 1 = 3
    m.m[3][3] = 1.0f;
    TransformPointsProject(points, m);
    EXPECT_FLOAT_EQ(points[0].x, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(points[0].w, 1.0f);
}

TEST(VectorHelpers, compareSubtractAndScale) {
    // The comparison leaves out w, whereas the subtraction below includes it: 10 - 1 = 9.
    EXPECT_TRUE(IsSameXyz({1, 2, 3, 4}, {1, 2, 3, 9}));
    EXPECT_FALSE(IsSameXyz({1, 2, 3, 4}, {1, 2, 4, 4}));
    Vector4 v{4, 6, 8, 10};
    SubtractVector(v, {1, 1, 1, 1});
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.w, 9.0f);
    ScaleVectorInverse(v, 2.0f);
    EXPECT_EQ(v.y, 2.5f);
    Vector4 block[8];
    // The last of the eight vectors is filled, so the clear must reach the end of the second
    // matrix to pass.
    block[7] = {1, 1, 1, 1};
    ClearMatrixPair(block);
    EXPECT_EQ(block[7].w, 0.0f);
}

} // namespace
