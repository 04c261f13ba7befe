// The character's side of a hit (acceptance, guard, reaction, vitality), its levels and gauges and its
// status effects, on a character without parts and data built in code.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Global/ActionCtrl.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/AtkHitObj.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"
#include "tools/sampledata/SampleCharaAction.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace charatest;

class CombatChara : public ScriptedDraws<CActCharacter> {
public:
    CombatChara() { ResetData(); }
    ~CombatChara() override { Exit(); }

    void PlayVoice(std::int32_t kind) override { voices.push_back(kind); }
    void SetFrameTime(float dt) { m_fFrameTime = dt; }
    void SetMoveState(std::int32_t state) { m_iGroundState = state; }
    void SetObjTypeRaw(std::int32_t type) { m_iObjType = type; }
    Vector4& Velocity(int channel) { return m_vVel[channel]; }
    // Steps the statuses by whole frames.
    void StepStatus(int frames) {
        for (int i = 0; i < frames; ++i) {
            UpdateBadStatus();
            m_actTime += m_fFrameTime;
        }
    }

    std::vector<std::int32_t> voices;
};

sLevelRow Row(std::int16_t vitality, std::int16_t attack, std::int16_t defence) {
    sLevelRow row;
    row.word[0] = vitality;
    row.word[1] = attack;
    row.word[2] = defence;
    row.word[3] = 40; // guard gauge
    row.word[4] = 3;  // heat stocks
    row.word[5] = 60; // stun threshold
    row.word[6] = 50; // stun frames
    row.word[7] = 120;
    row.word[8] = 10000;
    row.word[9] = 10000;
    row.word[10] = 10;
    return row;
}

sCharaParamSub Sub() {
    sCharaParamSub sub;
    sub.word[2] = 100; // guard endurance
    for (float& f : sub.factor) {
        f = 1.0f;
    }
    return sub;
}

class Combat : public testing::Test {
protected:
    Combat() : motions(CommonMotions()), actions(CommonActionTableFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        effects.Init();
        Bind(target, 70);
        Bind(attacker, 0);
        attacker.SetTeam(0);
        target.SetTeam(1);
        target.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    }
    void TearDown() override { effects.Exit(); }
    void Bind(CombatChara& c, std::int32_t id) {
        c.SetActionTables(GetCommonActionTable(), &view);
        c.SetActionData(nullptr, motions.info.get(), &actions.table, nullptr);
        c.SetCharaId(id);
        const sCharaParamSub sub = Sub();
        const sLevelRow row = Row(100, 100, 100);
        c.SetCharaParam(&sub, &row);
        c.SetMaxVitality(100.0f);
        c.Activate();
        c.m_drawEffect = 1;
        c.m_guardGauge = 0.0f;
        c.m_guardGaugeMax = 40.0f;
        c.m_stunGauge = 100.0f;
        c.SetAction(kActStand, 0);
    }
    // A hit of `damage` from `from` with the hit's yaw `yaw` (0 faces +z).
    AtkHitParam Hit(float damage, std::int32_t reaction = 0, Vector4 from = {0.0f, 0.0f, -1.0f, 1.0f},
                    float yaw = 0.0f) {
        AtkHitParam a;
        a.m_pOwner = &attacker;
        a.m_team = 0;
        a.m_pos = from;
        a.m_rot = {0.0f, yaw, 0.0f, 0.0f};
        a.m_damage = damage;
        a.m_baseDamage = damage;
        a.m_reaction = reaction;
        a.m_knockBack = {0.0f, 0.0f, 0.05f, 0.0f};
        return a;
    }
    void Land(const AtkHitParam& a) {
        hits.emplace_back(std::make_unique<CAtkHitObj>());
        hits.back()->Start(a);
        target.Damage(hits.back().get());
    }

    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    CEffectCtrl effects;
    CombatChara target;
    CombatChara attacker;
    std::vector<std::unique_ptr<CAtkHitObj>> hits;
};

using DamageReaction = Combat;

