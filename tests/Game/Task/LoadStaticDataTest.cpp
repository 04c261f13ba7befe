#include "Game/Task/LoadStaticData.h"

#include "Engine/File/ResManager.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "platform/os/DebugLog.h"
#include "platform/service/GameService.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Vyxlib::CTask;
namespace service = platform::service;

void StartService() {
    service::Schema schema{stw::kAppId, {}};
    for (int i = 0; i < stw::kAchievementCount; ++i) {
        schema.achievementNames.push_back("ACH_" + std::to_string(i));
    }
    ASSERT_TRUE(service::Init(schema));
    stw::setInitialized(true);
}

class AchievementGate : public testing::Test {
protected:
    ~AchievementGate() override {
        stw::achieve::release();
        stw::shutdown();
    }
    valkor::test::ScopedDataHome m_home;
};

TEST_F(AchievementGate, advancesAtOnceWhenTheServiceHasDeliveredTheStatistics) {
    StartService();
    SetupAchievement();
    service::RunCallbacks();
    EXPECT_TRUE(stw::achieve::isReady());
    EXPECT_TRUE(IsAchievementReady());
}

TEST_F(AchievementGate, givesUpAfterSixHundredPollsWithoutAService) {
    SetupAchievement();
    for (int poll = 1; poll <= kAchievementPollLimit; ++poll) {
        ASSERT_FALSE(stw::achieve::isReady()) << poll;
    }
    EXPECT_TRUE(stw::achieve::isReady());
    EXPECT_FALSE(IsAchievementReady());
    EXPECT_TRUE(UnlockAchievement(0));
    EXPECT_FALSE(IsAchievementUnlocked(0));
}

TEST_F(AchievementGate, statisticsArrivingAfterThreeHundredPollsOpenTheGateInThatPoll) {
    StartService();
    SetupAchievement();
    for (int poll = 0; poll < 300; ++poll) {
        ASSERT_FALSE(stw::achieve::isReady());
    }
    service::RunCallbacks();
    EXPECT_TRUE(stw::achieve::isReady());
    EXPECT_TRUE(IsAchievementReady());
}

TEST_F(AchievementGate, unlockRefusesNumbersOutsideTheListAndUnlocksNothingBeforeTheGateOpens) {
    StartService();
    SetupAchievement();
    EXPECT_FALSE(UnlockAchievement(51));
    EXPECT_FALSE(UnlockAchievement(-1));
    EXPECT_TRUE(UnlockAchievement(0));
    service::RunCallbacks();
    ASSERT_TRUE(stw::achieve::isReady());
    EXPECT_FALSE(IsAchievementUnlocked(0));
    EXPECT_EQ(service::Calls().setAchievement, 0);

    EXPECT_TRUE(UnlockAchievement(50));
    EXPECT_TRUE(IsAchievementUnlocked(50));
    EXPECT_FALSE(IsAchievementUnlocked(51));
    EXPECT_EQ(service::Calls().setAchievement, 1);
}

struct FontCase {
    std::int32_t language;
    std::int32_t font;
    FontBinding binding;
};

void PrintTo(const FontCase& row, std::ostream* out) {
    *out << "language " << row.language << " font " << row.font;
}

class FontBindingByLanguage : public testing::TestWithParam<FontCase> {};

TEST_P(FontBindingByLanguage, matchesTheLanguage) {
    const FontCase& row = GetParam();
    const FontBinding binding = GetFontBinding(row.language, row.font);
    EXPECT_EQ(binding.extraAdvance, row.binding.extraAdvance);
    EXPECT_EQ(binding.scale, row.binding.scale);
    EXPECT_EQ(binding.copySpaceToNbsp, row.binding.copySpaceToNbsp);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontBindingByLanguage,
                         testing::ValuesIn(std::vector<FontCase>{
                             {0, 0, {0.0f, 1.0f, true}},
                             {1, 2, {0.0f, 1.0f, true}},
                             {2, 0, {-2.0f, 0.75f, false}},
                             {2, 1, {-2.0f, 1.0f, false}},
                             {2, 2, {-2.0f, 1.0f, false}},
                             {3, 0, {0.0f, 1.0f, false}},
                             {5, 1, {0.0f, 1.0f, false}},
                         }));

