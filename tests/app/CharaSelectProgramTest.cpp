// The character select and the profile pages on the program with the sample data, through the real frame loop (update
// worker, sync walk, render worker): scene 2 opens the hub of school 2 with a stock of experience; X on
// the room menu opens the select over the room, down and up turn the wheel, a held X buys a level for
// the current character from the stock, another character is chosen, and the select closes through the
// auto-save, which writes the slot. Missions on the same hub: X raises a mission's difficulty to 2 and its start
// earns achievement 33. The test presses the pad itself between frames, when both workers
// wait, and waits on the scene's states rather than on frame counts.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Global/Trophy.h"
#include "Menu/Scene/MenuBeachQVX.h"
#include "Menu/Scene/MenuMissionQVX.h"
#include "Menu/Task/TaskMenuQVX.h"
#include "app/AppMain.h"
#include "platform/input/ScriptedSource.h"
#include "platform/os/DebugLog.h"
#include "Ui/ComUi/VoiceCaption.h"
#include "Ui/CommonUiCtrl.h"
#include "Ui/PointerWork.h"
#include "tests/app/BackBufferReadBack.h"
#include "tests/app/PadDrivenProgram.h"
#include "tests/app/SmallScreenConfig.h"
#include "tests/support/QuietDisk.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kLoadCap = 3000;
constexpr int kWaitCap = 400;
constexpr std::uint32_t kStock = 3;

CTaskMenuQVX* g_hub = nullptr;

// The hub of school 2 with characters 10 to 14 unlocked, 10 current, and a stock of experience units.
Vyxlib::CTask* MakeHub() {
    GameWork& work = GetGameWork();
    work.school = 2;
    work.currentChara = 10;
    for (std::int32_t c = 10; c <= 14; ++c) {
        CGameCom::SetUnlock(c, true);
    }
    CGameCom::SetCollectCount(kStock);
    // Character 14 has reached the top level: the first purchase earns the level-up achievement for it.
    CGameCom::SetLevel(14, 49);
    g_hub = new CTaskMenuQVX;
    return g_hub;
}

// One yin-yang gauge as a shot shows it on one row: the longest run of its lit and dark colours (the
// sample's two-tone picture times the gauge's tint; the filtered edge between them bridged) and how much
// of the run is lit.
struct GaugeRun {
    int length = 0;
    int lit = 0;
};
using Rgb = std::array<int, 3>;
GaugeRun LongestGaugeRun(const std::uint8_t* row, std::uint32_t width, const Rgb& lit, const Rgb& dark) {
    const auto near = [&](std::uint32_t x, const Rgb& rgb) {
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
        return std::abs(p[0] - rgb[0]) <= 12 && std::abs(p[1] - rgb[1]) <= 12 && std::abs(p[2] - rgb[2]) <= 12;
    };
    GaugeRun best, run;
    int gap = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
        const bool isLit = near(x, lit);
        if (isLit || near(x, dark)) {
            run.length += 1 + gap;
            run.lit += isLit ? 1 : 0;
            gap = 0;
        } else if (run.length > 0 && ++gap > 8) {
            run = {};
            gap = 0;
        }
        best = run.length > best.length ? run : best;
    }
    return best;
}

// The first gauge (orange on brown) and the second (blue on navy) on the row where the first runs longest.
std::array<GaugeRun, 2> ReadGauges(const std::vector<std::uint8_t>& shot, std::uint32_t width, std::uint32_t height) {
    std::array<GaugeRun, 2> best{};
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = shot.data() + static_cast<std::size_t>(y) * width * 4;
        const GaugeRun first = LongestGaugeRun(row, width, {255, 204, 102}, {50, 40, 20});
        if (first.length > best[0].length) {
            best = {first, LongestGaugeRun(row, width, {128, 153, 255}, {25, 30, 50})};
        }
    }
    return best;
}

class CharaSelectProgram : public PadDrivenProgram {
protected:
    CharaSelectProgram() : PadDrivenProgram(MakeHub, kWaitCap) {}
    ~CharaSelectProgram() override { g_hub = nullptr; }

