// The follow camera's eye against the field: the line test from the look-at point, the four short side
// probes, the look-at point pulled along with the eye, and the case where the correction is refused
// because the followed cast stands right behind the surface the eye hit.
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Game/Camera/ActCamera.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Game/Scene/FieldCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tools/sampledata/SampleStage.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

Vector4 P(float x, float y, float z) {
    return {x, y, z, 0.0f};
}

// The sample stage: floor at y 0, walls 3 high at x, z = +-20 facing the middle.
struct StageField : testing::Test {
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        floor = sampledata::StageFloorBlock();
        wall = sampledata::StageWallBlock();
        ASSERT_TRUE(touch.Setup(floor.data(), floor.size(), wall.data(), wall.size()));
        field.Init(&touch);
        camera.Init();
    }
    void TearDown() override {
        field.Exit();
        touch.Release();
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
    std::vector<std::uint8_t> floor, wall;
    CFieldTouch touch;
    CFieldCtrl field;
    CActCamera camera;
};

struct FieldRow {
    const char* name;
    Vector4 eye, target;
    std::optional<Vector4> castAt; // a followed cast with a hit sphere of radius 1.5
    bool moved;
    Vector4 eyeAfter, targetAfter;
};

const FieldRow kFieldRows[] = {
    {"clearOfTheField", P(0, 1, -10), P(0, 1, 0), {}, false, P(0, 1, -10), P(0, 1, 0)},
    {"behindAWallComesInFront", P(0, 1, 25), P(0, 1, 15), {}, true, P(0, 1, 19.9f), P(0, 1, 15)},
    {"grazingTheFloorIsLifted", P(0, 0.05f, -10), P(0, 0.05f, 0), {}, true, P(0, 0.1f, -10), P(0, 0.1f, 0)},
    {"besideAWallIsPushedOff",
     P(0, 1, 19.95f),
     P(-10, 1, 19.95f),
     {},
     true,
     P(0, 1, 19.9f),
     P(-10, 1, 19.9f)},
    // The probe's hit faces away from a cast that stands behind the eye: the view is kept.
    {"castBehindTheSurfaceKeepsTheEye", P(0, 1, 19.95f), P(-1, 1, 19.95f), P(-1, 0, 19.98f), false,
     P(0, 1, 19.95f), P(-1, 1, 19.95f)},
    // The look-at point keeps its distance from the moved eye, not from the old one.
    {"castInFrontTakesTheCorrection", P(0, 1, 19.95f), P(-1, 1, 19.95f), P(-1, 0, 19.5f), true,
     P(0, 1, 19.9f), P(-1.00125f, 1, 19.9f)},
};

class FieldHit : public StageField, public testing::WithParamInterface<FieldRow> {};

TEST_P(FieldHit, KeepsTheEyeInsideTheFieldAndTheLookAtPointWithIt) {
    const FieldRow& row = GetParam();
    CActCast cast;
    if (row.castAt) {
        cast.SetHitSphere(1.5f);
        cast.SetPos({row.castAt->x, row.castAt->y, row.castAt->z, 1.0f});
        camera.SetTargetCast(&cast);
    }
    Vector4 eye = row.eye, target = row.target;
    EXPECT_EQ(camera.CheckFieldHit(row.eye, row.target, &eye, &target, ~0x200u), row.moved);
    EXPECT_NEAR(eye.x, row.eyeAfter.x, 1e-4f);
    EXPECT_NEAR(eye.y, row.eyeAfter.y, 1e-4f);
    EXPECT_NEAR(eye.z, row.eyeAfter.z, 1e-4f);
    EXPECT_NEAR(target.x, row.targetAfter.x, 1e-3f);
    EXPECT_NEAR(target.y, row.targetAfter.y, 1e-3f);
    EXPECT_NEAR(target.z, row.targetAfter.z, 1e-3f);
    cast.Exit();
}

INSTANTIATE_TEST_SUITE_P(Rows, FieldHit, testing::ValuesIn(kFieldRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(FieldHitWithoutField, NothingMoves) {
    CActCamera camera;
    camera.Init();
    Vector4 eye = P(0, 1, 25), target = P(0, 1, 15);
    EXPECT_FALSE(camera.CheckFieldHit(eye, target, &eye, &target, ~0u));
    EXPECT_FLOAT_EQ(eye.z, 25.0f);
}

} // namespace
