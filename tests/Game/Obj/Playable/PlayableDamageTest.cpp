// The player's hits and damage: the landed hit's charge and life steal, the hits that cannot kill,
// costume breaks and wear, the defeat with and without a partner, and the defeat clean-up.
#include "Game/Global/GameWork.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace charatest;
using namespace playertest;

// One number answers for both the break level and the break stage, so a test sets them without
// wearing the costume down first. Motion 17 is the only one the player can claim to have, and it
// bears the same number as the defeat cut-in that depends on it.
class DamagePlayer : public LentPlayer {
public:
    std::int32_t GetCosBreakLevel() const override { return level; }
    std::int32_t GetCosBreakStage() const override { return level; }
    bool HasHisyoMotion(std::int32_t number) const override { return number == 17 && defeatMotion; }
    // A built model as the partner test sees it (no part is ever reached).
    void SetPartsNum(std::int32_t n) { m_iPartsNum = n; }
    std::int32_t level = 0;
    bool defeatMotion = true;
};

// Two bound players face each other, with the enemy as the owner of every hit made by Hit().
// Skills and costume damage depend on global state, which SetUp opens and TearDown puts back, so
// the tests do not affect one another.
class PlayerDamage : public testing::Test {
protected:
    PlayerDamage()
        : motions(CommonMotions()), actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        BindPlayer(player, motions, actions, view);
        BindPlayer(enemy, motions, actions, view);
        enemy.SetCharaId(5);
        // The same team number goes into the hits below, which sets them apart from the player's
        // own side.
        enemy.SetTeam(1);
        // Every skill unlocked.
        CGameCom::SetActiveCharaRanks({[] { return 5; }, [] { return 5; }});
        // Costume damage on.
        GetGameWork().optionFlags |= 1u << 4;
    }
    void TearDown() override {
        CGameCom::SetActiveCharaRanks({});
        GetGameWork().optionFlags = savedOptions;
        // Some tests install a source that hands out their own local players, so it must not stay
        // in place after them.
        SetPlayerSource(nullptr);
        // The pad brain is declared after the player and so is destroyed before it; the pointer is
        // dropped while the brain still exists.
        player.SetBrainPtr(nullptr);
    }
    // A new hit of the enemy: each hit object counts once.
    CAtkHitObj& Hit(float damage, std::uint32_t kind = 1, std::int32_t reaction = 0) {
        AtkHitParam param;
        param.m_pOwner = &enemy;
        param.m_team = 1;
        param.m_damage = damage;
        param.m_hitKind = kind;
        param.m_reaction = reaction;
        // The hits are held by pointer, so the references handed out earlier stay valid when the
        // vector grows.
        hits.push_back(std::make_unique<CAtkHitObj>());
        hits.back()->Start(param);
        return *hits.back();
    }

    std::uint32_t savedOptions = GetGameWork().optionFlags;
    PlayWorkGuard playWork;
    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    DamagePlayer player;
    DamagePlayer enemy;
    CBrainBase pad{kBrainKindPad};
    std::vector<std::unique_ptr<CAtkHitObj>> hits;
};

// Full vitality is 300, so 20 percent is 60 and still saves the player, while 15 percent is 45 and
// does not. The border itself counts as enough. All rows share one player, and the lethal one
// stands last; a row after it would start with whatever the defeat left behind.
TEST_F(PlayerDamage, theEnduranceSkillKeepsThePadPlayerAliveFromAFifthOfItsVitality) {
    struct Row {
        float percent;
        bool survives;
    };
    const Row rows[] = {{25.0f, true}, {20.0f, true}, {15.0f, false}};
    player.SetBrainPtr(&pad);
    for (const Row& row : rows) {
        player.SetVitality(300.0f * row.percent / 100.0f);
        CAtkHitObj& hit = Hit(1000.0f);
        player.Damage(&hit);
        if (row.survives) {
            EXPECT_FLOAT_EQ(player.GetVitality(), 1.0f) << row.percent;
        } else {
            EXPECT_LE(player.GetVitality(), 0.0f) << row.percent;
        }
        // The player survives without the hit being rewritten, so the flag that would make it
        // non-lethal still reads 0.
        EXPECT_EQ(hit.GetParam().m_bNonLethal, 0) << "the hit itself is left as it came";
    }
}

