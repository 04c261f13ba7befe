// The partner brain that plays out a switched-out character's exit, and the assault brain that brings
// the third character in for one attack.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Obj/Brain/BrainAssault.h"
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/Brain/FriendAI.h"
#include "Game/Obj/Playable/ActPlayable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A player body whose actions are only recorded, so the brains' tests set them by hand.
class SidePlayer : public CActPlayable {
public:
    SidePlayer() {
        ResetData();
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
    }
    // Exit() runs while this class is still whole, so it has to be called here and not left to a
    // base destructor.
    ~SidePlayer() override { Exit(); }
    // Sets the action at once and plays nothing, so it stays current until a test sets another.
    // That lets a test decide exactly when an action ends.
    void SetAction(std::int32_t kind, std::int32_t number) override {
        m_actKind = kind;
        m_actNo = number;
        actions.push_back({kind, number});
    }
    // Returning true tells the brain that each attack was accepted. No attack action starts by
    // itself, so a test has to follow with SetAction(kActAttack, ...).
    bool CommandAttack(std::int32_t kind) override {
        attacks.push_back(kind);
        return true;
    }
    // Exactly one state answers true: 0 while `ground` is set, 1 while it is clear.
    bool IsMoveState(std::int32_t state) const override { return state == (ground ? 0 : 1); }
    void StopEffects() override { ++effectStops; }
    // Keeps a signed running total, so a cost shows up as a negative number. The total is never
    // reset between rows or calls.
    void AddHeatGauge(float amount, bool) override { heatAdded += amount; }
    void StartHisyo(std::int32_t kind) override { arts.push_back(kind); }

    std::vector<std::pair<std::int32_t, std::int32_t>> actions;
    std::vector<std::int32_t> attacks;
    std::vector<std::int32_t> arts;
    bool ground = true;
    int effectStops = 0;
    float heatAdded = 0.0f;
};

class PartnerBrain : public testing::Test {
protected:
    void SetUp() override {
        brain.Init();
        brain.AttachPlayable(&partner);
        partner.SetBrainPtr(&brain);
        partner.SetUpdateEnable(true);
    }
    // Members are destroyed in reverse order, so `brain` goes before `partner`. Without this the
    // partner would still point at a dead brain while its destructor runs Exit().
    void TearDown() override { partner.SetBrainPtr(nullptr); }
    SidePlayer partner;
    CFriendAI brain;
};

TEST_F(PartnerBrain, initSetsItsKindAndHidesTheCharacter) {
    EXPECT_EQ(brain.GetKind(), kBrainKindFriend);
    EXPECT_EQ(brain.GetMode(), kFriendHidden);
    // SetUp switched updating on, so the false below can only come from this Think.
    brain.Think(partner, 1.0f);
    EXPECT_FALSE(partner.IsUpdateEnable());
}

TEST_F(PartnerBrain, aDefeatedPartnerLeavesAfter211UpdatesInItsDownAction) {
    brain.SetMode(kFriendDown);
    partner.SetAction(kActScript, 0);
    int updates = 0;
    // The cap of 400 ends the loop if the partner never leaves. The update that switches it off is
    // counted too, so the 211th Think is the one that hides it.
    while (partner.IsUpdateEnable() && updates < 400) {
        brain.Think(partner, 1.0f);
        ++updates;
    }
    EXPECT_EQ(updates, 211);
    EXPECT_EQ(brain.GetMode(), kFriendHidden);
    EXPECT_EQ(partner.effectStops, 1);
}

TEST_F(PartnerBrain, aPartnerThatNeverLiesDownStays) {
    brain.SetMode(kFriendDown);
    partner.SetAction(kActStand, 0);
    // 300 updates are well past the 211 that suffice in the down action. The mode time still reads
    // 0 afterwards, so time spent in any other action, here standing, does not count towards
    // leaving.
    for (int i = 0; i < 300; ++i) {
        brain.Think(partner, 1.0f);
    }
    EXPECT_TRUE(partner.IsUpdateEnable());
    EXPECT_FLOAT_EQ(brain.GetModeTime(), 0.0f);
}

