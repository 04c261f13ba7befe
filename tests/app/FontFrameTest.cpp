// The fonts on the real program loop, headless on the sample data: the boot binds the three slots, the
// shown settings editor prints its section list over the frame, and the grid prints of the current font
// draw their columns.
#include "Game/Task/Control.h"
#include "GameRender/RenderSettingsEditor.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Graphic/RenderDevice.h"
#include "Source_Dx11/System/Task.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/FrameCapture.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/datakit/TexturePackWriter.h"

#include <gtest/gtest.h>

#include <chrono>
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

// Stands in for the scene the boot goes to once the fonts are bound (the copyright notice). Nothing in
// the game prints through the grid path, so this scene does: the five vertical grid prints of the
// current font, with a page set of 42 white grid pages lent to that font for the draw.
class GridPrintScene : public Vyxlib::CTask {
public:
    static constexpr int kCaptureDraw = 6;
    GridPrintScene() { s_scene = this; }
    ~GridPrintScene() override {
        m_pages.Destruct();
        s_scene = nullptr;
    }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override { return Vyxlib::kTaskRun; }
    // Render worker.
    void Draw() override {
        ++m_draws;
        if (!m_pagesTried) {
            m_pagesTried = true;
            // One-byte cells of 16 x 16 page pixels.
            datakit::DdsImage page;
            page.width = 256;
            page.height = 128;
            page.fill = 255;
            const auto pack =
                datakit::TexturePack(std::vector<std::vector<std::uint8_t>>(42, datakit::DdsBytes(page)));
            m_pagesReady = m_pages.Construct(pack.data(), pack.size());
        }
        Vyxlib::SelectFont(0);
        Vyxlib::CFontUTF8* font = Vyxlib::GetCurrentFont();
        if (font == nullptr || !Vyxlib::IsFontSlotDrawReady(0) || !m_pagesReady) {
            return;
        }
        Vyxlib::CTexture* own = font->GetTexture();
        font->SetTexture(&m_pages);
        const Vyxlib::CImmediateRenderDevice device;
        Vyxlib::FontPrintGridVertical("AB", 200.0f, 200.0f, &device);
        Vyxlib::FontPrintGridVerticalColor("AB", 500.0f, 200.0f, 1.0f, 0.0f, 0.0f, 1.0f, &device);
        Vyxlib::FontPrintGridVerticalColorScale("AB", 800.0f, 200.0f, 0.0f, 1.0f, 0.0f, 1.0f, 2.0f, 2.0f,
                                                &device);
        // End-aligned along the column: it ends at y 200.
        Vyxlib::FontPrintGridVerticalColorScaleAlign("AB", 1100.0f, 200.0f, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f,
                                                     2.0f, 1, 0, &device);
        Vyxlib::FontPrintGridVerticalColorScaleAlignSpace("AB", 1400.0f, 200.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f,
                                                          1.0f, 0, 0, 16.0f, 0.0f, &device);
        font->SetTexture(own);
        if (m_draws == kCaptureDraw) {
            m_capture.ReadPrevious();
        }
    }
    static inline GridPrintScene* s_scene = nullptr;
    int m_draws = 0;        // render worker
    FrameCapture m_capture; // render worker; read once the frames are done

private:
    Vyxlib::CTexture m_pages;
    bool m_pagesTried = false;
    bool m_pagesReady = false;
};

class GridPrintsOnTheFrame : public FontsOnTheFrame {
protected:
    GridPrintsOnTheFrame()
        : m_previous(ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new GridPrintScene; })) {}
    ~GridPrintsOnTheFrame() override { ReplaceSceneTaskFactory(2, m_previous); }

    // Pixels inside the virtual-screen rectangle that pass `test`.
    template <typename Test>
    static int Lit(const FrameCapture& c, float x0, float y0, float x1, float y1, Test test) {
        const float s = static_cast<float>(c.width) / 1920.0f;
        int count = 0;
        for (auto y = static_cast<std::uint32_t>(y0 * s);
             y < static_cast<std::uint32_t>(y1 * s) && y < c.height; ++y) {
            for (auto x = static_cast<std::uint32_t>(x0 * s);
                 x < static_cast<std::uint32_t>(x1 * s) && x < c.width; ++x) {
                count += test(&c.pixels[(std::size_t{y} * c.width + x) * 4]) ? 1 : 0;
            }
        }
        return count;
    }

    SceneTaskFactory m_previous;
};

struct ColumnCase {
    const char* name;
    float x, top;     // the column's first cell, virtual pixels
    float cell, step; // cell size and distance from one cell to the next down the column
    int channel;      // the channel the print's colour lights (-1: white)
};
const ColumnCase kColumns[] = {
    {"white", 200.0f, 200.0f, 16.0f, 16.0f, -1},        {"red", 500.0f, 200.0f, 16.0f, 16.0f, 0},
    {"greenAtTwice", 800.0f, 200.0f, 32.0f, 32.0f, 1},  {"blueEndAligned", 1100.0f, 136.0f, 32.0f, 32.0f, 2},
    {"yellowSpaced", 1400.0f, 200.0f, 16.0f, 32.0f, 0},
};

TEST_F(GridPrintsOnTheFrame, theFiveVerticalPrintsDrawTheirColumnsThroughTheCurrentFont) {
    ASSERT_EQ(AppInit(), 0);
    // The boot's loads run on their own thread: the wait is bounded by time, not frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    bool running = true;
    while (running && std::chrono::steady_clock::now() < deadline &&
           (GridPrintScene::s_scene == nullptr || GridPrintScene::s_scene->m_capture.pixels.empty())) {
        running = MainLoopStep();
    }
    FrameCapture capture;
    if (GridPrintScene::s_scene != nullptr) {
        capture = GridPrintScene::s_scene->m_capture;
    }
    AppExit();
    ASSERT_TRUE(running);
    ASSERT_FALSE(capture.pixels.empty()) << m_log;
    for (const ColumnCase& column : kColumns) {
        SCOPED_TRACE(column.name);
        auto lit = [&column](const std::uint8_t* p) {
            return column.channel < 0 ? p[0] > 160 && p[1] > 160 && p[2] > 160 : p[column.channel] > 160;
        };
        // Trimmed by a pixel each side against the edges' filtering.
        const float in = 2.0f;
        const float area = (column.cell - 2 * in) * (column.cell - 2 * in) * (capture.width / 1920.0f) *
                           (capture.width / 1920.0f);
        const float x0 = column.x + in, x1 = column.x + column.cell - in;
        EXPECT_GT(Lit(capture, x0, column.top + in, x1, column.top + column.cell - in, lit), area * 0.8f)
            << "A";
        EXPECT_GT(Lit(capture, x0, column.top + column.step + in, x1,
                      column.top + column.step + column.cell - in, lit),
                  area * 0.8f)
            << "B below A";
        // Nothing beside the first cell, where a horizontal print would put its second.
        EXPECT_EQ(Lit(capture, column.x + column.cell + in, column.top + in, column.x + 2 * column.cell - in,
                      column.top + column.cell - in, lit),
                  0);
    }
}

} // namespace
