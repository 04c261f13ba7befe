// The program on the sample data, headless, through the real frame loop, a pad script choosing: the
// whole boot (notice, first check, logos) into the title, a new game into the first slot and school 2,
// its start demo and the hub; continue from that save; quit; a failed auto-save told on the way. Frames
// read back on the render worker show the notice's band and its two lines, and the title's menu.
#include "app/AppMain.h"

#include "Adv/BgmRequest.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/Control.h"
#include "Menu/Task/TaskCopyRight.h"
#include "Menu/Task/TaskTitle.h"
#include "Source_Dx11/System/FrameTimer.h"
#include "platform/os/DebugLog.h"
#include "tests/app/FrameCapture.h"
#include "tests/support/FrameClock.h"
#include "tests/support/InOrder.h"
#include "tests/support/PadScriptFile.h"
#include "tests/support/QuietDisk.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The program paces its frames at 15 a second on a FrameClock here (frame-rate index 0): the scripts
// count a third of the frames the same waits take at 60 (a quarter is too short for some steps the
// menus count in frames).
using valkor::test::kFifteenPerSecond;

// The real notice, read back once its page has stood open for a while.
class CReadBackNotice : public CTaskCopyRight {
public:
    // Main thread, while both workers wait.
    void Sync() override {
        CTaskCopyRight::Sync();
        m_open = GetStep() == 6 && GetTimer() > 150.0f;
    }
    void Draw() override {
        CTaskCopyRight::Draw();
        if (m_open && !s_read.load()) {
            s_frame.ReadPrevious();
            s_read = true;
        }
    }
    static inline std::atomic<bool> s_read{false};
    static inline FrameCapture s_frame; // written by the render worker, read after the loop

private:
    bool m_open = false;
};

// Stands in for the logos: goes from the first check straight to the title.
class CSkipLogos : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        SetNextScene(10);
        return Vyxlib::kTaskEnd;
    }
};

// What the game work held when the run stopped.
struct GameState {
    std::int32_t school = -1;
    std::int32_t chara = -1;
    std::uint32_t progress = 0;
};

// A read-back frame looked at in the 1920 x 1080 layout's coordinates.
struct Capture : FrameCapture {
    void Read() { ReadPrevious(); }
    const std::uint8_t* AtLayout(float x, float y) const { return At(x / 1920.0f, y / 1080.0f); }
    // Near-white pixels in a layout box.
    int Bright(float left, float top, float right, float bottom) const {
        int count = 0;
        for (float y = top; y < bottom; y += 2.0f) {
            for (float x = left; x < right; x += 2.0f) {
                const std::uint8_t* p = AtLayout(x, y);
                count += p[0] > 190 && p[1] > 190 && p[2] > 190 ? 1 : 0;
            }
        }
        return count;
    }
};