// The final battle is marked both in the play work and on the player. A hit of 1000 on vitality 5
// stops at 1, and Release(false), which otherwise sets the vitality to 0, leaves that 1 alone.
TEST_F(PlayerDamage, inTheFinalBattleThePlayersHitsCannotKillItAndItsReleaseDoesNothing) {
    GetPlayWork().finalBattle = 1;
    player.m_bFinalBattle = 1;
    player.SetVitality(5.0f);
    player.Damage(&Hit(1000.0f));
    EXPECT_FLOAT_EQ(player.GetVitality(), 1.0f);
    player.Release(false);
    EXPECT_FLOAT_EQ(player.GetVitality(), 1.0f);
}

// AcceptHit runs on the side that landed the hit, with the target as its second argument. From
// 1.99 the first hit reaches the limit of 2.01 and the second adds nothing. That limit lies just
// above 2.0, where the charge rates are already at their highest tested step. With the charge off,
// the gauge stays at 0.5.
TEST_F(PlayerDamage, theChargeGaugeFillsFromLandedHitsUpToItsLimit) {
    player.m_GaugeOn = 1;
    player.m_Gauge = 1.99f;
    player.AcceptHit(&Hit(30.0f), &enemy, true);
    EXPECT_FLOAT_EQ(player.m_Gauge, 2.01f);
    player.AcceptHit(&Hit(30.0f), &enemy, true);
    EXPECT_FLOAT_EQ(player.m_Gauge, 2.01f);
    player.m_GaugeOn = 0;
    player.m_Gauge = 0.5f;
    player.AcceptHit(&Hit(30.0f), &enemy, true);
    EXPECT_FLOAT_EQ(player.m_Gauge, 0.5f);
}

// Vitality goes from 100 to 130, exactly the 30 dealt, and stays well under the full 300, so no
// upper limit comes into it.
TEST_F(PlayerDamage, thePadPlayerStealsTheDamageItDeals) {
    player.SetBrainPtr(&pad);
    player.SetVitality(100.0f);
    player.AcceptHit(&Hit(30.0f), &enemy, true);
    EXPECT_FLOAT_EQ(player.GetVitality(), 130.0f);
}

// All three conditions must hold: option bit 13, the player's own lock-on flag, and a hit reaction
// of 7 or 9. The last three rows each take one of them away.
TEST_F(PlayerDamage, aFlyingSpecialsHitLocksOnToItsTargetWhereTheOptionAndTheCharacterAllow) {
    struct Row {
        bool option;
        std::uint8_t enabled;
        std::int32_t reaction;
        bool locks;
    };
    const Row rows[] = {{true, 1, 7, true},
                        {true, 1, 9, true},
                        {false, 1, 7, false},
                        {true, 0, 7, false},
                        {true, 1, 0, false}};
    // The target is made alive and active before it is offered for the lock-on.
    enemy.SetVitality(100.0f);
    enemy.SetActive(1);
    for (const Row& row : rows) {
        // Built from the saved flags and not from the current ones, so every row starts from the
        // same options and differs only in bit 13.
        GetGameWork().optionFlags = row.option ? savedOptions | 1u << 13 : savedOptions & ~(1u << 13);
        player.SetLockOnTarget(nullptr);
        player.m_bLockOnEnable = row.enabled;
        player.AcceptHit(&Hit(30.0f, 1, row.reaction), &enemy, true);
        EXPECT_EQ(player.GetLockOnTarget(), row.locks ? &enemy : nullptr) << row.option << row.reaction;
        // The target's part is chosen when the outbox is flushed, after the round.
        EXPECT_EQ(player.GetOutboxCount(), row.locks ? 1 : 0) << row.option << row.reaction;
        // Emptying the outbox here lets the count in the next row start from 0 again.
        player.FlushOutbox();
    }
}

