// The character's action changes, enabling rules, pipeline, state machine and motion start, on a
// character without parts (its body frame is kept by the character) and data built in code.
#include "Game/Obj/Chara/ActCharacter.h"

#include "Engine/Touch/PolyTouch.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/ActMove.h"
#include "Game/Obj/ActCast/ActVec.h"
#include "Game/Obj/ActCast/CastField.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/ObjUtil.h"
#include "Game/Scene/ActionHud.h"
#include "Game/Scene/TrainingSwitch.h"
#include "platform/os/DebugLog.h"
#include "tests/Game/Obj/Chara/CharaTestData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <deque>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace charatest;

constexpr float kPiF = 3.14159265f;

// The character under test with its surroundings replaced: collision, hold frame, summoning and
// release give scripted answers or keep a record, and the small setters write fields straight,
// without the side effects of the character's own methods.
class TestChara : public ScriptedDraws<CActCharacter> {
public:
    TestChara() { ResetData(); }
    // Exit runs in this destructor because the overrides here still answer its virtual calls; in a
    // base destructor they would already be gone.
    ~TestChara() override { Exit(); }

    float GetHoldFrame() const override { return holdFrame; }
    // Refusing every summon makes the caller go on to its next entry, so the whole list gets
    // recorded. A pair is packed into one number while number stays below 100: zako 82 with number
    // 30 becomes 8230.
    bool TrySummonScapegoat(std::int32_t zako, std::int32_t number) override {
        summons.push_back(zako * 100 + number);
        return false;
    }
    // Stands in for the world: the character reaches the target in full, and the contact is
    // whatever touchBits and touchNormal say. Both out pointers may be null, and of the contact
    // just the normal is written.
    std::uint32_t MoveCollision(Vector4& target, Vector4*, TouchHit* contact, std::uint8_t, std::uint32_t,
                                std::int32_t* floorAttribute) override {
        if (contact != nullptr) {
            contact->normal = touchNormal;
        }
        if (floorAttribute != nullptr) {
            *floorAttribute = 3;
        }
        // Taken before SetPos, so that it holds the position the move leaves from and not the one
        // it reaches.
        m_vMoveStart = m_vPos;
        SetPos(target);
        return touchBits;
    }
    void Release() override { ++releases; }
    void SetFrameTime(float dt) { m_fFrameTime = dt; }
    void SetNextPos(const Vector4& p) { m_vNextPos = p; }
    void SetFrameCount(std::int32_t n) { m_iFrameCount = n; }
    void SetMoveState(std::int32_t state) { m_iGroundState = state; }
    void SetObjTypeRaw(std::int32_t type) { m_iObjType = type; }
    // Channel 1 is the one that gravity, jumps and bounces work on in the tests below; channel 2
    // is the one that an attack's velocity stop clears.
    Vector4& Velocity(int channel) { return m_vVel[channel]; }

    float holdFrame = -1.0f;
    std::vector<std::int32_t> summons;
    // Stays in force for every MoveCollision until a test changes it; 0 means that the move
    // touched nothing.
    std::uint32_t touchBits = 0;
    Vector4 touchNormal{0.0f, 1.0f, 0.0f, 0.0f};
    int releases = 0;
};

// Shared ground for most tests: common motions and actions, parameter records that a test may
// edit, and a character bound to them in its idle. The member order matters. view is built from
// params, and chara comes last so that it is destroyed first, while the tables it points to still
// exist.
class Fixture : public testing::Test {
protected:
    Fixture() : motions(CommonMotions()), actions(CommonActionTableFile()), params(OpenParams()), view(ViewOf(params)) {}
    // The loads are checked here and not in the constructor, because a fatal assertion needs a
    // function that returns void; a failure here also keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        Bind(chara);
    }
    // Puts a character into the idle with its tables in place. The tables go in before SetAction,
    // which looks the action up in them. A test can call it again to start over with the same
    // character.
    void Bind(TestChara& c) {
        // The character is given the address of view, so a test that assigns a new view to it
        // later need not bind again.
        c.SetActionTables(GetCommonActionTable(), &view);
        c.SetActionData(nullptr, motions.info.get(), &actions.table, nullptr);
        c.SetCharaId(0);
        c.Activate();
        c.SetAction(kActStand, 0);
    }
    // Writes the action's two fields and nothing else: motion, times, counters, sounds and the
    // current attack stay as they were. Tests use it to set a starting point without the effects
    // of SetAction.
    void Enter(std::int32_t kind, std::int32_t number) {
        chara.m_actKind = kind;
        chara.m_actNo = number;
    }

    MotionSet motions;
    ActionTable actions;
    // Changing a value inside a record shows through view at once. Resizing or clearing one of the
    // vectors does not, since view would still describe the old storage, so view must then be
    // built again with ViewOf.
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    TestChara chara;
};

using Enabling = Fixture;

TEST_F(Enabling, aTargetWithoutAMotionIsRefusedWhateverTheWindows) {
    EXPECT_TRUE(chara.IsEnableAction(kActMove, 0));
    EXPECT_TRUE(chara.IsEnableAction(kActMove, 1));  // motion 4
    EXPECT_FALSE(chara.IsEnableAction(kActMove, 2)); // motion 3 is in neither set
    // Has the action tables but no motions, so even the idle, which the bound character may enter,
    // is refused.
    TestChara bare;
    bare.SetActionTables(GetCommonActionTable(), &view);
    EXPECT_FALSE(bare.IsEnableAction(kActStand, 0));
}

TEST_F(Enabling, theLastResortAttackNeedsMoreThanATenthOfTheVitality) {
    chara.SetMaxVitality(100.0f);
    chara.SetVitality(10.0f);
    EXPECT_FALSE(chara.IsEnableAction(kActAttack, 12));
    chara.SetVitality(10.5f);
    EXPECT_TRUE(chara.IsEnableAction(kActAttack, 12));
    EXPECT_FLOAT_EQ(GetLifeRate(&chara), 0.105f);
    // With no character the rate is 0, so callers can ask without a check of their own.
    EXPECT_EQ(GetLifeRate(nullptr), 0.0f);
    // Frozen, it is the one action left.
    chara.SetStateBit(3, true, 30.0f);
    EXPECT_TRUE(chara.IsEnableAction(kActAttack, 12));
    EXPECT_FALSE(chara.IsEnableAction(kActMove, 0));
    EXPECT_FALSE(chara.IsEnableAction(kActJump, 0));
}

// The limit comes from word 7 of the parameters, here 2. With 2 air actions already used, the
// pad's character is refused while the one with the other brain still gets its jump.
TEST_F(Enabling, theAirActionLimitRefusesThePadBrainOneActionBeforeTheAi) {
    sCharaParamSub sub;
    sub.word[7] = 2;
    chara.SetCharaParam(&sub, nullptr);
    chara.SetMoveState(kGroundAir);
    chara.m_airActCount = 2;
    chara.m_actTime = 10.0f;
    CBrainBase pad(kBrainKindPad);
    CBrainBase ai(2);
    chara.SetBrainPtr(&pad);
    EXPECT_FALSE(chara.IsEnableAction(kActJump, 5));
    chara.SetBrainPtr(&ai);
    EXPECT_TRUE(chara.IsEnableAction(kActJump, 5));
    // The brains are locals and die before the fixture's character does, so the pointer is taken
    // back first.
    chara.SetBrainPtr(nullptr);
}

