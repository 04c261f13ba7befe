// The player's action rules over the character's: held event actions, the final battle's down
// actions, the special-attack starters, the charge conditions, time-slow healing and the queued move.
#include "Game/Global/GameWork.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace charatest;
using namespace playertest;

// Notes head acts and voices instead of performing them, so a test can compare what was asked for
// and in which order.
class ActionPlayer : public LentPlayer {
public:
    void SetHeadAct(std::int32_t kind) override { headActs.push_back(kind); }
    bool PlayVoice(std::int32_t kind, std::uint32_t) override {
        voices.push_back(kind);
        return true;
    }
    // Sets the action fields directly. SetAction would apply the very rules under test, so the
    // starting action has to get in around it.
    void Enter(std::int32_t kind, std::int32_t number) {
        m_actKind = kind;
        m_actNo = number;
    }
    std::vector<std::int32_t> headActs;
    std::vector<std::int32_t> voices;
};

class PlayerActions : public testing::Test {
protected:
    PlayerActions()
        : motions(CommonMotions()), specials(PlayerActionFile(true)), plain(PlayerActionFile(false)), params(OpenParams()),
          view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(specials.ok);
        ASSERT_TRUE(plain.ok);
        Bind(player, specials);
    }
    void Bind(ActionPlayer& p, const ActionTable& table) {
        BindPlayer(p, motions, table, view);
        // Drops the head acts noted while the player was being bound, so that a test sees only its
        // own.
        p.headActs.clear();
    }

    PlayWorkGuard playWork;
    MotionSet motions;
    ActionTable specials;
    ActionTable plain;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    ActionPlayer player;
    // The brains are declared after the player and so are destroyed before it. A test that gives
    // the player a brain takes it back at the end, or the player would hold a dangling pointer.
    CBrainBase pad{kBrainKindPad};
    CBrainBase ai{2};
};

TEST_F(PlayerActions, theTableEventActionsHoldTheCharacterAndItsHeadAct) {
    // Script action 120 is one of the held ones: the change to standing is ignored and the head
    // act is left alone. Script action 105 below is not held, so the same call goes through and
    // resets the head act to -1.
    player.Enter(kActScript, 120);
    player.SetAction(kActStand, 0);
    EXPECT_TRUE(player.IsAction(kActScript, 120));
    EXPECT_TRUE(player.headActs.empty());
    // While the held action runs, the request for attack data leaves the character without an
    // attack.
    player.SetAttackData(0, 1);
    EXPECT_EQ(player.GetAttack(), nullptr);
    player.Enter(kActScript, 105);
    player.SetAction(kActStand, 0);
    EXPECT_TRUE(player.IsAction(kActStand, 0));
    EXPECT_EQ(player.headActs, std::vector<std::int32_t>{-1});
}

TEST_F(PlayerActions, inTheFinalBattleAPartnerGoesDownOnlyByTheFirstTwoDownActions) {
    GetPlayWork().finalBattle = 1;
    player.SetBrainPtr(&ai);
    // Down action 3 is replaced by 1 because the character is run by an AI and the final battle is
    // on. The two blocks below lift one of these conditions at a time, and then 3 stays 3.
    player.SetAction(kActDead, 3);
    EXPECT_TRUE(player.IsAction(kActDead, 1));
    // Standing in between makes the next down action a new entry from an upright state.
    player.SetAction(kActStand, 0);
    player.SetBrainPtr(&pad);
    player.SetAction(kActDead, 3);
    EXPECT_TRUE(player.IsAction(kActDead, 3)) << "the player's own character is not changed";
    GetPlayWork().finalBattle = 0;
    player.SetBrainPtr(&ai);
    player.SetAction(kActStand, 0);
    player.SetAction(kActDead, 3);
    EXPECT_TRUE(player.IsAction(kActDead, 3));
    // Both fields are given values that are not zero, so the check shows that entering a down
    // action resets them, even from another down action.
    player.m_DoronTime = 12.0f;
    player.m_DownVoiceDone = 1;
    player.SetAction(kActDead, 2);
    EXPECT_EQ(player.m_DoronTime, 0.0f);
    EXPECT_EQ(player.m_DownVoiceDone, 0);
    player.SetBrainPtr(nullptr);
}