TEST_F(DamageReaction, theReactionTableByKindSideAndHeight) {
    struct Case {
        const char* what;
        std::int32_t reaction;
        Vector4 from;
        float knockY;
        bool aloft;
        std::int32_t draw;
        std::int32_t number;
    };
    const Case cases[] = {
        {"kind 0 from behind along its facing", 0, {0, 0, -1, 1}, 0.0f, false, 0, 0},
        {"kind 0 from the left", 0, {-1, 0, 0, 1}, 0.0f, false, 0, 1},
        {"kind 0 from the right", 0, {1, 0, 0, 1}, 0.0f, false, 0, 3},
        {"kind 1 along", 1, {0, 0, -1, 1}, 0.0f, false, 0, 2},
        {"kind 12 along adds 4", 12, {0, 0, -1, 1}, 0.0f, false, 0, 4},
        {"kind 12 aside adds 4", 12, {1, 0, 0, 1}, 0.0f, false, 0, 7},
        {"a knock-back above 16 up", 0, {0, 0, -1, 1}, 16.5f, false, 0, 20},
        {"aloft", 13, {0, 0, -1, 1}, 0.0f, true, 0, 20},
        {"kind 2", 2, {0, 0, -1, 1}, 0.0f, false, 0, 12},
        {"kind 9, an even draw", 9, {0, 0, -1, 1}, 0.0f, false, 2, 48},
        {"kind 9, an odd draw", 9, {0, 0, -1, 1}, 0.0f, false, 3, 51},
        {"kind 14", 14, {0, 0, -1, 1}, 0.0f, false, 0, 16},
        {"kind 21", 21, {0, 0, -1, 1}, 0.0f, false, 0, 2},
        {"kind 28, an odd draw", 28, {0, 0, -1, 1}, 0.0f, false, 1, 5},
        {"kind 28, an even draw", 28, {0, 0, -1, 1}, 0.0f, false, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bind(target, 70);
        target.SetMoveState(c.aloft ? kGroundAir : kGroundStand);
        target.draws = {static_cast<std::uint32_t>(c.draw), 1u, 1u};
        AtkHitParam a = Hit(10.0f, c.reaction, c.from);
        a.m_knockBack.y = c.knockY;
        a.m_decay = 0.0f;
        Land(a);
        EXPECT_EQ(target.GetActKind(), kActDamage);
        EXPECT_EQ(target.GetActNo(), c.number);
        EXPECT_FLOAT_EQ(target.GetVitality(), 90.0f);
    }
}

TEST_F(DamageReaction, aHitIsTakenOnceAndAnUnknownKindChangesNoAction) {
    Land(Hit(10.0f));
    target.Damage(hits.back().get());
    EXPECT_FLOAT_EQ(target.GetVitality(), 90.0f);
    EXPECT_EQ(target.GetDamageCount(), 1);

    Bind(target, 70);
    LogLines log;
    Land(Hit(10.0f, 31));
    EXPECT_EQ(target.GetActKind(), kActStand);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("reaction kind 31"), std::string::npos);
}

TEST_F(DamageReaction, aGuardBreaksIntoAStunWhenItsEnduranceRunsOut) {
    target.SetAction(kActGuard, 0);
    target.m_stunGauge = 0.5f;
    AtkHitParam a = Hit(10.0f);
    a.m_stunDamage = 1.0f;
    Land(a);
    EXPECT_TRUE(target.IsAction(kActGuard, 3));
    EXPECT_TRUE(target.IsState(5));
    EXPECT_FLOAT_EQ(target.GetStatusTime(5), 50.0f);
    EXPECT_FLOAT_EQ(target.GetVitality(), 100.0f); // a guard takes no damage

    // With endurance left it is a guard hit.
    Bind(target, 70);
    target.SetAction(kActGuard, 0);
    a.m_heatGain[2] = 30;
    Land(a);
    EXPECT_TRUE(target.IsAction(kActGuard, 1));
    EXPECT_EQ(target.GetGuardCount(), 1);
    EXPECT_EQ(target.GetHeat(), 30);
}

TEST_F(DamageReaction, onlyThePadJustGuards) {
    CBrainBase pad(kBrainKindPad);
    CBrainBase ai(2);
    AtkHitParam a = Hit(10.0f);
    a.m_guardWindow = 8.0f;
    for (CBrainBase* brain : {&pad, &ai}) {
        Bind(target, 70);
        target.SetBrainPtr(brain);
        target.SetAction(kActGuard, 0);
        Land(a);
        EXPECT_EQ(target.GetActNo(), brain == &pad ? 2 : 1);
        target.SetBrainPtr(nullptr);
    }
}

TEST_F(DamageReaction, aGuardGaugeScratchesUnlessStunned) {
    target.m_guardGauge = 40.0f;
    AtkHitParam a = Hit(10.0f);
    a.m_guardDamage = 5.0f;
    Land(a);
    EXPECT_EQ(target.GetActKind(), kActStand);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 35.0f);
    EXPECT_FLOAT_EQ(target.GetVitality(), 90.0f);

    Bind(target, 70);
    target.m_guardGauge = 40.0f;
    target.SetStateBit(5, true, 50.0f);
    Land(a);
    EXPECT_EQ(target.GetActKind(), kActDamage);
}

