// The lens flare's draw on the engine's device: its sprites through the immediate 3-D drawing onto a
// small target, read back.
#include "GameRender/LensFlare.h"
#include "GameRender/RenderSettingsEditor.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "Source_Dx11/Io/PadWork.h"
#include "tests/Source_Dx11/Graphic/PostEffectFixture.h"
#include "tests/support/NamedRows.h"
#include "tools/datakit/TexturePackWriter.h"

#include <vector>

namespace {

using valkor::test::PrintTo;

constexpr std::uint32_t kWidth = 64;
constexpr std::uint32_t kHeight = 36;

class LensFlareDraw : public PostEffectFixture {
protected:
    void SetUp() override {
        PostEffectFixture::SetUp();
        Vyxlib::ResetRenderSettings();
        Vyxlib::ResetRenderStates();
        Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable = 1;
        m_Target.Init();
        m_Target.SetSize(kWidth, kHeight, 0);
        ASSERT_EQ(m_Target.Create(), 0);
        const std::vector<std::uint8_t> white =
            datakit::DdsBytes({4, 4, 1, datakit::DdsFormat::kRgba8, {}, 255});
        m_PackBytes = datakit::TexturePack({white, white});
        ASSERT_TRUE(m_Pack.Construct(m_PackBytes.data(), m_PackBytes.size()));
        // Element 0 at the source, element 1 mirrored across the centre; the others have no image.
        auto& elements = Vyxlib::GetDrawRenderSettings().m_LensFlare;
        for (Vyxlib::LensFlareElement& e : elements) {
            e.m_TextureId = -1;
        }
        elements[0] = {{1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0.25f, 0};
        elements[1] = {{0.0f, 1.0f, 0.0f, 1.0f}, 2.0f, 0.25f, 1};
        m_State.m_Drawn = {{0.25f, 0.5f, 0.5f, 1.0f}, {0.25f, 0.0f, 0.0f, 0.0f}, 1.0f, 0.0f, true};
    }
    void TearDown() override {
        m_Pack.Destruct();
        m_Target.Release();
        PostEffectFixture::TearDown();
    }

    std::vector<std::uint8_t> Draw() {
        m_Target.Begin(&m_device);
        DrawLensFlareWith(&m_State, &m_Pack, m_device);
        m_Target.End(&m_device);
        return ReadPixels(*m_Target.m_Image.m_Texture);
    }
    static const std::uint8_t* Pixel(const std::vector<std::uint8_t>& p, std::uint32_t x, std::uint32_t y) {
        return &p[(std::size_t{y} * kWidth + x) * 4];
    }

    Vyxlib::CColorRenderTarget m_Target;
    std::vector<std::uint8_t> m_PackBytes;
    Vyxlib::CTexture m_Pack;
    LensFlareState m_State;
};

// The source at a quarter of the width: element 0 there in red, element 1 at three quarters in green,
// nothing at the centre or the corners.
TEST_F(LensFlareDraw, drawsTheElementsAlongTheLineThroughTheScreenCentre) {
    const std::vector<std::uint8_t> p = Draw();
    EXPECT_GT(Pixel(p, 16, 18)[0], 200);
    EXPECT_LT(Pixel(p, 16, 18)[1], 20);
    EXPECT_GT(Pixel(p, 48, 18)[1], 200);
    EXPECT_LT(Pixel(p, 48, 18)[0], 20);
    for (const auto& [x, y] : {std::pair{32u, 18u}, {0u, 0u}, {63u, 35u}, {16u, 2u}}) {
        EXPECT_LT(Pixel(p, x, y)[0], 20) << x << "," << y;
        EXPECT_LT(Pixel(p, x, y)[1], 20) << x << "," << y;
    }
    EXPECT_TRUE(Vyxlib::GetBlendEnable());
    EXPECT_EQ(Vyxlib::GetBlendMode(), 1u);
    EXPECT_EQ(Vyxlib::GetFrontFace(), 1u);
    EXPECT_EQ(Vyxlib::GetCullMode(), 0u);
}

// The flare starts off and only the editor turns it on: its switch edits the update side, and the
// draw sees it after the sync walk.
TEST_F(LensFlareDraw, theEditorsSwitchTurnsTheFlareOnForTheFrameAfterTheSyncWalk) {
    Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable = 0;
    Vyxlib::GetRenderSettings().m_LensFlare = Vyxlib::GetDrawRenderSettings().m_LensFlare;
    ASSERT_FALSE(IsLensFlareEnable());
    RenderSettingsEditorState editor{13, 5, 1}; // LensFlare open at its switch
    SetRenderSettingsEditorVisible(1);
    Vyxlib::SetPadRepeat(Vyxlib::kPadRight);
    UpdateRenderSettingsEditor(editor);
    SetRenderSettingsEditorVisible(0);
    EXPECT_TRUE(IsLensFlareEnable());
    EXPECT_LT(Pixel(Draw(), 16, 18)[0], 20); // the draw side is the frame's before the sync walk

    Vyxlib::SyncRenderSettings();
    EXPECT_GT(Pixel(Draw(), 16, 18)[0], 200);
}

TEST_F(LensFlareDraw, drawsOneStripPerElementWithAnImage) {
    const auto countDraws = [this] {
        StartTrace();
        Draw();
        int draws = 0;
        for (const platform::gpu::TraceEntry& entry : m_trace.Entries()) {
            draws += entry.call.rfind("Draw", 0) == 0 ? 1 : 0;
        }
        return draws;
    };
    EXPECT_EQ(countDraws(), 2);
    // An image id at the pack's count is past its end.
    Vyxlib::GetDrawRenderSettings().m_LensFlare[1].m_TextureId = 2;
    EXPECT_EQ(countDraws(), 1);
}

struct GateCase {
    const char* m_Name;
    bool m_Setting;
    bool m_Draw;
    float m_Intensity;
};

class LensFlareGates : public LensFlareDraw, public testing::WithParamInterface<GateCase> {};

// The setting off, a frame that says not to draw, or no intensity leave the target as it was.
TEST_P(LensFlareGates, leaveTheTargetUntouched) {
    Vyxlib::GetDrawRenderSettings().m_Switch.m_LensFlareEnable = GetParam().m_Setting ? 1 : 0;
    m_State.m_Drawn.m_Draw = GetParam().m_Draw;
    m_State.m_Drawn.m_Intensity = GetParam().m_Intensity;
    ExpectEveryPixel(Draw(), 0, 0, 0, 255);
}

const GateCase kGates[] = {
    {"settingOff", false, true, 1.0f},
    {"notToDraw", true, false, 1.0f},
    {"noIntensity", true, true, 0.0f},
};
INSTANTIATE_TEST_SUITE_P(Gates, LensFlareGates, testing::ValuesIn(kGates),
                         [](const testing::TestParamInfo<GateCase>& row) { return row.param.m_Name; });

TEST_F(LensFlareDraw, withoutTheResidentPackDrawsNothing) {
    m_Target.Begin(&m_device);
    DrawLensFlare(&m_State, m_device);
    DrawLensFlareWith(&m_State, nullptr, m_device);
    m_Target.End(&m_device);
    ExpectEveryPixel(ReadPixels(*m_Target.m_Image.m_Texture), 0, 0, 0, 255);
}

} // namespace
