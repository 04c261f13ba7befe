// The player's answers to the character's queries: hit immunity, brain activity, heat gain, loop
// actions, the hold-charge display value of the attack and action-change steps, and the ride in reach.
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Item/Item.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Obj/Playable/PlayableRides.h"
#include "Source_Dx11/Graphic/Camera.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace charatest;
using namespace playertest;

using HookPlayer = LentPlayer;

// Every test binds its players to this one set of motions, actions and parameters. Each test or
// table row builds a player of its own where leftover state would blur the result. The brains and
// the hit object also belong to the fixture and serve many players in turn, so a player only
// borrows them.
class PlayerHooks : public testing::Test {
protected:
    // The view is made from params, so params has to stay declared before view: members are
    // initialised in declaration order, whatever order this list has.
    PlayerHooks() : motions(CommonMotions()), actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    // A fatal failure here keeps the test body from running on tables that did not load.
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
    }
    // Restarts the one shared hit object with a new reaction class. The reference is good for one
    // check at a time, because the next call changes the same object.
    CAtkHitObj& Hit(std::int32_t reactClass) {
        AtkHitParam param;
        param.m_reactClass = reactClass;
        hit.Start(param);
        return hit;
    }

    // Declared first, so it is built before the other members and destroyed after them. The tests
    // below write to the shared play work.
    PlayWorkGuard playWork;
    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    CBrainBase pad{kBrainKindPad};
    // Kind 2 stands for a character run by neither the pad nor a script; kind 3 is the scripted
    // case.
    CBrainBase ai{2};
    CBrainBase scripted{3};
    CAtkHitObj hit;
};

// Each row names one state and one reaction class, and neighbouring rows differ in little, so a
// failure points at a single rule. The two loop steps show that immunity depends on the class as
// well: (15, 9) refuses class 6 but takes 7, while (15, 8) refuses 5 and 1 but takes 6 and 18.
TEST_F(PlayerHooks, hitImmunityFollowsTheDelayTheDefeatTheLoopStepsAndTheScriptedBrains) {
    using Setup = std::function<void(HookPlayer&)>;
    // Builds a setup step that puts the player into an action. The inner lambda copies kind and
    // number because it is called after this one has returned, when references to them would
    // dangle.
    const auto in = [](std::int32_t kind, std::int32_t number) {
        return [=](HookPlayer& p) {
            p.m_actKind = kind;
            p.m_actNo = number;
        };
    };
    struct Row {
        const char* what;
        Setup setup;
        std::int32_t reactClass;
        bool immune;
    };
    // Class 18 is the telling one: it lands on a standing character and through the timed phase,
    // yet not during the cut-in delay or on a defeated character who is down. Lying down alone
    // gives no immunity, as the row of the living character shows.
    const Row rows[] = {
        {"cut-in delay, class 18", [](HookPlayer& p) { p.SetCutinDelayTime(10.0f); }, 18, true},
        {"standing, class 18", [](HookPlayer&) {}, 18, false},
        {"standing, class 1", [](HookPlayer&) {}, 1, false},
        {"dead and down", [&](HookPlayer& p) { in(kActDead, 1)(p); p.SetVitality(0.0f); }, 18, true},
        {"alive and down", in(kActDead, 1), 1, false},
        {"dead, class 6", [](HookPlayer& p) { p.SetVitality(0.0f); }, 6, true},
        {"loop (15, 9), class 6", in(kActScript, 9), 6, true},
        {"loop (15, 9), class 7", in(kActScript, 9), 7, false},
        {"loop (15, 8), class 5", in(kActScript, 8), 5, true},
        {"loop (15, 8), class 1", in(kActScript, 8), 1, true},
        {"loop (15, 8), class 6", in(kActScript, 8), 6, false},
        {"loop (15, 8), class 18", in(kActScript, 8), 18, false},
        {"(15, 35) class 16 in the timed phase",
         [&](HookPlayer& p) { in(kActScript, 35)(p); p.SetStateFlag(kPlayerStateTimed); }, 16, false},
        {"timed phase", [](HookPlayer& p) { p.SetStateFlag(kPlayerStateTimed); }, 1, true},
        {"timed phase, class 18", [](HookPlayer& p) { p.SetStateFlag(kPlayerStateTimed); }, 18, false},
        {"(16, 2)", in(kActGuard, 2), 1, true},
        {"pad under time slow", [&](HookPlayer& p) { p.SetBrainPtr(&pad); GetPlayWork().timeSlow = 1; }, 1, true},
        {"partner under time slow", [&](HookPlayer& p) { p.SetBrainPtr(&ai); GetPlayWork().timeSlow = 1; }, 1, false},
        {"scripted brain", [&](HookPlayer& p) { p.SetBrainPtr(&scripted); }, 1, true},
    };
    for (const Row& row : rows) {
        HookPlayer p;
        BindPlayer(p, motions, actions, view);
        // The time slow sits in the shared play work, not in the player, so a fresh player does
        // not clear it. It is reset before the setup, which may raise it again for its own row.
        GetPlayWork().timeSlow = 0;
        row.setup(p);
        EXPECT_EQ(p.IsHitImmune(&Hit(row.reactClass)), row.immune) << row.what;
        // The brain outlives this player and goes on to the next row, so it is detached before the
        // player is destroyed.
        p.SetBrainPtr(nullptr);
    }
}

