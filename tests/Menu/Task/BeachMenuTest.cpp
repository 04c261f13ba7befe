// The beach top menu: its entry table, where the cursor starts, which camera slot each stream fills and
// how the cursor's moves play them; and the scene stepped on the real loader (no layout files: its menus
// stay empty), the pad choosing.
#include "Menu/Scene/MenuBeachQVX.h"

#include "Engine/Effect/ScreenFade.h"
#include "Engine/File/LoadManager.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/Progress.h"
#include "Game/Global/GameWork.h"
#include "Source_Dx11/Io/PadWork.h"
#include "Ui/PointerWork.h"
#include "platform/os/DebugLog.h"
#include "tests/Menu/Task/BootSceneFixture.h"
#include "tests/support/SceneLook.h"

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

struct StartCase {
    const char* name;
    std::int32_t prevScene;
    std::int32_t entry;
};
const StartCase kStartCases[] = {
    {"fromMissionSelect", MENU_SCENE_MISSION, 0},
    {"fromDressingRoom", MENU_SCENE_DRESSROOM, 1},
    {"fromDataRoom", MENU_SCENE_DATAROOM, 2},
    {"fromShop", MENU_SCENE_SHOP, 3},
    {"fromSchoolSelect", MENU_SCENE_SCHOOLSELECT, 4},
    {"fromSaveSlots", MENU_SCENE_ROOMSAVE, 5},
    {"fromOptions", MENU_SCENE_OPTION, 6},
    // The first entry after the title (and anything else) starts on the first entry with the opening.
    {"firstEntry", MENU_SCENE_BEACH, -1},
    {"outsideTheTable", 9, -1},
};
class BeachCursorStart : public testing::TestWithParam<StartCase> {};
TEST_P(BeachCursorStart, startsOnTheEntryOfTheSceneItCameFrom) {
    EXPECT_EQ(RoomMenuCursorStart(GetParam().prevScene), GetParam().entry);
}
INSTANTIATE_TEST_SUITE_P(Rows, BeachCursorStart, testing::ValuesIn(kStartCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BeachStreams, everyStreamFillsItsOwnSlot) {
    const std::int32_t expected[15] = {0, 13, 6, 11, 4, 9, 2, 12, 5, 8, 1, 14, 7, 10, 3};
    std::uint32_t filled = 0;
    for (std::int32_t k = 0; k < 15; ++k) {
        EXPECT_EQ(RoomStreamSlot(k), expected[k]) << k;
        filled |= 1u << RoomStreamSlot(k);
    }
    EXPECT_EQ(filled, 0x7FFFu);
    EXPECT_EQ(RoomStreamSlot(15), -1);
    EXPECT_EQ(RoomStreamSlot(-1), -1);
}

struct MoveCase {
    const char* name;
    std::int32_t from, to;
    bool byPad;
    RoomCameraMove expected;
};
const MoveCase kMoveCases[] = {
    {"padDownFromTheFirst", 0, 1, true, {1, false, 9}},
    {"padDownToTheOptions", 5, 6, true, {6, false, 14}},
    {"padUpFromTheSecond", 1, 0, true, {1, true, 8}},
    {"padUpFromTheOptions", 6, 5, true, {6, true, 13}},
    {"padDownWrapsFromQuitToTheFirst", 7, 0, true, {7, false, 8}},
    {"padUpWrapsFromTheFirstToQuit", 0, 7, true, {7, true, 14}},
    {"padBetweenOptionsAndQuitStays", 6, 7, true, {-1, false, -1}},
    {"padBetweenQuitAndOptionsStays", 7, 6, true, {-1, false, -1}},
    {"pointerForwardPlaysTheNextMove", 2, 5, false, {3, false, 13}},
    {"pointerBackPlaysTheMoveOfItsStart", 5, 2, false, {5, true, 10}},
    {"pointerToQuitTakesTheOptionsView", 3, 7, false, {4, false, 14}},
    {"pointerWithinOptionsAndQuitStays", 7, 6, false, {-1, false, -1}},
    {"pointerOnTheSameEntryStays", 4, 4, false, {-1, false, -1}},
};
class BeachCameraMove : public testing::TestWithParam<MoveCase> {};
TEST_P(BeachCameraMove, playsTheMoveThenTheNewView) {
    const RoomCameraMove move = RoomCursorMove(GetParam().from, GetParam().to, GetParam().byPad);
    EXPECT_EQ(move.moveSlot, GetParam().expected.moveSlot);
    EXPECT_EQ(move.reverse, GetParam().expected.reverse);
    EXPECT_EQ(move.viewSlot, GetParam().expected.viewSlot);
}
INSTANTIATE_TEST_SUITE_P(Rows, BeachCameraMove, testing::ValuesIn(kMoveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(BeachEntries, leadToTheirScenesWithTheirHelpAndViews) {
    const std::int32_t targets[8] = {1, 2, 3, 4, 7, 5, 6, -1};
    for (std::int32_t e = 0; e < 8; ++e) {
        EXPECT_EQ(RoomMenuEntry(e).target, targets[e]) << e;
        EXPECT_EQ(RoomMenuEntry(e).closesDoors, e == 1 || e == 2) << e;
        EXPECT_EQ(RoomMenuEntry(e).idleSlot, e < 7 ? e + 8 : -1) << e;
    }
}

// The player's answer to a question: the first choice when set, else as without a window (declined).
class CTestBeach : public CMenuBeachQVX {
public:
    bool m_answerYes = false;

protected:
    bool AnswerOf(std::int32_t& answer) const override {
        if (!m_answerYes) {
            return CMenuBeachQVX::AnswerOf(answer);
        }
        answer = 0;
        return true;
    }
};

// The scene alone on the real loader: slots with a stand-in save scene only.
class BeachScene : public boottest::BootSceneFixture {
protected:
    void SetUp() override {
        BootSceneFixture::SetUp();
        GetGameWork().school = m_schoolAtStart;
        // The room data the hub would have loaded (missing here: the room has no camera streams).
        CLoadManager::RequestLoad(14376 + m_schoolAtStart, 6);
        m_slots[MENU_SCENE_BEACH] = &m_beach;
        m_slots[MENU_SCENE_ROOMSAVE] = &m_save;
        m_camera.Init();
        m_beach.SetHub(&m_camera, &m_slots);
        m_beach.Init();
        m_beach.m_prevScene = MENU_SCENE_BEACH;
        m_beach.Enter();
    }
    void TearDown() override {
        m_beach.Release();
        m_camera.Exit();
        BootSceneFixture::TearDown();
    }
    // One update with these pad words; the UI sounds it queued.
    std::int32_t Step(std::uint32_t pressed = 0, std::uint32_t repeat = 0) {
        ClearUiSe();
        Vyxlib::SetPadPressed(pressed);
        Vyxlib::SetPadRepeat(repeat);
        const std::int32_t asked = m_beach.Update();
        m_beach.MainSync();
        Vyxlib::SetPadPressed(0);
        Vyxlib::SetPadRepeat(0);
        return asked;
    }
    bool Queued(SoundId id) const {
        const UiSeQueue& q = GetUiSeQueue();
        return std::find(q.ids.begin(), q.ids.begin() + q.count, id) != q.ids.begin() + q.count;
    }
    // Characters `unlocked` (and no others) in the ring, `current` the current one; the select opened
    // by X and run to its input step.
    void OpenSelect(std::initializer_list<std::int32_t> unlocked, std::int32_t current) {
        for (std::int32_t c = 0; c < 102; ++c) {
            CGameCom::SetUnlock(c, false);
        }
        for (const std::int32_t c : unlocked) {
            CGameCom::SetUnlock(c, true);
        }
        GetGameWork().currentChara = current;
        RunToMain();
        ASSERT_EQ(Step(Vyxlib::kPadSquare), 0);
        ASSERT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeCharaSelect);
        RunSelectTo(5);
    }
    void RunSelectTo(std::int32_t step) {
        for (int f = 0; f < 600 && m_beach.GetSelectStep() != step && m_beach.GetMode() == CMenuBeachQVX::kModeCharaSelect;
             ++f) {
            ASSERT_EQ(Step(), 0);
        }
        ASSERT_EQ(m_beach.GetSelectStep(), step);
    }
    // The character `steps` ring slots on from `chara` among `among`, in the ring's order.
    static std::int32_t RingNeighbour(std::int32_t chara, std::initializer_list<std::int32_t> among, bool forward) {
        std::int32_t slot = 0;
        while (CGameCom::MapCharaOrder(slot) != chara) {
            ++slot;
        }
        for (std::int32_t step = 1; step <= 35; ++step) {
            const std::int32_t id = CGameCom::MapCharaOrder((slot + (forward ? step : 35 - step)) % 35);
            if (std::find(among.begin(), among.end(), id) != among.end()) {
                return id;
            }
        }
        return chara;
    }
    void RunToMain() {
        for (int f = 0; f < 3000 && m_beach.GetMode() != CMenuBeachQVX::kModeMain; ++f) {
            ASSERT_EQ(Step(), 0);
        }
        ASSERT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeMain);
        ASSERT_EQ(Step(), 0); // the room menu finishes opening
    }

    std::int32_t m_schoolAtStart = 2;
    CMenuBase m_save;
    CTestBeach m_beach;
    CCameraCtrl m_camera;
    std::array<CMenuBase*, MENU_SCENE_COUNT> m_slots{};
};

TEST_F(BeachScene, theFirstEntryPlaysTheOpeningThenTheFirstView) {
    RunToMain();
    EXPECT_EQ(m_beach.GetCursor(), 0);
    // Without streams in the room data nothing moves: the opening slot gives way to the view at once.
    EXPECT_EQ(m_beach.GetWantedSlot(), 8);
    EXPECT_EQ(m_beach.GetPlayingSlot(), 8);
    EXPECT_TRUE(m_beach.m_show3D != 0);
}

TEST_F(BeachScene, downMovesTheCursorAndWantsTheNextView) {
    RunToMain();
    ASSERT_EQ(Step(0, Vyxlib::kPadDown), 0);
    EXPECT_EQ(m_beach.GetCursor(), 1);
    EXPECT_EQ(m_beach.GetWantedSlot(), 9);
    EXPECT_TRUE(Queued(kUiSeCursor));
    ASSERT_EQ(Step(0, Vyxlib::kPadUp), 0);
    ASSERT_EQ(Step(0, Vyxlib::kPadUp), 0);
    EXPECT_EQ(m_beach.GetCursor(), 7);
    EXPECT_EQ(m_beach.GetWantedSlot(), 14);
}

TEST_F(BeachScene, anEntryWithoutItsSceneIsRefusedAndYOpensTheProfile) {
    RunToMain();
    // Entry 0, the mission select: no scene in its slot.
    ASSERT_EQ(Step(Vyxlib::kPadCross), 0);
    EXPECT_TRUE(Queued(kUiSeError));
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeMain);
    EXPECT_EQ(m_beach.GetRoomMenu().GetState(), kUiWaiting); // nothing closed
    ASSERT_EQ(Step(Vyxlib::kPadTriangle), 0);
    EXPECT_TRUE(Queued(kUiSeDecide));
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeProfile);
}

