// The pause menu's options on the program with the sample data, through the real frame loop (update
// worker, sync walk, render worker): on the sample stage start pauses, the third entry opens the option
// screen with the rows a mission keeps fixed switched off, the music goes down and a graphics value
// changes, decide and yes keep them; the screen closes, the page saves the system work once, the menu
// comes back and back resumes. The test presses the pad itself between frames, when both workers wait,
// and waits on the menu's and the screen's states rather than on frame counts.
#include "Engine/File/ResManager.h"
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/NetChara/LocalPlayer.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/ActionHud.h"
#include "Menu/Ui/PauseMenuPages.h"
#include "Menu/Ui/PauseOptionPages.h"
#include "Source_Dx11/Io/SystemText.h"
#include "Ui/ComUi/VoiceCaption.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/Hud/BattleHud.h"
#include "app/AppMain.h"
#include "platform/input/ScriptedSource.h"
#include "platform/os/DebugLog.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/StagePadProgram.h"
#include "tests/app/SampleProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/QuietDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kLoadCap = 3000;
constexpr int kWaitCap = 240;

class PauseOptionsProgram : public StagePadProgram {
protected:
    PauseOptionsProgram() : StagePadProgram(kWaitCap) {}

    // The program started and the intro confirmed until play; the stage's HUD, or null.
    CBattleHud* StartPlay() {
        return StartToPlay(kLoadCap) ? dynamic_cast<CBattleHud*>(&GetActionHud()) : nullptr;
    }
    std::vector<char> SystemSave() {
        for (const auto& file : std::filesystem::recursive_directory_iterator(m_home.Path())) {
            if (file.path().filename().string().rfind("sysdata", 0) == 0) {
                std::ifstream in(file.path(), std::ios::binary);
                return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            }
        }
        return {};
    }
};

TEST_F(PauseOptionsProgram, aValueKeptInThePauseMenuIsAppliedAndTheSystemWorkSaved) {
    CBattleHud* hud = StartPlay();
    ASSERT_NE(hud, nullptr) << Log();
    CPauseMenuUI& pause = hud->Ctrl().PauseMenu();
    CPauseOptionPages& pages = GetPauseOptionPages();
    OptionCtrlQvx& screen = pages.GetScreen();

    // Start opens the menu once the stage lets it (the battle-start call-out holds it back a while).
    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [&] { return pause.GetStep() != 0; })) << Log();
    ASSERT_TRUE(RunUntil([&] { return pause.GetStep() == 2; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return pause.GetCursor() == 2; }));
    ASSERT_TRUE(PressOnce(platform::input::kXInputA, [&] { return screen.GetState() == OptionCtrlQvx::kRunning; }))
        << Log();
    EXPECT_TRUE(RunUntil([&] { return pause.GetStep() == 8; })) << "the menu waits for its window";
    EXPECT_TRUE(Logged("CPauseOptionPages: the option screen opened"));
    // The rows a mission keeps fixed: the voice character and the language.
    EXPECT_FALSE(screen.GetSoundPage().IsEnable(3));
    EXPECT_FALSE(screen.GetGraphicsPage().IsEnable(2));
    EXPECT_TRUE(screen.GetGraphicsPage().IsEnable(3));

    const float music = GetGameWork().volume[0];
    for (int k = 0; k < 10; ++k) {
        Hold(platform::input::kXInputDpadLeft);
    }
    EXPECT_LT(GetGameWork().volume[0], music) << "the music is stored as it changes";
    EXPECT_FLOAT_EQ(CGameCom::GetVolumeScale(0), GetGameWork().volume[0]);

    ASSERT_TRUE(PressUntil(platform::input::kXInputRightShoulder,
                           [&] { return screen.GetPanel().GetTab() == 4; }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return screen.GetGraphicsPage().GetCursor() == 1; }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return screen.GetGraphicsPage().GetCursor() == 3; }))
        << "the language row is passed over";
    const std::uint8_t byteA = GetSystemWork().optionByte;
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadRight, [&] { return GetSystemWork().optionByte != byteA; }));
    const std::vector<char> before = SystemSave();

    // Decide asks whether to keep; yes.
    ASSERT_TRUE(PressOnce(platform::input::kXInputA, [&] { return screen.GetState() == OptionCtrlQvx::kAskKeep; }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] { return screen.GetState() != OptionCtrlQvx::kAskKeep; }));
    ASSERT_TRUE(RunUntil([&] { return !pages.IsOptionsOpen() && pause.GetStep() == 2; })) << Log();
    EXPECT_EQ(pages.GetSavesRequested(), 1);
    EXPECT_TRUE(Logged("CPauseOptionPages: the system save ended")) << Log();
    EXPECT_FALSE(Logged("save failed")) << Log();
    const std::vector<char> after = SystemSave();
    EXPECT_FALSE(after.empty()) << Log();
    EXPECT_NE(after, before) << "the kept graphics value reached the system save";
    EXPECT_NE(GetSystemWork().optionByte, byteA);
    EXPECT_LT(GetGameWork().volume[0], music);

    // Back resumes the game.
    ASSERT_TRUE(PressUntil(platform::input::kXInputB, [&] { return !hud->IsPauseMenuActive(); })) << Log();
}

