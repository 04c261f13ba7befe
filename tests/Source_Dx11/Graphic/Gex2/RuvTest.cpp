/*
 * Writes small motions into memory, loads them through CRuv and checks what is accepted, what is
 * refused and which matrices come out. Most tests take the same path: a description becomes bytes,
 * SetData sets them up in an aligned copy or in place, and an evaluation call turns keys into one
 * matrix per joint. The joint states passed to that call decide where each matrix goes. Key
 * search, angle blending and matrix composition are also tested on their own, so a wrong pose can
 * be traced to its step.
 */
#include "Source_Dx11/Graphic/Gex2/Ruv.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/RuvWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

using datakit::Bytes;
using datakit::RuvMotionDesc;

// A motion set up from a copy buffer the way the resource layer gives one.
struct LoadedMotion {
    // The result is stored and not checked here, so each test can judge it. After a refusal the
    // joint count may be 0, hence at least one state.
    explicit LoadedMotion(const RuvMotionDesc& desc) : bytes(datakit::RuvBytes(desc)) {
        copy.resize(CRuv::CalcDataSize(bytes.data(), bytes.size()) / 16 + 1);
        result = motion.SetData(bytes.data(), bytes.size(), copy.data());
        states.resize(std::max(1, motion.GetJointCount()));
        // Two slots more than there are states leave room for tests that send a joint to another
        // slot: with two joints, slots 2 and 3 exist.
        out.resize(states.size() + 2, kIdentityMatrix);
        motion.InitJointStates(states.data(), motion.GetJointCount());
    }
    Bytes bytes;
    struct alignas(16) Block {
        std::uint8_t b[16];
    };
    std::vector<Block> copy;
    CRuv motion;
    // Neither of the results the tests expect, 0 and -1, so a result that was not set cannot pass
    // for one of them.
    std::int32_t result = -2;
    std::vector<RuvJointState> states;
    std::vector<Matrix44> out;
};

// One joint whose curve `curve` holds the keys; other curves are empty.
RuvMotionDesc OneCurve(std::int32_t format, std::size_t curve, std::vector<datakit::RuvKeyDesc> keys,
                       std::uint16_t frames = 60) {
    // Curves 0 to 2 are translation, 3 to 5 rotation and 6 onward scale, in the order x, y, z.
    RuvMotionDesc desc;
    desc.keyFormat = format;
    desc.translationScale = 16.0f;
    desc.frameCount = frames;
    desc.joints.push_back({"ido", {}});
    desc.joints[0].curves[curve].keys = std::move(keys);
    return desc;
}

TEST(RuvSetData, writtenMotionsAreExactlyTheirCompactSize) {
    for (std::int32_t format : {datakit::kRuvKeys4, datakit::kRuvKeys8, datakit::kRuvKeys16}) {
        LoadedMotion m(OneCurve(format, 0, {{0, 1.0f}, {10, 2.0f}}));
        EXPECT_EQ(m.result, 0);
        // The writer leaves no gaps, so the size computed from the header has to equal the bytes
        // written.
        EXPECT_EQ(CRuv::CalcDataSize(m.bytes.data(), m.bytes.size()), m.bytes.size());
        EXPECT_EQ(m.motion.GetKeyFormat(), format);
        EXPECT_EQ(m.motion.GetFrameCount(), 60);
        EXPECT_EQ(m.motion.FindJointByName("ido"), 0);
        EXPECT_EQ(m.motion.FindJointByName("mune"), -1);
    }
}

TEST(RuvSetData, marksTheDataSoASecondSetDataIsRefused) {
    Bytes bytes = datakit::RuvBytes(OneCurve(datakit::kRuvKeys8, 0, {{0, 1.0f}}));
    alignas(16) std::uint8_t inPlace[512];
    // Guards the copy into the fixed array below.
    ASSERT_LE(bytes.size(), sizeof(inPlace));
    std::memcpy(inPlace, bytes.data(), bytes.size());
    CRuv first;
    CRuv second;
    // Without a copy buffer the data is set up where it lies, which changes it. A second pass over
    // the same bytes would start from data already converted.
    EXPECT_EQ(first.SetData(inPlace, bytes.size()), 0);
    EXPECT_EQ(second.SetData(inPlace, bytes.size()), -1);
    EXPECT_TRUE(second.IsEmpty());
    // The refused second call leaves the first motion usable.
    EXPECT_EQ(first.GetJointCount(), 1);
}

