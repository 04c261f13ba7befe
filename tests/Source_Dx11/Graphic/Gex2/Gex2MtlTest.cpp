// Object and material animation: the track samplers, object matrices and visibility, and the material
// parameters written into the draw side's constants.
#include "Source_Dx11/Graphic/Gex2/Gex2.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/ByteWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace Vyxlib {
namespace {

using valkor::test::PrintTo;

// With a nonzero count the third word is the index of the track's first value or key in an array
// that several tracks share. Frames(10, 100) therefore covers elements 100 to 109.
Gex2Track Frames(std::uint16_t count, std::uint16_t first) {
    return {count, 0, first};
}
// A count of 0 marks a constant, and the third word then holds the bits of the float itself. The
// constant rows below can pass nullptr for the values or keys because of this.
Gex2Track Constant(float value) {
    return {0, 0, std::bit_cast<std::uint32_t>(value)};
}

struct SampleCase {
    const char* name;
    std::function<float()> sample;
    float expected;
};

// Each element equals its own index, so a sampled result tells directly which element was read.
std::vector<float> Ramp(std::size_t n) {
    std::vector<float> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = static_cast<float>(i);
    }
    return values;
}
const std::vector<float> kRamp = Ramp(200);
// Two key runs share this array. Elements 0 to 2 hold frames 0, 10 and 20. Elements 3 and 4 both
// sit on frame 0, which gives a track of length zero and no span to divide by or wrap on.
const std::vector<Gex2Key> kKeys = {{0, 0, 0.0f}, {10, 0, 1.0f}, {20, 0, 3.0f}, {0, 0, 7.0f}, {0, 0, 9.0f}};
// From 3 to -3 the short way round crosses pi and is 2*pi - 6, about 0.283 long. Half of that
// added to 3 gives 3.1416, while a plain blend would give 0. The row takes the absolute value
// because pi and -pi are the same angle.
const std::vector<Gex2Key> kSeam = {{0, 0, 3.0f}, {1, 0, -3.0f}, {2, 0, -3.0f}};

