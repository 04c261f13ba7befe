#include "Source_Dx11/System/Matrix44.h"
#include "tests/Source_Dx11/System/MathPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// Elementary matrices written from their rows, independent of the builders under test.
Matrix44 Rx(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
}
Matrix44 Ry(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, 0, -s, 0}, {0, 1, 0, 0}, {s, 0, c, 0}, {0, 0, 0, 1}}};
}
Matrix44 Rz(float a) {
    const float c = std::cos(a), s = std::sin(a);
    return {{{c, s, 0, 0}, {-s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
}

Matrix44 Mul(const Matrix44& a, const Matrix44& b) {
    Matrix44 r;
    MatrixMultiply(&r, a, b);
    return r;
}
Matrix44 Mul(const Matrix44& a, const Matrix44& b, const Matrix44& c) {
    return Mul(Mul(a, b), c);
}

// A matrix with no zero and no repeated element, translation in row 3.
const Matrix44 kSample{{{1.5f, -2.0f, 0.25f, 0.5f},
                        {3.0f, 4.5f, -1.0f, -0.75f},
                        {-2.5f, 1.0f, 2.0f, 1.25f},
                        {10.0f, -20.0f, 30.0f, 2.0f}}};

void ExpectNear(const Matrix44& actual, const Matrix44& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "element " << i * 4 + j;
        }
    }
}

void ExpectNear(const Vector4& actual, const Vector4& expected, float tolerance = 1e-6f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

void ExpectEqual(const Matrix44& actual, const Matrix44& expected) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(actual.m[i][j], expected.m[i][j]) << "element " << i * 4 + j;
        }
    }
}

Vector4 Transform(const Vector4& p, const Matrix44& m) {
    Vector4 out;
    const float* r0 = m.m[0];
    const float* r1 = m.m[1];
    const float* r2 = m.m[2];
    const float* r3 = m.m[3];
    out.x = p.x * r0[0] + p.y * r1[0] + p.z * r2[0] + p.w * r3[0];
    out.y = p.x * r0[1] + p.y * r1[1] + p.z * r2[1] + p.w * r3[1];
    out.z = p.x * r0[2] + p.y * r1[2] + p.z * r2[2] + p.w * r3[2];
    out.w = p.x * r0[3] + p.y * r1[3] + p.z * r2[3] + p.w * r3[3];
    return out;
}

TEST(MatrixMultiply, sumsEachRowLeftToRightAndAppliesAFirst) {
    const Matrix44 b{{{0.1f, 0.2f, 0.3f, 0.4f},
                      {1.1f, -1.2f, 1.3f, 1.4f},
                      {2.1f, 2.2f, -2.3f, 2.4f},
                      {3.1f, 3.2f, 3.3f, -3.4f}}};
    Matrix44 product;
    MatrixMultiply(&product, kSample, b);
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 4; ++c) {
            const float* a = kSample.m[i];
            const float expected = a[0] * b.m[0][c] + a[1] * b.m[1][c] + a[2] * b.m[2][c] + a[3] * b.m[3][c];
            EXPECT_EQ(product.m[i][c], expected);
        }
    }
    const Vector4 p{0.5f, -1.0f, 2.0f, 1.0f};
    ExpectNear(Transform(p, product), Transform(Transform(p, kSample), b), 1e-4f);
}

TEST(MatrixMultiply, byTheIdentityReturnsTheMatrixAndMayWriteOverAnInput) {
    Matrix44 m = kSample;
    EXPECT_EQ(MatrixMultiply(&m, m, kIdentityMatrix), &m);
    ExpectEqual(m, kSample);
    MatrixMultiply(&m, kIdentityMatrix, m);
    ExpectEqual(m, kSample);

    Matrix44 squared;
    MatrixMultiply(&squared, kSample, kSample);
    m = kSample;
    MatrixMultiply(&m, m, m);
    ExpectEqual(m, squared);
}

TEST(MatrixMultiplyReverse, multipliesInTheOtherOrder) {
    const Matrix44 b = Rz(0.7f);
    Matrix44 reverse;
    Matrix44 forward;
    MatrixMultiplyReverse(&reverse, kSample, b);
    MatrixMultiply(&forward, b, kSample);
    ExpectEqual(reverse, forward);
}

TEST(MatrixTranslate, ignoresTheWOfTheOffset) {
    Matrix44 withW1;
    Matrix44 withW5;
    MatrixTranslate(&withW1, kSample, {1.0f, 2.0f, 3.0f, 1.0f});
    MatrixTranslate(&withW5, kSample, {1.0f, 2.0f, 3.0f, 5.0f});
    ExpectEqual(withW5, withW1);
    Matrix44 t = kIdentityMatrix;
    t.m[3][0] = 1.0f;
    t.m[3][1] = 2.0f;
    t.m[3][2] = 3.0f;
    ExpectEqual(withW1, Mul(kSample, t));
}

