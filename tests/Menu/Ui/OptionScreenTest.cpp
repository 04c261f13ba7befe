// The option screen without layouts, on the input layer's scripted source: closing with and without
// changes, discard and keep, defaults, the graphics rows' links, the value record's loads and stores
// (also from a damaged save), and the key capture with its swaps.
#include "Menu/Ui/OptionCtrlQvx.h"

#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/IniFile.h"
#include "Source_Dx11/Io/GamePad.h"
#include "Source_Dx11/Io/Input.h"
#include "Source_Dx11/Io/InputKeyboard.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Source_Dx11/Io/SystemText.h"
#include "platform/input/Dik.h"
#include "platform/os/DebugLog.h"
#include "tests/Source_Dx11/Io/InputFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace platform::input;

// The questions the screen asked and the answer the next one gets.
struct Questions {
    std::vector<std::int32_t> asked;
    // -1 means no answer yet; in the tests 0 accepts the question and 1 declines it.
    std::int32_t answer = -1;
    // Stays true in these tests, so the third hook reports the same thing throughout.
    bool waiting = true;
};
// The hook lambdas capture nothing, so what they share with the tests has to be global; SetUp
// clears it for each test.
Questions g_q;

class OptionScreen : public Vyxlib::test::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        g_q = {};
        SetOptionQuestionHooks({[](std::int32_t, std::int32_t text, std::int32_t) { g_q.asked.push_back(text); },
                                [] { return g_q.answer; }, [] { return g_q.waiting; }, [] {}});
        CGameCom::InitGameWork();
        CGameCom::InitSystemWork();
        // The works and the ini values outlive a test, so options and both languages go back to a
        // known start before the screen reads them.
        CGameCom::ResetSystemOptions(false);
        CGameCom::SetLanguage(0);
        IniFile::SetLanguage(0);
        // Only Init is called here and no layouts are set up, so the pages run on their values
        // alone.
        m_screen.Init();
    }
    void TearDown() override {
        // The hooks are global as well and must not stay behind for other tests.
        SetOptionQuestionHooks({});
        m_screen.Exit();
        InputFixture::TearDown();
    }
    void Open() {
        OptionEnableFlags flags{};
        OptionCtrlQvx::MakeEnableFlags(flags);
        m_screen.Open(&flags);
        // Without layouts there is no opening animation to wait for, and one step reaches the
        // running state.
        Step();
        ASSERT_EQ(m_screen.GetState(), OptionCtrlQvx::kRunning);
    }
    // One frame: the input update, then the pad bits (pressed and repeated) and the screen's update.
    void Step(std::uint32_t pad = 0) {
        Frame();
        Vyxlib::SetPadPressed(pad);
        Vyxlib::SetPadRepeat(pad);
        // The queue is emptied before the update, so the copy taken at the end holds the sounds of
        // this frame alone. A test has to check a sound before its next step.
        ClearUiSe();
        m_screen.Update(1.0f);
        m_screen.MainSync();
        m_sounds.assign(GetUiSeQueue().ids.begin(), GetUiSeQueue().ids.begin() + GetUiSeQueue().count);
    }
    void Answer(std::int32_t answer) {
        // The answer is there for one frame only. If it stayed, the next question would be
        // answered as soon as it was asked.
        g_q.answer = answer;
        Step();
        g_q.answer = -1;
    }
    bool Sounded(SoundId id) const { return std::find(m_sounds.begin(), m_sounds.end(), id) != m_sounds.end(); }
    void ToTab(std::int32_t tab) {
        // The tab must be enabled: R1 skips disabled tabs and wraps, so the loop would never meet
        // one.
        while (m_screen.GetPanel().GetTab() != tab) {
            Step(Vyxlib::kPadR1);
        }
    }
    void RunToClosed() {
        for (int f = 0; f < 5 && m_screen.GetState() != OptionCtrlQvx::kClosed; ++f) {
            Step();
        }
        EXPECT_EQ(m_screen.GetState(), OptionCtrlQvx::kClosed);
    }

    OptionCtrlQvx m_screen;
    std::vector<SoundId> m_sounds;
};

