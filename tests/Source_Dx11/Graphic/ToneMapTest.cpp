// The tone curve on a tiny target, the exposure adaptation, and the luminance measurement read back
// through its staging copy.
#include "Source_Dx11/Graphic/ToneMap.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

namespace {

namespace gpu = platform::gpu;

class ToneMap : public PostEffectFixture {
protected:
    void TearDown() override {
        // The target is released while the engine is still up; as a member it would otherwise last
        // until after the fixture's TearDown.
        m_target.Release();
        PostEffectFixture::TearDown();
    }
    Vyxlib::CColorRenderTarget m_target;
};

TEST(ToneMapConstants, theBrightnessTermIsClampedIntoZeroToOne) {
    struct Case {
        float brightness, c;
    };
    // The third constant is 1 - brightness limited to 0..1: 1.5 gives -0.5 and so 0, -0.2 gives
    // 1.2 and so 1, and 0.8 gives 0.2. The other three must not move with it.
    for (const Case& c : {Case{1.5f, 0.0f}, Case{-0.2f, 1.0f}, Case{0.8f, 0.2f}}) {
        Vyxlib::ToneMapValues values;
        values.m_Brightness = c.brightness;
        const std::array<float, 4> constants = ToneMapConstants(values);
        EXPECT_NEAR(constants[2], c.c, 1e-6f) << "brightness " << c.brightness;
        EXPECT_FLOAT_EQ(constants[0], 0.08f);
        EXPECT_FLOAT_EQ(constants[1], 0.18f);
        EXPECT_FLOAT_EQ(constants[3], 1.15f);
    }
}

// At the defaults 0.1 maps to about 0.292, 0.5 to 0.936, 1.0 to 1.0 (clamped), 0 to 0; alpha follows
// the curve without the contrast (1.0 gives 0.964).
TEST_F(ToneMap, theCurveAtTheDefaultsGivesTheWorkedValues) {
    // Two RGBA texels: the first carries 0.1, 0.5 and 1.0 in its colour channels with alpha 1, and
    // the second is zero throughout. One draw thus covers four inputs of the curve.
    Vyxlib::sTextureImage& source = MakeSource(2, 1, {0.1f, 0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    MakeFloatTarget(m_target, 2, 1);
    DrawToneMapTo(GetToneMapRecord(), &m_target, &source, &m_device);
    const std::vector<float> out = ReadFloats(*m_target.m_Image.m_Texture);
    const float wanted[8] = {0.2922f, 0.9362f, 1.0f, 0.9642f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(out[i], wanted[i], 1e-3f) << "channel " << i;
    }
}

TEST_F(ToneMap, theExposureMovesAHundredthOfTheWayPerChainRunOnlyWhileTheToneMapIsOn) {
    AllSwitchesOff();
    SetAverageLuma(1.0f);
    // Setters take effect for drawing after this walk copies the settings across, so it follows
    // each change below.
    Vyxlib::SyncRenderSettings();
    BeginPostEffectFrame(&m_device);
    RenderPostEffects(nullptr, false, &m_device);
    // This is a reference into the draw-side settings, so the later checks read the current value
    // without fetching it again.
    const float& adapted = Vyxlib::GetDrawRenderSettings().m_ToneMap.m_AdaptedLuma;
    EXPECT_FLOAT_EQ(adapted, 0.08f);
    SetToneMapEnable(true);
    Vyxlib::SyncRenderSettings();
    RenderPostEffects(nullptr, false, &m_device);
    // One step from 0.08 towards the average of 1.0 is 0.08 + 0.92 * 0.01 = 0.0892.
    EXPECT_NEAR(adapted, 0.0892f, 1e-6f);
    // The chain run above was the first step, so 99 more make 100. The remaining distance is 0.92
    // * 0.99^100, about 0.337, which leaves 0.663.
    for (int i = 1; i < 100; ++i) {
        // The sync walk of each frame keeps the chain's exposure.
        Vyxlib::SyncRenderSettings();
        UpdateAdaptedLuma();
    }
    EXPECT_NEAR(adapted, 0.663f, 1e-3f);
}

TEST_F(ToneMap, theMeasuredLumaIsTheAverageBrightnessOfTheSource) {
    struct Case {
        float r, g, b, luma;
    };
    // 8-bit targets: the luma is read back as a byte over 255.
    for (const Case& c : {Case{0.5f, 0.5f, 0.5f, 128.0f / 255.0f}, Case{1.0f, 0.0f, 0.0f, 76.0f / 255.0f},
                          Case{0.0f, 0.0f, 0.0f, 0.0f}}) {
        std::vector<float> texels;
        // The 64 texels fill the 8 x 8 source with one colour, so the average equals that colour's
        // luma whatever the reduction steps are.
        for (int i = 0; i < 64; ++i) {
            texels.insert(texels.end(), {c.r, c.g, c.b, 1.0f});
        }
        Vyxlib::sTextureImage& source = MakeSource(8, 8, texels);
        // Pure red weighs about 0.299, which is 76 of 255. The tolerance of one and a half byte
        // steps allows for rounding on the way down.
        EXPECT_NEAR(MeasureAverageLuma(&source, &m_device), c.luma, 1.5f / 255.0f) << c.r << " " << c.g;
        // The arguments may be evaluated in either order. The stored value matches both ways,
        // because the line above measured the same source.
        EXPECT_FLOAT_EQ(GetMeasuredAverageLuma(), MeasureAverageLuma(&source, &m_device));
    }
}

TEST_F(ToneMap, aMeasurementWithoutItsReadbackCopyIsZero) {
    ReleaseLumaTargets();
    {
        // The four targets are made, the staging copy after them is refused.
        gpu::ScopedCreateFailure refuse(gpu::CreateCall::kTexture2D, 1, 4);
        CreateLumaTargets();
    }
    // A white source would measure about 1, so the 0 below can only come from the missing copy.
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {1.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(MeasureAverageLuma(&source, &m_device), 0.0f);
}

TEST_F(ToneMap, restartingThePostEffectsPutsEverySettingBackToItsDefault) {
    SetToneMapEnable(true);
    SetFxaaEnable(false);
    SetAverageLuma(1.0f);
    UpdateAdaptedLuma();
    SetShadowCamFar(3.0f);
    ExitPostEffects();
    InitPostEffects();
    EXPECT_FALSE(IsToneMapEnable());
    EXPECT_TRUE(IsFxaaEnable());
    EXPECT_FLOAT_EQ(GetAverageLuma(), 0.0f);
    // No SyncRenderSettings runs after the restart, so the draw-side values must be at their
    // defaults without one.
    EXPECT_FLOAT_EQ(Vyxlib::GetDrawRenderSettings().m_ToneMap.m_AdaptedLuma, 0.08f);
    EXPECT_FLOAT_EQ(GetShadowCamFar(), 200.0f);
    EXPECT_FALSE(Vyxlib::GetDrawRenderSettings().m_Switch.m_ToneMapEnable);
}

} // namespace