TEST_F(BeachScene, theProfileViewClosesOnlyOnceItsPlateHasOpenedAndGivesThePointerScreenBack) {
    struct Case {
        const char* what;
        std::int32_t screenBefore;
    };
    for (const Case& c : {Case{"from the room's screen", 1}, Case{"from screen 13 already", 13}}) {
        CGameCom::SetUnlock(CProfilePage::kTutorialBit, true);
        GetGameWork().currentChara = 10;
        RunToMain();
        GetPointerWork().currentScreen = c.screenBefore;
        ASSERT_EQ(Step(Vyxlib::kPadTriangle), 0);
        CProfilePage& profile = m_beach.GetProfile();
        for (int f = 0; f < 600 && m_beach.GetProfileStep() != 3; ++f) {
            ASSERT_EQ(Step(), 0);
        }
        // The pages open in this frame's update with their plate, which is still opening when B comes
        // in the same frame's sync: B changes nothing.
        ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
        ASSERT_TRUE(profile.IsOpened()) << c.what;
        EXPECT_FALSE(m_beach.GetStandPicture().IsOpenEnd()) << c.what;
        EXPECT_EQ(profile.GetCombo().GetChara(), 10);
        EXPECT_EQ(GetPointerWork().currentScreen, CProfilePage::kPointerScreen);
        for (int f = 0; f < 600 && !m_beach.GetStandPicture().IsOpenEnd(); ++f) {
            ASSERT_EQ(Step(), 0);
        }
        ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
        EXPECT_FALSE(profile.IsOpened()) << c.what;
        EXPECT_TRUE(profile.IsActive()) << c.what << ": the pages still close";
        EXPECT_EQ(GetPointerWork().currentScreen, c.screenBefore) << c.what;
        for (int f = 0; f < 600 && m_beach.GetMode() != CMenuBeachQVX::kModeMain; ++f) {
            ASSERT_EQ(Step(), 0);
        }
        EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeMain) << c.what;
        EXPECT_FALSE(profile.IsActive()) << c.what;
    }
}

