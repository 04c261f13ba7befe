// The common enemy on a character without parts and data built in code: idle styles, the down count
// and its wake-up answer, the reduced action change of the transformed kind 83, the costume tear, the
// slow production, the inert flag, the attacker table, the walk command and the small tables.
#include "Game/Obj/Zako/ActZako.h"

#include "Game/Global/ActionCtrl.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "tests/Game/Obj/Zako/FakeZakoBrain.h"
#include "tests/Game/Obj/Zako/ZakoTestHits.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Brain/ZakoBrain.h"
#include "Game/Obj/Zako/ZakoAttackerTable.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace charatest;

// The destructor calls Exit here, while the object is still a TestZako, so virtual calls made
// during the exit reach this class's overrides. The base destructor could no longer do that.
class TestZako : public CActZako {
public:
    TestZako() { ResetData(); }
    ~TestZako() override { Exit(); }
    // Counts the call and does not pass it on to the base, so a test can check that getting up
    // strikes exactly once.
    void CreateBlastHit() override { ++blasts; }
    int blasts = 0;
};

using zakotest::FakeZakoBrain;

class FakeAttackerTable : public IZakoAttackerTable {
public:
    // Gives whatever answer the test has set, with no check for a full table, and keeps the target
    // it was asked about. Whether the answer counts as an entry is left to the zako.
    std::int32_t Join(std::int32_t charaId, const CActCast* target) override {
        joins.push_back(charaId);
        lastTarget = target;
        return answer;
    }
    void Leave(std::int32_t, std::int32_t entry) override { leaves.push_back(entry); }
    std::int32_t answer = 4;
    const CActCast* lastTarget = nullptr;
    std::vector<std::int32_t> joins;
    std::vector<std::int32_t> leaves;
};

// Motions of the zako's idle variation (0, 3) and of the entrance actions (18, 0..12).
constexpr std::uint32_t kEntranceMotion = 300;

datakit::AnimInfoFile ZakoMotions() {
    datakit::AnimInfoFile file = CommonMotions();
    file.motionSlots.push_back(34);
    file.motions.push_back(Motion("m34", 30.0f));
    // Steps by three, so slots 300, 303, 306, 309 and 312 get a motion of 20 frames. These are the
    // entrance numbers that the idle styles pick.
    for (std::uint32_t n = 0; n <= 12; n += 3) {
        file.motionSlots.push_back(static_cast<std::int32_t>(kEntranceMotion + n));
        file.motions.push_back(Motion(("m" + std::to_string(kEntranceMotion + n)).c_str(), 20.0f));
    }
    // The idle variation (0, 1) tears the costume at frame 5; its event of type 1 at 3 does not. Records
    // go in slot order.
    file.varSlots.insert(file.varSlots.begin(), 1);
    // Goes in at the front as the slot number above did, and the content below follows suit, so
    // the new variation is the first record in all three lists.
    file.varCounts.insert(file.varCounts.begin(), std::array<std::uint32_t, 20>{});
    datakit::AnimInfoFile::MotionActionContent tearing;
    // Two events of type 2 follow each other so that a test can show the second one, at frame 6,
    // starts no further fragments.
    tearing.events = {{0, 1, 3.0f, 0}, {0, 2, 5.0f, 0}, {0, 2, 6.0f, 0}};
    file.varContent.insert(file.varContent.begin(), tearing);
    return file;
}

