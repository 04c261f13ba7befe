// The player's secret arts and specials: marks crossed on the action clock, the effect showers and
// special hits of arts (15, 33) and (15, 34), the held start of (15, 34), the charge glow of character
// 14 and the charge's multipliers, and the downed smoke escape's rules.
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayableArts.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using namespace playertest;

// The rows fix the range as half-open, with previous <= mark < current: a step from 5 to 10
// crosses mark 5 but leaves mark 10 to the step that starts there, so two adjoining steps never
// count one mark twice. A step of zero length has its own case, in which the mark must equal the
// clock (8 at 8, not 9). A clock that goes back, 10 to 5, crosses nothing.
TEST(ArtMarks, areCrossedOnceByAStepAndEveryUpdateByAZeroStepOnThem) {
    for (const auto& [previous, current, mark, crossed] :
         {std::tuple{5.0f, 10.0f, 8.0f, true}, std::tuple{5.0f, 10.0f, 5.0f, true}, std::tuple{5.0f, 10.0f, 10.0f, false},
          std::tuple{8.0f, 8.0f, 8.0f, true}, std::tuple{8.0f, 8.0f, 9.0f, false}, std::tuple{10.0f, 5.0f, 8.0f, false}}) {
        EXPECT_EQ(IsMarkCrossed(previous, current, mark), crossed) << previous << ".." << current << " " << mark;
    }
}

// Gauge 1.5 without charging still gives 1.0 for both rates, so the charging flag outranks the
// gauge. While charging, attack goes up and movement comes down together: 1.2 and 0.9 at gauge
// 0.5, 1.5 and 0.8 at 1.0, 1.8 and 0.7 at 2.0.
TEST(ChargeRates, growWithTheLevelOnlyWhileCharging) {
    for (const auto& [charging, gauge, attack, move] :
         {std::tuple{false, 1.5f, 1.0f, 1.0f}, std::tuple{true, 0.5f, 1.2f, 0.9f}, std::tuple{true, 1.0f, 1.5f, 0.8f},
          std::tuple{true, 2.0f, 1.8f, 0.7f}}) {
        EXPECT_FLOAT_EQ(ChargeAttackRate(charging, gauge), attack) << gauge;
        EXPECT_FLOAT_EQ(ChargeMoveRate(charging, gauge), move) << gauge;
    }
}

// The special hits it was asked for, instead of the combat's.
class ArtPlayer : public LentPlayer {
public:
    // The base is not called, so no combat hit comes into being and the list holds the requests in
    // the order they were made.
    void CreateSpecialHit(bool last, std::int32_t index) override { hits.emplace_back(last, index); }
    // Unlike the hit override, this one passes the speed on, so the player's own state still
    // follows it.
    void SetAnimSpeedAll(float speed) override {
        speeds.push_back(speed);
        LentPlayer::SetAnimSpeedAll(speed);
    }
    void SetStep(float step) { m_fFrameTime = step; }
    std::vector<std::pair<bool, std::int32_t>> hits;
    std::vector<float> speeds;
};

// Members are built in the order they are declared, so params has to stand before view, which is
// made from it, and both before the constructor body binds the player.
class PlayerArts : public testing::Test {
protected:
    PlayerArts() {
        // EXPECT is used because the ASSERT macros return from the function and cannot stand in a
        // constructor.
        EXPECT_EQ(rig.Register({fxgametest::Named("com_hisyo_impact"), fxgametest::Named("com_hisyo_wind00"),
                                fxgametest::Named("com_hisyo_wind01"), fxgametest::Named("com_hisyo_cross"),
                                fxgametest::Named("pl14_charge00"), fxgametest::Named("pl14_charge01"),
                                fxgametest::Named("pl14_charge02")}),
                  0);
        BindPlayer(player, motions, actions, view);
    }
    // One update of the effects step with the action clock from `previous` to `now`.
    void Step(std::int32_t art, float previous, float now) {
        // No previous time is stored on the player; the step carries it. From 5 to 40 the clock is
        // set to 40 and the step to 35, which leads back to 5.
        player.m_actKind = kActScript;
        player.m_actNo = art;
        player.m_actTime = now;
        player.SetStep(now - previous);
        player.UpdateEffect();
    }

