// The program on the sample data, headless: a scene task closes the loading doors over the screen,
// opens them again, then asks a question through the message window with a button guide; the frames
// read back on the render worker show the shut doors, then the window with its text and the guide bar
// with its line.
#include "app/AppMain.h"

#include "Game/Task/Control.h"
#include "Ui/CommonUiCtrl.h"
#include "tests/app/FrameCapture.h"
#include "tests/app/SampleProgram.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using Capture = FrameCapture;

// Stands in for the notice screen: loading doors, then a question.
class CUiScene : public Vyxlib::CTask {
public:
    enum Phase : int { kStart, kShut, kOpening, kAsked, kDone };

    std::uint32_t Init() override {
        m_sync = 1;
        return Vyxlib::kTaskRun;
    }
    std::uint32_t Update() override {
        CCommonUiCtrl& ui = GetCommonUiCtrl();
        switch (s_phase.load()) {
        case kStart:
            if (ui.IsSetUp()) {
                ui.StartLoading();
                s_phase = kShut;
            }
            break;
        case kShut:
            if (ui.IsFusumaReady() && ++m_frames > 4 && !s_shut.pixels.empty()) {
                ui.EndLoading();
                s_phase = kOpening;
            }
            break;
        case kOpening:
            if (!ui.GetFusuma()->IsActive()) {
                CMsgLayoutParam param;
                param.m_bDim = 0;
                ui.RequestMessage(param, "Continue?");
                ui.OpenHowTo("<A> decide");
                s_phase = kAsked;
            }
            break;
        default:
            break;
        }
        return Vyxlib::kTaskRun;
    }
    void Draw() override {
        // Render worker: the previous frame, finished.
        const CCommonUiCtrl& ui = GetCommonUiCtrl();
        const int phase = s_phase.load();
        if (phase == kShut && s_shut.pixels.empty() && ui.GetFusuma()->GetDrawState() == kUiWaiting &&
            ++m_shutFrames > 2) {
            Read(s_shut);
        }
        if (phase == kAsked && s_asked.pixels.empty() && ui.GetMessage()->GetDrawState() == kUiWaiting &&
            ui.GetHowTo(0)->GetDrawState() == kUiWaiting && ++m_askedFrames > 6) {
            Read(s_asked);
            s_phase = kDone;
        }
    }

    static void Read(Capture& out) { out.ReadPrevious(); }

    static inline std::atomic<int> s_phase{kStart};
    static inline Capture s_shut, s_asked; // written by the render worker, read after the loop
    int m_frames = 0;
    int m_shutFrames = 0, m_askedFrames = 0; // render worker
};

class CommonUiFrame : public SampleProgram {
protected:
    CommonUiFrame() : SampleProgram([]() -> Vyxlib::CTask* { return new CUiScene; }) {}
};

// The doors' dark wood frame or their pale paper panes.
bool IsDoor(const std::uint8_t* p) {
    const bool wood = p[0] > 70 && p[0] < 120 && p[1] > 35 && p[1] < 80 && p[2] < 50;
    const bool paper = p[0] > 190 && p[1] > 170 && p[2] > 130 && p[0] > p[2] + 30;
    return wood || paper;
}

TEST_F(CommonUiFrame, showsTheShutDoorsThenTheMessageWindowWithItsTextAndTheGuideLine) {
    ASSERT_EQ(AppInit(), 0);
    for (int step = 0; step < 3000 && CUiScene::s_phase.load() != CUiScene::kDone; ++step) {
        ASSERT_TRUE(MainLoopStep());
    }
    ASSERT_EQ(CUiScene::s_phase.load(), CUiScene::kDone);
    const Capture& shut = CUiScene::s_shut;
    ASSERT_FALSE(shut.pixels.empty());
    // Both halves of the doors cover the screen.
    EXPECT_TRUE(IsDoor(shut.At(0.1f, 0.5f)));
    EXPECT_TRUE(IsDoor(shut.At(0.9f, 0.5f)));
    EXPECT_TRUE(IsDoor(shut.At(0.5f, 0.1f)));

    const Capture& asked = CUiScene::s_asked;
    ASSERT_FALSE(asked.pixels.empty());
    EXPECT_FALSE(IsDoor(asked.At(0.1f, 0.5f))) << "the doors slid away";
    // The window: its dark blue frame around the centre, with white text on it.
    const std::uint8_t* frame = asked.At(0.5f - 250.0f / 1920.0f, 0.5f + 90.0f / 1080.0f);
    EXPECT_GT(frame[2], frame[0] + 40);
    int bright = 0;
    for (float x = 0.42f; x < 0.58f; x += 0.002f) {
        for (float y = 0.45f; y < 0.50f; y += 0.004f) {
            const std::uint8_t* p = asked.At(x, y);
            bright += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(bright, 10) << "the question's text";
    // The guide bar along the top right, its line ending at the bar's anchor near its right end.
    const auto brightIn = [&](float x0, float x1) {
        int n = 0;
        for (float x = x0; x < x1; x += 0.002f) {
            for (float y = 0.02f; y < 0.065f; y += 0.003f) {
                const std::uint8_t* p = asked.At(x, y);
                n += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(brightIn(0.85f, 0.955f), 10) << "the guide's text";
    EXPECT_EQ(brightIn(0.96f, 0.99f), 0) << "right-aligned at its anchor, inside the bar";
    const std::uint8_t* bar = asked.At(0.5f, 0.04f);
    EXPECT_GT(bar[1], bar[0]) << "the bar's green-grey panel";
    AppExit();
}

} // namespace
