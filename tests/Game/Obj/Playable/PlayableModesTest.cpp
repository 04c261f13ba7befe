// The player's control modes, style statistics, score and levels, and its big moves: the
// transformation request and the secret arts with their stock costs.
#include "Game/Global/GameCom.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/ActionHud.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using namespace charatest;
using namespace playertest;

// Records what the player sets off, so the tests can check requests without playing them out.
// Cut-ins and voices are noted and then passed on to the real player, while event actions are only
// noted.
class ModePlayer : public LentPlayer {
public:
    // A simple rising cost in place of the real one: level 45 asks for 4600 and level 48 for 4900.
    std::int32_t GetLevelExp() const override { return (m_level + 1) * 100; }
    void StartCutin(std::int32_t kind, bool flag) override {
        // Noted before the real call, so an entry proves the request, not that the cut-in ran.
        cutins.push_back(kind);
        CActPlayable::StartCutin(kind, flag);
    }
    // Not passed on, so the player's action stays as it was.
    void StartEventAction(std::int32_t number) override { events.push_back(number); }
    bool PlayVoiceId(std::int32_t number, std::uint32_t argument) override {
        voices.push_back(number);
        return CActPlayable::PlayVoiceId(number, argument);
    }
    std::vector<std::int32_t> voices;
    std::vector<std::int32_t> cutins;
    std::vector<std::int32_t> events;
};

class PlayerModes : public testing::Test {
protected:
    PlayerModes() : motions(CommonMotions()), actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        BindPlayer(player, motions, actions, view);
        player.SetBrainPtr(&pad);
    }
    void TearDown() override {
        // The brain is declared after the player and is destroyed before it, so the player must
        // drop the pointer first.
        player.SetBrainPtr(nullptr);
        // The unlock is global and would carry over into other tests.
        CGameCom::SetUnlock(70, unlock70);
    }

    // Read while the fixture is built, before any test can change it.
    bool unlock70 = CGameCom::IsUnlock(70);
    PlayWorkGuard playWork;
    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    ModePlayer player;
    CBrainBase pad{kBrainKindPad};
};

// The statistic is set before the switch because the switch picks the style from it. Exactly 40000
// earns the upper style and 39999 does not: 2 against 1 in mode 1, 4 against 3 in mode 2. Each row
// needs a new player, as a switch to the mode already set does nothing.
TEST_F(PlayerModes, theSecondModeTakesItsUpperStyleFromAStatisticOfFortyThousand) {
    struct Row {
        std::uint32_t stat;
        std::int32_t style;
    };
    for (const Row row : {Row{40000, 2}, Row{39999, 1}, Row{0, 1}}) {
        ModePlayer p;
        BindPlayer(p, motions, actions, view);
        p.m_styleStat1 = row.stat;
        p.SetControlMode(1);
        EXPECT_EQ(p.GetStyle(), row.style) << row.stat;
        EXPECT_EQ(p.GetRole().GetCostumeSet(), 1);
    }
    for (const Row row : {Row{40000, 4}, Row{39999, 3}}) {
        ModePlayer p;
        BindPlayer(p, motions, actions, view);
        p.m_styleStat2 = row.stat;
        p.SetControlMode(2);
        EXPECT_EQ(p.GetStyle(), row.style) << row.stat;
        EXPECT_EQ(p.GetControlMode(), 2);
    }
}

TEST_F(PlayerModes, switchingToTheFirstTwoModesRefillsTheVitalityAndTheSameModeDoesNothing) {
    // Below the full 300, so that a refill shows. Mode 2 leaves it at 100, which lets the return
    // to mode 0 prove the refill.
    player.SetVitality(100.0f);
    player.SetControlMode(0);
    EXPECT_FLOAT_EQ(player.GetVitality(), 100.0f) << "already in mode 0";
    player.SetControlMode(2);
    EXPECT_FLOAT_EQ(player.GetVitality(), 100.0f);
    player.SetControlMode(0);
    EXPECT_FLOAT_EQ(player.GetVitality(), 300.0f);
    EXPECT_EQ(player.GetControlMode(), 0);
    player.SetVitality(100.0f);
    player.SetControlMode(1);
    EXPECT_FLOAT_EQ(player.GetVitality(), 300.0f);
}

TEST_F(PlayerModes, leavingTheTransformationWithAModeSwitch) {
    player.SetTransform(true);
    player.m_transformTime = 100.0f;
    player.SetControlMode(2);
    EXPECT_FALSE(player.IsTransform());
    EXPECT_EQ(player.m_transformTime, 0.0f);
}

TEST_F(PlayerModes, theRankedEntryEndsARunningKachidokiModeFirst) {
    player.m_bKachidoki = 1;
    player.SetHeat(50);
    player.EnterRankedMode();
    EXPECT_FALSE(player.IsKachidokiMode());
    EXPECT_EQ(player.GetHeat(), 0);
    // The lower style of mode 2, since the statistic is short of 40000.
    EXPECT_EQ(player.GetStyle(), 3);
    EXPECT_TRUE(player.GetRole().IsMode2());
    EXPECT_NE(GetPlayWork().flagBits & 0x20000000u, 0u);
}

