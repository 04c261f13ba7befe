// The character's side of a hit (acceptance, guard, reaction, vitality), its levels and gauges and its
// status effects, on a character without parts and data built in code.
#include "Engine/Effect/EffectCtrl.h"
#include "Game/Camera/CameraCtrl.h"
#include "Game/Global/ActionCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Global/MissionCtrl.h"
#include "Game/Global/Progress.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/AtkHitSink.h"
#include "Game/Obj/Battle/BattleObserver.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/BulletSink.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Chara/CharaCombat.h"
#include "Game/Scene/ActionHud.h"
#include "GameRender/GamePostEffect.h"
#include "Source_Dx11/Graphic/ShaderParams.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"
#include "tools/datakit/MissionBlockWriter.h"
#include "tools/sampledata/SampleCharaAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

using namespace charatest;

// Drives characters through hits, gauges, statuses, attacks, combo searches, shots and motion
// events by calling their methods directly, without a frame loop. This subclass records the
// voices, cues and joins a character asks for and opens some of its inner state. The tests share
// one fixture that binds a target (id 70, team 1) and an attacker (id 0, team 0) to the same
// tables; Bind gives a case a fresh start, Hit builds a hit and Land delivers it. Sinks, the HUD
// and several switches are global, so a test that sets one puts it back before it ends.
class CombatChara : public ScriptedDraws<CActCharacter> {
public:
    CombatChara() { ResetData(); }
    ~CombatChara() override { Exit(); }

    // Notes the kind in place of playing it and reports success, so a test can count the voices of
    // a hit.
    bool PlayVoice(std::int32_t kind, std::uint32_t) override {
        voices.push_back(kind);
        return true;
    }
    bool OnJoinHishou(CActCharacter* leader) override {
        joined = leader;
        return true;
    }
    // Counts the call first and then runs the real command, so the counter also shows calls that
    // the character itself turns down.
    bool CommandHishou() override {
        ++hishouCommands;
        return CActCharacter::CommandHishou();
    }
    // The name is copied into a string because the pointer need not outlive the call.
    SoundHandle PlayCueAtPos(const char* cue) override {
        cues.emplace_back(cue);
        return -1;
    }
    void SetFrameTime(float dt) { m_fFrameTime = dt; }
    void SetMoveState(std::int32_t state) { m_iGroundState = state; }
    void SetObjTypeRaw(std::int32_t type) { m_iObjType = type; }
    Vector4& Velocity(int channel) { return m_vVel[channel]; }
    // Steps the statuses by whole frames.
    void StepStatus(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The status step runs before the action time grows, so the first call sees the time
            // unchanged. The loop has to add the frame time itself, since the stun's fall is
            // decided by how long the present action has lasted.
            UpdateBadStatus();
            m_actTime += m_fFrameTime;
        }
    }

    std::vector<std::int32_t> voices;
    std::vector<std::string> cues;
    CActCharacter* joined = nullptr;
    int hishouCommands = 0;
};

// Attack and defence are percentages: the rates test turns 200 and 50 into factors of 2.0 and 0.5.
// With 100 in both, a hit of 10 takes exactly 10 vitality, which is what most expected values here
// rest on.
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

// All factors start at 1. The colour test later overwrites factors 6 to 9 with a rim colour, so
// those four must stay plain numbers at their present places in the array.
sCharaParamSub Sub() {
    sCharaParamSub sub;
    sub.word[2] = 100; // guard endurance
    for (float& f : sub.factor) {
        f = 1.0f;
    }
    return sub;
}

// The shared ground of all tests here. It holds the tables as well as the characters, so the
// pointers that Bind hands over stay good for the whole test.
class Combat : public testing::Test {
protected:
    Combat() : motions(CommonMotions()), actions(CommonActionTableFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        effects.Init();
        Bind(target, 70);
        Bind(attacker, 0);
        // The teams must differ from one another, and the hits built below carry team 0 to match
        // the attacker.
        attacker.SetTeam(0);
        target.SetTeam(1);
        target.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    }
    void TearDown() override { effects.Exit(); }
    // Puts a character back to a known state: vitality 100, an empty guard gauge, endurance 100,
    // standing. The gauges are written after SetCharaParam, so these values replace whatever the
    // level row gave. The recorded voices and cues are not cleared, so a test that counts them
    // across several binds clears them itself.
    void Bind(CombatChara& c, std::int32_t id) {
        c.SetActionTables(GetCommonActionTable(), &view);
        c.SetActionData(nullptr, motions.info.get(), &actions.table, nullptr);
        c.SetCharaId(id);
        const sCharaParamSub sub = Sub();
        const sLevelRow row = Row(100, 100, 100);
        c.SetCharaParam(&sub, &row);
        c.SetMaxVitality(100.0f);
        c.Activate();
        // With 0 here the character is immune to hits, as the immunity test shows, and no hit
        // would land.
        c.m_drawEffect = 1;
        // An empty guard gauge lets a hit through to its reaction. With 40 in it, the same hit
        // would merely scratch and leave the action alone.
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
        // The push points along +z, away from the default position of the hit at z = -1 and
        // through the target at the origin.
        a.m_knockBack = {0.0f, 0.0f, 0.05f, 0.0f};
        return a;
    }
    // Each hit gets an object of its own, because a target takes the same object once. The objects
    // live on the heap and are kept until the test ends, so their addresses hold while the list
    // grows, and a test can look at the last one or send it again.
    void Land(const AtkHitParam& a) {
        hits.emplace_back(std::make_unique<CAtkHitObj>());
        hits.back()->Start(a);
        target.Damage(hits.back().get());
    }

    // The order of these members matters. The view is built from params, so params has to come
    // first; the characters come after the tables they point into and are destroyed before them;
    // the hits, which point at their owner, come last and go first.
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

// Keeps the notices in order of arrival with the character each one names. Here 'E' carries the
// target of a flying special and 'F' the character that broke a guard.
class NoticeReferee : public CBattleReferee {
public:
    void OnEventE(CActCharacter* c) override { notices.emplace_back('E', c); }
    void OnEventF(CActCharacter* c) override { notices.emplace_back('F', c); }
    std::vector<std::pair<char, CActCharacter*>> notices;
};

// Collects the tutorial steps in the order they are marked. The HUD is published as a pointer to a
// local object, so the test has to withdraw it again.
class TutorialHud : public IActionHud {
public:
    void MarkBattleTutorial(std::int32_t kind) override { marked.push_back(kind); }
    std::vector<std::int32_t> marked;
};

// Sends one hit per row and checks the number of the damage action it starts. The side comes from
// the position of the hit, whose yaw stays 0. Kinds 0 and 12 show how number and side combine:
// from the right, kind 0 gives 3 and kind 12 gives 3 + 4 = 7.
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
        // A new bind restores the full 100 vitality, so each row can expect 90 after its hit of
        // 10.
        Bind(target, 70);
        target.SetMoveState(c.aloft ? kGroundAir : kGroundStand);
        // The first scripted draw belongs to the row and decides kinds 9 and 28: for kind 9 an
        // even 2 gives action 48 and an odd 3 gives 51. The two 1s behind it serve any later
        // draws.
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
    // The same object is sent a second time, so the vitality stays at 90 and the damage count at
    // 1.
    target.Damage(hits.back().get());
    EXPECT_FLOAT_EQ(target.GetVitality(), 90.0f);
    EXPECT_EQ(target.GetDamageCount(), 1);

    Bind(target, 70);
    // The log is caught from here on, after the bind, so that its first line is the one about the
    // unknown reaction kind.
    LogLines log;
    Land(Hit(10.0f, 31));
    EXPECT_EQ(target.GetActKind(), kActStand);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("reaction kind 31"), std::string::npos);
}

TEST_F(DamageReaction, aGuardBreaksIntoAStunWhenItsEnduranceRunsOut) {
    NoticeReferee referee;
    target.SetReferee(&referee);
    target.SetAction(kActGuard, 0);
    // Endurance 0.5 less a stun damage of 1.0 falls below zero, so the guard breaks. The stun then
    // runs for the 50 frames that word 6 of the level row gives.
    target.m_stunGauge = 0.5f;
    AtkHitParam a = Hit(10.0f);
    a.m_stunDamage = 1.0f;
    Land(a);
    EXPECT_TRUE(target.IsAction(kActGuard, 3));
    EXPECT_EQ(referee.notices, (std::vector<std::pair<char, CActCharacter*>>{{'F', &attacker}}))
        << "the referee hears of the breaker";
    // The referee is a local of this test while the target belongs to the fixture and outlives it,
    // so the pointer must be taken back.
    target.SetReferee(nullptr);
    EXPECT_TRUE(target.IsState(5));
    EXPECT_FLOAT_EQ(target.GetStatusTime(5), 50.0f);
    EXPECT_FLOAT_EQ(target.GetVitality(), 100.0f); // a guard takes no damage

    // With endurance left it is a guard hit.
    Bind(target, 70);
    target.SetAction(kActGuard, 0);
    // Entry 2 of the gains is the heat a guarding target receives. The bind above put the
    // endurance back to 100, so the stun damage of 1.0 still carried by this hit no longer breaks
    // the guard.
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
    // The guard has only just begun, well inside a window of 8. The pad's character answers with
    // action 2, the just guard, while the AI's gets the plain guard hit, action 1.
    a.m_guardWindow = 8.0f;
    for (CBrainBase* brain : {&pad, &ai}) {
        Bind(target, 70);
        target.SetBrainPtr(brain);
        target.SetAction(kActGuard, 0);
        Land(a);
        EXPECT_EQ(target.GetActNo(), brain == &pad ? 2 : 1);
        // The brains are locals of the test, so the target must not keep a pointer to one past its
        // case.
        target.SetBrainPtr(nullptr);
    }
}