// The training menu's "enemy actions stopped" stops every brain but the player's pad.
TEST_F(Enabling, theTrainingStopLeavesOnlyThePadBrainThinking) {
    // Counts its Think calls and decides nothing, so the character's action cannot change between
    // the two updates.
    struct CountingBrain : CBrainBase {
        using CBrainBase::CBrainBase;
        void Think(CActCharacter&, float) override { ++thoughts; }
        int thoughts = 0;
    };
    CountingBrain pad(kBrainKindPad);
    CountingBrain ai(2);
    chara.SetMaxVitality(100.0f);
    chara.SetVitality(100.0f);
    // The switch is global state. It is cleared again below, both for the second half of this test
    // and for the tests that run afterwards.
    training::SetSwitch(kTrainingEnemyStopped, true);
    for (CountingBrain* brain : {&pad, &ai}) {
        chara.SetBrainPtr(brain);
        chara.UpdateBrain();
    }
    training::ClearSwitches();
    chara.SetBrainPtr(&ai);
    chara.UpdateBrain();
    chara.SetBrainPtr(nullptr);
    // The pad thinks in the loop despite the switch. The other brain is skipped there and thinks
    // once in the extra update after the switch is cleared, so both end at 1.
    EXPECT_EQ(pad.thoughts, 1);
    EXPECT_EQ(ai.thoughts, 1) << "only once the switch is off";
}

TEST_F(Enabling, aCancelWindowEndingBelowZeroStaysOpenToTheMotionsEnd) {
    // The attack has to start first, since the record to edit is the one of the number that
    // StartAttack chose.
    chara.StartAttack(0, 0, 0);
    ASSERT_EQ(chara.GetActKind(), kActAttack);
    // A negative end stands for no end. An ordinary comparison with -1 would leave the window
    // closed at every frame.
    params[kActAttack][static_cast<std::size_t>(chara.GetActNo())].windowEnd[kActAttack] = -1.0f;
    chara.m_motFrame = 9.0f;
    // Frame 9 lies before the window's start, so the open end alone does not enable anything; 10
    // is the first frame that passes, and 500 is still inside.
    EXPECT_FALSE(chara.IsEnableAction(kActAttack, -1));
    for (const float frame : {10.0f, 29.0f, 500.0f}) {
        chara.m_motFrame = frame;
        EXPECT_TRUE(chara.IsEnableAction(kActAttack, -1)) << frame;
    }
}

TEST_F(Enabling, theSecondOfAGestureTripleOnlyFollowsItsFirst) {
    // A table whose category 18 has a triple.
    sActionDescTable table = *GetCommonActionTable();
    // Entry 0 leads on to (18, 1), entry 1 to (18, 2), and entry 2 to nothing, which makes a chain
    // of 0, 1, 2. The table points to this array, so it has to live as long as the table is asked.
    const sActionDesc taunts[3] = {{0, 0, 1, 18, 1, 0, 0, 0}, {0, 0, 1, 18, 2, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0}};
    table.list[kActTaunt] = taunts;
    table.count[kActTaunt] = 3;
    chara.SetActionTables(&table, &view);
    // The new entries need parameter records too, and copies of the idle's record serve. The
    // resize can move the vector's storage, hence the new view on the next line.
    params[kActTaunt].resize(3, params[kActStand][0]);
    view = ViewOf(params);
    // Number 2 is open from number 1 alone: from 0 and from the idle it is refused. Number 0 can
    // be entered from the idle but not from itself.
    Enter(kActTaunt, 1);
    EXPECT_TRUE(chara.IsEnableAction(kActTaunt, 2));
    Enter(kActTaunt, 0);
    EXPECT_FALSE(chara.IsEnableAction(kActTaunt, 2));
    EXPECT_FALSE(chara.IsEnableAction(kActTaunt, 0));
    Enter(kActStand, 0);
    EXPECT_FALSE(chara.IsEnableAction(kActTaunt, 2));
    EXPECT_TRUE(chara.IsEnableAction(kActTaunt, 0));
}

// With the records of kActKind5 cleared there are no windows to ask. Jump and step are still
// answered from the action's time, refused at 3 and enabled at 6, while the move needs a window
// and stays refused at 6.
TEST_F(Enabling, withoutARecordOnlyTheEarlyAnswersEnable) {
    params[kActKind5].clear();
    view = ViewOf(params);
    Enter(kActKind5, 0);
    chara.m_actTime = 3.0f;
    EXPECT_FALSE(chara.IsEnableAction(kActStand, 0));
    EXPECT_FALSE(chara.IsEnableAction(kActJump, 0));
    chara.m_actTime = 6.0f;
    EXPECT_TRUE(chara.IsEnableAction(kActJump, 0));
    EXPECT_TRUE(chara.IsEnableAction(kActStep, 0));
    EXPECT_FALSE(chara.IsEnableAction(kActMove, 0));
}

// The times cover each side of the crossed pair 10 and 5: before both, on the end, between, on the
// start and after both. A check that joined its two comparisons with "or" would open at some of
// them.
TEST_F(Enabling, aWindowWhoseStartPassesItsEndNeverOpens) {
    params[kActStand][0].windowStart[kActMove] = 10.0f;
    params[kActStand][0].windowEnd[kActMove] = 5.0f;
    for (const float t : {0.0f, 5.0f, 7.0f, 10.0f, 100.0f}) {
        chara.m_actTime = t;
        EXPECT_FALSE(chara.IsEnableAction(kActMove, 0)) << t;
    }
}

using Actions = Fixture;

// Going from (attack, 1) to (attack, 2) changes just the number, so the handle 40 survives. Going
// to (kActKind5, 2) changes kind and number, and the handle is reset to -1, which marks no sound.
// Enter restores the start without touching the handle.
TEST_F(Actions, soundsStopOnlyWhenBothPartsOfTheActionChange) {
    Enter(kActAttack, 1);
    chara.m_seHandle[0] = 40;
    chara.SetAction(kActAttack, 2);
    EXPECT_EQ(chara.m_seHandle[0], 40);
    Enter(kActAttack, 1);
    chara.SetAction(kActKind5, 2);
    EXPECT_EQ(chara.m_seHandle[0], -1);
}

// Repeating the idle leaves the action count and the time of 7 alone, so code that watches the
// count sees no new action. A real change adds one and restarts the time at 0.
TEST_F(Actions, theSameActionReplaysWithoutCountingAndGuardHitsKeepTheGuardCount) {
    const std::int32_t count = chara.GetActCount();
    chara.m_actTime = 7.0f;
    chara.SetAction(kActStand, 0);
    EXPECT_EQ(chara.GetActCount(), count);
    EXPECT_FLOAT_EQ(chara.GetActTime(), 7.0f);
    chara.SetAction(kActMove, 0);
    EXPECT_EQ(chara.GetActCount(), count + 1);
    EXPECT_FLOAT_EQ(chara.GetActTime(), 0.0f);

    // Set before the guard is entered: the count of 3 survives both the entry and the change from
    // guard 0 to guard 1, and is cleared on leaving the guard.
    chara.m_guardCount = 3;
    chara.SetAction(kActGuard, 0);
    chara.SetAction(kActGuard, 1);
    EXPECT_EQ(chara.GetGuardCount(), 3);
    chara.SetAction(kActStand, 0);
    EXPECT_EQ(chara.GetGuardCount(), 0);
}

TEST_F(Actions, frozenSetActionDoesNothing) {
    chara.SetStateBit(3, true, 10.0f);
    chara.m_seHandle[0] = 40;
    // Both the kind and the number differ from the idle, so without the freeze this call would
    // also have stopped the sound. The handle still being 40 shows that SetAction leaves before
    // any of its effects.
    chara.SetAction(kActMove, 1);
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
    EXPECT_EQ(chara.m_seHandle[0], 40);
}

// Three kinds of bad request, namely a number past its list, a category past the table and a
// number past a shorter list, give one log line each and keep the idle. The bad attacks are held
// to a lower bound, as one refusal may log more than one line.
TEST_F(Actions, numbersAndCategoriesOutsideTheTableAreRefusedWithALogLine) {
    LogLines log;
    chara.SetAction(kActStand, 25);
    chara.SetAction(21, 0);
    chara.SetAction(kActMove, 4);
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
    EXPECT_EQ(log.lines.size(), 3u);
    chara.StartAttack(0, 0, 20);
    chara.StartAttack(0, 1, 0);
    chara.StartAttack(13, 0, 0);
    // A refused attack must leave no attack record behind, or later updates would work with an
    // attack whose action never began.
    EXPECT_EQ(chara.GetAttack(), nullptr);
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
    EXPECT_GE(log.lines.size(), 6u);
}

