// A mission on the program, headless, through the real frame loop (update worker, sync walk, render
// worker): a stand-in for the mission select in scene 0 fills the play work as the select would and
// takes the hub's mission exit; scene 12 loads its stage step by step, plays its phases and, with no
// enemy on the stage, clears after 60 frames of play and leaves for the result scene. The hub's
// training exit plays scene 22 the same way.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/PcSaveSystem.h"
#include "Game/Task/Control.h"
#include "Game/Task/TaskActionScene.h"
#include "Ui/Hud/BattleHud.h"
#include "app/AppMain.h"
#include "platform/os/DebugLog.h"
#include "platform/os/DurableFile.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/MissionSelectStandIn.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SceneZeroProgram.h"
#include "tests/support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kFrameCap = 3000;

class LogCapture {
public:
    LogCapture()
        : m_sink([this](std::string_view line) {
              const std::lock_guard<std::mutex> guard(m_lock);
              m_text.append(line);
          }) {}
    bool Has(const std::string& line, std::size_t* at = nullptr, std::size_t from = 0) {
        const std::lock_guard<std::mutex> guard(m_lock);
        const std::size_t found = m_text.find(line, from);
        if (at != nullptr) {
            *at = found;
        }
        return found != std::string::npos;
    }
    std::string Text() {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_text;
    }

private:
    std::mutex m_lock;
    std::string m_text;
    platform::os::ScopedDebugSink m_sink;
};

// Runs frames until `line` is logged; the frames it took, or -1 at the cap.
int RunUntil(LogCapture& log, const std::string& line) {
    for (int frame = 0; frame < kFrameCap; ++frame) {
        RunFrame(false);
        if (log.Has(line)) {
            return frame;
        }
    }
    return -1;
}

void ExpectInOrder(LogCapture& log, std::initializer_list<const char*> lines) {
    std::size_t at = 0;
    for (const char* line : lines) {
        std::size_t found = 0;
        ASSERT_TRUE(log.Has(line, &found, at)) << "missing in order: " << line << "\n" << log.Text();
        at = found;
    }
}

// The smallest screen: the software rasteriser draws the stage's post effects four times faster.
void WriteSmallScreenConfig(const std::filesystem::path& home) {
    const std::filesystem::path folder = home / "Valkor Quilax Vorne OvDarel";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "config.ini") << "[version_param]\nversion_number=100\n[screen_param]\n"
                                            "screen_type=0\nscreen_size=0\n";
}

template <class StandIn> class SmallScreenProgram : public SceneZeroProgram<StandIn> {
protected:
    SmallScreenProgram() { WriteSmallScreenConfig(this->m_home.Path()); }
};

class MissionProgram : public SmallScreenProgram<actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>> {};

TEST_F(MissionProgram, aStageWithoutEnemiesClearsAndLeavesForTheResult) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    EXPECT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    ExpectInOrder(log, {"TControl: scene 12 TActionScene", "CGameActionScene::Load step 0",
                        "CGameActionScene::Load step 21", "CGameActionScene::SetPhase 0",
                        "CGameActionScene::SetPhase 1", "CGameActionScene::SetPhase 3",
                        "CGameActionScene::SetPhase 4", "CGameActionScene::SetPhase 5",
                        "CGameActionScene::SetPhase 7", "TControl: scene 16"});
    EXPECT_EQ(GetPlayWork().missionCleared, 1);
    AppExit();
}

// The same road on the sample data, after the boot's static data: the stand-in takes the notice's place.
// A confirm every 10 frames of the stage cuts its intro flight short once it may.
class SampleMissionProgram : public SampleProgram {
protected:
    SampleMissionProgram()
        : SampleProgram([]() -> Vyxlib::CTask* {
              return new actiontest::MissionSelectStandIn<MENU_EXIT_MISSION>;
          }) {
        WriteSmallScreenConfig(m_home.Path());
        std::ofstream script(m_home.Path() / "intro.txt");
        for (int frame = 1; frame < 1000; frame += 10) {
            script << "12 " << frame << " A\n";
        }
    }
    valkor::test::ScopedEnv m_pad{"VALKOR_PAD_SCRIPT", (m_home.Path() / "intro.txt").c_str()};
};

// Stage 0's field is loaded with the stage and drawn through the registry: lit geometry fills the frame
// where the stage drew black, and its flag's looping motion changes the picture from frame to frame; the
// stage then clears and leaves for the result with nothing of the field drawn after it went.
TEST_F(SampleMissionProgram, theStageDrawsItsField) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 1"), 0) << log.Text();
    for (int frame = 0; frame < 4; ++frame) {
        RunFrame(false);
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> first = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::LitPixels(first), first.size() / 4 / 3) << "a third of the frame shows the field";
    for (int frame = 0; frame < 15; ++frame) {
        RunFrame(false);
    }
    const std::vector<std::uint8_t> second = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::ChangedPixels(first, second), 20u) << "the flag waves";
    EXPECT_FALSE(log.Has("CField: model pack")) << log.Text();
    // The stage clears and leaves with its field drawn to the last frame.
    EXPECT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    AppExit();
}

// The stage opens with its flight over the field: the stream camera is current and the picture moves
// from frame to frame; the confirms are ignored up to the flight's frame 60, then the next one fades to
// play, well before the 240-frame flight would have ended.
using SampleIntroProgram = SampleMissionProgram;