TEST_F(OptionScreen, unchangedBackAndDecideCloseWithoutAQuestion) {
    Open();
    Step(Vyxlib::kPadCircle);
    EXPECT_TRUE(Sounded(kUiSeCancel));
    RunToClosed();
    // Opening the same screen a second time also checks that a close leaves it ready for use.
    Open();
    Step(Vyxlib::kPadCross);
    EXPECT_TRUE(Sounded(kUiSeDecide));
    RunToClosed();
    EXPECT_TRUE(g_q.asked.empty());
}

TEST_F(OptionScreen, aVolumeChangeIsStoredAtOnceAndDiscardBringsItBack) {
    Open();
    // The row counts in whole percent and the game work holds a fraction, so 99 is stored as 0.99.
    Step(Vyxlib::kPadLeft); // BGM 100 -> 99
    EXPECT_FLOAT_EQ(GetGameWork().volume[0], 0.99f);
    Step(Vyxlib::kPadRight);
    Step(Vyxlib::kPadRight); // 100 -> 0
    EXPECT_FLOAT_EQ(GetGameWork().volume[0], 0.0f);
    Step(Vyxlib::kPadCircle);
    ASSERT_EQ(g_q.asked, std::vector<std::int32_t>{174});
    // Accepting question 174 discards the changes: the volume returns to its value from when the
    // screen opened, although 0.99 and 0 had already been stored in between.
    Answer(0);
    EXPECT_FLOAT_EQ(GetGameWork().volume[0], 1.0f);
    RunToClosed();
}

TEST_F(OptionScreen, declinedQuestionsGoBackToTheScreen) {
    Open();
    Step(Vyxlib::kPadLeft);
    Step(Vyxlib::kPadCircle);
    // Declining leaves the screen open and keeps the edit, so the volume is still 0.99 and has not
    // gone back to 1.
    Answer(1);
    EXPECT_EQ(m_screen.GetState(), OptionCtrlQvx::kRunning);
    EXPECT_FLOAT_EQ(GetGameWork().volume[0], 0.99f);
}

TEST_F(OptionScreen, keepingALanguageSetsTheFlagAndReloadsNothing) {
    Open();
    ToTab(4);
    Step(Vyxlib::kPadDown);
    Step(Vyxlib::kPadDown); // the language row
    // Volumes are stored at once, but the language waits in the working values until question 172
    // is accepted. Only then do the system work, the ini value and the text layer all change to 1.
    Step(Vyxlib::kPadRight);
    EXPECT_EQ(GetSystemWork().language, 0u) << "the system work takes it only when kept";
    Step(Vyxlib::kPadCross);
    ASSERT_EQ(g_q.asked, std::vector<std::int32_t>{172});
    Answer(0);
    EXPECT_TRUE(m_screen.IsLanguageChanged());
    EXPECT_TRUE(m_screen.IsSystemValueKept());
    EXPECT_EQ(GetSystemWork().language, 1u);
    EXPECT_EQ(IniFile::GetLanguage(), 1);
    EXPECT_EQ(Vyxlib::GetFontLanguage(), 1) << "handed to the text layer in the sync walk";
    RunToClosed();
}

TEST_F(OptionScreen, defaultsResetTheLanguageOnlyWhenItsRowIsEnabled) {
    for (const bool languageRow : {true, false}) {
        SCOPED_TRACE(languageRow);
        // The language is set before the screen opens, because Open loads the working values from
        // the works.
        GetSystemWork().language = 1;
        IniFile::SetLanguage(1);
        GetGameWork().volume[1] = 0.3f;
        OptionEnableFlags flags{};
        OptionCtrlQvx::MakeEnableFlags(flags);
        // The graphics page's row flags start at 21, and its row 2 is the language. The same row's
        // value is at 14 + 2 = 16.
        flags[21 + 2] = languageRow ? 1 : 0;
        m_screen.Open(&flags);
        Step();
        Step(Vyxlib::kPadTriangle);
        // The list of questions grows over both rounds, so only the last entry belongs to this
        // one.
        ASSERT_EQ(g_q.asked.back(), 173);
        Answer(0);
        EXPECT_FLOAT_EQ(GetGameWork().volume[1], 1.0f);
        EXPECT_EQ(m_screen.GetWorkingValues().v[16], languageRow ? IniFile::GetDetectedLanguage() : 1);
        // The volume now differs from the 0.3 it had on opening, so going back asks about the
        // changes first; answering 0 discards them and the second round can start.
        Step(Vyxlib::kPadCircle);
        Answer(0);
        RunToClosed();
    }
}