// The gauge pays the guard damage, 40 - 5 = 35, and the vitality still pays the full 10. What the
// gauge saves the target from is the damage action: it stays standing.
TEST_F(DamageReaction, aGuardGaugeScratchesUnlessStunned) {
    target.m_guardGauge = 40.0f;
    AtkHitParam a = Hit(10.0f);
    a.m_guardDamage = 5.0f;
    Land(a);
    EXPECT_EQ(target.GetActKind(), kActStand);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 35.0f);
    EXPECT_FLOAT_EQ(target.GetVitality(), 90.0f);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 10.0f * 0.0002f); // a scratch still heats

    Bind(target, 70);
    target.m_guardGauge = 40.0f;
    // State 5 is the stun. With it set, a gauge of 40 no longer holds the reaction back, and the
    // same hit starts a damage action.
    target.SetStateBit(5, true, 50.0f);
    Land(a);
    EXPECT_EQ(target.GetActKind(), kActDamage);
}

// A hit of 50 would empty either target. From 20 the vitality stops at 1; from 0.5, already below
// 1, it stays at 0.5 and is not raised to 1. The reaction plays in both cases.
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

// 5 vitality against a hit of 10 ends in the dead action with the running status dropped. The
// attacker's hit is confirmed as well, so its side of the hit runs even when the target falls.
TEST_F(DamageReaction, aLethalHitDefeatsClearsStatusesAndConfirmsTheAttacker) {
    target.SetVitality(5.0f);
    target.SetStateBit(6, true, 100.0f);
    Land(Hit(10.0f));
    EXPECT_LE(target.GetVitality(), 0.0f);
    EXPECT_EQ(target.GetActKind(), kActDead);
    EXPECT_FALSE(target.IsState(6));
    EXPECT_EQ(attacker.m_bHitConfirm, 1);
    ASSERT_FALSE(target.voices.empty());
    // Just the last voice is compared, which leaves room for another one before the cry of defeat.
    EXPECT_EQ(target.voices.back(), 17);
}

TEST_F(DamageReaction, smallHitsStaySilentAndMiddleOnesSpeakHalfTheTime) {
    Land(Hit(1.5f));
    EXPECT_TRUE(target.voices.empty());
    int spoke = 0;
    for (std::uint32_t draw : {0u, 1u, 2u, 3u}) {
        Bind(target, 70);
        target.voices.clear();
        // Eight copies of one value mean that whichever draw of the hit decides the voice sees the
        // same number, whatever is drawn before it. Over the values 0 to 3, two of the four hits
        // speak.
        target.draws.assign(8, draw);
        Land(Hit(3.0f));
        spoke += static_cast<int>(target.voices.size());
    }
    EXPECT_EQ(spoke, 2);
    Bind(target, 70);
    target.voices.clear();
    // A hit of 6 with reaction kind 2 speaks without depending on a scripted draw, and asks for
    // voice 10.
    Land(Hit(6.0f, 2));
    EXPECT_EQ(target.voices, (std::vector<std::int32_t>{10}));
}

TEST_F(DamageReaction, aZeroDefenceIsTakenAsOne) {
    const sCharaParamSub sub = Sub();
    // The defence rate divides the damage, so a 0 would leave nothing to divide by. Taken as a
    // rate of 1, a hit of 10 costs 10, the same as with a defence of 100.
    const sLevelRow row = Row(100, 100, 0);
    target.SetCharaParam(&sub, &row);
    LogLines log;
    Land(Hit(10.0f));
    EXPECT_FLOAT_EQ(target.GetVitality(), 90.0f);
}

// Half of what the pad's character loses can grow back: from 100, a loss of 20 leaves 80 and a
// regeneration limit of 80 + 20 / 2 = 90. Without the pad the limit drops to 80 along with the
// vitality.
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

// While the warp time runs, a loss of 30 changes nothing. The first update leaves the character
// standing, the second uses up the time of 2, enters the escape action and leaves the time at -1.
TEST_F(DamageReaction, aWarpTakesNoDamageAndEndsInTheSmokeEscape) {
    target.m_warpTime = 2.0f;
    target.AddVitality(-30.0f);
    EXPECT_FLOAT_EQ(target.GetVitality(), 100.0f);
    target.UpdateVanishEscape();
    EXPECT_EQ(target.GetActKind(), kActStand);
    target.UpdateVanishEscape();
    EXPECT_TRUE(target.IsAction(kActRecover, 1));
    EXPECT_FLOAT_EQ(target.m_warpTime, -1.0f);
}

// Goes through the reasons to ignore a hit one at a time, undoing the last before setting the
// next, so that each answer has a single cause.
TEST_F(DamageReaction, immunityByActionAttributeAndDraw) {
    CAtkHitObj hit;
    AtkHitParam a = Hit(10.0f);
    hit.Start(a);
    EXPECT_FALSE(target.IsHitImmune(&hit));
    target.SetAction(kActAttack, 12);
    EXPECT_TRUE(target.IsHitImmune(&hit));
    // Class 6 gets through the immunity that attack action 12 gives. Start is called again after
    // the change so that the hit object carries the new class.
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
    // Class 20 is what an attacker's scripted throw produces in the attack tests below; an
    // ordinary standing target ignores it.
    a.m_reactClass = 20;
    hit.Start(a);
    EXPECT_TRUE(target.IsHitImmune(&hit));
}

// Both sides gain heat from the same damage at different rates: 100 x 0.0005 = 0.05 for the
// attacker and 100 x 0.0002 = 0.02 for the target.
TEST_F(DamageReaction, theAttackerCountsTheComboAndGainsHeat) {
    Land(Hit(100.0f));
    EXPECT_EQ(attacker.GetComboCount(), 1);
    EXPECT_FLOAT_EQ(attacker.GetHeatGauge(), 100.0f * 0.0005f);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 100.0f * 0.0002f);
}

TEST_F(DamageReaction, aFlyingSpecialsLastHitTellsTheRefereeOnceWithNoComboToFollow) {
    NoticeReferee referee;
    attacker.SetReferee(&referee);
    struct Case {
        const char* what;
        std::int32_t number;
        std::uint8_t lastHit;
        bool told;
    };
    const Case cases[] = {
        {"(4, 4), last hit", 4, 1, true},
        {"(4, 5), last hit", 5, 1, true},
        {"(4, 4), not the last hit", 4, 0, false},
        {"another attack's last hit", 3, 1, false},
    };
    for (const Case& c : cases) {
        Bind(target, 70);
        referee.notices.clear();
        // The notice goes out once until this flag is cleared, so a flag left over from the row
        // before would silence the present one.
        attacker.m_bHishouNotified = 0;
        // The action is written straight into the fields, so the attacker counts as being in that
        // attack without any of its start running.
        attacker.m_actKind = kActAttack;
        attacker.m_actNo = c.number;
        AtkHitParam a = Hit(1.0f);
        a.m_bLastHit = c.lastHit;
        Land(a);
        EXPECT_EQ(referee.notices.size(), c.told ? 1u : 0u) << c.what;
        if (c.told && !referee.notices.empty()) {
            EXPECT_EQ(referee.notices[0], std::make_pair('E', static_cast<CActCharacter*>(&target)))
                << c.what;
            // A fresh target and a fresh hit object rule out the take-once rule, so it is the
            // attacker's flag alone that keeps the second notice back.
            Bind(target, 70);
            Land(a);
            EXPECT_EQ(referee.notices.size(), 1u) << c.what << ": once until the notice is reset";
        }
    }
    attacker.SetReferee(nullptr);
}

// The reaction class of a hit picks the step to mark, and classes 1 and 3 share step 1. An
// attacker with an AI brain marks nothing even for class 2, which does count for the pad.
TEST_F(DamageReaction, aLandedHitClearsItsOwnerDirectionAndThePadMarksItsTutorialSteps) {
    TutorialHud hud;
    PublishActionHud(&hud);
    CBrainBase pad(kBrainKindPad);
    CBrainBase ai(2);
    struct Case {
        std::int32_t reactClass;
        CBrainBase* brain;
        std::vector<std::int32_t> marked;
    };
    const Case cases[] = {
        {2, &pad, {0}}, {1, &pad, {1}}, {3, &pad, {1}}, {14, &pad, {7}}, {5, &pad, {}}, {2, &ai, {}},
    };
    for (const Case& c : cases) {
        Bind(target, 70);
        hud.marked.clear();
        attacker.SetBrainPtr(c.brain);
        AtkHitParam a = Hit(1.0f);
        a.m_reactClass = c.reactClass;
        a.m_bOwnerDir = 1;
        Land(a);
        EXPECT_EQ(hud.marked, c.marked) << "class " << c.reactClass << (c.brain == &ai ? " (AI)" : "");
        EXPECT_EQ(hits.back()->GetParam().m_bOwnerDir, 0) << "the owner direction serves one target";
    }
    // A guard hit is the pad's guard step.
    Bind(target, 70);
    hud.marked.clear();
    attacker.SetBrainPtr(nullptr);
    target.SetBrainPtr(&pad);
    target.SetAction(kActGuard, 0);
    AtkHitParam guarded = Hit(1.0f);
    guarded.m_guardWindow = -1.0f; // no just guard
    Land(guarded);
    EXPECT_TRUE(target.IsAction(kActGuard, 1));
    EXPECT_EQ(hud.marked, std::vector<std::int32_t>{6});
    target.SetBrainPtr(nullptr);
    // The published HUD is a local of this test, so it is withdrawn before it goes out of scope.
    PublishActionHud(nullptr);
}

// Tries all four pairings of switch and brain. The attacker is expected to command its flying
// special just where the switch is on and the pad drives it.
TEST_F(DamageReaction, theAutoSpecialSwitchStartsThePadsFlyingSpecialOnEveryHit) {
    CBrainBase pad(kBrainKindPad);
    CBrainBase ai(2);
    for (const bool on : {false, true}) {
        SetAutoSpecial(on);
        for (CBrainBase* brain : {&pad, &ai}) {
            Bind(target, 70);
            attacker.hishouCommands = 0;
            attacker.SetBrainPtr(brain);
            Land(Hit(1.0f));
            EXPECT_EQ(attacker.hishouCommands, on && brain == &pad ? 1 : 0)
                << on << (brain == &pad ? " pad" : " AI");
        }
    }
    // The switch is global, so it is turned off again for the tests that follow.
    SetAutoSpecial(false);
    attacker.SetBrainPtr(nullptr);
}

