/*
 * Starts the whole program with AppInit, drives it one MainLoopStep at a time and ends it with
 * AppExit, checking the globals, files, message boxes and log that this leaves behind. The
 * Application tests run a small counting scene in place of the game's own content, while the
 * SampleDataBoot tests boot the real scenes from a copy of the sample data. Program state is
 * global to the process, so a test that starts the program must also end it before the next one
 * begins; the fixtures with destructors do this for tests that leave it running. Settings, saves
 * and the service store go to a data home owned by the fixture, and whatever is to be found at the
 * start must be written there before AppInit.
 */
#include "app/AppMain.h"

#include "Engine/File/FileNameInfo.h"
#include "Engine/File/FileSystem.h"
#include "Engine/File/ResManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/IniFile.h"
#include "Game/Global/PcSaveSystem.h"
#include "Game/Physics/StaticPhysicsData.h"
#include "Game/Sound/CriSound.h"
#include "Game/Task/Control.h"
#include "Source_Dx11/Graphic/DirextX11Window.h"
#include "Source_Dx11/Graphic/Framework.h"
#include "Source_Dx11/Graphic/Screen.h"
#include "Source_Dx11/Io/PasswordEntry.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/StatsCallback.h"
#include "app/FrameWorker.h"
#include "platform/audio/AudioOutput.h"
#include "platform/kit/Sound.h"
#include "platform/os/DebugLog.h"
#include "platform/os/UserFolder.h"
#include "platform/service/GameService.h"
#include "platform/window/MessageBox.h"
#include "platform/window/SingleInstance.h"
#include "platform/window/TextPrompt.h"
#include "platform/window/WindowMessage.h"
#include "tests/app/SceneZeroProgram.h"
#include "tests/support/SampleDataCopy.h"
#include "tests/support/ScopedEnvironment.h"
#include "tools/datakit/SoundWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Counts the frames it sees on each side.
class CountingScene : public Vyxlib::CTask {
public:
    // The scene registers itself here and clears the pointer in its destructor, so a null s_live
    // after AppExit shows that shutdown really destroyed the scene.
    CountingScene() { s_live = this; }
    ~CountingScene() override { s_live = nullptr; }
    std::uint32_t Init() override { return Vyxlib::kTaskRun; }
    std::uint32_t Update() override {
        ++s_updates;
        return Vyxlib::kTaskRun;
    }
    void Draw() override { ++s_draws; }
    static inline CountingScene* s_live = nullptr;
    // Both counters are static and this class never sets them back, so they keep adding up over
    // scenes made in one process.
    static inline int s_updates = 0;
    static inline int s_draws = 0;
};

class Application : public SceneZeroProgram<CountingScene> {
protected:
    // The Japanese locale is what the first test's language check rests on: with no settings file
    // written beforehand, the start is expected to arrive at language 5.
    valkor::test::ScopedEnv m_lang{"LANG", "ja_JP.UTF-8"};
};

TEST_F(Application, startsRunsFramesOnBothWorkersAndShutsDownInOrder) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_NE(g_pControl, nullptr);
    EXPECT_TRUE(platform::service::IsRunning());
    EXPECT_TRUE(GetUpdateWorker().IsRunning());
    EXPECT_TRUE(GetRenderWorker().IsRunning());
    EXPECT_TRUE(std::filesystem::exists(m_home.Path() / "Valkor Quilax Vorne OvDarel" / "config.ini"));
    EXPECT_EQ(IniFile::GetLanguage(), 5);
    // Ten passes must give at least 7 updates and 6 draws. The lower bounds leave room for passes
    // before the scene is running and for a draw that trails its update.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(MainLoopStep());
    }
    ASSERT_NE(CountingScene::s_live, nullptr);
    EXPECT_GE(CountingScene::s_updates, 7);
    EXPECT_GE(CountingScene::s_draws, 6);
    EXPECT_EQ(GetCurrentScene(), 0);
    AppExit();
    // After the exit the controller, the scene, the update worker and the service must all be
    // gone, since a later AppInit in the same process starts them anew.
    EXPECT_EQ(g_pControl, nullptr);
    EXPECT_EQ(CountingScene::s_live, nullptr);
    EXPECT_FALSE(GetUpdateWorker().IsRunning());
    EXPECT_FALSE(platform::service::IsRunning());
    EXPECT_FALSE(stw::isInitialized());
}

