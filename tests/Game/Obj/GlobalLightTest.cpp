// The global light: its start values, the hand-over to the draw side and the direction its rotation
// gives the lighting constants.
#include "Game/Obj/GlobalLight.h"

#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

using valkor::test::PrintTo;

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
    GlobalLight::SetRotation(1.0f, 1.0f);
    GlobalLight::Sync();
    {
        TControl control;
        const GlobalLightValues& light = GlobalLight::Get();
        EXPECT_FLOAT_EQ(light.m_Rotation.x, 6.0831857f);
        EXPECT_FLOAT_EQ(light.m_Rotation.y, 0.62831855f);
        EXPECT_FLOAT_EQ(light.m_Direction.y, -1.0f);
        EXPECT_EQ(light.m_Owner, nullptr);
        EXPECT_FLOAT_EQ(GlobalLight::GetDrawn().m_Rotation.x, 6.0831857f);

        GlobalLight::SetRotation(kQuarter, 0.0f); // the update side, as a scene look writes it
        ShaderDirtyWord = 0;
        control.Draw();
        const Vector4 before = GetDrawShaderParams().Get(&ShaderGroupColor::m_LightDirection);
        EXPECT_NEAR(before.z, GlobalLight::DirectionOf(GlobalLight::GetDrawn().m_Rotation).z, 1e-6f);
        EXPECT_NE(ShaderDirtyWord & (1u << kShaderGroupColor), 0u);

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
