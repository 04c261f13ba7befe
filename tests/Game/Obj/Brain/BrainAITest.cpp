/*
 * Drives an enemy brain in small, controlled scenes, from the rule file through the choice of a
 * rule to the states that move, attack or gather the character. A test builds its rule data in
 * memory, hands it over with Bind, places the target and refreshes the scene copy with Capture,
 * because the brain reads other characters from that copy. It then either calls single steps such
 * as SelectRule, StartRule and ThinkState, or lets Think run the whole loop. The character notes
 * the moves, attacks and taunts asked of it, and the control object answers for the group. Random
 * choices are made repeatable by scripted draws, and tests that touch global state put it back
 * themselves.
 */
#include "tests/Game/Obj/Brain/BrainFixture.h"

#include "Game/Global/GameWork.h"
#include "Game/Obj/Boss/ActBossBase.h"
#include "Game/Obj/Event/EventCtrl.h"
#include "Game/Placement/PlacementFile.h"
#include "Game/Placement/Path.h"
#include "tools/sampledata/SampleAI.h"
#include "tools/sampledata/SampleStage.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Engine/Touch/FieldTouch.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Game/Obj/Brain/RouteGraph.h"
#include "Game/Scene/FieldCtrl.h"
#include "tools/datakit/StageFileWriter.h"

#include <cmath>
#include <random>

using namespace braintest;

