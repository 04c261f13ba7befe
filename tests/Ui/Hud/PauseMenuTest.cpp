// The pause menu inside the HUD controller on the sample HUD files: what keeps start from opening it,
// its entries in missions and training, resuming (voice, sounds, clock), the pages through the menu
// layer's seam, and retiring behind black.
#include "Ui/Hud/ActionUiCtrl.h"

#include "Engine/Effect/ScreenFade.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/System/GameClock.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Scene/TrainingSwitch.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/PointerWork.h"
#include "tests/Ui/Hud/HudFixture.h"
#include "tools/datakit/ByteWriter.h"
#include "tools/datakit/GameTableWriter.h"
#include "tools/datakit/SystemTextWriter.h"
#include "tools/sampledata/SampleHubMenu.h"
#include "tools/sampledata/SampleMissionSelect.h"

#include <cstring>
#include <string>

namespace {

// Messages count as idle throughout, so the pop-up flag is the one thing a test can vary through
// this HUD.
class FakePopupHud : public IMissionHud {
public:
    bool IsMessageIdle() const override { return true; }
    void StartMessage(std::int32_t) override {}
    void StopMessage() override {}
    bool IsPopupActive() const override { return popup; }
    bool popup = false;
};

// Status opens and stays open until the test clears statusOpen, which plays the page being closed.
// Options refuse to open.
class FakePages : public IPausePages {
public:
    bool OpenStatus() override {
        statusOpen = true;
        return true;
    }
    bool IsStatusOpen() const override { return statusOpen; }
    bool OpenOptions() override { return false; }
    bool IsOptionsOpen() const override { return false; }
    bool statusOpen = false;
};

// The local player's character as the status reads it.
class StatusChara : public CActCharacter {
public:
    // The status lines turn these into other figures: character 10 gives the name at entry 14,
    // stored level 4 prints as 5, and 850.5 vitality prints as 850.
    StatusChara() {
        m_charaId = 10;
        m_level = 4;
        SetMaxVitality(850.5f);
    }
    std::int32_t GetAttackPower() const override { return 123; }
    std::int32_t GetDefencePower() const override { return 45; }
};

const char* Text(int table, int entry) {
    return Vyxlib::GetSystemText(table, entry);
}

// Static because the service lambdas in SetUp capture nothing and can reach only static state. An
// answer of -1 is the value before a test answers, 0 is yes and 1 is no. help holds the last entry
// given by either how-to service.
struct Questions {
    static inline std::vector<std::pair<std::int32_t, std::int32_t>> asked;
    static inline std::int32_t answer = -1;
    static inline int quits = 0;
    static inline std::int32_t help = -1;
};

class PauseMenuTest : public HudFixture {
protected:
    void SetUp() override {
        HudFixture::SetUp();
        GetPlayWork() = PlayWork{};
        Vyxlib::SetGameSpeed(1.0f);
        ScreenFade::ClearFade(0);
        Questions::asked.clear();
        Questions::answer = -1;
        Questions::quits = 0;
        PauseMenuServices services;
        services.ask = [](std::int32_t table, std::int32_t entry) {
            Questions::asked.emplace_back(table, entry);
        };
        services.answer = [] { return Questions::answer; };
        services.quit = [] { ++Questions::quits; };
        services.openHowTo = [](std::int32_t entry) { Questions::help = entry; };
        services.setHowTo = [](std::int32_t entry) { Questions::help = entry; };
        SetPauseMenuServices(services);
        SetMissionHud(&m_popup);
        m_ctrl.Init();
        m_ctrl.SetUp();
        m_ctrl.ResetAllParts();
        m_view.player = &m_player;
    }
    void TearDown() override {
        // A test's pages live in its body: gone before the menu's Exit would reach them.
        SetPausePages(nullptr);
        m_ctrl.Release(m_files);
        SetPauseMenuServices({});
        SetMissionHud(nullptr);
        Vyxlib::ClearSystemText();
        GetPointerWork().frame = PointerFrame{};
        CGameCom::ResetStaticTables();
        training::ClearSwitches();
        sMsnWrk.timeLimit = -1.0f;
        CGameCom::SetLanguage(0);
        Vyxlib::SetGameSpeed(1.0f);
        ScreenFade::ClearFade(0);
        HudFixture::TearDown();
    }
    // Runs one whole frame. `pressed` carries single presses such as start, cross and circle;
    // `repeat` carries the directions that move a cursor. m_view is handed over each time, so a
    // test changes the stage by writing to it before the call.
    void Frame(std::uint32_t pressed = 0, std::uint32_t repeat = 0) {
        Vyxlib::SetPadPressed(pressed);
        Vyxlib::SetPadRepeat(repeat);
        m_ctrl.SetStageView(m_view);
        m_ctrl.Update(1.0f);
        ScreenFade::Update(1.0f);
        m_ctrl.UpdateLayout();
        m_ctrl.Draw();
        Release();
    }
    CPauseMenuUI& Menu() { return m_ctrl.PauseMenu(); }
    // Start, then frames until the main menu takes input.
    void OpenToMainMenu() {
        // Start only begins the opening, so idle frames follow until step 2. The limit of 60 turns
        // a menu that never gets there into a failed check instead of an endless loop.
        Frame(Vyxlib::kPadStart);
        for (int k = 0; k < 60 && Menu().GetStep() != 2; ++k) {
            Frame();
        }
        ASSERT_EQ(Menu().GetStep(), 2);
    }
    void MoveTo(std::int32_t entry) {
        // Going down alone reaches every entry because the cursor wraps. Ten presses cover a full
        // round even of the seven training entries.
        for (int k = 0; k < 10 && Menu().GetCursor() != entry; ++k) {
            Frame(0, Vyxlib::kPadDown);
        }
        ASSERT_EQ(Menu().GetCursor(), entry);
    }