    std::filesystem::path GameSave() {
        for (const auto& file : std::filesystem::recursive_directory_iterator(m_home.Path())) {
            if (file.path().filename().string().rfind("savedata", 0) == 0) {
                return file.path();
            }
        }
        return {};
    }

    // The select closed through the auto-save, which wrote a slot.
    void ExpectAutoSaveWritten() {
        EXPECT_EQ(Log().find("auto-save failed"), std::string::npos) << Log();
        const std::filesystem::path save = GameSave();
        ASSERT_FALSE(save.empty()) << "the auto-save wrote a slot";
        EXPECT_GT(std::filesystem::file_size(save), 0u);
    }

    CMenuBeachQVX& ReachRoomMenu() {
        EXPECT_TRUE(RunUntil(
            [] {
                auto* beach =
                    g_hub != nullptr ? dynamic_cast<CMenuBeachQVX*>(g_hub->GetScene(MENU_SCENE_BEACH)) : nullptr;
                return beach != nullptr && beach->GetMode() == CMenuBeachQVX::kModeMain &&
                       beach->GetRoomMenu().GetState() == kUiWaiting;
            },
            kLoadCap))
            << Log();
        return *dynamic_cast<CMenuBeachQVX*>(g_hub->GetScene(MENU_SCENE_BEACH));
    }

    static std::int32_t TutorialKind() {
        const auto* tutorial = dynamic_cast<const CTutorialUiQVX*>(GetCommonUiCtrl().GetWidget(kComUiTutorial));
        return tutorial != nullptr && tutorial->IsActive() ? tutorial->GetKind() : -1;
    }

    // Presses `button` until `done` holds, START instead while a tutorial picture stands.
    bool PressPastTutorials(std::uint16_t button, const std::function<bool()>& done) {
        for (int tries = 0; tries < 80; ++tries) {
            Hold(TutorialKind() != -1 ? static_cast<std::uint16_t>(platform::input::kXInputStart) : button);
            if (RunUntil(done, 12)) {
                return true;
            }
        }
        return false;
    }

    // The pages, open and taking input: the combo page reacts to left and right, the tab to LB and RB.
    void SwitchStylesAndPages(CProfilePage& profile) {
        CProfileCombo& combo = profile.GetCombo();
        ASSERT_TRUE(RunUntil([&] { return combo.GetState() == kUiWaiting; })) << Log();
        EXPECT_EQ(combo.GetStyle(), 0);
        EXPECT_TRUE(combo.IsPresent(0)) << "the first step opens at level 1";
        EXPECT_TRUE(profile.GetCombo().IsCurrentPage());
        ASSERT_TRUE(PressOnce(platform::input::kXInputDpadRight, [&] { return combo.GetStyle() == 1; }));
        ASSERT_TRUE(PressOnce(platform::input::kXInputDpadLeft, [&] { return combo.GetStyle() == 0; }));
        ASSERT_TRUE(PressOnce(platform::input::kXInputDpadLeft, [&] { return combo.GetStyle() == 2; }));
        ASSERT_TRUE(PressOnce(platform::input::kXInputRightShoulder,
                              [&] { return profile.GetTab().GetCurrentPage() == 1; }));
        EXPECT_FALSE(combo.IsCurrentPage());
        // The style no longer moves while the yin-yang page is current.
        Hold(platform::input::kXInputDpadRight);
        EXPECT_EQ(combo.GetStyle(), 2);
        ASSERT_TRUE(PressOnce(platform::input::kXInputLeftShoulder,
                              [&] { return profile.GetTab().GetCurrentPage() == 0; }));
        EXPECT_TRUE(combo.IsCurrentPage());
        // Two pages: LB from the first and RB from the second wrap round to the other.
        ASSERT_TRUE(PressOnce(platform::input::kXInputLeftShoulder,
                              [&] { return profile.GetTab().GetCurrentPage() == 1; }));
        ASSERT_TRUE(PressOnce(platform::input::kXInputRightShoulder,
                              [&] { return profile.GetTab().GetCurrentPage() == 0; }));
        EXPECT_TRUE(combo.IsCurrentPage());
    }
};

