/*
 * Checks the numbers the cascade shadow renderer derives, without drawing a caster: how the view
 * is cut into spans, which boxes reach a cascade and how the light cameras enclose the result. The
 * fixture takes the shared renderer and a look-at camera, and Setup then turns that camera, a
 * light direction and a world box into cascades. TestCaster and FitLightCameras work on what Setup
 * left behind, so tests that rely on the fitted scene run it first. Settings and cameras have an
 * update side and a draw side, and a test that changes a setting for Setup writes the draw side
 * beforehand.
 */
#include "GameRender/CascadeVariantShadowRender.h"

#include "GameRender/ViewBounds.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

// A cast with a fixed world box that records the cascade count it was given.
class BoxCaster : public CShadowCaster {
public:
    BoxCaster(const Vector4& min, const Vector4& max) : m_Min(min), m_Max(max) {}
    bool GetBoundingBox(Vector4* min, Vector4* max) override {
        *min = m_Min;
        *max = m_Max;
        return true;
    }
    void SetCascadeCount(std::uint32_t count) override { m_Count = count; }
    void DrawShadow(Vyxlib::CShadowCamera*, std::int32_t) override {}

    Vector4 m_Min;
    Vector4 m_Max;
    // Stays 0 until a count is handed over, so a test can tell an accepted cast from an untouched
    // one.
    std::uint32_t m_Count = 0;
};

// Reports that it has no bounds and leaves both outputs unwritten, so a caller may not use them
// after the false.
class NoBoxCaster : public BoxCaster {
public:
    NoBoxCaster() : BoxCaster({}, {}) {}
    bool GetBoundingBox(Vector4*, Vector4*) override { return false; }
};

class CascadeRender : public testing::Test {
protected:
    // The order matters: constructing the renderer overwrites shadow settings, so the reset comes
    // before it and the sync after it. Otherwise the reset would wipe the constructor's values, or
    // the draw side would miss them.
    void SetUp() override {
        Vyxlib::ResetRenderSettings();
        SetShaderParamDefaults();
        m_Renderer = GetSharedCascadeShadowRender();
        Vyxlib::SyncRenderSettings();
        m_Camera.Init();
        m_Camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_Camera.SetEye({0.0f, 10.0f, 20.0f, 1.0f});
        m_Camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
        m_Camera.Calc(1.0f);
        // Publishes the calculated camera to its draw side, which is the side Setup reads. A test
        // that moves the camera has to repeat Calc and Flip before its own Setup.
        m_Camera.Flip();
    }
    void TearDown() override {
        ReleaseSharedCascadeShadowRender(m_Renderer);
        Vyxlib::ResetRenderSettings();
    }
    // Covers the common case of a 50-unit cube around the origin, lit from the current shadow
    // direction. Tests that need another light call Setup themselves.
    void RunSetup() { m_Renderer->Setup(&m_Camera, GetShadowDir(), kBoxMin, kBoxMax); }

    static constexpr Vector4 kBoxMin{-25.0f, -25.0f, -25.0f, 1.0f};
    static constexpr Vector4 kBoxMax{25.0f, 25.0f, 25.0f, 1.0f};
    CCascadeVariantShadowRender* m_Renderer = nullptr;
    Vyxlib::CCamera m_Camera;
};

// SetUp resets the settings before it takes the renderer, so these values come from the
// construction and not from an earlier test.
TEST_F(CascadeRender, constructionOverwritesTheShadowSettings) {
    const Vyxlib::ShadowValues& shadow = Vyxlib::GetRenderSettings().m_Shadow;
    EXPECT_EQ(shadow.m_Bias, (std::array<float, 4>{0.000102f, 0.000022f, 0.000302f, 0.000002f}));
    EXPECT_EQ(shadow.m_Blur, (std::array<float, 4>{3.0f, 3.0f, 3.0f, 3.0f}));
    EXPECT_EQ(shadow.m_CamDivide, (std::array<float, 4>{0.05f, 0.15f, 0.3f, 1.0f}));
    EXPECT_EQ(shadow.m_CamNear, 0.1f);
    EXPECT_EQ(shadow.m_CamFar, 200.0f);
    EXPECT_EQ(shadow.m_CamAutoDivide, 0);
    EXPECT_EQ(shadow.m_AuxSwitch, 1);
    // Entry 1 carries the power in y and the scale in z of the stored moment, exp(20 d^10) for a
    // depth d.
    const Vector4 ex = GetUpdateShaderParams().Get(&ShaderGroupShadow::m_ExShadowParam)[1];
    EXPECT_EQ(ex.y, 10.0f);
    EXPECT_EQ(ex.z, 20.0f);
}