TEST_F(Application, theStartRemovesWhatAKilledSaveLeftBesideTheSaves) {
    const std::filesystem::path folder = m_home.Path() / "Valkor Quilax Vorne OvDarel";
    std::filesystem::create_directories(folder);
    // The name is the save's own name followed by ".tmp" and a suffix. The stream is a temporary
    // object, so the file is flushed and closed at the end of this statement and no late write can
    // disturb the time set next.
    std::ofstream(folder / "system.dat.tmpAb12Cd") << "half a save";
    // Dates the leftover five minutes back, as from an earlier run. The KilledWrite tests cover a
    // temporary that is only moments old.
    std::filesystem::last_write_time(folder / "system.dat.tmpAb12Cd",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));
    ASSERT_EQ(AppInit(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "system.dat.tmpAb12Cd"));
    AppExit();
}

// The three files a player keeps between runs, each rewritten by a child that is killed inside the
// write: the file-size limit stops the child's write to the temporary halfway and the signal it raises
// becomes a SIGKILL, so the kill lands with half the new bytes on disk. The next start must find the
// old file whole, load it, and sweep away the half temporary.
struct KilledWriteRow {
    const char* name;
    // Runs in the test process before AppInit, so it has to shut down whatever it starts.
    void (*writeOld)();
    void (*writeNew)(); // runs in the killed child
    // A function and not a stored path, because the table is built before any fixture has set up
    // the data home that the path depends on.
    std::filesystem::path (*file)();
    void (*checkLoadedOld)(); // after the next start
};

std::filesystem::path SettingsFile() {
    return IniFile::GetSettingsPath();
}

std::filesystem::path StoreFile() {
    // The dereference needs UserDataFolder to have found a folder, which holds once the fixture's
    // data home is in place.
    return *platform::os::UserDataFolder() / "game-service" / std::to_string(stw::kAppId) / "stats.txt";
}

std::string SlotPath() {
    char path[256];
    // Slot 0 in the settings folder. The folder comes from IniFile, so IniFile::SetupPath must
    // have run before this is called.
    EXPECT_TRUE(CGameSaveCtrl::MakeFileName(path, "savedata.dat", 0, IniFile::GetFolderPath().c_str()));
    return path;
}

// Before the program starts, so with memory regions of its own.
void SaveSlotOf(std::uint8_t value) {
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    // The whole body holds one value, so a loaded save can be recognised as old (all 1) or new
    // (all 2), and a mix of the two would show up in the count.
    std::vector<std::uint8_t> body(kGameSaveBody, value);
    // The request keeps only raw pointers, so the path and the body need to be locals that live
    // until Save has returned.
    const std::string path = SlotPath();
    SaveRequest request;
    request.path = path.c_str();
    request.body = body.data();
    request.bodySize = static_cast<std::int32_t>(body.size());
    EXPECT_EQ(CPcSaveSystem::Save(request), 0);
    // Taken down in the reverse order of the setup, so that the AppInit that follows in this
    // process can set up memory itself.
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
}

void SetSettings(int screenSize, int language) {
    IniFile::SetupPath();
    // Reading first means that Write puts back the other settings as they were read and changes
    // just these two.
    IniFile::Read();
    IniFile::SetScreenSize(screenSize);
    IniFile::SetLanguage(language);
    IniFile::Write();
}

void StoreAchievements(std::initializer_list<const char*> names) {
    // On failure this leaves only the helper, not the calling test; the test then stops at its
    // check that the old file is not empty.
    ASSERT_TRUE(stw::startService());
    for (const char* name : names) {
        platform::service::SetAchievement(name);
    }
    platform::service::StoreStats();
    // The service has to be down again before AppInit, which starts it for the program.
    platform::service::Shutdown();
}

