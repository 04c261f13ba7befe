/*
 * Tests how the boot loads its static data, from the achievement gate and the font folders up to a
 * whole controller run. The gate tests call the polling functions directly, while the boot tests
 * put a TControl over sample files and step it with Frame until a wanted scene number is current.
 * What the loader did is read from its log lines, which a debug sink collects under a lock, and
 * from the process-wide managers it filled. Since such state outlives a test, the fixtures set it
 * up and take it down in a fixed order. A test that wants achievements starts the service before
 * its first frame.
 */
#include "Game/Task/LoadStaticData.h"

#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Trophy.h"
#include "Game/Obj/CObj/GimmickParameter.h"
#include "Game/Sound/DefSound.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/Font/FontPrint.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "app/Composition.h"
#include "platform/os/DebugLog.h"
#include "platform/service/GameService.h"
#include "tests/support/NamedRows.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/sampledata/SampleData.h"
#include "tools/sampledata/SampleFonts.h"
#include "tools/sampledata/SampleObjects.h"
#include "tools/sampledata/SampleSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

using Vyxlib::CTask;
namespace service = platform::service;

// Registers the names ACH_0, ACH_1 and so on, then marks the wrapper as initialized. ASSERT_TRUE
// returns from this function alone, so after a failed Init the wrapper stays unmarked and the
// calling test still runs on.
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
    // The achievements are released while the service still runs, and the service is shut down
    // after them. m_home is destroyed after this body, so the data folder outlives both calls.
    ~AchievementGate() override {
        stw::achieve::release();
        stw::shutdown();
    }
    valkor::test::ScopedDataHome m_home;
};

TEST_F(AchievementGate, advancesAtOnceWhenTheServiceHasDeliveredTheStatistics) {
    StartService();
    SetupAchievement();
    // The statistics arrive through the callbacks, so one round of them is enough for the very
    // first poll below to succeed.
    service::RunCallbacks();
    EXPECT_TRUE(stw::achieve::isReady());
    EXPECT_TRUE(IsAchievementReady());
}

TEST_F(AchievementGate, givesUpAfterSixHundredPollsWithoutAService) {
    SetupAchievement();
    // Calling isReady is what moves the wait forward: every call up to the limit answers false,
    // and the next one answers true without any statistics.
    for (int poll = 1; poll <= kAchievementPollLimit; ++poll) {
        ASSERT_FALSE(stw::achieve::isReady()) << poll;
    }
    EXPECT_TRUE(stw::achieve::isReady());
    // An open gate means that the boot may go on, not that achievements work; the two questions
    // have different answers after giving up.
    EXPECT_FALSE(IsAchievementReady());
    // True says that the number is in the list. Nothing is unlocked here, as the next check shows.
    EXPECT_TRUE(UnlockAchievement(0));
    EXPECT_FALSE(IsAchievementUnlocked(0));
}

TEST_F(AchievementGate, statisticsArrivingAfterThreeHundredPollsOpenTheGateInThatPoll) {
    StartService();
    SetupAchievement();
    // Uses up part of the wait but stays below the limit, so the gate that opens below is opened
    // by the statistics and not by giving up.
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
    // An unlock before the gate opens is accepted and dropped, not kept for later: once the
    // statistics are in, number 0 is still locked and the service has had no call.
    EXPECT_TRUE(UnlockAchievement(0));
    service::RunCallbacks();
    ASSERT_TRUE(stw::achieve::isReady());
    EXPECT_FALSE(IsAchievementUnlocked(0));
    EXPECT_EQ(service::Calls().setAchievement, 0);

    // 50 is the last number of the list, so together with the refused 51 this fixes the upper
    // bound. The call count of 1 further down belongs to this unlock alone.
    EXPECT_TRUE(UnlockAchievement(50));
    EXPECT_TRUE(IsAchievementUnlocked(50));
    EXPECT_FALSE(IsAchievementUnlocked(51));
    EXPECT_EQ(service::Calls().setAchievement, 1);
}