// Taking the renderer again returns the same object and adds no reference: after two takes, in
// SetUp and here, a single release through the holder's pointer destroys it. A pointer to another
// renderer is left as it was.
TEST_F(CascadeRender, theSharedRendererIsOneObjectAndOnlyItsHolderReleasesIt) {
    EXPECT_EQ(GetSharedCascadeShadowRender(), m_Renderer);
    EXPECT_EQ(PeekSharedCascadeShadowRender(), m_Renderer);
    CCascadeVariantShadowRender other;
    CCascadeVariantShadowRender* pointer = &other;
    ReleaseSharedCascadeShadowRender(pointer);
    EXPECT_EQ(pointer, &other);
    EXPECT_EQ(PeekSharedCascadeShadowRender(), m_Renderer);
    CCascadeVariantShadowRender* held = m_Renderer;
    ReleaseSharedCascadeShadowRender(held);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(PeekSharedCascadeShadowRender(), nullptr);
    // The release cleared only the local copy, so the member still has the old address. It is
    // taken anew because TearDown releases through it.
    m_Renderer = GetSharedCascadeShadowRender();
}

struct SpanCase {
    const char* m_Name;
    bool m_AutoDivide;
    // Near and far distance of each cascade along the view.
    float m_Spans[4][2];
    // Row 0 holds where the next cascade begins and row 1 where this one ends, so the gap between
    // the rows is the overlap of neighbours. The last cascade has no successor and repeats the far
    // distance, 200, in both.
    float m_Borders[2][4];
};

class CascadeSpans : public CascadeRender, public testing::WithParamInterface<SpanCase> {};

TEST_P(CascadeSpans, cutTheViewAndFillTheBorders) {
    const SpanCase& c = GetParam();
    // Written after SetUp's sync and before Setup, which picks the split mode from the draw side.
    Vyxlib::GetDrawRenderSettings().m_Shadow.m_CamAutoDivide = c.m_AutoDivide ? 1 : 0;
    RunSetup();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(m_Renderer->GetViewCamera(i).GetNear(), c.m_Spans[i][0], 0.001f) << "cascade " << i;
        EXPECT_NEAR(m_Renderer->GetViewCamera(i).GetFar(), c.m_Spans[i][1], 0.001f) << "cascade " << i;
    }
    m_Renderer->BindShadowMap();
    const ShaderGroupShadow& shadow = GetDrawShaderParams().Groups().m_Shadow;
    for (int row = 0; row < 2; ++row) {
        // Reads the vector as an array of four, which relies on x, y, z and w lying next to each
        // other in that order.
        const float* border = &shadow.m_CascadeBorder[row].x;
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(border[i], c.m_Borders[row][i], 0.001f) << "border " << row << " " << i;
        }
    }
    EXPECT_EQ(shadow.m_CascadeValid.w, 1.0f);
    EXPECT_FLOAT_EQ(shadow.m_ShadowParam.x, 0.000102f);
}

// By divide, a cascade ends at near + fraction * (far - near): 0.1 + 0.05 * 199.9 = 10.095 for
// cascade 0. The next one starts at 95 % of that stretch, 0.1 + 0.95 * 9.995 = 9.595, so the two
// overlap by about 0.5. In the automatic mode the overlaps are wider, about 6, 12 and 18 units.
INSTANTIATE_TEST_SUITE_P(
    SplitModes, CascadeSpans,
    testing::Values(SpanCase{"byDivide",
                             false,
                             {{0.1f, 10.095f}, {9.595f, 30.085f}, {28.586f, 60.07f}, {57.072f, 200.0f}},
                             {{9.595f, 28.586f, 57.072f, 200.0f}, {10.095f, 30.085f, 60.07f, 200.0f}}},
                    SpanCase{"automatic",
                             true,
                             {{0.1f, 36.321f}, {30.312f, 73.825f}, {61.819f, 119.981f}, {101.978f, 200.0f}},
                             {{30.312f, 61.819f, 101.978f, 200.0f}, {36.321f, 73.825f, 119.981f, 200.0f}}}),
    [](const testing::TestParamInfo<SpanCase>& row) { return std::string(row.param.m_Name); });