TEST(MatrixScale, scalesTheColumnsOfTheMatrix) {
    Matrix44 scaled;
    MatrixScale(&scaled, kSample, {2.0f, -3.0f, 0.5f, 7.0f});
    Matrix44 s = kIdentityMatrix;
    s.m[0][0] = 2.0f;
    s.m[1][1] = -3.0f;
    s.m[2][2] = 0.5f;
    ExpectEqual(scaled, Mul(kSample, s));
}

TEST(MatrixAddTranslation, addsAllFourFloatsToRowThree) {
    Matrix44 out;
    MatrixAddTranslation(&out, kSample, {1.0f, 2.0f, 3.0f, 4.0f});
    const Matrix44 expected{{{1.5f, -2.0f, 0.25f, 0.5f},
                             {3.0f, 4.5f, -1.0f, -0.75f},
                             {-2.5f, 1.0f, 2.0f, 1.25f},
                             {11.0f, -18.0f, 33.0f, 6.0f}}};
    ExpectEqual(out, expected);
}

TEST(MatrixSetRow, replacesOnlyTheNamedRow) {
    Matrix44 out;
    MatrixSetRow(&out, kSample, 2, {9.0f, 8.0f, 7.0f, 6.0f});
    Matrix44 expected = kSample;
    expected.m[2][0] = 9.0f;
    expected.m[2][1] = 8.0f;
    expected.m[2][2] = 7.0f;
    expected.m[2][3] = 6.0f;
    ExpectEqual(out, expected);
}

template <typename Builder> Matrix44 Built(Builder builder, const Vector4& angles) {
    Matrix44 m;
    builder(&m, angles);
    return m;
}

// Each Euler builder against the product of elementary matrices in its order, and against the product
// in the reverse order of negated angles, which must undo it.
struct EulerOrder {
    std::string name;
    std::function<Matrix44(const Vector4&)> build;
    std::function<Matrix44(const Vector4&)> expected;
    std::function<Matrix44(const Vector4&)> undo;
};

void PrintTo(const EulerOrder& order, std::ostream* os) {
    *os << order.name;
}

const EulerOrder kEulerOrders[] = {
    {"MatrixRotationEuler", [](const Vector4& a) { return Built(MatrixRotationEuler, a); },
     [](const Vector4& a) { return Mul(Rz(a.z), Ry(a.y), Rx(a.x)); },
     [](const Vector4& a) { return Mul(Rx(-a.x), Ry(-a.y), Rz(-a.z)); }},
    {"MatrixMulEulerRotation",
     [](const Vector4& a) {
         Matrix44 m;
         return *MatrixMulEulerRotation(&m, kIdentityMatrix, a);
     },
     [](const Vector4& a) { return Mul(Rz(a.z), Ry(a.y), Rx(a.x)); },
     [](const Vector4& a) {
         return Built(EulerToMatrix, {-a.x, -a.y, -a.z, 0.0f});
     }},
    {"EulerToMatrix", [](const Vector4& a) { return Built(EulerToMatrix, a); },
     [](const Vector4& a) { return Mul(Rx(a.x), Ry(a.y), Rz(a.z)); },
     [](const Vector4& a) {
         return Built(MatrixRotationEuler, {-a.x, -a.y, -a.z, 0.0f});
     }},
    {"MatrixSetEulerRotation",
     [](const Vector4& a) {
         Matrix44 m = kSample;
         MatrixSetEulerRotation(&m, a);
         return m;
     },
     [](const Vector4& a) { return Mul(Rx(a.x), Ry(a.y), Rz(a.z)); },
     [](const Vector4& a) { return Mul(Rz(-a.z), Ry(-a.y), Rx(-a.x)); }},
    {"MakeRotationXYZ", [](const Vector4& a) { return Built(MakeRotationXYZ, a); },
     [](const Vector4& a) { return Mul(Rz(a.z), Rx(a.x), Ry(a.y)); },
     [](const Vector4& a) { return Mul(Ry(-a.y), Rx(-a.x), Rz(-a.z)); }},
};

const Vector4 kEulerAngles[] = {
    {0.0f, 0.0f, 0.0f, 0.0f},   {0.3f, 0.0f, 0.0f, 0.0f},
    {0.0f, -1.1f, 0.0f, 0.0f},  {0.0f, 0.0f, 2.5f, 0.0f},
    {0.4f, -0.9f, 1.7f, 0.0f},  {-2.104239f, -0.29524f, 1.16951f, 0.0f},
    {kPi, kPi / 2, -kPi, 0.0f}, {6.0831857f, 0.62831855f, 0.0f, 0.0f},
};

class EulerRoundTrip : public testing::TestWithParam<std::tuple<EulerOrder, Vector4>> {};