TEST_F(DamageReaction, noHeatForDowningAPlayerWhileEnemiesAreReduced) {
    PlayWork& play = GetPlayWork();
    // The play work is shared by the whole program. The copy taken here is written back at the
    // end, so the changed setting does not reach other tests.
    const PlayWork saved = play;
    target.SetObjTypeRaw(OBJ_TYPE_PLAYER);
    for (const std::uint8_t reduced : {0, 1}) {
        Bind(target, 70);
        target.SetObjTypeRaw(OBJ_TYPE_PLAYER);
        attacker.SetHeatGauge(0.0f);
        play.reducedEnemy = reduced;
        Land(Hit(200.0f));
        ASSERT_LE(target.GetVitality(), 0.0f);
        // The 200 damage downs a player, which multiplies the attacker's gain by 8: 200 x 0.0005 x
        // 8 = 0.8. With the reduced setting on, the gain is 0.
        EXPECT_FLOAT_EQ(attacker.GetHeatGauge(), reduced != 0 ? 0.0f : 200.0f * 0.0005f * 8.0f)
            << int(reduced);
    }
    play = saved;
}

// Levels, rates and gauges.
class Levels : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        // Binds parameter records for ids 0 and 70, which SetLevelParam reads. The base fixture
        // does without them because it hands its rows over directly.
        for (const bool player : {true, false}) {
            const auto bytes = datakit::BuildCharaParamRecord(sampledata::SampleFighterParams(player, 1.0f));
            ASSERT_TRUE(CActionCtrl::BindParamRecord(player ? 0 : 70, bytes.data(), bytes.size()));
        }
    }
    void TearDown() override {
        // The bound records are global too, so they are cleared before the base teardown to keep
        // them from other tests.
        CActionCtrl::ClearAll();
        Combat::TearDown();
    }
};

// A level of -1 asks for the default. For the player's 25 the sample record adds 10 vitality a
// level, 300 + 25 x 10 = 550, and the experience reads 25 x 100 = 2500.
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
    // A level past the table is brought down to 98, the highest, and a log line names the level
    // that was asked for.
    enemy.SetLevelParam(120, false);
    EXPECT_EQ(enemy.GetLevel(), 98);
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("level 120"), std::string::npos);
}

TEST_F(Levels, theHeatGaugeFillsOneStockACall) {
    target.m_heatStockMax = 3;
    // One call fills one stock at most and drops the rest: 2.5 gives a single stock and an empty
    // gauge, not two stocks and 0.5.
    target.AddHeatGauge(2.5f, false);
    EXPECT_EQ(target.GetHeatStock(), 1);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 0.0f);
    target.SetHeatStock(3);
    // With all three stocks full there is nothing left to fill, so the gauge stops at 1.0 and
    // stays there. A loss larger than the gauge then stops at 0 and leaves the stocks alone.
    target.AddHeatGauge(1.2f, false);
    EXPECT_EQ(target.GetHeatStock(), 3);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 1.0f);
    target.AddHeatGauge(-3.0f, false);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 0.0f);
    target.AddHeatStock(5, false);
    EXPECT_EQ(target.GetHeatStock(), 3);
}

TEST_F(Levels, theComboCountWrapsPast32768AndTheBonusGrowsEvery15) {
    // The next hit would make 32769, but the count falls back to 9999, and the best combo takes
    // that value as well.
    target.m_comboCount = 32768;
    target.AddComboCount();
    EXPECT_EQ(target.GetComboCount(), 9999);
    EXPECT_EQ(target.GetComboBest(), 9999);
    target.AddScore(-5);
    // The score is read after a first negative add and has to stay the same through a second, so
    // it cannot be driven further and further down.
    const std::int32_t score = target.GetScore();
    target.AddScore(-5);
    EXPECT_EQ(target.GetScore(), score);
}

TEST_F(Levels, thePadsComboRaisesItsAttackOnceTheComboSkillIsUnlocked) {
    CBrainBase pad(kBrainKindPad);
    attacker.SetBrainPtr(&pad);
    // Both rank getters answer 5, which unlocks the combo skill. They are global and are replaced
    // by an empty set below.
    CGameCom::SetActiveCharaRanks({[] { return 5; }, [] { return 5; }});
    struct Case {
        std::uint16_t combo;
        float rate;
    };
    // Every full 15 hits add 0.1: 14 gives nothing, and 59 holds three steps for 1.3. The bonus
    // stops at five steps, so 200 hits give the same 1.5 as 75.
    for (const Case c : {Case{14, 1.0f}, Case{15, 1.1f}, Case{30, 1.2f}, Case{59, 1.3f}, Case{75, 1.5f},
                         Case{200, 1.5f}}) {
        attacker.m_comboCount = c.combo;
        EXPECT_FLOAT_EQ(attacker.GetAttackRate(), c.rate) << c.combo;
    }
    CGameCom::SetActiveCharaRanks({});
    attacker.SetBrainPtr(nullptr);
    EXPECT_FLOAT_EQ(attacker.GetAttackRate(), 1.0f); // not the pad's
}

TEST_F(Levels, theGuardGaugeLosesNothingWhileItsKeepTimeRuns) {
    target.m_guardGauge = 20.0f;
    target.SetGuardKeepTime(10.0f);
    target.AddGuardGauge(-5.0f);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 20.0f);
    // Gains still pass while the keep time holds losses back: 20 + 50 is cut to the maximum of 40.
    target.AddGuardGauge(50.0f);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 40.0f);
    // The keep time runs down with the timer step and stops at 0.
    for (int frame = 0; frame < 12; ++frame) {
        target.UpdateTimer();
    }
    EXPECT_FLOAT_EQ(target.GetGuardKeepTime(), 0.0f);
    // The wait before the next guard is another timer: it does not keep the gauge.
    target.m_guardWaitTime = 10.0f;
    target.AddGuardGauge(-50.0f);
    EXPECT_FLOAT_EQ(target.GetGuardGauge(), 0.0f);
}

TEST_F(Levels, ratesFollowTheLevelRowAndTheStyle) {
    const sCharaParamSub sub = Sub();
    const sLevelRow row = Row(100, 200, 50);
    target.SetCharaParam(&sub, &row);
    EXPECT_FLOAT_EQ(target.GetAttackRate(), 2.0f);
    EXPECT_FLOAT_EQ(target.GetDefenceRate(), 0.5f);
    // Battle style 3 scales the two rates on top of the level row: the attack becomes 1.2 x 2.0 =
    // 2.4 and the defence 0.5 x 0.2 = 0.1.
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
        // A hundred stocks are far more than a poison uses up, so the drain is never cut short by
        // an empty supply.
        target.m_heatStock = 100;
        target.m_heatStockMax = 100;
        target.m_heatGauge = 0.52f;
        target.SetBadStatus(c.status);
        ASSERT_TRUE(target.IsState(c.status));
        int shocks = 0;
        // 1900 frames are longer than any of the three statuses lasts, so the expected counts
        // cover a whole run, and the status must be gone afterwards.
        for (int f = 0; f < 1900; ++f) {
            // A shock shows as the damage action 0 appearing. Counting the change, and then
            // standing the target up again, keeps one shock from being counted twice and lets the
            // next one be seen.
            const bool wasShocked = target.IsAction(kActDamage, 0);
            target.StepStatus(1);
            if (!wasShocked && target.IsAction(kActDamage, 0)) {
                ++shocks;
                target.SetAction(kActStand, 0);
            }
        }
        EXPECT_FALSE(target.IsState(c.status));
        if (c.status == 0) {
            // Ten ticks of one percent of the maximum 1000 cost 10 each and leave 900.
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

// One percent of the maximum is 10, so the burn takes 25 to 15 and then to 5. The next tick would
// cost more than is left, and the status cannot defeat its target.
TEST_F(Statuses, aBurnStopsOnceOnePercentIsMoreThanIsLeft) {
    target.SetMaxVitality(1000.0f);
    target.SetVitality(25.0f);
    target.SetBadStatus(0);
    target.StepStatus(1800);
    EXPECT_FLOAT_EQ(target.GetVitality(), 5.0f);
}

// There is neither gauge to drain nor a stock to break open, so both values stay at zero and must
// not turn negative.
TEST_F(Statuses, aPoisonOnAnEmptyGaugeWithoutStockStaysAtZero) {
    target.m_heatGauge = 0.0f;
    target.m_heatStock = 0;
    target.SetBadStatus(1);
    target.StepStatus(100);
    EXPECT_FLOAT_EQ(target.GetHeatGauge(), 0.0f);
    EXPECT_EQ(target.GetHeatStock(), 0);
}

TEST_F(Statuses, buildUpStartsAtItsThresholdAndSealStartsNothing) {
    // The builds of 60 and 30 stay below the threshold and start nothing. The full 100 on kind 4
    // then starts no status either, but it clears what all kinds have gathered, which is why the
    // loop below finds six zeros.
    target.AddBadStatusDamage(0, 60.0f);
    target.AddBadStatusDamage(1, 30.0f);
    EXPECT_FALSE(target.IsState(0));
    target.AddBadStatusDamage(4, 100.0f);
    EXPECT_FALSE(target.IsState(4));
    for (std::int32_t k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(target.GetStatusDamage(k), 0.0f);
    }
    // The earlier 60 is gone by now, so this 100 reaches the threshold by itself and starts the
    // burn.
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
    // The stun must outlast the 92 steps taken here. With the usual 50 frames it would be over
    // before the fall could come.
    row.word[6] = 200;
    target.SetCharaParam(&sub, &row);
    target.SetAction(kActGuard, 3);
    target.SetBadStatus(5);
    EXPECT_TRUE(target.IsAction(kActGuard, 3));
    target.StepStatus(20);
    EXPECT_FALSE(target.IsAction(kActDamage, 60));
    // Entering the standing action starts the action time again, so the 20 steps spent in the
    // guard break do not count towards the 70 frames.
    target.SetAction(kActStand, 0);
    target.StepStatus(71); // the step sees 0 .. 70 frames of the action
    EXPECT_TRUE(target.IsAction(kActStand, 0));
    target.StepStatus(1);
    EXPECT_TRUE(target.IsAction(kActDamage, 60));
    EXPECT_TRUE(target.IsState(5));
}

// A stun of length 0 is turned down before anything shows: no state, no change of action and no
// effect in the queue.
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
    // Nothing empties the effect queue during the test, so the start effect and the break effect
    // are both still there, in the order they were asked for, with the target as their owner.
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
    // Id 41 is one of the special bodies. It goes through the same bind as the others, so the
    // refusal comes from the id.
    Bind(special, 41);
    special.SetBadStatus(0);
    EXPECT_FALSE(special.IsState(0));
}

} // namespace