// Frame 13 of a ten-frame track wraps to 3 and reads element 103. Keys wrap at the last key's
// frame, so frame 20 reads as frame 0 and gives 0, not 3. Key frame 15 lies halfway between 1 and
// 3 and gives 2. The clamped sampler does not wrap: past the last key it gives 0, not that key's
// value.
const SampleCase kSampleCases[] = {
    {"frameTrackRepeatsItsValues", [] { return SampleFrameTrack(Frames(10, 100), kRamp.data(), 13); },
     103.0f},
    {"frameTrackOfOneValue", [] { return SampleFrameTrack(Frames(1, 42), kRamp.data(), 13); }, 42.0f},
    {"constantTrack", [] { return SampleFrameTrack(Constant(2.5f), nullptr, 13); }, 2.5f},
    {"keysBlendInTheFirstSpan", [] { return SampleKeyTrack(Frames(3, 0), kKeys.data(), 5); }, 0.5f},
    {"keysBlendInTheSecondSpan", [] { return SampleKeyTrack(Frames(3, 0), kKeys.data(), 15); }, 2.0f},
    {"keysWrapAtTheLastKeysFrame", [] { return SampleKeyTrack(Frames(3, 0), kKeys.data(), 20); }, 0.0f},
    {"keysWhoseLastFrameIsZeroGiveTheFirst", [] { return SampleKeyTrack(Frames(2, 3), kKeys.data(), 9); },
     7.0f},
    {"keyTrackConstant", [] { return SampleKeyTrack(Constant(-1.0f), nullptr, 9); }, -1.0f},
    {"lerpBetweenFrames", [] { return SampleFrameTrackLerp(Frames(10, 100), kRamp.data(), 3.25f); }, 103.25f},
    {"keyLerp", [] { return SampleKeyTrackLerp(Frames(3, 0), kKeys.data(), 12.5f); }, 1.5f},
    {"anglesAcrossTheSeamMeetAtPi",
     [] { return std::fabs(SampleKeyTrackAngle(Frames(3, 0), kSeam.data(), 0.5f)); }, 3.1415927f},
    {"anglesInsideBlendPlainly", [] { return SampleFrameTrackAngle(Frames(10, 0), kRamp.data(), 1.5f); },
     1.5f},
    {"clampedKeysBlend", [] { return SampleKeysClamped(kKeys.data(), 15, 3); }, 2.0f},
    {"clampedKeysPastTheLastGiveZero", [] { return SampleKeysClamped(kKeys.data(), 25, 3); }, 0.0f},
};
class Gex2SampleTest : public testing::TestWithParam<SampleCase> {};
TEST_P(Gex2SampleTest, samplesTheTrack) {
    EXPECT_NEAR(GetParam().sample(), GetParam().expected, 1e-4f);
}
// The row name becomes part of the test's name. GoogleTest accepts letters, digits and underscores
// there and needs the names within a suite to differ, so a new row must keep to both.
INSTANTIATE_TEST_SUITE_P(Rows, Gex2SampleTest, testing::ValuesIn(kSampleCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Object 0 has no transform, 1 a static one, 2 an animated one whose visibility is 0 on frame 1.
struct ObjectFixture {
    ObjectFixture() {
        objects[1].m_TransformKind = 1;
        objects[2].m_TransformKind = 2;
        statics[0] = {{1, 2, 3, 0, 0, kPi / 2, 2, 2, 2}};
        // Tracks 0 to 2 are translation, 3 to 5 rotation and 6 to 8 scale. Scale has to rest at 1,
        // since a zero scale would collapse the matrix and hide what the other tracks do.
        for (int k = 0; k < 9; ++k) {
            animated[0].m_Tracks[k] = Constant(k < 6 ? 0.0f : 1.0f);
        }
        animated[0].m_Tracks[0] = Frames(3, 0); // translation x 0, 1, 2
        animated[0].m_Tracks[9] = Frames(3, 3); // visibility 1, 0, 1
        // Both animated tracks read from the one values array: elements 0 to 2 are the x
        // translation and 3 to 5 the visibility. The closing 3 is the frame count at which the
        // player wraps.
        anime.Bind(statics, 1, animated, 1, nullptr, values, nullptr, 3);
        player.Bind(&anime);
    }
    Gex2Object objects[3] = {};
    Gex2StaticTransform statics[1];
    Gex2AnimTransform animated[1];
    float values[6] = {0, 1, 2, 1, 0, 1};
    CGex2ObjAnime anime;
    CGex2ObjAnimePlayer player;
};

TEST(Gex2ObjectAnimation, composesScaleRotationTranslation) {
    ObjectFixture f;
    Matrix44 m;
    ASSERT_TRUE(f.anime.CalcObjectMatrix(&m, f.objects[1], 0));
    // x axis scaled by 2, turned a quarter about z to +y; translation in row 3.
    EXPECT_NEAR(m.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(m.m[0][1], 2.0f, 1e-6f);
    EXPECT_EQ(m.m[3][2], 3.0f);
    ASSERT_TRUE(f.anime.CalcObjectMatrixLerp(&m, f.objects[2], 1.5f));
    EXPECT_NEAR(m.m[3][0], 1.5f, 1e-6f);
    // The false result does not leave the matrix alone. The 1.5 written by the call before is gone
    // afterwards, so a caller must not count on its old contents surviving.
    EXPECT_FALSE(f.anime.CalcObjectMatrix(&m, f.objects[0], 0));
    EXPECT_EQ(m.m[3][0], 0.0f);
}

TEST(Gex2ObjectAnimation, hidesAnObjectWhileItsVisibilityIsZero) {
    ObjectFixture f;
    EXPECT_TRUE(f.anime.IsObjectVisible(f.objects[0], 1));
    EXPECT_TRUE(f.anime.IsObjectVisible(f.objects[2], 0));
    EXPECT_FALSE(f.anime.IsObjectVisible(f.objects[2], 1));
    // Visibility goes by the whole frame, 1.7 becoming 1. Rounding would pick frame 2 and a blend
    // would give 0.7, and both of those would show the object.
    f.player.m_Frame = 1.7f;
    EXPECT_FALSE(f.player.IsVisible(f.objects[2]));
    CGex2ObjAnimePlayer unbound;
    EXPECT_FALSE(unbound.IsVisible(f.objects[2]));
}

TEST(Gex2ObjectAnimation, writesTheWorldMatrixOnlyWhenItChanges) {
    SetShaderParamDefaults();
    ObjectFixture f;
    Matrix44 base = kIdentityMatrix;
    base.m[3][1] = 10.0f;
    // Setting the defaults and building the fixture come first, so the word is cleared here to let
    // the next check see the marks of GetMatrix alone.
    ShaderDirtyWord = 0;
    EXPECT_FALSE(f.player.GetMatrix(f.objects[0], base)); // no transform: the base stays as it is
    EXPECT_EQ(ShaderDirtyWord, 0u);
    f.player.m_Frame = 2.0f;
    ASSERT_TRUE(f.player.GetMatrix(f.objects[2], base));
    EXPECT_EQ(ShaderDirtyWord, 0x10u);
    // The object's own matrix is combined with the base: x = 2 comes from the track at frame 2, y
    // = 10 from the base's translation row.
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Param.m_ModelMatrix.m[3][0], 2.0f);
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Param.m_ModelMatrix.m[3][1], 10.0f);
    ShaderDirtyWord = 0;
    // The same frame and base give the same matrix. The call still returns true, because the
    // object has a transform, but it marks nothing as changed.
    ASSERT_TRUE(f.player.GetMatrix(f.objects[2], base));
    EXPECT_EQ(ShaderDirtyWord, 0u);
}

TEST(Gex2ObjectAnimation, advanceWrapsPastTheFrameCount) {
    ObjectFixture f;
    // One step from 2.5 gives 3.5, past the three frames, and the player restarts at exactly 0.
    // The remainder of 0.5 is dropped, not carried into the next round.
    f.player.m_Frame = 2.5f;
    f.player.Advance();
    EXPECT_EQ(f.player.m_Frame, 0.0f);
    f.player.Advance();
    EXPECT_EQ(f.player.m_Frame, 1.0f);
}

// Material 0 has 20 parameter tracks of constants 1..20, material 1 three of 100..102, material 2 40.
struct MaterialFixture {
    MaterialFixture() {
        materials[0].m_ParamCount = 20;
        materials[1].m_FirstParam = 20;
        materials[1].m_ParamCount = 3;
        materials[2].m_ParamCount = 40;
        // Track values differ from one another, so a parameter's value names its track: track 19
        // holds 20, track 20 holds 100 and track 31 holds 111. Materials 0 and 2 both start at
        // track 0, as their first index stays zero.
        for (int i = 0; i < 40; ++i) {
            tracks[i] = Constant(i < 20 ? float(i + 1) : float(80 + i));
        }
        anime.Bind(materials, 3, tracks, nullptr, nullptr, 0xFFFF);
        player.Bind(&anime);
    }
    Gex2Material materials[3] = {};
    Gex2Track tracks[40];
    CGex2MatAnime anime;
    CGex2MatAnimePlayer player;
};

TEST(Gex2MaterialAnimation, aMaterialLeavesNoValueOfTheOneBefore) {
    SetShaderParamDefaults();
    MaterialFixture f;
    f.player.Apply(0);
    EXPECT_EQ(GetMaterialParam(19), 20.0f);
    // The value 20 belongs to parameter 19 alone, so this shows that parameter reaching the alpha
    // constant as well as the parameter array.
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Param.m_AlphaParam.x, 20.0f);
    ShaderDirtyWord = 0;
    f.player.Apply(1);
    EXPECT_EQ(ShaderDirtyWord, 0x10u);
    EXPECT_EQ(GetMaterialParam(2), 102.0f);
    // Material 1 sets parameters 0 to 2. The other 29 must be written as zero, or they would keep
    // what material 0 left there. The alpha constant falls back to 0 for the same reason.
    for (std::uint32_t p = 3; p < 32; ++p) {
        EXPECT_EQ(GetMaterialParam(p), 0.0f) << p;
    }
    EXPECT_EQ(GetDrawShaderParams().Groups().m_Param.m_AlphaParam.x, 0.0f);
}

