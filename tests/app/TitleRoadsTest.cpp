// The title's roads on the program with the sample data, headless, through the real frame loop, a pad
// script choosing (the boot's logos skipped): a new game into the first slot and school 2, its start
// demo and the hub; continue from that save; quit.
#include "app/AppMain.h"

#include "Game/Global/IniFile.h"
#include "Game/Task/Control.h"
#include "platform/os/DebugLog.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace {

// Stands in for the logos: goes from the first check straight to the title.
class CSkipLogos : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        SetNextScene(10);
        return Vyxlib::kTaskEnd;
    }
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
    Run("10 420 A\n10 470 A\n10 560 RIGHT\n10 600 RIGHT\n10 660 A\n", "TControl: scene 13 ");
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "TControl: scene 20 CTaskStartDemo\n",
                   "TControl: scene 13 CTaskMenuQVX\n"});
    const std::filesystem::path slot = m_home.Path() / IniFile::kFolderName / "savedata001.dat";
    ASSERT_TRUE(std::filesystem::exists(slot));
    EXPECT_EQ(std::filesystem::file_size(slot), 1081344u);

    // With the save the menu reads continue, new game, quit: A continues, the load list stands on the
    // one used slot (A takes it) and the road goes on in school 2.
    Run("10 420 A\n10 470 A\n", "TControl: scene 13 ");
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "TControl: scene 13 CTaskMenuQVX\n"});

    // Up from continue wraps to quit.
    EXPECT_EQ(Run("10 420 UP\n10 430 A\n", nullptr), 0);
}

} // namespace