// Kind 6 is the heavy hit. At level 1 it asks for level 2 and leaves the request pending, to be
// played later by the motion event update. At level 2 the next level would be 3, and a hit of 100
// on vitality 5 asks for nothing, so both fields stay 0.
TEST_F(PlayerDamage, aHeavyHitRaisesTheBreakByOneLevelAndDropsItPastTwo) {
    player.SetVitality(300.0f);
    player.level = 1;
    CAtkHitObj& heavy = Hit(10.0f, 6);
    // Hit() has no argument for this flag, so it is set on the started hit before Damage reads it.
    const_cast<AtkHitParam&>(heavy.GetParam()).m_flag2 = 1;
    player.Damage(&heavy);
    EXPECT_EQ(player.m_CosBreakPending, 1);
    EXPECT_EQ(player.m_CosBreakLevelShown, 2);

    DamagePlayer second;
    BindPlayer(second, motions, actions, view);
    second.level = 2;
    second.SetVitality(5.0f);
    second.Damage(&Hit(100.0f, 6));
    EXPECT_EQ(second.m_CosBreakPending, 0) << "a lethal heavy hit at level 2 asks no further break";
    EXPECT_EQ(second.m_CosBreakLevelShown, 0);
}

// The full durability is 450, so at stage 0 the threshold is 297. The player starts at 307, and a
// hit of 20 would leave 287 but is held at 297. At stage 1 the threshold is 148.5, and 158.5 is
// held there instead of falling to 138.5.
TEST_F(PlayerDamage, theDurabilityHoldsAtItsThresholdUntilATearingHitComes) {
    struct Row {
        std::int32_t stage;
        float threshold;
    };
    for (const Row row : {Row{0, 0.66f}, Row{1, 0.33f}}) {
        DamagePlayer p;
        BindPlayer(p, motions, actions, view);
        p.level = row.stage;
        p.SetVitality(300.0f);
        p.m_actKind = kActDamage;
        p.m_actNo = 1;
        // A hit of 20 takes the durability from 10 above the threshold to 10 below it.
        p.m_CostumeHp = p.GetCostumeHpMax() * row.threshold + 10.0f;
        p.Damage(&Hit(20.0f, 1, 0));
        EXPECT_FLOAT_EQ(p.m_CostumeHp, p.GetCostumeHpMax() * row.threshold) << row.stage;
    }
}

// Reaction 8 is the tearing one: it is not held at the threshold, so 307 falls to 287. Crossing it
// asks for cut-in 29 from stage 0 and 30 from stage 1.
TEST_F(PlayerDamage, aTearingHitBelowTheThresholdAsksForTheBreakCutInUnlessTimeRunsSlow) {
    FakeCutinField field;
    for (const std::int32_t stage : {0, 1, 0}) {
        // True only on the third pass, once the first two have each made their request. That pass
        // repeats stage 0 in slow time, so the list must still end at 29 and 30, while the
        // durability falls as before.
        const bool slow = field.requests.size() == 2;
        GetPlayWork().timeSlow = slow ? 1 : 0;
        DamagePlayer p;
        BindPlayer(p, motions, actions, view);
        p.level = stage;
        p.SetVitality(300.0f);
        p.m_actKind = kActDamage;
        p.m_actNo = 1;
        p.m_CostumeHp = p.GetCostumeHpMax() * (stage == 0 ? 0.66f : 0.33f) + 10.0f;
        const float before = p.m_CostumeHp;
        p.Damage(&Hit(20.0f, 1, 8));
        EXPECT_FLOAT_EQ(p.m_CostumeHp, before - 20.0f) << "a tearing hit is not held";
    }
    EXPECT_EQ(field.requests, (std::vector<std::int32_t>{29, 30}));
}