namespace {

// --- the rule data ---

TEST_F(BrainFixture, AFileWithoutRulesTakesTheFallbackAtEveryDecision) {
    // An empty rule list is valid data. SelectRule answers -1 and DecideRule falls back to the
    // wait, without recording a last rule that a later no-repeat or chain check could mistake for
    // a real one.
    Bind(DefaultAIContent());
    Look();
    EXPECT_EQ(brain.SelectRule(), -1);
    brain.DecideRule();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
    EXPECT_EQ(brain.GetLastRule(), -1);
}

TEST_F(BrainFixture, LevelIndex99ReadsTheLastRecord) {
    datakit::AIFileContent c = DefaultAIContent();
    // The distance entries of the last level record are all set to 77, so the interval read shows
    // which record was used, whatever distance class the target is in.
    for (std::int32_t& i : c.levels[99].m_Interval) {
        i = 77;
    }
    sAIRule r = datakit::MakeAIRule(7, 10);
    // The limits in a rule count levels from 1 and the index passed to Bind counts from 0. Index
    // 99 is level 100, and a check that compared the index directly would turn this rule down.
    r.m_LevelMin = 100;
    r.m_LevelMax = 100;
    c.rules = {r};
    Bind(c, 70, 99);
    Look();
    EXPECT_FLOAT_EQ(brain.GetDecideInterval(), 77.0f);
    EXPECT_EQ(brain.SelectRule(), 0) << "a rule of level 100 applies at level index 99";
}

TEST_F(BrainFixture, StockZeroNeverStartsAndMinusOneTwiceIsUnlimited) {
    datakit::AIFileContent c = DefaultAIContent();
    sAIRule none = datakit::MakeAIRule(7, 10);
    // A rule with a stock of 0 is out from the start, and one with 1 is out after its first start.
    // The third rule keeps the values of MakeAIRule, which stand for no limit, so three starts do
    // not use it up.
    none.m_Stock = 0;
    none.m_StockKey = 0;
    sAIRule once = datakit::MakeAIRule(7, 10);
    once.m_Stock = 1;
    once.m_StockKey = 0;
    c.rules = {none, once, datakit::MakeAIRule(7, 10)};
    Bind(c);
    EXPECT_FALSE(brain.HasStock(0));
    EXPECT_TRUE(brain.HasStock(1));
    brain.StartRule(1, false);
    EXPECT_FALSE(brain.HasStock(1));
    for (int i = 0; i < 3; ++i) {
        brain.StartRule(2, false);
    }
    EXPECT_TRUE(brain.HasStock(2));
    // Reset does not refill. The limited rule stays out of stock and the unlimited one is not
    // affected, so code that expects fresh stocks after a Reset has to bind the data again.
    brain.Reset();
    EXPECT_FALSE(brain.HasStock(1)) << "after a reset every limited rule is out of stock";
    EXPECT_TRUE(brain.HasStock(2));
}

TEST_F(BrainFixture, MoreRulesThanTheStockHoldsAreRefused) {
    datakit::AIFileContent c = DefaultAIContent();
    // One rule more than the stock table holds. The set is refused as a whole rather than cut:
    // rule 0 has a weight of -1 and would win at once, yet nothing is selected and it has no stock
    // either.
    c.rules.assign(kBrainRuleStockMax + 1, datakit::MakeAIRule(7, -1));
    Bind(c);
    Look();
    EXPECT_EQ(brain.SelectRule(), -1);
    EXPECT_FALSE(brain.HasStock(0));
}

TEST_F(BrainFixture, MangledRuleFieldsIndexNothingOutOfRange) {
    // Every rule word of the sample files drawn anew, kinds, codes and parameters far out of range
    // among them; 60 decisions each at changing distances.
    std::mt19937 random(2024);
    // Two ranges are drawn from: the small one hits many valid kinds and codes or lands just
    // beside them, the large one goes far past the tables. The fixed seed keeps a run repeatable.
    std::uniform_int_distribution<std::int32_t> small(-3, 60);
    std::uniform_int_distribution<std::int32_t> large(-3, 1200);
    for (const std::int32_t id : {0, 70, 83}) {
        for (int round = 0; round < 20; ++round) {
            datakit::AIFileContent c = sampledata::SampleAIContent(id);
            for (sAIRule& r : c.rules) {
                // The record is handled as a row of 32-bit words, so fields of every meaning can
                // be hit without naming them. About a third of the words change, which leaves
                // enough of a rule intact for it to pass its checks and reach the code behind
                // them.
                auto* words = reinterpret_cast<std::int32_t*>(&r);
                for (std::size_t w = 0; w < sizeof(sAIRule) / 4; ++w) {
                    if (random() % 3 == 0) {
                        words[w] = random() % 2 == 0 ? small(random) : large(random);
                    }
                }
            }
            Bind(c, id, static_cast<std::int32_t>(random() % 100));
            for (int i = 0; i < 60; ++i) {
                // The distance runs from 0.5 to 11.5 and starts over, so the decisions pass
                // through the near and far distance classes. The target is set again after the
                // capture because the scene copy has been renewed.
                target->SetPos({0.0f, 0.0f, 0.5f + static_cast<float>(i % 12), 1.0f});
                Capture();
                brain.SetTarget(target.get());
                brain.ThinkNow(1.0f);
                brain.DecideNow();
            }
            // The one thing asserted is that the state stays inside its table. The larger part of
            // the test is that 3600 decisions on such data finish without a bad access.
            EXPECT_LT(brain.GetState(), static_cast<std::uint32_t>(kBrainStateCount));
        }
    }
}

// --- the think loop ---

TEST_F(BrainFixture, ADeadCharacterOrATinyStepLeavesTheBrainUntouched) {
    datakit::AIFileContent c = DefaultAIContent();
    c.rules = {datakit::MakeAIRule(7, 10)};
    Bind(c);
    // Think must return before it looks for a target or moves the timer, first for a vitality of 0
    // and then for a step of 0.000001. The last call, with a living character and a full step,
    // finds the target and shows that nothing else had held it back.
    self->SetVitality(0.0f);
    brain.Think(1.0f);
    EXPECT_FLOAT_EQ(brain.GetDecideTimer(), 0.0f);
    EXPECT_EQ(brain.GetTarget(), nullptr);
    self->SetVitality(100.0f);
    brain.Think(0.000001f);
    EXPECT_FLOAT_EQ(brain.GetDecideTimer(), 0.0f);
    EXPECT_EQ(brain.GetTarget(), nullptr);
    brain.Think(1.0f);
    EXPECT_EQ(brain.GetTarget(), target.get());
}

TEST_F(BrainFixture, WithControlOffTheBrainOnlyRunsItsStateInCutInPhases8To10) {
    datakit::AIFileContent c = DefaultAIContent();
    c.rules = {datakit::MakeAIRule(7, 10)};
    Bind(c);
    brain.SetTarget(target.get());
    ctrl.control = false;
    // The cases sit on both sides of the two bounds: 7 and 11 do nothing, 8 and 10 run the state,
    // and -1 is no cut-in. Even in the phases that run, the decision timer stays at 0, so no new
    // rule can start while control is off.
    const struct {
        std::int32_t phase;
        bool runs;
    } cases[] = {{-1, false}, {7, false}, {8, true}, {10, true}, {11, false}};
    for (const auto& k : cases) {
        self->moveCount = 0;
        ctrl.cutIn = k.phase;
        brain.Think(1.0f);
        EXPECT_EQ(self->moveCount > 0, k.runs) << "phase " << k.phase;
        EXPECT_FLOAT_EQ(brain.GetDecideTimer(), 0.0f) << "no decision in phase " << k.phase;
    }
}

TEST_F(BrainFixture, DistanceClassesTakeTheFirstStrictThresholdAndSetThePace) {
    Bind(DefaultAIContent()); // thresholds 1, 2, 3, 4 m
    // The comparison is a strict less-than: at exactly 1.0 the first threshold no longer holds and
    // the class is 1, not 0. Past the fourth threshold the class is 4. The rate belongs to the
    // class and rises from 1.0 to 2.1.
    const struct {
        float z;
        std::int32_t cls;
        float rate;
    } cases[] = {{0.5f, 0, 1.0f}, {1.0f, 1, 1.0f}, {2.5f, 2, 1.25f}, {3.5f, 3, 1.8f}, {50.0f, 4, 2.1f}};
    const float radius = target->GetHitRadius(0); // the distance is to the target's surface
    for (const auto& k : cases) {
        // The target's hit radius is added so that the distance left after the brain takes it off
        // again is k.z itself. Without it the row at 1.0 would not test the threshold.
        target->SetPos({0.0f, 0.0f, k.z + radius, 1.0f});
        Capture();
        Look();
        EXPECT_EQ(brain.GetDistClass(), k.cls) << "at " << k.z;
        EXPECT_FLOAT_EQ(brain.GetClassRate(), k.rate) << "at " << k.z;
    }
    // Beyond the far bound no class bit is set and the class stays.
    target->SetPos({0.0f, 0.0f, 3000.0f, 1.0f});
    Capture();
    Look();
    // Class 4 is left over from the row at 50. The situation word has none of its five class bits
    // set, so a rule that asks for a distance class cannot match, while code that reads the class
    // still gets a valid index.
    EXPECT_EQ(brain.GetDistClass(), 4);
    EXPECT_EQ(brain.GetSituation() & (0x1Fu << 2), 0u);
}

// --- the rule engine ---

TEST_F(BrainFixture, AWeightOfMinusOneWinsOverEarlierWeightedRules) {
    datakit::AIFileContent c = DefaultAIContent();
    // A weight of -1 means chosen outright. It beats the weight of 50 in front of it, and of the
    // two outright rules the earlier one is taken, so their order in the data matters.
    c.rules = {datakit::MakeAIRule(7, 50), datakit::MakeAIRule(7, -1), datakit::MakeAIRule(7, -1)};
    Bind(c);
    Look();
    EXPECT_EQ(brain.SelectRule(), 1);
}

TEST_F(BrainFixture, WeightsSplitTheDrawsAndCommonEnemyAttacksWeighMore) {
    const struct {
        std::int32_t firstKind;
        std::uint32_t draw;
        std::int32_t chosen;
    } cases[] = {
        {7, 0, 0}, {7, 29, 0}, {7, 30, 1}, {7, 99, 1},
        // An attack of weight 30 first: r - 30 - 45 stays negative for draws up to 74.
        {9, 74, 0}, {9, 75, 1},
    };
    for (const auto& k : cases) {
        datakit::AIFileContent c = DefaultAIContent();
        // The draw is reduced by one weight after the other, and the rule that makes it negative
        // is chosen. With 30 and 70, a draw of 29 gives -1 and takes rule 0, while 30 gives 0,
        // which is not negative, and goes on to rule 1.
        c.rules = {datakit::MakeAIRule(k.firstKind, 30), datakit::MakeAIRule(7, 70)};
        Bind(c);
        Look();
        // From here the brain takes its random numbers from draws, in order. A change that draws
        // one number more or fewer on the way would shift the list and alter the choice.
        brain.scripted = true;
        brain.draws = {k.draw};
        EXPECT_EQ(brain.SelectRule(), k.chosen) << "kind " << k.firstKind << " draw " << k.draw;
    }
}

TEST_F(BrainFixture, WeightsBelowMinusOneNeverEnterTheDraw) {
    datakit::AIFileContent c = DefaultAIContent();
    // The -5 rule must add nothing to the sum and take nothing from the draw. Just the weight 3 is
    // left, and the draw 2 falls into it. With that rule alone the sum is 0, which has to be
    // caught before a draw is cut to it.
    c.rules = {datakit::MakeAIRule(7, -5), datakit::MakeAIRule(7, 3)};
    Bind(c);
    Look();
    brain.scripted = true;
    brain.draws = {2};
    EXPECT_EQ(brain.SelectRule(), 1);
    c.rules = {datakit::MakeAIRule(7, -5)};
    Bind(c);
    Look();
    EXPECT_EQ(brain.SelectRule(), -1) << "a sum of 0 picks nothing";
}

TEST_F(BrainFixture, ANoRepeatRuleIsNotChosenTwiceInARow) {
    datakit::AIFileContent c = DefaultAIContent();
    sAIRule r = datakit::MakeAIRule(7, -1);
    // The flag looks at the last started rule. Rule 0 is passed over right after its own start,
    // although its weight of -1 would win, and can be taken again once rule 1 has been started in
    // between.
    r.m_bNoRepeat = 1;
    c.rules = {r, datakit::MakeAIRule(7, -1)};
    Bind(c);
    Look();
    EXPECT_EQ(brain.SelectRule(), 0);
    brain.StartRule(0, false);
    EXPECT_EQ(brain.SelectRule(), 1);
    brain.StartRule(1, false);
    EXPECT_EQ(brain.SelectRule(), 0);
}

TEST_F(BrainFixture, AGroupLimitOfZeroKeepsEnemyBrainsFromAttacking) {
    datakit::AIFileContent c = DefaultAIContent();
    for (sAILevel& level : c.levels) {
        // The limit is written into each level record, so the level in use does not matter. The
        // rules of kinds 9 and 12 come first and have a weight of -1, so the choice of rule 2
        // shows that the limit removed both before any weight counted.
        level.m_GroupLimit = 0;
    }
    c.rules = {datakit::MakeAIRule(9, -1), datakit::MakeAIRule(12, -1), datakit::MakeAIRule(7, 5)};
    Bind(c);
    Look();
    EXPECT_EQ(brain.SelectRule(), 2);
}

TEST_F(BrainFixture, AChainToATransformationWaitsForTheGround) {
    datakit::AIFileContent c = DefaultAIContent();
    sAIRule first = datakit::MakeAIRule(7, -1);
    // A chained rule hands over to the rule after it in the data. Here that is a transformation,
    // kind 16, which cannot start in the air, so the decision keeps rule 0 as the current one
    // instead of dropping the chain, and a later decision on the ground goes on.
    first.m_bChain = 1;
    c.rules = {first, datakit::MakeAIRule(16, 10)};
    Bind(c);
    Look();
    brain.StartRule(0, false);
    self->SetGroundState(1);
    brain.DecideRule();
    EXPECT_EQ(brain.GetCurRule(), 0) << "waits in the air";
    self->SetGroundState(0);
    brain.DecideRule();
    EXPECT_EQ(brain.GetCurRule(), 1);
}

TEST_F(BrainFixture, FrozenCharactersOnlyPassSituationCode9) {
    Bind(DefaultAIContent());
    Look();
    EXPECT_TRUE(brain.CheckSituation(0));
    EXPECT_FALSE(brain.CheckSituation(9));
    // State bit 3 is the frozen state. Code 9 does not hold before it is set and is the one that
    // holds afterwards; code 0, which passed a moment ago, fails. The loop runs two codes past the
    // table, which must fail as well.
    self->SetStateBit(3, true, 100.0f);
    for (std::int32_t code = 0; code < kBrainSituationCodeCount + 2; ++code) {
        EXPECT_EQ(brain.CheckSituation(code), code == 9) << "code " << code;
    }
}

TEST_F(BrainFixture, ConditionCodesFollowTheirFamilies) {
    Bind(DefaultAIContent());
    Look();
    self->SetVitality(55.0f);
    // Vitality 55 %: at least 10..50 hold, 60.. fail; below 90..60 hold, 50.. fail.
    const bool atLeast[12] = {true, true, true, true, true, true, false, false, false, false, false, false};
    const bool below[11] = {true, true, true, true, true, false, false, false, false, false, false};
    // Each ladder exists in two code blocks, 98 codes apart: 3 and 101 for at least, 15 and 113
    // for below. At 55 percent both blocks must give the same answers, so a change to one ladder
    // has to be made in the other too.
    for (std::int32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(brain.CheckCondition(3 + i), atLeast[i]) << "code " << 3 + i;
        EXPECT_EQ(brain.CheckCondition(101 + i), atLeast[i]) << "code " << 101 + i;
    }
    for (std::int32_t i = 0; i < 11; ++i) {
        EXPECT_EQ(brain.CheckCondition(15 + i), below[i]) << "code " << 15 + i;
        EXPECT_EQ(brain.CheckCondition(113 + i), below[i]) << "code " << 113 + i;
    }
    EXPECT_TRUE(brain.CheckCondition(0));
    EXPECT_TRUE(brain.CheckCondition(1)) << "the target stands at the same height";
    EXPECT_FALSE(brain.CheckCondition(2));
    EXPECT_TRUE(brain.CheckCondition(41)) << "no heat stock";
    EXPECT_FALSE(brain.CheckCondition(42));
    EXPECT_TRUE(brain.CheckCondition(55)) << "not transformed";
    EXPECT_TRUE(brain.CheckCondition(185)) << "no area id";
    EXPECT_FALSE(brain.CheckCondition(190));
    // A code below the table is answered with no and not looked up. Rule data can hold any number,
    // so this check stands before the index is used.
    EXPECT_FALSE(brain.CheckCondition(-1));
    // The target's action: category 4 makes code 30 hold.
    target->SetActKind(4);
    // The target's action is read from the scene copy. Without this capture the brain would still
    // see the action from before the change, and code 30 would fail.
    Capture();
    EXPECT_TRUE(brain.CheckCondition(30));
    EXPECT_FALSE(brain.CheckCondition(34));
}

TEST_F(BrainFixture, ConditionFamiliesReadTheCharactersAndTheSceneCopy) {
    Bind(DefaultAIContent());
    Look();
    // A team mate of id 5 beside the enemy.
    TestChara mate(5, 1, {1.0f, 0.0f, 0.0f, 1.0f});
    self->m_damageCount = 5;
    self->m_guardCount = 3;
    self->m_heatStock = 2;
    target->SetActKind(4);
    target->SetActNo(7);
    target->SetBattleStyle(3);
    Capture();
    // The mate is added after the capture, because Capture renews the scene and would drop it. The
    // enemy's own move below comes later still and needs no capture: its distance from home is
    // taken from the character itself.
    scene->Add(CBrainScene::Capture(&mate));
    self->SetPos({0.4f, 0.0f, 0.0f, 1.0f}); // 0.4 from home
    const struct {
        std::int32_t code;
        bool holds;
    } cases[] = {
        {26, true},  {27, true},  {28, false},                // damage count 5
        {30, true},  {34, false}, {35, false},                // the target attacks
        {41, false}, {43, true},  {44, false},                // heat stock 2
        {58, false}, {59, true},  {60, false}, {66, true}, {67, false}, // one mate
        {73, true},  {72, false},                             // the mate is id 5
        {124, false}, {125, true},                            // the target in (4, 7)
        {129, true}, {130, false}, {131, true}, {132, false}, // nobody in kachidoki
        {133, false}, {135, true},                            // the target's style 3
        {137, false}, {138, true}, {145, false},              // guard count 3
        {146, false},                                         // the target in sight
        {150, true}, {156, false}, {151, true},               // 0.4 from home
        {184, false}, {185, true},                            // no area
        {188, false}, {189, true},                            // targetable
        {162, false}, {186, false},
    };
    // The table pairs codes at the edge of one value. With a damage count of 5, codes 26 and 27
    // hold and 28 does not; with a heat stock of 2, code 43 holds while 41 and 44 do not. A shift
    // by one in a family shows up at once.
    for (const auto& k : cases) {
        EXPECT_EQ(brain.CheckCondition(k.code), k.holds) << "code " << k.code;
    }
}

// A boss body whose mode the test sets.
class ModeBoss : public CActBossBase {
public:
    ModeBoss() {
        ResetData();
        // The body gets its cast before the type, team and character id are set, so creating it
        // cannot overwrite them. Character 95 is one of the serpent bosses.
        CreateCast(CastCreate{}, nullptr, 0);
        m_iObjType = 4;
        SetTeam(1);
        SetCharaId(95);
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
        SetActive(1);
    }
    ~ModeBoss() override { Exit(); }
    // Replaces the phase logic of a real boss, so a test can put the body into a mode without data
    // or damage.
    std::int32_t GetBossMode() const override { return mode; }
    std::int32_t mode = 0;
};

TEST_F(BrainFixture, BossModeCodesHoldForTheBossInThatModeOnly) {
    Bind(DefaultAIContent());
    ModeBoss boss;
    // The boss gets a brain of its own beside the one of the fixture. Both can then be asked the
    // same code in the same scene, one with a boss as its body and one without.
    ScriptedBrain bossBrain;
    bossBrain.Init();
    bossBrain.SetCtrl(&ctrl, kBrainCtrlEnemy);
    bossBrain.SetScene(scene.get());
    bossBrain.SetZako(&boss);
    bossBrain.SetAIData(&data, 49);
    // Codes 162 to 181 stand for the modes 0 to 19. Mode 20 lies one past the last code and must
    // match none of them, and the common enemy answers no throughout, even in the rows for mode 0.
    for (const std::int32_t mode : {0, 7, 19, 20}) {
        boss.mode = mode;
        for (std::int32_t code = 162; code <= 181; ++code) {
            EXPECT_EQ(bossBrain.CheckCondition(code), code - 162 == mode) << "mode " << mode << " code " << code;
            EXPECT_FALSE(brain.CheckCondition(code)) << "a common enemy has no mode; code " << code;
        }
    }
}

TEST_F(BrainFixture, AreaCodesFindTheStagesFirstAIAreaOfTheChosenIdAndTestTheTarget) {
    // The event control needs the memory control, which in turn needs the tracking, so they are
    // started in this order and ended in reverse at the bottom of the test.
    Vyxlib::InitMemoryTrack();
    MemoryCtrl::Init();
    // The target stands 2.5 ahead: area 3 holds it, area 4 lies away, area 5 is of another type, and
    // a second area 3 further on is never reached.
    datakit::StageFileWriter stage;
    const struct {
        std::int16_t type, id;
        float x, z;
    } areas[] = {{44, 5, 0.0f, 2.5f}, {45, 4, 10.0f, 10.0f}, {45, 3, 0.0f, 2.5f}, {45, 3, 20.0f, 20.0f}};
    for (const auto& a : areas) {
        // Squares of size 2 are placed so that the answer tells which area was used. Had the
        // search gone on to the second area of id 3 at (20, 20), the target would be outside; had
        // it ignored the type, id 5 would be found and hold the target.
        datakit::EventPlacement e = datakit::SquareEvent(a.type, 0, a.x, a.z, 2.0f);
        e.groupId = a.id;
        stage.AddEvent(e);
    }
    datakit::Bytes image = stage.Build();
    CPlacementFile view;
    ASSERT_TRUE(view.Open(13722, image.data(), image.size()));
    const PlacementBlockSpan span = view.GetBlock(0, 0);
    ASSERT_NE(span.data, nullptr);
    CEventCtrl events;
    events.Init();
    events.SetupStageEventsFrom(span.data, span.size);
    ASSERT_EQ(events.GetStageAreaCount(), 4);

    datakit::AIFileContent c = DefaultAIContent();
    for (const std::int32_t id : {3, 4, 5, 9}) {
        sAIRule r = datakit::MakeAIRule(45, 10);
        // The area id comes from the running rule's first parameter, so the condition depends on
        // which rule has been started. The fifth rule is of kind 46 and names no area, and for it
        // both codes fail.
        r.m_Param[0] = id;
        c.rules.push_back(r);
    }
    c.rules.push_back(datakit::MakeAIRule(46, 10));
    Bind(c);
    Look();
    const struct {
        std::int32_t rule;
        bool inside, outside;
    } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {3, false, false}, {4, false, false}};
    // Inside and outside are not opposites: when the area is not found, both answers are no. Id 5
    // exists just with another type and id 9 not at all, so rules that rely on code 187 do not
    // fire on a wrong id.
    for (const auto& k : cases) {
        brain.StartRule(k.rule, false);
        EXPECT_EQ(brain.CheckCondition(186), k.inside) << "rule " << k.rule;
        EXPECT_EQ(brain.CheckCondition(187), k.outside) << "rule " << k.rule;
    }
    // Without a target neither holds.
    brain.StartRule(0, false);
    brain.SetTarget(nullptr);
    EXPECT_FALSE(brain.CheckCondition(186));
    EXPECT_FALSE(brain.CheckCondition(187));
    events.Exit();
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
}

