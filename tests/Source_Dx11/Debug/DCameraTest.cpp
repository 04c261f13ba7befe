// The debug camera steering an engine camera from the first pad's snapshot.
#include "Source_Dx11/Debug/DCamera.h"

#include "Source_Dx11/Graphic/Camera.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/support/NamedRows.h"

#include <cmath>
#include <gtest/gtest.h>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

constexpr std::uint32_t kR1 = 1u << 8;
constexpr std::uint32_t kL1 = 1u << 9;
constexpr std::uint32_t kR2 = 1u << 10;
constexpr std::uint32_t kL2 = 1u << 11;
// One degree in radians, the amount by which roll and field of view change in a frame.
constexpr float kDegree = 0.017453292f;

// Compares x, y and z only; w has no part in a position's distance.
float Distance(const Vector4& a, const Vector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The debug camera steers m_camera through the pointer it gets in SetUp, so m_camera is declared
// first and outlives it. The tests read the results from m_camera, not from the debug camera's own
// copy.
class DebugCamera : public testing::Test {
protected:
    void SetUp() override {
        ResetPadWork();
        m_debug.AttachDefault(&m_camera);
    }
    void TearDown() override { ResetPadWork(); }

    // Both sticks and the held buttons are set afresh for each frame, so nothing carries over from
    // the call before. factor scales the step for longer or shorter frames.
    void Frame(float leftX, float leftY, float rightX, float rightY, std::uint32_t held,
               float factor = 1.0f) {
        SetPadStickFloats(leftX, leftY, rightX, rightY);
        SetPadHeld(held);
        m_debug.Update(factor);
    }
    Vector4 Eye() {
        Vector4 v;
        m_camera.GetEye(&v, false);
        return v;
    }
    Vector4 Target() {
        Vector4 v;
        m_camera.GetTarget(&v, false);
        return v;
    }

    CCamera m_camera;
    DCamera m_debug;
};

TEST_F(DebugCamera, attachingSetsTheDefaultViewAndLookAtMode) {
    EXPECT_TRUE(m_debug.IsEnabled());
    EXPECT_FLOAT_EQ(Eye().y, 1.5f);
    EXPECT_FLOAT_EQ(Eye().z, 3.0f);
    EXPECT_FLOAT_EQ(Target().y, 1.0f);
    EXPECT_EQ(m_debug.GetRoll(), 0.0f);
    // The view mode is checked after an update with everything at rest, which must also leave the
    // eye where the default view put it.
    Frame(0, 0, 0, 0, 0);
    EXPECT_EQ(m_camera.GetViewMode(), kViewModeLookAt);
    // Nothing held, nothing moves.
    EXPECT_FLOAT_EQ(Eye().z, 3.0f);
}

struct MoveCase {
    const char* name;
    float leftX, leftY, factor;
    std::uint32_t held;
    float distance; // how far eye and target both move
};
// The distance is 0.05 * factor, times 6 for each speed button: both give 0.05 * 36 = 1.8. In the
// first row both axes are at 0.29, together about 0.41 from the centre, and still nothing moves.
const MoveCase kMoveCases[] = {
    {"insideTheDeadZone", 0.29f, -0.29f, 1.0f, 0, 0.0f},
    {"aFullStickMovesAStepAFrame", 0.0f, -1.0f, 1.0f, 0, 0.05f},
    {"theStepFollowsTheFrameFactor", 1.0f, 0.0f, 2.0f, 0, 0.1f},
    {"oneSpeedButtonSixTimes", 0.0f, 1.0f, 1.0f, kR1, 0.3f},
    {"bothSpeedButtonsThirtySixTimes", 0.0f, 1.0f, 1.0f, kR1 | kR2, 1.8f},
};

class DebugCameraMove : public DebugCamera, public testing::WithParamInterface<MoveCase> {};

TEST_P(DebugCameraMove, theLeftStickMovesEyeAndTargetTogether) {
    const MoveCase& row = GetParam();
    const Vector4 eye = Eye();
    const Vector4 target = Target();
    Frame(row.leftX, row.leftY, 0, 0, row.held, row.factor);
    EXPECT_NEAR(Distance(Eye(), eye), row.distance, 1e-5f);
    EXPECT_NEAR(Distance(Target(), target), row.distance, 1e-5f);
    // Two moves of equal length could point in different directions. The unchanged distance
    // between eye and target guards against that.
    EXPECT_NEAR(Distance(Eye(), Target()), Distance(eye, target), 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(Rows, DebugCameraMove, testing::ValuesIn(kMoveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DebugCamera, stickDirectionsFollowTheViewUpRightAndForward) {
    // Pushed up (negative y) lifts the camera; right moves to the view's right (+x looking down -z).
    Frame(0, -1, 0, 0, 0);
    EXPECT_GT(Eye().y, 1.5f);
    const Vector4 lifted = Eye();
    // The x before this step comes from the lifted position, so only the move to the right is
    // measured.
    Frame(1, 0, 0, 0, 0);
    EXPECT_GT(Eye().x, lifted.x);
    // With L2 the stick's y moves along the view: pushed up goes forward, towards the target.
    const float before = Eye().z;
    Frame(0, -1, 0, 0, kL2);
    // The view looks down -z from z = 3, so going forward makes z smaller.
    EXPECT_LT(Eye().z, before);
}

TEST_F(DebugCamera, theRightStickTurnsTheLookButNeverPastTheVertical) {
    const Vector4 eye = Eye();
    const float reach = Distance(eye, Target());
    Frame(0, 0, 1, 0, 0);
    // Turning must leave the eye exactly in place, so no tolerance is given; the target swings
    // round it at an unchanged distance, which may differ by rounding.
    EXPECT_EQ(Distance(Eye(), eye), 0.0f);
    EXPECT_NEAR(Distance(Eye(), Target()), reach, 1e-5f);
    EXPECT_NE(Target().x, 0.0f);
    for (int i = 0; i < 200; ++i) {
        Frame(0, -1, 0, 0, 0);
        const Vector4 t = Target();
        const Vector4 e = Eye();
        EXPECT_LT(std::fabs(t.y - e.y) / Distance(t, e), 0.98f + 1e-4f) << "frame " << i;
    }
}

// roll and fov are changes against the state just before the tested frame, not final values.
struct ButtonCase {
    const char* name;
    std::uint32_t held;
    float roll, fov; // after one frame, from 0 and the camera's own
};
// Each pair has its own effect, and the four together contain all of them. That combination must
// count as a reset only: it neither rolls nor zooms.
const ButtonCase kButtonCases[] = {
    {"r1AndR2RollUp", kR1 | kR2, kDegree, 0.0f},
    {"l1AndL2RollDown", kL1 | kL2, -kDegree, 0.0f},
    {"r1AndL1WidenTheView", kR1 | kL1, 0.0f, kDegree},
    {"r2AndL2NarrowIt", kR2 | kL2, 0.0f, -kDegree},
    {"allFourResetTheRollAndLeaveTheView", kR1 | kL1 | kR2 | kL2, 0.0f, 0.0f},
};

class DebugCameraButtons : public DebugCamera, public testing::WithParamInterface<ButtonCase> {};

TEST_P(DebugCameraButtons, shoulderPairsRollAndZoom) {
    const ButtonCase& row = GetParam();
    // A first frame rolls by one degree, so that the reset row has something to clear; the first
    // row then ends at two degrees. R1 and R2 also speed up movement, but the sticks are centred,
    // so nothing moves.
    Frame(0, 0, 0, 0, kR1 | kR2);
    const float roll = m_debug.GetRoll();
    const float fov = m_camera.GetFov();
    Frame(0, 0, 0, 0, row.held);
    const bool resets = row.held == (kR1 | kL1 | kR2 | kL2);
    EXPECT_NEAR(m_debug.GetRoll(), resets ? 0.0f : roll + row.roll, 1e-6f);
    EXPECT_NEAR(m_camera.GetFov(), fov + row.fov, 1e-6f);
    Vector4 up;
    m_camera.GetUp(&up, false);
    // The angle between the up vector and the y axis is the size of the roll without its sign.
    // Rounding can push up.y just above 1, where acos gives NaN, hence the fmin. Near 1 acos
    // magnifies small errors, so the tolerance is wider than above.
    EXPECT_NEAR(std::acos(std::fmin(up.y, 1.0f)), std::fabs(m_debug.GetRoll()), 1e-3f);
}
INSTANTIATE_TEST_SUITE_P(Rows, DebugCameraButtons, testing::ValuesIn(kButtonCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(DebugCamera, resetTakesTheCamerasPresentViewAndWithoutACameraUpdateDoesNothing) {
    Frame(0, 0, 0, 0, kR1 | kR2);
    // The eye is changed on the engine camera directly, without the debug camera knowing.
    // ResetFromCamera has to fetch it from there and drop the roll from the frame before.
    m_camera.SetEye({5, 6, 7, 1});
    m_debug.ResetFromCamera();
    EXPECT_EQ(m_debug.GetRoll(), 0.0f);
    EXPECT_EQ(m_debug.GetEye().x, 5.0f);

    // A debug camera that was never attached has no camera to steer; even with both sticks fully
    // pushed its update must return and leave it disabled.
    DCamera idle;
    SetPadStickFloats(1, 1, 1, 1);
    idle.Update(1.0f);
    EXPECT_FALSE(idle.IsEnabled());
}

} // namespace
} // namespace Vyxlib