// TearDown runs while the member zako is still alive. Its later exit therefore finds no effect
// controller, no attacker table and the production switched off, whereas zakos local to a test
// exit before any of that is taken away.
class ZakoFixture : public testing::Test {
protected:
    ZakoFixture()
        : motions(ZakoMotions()), actions(CommonActionTableFile()), params(OpenParams()), view(ViewOf(params)) {
        // Copies the common table so that a test can close a category or shorten it without
        // changing the shared one. The lists behind the pointers are still shared, so replace a
        // pointer or a count and do not write through it.
        descs = *GetCommonActionTable();
        for (std::uint32_t n = 0; n < 13; ++n) {
            entrance[n].motion = kEntranceMotion + n;
            entrance[n].triggerA = 1; // back to (0, 0) at the motion's end
        }
        // Points into the fixture's own array, which therefore has to live as long as the table is
        // in use.
        descs.list[kActTaunt] = entrance;
        descs.count[kActTaunt] = 13;
        params[kActTaunt].assign(13, params[kActStand][0]);
        // The assign above can move that vector's storage, so the view taken in the initialiser
        // list is built again before a zako gets it.
        view = ViewOf(params);
    }
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        Bind(zako, 71);
        FreshEffects();
    }
    void TearDown() override {
        effects.reset();
        SetZakoAttackerTable(nullptr);
        CharaProduction::SetActive(false);
    }
    // Hands over the addresses of descs and view, so a change a test makes to them after binding
    // still reaches the zako. The maximum of 100 puts the quarter mark for the costume at 25, and
    // the zako ends up standing in (0, 0).
    void Bind(TestZako& z, std::int32_t id) {
        z.SetActionTables(&descs, &view);
        z.SetActionData(nullptr, motions.info.get(), &actions.table, nullptr);
        z.SetCharaId(id);
        z.Create(id, nullptr, 0); // no models: the role keeps only its costume
        z.SetMaxVitality(100.0f);
        z.Activate();
        z.SetAction(kActStand, 0);
    }
    // A controller of its own that knows the effects the zako starts here, none live.
    void FreshEffects() {
        // Destroys the old controller first. The assignment alone would build the new one while
        // the old one was still alive, and only then delete the old.
        effects.reset();
        effects = std::make_unique<fxgametest::ControllerRig>();
        std::vector<fxgametest::NamedEffect> named;
        for (const char* name : kStartedNames) {
            named.push_back(fxgametest::Named(name));
        }
        // A failed ASSERT returns from this helper only, not from the test that called it, and it
        // needs the helper to return void.
        ASSERT_GE(effects->Register(named), 0);
    }
    // The names of the live effects, by handle.
    std::vector<std::string> StartedEffects() {
        // Walks the handles from 1 to the maximum, both included, and translates ids back through
        // kStartedNames. An effect started twice is listed twice, which is how the tests notice a
        // repeated start.
        std::vector<std::string> names;
        for (EffectHandle h = 1; h <= CEffectCtrl::kMaxEffects; ++h) {
            if (const CEffect* e = effects->ctrl.GetEffect(h)) {
                for (const char* name : kStartedNames) {
                    if (e->GetId() == datakit::EffectIdOf(name)) {
                        names.emplace_back(name);
                    }
                }
            }
        }
        return names;
    }
    // Both the registration and the lookup go by this list, so an effect that a new test expects
    // has to be added here first.
    static constexpr const char* kStartedNames[] = {kClothFragEffect, "com_hit00", "com_2d_katidoki00_lp_03"};

    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    sActionDescTable descs;
    sActionDesc entrance[13];
    std::unique_ptr<fxgametest::ControllerRig> effects;
    FakeZakoBrain brain; // outlives the zakos, whose exit releases it
    TestZako zako;
};

// Idle styles.

