// Motion playback: the end rule with and without loop, the cross-fade from the captured pose, mirror
// pairs and the root motion of the joint "ido".
#include "Source_Dx11/Graphic/Gex2/RuvInstance.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/RuvWriter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

using datakit::RuvMotionDesc;

// A set-up motion in a 16-aligned copy of its own.
struct Motion {
    // The constructor checks with EXPECT because the ASSERT macros return from the function and
    // cannot be used in a constructor. An instance is given the address of ruv, so a Motion has to
    // outlive the instances that play it.
    explicit Motion(const RuvMotionDesc& desc) : bytes(datakit::RuvBytes(desc)) {
        copy.resize(CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        EXPECT_EQ(ruv.SetData(bytes.data(), bytes.size(), copy.data()), 0);
    }
    // The bytes are declared first because the copy is sized from them and SetData reads them.
    datakit::Bytes bytes;
    struct alignas(16) Block {
        std::uint8_t b[16];
    };
    std::vector<Block> copy;
    CRuv ruv;
};

// Joint states and fusion records in memory of the test's own (the memory tracker is not running).
struct States {
    // Instances and fusions are given raw pointers into these vectors, so they must not be resized
    // once Construct has been called.
    explicit States(std::size_t n) : states(n), records(n) {}
    std::vector<RuvJointState> states;
    std::vector<CRuvFusion::Record> records;
};

// `joints` joints; joint `moved` holds translation x = `x` and rotation y = `yaw` at every frame.
RuvMotionDesc Pose(std::uint16_t frames, int joints, int moved, float x, float yaw = 0.0f,
                   const char* movedName = nullptr) {
    RuvMotionDesc desc;
    desc.frameCount = frames;
    for (int j = 0; j < joints; ++j) {
        desc.joints.push_back({"j" + std::to_string(j), {}});
    }
    // Curve 0 is translation x and curve 4 is rotation y. A single key at frame 0 holds for the
    // whole motion, which makes the expected pose independent of the frame.
    desc.joints[moved].curves[0].keys = {{0, x}};
    desc.joints[moved].curves[4].keys = {{0, yaw}};
    if (movedName != nullptr) {
        desc.joints[moved].name = movedName;
    }
    return desc;
}

// One row: the playback settings, one step, and the frame and the two end flags that must follow.
struct EndCase {
    const char* name;
    bool loop;
    float start, loopStart, step;
    float frame;
    bool passed, stopped;
};

// With the end at 60, 59.5 + 1 is 0.5 too far and wraps to 10 + 0.5 = 10.5. A step of 200 passes
// the end by 199.5, more than the 50 frames of the loop, and then the frame is the loop start
// itself and not a remainder. Without a loop the frame is held at 60.
const EndCase kEndCases[] = {
    {"loopWrapsToTheLoopStart", true, 59.5f, 10.0f, 1.0f, 10.5f, true, false},
    {"loopInsideKeepsGoing", true, 20.0f, 10.0f, 1.0f, 21.0f, false, false},
    {"stepPastTheWholeLoopRestartsAtItsStart", true, 59.5f, 10.0f, 200.0f, 10.0f, true, false},
    {"noLoopStopsAtTheEnd", false, 59.5f, 0.0f, 1.0f, 60.0f, true, true},
};

class RuvInstanceEnd : public testing::TestWithParam<EndCase> {};

TEST_P(RuvInstanceEnd, AdvancesUnderTheEndRule) {
    const EndCase& row = GetParam();
    Motion motion(Pose(60, 1, 0, 0.0f));
    CRuvInstance instance;
    States buffers(1);
    instance.Construct(1, buffers.states.data());
    Matrix44 out[1];
    instance.SetMatrices(out);
    instance.SetMotion(&motion.ruv, 0.0f, 0);
    instance.SetLoop(row.loop);
    instance.SetLoopStart(row.loopStart);
    // SetMotion puts the frame back to 0, so the row's start has to be set after it.
    instance.SetFrame(row.start);
    instance.Update(row.step);
    EXPECT_FLOAT_EQ(instance.GetFrame(), row.frame);
    EXPECT_EQ(instance.IsEndPassed(), row.passed);
    EXPECT_EQ(instance.IsStopped(), row.stopped);
}

INSTANTIATE_TEST_SUITE_P(Rows, RuvInstanceEnd, testing::ValuesIn(kEndCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RuvInstance, EndFrameOfMinusOneIsTheFrameCount) {
    Motion motion(Pose(45, 1, 0, 0.0f));
    CRuvInstance instance;
    States buffers(1);
    instance.Construct(1, buffers.states.data());
    instance.SetMotionNoBlend(&motion.ruv);
    // Setting 20 first proves that -1 puts the frame count back, rather than the end having been
    // 45 all along.
    instance.SetEndFrame(20.0f);
    instance.SetEndFrame(-1.0f);
    EXPECT_FLOAT_EQ(instance.GetEndFrame(), 45.0f);
}

// The fade mixes the pose caught at the change of motion with the new one. From x = 0 to x = 10
// over ten units, update k must give 10 * k / 10 = k.
TEST(RuvInstance, FadeOfTenUnitsWithHoldMovesFromTheCapturedPose) {
    Motion from(Pose(60, 2, 1, 0.0f));
    Motion to(Pose(60, 2, 1, 10.0f));
    CRuvFusion fusion;
    States fusionBuffers(2);
    fusion.Construct(2, fusionBuffers.records.data());
    CRuvInstance instance;
    States buffers(2);
    instance.Construct(2, buffers.states.data());
    Matrix44 out[2];
    instance.SetMatrices(out);
    instance.SetFusion(&fusion);
    instance.SetMotion(&from.ruv, 0.0f, 0);
    // One update of the first motion gives the fusion a real pose to start from.
    instance.Update(1.0f);
    // The last argument asks for hold: the new motion stays at frame 0 until the fade is over.
    instance.SetMotion(&to.ruv, 10.0f, 1);
    for (int k = 1; k <= 10; ++k) {
        instance.Update(1.0f);
        EXPECT_NEAR(out[1].m[3][0], float(k), 1e-4f) << "update " << k;
        EXPECT_FLOAT_EQ(instance.GetFrame(), 0.0f) << "held, update " << k;
    }
    // The eleventh update is the first one to advance the new motion, to frame 1.
    instance.Update(1.0f);
    EXPECT_FALSE(fusion.IsFading());
    EXPECT_FLOAT_EQ(instance.GetFrame(), 1.0f);
}

TEST(RuvInstance, FadeOfZeroDurationFinishesAtOnce) {
    Motion from(Pose(60, 1, 0, 0.0f));
    Motion to(Pose(60, 1, 0, 4.0f));
    CRuvFusion fusion;
    States fusionBuffers(1);
    fusion.Construct(1, fusionBuffers.records.data());
    CRuvInstance instance;
    States buffers(1);
    instance.Construct(1, buffers.states.data());
    Matrix44 out[1];
    instance.SetMatrices(out);
    instance.SetFusion(&fusion);
    instance.SetMotion(&from.ruv, 0.0f, 0);
    instance.Update(1.0f);
    // The motion is changed without a fade and the fusion is started by hand, so that the zero
    // duration reaches Start directly.
    instance.SetMotionNoBlend(&to.ruv);
    fusion.Start(instance, 0.0f, 1);
    EXPECT_FALSE(fusion.IsFading());
    instance.Update(1.0f);
    EXPECT_FLOAT_EQ(out[0].m[3][0], 4.0f);
    // A blend weight computed as zero over zero would show up here as NaN.
    EXPECT_FALSE(std::isnan(out[0].m[0][0]));
}

TEST(RuvInstance, MirrorPairSwapsSlotsWithNegatedTranslation) {
    Motion motion(Pose(60, 8, 3, 1.5f));
    CRuvInstance instance;
    States buffers(8);
    instance.Construct(8, buffers.states.data());
    // Identity in every slot means an output that was not written would read 0 at x, so slot 7 has
    // to be written to give -1.5.
    std::vector<Matrix44> out(8, kIdentityMatrix);
    instance.SetMatrices(out.data());
    instance.SetMotion(&motion.ruv, 0.0f, 0);
    // Each pair takes two entries, and the count passed below is in pairs. Joint 3's x of 1.5
    // lands in slot 7 as -1.5, and slot 3 gets joint 7's pose with x = 0.
    const std::int32_t pairs[2] = {3, 7};
    instance.SetMirrorPairs(pairs, 1);
    instance.Update(1.0f);
    EXPECT_FLOAT_EQ(out[7].m[3][0], -1.5f);
    EXPECT_FLOAT_EQ(out[3].m[3][0], 0.0f);
}

// One row: the name given to the moved joint, its turn about y, and the heading expected from it,
// both in radians.
struct MovableCase {
    const char* name;
    const char* jointName;
    float yaw;
    float heading;
};

// The base reads the heading as atan2(-M20, M22).
const MovableCase kMovableCases[] = {
    {"quarterTurnGivesHalfPi", "ido", std::numbers::pi_v<float> / 2, -std::numbers::pi_v<float> / 2},
    {"noTurn", "ido", 0.0f, 0.0f},
    {"withoutIdoEverythingStaysZero", "koshi", std::numbers::pi_v<float> / 2, 0.0f},
};

class RuvMovableHeading : public testing::TestWithParam<MovableCase> {};

TEST_P(RuvMovableHeading, FollowsTheMovementJoint) {
    const MovableCase& row = GetParam();
    // Joint 0 holds x = 3 and the row's yaw. A quarter turn about y gives M20 = 1 and M22 = 0, so
    // the heading is atan2(-1, 0), minus half pi.
    Motion motion(Pose(60, 2, 0, 3.0f, row.yaw, row.jointName));
    CRuvMovable movable;
    CRuvInstance instance;
    States buffers(2);
    instance.Construct(2, buffers.states.data());
    Matrix44 out[2];
    instance.SetMatrices(out);
    instance.SetMovable(&movable);
    instance.SetMotion(&motion.ruv, 0.0f, 0);
    instance.Update(1.0f);
    Vector4 heading, position;
    movable.GetHeading(&heading);
    movable.GetPosition(&position);
    // The size is checked before the sign: if only the next line fails, the heading is merely
    // turned the wrong way.
    EXPECT_NEAR(std::fabs(heading.y), std::fabs(row.heading), 1e-5f);
    EXPECT_NEAR(heading.y, row.heading, 1e-5f);
    // The root motion is found by the joint's name. With another name the joint still moves, but
    // position and heading stay at zero.
    const bool follows = std::string(row.jointName) == "ido";
    EXPECT_FLOAT_EQ(position.x, follows ? 3.0f : 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, RuvMovableHeading, testing::ValuesIn(kMovableCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace Vyxlib

namespace Vyxlib {
namespace {

// An instance playing `motion` once into matrices of its own.
struct Playing {
    // With a null motion the instance is constructed but plays nothing, which serves as the idle
    // partner of a blend. The instance points at this object's own matrices, so a Playing must
    // stay where it was made.
    explicit Playing(const CRuv* motion) : buffers(2) {
        instance.Construct(2, buffers.states.data());
        instance.SetMatrices(matrices);
        if (motion != nullptr) {
            instance.SetMotion(motion, 0.0f, 0);
            instance.Update(1.0f);
        }
    }
    States buffers;
    CRuvInstance instance;
    Matrix44 matrices[2] = {kIdentityMatrix, kIdentityMatrix};
};

TEST(RuvInstanceBlend, blendsJointByJointOrByTheJointsIdInTheOtherMotion) {
    // b names its joints the other way round: its "j1" is its first joint, moved to x = 10.
    RuvMotionDesc swapped = Pose(60, 2, 0, 10.0f);
    swapped.joints[0].name = "j1";
    swapped.joints[1].name = "j0";
    Motion motionA(Pose(60, 2, 1, 0.0f));
    Motion motionB(swapped);
    Playing a(&motionA.ruv);
    Playing b(&motionB.ruv);
    Playing out(&motionA.ruv);

    // Joint by joint, out[0] mixes a's 0 with the 10 of b's first joint and gets 5, while out[1]
    // mixes 0 with 0.
    BlendInstanceMatrices(out.instance, a.instance, b.instance, 0.5f, false);
    EXPECT_NEAR(out.matrices[0].m[3][0], 5.0f, 1e-5f);
    EXPECT_NEAR(out.matrices[1].m[3][0], 0.0f, 1e-5f);
    // By id, "j0" finds b's second joint at 0, and "j1" finds b's first joint at 10, so the 5
    // moves over to out[1].
    BlendInstanceMatrices(out.instance, a.instance, b.instance, 0.5f, true);
    EXPECT_NEAR(out.matrices[0].m[3][0], 0.0f, 1e-5f);
    EXPECT_NEAR(out.matrices[1].m[3][0], 5.0f, 1e-5f);

    // Ids the other motion lacks leave the joint as it was; without motions nothing is touched.
    RuvMotionDesc strangers = Pose(60, 2, 0, 10.0f);
    strangers.joints[0].name = "x0";
    strangers.joints[1].name = "x1";
    Motion motionC(strangers);
    Playing c(&motionC.ruv);
    // No blend of these poses gives 7, so finding it again proves that the joint was left alone.
    out.matrices[1].m[3][0] = 7.0f;
    BlendInstanceMatrices(out.instance, a.instance, c.instance, 0.5f, true);
    EXPECT_EQ(out.matrices[1].m[3][0], 7.0f);
    Playing idle(nullptr);
    BlendInstanceMatrices(out.instance, a.instance, idle.instance, 0.5f, false);
    EXPECT_EQ(out.matrices[1].m[3][0], 7.0f);
}

} // namespace
} // namespace Vyxlib