    // The sample texts of the menu, the mission select and the hub.
    static void LoadTexts() {
        datakit::SystemTextFileWriter language(datakit::kLanguageTextTableCount);
        sampledata::AddSamplePauseTexts(language);
        sampledata::AddSampleMissionSelectTexts(language);
        sampledata::AddSampleHubMenuTexts(language);
        // Static so the bytes outlive this call, after which the tests go on reading texts. Each
        // call rebuilds both files; the common file is built with no entries.
        static std::vector<std::uint8_t> languageFile, commonFile;
        languageFile = language.Build();
        commonFile = datakit::SystemTextFileWriter(datakit::kCommonTextTableCount).Build();
        ASSERT_TRUE(Vyxlib::SetupSystemTextData(0, languageFile, commonFile));
    }
    // The text printed at `anchor` this frame ("" when none).
    std::string Line(std::int32_t anchor) {
        const CPauseMenuUI::DrawLine* line = Menu().FindDrawLine(anchor);
        return line != nullptr ? line->text : "";
    }
    void WaitForStep(std::int32_t step) {
        for (int k = 0; k < 60 && Menu().GetStep() != step; ++k) {
            Frame();
        }
        ASSERT_EQ(Menu().GetStep(), step);
    }

    CActionUiCtrl m_ctrl;
    ScriptedHudFiles m_files;
    CActCast m_player;
    PauseStageView m_view;
    FakePopupHud m_popup;
};

// Each row puts one obstacle in an otherwise free stage. The final press on the free stage shows
// that the refusals come from the obstacles and not from a menu that can't open at all.
TEST_F(PauseMenuTest, startDoesNothingWhileSomethingElseHoldsTheScreen) {
    const struct {
        const char* what;
        void (*set)(PauseStageView&, FakePopupHud&);
    } rows[] = {
        {"no player", [](PauseStageView& view, FakePopupHud&) { view.player = nullptr; }},
        {"a scripted camera", [](PauseStageView& view, FakePopupHud&) { view.cameraBlocks = true; }},
        {"the special-move timer", [](PauseStageView& view, FakePopupHud&) { view.specialTimer = 10.0f; }},
        {"a tutorial pop-up", [](PauseStageView&, FakePopupHud& popup) { popup.popup = true; }},
    };
    for (const auto& row : rows) {
        // View and pop-up start afresh, or the null player of the first row would still refuse
        // start in the camera row and hide what that row checks.
        m_view = {&m_player, false, 0.0f};
        m_popup.popup = false;
        row.set(m_view, m_popup);
        Frame(Vyxlib::kPadStart);
        Frame();
        EXPECT_FALSE(Menu().IsActive()) << row.what;
    }
    m_view = {&m_player, false, 0.0f};
    m_popup.popup = false;
    Frame(Vyxlib::kPadStart);
    EXPECT_TRUE(Menu().IsActive());
}

// In a mission entry 4 is quit; in training the same index is the enemy page and quit moves to 6.
// The test opens with the play work as SetUp cleared it, which gives the mission menu.
TEST_F(PauseMenuTest, aMissionHasFiveEntriesAndTrainingSevenTheLastOneQuits) {
    OpenToMainMenu();
    EXPECT_EQ(Menu().GetEnabledCount(), 5);
    EXPECT_EQ(Menu().GetQuitItem(), 4);
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 0.0f) << "the game stands still";
    // Down past the last entry wraps to the first, skipping the two training entries.
    MoveTo(4);
    Frame(0, Vyxlib::kPadDown);
    EXPECT_EQ(Menu().GetCursor(), 0);
    Frame(0, Vyxlib::kPadUp);
    EXPECT_EQ(Menu().GetCursor(), 4);
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(Menu().GetStep(), 21);
    ASSERT_FALSE(Questions::asked.empty());
    EXPECT_EQ(Questions::asked.back(), std::make_pair(0, 1203));
    // The answer is polled, so setting it between frames is enough; the next frame goes back to
    // step 2 without calling quit.
    Questions::answer = 1;
    Frame();
    EXPECT_EQ(Menu().GetStep(), 2) << "no: back to the menu";
    EXPECT_EQ(Menu().GetCursor(), 4) << "with the cursor where it was";
    EXPECT_EQ(Questions::quits, 0);
}

