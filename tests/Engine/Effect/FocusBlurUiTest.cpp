// The menus' blur through the post chain's depth-of-field pass, on the real renderer: drawn only while
// the chain runs and the level is below 1.0, with the chain's focus distances and blend put back.
#include "Engine/Effect/ForcusResolve.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <gtest/gtest.h>

namespace {

class FocusBlurUi : public PostEffectFixture {
protected:
    void SetUp() override {
        PostEffectFixture::SetUp();
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        ASSERT_TRUE(ForcusResolve::Initialize());
        AllSwitchesOff();
        SetDofEnable(true);
        Vyxlib::SyncRenderSettings();
        GetDepthOfField().SetDistances(2.0f, 8.0f, 1.0f, 20.0f);
        GetDepthOfField().SetBlend(0.25f);
    }
    void TearDown() override {
        ForcusResolve::Exit();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
        PostEffectFixture::TearDown();
    }
    // The draws of one blur at `level`, and whether the chain's values came back.
    std::vector<std::string> Blur(float level) {
        FocusLevel focus;
        focus.level = level;
        StartTrace();
        ForcusResolve::DrawBlurUi(focus, &m_device);
        Context().SetTrace(nullptr);
        const Vyxlib::DofDistances& d = GetDepthOfField().Distances();
        EXPECT_FLOAT_EQ(d.m_FocusNear, 2.0f);
        EXPECT_FLOAT_EQ(d.m_FocusFar, 8.0f);
        EXPECT_FLOAT_EQ(d.m_BlurNear, 1.0f);
        EXPECT_FLOAT_EQ(d.m_BlurFar, 20.0f);
        EXPECT_FLOAT_EQ(GetDepthOfField().GetBlend(), 0.25f);
        return DrawTargets();
    }
};

TEST_F(FocusBlurUi, withoutThePostChainNothingIsDrawn) {
    ASSERT_FALSE(IsPostEffectActive());
    EXPECT_TRUE(Blur(0.4f).empty());
}

TEST_F(FocusBlurUi, withThePostChainTheDepthOfFieldPassDrawsAndCopiesBack) {
    BeginPostEffectFrame(&m_device);
    ASSERT_TRUE(IsPostEffectActive());
    EXPECT_TRUE(Blur(1.0f).empty()) << "level 1.0 is no blur";
    const std::vector<std::string> draws = Blur(0.4f);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_NE(std::find(draws.begin(), draws.end(), "dof blur"), draws.end());
    EXPECT_EQ(draws.back(), "buffer0") << "the blurred image goes back to the chain's current buffer";
    FinishFrameTargets(&m_device);
}

} // namespace
