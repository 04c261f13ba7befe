/*
 * Checks the CPU side of the shader parameters without a GPU device: defaults, setters, range
 * checks and the hand-over between the update and the draw side. Draw-side setters write into the
 * groups and set a bit in ShaderDirtyWord for a real change, and the tests zero that word by hand
 * where a commit would. The update side has its own groups and dirty word, which reach the draw
 * side only in SyncShaderParams. Both sides are shared by the whole process, so the fixture puts
 * the defaults back before and after each test.
 */
#include "Source_Dx11/Graphic/ShaderParams.h"

#include "Source_Dx11/System/GameClock.h"
#include "platform/os/DebugLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

class ShaderParams : public ::testing::Test {
protected:
    void SetUp() override { SetShaderParamDefaults(); }
    void TearDown() override { SetShaderParamDefaults(); }

    const ShaderGroups& Draw() { return GetDrawShaderParams().Groups(); }

    std::string log;
    // Declared after log, so it is destroyed first and its callback cannot append to a string that
    // is already gone.
    platform::os::ScopedDebugSink sink{[this](std::string_view line) { log += line; }};
};

void ExpectVector(const Vector4& v, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
}

// The model matrix starts as all zeros and not as identity, which the compare-first test relies
// on. The light direction is checked for unit length, not by its components, and its w is 0.
TEST_F(ShaderParams, startWithTheEngineDefaultsAndNothingDirty) {
    EXPECT_EQ(ShaderDirtyWord, 0u);
    ExpectVector(Draw().m_Constants.m_CameraParam, 1.0f, 8500.0f, 0.0f, 5.0f);
    ExpectVector(Draw().m_Shadow.m_CameraBank, 0.0f, 1.0f, 0.0f, 0.0f);
    ExpectVector(Draw().m_Outline.m_ToonLightDir, 0.264f, 0.075f, 0.962f, 1.0f);
    ExpectVector(Draw().m_Color.m_FogParameter, 4000.0f, 100000.0f, 0.33f, 0.33f);
    EXPECT_EQ(Draw().m_Param.m_ModelMatrix.m[0][0], 0.0f);
    const Vector4& light = Draw().m_Color.m_LightDirection;
    EXPECT_NEAR(light.x * light.x + light.y * light.y + light.z * light.z, 1.0f, 1e-5f);
    EXPECT_EQ(light.w, 0.0f);
    EXPECT_TRUE(GetDrawShaderParams().IsToonLightOn());
    ExpectVector(GetMeshOutlineParam(), 0.5f, 1.0f, 0.5f, 1.0f);
    ExpectVector(GetExtraColor(2), 1.0f, 1.0f, 1.0f, 1.0f);
}

// The first four calls pass exactly the stored defaults, so no bit may be set. After that one
// matrix element and one colour component change, and each adds only the bit of its own group,
// leaving the earlier bit in place.
TEST_F(ShaderParams, compareFirstSettersLeaveAnUnchangedGroupClean) {
    SetShaderViewMatrix(kIdentityMatrix);
    SetShaderParamXY(1.0f, 8500.0f);
    SetShaderParamVector({1.0f, 1.0f, 1.0f, 1.0f});
    SetShaderWorldMatrix(Matrix44{});
    EXPECT_EQ(ShaderDirtyWord, 0u);

    Matrix44 moved = kIdentityMatrix;
    moved.m[3][2] = -4.0f;
    SetShaderViewMatrix(moved);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupConstants);
    SetShaderParamVector({1.0f, 0.5f, 1.0f, 1.0f});
    EXPECT_EQ(ShaderDirtyWord, (1u << kShaderGroupConstants) | (1u << kShaderGroupColor));
}

