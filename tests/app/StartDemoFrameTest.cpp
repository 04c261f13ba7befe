// The start demo on the program with the sample data, headless: school 2's demo runs through the real
// frame loop, and a frame read back on the render worker shows that school's emblem at the centre.
#include "app/AppMain.h"

#include "Game/Global/GameWork.h"
#include "Menu/Task/TaskMovieScenes.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/app/SampleProgram.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct PixelReader : EngineStart {
    using EngineStart::ReadPixels;
};

// Stands in for the notice screen: the start demo of school 2, read back while it is drawn.
class CReadBackDemo : public CTaskStartDemo {
public:
    std::uint32_t Init() override {
        GetGameWork().school = 2;
        return CTaskStartDemo::Init();
    }
    void Draw() override {
        CTaskStartDemo::Draw();
        // Render worker: the previous frame, finished, once the demo has drawn a few frames.
        if (IsDrawn() && !s_read.load() && ++m_drawn > 8) {
            platform::gpu::Texture2D& texture = *GetPreviousFrameTarget()->GetTexture()->m_Texture;
            s_width = texture.Desc().width;
            s_height = texture.Desc().height;
            s_pixels = PixelReader::ReadPixels(texture);
            s_read = true;
        }
    }

    static inline std::atomic<bool> s_read{false};
    static inline std::vector<std::uint8_t> s_pixels; // written by the render worker, read after the loop
    static inline std::uint32_t s_width = 0, s_height = 0;
    int m_drawn = 0; // render worker
};

class StartDemoFrame : public SampleProgram {
protected:
    StartDemoFrame() : SampleProgram([]() -> Vyxlib::CTask* { return new CReadBackDemo; }) {}

    const std::uint8_t* At(float fx, float fy) const {
        const auto x = static_cast<std::uint32_t>(fx * static_cast<float>(CReadBackDemo::s_width));
        const auto y = static_cast<std::uint32_t>(fy * static_cast<float>(CReadBackDemo::s_height));
        return &CReadBackDemo::s_pixels[(std::size_t{y} * CReadBackDemo::s_width + x) * 4];
    }
};

bool IsGreen(const std::uint8_t* p) {
    return p[1] > p[0] + 30 && p[1] > p[2] + 30;
}

TEST_F(StartDemoFrame, showsOnlyTheChosenSchoolsEmblem) {
    ASSERT_EQ(AppInit(), 0);
    for (int step = 0; step < 3000 && !CReadBackDemo::s_read.load(); ++step) {
        ASSERT_TRUE(MainLoopStep());
    }
    ASSERT_TRUE(CReadBackDemo::s_read.load());
    ASSERT_FALSE(CReadBackDemo::s_pixels.empty());
    EXPECT_TRUE(IsGreen(At(0.5f, 0.5f))) << "school 2's emblem at the centre";
    EXPECT_FALSE(IsGreen(At(0.5f, 0.08f))) << "nothing above the emblem";
    AppExit();
}

} // namespace