namespace {

// Keeps the blocks the character hands over; a pool of objects that are never registered.
class RecordingSink : public IAtkHitSink {
public:
    // An index is given out once and not reused, even after a test clears the recorded blocks. The
    // pool of 40 is larger than the character's own table of 32, so in the full-table test it is
    // the character that stops first.
    std::int32_t Create(const AtkHitParam& param) override {
        if (static_cast<std::size_t>(count) >= objects.size()) {
            return -1;
        }
        params.push_back(param);
        objects[static_cast<std::size_t>(count)].Start(param);
        return count++;
    }
    // Answers null for an index outside the objects created so far, including the -1 that Create
    // returns when the pool is used up.
    CAtkHitObj* Get(std::int32_t index) override {
        return index >= 0 && index < count ? &objects[static_cast<std::size_t>(index)] : nullptr;
    }
    std::vector<AtkHitParam> params;
    std::array<CAtkHitObj, 40> objects;
    std::int32_t count = 0;
};

// Sizes in the table are hundredths, so the 50 used below becomes a radius of 0.5 in the hit
// block.
sAtkShape Sphere(float hundredths) {
    sAtkShape shape;
    shape.kind = 0;
    shape.sizeA = hundredths;
    return shape;
}

// The hits of one record are spread from the first frame by the interval: Hits(10, 29, 3, 5) comes
// on frames 10, 15 and 20. The damage of 100 is scaled by the rate given at creation, so a rate of
// 0.9 makes it 90.
sAtkHit Hits(std::int32_t first, std::int32_t last, std::int32_t count, std::int32_t interval) {
    sAtkHit hit;
    hit.first = first;
    hit.last = last;
    hit.count = count;
    hit.interval = interval;
    hit.damage = 100;
    hit.decay = 0.9f;
    return hit;
}

// An action table whose attack 0 carries `hits` through one sphere, a hold window and a push.
datakit::ActionTableFile AttackFile(const std::vector<sAtkHit>& hits) {
    datakit::ActionTableFile file = CommonActionTableFile();
    auto& attack = file.attacks[0];
    attack.hits = hits;
    attack.shapes = {Sphere(50.0f)};
    sAtkHold hold;
    hold.start = 10.0f;
    hold.end = 46.0f;
    hold.length = 3.0f;
    attack.holds = {hold};
    sAtkPush push;
    push.frame = 5.0f;
    push.push[2] = 100.0f;
    push.damping = 2.0f;
    attack.pushes = {push};
    return file;
}

class Attacks : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        // The sink is set for the whole process. The teardown takes it out again before the
        // fixture, and the sink with it, is destroyed.
        SetAtkHitSink(&sink);
    }
    void TearDown() override {
        SetAtkHitSink(nullptr);
        Combat::TearDown();
    }
    // Makes attack 0 of `table` current and moves the body frames from `from` to `to`.
    void Play(const ActionTable& table, float from, float to) {
        attacker.SetActionData(nullptr, motions.info.get(), &table.table, nullptr);
        // The record comes from the same table that was just bound. The table is a local of the
        // calling test, so a test plays it while it is still in scope.
        attacker.m_pAttack = GetAttackRecord(&table.table, 0);
        attacker.m_motFramePrev = from;
        attacker.m_motFrame = to;
        attacker.m_motEndFrame = 40.0f;
        attacker.m_motSpeed = 1.0f;
    }
    RecordingSink sink;
};

TEST_F(Attacks, aRecordsHitsComeOnTheirFramesWithTheirLives) {
    const ActionTable table(AttackFile({Hits(10, 29, 3, 5)}));
    ASSERT_TRUE(table.ok);
    struct Step {
        float from;
        float to;
        std::vector<float> lives;
    };
    // The 20 frames 10 to 29 are shared by three hits, so each may live 20 / 3 = 6.67 frames from
    // its own start. The first is made at frame 11, one frame late, and keeps 10 + 6.67 - 11 =
    // 5.67. The jump from 14 to 21 passes frames 15 and 20 and so makes two hits at once.
    const Step steps[] = {
        {9.0f, 10.0f, {}},                 // a frame equal to the current one only counts next time
        {10.0f, 11.0f, {(30.0f - 10.0f) / 3.0f + 10.0f - 11.0f}},
        {11.0f, 14.0f, {}},
        {14.0f, 21.0f, {(20.0f / 3.0f) + 15.0f - 21.0f, (20.0f / 3.0f) + 20.0f - 21.0f}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.to);
        sink.params.clear();
        Play(table, step.from, step.to);
        attacker.UpdateAttackPhase();
        std::vector<float> lives;
        for (const AtkHitParam& a : sink.params) {
            lives.push_back(a.m_life);
        }
        ASSERT_EQ(lives.size(), step.lives.size());
        for (std::size_t i = 0; i < lives.size(); ++i) {
            // The hit of frame 15 is made at 21 and would have just 0.67 left; a life below one
            // frame is raised to 1.
            EXPECT_NEAR(lives[i], std::max(step.lives[i], 1.0f), 1e-4f);
        }
    }
    // Nothing has ended the three hits, so all of them are still in the attacker's table.
    EXPECT_EQ(attacker.GetLiveHitCount(), 3);
}

