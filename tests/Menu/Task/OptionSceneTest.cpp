// The hub's option scene on the real loader and save control, without layout files or a message
// window: leaving without a change still saves both works, a changed system voice swaps the voice bank
// before the saves, a kept language ends the hub with the reload, and a failed save is told.
#include "Menu/Scene/MenuOption.h"

#include "Engine/File/LocalizeFiles.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameSave.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Source_Dx11/Io/PadWork.h"
#include "platform/os/DebugLog.h"
#include "tests/Menu/Task/BootSceneFixture.h"
#include "tests/support/ScopedEnvironment.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Text ids of the questions asked, in order. This and the answer below outlive a test, so SetUp
// resets both.
std::vector<std::int32_t> g_asked;
// What the answer hook returns; a test puts another value here to answer a question that is
// already up.
std::int32_t g_answer = -1;

class OptionScene : public boottest::BootSceneFixture {
protected:
    void SetUp() override {
        BootSceneFixture::SetUp();
        CGameCom::InitGameWork();
        CGameCom::InitSystemWork();
        CGameCom::ResetSystemOptions(false);
        g_asked.clear();
        g_answer = -1;
        SetOptionQuestionHooks({[](std::int32_t, std::int32_t text, std::int32_t) { g_asked.push_back(text); },
                                [] { return g_answer; }, [] { return true; }, [] {}});
    }
    void TearDown() override {
        // The hooks go first, so that the scene's Leave and the save control's Exit run without
        // the test's answers.
        SetOptionQuestionHooks({});
        m_scene.Leave();
        CGameSaveCtrl::Exit();
        BootSceneFixture::TearDown();
    }
    // Callers create their ScopedDataHome first, so the paths are set up while it is in force. A
    // test that skips this call gets failing saves.
    void UseSaveFolder() {
        IniFile::SetupPath();
        CGameSaveCtrl::MakeData();
        CGameSaveCtrl::Clear();
        CGameSaveCtrl::SetSelectedSlot(0);
    }
    // One frame: the pad is set for a single Update, then cleared. A save job that is running gets
    // waited for here, so the frame limits in the tests do not depend on the speed of the disk.
    // Returns what Update returned, 1 being the request RunToAsk waits for.
    std::int32_t Step(std::uint32_t pad = 0) {
        Vyxlib::SetPadPressed(pad);
        Vyxlib::SetPadRepeat(pad);
        const std::int32_t asked = m_scene.Update();
        m_scene.MainSync();
        Vyxlib::SetPadPressed(0);
        Vyxlib::SetPadRepeat(0);
        if (CGameSaveCtrl::IsJobRunning()) {
            CGameSaveCtrl::WaitJobEnd(1000);
        }
        return asked;
    }
    void OpenScreen() {
        m_scene.Init();
        m_scene.m_prevScene = MENU_SCENE_BEACH;
        m_scene.m_target = MENU_SCENE_BEACH;
        m_scene.Enter();
        for (int f = 0; f < 200 && m_scene.GetState() != 5; ++f) {
            ASSERT_EQ(Step(), 0);
        }
        ASSERT_EQ(m_scene.GetState(), 5);
        // State 5 alone is not enough: one more frame is run before the screen itself has to be in
        // its running state and pad input makes sense.
        ASSERT_EQ(Step(), 0);
        ASSERT_EQ(m_scene.GetScreen().GetState(), OptionCtrlQvx::kRunning);
    }
    // Gives the frame of the request counted from 1, or -1 at the limit, so a result above 0 means
    // that the scene asked in time.
    int RunToAsk(int limit) {
        for (int f = 1; f <= limit; ++f) {
            if (Step() == 1) {
                return f;
            }
        }
        return -1;
    }
    // An offset into the whole log, so comparing two of them tells which line was written first;
    // npos when the text is absent.
    std::size_t Logged(const char* line) const { return m_debug.find(line); }

    CMenuOption m_scene;
    std::string m_debug;
    // Declared after m_debug and so destroyed before it: the sink cannot append to a string that
    // is gone.
    platform::os::ScopedDebugSink m_sink{[this](std::string_view line) { m_debug += line; }};
};