// Each row's new values differ from its old ones, so the final check can tell which write was
// loaded: the settings go from 2 and 1 to 6 and 3, the store gains ACH_03, and the slot's bytes go
// from 1 to 2.
const KilledWriteRow kKilledWriteRows[] = {
    {"settings", [] { SetSettings(2, 1); }, [] { SetSettings(6, 3); }, SettingsFile,
     [] {
         EXPECT_EQ(IniFile::GetScreenSize(), 2);
         EXPECT_EQ(IniFile::GetLanguage(), 1);
     }},
    {"serviceStore", [] { StoreAchievements({"ACH_01"}); }, [] { StoreAchievements({"ACH_01", "ACH_03"}); },
     StoreFile,
     [] {
         // Both flags start as the opposite of the expected answer, so a GetAchievement that left
         // them untouched would fail the test.
         bool first = false;
         bool third = true;
         EXPECT_TRUE(platform::service::GetAchievement("ACH_01", &first));
         EXPECT_TRUE(platform::service::GetAchievement("ACH_03", &third));
         EXPECT_TRUE(first);
         EXPECT_FALSE(third);
     }},
    {"savedSlot", [] { SaveSlotOf(1); }, [] { SaveSlotOf(2); }, [] { return std::filesystem::path(SlotPath()); },
     [] {
         const std::string path = SlotPath();
         // Filled with a value that neither save uses, so bytes that Load did not write cannot
         // pass for the old save's 1.
         std::vector<std::uint8_t> body(kGameSaveBody, 0xEE);
         SaveReadRequest read;
         read.path = path.c_str();
         read.body = body.data();
         read.bodySize = static_cast<std::int32_t>(body.size());
         ASSERT_EQ(CPcSaveSystem::Load(read), 0);
         EXPECT_EQ(std::count(body.begin(), body.end(), 1), static_cast<std::ptrdiff_t>(body.size()));
     }},
};

// A file that is missing or cannot be opened gives an empty vector, not an error, which is why the
// caller checks for emptiness before it compares.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Matches on the prefix alone, since the end of a temporary's name varies: for "system.dat" it
// finds "system.dat.tmpAb12Cd" but not "system.dat" itself. The parent folder must exist, or the
// iterator throws.
std::vector<std::filesystem::path> TemporariesBeside(const std::filesystem::path& file) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with(file.filename().string() + ".tmp")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class KilledWrite : public Application, public testing::WithParamInterface<KilledWriteRow> {};