TEST_F(PauseMenuTest, trainingHasSevenEntries) {
    // Mode 1 is training; with it the enemy and settings entries sit between retire and quit.
    GetPlayWork().gameMode = 1;
    OpenToMainMenu();
    EXPECT_EQ(Menu().GetEnabledCount(), 7);
    EXPECT_EQ(Menu().GetQuitItem(), 6);
}

// Resuming comes in stages: the press gives the cancel sound and a voice, the next frame is
// already closing, the clock restarts by the time the menu is inactive, and the snapshot goes
// within six more frames. The checks follow that order.
TEST_F(PauseMenuTest, backResumesWithTheVoiceAndTheClockRunsOnlyAfterTheClose) {
    OpenToMainMenu();
    EXPECT_TRUE(m_ctrl.IsPauseOverlayShown());
    EXPECT_EQ(m_ctrl.GetMask(), CActionUiCtrl::PresetMask(6));
    // Drops the sounds of opening, so the counts below belong to closing alone.
    m_sounds.Clear();
    Frame(Vyxlib::kPadCircle);
    EXPECT_EQ(m_sounds.Count(kUiSeCancel), 1);
    EXPECT_TRUE(m_sounds.HasVoice(10));
    Frame();
    EXPECT_EQ(Menu().GetState(), kUiClosing);
    EXPECT_EQ(m_sounds.Count(kUiSeWindowClose), 2);
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 0.0f) << "still closing";
    int frames = 0;
    while (Menu().IsActive() && frames < 60) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(Menu().IsActive());
    EXPECT_EQ(Vyxlib::GetGameTime().gameSpeed, 1.0f);
    EXPECT_TRUE(m_ctrl.IsPauseMenuActive()) << "the snapshot outlives the menu";
    for (int k = 0; k < 6; ++k) {
        Frame();
    }
    EXPECT_FALSE(m_ctrl.IsPauseMenuActive());
    EXPECT_EQ(m_ctrl.GetMask(), 0x1FFFu);
    // Start opens it again at once.
    Frame(Vyxlib::kPadStart);
    EXPECT_TRUE(Menu().IsActive());
}

