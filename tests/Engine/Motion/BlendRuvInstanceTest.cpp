// Blending by integer weights: the incremental weighted mix in list order, the skip rules, the list's
// refusals, the per-entry end rule and the hold while a cross-fade runs.
#include "Engine/Motion/BlendRuvInstance.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/RuvWriter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

using Vyxlib::CRuv;

// A motion of one joint whose first curve has a single key, x at frame 0. With no second key the
// pose does not depend on the frame, so a test can read the mix straight from the x translation,
// out[0].m[3][0]. The bytes and the copy area are members, so they last as long as the ruv set up
// from them.
struct Motion {
    explicit Motion(float x, std::uint16_t frames = 60) {
        datakit::RuvMotionDesc desc;
        desc.frameCount = frames;
        desc.joints.push_back({"j0", {}});
        desc.joints[0].curves[0].keys = {{0, x}};
        bytes = datakit::RuvBytes(desc);
        // The size is in bytes and a Block is 16, so the division rounds down and the added one
        // covers the remainder: 40 bytes give 3 blocks, 48 give 4. The vector is never empty, and
        // its blocks carry the 16-byte alignment.
        copy.resize(CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        EXPECT_EQ(ruv.SetData(bytes.data(), bytes.size(), copy.data()), 0);
    }
    datakit::Bytes bytes;
    struct alignas(16) Block {
        std::uint8_t b[16];
    };
    std::vector<Block> copy;
    CRuv ruv;
};

// Needs at least as many weights as motions, and no more motions than the list's fixed arrays
// hold; neither is checked. Fields not set here, startFrame among them, keep what list{} gives
// them.
RuvBlendList List(const std::vector<const CRuv*>& motions, const std::vector<std::int32_t>& weights) {
    RuvBlendList list{};
    for (std::size_t k = 0; k < motions.size(); ++k) {
        list.pRuvList[k] = motions[k];
        list.weight[k] = weights[k];
        // A negative end frame asks for the motion's own frame count: a 30-frame entry later
        // reports 30 as its end.
        list.endFrame[k] = -1.0f;
        list.loop[k] = 1;
    }
    list.count = static_cast<std::int32_t>(motions.size());
    return list;
}

struct alignas(16) Block {
    std::uint8_t b[4096];
};

struct MixCase {
    const char* name;
    std::vector<float> xs;
    std::vector<std::int32_t> weights;
    float x;
};

// The three-entry row shows the running mix: 10 joins 0 with 20/80, giving 2.5, then 20 joins with
// 20/100, giving 2.5 + 0.2 x 17.5 = 6. In the zero main row the ratio is 50/50, so the blended
// entry replaces the main one. In the last row the weights would sum to zero if the negative one
// counted.
const MixCase kMixCases[] = {
    {"halfAndHalf", {0.0f, 2.0f}, {50, 50}, 1.0f},
    {"sixtyTwentyTwenty", {0.0f, 10.0f, 20.0f}, {60, 20, 20}, 6.0f},
    {"zeroBlendWeightKeepsTheMain", {0.0f, 2.0f}, {100, 0}, 0.0f},
    {"zeroMainWeightCopiesTheBlended", {0.0f, 2.0f}, {0, 50}, 2.0f},
    {"negativeWeightIsSkipped", {4.0f, 2.0f}, {50, -50}, 4.0f},
};

class BlendMix : public testing::TestWithParam<MixCase> {};

TEST_P(BlendMix, MixesByWeight) {
    const MixCase& row = GetParam();
    // Held through pointers because list keeps the address of each ruv, which must not move while
    // this vector grows.
    std::vector<std::unique_ptr<Motion>> motions;
    std::vector<const CRuv*> list;
    for (float x : row.xs) {
        motions.push_back(std::make_unique<Motion>(x));
        list.push_back(&motions.back()->ruv);
    }
    Block block;
    CBlendRuvInstance instance;
    // Asserted before construction, so the instance is never handed a block smaller than it asks
    // for.
    ASSERT_LE(CBlendRuvInstance::CalcBufferSize(1, 4), sizeof(block));
    instance.BlendConstruct(1, 4, &block);
    Matrix44 out[1];
    instance.SetMatrices(out);
    ASSERT_TRUE(instance.SetRuvBlend(List(list, row.weights)));
    instance.Update(1.0f);
    EXPECT_NEAR(out[0].m[3][0], row.x, 1e-5f);
    // The mix must leave the rotation and scale part at identity, not just place the translation.
    EXPECT_FLOAT_EQ(out[0].m[0][0], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rows, BlendMix, testing::ValuesIn(kMixCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BlendRuvInstance, ListCountOfZeroOrLessLeavesTheMainMotionAlone) {
    Motion main(3.0f), other(9.0f);
    Block block;
    CBlendRuvInstance instance;
    instance.BlendConstruct(1, 4, &block);
    Matrix44 out[1];
    instance.SetMatrices(out);
    // A working two-entry list goes in first, so the refused one has something to clear. Were it
    // still active, x would be (3 + 9) / 2 = 6 instead of 3.
    ASSERT_TRUE(instance.SetRuvBlend(List({&main.ruv, &other.ruv}, {50, 50})));
    for (const std::int32_t count : {0, -1}) {
        RuvBlendList list = List({&main.ruv, &other.ruv}, {50, 50});
        list.count = count;
        // False here does not mean untouched: the blend count drops to 0, unlike the refusals in
        // the next test.
        EXPECT_FALSE(instance.SetRuvBlend(list));
        // Stored as 0, never as a wrapped 65,535 that the update would walk.
        EXPECT_EQ(instance.GetBlendCount(), 0) << count;
        instance.Update(1.0f);
        EXPECT_FLOAT_EQ(out[0].m[3][0], 3.0f) << count;
    }
}

TEST(BlendRuvInstance, RefusedListsChangeNothing) {
    Motion a(1.0f), b(2.0f);
    Block block;
    CBlendRuvInstance instance;
    // Constructed for two entries, so the list of three below is too long.
    instance.BlendConstruct(1, 2, &block);
    ASSERT_TRUE(instance.SetRuvBlend(List({&a.ruv, &b.ruv}, {50, 50})));
    EXPECT_FALSE(instance.SetRuvBlend(List({&a.ruv, &b.ruv, &b.ruv}, {50, 25, 25})));
    // The order is swapped so that b comes first. If the main motion were taken over before the
    // null entry is noticed, GetMotion would return b.
    RuvBlendList withNull = List({&b.ruv, &a.ruv}, {50, 50});
    withNull.pRuvList[1] = nullptr;
    EXPECT_FALSE(instance.SetRuvBlend(withNull));
    EXPECT_EQ(instance.GetMotion(), &a.ruv);
    EXPECT_EQ(instance.GetBlendCount(), 2);
}

TEST(BlendRuvInstance, EntriesKeepTheirOwnFramesAndEnds) {
    Motion main(0.0f, 60), other(1.0f, 30);
    Block block;
    CBlendRuvInstance instance;
    instance.BlendConstruct(1, 4, &block);
    Matrix44 out[1];
    instance.SetMatrices(out);
    RuvBlendList list = List({&main.ruv, &other.ruv}, {50, 50});
    list.startFrame[1] = 28.5f;
    list.loop[1] = 0;
    ASSERT_TRUE(instance.SetRuvBlend(list));
    EXPECT_FLOAT_EQ(instance.GetBlendEndFrame(1), 30.0f);
    // Entry 1 would reach 28.5 + 2 = 30.5; without looping it stops at its end, 30. The main
    // motion advances by its own frame to 2.
    instance.Update(2.0f);
    EXPECT_FLOAT_EQ(instance.GetBlendFrame(1), 30.0f);
    EXPECT_TRUE(instance.IsBlendEnd(0));
    EXPECT_FLOAT_EQ(instance.GetFrame(), 2.0f);
    // Past its frame count it is skipped and adds no weight.
    instance.SetBlendFrame(1, 31.0f);
    instance.Update(1.0f);
    // Mixed half and half, x would be 0.5; 0 is the main motion alone.
    EXPECT_FLOAT_EQ(out[0].m[3][0], 0.0f);
    // An index beyond the list's two entries reads as frame 0.
    EXPECT_FLOAT_EQ(instance.GetBlendFrame(5), 0.0f);
}

TEST(BlendRuvInstance, NoFrameAdvancesWhileTheFadeRuns) {
    Motion a(0.0f), b(2.0f);
    Block block;
    Vyxlib::CRuvFusion fusion;
    Vyxlib::CRuvFusion::Record records[1];
    fusion.Construct(1, records);
    CBlendRuvInstance instance;
    instance.BlendConstruct(1, 4, &block);
    Matrix44 out[1];
    instance.SetMatrices(out);
    instance.SetFusion(&fusion);
    instance.SetMotionNoBlend(&a.ruv);
    instance.Update(1.0f);
    RuvBlendList list = List({&a.ruv, &b.ruv}, {50, 50});
    // A start other than 0 lets the last check tell a held frame from one reset to 0.
    list.startFrame[1] = 5.0f;
    ASSERT_TRUE(instance.SetRuvBlend(list, 10.0f, 0));
    instance.Update(1.0f);
    // A normal update by 1 would leave the frames at 1 and 6.
    EXPECT_FLOAT_EQ(instance.GetFrame(), 0.0f);
    EXPECT_FLOAT_EQ(instance.GetBlendFrame(1), 5.0f);
}

TEST(BlendRuvInstance, BlendMatrixBlendsScaleLinearlyAndTakesTheShortArc) {
    // Not constructed: BlendMatrix is called here without a buffer or a motion.
    CBlendRuvInstance instance;
    Matrix44 a = kIdentityMatrix;
    Matrix44 b = kIdentityMatrix;
    b.m[0][0] = b.m[1][1] = b.m[2][2] = 3.0f;
    Matrix44 out;
    instance.BlendMatrix(&out, a, b, 0.5f);
    // Halfway between scales 1 and 3 is 2; a geometric mean would give about 1.73.
    EXPECT_NEAR(out.m[0][0], 2.0f, 1e-5f);
    EXPECT_NEAR(out.m[2][2], 2.0f, 1e-5f);
    // 170 and -170 degrees about y meet at 180, not at 0.
    auto yaw = [](float degrees) {
        const float r = degrees * 3.14159265f / 180.0f;
        Matrix44 m = kIdentityMatrix;
        m.m[0][0] = std::cos(r);
        m.m[0][2] = -std::sin(r);
        m.m[2][0] = std::sin(r);
        m.m[2][2] = std::cos(r);
        return m;
    };
    instance.BlendMatrix(&out, yaw(170.0f), yaw(-170.0f), 0.5f);
    // cos 180 is -1, while the long way round would pass 0 degrees and give +1. Averaging the
    // matrix elements would give cos 170, about -0.985, which the tolerance rejects.
    EXPECT_NEAR(out.m[0][0], -1.0f, 1e-4f);
}

TEST(BlendRuvInstance, SizeRules) {
    // A single entry is the main motion alone and needs no blend storage.
    EXPECT_EQ(CBlendRuvInstance::CalcBlendBufferSize(10, 1), 0u);
    // v = 56 x 10 x 3 + 48 = 1728; 1728 + 60 + 1728 + 640.
    EXPECT_EQ(CBlendRuvInstance::CalcBlendBufferSize(10, 4), 4156u);
    // The base part is 56 x 10 = 560 bytes, added in front of the blend part.
    EXPECT_EQ(CBlendRuvInstance::CalcBufferSize(10, 4), 560u + 4156u);
}

} // namespace