TEST_F(PlayerModes, aDrainedKachidokiModeEndsThroughItsFinishingAttack) {
    datakit::ActionTableFile file = PlayerActionFile();
    // Setting this value gives the second table a finishing attack; the fixture's own table has
    // none.
    file.values[kActValueKachidoki] = 0;
    const ActionTable withFinisher(file);
    ASSERT_TRUE(withFinisher.ok);
    for (const bool finisher : {true, false}) {
        ModePlayer p;
        BindPlayer(p, motions, finisher ? withFinisher : actions, view);
        p.m_bKachidoki = 1;
        p.SetHeat(0);
        p.UpdateKachidokiMode(1.0f);
        // With a finisher the drained mode starts attack 15 and stays on while that runs. Without
        // one there is nothing to wait for and it ends in the same update.
        EXPECT_EQ(p.IsAction(kActAttack, 15), finisher) << finisher;
        EXPECT_EQ(p.IsKachidokiMode(), finisher) << "without a finisher the mode ends at once";
    }
}

TEST_F(PlayerModes, styleStatisticsRiseOnlyInTheirStylesAndStopAtFortyThousand) {
    player.SetBattleStyle(0);
    player.AddStyleGauge(500);
    EXPECT_EQ(player.m_styleStat1, 0u);
    player.SetBattleStyle(1);
    // The gain of 5000 counts as 1000, and 39500 + 1000 = 40500 is then cut to 40000, so one call
    // exercises both limits.
    player.m_styleStat1 = 39500;
    player.AddStyleGauge(5000);
    EXPECT_EQ(player.m_styleStat1, 40000u) << "a gain counts at most 1000 and the statistic stops at 40000";
    player.SetBattleStyle(3);
    player.AddStyleGauge(700);
    EXPECT_EQ(player.m_styleStat2, 700u);
    // A negative gain is ignored, so the statistic does not fall.
    player.AddStyleGauge(-5);
    EXPECT_EQ(player.m_styleStat2, 700u);
}

TEST_F(PlayerModes, scoreRaisesTheLevelsItCrossesAndStopsAtFortyNine) {
    player.m_level = 45;
    player.m_TotalExp = 0;
    // The levels from 45 to 48 ask for 4600, 4700, 4800 and 4900, or 19000 even when added up. The
    // experience would reach further, so only the cap holds the level at 49.
    player.AddScore(100000);
    EXPECT_EQ(player.m_level, 49);
    EXPECT_EQ(player.GetScore(), 100000);
    EXPECT_EQ(player.m_TotalExp, 100000u);
    GetPlayWork().gameMode = 1;
    player.AddScore(50);
    EXPECT_EQ(player.GetScore(), 100000) << "not raised in game mode 1";
    // Back to the normal mode, so that the missing brain is the only reason left for the next
    // refusal.
    GetPlayWork().gameMode = 0;
    player.SetBrainPtr(nullptr);
    player.AddScore(50);
    EXPECT_EQ(player.GetScore(), 100000) << "only the pad player scores";
}

class LevelUpHud : public IActionHud {
public:
    void SetLevelUpNumbers(std::int32_t before, std::int32_t after) override { shown.push_back({before, after}); }
    std::vector<std::pair<std::int32_t, std::int32_t>> shown;
};

TEST_F(PlayerModes, eachLevelGainedShowsTheNewLevelAndTheNextOnTheHud) {
    LevelUpHud hud;
    PublishActionHud(&hud);
    player.m_level = 46;
    player.m_TotalExp = 0;
    // Level 46 asks for 4700, so 50 is not enough.
    player.AddScore(50);
    EXPECT_TRUE(hud.shown.empty()) << "short of the next level";
    player.AddScore(100000);
    // Withdrawn before the second round, which gains the same levels with no HUD published and
    // must add no entry to this one.
    PublishActionHud(nullptr);
    using Shown = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(hud.shown, (Shown{{47, 48}, {48, 49}, {49, 50}})) << "one display per level, none past 49";
    player.m_level = 46;
    player.m_TotalExp = 0;
    player.SetVitality(100.0f);
    player.AddScore(100000);
    EXPECT_EQ(player.m_level, 49);
    EXPECT_EQ(hud.shown.size(), 3u) << "no HUD outside a stage";
}