// The first hit takes 450 to 405. After that the value must not move: not for an attacker with
// character id 70, and not for character 5 once the player is transformed. Vitality 300 outlasts
// the three hits of 45, so no defeat gets mixed in.
TEST_F(PlayerDamage, aHitStandingUpWearsNothingButTheDurabilityAndCommonEnemiesWearNothing) {
    player.SetVitality(300.0f);
    player.Damage(&Hit(45.0f));
    EXPECT_FLOAT_EQ(player.m_CostumeHp, 450.0f - 45.0f);
    enemy.SetCharaId(70);
    player.Damage(&Hit(45.0f));
    EXPECT_FLOAT_EQ(player.m_CostumeHp, 450.0f - 45.0f);
    player.SetTransform(true);
    enemy.SetCharaId(5);
    player.Damage(&Hit(45.0f));
    EXPECT_FLOAT_EQ(player.m_CostumeHp, 450.0f - 45.0f) << "no costume breaks or wear while transformed";
}

// Dividing 0 by 0 would give a NaN, which fails every threshold comparison; the rate is 1 instead,
// so such a costume counts as untouched.
TEST_F(PlayerDamage, aZeroDurabilityCountsAsWhole) {
    player.m_CostumeHpMax = 0.0f;
    player.m_CostumeHp = 0.0f;
    EXPECT_EQ(player.GetCostumeHpRate(), 1.0f);
}

TEST_F(PlayerDamage, thePadPlayerKilledWhileItsPartnerLivesPlaysNoDefeatCutIn) {
    FakeCutinField field;
    DamagePlayer partner;
    BindPlayer(partner, motions, actions, view);
    // The source is a lambda without captures, which can reach static variables but not the test's
    // locals. The pointers are assigned separately because a static is initialised only on the
    // first run.
    static DamagePlayer* s_partner = nullptr;
    static DamagePlayer* s_player = nullptr;
    s_partner = &partner;
    s_player = &player;
    SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? s_player : i == 1 ? s_partner : nullptr; });
    // The partner needs a part count above zero to pass as a built model, and so as a living
    // partner.
    partner.SetPartsNum(1);
    player.SetBrainPtr(&pad);
    player.SetVitality(10.0f);
    player.Damage(&Hit(100.0f));
    EXPECT_LE(player.GetVitality(), 0.0f);
    // With the partner alive the defeat is only marked on the player, by the two state flags, and
    // no cut-in starts.
    EXPECT_TRUE(field.starts.empty());
    EXPECT_TRUE(player.IsStateFlag(kPlayerStateNoDown));
    EXPECT_TRUE(player.IsStateFlag(kPlayerStateTimed));
    ASSERT_EQ(field.removed.size(), 1u);

    // Alone, the defeat cut-in starts on the character.
    partner.SetVitality(0.0f);
    DamagePlayer alone;
    BindPlayer(alone, motions, actions, view);
    alone.SetBrainPtr(&pad);
    alone.SetVitality(10.0f);
    alone.Damage(&Hit(100.0f));
    ASSERT_EQ(field.starts.size(), 1u);
    EXPECT_EQ(field.starts[0].kind, 17);
    EXPECT_EQ(field.starts[0].caster, &alone);
    alone.SetBrainPtr(nullptr);
}

// The enemy is the local player here: the source returns it for index 0, and it has the pad brain.
// The cut-in is therefore cast by the one who struck the blow, with the defeated player as first
// partner, and its kind is 38 and not the defeat's 17.
TEST_F(PlayerDamage, aKachidokiFinisherOfThePadPlayerPlaysThePairCutInOnTheLocalPlayer) {
    FakeCutinField field;
    static DamagePlayer* s_local = nullptr;
    s_local = &enemy;
    SetPlayerSource([](std::int32_t i) -> CActPlayable* { return i == 0 ? s_local : nullptr; });
    enemy.SetBrainPtr(&pad);
    enemy.SetKachidokiForced(true);
    player.SetVitality(10.0f);
    player.Damage(&Hit(100.0f));
    ASSERT_EQ(field.starts.size(), 1u);
    EXPECT_EQ(field.starts[0].kind, 38);
    EXPECT_EQ(field.starts[0].caster, &enemy);
    EXPECT_EQ(field.starts[0].firstPartner, &player);
    EXPECT_FALSE(field.starts[0].held) << "a held finish would wait for the next cut-in asked";
    EXPECT_EQ(enemy.m_pCutinPartner, &player);
    enemy.SetBrainPtr(nullptr);
}