TEST(FontFolders, languageFiveReadsTheSharedFolderAndOthersHaveNone) {
    EXPECT_STREQ(GetFontFolder(2), "GameData/Localize/KO/system/font");
    EXPECT_STREQ(GetFontFolder(5), "GameData/system/font");
    EXPECT_EQ(GetFontFolder(6), nullptr);
    EXPECT_EQ(GetFontFolder(-1), nullptr);
}

// The top controller over the generated sample data in a fresh working folder, frames driven as the
// main loop drives them (sync walk, update walk, draw walk, reap).
class StaticDataBoot : public testing::Test {
protected:
    StaticDataBoot()
        : m_previousFolder(std::filesystem::current_path()),
          m_sink([this](std::string_view line) { m_log += line; }) {
        EXPECT_TRUE(sampledata::WriteSampleData(m_home.Path()));
        std::filesystem::current_path(m_home.Path());
        ResetBootExitCode();
        Vyxlib::InitMemoryTrack();
        m_control = std::make_unique<TControl>();
    }
    ~StaticDataBoot() override {
        m_control.reset();
        Vyxlib::ExitMemoryTrack();
        stw::achieve::release();
        stw::shutdown();
        std::filesystem::current_path(m_previousFolder);
    }

    void Frame() {
        CTask::SyncTree(m_control.get());
        CTask::UpdateTree(m_control.get());
        CTask::DrawTree(m_control.get());
        CTask::ReapTree(m_control->m_child);
        service::RunCallbacks();
    }
    // Frames until the scene is current; false when it is not reached in `frames`.
    bool RunTo(SCENE_ID scene, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (GetCurrentScene() == scene) {
                return true;
            }
        }
        return false;
    }
    template <typename T> T* FindScene() const {
        for (CTask* task = m_control->m_child; task != nullptr; task = task->m_sibling) {
            if (auto* scene = dynamic_cast<T*>(task); scene != nullptr) {
                return scene;
            }
        }
        return nullptr;
    }
    bool Logged(const std::string& text) const { return m_log.find(text) != std::string::npos; }

    valkor::test::ScopedDataHome m_home;
    std::filesystem::path m_previousFolder;
    std::string m_log;
    platform::os::ScopedDebugSink m_sink;
    std::unique_ptr<TControl> m_control;
};

TEST_F(StaticDataBoot, bootsThroughEveryStepToTheNoticeScene) {
    StartService();
    ASSERT_TRUE(RunTo(2)) << m_log;
    for (const int step : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        EXPECT_TRUE(Logged("TLoadStaticData: step " + std::to_string(step) + " ")) << step;
    }
    EXPECT_TRUE(Logged("step 2 achievements ready"));
    EXPECT_TRUE(Logged("(54 of 54 built, 0 refused), system texts set up")) << m_log;
    for (const ResidentFile& file : GetResidentFiles()) {
        EXPECT_TRUE(CResManager::IsBuilt(file.id)) << file.id;
    }
    EXPECT_EQ(GetBootExitCode(), 0);
    Frame();
    EXPECT_EQ(FindScene<TLoadStaticData>(), nullptr);
}

TEST_F(StaticDataBoot, aResidentFileWhoseBlockIsRefusedIsCountedApart) {
    std::ofstream(m_home.Path() / "GameData/system/resident/14060.bin", std::ios::binary) << "damaged";
    StartService();
    ASSERT_TRUE(RunTo(2)) << m_log;
    EXPECT_TRUE(Logged("file 14060 is not a valid block")) << m_log;
    EXPECT_TRUE(Logged("(53 of 54 built, 1 refused)")) << m_log;
    EXPECT_TRUE(CResManager::IsRefused(14060));
    EXPECT_FALSE(CResManager::IsRefused(9227));
}

// Closing the window ends the controller wherever the boot is: the loader threads may be reading and
// building the resident batch. A new controller in the same process starts the loader again.
TEST_F(StaticDataBoot, endingTheControllerInTheResidentBatchAndStartingAgainIsClean) {
    StartService();
    for (int round = 0; round < 5; ++round) {
        m_log.clear();
        for (int i = 0; i < 3000 && !Logged("step 6 "); ++i) {
            Frame();
        }
        ASSERT_TRUE(Logged("step 6 ")) << round << m_log;
        Frame();
        m_control.reset();
        m_control = std::make_unique<TControl>();
    }
    m_log.clear();
    ASSERT_TRUE(RunTo(2)) << m_log;
    EXPECT_TRUE(Logged("(54 of 54 built, 0 refused)")) << m_log;
}

