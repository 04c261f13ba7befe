// The cast part's instance: adjustment angles under their limits, the skinning double buffer, the
// one-update motion mask, overrides that children do not inherit, and scale compensation.
#include "Source_Dx11/Graphic/Gex2/PhyGex2Instance.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/Gex2Writer.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

// A chain of `joints` joints, each one unit above its parent.
datakit::Gex2ModelDesc Chain(int joints, std::uint8_t compensateLast = 0) {
    datakit::Gex2ModelDesc model;
    model.attributes = kGex2Position | kGex2Skin;
    for (int i = 0; i < 3; ++i) {
        datakit::Gex2VertexDesc v;
        // The three points lie on one line, so the triangle has no area; these tests look at
        // matrices and parameters, not at pixels.
        v.position = {float(i), 0.0f, 0.0f};
        v.weights = {255, 0, 0, 0};
        model.vertices.push_back(v);
    }
    model.meshes.push_back({{0, 1, 2}});
    model.materials.push_back({"CSB0", 0, 0, {}});
    datakit::Gex2ObjectDesc object;
    object.name = "body";
    object.bindings = {{2, 0}, {3, 0}};
    model.objects.push_back(object);
    for (int j = 0; j < joints; ++j) {
        // Joint 0 gets parent -1 and stands at the origin, so at rest joint j stands at y = j.
        model.joints.push_back({"j" + std::to_string(j), {0, j == 0 ? 0.0f : 1.0f, 0}, j - 1});
    }
    // Needs at least one joint, since back() on an empty list is undefined.
    model.joints.back().scaleCompensate = compensateLast;
    return model;
}

// Fixture that owns one model, the memory block of its instance and the instance itself. A test
// calls Build first, then writes motion matrices and runs Update and FlipMatrices by hand.
class PhyInstance : public EngineStart {
protected:
    void SetUp() override {
        EngineStart::SetUp();
        Start(kScreenWindowed, 0);
    }
    // The model's memory goes back while the engine's memory records still know it.
    void TearDown() override {
        // m_Model refers to the object inside this optional, so it must not be used after the
        // reset.
        m_OwnedModel.reset();
        EngineStart::TearDown();
    }
    void Build(int joints, std::uint8_t compensateLast = 0) { Build(Chain(joints, compensateLast)); }
    // A failed ASSERT here leaves only Build, not the test that called it. The bytes and the block
    // are kept as members so that they stay in place while the instance is used.
    void Build(const datakit::Gex2ModelDesc& desc) {
        m_Bytes = datakit::Gex2Bytes(desc);
        ASSERT_EQ(m_Model.Construct(m_Bytes.data(), m_Bytes.size()), 1);
        // Sizing and both construct calls take the same -1, and both construct calls get the start
        // of the same block, so these arguments have to change together.
        m_Block.resize(CPhyGex2Instance::CalcBufferSize(&m_Model, -1, true) / 16 + 1);
        m_Instance.Construct(&m_Model, m_Block.data(), -1);
        m_Instance.ConstructPhysics(&m_Model, m_Block.data(), -1);
    }
    datakit::Bytes m_Bytes;
    // The optional is filled from the start so that m_Model can bind to it, and it lets TearDown
    // destroy the model before the fixture itself goes. It has to stay declared ahead of the
    // reference.
    std::optional<CGex2> m_OwnedModel{std::in_place};
    CGex2& m_Model = *m_OwnedModel;
    struct alignas(16) Block {
        std::uint8_t b[16];
    };
    std::vector<Block> m_Block;
    CPhyGex2Instance m_Instance;
};

// One row: the angles passed in turn, the rotation about z the joint must end with in radians, and
// what the last call must report.
struct AdjustCase {
    const char* name;
    std::vector<float> calls; // about z, one call each
    float angle;
    bool limited;
};

// The limit, 0.7853982 or a quarter of pi, holds for the angle of a single call and not for the
// sum: 0.5 twice gives 1.0 and reports no limit, while one call with 1.0 is cut to 0.7853982.
const AdjustCase kAdjustCases[] = {
    {"twoHalvesMakeOne", {0.5f, 0.5f}, 1.0f, false},
    {"oneIsLimited", {1.0f}, 0.7853982f, true},
    {"negativeTakesTheNegativeLimit", {-2.0f}, -0.7853982f, true},
};

