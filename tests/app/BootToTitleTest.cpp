// The program on the sample data, headless, through the real frame loop: the boot goes notice ->
// first check -> the five logos -> the title, each switch in the log, with a pad script pressing
// buttons all along (the notice and the logos take no input) and one press reaching the title scene.
#include "app/AppMain.h"

#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Io/Pad.h"
#include "platform/os/DebugLog.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/PadScriptFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

// Stands in for the title: counts its frames and notes the frame on which START was pressed.
class CTitleReached : public Vyxlib::CTask {
public:
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        const Vyxlib::CPad pad;
        if ((pad.m_pressed & Vyxlib::kPadStart) != 0) {
            s_startFrame = m_frames;
            ++s_presses;
        }
        ++m_frames;
        s_frames = m_frames;
        return Vyxlib::kTaskRun;
    }
    static inline std::atomic<int> s_frames{0};
    static inline std::atomic<int> s_startFrame{-1};
    static inline std::atomic<int> s_presses{0};

private:
    int m_frames = 0;
};

class BootToTitle : public testing::Test {
protected:
    BootToTitle()
        : m_previousFolder(std::filesystem::current_path()),
          m_title(ReplaceSceneTaskFactory(10, []() -> Vyxlib::CTask* { return new CTitleReached; })) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~BootToTitle() override {
        ReplaceSceneTaskFactory(10, m_title);
        std::filesystem::current_path(m_previousFolder);
    }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    valkor::test::ScopedPadScript m_pad{m_home.Path(),
                                        "# presses the boot scenes ignore\n"
                                        "2 10 START\n2 200 A+B\n3 0 START\n4 30 START\n24 5 A\n24 100 START+A\n"
                                        "5 50 START\n6 20 START\n7 1 START\n7 150 B\n"
                                        "10 20 START\n10#2 5 START\n"};
    std::filesystem::path m_previousFolder;
    SceneTaskFactory m_title;
    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard guard(m_lock);
        m_log += line;
    }};
};

TEST_F(BootToTitle, switchesInOrderFromTheNoticeThroughTheLogosToTheTitle) {
    ASSERT_EQ(AppInit(), 0);
    for (int step = 0; step < 20000 && CTitleReached::s_frames < 40; ++step) {
        ASSERT_TRUE(MainLoopStep());
    }
    AppExit();
    EXPECT_GE(CTitleReached::s_frames, 40);
    // The press the script makes once the title has run 20 frames reaches its next update (its 21st,
    // numbered 20 from 0); the line for a second run of the title never fires.
    EXPECT_EQ(CTitleReached::s_presses, 1);
    EXPECT_EQ(CTitleReached::s_startFrame, 20);
    EXPECT_TRUE(std::filesystem::exists(m_home.Path() / IniFile::kFolderName / "sysdata000.dat"));

    std::lock_guard guard(m_lock);
    const char* kSwitches[] = {
        "TControl: scene 2 CTaskCopyRight\n",  "TControl: scene 3 CTaskFirstCheck\n",
        "TControl: scene 4 CTaskClientLogo\n", "TControl: scene 24 CTaskZemraLogo\n",
        "TControl: scene 5 CTaskBrandLogo\n",  "TControl: scene 6 CTaskVyxLogo\n",
        "TControl: scene 7 CTaskCriLogo\n",    "TControl: scene 10 CTaskTitleQVX\n",
    };
    std::size_t at = 0;
    for (const char* line : kSwitches) {
        const std::size_t found = m_log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << line;
        at = found;
    }
    EXPECT_NE(m_log.find("PadScript: "), std::string::npos);
    // The notice's two pages are built from the sample layout file.
    EXPECT_EQ(m_log.find("layout file 14366"), std::string::npos);
    EXPECT_EQ(m_log.find("TControl: scene 9 "), std::string::npos);
}

} // namespace