// The title as the program runs it, reading a frame back once the menu has waited a while on the draw
// side.
class CTitleRead : public CTaskTitleQVX {
public:
    // The title music as the player hears it: prepared paused until the menu opens, playing with it.
    std::uint32_t Update() override {
        const std::uint32_t state = CTaskTitleQVX::Update();
        const bool playing = CriLib::CSound::IsPlay(kMusic);
        if (GetStep() == TitleStep::kShowLogo || GetStep() == TitleStep::kWaitLogo) {
            s_musicBeforeMenu = s_musicBeforeMenu || playing;
        } else if (GetStep() == TitleStep::kMenu) {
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
        if (GetStep() == TitleStep::kWaitSchoolSelect && !s_spoiled) {
            const std::filesystem::path slot =
                std::filesystem::path(IniFile::GetFolderPath()) / "savedata001.dat";
            std::filesystem::remove(slot);
            std::filesystem::create_directory(slot);
            s_spoiled = true;
        }
        const std::uint32_t state = CTaskTitleQVX::Update();
        const bool shown = IsSaveFailureShown();
        s_messageShown = s_messageShown || shown;
        // The fade out is the next step; it leads to its wait.
        s_leftWithMessage = s_leftWithMessage || (shown && GetStep() >= TitleStep::kWaitFadeOut);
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
          m_notice(ReplaceSceneTaskFactory(2, []() -> Vyxlib::CTask* { return new CReadBackNotice; })) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~TitleRoads() override {
        ReplaceSceneTaskFactory(2, m_notice);
        std::filesystem::current_path(m_previousFolder);
    }

    // Runs the program with the script until `untilLine` is logged (or the program quits); the exit
    // code when it quit, -1 otherwise. With `skipLogos` the first check leads straight to the title.
    int Run(const char* script, const char* untilLine, bool skipLogos) {
        const valkor::test::ScopedPadScript pad(m_home.Path(), script);
        {
            std::lock_guard guard(m_lock);
            m_log.clear();
        }
        const SceneTaskFactory logos =
            skipLogos ? ReplaceSceneTaskFactory(4, []() -> Vyxlib::CTask* { return new CSkipLogos; })
                      : nullptr;
        valkor::test::FrameClock clock;
        EXPECT_EQ(AppInit(), 0);
        int code = -1;
        for (int step = 0; step < 20000; ++step) {
            // Again before every frame: the system save's settings set the game's own rate once loaded.
            Vyxlib::SetFrameRate(kFifteenPerSecond);
            if (!MainLoopStep()) {
                code = 0;
                break;
            }
            clock.Stopped(valkor::test::FinishStartedDiskWork);
            std::lock_guard guard(m_lock);
            if (untilLine != nullptr && m_log.find(untilLine) != std::string::npos) {
                break;
            }
        }
        const GameWork& game = GetGameWork();
        m_state = {game.school, game.currentChara, game.progress};
        AppExit();
        Vyxlib::ResetFrameRate();
        if (skipLogos) {
            ReplaceSceneTaskFactory(4, logos);
        }
        return code;
    }
    void ExpectInOrder(std::initializer_list<const char*> lines) {
        std::lock_guard guard(m_lock);
        EXPECT_TRUE(valkor::test::InOrder(m_log, lines));
    }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previousFolder;
    SceneTaskFactory m_notice;
    GameState m_state;
    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard guard(m_lock);
        m_log += line;
    }};
};

bool IsWhite(const std::uint8_t* p) {
    return p[0] > 180 && p[1] > 180 && p[2] > 180;
}
bool IsCyan(const std::uint8_t* p) {
    return p[0] < 100 && p[1] > 150 && p[2] > 150;
}
bool IsDark(const std::uint8_t* p) {
    return p[0] < 12 && p[1] < 12 && p[2] < 12;
}

TEST_F(TitleRoads, bootNewGameIntoSchoolTwoThenContinueThenQuit) {
    // Presses during the notice and the logos change nothing. The menu opens some 100 frames into the
    // title; new game opens the save list on its first empty slot (A takes it), the school select opens
    // some frames after the save: right, right turns to school 2, A takes it.
    GetBgmRequest() = {};
    Run("2 10 A\n2 67 START\n3 0 B\n24 4 A\n7 7 START\n"
        "10 150 A\n10 200 A\n10 230 RIGHT\n10 260 RIGHT\n10 290 A\n",
        "TControl: scene 13 ", false);
    ExpectInOrder({"TControl: scene 2 CTaskCopyRight\n", "TControl: scene 3 CTaskFirstCheck\n",
                   "TControl: scene 4 CTaskClientLogo\n", "TControl: scene 24 CTaskZemraLogo\n",
                   "TControl: scene 5 CTaskBrandLogo\n", "TControl: scene 6 CTaskVyxLogo\n",
                   "TControl: scene 7 CTaskCriLogo\n", "TControl: scene 10 CTaskTitleQVX\n",
                   "TControl: scene 20 CTaskStartDemo\n", "TControl: scene 13 CTaskMenuQVX\n"});
    EXPECT_EQ(GetBgmRequest().current, 12) << "the school select asks for its music";
    const std::filesystem::path saves = m_home.Path() / IniFile::kFolderName;
    EXPECT_TRUE(std::filesystem::exists(saves / "sysdata000.dat"));
    const std::filesystem::path slot = saves / "savedata001.dat";
    ASSERT_TRUE(std::filesystem::exists(slot));
    EXPECT_EQ(std::filesystem::file_size(slot), 1081344u);
    // School 2 is chosen: its first character and its progress bit.
    EXPECT_EQ(m_state.school, 2);
    EXPECT_EQ(m_state.chara, 10);
    EXPECT_EQ(m_state.progress & 0x300u, 0x100u);

    // The notice's band stands across the middle of the black screen, white line above, cyan below.
    ASSERT_TRUE(CReadBackNotice::s_read.load());
    const FrameCapture& notice = CReadBackNotice::s_frame;
    ASSERT_FALSE(notice.pixels.empty());
    EXPECT_TRUE(IsDark(notice.At(0.5f, 0.1f))) << "above the band";
    const std::uint8_t* band = notice.At(0.15f, 0.4f);
    EXPECT_GT(band[2], band[0] + 10) << "the band's dark blue";
    EXPECT_GT(notice.Count(0.40f, 0.50f, IsWhite), 50) << "the upper line";
    EXPECT_GT(notice.Count(0.50f, 0.60f, IsCyan), 50) << "the lower line";
    EXPECT_EQ(notice.Count(0.0f, 0.30f, IsWhite), 0) << "nothing outside the band";
    {
        // The logo, the menu, the version and the information panel are built from the sample files.
        std::lock_guard guard(m_lock);
        EXPECT_EQ(m_log.find("layout file 14363"), std::string::npos);
    }

    // With the save the menu reads continue, new game, quit: A continues, the load list stands on the
    // one used slot (A takes it) and the road goes on in school 2.
    Run("10 150 A\n10 200 A\n", "TControl: scene 13 ", true);
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "TControl: scene 13 CTaskMenuQVX\n"});

    // Up from continue wraps to quit.
    EXPECT_EQ(Run("10 150 UP\n10 170 A\n", nullptr, true), 0);
}

