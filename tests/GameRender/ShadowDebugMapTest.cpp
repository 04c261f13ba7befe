// The cascade renderer's debug view: its map drawn into the debug rectangle of the virtual screen.
#include "GameRender/CascadeVariantShadowRender.h"
#include "GameRender/ShadowCaster.h"
#include "tests/GameRender/ShadowDrawFixture.h"

#include <string>
#include <vector>

namespace {

using namespace shadow_scene;

class ShadowDebugMap : public ShadowDraw {
protected:
    void SetUp() override {
        ShadowDraw::SetUp();
        ASSERT_TRUE(RegisterEngineShaders(*GetDeviceObject()->m_Device));
        m_Renderer = GetSharedCascadeShadowRender();
        Vyxlib::SyncRenderSettings();
        SyncShaderParams();
        m_Target.SetSize(64, 36, 0);
        m_Target.SetClearColor(0.5f, 0.25f, 0.75f);
        ASSERT_EQ(m_Target.Create(), 0);
    }
    void TearDown() override {
        m_Target.Release();
        ReleaseSharedCascadeShadowRender(m_Renderer);
        ShadowDraw::TearDown();
    }

    // The pixel of the 64 x 36 target under a point of the 1920 x 1080 virtual screen.
    static std::string At(const std::vector<std::uint8_t>& pixels, float x, float y) {
        const std::size_t px = static_cast<std::size_t>(x / 1920.0f * 64.0f);
        const std::size_t py = static_cast<std::size_t>(y / 1080.0f * 36.0f);
        const std::uint8_t* p = &pixels[(py * 64 + px) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }

    CCascadeVariantShadowRender* m_Renderer = nullptr;
    Vyxlib::CColorRenderTargetVr m_Target;
};

// A box that fills cascade 0's quadrant (the lower left of the map) stores its moments there; with the
// exponential constant negated for the test they lie below 1: e = exp(-20 x 0.75^10) = 0.324 and e
// squared 0.105, with the stencil channel 0. The empty quadrants show the blurred empty map, whose
// moments saturate to yellow. The debug rectangle is 512 x 512 at (1344, 344); the rest of the target
// keeps its clear colour.
TEST_F(ShadowDebugMap, theCascadeMapShowsInsideTheDebugRectangleOnly) {
    Vector4 ex = GetDrawShaderParams().Get(&ShaderGroupShadow::m_ExShadowParam)[1];
    ex.z = -20.0f;
    GetDrawShaderParams().SetAt(&ShaderGroupShadow::m_ExShadowParam, 1, ex);
    Matrix44 flat = kIdentityMatrix;
    flat.m[2][2] = 0.0f;
    flat.m[3][2] = 0.0f;
    SetCascadeMatrix(0, flat);
    Vyxlib::CImmediateRenderDevice device;
    m_Renderer->m_ShadowMap.BeginCaster(&device);
    BoxCaster box(m_Box.get(), {0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 2.0f, 0.0f});
    box.SetCascadeCount(1);
    SetCasterShaderVsm();
    box.DrawShadow(nullptr, 0);
    m_Renderer->m_ShadowMap.EndCaster(&device);
    CasterShaderTag = MakeShaderTag("SHD0");

    m_Target.Begin(&device);
    const std::string clear = At(ReadPixels(*m_Target.m_Image.m_Texture), 0.0f, 0.0f);
    ASSERT_EQ(clear, "128,64,191");
    m_Renderer->DrawDebugMap();
    m_Target.End(&device);
    const std::vector<std::uint8_t> pixels = ReadPixels(*m_Target.m_Image.m_Texture);

    EXPECT_EQ(At(pixels, 1344.0f + 128.0f, 344.0f + 384.0f), "83,27,0") << "cascade 0's quarter";
    for (const auto& [x, y] : {std::pair{1344.0f + 384.0f, 344.0f + 128.0f},
                               {1344.0f + 128.0f, 344.0f + 128.0f},
                               {1344.0f + 384.0f, 344.0f + 384.0f}}) {
        EXPECT_EQ(At(pixels, x, y), "255,255,0") << "an empty quarter at " << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{1300.0f, 600.0f},
                               {1900.0f, 600.0f},
                               {1600.0f, 300.0f},
                               {1600.0f, 900.0f},
                               {100.0f, 100.0f}}) {
        EXPECT_EQ(At(pixels, x, y), clear) << "outside the rectangle at " << x << "," << y;
    }
}

} // namespace
