// The renderer's screen options: the draw side takes them only in the sync walk, and post effects off
// take the chain's passes from the draw's copy of the render settings alone, leaving the scene's fades,
// its lens flare and the game's own settings as they are.
#include "Source_Dx11/Graphic/ScreenOptions.h"
#include "Source_Dx11/Graphic/RenderSettings.h"

#include <gtest/gtest.h>

namespace {

class ScreenOptionsTest : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::ResetRenderSettings();
        Vyxlib::ResetScreenOptions();
    }
    void TearDown() override {
        Vyxlib::ResetRenderSettings();
        Vyxlib::ResetScreenOptions();
    }
    static void SyncWalk() {
        Vyxlib::SyncRenderSettings();
        Vyxlib::SyncScreenOptions();
    }
};

TEST_F(ScreenOptionsTest, theDrawSideTakesTheOptionsInTheSyncWalk) {
    Vyxlib::SetShaderQuality(2);
    Vyxlib::SetPostEffectSwitch(false);
    EXPECT_EQ(Vyxlib::GetShaderQuality(), 1u);
    EXPECT_TRUE(Vyxlib::IsPostEffectSwitchOn());
    SyncWalk();
    EXPECT_EQ(Vyxlib::GetShaderQuality(), 2u);
    EXPECT_FALSE(Vyxlib::IsPostEffectSwitchOn());
}

TEST_F(ScreenOptionsTest, postEffectsOffRunNoPassOfTheChainButKeepTheScenesFilters) {
    Vyxlib::PostEffectSwitches& game = Vyxlib::GetRenderSettings().m_Switch;
    game = Vyxlib::PostEffectSwitches{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    Vyxlib::SetPostEffectSwitch(false);
    SyncWalk();
    const Vyxlib::PostEffectSwitches& drawn = Vyxlib::GetDrawRenderSettings().m_Switch;
    for (const std::int32_t pass :
         {drawn.m_FxaaEnable, drawn.m_DofEnable, drawn.m_ToneMapEnable, drawn.m_GlareEnable,
          drawn.m_ColorCorrectEnable, drawn.m_HsvCorrectEnable, drawn.m_VelocityBlurEnable}) {
        EXPECT_EQ(pass, 0);
    }
    EXPECT_EQ(drawn.m_DisplayFilterEnable, 1) << "the scenes fade through it";
    EXPECT_EQ(drawn.m_LensFlareEnable, 1);
    EXPECT_EQ(drawn.m_LinearDepthRequest, 0) << "the scene's own request";
    EXPECT_EQ(game.m_FxaaEnable, 1) << "the game's settings stand";
    EXPECT_EQ(game.m_LinearDepthRequest, 0);
    // Switched on again, the next walk hands the scene's switches over whole.
    Vyxlib::SetPostEffectSwitch(true);
    SyncWalk();
    EXPECT_EQ(drawn.m_FxaaEnable, 1);
    EXPECT_EQ(drawn.m_LinearDepthRequest, 0);
}

} // namespace