TEST(Gex2MaterialAnimation, appliesAtMostThirtyTwoParameters) {
    SetShaderParamDefaults();
    MaterialFixture f;
    f.player.Apply(2);
    // Of the 40 tracks the first 32 are applied, so the last one to arrive is parameter 31 with
    // track 31's value, 111.
    EXPECT_EQ(GetMaterialParam(31), 80.0f + 31);
}

TEST(Gex2MaterialAnimation, theHookHandsOutTheAnimationsOwnRecordOnlyWhenAsked) {
    SetShaderParamDefaults();
    MaterialFixture f;
    // A null result does not mean that nothing was done: the parameters have been applied, as the
    // next check shows. The flag decides just whether the bound record is returned too. Index 7 is
    // past the three materials and gives null even with the flag set.
    EXPECT_EQ(CGex2MatAnimePlayer::MaterialHook(1, &f.player), nullptr);
    EXPECT_EQ(GetMaterialParam(0), 100.0f);
    f.player.m_Flags = kGex2PlayOwnMaterials;
    EXPECT_EQ(CGex2MatAnimePlayer::MaterialHook(1, &f.player), &f.materials[1]);
    EXPECT_EQ(CGex2MatAnimePlayer::MaterialHook(7, &f.player), nullptr);
}

// Stand-alone material animation: offsets at 8, 40, 48 and counts at 64, 80, 84.
datakit::Bytes StandaloneData() {
    datakit::ByteWriter w;
    // The 96 header bytes are reserved first and patched at the end, once the block positions are
    // known. The material then lies at 96 (20 bytes), the tracks at 116 and the keys at 132, for
    // 148 bytes in all.
    w.Zeros(96);
    const std::size_t materials = w.Size();
    w.U32(0);
    w.U32(0x30425343); // "CSB0"
    w.U16(0);
    w.U16(0);
    w.U16(0);
    // This last halfword, 14 bytes into the record, is the material's track count. It has to agree
    // with the two tracks written next.
    w.U16(2);
    w.Zeros(4);
    const std::size_t tracks = w.Size();
    w.U16(2);
    w.U16(0);
    w.U32(0);
    w.U16(0);
    w.U16(0);
    w.F32(5.0f);
    const std::size_t keys = w.Size();
    for (const Gex2Key& key : {Gex2Key{0, 0, 1.0f}, Gex2Key{10, 0, 3.0f}}) {
        w.U16(key.m_Frame);
        w.U16(0);
        w.F32(key.m_Value);
    }
    w.PatchU32(8, static_cast<std::uint32_t>(materials));
    w.PatchU32(40, static_cast<std::uint32_t>(tracks));
    w.PatchU32(48, static_cast<std::uint32_t>(keys));
    w.PatchU32(64, 1);
    w.PatchU32(80, 2);
    w.PatchU32(84, 2);
    return w.Take();
}