// Writes a field through memcpy, so the offset does not have to be aligned for T.
template <typename T> void Poke(Bytes& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// One row names a single damage to a motion that is otherwise valid. For example, the curve has
// two keys, and a key count of 3 at offset 144 + 8 makes it run past the pool.
struct RuvRefusal {
    const char* name;
    std::function<void(Bytes&)> corrupt;
};
// Offsets in a written one-joint motion: descriptor at 16, ids at 112, group at 128, curves at 144.
const RuvRefusal kRuvRefusals[] = {
    {"wrongMagic", [](Bytes& b) { b[3] = '2'; }},
    {"cameraMotion", [](Bytes& b) { Poke<std::uint16_t>(b, 10, 112); }},
    {"descriptorElsewhere", [](Bytes& b) { Poke<std::uint32_t>(b, 4, 32); }},
    {"truncatedBelowItsSize", [](Bytes& b) { b.resize(b.size() - 4); }},
    {"curveTableOutsideTheMotion", [](Bytes& b) { Poke<std::uint64_t>(b, 16 + 56, 4096); }},
    {"keyPoolOutsideTheMotion", [](Bytes& b) { Poke<std::uint64_t>(b, 16 + 72, 4096); }},
    {"groupCurvesPassTheTable", [](Bytes& b) { Poke<std::uint32_t>(b, 128 + 8, 1); }},
    {"curveKeysPassThePool", [](Bytes& b) { Poke<std::uint64_t>(b, 144, 1); }},
    {"curveKeyCountPassesThePool", [](Bytes& b) { Poke<std::uint16_t>(b, 144 + 8, 3); }},
    {"negativeJointCount", [](Bytes& b) { Poke<std::int16_t>(b, 128 + 2, -1); }},
    {"noGroups", [](Bytes& b) { Poke<std::uint32_t>(b, 16, 0); }},
    {"groupsOverlapTheCurves", [](Bytes& b) { Poke<std::uint64_t>(b, 16 + 8, 144); }},
    {"curvesOverlapTheDescriptor", [](Bytes& b) { Poke<std::uint64_t>(b, 16 + 56, 96); }},
};
class RuvRefusalTest : public testing::TestWithParam<RuvRefusal> {};
TEST_P(RuvRefusalTest, refusesAndStaysEmpty) {
    // Unchanged, this motion would load, so the refusal comes from the row's damage alone.
    Bytes bytes = datakit::RuvBytes(OneCurve(datakit::kRuvKeys8, 0, {{0, 1.0f}, {10, 2.0f}}));
    GetParam().corrupt(bytes);
    alignas(16) std::uint8_t copy[1024];
    CRuv motion;
    EXPECT_EQ(motion.SetData(bytes.data(), bytes.size(), copy), -1);
    // A refusal must leave nothing half set up: the motion reads as empty and its frame count as
    // 0.
    EXPECT_TRUE(motion.IsEmpty());
    EXPECT_EQ(motion.GetFrameCount(), 0);
}
INSTANTIATE_TEST_SUITE_P(Rows, RuvRefusalTest, testing::ValuesIn(kRuvRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RuvSetData, refusesToRelocateUnalignedDataInPlace) {
    Bytes bytes = datakit::RuvBytes(OneCurve(datakit::kRuvKeys8, 0, {{0, 1.0f}}));
    std::vector<std::uint8_t> shifted(bytes.size() + 1);
    // If the storage starts on a multiple of 8 the data is shifted by one byte, otherwise it is
    // already unaligned. The spare byte allocated above makes room for the shift.
    std::uint8_t* at = shifted.data() + (reinterpret_cast<std::uintptr_t>(shifted.data()) % 8 == 0 ? 1 : 0);
    std::memcpy(at, bytes.data(), bytes.size());
    CRuv motion;
    EXPECT_EQ(motion.SetData(at, bytes.size()), -1);
}

TEST(RuvKeys, fourByteKeysCarryFixedPointUnits) {
    // Curve 5 is rotation z. 16384 rotation units are a quarter turn, which is the 1.5708 expected
    // below.
    RuvMotionDesc desc = OneCurve(datakit::kRuvKeys4, 5, {{0, 16384 * kRuvRotationUnit}});
    desc.joints[0].curves[0].keys = {{0, 2.5f}};
    // Curve 6 is scale x; the key writes the same 1 that a curve without keys would leave.
    desc.joints[0].curves[6].keys = {{0, 1.0f}};
    LoadedMotion m(desc);
    ASSERT_EQ(m.result, 0);
    m.motion.EvaluateAtFrame(m.states.data(), m.out.data(), 0);
    Matrix44 expected;
    ComposeJointMatrix(&expected, {2.5f, 0, 0, 0}, {0, 0, 1.5708f, 0}, {1, 1, 1, 0});
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(m.out[0].m[r][c], expected.m[r][c], 1e-4f) << r << "," << c;
        }
    }
}