TEST_F(OptionScreen, screenTypeOneDisablesTheSize) {
    // Set before the screen opens, so the size row has to be disabled from the start and not only
    // after a change of type.
    IniFile::SetScreenType(1);
    Open();
    EXPECT_FALSE(m_screen.GetGraphicsPage().IsEnable(1));
    ToTab(4);
    Step(Vyxlib::kPadRight); // type 2
    EXPECT_TRUE(m_screen.GetGraphicsPage().IsEnable(1));
    Step(Vyxlib::kPadLeft); // type 1 again
    EXPECT_FALSE(m_screen.GetGraphicsPage().IsEnable(1));
}

TEST_F(OptionScreen, aPresetWritesItsRowsAndARowChangeFindsThePreset) {
    Open();
    ToTab(4);
    // The cursor starts on row 0 and wraps upwards to the last row.
    Step(Vyxlib::kPadUp); // row 10, the preset (1 after the reset)
    ASSERT_EQ(m_screen.GetGraphicsPage().GetCursor(), 10);
    Step(Vyxlib::kPadLeft); // preset 0
    // A reference into the screen's own values, so the checks further down see what later steps
    // have changed.
    const auto& v = m_screen.GetWorkingValues().v;
    // Preset 0 fills graphics rows 4 to 9, which are values 14 + 4 = 18 to 23.
    EXPECT_EQ((std::vector<std::int32_t>{v[18], v[19], v[20], v[21], v[22], v[23]}),
              (std::vector<std::int32_t>{2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(GetSystemWork().graphicsA, 2u) << "stored at once";
    Step(Vyxlib::kPadUp); // row 9, the frame rate
    Step(Vyxlib::kPadRight);
    // The frame rate goes from 0 to 1, so the six rows fit no preset any more, yet the preset row
    // still holds the number chosen last.
    EXPECT_EQ(OptionGraphicsItemQvx::MatchPreset(&v[14]), -1) << "the preset text turns grey";
    EXPECT_EQ(v[24], 0) << "the preset row keeps its number";
}

TEST_F(OptionScreen, anotherRowsValueStepOnlyMovesWithOneEnabledRow) {
    OptionEnableFlags flags{};
    OptionCtrlQvx::MakeEnableFlags(flags);
    // Flags 7 to 11 are the sound page's five rows; only the first stays enabled, so Down has
    // nowhere to go.
    for (std::size_t r = 7; r <= 11; ++r) {
        flags[r] = r == 7 ? 1 : 0;
    }
    m_screen.Open(&flags);
    Step();
    Step(Vyxlib::kPadDown);
    EXPECT_EQ(m_screen.GetSoundPage().GetCursor(), 0);
    EXPECT_TRUE(m_sounds.empty()) << "no move, no sound";
}

TEST_F(OptionScreen, allUnlockBitsSetNeverAsksTheUnlockQuestion) {
    // Bits 70 to 139 are the ones the unlock row stands for. With all of them set there is nothing
    // left to unlock, and the row's flag is 0.
    for (std::int32_t bit = 70; bit <= 139; ++bit) {
        CGameCom::SetUnlock(bit, true);
    }
    OptionEnableFlags flags{};
    OptionCtrlQvx::MakeEnableFlags(flags);
    EXPECT_EQ(flags[16 + 4], 0);
    EXPECT_EQ(flags[7 + 4], 0) << "no pad: no control type";
}

TEST_F(OptionScreen, theUnlockRequestAsksItsOwnQuestionAndUnlocks) {
    Open();
    ToTab(3);
    // Wraps upwards from row 0 to the last of the five rows.
    Step(Vyxlib::kPadUp); // row 4
    Step(Vyxlib::kPadRight);
    Step(Vyxlib::kPadCross);
    // The list holds 181 and nothing else, so keeping this request does not also bring up question
    // 172.
    ASSERT_EQ(g_q.asked, std::vector<std::int32_t>{181});
    Answer(0);
    EXPECT_TRUE(AreAllOptionUnlocksSet());
}

TEST_F(OptionScreen, valuesRoundTripThroughTheWorks) {
    OptionValues first;
    OptionCtrlQvx::LoadValues(first);
    // One value of each kind: 37 has to survive the trip through a fractional volume, and the last
    // three are entries of the key, pad and mouse tables, which start at 25, 49 and 73.
    first.v[0] = 37;
    first.v[6] = 1;
    first.v[15] = 7;
    first.v[25 + 3] = 0x2C;
    first.v[49 + 5] = 12;
    first.v[73 + 1] = 15;
    OptionCtrlQvx::StoreValues(first);
    OptionValues second;
    OptionCtrlQvx::LoadValues(second);
    EXPECT_TRUE(OptionCtrlQvx::ValuesEqual(first, second));
    EXPECT_EQ(IniFile::GetScreenSize(), 7);
}

TEST_F(OptionScreen, aStoredSizeOutsideTheTableIsWrittenBackAsFour) {
    OptionValues values;
    OptionCtrlQvx::LoadValues(values);
    // Stored directly, past the row's own limits, so the store itself has to catch the value.
    values.v[15] = 12;
    OptionCtrlQvx::StoreValues(values);
    EXPECT_EQ(IniFile::GetScreenSize(), 4);
}

TEST_F(OptionScreen, aDamagedSaveLoadsInsideEveryRow) {
    GameWork& game = GetGameWork();
    // NaN fails every ordered comparison, so it slips through a plain check against a lower and an
    // upper limit and needs a case of its own.
    game.volume[0] = std::numeric_limits<float>::quiet_NaN();
    game.volume[1] = 7.0f;
    game.volume[2] = -1.0f;
    // Character 22 lies inside the range but can never be selected, so a range check alone would
    // let it pass.
    game.sysVoiceChara = 22;
    game.optionFlags |= 5u << 10;
    game.keyAssign[0][3] = 0xFF;
    game.padAssign[0][4] = 30;
    game.mouseAssign[0][2] = 40;
    SystemWork& system = GetSystemWork();
    system.language = 9;
    system.graphicsA = 7;
    system.frameRate = 3;
    system.preset = 5;
    std::string log;
    OptionValues values;
    {
        // The sink lives for this block only and collects what LoadValues logs, nothing from the
        // store and load further down.
        platform::os::ScopedDebugSink sink([&](std::string_view line) { log += line; });
        OptionCtrlQvx::LoadValues(values);
    }
    // Volumes are pulled to the nearest limit, so 7.0 loads as 100 and -1.0 as 0. Other rows take
    // a fixed replacement: the frame rate and the preset become 1, the pad entry 24 and the mouse
    // entry 6.
    EXPECT_EQ(values.v[0], 0);
    EXPECT_EQ(values.v[1], 100);
    EXPECT_EQ(values.v[2], 0);
    EXPECT_EQ(values.v[3], 0);
    EXPECT_EQ(values.v[4], 0);
    EXPECT_LE(values.v[16], 5);
    EXPECT_EQ(values.v[18], 0);
    EXPECT_EQ(values.v[23], 1);
    EXPECT_EQ(values.v[24], 1);
    EXPECT_EQ(values.v[25 + 3], 0);
    EXPECT_EQ(values.v[49 + 4], 24);
    EXPECT_EQ(values.v[73 + 2], 6);
    EXPECT_NE(log.find("OptionCtrlQvx::LoadValues: voice character 22"), std::string::npos) << log;
    // Repaired values must be stable: stored and loaded again they come back unchanged.
    OptionCtrlQvx::StoreValues(values);
    OptionValues again;
    OptionCtrlQvx::LoadValues(again);
    EXPECT_TRUE(OptionCtrlQvx::ValuesEqual(values, again));
}

// --- the key page ---

class OptionKeyCapture : public OptionScreen {
protected:
    void OpenKeys(std::int32_t row) {
        Open();
        ToTab(5);
        // Sets the row only; the column stays on the keyboard unless the test chooses another one
        // before it captures.
        m_screen.GetKeyPage().SetCursor(row);
    }
    void Capture() {
        Step(Vyxlib::kPadSquare);
        ASSERT_EQ(m_screen.GetState(), OptionCtrlQvx::kCapture);
        // Eleven idle frames pass after the prompt opens, so the key a test presses next comes
        // well after it.
        for (int f = 0; f < 11; ++f) {
            Step();
        }
    }
    void Press(std::uint8_t dik) {
        m_source.SetKeyDown(dik, true);
        Step();
        // The release reaches the input layer with the next step's update, so the key counts as
        // down for exactly one frame.
        m_source.SetKeyDown(dik, false);
    }
};

TEST_F(OptionKeyCapture, aKeyAnotherRowHoldsAsksAndSwaps) {
    OpenKeys(4); // numpad 8
    Capture();
    Press(kDikW);
    // 1232 is the prompt that each capture opens with, and 1233 asks whether to swap.
    ASSERT_EQ(g_q.asked, (std::vector<std::int32_t>{1232, 1233}));
    Answer(0);
    EXPECT_EQ(GetGameWork().keyAssign[0][4], static_cast<std::uint32_t>(kDikW));
    // Row 0 held W and gets numpad 8 in return, so neither action is left without a key.
    EXPECT_EQ(GetGameWork().keyAssign[0][0], static_cast<std::uint32_t>(kDikNumpad8));
    EXPECT_FALSE(m_screen.GetKeyPage().IsCapture());
    EXPECT_EQ(m_screen.GetState(), OptionCtrlQvx::kRunning);
}

TEST_F(OptionKeyCapture, aFreeKeyOrTheSameKeyBindsWithoutAQuestion) {
    OpenKeys(15); // K
    Capture();
    Press(kDikJ);
    EXPECT_EQ(g_q.asked, std::vector<std::int32_t>{1232});
    EXPECT_TRUE(Sounded(kUiSeDecide));
    EXPECT_EQ(GetGameWork().keyAssign[0][15], static_cast<std::uint32_t>(kDikJ));
    // Only the secondary table holds it: bound at once too.
    GetGameWork().keyAssign[1][2] = kDikG;
    Capture();
    Press(kDikG);
    EXPECT_EQ(GetGameWork().keyAssign[0][15], static_cast<std::uint32_t>(kDikG));
    Capture();
    // G is now the row's own key, and pressing it again is no conflict.
    Press(kDikG);
    EXPECT_EQ(g_q.asked.size(), 3u) << "three prompts, no swap question";
}

TEST_F(OptionKeyCapture, theKeyStillHeldFromBeforeThePromptIsNotTaken) {
    OpenKeys(15);
    // Down before the capture starts and kept down through it, so at no point does X count as a
    // new press.
    m_source.SetKeyDown(kDikX, true);
    Capture();
    Step();
    Step();
    EXPECT_EQ(m_screen.GetState(), OptionCtrlQvx::kCapture) << "the held key waits";
    m_source.SetKeyDown(kDikX, false);
    Step();
    Press(kDikX);
    EXPECT_EQ(GetGameWork().keyAssign[0][15], static_cast<std::uint32_t>(kDikX));
}

TEST_F(OptionKeyCapture, capsLockIsNeverCapturedAndBCancels) {
    OpenKeys(15);
    Capture();
    // Caps Lock is marked as not assignable in the key table, so the prompt ignores it and goes on
    // waiting.
    Press(kDikCapital);
    EXPECT_EQ(m_screen.GetState(), OptionCtrlQvx::kCapture);
    Step(Vyxlib::kPadCircle);
    EXPECT_TRUE(Sounded(kUiSeCancel));
    EXPECT_EQ(m_screen.GetState(), OptionCtrlQvx::kRunning);
    EXPECT_EQ(GetGameWork().keyAssign[0][15], static_cast<std::uint32_t>(kDikK));
}

TEST_F(OptionKeyCapture, theMouseColumnOfAStickRowRefuses) {
    // Row 3 is among the first eight rows, which have no mouse cell. The request fails with the
    // error sound and no prompt opens.
    OpenKeys(3);
    m_screen.GetKeyPage().SetColumn(2);
    Step(Vyxlib::kPadSquare);
    EXPECT_TRUE(Sounded(kUiSeError));
    EXPECT_EQ(m_screen.GetState(), OptionCtrlQvx::kRunning);
}

TEST_F(OptionKeyCapture, aRemapDrivesTheGameplayInputAtOnce) {
    OpenKeys(15); // K decides (the cross entry)
    Capture();
    Press(kDikJ);
    // The saved assignments drive the input in a mission; the menus keep their fixed keys.
    Vyxlib::SetGameplayInputMode(true);
    m_source.SetKeyDown(kDikJ, true);
    Frame();
    EXPECT_NE(Vyxlib::GetKeyboardWord() & Vyxlib::kPadCross, 0u);
    m_source.SetKeyDown(kDikJ, false);
    // K held the action before the remap and must no longer trigger it.
    m_source.SetKeyDown(kDikK, true);
    Frame();
    EXPECT_EQ(Vyxlib::GetKeyboardWord() & Vyxlib::kPadCross, 0u);
    // The mode is global, so it is put back for the tests that follow.
    Vyxlib::SetGameplayInputMode(false);
}

TEST_F(OptionKeyCapture, onThePadColumnBIsCapturedNotACancel) {
    m_source.ConnectXInput(0);
    // The pad is connected after the fixture's start, so detection is requested and given a frame
    // before the screen opens.
    Vyxlib::RequestPadRedetect();
    Frame();
    ASSERT_TRUE(Vyxlib::HasXInputPad());
    OpenKeys(15); // pad A
    m_screen.GetKeyPage().SetColumn(1);
    Capture();
    XInputState pad;
    pad.buttons = kXInputB;
    m_source.SetXInput(0, pad);
    // B arrives twice in this frame, as the raw pad button and as the circle bit that cancels on
    // the keyboard column. On the pad column the capture has to win.
    Step(Vyxlib::kPadCircle);
    m_source.SetXInput(0, XInputState{});
    ASSERT_EQ(g_q.asked, (std::vector<std::int32_t>{1232, 1233})) << "B is row 16's: a swap";
    Answer(0);
    EXPECT_EQ(GetGameWork().padAssign[0][15], 11u);
    // Row 16 writes to slot 14, since rows and slots are not numbered alike. The two entries trade
    // 11 and 12.
    EXPECT_EQ(GetGameWork().padAssign[0][14], 12u);
    EXPECT_FALSE(Sounded(kUiSeCancel));
}

TEST_F(OptionKeyCapture, aMouseButtonAlwaysAsksAndSwapsTheInputs) {
    OpenKeys(13); // the left button's input 15
    m_screen.GetKeyPage().SetColumn(2);
    SetMouse(100, 100);
    // Lets the input layer see the mouse at its place with no button down, before the prompt
    // starts looking for a press.
    Frame();
    Capture();
    SetMouse(100, 100, 0, 0, 0x80);
    Step();
    SetMouse(100, 100);
    // The question may take a few frames to come after the release; the loop stops as soon as the
    // second entry is there.
    for (int f = 0; f < 3 && g_q.asked.size() < 2; ++f) {
        Step();
    }
    ASSERT_EQ(g_q.asked, (std::vector<std::int32_t>{1232, 1234}));
    Answer(0);
    // The mouse table runs the other way round from the key table: it is indexed by button and
    // holds the input. Left and right had 15 and 12, and the swap exchanges them.
    EXPECT_EQ(GetGameWork().mouseAssign[0][1], 15u) << "the right button takes the row's input";
    EXPECT_EQ(GetGameWork().mouseAssign[0][0], 12u) << "the left button the right one's";
}

} // namespace