TEST_F(StaticDataBoot, registersTheSixStartBanksAndTheVoiceTablesForTheSoundLayer) {
    StartService();
    ASSERT_TRUE(RunTo(2)) << m_log;
    EXPECT_TRUE(Logged("step 13 sound configuration loaded, 6 banks registered")) << m_log;
    EXPECT_TRUE(Logged("CDefSound::SetupVoiceTable: 10 voice tables")) << m_log;
    for (const std::int32_t bank : {4, 8, 5, 6, 1, 117}) {
        EXPECT_TRUE(CDefSound::IsBankRegistered(bank)) << bank;
    }
    EXPECT_EQ(CriLib::CSound::GetSoundId("se_sys_01"), 0x10001);
    // A spoken line of character 3 and the looped melody, both streamed from their wave banks.
    CDefSound::PlayVoice(3, 97, true, 0, 0, false, false);
    EXPECT_EQ(CDefSound::GetCurrentVoiceBank(), 87);
    EXPECT_EQ(CriLib::CSound::GetHandleSoundId(CDefSound::GetCurrentVoiceHandle()),
              CriLib::CSound::GetSoundId("pl03_sys_05000"));
    const SoundHandle melody = CriLib::CSound::PlayDefault(0x50015, 1.0f, 2);
    CriLib::CSound::UpdateFrame();
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(CDefSound::GetCurrentVoiceHandle())) << m_log;
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(melody)) << m_log;
}

TEST_F(StaticDataBoot, goesOnWithoutAchievementsAfterSixHundredFrames) {
    ASSERT_TRUE(RunTo(2));
    EXPECT_TRUE(Logged("achievements not available"));
    EXPECT_FALSE(IsAchievementReady());
}

TEST_F(StaticDataBoot, withoutTheFileNameTableStopsWithExitCodeOne) {
    std::filesystem::remove(m_home.Path() / "GameData/Fnames/filename.bin");
    StartService();
    testing::internal::CaptureStderr();
    const bool reached = RunTo(2, 50);
    const std::string standardError = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reached);
    EXPECT_EQ(GetBootExitCode(), 1);
    EXPECT_TRUE(Logged("cannot read GameData/Fnames/filename.bin; the boot stops")) << m_log;
    EXPECT_NE(standardError.find("GameData/Fnames/filename.bin"), std::string::npos);
    EXPECT_FALSE(Logged("step 6"));
    EXPECT_EQ(FindScene<TLoadStaticData>(), nullptr);
}

TEST_F(StaticDataBoot, languageReloadFreesInTheSyncWalkAndReturnsToTheMenuHub) {
    StartService();
    ASSERT_TRUE(RunTo(2));
    CFileNameInfo::SetLanguage(2);
    SetNextScene(1);
    Frame(); // creates the reload task, which runs its first step in the same walk
    const TReLoadStaticData* reload = FindScene<TReLoadStaticData>();
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->m_step, 0);
    // The render worker may still be drawing from these until the sync walk.
    EXPECT_TRUE(CResManager::IsBuilt(9255));
    EXPECT_TRUE(CResManager::IsBuilt(14061));

    CTask::SyncTree(m_control.get());
    EXPECT_FALSE(CResManager::IsBuilt(9255));
    EXPECT_FALSE(CResManager::IsBuilt(9258));
    EXPECT_FALSE(CResManager::IsBuilt(14061));
    EXPECT_EQ(reload->m_step, 1);
    EXPECT_EQ(Vyxlib::GetSystemTextWork().language, -1);

    ASSERT_TRUE(RunTo(13)) << m_log;
    EXPECT_TRUE(
        Logged("TReLoadStaticData: step 1 fonts of language 2 from GameData/Localize/KO/system/font"));
    for (const FileId id : {9255, 9258, 14061}) {
        EXPECT_TRUE(CResManager::IsBuilt(id)) << id;
    }
    EXPECT_EQ(GetPreviousScene(), 1);
    EXPECT_EQ(Vyxlib::GetSystemTextWork().language, 2);
    EXPECT_STREQ(Vyxlib::GetSystemTextWork().closeText, "Quit the game? (ko)");
}

} // namespace