TEST(RuvKeys, aCurveWithoutKeysLeavesItsDefault) {
    LoadedMotion m(OneCurve(datakit::kRuvKeys4, 0, {{0, 3.0f}}));
    m.motion.EvaluateAtFrame(m.states.data(), m.out.data(), 0);
    // Only translation x has a key here, so the rest of the matrix comes from the defaults.
    EXPECT_EQ(m.out[0].m[0][0], 1.0f); // scale 1, rotation 0
    EXPECT_EQ(m.out[0].m[3][0], 3.0f);
}

// One row: the key frames, the curve's end frame, the frame asked for, the key index to start the
// search from, and the index that must be found.
struct FindCase {
    const char* name;
    std::vector<std::uint16_t> frames;
    std::uint16_t endFrame;
    std::uint32_t frame;
    std::uint32_t cursor;
    std::int32_t expected;
};
// The key in force is the last one at or before the frame, and the cursor is only a starting
// point. With keys every 5 frames, frame 7 and cursor 5 (the key at 25), the search goes back to
// index 1, the key at 5. A frame before the first key still gives index 0.
const FindCase kFindCases[] = {
    {"pastTheEndFrameIsTheLastKey", {0, 30}, 30, 45, 0, 1},
    {"exactFrame", {0, 10, 20}, 60, 10, 0, 1},
    {"betweenKeysIsTheOneBefore", {0, 10, 20}, 60, 15, 0, 1},
    {"afterTheLastKeyBeforeTheEndIsTheLastKey", {0, 10}, 30, 20, 0, 1},
    {"cursorBackScansToTheKeyInForce", {0, 5, 10, 15, 20, 25, 30}, 60, 7, 5, 1},
    {"cursorBackScansToAnExactKey", {0, 5, 10, 15, 20, 25, 30}, 60, 10, 5, 2},
    {"cursorBeyondTheKeysGivesTheFirst", {0, 10}, 60, 5, 7, 0},
    {"beforeTheFirstKeyIsTheFirst", {10, 20}, 60, 5, 1, 0},
};
class RuvFindKeyTest : public testing::TestWithParam<FindCase> {};
TEST_P(RuvFindKeyTest, findsTheKeyInForce) {
    const FindCase& row = GetParam();
    std::vector<RuvKey8> keys;
    for (std::uint16_t f : row.frames) {
        keys.push_back({f, 0, float(f)});
    }
    RuvCurve curve{};
    // The curve sees its keys as raw bytes, and the key size passed to the search is the step
    // between them. The vector must not grow after this line.
    curve.m_Keys = reinterpret_cast<const std::uint8_t*>(keys.data());
    curve.m_KeyCount = static_cast<std::uint16_t>(keys.size());
    curve.m_EndFrame = row.endFrame;
    EXPECT_EQ(FindRuvKey(curve, sizeof(RuvKey8), row.frame, row.cursor), row.expected);
}
INSTANTIATE_TEST_SUITE_P(Rows, RuvFindKeyTest, testing::ValuesIn(kFindCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(RuvFindKey, aCurveWithoutKeysFindsNone) {
    RuvCurve curve{};
    // -1 keeps having no key apart from finding the key at index 0.
    EXPECT_EQ(FindRuvKey(curve, 8, 3, 0), -1);
}

TEST(RuvEvaluate, interpolatedFramesBlendTranslationAndSlerpRotation) {
    RuvMotionDesc desc = OneCurve(datakit::kRuvKeys8, 0, {{0, 0.0f}, {1, 4.0f}, {2, 4.0f}});
    // The short way from 3.0 to -3.0 is about 0.283 through pi, so the middle is 3.0 + 0.142 = pi.
    // A plain average would be 0 and leave the x axis unturned.
    desc.joints[0].curves[5].keys = {{0, 3.0f}, {1, -3.0f}, {2, -3.0f}};
    LoadedMotion m(desc);
    m.motion.Evaluate(m.states.data(), m.out.data(), 0.5f, true);
    EXPECT_NEAR(m.out[0].m[3][0], 2.0f, 1e-5f);
    // Half-way between 3.0 and -3.0 about z is pi: x axis turned to -x.
    EXPECT_NEAR(m.out[0].m[0][0], -1.0f, 1e-4f);
    EXPECT_NEAR(m.out[0].m[0][1], 0.0f, 1e-3f);
}

TEST(RuvEvaluate, jointMatricesAreScaleThenEulerRotationThenTranslation) {
    const Vector4 t{1, -2, 3, 0};
    const Vector4 r{0.3f, -1.2f, 2.5f, 0};
    const Vector4 s{2, 0.5f, 1.5f, 0};
    Matrix44 rotation;
    EulerToMatrix(&rotation, r);
    Matrix44 expected;
    // The expected matrix is built step by step with the general matrix functions. The uneven
    // scale and the three different angles make any other order of the steps give another result.
    MatrixScale(&expected, kIdentityMatrix, s);
    MatrixMultiply(&expected, expected, rotation);
    MatrixTranslate(&expected, expected, t);
    Matrix44 joint;
    ComposeJointMatrix(&joint, t, r, s);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(joint.m[i][j], expected.m[i][j], 1e-5f) << i << "," << j;
        }
    }
}