// The pages are registered with the menu already open, so the same press on the same entry first
// fails and then succeeds. The menu must therefore look for them when the entry is chosen.
TEST_F(PauseMenuTest, theStatusPageNeedsTheMenuLayersPages) {
    OpenToMainMenu();
    MoveTo(1);
    m_sounds.Clear();
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(m_sounds.Count(kUiSeError), 1) << "no pages registered";
    EXPECT_EQ(Menu().GetStep(), 2);

    FakePages pages;
    SetPausePages(&pages);
    Frame(Vyxlib::kPadCross);
    EXPECT_TRUE(pages.statusOpen);
    for (int k = 0; k < 30 && Menu().GetStep() != 5; ++k) {
        Frame();
    }
    EXPECT_EQ(Menu().GetStep(), 5) << "the page is open";
    // The fake does nothing else on closing, so the menu can only learn of it by asking
    // IsStatusOpen in its own frames.
    pages.statusOpen = false;
    for (int k = 0; k < 30 && Menu().GetStep() != 2; ++k) {
        Frame();
    }
    EXPECT_EQ(Menu().GetStep(), 2) << "back in the main menu";
}

// Retiring ends in a step the menu doesn't leave: it closes behind the fade, keeps
// kPauseStepRetired, and start no longer opens it. After an ordinary resume start opens it at
// once.
TEST_F(PauseMenuTest, retiringFadesToBlackAndClearsTheStayFlag) {
    OpenToMainMenu();
    EXPECT_TRUE(Menu().IsTalkAllowed());
    MoveTo(3);
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(Menu().GetStep(), 17);
    EXPECT_EQ(Questions::asked.back(), std::make_pair(1, 436));
    Questions::answer = 0;
    Frame();
    EXPECT_TRUE(m_sounds.HasVoice(13));
    for (int k = 0; k < 60 && Menu().GetStep() != kPauseStepRetired; ++k) {
        Frame();
    }
    EXPECT_EQ(Menu().GetStep(), kPauseStepRetired);
    EXPECT_FALSE(Menu().IsTalkAllowed());
    EXPECT_FLOAT_EQ(ScreenFade::GetFadeChannels().value[0], 1.0f);
    for (int k = 0; k < 60 && Menu().IsActive(); ++k) {
        Frame();
    }
    EXPECT_FALSE(Menu().IsActive());
    EXPECT_EQ(Menu().GetStep(), kPauseStepRetired) << "it stays there";
    Frame(Vyxlib::kPadStart);
    EXPECT_FALSE(Menu().IsActive());
}

