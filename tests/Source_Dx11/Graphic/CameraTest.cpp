/*
 * Checks a camera that keeps two sets of values, one written by the update side and one read by
 * the draw side. The tests set values, let Calc derive matrices and frustum from them, and call
 * Flip to hand the result over before they cull or project to the screen. The bool of the getters
 * picks the set: false the written one, true the handed-over one. Points are row vectors,
 * translations stand in row 3 of a matrix, and the camera looks along -z. Expected numbers come
 * from plain geometry, mostly for the default field of view of 40 degrees and a 16:9 screen.
 */
#include "Source_Dx11/Graphic/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using Vyxlib::CCamera;

// A failure names the element as row * 4 + column. With a tolerance of 0 the elements have to be
// equal.
void ExpectMatrixNear(const Matrix44& a, const Matrix44& b, float tolerance) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(a.m[i][j], b.m[i][j], tolerance) << "element " << i * 4 + j;
        }
    }
}

// Multiplies a row vector by the matrix, so row 3 holds the translation. The result is not divided
// by w; callers with a perspective matrix do that themselves.
Vector4 Transform(const Vector4& p, const Matrix44& m) {
    float c[4];
    for (int k = 0; k < 4; ++k) {
        c[k] = p.x * m.m[0][k] + p.y * m.m[1][k] + p.z * m.m[2][k] + p.w * m.m[3][k];
    }
    return {c[0], c[1], c[2], c[3]};
}

// A camera at the origin looking down -z, so world space is view space; handed to the draw side.
class CameraAtOrigin : public ::testing::Test {
protected:
    void SetUp() override {
        // A new camera has its eye at (0, 0, -10), so it is moved first. Calc then rebuilds the
        // view, and Flip passes it to the set that the clip tests read.
        camera.SetEye({0.0f, 0.0f, 0.0f, 1.0f});
        camera.Calc(1.0f);
        camera.Flip();
    }
    CCamera camera;
};

TEST(CameraInit, leavesBothSetsEqualWithTheSecondSetCurrent) {
    CCamera camera;
    EXPECT_EQ(camera.GetSetIndex(false), 1u);
    // The sets are compared byte by byte, so a field that Init filled in only one of them would
    // fail here.
    EXPECT_EQ(std::memcmp(&camera.GetSet(false), &camera.GetSet(true), sizeof(CCamera::Set)), 0);
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetFov(), 0.69813174f);
    Matrix44 view;
    camera.GetViewMatrix(&view, false);
    EXPECT_FLOAT_EQ(view.m[3][2], 10.0f); // eye (0, 0, -10): the origin lies 10 ahead
}

TEST(CameraInit, endsWithTheClipValuesOfItsSettersWhenADerivedClassOverridesThem) {
    struct FarCamera : CCamera {
        // A virtual call made while the CCamera part is under construction cannot reach the
        // override below. Init is therefore called from this constructor's body, where it can.
        FarCamera() { Init(); }
        // Replaces the near distance by 0.5, so the 0.01 expected below cannot have come through
        // this setter.
        void SetNearFar(float, float farClip) override { CCamera::SetNearFar(0.5f, farClip); }
    };
    FarCamera camera;
    // The direct stores after the setters win either way.
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.01f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 1000.0f);
}

TEST(CameraClipValues, rebuildTheFrustumOnlyWhenAValueChanges) {
    CCamera camera;
    ASSERT_TRUE(camera.IsFrustumValid());
    // Writing back the value already held must not mark the frustum as stale.
    camera.SetNear(camera.GetNear());
    camera.SetNearFar(camera.GetNear(), camera.GetFar());
    camera.SetFov(camera.GetFov());
    // Viewport and rectangle do not mark the frustum as stale in the default projection mode.
    camera.SetViewport(1.0f, 2.0f, 3.0f, 4.0f);
    camera.SetRect4(-1.0f, 1.0f, 1.0f, -1.0f);
    EXPECT_TRUE(camera.IsFrustumValid());

    camera.SetNear(0.5f);
    EXPECT_FALSE(camera.IsFrustumValid());
    camera.Calc(1.0f);
    EXPECT_TRUE(camera.IsFrustumValid());
    // The corners are in view space: corner 0 lies on the near plane at z = -0.5, although the eye
    // stands at z = -10.
    EXPECT_FLOAT_EQ(camera.GetSet(false).m_Corners[0].z, -0.5f);
}