TEST(RuvEvaluate, eulerSlerpPassesThroughPiNotZero) {
    const Vector4 r = EulerSlerp({0, 0, 3.0f, 0}, {0, 0, -3.0f, 0}, 0.5f);
    // Pi and -pi are the same turn, so either sign is accepted.
    EXPECT_NEAR(std::fabs(r.z), kPi, 1e-3f);
}

TEST(RuvEvaluate, sixteenByteKeysBlendOnlyFromLinearKeys) {
    // The third value of a key is its kind: 2 blends towards the next key and 0 holds. Frame 2.5
    // therefore gives 2.5, while frame 15 stays at the 10 of the key before it.
    RuvMotionDesc desc = OneCurve(datakit::kRuvKeys16, 1, {{0, 0.0f, 2}, {10, 10.0f, 0}, {20, 20.0f, 0}});
    LoadedMotion m(desc);
    m.motion.Evaluate(m.states.data(), m.out.data(), 2.5f, false);
    EXPECT_NEAR(m.out[0].m[3][1], 2.5f, 1e-5f);
    m.motion.Evaluate(m.states.data(), m.out.data(), 15.0f, true);
    EXPECT_EQ(m.out[0].m[3][1], 10.0f); // a hold key
}

TEST(RuvEvaluate, mirroredAndOrderedOutputsGoWhereTheStatesSay) {
    RuvMotionDesc desc = OneCurve(datakit::kRuvKeys8, 0, {{0, 1.0f}});
    desc.joints.push_back({"mune", {}});
    desc.joints[1].curves[1].keys = {{0, 2.0f}};
    LoadedMotion m(desc);
    // Joint 0 is sent to slot 2 as a mirror image, which turns its x of 1 into -1.
    m.states[0].m_Mirror = 2;
    m.states[1].m_Output = 3;
    // The ordered form leaves m_Output aside: joint 1 lands in slot 1 here, and only the plain
    // Evaluate below sends it to slot 3.
    m.motion.EvaluateOrdered(m.states.data(), m.out.data(), 0.0f, false, false);
    EXPECT_EQ(m.out[2].m[3][0], -1.0f);
    EXPECT_EQ(m.out[1].m[3][1], 2.0f);
    m.motion.Evaluate(m.states.data(), m.out.data(), 0.0f, false);
    EXPECT_EQ(m.out[3].m[3][1], 2.0f);
    m.states[1].m_Enable = -1;
    // Slot 3 still holds the 2 from the call before, so it is reset first; the 0 below then shows
    // that the disabled joint wrote nothing.
    m.out[3] = kIdentityMatrix;
    m.motion.Evaluate(m.states.data(), m.out.data(), 0.0f, false);
    EXPECT_EQ(m.out[3].m[3][1], 0.0f);
}