// Shaders get the width and height together with one divided by each. The size is kept in the
// shadow group, so that is the group marked.
TEST_F(ShaderParams, screenSizeStoresItsReciprocalsAndMarksTheShadowGroup) {
    SetScreenSizeParam(1920.0f, 1080.0f);
    EXPECT_EQ(GetScreenSizeParam(), (std::array<float, 4>{1920.0f, 1080.0f, 1.0f / 1920.0f, 1.0f / 1080.0f}));
    ExpectVector(Draw().m_Shadow.m_ScreenSize, 1920.0f, 1080.0f, 1.0f / 1920.0f, 1.0f / 1080.0f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupShadow);
    // The device's size survives the engine-start defaults.
    SetShaderParamDefaults();
    // Resetting to the defaults leaves this value alone, so the fixture does not undo it either: a
    // screen size set in one test is still there in the next.
    EXPECT_FLOAT_EQ(GetScreenSizeParam()[0], 1920.0f);
}

struct CascadeCase {
    int count;
    Vector4 valid;
};

void PrintTo(const CascadeCase& c, std::ostream* os) {
    *os << "count " << c.count;
}

class ShaderParamsCascadeCount : public ShaderParams, public ::testing::WithParamInterface<CascadeCase> {};

// Component i is 1 when i is below the count, so a count of 2 gives 1, 1, 0, 0. Counts outside the
// range are not refused: 5 marks all four cascades and -1 marks none.
TEST_P(ShaderParamsCascadeCount, marksTheCascadesInUse) {
    SetCascadeCount(GetParam().count);
    const Vector4& v = GetParam().valid;
    ExpectVector(Draw().m_Shadow.m_CascadeValid, v.x, v.y, v.z, v.w);
}

INSTANTIATE_TEST_SUITE_P(Counts, ShaderParamsCascadeCount,
                         ::testing::Values(CascadeCase{2, {1, 1, 0, 0}}, CascadeCase{0, {0, 0, 0, 0}},
                                           CascadeCase{5, {1, 1, 1, 1}}, CascadeCase{-1, {0, 0, 0, 0}}));

struct BoneCase {
    std::uint32_t count;
    std::uint32_t capacity;
};

void PrintTo(const BoneCase& c, std::ostream* os) {
    *os << c.count << " bones";
}

class ShaderParamsBoneLevel : public ShaderParams, public ::testing::WithParamInterface<BoneCase> {};

// Levels hold 16, 32, 128 or 256 bones in these rows. A count equal to a capacity stays in that
// level, so 16 gives 16 and 17 gives 32, and a count of 0 still selects the smallest. The
// previous-frame chain follows the same rule.
TEST_P(ShaderParamsBoneLevel, picksTheSmallestLevelThatHoldsTheBones) {
    ASSERT_TRUE(SelectBoneLevel(GetParam().count));
    EXPECT_EQ(GetBoneChain().Selected().m_Capacity, GetParam().capacity);
    ASSERT_TRUE(SelectPrevBoneLevel(GetParam().count));
    EXPECT_EQ(GetPrevBoneChain().Selected().m_Capacity, GetParam().capacity);
}

INSTANTIATE_TEST_SUITE_P(Counts, ShaderParamsBoneLevel,
                         ::testing::Values(BoneCase{17, 32}, BoneCase{16, 16}, BoneCase{256, 256},
                                           BoneCase{0, 16}, BoneCase{65, 128}, BoneCase{129, 256}));

// A count of 257 is refused with a log line, and the level chosen earlier stays selected.
TEST_F(ShaderParams, refuseMoreBonesThanTheLargestLevelHolds) {
    ASSERT_TRUE(SelectBoneLevel(20));
    EXPECT_FALSE(SelectBoneLevel(257));
    EXPECT_EQ(GetBoneChain().Selected().m_Capacity, 32u);
    EXPECT_NE(log.find("SelectBoneLevel"), std::string::npos);

    Matrix44 m = kIdentityMatrix;
    m.m[3][0] = 7.0f;
    // The limit for a bone index is the capacity of the selected level, not the count asked for:
    // 20 bones selected 32 places, so index 31 is accepted and 32 is not.
    EXPECT_TRUE(SetBoneMatrix(31, m));
    EXPECT_EQ(GetBoneChain().Selected().m_Matrices[31].m[3][0], 7.0f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupBones);
    EXPECT_FALSE(SetBoneMatrix(32, m));
    EXPECT_TRUE(SetPrevBoneMatrix(0, m));
    // The two bone chains have separate bits, and the refused write in between has added none.
    EXPECT_EQ(ShaderDirtyWord, (1u << kShaderGroupBones) | (1u << kShaderGroupBonesPre));
}