TEST_F(PauseMenuTest, theMissionInformationAndTheStatusPrintBesideTheMenu) {
    LoadTexts();
    StatusChara chara;
    m_view.player = &chara;
    GetPlayWork().mission = 111;
    GetGameWork().currentChara = 10;
    GetGameWork().difficulty = 2;
    // Clears any best result for this mission, character and difficulty; that leaves part 17, the
    // rank, hidden.
    CGameCom::ResetMissionBest(111, 10, 2);
    sMsnWrk.timeLimit = 0.0f;
    OpenToMainMenu();
    EXPECT_EQ(Line(2), Text(1, 400)) << "the first entry";
    EXPECT_EQ(Line(9), Text(4, 111));
    EXPECT_EQ(Line(10), Text(1, 407));
    EXPECT_EQ(Line(17), Text(5, 111)) << "the document";
    EXPECT_STREQ(Menu().GetClearText(), Text(5, 242));
    EXPECT_EQ(Line(20), Text(2, 14)) << "the current character's name";
    EXPECT_EQ(Line(22), std::string(Text(1, 203)) + "5") << "one more than the stored level";
    EXPECT_EQ(Line(24), std::to_string(Menu().GetStatus().exp));
    EXPECT_EQ(Line(26), "850");
    EXPECT_EQ(Line(28), "123");
    EXPECT_EQ(Line(30), "45");
    EXPECT_FALSE(Menu().IsPartShown(17)) << "no rank recorded";
    for (std::int32_t k = 10; k <= 14; ++k) {
        EXPECT_EQ(Menu().GetPartTrack(k), 2) << "item mark " << k << ": no mission record, no item";
    }

    // The time limit and the difficulty are read as the lines are placed.
    const struct {
        // Sixty frames make a second and fractions of a second are dropped: 59.9 x 60 is 3594
        // frames, printed as 0 and 59, while 9000 frames give 2 and 30. The rows at zero and below
        // print entry 13 instead of a time. Language 3 adds entry 12 after the seconds, which 0
        // and 1 do not.
        float frames;
        std::uint32_t language;
        std::string shown;
    } times[] = {
        {0.0f, 0, Text(1, 13)},
        {-1.0f, 3, Text(1, 13)},
        {59.9f * 60.0f, 0, std::string("0 ") + Text(1, 11) + " 59"},
        {60.0f * 60.0f, 1, std::string("1 ") + Text(1, 11) + " 00"},
        {150.0f * 60.0f, 3, std::string("2 ") + Text(1, 11) + " 30 " + Text(1, 12)},
    };
    for (const auto& row : times) {
        sMsnWrk.timeLimit = row.frames;
        CGameCom::SetLanguage(row.language);
        Frame();
        EXPECT_EQ(Line(13), row.shown) << row.frames << " frames, language " << row.language;
    }
    CGameCom::SetLanguage(0);
    Frame();
    // The entry is 379 plus the difficulty, so 2 gives 381. With difficultyFixed set the stored 2
    // is ignored and 0 gives 379. Mission 1 prints 378 at the smaller scale, whatever is stored.
    const CPauseMenuUI::DrawLine* difficulty = Menu().FindDrawLine(11);
    ASSERT_NE(difficulty, nullptr);
    EXPECT_STREQ(difficulty->text, Text(1, 381));
    EXPECT_FLOAT_EQ(difficulty->scale, 1.25f);
    GetPlayWork().difficultyFixed = 1;
    Frame();
    EXPECT_EQ(Line(11), Text(1, 379)) << "a fixed difficulty reads 0";
    GetPlayWork().mission = 1;
    Frame();
    difficulty = Menu().FindDrawLine(11);
    ASSERT_NE(difficulty, nullptr);
    EXPECT_STREQ(difficulty->text, Text(1, 378));
    EXPECT_FLOAT_EQ(difficulty->scale, 1.0f);
}

// The counterpart of the test above: the same mission, but a player that isn't a character. The
// check on the entries proves the texts are loaded, so the empty status lines come from the
// missing character.
TEST_F(PauseMenuTest, theStatusIsNotPrintedWithoutTheCharacter) {
    LoadTexts();
    GetPlayWork().mission = 111;
    GetGameWork().difficulty = 2;
    CGameCom::SetMissionBest(0, 111, 10, 2, 2);
    OpenToMainMenu();
    EXPECT_TRUE(Menu().IsPartShown(17)) << "a rank recorded at this difficulty";
    EXPECT_EQ(Menu().GetStatus().chara, -1) << "the fixture's player is a plain cast";
    EXPECT_EQ(Line(19), "");
    EXPECT_EQ(Line(22), "");
    EXPECT_NE(Line(2), "") << "the entries still print";
}

// Training entries: the enemy, a second word, the most that may be made, the level of each strength.
std::vector<std::uint8_t> TrainingTable(const std::vector<std::array<std::uint32_t, 6>>& entries) {
    // Words are written entry after entry without gaps, six of four bytes each, so three entries
    // make 72 bytes of records.
    datakit::ByteWriter records;
    for (const auto& entry : entries) {
        for (const std::uint32_t word : entry) {
            records.U32(word);
        }
    }
    return datakit::BuildSmallTable(static_cast<std::uint32_t>(entries.size()), records.Take());
}