TEST_F(BrainFixture, AGroupRequestNamingARulePastTheFileStartsNothing) {
    datakit::AIFileContent c = DefaultAIContent();
    c.rules = {datakit::MakeAIRule(7, 10)};
    Bind(c);
    brain.SetTarget(target.get());
    // The file has one rule, so number 5 points past its end. The request comes from the group
    // control and not from the file, so it needs a range check of its own. Request 0 is then
    // taken, which shows that requests are followed at all.
    ctrl.requestRule = 5;
    brain.Think(1.0f);
    EXPECT_NE(brain.GetLastRule(), 5);
    ctrl.requestRule = 0;
    brain.Think(1.0f);
    EXPECT_EQ(brain.GetLastRule(), 0);
}

TEST_F(BrainFixture, FormationActNumbersHaveNoRuleRecord) {
    datakit::AIFileContent c = DefaultAIContent();
    c.rules = {datakit::MakeAIRule(7, 10)};
    Bind(c);
    Look();
    // Numbers such as 1002 name a formation act and not a record in the file. GetCurRuleData
    // answers null for them, so code that reads the current rule has to test the pointer first.
    brain.StartRule(1002, false);
    EXPECT_EQ(brain.GetCurRuleData(), nullptr);
    self->SetActKind(1);
    EXPECT_FALSE(brain.CanDecide()) << "no decision while a formation act runs";
}

TEST_F(BrainFixture, TheWakeUpRuleFitsTheDownCount) {
    datakit::AIFileContent c = DefaultAIContent();
    sAIRule wake = datakit::MakeAIRule(34, 10);
    // The two parameters are the low and the high down count. Below 2 the rule does not fit, at 2
    // it has a chance of 33 percent, and from 4 on it is certain. The draw of 33 still passes, so
    // the comparison includes the chance itself.
    wake.m_Param[0] = 2;
    wake.m_Param[1] = 4;
    c.rules = {datakit::MakeAIRule(7, 10), wake};
    Bind(c);
    Look();
    brain.scripted = true;
    EXPECT_EQ(brain.FindWakeUpRule(1), -1) << "below the low count";
    brain.draws = {99};
    EXPECT_EQ(brain.FindWakeUpRule(2), -1) << "33 % at the low count";
    brain.draws = {33};
    // The result is the index in the rule list, 1, because the rule before it is of another kind
    // and is passed over. StartWakeUpRule takes that same index.
    EXPECT_EQ(brain.FindWakeUpRule(2), 1);
    brain.draws = {99};
    EXPECT_EQ(brain.FindWakeUpRule(4), 1) << "certain from the high count";
    brain.StartWakeUpRule(1);
    EXPECT_EQ(brain.GetState(), AI_STATE_RECOVER);
}

// --- targets and helpers ---

TEST_F(BrainFixture, NoCandidateChoosesNoTarget) {
    Bind(DefaultAIContent());
    // The target joins the enemy's own team, which leaves no opponent in the scene. SelectTarget
    // must then leave the target null, and the states that follow have to cope with that.
    target->SetTeam(1);
    Capture();
    brain.SelectTarget();
    EXPECT_EQ(brain.GetTarget(), nullptr);
    target->SetTeam(0);
    Capture();
    brain.SelectTarget();
    EXPECT_EQ(brain.GetTarget(), target.get());
}

// In the line, places alternate right and left: 0.85 to each side, then 0.6 further out at 1.45.
// In the pyramid, place 0 stands 4.8 ahead of the origin and the next three 4.0 ahead, 0.6 apart.
// Place numbers are used as slot bits elsewhere, so their order must not change.
TEST(BrainHelpers, FormationPlacesAndDirectionAngles) {
    const Vector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    const float line[4] = {0.85f, -0.85f, 1.45f, -1.45f};
    for (std::int32_t n = 0; n < 4; ++n) {
        EXPECT_NEAR(CBrainAI::GetFormationPosLine(n, origin, 0.0f).x, line[n], 1e-5f) << "place " << n;
    }
    const Vector4 a0 = CBrainAI::GetFormationPosA(0, origin, 0.0f);
    EXPECT_NEAR(a0.x, 0.0f, 1e-5f);
    EXPECT_NEAR(a0.z, 4.8f, 1e-5f);
    const float row1[3] = {-0.6f, 0.0f, 0.6f};
    for (std::int32_t n = 1; n <= 3; ++n) {
        const Vector4 p = CBrainAI::GetFormationPosA(n, origin, 0.0f);
        EXPECT_NEAR(p.x, row1[n - 1], 1e-5f);
        EXPECT_NEAR(p.z, 4.0f, 1e-5f);
    }
    const struct {
        Vector4 v;
        float angle;
    } dirs[] = {{{1, 0, 0, 0}, 90.0f}, {{0, 0, 1, 0}, 0.0f}, {{0, 0, -1, 0}, 180.0f}, {{-1, 0, 0, 0}, -90.0f}};
    for (const auto& d : dirs) {
        // The angle is in degrees from +z and grows toward +x, so straight left is -90 and
        // straight back 180. Giving the vector as (x, z) in the wrong order would swap the rows
        // for 0 and 90.
        EXPECT_FLOAT_EQ(CBrainAI::GetDirAngle(d.v), d.angle);
    }
}

// --- moves and attacks ---

TEST_F(BrainFixture, MoveState2AimsAtOneMetreAndFullRingsMoveTheBandOut) {
    Bind(DefaultAIContent());
    Look();
    brain.StartMove(AI_STATE_MOVE_CLOSE);
    EXPECT_FLOAT_EQ(brain.GetGoalDist(), 1.0f);
    ctrl.close = false;
    ctrl.middle = false;
    // With the near and the middle ring full, the move still starts as MOVE_NEAR, but its goal is
    // already taken from a band further out, between 2 and 3. The state follows in the first
    // ThinkState, so state and goal do not match in between.
    brain.StartMove(AI_STATE_MOVE_NEAR);
    EXPECT_EQ(brain.GetState(), AI_STATE_MOVE_NEAR);
    EXPECT_GE(brain.GetGoalDist(), 2.0f); // the band of state 5: d1 .. d2
    EXPECT_LE(brain.GetGoalDist(), 3.0f);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_MOVE_MIDDLE);
}

TEST_F(BrainFixture, OnlyCommonEnemiesStrollFromTheirWait) {
    for (const std::int32_t id : {0, 70}) {
        datakit::AIFileContent c = DefaultAIContent();
        for (sAILevel& level : c.levels) {
            level.m_WaitMin = 30;
            level.m_WaitMax = 60;
        }
        Bind(c, id);
        Look();
        // EndState puts the brain into the wait with a time between 30 and 60. The 120 thinks
        // allowed are twice the longest wait, so a brain still waiting after the loop is not going
        // to stroll.
        brain.EndState();
        for (int i = 0; i < 120 && brain.GetState() == AI_STATE_WAIT; ++i) {
            brain.ThinkState();
        }
        EXPECT_EQ(brain.GetState() == AI_STATE_STROLL, id >= 70) << "id " << id;
    }
}