TEST_F(CharaSelectProgram, yOpensTheProfilePagesFromTheRoomMenuAndFromTheSelect) {
    ASSERT_EQ(AppInit(), 0);
    struct Stop {
        ~Stop() { AppExit(); }
    } stop;
    CMenuBeachQVX& beach = ReachRoomMenu();
    const std::int32_t roomScreen = GetPointerWork().currentScreen;
    CProfilePage& profile = beach.GetProfile();
    // Character 10's totals: a fifth of the first gauge, none of the second.
    GetGameWork().chara[10].statisticB = 1000;
    GetGameWork().chara[10].statisticC = 0;
    ASSERT_TRUE(PressUntil(platform::input::kXInputY, [&] { return beach.GetMode() == CMenuBeachQVX::kModeProfile; }));
    ASSERT_TRUE(RunUntil([&] { return profile.IsOpened(); })) << Log();
    EXPECT_EQ(profile.GetCombo().GetChara(), 10);
    EXPECT_EQ(GetPointerWork().currentScreen, CProfilePage::kPointerScreen);
    // The first visit shows the room's two tutorial pictures before the pages take the pad.
    ASSERT_TRUE(RunUntil([] { return TutorialKind() == 1; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [] { return TutorialKind() == 3; })) << Log();
    EXPECT_TRUE(CGameCom::IsUnlock(CProfilePage::kTutorialBit));
    ASSERT_TRUE(PressUntil(platform::input::kXInputStart, [] { return TutorialKind() == -1; })) << Log();
    SwitchStylesAndPages(profile);
    // Both pages as the frame shows them (saved where VALKOR_SHOT_DIR says).
    for (const auto& [button, page, name] : {std::tuple{platform::input::kXInputRightShoulder, 1, "profile_yin_yang"},
                                             std::tuple{platform::input::kXInputLeftShoulder, 0, "profile_combo"}}) {
        ASSERT_TRUE(PressOnce(button, [&] { return profile.GetTab().GetCurrentPage() == page; }));
        for (int k = 0; k < 30; ++k) {
            Frame();
        }
        std::uint32_t width = 0, height = 0;
        const std::vector<std::uint8_t> shot = readback::ReadBackBuffer(&width, &height);
        readback::SaveShot(name, shot, width, height);
        if (page == 1) {
            // The page's UV offsets slide the lit half of each gauge's picture in from the left.
            const std::array<GaugeRun, 2> gauges = ReadGauges(shot, width, height);
            ASSERT_GT(gauges[0].length, static_cast<int>(width) / 8) << "the first gauge is on the page";
            EXPECT_NEAR(static_cast<double>(gauges[0].lit) / gauges[0].length, 0.2, 0.06) << "1,000 points: a fifth";
            EXPECT_GT(gauges[1].length, gauges[0].length * 4 / 5) << "the second gauge on the same row";
            EXPECT_LT(gauges[1].lit, gauges[1].length / 16) << "no points: an empty gauge";
        }
    }
    // B closes the pages with their plate; the room menu takes over again.
    ASSERT_TRUE(PressUntil(platform::input::kXInputB, [&] { return !profile.IsOpened(); }));
    ASSERT_TRUE(RunUntil([&] { return beach.GetMode() == CMenuBeachQVX::kModeMain; })) << Log();
    EXPECT_FALSE(profile.IsActive());
    EXPECT_EQ(GetPointerWork().currentScreen, roomScreen);
    // From the select: the focused character's pages, and back to the select.
    ASSERT_TRUE(PressUntil(platform::input::kXInputX, [&] { return beach.GetMode() == CMenuBeachQVX::kModeCharaSelect; }));
    ASSERT_TRUE(RunUntil([&] { return beach.GetSelectStep() == 5; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return beach.GetFocusedChara() != 10; }));
    const std::int32_t focused = beach.GetFocusedChara();
    ASSERT_TRUE(RunUntil([&] { return !beach.GetCharaList().IsScrolling(); }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputY, [&] { return profile.IsOpened(); })) << Log();
    EXPECT_EQ(profile.GetCombo().GetChara(), focused);
    ASSERT_TRUE(RunUntil([&] { return beach.GetStandPicture().IsOpenEnd(); })) << Log();
    EXPECT_EQ(beach.GetStandPicture().GetShownChara(), focused);
    SwitchStylesAndPages(profile);
    ASSERT_TRUE(PressUntil(platform::input::kXInputB, [&] { return !profile.IsOpened(); }));
    ASSERT_TRUE(RunUntil([&] { return beach.GetSelectStep() == 5; })) << Log();
    EXPECT_EQ(beach.GetFocusedChara(), focused);
    EXPECT_EQ(Log().find("parts: the rest are not shown"), std::string::npos) << Log();
}

// A mission start's achievement follows the difficulty in force: 0 earns 31, 1 32 (the road's default), 2 33.
class MissionStartAchievements : public CharaSelectProgram {
protected:
    // On the school's chapter, X until mission 111 stands on `difficulty`, then the start.
    void StartMission111On(std::uint32_t difficulty) {
        ASSERT_EQ(AppInit(), 0);
        struct Stop {
            ~Stop() { AppExit(); }
        } stop;
        ReachRoomMenu();
        // The school's own book (bit 13456, which a new game of school 2 sets): its chapter leads the list.
        CGameCom::SetUnlock(13456, true);
        // A on Missions, the first visit's tutorials, A on the school's chapter.
        ASSERT_TRUE(PressPastTutorials(platform::input::kXInputA, [&] {
            return Logged("CMenuMissionQVX: chapter 7, 1 missions, cursor on mission 111");
        })) << Log();
        auto* missions = dynamic_cast<CMenuMissionQVX*>(g_hub->GetScene(MENU_SCENE_MISSION));
        ASSERT_NE(missions, nullptr);
        const auto shown = static_cast<std::int32_t>(difficulty);
        ASSERT_TRUE(PressPastTutorials(platform::input::kXInputX, [&] { return missions->GetDifficulty() == shown; }))
            << Log();
        const std::string started = "CMenuMissionQVX: mission 111, character 10, difficulty " + std::to_string(shown);
        ASSERT_TRUE(PressPastTutorials(platform::input::kXInputA, [&] { return Logged(started); })) << Log();
        EXPECT_EQ(GetGameWork().difficulty, difficulty);
        for (const std::int32_t id : {31, 32, 33}) {
            const bool earned = id == (difficulty == 0 ? 31 : difficulty == 1 ? 32 : 33);
            EXPECT_EQ(CGameCom::IsUnlock(kTrophyUnlockBase + id), earned) << id;
            EXPECT_EQ(IsAchievementUnlocked(id), earned) << id;
        }
        ASSERT_TRUE(RunUntil([&] { return Logged("TControl: scene 12 "); }, kLoadCap)) << Log();
    }
};

TEST_F(MissionStartAchievements, xRaisesTheMissionsDifficultyToTwoAndItsStartEarnsAchievement33) {
    StartMission111On(2);
}

TEST_F(MissionStartAchievements, xTurnsTheDifficultyRoundToZeroAndItsStartEarnsAchievement31) {
    StartMission111On(0);
}

TEST_F(CharaSelectProgram, aHeldXBuysALevelFromTheStockEarnsTheTopLevelAchievementAndTheChosenCharacterIsSaved) {
    ASSERT_EQ(AppInit(), 0);
    struct Stop {
        ~Stop() { AppExit(); }
    } stop;
    ASSERT_TRUE(RunUntil(
        [] {
            auto* beach = g_hub != nullptr ? dynamic_cast<CMenuBeachQVX*>(g_hub->GetScene(MENU_SCENE_BEACH)) : nullptr;
            return beach != nullptr && beach->GetMode() == CMenuBeachQVX::kModeMain &&
                   beach->GetRoomMenu().GetState() == kUiWaiting;
        },
        kLoadCap))
        << Log();
    auto& beach = *dynamic_cast<CMenuBeachQVX*>(g_hub->GetScene(MENU_SCENE_BEACH));
    ASSERT_TRUE(PressUntil(platform::input::kXInputX, [&] { return beach.GetMode() == CMenuBeachQVX::kModeCharaSelect; }));
    ASSERT_TRUE(RunUntil([&] { return beach.GetSelectStep() == 5; })) << Log();
    EXPECT_EQ(beach.GetFocusedChara(), 10);
    // The wheel turns to the next character and back.
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return beach.GetFocusedChara() != 10; }));
    const std::int32_t next = beach.GetFocusedChara();
    EXPECT_TRUE(next >= 11 && next <= 14) << next;
    ASSERT_TRUE(RunUntil([&] { return !beach.GetCharaList().IsScrolling(); }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadUp, [&] { return beach.GetFocusedChara() == 10; }));
    // The level panel offers a level once the wheel has stopped, and the standing picture shows again.
    ASSERT_TRUE(RunUntil([&] {
        return beach.GetSelectCursor().CanLevelUp() && beach.GetStandPicture().GetShownChara() == 10 &&
               beach.GetStandPicture().GetState() == kUiWaiting;
    })) << Log();
    const std::uint32_t before = CGameCom::GetExperience(10);
    const std::int32_t units = beach.GetSelectCursor().GetUnitsNeeded();
    ASSERT_GT(units, 0);
    // Held for the 120 frames of the charge, then until the level-up has played.
    Hold(platform::input::kXInputX, 130);
    ASSERT_TRUE(RunUntil([&] { return beach.GetSelectStep() == 5; })) << Log();
    EXPECT_EQ(CGameCom::GetExperience(10), before + 10000u * static_cast<std::uint32_t>(units));
    EXPECT_EQ(CGameCom::GetCollectCount(), kStock - static_cast<std::uint32_t>(units));
    EXPECT_EQ(static_cast<std::int32_t>(CGameCom::GetLevel(10)),
              CGameCom::GetLevelFromExp(10, CGameCom::GetExperience(10)));
    EXPECT_GT(CGameCom::GetLevel(10), 0u);
    EXPECT_TRUE(CGameCom::IsUnlock(13476)) << "the level-up achievement is earned once";
    EXPECT_EQ(CGameCom::GetAwardMark(14, 1), 1);
    EXPECT_TRUE(IsAchievementUnlocked(18));
    // Another character is chosen; the select closes through the auto-save.
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadDown, [&] { return beach.GetFocusedChara() == next; }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] { return GetGameWork().currentChara == next; }));
    ASSERT_TRUE(RunUntil([&] { return beach.GetMode() == CMenuBeachQVX::kModeMain; }, 1200)) << Log();
    ExpectAutoSaveWritten();
}