TEST_F(PlayerHooks, aPendingCostumeBreakStopsTheBrain) {
    HookPlayer p;
    BindPlayer(p, motions, actions, view);
    EXPECT_FALSE(p.IsBrainActive()) << "no brain";
    p.SetBrainPtr(&ai);
    EXPECT_TRUE(p.IsBrainActive());
    p.m_CosBreakPending = 1;
    EXPECT_FALSE(p.IsBrainActive());
    // The pending break is cleared first, so the next refusal can come only from the empty
    // vitality.
    p.m_CosBreakPending = 0;
    p.SetVitality(0.0f);
    EXPECT_FALSE(p.IsBrainActive());
    // The vitality is still zero here. The same defeat that stopped the AI brain is what the
    // scripted brain passes over in the no-down phase.
    p.SetBrainPtr(&scripted);
    p.SetStateFlag(kPlayerStateNoDown);
    EXPECT_TRUE(p.IsBrainActive()) << "a scripted brain goes on through the no-down phase";
    p.SetBrainPtr(nullptr);
}

// The rate is either 1 or 0, both exact as floats, so plain equality is enough. Attack 1 gains in
// full while attacks 12, 14 and 15 gain nothing, and the last row differs from the first only in
// the transformation.
TEST_F(PlayerHooks, theSpecialAttacksEventsAndTransformationGainNoHeat) {
    struct Row {
        std::int32_t kind;
        std::int32_t number;
        bool transformed;
        float rate;
    };
    const Row rows[] = {{kActStand, 0, false, 1.0f}, {kActAttack, 1, false, 1.0f}, {kActAttack, 12, false, 0.0f},
                        {kActAttack, 14, false, 0.0f}, {kActAttack, 15, false, 0.0f}, {kActScript, 3, false, 0.0f},
                        {kActStand, 0, true, 0.0f}};
    for (const Row& row : rows) {
        HookPlayer p;
        BindPlayer(p, motions, actions, view);
        p.m_actKind = row.kind;
        p.m_actNo = row.number;
        p.SetTransform(row.transformed);
        EXPECT_EQ(p.GetHeatGainRate(), row.rate) << row.kind << " " << row.number << " " << row.transformed;
    }
}

// Looping and breakable are separate answers. Action (15, 10) loops for characters 0, 1 and 5, but
// character 1 can be broken out of it; (15, 9) loops and is breakable even for character 0.
TEST_F(PlayerHooks, loopActionsAndTheUnbreakableChargeOfFiveCharacters) {
    struct Row {
        std::int32_t chara;
        std::int32_t kind;
        std::int32_t number;
        bool loop;
        bool breakable;
    };
    const Row rows[] = {{0, kActScript, 10, true, false}, {5, kActScript, 10, true, false},
                        {1, kActScript, 10, true, true},  {0, kActScript, 9, true, true},
                        {0, 5, 10, true, false},          {0, kActAttack, 7, true, true},
                        {0, kActAttack, 9, false, true},  {0, kActScript, 11, false, true}};
    for (const Row& row : rows) {
        HookPlayer p;
        BindPlayer(p, motions, actions, view);
        p.SetCharaId(row.chara);
        p.m_actKind = row.kind;
        p.m_actNo = row.number;
        EXPECT_EQ(p.IsLoopAction(), row.loop) << row.chara << " (" << row.kind << ", " << row.number << ")";
        EXPECT_EQ(p.IsActionBreakable(), row.breakable) << row.chara << " (" << row.kind << ", " << row.number << ")";
    }
}