TEST_P(KilledWrite, leavesTheOldFileWholeAndTheNextStartLoadsItAndSweepsTheTemporary) {
    const KilledWriteRow& row = GetParam();
    // SlotPath reads the folder from IniFile and the slot's writer does not set it up itself, so
    // it is done here for all rows.
    IniFile::SetupPath();
    row.writeOld();
    const std::filesystem::path file = row.file();
    const std::vector<std::uint8_t> old = FileBytes(file);
    ASSERT_FALSE(old.empty());

    // Forked before AppInit, because a fork carries over only the calling thread and the frame
    // workers would be missing in the child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL cannot be caught, so no destructor or cleanup code in the child gets to remove
        // the temporary. Both calls in the handler are allowed inside a signal handler.
        std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
        // With an old file of 1000 bytes the limit is 500: the write fills the temporary up to 500
        // bytes, and going on past that raises SIGXFSZ. The limit is set in the child alone, so
        // the parent's later start writes freely.
        const rlimit limit{old.size() / 2, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        row.writeNew();
        // Skips the test framework's teardown in the child. The normal exit status then fails the
        // parent's check for a death by SIGKILL.
        _exit(0); // the write was never made
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Compared before AppInit, since the start may write these files itself and sweeps the
    // temporary.
    EXPECT_EQ(FileBytes(file), old);
    const auto left = TemporariesBeside(file);
    ASSERT_EQ(left.size(), 1u) << "the kill came inside the write";
    EXPECT_EQ(std::filesystem::file_size(left[0]), old.size() / 2);

    ASSERT_EQ(AppInit(), 0);
    // Needs the running program, because the checks read the loaded settings, the started service
    // and the save system's memory.
    row.checkLoadedOld();
    EXPECT_TRUE(TemporariesBeside(file).empty());
    AppExit();
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, KilledWrite, testing::ValuesIn(kKilledWriteRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(Application, aSecondRunInOneProcessStartsWithNoSceneUntilItsFirstSwitch) {
    ASSERT_EQ(AppInit(), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(MainLoopStep());
    }
    ASSERT_EQ(GetCurrentScene(), 0);
    AppExit();
    ASSERT_EQ(AppInit(), 0);
    // AppExit must have put the scene number back: the first run ended on scene 0, and a value
    // kept from it would read as a scene that this run has not entered yet.
    EXPECT_EQ(GetCurrentScene(), -1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(MainLoopStep());
    }
    EXPECT_EQ(GetCurrentScene(), 0);
    AppExit();
}

TEST_F(Application, losingTheFocusPausesEverySoundAndRegainingItResumesThem) {
    std::vector<std::uint8_t> heap(16u << 20); // outlives the controller, which ends the sound layer
    ASSERT_EQ(AppInit(), 0);
    ASSERT_TRUE(MainLoopStep());
    // Between frames, while both workers wait.
    CriLib::CSound::Initialize(nullptr, 0, heap.data(), static_cast<std::int64_t>(heap.size()));
    // SDL's dummy audio driver in tests: the real device path, mixing on SDL's thread.
    EXPECT_EQ(platform::audio::CurrentOutput(), platform::audio::OutputKind::kDevice);
    // A tenth of a second of sound, 4800 samples at 48000 Hz, in a cue sheet built in memory so
    // that the test needs no sound file.
    const auto sheet =
        datakit::CueSheetBytes({{"loop", 0, -1, 0, 1, false, 0}},
                               {datakit::Pcm16Wave(datakit::SineSamples(440.0f, 0.1f, 4800), 1, 48000)});
    ASSERT_EQ(CriLib::CSound::LoadAcb(1, sheet.data(), static_cast<std::int64_t>(sheet.size()), nullptr), 0);
    const SoundHandle handle = CriLib::CSound::PlayDefault(0x10000, 1.0f, 2);
    ASSERT_TRUE(MainLoopStep());
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(handle));
    // The message goes straight to the window procedure instead of the queue. The pass after it
    // gives the loop its chance to act before the pause is checked.
    WndProc(nullptr, platform::window::kMessageActivate, platform::window::kActivateInactive, 0);
    ASSERT_TRUE(MainLoopStep());
    EXPECT_TRUE(platform::kit::SoundPlaybackIsPaused(CriLib::CSound::GetKitPlayback(handle)));
    WndProc(nullptr, platform::window::kMessageActivate, platform::window::kActivateActive, 0);
    ASSERT_TRUE(MainLoopStep());
    EXPECT_TRUE(CriLib::CSound::IsHandlePlaying(handle));
    AppExit();
    EXPECT_FALSE(CriLib::CSound::IsInitialized());
}

// A request made off the main thread is served by the loop's next idle pass: the prompt's typing
// reaches the requester's buffer and nothing of it stays behind.
TEST_F(Application, theIdleLoopServesAPendingPasswordRequestWithThePrompt) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_TRUE(MainLoopStep());
    platform::window::ScopedTextPromptScript script(platform::window::ScopedTextPromptScript::Typed("key*9"));
    // The requester's own buffer. It has to outlive the request, because the prompt's text arrives
    // only in a later pass, long after the requesting thread has ended.
    char result[kPasswordResultBytes] = {};
    bool requested = false;
    // Joined at once, so RequestPasswordEntry must return without waiting for the prompt: the loop
    // that serves it runs on this thread, and a waiting request would hang here. The join also
    // makes it safe to read the flag afterwards.
    std::thread([&] { requested = RequestPasswordEntry(result); }).join();
    ASSERT_TRUE(requested);
    // Allows ten passes for the entry to close, as the prompt is served when the loop is idle and
    // not in a fixed pass.
    for (int k = 0; k < 10 && !IsPasswordEntryClosed(); ++k) {
        ASSERT_TRUE(MainLoopStep());
    }
    EXPECT_TRUE(IsPasswordEntryClosed());
    EXPECT_FALSE(IsPasswordEntryRequested());
    EXPECT_STREQ(result, "key*9");
    EXPECT_EQ(script.Titles(), std::vector<std::string>{"Please input password"});
    ASSERT_FALSE(script.Echoes().empty());
    // One star for each of the five typed characters, the typed star included, so the text itself
    // is not shown.
    EXPECT_EQ(script.Echoes().back(), "*****");
    // The shared entry buffer must be empty once the text has been handed over.
    EXPECT_STREQ(GetPasswordEntryBuffer(), "");
    ASSERT_TRUE(MainLoopStep()) << "the loop runs on";
    EXPECT_EQ(script.Titles().size(), 1u) << "one request, one prompt";
    AppExit();
}

TEST_F(Application, aSecondStartFindsTheFirstAndEndsWithOne) {
    std::unique_ptr<platform::window::SingleInstanceLock> first;
    // The test itself plays the first instance, taking the lock under the program's own class name
    // and title. It stays held until the end of the test, so AppInit is refused even though both
    // are in one process.
    ASSERT_EQ(platform::window::SingleInstanceLock::Acquire(kWindowClassName, kWindowTitle, first),
              platform::window::SingleInstanceLock::Result::kAcquired);
    platform::window::ScopedMessageBoxAnswer answer(platform::window::MessageBoxAnswer::kOk);
    EXPECT_EQ(AppInit(), 1);
    ASSERT_EQ(answer.Shown().size(), 1u);
    EXPECT_EQ(answer.Shown()[0].text, "Already running.");
    EXPECT_EQ(answer.Shown()[0].caption, "VALKOR QUILAX Vorne Ov:Darel");
    EXPECT_FALSE(platform::service::IsRunning());
    // No controller was made, so there is nothing for AppExit to end and the test does not call
    // it.
    EXPECT_EQ(g_pControl, nullptr);
}

TEST_F(Application, aServiceThatFailsToStartEndsTheStartWithOneAndStartsNothingElse) {
    platform::service::ScopedStartFailure failure;
    platform::window::ScopedMessageBoxAnswer answer(platform::window::MessageBoxAnswer::kOk);
    EXPECT_EQ(AppInit(), 1);
    ASSERT_EQ(answer.Shown().size(), 1u);
    EXPECT_EQ(answer.Shown()[0].text, "Failed to start game.");
    EXPECT_EQ(g_pControl, nullptr);
    EXPECT_FALSE(GetUpdateWorker().IsRunning());
    // The data folder is created only after the service has started, so a failed start leaves
    // nothing on disk.
    EXPECT_FALSE(std::filesystem::exists(m_home.Path() / "Valkor Quilax Vorne OvDarel"));
}

namespace win = platform::window;

class CloseConfirmation : public Application {
protected:
    // Members are built before the constructor's body, so m_answer is already in place when
    // AppInit runs and no real message box can block the test.
    CloseConfirmation() { EXPECT_EQ(AppInit(), 0); }
    ~CloseConfirmation() override {
        // The text is global and would otherwise make the next test's close ask a question.
        SetQuitConfirmText(nullptr);
        // Tests that end the loop call AppExit themselves, which clears g_pControl; the check
        // keeps the exit from running twice.
        if (g_pControl != nullptr) {
            AppExit();
        }
    }
    // Posted to the queue, so nothing happens until a later MainLoopStep takes the message.
    void Close() { win::PostWindowMessage({GetWindowHandle(), win::kMessageClose, 0, 0}); }
    // Loop passes until the loop ends or the limit; the passes taken.
    int Run(int limit) {
        for (int pass = 1; pass <= limit; ++pass) {
            if (!MainLoopStep()) {
                return pass;
            }
        }
        // One more than the limit marks a loop that is still running: Run(20) gives 21 then, while
        // a loop that ends in its last pass gives 20.
        return limit + 1;
    }
    win::ScopedMessageBoxAnswer m_answer{win::MessageBoxAnswer::kCancel};
};

TEST_F(CloseConfirmation, withoutAConfirmationTextClosingEndsTheLoopWithoutAsking) {
    Close();
    EXPECT_LE(Run(20), 20);
    EXPECT_TRUE(m_answer.Shown().empty());
    AppExit();
}

TEST_F(CloseConfirmation, withATextClosingAsksAndCancelKeepsRunning) {
    SetQuitConfirmText("Quit the game?");
    Close();
    // After Cancel all twenty passes must succeed, and the single box checked below shows that the
    // one close message is not asked about again.
    EXPECT_GT(Run(20), 20);
    ASSERT_EQ(m_answer.Shown().size(), 1u);
    EXPECT_EQ(m_answer.Shown()[0].text, "Quit the game?");
    EXPECT_EQ(m_answer.Shown()[0].buttons, win::MessageBoxButtons::kOkCancel);
    EXPECT_FALSE(IsQuitRequested());
}

TEST_F(CloseConfirmation, okQuitsInTwoRoundsThroughTheNextPreFrame) {
    SetQuitConfirmText("Quit the game?");
    m_answer.SetAnswer(win::MessageBoxAnswer::kOk);
    Close();
    EXPECT_TRUE(MainLoopStep()); // the close message: asked, answered OK, quit requested
    EXPECT_TRUE(IsQuitRequested());
    EXPECT_TRUE(MainLoopStep()); // a frame: its pre-frame step posts the second close
    EXPECT_FALSE(IsQuitRequested());
    EXPECT_LE(Run(5),
              5); // the second close destroys the window without asking; the quit message ends the loop
    // Still one box in all: the confirmation counts for the second close as well.
    EXPECT_EQ(m_answer.Shown().size(), 1u);
    AppExit();
}

// The real boot on the sample data, in a fresh working folder, with the settings file written first.
class SampleDataBoot : public testing::Test {
protected:
    SampleDataBoot() : m_previousFolder(std::filesystem::current_path()) {
        EXPECT_TRUE(valkor::test::PutSampleData(m_home.Path() / "game"));
        // The program opens its data by relative paths such as GameData/Localize, so the copy has
        // to be the working folder before AppInit.
        std::filesystem::current_path(m_home.Path() / "game");
        std::filesystem::create_directories(m_home.Path() / "Valkor Quilax Vorne OvDarel");
    }
    ~SampleDataBoot() override {
        if (g_pControl != nullptr) {
            AppExit();
        }
        // The language is global state that the boot sets from the settings, so it goes back to 0
        // for the tests that follow.
        CFileNameInfo::SetLanguage(0);
        // Steps out of the folder below m_home before the members, m_home among them, are
        // destroyed.
        std::filesystem::current_path(m_previousFolder);
    }
    void WriteSettings(const char* text) {
        std::ofstream(m_home.Path() / "Valkor Quilax Vorne OvDarel" / "config.ini") << text;
    }
    // Loop passes until the text is logged; false when it is not within the limit.
    bool RunUntilLogged(const std::string& text, int limit = 3000) {
        // The log is searched before each pass, so a text that is already there costs no pass. The
        // search after the loop catches one logged by the very last pass.
        for (int pass = 0; pass < limit; ++pass) {
            if (Logged(text)) {
                return true;
            }
            if (!MainLoopStep()) {
                return false;
            }
        }
        return Logged(text);
    }
    bool Logged(const std::string& text) {
        std::lock_guard guard(m_lock);
        return m_log.find(text) != std::string::npos;
    }

    valkor::test::ScopedDataHome m_home;
    // Declared after m_home because it reads its path, and members are built in the order of their
    // declaration.
    valkor::test::ScopedEnv m_runtime{"XDG_RUNTIME_DIR", m_home.Path().c_str()};
    valkor::test::ScopedEnv m_lang{"LANG", "en_US.UTF-8"};
    std::filesystem::path m_previousFolder;
    std::mutex m_lock;
    std::string m_log;
    // Declared last, so the log and its lock exist before the first line arrives and outlive the
    // sink on destruction. The lock lets a line be logged on another thread while the test
    // searches.
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) {
        std::lock_guard guard(m_lock);
        m_log += line;
    }};
};

