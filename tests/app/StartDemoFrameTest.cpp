// The start demo on the program with the sample data, headless: school 2's demo runs through the real
// frame loop, and a frame read back on the render worker shows that school's emblem at the centre.
#include "app/AppMain.h"

#include "Game/Global/GameWork.h"
#include "Menu/Task/TaskMovieScenes.h"
#include "tests/app/FrameCapture.h"
#include "tests/app/SampleProgram.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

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
            s_frame.ReadPrevious();
            s_read = true;
        }
    }

    static inline std::atomic<bool> s_read{false};
    static inline FrameCapture s_frame; // written by the render worker, read after the loop
    int m_drawn = 0;                    // render worker
};

class StartDemoFrame : public SampleProgram {
protected:
    StartDemoFrame() : SampleProgram([]() -> Vyxlib::CTask* { return new CReadBackDemo; }) {}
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
    const FrameCapture& frame = CReadBackDemo::s_frame;
    ASSERT_FALSE(frame.pixels.empty());
    EXPECT_TRUE(IsGreen(frame.At(0.5f, 0.5f))) << "school 2's emblem at the centre";
    EXPECT_FALSE(IsGreen(frame.At(0.5f, 0.08f))) << "nothing above the emblem";
    AppExit();
}

} // namespace