TEST_F(PlayerHooks, theHoldValueFollowsTheChargeAndDropsWhenAnActionChangeCutsTheHoldShort) {
    HookPlayer p;
    BindPlayer(p, motions, actions, view);
    // The value shown is 1 while a charge is held and 2 once it is released.
    p.m_bHoldCharge[0] = 1;
    p.UpdateAttack();
    EXPECT_EQ(p.GetRole().GetHoldValue(), 1);
    p.m_bHoldCharge[0] = 0;
    p.UpdateAttack();
    EXPECT_EQ(p.GetRole().GetHoldValue(), 2);

    // Holding the second charge brings the value back to 1, so the next two steps can tell whether
    // leaving the action lowers it.
    p.m_bHoldCharge[1] = 1;
    p.UpdateAttack();
    p.m_holdTime[0] = p.m_holdTime[1] = 0.1f;
    p.LeaveAction(kActAttack, 1, kActStand, 0);
    EXPECT_EQ(p.GetRole().GetHoldValue(), 1) << "a hold of exactly 0.1 stays shown";
    // Only the second time goes below the limit and the first stays at 0.1, so one hold cut short
    // is enough to drop the value to 2.
    p.m_holdTime[1] = 0.05f;
    p.LeaveAction(kActAttack, 1, kActStand, 0);
    EXPECT_EQ(p.GetRole().GetHoldValue(), 2);
    EXPECT_EQ(p.m_AttackFlagOn, 0);
}

// Both calls go to the same standing action, so only the action being left makes the difference:
// attack 1 keeps the mode and attack 14 ends it.
TEST_F(PlayerHooks, leavingTheRankAttackEndsTheKachidokiMode) {
    HookPlayer p;
    BindPlayer(p, motions, actions, view);
    p.m_bKachidoki = 1;
    p.LeaveAction(kActAttack, 1, kActStand, 0);
    EXPECT_TRUE(p.IsKachidokiMode());
    p.LeaveAction(kActAttack, 14, kActStand, 0);
    EXPECT_FALSE(p.IsKachidokiMode());
}

TEST_F(PlayerHooks, theBlowHitIsOneWideAreaHitAroundTheCharacter) {
    // Keeps a copy of each request and creates no hit object: it answers handle 0, and Get finds
    // nothing. The blow is judged by its parameters alone.
    struct Sink : IAtkHitSink {
        std::int32_t Create(const AtkHitParam& param) override {
            made.push_back(param);
            return 0;
        }
        CAtkHitObj* Get(std::int32_t) override { return nullptr; }
        std::vector<AtkHitParam> made;
    } sink;
    SetAtkHitSink(&sink);
    HookPlayer p;
    BindPlayer(p, motions, actions, view);
    p.SetTeam(0);
    p.CreateBlowHit();
    // Taken back before the first fatal check, which could leave the test early while the global
    // pointer still named this local sink.
    SetAtkHitSink(nullptr);
    // Fatal, because the lines below read the first element.
    ASSERT_EQ(sink.made.size(), 1u);
    const AtkHitParam& a = sink.made[0];
    EXPECT_EQ(a.m_pOwner, &p);
    EXPECT_EQ(a.m_reactClass, 19);
    EXPECT_EQ(a.m_reaction, 12);
    EXPECT_EQ(a.m_shape.kind, HIT_SHAPE_SPHERE);
    EXPECT_EQ(a.m_shape.d[0], 100.0f);
    EXPECT_EQ(a.m_damage, 1.0f);
    EXPECT_EQ(a.m_life, 6.0f);
    EXPECT_EQ(a.m_guardDamage, 99999.0f);
}

TEST_F(PlayerHooks, theHitTestWidensItsRadiusWhileMovingAndLetsEverythingTouchInsideTheEventCamera) {
    // A volume from (0, 1, 0) along +x at the character's chest.
    Vyxlib::CCamera volume;
    volume.Init();
    volume.SetEye({0.0f, 1.0f, 0.0f, 1.0f});
    volume.SetTarget({10.0f, 1.0f, 0.0f, 1.0f});
    struct Row {
        const char* name;
        std::int32_t kind;
        float x;
        bool stream;
        bool touches;
    };
    // At 0.5 units a standing or attacking character touches the volume, but a moving or struck
    // one is still too near its start; at 0.3 even the standing one is. The event camera lifts
    // both the nearness and the behind limits, and the last row shows that the event action
    // without that camera does not.
    const Row rows[] = {{"standingHalfAUnitAway", kActStand, 0.5f, false, true},
                        {"movingHalfAUnitAway", kActMove, 0.5f, false, false},
                        {"struckHalfAUnitAway", kActDamage, 0.5f, false, false},
                        {"attackingHalfAUnitAway", kActAttack, 0.5f, false, true},
                        {"standingTooNear", kActStand, 0.3f, false, false},
                        {"behindTheStart", kActStand, -5.0f, false, false},
                        {"farAhead", kActMove, 5.0f, false, true},
                        {"tooNearInsideTheEventCamera", kActScript, 0.3f, true, true},
                        {"behindInsideTheEventCamera", kActScript, -5.0f, true, true},
                        {"tooNearInAnEventWithoutItsCamera", kActScript, 0.3f, false, false}};
    for (const Row& row : rows) {
        HookPlayer p;
        CCameraCtrl cameras;
        cameras.Init();
        // The player is handed only the volume, so the camera kind reaches it through shared
        // state. That is why every row runs its own Init and Exit.
        cameras.m_eKind = row.stream ? CAMERA_KIND_STREAM : CAMERA_KIND_BACK;
        p.SetPos({row.x, 0.0f, 0.0f, 1.0f});
        p.m_actKind = row.kind;
        EXPECT_EQ(p.IsInCameraFront(&volume), row.touches) << row.name;
        cameras.Exit();
    }
}

