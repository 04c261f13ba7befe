// FXAA on a flat area and across a stair-step edge at the size its texel constants are made for, its
// sampler restored after the draw, and the velocity blur's tap count.
#include "Source_Dx11/Graphic/Fxaa.h"
#include "Source_Dx11/Graphic/VelocityBlur.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

namespace {

class Fxaa : public PostEffectFixture {
protected:
    void TearDown() override {
        m_target.Release();
        PostEffectFixture::TearDown();
    }
    Vyxlib::CColorRenderTarget m_target;
};

TEST_F(Fxaa, leavesAFlatAreaUnchangedAndOpaque) {
    std::vector<float> texels;
    for (int i = 0; i < 16; ++i) {
        texels.insert(texels.end(), {0.3f, 0.6f, 0.2f, 0.5f});
    }
    Vyxlib::sTextureImage& source = MakeSource(4, 4, texels);
    MakeFloatTarget(m_target, 4, 4);
    EXPECT_EQ(Vyxlib::GetFxaa().Draw(&m_target, &source, &m_device), &m_target);
    const std::vector<float> out = ReadFloats(*m_target.m_Image.m_Texture);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        EXPECT_NEAR(out[i], 0.3f, 1e-5f) << "texel " << i / 4;
        EXPECT_NEAR(out[i + 1], 0.6f, 1e-5f) << "texel " << i / 4;
        EXPECT_NEAR(out[i + 2], 0.2f, 1e-5f) << "texel " << i / 4;
        EXPECT_FLOAT_EQ(out[i + 3], 1.0f);
    }
}

// A 45-degree stair of white above-right of black on a 1920 x 1080 image: the texels along the stair
// come out grey, the ones away from it keep their value.
TEST_F(Fxaa, softensAStairStepEdge) {
    constexpr std::uint32_t kW = 1920;
    constexpr std::uint32_t kH = 1080;
    std::vector<float> texels(std::size_t{kW} * kH * 4, 1.0f);
    for (std::uint32_t y = 0; y < kH; ++y) {
        for (std::uint32_t x = 0; x <= y && x < kW; ++x) {
            float* t = &texels[(std::size_t{y} * kW + x) * 4];
            t[0] = t[1] = t[2] = 0.0f;
        }
    }
    Vyxlib::sTextureImage& source = MakeSource(kW, kH, texels);
    m_target.Init();
    m_target.SetSize(kW, kH, 0);
    m_target.m_Format = platform::gpu::Format::kR32G32B32A32Float;
    ASSERT_EQ(m_target.Create(), 0);
    Vyxlib::GetFxaa().Draw(&m_target, &source, &m_device);
    const std::vector<float> out = ReadFloats(*m_target.m_Image.m_Texture);
    const auto at = [&out](std::uint32_t x, std::uint32_t y) { return out[(std::size_t{y} * kW + x) * 4]; };
    int softened = 0;
    for (std::uint32_t d = 100; d < 110; ++d) {
        const float onEdge = at(d, d);
        softened += onEdge > 0.02f && onEdge < 0.98f ? 1 : 0;
        EXPECT_FLOAT_EQ(at(d + 20, d), 1.0f) << "far above the edge at " << d;
        EXPECT_FLOAT_EQ(at(d, d + 20), 0.0f) << "far below the edge at " << d;
    }
    EXPECT_EQ(softened, 10);
}

TEST_F(Fxaa, putsTheSamplerOfSlotZeroBackAfterTheDraw) {
    SetDefaultAnisotropy(1);
    SetSamplerFilterMode(0, 2);
    Vyxlib::SetSamplerAddressMode(0, 4, 4, 4);
    Vyxlib::sTextureImage& source = MakeSource(1, 1, {0, 0, 0, 1});
    Vyxlib::GetFxaa().DrawFromTarget(nullptr, nullptr, &m_device);
    Vyxlib::GetFxaa().Draw(nullptr, &source, &m_device);
    const Vyxlib::SamplerRecord* record = GetSamplerRecord(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_MinMagMode, 1u);
    EXPECT_EQ(record->m_AddressU, 0u);
    EXPECT_EQ(record->m_AddressV, 0u);
    EXPECT_EQ(record->m_AddressW, 0u);
    EXPECT_EQ(record->m_Anisotropy, 1u);
}

TEST(VelocityBlurConstants, holdTheSampleCountAsAFloatAndTheScale) {
    Vyxlib::VelocityBlurValues values;
    EXPECT_EQ(Vyxlib::VelocityBlurConstants(values), (std::array<float, 4>{10.0f, 0.1f, 0.0f, 0.0f}));
    values.SetSampling(3);
    values.SetScale(0.5f);
    EXPECT_EQ(Vyxlib::VelocityBlurConstants(values), (std::array<float, 4>{3.0f, 0.5f, 0.0f, 0.0f}));
}

// Velocity a quarter of the image to the right everywhere, depth nearer than every pixel: each tap
// counts fully, so the red of texel 0 is the mean of the taps it takes.
TEST_F(Fxaa, theVelocityBlurTakesTheCentreAndOneTapLessThanItsCount) {
    Vyxlib::CVelocityBlur& blur = Vyxlib::GetVelocityBlur();
    Vyxlib::sTextureImage& velocity = MakeSource(1, 1, {0.25f, 0.0f, 0.0f, 1.0f});
    blur.m_Target.Begin(&m_device);
    BeginFullScreenPass(MakeShaderTag("PE00"), MakeShaderTag("CP00"), &m_device);
    DrawFullScreenPass(&velocity, &m_device);
    blur.m_Target.End(&m_device);
    Vyxlib::sTextureImage& colour =
        MakeSource(4, 1, {0, 0, 0, 1, 0.3f, 0, 0, 1, 0.6f, 0, 0, 1, 0.9f, 0, 0, 1});
    MakeFloatTarget(m_target, 4, 1);
    blur.SetScale(1.0f);
    struct Case {
        std::int32_t count;
        float red;
    };
    // SNORM holds 0.25 as 32 / 127: the taps land just past the texel centres.
    for (const Case& c : {Case{1, 0.0f}, Case{0, 0.0f}, Case{2, 0.15f}, Case{3, 0.3f}}) {
        blur.SetSampling(c.count);
        DrawVelocityBlur(&m_target, &colour, &colour, &m_device);
        EXPECT_NEAR(ReadFloats(*m_target.m_Image.m_Texture)[0], c.red, 0.01f) << "count " << c.count;
    }
}

TEST_F(Fxaa, theVelocityTargetIsSignedScreenSizedAndRemadeAtAResize) {
    Vyxlib::CVelocityBlur& blur = Vyxlib::GetVelocityBlur();
    ASSERT_NE(blur.m_Target.m_Image.m_Texture, nullptr);
    EXPECT_EQ(blur.m_Target.m_Format, platform::gpu::Format::kR8G8B8A8Snorm);
    EXPECT_EQ(blur.m_Target.m_Image.m_Texture->Desc().width, 640u);
    EXPECT_NE(blur.m_Buffer, nullptr);
    ResizePostEffects(320, 200);
    ASSERT_NE(blur.GetTexture()->m_Texture, nullptr);
    EXPECT_EQ(blur.GetTexture()->m_Texture->Desc().width, 320u);
    EXPECT_EQ(blur.GetTexture()->m_Texture->Desc().height, 200u);
    EXPECT_NE(blur.m_Buffer, nullptr);
}

} // namespace