// A character with variants (9 has three): right on the wheel turns its variant, and choosing it saves
// the character with that variant.
TEST_F(CharaSelectProgram, rightTurnsTheFocusedCharactersVariantAndTheChoiceIsSavedWithIt) {
    ASSERT_EQ(AppInit(), 0);
    struct Stop {
        ~Stop() { AppExit(); }
    } stop;
    CMenuBeachQVX& beach = ReachRoomMenu();
    CGameCom::SetUnlock(9, true);
    GetGameWork().charaVariant[9] = 0;
    ASSERT_TRUE(PressUntil(platform::input::kXInputX, [&] { return beach.GetMode() == CMenuBeachQVX::kModeCharaSelect; }));
    ASSERT_TRUE(RunUntil([&] { return beach.GetSelectStep() == 5; })) << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadUp, [&] { return beach.GetFocusedChara() == 9; })) << Log();
    ASSERT_TRUE(RunUntil([&] { return !beach.GetCharaList().IsScrolling(); }));
    ASSERT_TRUE(PressUntil(platform::input::kXInputDpadRight, [&] { return GetGameWork().charaVariant[9] == 1; }))
        << Log();
    ASSERT_TRUE(PressUntil(platform::input::kXInputA, [&] { return GetGameWork().currentChara == 9; })) << Log();
    ASSERT_TRUE(RunUntil([&] { return beach.GetMode() == CMenuBeachQVX::kModeMain; }, 1200)) << Log();
    EXPECT_EQ(GetGameWork().charaVariant[9], 1);
    ExpectAutoSaveWritten();
}

} // namespace
