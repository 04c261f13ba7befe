/*
 * Checks quaternion, matrix and per-lane vector maths against half-angle formulas, Euler matrices
 * and the standard library. Quaternions are stored x, y, z, w, with the cosine of half the angle
 * in w. Results are mostly compared element by element within an absolute tolerance. Where the
 * sign of a quaternion is arbitrary, the test aligns it first or compares the matrices built from
 * it.
 */
#include "Source_Dx11/System/Quaternion.h"
#include "tests/Source_Dx11/System/MathPrint.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using valkor::test::PrintTo;

void ExpectNear(const Vector4& actual, const Vector4& expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void ExpectNear(const Matrix44& actual, const Matrix44& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "element " << i * 4 + j;
        }
    }
}

// Quaternions q and -q are the same rotation.
void ExpectSameRotation(const Vector4& actual, const Vector4& expected) {
    // A negative dot product puts the two on opposite sides, so actual is negated before the
    // comparison: (-1, 0, 0, 0) against (1, 0, 0, 0) gives -1 and is flipped into a match.
    const float sign = VectorDot4(actual, expected) < 0.0f ? -1.0f : 1.0f;
    ExpectNear(VectorScale(actual, sign), expected);
}

Vector4 AboutX(float angle) {
    return {std::sin(angle / 2), 0.0f, 0.0f, std::cos(angle / 2)};
}
Vector4 AboutZ(float angle) {
    return {0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2)};
}