TEST(FontFolders, languageFiveReadsTheSharedFolderAndOthersHaveNone) {
    // Language 2 reads a localized folder and language 5 the one without a language part. Numbers
    // outside the table, tried on both sides, give null instead of a path.
    EXPECT_STREQ(GetFontFolder(2), "GameData/Localize/KO/system/font");
    EXPECT_STREQ(GetFontFolder(5), "GameData/system/font");
    EXPECT_EQ(GetFontFolder(6), nullptr);
    EXPECT_EQ(GetFontFolder(-1), nullptr);
}

// The top controller over the generated sample data in a fresh working folder, frames driven as the
// main loop drives them (sync walk, update walk, draw walk, reap).
class StaticDataBoot : public testing::Test {
protected:
    // The sink's lambda uses m_logLock and m_log, which are declared before m_sink and therefore
    // exist by the time a line can arrive.
    StaticDataBoot()
        : m_previousFolder(std::filesystem::current_path()), m_sink([this](std::string_view line) {
              std::lock_guard guard(m_logLock); // the loader threads log too
              m_log += line;
          }) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path()));
        // The game opens its files by relative paths such as GameData/Fnames/filename.bin, so the
        // working folder must be the sample folder before the controller starts.
        std::filesystem::current_path(m_home.Path());
        // The exit code is process-wide; without the reset, a test after the one that stops the
        // boot would still find 1.
        ResetBootExitCode();
        Vyxlib::InitMemoryTrack();
        ComposeProgram(); // the boot goes on to the program's notice scene
        m_control = std::make_unique<TControl>();
    }
    // The controller goes first because its tasks use the fonts, the tracker and the service. The
    // working folder is put back before m_home is destroyed, so the process isn't left standing in
    // the test's folder.
    ~StaticDataBoot() override {
        m_control.reset();
        Vyxlib::ReleaseFonts(); // as the engine's end does, before the memory tracker goes
        Vyxlib::ExitMemoryTrack();
        stw::achieve::release();
        stw::shutdown();
        std::filesystem::current_path(m_previousFolder);
    }

    void Frame() {
        CTask::SyncTree(m_control.get());
        CTask::UpdateTree(m_control.get());
        CTask::DrawTree(m_control.get());
        // Reaping begins at the controller's first child, so finished scenes are removed while the
        // controller itself stays with the fixture.
        CTask::ReapTree(m_control->m_child);
        // Callbacks come after the walks, so statistics delivered here are first noticed by a task
        // in the following frame.
        service::RunCallbacks();
    }
    // Frames until the scene is current; false when it is not reached in `frames`.
    bool RunTo(SCENE_ID scene, int frames = 3000) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            // Checked after the frame, so at least one frame runs even if the scene is already
            // current, and the caller gets control back in the frame that reached it.
            if (GetCurrentScene() == scene) {
                return true;
            }
        }
        return false;
    }
    // Looks through the controller's direct children and not deeper. The pointer belongs to the
    // task tree, so it must not be used after a frame that may reap the task.
    template <typename T> T* FindScene() const {
        for (CTask* task = m_control->m_child; task != nullptr; task = task->m_sibling) {
            if (auto* scene = dynamic_cast<T*>(task); scene != nullptr) {
                return scene;
            }
        }
        return nullptr;
    }
    bool Logged(const std::string& text) {
        std::lock_guard guard(m_logLock);
        return m_log.find(text) != std::string::npos;
    }
    // Returns a copy made under the lock, so a failure message can print it while loader threads
    // go on writing.
    std::string Log() {
        std::lock_guard guard(m_logLock);
        return m_log;
    }
    // Logged searches everything collected so far, so a test that waits for the same line twice
    // has to empty the log in between.
    void ClearLog() {
        std::lock_guard guard(m_logLock);
        m_log.clear();
    }

    valkor::test::ScopedDataHome m_home;
    std::filesystem::path m_previousFolder;
    std::mutex m_logLock;
    std::string m_log; // under m_logLock
    // Declared after the lock and the text it writes to, hence destroyed before them; no log line
    // can reach a destroyed string.
    platform::os::ScopedDebugSink m_sink;
    std::unique_ptr<TControl> m_control;
};

