// The lens flare's shared state: the source's visibility through the camera, the latch that holds the
// flare, its intensity and rotation, the hand-over to the draw side and the sprites along the line
// through the screen centre.
#include "GameRender/LensFlare.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "tests/support/NamedRows.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using valkor::test::PrintTo;

class LensFlare : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::ResetRenderSettings();
        Vyxlib::GetRenderSettings().m_Switch.m_LensFlareEnable = 1;
        Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable = 1;
        LensFlareState* previous = GetLensFlareState();
        ReleaseLensFlareState(&previous);
        m_State = GetLensFlareState();
        m_Camera.Init();
        m_Camera.SetViewMode(Vyxlib::kViewModeLookAt);
        m_Camera.SetEye({0.0f, 0.0f, 10.0f, 1.0f});
        m_Camera.SetTarget({0.0f, 0.0f, 0.0f, 1.0f});
        m_Camera.SetNearFar(1.0f, 100.0f);
        m_Camera.SetAspect(16.0f / 9.0f);
        Flip();
    }
    void TearDown() override { ReleaseLensFlareState(&m_State); }

    void Flip() {
        m_Camera.Calc(1.0f);
        m_Camera.Flip();
    }
    static void SetSource(float x, float y, float z) {
        Vyxlib::GetRenderSettings().m_LensFlareVector = {x, y, z, 0.0f};
    }
    // The world x at depth 0 that lands at screen x (0..1).
    float WorldXAt(float screenX) const {
        Matrix44 proj;
        m_Camera.GetProjMatrix(&proj, true);
        return (2.0f * screenX - 1.0f) * 10.0f / proj.m[0][0];
    }
    bool Drawn() const { return (m_State->m_Flags & kLensFlareDraw) != 0; }

    LensFlareState* m_State = nullptr;
    Vyxlib::CCamera m_Camera;
};

struct SourceCase {
    const char* m_Name;
    Vector4 m_Source;
    bool m_Visible;
};

class LensFlareSource : public LensFlare, public testing::WithParamInterface<SourceCase> {};

// On screen and inside the depth range the flare draws; off screen, behind the camera or beyond the
// far plane it does not.
TEST_P(LensFlareSource, drawsOnlyWhileTheSourceIsInView) {
    SetSource(GetParam().m_Source.x, GetParam().m_Source.y, GetParam().m_Source.z);
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    EXPECT_EQ(Drawn(), GetParam().m_Visible);
}

const SourceCase kSources[] = {
    {"centre", {0.0f, 0.0f, 0.0f, 0.0f}, true},
    {"upperLeft", {-4.0f, 2.0f, 0.0f, 0.0f}, true},
    {"farRight", {50.0f, 0.0f, 0.0f, 0.0f}, false},
    {"belowTheView", {0.0f, -30.0f, 0.0f, 0.0f}, false},
    {"behindTheCamera", {0.0f, 0.0f, 20.0f, 0.0f}, false},
    {"beyondFar", {0.0f, 0.0f, -200.0f, 0.0f}, false},
};
INSTANTIATE_TEST_SUITE_P(Sources, LensFlareSource, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<SourceCase>& row) { return row.param.m_Name; });

TEST_F(LensFlare, withoutACameraOrWithTheSettingOffShowsNothing) {
    SetSource(0.0f, 0.0f, 0.0f);
    UpdateLensFlare(m_State, nullptr, 1.0f);
    EXPECT_FALSE(Drawn());
    Vyxlib::GetRenderSettings().m_Switch.m_LensFlareEnable = 0;
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    EXPECT_FALSE(Drawn());
    EXPECT_EQ(m_State->m_ScreenPos.x, -1.0f);
}