// A HUD that records the item notices it is given.
// The stage's rides: one waiting ride within reach, or none.
class ReachRides : public IPlayableRides {
public:
    // Publishes itself for as long as it lives, and the destructor withdraws it. Two of these
    // alive at once would replace each other.
    ReachRides() { SetPlayableRides(this); }
    ~ReachRides() override { SetPlayableRides(nullptr); }
    // Gives the same answer for any character, so a test sets near directly instead of placing
    // rides.
    CActRide* FindRideNear(const CActCharacter*) const override { return near; }
    CActRide* near = nullptr;
};

TEST_F(PlayerHooks, thePadPlayerKnowsARideIsInReachWhileOnFootAndNotTransformed) {
    HookPlayer player;
    BindPlayer(player, motions, actions, view);
    HookPlayer mount;
    ReachRides rides;
    struct Case {
        const char* what;
        bool pad, riding, transformed, nearRide;
        std::uint8_t reach;
    };
    // One player goes through all the rows, so each row sets every condition again. The first row
    // raises the byte, and the second proves that it is also cleared when no ride is near.
    for (const Case& c : {Case{"on foot beside a ride", true, false, false, true, 1},
                          Case{"no ride near", true, false, false, false, 0},
                          Case{"already riding", true, true, false, true, 0},
                          Case{"transformed", true, false, true, true, 0},
                          Case{"an AI's character keeps the byte", false, false, false, false, 1}}) {
        player.SetBrainPtr(c.pad ? &pad : &ai);
        player.SetRide(c.riding ? &mount : nullptr);
        player.m_bTransform = c.transformed ? 1 : 0;
        // Any ride answers "in reach" (the player only tests the answer; it never touches the ride).
        rides.near = c.nearRide ? reinterpret_cast<CActRide*>(&mount) : nullptr;
        // Raised by hand because the row before left it at 0. With no ride near, an update for
        // this character would clear it, so a remaining 1 shows that it was left alone.
        if (!c.pad) {
            player.m_RideInReach = 1;
        }
        player.UpdateSpecial();
        EXPECT_EQ(player.m_RideInReach, c.reach) << c.what;
    }
    // The mount is declared after the player and is destroyed first, so the player must let go of
    // it here.
    player.SetRide(nullptr);
    player.SetBrainPtr(nullptr);
}

class NoticeHud : public IActionHud {
public:
    bool PushItem(std::int32_t item) override {
        pushed.push_back(item);
        return true;
    }
    std::vector<std::int32_t> pushed;
};

// Kinds 7 and 8 mark the edge: the pad player's 7 is noticed and 8 is not. Kind 3 lies within the
// range, so its absence from the result comes from the brain, either the AI's or none.
TEST_F(PlayerHooks, onlyThePadPlayersPickUpsOfTheFirstEightKindsReachTheHudsNotices) {
    NoticeHud hud;
    PublishActionHud(&hud);
    HookPlayer p;
    struct Row {
        CBrainBase* brain;
        ITEM_KIND kind;
    };
    for (const Row& row : {Row{&pad, 0}, Row{&pad, 7}, Row{&pad, 8}, Row{&pad, 19}, Row{&ai, 3}, Row{nullptr, 3}}) {
        p.SetBrainPtr(row.brain);
        CItem item;
        ItemAppearRecord record;
        record.kind = row.kind;
        item.Setup(record, -1);
        p.OnItemPicked(&item);
    }
    // Picking up nothing is allowed and adds no notice.
    p.OnItemPicked(nullptr);
    p.SetBrainPtr(nullptr);
    // The HUD is a local object and must not stay published after the test.
    PublishActionHud(nullptr);
    EXPECT_EQ(hud.pushed, (std::vector<std::int32_t>{0, 7}));
}

} // namespace