TEST_F(BeachScene, theSelectRingHoldsTheUnlockedCharactersAndTheFocusStartsOnTheCurrentOne) {
    OpenSelect({10, 12, 14}, 12);
    std::int32_t kept = 0;
    for (std::int32_t slot = 0; slot < CMenuBeachQVX::kRingSize; ++slot) {
        const std::int32_t id = m_beach.GetRingSlot(slot);
        EXPECT_TRUE(id == -1 || id == 10 || id == 12 || id == 14) << slot;
        kept += id >= 0 ? 1 : 0;
    }
    EXPECT_EQ(kept, 3);
    EXPECT_EQ(m_beach.GetFocusedChara(), 12);
    // The wheel: the focus in the middle, its ring neighbours above and below.
    EXPECT_EQ(m_beach.GetCharaList().GetRow(3).chara, 12);
    EXPECT_EQ(m_beach.GetCharaList().GetRow(4).chara, RingNeighbour(12, {10, 14}, true));
    EXPECT_EQ(m_beach.GetCharaList().GetRow(2).chara, RingNeighbour(12, {10, 14}, false));
    EXPECT_EQ(m_beach.GetCharaList().GetRow(10).chara, 12);
    // Down takes the next unlocked character, skipping the locked slots; up comes back.
    ASSERT_EQ(Step(0, Vyxlib::kPadDown), 0);
    EXPECT_TRUE(Queued(kUiSeCursor));
    EXPECT_EQ(m_beach.GetFocusedChara(), RingNeighbour(12, {10, 14}, true));
    EXPECT_EQ(m_beach.GetSelectCursor().GetUnitsShown(), -1) << "the logo is empty while the wheel turns";
    ASSERT_EQ(Step(0, Vyxlib::kPadUp), 0);
    EXPECT_EQ(m_beach.GetFocusedChara(), 12);
}