TEST(RuvQueries, keyCountsRangesAndHeldSpans) {
    // The first two keys have the same value, which makes frames 2 to 8 a held span; the key at 12
    // ends it with 3.
    RuvMotionDesc desc = OneCurve(datakit::kRuvKeys8, 0, {{2, 1.0f}, {8, 1.0f}, {12, 3.0f}});
    desc.joints[0].curves[4].keys = {{0, 5.0f}, {20, 5.0f}};
    LoadedMotion m(desc);
    // The larger count of the joint's curves, 3 against 2. Joint 1 does not exist and gives 0.
    EXPECT_EQ(m.motion.GetMaxKeyCount(0), 3);
    EXPECT_EQ(m.motion.GetMaxKeyCount(1), 0);
    std::int32_t first = -1, last = -1;
    // With true the range is that of the translation keys, 2 to 12; with false it runs from 0 to
    // 20, the ends of the rotation curve.
    m.motion.GetKeyFrameRange(0, &first, &last, true);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 12);
    m.motion.GetKeyFrameRange(0, &first, &last, false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 20);
    std::int32_t rotations = 0, translations = 0;
    EXPECT_EQ(m.motion.CountHeldKeys(0, &rotations, &translations), 1);
    EXPECT_EQ(rotations, 1);
    std::int32_t start = -1, end = -1;
    // The same flag chooses the curves again: the held translation lasts from 2 to 8, the held
    // rotation up to 20.
    m.motion.FindHeldSpan(0, &start, &end, true);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 8);
    m.motion.FindHeldSpan(0, &start, &end, false);
    EXPECT_EQ(end, 20);
    m.motion.FindHeldSpan(5, &start, &end, false); // a bad joint changes nothing
    EXPECT_EQ(end, 20);
}

TEST(RuvWriter, writesTheCameraBlockAndIdsOfACameraMotion) {
    RuvMotionDesc desc = OneCurve(datakit::kRuvKeys8, 0, {{0, 1.0f}});
    desc.camera = datakit::KazCameraDesc{{1, 2, 3}, 1.0f, 50.0f};
    const Bytes bytes = datakit::RuvBytes(desc);
    std::uint16_t cameraAt = 0;
    // The header's 16-bit value at offset 10 tells where the camera block starts; a motion
    // carrying one there is refused as a joint motion.
    std::memcpy(&cameraAt, bytes.data() + 10, 2);
    EXPECT_EQ(cameraAt, 112);
    float focal = 0.0f;
    std::memcpy(&focal, bytes.data() + 112 + 68, 4);
    EXPECT_EQ(focal, 50.0f);
    std::uint64_t ids = 0;
    // The id table's offset is in the descriptor, 40 bytes after its start at 16. The camera block
    // takes the place at 112 where the ids would be, so they move to 192.
    std::memcpy(&ids, bytes.data() + 16 + 40, 8);
    EXPECT_EQ(ids, 192u);
    CRuv motion;
    // SetData gets a temporary writable copy, which lives until the end of this statement, and the
    // constant bytes stay as written.
    EXPECT_EQ(motion.SetData(std::vector<std::uint8_t>(bytes).data(), bytes.size()), -1);
}

} // namespace
} // namespace Vyxlib
