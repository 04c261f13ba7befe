// FXAA on a flat area, across a stair-step edge and on noise against a CPU model of the pass in each
// tier, its sampler restored after the draw, and the velocity blur's tap count.
#include "Source_Dx11/Graphic/Fxaa.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "Source_Dx11/Graphic/VelocityBlur.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string>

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

// A 45-degree stair of white above-right of black on a 1920 x 1080 image: in either tier the texels
// along the stair come out grey, the ones away from it keep their value.
TEST_F(Fxaa, softensAStairStepEdgeInEitherTier) {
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
    for (const Vyxlib::RenderTier tier : {Vyxlib::RenderTier::kFull, Vyxlib::RenderTier::kSoftware}) {
        SCOPED_TRACE(tier == Vyxlib::RenderTier::kFull ? "full tier" : "software tier");
        Vyxlib::SetRenderTier(tier);
        Vyxlib::GetFxaa().Draw(&m_target, &source, &m_device);
        Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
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
}

// A model of the simple FXAA on the CPU: bilinear samples at level 0 with clamped addressing, the
// texel constants of a 1920 x 1080 screen and the corner half a 1280 x 720 texel up and left. The
// software tier's: the corners are the image's own texel corners (the same at 1280 x 720) and only the
// two taps close in count, never the two further out.
class FxaaModel {
public:
    FxaaModel(std::uint32_t width, std::uint32_t height, const std::vector<float>& rgba, bool software)
        : m_Width(width), m_Height(height), m_Rgba(rgba), m_Software(software) {}

    struct Result {
        std::array<float, 3> rgb;
        // How far the luma of B lies from the ends of the local range: near 0 either tap may win.
        float margin;
    };

    Result At(std::uint32_t x, std::uint32_t y) const {
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(m_Width);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(m_Height);
        const float pu = u - (m_Software ? 0.5f / static_cast<float>(m_Width) : 1.0f / 2560.0f);
        const float pv = v - (m_Software ? 0.5f / static_cast<float>(m_Height) : 1.0f / 1440.0f);
        const float tu = 1.0f / static_cast<float>(m_Width);
        const float tv = 1.0f / static_cast<float>(m_Height);
        const float lNW = Luma(Sample(pu, pv));
        const float lNE = Luma(Sample(pu + tu, pv));
        const float lSW = Luma(Sample(pu, pv + tv));
        const float lSE = Luma(Sample(pu + tu, pv + tv));
        const float lM = Luma(Sample(u, v));
        float dx = (lSW + lSE) - (lNW + lNE);
        float dy = (lNW + lSW) - (lNE + lSE);
        const float reduce = std::max((lNW + lNE + lSW + lSE) * 0.03125f, 0.0078125f);
        const float r = 1.0f / (std::min(std::abs(dx), std::abs(dy)) + reduce);
        dx = std::clamp(dx * r, -8.0f, 8.0f) / 1920.0f;
        dy = std::clamp(dy * r, -8.0f, 8.0f) / 1080.0f;
        const auto mix = [](const std::array<float, 3>& p, const std::array<float, 3>& q, float wp,
                            float wq) {
            return std::array<float, 3>{p[0] * wp + q[0] * wq, p[1] * wp + q[1] * wq, p[2] * wp + q[2] * wq};
        };
        const std::array<float, 3> a =
            mix(Sample(u - dx / 6.0f, v - dy / 6.0f), Sample(u + dx / 6.0f, v + dy / 6.0f), 0.5f, 0.5f);
        if (m_Software) {
            return {a, 1.0f};
        }
        const std::array<float, 3> outer =
            mix(Sample(u - dx / 2.0f, v - dy / 2.0f), Sample(u + dx / 2.0f, v + dy / 2.0f), 0.25f, 0.25f);
        const std::array<float, 3> b = mix(a, outer, 0.5f, 1.0f);
        const float lB = Luma(b);
        const float lMin = std::min({lNW, lNE, lSW, lSE, lM});
        const float lMax = std::max({lNW, lNE, lSW, lSE, lM});
        const bool inside = lMin <= lB && lB < lMax;
        return {inside ? b : a, std::min(std::abs(lB - lMin), std::abs(lB - lMax))};
    }

private:
    static float Luma(const std::array<float, 3>& c) { return 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2]; }

    float Texel(std::int32_t x, std::int32_t y, std::size_t channel) const {
        const auto cx =
            static_cast<std::size_t>(std::clamp<std::int32_t>(x, 0, static_cast<std::int32_t>(m_Width) - 1));
        const auto cy =
            static_cast<std::size_t>(std::clamp<std::int32_t>(y, 0, static_cast<std::int32_t>(m_Height) - 1));
        return m_Rgba[(cy * m_Width + cx) * 4 + channel];
    }

    std::array<float, 3> Sample(float u, float v) const {
        const float fx = u * static_cast<float>(m_Width) - 0.5f;
        const float fy = v * static_cast<float>(m_Height) - 0.5f;
        const float x0 = std::floor(fx);
        const float y0 = std::floor(fy);
        const float ax = fx - x0;
        const float ay = fy - y0;
        const auto ix = static_cast<std::int32_t>(x0);
        const auto iy = static_cast<std::int32_t>(y0);
        std::array<float, 3> out{};
        for (std::size_t c = 0; c < 3; ++c) {
            const float top = Texel(ix, iy, c) * (1.0f - ax) + Texel(ix + 1, iy, c) * ax;
            const float bottom = Texel(ix, iy + 1, c) * (1.0f - ax) + Texel(ix + 1, iy + 1, c) * ax;
            out[c] = top * (1.0f - ay) + bottom * ay;
        }
        return out;
    }

    std::uint32_t m_Width;
    std::uint32_t m_Height;
    const std::vector<float>& m_Rgba;
    bool m_Software;
};