TEST_F(PlayerActions, aSplashingFallIntoWaterWetsTheCostume) {
    // Both halves go from damage action 10 to damage action 1 and differ only in the ground
    // attribute: 3 leaves the costume dry, 5 makes it fully wet.
    player.Enter(kActDamage, 10);
    player.m_groundAttr = 3;
    player.SetAction(kActDamage, 1);
    EXPECT_EQ(player.GetWetRate(), 0.0f);
    player.Enter(kActDamage, 10);
    player.m_groundAttr = 5;
    player.SetAction(kActDamage, 1);
    EXPECT_EQ(player.GetWetRate(), 1.0f);
}

TEST_F(PlayerActions, theSelectedAttackStartsPaysAndMarksOrOnlyMarksOrDoesNothing) {
    player.SetVitality(300.0f);
    player.StartSelectedAttack(true);
    EXPECT_TRUE(player.IsAction(kActAttack, 12));
    // The attack costs 30 vitality: 300 - 30 = 270.
    EXPECT_FLOAT_EQ(player.GetVitality(), 270.0f);
    EXPECT_NE(player.GetCmdMask() & 0x800u, 0u);
    EXPECT_EQ(player.voices, std::vector<std::int32_t>{27});

    // Refused by the enabling rules (a tenth of the vitality or less): only the command bit.
    ActionPlayer low;
    Bind(low, specials);
    low.SetVitality(20.0f);
    low.StartSelectedAttack(true);
    EXPECT_TRUE(low.IsAction(kActStand, 0));
    // The mask is compared as a whole here: the mark for the attempt is set and no other command
    // bit is.
    EXPECT_EQ(low.GetCmdMask(), 0x800u);
    EXPECT_FLOAT_EQ(low.GetVitality(), 20.0f);

    // Without a record nothing at all, enabled or not.
    for (const float vitality : {300.0f, 20.0f}) {
        ActionPlayer none;
        Bind(none, plain);
        none.SetVitality(vitality);
        none.StartSelectedAttack(true);
        EXPECT_TRUE(none.IsAction(kActStand, 0)) << vitality;
        EXPECT_EQ(none.GetCmdMask(), 0u) << vitality;
        EXPECT_TRUE(none.voices.empty()) << vitality;
    }
}

TEST_F(PlayerActions, theRankAndKachidokiAttacksNeedTheirRecords) {
    EXPECT_FALSE(player.StartKachidokiAttack());
    // The style and heat are still unset here. Both are supplied below, after which the rank
    // attack starts while the kachidoki attack is still refused.
    EXPECT_FALSE(player.StartRankAttack()) << "outside the ranked styles";
    player.SetBattleStyle(3);
    player.m_heat = 20000;
    EXPECT_FALSE(player.StartKachidokiAttack()) << "outside the kachidoki mode";
    EXPECT_TRUE(player.StartRankAttack());
    EXPECT_TRUE(player.IsAction(kActAttack, 14));
    EXPECT_EQ(player.GetAtkPhase(), -1);
    // The transformed character has no record of its own.
    ActionPlayer transformed;
    Bind(transformed, specials);
    transformed.SetTransform(true);
    transformed.SetBattleStyle(3);
    transformed.m_heat = 20000;
    EXPECT_FALSE(transformed.StartRankAttack());
}

TEST_F(PlayerActions, theChargeConditionsReadTheGaugeOfACharger) {
    struct Row {
        float gauge;
        bool below1; // flag 5 / react 8
        bool between; // flag 6 / react 9
        bool above2;  // flag 7 / react 10
        bool from1;   // flag 9 / react 12
    };
    // The rows sit on and around the two limits. At exactly 1.0 and 2.0 none of the first three
    // conditions holds, while the last one includes 1.0. So 1.5 meets "between" and "from 1", and
    // 2.01 meets "above 2" and "from 1".
    const Row rows[] = {{0.99f, true, false, false, false}, {1.0f, false, false, false, true},
                        {1.5f, false, true, false, true},   {2.0f, false, false, false, true},
                        {2.01f, false, false, true, true}};
    player.m_GaugeOn = 1;
    for (const Row& row : rows) {
        player.m_Gauge = row.gauge;
        EXPECT_EQ(player.IsFlagCondition(5), row.below1) << row.gauge;
        EXPECT_EQ(player.IsFlagCondition(6), row.between) << row.gauge;
        EXPECT_EQ(player.IsFlagCondition(7), row.above2) << row.gauge;
        // Code 8 holds at all the gauge values tried, so it asks only whether the gauge is on.
        EXPECT_TRUE(player.IsFlagCondition(8)) << row.gauge;
        EXPECT_EQ(player.IsFlagCondition(9), row.from1) << row.gauge;
        EXPECT_EQ(player.IsReactCondition(8, false, false), row.below1) << row.gauge;
        EXPECT_EQ(player.IsReactCondition(9, false, false), row.between) << row.gauge;
        EXPECT_EQ(player.IsReactCondition(10, false, false), row.above2) << row.gauge;
        EXPECT_TRUE(player.IsReactCondition(11, false, false)) << row.gauge;
        EXPECT_EQ(player.IsReactCondition(12, false, false), row.from1) << row.gauge;
    }
    player.m_GaugeOn = 0;
    // At 1.5 flags 6, 8 and 9 would hold with the gauge on, so their refusal here is due to the
    // switch alone.
    player.m_Gauge = 1.5f;
    for (std::uint32_t code = 5; code <= 9; ++code) {
        EXPECT_FALSE(player.IsFlagCondition(code)) << code;
        // Each react code is its flag code plus 3, so flags 5 to 9 pair with reacts 8 to 12.
        EXPECT_FALSE(player.IsReactCondition(code + 3, false, false)) << code;
    }
    // With a or b set the character answers (a damaged react code 8 is false there).
    player.m_GaugeOn = 1;
    EXPECT_FALSE(player.IsReactCondition(8, true, false));
    EXPECT_FALSE(player.IsReactCondition(11, false, true));
}