TEST_F(CameraAtOrigin, frustumPlanesPointOutOfTheFrustum) {
    const Vector4 inside{0.0f, 0.0f, -10.0f, 1.0f};
    // The points lie above, below, left and right of the view, in the order of the planes 0 to 3
    // they are tested against.
    const Vector4 outside[4] = {{0, 100, -10, 1}, {0, -100, -10, 1}, {-100, 0, -10, 1}, {100, 0, -10, 1}};
    const auto& planes = camera.GetSet(true).m_Planes;
    for (int i = 0; i < 4; ++i) {
        const auto distance = [&](const Vector4& p) {
            // The four side planes pass through the eye, here the origin, so the dot product with
            // the normal is already the distance.
            return planes[i].x * p.x + planes[i].y * p.y + planes[i].z * p.z;
        };
        EXPECT_LT(distance(inside), 0.0f) << "plane " << i;
        EXPECT_GT(distance(outside[i]), 0.0f) << "plane " << i;
        // Normals need length 1 for a distance to be comparable with a sphere's radius.
        EXPECT_NEAR(
            std::sqrt(planes[i].x * planes[i].x + planes[i].y * planes[i].y + planes[i].z * planes[i].z),
            1.0f, 1e-6f);
    }
}

// Outcode 0 means at least partly in view, 1 off to the left or right, 2 above or below, and 4
// beyond the far distance. Behind the camera all three bits are set, which gives 7.
struct SphereCase {
    const char* name;
    Vector4 centre;
    float radius;
    std::uint32_t outcode;
};