TEST_F(CascadeRender, setupNormalisesTheLightAndClearsTheCasterFlag) {
    // Set by hand so that the check below sees Setup clear it, rather than a flag that was 0 all
    // along.
    m_Renderer->m_HasCasters = 1;
    RunSetup();
    const Vector4& l = m_Renderer->GetLightDirection();
    EXPECT_NEAR(l.x * l.x + l.y * l.y + l.z * l.z, 1.0f, 1e-6f);
    EXPECT_FALSE(m_Renderer->HasCasters());
}

TEST_F(CascadeRender, theCascadeCamerasTakeTheMainCamerasDrawSide) {
    // What the update worker writes for the next frame while the render worker sets the cascades up.
    m_Camera.SetViewMode(Vyxlib::kViewModeRotation);
    // No Flip follows these writes, so they stay on the update side and the draw side keeps what
    // SetUp published.
    m_Camera.SetProjMode(Vyxlib::kProjModeOrtho);
    m_Camera.SetViewport(5.0f, 6.0f, 7.0f, 8.0f);
    m_Camera.SetRect4(-1.0f, 1.0f, 2.0f, -2.0f);
    RunSetup();
    const Vyxlib::CCamera::Set& drawn = m_Camera.GetSet(true);
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        const Vyxlib::CCamera::Set& view = m_Renderer->GetViewCamera(i).GetSet(true);
        // Compared with the constant from SetUp, not with the drawn set, so the check would also
        // fail if the writes above had leaked into the draw side.
        EXPECT_EQ(view.m_ViewMode, Vyxlib::kViewModeLookAt) << i;
        EXPECT_EQ(view.m_ProjMode, drawn.m_ProjMode) << i;
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(view.m_Viewport[k], drawn.m_Viewport[k]) << i << " " << k;
            EXPECT_EQ(view.m_Rect[k], drawn.m_Rect[k]) << i << " " << k;
        }
    }
}

struct ReachCase {
    const char* m_Name;
    Vector4 m_Min;
    Vector4 m_Max;
    bool m_Reaches;
};

class CascadeReach : public testing::TestWithParam<ReachCase> {};

// A volume from -10 to 10 in x and y, from z -50 (farthest receiver) to z 0 (nearest the light).
TEST_P(CascadeReach, followsTheOverlapAndFarSideRule) {
    // TestBox takes boxes already in light space, so the volume's light view plays no part here.
    CascadeVolume volume;
    volume.m_Min = {-10.0f, -10.0f, -50.0f, 1.0f};
    volume.m_Max = {10.0f, 10.0f, 0.0f, 1.0f};
    EXPECT_EQ(volume.TestBox(GetParam().m_Min, GetParam().m_Max), GetParam().m_Reaches);
}

// Larger z is nearer the light. A box at z 500 to 600 still reaches, because it can throw its
// shadow down into the volume, while one whose top is at -60 lies behind the farthest receiver at
// -50. Sideways the overlap is strict: a box starting at x = 10 only touches the edge and is left
// out.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CascadeReach,
    testing::Values(ReachCase{"inside", {-1, -1, -20, 1}, {1, 1, -10, 1}, true},
                    ReachCase{"farAboveTowardsTheLight", {-1, -1, 500, 1}, {1, 1, 600, 1}, true},
                    ReachCase{"beyondTheFarthestReceiver", {-1, -1, -90, 1}, {1, 1, -60, 1}, false},
                    ReachCase{"besideInX", {11, -1, -20, 1}, {12, 1, -10, 1}, false},
                    ReachCase{"besideInY", {-1, -12, -20, 1}, {1, -11, -10, 1}, false},
                    ReachCase{"touchingTheEdge", {10, -1, -20, 1}, {12, 1, -10, 1}, false}),
    [](const testing::TestParamInfo<ReachCase>& row) { return std::string(row.param.m_Name); });

