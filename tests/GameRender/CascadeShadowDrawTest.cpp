// The cascade shadow renderer and its caster shaders on the engine's device, read back from small
// targets.
#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/ShadowCaster.h"
#include "GameRender/ViewBounds.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/RenderSettings.h"
#include "Source_Dx11/Graphic/RenderTargetSlots.h"
#include "Source_Dx11/Graphic/RenderTier.h"
#include "platform/gpu/Trace.h"
#include "tests/GameRender/ShadowDrawFixture.h"
#include "tests/support/NamedRows.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

namespace gpu = platform::gpu;
using namespace shadow_scene;

struct MomentCase {
    const char* m_Name;
    float m_ClipZ;
    float m_Moment; // e at the depth after the commit's remap and the shader's 0.5 x + 0.5
};

class CasterMoments : public ShadowDraw, public testing::WithParamInterface<MomentCase> {};

// A box filling cascade 0's quadrant at one clip depth stores e = exp(20 d^10) and e squared.
TEST_P(CasterMoments, storeTheExponentialOfTheDepthPowerAndItsSquare) {
    Vyxlib::CShadowVsmBlurCascade map;
    map.Create(16, 16);
    SyncShaderParams();
    Vector4 ex = GetDrawShaderParams().Get(&ShaderGroupShadow::m_ExShadowParam)[1];
    ex.y = 10.0f;
    ex.z = 20.0f;
    GetDrawShaderParams().SetAt(&ShaderGroupShadow::m_ExShadowParam, 1, ex);
    Matrix44 flat = kIdentityMatrix;
    flat.m[2][2] = 0.0f;
    flat.m[3][2] = GetParam().m_ClipZ;
    SetCascadeMatrix(0, flat);
    Vyxlib::CImmediateRenderDevice device;
    map.BeginCaster(&device);
    BoxCaster box(m_Box.get(), {0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 0.0f});
    box.SetCascadeCount(1);
    SetCasterShaderVsm();
    box.DrawShadow(nullptr, 0);
    map.EndCaster(&device);
    const std::vector<float> texels = ReadFloats(*map.m_Map.m_Image.m_Texture);
    const float e = GetParam().m_Moment;
    const std::size_t lowerLeft = (std::size_t{12} * 16 + 4) * 4;
    EXPECT_NEAR(texels[lowerLeft], e, e * 1e-4f);
    EXPECT_NEAR(texels[lowerLeft + 1], e * e, e * e * 1e-4f);
    EXPECT_EQ(texels[lowerLeft + 3], 1.0f);
    // The other quadrants keep the clear value: a count of 1 draws cascade 0 alone.
    for (const std::size_t texel :
         {std::size_t{4 * 16 + 4}, std::size_t{4 * 16 + 12}, std::size_t{12 * 16 + 12}}) {
        EXPECT_EQ(texels[texel * 4], Vyxlib::kShadowCascadeClear) << "texel " << texel;
    }
    map.Release();
}

INSTANTIATE_TEST_SUITE_P(Depths, CasterMoments,
                         testing::Values(MomentCase{"half", -1.0f, 1.019723f},
                                         MomentCase{"threeQuarters", 0.0f, 3.084132f},
                                         MomentCase{"nearTheFar", 0.6f, 1068.03f}),
                         [](const testing::TestParamInfo<MomentCase>& row) {
                             return std::string(row.param.m_Name);
                         });