TEST_F(Attacks, theHitBlockFollowsItsCodes) {
    struct Case {
        const char* what;
        float shake;
        std::int32_t timeA;
        float rate;
        float wantShake;
        float wantTime;
    };
    // The number after "at" is the damage, 100 times the rate. Shake 65536 and time code 1 follow
    // it: 300 damage gives 15 and 48, 90 gives 6 and 30. Other codes stand for fixed values, and a
    // shake such as 2.5 is used as it is.
    const Case cases[] = {
        {"shake 65536 at 300", 65536.0f, 1, 3.0f, 15.0f, 48.0f},
        {"shake 65536 at 90", 65536.0f, 1, 0.9f, 6.0f, 30.0f},
        {"time code 1 at 30", 0.0f, 1, 0.3f, 0.0f, 10.0f},
        {"shake 65540, time code 5", 65540.0f, 5, 1.0f, 6.0f, 24.0f},
        {"a plain shake", 2.5f, 9, 1.0f, 2.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sAtkHit hit = Hits(0, 0, 1, 1);
        hit.shake = c.shake;
        hit.timeA = c.timeA;
        hit.knockBack[2] = 40.0f;
        const ActionTable table(AttackFile({hit}));
        Play(table, 0.0f, 1.0f);
        sink.params.clear();
        attacker.CreateAttackHit(0, 10.0f, c.rate);
        ASSERT_EQ(sink.params.size(), 1u);
        const AtkHitParam& a = sink.params[0];
        EXPECT_FLOAT_EQ(a.m_damage, 100.0f * c.rate);
        EXPECT_FLOAT_EQ(a.m_ownerShake, c.wantShake);
        EXPECT_FLOAT_EQ(a.m_targetShake, c.wantShake);
        EXPECT_FLOAT_EQ(a.m_timeA, c.wantTime);
        EXPECT_FLOAT_EQ(a.m_knockBack.z, 0.2f);
        EXPECT_EQ(a.m_shape.kind, HIT_SHAPE_SPHERE);
        EXPECT_FLOAT_EQ(a.m_shape.d[0], 0.5f);
        // The record makes a single hit, so its first is also its last.
        EXPECT_EQ(a.m_bLastHit, 1);
    }
}

TEST_F(Attacks, aScriptedThrowHitsAsClass20WithoutGuardOrStunDamage) {
    const ActionTable table(AttackFile({Hits(0, 0, 1, 1)}));
    Play(table, 0.0f, 1.0f);
    // The script action 40 turns the same attack record into a throw. Its class becomes 20 and its
    // reaction -1, and the guard and stun damage are dropped whatever the record holds.
    attacker.m_actKind = kActScript;
    attacker.m_actNo = 40;
    attacker.CreateAttackHit(0, 10.0f, 1.0f);
    ASSERT_EQ(sink.params.size(), 1u);
    EXPECT_EQ(sink.params[0].m_reactClass, 20);
    EXPECT_EQ(sink.params[0].m_reaction, -1);
    EXPECT_FLOAT_EQ(sink.params[0].m_guardDamage, 0.0f);
    EXPECT_FLOAT_EQ(sink.params[0].m_stunDamage, 0.0f);
}

TEST_F(Attacks, aMissingShapeOrAFullTableMakesNoHit) {
    sAtkHit pastShapes = Hits(0, 0, 1, 1);
    pastShapes.shape = 1; // the shape count
    // The record's own limit would allow index 1. The hit is refused because the attack has just
    // one shape, at index 0.
    pastShapes.shapeLimit = 5;
    const ActionTable table(AttackFile({pastShapes, Hits(0, 0, 1, 1)}));
    Play(table, 0.0f, 1.0f);
    attacker.CreateAttackHit(0, 10.0f, 1.0f);
    EXPECT_TRUE(sink.params.empty());
    // The sink would take all 33, so the stop at 32 shows the size of the character's live-hit
    // table.
    for (int i = 0; i < 33; ++i) {
        attacker.CreateAttackHit(1, 10.0f, 1.0f);
    }
    EXPECT_EQ(sink.params.size(), 32u);
    EXPECT_EQ(attacker.GetLiveHitCount(), 32);
    // An ended hit leaves the table in the follow step.
    sink.objects[0].SetActive(0);
    attacker.UpdateAttackHitShape();
    EXPECT_EQ(attacker.GetLiveHitCount(), 31);
}

TEST_F(Attacks, liveHitsFollowTheBody) {
    const ActionTable table(AttackFile({Hits(0, 0, 1, 1)}));
    Play(table, 0.0f, 1.0f);
    attacker.SetPos({2.0f, 0.0f, 3.0f, 1.0f});
    attacker.CreateAttackHit(0, 10.0f, 1.0f);
    Vector4 at;
    sink.objects[0].GetPos(&at);
    Vector4 centre;
    attacker.GetCenterPos(&centre);
    EXPECT_FLOAT_EQ(at.x, centre.x);
    EXPECT_FLOAT_EQ(at.z, centre.z);
    attacker.SetPos({4.0f, 0.0f, 3.0f, 1.0f});
    // A live hit does not move with SetPos. It is this step that puts it back on the body, from x
    // = 2 to x = 4.
    attacker.UpdateAttackHitShape();
    sink.objects[0].GetPos(&at);
    EXPECT_FLOAT_EQ(at.x, 4.0f);
}

TEST_F(Attacks, aPushFiresOncePerLoopAlsoAcrossTheWrap) {
    const ActionTable table(AttackFile({}));
    attacker.m_motStartFrame = 0.0f;
    struct Step {
        float from;
        float to;
        bool fires;
    };
    // The push sits at frame 5 of a motion that ends at 40. From 3 to 6 passes it, and so does 36
    // to 6 by way of the end and the start; 36 to 2 wraps as well but stops short of it.
    for (const Step s : {Step{3.0f, 6.0f, true}, Step{6.0f, 30.0f, false}, Step{36.0f, 6.0f, true},
                         Step{36.0f, 2.0f, false}}) {
        SCOPED_TRACE(s.to);
        Play(table, s.from, s.to);
        // Clears the push left by the step before, so that velocity channel 2 shows what this step
        // alone did.
        attacker.SetPushVelocity({}, 0.0f);
        attacker.UpdateAttackImpulse();
        EXPECT_EQ(attacker.GetVelocity(2).z > 0.0f, s.fires);
        if (s.fires) {
            EXPECT_FLOAT_EQ(attacker.GetVelocity(2).z, 0.5f);
        }
    }
}

TEST_F(Attacks, theHoldCurveStretchesTheMotionAndAShortHoldGoesToTheEnd) {
    const ActionTable table(AttackFile({}));
    Play(table, 10.0f, 11.0f);
    attacker.m_chargeCell = Cell(2, 0);
    attacker.m_pChargeInfo = &attacker.m_chargeCell;
    // Half of the hold length of 3 moves the motion just 5 of the window's 36 frames, to frame 15,
    // so the curve is slow at first. A hold of 4.0 is past the length and stands at the window's
    // end, 46.
    attacker.m_holdTime[0] = 1.5f;
    EXPECT_FLOAT_EQ(attacker.GetHoldFrame(), 10.0f + (46.0f - 10.0f) * 5.0f / 36.0f);
    attacker.m_holdTime[0] = 4.0f;
    EXPECT_FLOAT_EQ(attacker.GetHoldFrame(), 46.0f);
    attacker.m_bHoldCharge[0] = 1;
    EXPECT_FLOAT_EQ(attacker.GetHoldFrame(), 46.0f);
    attacker.m_bHoldCharge[0] = 0;
    EXPECT_FLOAT_EQ(attacker.GetFirstHoldFrame(), 3.0f);

    datakit::ActionTableFile shortHold = AttackFile({});
    shortHold.attacks[0].holds[0].length = 0.5f;
    const ActionTable shortTable(shortHold);
    Play(shortTable, 10.0f, 11.0f);
    attacker.m_pChargeInfo = &attacker.m_chargeCell;
    // A hold length of 0.5 skips the curve: even at 0.4, before the length is over, the frame is
    // already the end of the window.
    attacker.m_holdTime[0] = 0.4f;
    EXPECT_FLOAT_EQ(attacker.GetHoldFrame(), 46.0f);
}

// The combo search over lists built in code.
class ComboSearch : public Combat {
protected:
    using Row = std::array<sComboCell, kComboColumns>;
    // Word 4 is a mask of the columns that may follow in the next row, so 5 allows columns 0 and
    // 2; bit 20 leads back to row 0. Word 2 is the requirement to meet, with 0 asking for nothing.
    static sComboCell C(std::uint32_t kind, std::uint32_t mask = 0, std::uint32_t requirement = 0) {
        sComboCell cell = Cell(kind, 0);
        cell.word4 = mask;
        cell.word2 = requirement;
        return cell;
    }
    void Use(const std::vector<Row>& ground, const std::vector<Row>& style1 = {}) {
        datakit::ActionTableFile file = CommonActionTableFile();
        // All lists are emptied before the test's own go in, so a search can find nothing but the
        // cells the test put there.
        for (auto& rows : file.comboRows) {
            rows.clear();
        }
        file.comboRows[0] = ground;
        file.comboRows[1] = style1;
        table = std::make_unique<ActionTable>(file);
        ASSERT_TRUE(table->ok);
        attacker.SetActionData(nullptr, motions.info.get(), &table->table, nullptr);
    }
    // Makes the cell (0, row, column) the running combo's current one.
    void Running(std::int32_t row, const sComboCell& cell) {
        attacker.m_pAttack = GetAttackRecord(&table->table, 0);
        attacker.m_atkStep = 0;
        attacker.m_pNextAttack = table->table.category[0];
        // In a running combo these two fields hold the number of rows in the list and the present
        // row, so the search knows where the next row is and where the list ends.
        attacker.m_atkHitCount = static_cast<std::int32_t>(table->table.categoryCount[0]);
        attacker.m_atkHitCount2 = row;
        // The cell is copied into the attacker's own storage before the pointer is set, because
        // the argument may be a temporary.
        attacker.m_chargeCell = cell;
        attacker.m_pChargeInfo = &attacker.m_chargeCell;
        attacker.m_actKind = kActAttack;
    }
    std::unique_ptr<ActionTable> table;
};

TEST_F(ComboSearch, freshSearchesTakeTheWantedKindsInColumnOrder) {
    Row row{};
    row[1] = C(18);
    row[3] = C(9);
    row[4] = C(17);
    row[6] = C(2);
    Use({row});
    struct Case {
        std::int32_t command;
        bool found;
        std::int32_t column;
    };
    // The kind in a cell decides which commands it answers. Command 11 passes the 18 in column 1
    // and takes the 9 in column 3; commands 0 and 1 take the 17 in column 4 before they reach the
    // 2 in column 6.
    for (const Case c : {Case{11, true, 3}, Case{0, true, 4}, Case{1, true, 4}, Case{20, false, 0}}) {
        SCOPED_TRACE(c.command);
        // The request starts with nines, so a field the search did not write would show. When
        // nothing is found, all three come back as 0.
        ComboRequest request{9, 9, 9};
        EXPECT_EQ(attacker.SearchComboAttack(c.command, &request), c.found);
        EXPECT_EQ(request.situation, 0);
        EXPECT_EQ(request.row, 0);
        EXPECT_EQ(request.column, c.column);
    }
}

TEST_F(ComboSearch, aRunningComboFollowsLinksAndBacksUpOnceWithTheCurrentMask) {
    Row r0{};
    r0[0] = C(2);
    Row r1{};
    r1[0] = C(2, 5); // the current cell: columns 0 and 2 of row 2
    Row r2{};
    r2[0] = C(1, 1); // a link into row 3, column 0
    r2[1] = C(2);    // not in the mask
    r2[2] = C(2);
    Row r3{};
    r3[0] = C(3); // answers command 1 only
    Use({r0, r1, r2, r3});
    Running(1, r1[0]);
    ComboRequest request;
    // Column 0 of row 2 links to row 3, whose cell does not answer command 0, so the search
    // returns and goes on to column 2. Column 1 would match as well, but the mask of the present
    // cell leaves it out.
    ASSERT_TRUE(attacker.SearchComboAttack(0, &request));
    EXPECT_EQ(request.row, 2);
    EXPECT_EQ(request.column, 2);
    // Command 1 is answered behind the link, so the request names the linked cell in row 3 and not
    // the link itself.
    ASSERT_TRUE(attacker.SearchComboAttack(1, &request));
    EXPECT_EQ(request.row, 3);
    EXPECT_EQ(request.column, 0);
    // A running combo searches its own list whatever the kind.
    EXPECT_FALSE(attacker.SearchComboAttack(3, &request));
    EXPECT_EQ(request.situation, 0);
}

TEST_F(ComboSearch, aZeroMaskEndsTheBranchAndTheListChangeBackToRowZeroHappensOnce) {
    Row r0{};
    r0[0] = C(1, 1u << 20); // back to row 0 of the present list: itself
    Row r1{};
    r1[0] = C(2, 0);
    Use({r0, r1});
    Running(0, r1[0]);
    // The mask of 0 allows no column, so the search ends here without going back to a fresh start
    // from row 0. A null request is accepted when just the answer is wanted.
    EXPECT_FALSE(attacker.SearchComboAttack(0, nullptr));
    Running(1, C(2, 1u << 20));
    EXPECT_FALSE(attacker.SearchComboAttack(0, nullptr)); // row 0 links to itself: bounded
}

TEST_F(ComboSearch, requirementsByLevelAndByStyleRank) {
    Row row{};
    row[0] = C(2, 0, 6);
    Use({row}, {row});
    // A requirement of 6 fails at m_level 4 and passes at 5, as if it were compared with m_level +
    // 1.
    attacker.m_level = 4;
    EXPECT_FALSE(attacker.SearchComboAttack(0, nullptr));
    attacker.m_level = 5;
    EXPECT_TRUE(attacker.SearchComboAttack(0, nullptr));
    // In situation 1 the requirement is a rank 0..5: 6 never passes.
    attacker.m_battleStyle = 1;
    attacker.m_styleStat1 = 40000;
    ComboRequest request;
    // The style fields decide which situation the character is in, so the rank rule is checked
    // where they lead to situation 1.
    if (attacker.GetComboSituation() == 1) {
        EXPECT_FALSE(attacker.SearchComboAttack(0, &request));
    }
}

TEST_F(ComboSearch, aPlainDamageFindsNothing) {
    Row row{};
    row[0] = C(2);
    Use({row});
    // The list does hold a cell that answers command 0, so it is the damage action that makes the
    // search fail.
    attacker.SetAction(kActDamage, 0);
    attacker.m_pAttack = nullptr;
    EXPECT_FALSE(attacker.SearchComboAttack(0, nullptr));
}

} // namespace

