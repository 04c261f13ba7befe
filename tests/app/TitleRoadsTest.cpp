// The title's roads on the program with the sample data, headless, through the real frame loop, a pad
// script choosing (the boot's logos skipped): a new game into the first slot and school 2, its start
// demo and the hub; continue from that save; quit.
#include "app/AppMain.h"

#include "Adv/BgmRequest.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/Control.h"
#include "Menu/Task/TaskCopyRight.h"
#include "Menu/Task/TaskTitle.h"
#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Stands in for the logos: goes from the first check straight to the title.
class CSkipLogos : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        SetNextScene(10);
        return Vyxlib::kTaskEnd;
    }
};

struct PixelReader : EngineStart {
    using EngineStart::ReadPixels;
};

// A frame read back on the render worker (the previous frame, finished).
struct Capture {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;
    void Read() {
        platform::gpu::Texture2D& texture = *GetPreviousFrameTarget()->GetTexture()->m_Texture;
        width = texture.Desc().width;
        height = texture.Desc().height;
        pixels = PixelReader::ReadPixels(texture);
    }
    // The pixel at a place of the 1920 x 1080 layout.
    const std::uint8_t* At(float x, float y) const {
        const auto px = static_cast<std::uint32_t>(x / 1920.0f * static_cast<float>(width));
        const auto py = static_cast<std::uint32_t>(y / 1080.0f * static_cast<float>(height));
        return &pixels[(std::size_t{py} * width + px) * 4];
    }
    // Near-white pixels in a layout box.
    int Bright(float left, float top, float right, float bottom) const {
        int count = 0;
        for (float y = top; y < bottom; y += 2.0f) {
            for (float x = left; x < right; x += 2.0f) {
                const std::uint8_t* p = At(x, y);
                count += p[0] > 190 && p[1] > 190 && p[2] > 190 ? 1 : 0;
            }
        }
        return count;
    }
};

// The notice and the title as the program runs them, reading a frame back once the page has waited a
// while on the draw side.
class CNoticeRead : public CTaskCopyRight {
public:
    void Draw() override {
        CTaskCopyRight::Draw();
        if (s_frame.pixels.empty() && GetWarning().GetDrawState() == kUiWaiting && ++m_frames > 30) {
            s_frame.Read();
        }
    }
    static inline Capture s_frame;

private:
    int m_frames = 0; // render worker
};

class CTitleRead : public CTaskTitleQVX {
public:
    // The title music as the player hears it: prepared paused until the menu opens, playing with it.
    std::uint32_t Update() override {
        const std::uint32_t state = CTaskTitleQVX::Update();
        const bool playing = CriLib::CSound::IsPlay(kMusic);
        if (GetStep() == 4 || GetStep() == 5) {
            s_musicBeforeMenu = s_musicBeforeMenu || playing;
        } else if (GetStep() == 6) {
            s_musicWithMenu = s_musicWithMenu || playing;
        }
        return state;
    }
    void Draw() override {
        CTaskTitleQVX::Draw();
        if (s_frame.pixels.empty() && ArePagesDrawn() && GetMenu().GetDrawState() == kUiWaiting &&
            ++m_frames > 30) {
            s_frame.Read();
            s_read = true;
        }
    }
    static inline Capture s_frame;
    static inline std::atomic<bool> s_read{false};
    static inline bool s_musicBeforeMenu = false; // update worker, read after the run
    static inline bool s_musicWithMenu = false;

private:
    int m_frames = 0; // render worker
};

// The title as the program runs it, with the first slot's file made unwritable (a folder in its
// place) while the school select waits: the auto-save that follows fails.
class CTitleSpoilAutoSave : public CTaskTitleQVX {
public:
    std::uint32_t Update() override {
        if (GetStep() == 17 && !s_spoiled) {
            const std::filesystem::path slot =
                std::filesystem::path(IniFile::GetFolderPath()) / "savedata001.dat";
            std::filesystem::remove(slot);
            std::filesystem::create_directory(slot);
            s_spoiled = true;
        }
        const std::uint32_t state = CTaskTitleQVX::Update();
        const bool shown = IsSaveFailureShown();
        s_messageShown = s_messageShown || shown;
        // Step 20 is the next one; it starts the fade out, which leads to 21.
        s_leftWithMessage = s_leftWithMessage || (shown && GetStep() >= 21);
        return state;
    }
    static inline bool s_spoiled = false; // update worker, read after the run
    static inline bool s_messageShown = false;
    static inline bool s_leftWithMessage = false;
};