    fxgametest::ControllerRig rig;
    PlayWorkGuard guard;
    charatest::MotionSet motions{charatest::CommonMotions()};
    charatest::ActionTable actions{PlayerActionFile()};
    std::array<std::vector<sActionParam>, kActionKindCount> params = charatest::OpenParams();
    sActionParamTable view = charatest::ViewOf(params);
    ArtPlayer player;
};

TEST_F(PlayerArts, aStepOverSeveralMarksStartsOneEffectPerMarkAndOneHitPerHitMark) {
    // One step of 35 units covers three marks, so every mark has to be tested by itself. A check
    // that stopped at the first one would give 2 effects instead of 6.
    Step(33, 5.0f, 40.0f);
    // Marks 8, 18 and 38 of the impact and of the wind; hits at 8 and 38.
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 6);
    ASSERT_EQ(player.hits.size(), 2u);
    // The hit at mark 8 has another one after it at 38, so it does not carry the last flag. The
    // index handed over is the character's id.
    EXPECT_FALSE(player.hits[0].first);
    EXPECT_EQ(player.hits[0].second, player.GetCharaId());
}

// With the clock standing on mark 8 the zero-step case holds at each call, so each update adds one
// impact, one wind and one hit: 2 then 4 effects, and 2 hits in the end.
TEST_F(PlayerArts, aZeroStepOnAMarkStartsItsEffectEveryUpdate) {
    Step(33, 8.0f, 8.0f);
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 2);
    Step(33, 8.0f, 8.0f);
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 4);
    EXPECT_EQ(player.hits.size(), 2u);
}

TEST_F(PlayerArts, theLastHitMarkCarriesTheLastFlagAndTheSecondArtShowsNoShower) {
    Step(34, 337.0f, 339.0f);
    EXPECT_EQ(rig.ctrl.GetLiveCount(), 0);
    ASSERT_EQ(player.hits.size(), 1u);
    EXPECT_TRUE(player.hits[0].first);
}

// The slow range includes 252 and excludes 270. Row 252 starts from 251.75, outside the range, and
// is slowed; row 270 starts from 269.75, inside it, and is not, so the current frame decides and
// not the previous one.
TEST_F(PlayerArts, theFirstArtSlowsToTwoThirdsOnlyFromFrame252To270) {
    struct Row {
        float frame;
        float speed;
    };
    for (const Row row : {Row{100.0f, 1.0f}, Row{251.5f, 1.0f}, Row{252.0f, 2.0f / 3.0f}, Row{269.5f, 2.0f / 3.0f},
                          Row{270.0f, 1.0f}, Row{300.0f, 1.0f}}) {
        // The list is emptied so that the last speed belongs to this row; the assert below also
        // keeps back() from being called on an empty vector.
        player.speeds.clear();
        player.m_actKind = kActScript;
        player.m_actNo = 33;
        player.m_motFramePrev = row.frame - 0.25f;
        player.m_motFrame = row.frame;
        player.UpdateSpecialAction();
        ASSERT_FALSE(player.speeds.empty()) << row.frame;
        EXPECT_NEAR(player.speeds.back(), row.speed, 1e-6f) << row.frame;
    }
}

// At action time 11 the motion frame is put back from 3 to 0, and at 12 it is left at 3, so the
// hold ends at 12 itself. The frame is set to 3 again in between because the first update cleared
// it.
TEST_F(PlayerArts, theSecondArtHoldsItsFirstFrameForTwelveUnits) {
    player.m_actKind = kActScript;
    player.m_actNo = 34;
    player.m_actTime = 11.0f;
    player.m_motFrame = 3.0f;
    player.UpdateSpecialAction();
    EXPECT_EQ(player.m_motFrame, 0.0f);
    player.m_actTime = 12.0f;
    player.m_motFrame = 3.0f;
    player.UpdateSpecialAction();
    EXPECT_EQ(player.m_motFrame, 3.0f);
}