TEST_F(SampleDataBoot, theSettingsLanguageChoosesTheFoldersFromTheBootsFirstFile) {
    // The file's language 1 has to win over the English locale that the fixture sets.
    WriteSettings("[language_param]\nlanguage_type=1\n");
    ASSERT_EQ(AppInit(), 0);
    EXPECT_EQ(CFileNameInfo::GetLanguage(), 1);
    ASSERT_TRUE(RunUntilLogged("TLoadStaticData: step 7")) << m_log;
    EXPECT_TRUE(Logged("TLoadStaticData: step 0 fonts of language 1 from GameData/Localize/FR/system/font"))
        << m_log;
    EXPECT_TRUE(Logged("(55 of 55 built, 0 refused)")) << m_log;
    char path[128] = {};
    CFileNameInfo::GetFilePath(9255, path, sizeof(path)); // a localised resident file
    EXPECT_NE(std::string(path).find("/FR/"), std::string::npos) << path;
}

struct MissingLanguageRow {
    const char* name;
    const char* settings;
    std::vector<const char*> removedFolders;
    int startResult;
    int language;        // when started
    const char* logged;  // "" when nothing is said
    const char* message; // the message box, when the start fails
};

class SampleDataLanguage : public SampleDataBoot, public testing::WithParamInterface<MissingLanguageRow> {};