// The count is the highest reached cascade plus one, here 2 + 1 = 3. A cast is drawn into cascades
// 0 up to its count, so cascade 1 is included although its volume, moved to x 100 to 110, misses
// the box.
TEST_F(CascadeRender, aCastReachedByCascadesZeroAndTwoIsDrawnIntoThree) {
    for (int i = 0; i < 4; ++i) {
        CascadeVolume& volume = m_Renderer->m_Volumes[i];
        // With an identity light view the cast's world box is also its light-space box.
        volume.m_LightView = kIdentityMatrix;
        const bool reach = i == 0 || i == 2;
        volume.m_Min = {reach ? -10.0f : 100.0f, -10.0f, -50.0f, 1.0f};
        volume.m_Max = {reach ? 10.0f : 110.0f, 10.0f, 0.0f, 1.0f};
    }
    BoxCaster cast({-1, -1, -5, 1}, {1, 1, 5, 1});
    EXPECT_TRUE(m_Renderer->TestCaster(&cast));
    EXPECT_EQ(cast.m_Count, 3u);
    EXPECT_TRUE(m_Renderer->HasCasters());
}

TEST_F(CascadeRender, aCastWithoutABoxOrANullCastIsNotAccepted) {
    RunSetup();
    NoBoxCaster cast;
    EXPECT_FALSE(m_Renderer->TestCaster(&cast));
    EXPECT_FALSE(m_Renderer->TestCaster(nullptr));
    EXPECT_FALSE(m_Renderer->HasCasters());
}

TEST_F(CascadeRender, aBoxAtTheTargetReachesTheCascadesThatSeeIt) {
    RunSetup();
    BoxCaster cast({-1, 0, -1, 1}, {1, 2, 1, 1});
    EXPECT_TRUE(m_Renderer->TestCaster(&cast));
    // The eye at (0, 10, 20) is sqrt(500), about 22.4, from the target, inside cascade 1's default
    // span of 9.595 to 30.085. The check is a lower bound because a farther cascade may reach the
    // box too and raise the count.
    EXPECT_GE(cast.m_Count, 2u); // the target is 22 units away: cascade 1 holds it
}

struct FitCase {
    std::uint8_t m_AuxSwitch;
    std::int32_t m_Cascade;
    bool m_Warped;
};
// GoogleTest prints a failing row through this overload. The switch is cast to int because a
// std::uint8_t would be streamed as a character.
void PrintTo(const FitCase& row, std::ostream* out) {
    *out << "cascade " << row.m_Cascade << ", switch " << static_cast<int>(row.m_AuxSwitch);
}

class LightCameraFit : public CascadeRender, public testing::WithParamInterface<FitCase> {};