TEST_F(PartnerBrain, theExitAndBusyModesLeaveOnceTheirActionEnds) {
    struct Row {
        FriendMode mode;
        std::int32_t kind, number; // the action it waits out
        bool ground;
        FriendMode after;
    };
    const Row rows[] = {
        {kFriendExit, kActRecover, 1, true, kFriendExit},
        {kFriendExit, kActRecover, 1, false, kFriendExit}, // in the air: no smoke, still off
        {kFriendBusy, kActAttack, 7, true, kFriendHidden},
        {kFriendBusy, kActScript, 9, true, kFriendHidden},
    };
    // The brain is never handed this controller, yet its smoke requests are expected in this
    // queue, so it is set up before the first Think.
    CEffectCtrl effects;
    effects.Init();
    for (const Row& row : rows) {
        // The queue is shared by all rows, so each row compares with the count it started from.
        // The expected growth is 1, 0, 1, 1.
        const std::int32_t queued = effects.GetQueueCount();
        // The row before ended with updating switched off, so it must be switched on again for the
        // waiting check to mean anything.
        partner.SetUpdateEnable(true);
        partner.ground = row.ground;
        brain.SetMode(row.mode);
        partner.SetAction(row.kind, row.number);
        brain.Think(partner, 1.0f);
        EXPECT_TRUE(partner.IsUpdateEnable()) << row.mode << " waits while the action runs";
        // Any change away from the awaited action counts as its end; standing is used here. The
        // next Think then has to switch the partner off in that same update.
        partner.SetAction(kActStand, 0);
        brain.Think(partner, 1.0f);
        EXPECT_FALSE(partner.IsUpdateEnable()) << row.mode;
        EXPECT_EQ(brain.GetMode(), row.after) << row.mode;
        EXPECT_EQ(effects.GetQueueCount() - queued, row.ground ? 1 : 0) << row.mode << ": smoke on the ground only";
        if (row.ground) {
            EffectRequest smoke;
            // The newest request sits at count - 1. The assert stops the test before `smoke` is
            // read without having been filled.
            ASSERT_TRUE(effects.GetQueued(effects.GetQueueCount() - 1, &smoke));
            EXPECT_STREQ(smoke.name, "com_doron00");
            EXPECT_FLOAT_EQ(smoke.scale[0], 1.1f);
        }
    }
    effects.Exit();
}

TEST_F(PartnerBrain, aTinyFrameTimeRunsNoStep) {
    brain.SetMode(kFriendExit);
    partner.SetAction(kActStand, 0);
    // Standing means the awaited action is already over, so a full frame would switch the partner
    // off. Only the tiny frame time holds it back.
    brain.Think(partner, 0.000001f);
    EXPECT_TRUE(partner.IsUpdateEnable());
}

TEST_F(PartnerBrain, withoutAnEnemyTheTargetIsTheLocalPlayerUnlessNoFollow) {
    // Starts at 0 so that the 1 checked below must have been written by ChooseTarget.
    std::uint8_t flag = 0;
    EXPECT_EQ(brain.ChooseTarget(&flag), GetLocalPlayer());
    EXPECT_EQ(flag, 1);
    brain.SetNoFollow(true);
    EXPECT_EQ(brain.ChooseTarget(&flag), nullptr);
}

TEST(PlayerBusyAction, isTheLoopedChargeTheFifthCategoryAndTheHeavyAttacks) {
    SidePlayer p;
    struct Row {
        std::int32_t kind, number;
        bool busy;
    };
    const Row rows[] = {{kActScript, 8, true},  {kActScript, 10, true}, {kActScript, 11, false},
                        {kActKind5, 0, true},   {kActAttack, 6, true},  {kActAttack, 8, true},
                        {kActAttack, 5, false}, {kActStand, 0, false}};
    // The edges matter: script action 10 is busy but 11 is not, and attack 6 is busy but 5 is not.
    for (const Row& row : rows) {
        p.SetAction(row.kind, row.number);
        EXPECT_EQ(IsPlayerBusyAction(p), row.busy) << row.kind << "," << row.number;
    }
}