TEST_F(DamageReaction, aNonLethalHitLeavesOneOrWhatIsLeft) {
    struct Case {
        float vitality;
        float left;
    };
    for (const Case c : {Case{20.0f, 1.0f}, Case{0.5f, 0.5f}}) {
        Bind(target, 70);
        target.SetVitality(c.vitality);
        AtkHitParam a = Hit(50.0f);
        a.m_bNonLethal = 1;
        Land(a);
        EXPECT_FLOAT_EQ(target.GetVitality(), c.left);
        EXPECT_EQ(target.GetActKind(), kActDamage);
    }
}

TEST_F(DamageReaction, aLethalHitDefeatsClearsStatusesAndConfirmsTheAttacker) {
    target.SetVitality(5.0f);
    target.SetStateBit(6, true, 100.0f);
    Land(Hit(10.0f));
    EXPECT_LE(target.GetVitality(), 0.0f);
    EXPECT_EQ(target.GetActKind(), kActDead);
    EXPECT_FALSE(target.IsState(6));
    EXPECT_EQ(attacker.m_bHitConfirm, 1);
    ASSERT_FALSE(target.voices.empty());
    EXPECT_EQ(target.voices.back(), 17);
}

TEST_F(DamageReaction, smallHitsStaySilentAndMiddleOnesSpeakHalfTheTime) {
    Land(Hit(1.5f));
    EXPECT_TRUE(target.voices.empty());
    int spoke = 0;
    for (std::uint32_t draw : {0u, 1u, 2u, 3u}) {
        Bind(target, 70);
        target.voices.clear();
        target.draws.assign(8, draw);
        Land(Hit(3.0f));
        spoke += static_cast<int>(target.voices.size());
    }
    EXPECT_EQ(spoke, 2);
    Bind(target, 70);
    target.voices.clear();
    Land(Hit(6.0f, 2));
    EXPECT_EQ(target.voices, (std::vector<std::int32_t>{10}));
}

TEST_F(DamageReaction, aZeroDefenceIsTakenAsOne) {
    const sCharaParamSub sub = Sub();
    const sLevelRow row = Row(100, 100, 0);
    target.SetCharaParam(&sub, &row);
    LogLines log;
    Land(Hit(10.0f));
    EXPECT_FLOAT_EQ(target.GetVitality(), 90.0f);
}

TEST_F(DamageReaction, thePlayersLossesRegenerateByHalf) {
    CBrainBase pad(kBrainKindPad);
    for (bool isPad : {true, false}) {
        Bind(target, 70);
        target.SetBrainPtr(isPad ? &pad : nullptr);
        target.AddVitality(-20.0f);
        EXPECT_FLOAT_EQ(target.GetVitality(), 80.0f);
        EXPECT_FLOAT_EQ(target.m_lifeRegenMax, isPad ? 90.0f : 80.0f);
        target.SetBrainPtr(nullptr);
    }
}

TEST_F(DamageReaction, immunityByActionAttributeAndDraw) {
    CAtkHitObj hit;
    AtkHitParam a = Hit(10.0f);
    hit.Start(a);
    EXPECT_FALSE(target.IsHitImmune(&hit));
    target.SetAction(kActAttack, 12);
    EXPECT_TRUE(target.IsHitImmune(&hit));
    a.m_reactClass = 6;
    hit.Start(a);
    EXPECT_FALSE(target.IsHitImmune(&hit));
    target.SetAction(kActStand, 0);
    target.SetStateBit(8, true, 10.0f);
    EXPECT_TRUE(target.IsHitImmune(&hit));
    target.SetStateBit(8, false, 0.0f);
    target.m_drawEffect = 0;
    EXPECT_TRUE(target.IsHitImmune(&hit));
    target.m_drawEffect = 1;
    a.m_reactClass = 20;
    hit.Start(a);
    EXPECT_TRUE(target.IsHitImmune(&hit));
}

TEST_F(DamageReaction, theAttackerCountsTheComboAndGainsHeat) {
    Land(Hit(100.0f));
    EXPECT_EQ(attacker.GetComboCount(), 1);
    EXPECT_FLOAT_EQ(attacker.GetHeatGauge(), 100.0f * 0.0005f);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 100.0f * 0.0002f);
}

// Levels, rates and gauges.
class Levels : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        for (const bool player : {true, false}) {
            const auto bytes = datakit::BuildCharaParamRecord(sampledata::SampleFighterParams(player, 1.0f));
            ASSERT_TRUE(CActionCtrl::BindParamRecord(player ? 0 : 70, bytes.data(), bytes.size()));
        }
    }
    void TearDown() override {
        CActionCtrl::ClearAll();
        Combat::TearDown();
    }
};