TEST_F(StaticDataBoot, bootsThroughEveryStepToTheNoticeScene) {
    StartService();
    ASSERT_TRUE(RunTo(2)) << Log();
    // Step 5 isn't among the expected lines. The space after the number matters: without it, "step
    // 1" would also be found in "step 10".
    for (const int step : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}) {
        EXPECT_TRUE(Logged("TLoadStaticData: step " + std::to_string(step) + " ")) << step;
    }
    EXPECT_TRUE(Logged("step 2 achievements ready"));
    EXPECT_TRUE(Logged("(55 of 55 built, 0 refused), system texts set up")) << Log();
    for (const ResidentFile& file : GetResidentFiles()) {
        // The gimmick parameters copy their tables out of their file and let it go.
        EXPECT_EQ(CResManager::IsBuilt(file.id), file.id != CGimmickParameter::kParamFile) << file.id;
    }
    // Records count from 0 and the statue is the last one, so their number is the statue's index
    // plus one.
    EXPECT_EQ(CGimmickParameter::GetRecordNum(), sampledata::kSampleStatue + 1)
        << "the sample crate, delayed breakable and drum, and the objects up to the statue";
    EXPECT_EQ(GetBootExitCode(), 0);
    // The frame that makes scene 2 current may still hold the loader in the tree; one more frame
    // lets it be reaped.
    Frame();
    EXPECT_EQ(FindScene<TLoadStaticData>(), nullptr);
}

TEST_F(StaticDataBoot, aResidentFileWhoseBlockIsRefusedIsCountedApart) {
    // The stream is a temporary, so the file is replaced and closed at the end of this statement,
    // before the boot reads it.
    std::ofstream(m_home.Path() / "GameData/system/resident/14060.bin", std::ios::binary) << "damaged";
    StartService();
    ASSERT_TRUE(RunTo(2)) << Log();
    EXPECT_TRUE(Logged("file 14060 is not a valid block")) << Log();
    // A refused file still counts towards the batch, 54 + 1 = 55, so the loader doesn't wait for
    // it for ever and the boot reaches its scene.
    EXPECT_TRUE(Logged("(54 of 55 built, 1 refused)")) << Log();
    EXPECT_TRUE(CResManager::IsRefused(14060));
    EXPECT_FALSE(CResManager::IsRefused(9227));
}

// Closing the window ends the controller wherever the boot is: the loader threads may be reading and
// building the resident batch. A new controller in the same process starts the loader again.
TEST_F(StaticDataBoot, endingTheControllerInTheResidentBatchAndStartingAgainIsClean) {
    StartService();
    for (int round = 0; round < 5; ++round) {
        // Without this, the "step 6 " of the round before would end the wait below at once and the
        // new loader would never get as far as the batch.
        ClearLog();
        for (int i = 0; i < 3000 && !Logged("step 6 "); ++i) {
            Frame();
        }
        ASSERT_TRUE(Logged("step 6 ")) << round << Log();
        Frame();
        // The old controller has to be gone before the new one is built. The assignment alone
        // would construct the new one first and destroy the old one after it.
        m_control.reset();
        m_control = std::make_unique<TControl>();
    }
    ClearLog();
    ASSERT_TRUE(RunTo(2)) << Log();
    EXPECT_TRUE(Logged("(55 of 55 built, 0 refused)")) << Log();
}

