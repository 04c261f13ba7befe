// The boot, movie, demo and ending scenes on the program with the sample data, headless, through the
// real frame loop: each with its files removed from the data folder after the boot still reaches its
// next scene in its time, none waits for ever; the sound-kit logo closes a message window left open.
#include "app/AppMain.h"

#include "Engine/File/FileNameInfo.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Task/Control.h"
#include "Menu/Task/TaskTitle.h"
#include "Ui/CommonUiCtrl.h"
#include "platform/os/DebugLog.h"
#include "tests/app/SampleProgram.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

struct RemovedCase {
    const char* name;
    SCENE_ID scene;
    std::vector<FileId> removed;
    std::int32_t school;   // the game work's current school
    std::int32_t category; // the mission work's category (1: the arcade ending)
    std::int32_t next;
    int frames; // at most, from the switch to the scene until the next one
};
const RemovedCase kRemovedCases[] = {
    {"noticeWithoutItsPages", 2, {9256, 14366}, 0, 0, 3, 400},
    {"clientLogoWithoutItsMovie", 4, {14386}, 0, 0, 24, 120},
    {"zemraLogoWithoutItsPicture", 24, {641}, 0, 0, 5, 300},
    {"vyxLogoWithoutItsMovie", 6, {14387}, 0, 0, 7, 120},
    {"soundKitLogoWithoutItsPicture", 7, {621}, 0, 0, 10, 300},
    {"openingWithoutItsMovie", 9, {14388}, 0, 0, 10, 120},
    {"startDemoWithoutItsLayout", 20, {9260, 14372}, 2, 0, 13, 60},
    {"promotionWithoutItsMovie", 21, {14393}, 0, 0, 16, 300},
    {"endingWithoutItsMovie", 17, {14391}, 0, 0, 16, 120},
    // Mission 0's music number 0 shows background 272.
    {"arcadeEndingWithoutMovieOrBackground", 17, {14392, 272}, 0, 1, 16, 120},
    {"arcadeEndingWithoutItsBackground", 17, {272}, 0, 1, 16, 900},
};

// Stands in for the notice: removes the row's files from the data folder, sets the game up as the row
// says and switches to the row's scene.
class CRemoveAndSwitch : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        const RemovedCase& row = *s_row;
        for (const FileId id : row.removed) {
            char path[512] = {};
            CFileNameInfo::GetFilePath(id, path, sizeof(path));
            std::error_code error;
            s_removed += std::filesystem::remove(path, error) ? 1 : 0;
        }
        platform::os::DebugPrint("RemovedFiles: %d files removed\n", s_removed);
        GetGameWork().school = row.school;
        sMsnWrk.category = row.category;
        sMsnWrk.missionId[0] = 0;
        if (row.scene == 2) {
            // The real notice runs next, on the folder without its files.
            ReplaceSceneTaskFactory(2, s_notice);
        }
        SetNextScene(row.scene);
        return Vyxlib::kTaskEnd;
    }
    static inline const RemovedCase* s_row = nullptr;
    static inline int s_removed = 0;
    static inline SceneTaskFactory s_notice = nullptr;
};

// The program with its debug log collected.
class LoggedProgram : public SampleProgram {
protected:
    using SampleProgram::SampleProgram;

    std::mutex m_lock;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard guard(m_lock);
        m_log += line;
    }};
};

class RemovedFiles : public LoggedProgram, public testing::WithParamInterface<RemovedCase> {
protected:
    RemovedFiles() : LoggedProgram(FactoryFor(GetParam())) { CRemoveAndSwitch::s_notice = m_notice; }

    static SceneTaskFactory FactoryFor(const RemovedCase& row) {
        CRemoveAndSwitch::s_row = &row;
        CRemoveAndSwitch::s_removed = 0;
        return []() -> Vyxlib::CTask* { return new CRemoveAndSwitch; };
    }
};

TEST_P(RemovedFiles, theSceneStillReachesItsNextScene) {
    const RemovedCase& row = GetParam();
    const std::string enter = "TControl: scene " + std::to_string(row.scene) + " ";
    const std::string leave = "TControl: scene " + std::to_string(row.next) + " ";
    ASSERT_EQ(AppInit(), 0);
    int entered = -1;
    int left = -1;
    for (int frame = 0; frame < 20000 && left < 0; ++frame) {
        if (!MainLoopStep()) {
            break;
        }
        std::lock_guard guard(m_lock);
        const std::size_t start = m_log.find("RemovedFiles: ");
        const std::size_t at = start == std::string::npos ? start : m_log.find(enter, start);
        if (entered < 0 && at != std::string::npos) {
            entered = frame;
        }
        if (entered >= 0 && m_log.find(leave, at + enter.size()) != std::string::npos) {
            left = frame;
        }
        if (entered >= 0 && frame - entered > row.frames) {
            break;
        }
    }
    AppExit();
    EXPECT_EQ(CRemoveAndSwitch::s_removed, static_cast<int>(row.removed.size()));
    ASSERT_GE(entered, 0) << m_log;
    ASSERT_GE(left, 0) << "still in scene " << row.scene << " after " << row.frames << " frames\n" << m_log;
    EXPECT_LE(left - entered, row.frames);
}
INSTANTIATE_TEST_SUITE_P(Rows, RemovedFiles, testing::ValuesIn(kRemovedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Stands in for the notice: a message window opens (as a failed save would leave it) and the sound-kit
// logo follows.
class CLeaveMessageOpen : public Vyxlib::CTask {
public:
    std::uint32_t Init() override {
        ShowSaveFailure(CTaskTitleQVX::kSaveFailedText);
        SetNextScene(7);
        return Vyxlib::kTaskEnd;
    }
};

class LeftMessage : public LoggedProgram {
protected:
    LeftMessage() : LoggedProgram([]() -> Vyxlib::CTask* { return new CLeaveMessageOpen; }) {}
};

TEST_F(LeftMessage, theSoundKitLogoClosesItBeforeTheTitle) {
    ASSERT_EQ(AppInit(), 0);
    bool openInLogo = false;
    bool title = false;
    for (int frame = 0; frame < 3000 && !title; ++frame) {
        if (!MainLoopStep()) {
            break;
        }
        std::lock_guard guard(m_lock);
        const CMessageUi* message = GetCommonUiCtrl().GetMessage();
        if (message != nullptr && !openInLogo && m_log.find("TControl: scene 7 ") != std::string::npos) {
            openInLogo = message->IsActive();
        }
        title = m_log.find("TControl: scene 10 ") != std::string::npos;
    }
    CMessageUi* message = GetCommonUiCtrl().GetMessage();
    const bool openAtTitle = message == nullptr || (message->IsActive() && message->GetState() != kUiClosing);
    AppExit();
    EXPECT_TRUE(title);
    EXPECT_TRUE(openInLogo) << "the window stood open into the logo";
    EXPECT_FALSE(openAtTitle);
    EXPECT_NE(m_log.find("CTaskCriLogo: closed a message window left open"), std::string::npos);
}

} // namespace