// The title's roads on the real loop, the pad script choosing: new game into the first slot, school 2
// (right, right, A), its start demo, the hub; then continue from that save; then quit.
class TitleRoads : public testing::Test {
protected:
    TitleRoads()
        : m_previousFolder(std::filesystem::current_path()),
          m_logos(ReplaceSceneTaskFactory(4, []() -> Vyxlib::CTask* { return new CSkipLogos; })) {
        EXPECT_TRUE(sampledata::WriteSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~TitleRoads() override {
        ReplaceSceneTaskFactory(4, m_logos);
        std::filesystem::current_path(m_previousFolder);
    }

    // Runs the program with the script until `scene` is switched to (or the program quits); the exit
    // code when it quit, -1 otherwise.
    int Run(const char* script, const char* untilLine) {
        const std::filesystem::path path = m_home.Path() / "pad.txt";
        std::ofstream(path) << script;
        valkor::test::ScopedEnv pad("VALKOR_PAD_SCRIPT", path.c_str());
        {
            std::lock_guard guard(m_lock);
            m_log.clear();
        }
        EXPECT_EQ(AppInit(), 0);
        int code = -1;
        for (int step = 0; step < 20000; ++step) {
            if (!MainLoopStep()) {
                code = 0;
                break;
            }
            std::lock_guard guard(m_lock);
            if (untilLine != nullptr && m_log.find(untilLine) != std::string::npos) {
                break;
            }
        }
        AppExit();
        return code;
    }
    void ExpectInOrder(std::initializer_list<const char*> lines) {
        std::lock_guard guard(m_lock);
        std::size_t at = 0;
        for (const char* line : lines) {
            const std::size_t found = m_log.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << m_log;
            at = found;
        }
    }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previousFolder;
    SceneTaskFactory m_logos;
    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard guard(m_lock);
        m_log += line;
    }};
};

TEST_F(TitleRoads, newGameThenContinueThenQuit) {
    // The menu opens some 300 frames into the title; new game opens the save list on its first empty
    // slot (A takes it), the school select opens some frames after the save.
    GetBgmRequest() = {};
    Run("10 420 A\n10 470 A\n10 560 RIGHT\n10 600 RIGHT\n10 660 A\n", "TControl: scene 13 ");
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "TControl: scene 20 CTaskStartDemo\n",
                   "TControl: scene 13 CTaskMenuQVX\n"});
    EXPECT_EQ(GetBgmRequest().current, 12) << "the school select asks for its music";
    EXPECT_EQ(GetGameWork().progress & 0x100u, 0x100u) << "school 2's progress bit";
    const std::filesystem::path slot = m_home.Path() / IniFile::kFolderName / "savedata001.dat";
    ASSERT_TRUE(std::filesystem::exists(slot));
    EXPECT_EQ(std::filesystem::file_size(slot), 1081344u);
    {
        // The logo, the menu, the version and the information panel are built from the sample files.
        std::lock_guard guard(m_lock);
        EXPECT_EQ(m_log.find("layout file 14363"), std::string::npos);
    }

    // With the save the menu reads continue, new game, quit: A continues, the load list stands on the
    // one used slot (A takes it) and the road goes on in school 2.
    Run("10 420 A\n10 470 A\n", "TControl: scene 13 ");
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "TControl: scene 13 CTaskMenuQVX\n"});

    // Up from continue wraps to quit.
    EXPECT_EQ(Run("10 420 UP\n10 430 A\n", nullptr), 0);
}