class AssaultBrain : public testing::Test {
protected:
    void SetUp() override {
        brain.Init();
        brain.AttachPlayable(&third);
        // The caller stands away from the origin, at height 0, which the check of the appearing
        // height relies on.
        caller.SetPos(Vector4{10.0f, 0.0f, 5.0f, 1.0f});
    }
    // Starts a call with the default cost fields, so tests about costs build their own request.
    void Call(std::int16_t command) {
        AssaultRequest request;
        request.command = command;
        request.appearFlag = 1;
        brain.Start(request, &caller);
    }
    SidePlayer third;
    SidePlayer caller;
    CBrainAssault brain;
};

TEST_F(AssaultBrain, staysHiddenAndSwitchedOffWhileIdle) {
    EXPECT_EQ(brain.GetKind(), kBrainKindAssault);
    third.SetUpdateEnable(true);
    brain.Think(third, 1.0f);
    EXPECT_FALSE(third.IsUpdateEnable());
    EXPECT_TRUE(brain.IsReady());
    EXPECT_FLOAT_EQ(brain.GetProgress(), 1.0f);
}

TEST_F(AssaultBrain, aSmallOffsetIsAddedUnturned) {
    const float o[3] = {0.1f, 0.0f, 0.1f};
    // The offset is about 0.14 long and the angle 1.5 is ignored: 1 + 0.1 = 1.1 and 3 + 0.1 = 3.1.
    // Had it been turned, z would come out near 2.91.
    const Vector4 at = brain.CalcAppearPos(Vector4{1.0f, 2.0f, 3.0f, 1.0f}, 1.5f, Vector4{}, o);
    EXPECT_FLOAT_EQ(at.x, 1.1f);
    EXPECT_FLOAT_EQ(at.z, 3.1f);
    const float far[3] = {0.0f, 0.0f, 1.0f};
    // A quarter turn carries an offset of 1 along z over to x.
    const Vector4 turned = brain.CalcAppearPos(Vector4{}, 1.5707964f, Vector4{}, far);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f) << "a larger one turns with the caller";
    EXPECT_NEAR(turned.z, 0.0f, 1e-5f);
}

TEST_F(AssaultBrain, aPlainComboRepeatsKindOneAndLeavesWhenTheAttacksEnd) {
    Call(0);
    EXPECT_TRUE(third.IsUpdateEnable());
    EXPECT_FLOAT_EQ(brain.GetProgress(), 0.0f);
    EXPECT_FALSE(brain.IsReady());
    third.SetAction(kActStand, 0);
    brain.Think(third, 1.0f);
    // SidePlayer only records the command, so the attack is put in place by hand. Both Thinks that
    // follow ask for kind 1 again, which makes three with the one from standing.
    third.SetAction(kActAttack, 0);
    brain.Think(third, 1.0f);
    brain.Think(third, 1.0f);
    EXPECT_EQ(third.attacks, (std::vector<std::int32_t>{1, 1, 1}));
    // The same standing action that let the first attack start now ends the call, because an
    // attack has been seen in between.
    third.SetAction(kActStand, 0);
    brain.Think(third, 1.0f);
    EXPECT_EQ(brain.GetState(), 0);
    EXPECT_FALSE(third.IsUpdateEnable());
}

TEST_F(AssaultBrain, commandsGiveTheirAttackKindOrArt) {
    std::vector<std::int32_t>& arts = third.arts;
    struct Row {
        std::int16_t command;
        std::int32_t attack; // -1: none
        std::int32_t art;
    };
    for (const Row row : {Row{4, 11, -1}, Row{1, 8, -1}, Row{8, 22, -1}, Row{10, -1, 1}}) {
        // `third` lives through all rows, so the records are emptied to show only what this
        // command asked for.
        third.attacks.clear();
        arts.clear();
        Call(row.command);
        third.SetAction(kActStand, 0);
        brain.Think(third, 1.0f);
        // A -1 in the row means that the list must stay empty: command 10 starts art 1 and no
        // attack, while command 4 gives attack 11 and no art.
        EXPECT_EQ(third.attacks, row.attack >= 0 ? std::vector<std::int32_t>{row.attack} : std::vector<std::int32_t>{})
            << row.command;
        EXPECT_EQ(arts, row.art >= 0 ? std::vector<std::int32_t>{row.art} : std::vector<std::int32_t>{}) << row.command;
        // Going into an attack and back to standing ends the call, so the next row starts from
        // state 0.
        third.SetAction(kActAttack, 0);
        brain.Think(third, 1.0f);
        third.SetAction(kActStand, 0);
        brain.Think(third, 1.0f);
        EXPECT_EQ(brain.GetState(), 0) << row.command << ": back in a basic action, it leaves";
    }
}