// The status entry: the profile pages of the character being played, with the pause menu's two
// tutorial pictures on the first visit; LB/RB turn the page and B goes back to the menu.
TEST_F(PauseOptionsProgram, theStatusEntryShowsTheProfilePagesOfTheCharacterBeingPlayed) {
    CBattleHud* hud = StartPlay();
    ASSERT_NE(hud, nullptr) << Log();
    CPauseMenuUI& pause = hud->Ctrl().PauseMenu();
    CPauseStatusPage& status = GetPauseMenuPages().GetStatus();
    CProfilePage& pages = status.GetPages();
    const auto tutorialKind = [] {
        const auto* tutorial = dynamic_cast<const CTutorialUiQVX*>(GetCommonUiCtrl().GetWidget(kComUiTutorial));
        return tutorial != nullptr && tutorial->IsActive() ? tutorial->GetKind() : -1;
    };

    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [&] { return pause.GetStep() != 0; })) << Log();
    ASSERT_TRUE(RunUntil([&] { return pause.GetStep() == 2; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return pause.GetCursor() == 1; }));
    ASSERT_TRUE(PressOnce(platform::input::kXInputA, [&] { return status.IsOpen(); })) << Log();
    EXPECT_TRUE(pages.IsFromPause());
    EXPECT_TRUE(Logged("CPauseStatusPage: the profile pages opened for character")) << Log();
    // The stage brought the leader's standing pictures with the HUD's files: the plate shows them.
    const std::int32_t leader = GetLocalPlayerChara()->GetCharaId();
    EXPECT_TRUE(CResManager::IsBuilt(CCharStandUiQVX::kStandFile + leader)) << leader;
    EXPECT_TRUE(CResManager::IsBuilt(CCharStandUiQVX::kSecondFile + leader)) << leader;
    ASSERT_TRUE(RunUntil([&] { return status.GetStand().IsPictureReady(); })) << Log();
    ASSERT_TRUE(RunUntil([&] { return pause.GetStep() == 5; })) << "the menu waits for the pages";
    ASSERT_TRUE(RunUntil([&] { return tutorialKind() == 11; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [&] { return tutorialKind() == 12; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [&] { return tutorialKind() == -1; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputRightShoulder, [&] { return pages.GetTab().GetCurrentPage() == 1; }))
        << Log();
    for (int k = 0; k < 30; ++k) {
        Frame();
    }
    std::uint32_t width = 0, height = 0;
    const std::vector<std::uint8_t> shot = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("pause_status_yin_yang", shot, width, height);
    ASSERT_TRUE(PressUntil(platform::input::kXInputB, [&] { return !pages.IsOpened(); })) << Log();
    ASSERT_TRUE(RunUntil([&] { return !status.IsOpen() && pause.GetStep() == 2; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputB, [&] { return !hud->IsPauseMenuActive(); })) << Log();
}

// A read-back frame's pixels inside a box given in fractions of the screen that pass `test`.
template <typename Test>
int CountIn(const std::vector<std::uint8_t>& rgba, std::uint32_t width, std::uint32_t height, float x0, float y0,
            float x1, float y1, Test test) {
    int count = 0;
    const auto column = [&](float f) { return static_cast<std::uint32_t>(f * static_cast<float>(width)); };
    const auto row = [&](float f) { return static_cast<std::uint32_t>(f * static_cast<float>(height)); };
    for (std::uint32_t y = row(y0); y < row(y1); ++y) {
        for (std::uint32_t x = column(x0); x < column(x1); ++x) {
            count += test(&rgba[(std::size_t{y} * width + x) * 4]) ? 1 : 0;
        }
    }
    return count;
}

// The menu over the game: once its snapshot shows and has dimmed, the stage stands behind the menu
// darkened, not black, the selected entry's name is printed in white on its button, and the mission
// information and the player's status are printed on their panels beside it.
TEST_F(PauseOptionsProgram, theMenuStandsOverTheDarkenedGameWithItsEntriesNamed) {
    CBattleHud* hud = StartPlay();
    ASSERT_NE(hud, nullptr) << Log();
    CPauseMenuUI& pause = hud->Ctrl().PauseMenu();
    for (int k = 0; k < 10; ++k) {
        Frame();
    }
    std::uint32_t width = 0, height = 0;
    const std::vector<std::uint8_t> playing = readback::ReadBackBuffer(&width, &height);

    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [&] { return pause.GetStep() != 0; })) << Log();
    ASSERT_TRUE(RunUntil([&] { return pause.GetStep() == 2 && pause.IsOverlayShown() && pause.GetBgLevel() < 0.41f; }))
        << Log();
    Frame();
    Frame();
    const std::vector<std::uint8_t> paused = readback::ReadBackBuffer(&width, &height);
    readback::SaveShot("pause_playing", playing, width, height);
    readback::SaveShot("pause_paused", paused, width, height);

    // The floor below and right of the menu, clear of its boxes.
    const auto lit = [](const std::uint8_t* p) { return p[0] > 24 || p[1] > 24 || p[2] > 24; };
    const int floorPlaying = CountIn(playing, width, height, 0.35f, 0.6f, 0.65f, 0.95f, lit);
    const int floorPaused = CountIn(paused, width, height, 0.35f, 0.6f, 0.65f, 0.95f, lit);
    EXPECT_GT(floorPlaying, 0) << "the stage draws its floor";
    EXPECT_GT(floorPaused, floorPlaying / 2) << "the game stands behind the menu";
    // The first entry, under the cursor: white letters on the blue button.
    const auto white = [](const std::uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; };
    EXPECT_GT(CountIn(paused, width, height, 0.04f, 0.19f, 0.26f, 0.26f, white), 20) << "the first entry's name";
    // Beside the menu, the mission's name at the top of its panel and the player's status below it.
    ASSERT_NE(pause.FindDrawLine(9), nullptr);
    EXPECT_STREQ(pause.FindDrawLine(9)->text, Vyxlib::GetSystemText(4, GetPlayWork().mission));
    EXPECT_GT(CountIn(paused, width, height, 0.74f, 0.09f, 0.93f, 0.15f, white), 10) << "the mission's name";
    EXPECT_GE(pause.GetStatus().chara, 0) << "the local player's character";
    ASSERT_NE(pause.FindDrawLine(26), nullptr);
    EXPECT_EQ(pause.FindDrawLine(26)->text, std::to_string(pause.GetStatus().vitality));
    EXPECT_GT(CountIn(paused, width, height, 0.78f, 0.58f, 0.86f, 0.86f, white), 20) << "the status's values";

    ASSERT_TRUE(PressUntil(platform::input::kXInputB, [&] { return !hud->IsPauseMenuActive(); })) << Log();
}

// Training on the sample stage: the menu's fifth entry opens the enemy page; four of the first entry's
// enemy asked for, the last row creates them: every enemy of the stage goes, then the four come one at
// a time above the player, and the game runs on.
TEST_F(PauseOptionsProgram, inTrainingTheEnemyPageReplacesTheStagesEnemiesWithTheChosenOnes) {
    CBattleHud* hud = StartPlay();
    ASSERT_NE(hud, nullptr) << Log();
    CPauseMenuUI& pause = hud->Ctrl().PauseMenu();
    CEnemyCtrl* enemies = CEnemyCtrl::GetInstance();
    ASSERT_NE(enemies, nullptr);
    GetPlayWork().gameMode = 1;

    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [&] { return pause.GetStep() != 0; })) << Log();
    ASSERT_TRUE(RunUntil([&] { return pause.GetStep() == 2; })) << Log();
    EXPECT_EQ(pause.GetEnabledCount(), 7);
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return pause.GetCursor() == 4; }));
    ASSERT_TRUE(PressOnce(platform::input::kXInputA, [&] { return pause.GetStep() == 11; })) << Log();
    EXPECT_EQ(pause.GetEnemyId(), 70) << "the training table's first entry";
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return pause.GetEnemyRow() == 2; }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadRight, [&] { return pause.GetEnemyCount() == 4; }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return pause.GetEnemyRow() == 3; }));
    {
        Frame();
        std::uint32_t width = 0, height = 0;
        const std::vector<std::uint8_t> page = readback::ReadBackBuffer(&width, &height);
        readback::SaveShot("pause_enemy_page", page, width, height);
    }
    const std::int32_t before = enemies->GetAliveEnemyNum();
    ASSERT_TRUE(PressOnce(platform::input::kXInputA, [&] { return pause.GetStep() == 13; })) << Log();
    // The live count frame by frame: down to none, then up one at a time.
    std::vector<std::int32_t> counts;
    ASSERT_TRUE(RunUntil([&] {
        counts.push_back(enemies->GetAliveEnemyNum());
        return pause.GetStep() == 0 && pause.GetSpawnLeft() == 0 && !pause.IsActive();
    })) << Log();
    Frame();
    counts.push_back(enemies->GetAliveEnemyNum());
    const auto none = std::find(counts.begin(), counts.end(), 0);
    ASSERT_NE(none, counts.end()) << "every enemy of the stage (" << before << ") went first";
    for (auto k = none + 1; k != counts.end(); ++k) {
        EXPECT_LE(*k - *(k - 1), 1) << "one at a time";
    }
    EXPECT_EQ(counts.back(), 4);
    Vector4 player;
    ASSERT_NE(GetLocalPlayer(), nullptr);
    (void)GetLocalPlayer()->GetPos(&player);
    for (std::int32_t n = 0; n < 4; ++n) {
        const EnemySlot* slot = enemies->GetNthActive(n);
        ASSERT_NE(slot, nullptr);
        ASSERT_NE(slot->pChara, nullptr);
        EXPECT_EQ(slot->pChara->GetCharaId(), 70);
        Vector4 at;
        (void)slot->pChara->GetPos(&at);
        // Made on the player, they push apart as they land.
        EXPECT_LT(std::abs(at.x - player.x) + std::abs(at.z - player.z), 4.0f) << "enemy " << n;
        EXPECT_LE(at.y, player.y + 2.01f) << "enemy " << n;
    }
    EXPECT_FALSE(hud->IsPauseMenuActive() && pause.IsActive()) << "the game runs on";
}

} // namespace