// A failed auto-save after the school select is told in the message window; the title waits for the
// player to close it (A), then goes on to the start demo and the hub as after a save.
TEST_F(TitleRoads, aFailedAutoSaveIsToldAndTheRoadGoesOn) {
    const SceneTaskFactory title =
        ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CTitleSpoilAutoSave; });
    Run("10 420 A\n10 470 A\n10 560 RIGHT\n10 600 RIGHT\n10 660 A\n10 800 A\n10 860 A\n10 920 A\n",
        "TControl: scene 13 ");
    ReplaceSceneTaskFactory(10, title);
    EXPECT_TRUE(CTitleSpoilAutoSave::s_spoiled);
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "CTaskTitleQVX: the auto-save failed\n",
                   "TControl: scene 20 CTaskStartDemo\n", "TControl: scene 13 CTaskMenuQVX\n"});
    EXPECT_TRUE(CTitleSpoilAutoSave::s_messageShown);
    EXPECT_FALSE(CTitleSpoilAutoSave::s_leftWithMessage);
}

// Frames read back from the running program: the notice's two lines, then the title's logo, its
// two-entry menu (no save yet) and the version label.
TEST_F(TitleRoads, readBackFramesShowTheNoticeAndTheTitleMenu) {
    const SceneTaskFactory notice =
        ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CNoticeRead; });
    const SceneTaskFactory title =
        ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CTitleRead; });
    {
        const std::filesystem::path path = m_home.Path() / "pad.txt";
        std::ofstream(path) << "# nothing pressed\n";
        valkor::test::ScopedEnv pad("VALKOR_PAD_SCRIPT", path.c_str());
        ASSERT_EQ(AppInit(), 0);
        for (int step = 0; step < 20000 && !CTitleRead::s_read.load(); ++step) {
            ASSERT_TRUE(MainLoopStep());
        }
        AppExit();
    }
    ReplaceSceneTaskFactory(2, notice);
    ReplaceSceneTaskFactory(10, title);

    const Capture& noticeFrame = CNoticeRead::s_frame;
    ASSERT_FALSE(noticeFrame.pixels.empty());
    // The two lines across the band's middle, the lower one cyan.
    EXPECT_GT(noticeFrame.Bright(560.0f, 470.0f, 1360.0f, 510.0f), 20) << "the upper line";
    int cyan = 0;
    for (float x = 560.0f; x < 1360.0f; x += 2.0f) {
        for (float y = 570.0f; y < 610.0f; y += 2.0f) {
            const std::uint8_t* p = noticeFrame.At(x, y);
            cyan += p[0] < 90 && p[1] > 180 && p[2] > 180 ? 1 : 0;
        }
    }
    EXPECT_GT(cyan, 20) << "the lower line";

    const Capture& menu = CTitleRead::s_frame;
    ASSERT_FALSE(menu.pixels.empty());
    // The logo's gold letters in the upper part.
    int gold = 0;
    for (float x = 500.0f; x < 1420.0f; x += 4.0f) {
        for (float y = 250.0f; y < 450.0f; y += 4.0f) {
            const std::uint8_t* p = menu.At(x, y);
            gold += p[0] > 200 && p[1] > 160 && p[2] < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 100) << "the logo";
    // Without a save: new game (highlighted, white) and quit, on their dark blue bars.
    for (const float y : {815.0f, 865.0f}) {
        const std::uint8_t* bar = menu.At(800.0f, y);
        EXPECT_GT(bar[2], bar[0] + 30) << "the entry bar at " << y;
    }
    EXPECT_GT(menu.Bright(860.0f, 800.0f, 1060.0f, 830.0f), 10) << "the highlighted entry's text";
    EXPECT_EQ(menu.Bright(860.0f, 900.0f, 1060.0f, 960.0f), 0) << "no third entry";
    EXPECT_GT(menu.Bright(1680.0f, 1020.0f, 1840.0f, 1060.0f), 10) << "the version label";
    EXPECT_FALSE(CTitleRead::s_musicBeforeMenu);
    EXPECT_TRUE(CTitleRead::s_musicWithMenu);
}

} // namespace