// gtest finds this function by the argument's type and prints the row's name instead of its bytes.
void PrintTo(const SphereCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraClipSphere : public CameraAtOrigin, public ::testing::WithParamInterface<SphereCase> {};

TEST_P(CameraClipSphere, givesTheOutcodeOfItsPosition) {
    const SphereCase& c = GetParam();
    float depth = 0.0f;
    EXPECT_EQ(camera.ClipSphere(c.centre, c.radius, 1.0f, 1000.0f, &depth), c.outcode);
    // The depth is the signed view-space z, negative in front of the camera, and it is written for
    // culled spheres too.
    EXPECT_FLOAT_EQ(depth, c.centre.z);
}

// The limits are 1 and 1000. A sphere at -0.5 with radius 1 reaches to -1.5 and stays; one at
// -1002 starts at -1001 and is culled. At depth 10 the half width is 10 * tan(20 degrees) * 16 /
// 9, about 6.47, so a centre at x = 6.5 lies just outside while its sphere still crosses the
// plane.
const SphereCase kSphereCases[] = {
    {"behindTheCamera", {0, 0, 5, 1}, 1.0f, 7},
    {"atDepth999", {0, 0, -999, 1}, 1.0f, 0},
    {"reachingPastTheNearDistance", {0, 0, -0.5f, 1}, 1.0f, 0},
    {"beyondTheFarDistance", {0, 0, -1002, 1}, 1.0f, 4},
    {"leftOfTheView", {-100, 0, -10, 1}, 1.0f, 1},
    {"rightOfTheView", {100, 0, -10, 1}, 1.0f, 1},
    {"aboveTheView", {0, 100, -10, 1}, 1.0f, 2},
    {"belowTheView", {0, -100, -10, 1}, 1.0f, 2},
    {"crossingTheRightPlane", {6.5f, 0, -10, 1}, 1.0f, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, CameraClipSphere, ::testing::ValuesIn(kSphereCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct BoxCase {
    const char* name;
    Vector4 position;
    std::uint32_t outcode;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraClipBox : public CameraAtOrigin, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(CameraClipBox, givesTheOutcodeOfItsPosition) {
    const BoxCase& c = GetParam();
    Matrix44 box;
    MatrixRotationEuler(&box, {0.0f, 0.7f, 0.0f, 0.0f});
    // The rotation call fills the matrix, so the position is written into row 3 after it.
    box.m[3][0] = c.position.x;
    box.m[3][1] = c.position.y;
    box.m[3][2] = c.position.z;
    float halfDepth = 0.0f;
    EXPECT_EQ(camera.ClipBox(box, {0, 0, 0, 1}, {1, 1, 1, 0}, 1.0f, 1000.0f, &halfDepth), c.outcode);
    // Turned by 0.7 about y, a box with half sizes of 1 reaches cos 0.7 + sin 0.7, about 1.41,
    // along the view, more than the 1 of an unturned box.
    EXPECT_GT(halfDepth, 1.0f);
}

const BoxCase kBoxCases[] = {
    {"inFront", {0, 0, -10, 1}, 0},        {"atDepth999", {0, 0, -999, 1}, 0},
    {"behindTheCamera", {0, 0, 5, 1}, 7},  {"leftOfTheView", {-100, 0, -10, 1}, 1},
    {"aboveTheView", {0, 100, -10, 1}, 2}, {"beyondTheFarDistance", {0, 0, -1010, 1}, 4},
};
INSTANTIATE_TEST_SUITE_P(Cases, CameraClipBox, ::testing::ValuesIn(kBoxCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CameraAtOrigin, cullsWithTheHandedOverSetUntilTheNextFlip) {
    // The update side narrows the view; the draw side keeps the last frame's planes.
    camera.SetFov(0.1f);
    // At a field of view of 0.1 the half width at depth 10 is about 0.89, so a sphere at x = 5
    // with radius 1 is outside. The old planes reach 6.47 and still keep it until Flip.
    camera.Calc(1.0f);
    EXPECT_EQ(camera.ClipSphere({5.0f, 0, -10, 1}, 1.0f, 1.0f, 1000.0f, nullptr), 0u);
    camera.Flip();
    EXPECT_EQ(camera.ClipSphere({5.0f, 0, -10, 1}, 1.0f, 1.0f, 1000.0f, nullptr), 1u);

    camera.SetEye({0.0f, 0.0f, 100.0f, 1.0f});
    camera.Calc(1.0f);
    // The view depth comes from the handed-over set as well: -10 from the old eye, and -10 - 100 =
    // -110 once the new eye is flipped in.
    EXPECT_FLOAT_EQ(camera.GetViewDepth({0, 0, -10, 1}), -10.0f);
    camera.Flip();
    EXPECT_FLOAT_EQ(camera.GetViewDepth({0, 0, -10, 1}), -110.0f);
}

TEST(CameraProjection, perspectiveMapsNearToDepth0AndFarToDepth1) {
    Matrix44 proj;
    Vyxlib::MakePerspectiveMatrix(&proj, 0.7853982f, 2.0f, 0.5f, 200.0f);
    const Vector4 nearPoint = Transform({0, 0, -0.5f, 1}, proj);
    const Vector4 farPoint = Transform({0, 0, -200.0f, 1}, proj);
    // Depth is z / w, the division the graphics hardware makes after the vertex stage.
    EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-6f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-6f);
    // 45 degrees: the top edge at distance d lies at y = d x tan(22.5); x spans twice the aspect.
    const Vector4 corner = Transform({2.0f * 10.0f * 0.41421356f, 10.0f * 0.41421356f, -10.0f, 1.0f}, proj);
    EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y / corner.w, 1.0f, 1e-5f);
}

TEST(CameraProjection, orthographicMapsTheRectangleToTheUnitSquare) {
    CCamera camera;
    camera.SetProjMode(Vyxlib::kProjModeOrtho);
    camera.SetNearFar(1.0f, 101.0f);
    camera.Calc(1.0f);
    Matrix44 proj;
    camera.GetProjMatrix(&proj, false);
    // The default rectangle reaches 5 to each side, so (5, 5) at the near distance 1 becomes (1,
    // 1, 0) and (-5, -5) at the far distance 101 becomes (-1, -1, 1). w stays 1, so no division is
    // needed.
    const Vector4 topRightNear = Transform({5, 5, -1, 1}, proj);
    const Vector4 bottomLeftFar = Transform({-5, -5, -101, 1}, proj);
    EXPECT_NEAR(topRightNear.x, 1.0f, 1e-6f);
    EXPECT_NEAR(topRightNear.y, 1.0f, 1e-6f);
    EXPECT_NEAR(topRightNear.z, 0.0f, 1e-6f);
    EXPECT_NEAR(bottomLeftFar.x, -1.0f, 1e-6f);
    EXPECT_NEAR(bottomLeftFar.y, -1.0f, 1e-6f);
    EXPECT_NEAR(bottomLeftFar.z, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(topRightNear.w, 1.0f);
}

TEST(CameraProjection, anyOtherModeKeepsTheStoredProjection) {
    CCamera camera;
    Matrix44 custom = kIdentityMatrix;
    custom.m[0][0] = 3.0f;
    camera.SetProjMode(2);
    camera.SetProjMatrix(custom, false);
    // A new field of view and a Calc would give a perspective camera a new projection; in this
    // mode the stored matrix must come through unchanged.
    camera.SetFov(1.0f);
    camera.Calc(1.0f);
    Matrix44 proj;
    camera.GetProjMatrix(&proj, false);
    ExpectMatrixNear(proj, custom, 0.0f);
}

TEST_F(CameraAtOrigin, worldToScreenPlacesTheViewOnTheVirtualScreen) {
    // t is the half height of the view at distance 1, so 10 * t is the top edge at depth 10.
    const float t = std::tan(0.69813174f * 0.5f);
    const float aspect = 16.0f / 9.0f;
    Vector4 screen;
    camera.WorldToScreen(&screen, {0, 0, -10, 1});
    EXPECT_NEAR(screen.x, 960.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 540.0f, 1e-3f);
    EXPECT_EQ(screen.z, 0.0f);
    EXPECT_EQ(screen.w, 1.0f);
    camera.WorldToScreen(&screen, {-10.0f * t * aspect, 10.0f * t, -10, 1});
    EXPECT_NEAR(screen.x, 0.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 0.0f, 1e-2f);
    // The right edge maps to 1920. Half way from the centre to the bottom edge gives 540 + 270 =
    // 810, since y grows downwards on the screen.
    camera.WorldToScreen(&screen, {10.0f * t * aspect, -5.0f * t, -10, 1});
    EXPECT_NEAR(screen.x, 1920.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 810.0f, 1e-2f);
}

TEST_F(CameraAtOrigin, isOnScreenRefusesAPointBehindTheCameraAndLeavesTheOutput) {
    // The sevens are a marker: a refused point must leave all of the output as it was.
    Vector4 screen{7, 7, 7, 7};
    EXPECT_FALSE(camera.IsOnScreen(&screen, {0, 0, 5, 1}));
    EXPECT_EQ(screen.x, 7.0f);
    EXPECT_EQ(screen.w, 7.0f);
    EXPECT_TRUE(camera.IsOnScreen(&screen, {0, 0, -10, 1}));
    EXPECT_NEAR(screen.x, 960.0f, 1e-3f);
}

TEST_F(CameraAtOrigin, worldToViewportUsesTheViewportSizeWithoutItsOffsets) {
    camera.SetViewport(100.0f, 50.0f, 640.0f, 360.0f);
    // No Calc is needed for the viewport, only the hand-over.
    camera.Flip();
    Vector4 out;
    camera.WorldToViewport(&out, {0, 0, -10, 1});
    // The centre is half of 640 x 360; with the offsets added it would be (420, 230).
    EXPECT_NEAR(out.x, 320.0f, 1e-3f);
    EXPECT_NEAR(out.y, 180.0f, 1e-3f);
    EXPECT_FLOAT_EQ(out.w, 10.0f);
    EXPECT_GT(out.z, 0.0f);
    EXPECT_LT(out.z, 1.0f);
}

TEST(CameraScreenToNearPlane, givesAPointWithYDownAndZForward) {
    CCamera camera;
    // Half the height of the near plane: the near distance times the tangent of half the field of
    // view.
    const float tn = 0.01f * std::tan(0.69813174f * 0.5f);
    Vector4 v{0, 0, 0, 9};
    camera.ScreenToNearPlane(&v, 960.0f, 540.0f);
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
    EXPECT_FLOAT_EQ(v.z, 0.01f);
    // The function writes only x, y and z, so the 9 stays in w.
    EXPECT_EQ(v.w, 9.0f);
    // The bottom right corner of the 1920 x 1080 screen gives positive x and positive y.
    camera.ScreenToNearPlane(&v, 1920.0f, 1080.0f);
    EXPECT_NEAR(v.x, tn * 16.0f / 9.0f, 1e-8f);
    EXPECT_NEAR(v.y, tn, 1e-8f);
}

TEST(CameraViewMatrix, invertsBackToTheCameraWorldMatrix) {
    CCamera camera;
    camera.SetEye({3.0f, 4.0f, 5.0f, 1.0f});
    camera.SetRotation({0.3f, -1.2f, 0.1f, 0.0f});
    camera.Calc(1.0f);
    Matrix44 world;
    camera.GetInvViewMatrix(&world, false);
    EXPECT_NEAR(world.m[3][0], 3.0f, 1e-5f);
    EXPECT_NEAR(world.m[3][1], 4.0f, 1e-5f);
    EXPECT_NEAR(world.m[3][2], 5.0f, 1e-5f);
    Matrix44 rotation;
    // The inverse of the view is the camera's own placement, its rotation with the eye in row 3,
    // so it can be built here without the camera.
    MakeRotationXYZ(&rotation, {0.3f, -1.2f, 0.1f, 0.0f});
    rotation.m[3][0] = 3.0f;
    rotation.m[3][1] = 4.0f;
    rotation.m[3][2] = 5.0f;
    ExpectMatrixNear(world, rotation, 1e-5f);
}

struct LookAtCase {
    const char* name;
    Vector4 eye;
    Vector4 target;
};

void PrintTo(const LookAtCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraRotationFromMatrix : public ::testing::TestWithParam<LookAtCase> {};

TEST_P(CameraRotationFromMatrix, rebuildsTheLookAtViewInRotationMode) {
    const LookAtCase& c = GetParam();
    CCamera lookAt;
    lookAt.SetViewMode(Vyxlib::kViewModeLookAt);
    lookAt.SetEye(c.eye);
    lookAt.SetTarget(c.target);
    lookAt.SetUp({0, 1, 0, 0});
    lookAt.Calc(1.0f);
    // Calc in look-at mode leaves the angles unset. GetRotation works them out from the view
    // matrix when asked and marks them valid.
    ASSERT_FALSE(lookAt.IsRotationValid(false));
    Vector4 angles;
    lookAt.GetRotation(&angles, false);
    EXPECT_TRUE(lookAt.IsRotationValid(false));

    CCamera rotated;
    rotated.SetEye(c.eye);
    rotated.SetRotation(angles);
    rotated.Calc(1.0f);
    Matrix44 expected;
    Matrix44 actual;
    lookAt.GetViewMatrix(&expected, false);
    rotated.GetViewMatrix(&actual, false);
    // Views are compared instead of angles, because different angles can describe the same
    // rotation.
    ExpectMatrixNear(actual, expected, 2e-5f);
}

// None of the rows looks along the up vector (0, 1, 0), where a look-at view has no defined side
// axis.
const LookAtCase kLookAtCases[] = {
    {"ahead", {0, 0, 10, 1}, {0, 0, 0, 1}},       {"fromAboveRight", {6, 4, 8, 1}, {0, 1, 0, 1}},
    {"lookingBack", {1, 2, -8, 1}, {0, 0, 0, 1}}, {"fromBelowLeft", {-5, -3, 2, 1}, {1, 0, -1, 1}},
    {"sideways", {10, 0, 0, 1}, {0, 0, 0, 1}},
};
INSTANTIATE_TEST_SUITE_P(Cases, CameraRotationFromMatrix, ::testing::ValuesIn(kLookAtCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CameraRotation, ofARotationModeCameraIsTheStoredAngles) {
    CCamera camera;
    camera.SetRotation({0.25f, 0.5f, 0.75f, 0.0f});
    camera.Calc(1.0f);
    // Angles taken from this identity matrix would all be 0, so the values below show that the
    // stored ones are returned.
    camera.SetViewMatrix(kIdentityMatrix, false);
    Vector4 angles;
    camera.GetRotation(&angles, false);
    EXPECT_EQ(angles.x, 0.25f);
    EXPECT_EQ(angles.y, 0.5f);
    EXPECT_EQ(angles.z, 0.75f);
}

TEST(CameraFlip, handsTheWrittenSetToTheDrawSide) {
    CCamera camera;
    camera.SetEye({1, 2, 3, 1});
    camera.Calc(1.0f);
    Vector4 eye;
    camera.GetEye(&eye, true);
    // Before Flip the draw side still has the eye that Init set.
    EXPECT_EQ(eye.z, -10.0f);
    camera.Flip();
    camera.GetEye(&eye, true);
    EXPECT_EQ(eye.z, 3.0f);
    // Flip carries the values on, so the update side continues from the latest eye and not from an
    // older set.
    camera.GetEye(&eye, false);
    EXPECT_EQ(eye.z, 3.0f);
}

TEST(CameraCopyFrom, takesTheSourceCurrentValuesAndHandsThemOver) {
    CCamera source;
    source.SetViewMode(Vyxlib::kViewModeLookAt);
    source.SetEye({4, 5, 6, 1});
    source.SetTarget({0, 0, 0, 1});
    source.SetNearFar(0.5f, 300.0f);
    source.SetFov(1.0f);
    source.Calc(1.0f);
    CCamera copy;
    copy.CopyFrom(source);
    Matrix44 expected;
    Matrix44 actual;
    source.GetViewMatrix(&expected, false);
    // The copy is read from its draw side with no Calc or Flip of its own, so CopyFrom must have
    // filled both sides.
    copy.GetViewMatrix(&actual, true);
    ExpectMatrixNear(actual, expected, 1e-6f);
    source.GetProjMatrix(&expected, false);
    copy.GetProjMatrix(&actual, true);
    ExpectMatrixNear(actual, expected, 1e-6f);
    EXPECT_EQ(copy.GetFar(true), 300.0f);
}

TEST(CameraCalcPlane, givesZeroForAZeroLengthNormal) {
    CCamera camera;
    Vector4 plane{1, 1, 1, 1};
    const Vector4 p{1, 1, 1, 1};
    // Three equal points span no plane. The normal has length 0, and dividing by it would give
    // NaN; the ones in plane show that zeros are really written.
    camera.CalcPlane(&plane, p, p, p);
    EXPECT_EQ(plane.x, 0.0f);
    EXPECT_EQ(plane.w, 0.0f);
    camera.CalcPlane(&plane, {0, 0, 0, 1}, {2, 0, 0, 1}, {0, 2, 0, 1});
    EXPECT_FLOAT_EQ(plane.z, 1.0f);
    // The edges (2, 0, 0) and (0, 2, 0) have the cross product (0, 0, 4). Dividing by its length 4
    // gives z = 1, and w matches the factor 1 / 4, not the plane's distance from the origin, which
    // is 0 here.
    EXPECT_FLOAT_EQ(plane.w, 0.25f);
}

} // namespace