TEST_P(EulerRoundTrip, matchesItsOrderOfRotationsAndIsUndoneByTheReverseOrder) {
    const auto& [order, angles] = GetParam();
    const Matrix44 built = order.build(angles);
    ExpectNear(built, order.expected(angles));
    ExpectNear(Mul(built, order.undo(angles)), kIdentityMatrix);
}

INSTANTIATE_TEST_SUITE_P(AllOrders, EulerRoundTrip,
                         testing::Combine(testing::ValuesIn(kEulerOrders), testing::ValuesIn(kEulerAngles)),
                         [](const auto& param) {
                             return std::get<0>(param.param).name + "_" + std::to_string(param.index);
                         });

TEST(EulerOrders, turnAPointAboutTheNamedAxisFirst) {
    // A quarter turn about z then about x: (1, 0, 0) goes to (0, 1, 0) and then to (0, 0, 1).
    const Vector4 angles{kPi / 2, 0.0f, kPi / 2, 0.0f};
    Matrix44 zFirst;
    MatrixRotationEuler(&zFirst, angles);
    ExpectNear(Transform({1.0f, 0.0f, 0.0f, 1.0f}, zFirst), {0.0f, 0.0f, 1.0f, 1.0f});
    // About x first, (1, 0, 0) stays, then z takes it to (0, 1, 0).
    Matrix44 xFirst;
    EulerToMatrix(&xFirst, angles);
    ExpectNear(Transform({1.0f, 0.0f, 0.0f, 1.0f}, xFirst), {0.0f, 1.0f, 0.0f, 1.0f});
}

TEST(MatrixMulEulerRotation, rotatesTheTranslationOfTheMatrixToo) {
    const Vector4 angles{0.4f, -0.9f, 1.7f, 0.0f};
    Matrix44 rotation;
    MatrixRotationEuler(&rotation, angles);
    Matrix44 out = kSample;
    MatrixMulEulerRotation(&out, out, angles);
    ExpectNear(out, Mul(kSample, rotation), 1e-4f);
}

TEST(MatrixSetEulerRotation, clearsTheTranslationAndTheW) {
    Matrix44 m = kSample;
    MatrixSetEulerRotation(&m, {0.1f, 0.2f, 0.3f, 0.0f});
    EXPECT_EQ(m.m[3][0], 0.0f);
    EXPECT_EQ(m.m[3][1], 0.0f);
    EXPECT_EQ(m.m[3][2], 0.0f);
    EXPECT_EQ(m.m[3][3], 1.0f);
    EXPECT_EQ(m.m[0][3], 0.0f);
    EXPECT_EQ(m.m[1][3], 0.0f);
    EXPECT_EQ(m.m[2][3], 0.0f);
}

TEST(MakeAxisRotationMatrix, aboutTheCoordinateAxesEqualsTheElementaryRotations) {
    Matrix44 m;
    MakeAxisRotationMatrix(&m, {1.0f, 0.0f, 0.0f, 0.0f}, 0.8f);
    ExpectNear(m, Rx(0.8f), 1e-6f);
    MakeAxisRotationMatrix(&m, {0.0f, 1.0f, 0.0f, 0.0f}, 0.8f);
    ExpectNear(m, Ry(0.8f), 1e-6f);
    MakeAxisRotationMatrix(&m, {0.0f, 0.0f, 1.0f, 0.0f}, 0.8f);
    ExpectNear(m, Rz(0.8f), 1e-6f);
}

TEST(MakeAxisAngleMatrix, normalisesTheAxisAndAppliesTheRotationAfterM) {
    Matrix44 out;
    MakeAxisAngleMatrix(&out, kSample, {0.0f, 0.0f, 5.0f, 0.0f}, -1.2f);
    ExpectNear(out, Mul(kSample, Rz(-1.2f)), 1e-5f);
}

TEST(MakeAxisAngleMatrix, withAZeroAxisCopiesM) {
    Matrix44 out;
    MakeAxisAngleMatrix(&out, kSample, {0.0f, 0.0f, 0.0f, 3.0f}, 1.0f);
    ExpectEqual(out, kSample);
    MakeAxisAngleMatrix(&out, kSample, {NAN, 0.0f, 0.0f, 0.0f}, 1.0f);
    ExpectEqual(out, kSample);
}

TEST(MatrixGetScale, measuresRowsOverAllFourFloats) {
    const Matrix44 m{
        {{3.0f, 0.0f, 0.0f, 4.0f}, {0.0f, 2.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 2.0f, 0.0f}, {9, 9, 9, 9}}};
    const Vector4 scale = MatrixGetScale(m);
    EXPECT_EQ(scale.x, 5.0f);
    EXPECT_EQ(scale.y, 2.0f);
    EXPECT_EQ(scale.z, 3.0f);
    EXPECT_EQ(scale.w, 1.0f);
}