// One case: kind picks the combo row, cellKind and special are written into its first cell, and
// number is the attack action expected from them.
struct NumberRow {
    const char* name;
    std::int32_t kind;
    std::uint32_t cellKind;
    std::uint32_t special;
    std::int32_t number;
};

// TEST_P needs both bases: the fixture for the bound character, and the parameter interface for
// GetParam.
class AttackNumbers : public Fixture, public testing::WithParamInterface<NumberRow> {};

TEST_P(AttackNumbers, comeFromTheKindTheCellAndItsSpecialCode) {
    const NumberRow& row = GetParam();
    // Each case edits a table of its own, so the cell it overwrites cannot reach another case.
    datakit::ActionTableFile tableFile = CommonActionTableFile();
    tableFile.comboRows[static_cast<std::size_t>(row.kind)][0][0] = Cell(row.cellKind, 0, row.special);
    ActionTable table(tableFile);
    ASSERT_TRUE(table.ok);
    chara.SetActionData(nullptr, motions.info.get(), &table.table, nullptr);
    // Gives the character an attack number to start from. The row keepsTheNumber expects this 7
    // back, since its cell kind 4 does not choose a number of its own.
    Enter(kActAttack, 7);
    chara.StartAttack(row.kind, 0, 0);
    EXPECT_TRUE(chara.IsAction(kActAttack, row.number)) << chara.GetActNo();
    EXPECT_NE(chara.GetAttack(), nullptr);
}

// A cell kind of 3 takes the alternate where the kind has one: kind 6 gives 4 for cell kind 1 and
// 5 for cell kind 3. A special code outranks both, as 14 gives 10 from kind 2 with cell kind 1 and
// from kind 6 with cell kind 3.
const NumberRow kNumberRows[] = {
    {"kind0", 0, 1, 0, 0},       {"kind0Alternate", 0, 3, 0, 1}, {"kind4", 4, 1, 0, 2},
    {"kind5Alternate", 5, 3, 0, 3}, {"kind6", 6, 1, 0, 4},       {"kind6Alternate", 6, 3, 0, 5},
    {"kind7", 7, 3, 0, 0},       {"kind8", 8, 1, 0, 6},          {"kind9", 9, 1, 0, 7},
    {"kind10", 10, 1, 0, 8},     {"kind12", 12, 1, 0, 0},        {"special13", 8, 1, 13, 11},
    {"special14", 2, 1, 14, 10}, {"special14Alternate", 6, 3, 14, 10}, {"special15", 0, 1, 15, 9},
    {"dodgeCell", 0, 23, 0, 13}, {"keepsTheNumber", 4, 4, 0, 7},
};
// The row names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, AttackNumbers, testing::ValuesIn(kNumberRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The wall attack (4, 10) aims at its lock-on target's centre, or along the surface normal when that
// centre is where the character stands (no direction to take).
TEST_F(Actions, theWallAttackAimsAtItsTargetOrAlongTheNormal) {
    datakit::ActionTableFile tableFile = CommonActionTableFile();
    // Special code 14 is what leads to attack 10, as in the rows above.
    tableFile.comboRows[2][0][0] = Cell(1, 0, 14);
    ActionTable table(tableFile);
    ASSERT_TRUE(table.ok);
    TestChara target;
    const Vector4 normal{0.0f, 0.0f, -1.0f, 0.0f};
    for (const bool onItself : {true, false}) {
        SCOPED_TRACE(onItself);
        chara.SetActionData(nullptr, motions.info.get(), &table.table, nullptr);
        target.SetPos({3.0f, 0.0f, 0.0f, 1.0f});
        Vector4 centre;
        // The case on the target itself needs the target's centre, not its position, because the
        // aim goes to the centre; standing there makes the difference vector zero.
        target.GetCenterPos(&centre);
        const Vector4 from = onItself ? centre : Vector4{0.0f, 0.0f, 0.0f, 1.0f};
        chara.SetPos(from);
        chara.m_groundNormal = normal;
        chara.SetLockOnTarget(&target);
        // Entered again on each turn, because the attack of the turn before has replaced the
        // cling.
        Enter(kActWall, 0);
        chara.StartAttack(2, 0, 0);
        ASSERT_TRUE(chara.IsAction(kActAttack, 10));
        // The expected aim runs from the character's position to the target's centre and has
        // length one. On the centre itself there is nothing to normalise, and the normal takes its
        // place.
        const Vector4 expected = onItself ? normal : actvec::Unit3(actvec::Sub3(centre, from));
        EXPECT_NEAR(chara.m_storedDir.x, expected.x, 1e-5f);
        EXPECT_NEAR(chara.m_storedDir.y, expected.y, 1e-5f);
        EXPECT_NEAR(chara.m_storedDir.z, expected.z, 1e-5f);
        // The target is a local that dies before the character, so the lock is released on every
        // turn.
        chara.SetLockOnTarget(nullptr);
    }
}

// The rows fit a line from 0.2 at 120 to 1.0 at 500, held constant outside. At 310 half of the 380
// between them has passed, so the scale is 0.2 + 0.5 x 0.8 = 0.6. Both velocity channels get the
// same factor.
TEST_F(Actions, airAttacksScaleTheVelocitiesByTheTimeAloft) {
    const struct {
        float time;
        float scale;
    } rows[] = {{0.0f, 0.2f}, {120.0f, 0.2f}, {310.0f, 0.6f}, {500.0f, 1.0f}, {900.0f, 1.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.time);
        // Ends the attack of the row before, so each row starts its attack from the idle with
        // fresh velocities.
        chara.SetAction(kActStand, 0);
        chara.Velocity(0) = {1.0f, 0.0f, 0.0f, 0.0f};
        chara.Velocity(1) = {0.0f, -1.0f, 0.0f, 0.0f};
        chara.m_moveStateTime = row.time;
        chara.StartAttack(4, 0, 0);
        ASSERT_TRUE(chara.IsAction(kActAttack, 2));
        EXPECT_NEAR(chara.Velocity(0).x, row.scale, 1e-5f);
        EXPECT_NEAR(chara.Velocity(1).y, -row.scale, 1e-5f);
    }
}

// The step is no combo attack, yet it carries record 1 of the action data while it runs. Going
// back to the idle drops the pointer again.
TEST_F(Actions, theStepTakesItsAttackFromTheActionData) {
    chara.SetAction(kActStep, 0);
    EXPECT_EQ(chara.GetAttack(), GetAttackRecord(&actions.table, 1));
    chara.SetAction(kActStand, 0);
    EXPECT_EQ(chara.GetAttack(), nullptr);
}

// Every try is refused, so the search runs through its whole list: 19 tries with 18 different
// values, the pair 8230 being listed twice. The sort is needed because std::unique drops equal
// neighbours only.
TEST_F(Actions, aSummonTriesEachOfItsEntriesOnceAtMost) {
    EXPECT_FALSE(chara.CommandSummon());
    ASSERT_EQ(chara.summons.size(), 19u);
    std::vector<std::int32_t> sorted = chara.summons;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::count(sorted.begin(), sorted.end(), 8230), 2);
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()) - sorted.begin(), 18);
}

// Records the pipeline's steps.
class SpyChara : public TestChara {
public:
    // No override here calls its base, so a step leaves nothing behind but its name, and the list
    // shows the order of UpdateAction alone.
    void HookActionBegin() override { calls.push_back("begin"); }
    void UpdateTimer() override { calls.push_back("timer"); }
    void UpdateLifeRegen() override { calls.push_back("regen"); }
    void UpdateMoveVelocity() override { calls.push_back("velocity"); }
    void UpdateTransform() override { calls.push_back("transform"); }
    void UpdateEffect() override { calls.push_back("effect"); }
    void UpdateMoveMotion() override { calls.push_back("moveMotion"); }
    void UpdateCameraWork() override { calls.push_back("camera"); }
    void UpdateRemoteShake() override { calls.push_back("shake"); }
    void UpdateScreenPulse() override { calls.push_back("pulse"); }
    void UpdateTransformEvent() override { calls.push_back("transformEvent"); }
    void UpdateBrain() override { calls.push_back("brain"); }
    void UpdateHitParamEvent() override { calls.push_back("hitParam"); }
    void UpdateAttrFlags() override { calls.push_back("attr"); }
    void UpdateTurn() override { calls.push_back("turn"); }
    void UpdateLean() override { calls.push_back("lean"); }
    void UpdateAttack() override { calls.push_back("attack"); }
    void UpdateActionState() override { calls.push_back("state"); }
    void HookActionLate() override { calls.push_back("late"); }
    bool HookActionResult() override {
        calls.push_back("result");
        return false;
    }
    std::vector<std::string> calls;
};

