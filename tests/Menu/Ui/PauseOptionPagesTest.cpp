// The pause menu's option page on the sample layouts: the rows a mission keeps fixed, no page without
// the layouts, and which closes ask for the system save (only a kept screen or graphics value does).
#include "Menu/Ui/PauseOptionPages.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Source_Dx11/Io/PadWork.h"
#include "platform/os/DebugLog.h"
#include "tests/Ui/UiFixture.h"
#include "tools/sampledata/SampleCommonUi.h"
#include "tools/sampledata/SampleOptionUi.h"

#include <string>

namespace {

// Drives the pause menu's option pages frame by frame through a fixture that stands in for the pad
// and for the yes/no question. Input is set for one update at a time, and the answer the question
// hook returns is a static value, with -1 as its resting state. Tests that need an open page call
// Start first, then Step with a button, then Keep to confirm and close. The outcome is read from
// the screen's state, the game and system work, and the count of requested saves.
struct Answers {
    static inline std::int32_t answer = -1;
};

class PauseOptionPages : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // The second hook reads the answer at each call, so a test can change it between frames
        // without setting the hooks again.
        SetOptionQuestionHooks({[](std::int32_t, std::int32_t, std::int32_t) {}, [] { return Answers::answer; },
                                [] { return true; }, [] {}});
        CGameCom::InitGameWork();
        CGameCom::InitSystemWork();
        CGameCom::ResetSystemOptions(false);
        Vyxlib::ResetPadWork();
        // Only the common blocks are built here. The option layout is left to Start, so a test
        // that skips Start runs without it.
        for (const FileId id : {9227, 9258}) {
            Build(id, *sampledata::SampleCommonUiBlock(id));
        }
    }
    void TearDown() override {
        m_pages.Exit();
        SetOptionQuestionHooks({});
        UiFixture::TearDown();
    }
    // A failed ASSERT here returns from this helper only; the test body that called it carries on.
    void Start() {
        Build(sampledata::kOptionLayoutFile, *sampledata::SampleOptionUiBlock(sampledata::kOptionLayoutFile));
        m_pages.Init();
        m_pages.SetUp();
        ASSERT_TRUE(m_pages.OpenOptions());
        // The frame limit makes a screen that never reaches kRunning fail the assert below instead
        // of hanging the test.
        for (int f = 0; f < 40 && m_pages.GetScreen().GetState() != OptionCtrlQvx::kRunning; ++f) {
            Step();
        }
        ASSERT_EQ(m_pages.GetScreen().GetState(), OptionCtrlQvx::kRunning);
    }
    void Step(std::uint32_t pad = 0) {
        Vyxlib::SetPadPressed(pad);
        Vyxlib::SetPadRepeat(pad);
        m_pages.Update(1.0f);
        m_pages.UpdateLayout();
        // Clearing both values keeps the press to a single update, so a following Step() with no
        // argument counts as an idle frame.
        Vyxlib::SetPadPressed(0);
        Vyxlib::SetPadRepeat(0);
    }
    // Decide, then yes to the keep question, then frames until the page has closed.
    void Keep() {
        Step(Vyxlib::kPadCross);
        ASSERT_EQ(m_pages.GetScreen().GetState(), OptionCtrlQvx::kAskKeep);
        Answers::answer = 0;
        Step();
        // Put back before the closing frames so that a later question does not find a yes already
        // waiting.
        Answers::answer = -1;
        for (int f = 0; f < 120 && m_pages.IsOptionsOpen(); ++f) {
            Step();
        }
    }

    CPauseOptionPages m_pages;
};

TEST_F(PauseOptionPages, aMissionKeepsTheVoiceTheControlTypeTheDressTheUnlockAndTheLanguage) {
    OptionEnableFlags full{};
    OptionCtrlQvx::MakeEnableFlags(full);
    OptionEnableFlags pause{};
    CPauseOptionPages::MakePauseFlags(pause);
    for (std::size_t k = 0; k < full.size(); ++k) {
        const bool fixed = k == 10 || k == 11 || k == 18 || k == 19 || k == 20 || k == 23;
        EXPECT_EQ(pause[k], fixed ? 0 : full[k]) << "byte " << k;
    }
}

TEST_F(PauseOptionPages, withoutTheLayoutsTheEntryAnswersNo) {
    std::string log;
    // Set before Init so that lines from every call below are caught, and declared after the
    // string it writes to so that it is destroyed first.
    const platform::os::ScopedDebugSink sink([&](std::string_view line) { log.append(line); });
    m_pages.Init();
    m_pages.SetUp();
    EXPECT_FALSE(m_pages.OpenOptions());
    EXPECT_FALSE(m_pages.IsOptionsOpen());
    EXPECT_NE(log.find("layout file 14370 is not loaded"), std::string::npos) << log;
}

TEST_F(PauseOptionPages, theFixedRowsAreOffAndAKeptVolumeClosesWithoutASave) {
    Start();
    OptionCtrlQvx& screen = m_pages.GetScreen();
    EXPECT_FALSE(screen.GetSoundPage().IsEnable(3));
    EXPECT_FALSE(screen.GetGraphicsPage().IsEnable(2));
    EXPECT_FALSE(m_pages.OpenOptions()) << "already open";
    Step(Vyxlib::kPadLeft);
    EXPECT_LT(GetGameWork().volume[0], 1.0f);
    Keep();
    EXPECT_FALSE(m_pages.IsOptionsOpen());
    EXPECT_EQ(m_pages.GetSavesRequested(), 0) << "the game save keeps volumes; the pause menu does not save it";
    EXPECT_LT(GetGameWork().volume[0], 1.0f);
}

TEST_F(PauseOptionPages, aKeptGraphicsValueAsksForOneSystemSave) {
    Start();
    OptionCtrlQvx& screen = m_pages.GetScreen();
    for (int k = 0; k < 3; ++k) {
        Step(Vyxlib::kPadR1);
    }
    ASSERT_EQ(screen.GetPanel().GetTab(), 4);
    // Row 2 is disabled, so two presses take the cursor from 0 to 1 and then to 3.
    Step(Vyxlib::kPadDown);
    Step(Vyxlib::kPadDown);
    ASSERT_EQ(screen.GetGraphicsPage().GetCursor(), 3) << "the language row is passed over";
    // Compared with its earlier value, so the check does not depend on what the default is.
    const std::uint8_t byteA = GetSystemWork().optionByte;
    Step(Vyxlib::kPadRight);
    ASSERT_NE(GetSystemWork().optionByte, byteA);
    Keep();
    EXPECT_FALSE(m_pages.IsOptionsOpen());
    EXPECT_EQ(m_pages.GetSavesRequested(), 1);
    // Opened and closed again unchanged: no second save.
    ASSERT_TRUE(m_pages.OpenOptions());
    for (int f = 0; f < 40 && screen.GetState() != OptionCtrlQvx::kRunning; ++f) {
        Step();
    }
    Step(Vyxlib::kPadCircle);
    for (int f = 0; f < 120 && m_pages.IsOptionsOpen(); ++f) {
        Step();
    }
    EXPECT_FALSE(m_pages.IsOptionsOpen());
    // The count runs on across openings, so it still holds the 1 from the first close.
    EXPECT_EQ(m_pages.GetSavesRequested(), 1);
}

} // namespace