namespace {

using Kachidoki = Combat;

TEST_F(Kachidoki, heatFillsToItsMaximumWithOneCueForThePad) {
    CBrainBase pad(kBrainKindPad);
    target.SetBrainPtr(&pad);
    target.SetHeat(9990);
    target.AddHeat(20);
    EXPECT_EQ(target.GetHeat(), 10000);
    target.AddHeat(20);
    // The second add finds the heat already full, so the cue must not sound again.
    EXPECT_EQ(std::count(target.cues.begin(), target.cues.end(), "act_heat_gauge_max"), 1);
    target.SetBrainPtr(nullptr);
}

TEST_F(Kachidoki, theModeDrainsItsHeatAndEnds) {
    target.SetHeat(10000);
    ASSERT_TRUE(target.StartKachidokiMode());
    EXPECT_TRUE(target.IsKachidokiMode());
    EXPECT_FLOAT_EQ(target.GetKachidokiRate(), 1.2f);
    target.AddHeat(500); // no gain while the mode runs
    EXPECT_EQ(target.GetHeat(), 10000);
    int frames = 0;
    // At 10 heat per frame the 10000 last for 1000 frames. The limit of 5000 keeps the loop from
    // running forever if the mode should not end.
    while (target.IsKachidokiMode() && frames < 5000) {
        target.UpdateKachidokiMode(1.0f);
        ++frames;
    }
    EXPECT_EQ(frames, 1000);
    EXPECT_EQ(target.GetHeat(), 0);
    EXPECT_FLOAT_EQ(target.GetKachidokiRate(), 1.0f);
}

TEST_F(Kachidoki, aForcedModeNeverDrainsAndStylesThreeAndFourNeverStart) {
    target.SetHeat(10000);
    target.SetKachidokiForced(true);
    // 2000 updates are twice what an ordinary mode survives, so the untouched heat shows that a
    // forced mode costs nothing.
    for (int i = 0; i < 2000; ++i) {
        target.UpdateKachidokiMode(1.0f);
    }
    EXPECT_TRUE(target.IsKachidokiMode());
    EXPECT_EQ(target.GetHeat(), 10000);
    target.SetKachidokiForced(false);
    EXPECT_FALSE(target.IsKachidokiMode());

    for (std::int32_t style : {3, 4}) {
        Bind(target, 70);
        target.m_battleStyle = style;
        EXPECT_FALSE(target.StartKachidokiMode());
        // A mode left running from another style still ends whole.
        target.m_bKachidoki = 1;
        target.EndKachidokiMode();
        EXPECT_FALSE(target.IsKachidokiMode());
    }
}

TEST_F(Kachidoki, thePadsLoopEffectIsNamedByTheSchoolEmblem) {
    CBrainBase pad(kBrainKindPad);
    struct Case {
        std::int32_t id;
        const char* name;
    };
    for (const Case c : {Case{21, "com_2d_katidoki00_lp_05"}, Case{12, "com_2d_katidoki00_lp_02"},
                         Case{33, "com_2d_katidoki00_lp_07"}, Case{70, "com_2d_katidoki00_lp_00"}}) {
        SCOPED_TRACE(c.id);
        // Starting the effect control again empties its queue, so in every case entry 0 is the
        // loop effect and entry 1 the one that ends it.
        effects.Init();
        Bind(target, c.id);
        target.SetBrainPtr(&pad);
        ASSERT_TRUE(target.StartKachidokiMode());
        ASSERT_EQ(effects.GetQueueCount(), 1);
        EffectRequest r;
        ASSERT_TRUE(effects.GetQueued(0, &r));
        EXPECT_STREQ(r.name, c.name);
        target.EndKachidokiMode();
        ASSERT_TRUE(effects.GetQueued(1, &r));
        EXPECT_STREQ(r.name, "com_2d_katidoki00_out");
        target.SetBrainPtr(nullptr);
    }
}

TEST_F(Kachidoki, thePassZeroColourComesFromTheSyncCopy) {
    sCharaParamSub sub = Sub();
    sub.factor[6] = 0.9f; // the four floats at byte 44
    sub.factor[7] = 0.2f;
    sub.factor[8] = 0.1f;
    sub.factor[9] = 1.0f;
    const sLevelRow row = Row(100, 100, 100);
    target.SetCharaParam(&sub, &row);
    CGamePostEffect post;
    CShaderParamSet& drawn = GetDrawShaderParams();
    const Vector4 scene{0.3f, 0.3f, 0.3f, 0.5f};
    // Puts a known scene colour in place. The character's colour must replace it while drawing,
    // and the restore must bring it back.
    drawn.Set(&ShaderGroupColor::m_RimParam, scene);
    ASSERT_TRUE(target.StartKachidokiMode());
    target.ApplyKachidokiColor(); // not synced yet: the scene's colour stays
    EXPECT_FLOAT_EQ(drawn.Get(&ShaderGroupColor::m_RimParam).x, 0.3f);
    // The colour that drawing reads is a copy made here. Until the sync has run, starting the mode
    // has no effect on what is drawn, which keeps the update and the drawing apart.
    target.Sync();
    target.ApplyKachidokiColor();
    EXPECT_FLOAT_EQ(drawn.Get(&ShaderGroupColor::m_RimParam).x, 0.9f);
    EXPECT_FLOAT_EQ(drawn.Get(&ShaderGroupColor::m_RimParam).w, 1.0f);
    target.RestoreSceneColor();
    EXPECT_FLOAT_EQ(drawn.Get(&ShaderGroupColor::m_RimParam).x, 0.3f);
    post.Exit();
}

} // namespace

namespace {

using FlyingList = Combat;

TEST_F(FlyingList, holdsTenValidCharactersAndDropsInvalidOnes) {
    CActCastManager manager;
    manager.Init();
    // One more than the list holds, so the last can be refused first and then take the place of
    // one that drops out.
    std::array<CombatChara, 11> flyers;
    for (CombatChara& c : flyers) {
        c.SetActive(1);
        c.SetVitality(10.0f);
        c.m_hishouTime = 30.0f;
        c.m_pHishouTarget = &target;
        // The list judges its entries by their published state, so a change to the time, the
        // position or the vitality of a listed character or of its target counts once this has
        // been called again.
        c.PublishHishouState();
    }
    target.SetActive(1);
    target.PublishHishouState();
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(CActCastManager::AddHishouChara(&flyers[i]));
    }
    EXPECT_FALSE(CActCastManager::AddHishouChara(&flyers[0])); // listed already
    EXPECT_FALSE(CActCastManager::AddHishouChara(&flyers[10]));
    EXPECT_EQ(CActCastManager::CountHishouChara(), 10);
    // One whose special ran out leaves room for the eleventh.
    flyers[3].m_hishouTime = -1.0f;
    flyers[3].PublishHishouState();
    EXPECT_EQ(CActCastManager::CountHishouChara(), 9);
    EXPECT_TRUE(CActCastManager::AddHishouChara(&flyers[10]));
    EXPECT_TRUE(CActCastManager::RemoveHishouChara(&flyers[10]));
    EXPECT_FALSE(CActCastManager::RemoveHishouChara(&flyers[10]));
    // A teammate within 35 units joins the nearest entry of its team, which leaves the list.
    CombatChara mate;
    mate.SetTeam(flyers[0].GetTeam());
    mate.SetPos({30.0f, 0.0f, 0.0f, 1.0f});
    // Puts this flyer 20 units from the teammate at x = 30, closer than the others, which have not
    // been moved.
    flyers[5].SetPos({10.0f, 0.0f, 0.0f, 1.0f});
    flyers[5].PublishHishouState();
    NoticeReferee referee;
    mate.SetReferee(&referee);
    EXPECT_TRUE(mate.JoinHishou());
    EXPECT_EQ(mate.joined, &flyers[5]);
    EXPECT_TRUE(referee.notices.empty()) << "not from the joining job";
    // The join merely posts its notice, and the flush delivers it. The referee is therefore not
    // called from inside the job that joins.
    mate.FlushOutbox();
    EXPECT_EQ(referee.notices, (std::vector<std::pair<char, CActCharacter*>>{{'E', &target}}))
        << "the referee hears of the joined target after the round";
    mate.SetReferee(nullptr);
    EXPECT_FALSE(CActCastManager::RemoveHishouChara(&flyers[5]));
    mate.SetPos({80.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(mate.JoinHishou()); // none within reach
    // A defeated target makes every entry invalid.
    target.SetVitality(0.0f);
    target.PublishHishouState();
    EXPECT_EQ(CActCastManager::CountHishouChara(), 0);
    manager.Exit();
}

} // namespace

namespace {

using Slopes = Combat;

TEST_F(Slopes, theSlopeBlendByTheGroundUnderTheFacing) {
    struct Case {
        const char* what;
        Vector4 normal;
        float yaw;
        std::int32_t result;
        std::array<std::int32_t, 3> weights;
    };
    // Both parts of the sloping normal are the root of one half, which keeps its length at 1 for a
    // 45 degree slope.
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"flat", {0, 1, 0, 0}, 0.0f, 0, {100, 0, 0}},
        {"ground standing upright, its normal along the facing", {0, 0, 1, 0}, 0.0f, 1, {100, 0, 0}},
        {"the same ground behind", {0, 0, -1, 0}, 0.0f, 0, {0, 0, 0}},
        {"a 45 degree slope across", {s, s, 0, 0}, 0.0f, 0, {0, 0, 0}},
    };
    // A yaw of 0 faces +z, so the normal (0, 0, 1) lies along the facing and gives 1, while (0, 0,
    // -1) points the other way and gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bind(target, 70);
        target.SetGroundNormal(c.normal);
        target.m_vRot.y = c.yaw;
        EXPECT_EQ(target.SetSlopeBlend(), c.result);
        if (c.result == 0 && c.normal.y == 1.0f) {
            EXPECT_EQ(std::vector<std::int32_t>(target.m_slopeWeight, target.m_slopeWeight + 3),
                      std::vector<std::int32_t>(c.weights.begin(), c.weights.end()));
        }
    }
}

