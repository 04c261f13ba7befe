// Mesh-visibility animation: the checked set-up, the frame clamp, the end rule and the mask.
#include "Game/Obj/Pyl.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/PylWriter.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

// Keeps the file bytes and the work block beside the CPyl that is given pointers to both. Members
// are destroyed in reverse order, so pyl goes before the two buffers.
struct Loaded {
    explicit Loaded(datakit::Bytes data) : bytes(std::move(data)) {
        // CalcSize counts bytes and the vector holds 8-byte words, so the + 1 covers the remainder
        // of the division: 114 bytes give 14 + 1 words, or 120 bytes. It also leaves one word when
        // CalcSize returns 0.
        memory.resize(CPyl::CalcSize(bytes.data(), bytes.size()) / 8 + 1);
        // The result is kept for the test to check, because gtest's ASSERT macros cannot be used
        // in a constructor.
        ok = pyl.SetData(bytes.data(), bytes.size(), memory.data());
    }
    datakit::Bytes bytes;
    std::vector<std::uint64_t> memory;
    CPyl pyl;
    bool ok = false;
};

// Three meshes over `frames` frames: mesh 1 hidden from frame 2 on, mesh 2 always hidden.
datakit::Bytes Blink(std::size_t frames) {
    // One byte per frame for each mesh: 0 is shown, 1 is hidden. With two frames or fewer the loop
    // below does not run and mesh 1 stays shown.
    std::vector<std::uint8_t> shown(frames, 0), closing(frames, 0), hidden(frames, 1);
    for (std::size_t f = 2; f < frames; ++f) {
        closing[f] = 1;
    }
    return datakit::PylBytes({shown, closing, hidden});
}

TEST(Pyl, SetsUpAndClampsTheFrame) {
    Loaded m(Blink(30));
    ASSERT_TRUE(m.ok);
    // One byte for each of 30 frames in three meshes, plus 8 bytes per mesh: 90 + 24 = 114.
    EXPECT_EQ(CPyl::CalcSize(m.bytes.data(), m.bytes.size()), 30u * 3 + 8 * 3);
    EXPECT_EQ(m.pyl.GetMeshCount(), 3);
    EXPECT_EQ(m.pyl.GetFrameCount(), 30);
    // The frame is cut down, not rounded: 1.9 reads frame 1, the last one that still shows mesh 1.
    EXPECT_EQ(m.pyl.GetValue(1, 1.9f), 0);
    EXPECT_EQ(m.pyl.GetValue(1, 2.0f), 1);
    EXPECT_EQ(m.pyl.GetValue(1, 400.0f), 1); // frame 29
    // A mesh index past the count reads 0, the same value as a shown mesh.
    EXPECT_EQ(m.pyl.GetValue(7, 0.0f), 0);
}

struct Refusal {
    const char* name;
    float frames;
    std::int32_t meshes;
    // Bytes dropped from the end of the file after its two counts are overwritten.
    std::size_t cut;
};

const Refusal kRefusals[] = {
    {"fractionalFrameCount", 29.5f, 3, 0}, {"zeroFrames", 0.0f, 3, 0},
    {"negativeFrames", -3.0f, 3, 0},       {"notANumber", std::numeric_limits<float>::quiet_NaN(), 3, 0},
    {"negativeMeshes", 30.0f, -1, 0},      {"moreMeshesThanTheBlockHolds", 30.0f, 4, 0},
    {"truncatedFrames", 30.0f, 3, 1},      {"shorterThanItsHeader", 30.0f, 3, 95},
};

class PylRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(PylRefusal, RefusesAndSetsNothing) {
    const Refusal& row = GetParam();
    datakit::Bytes bytes = Blink(30);
    // The file opens with the frame count as a float, followed by the mesh count as a 32-bit
    // integer.
    std::memcpy(bytes.data(), &row.frames, 4);
    std::memcpy(bytes.data() + 4, &row.meshes, 4);
    bytes.resize(bytes.size() - row.cut);
    EXPECT_EQ(CPyl::CalcSize(bytes.data(), bytes.size()), 0u);
    // CalcSize gives 0 for these rows and cannot size the block, so a fixed 512 bytes is used,
    // more than the 114 of the intact file.
    std::vector<std::uint64_t> memory(64);
    CPyl pyl;
    EXPECT_FALSE(pyl.SetData(bytes.data(), bytes.size(), memory.data()));
    EXPECT_EQ(pyl.GetMeshCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, PylRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

struct EndCase {
    const char* name;
    bool loop;
    float frame;
    float expected;
};

const EndCase kEndCases[] = {
    {"loopReturnsToTheLoopFrame", true, 9.5f, 2.0f},
    {"withoutLoopHoldsTheEnd", false, 9.5f, 10.0f},
    {"insideTheRangeAdvances", true, 4.0f, 5.0f},
};

class PylInstanceEnd : public testing::TestWithParam<EndCase> {};

TEST_P(PylInstanceEnd, FollowsTheEndRule) {
    const EndCase& row = GetParam();
    Loaded m(Blink(30));
    CPylInstance instance;
    instance.SetAnimation(&m.pyl);
    instance.SetRange(2.0f, 10.0f);
    instance.m_Loop = row.loop ? 1 : 0;
    instance.Play();
    // Placed after Play, so that Update starts from the row's frame whatever Play has set.
    instance.m_Frame = row.frame;
    // From 9.5 the step reaches 10.5, past the end at 10. With the loop the frame becomes exactly
    // 2, without carrying over the extra 0.5; without it the frame stops at 10.
    instance.Update(1.0f);
    EXPECT_FLOAT_EQ(instance.m_Frame, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PylInstanceEnd, testing::ValuesIn(kEndCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PylInstance, RangeOfMinusOneEndsOnTheLastFrameAndFollowingTheMotionHoldsTheFrame) {
    Loaded m(Blink(30));
    CPylInstance instance;
    instance.SetRange(0.0f, -1.0f); // no animation: nothing
    EXPECT_FLOAT_EQ(instance.m_EndFrame, 0.0f);
    instance.SetAnimation(&m.pyl);
    instance.SetRange(0.0f, -1.0f);
    EXPECT_FLOAT_EQ(instance.m_EndFrame, 29.0f);
    instance.Play();
    instance.m_FollowMotion = 1;
    instance.Update(5.0f);
    EXPECT_FLOAT_EQ(instance.m_Frame, 0.0f);
}

// The mask marks the meshes the animation hides; shown meshes read 0, so an animation is not inverted.
TEST(PylInstance, ApplyMarksHiddenMeshesAndOnlyThoseItHas) {
    Loaded m(Blink(30));
    CPylInstance instance;
    instance.SetAnimation(&m.pyl);
    instance.SetRange(0.0f, -1.0f);
    instance.Play();
    // Apply writes only 0 or 1 here, so a 9 that survives marks an entry it did not touch.
    std::uint8_t mask[5] = {9, 9, 9, 9, 9};
    instance.Apply(mask, 5);
    EXPECT_EQ(std::vector<std::uint8_t>(mask, mask + 5), (std::vector<std::uint8_t>{0, 0, 1, 9, 9}));
    instance.m_Frame = 3.0f;
    // The count of 2 stops Apply before entry 2, whose 1 is left from the first call. At frame 3
    // mesh 1 has become hidden.
    instance.Apply(mask, 2);
    EXPECT_EQ(std::vector<std::uint8_t>(mask, mask + 5), (std::vector<std::uint8_t>{0, 1, 1, 9, 9}));
}

} // namespace