TEST_P(SampleDataLanguage, aMissingLanguageFolderFallsBackToEnglishAndWithoutEnglishSaysSo) {
    WriteSettings(GetParam().settings);
    for (const char* folder : GetParam().removedFolders) {
        // The relative path is inside the fixture's copy of the data, so the original sample data
        // is not touched.
        std::filesystem::remove_all(std::filesystem::path("GameData/Localize") / folder);
    }
    platform::window::ScopedMessageBoxAnswer answer(platform::window::MessageBoxAnswer::kOk);
    ASSERT_EQ(AppInit(), GetParam().startResult) << m_log;
    if (GetParam().startResult == 0) {
        EXPECT_EQ(CFileNameInfo::GetLanguage(), GetParam().language);
        EXPECT_TRUE(answer.Shown().empty());
    } else {
        ASSERT_EQ(answer.Shown().size(), 1u);
        EXPECT_EQ(answer.Shown()[0].text, GetParam().message);
        EXPECT_EQ(g_pControl, nullptr);
    }
    if (GetParam().logged[0] != '\0') {
        EXPECT_TRUE(Logged(GetParam().logged)) << m_log;
    } else {
        // A start that changes nothing about the language must log no line with this prefix, so a
        // needless fallback message fails the row too.
        EXPECT_FALSE(Logged("AppInit: ")) << m_log;
    }
}