TEST_F(BrainFixture, TheCameraViewConditionsFollowTheCurrentCamera) {
    Bind(DefaultAIContent());
    // Codes 51 and 52 are exact opposites, also without a camera: not in view is then the answer,
    // rather than both failing as the area codes do for an unknown area.
    EXPECT_FALSE(brain.CheckCondition(51)) << "no camera: never in view";
    EXPECT_TRUE(brain.CheckCondition(52));
    struct Case {
        const char* name;
        Vector4 eye;
        Vector4 at;
        bool inView;
    };
    const Case cases[] = {
        {"lookingAtIt", {0.0f, 2.0f, -6.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, true},
        {"lookingAside", {0.0f, 2.0f, -6.0f, 1.0f}, {8.0f, 0.0f, -6.0f, 1.0f}, false},
        {"behindTheEye", {0.0f, 2.0f, -6.0f, 1.0f}, {0.0f, 2.0f, -12.0f, 1.0f}, false},
        {"rightAboveIt", {0.0f, 6.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        // The camera is moved for each row, and the plain function and both codes are read against
        // the same position. In the last row the eye stands right above the character and looks
        // straight down, which does not count as in view.
        SetCamera(c.eye, c.at, target.get());
        EXPECT_EQ(brain.IsInCameraView(), c.inView) << c.name;
        EXPECT_EQ(brain.CheckCondition(51), c.inView) << c.name;
        EXPECT_EQ(brain.CheckCondition(52), !c.inView) << c.name;
    }
}

TEST_F(BrainFixture, TheStrollSideTurnsAwayFromTheCamerasLineToItsTarget) {
    // The enemy at the origin facing +z, the target 2.5 ahead, side points one to the left and right.
    const Vector4 behind{0.0f, 2.0f, -5.0f, 1.0f};   // on the enemy's own line to the target
    const Vector4 leftBack{-10.0f, 2.0f, -5.0f, 1.0f}; // in line with the left side point
    const Vector4 aside{10.0f, 2.0f, 2.5f, 1.0f};     // across the target from the enemy
    // Sides are 1 for left, 2 for the middle and 3 for right. When the middle is in the camera's
    // line, a draw decides: 49 goes left and 50 right. A side that crosses the line is changed for
    // the other one, and turned records that the camera had a say.
    struct Case {
        const char* name;
        Vector4 eye;
        bool followsTarget;
        std::int32_t side;
        std::uint32_t draw;
        std::int32_t chosen;
        bool turned; // the stroll then skips its line test
    };
    const Case cases[] = {
        {"notTheCamerasTarget", behind, false, 2, 0u, 2, false},
        {"inLineMiddleGoesLeft", behind, true, 2, 49u, 1, true},
        {"inLineMiddleGoesRight", behind, true, 2, 50u, 3, true},
        {"inLineSideKept", behind, true, 3, 0u, 3, true},
        {"leftSideCrossesTheLine", leftBack, true, 1, 0u, 3, true},
        {"rightSideClear", leftBack, true, 3, 0u, 3, false},
        {"middleKeptOffLine", aside, true, 2, 0u, 2, false},
        {"leftClearOffLine", aside, true, 1, 0u, 1, false},
    };
    for (const Case& c : cases) {
        Bind(DefaultAIContent());
        Look();
        // The third argument is the cast the camera follows. Without the brain's target there, the
        // camera's line is of no interest and the side comes back as it was asked for.
        SetCamera(c.eye, {0.0f, 0.0f, 2.5f, 1.0f}, c.followsTarget ? target.get() : nullptr);
        // The flag is cleared by hand, so that a true left over from the row before cannot pass
        // for the result of this call.
        brain.SetStrollTurned(false);
        brain.scripted = true;
        brain.draws = {c.draw};
        EXPECT_EQ(brain.ChooseStrollSide(c.side), c.chosen) << c.name;
        EXPECT_EQ(brain.IsStrollTurned(), c.turned) << c.name;
    }
}

TEST_F(BrainFixture, AStrollNotTurnedByTheWaitEndsOnTheCamerasLine) {
    struct Case {
        const char* name;
        std::int32_t side;
        bool turned;
        bool ends;
    };
    const Case cases[] = {{"leftCrosses", 1, false, true},
                          {"leftTurnedByTheWait", 1, true, false},
                          {"rightClear", 3, false, false}};
    for (const Case& c : cases) {
        datakit::AIFileContent content = DefaultAIContent();
        for (sAILevel& level : content.levels) {
            level.m_WaitMin = 30;
            level.m_WaitMax = 60;
        }
        Bind(content);
        Look();
        // The camera stands in line with the left side point, the same eye as in the test of the
        // sides above. A stroll to the left gets in its way and one to the right does not.
        SetCamera({-10.0f, 2.0f, -5.0f, 1.0f}, {0.0f, 0.0f, 2.5f, 1.0f}, target.get());
        brain.StartStroll(c.side);
        // The flag is set after StartStroll and before the first think, where the line test takes
        // place. When the wait has already turned the stroll, the test is skipped; otherwise a
        // side chosen because of the camera could be stopped by it again at once.
        brain.SetStrollTurned(c.turned);
        brain.ThinkState();
        EXPECT_EQ(brain.GetState(), c.ends ? AI_STATE_WAIT : AI_STATE_STROLL) << c.name;
    }
}

TEST_F(BrainFixture, AStuckWalkerJumpsAfter30AndEveryMoveGivesUpAfter600) {
    datakit::AIFileContent c = DefaultAIContent();
    for (sAILevel& level : c.levels) {
        for (std::int32_t& i : level.m_Interval) {
            i = 40; // the stuck time is the smaller of 30 and the interval
        }
    }
    Bind(c);
    target->SetPos({0.0f, 0.0f, 3.2f, 1.0f});
    Capture();
    Look();
    brain.StartMove(AI_STATE_MOVE_SHORT);
    ASSERT_EQ(brain.GetState(), AI_STATE_MOVE_SHORT);
    // Walking is set but the position stays where it is, which is what the stuck timer looks for.
    // The time is counted first and must reach 30, so the jump comes in the think with index 30.
    self->SetActKind(1); // walking on the ground, going nowhere
    int firstJump = -1;
    for (int i = 0; i < 40 && firstJump < 0; ++i) {
        brain.ThinkState();
        if (self->jumps > 0) {
            firstJump = i;
        }
    }
    EXPECT_EQ(firstJump, 30);
    // Running round the target, 6 m off: never stuck, never arriving; done at 600.
    target->SetPos({0.0f, 0.0f, 6.0f, 1.0f});
    Capture();
    Look();
    brain.StartMove(AI_STATE_MOVE_MIDDLE);
    // In the second half, the character runs on a circle of radius 6 round the target, about 0.3
    // for each think. It moves, so it is not stuck, and its distance stays 6, so it does not
    // arrive. That leaves the time limit as the one way out.
    self->SetActKind(2); // the move start stood it; running again
    brain.ThinkState();
    int thinks = 1;
    for (; thinks < 700 && brain.GetState() == AI_STATE_MOVE_MIDDLE; ++thinks) {
        const float a = static_cast<float>(thinks) * 0.05f;
        self->SetPos({6.0f * std::sin(a), 0.0f, 6.0f - 6.0f * std::cos(a), 1.0f});
        // The distance to the target is refreshed by hand here because ThinkState is called
        // directly, without the Think around it.
        brain.UpdateTargetInfo(1.0f);
        brain.ThinkState();
    }
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
    EXPECT_NEAR(thinks, 601, 2) << "state time " << brain.GetStateTime() << " mode " << brain.GetMoveMode();
}

// The sample stage's floor and walls as the active field, its 2 x 2 pit at (15, 15).
class SampleFloor : public BrainFixture {
protected:
    // The memory control has to run before the touch data is set up, and the field is given the
    // address of the touch object. TearDown goes back in the opposite order, so the field lets go
    // of the touch object before that one is released.
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::Init();
        ASSERT_TRUE(touch.Setup(floor.data(), floor.size(), wall.data(), wall.size()));
        field.Init(&touch);
    }
    void TearDown() override {
        field.Exit();
        touch.Release();
        MemoryCtrl::Exit();
        Vyxlib::ExitMemoryTrack();
    }
    // The blocks are declared before the touch object built from them, so they are destroyed after
    // it.
    const std::vector<std::uint8_t> floor = sampledata::StageFloorBlock();
    const std::vector<std::uint8_t> wall = sampledata::StageWallBlock();
    CFieldTouch touch;
    CFieldCtrl field;
};

TEST_F(SampleFloor, AWayBlockedForMoreThan18FramesTurnsToTheRouteGraph) {
    // The pit lies between the enemy and its target.
    const auto block = sampledata::SampleStageRouteBlock();
    CRouteGraph graph;
    ASSERT_TRUE(graph.SetData(block.data(), block.size(), "sample stage"));
    datakit::AIFileContent c = DefaultAIContent();
    for (sAILevel& level : c.levels) {
        for (std::int32_t& i : level.m_Interval) {
            i = 40; // the limit is the smaller of 18 and the interval
        }
    }
    Bind(c);
    // Enemy and target stand at the same z of 15, on both sides of the pit, so the straight way
    // leads over it. They are 3.8 apart, which is too far for the move to count as arrived before
    // it is found blocked.
    self->SetPos({12.0f, 0.0f, 15.0f, 1.0f});
    target->SetPos({15.8f, 0.0f, 15.0f, 1.0f});
    Capture();
    brain.SetRouteGraph(&graph);
    Look();
    brain.StartMove(AI_STATE_MOVE_SHORT);
    self->SetActKind(1);
    int thinks = 0;
    // The blocked time has to pass 18, not just reach it, so the brain turns to the route graph in
    // the 19th think. The bound of 40 ends the loop when it does not.
    while (thinks < 40 && !brain.IsRoute()) {
        brain.ThinkState();
        ++thinks;
    }
    EXPECT_EQ(thinks, 19);
}

TEST_F(BrainFixture, TheRouteFollowerGivesUpOnDropNodesThatKeepComingBack) {
    // Node 0 under the enemy, node 1 a drop node above it, node 2 the goal; every route kind leads
    // through node 1.
    datakit::RouteBlockContent c;
    for (int i = 0; i < 3; ++i) {
        datakit::RouteNodeContent node;
        node.pos[0] = 2.0f * static_cast<float>(i);
        node.pos[1] = i == 1 ? 3.0f : 0.0f;
        node.kind = i == 1 ? 'F' : 'N';
        // The three nodes form a chain, 0 to 1 to 2, and the neighbour lists are kept the same in
        // both directions. There is no way to node 2 that leaves out the drop node.
        node.neighbours = i == 1 ? std::vector<std::uint16_t>{0, 2} : std::vector<std::uint16_t>{1};
        const float x = node.pos[0];
        node.polygon = {{x - 1, 0, -1}, {x - 1, 0, 1}, {x + 1, 0, 1}, {x + 1, 0, -1}};
        c.nodes.push_back(node);
    }
    c.kinds = "012";
    const auto block = datakit::BuildRouteBlock(c);
    CRouteGraph graph;
    ASSERT_TRUE(graph.SetData(block.data(), block.size(), "drops"));
    Bind(DefaultAIContent());
    brain.SetRouteGraph(&graph);
    // Node 1 lies 3 above the enemy, who cannot drop onto it. The follower therefore tries the
    // next route kind, meets the same node and has to stop after the last, kind 2. The retries run
    // inside one FollowRoute call, so without a limit that call would not return.
    brain.WalkRoute(2);
    Vector4 d;
    EXPECT_TRUE(brain.FollowRoute(&d)) << "gives up within the think";
    EXPECT_EQ(brain.GetRouteKind(), 2u);
    EXPECT_EQ(brain.GetRouteStep(), 4u);
}

TEST_F(BrainFixture, AttackParametersGiveTheirCharges) {
    datakit::AIFileContent c = DefaultAIContent();
    Bind(c);
    Look();
    // The parameter counts from 1 for the plain attacks, then jumps: 11 gives 16 and 13 gives 19,
    // so 18 is left out. 29 lies past the last entry and starts no attack.
    const struct {
        std::int32_t param;
        std::int32_t charge;
    } cases[] = {{1, 0}, {2, 1}, {11, 16}, {12, 17}, {13, 19}, {28, 35}, {29, -1}};
    for (const auto& k : cases) {
        self->attacks.clear();
        brain.StartAttack(k.param, brain.LevelRecord());
        if (k.charge < 0) {
            EXPECT_TRUE(self->attacks.empty()) << "param " << k.param;
        } else {
            ASSERT_EQ(self->attacks.size(), 1u) << "param " << k.param;
            EXPECT_EQ(self->attacks[0], k.charge) << "param " << k.param;
        }
        // The state becomes ATTACK even for the parameter that starts nothing. A test of the state
        // is therefore no proof that an attack is running.
        EXPECT_EQ(brain.GetState(), AI_STATE_ATTACK);
    }
}

TEST_F(BrainFixture, TheFreeAttackTakesTheSecondKindByTheLevelChance) {
    datakit::AIFileContent c = DefaultAIContent();
    for (sAILevel& level : c.levels) {
        level.m_AltAtkRate = 40;
    }
    Bind(c);
    Look();
    self->combos = {0, 1};
    brain.scripted = true;
    // Three group rolls (all chances 0), then the kind-1 roll: at most 40 takes kind 1.
    const struct {
        std::uint32_t draw;
        std::int32_t kind;
    } cases[] = {{40, 1}, {41, 0}};
    for (const auto& k : cases) {
        self->attacks.clear();
        // The first three zeros are used up by the group rolls, and the fourth number is the one
        // under test. With a chance of 40, the draw 40 still takes kind 1 and 41 takes kind 0.
        brain.draws = {0, 0, 0, k.draw};
        brain.StartAttack(0, brain.LevelRecord());
        ASSERT_EQ(self->attacks.size(), 1u);
        EXPECT_EQ(self->attacks[0], k.kind) << "draw " << k.draw;
    }
}

TEST_F(BrainFixture, ASurroundWithoutAPaceWordEndsInsteadOfDividingByZero) {
    Bind(DefaultAIContent());
    Look();
    // Ten of the kind are enough for a surround, which ends at five or fewer, so the count is not
    // what stops this one. StartSurround accepts the character, and the missing pace word is
    // caught in the first think, before it is used as a divisor.
    ctrl.kindNum = 10;
    brain.StartSurround();
    ASSERT_EQ(brain.GetState(), AI_STATE_SURROUND);
    self->SetActKind(2);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
}

TEST_F(BrainFixture, SingleActionRulesStartTheirStates) {
    datakit::AIFileContent c = DefaultAIContent();
    sAIRule pose = datakit::MakeAIRule(35, 10);
    sAIRule next = datakit::MakeAIRule(44, 10);
    const struct {
        std::int32_t table, low, high;
        bool starts;
    } charges[] = {{0, 1, 3, true}, {14, 2, 2, true}, {15, 1, 3, false}, {-1, 1, 3, false}, {3, 4, 2, false}};
    for (const auto& k : charges) {
        sAIRule r = datakit::MakeAIRule(26, 10);
        r.m_Param[0] = k.table;
        r.m_Param[1] = k.low;
        r.m_Param[2] = k.high;
        c.rules.push_back(r);
    }
    c.rules.push_back(pose);
    c.rules.push_back(next);
    Bind(c);
    Look();
    for (std::size_t i = 0; i < std::size(charges); ++i) {
        // The state is ended before each rule. Otherwise the charge sequence started by one row
        // would still be there for the next, and a refused rule would look like a started one.
        brain.EndState();
        self->attacks.clear();
        brain.StartRule(static_cast<std::int32_t>(i), false);
        EXPECT_EQ(brain.GetState() == AI_STATE_CHARGE_SEQUENCE, charges[i].starts) << "charge rule " << i;
        if (charges[i].starts) {
            ASSERT_EQ(self->attacks.size(), 1u);
            EXPECT_GE(self->attacks[0], 19);
            EXPECT_LE(self->attacks[0], 22);
        } else {
            EXPECT_TRUE(self->attacks.empty());
        }
    }
    // The five charge rules come first in the file, so the pose has index 5 and the follow-up
    // index 6. A pose lasts one and a half decide intervals.
    brain.StartRule(5, false);
    EXPECT_EQ(brain.GetState(), AI_STATE_POSE);
    EXPECT_FLOAT_EQ(brain.GetRuleTime(), 1.5f * brain.GetDecideInterval());
    // The follow-up depends on what the character is doing: from action 7 of category 18 it goes
    // on to taunt 2. The action is set by hand because the pose before it did not play one here.
    self->SetActKind(18);
    self->SetActNo(7);
    brain.StartRule(6, false);
    EXPECT_EQ(brain.GetState(), AI_STATE_SEQUENCE_NEXT);
    ASSERT_EQ(self->taunts.size(), 1u);
    EXPECT_EQ(self->taunts[0], 2);
}

TEST_F(BrainFixture, SurroundingEnemiesTakeTheirPlacesOnOneOrTwoRings) {
    constexpr float kTwoPi = 6.2831853f;
    const struct {
        // Up to 20 enemies share the inner ring of radius 2, and the rest stand at 3. With 25, the
        // outer ring has five places, and index 22 is used as it is: 22 times 72 degrees is four
        // full turns and 144, the same as place 2.
        std::int32_t count, index;
        float place, radius;
    } cases[] = {
        {6, 0, 0.0f, 2.0f}, {6, 1, kTwoPi / 6, 2.0f}, {6, 5, kTwoPi / 6 * 5, 2.0f},
        {25, 3, kTwoPi / 20 * 3, 2.0f}, {25, 22, kTwoPi / 5 * 22, 3.0f},
    };
    for (const auto& k : cases) {
        Bind(DefaultAIContent());
        Look();
        self->word4 = 100;
        ctrl.kindNum = k.count;
        ctrl.kindIndex = k.index;
        brain.StartSurround();
        ASSERT_EQ(brain.GetState(), AI_STATE_SURROUND);
        self->SetActKind(2);
        brain.ThinkState();
        // The places are counted from the side of the target that faces the origin. With the
        // target at 2.5 and index 0, the goal lies at 0.5, straight ahead. The brain asks for a
        // direction, so the expected goal is brought to length 1 before the comparison.
        const Vector4 goal{-std::sin(k.place) * k.radius, 0.0f, 2.5f - std::cos(k.place) * k.radius, 0.0f};
        const float len = std::sqrt(goal.x * goal.x + goal.z * goal.z);
        ASSERT_FALSE(self->moves.empty());
        EXPECT_NEAR(self->moves.back().x, goal.x / len, 1e-4f) << k.count << " enemies, index " << k.index;
        EXPECT_NEAR(self->moves.back().z, goal.z / len, 1e-4f) << k.count << " enemies, index " << k.index;
    }
    ctrl.kindNum = 5;
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT) << "five or fewer end the surround";
}

TEST_F(BrainFixture, AFormationALeaderWithNineOfItsKindChargesWithoutRegistering) {
    Bind(DefaultAIContent(), 82);
    self->SetTransform(true);
    // Nine of the kind nearby is a case of its own: the leader charges by itself and announces no
    // formation. With eight it does nothing, and with twelve it registers once and takes up the
    // formation state.
    const struct {
        std::int32_t near;
        std::uint32_t state;
        std::size_t registered;
        bool charged;
    } cases[] = {{9, AI_STATE_WAIT, 0, true}, {8, AI_STATE_WAIT, 0, false}, {12, AI_STATE_FORMATION_A, 1, false}};
    for (const auto& k : cases) {
        ctrl.added.clear();
        self->attacks.clear();
        ctrl.near = k.near;
        // Each row is put back into the gathering state, from which a formation starts. The notes
        // of the control and of the character are cleared first, since both go on across the rows.
        brain.ForceState(AI_STATE_GROUP_GATHER);
        brain.StartFormation(0, 3);
        EXPECT_EQ(brain.GetState(), k.state) << k.near << " near";
        EXPECT_EQ(ctrl.added.size(), k.registered) << k.near << " near";
        EXPECT_EQ(!self->attacks.empty(), k.charged) << k.near << " near";
    }
}

TEST_F(BrainFixture, AFormationMemberTakesItsPlaceOrArrivesAtOnceWithoutOne) {
    Bind(DefaultAIContent(), 82);
    ctrl.hasRequest = true;
    ctrl.request.anchor = target.get();
    ctrl.request.rule = 3;
    // The member takes the place given by the number already there, so with two members it is
    // place 2. Mask 0x3 has no bit for it and the member reports its arrival without moving; 0x7
    // has the bit, and it sets off. Reporting matters, since a leader waiting for a member without
    // a place would wait in vain.
    ctrl.request.members = 2;
    ctrl.request.slotMask = 0x3; // places 0 and 1 only
    brain.ForceState(AI_STATE_GROUP_GATHER);
    brain.StartFormation(0, 3);
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
    EXPECT_EQ(ctrl.joins, 1);
    EXPECT_EQ(ctrl.arrivals, 1) << "a clear slot bit arrives at once";
    ctrl.request.slotMask = 0x7;
    brain.ForceState(AI_STATE_GROUP_GATHER);
    brain.StartFormation(0, 3);
    EXPECT_EQ(brain.GetState(), AI_STATE_FORMATION_A);
    EXPECT_EQ(ctrl.joins, 2);
    EXPECT_EQ(ctrl.arrivals, 1);
}

TEST_F(BrainFixture, AFormationMemberJumpsOutOfSightIntoItsPlaceAndArrives) {
    JoinFormation(22, 4, 0x1F);
    ASSERT_EQ(brain.GetState(), AI_STATE_FORMATION_A);
    bool hidden = false;
    // hidden gathers over the thinks whether the character was not drawn at some point, because
    // the jump shows it again before the end. The checks after the loop need both: it was out of
    // sight, and it is drawn when it arrives.
    for (int i = 0; i < 60 && ctrl.arrivals == 0; ++i) {
        brain.ThinkState();
        hidden = hidden || !self->IsDrawEnable();
    }
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(self->IsDrawEnable());
    EXPECT_EQ(ctrl.arrivals, 1);
    // Place 4 of the pyramid (row 2, column 0), in front of the leader at (0, 0, 2.5).
    const Vector4 place = CBrainAI::GetFormationPosA(4, {0.0f, 0.0f, 2.5f, 1.0f}, 0.0f);
    EXPECT_NEAR(self->m_vPos.x, place.x, 1e-4f);
    EXPECT_NEAR(self->m_vPos.z, place.z, 1e-4f);
}

TEST_F(BrainFixture, LineFormationsTurnTheRightHandMembersAndEndWithoutAPaceWord) {
    JoinFormation(24, 0, 0xFFF); // place 0: x = +0.85, right of the leader
    ASSERT_EQ(brain.GetState(), AI_STATE_FORMATION_C);
    for (int i = 0; i < 60 && ctrl.arrivals == 0; ++i) {
        brain.ThinkState();
    }
    ASSERT_EQ(ctrl.arrivals, 1);
    Vector4 rot;
    self->GetRot(&rot);
    // The leader faces 0, and a member on its right ends up at pi, turned fully round. Place 0 is
    // on the right because its x is +0.85.
    EXPECT_NEAR(rot.y, 3.14159265f, 1e-4f) << "faces away from the leader's facing";
    // The act: the spin divides by the pace word; without one the member leaves.
    ctrl.request.rule = 1002;
    ctrl.request.time = 900.0f;
    ctrl.request.members = 10;
    brain.StartRule(1002, true);
    ASSERT_EQ(brain.GetState(), AI_STATE_FORMATION_C_ACT);
    self->word4 = 0;
    // The join above went through with a pace word. It is taken away when the act already runs, so
    // the check has to be made in the think that divides and not just at the start.
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
}

TEST_F(BrainFixture, ThePathWalkArrivesWithinTwoMetresFirstThenHalfAMetre) {
    std::vector<datakit::PathPointDesc> points;
    // The spacing is chosen for the arrival radii. The first point is 1.5 away and already counts
    // as reached within 2; the later ones are tested at 0.6 and at 0.4, on both sides of half a
    // metre.
    for (const float x : {1.5f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f}) {
        datakit::PathPointDesc p;
        p.pos = {x, 0.0f, 0.0f};
        points.push_back(p);
    }
    datakit::Bytes block = datakit::PathBlock({points});
    CPath path;
    ASSERT_TRUE(path.SetData(block.data(), block.size()));
    CPath::SetCurrent(&path);
    // Takes the path out of its global place on each way out of the test, a failed ASSERT
    // included. It is declared after path and so runs before path is destroyed.
    struct Unpublish {
        CPath* path;
        ~Unpublish() { CPath::ClearCurrent(path); }
    } unpublish{&path};
    Bind(DefaultAIContent());
    brain.StartPath(0);
    ASSERT_EQ(brain.GetState(), AI_STATE_PATH);
    EXPECT_EQ(brain.GetPathLane(), 1);
    brain.ThinkState();
    EXPECT_EQ(brain.GetPathPoint(), 1) << "1.5 m from the first point: arrived, onto lane 1";
    const struct {
        // After the first point, a walker on lane 1 goes to every third one: 1, 4, 7. At 4.4 it is
        // still 0.6 short of point 1, at 4.6 it turns to point 4, which lies at x = 8, and
        // reaching that one leads to 7, which the path does not have.
        float x;
        std::int32_t point;
    } steps[] = {{4.4f, 1}, {4.6f, 4}, {8.0f, 7}};
    for (const auto& k : steps) {
        self->SetPos({k.x, 0.0f, 0.0f, 1.0f});
        brain.ThinkState();
        EXPECT_EQ(brain.GetPathPoint(), k.point) << "at " << k.x;
    }
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT) << "no point 7: the walk ends";
    ScriptedBrain second;
    // The lane counter is shared between brains, and Init sets it back for all of them. The two
    // starts that follow therefore take lanes 1 and 2, although the first brain has walked before.
    second.Init();
    second.SetZako(self.get());
    brain.StartPath(0);
    second.StartPath(0);
    EXPECT_EQ(brain.GetPathLane(), 1) << "Init starts the lanes over";
    EXPECT_EQ(second.GetPathLane(), 2);
}