// One entry for index 19 plus the 31 from the loop fill the queue, so the next one is refused and
// float 30 stays 0.
TEST_F(ShaderParams, materialQueueHoldsThirtyTwoOverridesAndIndex19IsTheAlphaReference) {
    ASSERT_TRUE(QueueMaterialParam(19, 0.25f));
    for (std::uint32_t i = 1; i < kMaterialParamCount; ++i) {
        // The loop reuses indices 0 to 7, so several entries aim at the same float. The last one
        // queued wins: i = 31 is the final entry for index 7, and that float ends up as 31.
        ASSERT_TRUE(QueueMaterialParam(i % 8, float(i)));
    }
    EXPECT_FALSE(QueueMaterialParam(30, 9.0f));
    EXPECT_EQ(GetMaterialParamQueueCount(), 32u);
    ApplyMaterialParamOverrides();
    EXPECT_EQ(GetMaterialParam(19), 0.25f);
    // Float 19 is also copied into the alpha vector's x, so both places must show 0.25.
    EXPECT_EQ(Draw().m_Param.m_AlphaParam.x, 0.25f);
    EXPECT_EQ(GetMaterialParam(30), 0.0f);
    EXPECT_EQ(GetMaterialParam(7), 31.0f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupParam);
    ClearMaterialParamQueue();
    EXPECT_EQ(GetMaterialParamQueueCount(), 0u);
}

// Index 32 is the first past the end, and 0xFFFFFFFF is what -1 turns into as an unsigned number.
// Refused entries do not take up room in the queue, and reading a bad index gives 0.
TEST_F(ShaderParams, materialParameterIndicesPast31AreRefusedWithALogLine) {
    EXPECT_FALSE(QueueMaterialParam(32, 1.0f));
    EXPECT_FALSE(QueueMaterialParam(0xFFFFFFFFu, 1.0f));
    EXPECT_EQ(GetMaterialParamQueueCount(), 0u);
    EXPECT_EQ(GetMaterialParam(40), 0.0f);
    EXPECT_NE(log.find("QueueMaterialParam: parameter index 32 is outside 0..31"), std::string::npos);
    EXPECT_NE(log.find("GetMaterialParam: parameter index 40 is outside 0..31"), std::string::npos);
    // The alpha vector right after the 32 floats is untouched.
    ApplyMaterialParamOverrides();
    EXPECT_EQ(Draw().m_Param.m_AlphaParam.x, 0.0f);
}

// The reset compares before it writes: the first call clears float 3 and marks the group, the
// second finds nothing to clear and leaves the word at 0.
TEST_F(ShaderParams, resetOfClearedMaterialParametersChangesNothing) {
    ASSERT_TRUE(QueueMaterialParam(3, 2.0f));
    ApplyMaterialParamOverrides();
    ShaderDirtyWord = 0;
    ResetMaterialParams();
    EXPECT_EQ(GetMaterialParam(3), 0.0f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupParam);
    ShaderDirtyWord = 0;
    ResetMaterialParams();
    EXPECT_EQ(ShaderDirtyWord, 0u);
    // Here only the alpha vector differs from the cleared state, and the 32 floats are already 0.
    // The reset has to look at both, or this value would stay.
    SetAlphaParamUncleared(0.5f);
    ShaderDirtyWord = 0;
    ResetMaterialParams();
    EXPECT_EQ(Draw().m_Param.m_AlphaParam.x, 0.0f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupParam);
}