// Entry 0 is enemy 5 with at most four, entry 1 is the refused one, entry 2 is enemy 7 with at
// most two. Rows run from 0 to 3: enemy, strength, count, create. Left and right change the value
// in a row, up and down change the row.
TEST_F(PauseMenuTest, theEnemyPageChoosesTheEnemyItsStrengthAndCount) {
    LoadTexts();
    const std::vector<std::uint8_t> table = TrainingTable({{5, 0, 4, 1, 2, 3}, {200, 0, 4, 1, 2, 3}, {7, 0, 2, 4, 5, 6}});
    CGameCom::BindStaticTable(14571, table.data(), table.size());
    GetPlayWork().gameMode = 1;
    OpenToMainMenu();
    MoveTo(4);
    m_sounds.Clear();
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(Menu().GetPage(), CPauseMenuUI::kEnemyPage);
    EXPECT_TRUE(m_sounds.HasVoice(96));
    EXPECT_EQ(Questions::help, 1108);
    WaitForStep(11);
    EXPECT_EQ(Menu().GetEnemyId(), 5) << "the first entry";
    EXPECT_EQ(Line(1), Text(1, 419));
    EXPECT_EQ(Line(31), Text(1, 421));
    // The name entry is the enemy number plus 4: 5 gives 9 here, 7 gives 11 further down.
    EXPECT_EQ(Line(37), Text(2, 9));
    EXPECT_FALSE(Menu().IsPartShown(22)) << "the settings rows stay hidden";

    // The enemy: right stops at the refused entry, left wraps to the last and resets the count.
    Frame(0, Vyxlib::kPadRight);
    EXPECT_EQ(Menu().GetEnemyIndex(), 0) << "an entry naming enemy 200 is refused";
    Frame(0, Vyxlib::kPadDown);
    Frame(0, Vyxlib::kPadDown);
    ASSERT_EQ(Menu().GetEnemyRow(), 2);
    // Raises the count to 2 first; at one, the reset by the change of enemy could not be seen.
    Frame(0, Vyxlib::kPadRight);
    EXPECT_EQ(Menu().GetEnemyCount(), 2);
    Frame(0, Vyxlib::kPadUp);
    Frame(0, Vyxlib::kPadUp);
    Frame(0, Vyxlib::kPadLeft);
    EXPECT_EQ(Menu().GetEnemyIndex(), 2);
    EXPECT_EQ(Menu().GetEnemyId(), 7);
    EXPECT_EQ(Menu().GetEnemyCount(), 1) << "a new enemy starts at one";
    EXPECT_EQ(Line(37), Text(2, 11));

    // The strength wraps over three; the count wraps below one to the entry's most.
    Frame(0, Vyxlib::kPadDown);
    Frame(0, Vyxlib::kPadLeft);
    EXPECT_EQ(Menu().GetEnemyLevelIndex(), 2);
    EXPECT_EQ(Line(38), Text(1, 428));
    Frame(0, Vyxlib::kPadDown);
    Frame(0, Vyxlib::kPadLeft);
    // The most comes from the chosen entry: enemy 7 allows two, where enemy 5 would have wrapped
    // to four.
    EXPECT_EQ(Menu().GetEnemyCount(), 2) << "below one: the most";
    EXPECT_EQ(Line(39), "2");
    Frame(0, Vyxlib::kPadRight);
    EXPECT_EQ(Menu().GetEnemyCount(), 1) << "past the most: one";

    // The last row creates; its help line says so, and down wraps back to the first row.
    Frame(0, Vyxlib::kPadDown);
    EXPECT_EQ(Menu().GetEnemyRow(), 3);
    EXPECT_EQ(Questions::help, 1109);
    Frame(0, Vyxlib::kPadDown);
    EXPECT_EQ(Menu().GetEnemyRow(), 0);
    EXPECT_EQ(Questions::help, 1108);

    // Back returns to the main menu.
    Frame(Vyxlib::kPadCircle);
    EXPECT_EQ(Menu().GetStep(), 12);
    WaitForStep(2);
    EXPECT_EQ(Menu().GetPage(), CPauseMenuUI::kNoPage);
    EXPECT_EQ(Line(37), "");
}