// Frozen, 8 of the 20 steps remain, and they are not simply the full list with gaps: moveMotion
// comes before effect there, while the full run has effect first. Timer and brain still run, so a
// freeze can count down.
TEST(Pipeline, runsItsTwentyStepsInOrderAndFrozenSkipsItsColumn) {
    SpyChara spy;
    EXPECT_FALSE(spy.UpdateAction());
    const std::vector<std::string> all = {"begin",  "timer",  "regen",  "velocity", "transform",
                                          "effect", "moveMotion", "camera", "shake", "pulse",
                                          "transformEvent", "brain", "hitParam", "attr", "turn",
                                          "lean",   "attack", "state",  "late",     "result"};
    EXPECT_EQ(spy.calls, all);
    // Emptied so that the second comparison sees the frozen run by itself.
    spy.calls.clear();
    spy.SetStateBit(3, true, 5.0f);
    spy.UpdateAction();
    const std::vector<std::string> frozen = {"begin", "timer",    "regen",    "moveMotion",
                                             "effect", "brain", "hitParam", "result"};
    EXPECT_EQ(spy.calls, frozen);
}

using Steps = Fixture;

TEST_F(Steps, aFrameStepOfZeroKeepsTheFramesAndTheAction) {
    chara.SetAction(kActMove, 0);
    // Two ordinary updates first, so that the motion is under way before the zero step.
    chara.Update(0, 1.0f, nullptr);
    chara.Update(0, 1.0f, nullptr);
    const float frame = chara.GetMotFrame();
    const std::int32_t count = chara.GetActCount();
    chara.Update(0, 0.0f, nullptr);
    EXPECT_FLOAT_EQ(chara.GetMotFrame(), frame);
    // The previous frame catches up with the current one, so a zero step passes no stretch of the
    // motion.
    EXPECT_FLOAT_EQ(chara.GetMotFramePrev(), frame);
    EXPECT_EQ(chara.GetActCount(), count);
}

// A mark fires when previous <= mark < current, or when all three are equal. From 3 to 4 the mark
// 3 fires and 4 does not; from 4 to 5 the mark 4 does. Each mark on the way is thus hit by a
// single update, with no gap between two updates.
TEST_F(Steps, aMarkEqualToBothFramesFiresAndOneEqualToTheCurrentFiresNextUpdate) {
    chara.m_motFramePrev = chara.m_motFrame = 4.0f;
    EXPECT_TRUE(chara.ReachedFrame(4.0f));
    chara.m_motFramePrev = 3.0f;
    EXPECT_FALSE(chara.ReachedFrame(4.0f));
    EXPECT_TRUE(chara.ReachedFrame(3.0f));
    chara.m_motFramePrev = 4.0f;
    chara.m_motFrame = 5.0f;
    EXPECT_TRUE(chara.ReachedFrame(4.0f));
    chara.m_motFramePrev = 6.0f; // wrapped
    // After a wrap the current frame, 5, lies below the previous one, 6, and a mark between them
    // does not count as passed.
    EXPECT_FALSE(chara.ReachedFrame(5.5f));
}

// The start of -0.27 is near enough to the limit that one step of gravity reaches it, and the
// speed stops at -0.275. Attack 10, the wall attack, keeps its -0.1 because gravity is left out
// for it.
TEST_F(Steps, theFallIsClampedAndAHangingAttackHasNoGravity) {
    chara.SetFrameTime(1.0f);
    chara.Velocity(1) = {0.0f, -0.27f, 0.0f, 0.0f};
    chara.UpdateGravity();
    EXPECT_FLOAT_EQ(chara.Velocity(1).y, -0.275f);
    Enter(kActAttack, 10);
    chara.Velocity(1) = {0.0f, -0.1f, 0.0f, 0.0f};
    chara.UpdateGravity();
    EXPECT_FLOAT_EQ(chara.Velocity(1).y, -0.1f);
}

TEST_F(Steps, aTurnTakesTheShorterWayAndNoMoreThanItsRate) {
    // The turn window of 0 to 100 keeps turning allowed through the test, so the angle and the
    // rate alone decide the result.
    params[kActStand][0].turnStart = 0.0f;
    params[kActStand][0].turnEnd = 100.0f;
    params[kActStand][0].turnRate = 1000.0f;
    chara.SetFrameTime(1.0f);
    chara.SetRotation({0.0f, 0.0f, 0.0f, 0.0f});
    // From 0 the target 1.5 pi is a quarter turn the other way, so the result is -0.5 pi. The rate
    // of 1000 degrees is too high to limit it.
    chara.m_cmdYaw.y = 1.5f * kPiF;
    chara.UpdateTurn();
    EXPECT_NEAR(chara.m_vRot.y, -0.5f * kPiF, 1e-4f);
    params[kActStand][0].turnRate = 10.0f;
    chara.SetRotation({0.0f, 0.0f, 0.0f, 0.0f});
    chara.m_cmdYaw.y = 0.5f * kPiF;
    chara.UpdateTurn();
    // The rate is in degrees and the rotation in radians: 10 of the 90 degrees are turned, about
    // 0.1745.
    EXPECT_NEAR(chara.m_vRot.y, 10.0f * kPiF / 180.0f, 1e-4f);
}

TEST_F(Steps, smoothingBlendsByTheRateShareAndSquaresForWholeFrames) {
    // Walking forward from rest: the speed-up rate is 0.7.
    chara.SetAction(kActMove, 0);
    chara.m_cmdDirPrev = {0.0f, 0.0f, 1.0f, 0.0f};
    const float walk = 0.05f;
    // share is the part of the walking speed reached from rest. Below one whole frame it is dt x
    // 0.7, so 0.56 at 0.8. The first whole frame leaves 0.3 and each further one squares what is
    // left: 0.3, 0.09, 0.0081, so three frames give 0.9919.
    const struct {
        float dt;
        std::int32_t frames;
        float share;
    } rows[] = {{0.8f, 0, 0.8f * 0.7f}, {1.0f, 1, 0.7f}, {3.0f, 3, 1.0f - 0.3f * 0.3f * 0.3f * 0.3f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dt);
        // Each row starts from rest again; otherwise the speed reached in the row before would add
        // to its share.
        chara.m_smoothVelocity = {};
        chara.SetFrameTime(row.dt);
        chara.SetFrameCount(row.frames);
        chara.UpdateMoveVelocity();
        EXPECT_NEAR(chara.GetNewVelocity().z, walk * row.dt * row.share, 1e-6f);
    }
}

// With a window of 4 to 8 the velocity is cleared twice: in the update from 3 to 4.5, which passes
// the start, and in the one from 8.5 to 9.5, after the end. In between, from 5 to 8.5, it is left
// alone, so this is a stop at two moments and not a hold.
TEST_F(Steps, anAttacksVelocityStopWindowStopsAtItsStartAndPastItsEnd) {
    datakit::ActionTableFile tableFile = CommonActionTableFile();
    sAtkVelStop stop;
    stop.start = 4.0f;
    stop.end = 8.0f;
    tableFile.attacks[0].velStops = {stop};
    ActionTable table(tableFile);
    ASSERT_TRUE(table.ok);
    chara.SetActionData(nullptr, motions.info.get(), &table.table, nullptr);
    chara.StartAttack(0, 0, 0);
    for (const auto& [prev, now, stops] : {std::tuple{2.0f, 3.0f, false}, std::tuple{3.0f, 4.5f, true},
                                           std::tuple{5.0f, 8.5f, false}, std::tuple{8.5f, 9.5f, true},
                                           std::tuple{9.5f, 11.0f, false}}) {
        chara.m_motFramePrev = prev;
        chara.m_motFrame = now;
        // Filled again for each row, since a stop in one row would otherwise look like a stop in
        // the next.
        chara.Velocity(2) = {0.5f, 0.0f, 0.0f, 0.0f};
        chara.UpdateMoveVelocity();
        EXPECT_EQ(chara.Velocity(2).x == 0.0f, stops) << prev;
    }
}