class PhyAdjust : public PhyInstance, public testing::WithParamInterface<AdjustCase> {};

TEST_P(PhyAdjust, AccumulatesUnderTheLimit) {
    const AdjustCase& row = GetParam();
    Build(2);
    m_Instance.ClearJointAdjust();
    bool limited = false;
    for (float a : row.calls) {
        // Each call overwrites the flag, so the row's expectation is about the last call.
        limited = m_Instance.SetJointAdjustAngle(0.0f, 0.0f, a, 1);
    }
    EXPECT_EQ(limited, row.limited);
    m_Instance.Update(0, 0, 0);
    Matrix44 world;
    m_Instance.GetJointMatrix(&world, 1);
    // With row vectors a turn about z has the first row (cos, sin), so atan2 of its second and
    // first elements gives the angle back.
    EXPECT_NEAR(std::atan2(world.m[0][1], world.m[0][0]), row.angle, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rows, PhyAdjust, testing::ValuesIn(kAdjustCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(PhyInstance, TwoUpdatesWithoutAFlipWriteOneBufferAndTheFlipHandsItOver) {
    Build(2);
    // The cast only drops const so that the pointer can be compared with the update side; the test
    // does not write through it.
    Matrix44* drawn = const_cast<Matrix44*>(m_Instance.GetDrawMatrices());
    m_Instance.m_MotionMatrices[1].m[3][0] = 1.0f;
    m_Instance.Update(0, 0, 0);
    Matrix44* written = m_Instance.GetUpdateSkinMatrices(0, 0, 0);
    // A different value for the second update shows later which of the two results was handed
    // over.
    m_Instance.m_MotionMatrices[1].m[3][0] = 2.0f;
    m_Instance.Update(0, 0, 0);
    EXPECT_EQ(m_Instance.GetUpdateSkinMatrices(0, 0, 0), written);
    EXPECT_EQ(m_Instance.GetDrawMatrices(), drawn);
    // Before the first flip the draw side reads the rest pose, never the buffer being written.
    EXPECT_NE(drawn, written);
    EXPECT_FLOAT_EQ(drawn[1].m[3][0], 0.0f);
    m_Instance.FlipMatrices();
    EXPECT_EQ(m_Instance.GetDrawMatrices(), written);
    // After the flip the two sides have changed places, so the next update gets a buffer the draw
    // side is not reading.
    EXPECT_NE(m_Instance.GetUpdateSkinMatrices(0, 0, 0), written);
    EXPECT_FLOAT_EQ(m_Instance.GetDrawMatrices()[1].m[3][0], 2.0f);
    // The draw side reads what it was handed while the next update writes the other buffer.
    m_Instance.m_MotionMatrices[1].m[3][0] = 3.0f;
    m_Instance.Update(0, 0, 0);
    EXPECT_FLOAT_EQ(m_Instance.GetDrawMatrices()[1].m[3][0], 2.0f);
}

TEST_F(PhyInstance, ASetJointMatrixAfterAFlipWritesTheUpdateSideNotTheDrawnOne) {
    Build(2);
    m_Instance.Update(0, 0, 0);
    m_Instance.FlipMatrices();
    // Taken by value, because the draw side's contents are compared again after the joint has been
    // set.
    const Matrix44 drawnBefore = m_Instance.GetDrawMatrices()[1];
    Matrix44 moved = kIdentityMatrix;
    moved.m[3][1] = 5.0f;
    // Setting a joint by hand goes through the same double buffer as an update: it shows on the
    // draw side only after the second flip.
    m_Instance.SetJointMatrix(moved, 1);
    // The render worker draws the other buffer meanwhile: it keeps what it was handed.
    EXPECT_FLOAT_EQ(m_Instance.GetDrawMatrices()[1].m[3][1], drawnBefore.m[3][1]);
    m_Instance.FlipMatrices();
    EXPECT_NE(m_Instance.GetDrawMatrices()[1].m[3][1], drawnBefore.m[3][1]) << "the next sync hands it over";
}

TEST_F(PhyInstance, MotionMaskHoldsForOneUpdateOnly) {
    Build(2);
    m_Instance.m_MotionMatrices[1].m[3][2] = 4.0f;
    // One byte per joint: joint 0 keeps its motion and joint 1 is masked, so its z of 4 must not
    // arrive in the first update.
    const std::uint8_t mask[2] = {0, 1};
    m_Instance.SetMotionMask(mask);
    m_Instance.Update(0, 0, 0);
    Matrix44 world;
    m_Instance.GetJointMatrix(&world, 1);
    EXPECT_FLOAT_EQ(world.m[3][2], 0.0f);
    // The mask is not cleared by the test; the second update already ignores it and takes the
    // motion's 4.
    m_Instance.Update(0, 0, 0);
    m_Instance.GetJointMatrix(&world, 1);
    EXPECT_FLOAT_EQ(world.m[3][2], 4.0f);
}

TEST_F(PhyInstance, OverrideOnAParentDoesNotMoveItsChildren) {
    Build(3);
    // There is one matrix per joint, but only a joint whose flag is set takes its matrix from
    // here.
    std::vector<Matrix44> overrides(3, kIdentityMatrix);
    overrides[1].m[3][0] = 5.0f;
    m_Instance.SetOverrideMatrices(overrides.data());
    m_Instance.SetOverrideFlag(1, 1);
    m_Instance.Update(0, 0, 0);
    Matrix44 world;
    m_Instance.GetJointMatrix(&world, 1);
    EXPECT_FLOAT_EQ(world.m[3][0], 5.0f);
    m_Instance.GetJointMatrix(&world, 2);
    // Joint 2 is the child of joint 1 and still stands at x = 0, so it was placed from the
    // parent's animated matrix and not from the override at 5.
    EXPECT_FLOAT_EQ(world.m[3][0], 0.0f);
}

TEST_F(PhyInstance, ScaleCompensatedChildKeepsUnitRowsUnderAScaledParent) {
    Build(2, 1);
    // The root is scaled evenly by 2. The child has to keep a scale of 1, while its offset of 1
    // becomes 1 * 2 = 2.
    m_Instance.m_MotionMatrices[0].m[0][0] = m_Instance.m_MotionMatrices[0].m[1][1] =
        m_Instance.m_MotionMatrices[0].m[2][2] = 2.0f;
    m_Instance.Update(0, 0, 0);
    Matrix44 world;
    m_Instance.GetJointMatrix(&world, 1);
    EXPECT_NEAR(world.m[0][0], 1.0f, 1e-5f);
    EXPECT_NEAR(world.m[3][1], 2.0f, 1e-5f); // its offset follows the scaled parent
}

TEST_F(PhyInstance, PhysicsJointStandsAtRestAndPublishesItsAnimatedTarget) {
    Build(2);
    // From here the animation no longer places joint 1: its x of 3 shows up only in the published
    // target, and the world matrix stays at 0.
    m_Instance.SetJointPhysics(1, 1);
    m_Instance.m_MotionMatrices[1].m[3][0] = 3.0f;
    m_Instance.Update(0, 0, 0);
    Matrix44 world, target;
    m_Instance.GetJointMatrix(&world, 1);
    m_Instance.GetJointAnimWorld(&target, 1);
    EXPECT_FLOAT_EQ(world.m[3][0], 0.0f);
    EXPECT_FLOAT_EQ(target.m[3][0], 3.0f);
    // Only the size is computed, with an explicit 40 in place of the -1 that Build passes; it
    // comes to 11680 bytes.
    EXPECT_EQ(CPhyGex2Instance::CalcBufferSize(&m_Model, 40, false), 7840u + 3840u);
}

} // namespace
} // namespace Vyxlib

namespace Vyxlib {
namespace {

TEST_F(PhyInstance, SmoothAdjustMovesTheCurrentAngleTowardsTheLimitedTarget) {
    Build(2);
    // The current angles belong to the caller: each call reads them, moves them towards the target
    // and writes them back.
    float x = 0.0f, y = 0.0f, z = 0.0f;
    m_Instance.ClearJointAdjust();
    // The target 2.0 is first cut to 0.7853982, hence the true result, and then half of the way
    // from 0 is taken: about 0.3927.
    EXPECT_TRUE(m_Instance.SetJointAdjustAngleSmooth(0.0f, 0.0f, 2.0f, &x, &y, &z, 0.5f, 1));
    EXPECT_NEAR(z, 0.5f * 0.7853982f, 1e-6f);
    // A rate above 1 reaches the target at once.
    m_Instance.ClearJointAdjust();
    // z starts from 0.3927 here, as clearing the adjustment does not touch the caller's variables.
    // An unclamped rate of 3 would overshoot to about -0.035 instead of stopping at 0.25.
    EXPECT_FALSE(m_Instance.SetJointAdjustAngleSmooth(0.0f, 0.0f, 0.25f, &x, &y, &z, 3.0f, 1));
    EXPECT_FLOAT_EQ(z, 0.25f);
    m_Instance.Update(0, 0, 0);
    Matrix44 world;
    m_Instance.GetJointMatrix(&world, 1);
    EXPECT_NEAR(std::atan2(world.m[0][1], world.m[0][0]), 0.25f, 1e-5f);
}

TEST_F(PhyInstance, ImmediateDrawHandsTheDrawSideMatricesAndEndClearsTheHook) {
    Build(2);
    m_Instance.Update(0, 0, 0);
    m_Instance.FlipMatrices();
    m_Instance.BeginImmediateDraw();
    // The model itself holds the matrix pointer and the material hook during an immediate draw, so
    // the begin and end calls have to enclose DrawObjects.
    EXPECT_EQ(m_Model.m_SkinMatrices, m_Instance.GetDrawMatrices());
    EXPECT_NE(m_Model.m_MaterialHook, nullptr);
    m_Instance.DrawObjects(CImmediateRenderDevice());
    m_Instance.EndImmediateDraw();
    EXPECT_EQ(m_Model.m_MaterialHook, nullptr);
}

// The next model drawn after a part (the field, a part without animated materials) would otherwise
// read the part's animated values and its alpha reference.
TEST_F(PhyInstance, ImmediateDrawEndsWithEveryMaterialParameterAndTheAlphaReferenceAtZero) {
    datakit::Gex2ModelDesc desc = Chain(2);
    // Twenty parameters all hold 0.75, so a value left behind by the draw is easy to tell from a
    // cleared one.
    desc.materials[0].params.assign(20, {0.75f, {}, {}});
    Build(desc);
    // The shader parameters are shared by the whole process: the test starts from the defaults and
    // puts them back at its end for the tests that follow.
    SetShaderParamDefaults();
    m_Instance.Update(0, 0, 0);
    m_Instance.FlipMatrices();
    m_Instance.BeginImmediateDraw();
    m_Instance.DrawObjects(CImmediateRenderDevice());
    // Without these two checks the zeros below would also pass if the draw had written nothing.
    ASSERT_FLOAT_EQ(GetMaterialParam(0), 0.75f) << "the part's material animation wrote its values";
    ASSERT_FLOAT_EQ(GetMaterialParam(kMaterialParamAlphaIndex), 0.75f);
    // The values are uploaded before the end call, so the dirty bit checked below tells of the
    // zeroing and not of the draw's own writes.
    CommitShaderParams(CImmediateRenderDevice());
    m_Instance.EndImmediateDraw();
    for (std::uint32_t i = 0; i < kMaterialParamCount; ++i) {
        EXPECT_EQ(GetMaterialParam(i), 0.0f) << i;
    }
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Param.m_AlphaParam.x, 0.0f);
    EXPECT_NE(ShaderDirtyWord & (1u << kShaderGroupParam), 0u) << "the zeroed block is uploaded";
    SetShaderParamDefaults();
}

} // namespace
} // namespace Vyxlib