// Only the first three of the four outline values are copied. The fourth is 1 by default, so a
// copy of all four would show up in float 29.
TEST_F(ShaderParams, meshOutlineValuesLandInFloats26To28) {
    ApplyMeshOutlineParam();
    EXPECT_EQ(GetMaterialParam(26), 0.5f);
    EXPECT_EQ(GetMaterialParam(27), 1.0f);
    EXPECT_EQ(GetMaterialParam(28), 0.5f);
    EXPECT_EQ(GetMaterialParam(29), 0.0f);
}

// The return value tells whether something changed, so false means either that the switch already
// had that state or that the index is out of range, as with 4. Switch 3 is stored in the x of the
// second vector.
TEST_F(ShaderParams, exShadowSwitchesMarkOnlyARealChange) {
    CShaderParamSet& set = GetDrawShaderParams();
    EXPECT_FALSE(set.SetExShadowSwitch(0, false));
    EXPECT_EQ(ShaderDirtyWord, 0u);
    EXPECT_TRUE(set.SetExShadowSwitch(3, true));
    EXPECT_EQ(Draw().m_Shadow.m_ExShadowParam[1].x, 1.0f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupShadow);
    ShaderDirtyWord = 0;
    EXPECT_FALSE(set.SetExShadowSwitch(3, true));
    // The w component follows the same rule: it already holds 0, so writing 0 sets no bit.
    set.SetExShadowParamW(0.0f);
    EXPECT_EQ(ShaderDirtyWord, 0u);
    EXPECT_FALSE(set.SetExShadowSwitch(4, true));
}

TEST_F(ShaderParams, derivedSettersStoreWhatTheShadersRead) {
    CShaderParamSet& set = GetDrawShaderParams();
    set.SetShaderSinCos(kPi);
    EXPECT_FLOAT_EQ(Draw().m_Shadow.m_CameraBank.x, -1.0f);
    // The cascade index picks the component and the two distances go to two vectors: for cascade 2
    // they land in the z of the first and the z of the second. Index 4 is refused.
    EXPECT_TRUE(set.SetCascadeBorder(2, 10.0f, 40.0f));
    EXPECT_EQ(Draw().m_Shadow.m_CascadeBorder[0].z, 10.0f);
    EXPECT_EQ(Draw().m_Shadow.m_CascadeBorder[1].z, 40.0f);
    EXPECT_FALSE(set.SetCascadeBorder(4, 1.0f, 2.0f));
    // X is stored as its reciprocal and Y as given, so the same input of 4 becomes 0.25 in one and
    // stays 4 in the other. The flag goes to w as 1.
    set.SetSpParamX(4.0f);
    set.SetSpParamY(4.0f);
    set.SetSpParamFlag(true);
    ExpectVector(Draw().m_Blur.m_SpParam, 0.25f, 4.0f, 0.0f, 1.0f);
    set.SetToonLightFlag(false);
    EXPECT_FALSE(set.IsToonLightOn());
    EXPECT_FALSE(SetCascadeMatrix(4, kIdentityMatrix));
}

// Both sides write to the colour group in the same frame, each to different fields. The sync must
// carry over just the fields the update side wrote: copying the whole group would put the old
// colour scale back over the draw side's 0.5.
TEST_F(ShaderParams, updateSideWritesReachTheDrawSideOnlyInTheSync) {
    CShaderParamSet& update = GetUpdateShaderParams();
    update.AdvanceSasTime(2.0f);
    update.SetComponent(&ShaderGroupColor::m_FogParameter, 0, 123.0f);
    EXPECT_EQ(Draw().m_Color.m_SasParameter.x, 0.0f);
    EXPECT_EQ(ShaderDirtyWord, 0u);

    // Meanwhile the draw side writes another field of the same group and commits.
    SetShaderParamVector({0.5f, 0.5f, 0.5f, 1.0f});
    // Stands in for the draw side's commit, so the bit found after the sync can only come from the
    // update side.
    ShaderDirtyWord = 0;

    SyncShaderParams();
    EXPECT_FLOAT_EQ(Draw().m_Color.m_SasParameter.x, 2.0f * 0.016667f);
    EXPECT_EQ(Draw().m_Color.m_FogParameter.x, 123.0f);
    EXPECT_EQ(Draw().m_Color.m_ColorScale.x, 0.5f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupColor);
    // The update side starts the next frame from the draw side's values.
    EXPECT_EQ(update.Groups().m_Color.m_ColorScale.x, 0.5f);
    EXPECT_EQ(update.DirtyWord(), 0u);
}

