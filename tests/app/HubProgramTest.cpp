// The hub on the program with the sample data, headless, through the real frame loop: the title's pad
// script (new game into the first slot, school 2, its start demo) goes on inside the hub. The room
// draws and moves; down plays the first move and the second view; the mission select is refused; the
// school select opens over the room and comes back; the save slots save into the second slot; cancel
// and yes go back to the title through the auto-save. A prepared school-0 slot whose first story is
// cleared continues straight into school 0's hub with both room models.
#include "app/AppMain.h"

#include "Game/Global/IniFile.h"
#include "Game/Global/PcSaveSystem.h"
#include "Game/Task/Control.h"
#include "platform/os/DebugLog.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/support/SaveSlotEdit.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleHubRoom.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <atomic>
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

// New game into the first slot, school 2 (right, right, A), as the title's roads test plays it.
constexpr const char* kNewGameToSchool2 = "10 420 A\n10 470 A\n10 560 RIGHT\n10 600 RIGHT\n10 660 A\n";

class HubProgram : public testing::Test {
protected:
    HubProgram()
        : m_previousFolder(std::filesystem::current_path()),
          m_logos(ReplaceSceneTaskFactory(4, []() -> Vyxlib::CTask* { return new CSkipLogos; })) {
        EXPECT_TRUE(sampledata::WriteSampleData(m_home.Path() / "sample"));
        std::filesystem::current_path(m_home.Path() / "sample");
    }
    ~HubProgram() override {
        ReplaceSceneTaskFactory(4, m_logos);
        std::filesystem::current_path(m_previousFolder);
    }

    // Runs the program with the script until `untilLine` shows in the log after `afterLine` (or the
    // program quits); `eachFrame` runs after every frame. The frames run.
    int Run(const std::string& script, const char* afterLine, const char* untilLine,
            const std::function<void(int)>& eachFrame = {}) {
        const std::filesystem::path path = m_home.Path() / "pad.txt";
        std::ofstream(path) << script;
        valkor::test::ScopedEnv pad("VALKOR_PAD_SCRIPT", path.c_str());
        {
            std::lock_guard guard(m_lock);
            m_log.clear();
            m_timeline.clear();
        }
        EXPECT_EQ(AppInit(), 0);
        int step = 0;
        for (; step < 20000; ++step) {
            m_step = step;
            if (!MainLoopStep()) {
                break;
            }
            if (eachFrame) {
                eachFrame(step);
            }
            std::lock_guard guard(m_lock);
            const std::size_t after = m_log.find(afterLine);
            if (after != std::string::npos && m_log.find(untilLine, after) != std::string::npos) {
                break;
            }
        }
        AppExit();
        return step;
    }
    bool Logged(const char* line) {
        std::lock_guard guard(m_lock);
        return m_log.find(line) != std::string::npos;
    }
    void ExpectInOrder(std::initializer_list<const char*> lines) {
        std::lock_guard guard(m_lock);
        std::size_t at = 0;
        for (const char* line : lines) {
            const std::size_t found = m_log.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing in order: " << line << "\n" << m_timeline;
            at = found;
        }
    }
    std::filesystem::path Slot(const char* name) const { return m_home.Path() / IniFile::kFolderName / name; }

    valkor::test::ScopedDataHome m_home;
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    std::filesystem::path m_previousFolder;
    SceneTaskFactory m_logos;
    std::mutex m_lock;
    std::string m_log;
    std::atomic<int> m_step{0};
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard guard(m_lock);
        m_log += line;
        m_timeline += std::to_string(m_step.load()) + " " + std::string(line);
    }};
    std::string m_timeline; // the log with the frame of each line
};