// The pad player beside an AI's partner, both at 100.
class PlayerVitality : public PlayerActions {
protected:
    void SetUp() override {
        // The base setup comes first, since it checks the tables that the partner is then bound
        // to.
        PlayerActions::SetUp();
        Bind(partner, specials);
        player.SetBrainPtr(&pad);
        partner.SetBrainPtr(&ai);
        player.SetVitality(100.0f);
        partner.SetVitality(100.0f);
    }
    void TearDown() override {
        // Lets go of the brains while they still exist, as they are destroyed before the player.
        player.SetBrainPtr(nullptr);
        partner.SetBrainPtr(nullptr);
    }
    ActionPlayer partner;
};

TEST_F(PlayerVitality, underTimeSlowThePlayersOwnCharacterHealsNothing) {
    GetPlayWork().timeSlow = 1;
    player.AddVitality(50.0f);
    partner.AddVitality(50.0f);
    EXPECT_FLOAT_EQ(player.GetVitality(), 100.0f);
    EXPECT_FLOAT_EQ(partner.GetVitality(), 150.0f);
    // Time slow blocks the heal but not the hurt: 100 - 10 = 90. Once it is over the heal of 50
    // counts again and gives 140.
    player.AddVitality(-10.0f);
    EXPECT_FLOAT_EQ(player.GetVitality(), 90.0f);
    GetPlayWork().timeSlow = 0;
    player.AddVitality(50.0f);
    EXPECT_FLOAT_EQ(player.GetVitality(), 140.0f);
}

TEST_F(PlayerVitality, onlyThePadPlayersHurtLosesTheMissionsNoDamageRecord) {
    constexpr std::uint32_t kUnhurt = 1u << 24;
    // Bit 0 is set as a bystander, so the test can tell clearing one bit from wiping the whole
    // word.
    GetPlayWork().flagBits = kUnhurt | 1u;
    player.AddVitality(20.0f);
    partner.AddVitality(-20.0f);
    EXPECT_EQ(GetPlayWork().flagBits, kUnhurt | 1u) << "a heal and a partner's hurt keep it";
    // After the heal to 120 the loss of 5 leaves 115 and clears the record bit.
    player.AddVitalityChecked(-5.0f);
    EXPECT_EQ(GetPlayWork().flagBits, 1u) << "the other bits stay";
    EXPECT_FLOAT_EQ(player.GetVitality(), 115.0f);
}