TEST_F(BrainFixture, AnEnemyClosesInAndAttacksByItsRules) {
    datakit::AIFileContent c = DefaultAIContent();
    sAIRule approach = datakit::MakeAIRule(1, 10); // state 4: into class 1
    // The approach is closed to distance classes 0 and 1 and the attack to 2, 3 and 4. At each
    // distance one of them is left, so the equal weights do not make the outcome depend on a draw.
    approach.m_DistEnable[0] = 0;
    approach.m_DistEnable[1] = 0;
    sAIRule attack = datakit::MakeAIRule(9, 10);
    attack.m_Param[0] = 1;
    attack.m_DistEnable[2] = attack.m_DistEnable[3] = attack.m_DistEnable[4] = 0;
    c.rules = {approach, attack};
    Bind(c);
    target->SetPos({0.0f, 0.0f, 6.0f, 1.0f});
    Capture();
    bool moved = false;
    // Think is run for several frames since a decision waits for its timer. The loop stops at the
    // first move state; the range checked covers the move states from close to the last band.
    for (int frame = 0; frame < 20 && !moved; ++frame) {
        brain.Think(1.0f);
        moved = brain.GetState() >= AI_STATE_MOVE_CLOSE && brain.GetState() <= AI_STATE_MOVE_BAND_B;
    }
    ASSERT_TRUE(moved);
    EXPECT_GT(self->moveCount, 0);
    // The target comes near: the next decision attacks.
    target->SetPos({0.0f, 0.0f, 0.5f, 1.0f});
    Capture();
    for (int frame = 0; frame < 30 && self->attacks.empty(); ++frame) {
        brain.Think(1.0f);
    }
    ASSERT_FALSE(self->attacks.empty());
    // Attack parameter 1 gives charge 0, so the note shows that the attack came from the rule and
    // was not a free one.
    EXPECT_EQ(self->attacks[0], 0);
}

} // namespace