// AdvanceGameClock is given references to the clock and to the update side's dirty word and writes
// both itself, without a setter of the set. The sync must pick this up too: 3 steps give about
// 0.05.
TEST_F(ShaderParams, gameClockAdvancedInPlaceIsHandedOver) {
    CShaderParamSet& update = GetUpdateShaderParams();
    GameTimeState time;
    AdvanceGameClock(time, 3.0f, update.GameClock(), update.DirtyWord());
    SyncShaderParams();
    EXPECT_FLOAT_EQ(Draw().m_Color.m_SasParameter.x, 3.0f * 0.016667f);
    EXPECT_EQ(ShaderDirtyWord, kGameClockDirtyBit);
}

TEST_F(ShaderParams, directStorageOfTheUpdateSideHandsOverTheWholeGroup) {
    // Direct writers mark their group themselves.
    GetShaderConstants().m_EyePos.x = 2.0f;
    EXPECT_EQ(ShaderDirtyWord, 0u);
    // Storage marks its group as it hands out the reference, so the write needs no further call.
    // The eye position written above set no bit, which is why only the outline bit is there after
    // the sync.
    GetUpdateShaderParams().Storage<ShaderGroupOutline>().m_MaskParam.y = 3.0f;
    SyncShaderParams();
    EXPECT_EQ(Draw().m_Outline.m_MaskParam.y, 3.0f);
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupOutline);
}

// The update worker dirties the clock group every frame while the render worker consumes and zeroes
// the dirty word; run the two on real threads, frame after frame, with the sync between frames.
TEST_F(ShaderParams, noUpdateSideBitIsLostToTheDrawSideReset) {
    constexpr int kFrames = 200;
    GameTimeState time;
    int framesWithClock = 0;
    float lastClock = 0.0f;
    bool clockInOrder = true;
    for (int frame = 0; frame < kFrames; ++frame) {
        std::thread updateWorker([&] {
            CShaderParamSet& update = GetUpdateShaderParams();
            AdvanceGameClock(time, 1.0f, update.GameClock(), update.DirtyWord());
        });
        // Plays the part of the commit: look at the bit, read the clock, zero the word. The
        // counters are written only on this thread and read by the test after the join, so they
        // need no lock.
        std::thread renderWorker([&] {
            if (ShaderDirtyWord & kGameClockDirtyBit) {
                ++framesWithClock;
                const float clock = Draw().m_Color.m_SasParameter.x;
                clockInOrder = clockInOrder && clock > lastClock;
                lastClock = clock;
            }
            ShaderDirtyWord = 0;
        });
        updateWorker.join();
        renderWorker.join();
        // Runs only after both joins, because it reads and writes the state of both sides.
        SyncShaderParams();
    }
    // Every frame after the first draws the clock of the update frame before it.
    EXPECT_EQ(framesWithClock, kFrames - 1);
    EXPECT_TRUE(clockInOrder);
    // Frame 0 draws nothing, so the last frame shows 199 steps, about 3.317. The tolerance is
    // wider than elsewhere because the clock is a sum of many rounded floats.
    EXPECT_NEAR(lastClock, (kFrames - 1) * 0.016667f, 1e-3f);
}

} // namespace
