// The fonts on the real program loop, headless on the sample data: the boot binds the three slots and
// the shown settings editor prints its section list over the frame.
#include "GameRender/RenderSettingsEditor.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Pixels of the back buffer brighter than dark grey inside the rectangle (back-buffer pixels).
int BrightPixels(int x0, int y0, int x1, int y1, int* width) {
    std::uint32_t w = 0;
    std::uint32_t h = 0;
    const std::vector<std::uint8_t> pixels = readback::ReadBackBuffer(&w, &h);
    *width = static_cast<int>(w);
    if (pixels.empty()) {
        return -1;
    }
    int bright = 0;
    for (int y = y0; y < y1 && y < static_cast<int>(h); ++y) {
        for (int x = x0; x < x1 && x < static_cast<int>(w); ++x) {
            const std::uint8_t* p =
                &pixels[(static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4];
            bright += p[0] > 64 || p[1] > 64 || p[2] > 64 ? 1 : 0;
        }
    }
    return bright;
}

class FontsOnTheFrame : public testing::Test {
protected:
    FontsOnTheFrame()
        : m_previousFolder(std::filesystem::current_path()),
          m_sink([this](std::string_view line) { m_log += line; }) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~FontsOnTheFrame() override {
        SetRenderSettingsEditorVisible(0);
        std::filesystem::current_path(m_previousFolder);
    }
    bool Logged(const std::string& text) const { return m_log.find(text) != std::string::npos; }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previousFolder;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink;
};

TEST_F(FontsOnTheFrame, theBootBindsThreeSlotsAndTheShownEditorPrintsAtItsPlace) {
    ASSERT_EQ(AppInit(), 0);
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(MainLoopStep());
    }
    EXPECT_TRUE(Logged("TLoadStaticData: step 0 font slot 0: 1 pages")) << m_log;
    EXPECT_TRUE(Logged("TLoadStaticData: step 0 font slot 1: 1 pages")) << m_log;
    EXPECT_TRUE(Logged("TLoadStaticData: step 0 font slot 2: 2 pages")) << m_log;

    // The editor's section list starts at (100, 100) of the virtual screen.
    int width = 0;
    auto editorArea = [&width]() {
        BrightPixels(0, 0, 0, 0, &width);
        const float scale = static_cast<float>(width) / 1920.0f;
        return BrightPixels(static_cast<int>(100 * scale), static_cast<int>(100 * scale),
                            static_cast<int>(400 * scale), static_cast<int>(300 * scale), &width);
    };
    EXPECT_EQ(editorArea(), 0);
    SetRenderSettingsEditorVisible(1);
    ASSERT_TRUE(MainLoopStep());
    ASSERT_TRUE(MainLoopStep());
    EXPECT_GT(editorArea(), 100);
    AppExit();
}

} // namespace