// At speed 0 an animation step of 1 does not move the clock, so the frame stays at 3 and does not
// jump to the hold frame of 20. The finite check guards against a result spoiled by the zero
// speed.
TEST_F(Steps, aBodyMotionAtSpeedZeroHoldsOnItsHoldFrame) {
    chara.StartAttack(0, 0, 0);
    chara.holdFrame = 20.0f;
    chara.m_motSpeed = 0.0f;
    chara.m_bodyClock = chara.m_motFrame = 3.0f;
    chara.UpdateAnim(1.0f);
    chara.UpdateLogic();
    EXPECT_FLOAT_EQ(chara.GetMotFrame(), 3.0f);
    EXPECT_TRUE(std::isfinite(chara.GetMotFrame()));
}

// The character keeps two copies of this state. The updates write the first and the draw getters
// read the second, which changes in Sync alone; until then they report -1 for no marker and 0 for
// the attributes.
TEST_F(Steps, theDrawSideSeesTheMarkerStateAndAttributesOnlyAfterSync) {
    chara.m_drawEffect = 0;
    chara.m_attrFlags = 0x10000u;
    EXPECT_EQ(chara.GetDrawEffect(), -1);
    EXPECT_EQ(chara.GetAttrFlagsDraw(), 0u);
    chara.Sync();
    EXPECT_EQ(chara.GetDrawEffect(), 0);
    EXPECT_EQ(chara.GetAttrFlagsDraw(), 0x10000u);
}

// A post changes the poster's outbox and not the other character, so a character's own update does
// not write into another one. The flush empties the box.
TEST_F(Steps, requestsForOtherCastsWaitInTheOutboxUntilFlushed) {
    TestChara other;
    other.SetCurHitPart(-1);
    chara.PostHitPart(&other, 0);
    EXPECT_EQ(other.GetCurHitPart(), -1);
    EXPECT_EQ(chara.GetOutboxCount(), 1);
    chara.FlushOutbox();
    EXPECT_EQ(chara.GetOutboxCount(), 0);
}

// 32 posts from 8 threads compete for one outbox. Post n carries part n for target n, so a request
// mixed together from two threads would show up as a wrong part on some target.
TEST(CharaOutbox, postsFromEightJobsKeepEightWholeRequestsAndRefuseTheRest) {
    constexpr int kJobs = 8;
    constexpr int kEach = 4;
    constexpr int kPosts = kJobs * kEach;
    TestChara chara;
    // A deque builds its elements in place and does not need to move them, and their addresses go
    // into the posted requests.
    std::deque<TestChara> targets(kPosts);
    for (TestChara& t : targets) {
        ActHitPart* parts = t.GetHitParts();
        // Parts 0 to 32 are all made usable, so a target can take whichever part reaches it. Part
        // 32, which no post uses, is selected at the start and marks a target that received
        // nothing.
        for (int i = 0; i <= kPosts; ++i) {
            parts[i].inUse = 1;
            parts[i].selectable = 1;
        }
        t.SetUseHitParts(true);
        t.SetCurHitPart(kPosts);
    }
    // Atomic because the sink can be called from several job threads at once.
    std::atomic<int> refused{0};
    std::vector<std::thread> jobs;
    platform::os::ScopedDebugSink sink([&refused](std::string_view line) {
        refused += line.find("outbox of") != std::string_view::npos ? 1 : 0;
    });
    for (int j = 0; j < kJobs; ++j) {
        // j is captured by value, since the loop changes it while the threads already run; the
        // character and the targets are shared on purpose.
        jobs.emplace_back([&chara, &targets, j] {
            for (int k = 0; k < kEach; ++k) {
                const int n = j * kEach + k;
                chara.PostHitPart(&targets[n], n);
            }
        });
    }
    // The counts are read after the join, when no post can still be on its way.
    for (std::thread& job : jobs) {
        job.join();
    }
    EXPECT_EQ(chara.GetOutboxCount(), kCharaOutboxSize);
    EXPECT_EQ(refused.load(), kPosts - kCharaOutboxSize);
    chara.FlushOutbox();
    // Each kept request reaches its own target with its own part.
    int applied = 0;
    for (int n = 0; n < kPosts; ++n) {
        const std::int32_t part = targets[n].GetCurHitPart();
        EXPECT_TRUE(part == kPosts || part == n) << n;
        applied += part == n ? 1 : 0;
    }
    EXPECT_EQ(applied, kCharaOutboxSize);
    EXPECT_EQ(chara.GetOutboxCount(), 0);
}

// Each character set up on a stage takes the next stream; a stage that starts again numbers them afresh,
// whatever cast ids earlier stages used.
TEST(CharaRandom, streamsDifferBySetUpOrderAndRepeatPerStage) {
    TestChara a;
    TestChara b;
    // The seed is set before the streams start, and the order of the Activate calls then decides
    // which stream each character gets.
    CActCharacter::SetStageSeed(7);
    CCast::StartStageStreams();
    a.Activate();
    b.Activate();
    // The qualified call goes past the scripted draws of the test class to the character's real
    // generator.
    const std::uint32_t first = a.CActCharacter::Rand();
    EXPECT_NE(first, b.CActCharacter::Rand());
    CCast::StartStageStreams();
    // A changed cast id must not matter: as the first character set up after the restart, this one
    // draws the same first number again.
    a.m_uCastId = 40;
    a.Activate();
    EXPECT_EQ(a.CActCharacter::Rand(), first);
}

using States = Fixture;

// loops is the count reached in the tested update, draw is the scripted random number, and
// variation tells whether the idle's variation should start.
struct IdleRow {
    std::int32_t loops;
    std::uint32_t draw;
    bool variation;
};

TEST_F(States, anIdleStartsItsVariationByItsLoopCount) {
    // The rows fit a limit of 10 x (loops - 9) that the draw must not pass: at 9 loops just 0
    // succeeds, at 10 loops 10 does and 11 does not, and at 19 loops even 99 does.
    const IdleRow rows[] = {{9, 0, true}, {9, 1, false}, {10, 10, true}, {10, 11, false}, {19, 99, true}};
    for (const IdleRow& row : rows) {
        SCOPED_TRACE(row.loops);
        chara.SetAction(kActStand, 0);
        // One less than the row's count, because the update itself passes the loop point and adds
        // the last loop.
        chara.m_idleLoopCount = row.loops - 1;
        chara.m_motFrame = 39.5f;
        chara.draws = {row.draw};
        chara.UpdateActionState();
        EXPECT_EQ(chara.IsAction(kActStand, 1), row.variation);
    }
    // From the variation the next loop point returns to the idle.
    chara.m_motFrame = 29.5f;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
    SetNoIdleVariation(true);
    // 30 loops and a draw of 0 would start the variation under the rows above, so staying in the
    // idle is the work of the switch.
    chara.m_idleLoopCount = 30;
    chara.m_motFrame = 39.5f;
    chara.draws = {0};
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
    // The switch is global and would otherwise hold for later tests as well.
    SetNoIdleVariation(false);
}

TEST_F(States, leavingTheGroundFallsOnlyAfterFiveFramesAloft) {
    for (const std::int32_t kind : {kActStand, kActMove, kActAction2}) {
        SCOPED_TRACE(kind);
        // Back on the ground before each action begins, so the kinds all leave the ground from the
        // same state.
        chara.SetMoveState(kGroundStand);
        chara.SetAction(kind, 0);
        chara.SetMoveState(kGroundAir);
        chara.m_cmdMask = kCmdMoveStart | kCmdAction2;
        // 5 itself is still within the allowance; at 5.5 the character goes over to the fall, jump
        // number 3. Small gaps in the floor therefore do not interrupt a walk.
        chara.m_moveStateTime = 5.0f;
        chara.UpdateActionState();
        EXPECT_EQ(chara.GetActKind(), kind);
        chara.m_moveStateTime = 5.5f;
        chara.UpdateActionState();
        EXPECT_TRUE(chara.IsAction(kActJump, 3));
    }
}