TEST(Gex2MaterialAnimation, aStandaloneAnimationCopiesItsBlocksAndSamplesKeys) {
    const datakit::Bytes data = StandaloneData();
    // Each block is rounded up to 16 bytes by itself: the 20-byte material takes 32, while the two
    // tracks and the two keys fill 16 each.
    EXPECT_EQ(CGex2MatAnime::CalcBufferSize(data.data(), data.size()), 32u + 16u + 16u);
    alignas(16) std::uint8_t buffer[64];
    CGex2MatAnime anime;
    ASSERT_TRUE(anime.Construct(data.data(), data.size(), buffer));
    float value = 0.0f;
    ASSERT_TRUE(anime.SampleParam(&value, 0, 0, 5));
    // Frame 5 is halfway between key 0 (1.0) and key 10 (3.0), which gives 2. Parameter 1 is the
    // constant track, and parameter 2 is past the material's count.
    EXPECT_EQ(value, 2.0f);
    ASSERT_TRUE(anime.SampleParam(&value, 0, 1, 5));
    EXPECT_EQ(value, 5.0f);
    EXPECT_FALSE(anime.SampleParam(&value, 0, 2, 5));
    EXPECT_EQ(anime.GetParamCount(0), 2u);
    EXPECT_EQ(anime.GetMaterial(0), reinterpret_cast<const Gex2Material*>(buffer));
}

TEST(Gex2MaterialAnimation, aStandaloneAnimationWithoutABufferOwnsAndReleasesItsCopy) {
    // Tracking has to run before Construct allocates, or there would be no record to find.
    InitMemoryTrack();
    const datakit::Bytes data = StandaloneData();
    std::uint64_t owned = 0;
    {
        CGex2MatAnime anime;
        ASSERT_TRUE(anime.Construct(data.data(), data.size()));
        // The materials are at the start of the copied block, so their address is also the address
        // of the allocation. It is kept as a number because the memory is released when the scope
        // ends.
        owned = reinterpret_cast<std::uint64_t>(anime.GetMaterial(0));
        EXPECT_GE(FindMemoryRecord(owned), 0);
    }
    EXPECT_EQ(FindMemoryRecord(owned), -1);
    ExitMemoryTrack();
}

struct MatRefusal {
    const char* name;
    std::function<void(datakit::Bytes&)> corrupt;
};
// Single-byte edits are enough because the numbers are stored low byte first and are all below
// 256. Setting byte 40 to 104, for example, moves the tracks into the material at 96 to 115. The
// counts of 3 are one more than the two tracks or keys present.
const MatRefusal kMatRefusals[] = {
    {"truncatedHeader", [](datakit::Bytes& b) { b.resize(60); }},
    {"keysPastTheEnd", [](datakit::Bytes& b) { b.resize(b.size() - 4); }},
    {"materialsInsideTheHeader", [](datakit::Bytes& b) { b[8] = 16; }},
    {"materialTracksPastTheTracks", [](datakit::Bytes& b) { b[96 + 14] = 3; }},
    {"trackKeysPastTheKeys", [](datakit::Bytes& b) { b[116] = 3; }},
    {"tracksOverlapTheMaterials", [](datakit::Bytes& b) { b[40] = 104; }},
};
class Gex2MatRefusalTest : public testing::TestWithParam<MatRefusal> {};
TEST_P(Gex2MatRefusalTest, refusesAndKeepsNoData) {
    datakit::Bytes data = StandaloneData();
    GetParam().corrupt(data);
    alignas(16) std::uint8_t buffer[64];
    CGex2MatAnime anime;
    EXPECT_FALSE(anime.Construct(data.data(), data.size(), buffer));
    EXPECT_FALSE(anime.HasData());
    // The size query applies the same checks as Construct and answers 0 for refused data, so a
    // caller can tell before reserving memory.
    EXPECT_EQ(CGex2MatAnime::CalcBufferSize(data.data(), data.size()), 0u);
}
INSTANTIATE_TEST_SUITE_P(Rows, Gex2MatRefusalTest, testing::ValuesIn(kMatRefusals),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace Vyxlib
