// A model's previous-frame record: its block, the bone hand-over and the upload into the previous-bone
// levels and the "Blur" group.
#include "GameRender/VelocityHistory.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/os/DebugLog.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Tags a matrix through one translation cell, so a test can tell which matrix arrived by reading
// m[3][0] alone.
Matrix44 Numbered(float n) {
    Matrix44 m = kIdentityMatrix;
    m.m[3][0] = n;
    return m;
}

class VelocityHistoryBlock : public testing::Test {
protected:
    void SetUp() override {
        SetShaderParamDefaults();
        // The dirty word is shared by the whole program and the tests compare it exactly, so it
        // has to start at zero for each of them.
        ShaderDirtyWord = 0;
    }
    VelocityHistory* Make(std::uint32_t bones) {
        // The division truncates, so one extra matrix covers the remainder. Each call refills the
        // same storage, so a record from an earlier Make must not be used afterwards.
        m_Block.assign(VelocityHistory::BlockSize(bones) / sizeof(Matrix44) + 1, kIdentityMatrix);
        return VelocityHistory::Construct(m_Block.data(), bones);
    }
    std::vector<Matrix44> m_Block; // 16-aligned storage
};

TEST_F(VelocityHistoryBlock, keepsItsBonesRightAfterTheRecord) {
    EXPECT_EQ(VelocityHistory::BlockSize(0) % 16, 0u);
    EXPECT_EQ(VelocityHistory::BlockSize(20) - VelocityHistory::BlockSize(0), 20 * sizeof(Matrix44));
    VelocityHistory* history = Make(20);
    EXPECT_EQ(reinterpret_cast<std::byte*>(history->m_PrevBones),
              reinterpret_cast<std::byte*>(history) + VelocityHistory::BlockSize(0));
    EXPECT_EQ(Make(0)->m_PrevBones, nullptr);
}

struct LevelCase {
    std::uint32_t m_Bones;
    std::uint32_t m_Capacity;
};
void PrintTo(const LevelCase& row, std::ostream* out) {
    *out << row.m_Bones << " bones";
}

class PrevBoneLevels : public VelocityHistoryBlock, public testing::WithParamInterface<LevelCase> {};

TEST_P(PrevBoneLevels, uploadIntoTheSmallestLevelThatHoldsTheBones) {
    VelocityHistory* history = Make(GetParam().m_Bones);
    std::vector<Matrix44> current;
    // Bone i carries i + 1, so the last bone carries the count: with 20 bones, matrix 19 of the
    // level must read 20.
    for (std::uint32_t i = 0; i < GetParam().m_Bones; ++i) {
        current.push_back(Numbered(static_cast<float>(i + 1)));
    }
    history->StoreBones(current.data(), GetParam().m_Bones);
    history->m_PrevWorld = Numbered(-7.0f);
    EXPECT_TRUE(history->Upload(GetParam().m_Bones));
    CMatrixCBuffer& level = GetPrevBoneChain().Selected();
    EXPECT_EQ(level.m_Capacity, GetParam().m_Capacity);
    EXPECT_EQ(level.m_Matrices[GetParam().m_Bones - 1].m[3][0], static_cast<float>(GetParam().m_Bones));
    EXPECT_EQ(GetShaderBlur().m_ModelMatrixPre.m[3][0], -7.0f);
    // Exact equality also proves that no other group was marked for upload.
    EXPECT_EQ(ShaderDirtyWord, (1u << kShaderGroupBonesPre) | (1u << kShaderGroupBlur));
}

// The pairs sit on the level edges: 16 bones still fit the level of 16, while 17 move on to 32.
const LevelCase kLevels[] = {{1, 16}, {16, 16}, {17, 32}, {20, 32}, {64, 64}, {200, 256}, {256, 256}};
INSTANTIATE_TEST_SUITE_P(Levels, PrevBoneLevels, testing::ValuesIn(kLevels));

// No level holds 300 bones: none go up (the model could not select its current bones either), the
// world matrix still does.
TEST_F(VelocityHistoryBlock, moreBonesThanTheLargestLevelUploadOnlyTheWorldMatrix) {
    VelocityHistory* history = Make(300);
    history->m_PrevWorld = Numbered(3.0f);
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    EXPECT_FALSE(history->Upload(300));
    EXPECT_NE(log, "");
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupBlur);
    EXPECT_EQ(GetShaderBlur().m_ModelMatrixPre.m[3][0], 3.0f);
}

TEST_F(VelocityHistoryBlock, neverReadsOrWritesPastTheBonesItKeeps) {
    VelocityHistory* history = Make(2);
    const std::vector<Matrix44> current = {Numbered(1), Numbered(2), Numbered(3)};
    // The source offers three bones but the record was built for two, so the store stops after the
    // second.
    history->StoreBones(current.data(), 3);
    EXPECT_EQ(history->m_PrevBones[1].m[3][0], 2.0f);
    std::string log;
    platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    // A level of 16 would hold three bones. It is the record's own count that refuses them, and
    // the world matrix goes up regardless.
    EXPECT_FALSE(history->Upload(3));
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupBlur);
}

TEST_F(VelocityHistoryBlock, withoutABonePointerStoresAndUploadsNoBones) {
    VelocityHistory* history = Make(0);
    const Matrix44 bone = Numbered(5);
    history->StoreBones(&bone, 1);
    // A record built without bones reports success, unlike one asked for more bones than it keeps.
    // Only the world matrix is marked.
    EXPECT_TRUE(history->Upload(1));
    EXPECT_EQ(ShaderDirtyWord, 1u << kShaderGroupBlur);
}

} // namespace