namespace {

TEST_F(BrainFixture, CounterWindowAndGuardRecoveryRulesActOnTheCharacter) {
    datakit::AIFileContent c = DefaultAIContent();
    sAIRule counter = datakit::MakeAIRule(40, 10);
    // The rule asks for the counter window, but the window opens just when the character has its
    // counter action, which the test adds to the enabled set. The first start therefore changes
    // nothing and raises no error.
    counter.m_Param[0] = 45;
    c.rules = {counter, datakit::MakeAIRule(41, 10)};
    Bind(c);
    Look();
    brain.StartRule(0, false);
    EXPECT_FALSE(self->IsCounterWindow()) << "no counter action open";
    self->enabled.insert({16, 2});
    brain.StartRule(0, false);
    EXPECT_TRUE(self->IsCounterWindow());
    self->m_guardGaugeMax = 60.0f;
    self->m_guardGauge = 5.0f;
    self->SetActKind(16);
    // The recovery rule is started while the character is in category 16. The gauge goes from 5 to
    // its maximum of 60, and the character is put back into the idle.
    brain.StartRule(1, false);
    EXPECT_FLOAT_EQ(self->GetGuardGauge(), 60.0f);
    EXPECT_TRUE(self->IsAction(0, 0));
}

TEST_F(BrainFixture, TeleportRulesTakeTheCharacterHomeAndVariant1HealsIt) {
    struct Case {
        const char* name;
        std::int32_t kind;
        std::int32_t variant;
        bool home;
        float vitality;
    };
    const Case cases[] = {{"homeKeepsTheWounds", 0, 0, true, 40.0f},
                          {"homeAndHealed", 0, 1, true, 100.0f},
                          {"noSuchKind", 1, 0, false, 40.0f},
                          {"noSuchVariant", 0, 2, false, 40.0f}};
    for (const Case& c : cases) {
        datakit::AIFileContent content = DefaultAIContent();
        sAIRule teleport = datakit::MakeAIRule(47, 10);
        teleport.m_Param[0] = c.kind;
        teleport.m_Param[1] = c.variant;
        content.rules = {teleport};
        Bind(content);
        Look();
        self->SetHomePos({3.0f, 0.0f, -4.0f, 1.0f});
        self->SetVitality(40.0f);
        // The character is put into an attack first, so that the idle found later can only come
        // from the teleport. In the rows with an unknown kind or variant it must still be
        // attacking, with its place, its 40 vitality and its empty taunt list unchanged.
        self->SetActKind(4);
        brain.StartRule(0, false);
        Vector4 at;
        self->GetPos(&at);
        EXPECT_EQ(at.x == 3.0f && at.z == -4.0f, c.home) << c.name;
        EXPECT_FLOAT_EQ(self->GetVitality(), c.vitality) << c.name;
        EXPECT_EQ(self->IsAction(0, 0), c.home) << c.name << ": it stands";
        EXPECT_EQ(self->taunts == std::vector<std::int32_t>{4}, c.home) << c.name << ": and taunts";
    }
}

TEST_F(BrainFixture, MarkerRulesHideTheCharacterUntilTheMarkerEnds) {
    datakit::AIFileContent content = DefaultAIContent();
    // The rules are the marker's start, its end and an ordinary one. The second argument of
    // CanStartKind below is the index in this list.
    content.rules = {datakit::MakeAIRule(48, 10), datakit::MakeAIRule(49, 10), datakit::MakeAIRule(7, 10)};
    Bind(content);
    Look();
    brain.StartRule(0, false);
    EXPECT_EQ(brain.GetState(), AI_STATE_MARKER);
    EXPECT_TRUE(self->IsMarkerState());
    EXPECT_FALSE(self->IsTargetable()) << "a marked character is nobody's target";
    EXPECT_FALSE(brain.CanStartKind(7, 2)) << "only the marker's end starts in the marker state";
    EXPECT_TRUE(brain.CanStartKind(49, 1));
    // The marker state has no time limit, so just the rule of kind 49 brings the character back.
    // If other kinds were let through, the brain would act with a hidden character that nobody can
    // aim at.
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_MARKER) << "the think never ends the marker";
    EXPECT_FALSE(self->StartMarker()) << "one marker at a time";
    brain.StartRule(1, false);
    EXPECT_EQ(brain.GetState(), AI_STATE_MARKER_END);
    EXPECT_FALSE(self->IsMarkerState());
    EXPECT_TRUE(self->IsTargetable());
    // StartMarker and EndMarker both answer false when there is nothing to change, so they do not
    // have to be called in strict pairs. The end state itself lasts until the next think.
    EXPECT_FALSE(self->EndMarker()) << "no marker to end";
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
}

