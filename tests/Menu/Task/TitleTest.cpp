// The title: where it leads by school and progress bits, and its task on the real loader from the
// logo to the menu, a failed new-game save that is shown and returns to the menu, and the menu that
// opens when the logo's opening ends early.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Game/Global/MissionCtrl.h"
#include "Menu/Task/TaskTitle.h"
#include "platform/os/DebugLog.h"
#include "platform/os/DurableFile.h"
#include "tests/Menu/Task/BootSceneFixture.h"
#include "tests/support/NamedRows.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/MissionBlockWriter.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace boottest {
namespace {

using valkor::test::PrintTo;

struct ExitCase {
    const char* name;
    std::int32_t school;
    std::vector<std::int32_t> bits; // set before
    std::int32_t next;
    std::int32_t bitSetAfter; // -1 none
};
const ExitCase kExitCases[] = {
    {"schoolZeroClearedGoesToTheHub", 0, {13445}, 13, -1},
    {"schoolZeroFirstTimePlaysTheStartDemo", 0, {}, 20, 14244},
    {"schoolZeroAfterItsDemoGoesToTheStory", 0, {14244}, 15, -1},
    {"schoolOneFirstTime", 1, {}, 20, 14245},
    {"schoolOneClearedGoesToTheHub", 1, {13446, 14245}, 13, -1},
    {"schoolOneAfterItsDemo", 1, {14245}, 15, -1},
    {"schoolTwoFirstTime", 2, {}, 20, 14246},
    {"schoolTwoAfterItsDemoGoesToTheHub", 2, {14246}, 13, -1},
    {"schoolThreeFirstTime", 3, {13445}, 20, 14247},
    {"schoolThreeAfterItsDemo", 3, {14247}, 13, -1},
    {"noSchoolKeepsThePendingScene", -1, {}, -1, -1},
    {"unknownSchoolKeepsThePendingScene", 4, {14244}, -1, -1},
};

class TitleExit : public testing::TestWithParam<ExitCase> {
protected:
    void SetUp() override { CGameCom::InitGameWork(); }
    void TearDown() override { CGameCom::InitGameWork(); }
};

TEST_P(TitleExit, leadsByTheSchoolAndItsBits) {
    GetGameWork().school = GetParam().school;
    for (const std::int32_t bit : GetParam().bits) {
        CGameCom::SetUnlock(bit, true);
    }
    EXPECT_EQ(DecideTitleExitScene(), GetParam().next);
    if (GetParam().bitSetAfter >= 0) {
        EXPECT_TRUE(CGameCom::IsUnlock(GetParam().bitSetAfter));
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, TitleExit, testing::ValuesIn(kExitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A school's story starts its first mission: its character and the stage its record names.
TEST_F(TitleExit, aSchoolsFirstMissionTakesItsRecordsCharacterAndStage) {
    std::vector<datakit::MissionData> missions(42);
    MissionInfo info = datakit::BlankMissionInfo();
    info.chara[0] = 5;
    info.stage = 4;
    missions[41].info = {info};
    const std::vector<std::uint8_t> block = datakit::MissionBlock(missions);
    ASSERT_TRUE(CMissionCtrl::BindBlock(0, block.data(), block.size()));
    GetGameWork().school = 1;
    GetPlayWork().stageId = 0;
    EXPECT_EQ(DecideTitleExitScene(), 20);
    EXPECT_EQ(GetPlayWork().mission, 41);
    EXPECT_EQ(GetGameWork().currentChara, 5);
    EXPECT_EQ(GetPlayWork().stageId, 4);
    CMissionCtrl::BindBlock(0, nullptr, 0);
}

TEST(TitleSchool, startCharacterBySchool) {
    EXPECT_EQ(SchoolStartChara(0), 0);
    EXPECT_EQ(SchoolStartChara(1), 5);
    EXPECT_EQ(SchoolStartChara(2), 10);
    EXPECT_EQ(SchoolStartChara(3), 15);
    EXPECT_EQ(SchoolStartChara(7), 0);
}

struct NewGameSchoolCase {
    const char* name;
    std::int32_t school;
    bool voiceUnlocked; // the system voice chosen before (character 3) is unlocked
    std::int32_t chara;
    std::uint32_t progress;
    std::int16_t voice;
};
const NewGameSchoolCase kNewGameSchoolCases[] = {
    {"schoolZero", 0, false, 0, 0, 0},
    {"schoolOne", 1, false, 5, 0, 5},
    {"schoolTwoTakesItsProgressBit", 2, false, 10, 0x100, 10},
    {"schoolThreeTakesItsProgressBit", 3, false, 15, 0x200, 15},
    {"anUnlockedSystemVoiceStays", 2, true, 10, 0x100, 3},
};
class NewGameSchool : public testing::TestWithParam<NewGameSchoolCase> {
protected:
    void SetUp() override { CGameCom::InitGameWork(); }
    void TearDown() override { CGameCom::InitGameWork(); }
};
TEST_P(NewGameSchool, setsTheSchoolCharacterProgressAndVoice) {
    const NewGameSchoolCase& row = GetParam();
    GameWork& game = GetGameWork();
    game.sysVoiceChara = 3;
    game.progress = 0;
    CGameCom::SetUnlock(3, row.voiceUnlocked);
    ApplyNewGameSchool(row.school);
    EXPECT_EQ(game.school, row.school);
    EXPECT_EQ(game.currentChara, row.chara);
    EXPECT_EQ(game.progress, row.progress);
    EXPECT_EQ(game.sysVoiceChara, row.voice);
}
INSTANTIATE_TEST_SUITE_P(Rows, NewGameSchool, testing::ValuesIn(kNewGameSchoolCases),
                         [](const auto& row) { return std::string(row.param.name); });

class TitleTask : public BootSceneFixture {
protected:
    void SetUp() override {
        BootSceneFixture::SetUp();
        for (const FileId id :
             {CTaskTitleQVX::kLogoResource, CTaskTitleQVX::kTextures, CTaskTitleQVX::kSchoolTextures}) {
            m_folder.AddFile(id, "title/" + std::to_string(id) + ".bin",
                             datakit::RawBlock(restest::Pattern(32, 3)));
        }
        ASSERT_TRUE(m_folder.InstallTable());
    }
    void TearDown() override {
        BootSceneFixture::TearDown();
        CGameCom::InitGameWork();
    }
    // Frames until the step is reached (at most `limit`); false when it was not.
    bool RunToStep(CTaskTitleQVX* task, TitleStep step, int limit = 3000) {
        for (int i = 0; i < limit && task->GetStep() != step; ++i) {
            if (!Frame(task)) {
                return false;
            }
        }
        return task->GetStep() == step;
    }
};

// Without a save folder the find, the save and the load all fail: the menu offers new game and quit,
// and a new game whose save fails is shown and comes back to the menu. The layout files here are not
// layouts: the logo, never built, leaves its opening at once, and the menu does not wait for frame 300.
TEST_F(TitleTask, menuOpensAtOnceWithoutALogoAndAFailedNewGameSaveReturnsToIt) {
    auto* task = Add(new CTaskTitleQVX);
    ASSERT_TRUE(Frame(task));
    EXPECT_FALSE(task->ArePagesDrawn()); // not set up, nor handed over by a sync walk
    ASSERT_TRUE(RunToStep(task, TitleStep::kWaitLogo));
    EXPECT_TRUE(task->ArePagesDrawn());
    EXPECT_FALSE(task->IsSaveFound());
    int logoFrames = 0;
    while (task->GetStep() == TitleStep::kWaitLogo && logoFrames < 1000) {
        ASSERT_TRUE(Frame(task, Vyxlib::kPadCross)); // ignored until the menu is open
        ++logoFrames;
    }
    EXPECT_EQ(logoFrames, 1);
    EXPECT_EQ(task->GetStep(), TitleStep::kMenu);
    EXPECT_EQ(task->GetMenu().GetCount(), 2);
    EXPECT_FALSE(task->GetMenu().IsDecided());
    EXPECT_TRUE(task->IsMenuDrawn());
    ASSERT_TRUE(Frame(task, Vyxlib::kPadCross));
    ASSERT_TRUE(Frame(task));
    EXPECT_EQ(task->GetStep(), TitleStep::kNewGame); // the decided entry's value: new game
    EXPECT_TRUE(RunToStep(task, TitleStep::kMenu));
    EXPECT_EQ(task->GetFailuresShown(), 1);
    EXPECT_TRUE(task->GetMenu().IsActive());
    EXPECT_TRUE(task->GetMenu().IsInputOn());
}

// A save folder holding an unreadable first slot: the menu offers continue, and the load fails.
struct LoadFailureCase {
    const char* name;
    bool systemSave; // a good system save beside it: the load fails on the slot, not before it
};
const LoadFailureCase kLoadFailureCases[] = {
    {"withoutASystemSave", false},
    {"onTheSlotItself", true},
};

// A save folder of the test's own, and its saves written through the save control.
class TitleSaves : public TitleTask {
protected:
    void SetUp() override {
        TitleTask::SetUp();
        IniFile::SetupPath();
        CGameSaveCtrl::MakeData();
        CGameSaveCtrl::Clear();
        CGameSaveCtrl::SetSelectedSlot(0);
    }
    void TearDown() override {
        CGameSaveCtrl::Exit();
        TitleTask::TearDown();
    }
    static std::filesystem::path Folder() { return IniFile::GetFolderPath(); }
    // The request's result once it ends (bounded by time: a job's disk work outlasts any poll count).
    static std::int32_t Await() {
        std::int32_t result = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((result = CGameSaveCtrl::UpdateRequest()) == 0 && std::chrono::steady_clock::now() < until) {
            CGameSaveCtrl::WaitJobEnd(1000);
        }
        return result;
    }
    // Frames until the step is reached, waiting on the save job between them (bounded by time).
    bool RunToStepWithSaves(CTaskTitleQVX* task, TitleStep step) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (task->GetStep() != step && std::chrono::steady_clock::now() < until) {
            if (!Frame(task)) {
                return false;
            }
            if (CGameSaveCtrl::IsJobRunning()) {
                CGameSaveCtrl::WaitJobEnd(1000);
            }
        }
        return task->GetStep() == step;
    }
    // Decides the menu's first entry once its input is on.
    void DecideFirstEntry(CTaskTitleQVX* task) {
        for (int k = 0; k < 100 && !task->GetMenu().IsInputOn(); ++k) {
            ASSERT_TRUE(Frame(task));
        }
        ASSERT_TRUE(Frame(task, Vyxlib::kPadCross));
    }

    valkor::test::ScopedDataHome m_home;
};

class TitleLoadFailure : public TitleSaves, public testing::WithParamInterface<LoadFailureCase> {
protected:
    void SetUp() override {
        TitleSaves::SetUp();
        std::ofstream(Folder() / "savedata001.dat", std::ios::binary) << "not a save";
        if (GetParam().systemSave) {
            CGameCom::InitGameWork();
            CGameSaveCtrl::RequestSystemSave();
            ASSERT_EQ(Await(), 1);
            ASSERT_TRUE(std::filesystem::exists(Folder() / "sysdata000.dat"));
        }
    }
};

// The failure is told, and the menu comes back without continue: the slot it offered cannot be loaded.
TEST_P(TitleLoadFailure, isToldAndTheMenuReturnsWithoutContinue) {
    std::string log;
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    auto* task = Add(new CTaskTitleQVX);
    ASSERT_TRUE(RunToStep(task, TitleStep::kMenu));
    ASSERT_TRUE(task->IsSaveFound());
    ASSERT_EQ(task->GetMenu().GetCount(), 3);
    ASSERT_EQ(task->GetMenu().GetEntry(0), kTitleContinue);
    ASSERT_NO_FATAL_FAILURE(DecideFirstEntry(task));
    EXPECT_TRUE(RunToStep(task, TitleStep::kWaitLoad, 5)); // the first entry's value: continue
    ASSERT_TRUE(RunToStep(task, TitleStep::kMenu));
    EXPECT_EQ(task->GetFailuresShown(), 1);
    EXPECT_NE(log.find("CTaskTitleQVX: the game load failed"), std::string::npos) << log;
    EXPECT_EQ(task->GetMenu().GetCount(), 2);
    EXPECT_EQ(task->GetMenu().GetEntry(0), kTitleNewGame);
    EXPECT_TRUE(task->GetMenu().IsInputOn());
}
INSTANTIATE_TEST_SUITE_P(Rows, TitleLoadFailure, testing::ValuesIn(kLoadFailureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Continue on a disk that takes no more writes: the game loads, the system save after it fails, and the
// failure is told once on the way into the game.
TEST_F(TitleSaves, aSystemSaveThatFailsAfterAGoodLoadIsToldAndTheGameGoesOn) {
    CGameCom::InitGameWork();
    GetGameWork().school = 2;
    CGameSaveCtrl::RequestAutoSave();
    ASSERT_EQ(Await(), 1);
    CGameSaveCtrl::RequestSystemSave();
    ASSERT_EQ(Await(), 1);
    // From here no file can be replaced.
    const platform::os::ScopedReplaceFault full(platform::os::ReplaceFault::kShortWrite);
    std::string log;
    const platform::os::ScopedDebugSink sink([&log](std::string_view line) { log += line; });
    auto* task = Add(new CTaskTitleQVX);
    ASSERT_TRUE(RunToStep(task, TitleStep::kMenu));
    ASSERT_EQ(task->GetMenu().GetEntry(0), kTitleContinue);
    ASSERT_NO_FATAL_FAILURE(DecideFirstEntry(task));
    EXPECT_TRUE(RunToStepWithSaves(task, TitleStep::kWaitFadeOut));
    EXPECT_EQ(task->GetFailuresShown(), 1);
    EXPECT_NE(log.find("CTaskTitleQVX: the system save after the load failed"), std::string::npos) << log;
    EXPECT_EQ(GetGameWork().school, 2) << "the loaded game";
}

TEST_F(TitleTask, quitEndsTheTask) {
    auto* task = Add(new CTaskTitleQVX);
    ASSERT_TRUE(RunToStep(task, TitleStep::kMenu));
    ASSERT_TRUE(Frame(task, Vyxlib::kPadDown));
    // Decided, closed, and ended once a sync walk has handed the pages' hidden state over.
    EXPECT_FALSE(Frame(task, Vyxlib::kPadCross) && Frame(task) && Frame(task) && Frame(task));
    EXPECT_EQ(task->m_state, Vyxlib::kTaskEnd);
}

} // namespace
} // namespace boottest