// A failed auto-save after the school select is told in the message window; the title waits for the
// player to close it (A), then goes on to the start demo and the hub as after a save.
TEST_F(TitleRoads, aFailedAutoSaveIsToldAndTheRoadGoesOn) {
    const SceneTaskFactory title =
        ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CTitleSpoilAutoSave; });
    Run("10 150 A\n10 200 A\n10 230 RIGHT\n10 260 RIGHT\n10 290 A\n10 340 A\n10 360 A\n10 380 A\n",
        "TControl: scene 13 ", true);
    ReplaceSceneTaskFactory(10, title);
    EXPECT_TRUE(CTitleSpoilAutoSave::s_spoiled);
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "CTaskTitleQVX: the auto-save failed\n",
                   "TControl: scene 20 CTaskStartDemo\n", "TControl: scene 13 CTaskMenuQVX\n"});
    EXPECT_TRUE(CTitleSpoilAutoSave::s_messageShown);
    EXPECT_FALSE(CTitleSpoilAutoSave::s_leftWithMessage);
}

// A frame read back from the running program: the title's logo, its two-entry menu (no save yet) and
// the version label; the music waits for the menu.
TEST_F(TitleRoads, aReadBackFrameShowsTheTitleMenu) {
    const SceneTaskFactory title =
        ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CTitleRead; });
    {
        const valkor::test::ScopedPadScript pad(m_home.Path(), "# nothing pressed\n");
        const valkor::test::FrameClock clock;
        ASSERT_EQ(AppInit(), 0);
        for (int step = 0; step < 20000 && !CTitleRead::s_read.load(); ++step) {
            Vyxlib::SetFrameRate(kFifteenPerSecond);
            ASSERT_TRUE(MainLoopStep());
        }
        AppExit();
        Vyxlib::ResetFrameRate();
    }
    ReplaceSceneTaskFactory(10, title);

    const Capture& menu = CTitleRead::s_frame;
    ASSERT_FALSE(menu.pixels.empty());
    // The logo's gold letters in the upper part.
    int gold = 0;
    for (float x = 500.0f; x < 1420.0f; x += 4.0f) {
        for (float y = 250.0f; y < 450.0f; y += 4.0f) {
            const std::uint8_t* p = menu.AtLayout(x, y);
            gold += p[0] > 200 && p[1] > 160 && p[2] < 120 ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 100) << "the logo";
    // Without a save: new game (highlighted, white) and quit, on their dark blue bars.
    for (const float y : {815.0f, 865.0f}) {
        const std::uint8_t* bar = menu.AtLayout(800.0f, y);
        EXPECT_GT(bar[2], bar[0] + 30) << "the entry bar at " << y;
    }
    EXPECT_GT(menu.Bright(860.0f, 800.0f, 1060.0f, 830.0f), 10) << "the highlighted entry's text";
    EXPECT_EQ(menu.Bright(860.0f, 900.0f, 1060.0f, 960.0f), 0) << "no third entry";
    EXPECT_GT(menu.Bright(1680.0f, 1020.0f, 1840.0f, 1060.0f), 10) << "the version label";
    EXPECT_FALSE(CTitleRead::s_musicBeforeMenu);
    EXPECT_TRUE(CTitleRead::s_musicWithMenu);
}

} // namespace
