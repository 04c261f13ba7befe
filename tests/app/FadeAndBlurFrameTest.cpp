// The program on the sample data, headless: a scene draws a red and blue picture and blurs it through
// the focus resolve; the common task lays a half white fade over it; the frame read back shows both,
// and the common task has taken the sample pointer hit areas in.
#include "app/AppMain.h"

#include "Engine/Effect/ForcusResolve.h"
#include "Engine/Effect/ScreenFade.h"
#include "Game/Task/Control.h"
#include "Game/Task/TaskCommon.h"
#include "Source_Dx11/Graphic/2D.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/Graphic/RenderStates.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Shader.h"
#include "Ui/PointerWork.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/app/SampleProgram.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct PixelReader : EngineStart {
    using EngineStart::ReadPixels;
};

// Stands in for the notice screen: a blurred two-colour picture under a white fade.
class CFadedPicture : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        m_sync = 1;
        ScreenFade::RaiseFade(1, 0.0f, 0.5f, 1, true);
        FocusLevel& focus = GetFocusLevel();
        focus.level = 1.0f;
        focus.target = 0.0f;
        focus.easing = 1;
        focus.frames = 1;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    void Draw() override {
        // On the render worker, which holds the context: the frame before this one, finished.
        if (s_blurredFrames >= 3 && s_pixels.empty()) {
            platform::gpu::Texture2D& texture = *GetPreviousFrameTarget()->GetTexture()->m_Texture;
            s_width = texture.Desc().width;
            s_height = texture.Desc().height;
            s_pixels = PixelReader::ReadPixels(texture);
        }
        Vyxlib::CImmediateRenderDevice device;
        const float r[2] = {1.0f, 0.0f};
        for (int half = 0; half < 2; ++half) {
            const float x0 = half == 0 ? -1.0f : 0.0f, x1 = x0 + 1.0f;
            const float b = 1.0f - r[half];
            const Vyxlib::C2DVertexColor quad[4] = {{x0, 1.0f, 0.0f, r[half], 0.0f, b, 1.0f},
                                                    {x0, -1.0f, 0.0f, r[half], 0.0f, b, 1.0f},
                                                    {x1, 1.0f, 0.0f, r[half], 0.0f, b, 1.0f},
                                                    {x1, -1.0f, 0.0f, r[half], 0.0f, b, 1.0f}};
            Vyxlib::SetBlendEnable(false);
            Vyxlib::SetDepthEnable(false);
            Vyxlib::C2D::RenderQuad(1, quad, &device, MakeShaderTag("2d00"));
        }
        const FocusLevel& blur = ForcusResolve::GetDrawBlur();
        ForcusResolve::DrawBlur(blur, &device);
        if (blur.level < 1.0f) {
            ++s_blurredFrames;
        }
    }
    static inline std::atomic<int> s_blurredFrames{0};
    // Written by the render worker before the frame loop ends the frame; read after it.
    static inline std::vector<std::uint8_t> s_pixels;
    static inline std::uint32_t s_width = 0, s_height = 0;
};

class FadeAndBlurFrame : public SampleProgram {
protected:
    FadeAndBlurFrame() : SampleProgram([]() -> Vyxlib::CTask* { return new CFadedPicture; }) {}
};

TEST_F(FadeAndBlurFrame, showsTheBlurredEdgeUnderTheHalfWhiteFade) {
    ASSERT_EQ(AppInit(), 0);
    // The resident batch may bring the hit areas in after the first blurred frames.
    for (int step = 0; step < 2000 && (CFadedPicture::s_pixels.empty() || !GetPointerAreas().HasScreen(0));
         ++step) {
        ASSERT_TRUE(MainLoopStep());
    }
    ASSERT_FALSE(CFadedPicture::s_pixels.empty());
    const std::vector<std::uint8_t>& pixels = CFadedPicture::s_pixels;
    const std::uint32_t w = CFadedPicture::s_width, h = CFadedPicture::s_height;
    auto at = [&](std::uint32_t x) { return &pixels[(std::size_t{h / 2} * w + x) * 4]; };
    // Far from the edge: red, or blue, half covered in white.
    EXPECT_NEAR(at(w / 8)[0], 255, 12);
    EXPECT_NEAR(at(w / 8)[1], 128, 12);
    EXPECT_NEAR(at(w / 8)[2], 128, 12);
    EXPECT_NEAR(at(w - w / 8)[0], 128, 12);
    EXPECT_NEAR(at(w - w / 8)[2], 255, 12);
    // At the edge the blur mixed both colours: neither is at either extreme.
    const std::uint8_t* edge = at(w / 2);
    EXPECT_GT(edge[0], 150);
    EXPECT_GT(edge[2], 150);
    EXPECT_LT(edge[0], 245);
    EXPECT_LT(edge[2], 245);
    // The common task took the sample hit areas in: every screen's block, 524 areas.
    for (std::int32_t screen = 0; screen < kPointerScreenCount; ++screen) {
        EXPECT_TRUE(GetPointerAreas().HasScreen(screen)) << screen;
    }
    EXPECT_NE(GetPointerAreas().Get(kPointerAreaCount - 1), nullptr);
    AppExit();
}

} // namespace
