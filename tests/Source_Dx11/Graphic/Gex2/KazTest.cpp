// Camera motions: film values and field of view, the eye bounds, the refused second set-up, and the
// camera instance's outputs and backward play.
#include "Source_Dx11/Graphic/Gex2/Kaz.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/RuvWriter.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

// Camera at x = frame (keys 0 .. 9), target at z = 5, focal joint z = `focalZ` (when three joints).
datakit::RuvMotionDesc Camera(int joints, float focalZ = 0.5f) {
    datakit::RuvMotionDesc desc;
    desc.frameCount = 10;
    desc.camera = datakit::KazCameraDesc{{1.0f, 2.0f, 3.0f}, 1.417f, 35.0f};
    const char* names[] = {"camera", "target", "focal"};
    for (int j = 0; j < joints; ++j) {
        desc.joints.push_back({names[j], {}});
    }
    // Curve 0 is the x translation and curve 2 the z translation. One key per frame makes the
    // eye's x equal to the frame number, so the tests can read the evaluated frame from it.
    for (std::uint16_t f = 0; f < 10; ++f) {
        desc.joints[0].curves[0].keys.push_back({f, float(f)});
    }
    // A single key holds its value for the whole motion. The second joint is written without a
    // check, so the joint count has to be at least 2.
    desc.joints[1].curves[2].keys = {{0, 5.0f}};
    if (joints > 2) {
        desc.joints[2].curves[2].keys = {{0, focalZ}};
    }
    return desc;
}

// A vector of these gives storage aligned to 16 bytes, which a vector of plain bytes would not
// promise.
struct alignas(16) Block {
    std::uint8_t b[16];
};

// Members are destroyed in reverse order, so the motion goes before the copy and the bytes it was
// set up from. The result starts at -2, which is neither success (0) nor refusal (-1), so a
// missing call cannot pass for either.
struct Loaded {
    explicit Loaded(const datakit::RuvMotionDesc& desc) : bytes(datakit::RuvBytes(desc)) {
        copy.resize(CKaz::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        result = kaz.SetData(bytes.data(), bytes.size(), copy.data());
    }
    datakit::Bytes bytes;
    std::vector<Block> copy;
    CKaz kaz;
    std::int32_t result = -2;
};

TEST(Kaz, FilmValuesGiveTheFieldOfViewAndTheEyeBounds) {
    Loaded m(Camera(2));
    ASSERT_EQ(m.result, 0);
    // The film width of 1.417 is in inches: times 25.4 it is 35.99 mm. Half the angle is
    // atan(35.99 / (2 * 35)) = 0.475, so the full angle is 0.95 radians, which the next line
    // checks as a plain number.
    EXPECT_NEAR(m.kaz.GetFov(), 2.0f * std::atan2(1.417f * 25.4f, 70.0f), 1e-6f);
    EXPECT_NEAR(m.kaz.GetFov(), 0.95f, 0.005f);
    EXPECT_FLOAT_EQ(m.kaz.GetCameraValue1(), 2.0f);
    // The bounds come from the eye's keys, the last of which is x = 9. The target's z of 5 does
    // not count, so z stays 0.
    EXPECT_FLOAT_EQ(m.kaz.GetBounds()->x, 9.0f);
    EXPECT_FLOAT_EQ(m.kaz.GetBounds()->z, 0.0f);
}

TEST(Kaz, AFocalJointDrivesTheFieldOfViewAfterEachEvaluation) {
    Loaded m(Camera(3, 0.35f)); // 35 mm
    ASSERT_EQ(m.result, 0);
    CKazInstance instance;
    std::vector<Block> buffer(CKazInstance::CalcBufferSize(3) / 16 + 2);
    // The order matters: the instance gets its joint memory first, then the motion, and the focal
    // joint affects the field of view once Update has evaluated it. The joint's 0.35 stands for 35
    // mm, a factor of 100.
    instance.Construct(3, buffer.data());
    instance.SetKaz(&m.kaz);
    instance.Update(1.0f);
    EXPECT_NEAR(instance.GetFov(), 2.0f * std::atan2(1.417f * 25.4f, 70.0f), 1e-5f);
}

TEST(Kaz, RefusesAMotionWithoutACameraBlockAndASecondSetUpInPlace) {
    datakit::Bytes plain = datakit::RuvBytes([] {
        datakit::RuvMotionDesc d = Camera(2);
        d.camera.reset();
        return d;
    }());
    CKaz a;
    EXPECT_EQ(a.SetData(plain.data(), plain.size()), -1);

    datakit::Bytes bytes = datakit::RuvBytes(Camera(2));
    std::vector<Block> inPlace(bytes.size() / 16 + 1);
    std::memcpy(inPlace.data(), bytes.data(), bytes.size());
    CKaz first;
    // Without a third argument the data is set up where it lies. That leaves it changed, so a
    // second set-up on the same bytes is refused and the second object stays empty.
    ASSERT_EQ(first.SetData(inPlace.data(), bytes.size()), 0);
    CKaz second;
    EXPECT_EQ(second.SetData(inPlace.data(), bytes.size()), -1);
    EXPECT_TRUE(second.IsEmpty());
}

// The size is measured from the descriptor the header names, but the motion is read from the one at
// 16: a header that names a sound copy elsewhere must not let a broken one at 16 be read.
TEST(Kaz, RefusesAHeaderThatNamesADescriptorElsewhere) {
    datakit::Bytes bytes = datakit::RuvBytes(Camera(3));
    const std::uint32_t elsewhere = static_cast<std::uint32_t>((bytes.size() + 7) / 8 * 8);
    bytes.resize(elsewhere);
    bytes.insert(bytes.end(), bytes.begin() + 16, bytes.begin() + 16 + 88);
    std::memcpy(bytes.data() + 4, &elsewhere, 4);
    // The descriptor at 16 is spoiled after its copy was taken, so the copy named by the header is
    // still sound. A check that looked at the copy alone would let this offset through.
    const std::uint64_t farGroups = 0xFFFFFF00u;
    std::memcpy(bytes.data() + 16 + 8, &farGroups, 8);
    std::vector<Block> copy(bytes.size() / 16 + 8);
    CKaz kaz;
    EXPECT_EQ(kaz.SetData(bytes.data(), bytes.size(), copy.data()), -1);
}

TEST(Kaz, RefusesTruncatedData) {
    datakit::Bytes bytes = datakit::RuvBytes(Camera(3));
    // The cuts fall inside the header, behind the 88-byte descriptor that ends at 104, and four
    // bytes before the end. The destination is sized from the full data, so it is never the reason
    // for the refusal.
    for (const std::size_t keep : {std::size_t{8}, std::size_t{150}, bytes.size() - 4}) {
        datakit::Bytes cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(keep));
        std::vector<Block> copy(bytes.size() / 16 + 8);
        CKaz kaz;
        EXPECT_EQ(kaz.SetData(cut.data(), cut.size(), copy.data()), -1) << keep;
    }
}