TEST_F(BrainFixture, GuardKeepRulesStopTheGuardGaugeFromDroppingForTheirTime) {
    struct Case {
        const char* name;
        std::int32_t time;
        bool interval; // the keep lasts the decide interval
    };
    const Case cases[] = {{"ownTime", 25, false}, {"zeroTakesTheInterval", 0, true}, {"negativeTakesTheInterval", -3, true}};
    for (const Case& c : cases) {
        datakit::AIFileContent content = DefaultAIContent();
        sAIRule keep = datakit::MakeAIRule(50, 10);
        keep.m_Param[0] = c.time;
        content.rules = {keep};
        Bind(content);
        Look();
        brain.StartRule(0, false);
        // A time of 25 is taken as it stands, while 0 and -3 stand for the decide interval. The
        // check above 0 that follows keeps the test from passing on an interval of nothing.
        const float expected = c.interval ? brain.GetDecideInterval() : static_cast<float>(c.time);
        EXPECT_GT(expected, 0.0f) << c.name;
        EXPECT_FLOAT_EQ(self->GetGuardKeepTime(), expected) << c.name;
        self->m_guardGaugeMax = 60.0f;
        self->m_guardGauge = 30.0f;
        // While the keep time runs, a loss of 10 leaves the gauge at 30. The gauge is set after
        // the rule has started, so the start cannot have touched the value under test.
        self->AddGuardGauge(-10.0f);
        EXPECT_FLOAT_EQ(self->GetGuardGauge(), 30.0f) << c.name;
    }
}

TEST_F(BrainFixture, TheOwnActionRuleOfABodyThatIsNoCommonEnemyEndsAtOnce) {
    datakit::AIFileContent content = DefaultAIContent();
    content.rules = {datakit::MakeAIRule(27, 10)};
    Bind(content);
    Look();
    // The rule enters its state without asking what the body is. The question comes in the first
    // think, which falls back to the wait because this character has no action of its own to run.
    brain.StartRule(0, false);
    EXPECT_EQ(brain.GetState(), AI_STATE_ZAKO_OWN);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
}

// A pusher (kind 81) at `at` beside gimmick carriers of the scene copy.
class GimmickPush : public BrainFixture {
protected:
    void SetUp() override {
        datakit::AIFileContent content = DefaultAIContent();
        content.rules = {datakit::MakeAIRule(33, 10)};
        Bind(content, 81);
        Look();
    }
    // Makes a carrier and adds its copy to the scene. The reference stays good while more are
    // added, because the vector holds pointers. A Capture afterwards drops the copy, and AddView
    // has to put it back.
    TestChara& AddCarrier(const Vector4& at, std::int32_t team, CActCast* partner, bool busy) {
        carriers.push_back(std::make_unique<TestChara>(78, team, at));
        AddView(*carriers.back(), partner, busy);
        return *carriers.back();
    }
    // The carrier's copy in the scene as the frame's capture takes it.
    void AddView(TestChara& carrier, CActCast* partner, bool busy) {
        BrainCastView v = CBrainScene::Capture(&carrier);
        // These three values are written into the copy and not into the character, since the brain
        // judges a carrier by what the frame's capture recorded. The character itself keeps its
        // type and knows nothing of being busy.
        v.objType = 3;
        v.gimmickBusy = busy ? 1 : 0;
        v.gimmickPartner = partner;
        scene->Add(v);
    }
    std::vector<std::unique_ptr<TestChara>> carriers;
};

TEST_F(GimmickPush, theRuleTakesTheNearestFreeCarrierOfTheTeam) {
    // Without a carrier the rule must not enter the state, as the push would have no one to walk
    // to.
    brain.StartRule(0, false);
    EXPECT_NE(brain.GetState(), AI_STATE_GIMMICK) << "no carrier";
    AddCarrier({0.0f, 0.0f, 4.0f, 1.0f}, 0, nullptr, false);  // another team's
    AddCarrier({0.0f, 0.0f, 5.0f, 1.0f}, 1, nullptr, true);   // in use
    AddCarrier({0.0f, 0.0f, 9.0f, 1.0f}, 1, nullptr, false);
    AddCarrier({0.0f, 0.0f, 7.0f, 1.0f}, 1, nullptr, false);
    // The pusher is walking when the rule starts, so the idle seen below is the rule's doing. Of
    // the four carriers, the two nearest drop out by team and by use, and 7 is nearer than 9
    // although it was added last.
    self->SetActKind(1);
    brain.StartRule(0, false);
    EXPECT_EQ(brain.GetState(), AI_STATE_GIMMICK);
    EXPECT_TRUE(self->IsAction(0, 0)) << "a pusher that does not attack stands";
    // It walks to the point 3 behind the 7-away carrier.
    brain.ThinkState();
    ASSERT_FALSE(self->moves.empty());
    EXPECT_NEAR(self->moves.back().z, 1.0f, 1e-5f);
}

TEST_F(GimmickPush, thePusherWalksBehindTheCarrierAwayFromItsPartnerAndStrikes) {
    // Partner, carrier and point lie on one line: the partner at x = 10, the carrier at 0, and the
    // pusher's place 3 further on at -3. From the origin, the way to (-3, 6) has the length of the
    // root of 45, which gives the expected direction.
    target->SetPos({10.0f, 0.0f, 6.0f, 1.0f});
    Capture();
    TestChara& carrier = AddCarrier({0.0f, 0.0f, 6.0f, 1.0f}, 1, target.get(), false);
    brain.StartRule(0, false);
    ASSERT_EQ(brain.GetState(), AI_STATE_GIMMICK);
    brain.ThinkState();
    ASSERT_FALSE(self->moves.empty());
    const Vector4 way = self->moves.back();
    EXPECT_NEAR(way.x, -3.0f / std::sqrt(45.0f), 1e-4f) << "toward (-3, 6), behind it seen from the partner";
    EXPECT_NEAR(way.z, 6.0f / std::sqrt(45.0f), 1e-4f);
    EXPECT_TRUE(self->attacks.empty());

    // The pusher now stands 5 behind the carrier on that same line, so it may strike. The capture
    // takes over its new place and drops the carrier's copy, which is then added again.
    self->SetPos({-5.0f, 0.0f, 6.0f, 1.0f});
    Capture();
    AddView(carrier, target.get(), false);
    brain.ThinkState();
    EXPECT_EQ(self->attacks, std::vector<std::int32_t>{0}) << "within reach, in line: it strikes";
    Vector4 rot;
    self->GetRot(&rot);
    EXPECT_NEAR(rot.y, 3.14159265f / 2.0f, 1e-4f) << "facing the carrier";
    EXPECT_FALSE(carrier.gimmickRequest) << "not before the update worker's flush";
    // The request changes another character, so it goes through the outbox and reaches the carrier
    // in the flush. In between the strike is already running, but the carrier does not know of it.
    self->FlushOutbox();
    EXPECT_TRUE(carrier.gimmickRequest);
    self->SetActKind(4);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_GIMMICK) << "while the strike lasts";
    // The push ends with the strike: once the character is no longer in its attack category, the
    // next think returns to the wait. Ending it earlier would let a new rule cut the strike short.
    self->SetActKind(0);
    brain.ThinkState();
    EXPECT_EQ(brain.GetState(), AI_STATE_WAIT);
}

TEST_F(GimmickPush, aCarrierInUseSendsThePusherToAnotherNearOneOrEndsThePush) {
    for (const bool other : {true, false}) {
        // SetUp is called again so that the second pass starts with a freshly bound brain and not
        // in the push left by the first.
        SetUp();
        carriers.clear();
        TestChara& first = AddCarrier({0.0f, 0.0f, 6.0f, 1.0f}, 1, nullptr, false);
        brain.StartRule(0, false);
        ASSERT_EQ(brain.GetState(), AI_STATE_GIMMICK);
        Capture();
        // The carrier chosen at the start has become busy in the renewed scene. The think has to
        // notice this on its own and look again, and a second carrier 6 away keeps the push going,
        // while without one it ends.
        AddView(first, nullptr, true); // another pusher took it meanwhile
        if (other) {
            AddCarrier({6.0f, 0.0f, 0.0f, 1.0f}, 1, nullptr, false);
        }
        brain.ThinkState();
        EXPECT_EQ(brain.GetState() == AI_STATE_GIMMICK, other) << (other ? "another carrier" : "none near");
    }
}

TEST_F(BrainFixture, ACarrierAskedForItsGimmickStateWaitsInIt) {
    Bind(DefaultAIContent(), 78);
    Look();
    // The request is what the strike of a pusher leaves on a carrier. The brain takes it up in its
    // first update and then stays in the state for 30 frames instead of deciding anew.
    self->gimmickRequest = true;
    for (int frame = 0; frame < 30; ++frame) {
        brain.Update(1.0f);
        EXPECT_EQ(brain.GetState(), AI_STATE_GIMMICK) << "frame " << frame;
    }
}

// The target search over a scene of extra candidates beside the brain's own two.
class TargetSearch : public BrainFixture {
protected:
    TestChara& AddCandidate(std::int32_t id, std::int32_t team, const Vector4& at) {
        extras.push_back(std::make_unique<TestChara>(id, team, at));
        // The candidate is entered as a copy, so later changes to the character returned do not
        // show in the scene until it is copied again.
        scene->Add(CBrainScene::Capture(extras.back().get()));
        return *extras.back();
    }
    // The cast the search picks with `draw` as its one draw.
    CActCast* FindWith(std::uint32_t draw) {
        brain.scripted = true;
        // Exactly one number is given, which matches the single weighted draw of the search. The
        // lock value is required by the call and not looked at here.
        brain.draws = {draw};
        std::uint8_t lock = 0;
        return brain.FindTarget(&lock);
    }
    std::vector<std::unique_ptr<TestChara>> extras;
};