struct IdleCase {
    const char* name;
    // The style is the input; kind and number are the action expected from it.
    std::int32_t style;
    std::int32_t kind;
    std::int32_t number;
};
// Styles 1 and 5 share the variation (0, 3). From 6 on, the entrance number grows by three per
// style: 8 gives (8 - 6) * 3 = 6 and 10 gives 12. Styles 3 and 11 have no action of their own and
// fall back to standing.
const IdleCase kIdleCases[] = {
    {"plain", 0, 0, 0},      {"variation", 1, 0, 3},  {"variationToo", 5, 0, 3}, {"entranceA", 6, 18, 0},
    {"entranceC", 8, 18, 6}, {"entranceE", 10, 18, 12}, {"unknown", 11, 0, 0},    {"between", 3, 0, 0},
};
class ZakoIdle : public ZakoFixture, public testing::WithParamInterface<IdleCase> {};
TEST_P(ZakoIdle, startsTheActionOfItsStyle) {
    zako.StartIdleAction(GetParam().style);
    EXPECT_EQ(zako.GetActKind(), GetParam().kind);
    EXPECT_EQ(zako.GetActNo(), GetParam().number);
}
INSTANTIATE_TEST_SUITE_P(Styles, ZakoIdle, testing::ValuesIn(kIdleCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(ZakoFixture, anIdleStyleWhoseActionIsClosedStands) {
    // The zako holds this table by address, so closing the category now takes effect although it
    // is already bound.
    descs.list[kActTaunt] = nullptr; // no entrance actions at all
    descs.count[kActTaunt] = 0;
    zako.StartIdleAction(7);
    EXPECT_EQ(zako.GetActKind(), kActStand);
    EXPECT_EQ(zako.GetActNo(), 0);
}

// The down count and the wake-up answer.

TEST_F(ZakoFixture, threeSuccessiveDownsAskTheBrainAndGetUpStriking) {
    // The fake brain refuses counts 1 and 2 with -1 and answers rule 7 at count 3. The third
    // SetAction then goes on by itself from (16, 1) to (16, 2), striking on the way.
    zako.SetBrain(&brain);
    for (int down = 0; down < 3; ++down) {
        zako.SetAction(kActGuard, 1);
        // On the third pass the count has already been cleared inside SetAction by the change to
        // (16, 2), so it is checked after the loop instead.
        if (down < 2) {
            EXPECT_EQ(zako.GetDownCount(), static_cast<std::uint32_t>(down + 1));
            zako.SetAction(kActGuard, 0); // other numbers of the category keep the count
        }
    }
    // The brain is asked at each entry into the down action, with the count already raised, and
    // not just when the limit is reached.
    EXPECT_EQ(brain.asked, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(brain.started, std::vector<std::int32_t>{7});
    EXPECT_EQ(zako.blasts, 1);
    EXPECT_EQ(zako.GetActKind(), kActGuard);
    EXPECT_EQ(zako.GetActNo(), 2);
    EXPECT_EQ(zako.GetDownCount(), 0u); // (16, 2) resets it
}

TEST_F(ZakoFixture, theDownCountEndsOutsideTheDownCategoriesAndWithoutAnEnemyBrain) {
    brain.ctrlKind = 1; // the pad's controller: counts, never asks
    zako.SetBrain(&brain);
    // The air category counts its number 1 as a down too, and its number 0 in between leaves the
    // count alone, so two entries give 2.
    zako.SetAction(kActAirGuard, 1);
    zako.SetAction(kActAirGuard, 0);
    zako.SetAction(kActAirGuard, 1);
    EXPECT_EQ(zako.GetDownCount(), 2u);
    EXPECT_TRUE(brain.asked.empty());
    // A change to a category that is not one of the down categories ends the series.
    zako.SetAction(kActDamage, 0);
    EXPECT_EQ(zako.GetDownCount(), 0u);
    zako.SetAction(kActGuard, 1);
    // Number 3 clears the count from within the category, where number 0 would have kept it.
    zako.SetAction(kActGuard, 3);
    EXPECT_EQ(zako.GetDownCount(), 0u);
}

TEST_F(ZakoFixture, aWakeUpThatCannotGetUpNeitherCountsAgainNorAsksAgain) {
    // With the limit at 1, the very first down is answered with rule 7, so the refusal tested here
    // comes from the action table and not from the brain.
    brain.wakeAt = 1;
    zako.SetBrain(&brain);
    // A count of 2 leaves numbers 0 and 1 open. The zako has to stay in (16, 1), and falling back
    // there must not pass for a second down.
    descs.count[kActGuard] = 2; // no (16, 2) to get up into
    zako.SetAction(kActGuard, 1);
    EXPECT_EQ(brain.asked, std::vector<std::int32_t>{1});
    EXPECT_TRUE(zako.IsAction(kActGuard, 1));
    // Frozen, a repeated change is no entry either.
    zako.SetStateBit(3, true, 30.0f);
    // The same action is asked for again, yet the count stays at 1 and the brain gets no second
    // question.
    zako.SetAction(kActGuard, 1);
    EXPECT_EQ(brain.asked.size(), 1u);
    EXPECT_EQ(zako.GetDownCount(), 1u);
}

// Kind 83 transformed.

TEST_F(ZakoFixture, theTransformedKind83TakesDamageActionsWithoutTheFullChange) {
    TestZako z83;
    Bind(z83, 83);
    z83.SetTransform(true);
    // The three values differ from what either kind of change would write, so each check below can
    // tell a kept value from a reset one.
    z83.m_atkPhase = 2;
    z83.m_hishouTime = 5.0f;
    z83.m_guardCount = 3;
    z83.SetAction(kActDamage, 1);
    EXPECT_EQ(z83.GetActKind(), kActDamage);
    EXPECT_EQ(z83.GetActNo(), 1);
    EXPECT_EQ(z83.m_atkPhase, 2);
    // Zero marks the reduced change. The full change writes -1 here, as the second half shows, so
    // the two paths can be told apart by this field alone.
    EXPECT_FLOAT_EQ(z83.m_hishouTime, 0.0f);
    EXPECT_EQ(z83.m_guardCount, 3);
    // Not transformed, the full change resets them.
    z83.SetTransform(false);
    z83.SetAction(kActDamage, 2);
    EXPECT_EQ(z83.m_atkPhase, -1);
    EXPECT_FLOAT_EQ(z83.m_hishouTime, -1.0f);
    EXPECT_EQ(z83.m_guardCount, 0);
}

// The costume.

TEST_F(ZakoFixture, fallingUnderAQuarterTearsTheCostumeOnceWithItsFragments) {
    // Of a maximum of 100, 30 lies above the quarter of 25 and the loss of 10 leaves 20, so the
    // mark is crossed by this one call.
    zako.SetVitality(30.0f);
    ASSERT_EQ(zako.GetCostumeState(), 0);
    zako.AddVitality(-10.0f);
    EXPECT_EQ(zako.GetRole().GetRequestedCostumeState(), 1);
    EXPECT_EQ(zako.GetCostumeState(), 0); // the costume step runs in the sync walk
    zako.Sync();
    EXPECT_EQ(zako.GetCostumeState(), 1);
    // From 20 to 15 the vitality is still under the quarter. The single effect in the list shows
    // that a second loss there tears nothing more.
    zako.AddVitality(-5.0f);
    EXPECT_EQ(StartedEffects(), std::vector<std::string>{kClothFragEffect});
}

TEST_F(ZakoFixture, aType2MotionEventTearsEvenTheKindsThatKeepTheirCostume) {
    for (std::int32_t id : {70, 71}) {
        // A controller per kind keeps the fragments of the first zako out of the list checked for
        // the second.
        FreshEffects();
        TestZako z;
        Bind(z, id);
        z.SetAction(kActStand, 1);
        ASSERT_NE(z.GetMotionAction(), nullptr);
        std::vector<float> tornAt;
        // Eight steps of one frame run past both type 2 events, at 5 and 6, so a second tear would
        // have had time to happen.
        for (int f = 0; f < 8; ++f) {
            z.Update(0, 1.0f, nullptr);
            if (z.GetRole().GetRequestedCostumeState() == 1 && tornAt.empty()) {
                // Only the first frame at which the request shows is kept. The window from 5 to
                // below 7 leaves room for the step in which the event is handled, while a tear by
                // the type 1 event at 3 would fall below it.
                tornAt.push_back(z.GetMotFrame());
            }
        }
        ASSERT_EQ(tornAt.size(), 1u) << id;
        EXPECT_GE(tornAt[0], 5.0f) << id;
        EXPECT_LT(tornAt[0], 7.0f) << id;
        EXPECT_EQ(StartedEffects(), std::vector<std::string>{kClothFragEffect}) << id; // once, not at 6 too
    }
}

TEST_F(ZakoFixture, kindsThatKeepTheirCostumeAndTheProductionDoNotTear) {
    for (std::int32_t id : {70, 76, 89, 94}) {
        TestZako keeper;
        Bind(keeper, id);
        keeper.SetVitality(30.0f);
        keeper.AddVitality(-10.0f);
        // Neither the fall from 30 to 20 nor this direct call may get through, so the refusal has
        // to sit in the tearing itself and not just in the vitality check.
        keeper.BreakCostume();
        EXPECT_EQ(keeper.GetRole().GetRequestedCostumeState(), 0) << id;
    }
    // Switched on after the loop, so that the kinds above are refused for what they are. Kind 71,
    // which normally tears, is then refused because of the production alone.
    CharaProduction::SetActive(true);
    zako.SetVitality(30.0f);
    zako.AddVitality(-10.0f);
    EXPECT_EQ(zako.GetRole().GetRequestedCostumeState(), 0);
    EXPECT_TRUE(StartedEffects().empty());
}

TEST_F(ZakoFixture, anInertZakoIsNotShownAndStartsNoEffectUnlessStatus16) {
    zako.SetZakoFlags(kZakoInert);
    EXPECT_FALSE(zako.IsShown());
    EXPECT_FALSE(zako.IsDrawable());
    zako.BreakCostume();
    EXPECT_TRUE(StartedEffects().empty());
    // A second zako is used so that the BreakCostume call already made on the first has no part in
    // the result.
    TestZako other;
    Bind(other, 71);
    other.SetZakoFlags(kZakoInert);
    // Written straight into the mask. With the inert flag still set, this bit alone lets the
    // fragments start.
    other.m_stateBits |= 1u << 16; // a status bit beyond the timed ones
    other.BreakCostume();
    EXPECT_EQ(StartedEffects().size(), 1u);
}

TEST_F(ZakoFixture, kind83sTransformationEndsInItsDamageReactionAtFullVitality) {
    TestZako z83;
    Bind(z83, 83);
    // Starts low so that the refill to the maximum at the end of the transformation is visible.
    z83.SetVitality(10.0f);
    z83.StartTransform();
    EXPECT_TRUE(z83.IsTransformed());
    z83.FinishTransform();
    EXPECT_TRUE(z83.IsAction(kActDamage, 0));
    EXPECT_FLOAT_EQ(z83.GetVitality(), z83.GetMaxVitality());
}

TEST_F(ZakoFixture, anEffectOnTheBackLayerComesForwardInMostScriptedActions) {
    // Each row pairs a scripted action number with the layer mask expected of the started effect.
    // Numbers 8, 10 and 37 turn the mask to 0, while 0 and 40 leave it at 1.
    const struct {
        std::int32_t number;
        std::uint32_t layer;
    } rows[] = {{0, 1}, {8, 0}, {10, 0}, {37, 0}, {40, 1}};
    for (const auto& row : rows) {
        FreshEffects();
        // Kind and number are set directly, with no action change, because CreateEffect picks the
        // layer from the current action.
        zako.SetActKind(kActScript);
        zako.SetActNo(row.number);
        EffectRequest request = fxgametest::Request("com_hit00");
        const EffectHandle handle = zako.CreateEffect(request);
        ASSERT_GE(handle, 1) << row.number; // the effect's own handle, to stop it by
        const CEffect* started = effects->ctrl.GetEffect(handle);
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(started->GetLayerMask(), row.layer) << row.number;
    }
    effects.reset();
    EXPECT_EQ(zako.CreateEffect(*std::make_unique<EffectRequest>()), -1); // no effect controller
    FreshEffects();
}

struct TextureCase {
    const char* name;
    std::int32_t kind;
    // Chooses the alternative pack, whose file lies 27 below the normal one: 8438 - 8411 = 27, and
    // for the untransformed kind 82 also 8533 - 8506 = 27.
    bool alt;
    // Matters for kind 82 alone, where it replaces the sum of base and kind by a fixed file. The
    // row for kind 75 sets it and still expects 642 + 8438 + 75.
    bool untransformed;
    std::int32_t file;
};
const TextureCase kTextureCases[] = {
    {"ownPack", 71, false, false, 642 + 8438 + 71},
    {"ownAlternative", 71, true, false, 642 + 8411 + 71},
    {"kind82Transformed", 82, false, false, 642 + 8438 + 82},
    {"kind82Untransformed", 82, false, true, 642 + 8533},
    {"kind82UntransformedAlternative", 82, true, true, 642 + 8506},
    {"otherKindIgnoresTheOwner", 75, false, true, 642 + 8438 + 75},
};
class ZakoClothTexture : public testing::TestWithParam<TextureCase> {};
TEST_P(ZakoClothTexture, comesFromTheKindsPack) {
    EXPECT_EQ(ZakoClothTextureFile(GetParam().kind, GetParam().alt, GetParam().untransformed), GetParam().file);
}
INSTANTIATE_TEST_SUITE_P(Kinds, ZakoClothTexture, testing::ValuesIn(kTextureCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The slow production.

TEST_F(ZakoFixture, inTheProductionAStruckZakoKeepsOneAndIsListedOnce) {
    ProductionWork work;
    CharaProduction::SetWork(&work);
    CharaProduction::SetActive(true);
    CActCast attacker;
    // The two sides are put on different teams so that the strike is one between opponents.
    attacker.SetTeam(0);
    zako.SetTeam(1);
    zako.SetVitality(5.0f);
    CAtkHitObj hits[3];
    // Each strike of 50 would kill a zako with 5 left. In the production it stops at 1 instead,
    // and the three strikes still make one entry in the list.
    for (CAtkHitObj& hit : hits) {
        zakotest::StartStrike(hit, &attacker, 50.0f);
        zako.Damage(&hit);
    }
    EXPECT_FLOAT_EQ(zako.GetVitality(), 1.0f);
    EXPECT_EQ(work.count, 1);
    EXPECT_EQ(work.list[0], &zako);
    EXPECT_FLOAT_EQ(zako.GetTimeScale(), 0.2f);
    // The work area is a local of this test, so the production must let go of it before it goes
    // out of scope.
    CharaProduction::SetWork(nullptr);
}

// Adding each of 257 zakos twice covers both rules of the list. If duplicates were taken, entry
// 255 would hold zakos[127]; as they are dropped, it holds zakos[255], and the last zako finds the
// list full.
TEST(ZakoProductionList, holdsAtMost256Enemies) {
    ProductionWork work;
    std::vector<TestZako> zakos(257);
    for (TestZako& z : zakos) {
        CharaProduction::AddChara(work, &z);
        CharaProduction::AddChara(work, &z);
    }
    EXPECT_EQ(work.count, kProductionListSize);
    EXPECT_EQ(work.list[255], &zakos[255]);
}

// The attacker table.

TEST_F(ZakoFixture, anAttackHoldsAnEntryUnderTheBrainsTargetUntilItEnds) {
    FakeAttackerTable table;
    SetZakoAttackerTable(&table);
    CActCast target;
    // The attack joins the table under the target the brain reports, so the fake has to have one
    // before the action starts.
    brain.target = &target;
    zako.SetBrain(&brain);
    zako.SetAction(kActAttack, 0);
    EXPECT_EQ(zako.GetAttackerEntry(), 4);
    EXPECT_EQ(table.lastTarget, &target);
    zako.SetAction(kActStand, 0);
    EXPECT_EQ(zako.GetAttackerEntry(), -1);
    EXPECT_EQ(table.leaves, std::vector<std::int32_t>{4});
    // A full table (any answer outside 0..14): the zako attacks without an entry.
    for (std::int32_t answer : {15, -1}) {
        table.answer = answer;
        zako.SetAction(kActAttack, 0);
        EXPECT_EQ(zako.GetAttackerEntry(), -1) << answer;
        zako.SetAction(kActStand, 0);
    }
    EXPECT_EQ(table.leaves.size(), 1u);
    // Release lets go of a held entry.
    table.answer = 2;
    zako.SetAction(kActAttack, 0);
    // Releases the zako in the middle of its attack, with no action change that could have given
    // the entry back.
    zako.Release();
    EXPECT_EQ(table.leaves.back(), 2);
}

// Commands, conditions and forwards.

TEST_F(ZakoFixture, theWalkCommandMapsItsLevelAndKeepsARefusedOne) {
    // Levels 0 to 3 are the walk numbers themselves, and level 4 is held at 3.
    const std::int32_t numbers[] = {0, 1, 2, 3, 3};
    for (std::int32_t level = 0; level < 5; ++level) {
        // Goes back to standing before each level, so that walking is open and the number left by
        // the previous level is not read by mistake.
        zako.SetAction(kActStand, 0);
        EXPECT_TRUE(zako.CommandMoveStart(level));
        EXPECT_EQ(zako.GetActNo(), numbers[level]) << level;
    }
    zako.SetAction(kActDamage, 0); // walking is closed in damage
    EXPECT_FALSE(zako.CommandMoveStart(1));
    // The command returns false but keeps its level 1 as pending.
    EXPECT_EQ(zako.GetPendingWalkLevel(), 1u);
    TestZako tentacle;
    Bind(tentacle, 94);
    // Kind 94 refuses even while standing, because its command mask lacks the walk command. That
    // is a different reason from the closed action above.
    EXPECT_FALSE(tentacle.CommandMoveStart(0));
    EXPECT_EQ(tentacle.GetCmdMask() & kCmdMoveStart, 0u);
}

TEST_F(ZakoFixture, reactionCodes16To20AskForTheCostumeVariant) {
    // Codes from 16 on ask for variant code - 16: 18 asks for 2 and matches, while 16 asks for 0
    // and 20 for 4. Code 0 asks for no variant and holds here.
    zako.SetCostumeVariant(2);
    EXPECT_TRUE(zako.IsReactCondition(0, false, false));
    EXPECT_TRUE(zako.IsReactCondition(18, false, false));
    EXPECT_FALSE(zako.IsReactCondition(16, false, false));
    EXPECT_FALSE(zako.IsReactCondition(20, false, false));
}

TEST_F(ZakoFixture, theLinkForwardsReachOnlyABrain) {
    zako.SetLinkObject(&brain);
    zako.ForwardLinkA(5);
    zako.ForwardLinkB(2);
    zako.ForwardLinkC();
    EXPECT_EQ(brain.calls, (std::vector<std::string>{"path 5", "wait 2", "ambush"}));
    // This object is a brain but lacks the IZakoBrain interface, so the forward has to check the
    // type of the linked object and not just that it is set.
    CBrainBase plain;
    zako.SetLinkObject(&plain);
    zako.ForwardLinkA(1); // no zako brain: nothing to call
    zako.SetLinkObject(nullptr);
    zako.ForwardLinkC();
    EXPECT_EQ(brain.calls.size(), 3u);
}

TEST_F(ZakoFixture, theSlowSpeedIsKeptAndRestoredAndTheMarkLastsOneUpdate) {
    zako.SlowMoveSpeed();
    EXPECT_FLOAT_EQ(zako.m_speedRate, 0.05f);
    zako.RestoreMoveSpeed();
    EXPECT_FLOAT_EQ(zako.m_speedRate, 1.0f);
    zako.MarkHeld();
    EXPECT_TRUE(zako.IsMarked());
    // A single update of one frame is enough to drop the mark, so whoever wants it kept has to set
    // it again.
    zako.Update(0, 1.0f, nullptr);
    EXPECT_FALSE(zako.IsMarked());
}

TEST_F(ZakoFixture, aPadDrivenZakoBodyShowsItsKachidokiVariantOnce) {
    TestZako body;
    Bind(body, 26);
    CBrainBase pad(kBrainKindPad);
    body.SetBrainPtr(&pad);
    EXPECT_FALSE(body.StartKachidokiMode()); // no level row yet
    const sLevelRow row{};
    // The call needs a level row to be present, and an empty one will do. The refused attempt
    // before it does not use up the one showing.
    body.SetCharaParam(nullptr, &row);
    EXPECT_TRUE(body.StartKachidokiMode());
    EXPECT_FALSE(body.StartKachidokiMode());
    // The ending 03 is the variant of id 26, the same number that ZakoKachidokiVariant gives for
    // it.
    EXPECT_EQ(StartedEffects(), std::vector<std::string>{"com_2d_katidoki00_lp_03"});
    // The pad is declared after the body and so destroyed before it. Detaching it here keeps the
    // body's exit from reaching a dead brain.
    body.ClearBrain();
}

TEST_F(ZakoFixture, aCostumeVariantForcesTheKachidokiLookAndTheIgnoreFlagEveryHit) {
    zako.SetCostumeVariant(1);
    // The variant is set before Activate, which raises the forced look from it, and Release takes
    // it back.
    zako.Activate();
    EXPECT_TRUE(zako.IsKachidokiForced());
    zako.Release();
    EXPECT_FALSE(zako.IsKachidokiForced());
    const CAtkHitObj hit;
    EXPECT_FALSE(zako.IsHitImmune(&hit));
    zako.SetZakoFlags(kZakoIgnoreHits);
    EXPECT_TRUE(zako.IsHitImmune(&hit));
}

// Hit records of an attack: frames 10, 15, 20 on shape 1; frame 25 asking shape 7 under a limit of 0.
datakit::ActionTableFile HitRadiusActions() {
    datakit::ActionTableFile file = CommonActionTableFile();
    datakit::ActionTableFile::AttackContent attack;
    attack.variants = {Variant(250)};
    sAtkHit triple;
    // Fires at first + n * interval for three hits, so at 10, 15 and 20.
    triple.first = 10;
    triple.count = 3;
    triple.interval = 5;
    triple.shape = 1;
    triple.shapeLimit = 1;
    sAtkHit late;
    late.first = 25;
    late.count = 1;
    // Shape 7 is beyond the two shapes below. The limit of 0 brings it back to the small one, so
    // this hit has a radius of 0.3 and not 0.8.
    late.shape = 7;
    late.shapeLimit = 0;
    attack.hits = {triple, late};
    sAtkShape small;
    small.kind = 0;
    small.sizeA = 30.0f;
    sAtkShape wide = small;
    wide.sizeA = 80.0f;
    attack.shapes = {small, wide};
    // Appended as the last attack, which is why the test finds it at attackCount - 1.
    file.attacks.push_back(attack);
    return file;
}

struct RadiusCase {
    const char* name;
    float prev, cur;
    float radius;
};
// A hit at frame h fires when prev <= h < cur: 10 to 11 takes the hit at 10, while 9 to 10 does
// not yet. A frame standing still on the hit counts as well. The radius is the shape's size
// divided by 100, so 80 gives 0.8.
const RadiusCase kRadiusCases[] = {
    {"firstHit", 10.0f, 11.0f, 0.8f},    {"beforeIt", 9.0f, 10.0f, 0.0f},  {"stillOnIt", 10.0f, 10.0f, 0.8f},
    {"between", 11.0f, 14.0f, 0.0f},     {"second", 14.0f, 16.0f, 0.8f},   {"third", 20.0f, 21.0f, 0.8f},
    {"clampedToTheLimit", 24.5f, 25.5f, 0.3f}, {"afterAll", 26.0f, 30.0f, 0.0f},
};
class ZakoHitRadius : public ZakoFixture, public testing::WithParamInterface<RadiusCase> {};
TEST_P(ZakoHitRadius, isTheFiringHitsShapeRadius) {
    ActionTable hits(HitRadiusActions());
    ASSERT_TRUE(hits.ok);
    EXPECT_FLOAT_EQ(zako.GetActiveHitRadius(), 0.0f); // no attack
    zako.m_pAttack = &hits.table.attacks[hits.table.attackCount - 1];
    zako.m_motFramePrev = GetParam().prev;
    zako.m_motFrame = GetParam().cur;
    EXPECT_FLOAT_EQ(zako.GetActiveHitRadius(), GetParam().radius);
    // The attack belongs to the local table, which is gone before the fixture's zako exits, so the
    // pointer is cleared first.
    zako.m_pAttack = nullptr;
}
INSTANTIATE_TEST_SUITE_P(Frames, ZakoHitRadius, testing::ValuesIn(kRadiusCases),
                         [](const auto& row) { return std::string(row.param.name); });

struct KachidokiCase {
    std::int32_t id;
    std::int32_t variant;
};
TEST(ZakoKachidoki, theScreenEffectVariantGoesByPlayableId) {
    // Seven ids have a variant of their own. Others, such as 4, 0 and 49, give 0.
    const KachidokiCase cases[] = {{5, 1}, {47, 2}, {26, 3}, {27, 4}, {21, 5}, {23, 6}, {33, 7}, {4, 0}, {0, 0}, {49, 0}};
    for (const KachidokiCase& c : cases) {
        EXPECT_EQ(ZakoKachidokiVariant(c.id), c.variant) << c.id;
    }
}

} // namespace

namespace {

// Records the attached-effect triggers the zako stops and starts.
class EffectTriggerZako : public CActZako {
public:
    EffectTriggerZako() { ResetData(); }
    ~EffectTriggerZako() override { Exit(); }
    // Stops go into the same list as starts, with the sign turned, so one comparison checks both
    // the triggers and their order.
    void StopAttachEffects(std::int32_t trigger) override { calls.push_back(-trigger); }
    void StartAttachEffects(std::int32_t trigger) override { calls.push_back(trigger); }
    std::vector<std::int32_t> calls;
};

struct TransformEffectCase {
    const char* name;
    std::int32_t id;
    std::int32_t variant;
    bool on;
    std::vector<std::int32_t> calls; // stopped as negative, started as positive
};

class TransformEffects : public testing::TestWithParam<TransformEffectCase> {};

TEST_P(TransformEffects, kind83InAnotherCostumeSwitchesItsAttachedEffectsAsItTransforms) {
    EffectTriggerZako zako;
    zako.SetCharaId(GetParam().id);
    zako.SetCostumeVariant(GetParam().variant);
    // No tables or motions are bound, as the switch goes by id, variant and direction alone. Kind
    // 83 in a variant other than 0 stops trigger 5 and then starts 6; the other rows touch no
    // effect but still take the new state.
    zako.SetTransform(GetParam().on);
    EXPECT_EQ(zako.calls, GetParam().calls);
    EXPECT_EQ(zako.IsTransform(), GetParam().on);
}
INSTANTIATE_TEST_SUITE_P(Rows, TransformEffects,
                         testing::Values(TransformEffectCase{"kind83Variant1", 83, 1, true, {-5, 6}},
                                         TransformEffectCase{"kind83FirstCostume", 83, 0, true, {}},
                                         TransformEffectCase{"kind83BackFromTheForm", 83, 1, false, {}},
                                         TransformEffectCase{"kind70Variant1", 70, 1, true, {}}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
