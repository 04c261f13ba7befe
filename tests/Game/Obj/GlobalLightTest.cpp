// The global light: its start values, the hand-over to the draw side and the direction its rotation
// gives the lighting constants.
#include "Game/Obj/GlobalLight.h"

#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using valkor::test::PrintTo;

// The light keeps one set of values for the update side and one for the draw side, and Sync
// carries the first over to the second. Drawing then turns the drawn rotation, or the view of a
// followed camera, into the direction in the shader constants. The tests therefore write, sync and
// draw in that order, or leave out the sync to show that the change stays unseen. The light's
// state is static, so the tests begin from a reset or a new controller.
struct DirectionRow {
    const char* name;
    float yaw, pitch;
    Vector4 direction;
};

constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;
const DirectionRow kDirections[] = {
    {"levelAlongPlusZ", 0.0f, 0.0f, {0.0f, 0.0f, 1.0f, 0.0f}},
    {"aQuarterYawAlongPlusX", kQuarter, 0.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
    {"aQuarterPitchStraightDown", 0.0f, kQuarter, {0.0f, -1.0f, 0.0f, 0.0f}},
};

class LightDirection : public testing::TestWithParam<DirectionRow> {};

TEST_P(LightDirection, followsTheYawAndPitch) {
    // The 5 and 7 fill the components that the direction must ignore; w comes out as 0.
    const Vector4 d = GlobalLight::DirectionOf({GetParam().yaw, GetParam().pitch, 5.0f, 7.0f});
    EXPECT_NEAR(d.x, GetParam().direction.x, 1e-6f);
    EXPECT_NEAR(d.y, GetParam().direction.y, 1e-6f);
    EXPECT_NEAR(d.z, GetParam().direction.z, 1e-6f);
    EXPECT_EQ(d.w, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, LightDirection, testing::ValuesIn(kDirections),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(GlobalLight, theControllerResetsItAndItsDrawAppliesTheDrawSideOnly) {
    Vyxlib::InitMemoryTrack();
    // Both sides get values that differ from the defaults, so the checks below can pass only if
    // creating the controller resets them.
    GlobalLight::SetRotation(1.0f, 1.0f);
    GlobalLight::Sync();
    {
        TControl control;
        const GlobalLightValues& light = GlobalLight::Get();
        EXPECT_FLOAT_EQ(light.m_Rotation.x, 6.0831857f);
        EXPECT_FLOAT_EQ(light.m_Rotation.y, 0.62831855f);
        // The stored direction is a start value of its own: a pitch of 0.628 would give a y of
        // about -0.588, not -1.
        EXPECT_FLOAT_EQ(light.m_Direction.y, -1.0f);
        EXPECT_EQ(light.m_Owner, nullptr);
        EXPECT_FLOAT_EQ(GlobalLight::GetDrawn().m_Rotation.x, 6.0831857f);

        GlobalLight::SetRotation(kQuarter, 0.0f); // the update side, as a scene look writes it
        // Cleared by hand so that a bit found afterwards must come from this draw.
        ShaderDirtyWord = 0;
        control.Draw();
        const Vector4 before = GetDrawShaderParams().Get(&ShaderGroupColor::m_LightDirection);
        EXPECT_NEAR(before.z, GlobalLight::DirectionOf(GlobalLight::GetDrawn().m_Rotation).z, 1e-6f);
        EXPECT_NE(ShaderDirtyWord & (1u << kShaderGroupColor), 0u);

        // Only now does the quarter yaw reach the draw side, and the light points along plus x.
        GlobalLight::Sync();
        control.Draw();
        const Vector4 after = GetDrawShaderParams().Get(&ShaderGroupColor::m_LightDirection);
        EXPECT_NEAR(after.x, 1.0f, 1e-6f);
        ShaderDirtyWord = 0;
        control.Draw(); // unchanged: nothing is marked
        EXPECT_EQ(ShaderDirtyWord & (1u << kShaderGroupColor), 0u);
    }
    Vyxlib::ExitMemoryTrack();
}

} // namespace

namespace {

// Measured from plus z towards plus x, as the light's own yaw is, so a yaw of 0 gives (0, 0, 1).
float Yaw(const Vector4& d) {
    return std::atan2(d.x, d.z);
}

// A camera looking from `eye` at `target`, the light following it.
struct FollowedCamera {
    FollowedCamera(const Vector4& eye, const Vector4& target, bool offsets) {
        Look(eye, target);
        GlobalLight::SetLightFollowCamera(&camera, offsets);
    }
    // The light is handed the address of the camera member, so the link has to be cut before that
    // camera is destroyed.
    ~FollowedCamera() { GlobalLight::SetLightFollowCamera(nullptr, false); }
    void Look(const Vector4& eye, const Vector4& target) {
        camera.SetEye(eye);
        camera.SetTarget(target);
    }
    Vector4 Drawn() {
        // The order matters: Sync hands the values over, UpdateGlobalLight writes the constants
        // from them, and only then is the result read.
        GlobalLight::Sync();
        UpdateGlobalLight();
        return GetDrawShaderParams().Get(&ShaderGroupColor::m_LightDirection);
    }
    Vyxlib::CCamera camera;
};

TEST(GlobalLightFollow, aCameraTurnedAQuarterTurnsTheLightAQuarterAndLitFromAbove) {
    GlobalLight::Reset();
    FollowedCamera follow({0.0f, 2.0f, -5.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, false);
    const Vector4 along = follow.Drawn();
    EXPECT_LT(along.y, 0.0f) << "the light comes down";
    EXPECT_NEAR(along.x * along.x + along.y * along.y + along.z * along.z, 1.0f, 1e-5f);
    // The view turns from plus z to plus x. Distance and height stay the same, so only the yaw of
    // the light may change.
    follow.Look({-5.0f, 2.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f});
    const Vector4 turned = follow.Drawn();
    // The difference of two atan2 results can jump by a full turn; wrapping brings it back to the
    // quarter.
    EXPECT_NEAR(WrapAngle(Yaw(turned) - Yaw(along)), kQuarter, 1e-4f);
    EXPECT_NEAR(turned.y, along.y, 1e-5f);
}

TEST(GlobalLightFollow, theOffsetsApplyOnlyWithTheirSwitch) {
    GlobalLight::Reset();
    Vector4 plain;
    Vector4 offset;
    {
        FollowedCamera follow({0.0f, 2.0f, -5.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, false);
        plain = follow.Drawn();
    }
    {
        FollowedCamera follow({0.0f, 2.0f, -5.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, true);
        offset = follow.Drawn();
    }
    Vector4 expected;
    // The view from z -5 to 0 is flat direction (0, 5). The switch adds 0.15 to the yaw and takes
    // 0.1 from the pitch of the reset rotation.
    ASSERT_TRUE(GlobalLight::FollowDirectionOf(0.0f, 5.0f, 6.0831857f + 0.15f, 0.62831855f - 0.1f, &expected));
    EXPECT_NEAR(offset.x, expected.x, 1e-5f);
    EXPECT_NEAR(offset.y, expected.y, 1e-5f);
    // Without this check the test would also pass if the offsets had no visible effect.
    EXPECT_GT(std::fabs(offset.x - plain.x), 0.01f);
}

TEST(GlobalLightFollow, aVerticalViewKeepsTheLastDirectionAndNoCameraGivesTheRotationBack) {
    GlobalLight::Reset();
    Vector4 before;
    {
        FollowedCamera follow({3.0f, 2.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, false);
        before = follow.Drawn();
        // Looking straight down leaves no horizontal part to take a heading from, so the direction
        // of the previous draw is kept.
        follow.Look({0.0f, 9.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
        const Vector4 straightDown = follow.Drawn();
        EXPECT_FLOAT_EQ(straightDown.x, before.x);
        EXPECT_FLOAT_EQ(straightDown.z, before.z);
    }
    // Detaching changes nothing in the constants by itself; a further sync and update bring back
    // the direction of the rotation.
    GlobalLight::Sync();
    UpdateGlobalLight();
    const Vector4 rotation = GlobalLight::DirectionOf(GlobalLight::GetDrawn().m_Rotation);
    const Vector4 drawn = GetDrawShaderParams().Get(&ShaderGroupColor::m_LightDirection);
    EXPECT_NEAR(drawn.x, rotation.x, 1e-6f);
    EXPECT_NEAR(drawn.z, rotation.z, 1e-6f);
}

} // namespace