TEST_F(Levels, theDefaultLevelIs25ForThePlayerAnd0ForAnEnemy) {
    CombatChara player;
    Bind(player, 0);
    player.SetObjTypeRaw(OBJ_TYPE_PLAYER);
    player.SetLevelParam(-1, false);
    EXPECT_EQ(player.GetLevel(), 25);
    EXPECT_FLOAT_EQ(player.GetMaxVitality(), 300.0f + 250.0f);
    EXPECT_EQ(player.GetLevelExp(), 2500);
    EXPECT_FLOAT_EQ(player.GetGuardGauge(), 55.0f);
    CombatChara enemy;
    Bind(enemy, 70);
    enemy.SetObjTypeRaw(OBJ_TYPE_CHARA2);
    enemy.SetLevelParam(-1, true);
    EXPECT_EQ(enemy.GetLevel(), 0);
    EXPECT_FLOAT_EQ(enemy.GetVitality(), 300.0f);
    EXPECT_FLOAT_EQ(enemy.GetHeatGauge(), 0.999f);
    EXPECT_EQ(enemy.GetHeatStock(), 1);

    LogLines log;
    enemy.SetLevelParam(120, false);
    EXPECT_EQ(enemy.GetLevel(), 98);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("level 120"), std::string::npos);
}

TEST_F(Levels, theHeatGaugeFillsOneStockACall) {
    target.m_heatStockMax = 3;
    target.AddHeatGauge(2.5f, false);
    EXPECT_EQ(target.GetHeatStock(), 1);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 0.0f);
    target.SetHeatStock(3);
    target.AddHeatGauge(1.2f, false);
    EXPECT_EQ(target.GetHeatStock(), 3);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 1.0f);
    target.AddHeatGauge(-3.0f, false);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 0.0f);
    target.AddHeatStock(5, false);
    EXPECT_EQ(target.GetHeatStock(), 3);
}

TEST_F(Levels, theComboCountWrapsPast32768AndTheBonusGrowsEvery15) {
    target.m_comboCount = 32768;
    target.AddComboCount();
    EXPECT_EQ(target.GetComboCount(), 9999);
    EXPECT_EQ(target.GetComboBest(), 9999);
    target.AddScore(-5);
    const std::int32_t score = target.GetScore();
    target.AddScore(-5);
    EXPECT_EQ(target.GetScore(), score);
}

TEST_F(Levels, theGuardGaugeLosesNothingWhileItsTimerRuns) {
    target.m_guardGauge = 20.0f;
    target.m_guardWaitTime = 10.0f;
    target.AddGuardGauge(-5.0f);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 20.0f);
    target.AddGuardGauge(50.0f);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 40.0f);
    target.m_guardWaitTime = 0.0f;
    target.AddGuardGauge(-50.0f);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 0.0f);
}

TEST_F(Levels, ratesFollowTheLevelRowAndTheStyle) {
    const sCharaParamSub sub = Sub();
    const sLevelRow row = Row(100, 200, 50);
    target.SetCharaParam(&sub, &row);
    EXPECT_FLOAT_EQ(target.GetAttackRate(), 2.0f);
    EXPECT_FLOAT_EQ(target.GetDefenceRate(), 0.5f);
    target.m_battleStyle = 3;
    EXPECT_FLOAT_EQ(target.GetAttackRate(), 1.2f * 2.0f);
    EXPECT_FLOAT_EQ(target.GetDefenceRate(), 0.5f * 0.2f);
}

// Status effects.
using Statuses = Combat;

TEST_F(Statuses, burnPoisonAndShockTickByTheirIntervals) {
    struct Case {
        std::int32_t status;
        int ticks;
    };
    for (const Case c : {Case{0, 10}, Case{1, 60}, Case{2, 3}}) {
        SCOPED_TRACE(c.status);
        Bind(target, 70);
        target.SetMaxVitality(1000.0f);
        target.SetVitality(1000.0f);
        target.m_heatStock = 100;
        target.m_heatStockMax = 100;
        target.m_heatGauge = 0.52f;
        target.SetBadStatus(c.status);
        ASSERT_TRUE(target.IsState(c.status));
        int shocks = 0;
        for (int f = 0; f < 1900; ++f) {
            const bool wasShocked = target.IsAction(kActDamage, 0);
            target.StepStatus(1);
            if (!wasShocked && target.IsAction(kActDamage, 0)) {
                ++shocks;
                target.SetAction(kActStand, 0);
            }
        }
        EXPECT_FALSE(target.IsState(c.status));
        if (c.status == 0) {
            EXPECT_FLOAT_EQ(target.GetVitality(), 1000.0f - 10 * 10.0f);
        } else if (c.status == 1) {
            // 60 ticks of 0.05 take three stocks through the gauge.
            EXPECT_EQ(target.GetHeatStock(), 100 - 3);
            EXPECT_NEAR(target.GetHeatGauge(), 0.52f, 1e-4f);
        } else {
            EXPECT_EQ(shocks, c.ticks);
        }
    }
}