// The camera control with its back or lock-on camera current, following the player from `distance`.
class PlayerHurtCamera : public PlayerVitality {
protected:
    // The cameras are closed first, while the player they follow still has its brain.
    void TearDown() override {
        cameras.Exit();
        PlayerVitality::TearDown();
    }
    CActCamera& Follow(std::uint32_t kind, float distance) {
        cameras.Init();
        CActCamera& camera = kind == CAMERA_KIND_LOCKON ? static_cast<CActCamera&>(cameras.m_LockOnCamera)
                                                        : cameras.m_BackCamera;
        // Kind and request get the same value, so no camera change is pending and a later
        // difference must come from the player's hurt.
        cameras.m_eKind = cameras.m_eRequest = kind;
        cameras.m_pCamera = &camera;
        camera.SetTargetCast(&player);
        // The back camera follows the player even when the lock-on camera is current, because the
        // step is read from its rotation in both cases.
        cameras.m_BackCamera.SetTargetCast(&player);
        camera.SetView({0.0f, 1.2f, -distance, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
        // A pitch of 0.5 and a yaw of 1.0 are easy to tell from the level view, so a reset of x
        // can be seen and an unwanted change of y as well.
        cameras.m_BackCamera.SetRotation({0.5f, 1.0f, 0.0f, 0.0f});
        return camera;
    }
    Vector4 Rotation() {
        Vector4 r;
        cameras.m_BackCamera.GetRotation(&r, false);
        return r;
    }
    CCameraCtrl cameras;
};

TEST_F(PlayerHurtCamera, aCloseCameraStepsOutOfTheFieldAfterTheRound) {
    struct Case {
        const char* what;
        std::uint32_t kind;
        float distance;
        bool pad;
        bool steps;
    };
    // Each of the last two rows changes one thing from the first: the distance from 2 to 6, or the
    // pad brain to an AI's. Either is enough to leave the camera alone.
    for (const Case& c : {Case{"back camera close", CAMERA_KIND_BACK, 2.0f, true, true},
                          Case{"back camera far", CAMERA_KIND_BACK, 6.0f, true, false},
                          Case{"an AI's character", CAMERA_KIND_BACK, 2.0f, false, false}}) {
        Follow(c.kind, c.distance);
        player.SetBrainPtr(c.pad ? &pad : &ai);
        player.SetAction(kActDamage, 0);
        EXPECT_FLOAT_EQ(Rotation().x, 0.5f) << c.what << ": not from the job";
        // The hurt only leaves a message in the outbox, and the camera is touched when the outbox
        // is flushed. The check before this line would fail if the action changed it directly.
        player.FlushOutbox();
        // Without a field every yaw is clear: the camera keeps its yaw and comes level at once.
        EXPECT_FLOAT_EQ(Rotation().x, c.steps ? 0.0f : 0.5f) << c.what;
        EXPECT_FLOAT_EQ(Rotation().y, 1.0f) << c.what;
        // Back to standing so that the next row enters the damage action anew, and the cameras are
        // closed because Follow opens them again.
        player.SetAction(kActStand, 0);
        cameras.Exit();
    }
}

TEST_F(PlayerHurtCamera, aCloseLockOnLetsGoOfItsTargetForThePlayCamera) {
    Follow(CAMERA_KIND_LOCKON, 2.0f);
    player.SetLockOnTarget(&partner);
    player.SetAction(kActDamage, 0);
    // The lock-on target goes at once, as it belongs to the player, while the request for the back
    // camera waits for the flush.
    EXPECT_EQ(player.GetLockOnTarget(), nullptr);
    player.FlushOutbox();
    EXPECT_EQ(cameras.m_eRequest, CAMERA_KIND_BACK) << "the default camera is asked for";
    EXPECT_FLOAT_EQ(Rotation().x, 0.0f);
}

TEST_F(PlayerActions, aQueuedMoveIsIssuedAtTheNextPipelineRunAndOnlyOnce) {
    player.QueueMove({1.0f, 0.0f, 0.0f, 0.0f});
    // The first update issues the queued move and starts the move action. The second finds nothing
    // queued, so its command mask has no move bit.
    player.Update(0, 1.0f, nullptr);
    EXPECT_NE(player.GetCmdMask() & kCmdMove, 0u);
    EXPECT_TRUE(player.IsAction(kActMove, 0));
    player.Update(0, 1.0f, nullptr);
    EXPECT_EQ(player.GetCmdMask() & kCmdMove, 0u);
}

TEST_F(PlayerActions, aTransformedCharacterOutOfTimeAttacksNoMore) {
    player.SetTransform(true);
    // With no time left the attack command is refused and its bit is not set either. The same call
    // at 10.0 sets the bit, so the remaining time alone decides.
    player.m_transformTime = 0.0f;
    EXPECT_FALSE(player.CommandAttack(1));
    EXPECT_EQ(player.GetCmdMask() & kCmdAttack, 0u);
    player.m_transformTime = 10.0f;
    player.CommandAttack(1);
    EXPECT_NE(player.GetCmdMask() & kCmdAttack, 0u) << "with time left the character's command runs";
    player.CommandFlag20000();
    EXPECT_NE(player.GetCmdMask() & kCmdFlag20000, 0u);
    // The command also switches the role to its second mode, besides setting its bit in the mask.
    EXPECT_TRUE(player.GetRole().IsMode2());
}

} // namespace