class CascadeScene : public ShadowDraw {
protected:
    void SetUp() override {
        ShadowDraw::SetUp();
        m_Renderer = GetSharedCascadeShadowRender();
        Vyxlib::SyncRenderSettings();
        SyncShaderParams();
        SetLookAtCamera(m_Camera, {0.0f, 12.0f, 16.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.5f, 200.0f,
                        64.0f / 36.0f);
        m_Plane = MakeVertexBuffer(*GetDeviceObject()->m_Device,
                                   {{-20, 0, -20, 1},
                                    {20, 0, -20, 1},
                                    {20, 0, 20, 1},
                                    {-20, 0, -20, 1},
                                    {20, 0, 20, 1},
                                    {-20, 0, 20, 1}},
                                   1);
        m_Target.SetSize(64, 36, 0);
        ASSERT_EQ(m_Target.Create(), 0);
    }
    void TearDown() override {
        m_Target.Release();
        m_Plane.reset();
        ReleaseSharedCascadeShadowRender(m_Renderer);
        ShadowDraw::TearDown();
    }

    // The ground plane with the shadow map bound, into the 64 x 36 target; through the given sampler
    // instead of slot 15's record when one is given.
    std::vector<std::uint8_t> DrawReceivers(gpu::SamplerState* sampler = nullptr) {
        Vyxlib::CImmediateRenderDevice device;
        m_Target.Begin(&device);
        m_Renderer->BindShadowMap();
        ApplySampler(15, device);
        if (sampler != nullptr) {
            device.GetContext()->PSSetSamplers(15, 1, &sampler);
        }
        GetDrawShaderParams().SetExShadowSwitch(0, true);
        GetDrawShaderParams().SetExShadowSwitch(1, true); // the cascade map alone, without slot 14's term
        SetCameraConstants(m_Camera);
        SetShaderWorldMatrix(kIdentityMatrix);
        SetShaders(kReceiverTag, 1, device);
        DrawBuffer(m_Plane.get(), 1, 6, 1);
        m_Target.End(&device);
        return ReadPixels(*m_Target.m_Image.m_Texture);
    }
    // A side x side field of boxes 6 apart from (x0, z0).
    std::vector<BoxCaster> BoxGrid(int side, float x0, float z0) {
        std::vector<BoxCaster> boxes;
        for (int i = 0; i < side * side; ++i) {
            boxes.emplace_back(m_Box.get(), Vector4{static_cast<float>(i % side) * 6.0f + x0, 1.0f,
                                                    static_cast<float>(i / side) * 6.0f + z0, 1.0f},
                               Vector4{1.5f, 2.0f, 1.5f, 0.0f});
        }
        return boxes;
    }
    static std::vector<CShadowCaster*> CastsOf(std::vector<BoxCaster>& boxes) {
        std::vector<CShadowCaster*> casts;
        for (BoxCaster& box : boxes) {
            casts.push_back(&box);
        }
        return casts;
    }
    int Grey(const std::vector<std::uint8_t>& pixels, const Vector4& world) {
        Vector4 screen;
        m_Camera.WorldToScreen(&screen, world);
        const int x = static_cast<int>(screen.x / 1920.0f * 64.0f);
        const int y = static_cast<int>(screen.y / 1080.0f * 36.0f);
        EXPECT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 36) << x << "," << y;
        return pixels[(static_cast<std::size_t>(std::clamp(y, 0, 35)) * 64 + std::clamp(x, 0, 63)) * 4];
    }

    // Light straight down and slightly sideways: the box's shadow lies just beside its foot.
    static constexpr Vector4 kLight{0.2f, -1.0f, 0.1f, 0.0f};
    CCascadeVariantShadowRender* m_Renderer = nullptr;
    Vyxlib::CCamera m_Camera;
    std::shared_ptr<gpu::Buffer> m_Plane;
    Vyxlib::CColorRenderTargetVr m_Target;
};

// The box is wide enough that the blur, which spreads the empty map's clear value a few texels into
// every shadow edge, leaves the middle of its shadow dark.
TEST_F(CascadeScene, aBoxAboveThePlaneDarkensThePixelsUnderIt) {
    BoxCaster box(m_Box.get(), {0.0f, 5.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 6.0f, 0.0f});
    std::vector<CShadowCaster*> casts{&box};
    CastShadows(*m_Renderer, m_Camera, kLight, casts);
    EXPECT_EQ(box.m_Draws, 1);
    EXPECT_GE(box.m_Count, 1u);
    const std::vector<std::uint8_t> pixels = DrawReceivers();
    const int shadowed = Grey(pixels, {1.0f, 0.0f, 0.5f, 1.0f});
    const int lit = Grey(pixels, {-6.0f, 0.0f, 4.0f, 1.0f});
    EXPECT_LT(shadowed + 60, lit) << "shadowed " << shadowed << ", lit " << lit;
    EXPECT_GE(lit, 250);
}