TEST_F(StaticDataBoot, registersTheSixStartBanksAndTheVoiceTablesForTheSoundLayer) {
    StartService();
    ASSERT_TRUE(RunTo(2)) << Log();
    EXPECT_TRUE(Logged("step 13 sound configuration loaded, 6 banks registered")) << Log();
    EXPECT_TRUE(Logged("CDefSound::SetupVoiceTable: 11 voice tables")) << Log();
    for (const std::int32_t bank : {4, 8, 5, 6, 1, 117}) {
        EXPECT_TRUE(CDefSound::IsBankRegistered(bank)) << bank;
    }
    EXPECT_EQ(CriLib::CSound::GetSoundId("se_sys_01"), 0x10001);
    // The menu rooms' music names bank 4's cue.
    EXPECT_EQ(CDefSound::GetRoomBgmID(0), CriLib::CSound::GetSoundId(sampledata::kSampleRoomMusicCue));
    // The bank number sits above the lower 16 bits of a sound id, so bank 4 begins at 4 << 16 =
    // 0x40000.
    EXPECT_GE(CDefSound::GetRoomBgmID(0), 0x40000);
    // A spoken line of character 3 and the looped melody, both streamed from their wave banks.
    CDefSound::PlayVoice(3, 97, true, 0, 0, false, false);
    // The voice bank is 84 plus the character number in both cases tried here: 3 gives 87 and 10
    // gives 94.
    EXPECT_EQ(CDefSound::GetCurrentVoiceBank(), 87);
    EXPECT_EQ(CriLib::CSound::GetHandleSoundId(CDefSound::GetCurrentVoiceHandle()),
              CriLib::CSound::GetSoundId("pl03_sys_05000"));
    // Its caption is the line it speaks.
    EXPECT_STREQ(Vyxlib::ParseVoiceCueName("pl03_sys_05000"), "Still waiting, fighter 3");
    EXPECT_STREQ(Vyxlib::ParseVoiceCueName("pl09_sys_00000"), "Hello, I am fighter 9");
    // The missions' fighter 10 says the mission start from its own bank (file 10426 + 94).
    CDefSound::PlayVoice(10, 7, true, 0, 0, false, false);
    EXPECT_EQ(CDefSound::GetCurrentVoiceBank(), 94);
    EXPECT_TRUE(CDefSound::IsBankRegistered(94));
    // Rules out that the equality below holds merely because both sides give the same negative id.
    EXPECT_GE(CriLib::CSound::GetSoundId("pl10_sys_00007"), 0);
    EXPECT_EQ(CriLib::CSound::GetHandleSoundId(CDefSound::GetCurrentVoiceHandle()),
              CriLib::CSound::GetSoundId("pl10_sys_00007"));
    EXPECT_STREQ(Vyxlib::ParseVoiceCueName("pl10_sys_00007"), "Let us begin, fighter 10");
    // Fighter 3 speaks again because the current voice handle is fighter 10's by now. The update
    // that follows shows that voice and melody both live through a sound frame.
    CDefSound::PlayVoice(3, 97, true, 0, 0, false, false);
    const SoundHandle melody = CriLib::CSound::PlayDefault(0x50015, 1.0f, 2);
    CriLib::CSound::UpdateFrame();
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(CDefSound::GetCurrentVoiceHandle())) << m_log;
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(melody)) << m_log;
}

TEST_F(StaticDataBoot, stepSevenBindsTheGameTablesAndSetsUpTheDresses) {
    StartService();
    ASSERT_TRUE(RunTo(2)) << Log();
    EXPECT_TRUE(Logged("CGameCom::SetupStaticData: items bound, characters 70, catalogue 2241")) << Log();
    EXPECT_TRUE(Logged("growth bound, proportions bound, room music groups of 4")) << Log();
    CharaDressData dress;
    ASSERT_TRUE(CGameCom::GetDefaultDress(&dress, 5));
    // The loader fills the work area with the default dresses, so the character's costume equals
    // what the table gives directly.
    EXPECT_EQ(GetGameWork().chara[5].dress.costume[0], dress.costume[0]);
    // 4000 lies exactly on the second row and already gives level 2, so reaching a row's figure is
    // enough.
    EXPECT_EQ(CGameCom::GetLevelFromExp(0, 4000), 2); // the sample rows need 1000, 4000, 9000, ...
    EXPECT_EQ(GetGameWork().version, CFileNameInfo::GetDataVersion());
}

