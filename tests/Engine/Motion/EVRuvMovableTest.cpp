// The root-motion tracker: the first delta rules, a quarter turn, the wrap; and the indexed lookup of
// an opened motion.
#include "Engine/Motion/EVRuvMovable.h"
#include "tools/datakit/RuvWriter.h"

#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct alignas(16) Block {
    std::uint8_t b[16];
};

// "ido" moves 1 along x per frame and turns to `turn` radians about y at frame 1.
struct Walk {
    explicit Walk(float turn, std::uint16_t frames = 10) {
        datakit::RuvMotionDesc desc;
        desc.frameCount = frames;
        // "ido" is second, so the tracker has to find it by name and cannot simply take joint 0.
        desc.joints = {{"koshi", {}}, {"ido", {}}};
        // The bound is inclusive, so the end frame has a key of its own: with 10 frames there are
        // 11 keys and x is 10 at frame 10.
        for (std::uint16_t f = 0; f <= frames; ++f) {
            desc.joints[1].curves[0].keys.push_back({f, float(f)});
        }
        desc.joints[1].curves[4].keys = {{0, 0.0f}, {1, turn}};
        bytes = datakit::RuvBytes(desc);
        copy.resize(Vyxlib::CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        EXPECT_EQ(ruv.SetData(bytes.data(), bytes.size(), copy.data()), 0);
    }
    datakit::Bytes bytes;
    std::vector<Block> copy;
    Vyxlib::CRuv ruv;
};

// Ties a two-joint instance to its output matrices and a tracker. The tests drive only the
// instance; its Update feeds the tracker, whose deltas are then read back.
struct Player {
    Player() {
        instance.Construct(2, states);
        instance.SetMatrices(out);
        instance.SetMovable(&tracker);
    }
    Vyxlib::RuvJointState states[2];
    Matrix44 out[2];
    Vyxlib::CRuvInstance instance;
    CEVRuvMovable tracker;
};

TEST(EVRuvMovable, FirstDeltaIsTheOffsetFromTheOriginThenAQuarterTurnIsHalfPi) {
    Walk walk(std::numbers::pi_v<float> / 2);
    Player p;
    p.tracker.Reset();
    p.instance.SetMotion(&walk.ruv, 0.0f, 0);
    // Update evaluates the current frame and then advances, so the frame set here is the one the
    // next Update samples.
    p.instance.SetFrame(3.0f);
    p.instance.Update(1.0f); // frame 3
    Vector4 delta;
    p.tracker.GetPositionDelta(&delta);
    // After Reset there is no earlier sample, so the delta counts from the origin: 3 - 0.
    EXPECT_FLOAT_EQ(delta.x, 3.0f);
    // Going back to frame 0 gives the heading a sample without a turn, so the next update's delta
    // is the turn between frames 0 and 1 alone.
    p.instance.SetFrame(0.0f);
    p.instance.Update(1.0f); // frame 0: no turn
    p.instance.Update(1.0f); // frame 1: a quarter turn
    p.tracker.GetHeadingDelta(&delta);
    // The tracker reads atan2(-M02, M22): a quarter turn about y shows as +pi/2 (the base, reading
    // atan2(-M20, M22), gives -pi/2 for the same turn).
    EXPECT_NEAR(delta.y, std::numbers::pi_v<float> / 2, 1e-5f);
}

TEST(EVRuvMovable, StartAtALaterLoopStartIsNeutralAndAWrapShowsNoJump) {
    Walk walk(0.0f);
    Player p;
    p.tracker.Reset();
    p.instance.SetMotion(&walk.ruv, 0.0f, 0);
    p.instance.SetLoopStart(4.0f);
    // The frame equals the loop start, which makes this first sample neutral. By the rule of the
    // test above, x 4 would otherwise show as a delta of 4.
    p.instance.SetFrame(4.0f);
    p.instance.Update(1.0f);
    Vector4 delta;
    p.tracker.GetPositionDelta(&delta);
    EXPECT_FLOAT_EQ(delta.x, 0.0f);
    // A neutral delta still has w 1, so it is not an all-zero vector.
    EXPECT_FLOAT_EQ(delta.w, 1.0f);
}

TEST(EVRuvMovable, AWrapReportsNoChangeAndThenTheStepFromTheOrigin) {
    Walk walk(0.0f);
    Player p;
    p.tracker.Reset();
    p.instance.SetMotion(&walk.ruv, 0.0f, 0);
    Vector4 delta;
    for (int k = 0; k <= 10; ++k) {
        p.instance.Update(1.0f); // frames 0..10; the last update wraps to frame 1
    }
    // Makes sure that the delta read next belongs to the update that wrapped.
    ASSERT_TRUE(p.instance.IsEndPassed());
    p.tracker.GetPositionDelta(&delta);
    // Going from frame 9 to frame 10 would normally show 10 - 9 = 1; the wrapping update reports 0
    // instead.
    EXPECT_FLOAT_EQ(delta.x, 0.0f);
    p.instance.Update(1.0f); // frame 1
    p.tracker.GetPositionDelta(&delta);
    EXPECT_FLOAT_EQ(delta.x, 1.0f); // one frame's step, not minus the loop's ten
}

TEST(EVRuvMovable, WithoutIdoTheTrackerStaysIdle) {
    datakit::RuvMotionDesc desc;
    desc.frameCount = 10;
    desc.joints = {{"koshi", {}}};
    // The joint is moved to x 5, so a tracker that fell back to another joint would show it in the
    // position.
    desc.joints[0].curves[0].keys = {{0, 5.0f}};
    datakit::Bytes bytes = datakit::RuvBytes(desc);
    std::vector<Block> copy(Vyxlib::CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
    Vyxlib::CRuv ruv;
    ASSERT_EQ(ruv.SetData(bytes.data(), bytes.size(), copy.data()), 0);
    Player p;
    p.tracker.Reset();
    p.instance.SetMotion(&ruv, 0.0f, 0);
    p.instance.Update(1.0f);
    EXPECT_EQ(p.tracker.GetJointIndex(), -1);
    // Cleared first, so the w of 1 checked below must come from the copy.
    RuvMovableState state{};
    CopyRuvMovableState(&state, p.tracker);
    EXPECT_FLOAT_EQ(state.m_Position.x, 0.0f);
    EXPECT_FLOAT_EQ(state.m_PositionDelta.w, 1.0f);
}

TEST(OpenRuv, IndexedLookupFindsTheSameChannels) {
    datakit::RuvMotionDesc desc;
    desc.frameCount = 4;
    for (int j = 0; j < 9; ++j) {
        desc.joints.push_back({"joint" + std::to_string(j), {}});
    }
    datakit::Bytes bytes = datakit::RuvBytes(desc);
    std::vector<Block> copy(Vyxlib::CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
    COpenRuv motion;
    ASSERT_EQ(motion.SetData(bytes.data(), bytes.size(), copy.data()), 0);
    // These answers are taken before the index is built, so they can serve as the reference for
    // the indexed lookup.
    std::vector<std::int32_t> linear;
    for (int j = 0; j < 9; ++j) {
        linear.push_back(motion.FindJoint(motion.GetJointIds()[j]));
    }
    EXPECT_EQ(motion.GetChannelIndexSize(), 80u);
    // Five blocks of 16 bytes are exactly the 80 bytes reported above.
    std::vector<Block> index(5);
    motion.BuildChannelIndex(index.data());
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(motion.FindJoint(motion.GetJointIds()[j]), linear[j]);
    }
    // With the index in place an id that no joint has must still end in -1, not in a neighbouring
    // channel.
    EXPECT_EQ(motion.FindJoint(12345u), -1);
}

} // namespace