// A frame in which nothing casts must not show the shadows of the frame before.
TEST_F(CascadeScene, aFrameWithoutCastersShowsNoShadowOfTheFrameBefore) {
    BoxCaster box(m_Box.get(), {0.0f, 5.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 6.0f, 0.0f});
    std::vector<CShadowCaster*> casts{&box};
    CastShadows(*m_Renderer, m_Camera, kLight, casts);
    ASSERT_LT(Grey(DrawReceivers(), {1.0f, 0.0f, 0.5f, 1.0f}), 200);
    std::vector<CShadowCaster*> none;
    CastShadows(*m_Renderer, m_Camera, kLight, none);
    EXPECT_FALSE(m_Renderer->HasCasters());
    EXPECT_GE(Grey(DrawReceivers(), {1.0f, 0.0f, 0.5f, 1.0f}), 250);
    // The receivers' map holds the blurred empty map, which is the empty map.
    const std::vector<float> map = ReadFloats(*m_Renderer->m_ShadowMap.GetMapTexture()->m_Texture);
    for (std::size_t i = 0; i < map.size(); ++i) {
        ASSERT_NEAR(map[i], Vyxlib::kShadowCascadeClear, Vyxlib::kShadowCascadeClear * 1e-5f)
            << "value " << i;
    }
}

// The blur adds and filters the empty map's clear value: no sum may overflow into infinities, which
// filtering turns into NaN moments for the receivers.
TEST_F(CascadeScene, theBlurredMapsOfAFrameWithACasterStayFinite) {
    BoxCaster box(m_Box.get(), {0.0f, 5.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 6.0f, 0.0f});
    std::vector<CShadowCaster*> casts{&box};
    CastShadows(*m_Renderer, m_Camera, kLight, casts);
    for (Vyxlib::sTextureImage* image :
         {m_Renderer->m_ShadowMap.GetMapTexture(), m_Renderer->m_ShadowMap.GetAuxTexture()}) {
        const std::vector<float> values = ReadFloats(*image->m_Texture);
        const auto bad =
            std::count_if(values.begin(), values.end(), [](float v) { return !std::isfinite(v); });
        EXPECT_EQ(bad, 0) << "of " << values.size();
    }
}

// The blurred empty map stays in the targets, so only the first of several empty frames draws.
TEST_F(CascadeScene, emptyFramesAfterTheFirstDrawNothingUntilSomethingCasts) {
    BoxCaster box(m_Box.get(), {0.0f, 5.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 6.0f, 0.0f});
    std::vector<CShadowCaster*> casts{&box};
    std::vector<CShadowCaster*> none;
    const Vector4 underTheBox{1.0f, 0.0f, 0.5f, 1.0f};
    CastShadows(*m_Renderer, m_Camera, kLight, none);
    gpu::CallTrace trace;
    gpu::DeviceContext& context = *GetDeviceObject()->m_ImmediateContext;
    context.SetTrace(&trace);
    CastShadows(*m_Renderer, m_Camera, kLight, none);
    context.SetTrace(nullptr);
    EXPECT_TRUE(trace.Calls("DrawInstanced").empty()) << trace.Text();
    EXPECT_TRUE(trace.Calls("Draw").empty()) << trace.Text();
    EXPECT_TRUE(trace.Calls("ClearRenderTargetView").empty()) << trace.Text();
    EXPECT_GE(Grey(DrawReceivers(), underTheBox), 250);

    CastShadows(*m_Renderer, m_Camera, kLight, casts);
    EXPECT_LT(Grey(DrawReceivers(), underTheBox), 200);
    CastShadows(*m_Renderer, m_Camera, kLight, none);
    EXPECT_GE(Grey(DrawReceivers(), underTheBox), 250);
}

// Receivers project with the light cameras whatever the map holds; unfitted ones would look from the
// origin and make every receiving pixel filter a huge footprint.
TEST_F(CascadeScene, aFrameWithoutCastersStillFitsTheLightCamerasToTheView) {
    std::vector<CShadowCaster*> none;
    CastShadows(*m_Renderer, m_Camera, kLight, none);
    for (std::int32_t i = 0; i < kShadowCascadeCount; ++i) {
        Matrix44 viewProj;
        m_Renderer->GetShadowCamera(i)->GetViewProjMatrix(&viewProj, true);
        Vector4 corners[8];
        Vyxlib::CalcFrustumCorners(corners, m_Renderer->GetViewCamera(i));
        TransformPointsProject(corners, viewProj);
        for (const Vector4& p : corners) {
            EXPECT_LE(std::fabs(p.x), 1.0001f) << "cascade " << i;
            EXPECT_LE(std::fabs(p.y), 1.0001f) << "cascade " << i;
        }
    }
}