TEST_F(PlayerDamage, theDefeatCleanUpLetsGoOfEveryEffectHandleAndStartsTheDefeatCutIn) {
    FakeCutinField field;
    // Handle 0 is a real handle and must be let go like any other; only -1 means none.
    player.m_kachidokiEffect = 0;
    for (std::int32_t& h : player.m_statusEffect) {
        h = 3;
    }
    CActCast ride;
    // Getting on a ride and off again gives the player a previous ride, which the clean-up has to
    // forget along with its hold.
    player.SetRide(&ride);
    player.SetRide(nullptr);
    player.Release(false);
    EXPECT_EQ(player.GetVitality(), 0.0f);
    EXPECT_EQ(player.m_kachidokiEffect, -1);
    for (const std::int32_t h : player.m_statusEffect) {
        EXPECT_EQ(h, -1);
    }
    EXPECT_EQ(player.m_PrevRideHold, 0);
    EXPECT_EQ(player.m_pPrevRide, nullptr);
    ASSERT_EQ(field.starts.size(), 1u);
    EXPECT_EQ(field.starts[0].kind, 17);

    // Without a defeat motion the character goes down; leaving play only leaves.
    DamagePlayer plain;
    BindPlayer(plain, motions, actions, view);
    // HasHisyoMotion now answers no for 17, so Release falls back to the ordinary down action and
    // starts no cut-in.
    plain.defeatMotion = false;
    plain.Release(false);
    EXPECT_TRUE(plain.IsAction(kActDead, 1));
    DamagePlayer leaving;
    BindPlayer(leaving, motions, actions, view);
    // Release(true) takes the player out of play without a defeat. The count of starts below stays
    // at 1 for this player and the one before.
    leaving.Release(true);
    EXPECT_FALSE(leaving.IsActive());
    EXPECT_EQ(field.starts.size(), 1u);
}

// The effects are really running here, so the test can tell stopping from merely forgetting a
// handle. Release ends their looping but does not remove them: they can still be looked up
// afterwards, with IsLoop false.
TEST_F(PlayerDamage, theDefeatCleanUpStopsTheLiveEffectsItHeld) {
    fxgametest::ControllerRig rig;
    ASSERT_EQ(rig.Register({fxgametest::Named("fx_a")}), 0);
    EffectRequest loop = fxgametest::Request("fx_a");
    loop.loop = 1;
    const EffectHandle kachidoki = rig.ctrl.CreateEffect(loop);
    const EffectHandle status = rig.ctrl.CreateEffect(loop);
    // A third loop that the player does not hold, to show that the clean-up goes by the stored
    // handles and not by the effect's name.
    const EffectHandle other = rig.ctrl.CreateEffect(loop);
    rig.Frame();
    player.m_kachidokiEffect = kachidoki;
    // Only one status slot is filled; the others hold no effect, and the clean-up has to cope with
    // the mixture.
    player.m_statusEffect[2] = status;
    player.Release(false);
    EXPECT_FALSE(rig.ctrl.GetEffect(kachidoki)->IsLoop());
    EXPECT_FALSE(rig.ctrl.GetEffect(status)->IsLoop());
    EXPECT_TRUE(rig.ctrl.GetEffect(other)->IsLoop()) << "only its own";
    EXPECT_EQ(player.m_statusEffect[2], -1);
}

} // namespace