TEST_F(BeachScene, clicksOnTheWheelTurnItAndThePointerScreenComesBack) {
    GetPointerWork().currentScreen = 1;
    OpenSelect({10, 12, 14}, 12);
    EXPECT_EQ(GetPointerWork().currentScreen, CMenuBeachQVX::kSelectPointerScreen);
    const auto click = [this](std::int32_t area) {
        PointerFrame& frame = GetPointerWork().frame;
        frame.hit.fill(0);
        frame.hit[static_cast<std::size_t>(CMenuBeachQVX::kSelectAreaFirst + area)] = 1;
        frame.leftPressed = true;
        const std::int32_t asked = Step();
        frame = PointerFrame{};
        return asked;
    };
    // The row below the middle, then the wheel's top end.
    ASSERT_EQ(click(1), 0);
    EXPECT_EQ(m_beach.GetFocusedChara(), RingNeighbour(12, {10, 14}, true));
    ASSERT_EQ(click(2), 0);
    EXPECT_EQ(m_beach.GetFocusedChara(), 12);
    ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
    for (int f = 0; f < 600 && m_beach.GetMode() != CMenuBeachQVX::kModeMain; ++f) {
        ASSERT_EQ(Step(), 0);
    }
    EXPECT_EQ(GetPointerWork().currentScreen, 1);
}