TEST(TransformCoordW, dividesByWAndKeepsIt) {
    Matrix44 m = kIdentityMatrix;
    m.m[2][3] = 1.0f; // w = z + 1
    m.m[3][0] = 2.0f;
    Vector4 out;
    EXPECT_EQ(TransformCoordW(&out, m, {4.0f, 6.0f, 3.0f, 99.0f}), &out);
    EXPECT_EQ(out.x, 1.5f);
    EXPECT_EQ(out.y, 1.5f);
    EXPECT_EQ(out.z, 0.75f);
    EXPECT_EQ(out.w, 4.0f);
}

class MatrixInverseOf : public testing::TestWithParam<Matrix44> {};

TEST_P(MatrixInverseOf, timesTheMatrixGivesTheIdentity) {
    const Matrix44& m = GetParam();
    Matrix44 inverse;
    Vector4 det{-1.0f, -1.0f, -1.0f, -1.0f};
    EXPECT_EQ(MatrixInverse(&inverse, det, m), &inverse);
    ExpectNear(Mul(m, inverse), kIdentityMatrix, 1e-5f);
    ExpectNear(Mul(inverse, m), kIdentityMatrix, 1e-5f);
    EXPECT_NE(det.x, 0.0f);
    EXPECT_EQ(det.x, det.y);
    EXPECT_EQ(det.x, det.z);
    EXPECT_EQ(det.x, det.w);
}

Matrix44 RotatedScaledMoved() {
    Matrix44 m;
    MatrixRotationEuler(&m, {0.4f, -0.9f, 1.7f, 0.0f});
    MatrixScale(&m, m, {2.0f, 0.5f, 3.0f, 1.0f});
    return *MatrixAddTranslation(&m, m, {10.0f, -5.0f, 2.0f, 0.0f});
}

INSTANTIATE_TEST_SUITE_P(Invertible, MatrixInverseOf,
                         testing::Values(kIdentityMatrix, kSample, RotatedScaledMoved(),
                                         Matrix44{{{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}}));

TEST(MatrixInverse, writesTheDeterminant) {
    const Matrix44 m{{{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {1, 2, 3, 1}}};
    Matrix44 inverse;
    Vector4 det;
    MatrixInverse(&inverse, det, m);
    EXPECT_EQ(det.x, 24.0f);
    EXPECT_EQ(inverse.m[0][0], 0.5f);
    EXPECT_EQ(inverse.m[3][0], -0.5f);
    EXPECT_EQ(inverse.m[3][1], -2.0f / 3.0f);
    EXPECT_EQ(inverse.m[3][2], -0.75f);
}

TEST(MatrixInverse, ofASingularMatrixReportsZeroAndNonFiniteElements) {
    Matrix44 singular = kSample;
    for (int c = 0; c < 4; ++c) {
        singular.m[2][c] = 2.0f * singular.m[0][c];
    }
    Matrix44 inverse;
    Vector4 det{7.0f, 7.0f, 7.0f, 7.0f};
    MatrixInverse(&inverse, det, singular);
    EXPECT_EQ(det.x, 0.0f);
    EXPECT_EQ(det.w, 0.0f);
    EXPECT_FALSE(std::isfinite(inverse.m[0][0]));
}

struct WrapCase {
    float input;
    float expected;
};

void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.input << " -> " << c.expected;
}

class WrapAngleOf : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapAngleOf, givesTheWorkedValue) {
    EXPECT_FLOAT_EQ(WrapAngle(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(WorkedValues, WrapAngleOf,
                         testing::Values(WrapCase{0.0f, 0.0f}, WrapCase{1.0f, 1.0f}, WrapCase{-3.1f, -3.1f},
                                         WrapCase{3.1415925f, 3.1415925f}, WrapCase{kPi, -kPi},
                                         WrapCase{-kPi, kPi}, WrapCase{3.2f, -3.0831854f},
                                         WrapCase{-3.2f, 3.0831854f}, WrapCase{10.0f, -2.566371f},
                                         WrapCase{6.3f, 6.3f - kTwoPi},
                                         WrapCase{-20.0f, -20.0f + 3 * kTwoPi}));

TEST(WrapAngle, leavesTheOpenIntervalUnchangedBitForBit) {
    for (const float a : {0.5f, -0.5f, 3.14159f, -3.14159f, 1e-30f}) {
        EXPECT_EQ(WrapAngle(a), a);
    }
    EXPECT_NEAR(WrapAngle(6.3f), 0.0168f, 1e-4f);
}

TEST(WrapAngle, passesANanOrAnAngleBeyondThirtyTwoBitTurnsThrough) {
    EXPECT_TRUE(std::isnan(WrapAngle(NAN)));
    EXPECT_EQ(WrapAngle(1e12f), 1e12f);
    EXPECT_EQ(WrapAngle(-INFINITY), -INFINITY);
}

} // namespace