struct FxaaTierCase {
    const char* name;
    Vyxlib::RenderTier tier;
    bool software;
};
void PrintTo(const FxaaTierCase& row, std::ostream* out) {
    *out << row.name;
}

class FxaaOfTier : public Fxaa, public testing::WithParamInterface<FxaaTierCase> {
protected:
    void TearDown() override {
        Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);
        Fxaa::TearDown();
    }
};

// Noise has an edge at almost every texel, so nearly every pixel takes the taps along its own
// direction: they must be plain bilinear samples at level 0, whatever the anisotropic record says. The
// software tier's luma of single texels must find the same direction as the full tier's bilinear corners.
TEST_P(FxaaOfTier, takesBilinearLevelZeroSamplesAlongTheEdgeDirection) {
    Vyxlib::SetRenderTier(GetParam().tier);
    constexpr std::uint32_t kW = 96;
    constexpr std::uint32_t kH = 54;
    std::vector<float> texels(std::size_t{kW} * kH * 4, 1.0f);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < texels.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        texels[i] = i % 4 == 3 ? 1.0f : static_cast<float>((seed >> 16) & 255) / 255.0f;
    }
    Vyxlib::sTextureImage& source = MakeSource(kW, kH, texels);
    MakeFloatTarget(m_target, kW, kH);
    Vyxlib::GetFxaa().Draw(&m_target, &source, &m_device);
    const std::vector<float> out = ReadFloats(*m_target.m_Image.m_Texture);
    const FxaaModel model(kW, kH, texels, GetParam().software);
    int compared = 0;
    int wrong = 0;
    for (std::uint32_t y = 0; y < kH; ++y) {
        for (std::uint32_t x = 0; x < kW; ++x) {
            const FxaaModel::Result wanted = model.At(x, y);
            if (wanted.margin < 1e-3f) {
                continue;
            }
            ++compared;
            const float* got = &out[(std::size_t{y} * kW + x) * 4];
            for (std::size_t c = 0; c < 3; ++c) {
                if (std::abs(got[c] - wanted.rgb[c]) > 2e-3f && ++wrong <= 5) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << c << ": " << got[c]
                                  << " instead of " << wanted.rgb[c];
                }
            }
        }
    }
    EXPECT_GT(compared, static_cast<int>(kW * kH * 9 / 10));
    EXPECT_EQ(wrong, 0);
}

const FxaaTierCase kFxaaTierCases[] = {
    {"fullTierChoosesBetweenTheNearAndFarTaps", Vyxlib::RenderTier::kFull, false},
    {"softwareTierTakesTheNearTaps", Vyxlib::RenderTier::kSoftware, true},
};
INSTANTIATE_TEST_SUITE_P(Tiers, FxaaOfTier, testing::ValuesIn(kFxaaTierCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Fxaa, putsTheSamplerOfSlotZeroBackAndLeavesDepthWritesAndTheStencilAlone) {
    Vyxlib::SetDepthWrite(true);
    SetStencilEnable(true);
    SetDefaultAnisotropy(1);
    Vyxlib::SyncSamplerQuality();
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
    EXPECT_TRUE(Vyxlib::GetDepthWrite());
    EXPECT_TRUE(GetStencilEnable());
    EXPECT_FALSE(Vyxlib::GetDepthEnable());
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
    // The object's setters are the game's: the draw sees them after the sync walk.
    blur.SetScale(1.0f);
    struct Case {
        std::int32_t count;
        float red;
    };
    // SNORM holds 0.25 as 32 / 127: the taps land just past the texel centres.
    for (const Case& c : {Case{1, 0.0f}, Case{0, 0.0f}, Case{2, 0.15f}, Case{3, 0.3f}}) {
        blur.SetSampling(c.count);
        Vyxlib::SyncRenderSettings();
        EXPECT_EQ(Vyxlib::VelocityBlurConstants(blur.Values())[0], static_cast<float>(c.count));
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