TEST_F(BeachScene, aRingOfOneKeepsItsFocus) {
    OpenSelect({}, 10);
    EXPECT_EQ(m_beach.GetFocusedChara(), 10) << "the current character keeps its slot";
    ASSERT_EQ(Step(0, Vyxlib::kPadDown), 0);
    EXPECT_EQ(m_beach.GetFocusedChara(), 10);
    EXPECT_FALSE(Queued(kUiSeCursor));
    EXPECT_EQ(m_beach.GetCharaList().GetRow(4).chara, -1);
    EXPECT_EQ(m_beach.GetCharaList().GetRow(2).chara, -1);
}

TEST_F(BeachScene, startTogglesTheAlternateFormOnlyOfItsFourCharacters) {
    for (const std::int32_t chara : {11, 13, 17, 21, 10}) {
        OpenSelect({chara}, chara);
        CGameCom::SetCharaStyleByte(chara, 0);
        ASSERT_EQ(Step(Vyxlib::kPadStart), 0);
        EXPECT_EQ(CGameCom::GetCharaStyleByte(chara), CGameCom::HasCharaStyleByte(chara) ? 1 : 0) << chara;
        EXPECT_EQ(Queued(kUiSeCursor), CGameCom::HasCharaStyleByte(chara)) << chara;
        ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
        m_beach.m_answerYes = true;
        for (int f = 0; f < 600 && m_beach.GetMode() != CMenuBeachQVX::kModeMain; ++f) {
            ASSERT_EQ(Step(), 0);
        }
        m_beach.m_answerYes = false;
        ASSERT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeMain) << chara;
    }
}

TEST_F(BeachScene, aPurchaseWithoutStockIsRefusedInTheSelectAndYOpensTheFocusedProfile) {
    CGameCom::SetCollectCount(0);
    OpenSelect({10, 12}, 10);
    ASSERT_EQ(Step(Vyxlib::kPadSquare), 0);
    EXPECT_TRUE(Queued(kUiSeError));
    EXPECT_EQ(m_beach.GetSelectStep(), 5);
    ASSERT_EQ(Step(Vyxlib::kPadTriangle), 0);
    EXPECT_TRUE(Queued(kUiSeCursor));
    EXPECT_EQ(m_beach.GetSelectStep(), 6);
    RunSelectTo(10);
    EXPECT_TRUE(m_beach.GetProfile().IsOpened());
    EXPECT_EQ(m_beach.GetProfile().GetCombo().GetChara(), 10);
}

TEST_F(BeachScene, cancelWithoutAChangeSavesNothingAndComesBackToTheMenu) {
    OpenSelect({10, 12}, 10);
    std::string debug;
    platform::os::ScopedDebugSink sink{[&debug](std::string_view line) { debug += line; }};
    ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
    EXPECT_TRUE(Queued(kUiSeCancel));
    for (int f = 0; f < 600 && m_beach.GetMode() != CMenuBeachQVX::kModeMain; ++f) {
        ASSERT_EQ(Step(), 0);
        EXPECT_NE(m_beach.GetSelectStep(), 19) << "no save";
    }
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeMain);
    EXPECT_EQ(GetGameWork().currentChara, 10);
    EXPECT_EQ(debug.find("auto-save"), std::string::npos) << debug;
}

TEST_F(BeachScene, choosingAnotherCharacterMakesItCurrentAndAFailedSaveIsTold) {
    OpenSelect({10, 12}, 10);
    ASSERT_EQ(Step(0, Vyxlib::kPadDown), 0);
    const std::int32_t chosen = m_beach.GetFocusedChara();
    ASSERT_EQ(chosen, 12);
    std::string debug;
    platform::os::ScopedDebugSink sink{[&debug](std::string_view line) { debug += line; }};
    ASSERT_EQ(Step(Vyxlib::kPadCross), 0);
    EXPECT_TRUE(Queued(kUiSeDecide));
    EXPECT_EQ(GetGameWork().currentChara, 12);
    // No save folder here: the auto-save fails, and the player is told before the select closes.
    RunSelectTo(22);
    EXPECT_NE(debug.find("CMenuBeachQVX: the character select's auto-save failed"), std::string::npos) << debug;
    for (int f = 0; f < 600 && m_beach.GetMode() != CMenuBeachQVX::kModeMain; ++f) {
        ASSERT_EQ(Step(), 0);
    }
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeMain);
}