TEST_F(StaticDataBoot, goesOnWithoutAchievementsAfterSixHundredFrames) {
    // No service is started here. The gate has to give up first, and RunTo's default of 3000
    // frames leaves room for that wait.
    ASSERT_TRUE(RunTo(2));
    EXPECT_TRUE(Logged("achievements not available"));
    EXPECT_FALSE(IsAchievementReady());
}

TEST_F(StaticDataBoot, withoutTheFileNameTableStopsWithExitCodeOne) {
    std::filesystem::remove(m_home.Path() / "GameData/Fnames/filename.bin");
    StartService();
    testing::internal::CaptureStderr();
    // The result is kept and checked after the capture has ended, so the capture is closed
    // whatever the checks find.
    const bool reached = RunTo(2, 50);
    const std::string standardError = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(reached);
    EXPECT_EQ(GetBootExitCode(), 1);
    EXPECT_TRUE(Logged("cannot read GameData/Fnames/filename.bin; the boot stops")) << Log();
    EXPECT_NE(standardError.find("GameData/Fnames/filename.bin"), std::string::npos);
    EXPECT_FALSE(Logged("step 6"));
    EXPECT_EQ(FindScene<TLoadStaticData>(), nullptr);
}

TEST_F(StaticDataBoot, languageReloadFreesInTheSyncWalkAndReturnsToTheMenuHub) {
    StartService();
    ASSERT_TRUE(RunTo(2));
    // The player's dresses and presets are no static data: a reload keeps them.
    GetGameWork().chara[3].dress.costume[0] = 77;
    GetGameWork().myset[2].used = 1;
    // The language is set before the scene change, since the reload task reads it to choose its
    // folders.
    CFileNameInfo::SetLanguage(2);
    SetNextScene(1);
    Frame(); // creates the reload task, which runs its first step in the same walk
    const TReLoadStaticData* reload = FindScene<TReLoadStaticData>();
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->m_step, 0);
    // The render worker may still be drawing from these until the sync walk.
    EXPECT_TRUE(CResManager::IsBuilt(9255));
    EXPECT_TRUE(CResManager::IsBuilt(14061));

    // Runs the sync walk alone to look between two steps: the files are freed here, where the
    // render worker isn't drawing, and the step moves from 0 to 1.
    CTask::SyncTree(m_control.get());
    EXPECT_FALSE(CResManager::IsBuilt(9255));
    EXPECT_FALSE(CResManager::IsBuilt(9258));
    EXPECT_FALSE(CResManager::IsBuilt(14061));
    EXPECT_EQ(reload->m_step, 1);
    // -1 marks that no language's texts are set up, so nothing reads strings from the freed file.
    EXPECT_EQ(Vyxlib::GetSystemTextWork().language, -1);

    // The reload pointer isn't used from here on, because the task may be reaped in these frames.
    ASSERT_TRUE(RunTo(13)) << Log();
    EXPECT_TRUE(
        Logged("TReLoadStaticData: step 1 fonts of language 2 from GameData/Localize/KO/system/font"));
    for (const FileId id : {9255, 9258, 14061}) {
        EXPECT_TRUE(CResManager::IsBuilt(id)) << id;
        EXPECT_EQ(CResManager::GetRecord(id)->m_language, 2) << id;
    }
    // The Korean folder's copy of the pack, not the English one.
    EXPECT_GE(CResManager::GetGex2Index(9258, "cui_language_ko"), 0);
    EXPECT_LT(CResManager::GetGex2Index(9258, "cui_language_en"), 0);
    EXPECT_EQ(GetPreviousScene(), 1);
    EXPECT_EQ(Vyxlib::GetSystemTextWork().language, 2);
    EXPECT_STREQ(Vyxlib::GetSystemTextWork().closeText, sampledata::WordsOf(2).close);
    // Korean's first slot is drawn at three quarters: 32 x 3/4 = 24.
    EXPECT_EQ(Vyxlib::GetFontSlot(0)->GetLineHeight(), 24);
    EXPECT_EQ(GetGameWork().chara[3].dress.costume[0], 77);
    EXPECT_EQ(GetGameWork().myset[2].used, 1u);
}