// The receivers sample the map at level 0, clamped: in the full tier 16 x anisotropically, in the
// software tier linearly, which moves only pixels along the shadows' edges.
TEST_F(CascadeScene, theFullTierReceiversFilterAnisotropicallyAndTheSoftwareTierLinearly) {
    // Low over a field of boxes, so the far shadows are minified along one axis; a larger target, so
    // that a pixel's footprint on the map is not wide in both axes.
    SetLookAtCamera(m_Camera, {0.0f, 2.5f, 24.0f, 1.0f}, {0.0f, 0.0f, -10.0f, 1.0f}, 0.5f, 200.0f,
                    64.0f / 36.0f);
    m_Target.Release();
    m_Target.SetSize(256, 144, 0);
    ASSERT_EQ(m_Target.Create(), 0);
    std::vector<BoxCaster> boxes = BoxGrid(5, -12.0f, -18.0f);
    std::vector<CShadowCaster*> casts = CastsOf(boxes);
    CastShadows(*m_Renderer, m_Camera, {0.5f, -1.0f, 0.3f, 0.0f}, casts);
    const std::vector<std::uint8_t> full = DrawReceivers();
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kSoftware);
    const std::vector<std::uint8_t> software = DrawReceivers();
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);

    gpu::SamplerDesc desc;
    desc.addressU = desc.addressV = desc.addressW = gpu::TextureAddressMode::kClamp;
    desc.borderColor = {0.0f, 0.0f, 0.0f, 1.0f};
    desc.minLod = desc.maxLod = 0.0f;
    desc.filter = gpu::Filter::kAnisotropic;
    desc.maxAnisotropy = 16;
    gpu::Device& device = *GetDeviceObject()->m_Device;
    const std::shared_ptr<gpu::SamplerState> anisotropic = device.CreateSamplerState(desc);
    desc.filter = gpu::Filter::kMinMagMipLinear;
    desc.maxAnisotropy = 1;
    const std::shared_ptr<gpu::SamplerState> linear = device.CreateSamplerState(desc);
    ASSERT_TRUE(anisotropic && linear);
    EXPECT_EQ(full, DrawReceivers(anisotropic.get()));
    EXPECT_EQ(software, DrawReceivers(linear.get()));

    std::size_t differing = 0;
    for (std::size_t i = 0; i < full.size(); i += 4) {
        differing += full[i] != software[i] ? 1 : 0;
    }
    EXPECT_GT(differing, 0u);
    EXPECT_LT(differing, full.size() / 4 / 10) << "of " << full.size() / 4;
}

// The software tier casts and blurs into a map of a third of the side: a ninth of Mesa's caster and
// blur fragments. The full tier keeps its 1536-texel map; the shadows of either land on the same pixels
// but for their edges.
TEST_F(CascadeScene, theSoftwareTierShadowsFromAMapOfAThirdOfTheSide) {
    EXPECT_EQ(m_Renderer->m_ShadowMap.m_Map.m_Width, 1536u);
    std::vector<BoxCaster> boxes = BoxGrid(3, -6.0f, -6.0f);
    std::vector<CShadowCaster*> casts = CastsOf(boxes);
    CastShadows(*m_Renderer, m_Camera, kLight, casts);
    const std::vector<std::uint8_t> full = DrawReceivers();

    ReleaseSharedCascadeShadowRender(m_Renderer);
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kSoftware);
    m_Renderer = GetSharedCascadeShadowRender();
    EXPECT_EQ(m_Renderer->m_ShadowMap.m_Map.m_Width, 512u);
    EXPECT_EQ(m_Renderer->m_ShadowMap.m_Map.m_Height, 512u);
    CastShadows(*m_Renderer, m_Camera, kLight, casts);
    const std::vector<std::uint8_t> software = DrawReceivers();
    Vyxlib::SetRenderTier(Vyxlib::RenderTier::kFull);

    std::size_t shadowed = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < full.size(); i += 4) {
        shadowed += full[i] < 200 ? 1 : 0;
        differing += (full[i] < 200) != (software[i] < 200) ? 1 : 0;
    }
    EXPECT_GT(shadowed, 20u);
    EXPECT_LT(differing, shadowed / 5) << "of " << shadowed << " shadowed pixels";
}

TEST_F(CascadeScene, theCasterTagIsShd0AgainAfterThePass) {
    BoxCaster box(m_Box.get(), {0.0f, 3.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 0.0f});
    std::vector<CShadowCaster*> casts{&box};
    CastShadows(*m_Renderer, m_Camera, kLight, casts);
    EXPECT_EQ(CasterShaderTag, MakeShaderTag("SHD0"));
}

} // namespace