TEST(BeachCharaSelect, variantsHowToLinesAndVoicesByCharacter) {
    struct Row {
        std::int32_t chara, variants, howTo;
    };
    for (const Row& row : {Row{0, 3, 1097}, Row{9, 3, 1097}, Row{25, 3, 1097}, Row{26, 2, 1097}, Row{10, 1, 1117},
                           Row{11, 1, 1118}, Row{13, 1, 1119}, Row{17, 1, 1120}, Row{21, 1, 1121}, Row{-1, 1, 1117}}) {
        EXPECT_EQ(CharaVariantCount(row.chara), row.variants) << row.chara;
        EXPECT_EQ(CharaSelectHowToText(row.chara), row.howTo) << row.chara;
    }
    EXPECT_EQ(CharaChangeVoice(10, 12), 64);
    EXPECT_EQ(CharaChangeVoice(33, 34), 86);
    EXPECT_EQ(CharaChangeVoice(34, 33), 85);
    EXPECT_EQ(CharaChangeVoice(34, 12), 64);
}

TEST_F(BeachScene, aBuiltDestinationClosesTheMenuAndAsksForItsScene) {
    RunToMain();
    for (int k = 0; k < 5; ++k) {
        ASSERT_EQ(Step(0, Vyxlib::kPadDown), 0);
    }
    ASSERT_EQ(m_beach.GetCursor(), 5);
    ASSERT_EQ(Step(Vyxlib::kPadCross), 0);
    EXPECT_TRUE(Queued(kUiSeDecide));
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeLeaveToTarget);
    std::int32_t asked = 0;
    for (int f = 0; f < 200 && asked == 0; ++f) {
        asked = Step();
    }
    ASSERT_EQ(asked, 1);
    EXPECT_EQ(m_beach.m_command, MENU_COMMAND_CHANGE);
    EXPECT_EQ(m_beach.m_target, MENU_SCENE_ROOMSAVE);
    EXPECT_NE(m_beach.m_show3D, 0); // the room stays behind the save slots
}