TEST_F(PlayerArts, theChargeGlowRenamesExactlyWhenTheLevelChanges) {
    player.SetCharaId(14);
    player.OnTransformEvent(2);
    EXPECT_EQ(player.m_GaugeOn, 1);
    // The player only stands here, so the glow comes from the charge state and not from an art.
    const auto glowAt = [&](float gauge) {
        player.m_Gauge = gauge;
        player.m_actKind = kActStand;
        player.UpdateEffect();
        return player.m_GaugeEffectHandle;
    };
    const EffectHandle first = glowAt(0.5f);
    EXPECT_TRUE(rig.ctrl.IsOwnerEffect(&player, "pl14_charge00"));
    EXPECT_EQ(glowAt(0.99f), first) << "the same level keeps its glow";
    const EffectHandle second = glowAt(1.0f);
    EXPECT_NE(second, first);
    EXPECT_TRUE(rig.ctrl.IsOwnerEffect(&player, "pl14_charge01"));
    glowAt(2.3f);
    EXPECT_TRUE(rig.ctrl.IsOwnerEffect(&player, "pl14_charge02"));
    EXPECT_GT(player.GetAttackRate(), 0.0f);
    // Event 3 undoes event 2: it clears the flag and empties the gauge at once. The glow's handle
    // is read after one more effect update.
    player.OnTransformEvent(3);
    EXPECT_EQ(player.m_GaugeOn, 0);
    EXPECT_EQ(player.m_Gauge, 0.0f);
    player.UpdateEffect();
    EXPECT_EQ(player.m_GaugeEffectHandle, -1) << "charging stopped";
}

struct SmokeCase {
    const char* name;
    std::int32_t brain; // -1 none
    bool reducedEnemy;
    bool escapes;
    bool voice;
};

const SmokeCase kSmokeCases[] = {
    {"anAIEscapes", kBrainKindNone, false, true, false},
    {"noBrainEscapes", -1, false, true, false},
    {"neverUnderTheReducedEnemyFlag", kBrainKindNone, true, false, false},
    {"thePadPlayerOnlyGetsTheVoice", kBrainKindPad, false, false, true},
    {"kindThreeGetsNeither", 3, false, false, false},
};

class PlayerSmokeEscape : public PlayerArts, public testing::WithParamInterface<SmokeCase> {};

TEST_P(PlayerSmokeEscape, followsTheBrainAndThePlayWork) {
    const SmokeCase& row = GetParam();
    // A row with -1 still builds a brain, but it is never attached, so the player runs with none.
    CBrainBase brain(row.brain < 0 ? kBrainKindNone : row.brain);
    if (row.brain >= 0) {
        player.SetBrain(&brain);
    }
    GetPlayWork().reducedEnemy = row.reducedEnemy ? 1 : 0;
    player.SetActive(1);
    player.m_actKind = kActDead;
    player.m_actNo = 2;
    // One update of 150 leaves the player in play; two more of 151, 452 in all, are enough for the
    // escape or the voice.
    player.SetStep(150.0f);
    player.UpdateSpecialAction();
    EXPECT_TRUE(player.IsActive()) << "not yet";
    player.SetStep(151.0f);
    player.UpdateSpecialAction();
    player.UpdateSpecialAction();
    EXPECT_EQ(!player.IsActive(), row.escapes);
    EXPECT_EQ(player.m_DownVoiceDone != 0, row.voice);
    // The brain is local to this test while the player belongs to the fixture and outlives it, so
    // the pointer is taken back.
    player.SetBrain(nullptr);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, PlayerSmokeEscape, testing::ValuesIn(kSmokeCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