TEST_F(HubProgram, theRoomMenuLeadsToItsScenesAndBackToTheTitle) {
    // The hub's frames count from its switch. Its load and two-second opening move come first; each
    // cursor move then waits for its one-second stream (fewer frames when frames run long).
    std::string script = kNewGameToSchool2;
    script += "13 220 DOWN\n"  // entry 1: move stream 1, then view 9
              "13 300 UP\n"    // back to the mission select
              "13 370 A\n"     // refused: no mission select in this hub
              "13 400 UP\n"    // quit (the move wraps through stream 7)
              "13 470 UP\n"    // options: no move between quit and options
              "13 490 UP\n"    // the save slots
              "13 560 A\n"
              "13 760 A\n"     // save
              "13 840 A\n"     // the slot list stands on the first empty slot: the second
              "13 960 B\n"     // back to the room, the cursor on the save slots
              "13 1080 UP\n"   // the school select
              "13 1160 A\n"
              "13 1330 B\n"    // cancelled: back to the room
              "13 1500 B\n"    // back to the title?
              "13 1580 A\n";   // yes
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> later;
    int roomAt = -1;
    Run(script, "TControl: scene 13 ", "TControl: scene 10 ", [&](int step) {
        if (roomAt < 0 && Logged("CMenuBeachQVX: school 2 room with")) {
            roomAt = step;
        }
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        // Before the first cursor move, a quarter of the flag's swing apart.
        if (roomAt >= 0 && step == roomAt + 120) {
            first = readback::ReadBackBuffer(&width, &height);
        } else if (roomAt >= 0 && step == roomAt + 120 + sampledata::kSampleFlagFrames / 4) {
            later = readback::ReadBackBuffer(&width, &height);
        }
    });
    ExpectInOrder({"TControl: scene 20 CTaskStartDemo\n", "TControl: scene 13 CTaskMenuQVX\n",
                   "CMenuBeachQVX: school 2 room with 5 of 5 characters and 0 room models\n",
                   "CMenuBeachQVX: camera slot 0 forward\n", "CMenuBeachQVX: camera slot 8 looped\n",
                   "CMenuBeachQVX: camera slot 1 forward\n", "CMenuBeachQVX: camera slot 9 looped\n",
                   "CMenuBeachQVX: camera slot 1 reversed\n", "CMenuBeachQVX: entry 0 refused, no scene 1\n",
                   "CMenuBeachQVX: camera slot 7 reversed\n", "CMenuBeachQVX: camera slot 6 reversed\n",
                   "CTaskMenuQVX: scene 0 -> 5\n", "savedata002.dat ] SaveComplete", "CTaskMenuQVX: scene 5 -> 0\n",
                   "CMenuBeachQVX: camera slot 5 reversed\n", "CTaskMenuQVX: scene 0 -> 7\n",
                   "CTaskMenuQVX: scene 7 -> 0\n", "] SaveComplete!!",
                   "TControl: scene 10 CTaskTitleQVX\n"});
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(later.empty());
    EXPECT_GT(readback::LitPixels(first), first.size() / 4 / 4) << "a quarter of the screen shows the room";
    EXPECT_GT(readback::ChangedPixels(first, later), 200u);
    EXPECT_TRUE(std::filesystem::exists(Slot("savedata001.dat")));
    ASSERT_TRUE(std::filesystem::exists(Slot("savedata002.dat")));
    EXPECT_EQ(std::filesystem::file_size(Slot("savedata002.dat")), kGameSaveFileSize);
    EXPECT_FALSE(Logged("failed")) << "no save failed";
}

TEST_F(HubProgram, aClearedSchoolZeroSlotContinuesIntoItsHub) {
    Run(kNewGameToSchool2, "TControl: scene 13 ", "CMenuBeachQVX: school 2 room with");
    // The first slot, marked as a cleared school 0: continue takes it into school 0's hub without its
    // start demo.
    ASSERT_TRUE(valkor::test::SetSaveSchoolAndUnlock(Slot("savedata001.dat"), 0, 13445));
    Run("10 420 A\n10 470 A\n", "TControl: scene 13 ", "CMenuBeachQVX: school 0 room with");
    ExpectInOrder({"TControl: scene 10 CTaskTitleQVX\n", "TControl: scene 13 CTaskMenuQVX\n",
                   "CMenuBeachQVX: school 0 room with 8 of 8 characters and 2 room models\n"});
    EXPECT_FALSE(Logged("TControl: scene 20 ")) << "no start demo for a cleared school";
}

} // namespace
