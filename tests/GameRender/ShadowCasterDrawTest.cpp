// The skinned caster shaders: positions blended over their bones before they reach the map.
#include "GameRender/ShadowCaster.h"
#include "tests/GameRender/ShadowDrawFixture.h"
#include "tests/support/NamedRows.h"

#include <set>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;
using namespace shadow_scene;

constexpr std::uint32_t kSkinnedVariant = 8199;

// The unit box with every vertex on bones 0 and 1 at the given weights (out of 255).
std::shared_ptr<gpu::Buffer> MakeSkinnedBox(gpu::Device& device, std::uint8_t weight0, std::uint8_t weight1) {
    return MakeVertexBuffer(device, UnitBox(), kSkinnedVariant,
                            std::array<std::uint8_t, 8>{weight0, weight1, 0, 0, 0, 1, 0, 0});
}

struct SkinCase {
    const char* m_Name;
    std::uint8_t m_Weight0;
    std::uint8_t m_Weight1;
    float m_BoneOffsetX;     // bone 1 moves its vertices this far in x; bone 0 is the identity
    std::set<int> m_Covered; // columns of the 16-texel map's row 12 that the box covers
};

class SkinnedCaster : public ShadowDraw, public testing::WithParamInterface<SkinCase> {};

// The map is 16 x 16 and cascade 0 maps clip x -1..1 onto columns 0..7, so the unit box (clip x
// -0.5..0.5) covers columns 2 to 5 and every 0.5 of bone offset moves it two columns right, until the
// quadrant's edge cuts it off.
TEST_P(SkinnedCaster, castsWhereItsBonesPlaceIt) {
    gpu::Device& device = *GetDeviceObject()->m_Device;
    ASSERT_TRUE(RegisterEmbeddedPass("VSM0", kSkinnedVariant, device));
    const SkinCase& row = GetParam();
    std::shared_ptr<gpu::Buffer> box = MakeSkinnedBox(device, row.m_Weight0, row.m_Weight1);
    ASSERT_TRUE(box);

    Vyxlib::CShadowVsmBlurCascade map;
    map.Create(16, 16);
    SyncShaderParams();
    Matrix44 flat = kIdentityMatrix;
    flat.m[2][2] = 0.0f;
    flat.m[3][2] = -1.0f;
    SetCascadeMatrix(0, flat);
    ASSERT_TRUE(SelectBoneLevel(2));
    Matrix44 offset = kIdentityMatrix;
    offset.m[3][0] = row.m_BoneOffsetX;
    ASSERT_TRUE(SetBoneMatrix(0, kIdentityMatrix));
    ASSERT_TRUE(SetBoneMatrix(1, offset));
    SetShaderWorldMatrix(kIdentityMatrix);

    Vyxlib::CImmediateRenderDevice renderDevice;
    map.BeginCaster(&renderDevice);
    SetCasterShaderVsm();
    SetShaders(CasterShaderTag, kSkinnedVariant, renderDevice);
    DrawBuffer(box.get(), kSkinnedVariant, 36, 1);
    map.EndCaster(&renderDevice);
    CasterShaderTag = MakeShaderTag("SHD0");

    const std::vector<float> texels = ReadFloats(*map.m_Map.m_Image.m_Texture);
    for (int column = 0; column < 8; ++column) {
        const float value = texels[(std::size_t{12} * 16 + static_cast<std::size_t>(column)) * 4];
        const bool covered = value < 1e30f;
        EXPECT_EQ(covered, row.m_Covered.count(column) == 1) << "column " << column << " holds " << value;
    }
    map.Release();
}

INSTANTIATE_TEST_SUITE_P(Bones, SkinnedCaster,
                         testing::Values(SkinCase{"identityBone", 255, 0, 0.5f, {2, 3, 4, 5}},
                                         SkinCase{"offsetBone", 0, 255, 0.5f, {4, 5, 6, 7}},
                                         SkinCase{"halfOnEach", 128, 127, 0.5f, {3, 4, 5, 6}},
                                         SkinCase{"offsetPastTheQuadrant", 0, 255, 1.0f, {6, 7}}),
                         [](const testing::TestParamInfo<SkinCase>& row) {
                             return std::string(row.param.m_Name);
                         });

} // namespace