struct PlayCase {
    const char* name;
    bool loop;
    float start, speed;
    float frame;
    bool stopped;
};

// The step past either end is not carried over. Backward from 0.5 reaches -0.5 and restarts at 10,
// not 9.5; forward from 9.5 reaches 10.5 and restarts at 0, not 0.5.
const PlayCase kPlayCases[] = {
    {"backwardWithoutLoopStopsAtZero", false, 5.0f, -1.0f, 0.0f, true},
    {"backwardWithLoopGoesToTheEnd", true, 0.5f, -1.0f, 10.0f, false},
    {"forwardPastTheEndLoopsToTheStart", true, 9.5f, 1.0f, 0.0f, false},
};

class KazPlay : public testing::TestWithParam<PlayCase> {};

TEST_P(KazPlay, FollowsTheEndRuleBothWays) {
    const PlayCase& row = GetParam();
    Loaded m(Camera(2));
    CKazInstance instance;
    std::vector<Block> buffer(CKazInstance::CalcBufferSize(2) / 16 + 2);
    instance.Construct(2, buffer.data());
    instance.SetKaz(&m.kaz);
    instance.SetLoop(row.loop);
    instance.SetFrame(row.start);
    instance.SetSpeed(row.speed);
    // Stopping as soon as the end is passed lets the looping rows read the frame right after the
    // wrap. The limit of 8 leaves room for the walk from 5 down to 0 and keeps a broken end rule
    // from hanging the test.
    for (int k = 0; k < 8 && !instance.IsEndPassed(); ++k) {
        instance.Update(1.0f);
    }
    EXPECT_FLOAT_EQ(instance.GetFrame(), row.frame);
    EXPECT_EQ(instance.IsStopped(), row.stopped);
}

INSTANTIATE_TEST_SUITE_P(Rows, KazPlay, testing::ValuesIn(kPlayCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(KazInstance, EyeTargetAndUpComeOffTheOutputMatrices) {
    Loaded m(Camera(2));
    CKazInstance instance;
    std::vector<Block> buffer(CKazInstance::CalcBufferSize(2) / 16 + 2);
    instance.Construct(2, buffer.data());
    instance.SetKaz(&m.kaz);
    instance.SetFrame(4.0f);
    instance.Update(1.0f);
    Vector4 eye, target, up;
    instance.GetEye(&eye);
    instance.GetTarget(&target);
    instance.GetUp(&up);
    // The eye is at 4 although Update was called after SetFrame, so the output belongs to the
    // frame that was set and not to a later one.
    EXPECT_FLOAT_EQ(eye.x, 4.0f);
    EXPECT_FLOAT_EQ(target.z, 5.0f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
}

} // namespace
} // namespace Vyxlib