struct SlerpCase {
    const char* name;
    Vector4 q0, q1;
    float t;
    Vector4 expected;
};
// In the flipped row the dot product is -cos(1), about -0.54, so the second end changes sign and
// the middle of 0 and 2 is 1 radian. In the last row the ends are so close that the sine of the
// arc between them is almost zero and unfit as a divisor.
const SlerpCase kSlerpCases[] = {
    {"oppositeSignsTakeTheShortArc", AboutZ(0.8f), VectorScale(AboutZ(0.8f), -1.0f), 0.5f, AboutZ(0.8f)},
    {"zeroGivesTheFirst", AboutZ(0.2f), AboutZ(1.4f), 0.0f, AboutZ(0.2f)},
    {"oneGivesTheSecond", AboutZ(0.2f), AboutZ(1.4f), 1.0f, AboutZ(1.4f)},
    {"halfWayIsTheMeanAngle", AboutZ(0.2f), AboutZ(1.4f), 0.5f, AboutZ(0.8f)},
    {"farSideOfTheSecondIsFlipped", AboutX(0.0f), VectorScale(AboutX(2.0f), -1.0f), 0.5f, AboutX(1.0f)},
    {"nearlyEqualBlendLinearly", AboutX(0.5f), AboutX(0.5001f), 0.5f, AboutX(0.50005f)},
};
class QuaternionSlerpTest : public testing::TestWithParam<SlerpCase> {};
TEST_P(QuaternionSlerpTest, interpolatesAlongTheShorterArc) {
    const SlerpCase& row = GetParam();
    // The sign counts here: the result has to stay on the side of q0, not merely be the same
    // rotation.
    ExpectNear(QuaternionSlerp(row.q0, row.q1, row.t), row.expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, QuaternionSlerpTest, testing::ValuesIn(kSlerpCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(QuaternionMatrix, aHalfTurnAboutXIsTheXAxisQuaternion) {
    Matrix44 m;
    EulerToMatrix(&m, {kPi, 0.0f, 0.0f, 0.0f});
    // At a half turn w is zero but for rounding, so either sign of the quaternion is a valid
    // answer.
    ExpectSameRotation(MatrixToQuaternion(m), {1.0f, 0.0f, 0.0f, 0.0f});
}

TEST(QuaternionMatrix, roundTripsThroughEveryDiagonalBranch) {
    // Each rotation makes a different candidate the largest (w, x, y, z in turn).
    const Vector4 angles[] = {{0.1f, 0.2f, 0.3f, 0},
                              {3.0f, 0.1f, 0.2f, 0},
                              {0.1f, 3.0f, 0.1f, 0},
                              {0.2f, 0.1f, 3.0f, 0},
                              {-2.5f, 1.2f, -0.7f, 0}};
    for (const Vector4& a : angles) {
        Matrix44 m;
        EulerToMatrix(&m, a);
        const Vector4 q = MatrixToQuaternion(m);
        EXPECT_NEAR(VectorDot4(q, q), 1.0f, 1e-5f);
        // Comparing matrices avoids the sign question, because q and -q build the same matrix.
        ExpectNear(MatrixFromQuaternion(q), m);
    }
}

TEST(QuaternionMatrix, eulerQuaternionIsTheEulerMatrixRotation) {
    const Vector4 angles{0.4f, -1.1f, 2.7f, 0.0f};
    Matrix44 expected;
    EulerToMatrix(&expected, angles);
    ExpectNear(MatrixFromQuaternion(EulerToQuat(angles)), expected);
}

TEST(QuaternionMatrix, rollPitchYawTurnsInTheCameraOrder) {
    const Vector4 angles{0.4f, -1.1f, 0.7f, 0.0f};
    Matrix44 expected;
    MakeRotationXYZ(&expected, angles);
    ExpectNear(MatrixFromQuaternion(QuaternionFromRollPitchYaw(angles)), expected);
}

TEST(QuaternionAxisAngle, keepsTheVectorWholeAndDoublesTheHalfAngle) {
    Vector4 axis;
    float angle = 0.0f;
    QuaternionToAxisAngle(&axis, &angle, AboutZ(1.2f));
    // The axis output is the whole quaternion, w included and xyz not normalised: about (0, 0,
    // 0.565, 0.825) for 1.2 radians. Callers that need a unit axis must scale it themselves.
    ExpectNear(axis, AboutZ(1.2f));
    EXPECT_NEAR(angle, 1.2f, 1e-5f);
}

TEST(VectorTrig, sineOfAHundredPiIsZeroAfterReduction) {
    const Vector4 s = VectorSin({100.0f * kPi, -100.0f * kPi, kPi / 2, -kPi / 6});
    // Floats near 314 are about 3e-5 apart, so the reduced angle cannot be exact and the tolerance
    // is wider than the default.
    ExpectNear(s, {0.0f, 0.0f, 1.0f, -0.5f}, 1e-4f);
}

TEST(VectorTrig, sineAndCosineFollowTheLibraryOverManyTurns) {
    for (float x = -40.0f; x < 40.0f; x += 0.37f) {
        Vector4 s, c;
        VectorSinCos(&s, &c, VectorReplicate(x));
        EXPECT_NEAR(s.x, std::sin(x), 2e-5f) << x;
        EXPECT_NEAR(c.x, std::cos(x), 2e-5f) << x;
    }
}

TEST(VectorTrig, arcTangentFollowsTheLibrary) {
    for (float x = -30.0f; x < 30.0f; x += 0.113f) {
        EXPECT_NEAR(VectorATan(VectorReplicate(x)).x, std::atan(x), 1e-6f) << x;
    }
    // The cubic term of the arc tangent is about 3e-16 here, far below float spacing, so a tiny
    // input must come back bit for bit.
    EXPECT_EQ(VectorATan(VectorReplicate(1e-5f)).x, 1e-5f);
}

TEST(VectorTrig, arcTangentOfTwoCoversEveryQuadrantAndTheExactCases) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // The first argument holds y and the second x, so lane 0 is y = 0, x = -1 and gives pi.
    ExpectNear(VectorATan2({0.0f, 1.0f, -1.0f, 1.0f}, {-1.0f, 0.0f, -1.0f, 1.0f}),
               {kPi, kPi / 2, -3 * kPi / 4, kPi / 4});
    // Dividing infinity by infinity would give NaN, so these lanes need fixed answers chosen by
    // sign.
    ExpectNear(VectorATan2({kInf, -kInf, 0.0f, 2.0f}, {kInf, -kInf, 1.0f, -kInf}),
               {kPi / 4, -3 * kPi / 4, 0.0f, kPi});
    // The sweep stays inside -pi to pi, because at the ends the result jumps between the two.
    for (float a = -3.1f; a < 3.1f; a += 0.05f) {
        EXPECT_NEAR(VectorATan2(VectorReplicate(std::sin(a)), VectorReplicate(std::cos(a))).x, a, 1e-5f);
    }
}

TEST(VectorLanes, modAnglesRoundAndSelectWorkPerLane) {
    ExpectNear(VectorModAngles({7.0f, -7.0f, 1.0f, 20.0f}),
               {7.0f - 2 * kPi, -7.0f + 2 * kPi, 1.0f, 20.0f - 6 * kPi}, 1e-5f);
    // Halves go to the even neighbour, so 2.5 gives 2. Floats beyond 2^23 have no fraction and
    // must pass unchanged.
    ExpectNear(VectorRound({1.4f, -2.6f, 2.5f, 16777217.0f}), {1.0f, -3.0f, 2.0f, 16777217.0f});
    const Vector4 mask = VectorLess({1, 5, 1, 5}, {2, 2, 2, 2});
    // Lanes where the comparison held take the second vector: 1 < 2 picks -1, while 5 < 2 fails
    // and keeps 20.
    ExpectNear(VectorSelect({10, 20, 30, 40}, {-1, -2, -3, -4}, mask), {-1, 20, -3, 40});
    const std::uint8_t swapXw[16] = {28, 29, 30, 31, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3};
    ExpectNear(VectorPermute({1, 2, 3, 4}, {5, 6, 7, 8}, swapXw), {8, 2, 3, 1});
    const Vector4 nan = VectorIsNaN({std::nanf(""), 1.0f, 0.0f, 0.0f});
    EXPECT_TRUE(std::isnan(nan.x));
    EXPECT_EQ(nan.y, 0.0f);
    ExpectNear(VectorAbs({-1, 2, -3, 0}), {1, 2, 3, 0});
}

} // namespace