TEST_F(SampleIntroProgram, theFlightShowsTheStageAndALateConfirmFadesToPlay) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "CGameActionScene::SetPhase 0"), 0) << log.Text();
    for (int frame = 0; frame < 8; ++frame) {
        RunFrame(false);
    }
    const CCameraCtrl* cameras = CCameraCtrl::GetActive();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->m_eKind, CAMERA_KIND_STREAM);
    EXPECT_TRUE(cameras->m_StreamCamera.IsPlaying());
    // The title card: the mission's name and its time limit of 180 s.
    ASSERT_TRUE(HasActionHud());
    CActionMittionTitleQVX& title = static_cast<CBattleHud&>(GetActionHud()).Ctrl().MissionTitle();
    EXPECT_TRUE(title.IsActive());
    EXPECT_STREQ(title.GetTitleText(0), "Courtyard drill");
    EXPECT_STREQ(title.GetTitleText(2), "3 min 00");
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> first = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::LitPixels(first), first.size() / 4 / 4) << "the flight shows the field";
    for (int frame = 0; frame < 6; ++frame) {
        RunFrame(false);
    }
    const std::vector<std::uint8_t> second = readback::ReadBackBuffer(&width, &height);
    EXPECT_GT(readback::ChangedPixels(first, second), first.size() / 4 / 20) << "the camera flies";
    const int frames = RunUntil(log, "CGameActionScene::SetPhase 1") + 14;
    EXPECT_GE(frames, 60 + 58) << log.Text();
    EXPECT_LT(frames, 200) << log.Text();
    AppExit();
}

// The mission select's stand-in with what the static loading and the stage would leave for the
// result: the save set up, and character 0's record of the fight.
class ResultStandIn : public actiontest::MissionSelectStandIn<MENU_EXIT_MISSION> {
public:
    std::uint32_t Init() override {
        CGameSaveCtrl::MakeData();
        ProfileEntry& entry = GetProfileWork().entry[0];
        entry.word[0] = 125;                                  // kills
        entry.word[2] = 60;                                   // damage taken
        entry.word[3] = 2000;                                 // experience
        entry.word[5] = std::bit_cast<std::uint32_t>(400.0f); // max HP
        return MissionSelectStandIn::Init();
    }
};

// The game work in the newest game save under `home`; false without one.
bool ReadSavedGameWork(const std::filesystem::path& home, GameWork* out) {
    for (const auto& file : std::filesystem::recursive_directory_iterator(home)) {
        if (file.path().filename().string().rfind("savedata", 0) != 0) {
            continue;
        }
        std::ifstream in(file.path(), std::ios::binary);
        in.seekg(kSaveHeaderBlock);
        return static_cast<bool>(in.read(reinterpret_cast<char*>(out), sizeof(GameWork)));
    }
    return false;
}

// The result after the cleared stage, with a decide press every 40 frames of scene 16: every screen
// passes, the game saves and the hub follows.
class ResultProgram : public SmallScreenProgram<ResultStandIn> {
protected:
    ResultProgram() {
        std::ofstream script(m_home.Path() / "pad.txt");
        for (int frame = 40; frame < 4000; frame += 40) {
            script << "16 " << frame << " A\n";
        }
    }
    valkor::test::ScopedEnv m_pad{"VALKOR_PAD_SCRIPT", (m_home.Path() / "pad.txt").c_str()};
};

TEST_F(ResultProgram, booksTheClearSavesAndGoesToTheHub) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    EXPECT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    ExpectInOrder(log,
                  {"TControl: scene 16 CTaskResult", "CResultUiQVX: booked mission 0 character 0: cleared",
                   "CResultUiQVX: rank", "CBonusUiQVX: total money 200", "CTaskResult: money now 200",
                   "CTaskResult: auto-save", "CTaskResult: saved", "CTaskResult: next scene 13",
                   "TControl: scene 13"});
    // Money: a tenth of the fight's experience; experience: the fight's with the kill and damage bonus.
    EXPECT_EQ(GetGameWork().money, 200u);
    EXPECT_EQ(GetGameWork().chara[0].experience, 8000u);
    EXPECT_TRUE(CGameCom::IsUnlock(10743));
    AppExit();
    GameWork saved{};
    ASSERT_TRUE(ReadSavedGameWork(m_home.Path(), &saved));
    EXPECT_EQ(saved.money, 200u);
    EXPECT_EQ(saved.chara[0].experience, 8000u);
}

TEST_F(ResultProgram, aSaveThatFailsIsToldAndLeavesNoFileBehind) {
    LogCapture log;
    const platform::os::ScopedReplaceFault fault(platform::os::ReplaceFault::kRename);
    ASSERT_EQ(AppInit(), 0);
    ASSERT_GE(RunUntil(log, "TControl: scene 16"), 0) << log.Text();
    EXPECT_GE(RunUntil(log, "TControl: scene 13"), 0) << log.Text();
    // Without a message window to answer, the question reads as "no": the result goes on.
    ExpectInOrder(log, {"CTaskResult: auto-save", "CTaskResult: the auto-save failed",
                        "CTaskResult: going on without the save", "TControl: scene 13"});
    EXPECT_FALSE(log.Has("CTaskResult: saved"));
    // The progress stays in the game work for the hub's next save.
    EXPECT_EQ(GetGameWork().money, 200u);
    AppExit();
    GameWork saved{};
    EXPECT_FALSE(ReadSavedGameWork(m_home.Path(), &saved));
}

class TrainingProgram : public SmallScreenProgram<actiontest::MissionSelectStandIn<MENU_EXIT_TRAINING>> {};

TEST_F(TrainingProgram, theTrainingExitPlaysScene22) {
    LogCapture log;
    ASSERT_EQ(AppInit(), 0);
    EXPECT_GE(RunUntil(log, "CGameActionScene::SetPhase 5"), 0) << log.Text();
    ExpectInOrder(log, {"TControl: scene 22 CTaskTraining", "CGameActionScene::Load step 21",
                        "CGameActionScene::SetPhase 5"});
    AppExit();
}

} // namespace