// Row 0 is the control mode, rows 1 to 4 are switches 0 to 3, and row n prints at anchor 37 + n.
// Changes take effect at once, so there is nothing for cross to confirm.
TEST_F(PauseMenuTest, theSettingsPageChangesTheControlModeAndTheSwitches) {
    LoadTexts();
    GetPlayWork().gameMode = 1;
    OpenToMainMenu();
    MoveTo(5);
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(Menu().GetPage(), CPauseMenuUI::kSettingPage);
    EXPECT_EQ(Questions::help, 1110);
    WaitForStep(15);
    EXPECT_FALSE(Menu().IsPartShown(24)) << "the enemy page's create row";
    EXPECT_EQ(Line(1), Text(1, 420));
    EXPECT_EQ(Line(32), Text(1, 437));
    EXPECT_EQ(Line(37), Text(1, 431));
    Frame(0, Vyxlib::kPadLeft);
    EXPECT_EQ(Menu().GetControlMode(), 2) << "wraps over three";
    EXPECT_EQ(Line(37), Text(1, 433));
    Frame(Vyxlib::kPadCross);
    EXPECT_EQ(Menu().GetStep(), 15) << "decide does nothing here";
    for (int k = 1; k <= 4; ++k) {
        Frame(0, Vyxlib::kPadDown);
        Frame(0, Vyxlib::kPadRight);
        EXPECT_TRUE(training::IsSwitch(k - 1)) << "switch " << k;
        EXPECT_EQ(Line(37 + k), Text(1, 434));
    }
    // Still on the last switch: right toggles, so a second press turns it off and the text goes
    // from 434 to 435.
    Frame(0, Vyxlib::kPadRight);
    EXPECT_FALSE(training::IsSwitch(3));
    EXPECT_EQ(Line(41), Text(1, 435));
    Frame(0, Vyxlib::kPadDown);
    EXPECT_EQ(Menu().GetSettingRow(), 0) << "down wraps";
    Frame(Vyxlib::kPadCircle);
    EXPECT_EQ(Menu().GetStep(), 16);
    WaitForStep(2);
    EXPECT_EQ(Questions::help, 1106);
}

// The pointer over the menu: `area` hit this frame, the mouse moved, the button pressed or not.
void PointAt(std::int32_t area, bool click) {
    // Starting from an empty frame leaves exactly one area hit, so no hit of an earlier call
    // lingers. The test puts an empty frame back before waiting for a step, or the click could
    // count again in later frames.
    PointerFrame& frame = GetPointerWork().frame;
    frame = PointerFrame{};
    frame.hit[static_cast<std::size_t>(area)] = 1;
    frame.mouseMoved = true;
    frame.leftPressed = click;
}

// Hit areas count from a base: 479 plus the menu entry, 489 plus the page's row, and 493 plus
// twice the row, plus one for the right arrow. The count is row 2, so its right arrow is 493 + 5.
// currentScreen is 15 for the main menu and 17 for the enemy page.
TEST_F(PauseMenuTest, thePointerMovesTheCursorAndClicksDecideOnTheMenuAndThePages) {
    LoadTexts();
    GetPlayWork().gameMode = 1;
    const std::vector<std::uint8_t> table = TrainingTable({{5, 0, 4, 1, 2, 3}});
    CGameCom::BindStaticTable(14571, table.data(), table.size());
    OpenToMainMenu();
    EXPECT_EQ(GetPointerWork().currentScreen, 15);
    PointAt(479 + 4, false);
    Frame();
    EXPECT_EQ(Menu().GetCursor(), 4) << "over the fifth entry";
    PointAt(479 + 4, true);
    Frame();
    EXPECT_EQ(Menu().GetPage(), CPauseMenuUI::kEnemyPage) << "a click decides";
    GetPointerWork().frame = PointerFrame{};
    WaitForStep(11);
    EXPECT_EQ(GetPointerWork().currentScreen, 17);
    // Rows 489.., arrows 493.. in pairs: a click on another row's arrow moves there, on its own changes.
    PointAt(493 + 5, true);
    Frame();
    // The first click only moves to row 2 and leaves the count at one; the same click again
    // changes it.
    EXPECT_EQ(Menu().GetEnemyRow(), 2);
    EXPECT_EQ(Menu().GetEnemyCount(), 1);
    PointAt(493 + 5, true);
    Frame();
    EXPECT_EQ(Menu().GetEnemyCount(), 2) << "the right arrow";
    PointAt(489 + 3, false);
    Frame();
    EXPECT_EQ(Menu().GetEnemyRow(), 3) << "over the last row";
    GetPointerWork().frame = PointerFrame{};
    Frame(Vyxlib::kPadCircle);
    WaitForStep(2);
    EXPECT_EQ(GetPointerWork().currentScreen, 15);
}

} // namespace