TEST_F(OptionScene, leavingWithoutAChangeStillSavesBothWorks) {
    valkor::test::ScopedDataHome home;
    UseSaveFolder();
    OpenScreen();
    Step(Vyxlib::kPadCircle);
    EXPECT_GT(RunToAsk(200), 0);
    EXPECT_EQ(m_scene.m_command, MENU_COMMAND_CHANGE);
    EXPECT_EQ(m_scene.m_target, MENU_SCENE_BEACH);
    const std::filesystem::path folder = IniFile::GetFolderPath();
    EXPECT_TRUE(std::filesystem::exists(folder / "savedata001.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder / "sysdata000.dat"));
    EXPECT_EQ(Logged("voice bank"), std::string::npos) << "no bank for an unchanged voice";
    EXPECT_EQ(Logged("failed"), std::string::npos) << m_debug;
}

TEST_F(OptionScene, aChangedVoiceSwapsTheBankBeforeTheSaves) {
    valkor::test::ScopedDataHome home;
    UseSaveFolder();
    OpenScreen();
    // Set behind the panel's back once the screen is open, so the voice differs from the one the
    // scene was entered with.
    CGameCom::SetSysVoiceChara(11);
    CGameCom::SetCharaStyleByte(11, 1); // its alternate voice: the bank of 35
    Step(Vyxlib::kPadCircle);
    EXPECT_GT(RunToAsk(200), 0);
    const std::size_t bank = Logged("CMenuOption: voice bank ");
    ASSERT_NE(bank, std::string::npos) << m_debug;
    EXPECT_LT(bank, Logged("CMenuOption: saved"));
    // The line end is part of the search, which keeps a longer number such as 1150 from matching.
    EXPECT_NE(Logged("-> 115\n"), std::string::npos) << "character 11 with its switch speaks from bank 115";
    EXPECT_EQ(CMenuOption::CurrentVoiceChara(), 35);
}

TEST_F(OptionScene, aKeptLanguageEndsTheHubWithTheReload) {
    valkor::test::ScopedDataHome home;
    UseSaveFolder();
    OpenScreen();
    for (int k = 0; k < 3; ++k) {
        Step(Vyxlib::kPadR1); // to the graphics tab
    }
    // The Down and Right presses below count rows of this tab, so a wrong tab has to stop the test
    // here.
    ASSERT_EQ(m_scene.GetScreen().GetPanel().GetTab(), 4);
    Step(Vyxlib::kPadDown);
    Step(Vyxlib::kPadDown);
    Step(Vyxlib::kPadRight); // French
    Step(Vyxlib::kPadCross);
    ASSERT_EQ(g_asked, std::vector<std::int32_t>{172});
    // Until now the hook answered -1 and the question stayed open; 0 keeps the new language.
    g_answer = 0;
    EXPECT_GT(RunToAsk(200), 0);
    EXPECT_EQ(m_scene.m_command, MENU_COMMAND_RELOAD);
    EXPECT_EQ(GetSystemWork().language, 1u);
    EXPECT_LT(Logged("CMenuOption: saved"), Logged("CMenuOption: language 1, reload"));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(IniFile::GetFolderPath()) / "sysdata000.dat"));
    // Leaving asks for the language files to be read again; the sync walk carries it out.
    CLocalizeFiles::Sync(); // what earlier scenes asked for
    ASSERT_TRUE(CLocalizeFiles::IsIdle());
    // TearDown leaves the scene a second time, so Leave has to bear being repeated.
    m_scene.Leave();
    EXPECT_FALSE(CLocalizeFiles::IsIdle());
    CLocalizeFiles::Sync();
    EXPECT_TRUE(CLocalizeFiles::IsIdle()) << "no file of another language is in";
}

TEST_F(OptionScene, aFailedSaveIsToldAndTheSceneStillEnds) {
    OpenScreen(); // no save folder here: both saves fail
    Step(Vyxlib::kPadCircle);
    EXPECT_GT(RunToAsk(200), 0);
    EXPECT_NE(Logged("CMenuOption: the game save failed"), std::string::npos) << m_debug;
    EXPECT_NE(Logged("CMenuOption: the system save failed"), std::string::npos) << m_debug;
    // The command is the same as after a good save: a failure is logged but does not hold the
    // player in the scene.
    EXPECT_EQ(m_scene.m_command, MENU_COMMAND_CHANGE);
}

} // namespace