// An art costs one stock more than its kind: kind 2 takes three and kind 0 takes one. A refusal
// takes nothing, whether the stocks are short or unlock 70 is missing. The loop count of 7 is a
// marker that only a started art resets to 0.
TEST_F(PlayerModes, secretArtsPayTheirStocksAndTheThirdNeedsItsFlag) {
    struct Row {
        std::int32_t stock;
        std::int32_t kind;
        bool flag;
        bool starts;
        std::int32_t left;
    };
    const Row rows[] = {{3, 2, true, true, 0},  {2, 2, true, false, 2}, {2, 1, false, true, 0},
                        {1, 0, false, true, 0}, {0, 0, false, false, 0}, {3, 2, false, false, 3}};
    FakeCutinField field;
    for (const Row& row : rows) {
        CGameCom::SetUnlock(70, row.flag);
        ModePlayer p;
        BindPlayer(p, motions, actions, view);
        p.SetBrainPtr(&pad);
        // Style 0 would refuse every art.
        p.SetBattleStyle(1);
        p.SetHeatStock(row.stock);
        p.m_LoopCount = 7;
        p.StartHisyo(row.kind);
        EXPECT_EQ(!p.cutins.empty(), row.starts) << row.stock << " " << row.kind;
        EXPECT_EQ(p.GetHeatStock(), row.left) << row.stock << " " << row.kind;
        EXPECT_EQ(p.m_LoopCount, row.starts ? 0 : 7);
        if (row.starts) {
            // The cut-ins of the three arts follow each other from 8, so kind 2 asks for 10.
            EXPECT_EQ(p.cutins[0], row.kind + 8);
        }
        p.SetBrainPtr(nullptr);
    }
}

TEST_F(PlayerModes, aSecretArtIsRefusedWhileSealedBusyOrInStyleZero) {
    FakeCutinField field;
    // Enough stocks for any art, so the refusals up to the seal and the busy field cannot come
    // from the cost.
    player.SetHeatStock(3);
    player.StartHisyo(0);
    EXPECT_EQ(player.GetHeatStock(), 3) << "style 0";
    player.SetBattleStyle(1);
    EXPECT_TRUE(player.CanStartSecretArt(2));
    player.SetStateBit(4, true, 60.0f);
    EXPECT_FALSE(player.CanStartSecretArt(0));
    player.StartHisyo(0);
    EXPECT_EQ(player.GetHeatStock(), 3) << "sealed";
    player.SetStateBit(4, false, 0.0f);
    field.idle = false;
    EXPECT_FALSE(player.CanStartSecretArt(0));
    player.StartHisyo(0);
    EXPECT_EQ(player.GetHeatStock(), 3) << "another cut-in runs: nothing is paid";
    field.idle = true;
    // Two stocks pay for kind 1 but not for kind 2.
    player.SetHeatStock(2);
    EXPECT_FALSE(player.CanStartSecretArt(2));
    EXPECT_TRUE(player.CanStartSecretArt(1));
}

TEST_F(PlayerModes, withoutACutInFieldTheSecretArtIsStillPaid) {
    player.SetBattleStyle(1);
    player.SetHeatStock(2);
    player.StartHisyo(1);
    EXPECT_EQ(player.GetHeatStock(), 0);
    EXPECT_TRUE(player.cutins.empty());
    // A partner under the AI plays it as an event action instead.
    ModePlayer partner;
    BindPlayer(partner, motions, actions, view);
    partner.SetBattleStyle(1);
    partner.SetHeatStock(1);
    partner.StartHisyo(0);
    // Kind 0 becomes event 8, the same offset as for the cut-ins. This player has no pad brain,
    // which is what sends it this way.
    EXPECT_EQ(partner.events, std::vector<std::int32_t>{8});
    EXPECT_EQ(partner.GetHeatStock(), 0);
}

TEST_F(PlayerModes, theTransformationIsRequestedOnceAndItsCutInFollowsSixtyUnitsLater) {
    FakeCutinField field;
    player.m_heatStockMax = 3;
    player.SetHeatStock(2);
    player.RequestTenshin();
    EXPECT_EQ(player.GetCutinDelayTime(), 60.0f);
    EXPECT_EQ(player.GetHeatStock(), 1);
    EXPECT_EQ(field.reservations, 1);
    EXPECT_EQ(player.voices, std::vector<std::int32_t>{40}) << "its voice";
    // One stock is left and could pay for a second request, so it is the pending one that blocks
    // it.
    player.RequestTenshin();
    EXPECT_EQ(player.GetHeatStock(), 1) << "one request at a time";
    EXPECT_EQ(player.voices.size(), 1u);
    // Sixty updates of 1.0 use up the delay of 60 exactly. Only then does the field get its start,
    // of kind 7, and the reservation made by the request is cleared.
    for (int f = 0; f < 60; ++f) {
        player.Update(0, 1.0f, nullptr);
    }
    ASSERT_EQ(field.starts.size(), 1u);
    EXPECT_EQ(field.starts[0].kind, 7);
    EXPECT_EQ(field.reservationsCleared, 1);
    // Without stock or field nothing happens.
    ModePlayer empty;
    BindPlayer(empty, motions, actions, view);
    empty.RequestTenshin();
    EXPECT_EQ(empty.GetCutinDelayTime(), 0.0f);
    EXPECT_TRUE(empty.voices.empty());
}

} // namespace