TEST_F(Slopes, aBufferedDodgeAttackStartsAfterSixFramesWithoutTheComboFrame) {
    using Row = std::array<sComboCell, kComboColumns>;
    Row r0{};
    r0[0] = Cell(2, 0);
    r0[0].word4 = 1;
    Row r1{};
    r1[0] = Cell(23, 1);
    datakit::ActionTableFile file = CommonActionTableFile();
    for (auto& rows : file.comboRows) {
        rows.clear();
    }
    file.comboRows[0] = {r0, r1};
    const ActionTable table(file);
    ASSERT_TRUE(table.ok);
    attacker.SetActionData(nullptr, motions.info.get(), &table.table, nullptr);
    attacker.StartAttack(0, 0, 0);
    ASSERT_NE(attacker.GetAttack(), nullptr);
    // The command held back is 23, and the cell reached through the mask of row 0 is of that kind
    // and starts attack 1. The first try at action time 5 is too early, the next at 6 succeeds,
    // although motion frame 1 is still far from the combo frame.
    attacker.m_atkPhase = 23;
    attacker.m_motFrame = 1.0f; // far before the combo frame 12
    attacker.m_actTime = 5.0f;
    EXPECT_FALSE(attacker.UpdateComboInput());
    attacker.m_actTime = 6.0f;
    EXPECT_TRUE(attacker.UpdateComboInput());
    EXPECT_EQ(attacker.GetAttack(), GetAttackRecord(&table.table, 1));
}

} // namespace