// The frustum corners of each cascade land inside the light camera's clip box; the farthest lies at
// depth 1 for cascades 2 and 3 and 3 units short of it for 0 and 1; the depth range is at least 50
// (cascades 0, 1) or 300 (2, 3); only cascades 0 and 1 are warped, and only with the switch on.
TEST_P(LightCameraFit, boundsTheCascadeWithItsDepthRange) {
    const FitCase& c = GetParam();
    Vyxlib::GetDrawRenderSettings().m_Shadow.m_AuxSwitch = c.m_AuxSwitch;
    RunSetup();
    // Runs after Setup because it fits the light cameras around the view cameras Setup has just
    // cut.
    m_Renderer->FitLightCameras();
    Vyxlib::CShadowCamera* light = m_Renderer->GetShadowCamera(c.m_Cascade);
    Matrix44 proj;
    light->GetProjMatrix(&proj, false);
    // With row vectors this element feeds y into w. It is zero in a plain orthographic projection,
    // so a non-zero value marks the warp.
    EXPECT_EQ(proj.m[1][3] != 0.0f, c.m_Warped);
    Matrix44 viewProj;
    light->GetViewProjMatrix(&viewProj, true);
    Vector4 corners[8];
    Vyxlib::CalcFrustumCorners(corners, m_Renderer->GetViewCamera(c.m_Cascade));
    TransformPointsProject(corners, viewProj);
    float minDepth = 2.0f;
    float maxDepth = -2.0f;
    for (const Vector4& p : corners) {
        EXPECT_GE(p.x, -1.0001f);
        EXPECT_LE(p.x, 1.0001f);
        EXPECT_GE(p.y, -1.0001f);
        EXPECT_LE(p.y, 1.0001f);
        minDepth = std::min(minDepth, p.z);
        maxDepth = std::max(maxDepth, p.z);
    }
    EXPECT_GE(minDepth, -0.0001f);
    if (c.m_Cascade >= 2) {
        EXPECT_NEAR(maxDepth, 1.0f, 1e-4f);
        // An orthographic depth scale is one over the depth range, so its reciprocal gives the
        // range back in world units: a scale of 1/300 means 300 units.
        EXPECT_GE(1.0f / std::fabs(proj.m[2][2]), 300.0f - 0.01f);
    } else {
        EXPECT_LT(maxDepth, 1.0f);
    }
    // A warped projection also divides by w, so its depth scale can no longer be read as one over
    // the range.
    if (!c.m_Warped) {
        // The corners' depth extent through the light view alone.
        Matrix44 view;
        light->GetViewMatrix(&view, false);
        Vector4 inView[8];
        Vyxlib::CalcFrustumCorners(inView, m_Renderer->GetViewCamera(c.m_Cascade));
        TransformPoints(inView, view);
        // Seeded inside out, so that the corners replace both bounds.
        Vector4 lo{1e30f, 1e30f, 1e30f, 1};
        Vector4 hi{-1e30f, -1e30f, -1e30f, 1};
        ExtendBounds(inView, lo, hi);
        const float minimum = c.m_Cascade >= 2 ? 300.0f : 50.0f;
        const float margin = c.m_Cascade >= 2 ? 0.0f : 3.0f;
        const float range = std::max(hi.z - lo.z, minimum);
        // An extent of 20 units would be raised to 50 and given the margin of 3 in cascade 0,
        // making 53, but would become exactly 300 in cascade 2.
        EXPECT_NEAR(1.0f / std::fabs(proj.m[2][2]), range + margin, 0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cascades, LightCameraFit,
                         testing::Values(FitCase{1, 0, true}, FitCase{1, 1, true}, FitCase{1, 2, false},
                                         FitCase{1, 3, false}, FitCase{0, 0, false}, FitCase{0, 1, false},
                                         FitCase{0, 2, false}, FitCase{0, 3, false}),
                         [](const testing::TestParamInfo<FitCase>& row) {
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // so switch and cascade are joined, as in "warpOnCascade0".
                             return std::string(row.param.m_AuxSwitch != 0 ? "warpOn" : "warpOff") +
                                    "Cascade" + std::to_string(row.param.m_Cascade);
                         });

TEST_F(CascadeRender, aLightAlongTheViewIsNeverWarped) {
    // The tiny z keeps the view from being exactly vertical, while the light still runs along it
    // to within the tolerance below.
    m_Camera.SetEye({0.0f, 30.0f, 0.0001f, 1.0f});
    m_Camera.Calc(1.0f);
    m_Camera.Flip();
    m_Renderer->Setup(&m_Camera, {0.0f, -1.0f, 0.0f, 0.0f}, kBoxMin, kBoxMax);
    m_Renderer->FitLightCameras();
    Matrix44 proj;
    m_Renderer->GetShadowCamera(0)->GetProjMatrix(&proj, false);
    EXPECT_NEAR(proj.m[1][3], 0.0f, 1e-3f);
}

TEST_F(CascadeRender, shadeBrightnessScopeRestoresTheSavedValue) {
    // Differs from the scope's 0.75, so a scope that restored nothing would be noticed.
    GetDrawShaderParams().SetExShadowParamW(0.25f);
    {
        ShadeBrightnessScope scope(0.75f);
        EXPECT_EQ(GetDrawShaderParams().Groups().m_Shadow.m_ExShadowParam[0].w, 0.75f);
    }
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Shadow.m_ExShadowParam[0].w, 0.25f);
}

// An eye that coincides with the target gives no view direction, and a zero up vector gives no
// side axis.
TEST(LookAtView, isTheIdentityForAZeroEyeAndTargetOrAZeroUp) {
    Matrix44 m;
    MakeLookAtView(&m, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
    EXPECT_EQ(m.m[3][3], 1.0f);
    EXPECT_EQ(m.m[0][0], 1.0f);
    MakeLookAtView(&m, {0, 0, 5, 1}, {0, 0, 0, 1}, {0, 0, 0, 0});
    // An eye at z = 5 would normally put -5 here, so the 0 shows that the identity was written.
    // The valid call that follows confirms the -5.
    EXPECT_EQ(m.m[3][2], 0.0f);
    MakeLookAtView(&m, {0, 0, 5, 1}, {0, 0, 0, 1}, {0, 1, 0, 0});
    EXPECT_FLOAT_EQ(m.m[3][2], -5.0f);
}

} // namespace