TEST_F(TargetSearch, theDecoyTakesItsHoldersPlaceWith200More) {
    Bind(DefaultAIContent());
    // The second candidate is at nearly the same distance as the fixture's target, so both carry
    // weight and the draw tells which one is hit. The draws lie on both sides of the split: 219
    // and 221 without a holder, 399 and 401 with one.
    TestChara& second = AddCandidate(0, 0, {0.0f, 0.0f, 2.6f, 1.0f});
    // The decoy is an object of kind word 70, never a candidate of its own.
    TestChara decoy(0, 0, {5.0f, 0.0f, 0.0f, 1.0f});
    BrainCastView decoyView = CBrainScene::Capture(&decoy);
    decoyView.objType = 6;
    decoyView.kindWord = 70;
    scene->Add(decoyView);
    struct Case {
        const char* name;
        bool held; // the target holds the decoy ball
        std::uint32_t draw;
        const CActCast* chosen;
    };
    const Case cases[] = {
        {"noHolderFirst", false, 219u, target.get()},   {"noHolderSecond", false, 221u, &second},
        {"heldDecoyWins", true, 399u, &decoy},          {"heldPastTheDecoy", true, 401u, &second},
        {"heldDecoyFirstDraw", true, 1u, &decoy},
    };
    for (const Case& c : cases) {
        // The holder is set in the scene and not on the character. As long as it is null, the
        // decoy's copy is in the scene but cannot be picked.
        scene->SetDecoyHolder(c.held ? target.get() : nullptr);
        EXPECT_EQ(FindWith(c.draw), c.chosen) << c.name;
    }
}

TEST_F(TargetSearch, withFewerEnemiesPlayerBodiesCountAtHalfTheirDistanceAndRidersAreLeftOut) {
    struct Case {
        const char* name;
        bool reduced;
        bool riderNear;
        std::int32_t chosen; // 0 the enemy, 1 the player body, 2 the rider
    };
    // The enemy is 3 away and the player body 5. With the option on, the body counts as 2.5 away
    // and comes first. The rider at a distance of 1 wins in the plain search and drops out in the
    // other.
    const Case cases[] = {{"plainTakesTheNearer", false, false, 0},
                          {"reducedHalvesTheBody", true, false, 1},
                          {"plainTakesTheRider", false, true, 2},
                          {"reducedSkipsTheRider", true, true, 1}};
    for (const Case& c : cases) {
        Bind(DefaultAIContent(), 5);
        self->SetTeam(2);
        // The fixture's own target stands far off, past every class.
        target->SetPos({0.0f, 0.0f, 500.0f, 1.0f});
        Capture();
        TestChara& enemy = AddCandidate(70, 1, {0.0f, 0.0f, 3.0f, 1.0f});
        TestChara& body = AddCandidate(3, 0, {0.0f, 0.0f, -5.0f, 1.0f});
        TestChara* rider = nullptr;
        if (c.riderNear) {
            rider = &AddCandidate(4, 0, {1.0f, 0.0f, 0.0f, 1.0f});
            BrainCastView v = CBrainScene::Capture(rider);
            v.riding = 1;
            // The capture throws out the copies that AddCandidate made. The three are then entered
            // again with the changed rider, as otherwise the scene would hold the rider twice,
            // once without its riding mark.
            Capture();
            scene->Add(CBrainScene::Capture(&enemy));
            scene->Add(CBrainScene::Capture(&body));
            scene->Add(v);
        }
        GetPlayWork().reducedEnemy = c.reduced ? 1 : 0;
        CActCast* found = FindWith(1u);
        // The option is a global word and is put back right after the search, before the
        // comparison.
        GetPlayWork().reducedEnemy = 0;
        const CActCast* expected[] = {&enemy, &body, rider};
        EXPECT_EQ(found, expected[c.chosen]) << c.name;
        // Cleared after the comparison, because the expected pointers lead into these characters.
        extras.clear();
    }
}

TEST_F(BrainFixture, ATauntsForcedTargetHoldsUntilItsTimeRunsOut) {
    datakit::AIFileContent content = DefaultAIContent();
    content.rules = {datakit::MakeAIRule(8, 10)};
    Bind(content);
    Look();
    TestChara taunter(1, 0, {3.0f, 0.0f, 0.0f, 1.0f});
    scene->Add(CBrainScene::Capture(&taunter));
    // The forced target goes before the normal search, and it also goes before the rules: the
    // decision starts a move toward the taunter, although the dodge is the one rule there is.
    self->SetForcedTarget(&taunter, 300.0f);
    brain.SetTarget(nullptr);
    brain.SelectTarget();
    EXPECT_EQ(brain.GetTarget(), &taunter);
    brain.DecideNow();
    EXPECT_EQ(brain.GetState(), AI_STATE_MOVE_NEAR) << "it closes in on the taunter instead of its rule";
    self->UpdateTimer();
    EXPECT_FLOAT_EQ(self->GetForcedTargetTime(), 299.0f);
    // A time of 0 ends the hold even though the pointer is still passed. The search then returns
    // to the fixture's target, and the dodge rule is decided as usual.
    self->SetForcedTarget(&taunter, 0.0f);
    Capture(); // the taunter has gone
    brain.EndState();
    brain.SetTarget(nullptr);
    brain.SelectTarget();
    EXPECT_EQ(brain.GetTarget(), target.get()) << "the taunt is over";
    brain.DecideNow();
    EXPECT_EQ(brain.GetState(), AI_STATE_DODGE);
}

TEST_F(BrainFixture, WithFewerEnemiesABrainWalksUpToATargetOfType8InsteadOfDeciding) {
    for (const bool reduced : {false, true}) {
        datakit::AIFileContent content = DefaultAIContent();
        content.rules = {datakit::MakeAIRule(8, 10)};
        Bind(content);
        brain.SetTarget(target.get());
        // The scene is built by hand, because the target's copy has to carry object type 8, which
        // the character itself does not have. The enemy's own copy is added as well, since the
        // clear took it out.
        scene->Clear();
        scene->Add(CBrainScene::Capture(self.get()));
        BrainCastView object = CBrainScene::Capture(target.get());
        object.objType = 8;
        scene->Add(object);
        GetPlayWork().reducedEnemy = reduced ? 1 : 0;
        // One update of 100 is long enough for the decision to be due at once. With the option on,
        // the brain walks up and has no current rule, so GetCurRuleData answers null there.
        brain.Update(100.0f);
        GetPlayWork().reducedEnemy = 0;
        // Otherwise the dodge rule was decided (its state ends in the same think).
        EXPECT_EQ(brain.GetState() == AI_STATE_MOVE_CLOSE, reduced) << reduced;
        EXPECT_EQ(brain.GetCurRuleData() == nullptr, reduced) << reduced;
    }
}

TEST_F(SampleFloor, AFormationNeedsItsPlacesClearAndOnTheGround) {
    struct Case {
        const char* name;
        Vector4 leader;
        bool transformed;
        bool requestHeld; // another leader of the kind holds a formation act with members
        bool quick;
        bool full;
        std::uint32_t mask;
    };
    const Case cases[] = {
        // Members 1..9 in places 1..9 (entry 0 is the leader itself).
        {"openFloor", {5.0f, 0.0f, 5.0f, 1.0f}, true, false, true, true, 0x3FEu},
        // The first four places of the pyramid lie over the pit.
        {"frontOverThePit", {15.0f, 0.0f, 10.5f, 1.0f}, true, false, true, false, 0x3F0u},
        {"notTransformed", {5.0f, 0.0f, 5.0f, 1.0f}, false, false, true, false, 0u},
        {"anotherFormationRuns", {5.0f, 0.0f, 5.0f, 1.0f}, true, true, false, false, 0u},
    };
    for (const Case& c : cases) {
        datakit::AIFileContent content = DefaultAIContent();
        content.rules = {datakit::MakeAIRule(21, 10), datakit::MakeAIRule(22, 10)};
        Bind(content, 82);
        self->SetPos(c.leader);
        self->SetTransform(c.transformed);
        Capture();
        std::vector<std::unique_ptr<TestChara>> members;
        // In the pit case the leader is left out of the list of live enemies. Entry 0 is then a
        // member like the others, and its place is tested too: 4.8 ahead of z = 10.5 is 15.3, over
        // the pit like the row at 14.5.
        if (c.name != std::string("frontOverThePit")) {
            scene->AddLiveEnemy(self.get());
        }
        for (int i = 0; i < 10; ++i) {
            members.push_back(std::make_unique<TestChara>(82, 1, Vector4{0.0f, 0.0f, -10.0f - i, 1.0f}));
            scene->Add(CBrainScene::Capture(members.back().get()));
            scene->AddLiveEnemy(members.back().get());
        }
        ctrl.formationMembers = 10;
        ctrl.hasRequest = c.requestHeld;
        ctrl.request.rule = kBrainFormationActFirst;
        ctrl.request.members = 3;
        // Starts with all bits set, so that a refused formation must really write its 0 and cannot
        // leave the caller's value standing.
        std::uint32_t mask = 0xFFFFFFFFu;
        // The quick check looks at the transformation and at a formation already running, and does
        // not test the ground. It says yes over the pit, where the full check says no, so it can
        // rule a formation out but not confirm one.
        EXPECT_EQ(brain.CheckFormation(0, false), c.quick) << c.name;
        EXPECT_EQ(brain.CheckFormation(0, true, &mask), c.full) << c.name;
        EXPECT_EQ(mask, c.mask) << c.name;
    }
}

TEST_F(BrainFixture, AChargeReleasedInsideItsAttackStillGivesTheChargedAttack) {
    // The brain lets go of the hold once the charge is set: the charged attack must follow, or the
    // motion waits on the hold's end frame for ever.
    struct Case {
        const char* name;
        std::int32_t kind;
        float rate; // the hold input's rate: below 0 released
        bool charged;
        std::vector<std::int32_t> attacks;
    };
    const Case cases[] = {{"heldInTheAttack", 4, 1.0f, true, {16}},
                          {"releasedInTheAttack", 4, -1.0f, true, {16}},
                          {"releasedOutsideAnAttack", 0, -1.0f, false, {}}};
    for (const Case& c : cases) {
        Bind(DefaultAIContent());
        self->SetActKind(c.kind);
        self->m_bHoldCharge[0] = 1;
        // The first slot holds the charge under test, and a rate below 0 means that the input was
        // let go. The second slot is kept released so that it adds no attack.
        self->m_holdTime2[0] = c.rate;
        self->m_holdTime2[1] = -1.0f;
        // In an attack, the charged attack 16 follows with the hold kept or let go, and the charge
        // stays set. Outside an attack there is no motion waiting, so the charge is dropped and
        // nothing starts.
        self->UpdateSpecial();
        EXPECT_EQ(self->attacks, c.attacks) << c.name;
        EXPECT_EQ(self->m_bHoldCharge[0] != 0, c.charged) << c.name;
    }
}

} // namespace