// Where the menu goes decides what it frees on leaving: the scenes shown over the room keep the
// characters and their files, the dressing room keeps the room models only, the others free all.
struct LeaveCase {
    const char* name;
    std::int32_t target;
    bool keepsCharacters;
    bool keepsModels;
};
const LeaveCase kLeaveCases[] = {
    {"missionSelect", MENU_SCENE_MISSION, true, true},
    {"dressingRoom", MENU_SCENE_DRESSROOM, false, true},
    {"dataRoom", MENU_SCENE_DATAROOM, false, false},
    {"shop", MENU_SCENE_SHOP, true, true},
    {"saveSlots", MENU_SCENE_ROOMSAVE, true, true},
    {"options", MENU_SCENE_OPTION, true, true},
    {"schoolSelect", MENU_SCENE_SCHOOLSELECT, true, true},
    {"theBeachItself", MENU_SCENE_BEACH, false, false},
};
class BeachLeave : public BeachScene, public testing::WithParamInterface<LeaveCase> {
protected:
    void SetUp() override {
        m_schoolAtStart = 0; // eight characters and two room models
        BeachScene::SetUp();
    }
};
TEST_P(BeachLeave, keepsWhatTheNextSceneShows) {
    const LeaveCase& row = GetParam();
    RunToMain();
    ASSERT_EQ(m_beach.GetRoomModels().GetCount(), 2);
    for (std::int32_t i = 0; i < kBeachPositions; ++i) {
        ASSERT_TRUE(m_beach.GetBeachCharas().Get(i).IsInUse()) << i;
    }
    ASSERT_GT(m_beach.GetMemberFileCount(), 0u);
    m_beach.m_target = row.target;
    m_beach.Leave();
    EXPECT_EQ(m_beach.GetBeachCharas().Get(0).IsInUse(), row.keepsCharacters);
    EXPECT_EQ(m_beach.GetMemberFileCount() > 0, row.keepsCharacters);
    EXPECT_EQ(m_beach.GetRoomModels().GetCount() > 0, row.keepsModels);
    // Coming back: what was freed is loaded and built again, what was kept is not built twice.
    m_beach.m_prevScene = row.target;
    m_beach.Enter();
    RunToMain();
    EXPECT_TRUE(m_beach.GetBeachCharas().Get(0).IsInUse());
    EXPECT_GT(m_beach.GetMemberFileCount(), 0u);
    EXPECT_EQ(m_beach.GetBeachCharas().GetFreeIndex(), -1) << "eight characters, no more";
}
INSTANTIATE_TEST_SUITE_P(Rows, BeachLeave, testing::ValuesIn(kLeaveCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(BeachScene, theIdleVoiceComesEveryThreeMinutesOfTheMainMode) {
    RunToMain();
    const float start = m_beach.GetIdleTimer();
    ASSERT_EQ(Step(), 0);
    EXPECT_FLOAT_EQ(m_beach.GetIdleTimer(), start + 1.0f);
    bool wrapped = false;
    for (int f = 0; f < 10802 && !wrapped; ++f) {
        const float before = m_beach.GetIdleTimer();
        ASSERT_EQ(Step(), 0);
        wrapped = m_beach.GetIdleTimer() < before;
        if (wrapped) {
            EXPECT_GE(before, CMenuBeachQVX::kIdleVoiceInterval);
        }
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(BeachScene, aFailedAutoSaveIsToldBeforeTheTitle) {
    RunToMain();
    m_beach.m_answerYes = true;
    ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
    std::string debug;
    platform::os::ScopedDebugSink sink{[&debug](std::string_view line) { debug += line; }};
    std::int32_t asked = 0;
    int frames = 0;
    for (; frames < 200 && asked == 0; ++frames) {
        asked = Step();
        ScreenFade::Update(1.0f);
    }
    ASSERT_EQ(asked, 1);
    EXPECT_GE(frames, 30); // the fade to the title
    EXPECT_EQ(m_beach.m_command, MENU_COMMAND_TITLE);
    EXPECT_EQ(m_beach.m_show3D, 0);
    // No save folder in this test: the auto-save fails, and the player is told before leaving.
    EXPECT_NE(debug.find("CMenuBeachQVX: the auto-save failed"), std::string::npos) << debug;
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeAutoSaveFailed);
}

// What the draw passes read of the registry: the previous lists and the shadow focus's hand-over copy.
struct DrawnSide {
    std::vector<CActCast*> casts;
    bool hasFocus = false;
    Vector4 focusCentre;

    bool operator==(const DrawnSide& other) const {
        const Vector4& a = focusCentre;
        const Vector4& b = other.focusCentre;
        return casts == other.casts && hasFocus == other.hasFocus && a.x == b.x && a.y == b.y && a.z == b.z &&
               a.w == b.w;
    }
};
DrawnSide ReadDrawnSide(const CActCastThreadCtrl& registry, const CActCast* focus) {
    DrawnSide side;
    for (std::int32_t i = 0; i < registry.GetPrevCount(); ++i) {
        side.casts.push_back(registry.GetPrevUpdateCast(i));
    }
    if (const auto* view = registry.FindHandOverView(focus)) {
        side.hasFocus = true;
        side.focusCentre = view->centre;
    }
    return side;
}

// Back to the title as the frame loop runs it: each update beside a reader standing in for the render
// worker, then the sync walk. Only the sync walk changes what the passes read, and the one after the
// fade hands over no casts.
TEST_F(BeachScene, theTitleFadeChangesTheDrawnCastsOnlyInTheSyncWalk) {
    RunToMain();
    m_beach.m_answerYes = true;
    ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
    const CActCastThreadCtrl& registry = m_beach.GetRegistry();
    const CActCast* focus = &m_beach.GetBeachCharas().Get(0);
    ASSERT_GT(registry.GetPrevCount(), 0);
    ASSERT_NE(registry.FindHandOverView(focus), nullptr);
    int frames = 0;
    for (; frames < 200 && m_beach.GetMode() != CMenuBeachQVX::kModeAutoSave; ++frames) {
        const DrawnSide before = ReadDrawnSide(registry, focus);
        DrawnSide during;
        std::thread render([&] { during = ReadDrawnSide(registry, focus); });
        const std::int32_t asked = m_beach.Update();
        render.join();
        ASSERT_EQ(asked, 0);
        EXPECT_TRUE(during == before) << "frame " << frames;
        EXPECT_TRUE(ReadDrawnSide(registry, focus) == before) << "frame " << frames;
        m_beach.MainSync();
        ScreenFade::Update(1.0f);
    }
    ASSERT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeAutoSave);
    EXPECT_GE(frames, 30); // the fade
    EXPECT_EQ(registry.GetPrevCount(), 0);
    EXPECT_EQ(registry.FindHandOverView(focus), nullptr);
}

TEST_F(BeachScene, cancelWithoutAnAnswerComesBackToTheMenu) {
    RunToMain();
    ASSERT_EQ(Step(Vyxlib::kPadCircle), 0);
    EXPECT_TRUE(Queued(kUiSeCancel));
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeTitleQuestion);
    // No message window in this test: the question counts as declined.
    ASSERT_EQ(Step(), 0);
    EXPECT_EQ(m_beach.GetMode(), CMenuBeachQVX::kModeMain);
}

} // namespace