// The font step of the boot on the sample fonts: every slot bound, Korean's slot 0 scaled, the no-break
// space copied from the space in English and French, and the slots reach the draw side in the sync walk.
struct BoundSlotCase {
    const char* name;
    std::int32_t language;
    // Slot 0 is the one whose height depends on the language; slots 1 and 2 have 20 and 28 in
    // every row.
    std::int32_t firstLineHeight;
    bool nbspIsSpace;
};

class FontStep : public StaticDataBoot, public testing::WithParamInterface<BoundSlotCase> {
protected:
    // The language is process-wide, so it goes back to 0 for the tests that follow. This runs
    // before the base destructor takes the boot down.
    ~FontStep() override { CFileNameInfo::SetLanguage(0); }
};

TEST_P(FontStep, bindsEverySlotOfTheLanguage) {
    const BoundSlotCase& row = GetParam();
    CFileNameInfo::SetLanguage(row.language);
    // This loader stands outside the controller's tree, so no walk reaches it and the test calls
    // First and Sync itself.
    TLoadStaticData loader;
    loader.First();
    EXPECT_EQ(Vyxlib::GetFontLanguage(), row.language);
    const std::int32_t lineHeights[] = {row.firstLineHeight, 20, 28};
    const std::int32_t pages[] = {1, 1, 2};
    for (std::int32_t n = 0; n < kFontCount; ++n) {
        const Vyxlib::CFontUTF8_3D* font = Vyxlib::GetFontSlot(n);
        ASSERT_TRUE(font->IsSetUp()) << n;
        EXPECT_EQ(font->GetLineHeight(), lineHeights[n]) << n;
        EXPECT_TRUE(Logged("font slot " + std::to_string(n) + ": " + std::to_string(pages[n]) + " pages, " +
                           std::to_string(font->GetGlyphCount()) + " glyphs, line height " +
                           std::to_string(lineHeights[n])))
            << Log();
        // Set up on the update worker; the render worker may not print with it before the sync walk.
        EXPECT_FALSE(Vyxlib::IsFontSlotDrawReady(n));
    }
    // First must have asked for a sync call; in the tree, that request is what brings the walk to
    // Sync.
    ASSERT_EQ(loader.m_sync, 1u);
    loader.Sync();
    for (std::int32_t n = 0; n < kFontCount; ++n) {
        EXPECT_TRUE(Vyxlib::IsFontSlotDrawReady(n)) << n;
    }
    Vyxlib::GlyphInfo space;
    Vyxlib::GlyphInfo nbsp;
    Vyxlib::CFontUTF8_3D* first = Vyxlib::GetFontSlot(0);
    first->GetGlyphAt(&space, " ");
    // These two bytes are the no-break space U+00A0 in UTF-8.
    first->GetGlyphAt(&nbsp, "\xC2\xA0");
    // Two characters share a glyph if the upper left corners of their texture areas agree in both
    // directions.
    EXPECT_EQ(nbsp.leftU == space.leftU && nbsp.topV == space.topV, row.nbspIsSpace);
}

INSTANTIATE_TEST_SUITE_P(Languages, FontStep,
                         testing::ValuesIn(std::vector<BoundSlotCase>{
                             {"english", 0, 32, true},
                             {"french", 1, 32, true},
                             {"koreanFirstSlotAtThreeQuarters", 2, 24, false},
                             {"chinese", 3, 32, false},
                             {"japanese", 5, 32, false},
                         }),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