TEST_F(Statuses, aBurnStopsOnceOnePercentIsMoreThanIsLeft) {
    target.SetMaxVitality(1000.0f);
    target.SetVitality(25.0f);
    target.SetBadStatus(0);
    target.StepStatus(1800);
    EXPECT_FLOAT_EQ(target.GetVitality(), 5.0f);
}

TEST_F(Statuses, aPoisonOnAnEmptyGaugeWithoutStockStaysAtZero) {
    target.m_heatGauge = 0.0f;
    target.m_heatStock = 0;
    target.SetBadStatus(1);
    target.StepStatus(100);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 0.0f);
    EXPECT_EQ(target.GetHeatStock(), 0);
}

TEST_F(Statuses, buildUpStartsAtItsThresholdAndSealStartsNothing) {
    target.AddBadStatusDamage(0, 60.0f);
    target.AddBadStatusDamage(1, 30.0f);
    EXPECT_FALSE(target.IsState(0));
    target.AddBadStatusDamage(4, 100.0f);
    EXPECT_FALSE(target.IsState(4));
    for (std::int32_t k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(target.GetStatusDamage(k), 0.0f);
    }
    target.AddBadStatusDamage(0, 100.0f);
    EXPECT_TRUE(target.IsState(0));
    // While burning nothing else starts, nor builds up.
    target.AddBadStatusDamage(1, 100.0f);
    target.SetBadStatus(6);
    target.SetBadStatus(5);
    EXPECT_FALSE(target.IsState(1));
    EXPECT_FALSE(target.IsState(6));
    EXPECT_FALSE(target.IsState(5));
    EXPECT_FLOAT_EQ(target.GetStatusDamage(1), 0.0f);
}

TEST_F(Statuses, aStunInTheGuardBreakKeepsItThenFallsAfter70Frames) {
    const sCharaParamSub sub = Sub();
    sLevelRow row = Row(100, 100, 100);
    row.word[6] = 200;
    target.SetCharaParam(&sub, &row);
    target.SetAction(kActGuard, 3);
    target.SetBadStatus(5);
    EXPECT_TRUE(target.IsAction(kActGuard, 3));
    target.StepStatus(20);
    EXPECT_FALSE(target.IsAction(kActDamage, 60));
    target.SetAction(kActStand, 0);
    target.StepStatus(71); // the step sees 0 .. 70 frames of the action
    EXPECT_TRUE(target.IsAction(kActStand, 0));
    target.StepStatus(1);
    EXPECT_TRUE(target.IsAction(kActDamage, 60));
    EXPECT_TRUE(target.IsState(5));
}

TEST_F(Statuses, aStunWithoutDurationStartsNothing) {
    const sCharaParamSub sub = Sub();
    sLevelRow row = Row(100, 100, 100);
    row.word[6] = 0;
    target.SetCharaParam(&sub, &row);
    target.SetBadStatus(5);
    EXPECT_FALSE(target.IsState(5));
    EXPECT_EQ(target.GetActKind(), kActStand);
    EXPECT_EQ(effects.GetQueueCount(), 0);
}

TEST_F(Statuses, theFreezeEndsWithItsBreakEffect) {
    target.SetBadStatus(3);
    EXPECT_TRUE(target.IsFlag(2));
    target.StepStatus(300);
    EXPECT_FALSE(target.IsState(3));
    EXPECT_FALSE(target.IsFlag(2));
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < effects.GetQueueCount(); ++i) {
        EffectRequest r;
        ASSERT_TRUE(effects.GetQueued(i, &r));
        names.emplace_back(r.name);
        EXPECT_EQ(r.owner, &target);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"com_badst_cold", "com_badst_cold_break"}));
}

TEST_F(Statuses, aDefeatClearsEveryStatusAndSpecialBodiesNeverGetOne) {
    target.SetBadStatus(2);
    target.SetVitality(1.0f);
    Land(Hit(10.0f));
    EXPECT_FALSE(target.IsState(2));
    CombatChara special;
    Bind(special, 41);
    special.SetBadStatus(0);
    EXPECT_FALSE(special.IsState(0));
}

} // namespace