TEST_F(LensFlare, storesTheScreenPositionWithYDown) {
    SetSource(-4.0f, 2.0f, 0.0f);
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    Matrix44 viewProj;
    m_Camera.GetViewProjMatrix(&viewProj, true);
    Vector4 p;
    TransformCoordW(&p, viewProj, {-4.0f, 2.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(m_State->m_ScreenPos.x, p.x * 0.5f + 0.5f);
    EXPECT_FLOAT_EQ(m_State->m_ScreenPos.y, 1.0f - (p.y * 0.5f + 0.5f));
    EXPECT_LT(m_State->m_ScreenPos.y, 0.5f);
    EXPECT_FLOAT_EQ(m_State->m_ToCentre.x, 0.5f - m_State->m_ScreenPos.x);
    EXPECT_FLOAT_EQ(m_State->m_ToCentre.y, 0.5f - m_State->m_ScreenPos.y);
}

struct IntensityCase {
    const char* m_Name;
    float m_ScreenX; // the source's screen x, at the screen's vertical centre
    float m_Intensity;
};

class LensFlareIntensity : public LensFlare, public testing::WithParamInterface<IntensityCase> {};

TEST_P(LensFlareIntensity, risesAndFallsWithTheDistanceFromTheCentre) {
    SetSource(WorldXAt(GetParam().m_ScreenX), 0.0f, 0.0f);
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    EXPECT_NEAR(m_State->m_Intensity, GetParam().m_Intensity, 1e-4f);
}

// m = 0 at the centre, 0.5 at half the reach 0.5390625 from it; the reach lies past the screen edge.
const IntensityCase kIntensities[] = {
    {"atTheCentre", 0.5f, 0.0f},
    {"halfWayOut", 0.5f - 0.5f * 0.5390625f, 1.0f},
    {"aQuarterOut", 0.5f + 0.25f * 0.5390625f, 0.70710677f},
    {"atTheEdge", 0.0f, 0.22569034f},
};
INSTANTIATE_TEST_SUITE_P(Distances, LensFlareIntensity, testing::ValuesIn(kIntensities),
                         [](const testing::TestParamInfo<IntensityCase>& row) { return row.param.m_Name; });

// The latch is taken from the source's visibility when the fade period runs out and lost when the
// source leaves the view: a source that comes back waits for the next period end.
TEST_F(LensFlare, theLatchHoldsTheFlareFromOnePeriodEndWhileTheSourceStaysInView) {
    SetSource(-4.0f, 2.0f, 0.0f);
    std::vector<int> shown;
    for (int frame = 1; frame <= 30; ++frame) {
        const bool inView = frame <= 3 || frame >= 5;
        SetSource(inView ? -4.0f : 80.0f, 2.0f, 0.0f);
        UpdateLensFlare(m_State, &m_Camera, 1.0f);
        if (Drawn()) {
            shown.push_back(frame);
        }
    }
    // The timer starts at 0, runs out at frame 1, is 10 at frame 2 and 0 again at frame 12.
    std::vector<int> expected = {1, 2, 3};
    for (int frame = 12; frame <= 30; ++frame) {
        expected.push_back(frame);
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(LensFlare, aStillCameraNeverTurnsTheSprites) {
    SetSource(-4.0f, 2.0f, 0.0f);
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    const float first = m_State->m_Rotation;
    const float angle = std::atan2(m_State->m_ToCentre.x, m_State->m_ToCentre.y);
    EXPECT_NEAR(first, angle * 0.002f, 1e-6f);
    for (int i = 0; i < 30; ++i) {
        UpdateLensFlare(m_State, &m_Camera, 1.0f);
    }
    EXPECT_EQ(m_State->m_Rotation, first);
    m_Camera.SetEye({0.5f, 0.0f, 10.0f, 1.0f});
    Flip();
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    EXPECT_NEAR(m_State->m_Rotation,
                first + std::atan2(m_State->m_ToCentre.x, m_State->m_ToCentre.y) * 0.002f, 1e-6f);
}

// The draw side reads the copy taken in the sync walk, not what the update is writing.
TEST_F(LensFlare, theSyncHandsTheFrameToTheDrawSide) {
    SetSource(-4.0f, 2.0f, 0.0f);
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    EXPECT_FALSE(m_State->m_Drawn.m_Draw);
    SyncLensFlare(m_State);
    const LensFlareFrame handed = m_State->m_Drawn;
    EXPECT_TRUE(handed.m_Draw);
    EXPECT_EQ(handed.m_ScreenPos.x, m_State->m_ScreenPos.x);
    EXPECT_EQ(handed.m_Intensity, m_State->m_Intensity);
    EXPECT_EQ(handed.m_Rotation, m_State->m_Rotation);
    SetSource(80.0f, 2.0f, 0.0f);
    UpdateLensFlare(m_State, &m_Camera, 1.0f);
    ASSERT_FALSE(Drawn());
    EXPECT_TRUE(m_State->m_Drawn.m_Draw);
    EXPECT_EQ(m_State->m_Drawn.m_ScreenPos.x, handed.m_ScreenPos.x);
}

struct PlacementCase {
    float m_Rate;
    float m_Scale;
};
void PrintTo(const PlacementCase& row, std::ostream* out) {
    *out << "rate " << row.m_Rate;
}

class LensFlarePlacement : public LensFlare, public testing::WithParamInterface<PlacementCase> {};

// Element centres lie on the line from the source through the screen centre, at the position rate of
// the way (1 at the centre, 2 mirrored across it), with half a side of scale x 256 virtual units.
TEST_P(LensFlarePlacement, putsEachElementAlongTheLineThroughTheScreenCentre) {
    Vyxlib::LensFlareElement& element = Vyxlib::GetDrawRenderSettings().m_LensFlare[0];
    element = {{0.5f, 1.0f, 0.25f, 0.8f}, GetParam().m_Rate, GetParam().m_Scale, 2};
    LensFlareFrame frame{{0.25f, 0.3f, 0.5f, 1.0f}, {0.25f, 0.2f, 0.0f, 0.0f}, 0.5f, 0.0f, true};
    Vyxlib::Render3DVertex v[4];
    ASSERT_TRUE(MakeLensFlareSprite(frame, 0, 3, v));
    const float cx = (v[0].x + v[1].x + v[2].x + v[3].x) / 4.0f;
    const float cy = (v[0].y + v[1].y + v[2].y + v[3].y) / 4.0f;
    EXPECT_NEAR(cx, (0.25f + GetParam().m_Rate * 0.25f) * 1920.0f, 1e-2f);
    EXPECT_NEAR(cy, (0.3f + GetParam().m_Rate * 0.2f) * 1080.0f, 1e-2f);
    EXPECT_NEAR(v[1].x - v[0].x, 2.0f * GetParam().m_Scale * 256.0f, 1e-2f);
    EXPECT_NEAR(v[2].y - v[0].y, 2.0f * GetParam().m_Scale * 256.0f, 1e-2f);
    EXPECT_FLOAT_EQ(v[0].a, 0.4f);
    EXPECT_FLOAT_EQ(v[0].r, 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(v[0].g, 0.4f);
    EXPECT_FLOAT_EQ(v[0].b, 0.25f * 0.4f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[3].v, 1.0f);
}

const PlacementCase kPlacements[] = {{0.0f, 1.2f}, {0.5f, 0.64f}, {1.0f, 0.35f}, {1.9f, 1.26f}};
INSTANTIATE_TEST_SUITE_P(Rates, LensFlarePlacement, testing::ValuesIn(kPlacements));

TEST_F(LensFlare, turnsTheSpritesByTheRotationAndTakesNoNumberAsNone) {
    Vyxlib::GetDrawRenderSettings().m_LensFlare[0] = {{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, 1.0f, 0};
    LensFlareFrame frame{{0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, kPi / 2.0f, true};
    Vyxlib::Render3DVertex turned[4];
    ASSERT_TRUE(MakeLensFlareSprite(frame, 0, 1, turned));
    EXPECT_NEAR(turned[0].x, 960.0f + 256.0f, 1e-2f);
    EXPECT_NEAR(turned[0].y, 540.0f - 256.0f, 1e-2f);
    frame.m_Rotation = std::numeric_limits<float>::quiet_NaN();
    Vyxlib::Render3DVertex plain[4];
    ASSERT_TRUE(MakeLensFlareSprite(frame, 0, 1, plain));
    EXPECT_NEAR(plain[0].x, 960.0f - 256.0f, 1e-2f);
    EXPECT_NEAR(plain[0].y, 540.0f - 256.0f, 1e-2f);
}

TEST_F(LensFlare, releasingTheSharedHolderSetsTheStateUpAfresh) {
    m_State->m_Rotation = 1.0f;
    m_State->m_Flags = 0;
    LensFlareState other;
    LensFlareState* stranger = &other;
    ReleaseLensFlareState(&stranger);
    EXPECT_EQ(stranger, nullptr);
    EXPECT_EQ(GetLensFlareState()->m_Rotation, 1.0f);
    LensFlareState* holder = GetLensFlareState();
    ReleaseLensFlareState(&holder);
    EXPECT_EQ(holder, nullptr);
    m_State = GetLensFlareState();
    EXPECT_EQ(m_State->m_Rotation, 0.0f);
    EXPECT_EQ(m_State->m_Flags, kLensFlareMoved);
    EXPECT_EQ(m_State->m_ScreenPos.x, -1.0f);
}

} // namespace
