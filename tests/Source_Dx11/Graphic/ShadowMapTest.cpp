// The shadow maps on the engine's device: what a cleared map holds, which clears run the blur, and the
// depth map's bias around its caster pass.
#include "Source_Dx11/Graphic/Shadow.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

namespace {

namespace gpu = platform::gpu;

class ShadowMap : public PostEffectFixture {
protected:
    // Red and green of every texel of a two- or four-channel float texture.
    static std::vector<std::array<float, 2>> ReadMoments(gpu::Texture2D& texture) {
        const gpu::Texture2DDesc desc = texture.Desc();
        const std::size_t channels = gpu::RowPitch(desc.format, desc.width) / (std::size_t{desc.width} * 4);
        const std::vector<float> values = ReadFloats(texture);
        std::vector<std::array<float, 2>> texels;
        for (std::size_t i = 0; i + 1 < values.size(); i += channels) {
            texels.push_back({values[i], values[i + 1]});
        }
        return texels;
    }

    // Fills a colour target with zero, so a later draw into it shows.
    void Zero(Vyxlib::CColorRenderTarget& target) {
        target.SetClearColor(0.0f, 0.0f, 0.0f);
        target.Begin(&m_device);
        target.End(&m_device);
    }

    static void ExpectEvery(const std::vector<std::array<float, 2>>& texels, float value, float tolerance) {
        ASSERT_FALSE(texels.empty());
        for (std::size_t i = 0; i < texels.size(); ++i) {
            ASSERT_NEAR(texels[i][0], value, tolerance) << "texel " << i;
            ASSERT_NEAR(texels[i][1], value, tolerance) << "texel " << i;
        }
    }
};

TEST_F(ShadowMap, aClearedMomentMapHoldsMomentsOfOne) {
    Vyxlib::CShadowVsm map;
    map.Create(16, 16);
    map.ClearMap(&m_device);
    ExpectEvery(ReadMoments(*map.GetMapTexture()->m_Texture), 1.0f, 0.0f);
}

// The receivers read target A, so a clear that skipped the blur would leave them an older map.
TEST_F(ShadowMap, clearingTheBlurredMapBlursTheEmptyMapIntoTargetA) {
    Vyxlib::CShadowVsmBlur map;
    map.Create(16, 16);
    Zero(map.m_TargetA);
    map.ClearMap(&m_device);
    ASSERT_EQ(map.GetMapTexture(), map.m_TargetA.GetTexture());
    ExpectEvery(ReadMoments(*map.GetMapTexture()->m_Texture), 1.0f, 1e-5f);
}

TEST_F(ShadowMap, clearingTheBlurredCascadeMapFillsItWithItsClearValueAndDoesNotBlur) {
    Vyxlib::CShadowVsmBlurCascade map;
    map.Create(16, 16);
    Zero(map.m_TargetA);
    map.ClearMap(&m_device);
    ExpectEvery(ReadMoments(*map.m_Map.m_Image.m_Texture), Vyxlib::kShadowCascadeClear, 0.0f);
    ExpectEvery(ReadMoments(*map.GetMapTexture()->m_Texture), 0.0f, 0.0f);
}

TEST_F(ShadowMap, theDepthMapBiasesItsCastersAndSwitchesTheBiasOffAfterwards) {
    Vyxlib::CShadow map;
    map.Create(16, 16);
    map.BeginCaster(&m_device);
    const Vyxlib::DepthBiasParams during = GetDepthBiasParams();
    map.EndCaster(&m_device);
    EXPECT_EQ(during.m_Enable, 1u);
    EXPECT_EQ(during.m_Slope, 5.0f);
    EXPECT_EQ(during.m_Bias, 6000.0f);
    EXPECT_EQ(GetDepthBiasParams().m_Enable, 0u);
}

} // namespace