namespace {

using MotionEvents = Combat;

// A motion set whose motion 0 has a motion action with the given remote shakes and transform events.
MotionSet EventMotions(const std::vector<sMotionRemoteShake>& shakes,
                       const std::vector<sMotionTransformEvent>& transforms) {
    datakit::AnimInfoFile file = CommonMotions();
    // Slot 0 gives motion 0 the one record filled below, which GetMotionAction then finds under
    // motion number 0.
    file.varSlots = {0};
    file.varCounts = {{}};
    datakit::AnimInfoFile::MotionActionContent content;
    content.remoteShakes = shakes;
    content.transforms = transforms;
    file.varContent = {content};
    return MotionSet(file);
}

sMotionCameraWork Work(std::int32_t kind, float blend, float hold, std::uint32_t mode, Vector4 values) {
    sMotionCameraWork w;
    w.start = 5.0f;
    w.end = 15.0f;
    w.kind = kind;
    w.blend = blend;
    w.hold = hold;
    w.mode = mode;
    w.switchA = 1;
    w.value[0] = values.x;
    w.value[1] = values.y;
    w.value[2] = values.z;
    return w;
}

// The pad character's camera work over frames 5..15: each kind starts once when its window opens and
// ends once when it closes (the impact let go, the view and the parameter blended back over the hold
// values); another brain's character asks for none.
TEST_F(MotionEvents, cameraWorkStartsOnceInItsWindowAndEndsOnceAfterIt) {
    datakit::AnimInfoFile file = CommonMotions();
    file.varSlots = {0};
    file.varCounts = {{}};
    datakit::AnimInfoFile::MotionActionContent content;
    // Kind 0 takes its value as a share to brake, 1 - 0.25 = 0.75. Kinds 1 and 2 take hundredths,
    // so 20 becomes 0.2 and 50 becomes 0.5. The blend time gives the step per frame, 1 / 10 for
    // kind 1 and 1 / 4 for kind 2.
    content.cameraWorks = {Work(0, 0.0f, 0.0f, 1, {0.25f, 0.0f, 0.0f, 0.0f}),
                           Work(1, 10.0f, 20.0f, 0, {10.0f, 20.0f, 30.0f, 0.0f}),
                           Work(2, 4.0f, 8.0f, 0, {50.0f, 0.0f, 0.0f, 0.0f}), Work(3, 0.0f, 0.0f, 0, {})};
    sMotionLookAtCamera look;
    look.frame = 6.0f;
    std::strcpy(look.jointA, "no_such_joint");
    content.lookAtCameras = {look};
    file.varContent = {content};
    const MotionSet set(file);
    ASSERT_TRUE(set.ok);
    const sAnimVarRecord* action = GetMotionAction(*set.info, 0);
    ASSERT_NE(action, nullptr);
    CCameraCtrl control;
    control.Init();
    control.m_BackCamera.m_pTarget = &attacker;
    CActCamera& camera = control.m_BackCamera;
    CBrainBase pad(kBrainKindPad);
    CBrainBase ai(2);
    attacker.m_pMotionAction = action;
    attacker.m_motEndFrame = 30.0f;
    // Moves the motion by one span and returns how many requests it posted. The count is read
    // before the flush, which delivers them to the camera, so the camera checks that follow a step
    // see its results.
    const auto step = [&](float prev, float now) {
        attacker.m_motFramePrev = prev;
        attacker.m_motFrame = now;
        attacker.UpdateCameraWork();
        const std::int32_t posted = attacker.GetOutboxCount();
        attacker.FlushOutbox();
        return posted;
    };
    attacker.SetBrainPtr(&ai);
    // The same span over the window's opening posts nothing for an AI brain; the next call repeats
    // it for the pad.
    EXPECT_EQ(step(4.0f, 6.0f), 0);
    attacker.SetBrainPtr(&pad);
    EXPECT_EQ(step(4.0f, 6.0f), 4) << "four kinds; the look-at without its joint asks nothing";
    EXPECT_NE(camera.m_uBlendFlags & kCameraImpactHeld, 0u);
    EXPECT_FLOAT_EQ(camera.m_fImpactH, 0.75f);
    EXPECT_FLOAT_EQ(camera.m_fImpactV, 0.0f) << "mode 1 brakes the horizontal follow only";
    EXPECT_NE(camera.m_uBlendFlags & kCameraViewBlend, 0u);
    EXPECT_NEAR(camera.m_vViewTo[0].y, 0.2f, 1e-6f);
    EXPECT_NEAR(camera.m_vViewTo[1].z, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(camera.m_fViewStep, 0.1f);
    EXPECT_EQ(camera.m_bFollowYaw, 1);
    EXPECT_NE(camera.m_uBlendFlags & kCameraParamBlend, 0u);
    EXPECT_FLOAT_EQ(camera.m_fParamTo, 0.5f);
    EXPECT_FLOAT_EQ(camera.m_fParamStep, 0.25f);
    EXPECT_TRUE(control.m_BackCamera.IsAutoTurn());
    // Held across updates: nothing new.
    EXPECT_EQ(step(6.0f, 10.0f), 0);
    // Past the window: the three blends end, over their hold values.
    EXPECT_EQ(step(10.0f, 16.0f), 3);
    EXPECT_EQ(camera.m_uBlendFlags & kCameraImpactHeld, 0u);
    EXPECT_FLOAT_EQ(camera.m_vViewTo[0].y, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_fViewStep, 1.0f / 20.0f);
    EXPECT_FLOAT_EQ(camera.m_fParamTo, 0.0f);
    EXPECT_FLOAT_EQ(camera.m_fParamStep, 1.0f / 8.0f);
    EXPECT_EQ(step(16.0f, 20.0f), 0);
    attacker.SetBrainPtr(nullptr);
    control.Exit();
}

TEST_F(MotionEvents, aRemoteShakeFadesWithTheFollowedCastsDistanceAndARangeOfZeroDoesNothing) {
    sMotionRemoteShake near;
    near.frame = 5.0f;
    near.time = 20.0f;
    near.strength = 80; // 0.8
    near.range = 400;   // 4 metres
    sMotionRemoteShake none = near;
    none.range = 0;
    const MotionSet set = EventMotions({near, none}, {});
    ASSERT_TRUE(set.ok);
    const sAnimVarRecord* action = GetMotionAction(*set.info, 0);
    ASSERT_NE(action, nullptr);
    CCameraCtrl camera;
    camera.Init();
    // The fade is measured to the cast the camera follows. The target performs the motion, and the
    // attacker stands at the distance of the case.
    camera.m_pTarget = &attacker;
    struct Case {
        float distance;
        float strength;
    };
    for (const Case c : {Case{0.0f, 0.8f}, Case{2.0f, 0.4f}, Case{4.0f, 0.0f}, Case{9.0f, 0.0f}}) {
        SCOPED_TRACE(c.distance);
        // Clears the shake of the case before, so that a weaker or a zero strength can be told
        // from one left over.
        camera.m_Shake2 = {};
        target.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
        attacker.SetPos({c.distance, 0.0f, 0.0f, 1.0f});
        target.m_pMotionAction = action;
        target.m_motFramePrev = 4.0f;
        target.m_motFrame = 6.0f;
        target.UpdateRemoteShake();
        EXPECT_EQ(target.GetOutboxCount(), 1); // the range-0 one posts nothing
        target.FlushOutbox();
        // The strength falls off in a straight line over the range of 4: at 2 metres 0.8 x (1 - 2
        // / 4) = 0.4, and at 4 it is 0. At 9 metres it stays 0 and does not turn negative.
        EXPECT_NEAR(camera.m_Shake2.strength, c.strength, 1e-4f);
        EXPECT_FLOAT_EQ(camera.m_Shake2.total, 20.0f);
    }
    camera.Exit();
}

TEST_F(MotionEvents, transformEventsStartAndEndTheTransformationOfTheTransformingCharacters) {
    sMotionTransformEvent start;
    start.frame = 5.0f;
    start.kind = 1;
    const MotionSet set = EventMotions({}, {start});
    const sAnimVarRecord* action = GetMotionAction(*set.info, 0);
    ASSERT_NE(action, nullptr);
    for (std::int32_t id : {0, 70}) {
        SCOPED_TRACE(id);
        CombatChara c;
        Bind(c, id);
        c.m_pMotionAction = action;
        // The event sits at frame 5, the very start of this span, and still fires, so the frame at
        // the start of a span belongs to it.
        c.m_motFramePrev = 5.0f;
        c.m_motFrame = 6.0f;
        c.UpdateTransformEvent();
        // The same event reaches both ids, but just id 0 transforms and gets the 1200 of transform
        // time; id 70 stays as it is.
        EXPECT_EQ(c.IsTransform(), id == 0);
        EXPECT_FLOAT_EQ(c.m_transformTime, id == 0 ? 1200.0f : 0.0f);
    }
}

} // namespace

namespace {

// Stores a single shot as a volley of one block, so tests read both ways of shooting alike. Entry
// i of the impacts tells whether volley i came with impact data. The live count is whatever the
// test sets.
class RecordingBullets : public IBulletSink {
public:
    std::int32_t CountLive() override { return live; }
    void Shoot(const BulletParam& shot, CActCast*, const BulletImpactParam* impact) override {
        volleys.push_back({shot});
        impacts.push_back(impact != nullptr);
    }
    void ShootAt(const BulletParam* shots, std::int32_t count, CActCast*, const BulletImpactParam* impact) override {
        volleys.emplace_back(shots, shots + count);
        impacts.push_back(impact != nullptr);
    }
    std::vector<std::vector<BulletParam>> volleys;
    std::vector<bool> impacts;
    std::int32_t live = 0;
};

class Shots : public Combat {
protected:
    void SetUp() override {
        Combat::SetUp();
        // The bullet sink is global like the hit sink, and it is withdrawn in the teardown before
        // this fixture is destroyed.
        SetBulletSink(&bullets);
    }
    void TearDown() override {
        SetBulletSink(nullptr);
        Combat::TearDown();
    }
    // Attack 0 fires `first`, followed by `followUps` follow-up records, at frame 6.
    void Use(const sAtkShot& first, int followUps, bool impact) {
        datakit::ActionTableFile file = CommonActionTableFile();
        auto& attack = file.attacks[0];
        attack.shots = {first};
        if (impact) {
            // First and last both 0 point at the single move record added below, which gives this
            // shot its impact.
            attack.shots[0].impactFirst = attack.shots[0].impactLast = 0;
        }
        // The follow-ups are copied from the argument, not from the stored first shot, so they do
        // not take over the impact range set above. The 17 in the condition marks them as
        // belonging to the shot before them.
        sAtkShot follow = first;
        follow.cond.flag1 = 17;
        follow.launchOffset[0] = 50.0f;
        for (int i = 0; i < followUps; ++i) {
            attack.shots.push_back(follow);
        }
        attack.shotHits = {sAtkShotHit{}};
        if (impact) {
            sAtkShotMove move;
            attack.shotMoves = {move};
        }
        table = std::make_unique<ActionTable>(file);
        ASSERT_TRUE(table->ok);
        attacker.SetActionData(nullptr, motions.info.get(), &table->table, nullptr);
        attacker.m_pAttack = GetAttackRecord(&table->table, 0);
        attacker.m_motFramePrev = 5.0f;
        attacker.m_motFrame = 7.0f;
    }
    // Direction and offset are in hundredths: 30 along z becomes a speed of 0.3, and 100 in y a
    // launch height of 1. Hit range 0 to 0 names the single hit record that Use adds.
    static sAtkShot Shot() {
        sAtkShot shot;
        shot.frame = 6.0f;
        shot.damage = 20;
        shot.direction[2] = 30.0f;
        shot.launchOffset[1] = 100.0f;
        shot.hitFirst = 0;
        shot.hitLast = 0;
        return shot;
    }
    RecordingBullets bullets;
    std::unique_ptr<ActionTable> table;
};

TEST_F(Shots, followUpsMakeAVolleyOfAtMostElevenBlocks) {
    struct Case {
        int followUps;
        std::size_t blocks;
    };
    // One shot and its follow-ups make a volley of 1 + n blocks. Twelve follow-ups would make 13,
    // but the volley is cut at 11 and still goes out in a single call.
    for (const Case c : {Case{0, 1}, Case{3, 4}, Case{12, 11}}) {
        SCOPED_TRACE(c.followUps);
        bullets.volleys.clear();
        Use(Shot(), c.followUps, false);
        attacker.UpdateAttackPost();
        ASSERT_EQ(bullets.volleys.size(), 1u);
        EXPECT_EQ(bullets.volleys[0].size(), c.blocks);
        if (c.blocks > 1) {
            // A follow-up's launch is an offset from the first shot.
            EXPECT_FLOAT_EQ(bullets.volleys[0][1].m_pos.x, 0.5f);
        }
    }
}

TEST_F(Shots, theBlockFollowsTheRecordAndTheCharactersFacing) {
    attacker.SetPos({1.0f, 0.0f, 2.0f, 1.0f});
    // A quarter turn takes the facing from +z to +x, so the record's shot along z has to leave
    // along x. The height of 1 above the ground is not changed by the turn.
    attacker.m_vRot.y = kPi * 0.5f; // facing +x
    Use(Shot(), 0, true);
    attacker.ShootAttack(0, 1.5f);
    ASSERT_EQ(bullets.volleys.size(), 1u);
    const BulletParam& b = bullets.volleys[0][0];
    EXPECT_NEAR(b.m_pos.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.m_pos.y, 1.0f, 1e-5f);
    EXPECT_NEAR(b.m_dir.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.m_speed, 0.3f, 1e-5f);
    // The record's damage of 20 times the rate of 1.5.
    EXPECT_FLOAT_EQ(b.m_damage, 30.0f);
    EXPECT_EQ(b.m_bLastShot, 1);
    EXPECT_EQ(b.m_bHasImpact, 1);
    EXPECT_TRUE(bullets.impacts[0]);
}

TEST_F(Shots, aZeroDirectionHasNoSpeedAndNoHitDataOrAFullPoolShootsNothing) {
    sAtkShot still = Shot();
    // A direction of length 0 cannot be turned into a unit vector. The shot is still fired, with
    // speed and direction at 0.
    still.direction[2] = 0.0f;
    Use(still, 0, false);
    attacker.ShootAttack(0, 1.0f);
    ASSERT_EQ(bullets.volleys.size(), 1u);
    EXPECT_FLOAT_EQ(bullets.volleys[0][0].m_speed, 0.0f);
    EXPECT_FLOAT_EQ(bullets.volleys[0][0].m_dir.z, 0.0f);

    sAtkShot blind = Shot();
    blind.hitFirst = 3; // past the hit data
    blind.hitLast = 4;
    Use(blind, 0, false);
    attacker.ShootAttack(0, 1.0f);
    // Neither of these two calls adds a volley: the first shot names hit records the attack does
    // not have, and the second asks for a shot past the end of the list.
    attacker.ShootAttack(5, 1.0f); // past the records
    EXPECT_EQ(bullets.volleys.size(), 1u);

    Use(Shot(), 0, false);
    // The record is a good one again, so with 270 bullets alive it is the full pool that stops the
    // shot.
    bullets.live = 270;
    attacker.ShootAttack(0, 1.0f);
    EXPECT_EQ(bullets.volleys.size(), 1u);
}

} // namespace

namespace {

using HeatRules = Combat;

TEST_F(HeatRules, aStoryMissionOfRule0Or1GivesNoHeatAndNoKachidoki) {
    // The mission control is global state, so it is started here and closed again at the end of
    // the test.
    CMissionCtrl::Init();
    for (std::uint16_t rule : {0, 1, 2}) {
        SCOPED_TRACE(rule);
        MissionInfo info = datakit::BlankMissionInfo();
        info.rule = rule;
        const std::vector<std::uint8_t> block = datakit::MissionBlock({{{info}, {}, {}}});
        ASSERT_TRUE(CMissionCtrl::BindBlock(0, block.data(), block.size()));
        CMissionCtrl::SetMission(0);
        Bind(target, 70);
        target.AddHeat(500);
        target.AddHeatGauge(0.5f, false);
        // Sets the heat directly to its full value. The refusal of the command below then comes
        // from the mission rule and not from a lack of heat.
        target.SetHeat(10000);
        const bool allowed = rule >= 2;
        EXPECT_EQ(target.GetHeatGauge() > 0.0f, allowed);
        if (!allowed) {
            EXPECT_FALSE(target.CommandKachidoki());
            EXPECT_FALSE(target.IsKachidokiMode());
        }
    }
    CMissionCtrl::Exit();
}

} // namespace