// The same attack ends at the same frame 30 both times, and the ground state alone picks what
// follows: the idle, or the looping fall (jump, 3).
TEST_F(States, anAttackEndsInAFallAloftAndInTheIdleOnTheGround) {
    chara.StartAttack(1, 0, 0);
    chara.m_motFrame = 30.0f;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
    chara.StartAttack(1, 0, 0);
    chara.SetMoveState(kGroundAir);
    chara.m_motFrame = 30.0f;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActJump, 3));
}

TEST_F(States, aReleasedGuardReturnsToTheIdleAndTheNextGuardWaits) {
    chara.m_actTime = 10.0f;
    ASSERT_TRUE(chara.CommandGuard());
    chara.m_cmdMask = kCmdGuard;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActGuard, 0));
    chara.m_cmdMask = 0;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
    EXPECT_FLOAT_EQ(chara.m_guardWaitTime, 30.0f);
    // The same time of 10 let the first guard through, so this refusal comes from the wait of 30
    // that the release set.
    chara.m_actTime = 10.0f;
    EXPECT_FALSE(chara.CommandGuard());
}

// Takeoff 0, rise 1, turn-over 2, fall 3 and landing 4. Numbers 0, 2 and 4 move on when their
// motion ends at frame 10, 1 when the vertical velocity turns downward, and 3 when the ground is
// reached.
TEST_F(States, theJumpChainRunsBackToTheIdle) {
    chara.m_actTime = 10.0f;
    ASSERT_TRUE(chara.CommandJump(false));
    EXPECT_TRUE(chara.IsAction(kActJump, 0));
    chara.m_motFrame = 10.0f;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActJump, 1));
    EXPECT_GT(chara.Velocity(1).y, 0.0f);
    chara.Velocity(1).y = -0.05f;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActJump, 2));
    chara.m_motFrame = 10.0f;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActJump, 3));
    // SetGroundState is the character's own method and reacts to the change by starting the
    // landing; the test class's SetMoveState would just write the field.
    chara.SetGroundState(kGroundStand);
    EXPECT_TRUE(chara.IsAction(kActJump, 4));
    chara.m_motFrame = 10.0f;
    chara.UpdateActionState();
    EXPECT_TRUE(chara.IsAction(kActStand, 0));
}

TEST_F(States, aBounceCountOfTwoBouncesTwiceThenLands) {
    chara.SetAction(kActDamage, 0);
    chara.SetMoveState(kGroundAir);
    chara.m_bounceCount = 2;
    chara.touchBits = kMoveStand;
    int bounces = 0;
    for (int n = 0; n < 3; ++n) {
        // The fall speed is given anew each time, because a bounce or a landing changes it. The
        // first two floor contacts leave the character in the air and the third one lands it.
        chara.Velocity(1) = {0.0f, -0.2f, 0.0f, 0.0f};
        chara.UpdateMove();
        bounces += chara.IsMoveState(kGroundAir) ? 1 : 0;
    }
    EXPECT_EQ(bounces, 2);
    EXPECT_TRUE(chara.IsMoveState(kGroundStand));
}

// Both updates see the same wall, state and command; the object type is the one thing that differs
// between them.
TEST_F(States, onlyThePlayerClingsToAWall) {
    chara.touchBits = kMoveWall | kMoveLowBlocked;
    chara.touchNormal = {0.0f, 0.0f, -1.0f, 0.0f};
    chara.SetMoveState(kGroundAir);
    chara.m_cmdMask = kCmdAction2;
    chara.SetObjTypeRaw(OBJ_TYPE_CHARA2);
    chara.UpdateMove();
    EXPECT_NE(chara.GetActKind(), kActWall);
    chara.SetObjTypeRaw(OBJ_TYPE_PLAYER);
    chara.UpdateMove();
    EXPECT_EQ(chara.GetActKind(), kActWall);
    // A wall normal opposed to the one it clings on leaves a unit normal, never a zero one.
    chara.touchNormal = {0.0f, 0.0f, 1.0f, 0.0f};
    // Blending two opposite unit vectors can cancel to length zero, and a zero vector has no
    // direction to normalise to.
    chara.m_groundNormal = {0.0f, 0.0f, -1.0f, 0.0f};
    chara.SetFrameTime(2.5f);
    chara.UpdateMove();
    const Vector4& n = chara.GetGroundNormal();
    EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-5f);
}

// The body's matrix: off the wall the cast's own; clinging, the up row is the ground normal (the
// facing still applies, the position stays).
TEST_F(States, aClingingBodyStandsOnItsWallNormal) {
    struct Row {
        std::int32_t kind;
        Vector4 normal;
        Vector4 up;
    };
    // Makes (h, h, 0) a unit vector: 0.5 + 0.5 = 1.
    const float h = std::sqrt(0.5f);
    // The first row has a wall normal but no cling, so the normal is ignored. The last two normals
    // lie along the world's up axis, where a side axis taken from a cross product with that axis
    // would vanish.
    const Row rows[] = {
        {kActStand, {0.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
        {kActWall, {0.0f, 0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f, 0.0f}},
        {kActWall, {h, h, 0.0f, 0.0f}, {h, h, 0.0f, 0.0f}},
        {kActWall, {0.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
        {kActWall, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f}},
    };
    chara.SetPos({1.0f, 2.0f, 3.0f, 1.0f});
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind << " (" << row.normal.x << ", " << row.normal.y << ", "
                                        << row.normal.z << ")");
        Enter(row.kind, 0);
        chara.m_groundNormal = row.normal;
        Matrix44 m;
        chara.GetWorldMatrix(&m, nullptr);
        // Row 1 of the matrix is the up axis and row 3 the position, which is (1, 2, 3) for every
        // row here.
        EXPECT_NEAR(m.m[1][0], row.up.x, 1e-5f);
        EXPECT_NEAR(m.m[1][1], row.up.y, 1e-5f);
        EXPECT_NEAR(m.m[1][2], row.up.z, 1e-5f);
        EXPECT_EQ(m.m[3][0], 1.0f);
        EXPECT_EQ(m.m[3][1], 2.0f);
        EXPECT_EQ(m.m[3][2], 3.0f);
        // Still a rotation: the rows stay unit length.
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(m.m[r][0] * m.m[r][0] + m.m[r][1] * m.m[r][1] + m.m[r][2] * m.m[r][2], 1.0f, 1e-5f);
        }
    }
}

// A field of one wall across z = 5 and a floor at y = 0; it keeps the last line asked.
class WallField : public ICastField {
public:
    CFieldTouch* GetTouch() const override { return nullptr; }
    bool CheckLineHit(const Vector4& start, const Vector4& end, TouchHit* hit, std::uint32_t,
                      bool) const override {
        // Kept before the result is known, so a line that misses can be checked too.
        from = start;
        // Gives the fraction of the way from a to b at which the plane is crossed, or -1. From 0
        // to 10 against 5 the product is -25 and the fraction 0.5. A line that merely touches the
        // plane has a product of 0 and counts as a miss.
        const auto cross = [&](float a, float b, float at) {
            return (a - at) * (b - at) < 0.0f ? (at - a) / (b - a) : -1.0f;
        };
        const float tWall = cross(start.z, end.z, 5.0f);
        const float tFloor = cross(start.y, end.y, 0.0f);
        // The nearer crossing wins. When the wall is not crossed the floor's value is taken, and
        // that is -1 if the floor is missed as well, which the next test turns into no hit.
        const float t = tWall >= 0.0f && (tFloor < 0.0f || tWall < tFloor) ? tWall : tFloor;
        if (t < 0.0f) {
            return false;
        }
        hit->point = {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                      start.z + (end.z - start.z) * t, 1.0f};
        return true;
    }
    void LockQueries() const override {}
    void UnlockQueries() const override {}
    // Mutable because the line query is const in the interface, yet has to leave its record here.
    mutable Vector4 from;
};