// Language 1 stays 1 while its folder FR is there and becomes 0 without it. Language 5 starts and
// stays 5 even with EN removed. Language 2 with both KO and EN gone ends the start with 1, and the
// row's language is then not looked at.
const MissingLanguageRow kMissingLanguageRows[] = {
    {"aPresentFolderIsKept", "[language_param]\nlanguage_type=1\n", {}, 0, 1, "", ""},
    {"aMissingFolderReadsEnglish", "[language_param]\nlanguage_type=1\n", {"FR"}, 0, 0,
     "AppInit: language 1 has no folder GameData/Localize/FR; English is used", ""},
    {"theLanguageWithoutAFolderNeedsNone", "[language_param]\nlanguage_type=5\n", {"EN"}, 0, 5, "", ""},
    {"noEnglishEither", "[language_param]\nlanguage_type=2\n", {"KO", "EN"}, 1, 0,
     "AppInit: neither language 2 nor English has a folder", "The game data has no texts: GameData/Localize/EN is missing."},
};

INSTANTIATE_TEST_SUITE_P(Rows, SampleDataLanguage, testing::ValuesIn(kMissingLanguageRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SampleDataBoot, theStaticStepBindsTheSampleMissionsAndStartsMissionZero) {
    ASSERT_EQ(AppInit(), 0);
    // Binding the mission data and setting the mission happen in the boot's static step, so once
    // mission 0 is logged the binding line must be in the log as well.
    ASSERT_TRUE(RunUntilLogged("CMissionCtrl::SetMission: mission 0")) << m_log;
    EXPECT_TRUE(Logged("CMissionCtrl::BindMissionData: 5 of 5 blocks, 131 story missions")) << m_log;
    EXPECT_TRUE(Logged("CMissionCtrl::SetMission: mission 0, 1 records, time limit 10800 frames")) << m_log;
}

TEST_F(SampleDataBoot, thePhysicsStepsLoadTheSampleCategoriesAndTheirChains) {
    ASSERT_EQ(AppInit(), 0);
    ASSERT_TRUE(RunUntilLogged("TLoadStaticData: step 11 physics data loaded")) << m_log;
    EXPECT_TRUE(Logged("TLoadStaticData: step 9 physics lists loaded (5 categories)")) << m_log;
    // Means something only after step 11, when the loading is over: by then no file may have been
    // reported.
    EXPECT_FALSE(Logged("CStaticPhysicsData: file")) << m_log;
    EXPECT_EQ(CStaticPhysicsData::GetCategory(0), 0);
    for (const FileId id : {10889, 10893, 12134, 12138}) {
        EXPECT_TRUE(CResManager::IsBuilt(id)) << id;
    }
}

TEST_F(SampleDataBoot, fileSystemErrorsReachTheLog) {
    ASSERT_EQ(AppInit(), 0);
    CriFileName key{"GameData/no/such/file.bin", 0, 0};
    std::int32_t bound = 0;
    // Bind answers 0 while the request is still pending, so it is polled until it gives a result
    // or 100 polls are used up. A result still at 0 then fails the check for -1 below.
    for (int poll = 0; poll < 100 && bound == 0; ++poll) {
        bound = CriLib::CFileSystem::Bind(key, 0);
    }
    // Released with the same key even though the bind failed, and before the checks, so the
    // request does not outlast the test.
    CriLib::CFileSystem::Release(key, 0);
    EXPECT_EQ(bound, -1);
    EXPECT_TRUE(Logged("CriFS error")) << m_log;
}

} // namespace