TEST_F(AssaultBrain, theRemainingTimeReadsInTenthsOfASecond) {
    Call(0);
    third.SetAction(kActDamage, 0); // not basic: the pattern waits
    for (int i = 0; i < 15; ++i) {
        brain.Think(third, 1.0f);
    }
    // Progress of 0.25 after 15 updates means a span of 60. The 45 left are 0.75 of a second, cut
    // down to 0.7 and not rounded up.
    EXPECT_NEAR(brain.GetRemainSeconds(), 0.7f, 1e-6f);
    EXPECT_NEAR(brain.GetProgress(), 0.25f, 1e-6f);
}

TEST_F(AssaultBrain, aCallDownedOrOutOfTimeBeforeItsFirstAttackEnds) {
    Call(0);
    third.SetAction(kActDamage, 0);
    third.SetVitality(0.0f);
    brain.Think(third, 1.0f);
    EXPECT_EQ(brain.GetState(), 0) << "downed before its basic action";
    third.SetVitality(100.0f);
    // Lets the first call finish completely, so the second one begins with an idle brain.
    while (brain.IsActive()) {
        brain.Think(third, 1.0f);
    }
    Call(0);
    // The action is still kActDamage, so no attack can begin. 61 updates are one more than the
    // span of 60.
    for (int i = 0; i < 61; ++i) {
        brain.Think(third, 1.0f);
    }
    EXPECT_EQ(brain.GetState(), 0) << "its time ran out";
}

TEST_F(AssaultBrain, theCallCostsHeatAndAppearsStanding) {
    AssaultRequest request;
    request.costAmount = 300;
    brain.Start(request, &caller);
    // The cost kind is left at its default, which charges heat. The caller pays and not the
    // character that appears, as a negative amount.
    EXPECT_FLOAT_EQ(caller.heatAdded, -300.0f);
    ASSERT_FALSE(third.actions.empty());
    EXPECT_EQ(third.actions.back(), (std::pair<std::int32_t, std::int32_t>{kActJump, 0}));
    Vector4 at;
    third.GetPos(&at);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
}

TEST_F(AssaultBrain, aLifeCostTakesAShareOfTheCallersMaximum) {
    struct Row {
        float vitality;
        float wait; // the caller's scapegoat wait
        std::int16_t cost;
        float after;
    };
    const Row rows[] = {
        {80.0f, 0.0f, 25, 55.0f}, // a quarter of the maximum 100
        {80.0f, 1.0f, 25, 80.0f}, // nothing during a wait
        {0.0f, 0.0f, 25, 0.0f},   // nor once down
        {95.0f, 0.0f, -20, 100.0f}, // a negative cost stops at the maximum
    };
    // The cost is a percentage of the maximum, not of what is left: 80 - 25 = 55. With -20 the sum
    // would be 115, so it stops at 100.
    for (const Row& row : rows) {
        caller.SetVitality(row.vitality);
        caller.SetScapegoatWait(row.wait);
        AssaultRequest request;
        request.costKind = 1;
        request.costAmount = row.cost;
        // No Think runs between the rows, so each Start charges its cost even though the call
        // before has not been played out.
        brain.Start(request, &caller);
        EXPECT_FLOAT_EQ(caller.GetVitality(), row.after) << row.vitality << " " << row.wait << " " << row.cost;
        // The heat total runs over all rows, so 0 here shows that no life cost so far has touched
        // the gauge.
        EXPECT_FLOAT_EQ(caller.heatAdded, 0.0f);
    }
}

} // namespace