// The line tests ask the active field from the body's centre (to a point) or from a point down.
TEST_F(Steps, lineTestsAskTheFieldFromTheBodyCentreOrStraightDown) {
    chara.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(chara.CheckLineToPoint({0.0f, 1.0f, 10.0f, 1.0f})) << "no field, no hit";
    WallField field;
    SetCastField(&field);
    Vector4 centre;
    chara.GetCenterPos(&centre);
    Vector4 hit;
    // The end has the height of the centre, so the line is level: it cannot cross the floor, and
    // the hit at z = 5 is the wall's.
    EXPECT_TRUE(chara.CheckLineHit({0.0f, centre.y, 10.0f, 1.0f}, &hit));
    EXPECT_FLOAT_EQ(hit.z, 5.0f);
    EXPECT_FLOAT_EQ(field.from.y, centre.y) << "from the body's centre";
    // Ends at z = 3, two units before the wall.
    EXPECT_FALSE(chara.CheckLineToPoint({0.0f, centre.y, 3.0f, 1.0f}));
    // From y = 2 down by 3 the line ends at -1 and crosses the floor two thirds of the way; with
    // 1.5 it ends at 0.5 and misses.
    EXPECT_TRUE(chara.CheckLineDown({1.0f, 2.0f, 1.0f, 1.0f}, 3.0f, &hit));
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
    EXPECT_FLOAT_EQ(hit.x, 1.0f);
    EXPECT_FALSE(chara.CheckLineDown({1.0f, 2.0f, 1.0f, 1.0f}, 1.5f, nullptr)) << "short of the floor";
    // The field is a local and the active field is global, so it has to be withdrawn before this
    // scope ends.
    ClearCastField(&field);
}

// Two sources with different timing: bit 16 of the attributes counts after a Sync, while the shown
// byte works at once, as the last check without a Sync shows.
TEST_F(Steps, theShownQueryReadsTheShownByteAndTheDrawSidesHideBit) {
    chara.m_bVisible = 1;
    chara.m_attrFlags = 1u << 16;
    EXPECT_TRUE(chara.IsShown()) << "the hide bit counts once the draw side has it";
    chara.Sync();
    EXPECT_FALSE(chara.IsShown());
    chara.m_attrFlags = 0;
    chara.Sync();
    EXPECT_TRUE(chara.IsShown());
    chara.m_bVisible = 0;
    EXPECT_FALSE(chara.IsShown());
    chara.SetLookAtPos({4.0f, 5.0f, 6.0f, 1.0f});
    Vector4 at;
    EXPECT_EQ(chara.GetLookAtPos(&at)->y, 5.0f);
    EXPECT_EQ(chara.GetLookAtPosAddress()->z, 6.0f);
}

// Keeps the gauge kind of each call, with its sign turned if the call was for a cast other than
// last. An expected 1 thus checks the kind and the character together.
class GaugeSpyHud : public IActionHud {
public:
    void ShowCharaGauge(const CActCast& cast, std::int32_t kind, const Vector4&) override {
        shown.push_back(&cast == last ? kind : -kind);
    }
    const CActCast* last = nullptr;
    std::vector<std::int32_t> shown;
};

class TutorialSpyHud : public IActionHud {
public:
    void MarkBattleTutorial(std::int32_t kind) override { marked.push_back(kind); }
    std::vector<std::int32_t> marked;
};

// The jump marks 2 and the step marks 3, for the pad's brain alone. The marks wait in the outbox
// until FlushOutbox, so the HUD is not called from within the character's own update.
TEST_F(States, thePadsGroundJumpAndStepMarkTheirTutorialStepsAfterTheRound) {
    TutorialSpyHud hud;
    PublishActionHud(&hud);
    CBrainBase pad(kBrainKindPad);
    CBrainBase ai(2);
    for (CBrainBase* brain : {&pad, &ai}) {
        // Returns the character to its starting idle, as the turn before ended in a step.
        Bind(chara);
        chara.SetBrainPtr(brain);
        hud.marked.clear();
        chara.m_actTime = 10.0f;
        ASSERT_TRUE(chara.CommandJump(false));
        EXPECT_TRUE(hud.marked.empty()) << "nothing from the character's own job";
        chara.FlushOutbox();
        // Lands the character and puts it back in the idle, so that the step is asked for from the
        // ground.
        chara.SetGroundState(kGroundStand);
        chara.SetAction(kActStand, 0);
        chara.m_actTime = 10.0f;
        ASSERT_TRUE(chara.CommandStep());
        chara.FlushOutbox();
        const std::vector<std::int32_t> want =
            brain == &pad ? std::vector<std::int32_t>{2, 3} : std::vector<std::int32_t>{};
        EXPECT_EQ(hud.marked, want);
        chara.SetBrainPtr(nullptr);
    }
    PublishActionHud(nullptr);
}

// The first case meets every condition and most others change one thing in it. Some pairs count
// together: a hidden name matters just while online, and the character's own gauge just in the
// final battle.
TEST_F(Steps, theSyncShowsTheGaugeOverAShownFighterOnlyWhileEveryConditionHolds) {
    struct Case {
        const char* what;
        bool hud;
        std::uint8_t gauges;
        std::uint8_t visible;
        std::uint32_t attr;
        std::int32_t objType;
        std::uint8_t online;
        std::uint8_t hideName;
        bool shows;
        // These two have defaults so that the cases without a final battle can leave them out.
        std::uint8_t finalBattle = 0;
        bool ownGauge = false;
    };
    const Case cases[] = {
        {"all hold", true, 1, 1, 0, OBJ_TYPE_PLAYER, 0, 0, true},
        {"an enemy fighter", true, 1, 1, 0, OBJ_TYPE_CHARA2, 0, 0, true},
        {"no HUD", false, 1, 1, 0, OBJ_TYPE_PLAYER, 0, 0, false},
        {"gauge option off", true, 0, 1, 0, OBJ_TYPE_PLAYER, 0, 0, false},
        {"not shown", true, 1, 0, 0, OBJ_TYPE_PLAYER, 0, 0, false},
        {"draw-side hide bit", true, 1, 1, 1u << 16, OBJ_TYPE_PLAYER, 0, 0, false},
        {"not a fighter", true, 1, 1, 0, OBJ_TYPE_ITEM, 0, 0, false},
        {"online, name hidden", true, 1, 1, 0, OBJ_TYPE_PLAYER, 1, 1, false},
        {"online, name shown", true, 1, 1, 0, OBJ_TYPE_PLAYER, 1, 0, true},
        {"name hidden offline", true, 1, 1, 0, OBJ_TYPE_PLAYER, 0, 1, true},
        {"final battle, own gauge", true, 1, 1, 0, OBJ_TYPE_PLAYER, 0, 0, false, 1, true},
        {"final battle", true, 1, 1, 0, OBJ_TYPE_PLAYER, 0, 0, true, 1, false},
        {"own gauge outside it", true, 1, 1, 0, OBJ_TYPE_PLAYER, 0, 0, true, 0, true},
    };
    PlayWork& play = GetPlayWork();
    // The play work is global, so the whole of it is put back at the end, whatever the cases
    // wrote.
    const PlayWork saved = play;
    for (const Case& c : cases) {
        GaugeSpyHud hud;
        hud.last = &chara;
        PublishActionHud(c.hud ? &hud : nullptr);
        play.enemyGauges = c.gauges;
        play.onlineMode = c.online;
        chara.m_bVisible = c.visible;
        chara.m_attrFlags = c.attr;
        chara.SetObjTypeRaw(c.objType);
        chara.SetHideName(c.hideName != 0);
        play.finalBattle = c.finalBattle;
        chara.SetDrawsOwnGauge(c.ownGauge);
        // One Sync is enough for the case with the hide bit, so the attributes must reach the draw
        // side before the gauge is decided.
        chara.Sync();
        EXPECT_EQ(hud.shown, c.shows ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{}) << c.what;
    }
    PublishActionHud(nullptr);
    play = saved;
}