// The room's look follows the school (83 + school, school 1's for any other value); the chain ends the
// room's passes only while the overlay shows, also behind a scene the beach hosts; the look leaves the
// scene list with the scene.
struct LookCase {
    const char* name;
    std::int32_t school;
    std::int32_t preset;
};
const LookCase kLookCases[] = {
    {"school0", 0, 83}, {"school1", 1, 84}, {"school2", 2, 85}, {"school3", 3, 86}, {"outsideTheTable", 7, 84},
};

class BeachLook : public BeachScene, public testing::WithParamInterface<LookCase> {
protected:
    void SetUp() override {
        m_schoolAtStart = GetParam().school;
        BeachScene::SetUp();
    }
};

TEST_P(BeachLook, theRoomTakesItsSchoolsPresetAndEndsWithTheChainWhileTheOverlayShows) {
    const std::int32_t listed = CGamePostEffect::GetInstanceCount();
    ASSERT_NE(m_beach.GetPostEffect(), nullptr);
    EXPECT_FALSE(RunsRoomPostChain(m_beach)); // nothing of the overlay is drawn while loading
    Vyxlib::ResetRenderSettings();
    RunToMain();
    EXPECT_EQ(m_beach.GetPostEffect()->m_Preset, GetParam().preset);
    // The preset's set reaches the render settings through the controller's update.
    EXPECT_TRUE(scenelook::SettingsHoldSet(GetPresetParamSetId(GetParam().preset)));
    EXPECT_TRUE(RunsRoomPostChain(m_beach));

    CMenuBeachHosted hosted;
    hosted.SetBeachScene(&m_beach);
    hosted.m_prevScene = MENU_SCENE_BEACH;
    EXPECT_TRUE(RunsRoomPostChain(hosted));
    hosted.m_prevScene = MENU_SCENE_DRESSROOM; // not entered from the beach: no room behind it
    EXPECT_FALSE(RunsRoomPostChain(hosted));
    EXPECT_FALSE(RunsRoomPostChain(m_save));

    m_beach.Release();
    EXPECT_EQ(m_beach.GetPostEffect(), nullptr);
    EXPECT_EQ(CGamePostEffect::GetInstanceCount(), listed - 1);
    m_beach.Init(); // TearDown releases it again
}
INSTANTIATE_TEST_SUITE_P(Rows, BeachLook, testing::ValuesIn(kLookCases),
                         [](const auto& row) { return std::string(row.param.name); });