TEST_F(States, aClingEndsOnASlideBeyondItsReach) {
    sCharaParamSub sub;
    sub.word[5] = 20; // 0.02 per update at a frame step of 1
    chara.SetCharaParam(&sub, nullptr);
    chara.SetObjTypeRaw(OBJ_TYPE_PLAYER);
    chara.SetFrameTime(1.0f);
    chara.SetMoveState(kGroundSecond);
    Enter(kActWall, 0);
    chara.touchBits = kMoveWall;
    chara.touchNormal = {0.0f, 0.0f, -1.0f, 0.0f};
    chara.SetPos({0.0f, 2.0f, 0.0f, 1.0f});
    // A slide of 0.015 stays within the reach of 0.02 and the cling goes on. The next position,
    // 0.055, is 0.04 further than this one, and the character drops into jump number 9.
    chara.SetNextPos({0.0f, 2.0f, 0.015f, 1.0f});
    chara.UpdateMove();
    EXPECT_TRUE(chara.IsAction(kActWall, 0));
    chara.SetNextPos({0.0f, 2.0f, 0.055f, 1.0f});
    chara.UpdateMove();
    EXPECT_TRUE(chara.IsAction(kActJump, 9));
}

// Holds two motion sets, without and with the transformed motions. Nothing is bound in advance:
// each test hands the set it wants to SetActionData. The character is again declared last, so it
// goes before the data.
class Motions : public testing::Test {
protected:
    Motions() : plain(CommonMotions(false)), transformed(CommonMotions(true)), actions(CommonActionTableFile()) {}
    MotionSet plain;
    MotionSet transformed;
    ActionTable actions;
    TestChara chara;
};

// A motion without a transformed partner is returned as it came, as 390 is even in the fuller set.
// GetTransformMotion answers whether or not the character is transformed; it is PlayActionMotion
// that follows the flag, playing 85 or 10 for the same jump.
TEST_F(Motions, transformedMotionsOnlyWhereTheSetsHaveThem) {
    chara.SetActionData(nullptr, plain.info.get(), &actions.table, nullptr);
    EXPECT_EQ(chara.GetTransformMotion(10), 10);
    EXPECT_EQ(chara.GetTransformMotion(392), 392);
    chara.SetActionData(nullptr, transformed.info.get(), &actions.table, nullptr);
    EXPECT_EQ(chara.GetTransformMotion(10), 85);
    EXPECT_EQ(chara.GetTransformMotion(392), 424);
    EXPECT_EQ(chara.GetTransformMotion(390), 390);
    chara.SetTransform(true);
    chara.PlayActionMotion(kActJump, 1, false);
    EXPECT_EQ(chara.GetMotionIndex(), 85);
    chara.SetTransform(false);
    chara.PlayActionMotion(kActJump, 1, false);
    EXPECT_EQ(chara.GetMotionIndex(), 10);
}

TEST_F(Motions, anAttackPlaysItsFirstVariantWhoseConditionsHold) {
    chara.SetActionData(nullptr, plain.info.get(), &actions.table, nullptr);
    ASSERT_TRUE(chara.PlayAttackMotion(GetAttackRecord(&actions.table, 0)));
    EXPECT_EQ(chara.GetMotionIndex(), 250);
    EXPECT_NE(chara.GetMotionAction(), nullptr);
    chara.SetBattleStyle(0);
    // With style 0 no variant of attack 2 fits. The call fails and clears the motion action, but
    // the motion 250 that was playing stays, so the body is not left without one.
    EXPECT_FALSE(chara.PlayAttackMotion(GetAttackRecord(&actions.table, 2)));
    EXPECT_EQ(chara.GetMotionAction(), nullptr);
    EXPECT_EQ(chara.GetMotionIndex(), 250);
    chara.SetBattleStyle(1);
    EXPECT_TRUE(chara.PlayAttackMotion(GetAttackRecord(&actions.table, 2)));
    EXPECT_EQ(chara.GetMotionIndex(), 252);
}

// The bit is worked out anew in each update from the frames just passed: clear up to frame 4, set
// for the steps from 4 to 6 and from 8 to 10, and clear again from 10 on. It is the bit that hides
// the character.
TEST_F(Motions, aMotionActionHideWindowSetsItsAttributeBitWhileItsFramesPass) {
    chara.SetActionData(nullptr, plain.info.get(), &actions.table, nullptr);
    chara.StartAttack(0, 0, 0);
    for (const auto& [prev, now, set] : {std::tuple{0.0f, 4.0f, false}, std::tuple{4.0f, 6.0f, true},
                                         std::tuple{8.0f, 10.0f, true}, std::tuple{10.0f, 12.0f, false}}) {
        chara.m_motFramePrev = prev;
        chara.m_motFrame = now;
        chara.UpdateAttrFlags();
        EXPECT_EQ((chara.GetAttrFlags() & (1u << 16)) != 0, set) << prev;
    }
}

TEST(CommonTable, holdsItsListsAndTheirFollowUps) {
    const sActionDescTable* table = GetCommonActionTable();
    std::uint32_t total = 0;
    for (int c = 0; c < kActionKindCount; ++c) {
        total += table->count[c];
    }
    // The sum over all categories catches an entry lost or added anywhere in the lists.
    EXPECT_EQ(total, 308u);
    // The table has no entry for attacks, whose motions come from the attack records through
    // PlayAttackMotion.
    EXPECT_EQ(table->Find(kActAttack, 0), nullptr);
    // The fall loops motion 12 and names number 4 as its follow-up, which is the landing that the
    // jump chain above ends in.
    const sActionDesc* fall = table->Find(kActJump, 3);
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->motion, 12u);
    EXPECT_EQ(fall->loop, 1u);
    EXPECT_EQ(fall->triggerA, 2u);
    EXPECT_EQ(fall->numberA, 4u);
    const sActionDesc* script = table->Find(kActScript, 26);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->motion, 468u);
    EXPECT_EQ(script->kindA, 15u);
    EXPECT_EQ(script->numberA, 27u);
    EXPECT_EQ(table->Find(kActScript, 160)->triggerA, 0u);
    EXPECT_EQ(table->Find(kActDamage, 66)->motion, 229u);
}

// The trailing vitality holds 30 frame units where a hit left the vitality, then runs down 1% of the
// maximum a frame unit to it; a heal takes it along at once.
TEST_F(Steps, theTrailingVitalityHoldsThenRunsDownToTheVitalityAndFollowsAHeal) {
    chara.SetMaxVitality(1000.0f);
    chara.SetVitality(1000.0f);
    chara.SetFrameTime(1.0f);
    // The first update brings the trailing value up to the full vitality, so the hit below starts
    // from 1000.
    chara.UpdateTrailVitality();
    ASSERT_FLOAT_EQ(chara.GetTrailVitality(), 1000.0f);
    chara.SetVitality(500.0f);
    for (int f = 0; f < 30; ++f) {
        chara.UpdateTrailVitality();
        ASSERT_FLOAT_EQ(chara.GetTrailVitality(), 1000.0f) << "held, frame " << f;
    }
    // The 31st update is the first to move: 1% of the maximum of 1000 is 10, giving 990.
    chara.UpdateTrailVitality();
    EXPECT_FLOAT_EQ(chara.GetTrailVitality(), 990.0f);
    // From 990 it takes 49 updates of 10 to reach 500, so the last 11 of these 60 show that the
    // value stops there.
    for (int f = 0; f < 60; ++f) {
        chara.UpdateTrailVitality();
    }
    EXPECT_FLOAT_EQ(chara.GetTrailVitality(), 500.0f) << "down to the vitality, not past it";
    chara.SetVitality(800.0f);
    chara.UpdateTrailVitality();
    EXPECT_FLOAT_EQ(chara.GetTrailVitality(), 800.0f);
}

} // namespace
