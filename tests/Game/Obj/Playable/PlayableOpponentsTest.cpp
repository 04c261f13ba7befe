// The player's pulls on its opponents. The group finishing cut-in: when it is refused, which casts the
// registry's opponents add behind the first (a player thrown nearby, the enemies thrown around, 16 at
// most), where the performer stands and the pair list of a player partner. The taunt: which opponents
// take the player as their forced target after the round, and its time running out.
#include "Game/Global/GameWork.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "Game/Scene/FieldCtrl.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace charatest;
using namespace playertest;

// An opponent of the registry's table: its type, place, move state and whether it reels from a hit.
class Opponent : public CActCharacter {
public:
    // ResetData comes first so that it cannot wipe the values set after it. The opponent is placed
    // on the x axis and the player stands at the origin, so x is also the distance between them.
    // Airborne together with hurt is what the tests below call thrown.
    Opponent(std::int32_t type, float x, bool airborne, bool hurt) {
        ResetData();
        SetObjType(type);
        SetTeam(1);
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
        SetActive(1);
        SetPos({x, 0.0f, 0.0f, 1.0f});
        SetGroundState(airborne ? 1 : 0);
        m_actKind = hurt ? kActDamage : kActStand;
        m_actNo = 0;
    }
    ~Opponent() override { Exit(); }
    // Runs the timers alone with a chosen frame time, so a test can let the forced target's time
    // pass without a whole character update.
    void Tick(float dt) {
        m_fFrameTime = dt;
        UpdateTimer();
    }
};

// Keeps a player at the origin, a fake cut-in field that records the starts, and a list of
// opponents. Opponents reach the registry only when a test calls Register after its Add calls, so
// a test can also run without any registry.
class GroupCutin : public testing::Test {
protected:
    GroupCutin() : motions(CommonMotions()), actions(PlayerActionFile()), params(OpenParams()), view(ViewOf(params)) {}
    void SetUp() override {
        // These checks sit in SetUp because a fatal failure here keeps the test body from running
        // on data that did not load.
        ASSERT_TRUE(motions.ok);
        ASSERT_TRUE(actions.ok);
        BindPlayer(player, motions, actions, view);
        player.SetActive(1);
        player.SetTeam(0);
        player.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
        manager.Init();
    }
    void TearDown() override {
        // Tests that never call Register have no registry to close. The opponents are still alive
        // at this point, since members are destroyed after TearDown.
        if (registry != nullptr) {
            registry->Exit();
        }
        manager.Exit();
    }
    // The defaults describe a thrown opponent, so the flags are spelled out just for the ones that
    // must not count as thrown.
    Opponent& Add(std::int32_t type, float x, bool airborne = true, bool hurt = true) {
        // Each opponent is allocated on its own, so the references handed out stay valid when the
        // vector grows.
        opponents.push_back(std::make_unique<Opponent>(type, x, airborne, hurt));
        return *opponents.back();
    }
    // The opponents as the registry's search table of the frame before.
    void Register() {
        // Casts are registered in the order they were added, which makes that order the table
        // order the expected lists rely on. The second ResetRegist closes the round just filled
        // and makes it the table that searches read; without it the opponents would not be found
        // yet.
        registry = std::make_unique<CActCastThreadCtrl>();
        registry->Init();
        registry->ResetRegist();
        for (const auto& o : opponents) {
            registry->RegistCast(o.get());
        }
        registry->RegistCast(&player);
        registry->ResetRegist();
    }
    // Returns the casts of the latest start. With no start it gives an empty list, so a refused
    // cut-in fails the comparison instead of reading past the end.
    std::vector<const CActCast*> Casts() const {
        return field.starts.empty() ? std::vector<const CActCast*>{} : field.starts.back().casts;
    }

    MotionSet motions;
    ActionTable actions;
    std::array<std::vector<sActionParam>, kActionKindCount> params;
    sActionParamTable view;
    LentPlayer player;
    FakeCutinField field;
    CActCastManager manager;
    // Declared before the registry, so the registry is destroyed while the opponents it was given
    // still exist.
    std::vector<std::unique_ptr<Opponent>> opponents;
    std::unique_ptr<CActCastThreadCtrl> registry;
};

// The pair finisher looks the pair up by its own id first: character 0 finishes its defeated partner 95
// lying in the pair action; 95 does not finish a defeated 0 the same way.
TEST_F(GroupCutin, thePairFinisherTakesOnlyItsOwnPairsDefeatedPartner) {
    CFieldCtrl stage;
    stage.Init();
    Opponent& other = Add(OBJ_TYPE_CHARA2, 3.0f, false, false);
    // Zero vitality and the pose (18, 1) together make the defeated partner; Add was told neither
    // airborne nor hurt.
    other.SetVitality(0.0f);
    other.m_actKind = 18;
    other.m_actNo = 1;
    Register();
    // Both rows use the same two bodies in the same state and swap the character ids, so the
    // different result can come only from which id looks the pair up.
    struct Row {
        std::int32_t self;
        std::int32_t partner;
        bool finishes;
    } rows[] = {{0, 95, true}, {95, 0, false}};
    for (const Row& row : rows) {
        // Cleared for each row so that the size below counts this row's start alone.
        field.starts.clear();
        player.SetCharaId(row.self);
        other.SetCharaId(row.partner);
        player.TryPairFinish();
        ASSERT_EQ(field.starts.size(), row.finishes ? 1u : 0u) << row.self << " with " << row.partner;
        if (row.finishes) {
            EXPECT_EQ(field.starts[0].kind, 40);
            EXPECT_FALSE(field.starts[0].held);
            EXPECT_EQ(Casts(), (std::vector<const CActCast*>{&other}));
        }
    }
    stage.Exit();
}

TEST_F(GroupCutin, isRefusedWithoutALiveHoldAnIdleFieldOrAFirstCast) {
    Opponent& held = Add(OBJ_TYPE_CHARA2, 3.0f);
    struct Case {
        const char* what;
        bool dead, noHold, heldGone, busy, noFirst;
    };
    // Each case breaks one condition, and the loop body writes all the others back to their valid
    // state. A refusal therefore belongs to the named condition and not to something left over
    // from the case before.
    for (const Case& c : {Case{"dead", true, false, false, false, false}, Case{"no hold", false, true, false, false, false},
                          Case{"held inactive", false, false, true, false, false},
                          Case{"field busy", false, false, false, true, false},
                          Case{"no first cast", false, false, false, false, true}}) {
        player.SetVitality(c.dead ? 0.0f : 100.0f);
        player.m_pHishouTarget = c.noHold ? nullptr : &held;
        held.SetActive(c.heldGone ? 0 : 1);
        field.idle = !c.busy;
        EXPECT_FALSE(player.StartGroupCutin(c.noFirst ? nullptr : &held, 50)) << c.what;
    }
    EXPECT_TRUE(field.starts.empty());
    EXPECT_FLOAT_EQ(player.m_vPos.x, 0.0f) << "the performer is not moved";
}

// No registry exists in this test, so no one can be found around and the held opponent fills the
// second place. The performer moves to the cast in second place: here the held one at x = 6, not
// the first at x = 2.
TEST_F(GroupCutin, withNothingAroundTheHeldOneFollowsTheFirstAndThePerformerStandsAtIt) {
    Opponent& first = Add(OBJ_TYPE_CHARA2, 2.0f);
    Opponent& held = Add(OBJ_TYPE_CHARA3, 6.0f, false, false);
    player.m_pHishouTarget = &held;
    ASSERT_TRUE(player.StartGroupCutin(&first, 50));
    ASSERT_EQ(field.starts.size(), 1u);
    EXPECT_EQ(field.starts[0].kind, 50);
    EXPECT_EQ(field.starts[0].caster, &player);
    EXPECT_EQ(Casts(), (std::vector<const CActCast*>{&first, &held}));
    EXPECT_FLOAT_EQ(player.m_vPos.x, 6.0f);
}

// Enemies thrown at x = 4 to 16 are taken while a player at 16 is refused, so the partner has a
// shorter reach than the enemies. The held opponent is neither airborne nor reeling and drops out
// of the list once others fill it.
TEST_F(GroupCutin, takesAThrownPlayerNearbyThenTheThrownEnemiesAroundUpToSixteen) {
    Opponent& first = Add(OBJ_TYPE_CHARA2, 1.0f);
    Opponent& held = Add(OBJ_TYPE_CHARA2, 2.0f, false, false);
    Add(OBJ_TYPE_PLAYER, 16.0f);                   // too far for a partner
    Opponent& partner = Add(OBJ_TYPE_PLAYER, 14.0f);
    Add(OBJ_TYPE_CHARA2, 26.0f);                   // too far
    Add(OBJ_TYPE_CHARA2, 3.0f, false, true);       // on the ground
    Add(OBJ_TYPE_CHARA3, 3.0f, true, false);       // not reeling
    std::vector<const CActCast*> thrown;
    // Twenty candidates of alternating types are more than the list can hold, which tests both
    // that either type counts and that the list is cut off.
    for (int i = 0; i < 20; ++i) {
        thrown.push_back(&Add(i % 2 == 0 ? OBJ_TYPE_CHARA2 : OBJ_TYPE_CHARA3, 4.0f + i));
    }
    Register();
    player.m_pHishouTarget = &held;
    ASSERT_TRUE(player.StartGroupCutin(&first, 60));
    // Three entries stand before the thrown enemies, so 13 more reach the limit of 16 and the last
    // 7 are left out.
    std::vector<const CActCast*> expected{&first, &partner, &first};
    expected.insert(expected.end(), thrown.begin(), thrown.begin() + 13);
    EXPECT_EQ(Casts(), expected) << "the first is thrown too: it comes again in table order";
    EXPECT_FLOAT_EQ(player.m_vPos.x, 14.0f) << "at the partner";
    const CastSubList* pairs = CActCastManager::GetSubList();
    // Stops the test before the list is read through a null pointer.
    ASSERT_NE(pairs, nullptr);
    // The performer is not in the pair pose yet: the first's entry purges its stale one.
    EXPECT_EQ(pairs->countB, 1u);
    EXPECT_EQ(pairs->listB[0].cast, &first);
}

// The first cast stands on the ground this time, so it is not found again as a thrown enemy. One
// entry plus 15 enemies makes 16, and the performer goes to the second cast, the enemy at x = 4.
TEST_F(GroupCutin, withoutAPlayerTheFirstThrownEnemyTakesTheSecondPlace) {
    Opponent& first = Add(OBJ_TYPE_CHARA2, 1.0f, false, false);
    Opponent& held = Add(OBJ_TYPE_CHARA2, 2.0f, false, false);
    std::vector<const CActCast*> thrown;
    for (int i = 0; i < 20; ++i) {
        thrown.push_back(&Add(OBJ_TYPE_CHARA2, 4.0f + i));
    }
    Register();
    player.m_pHishouTarget = &held;
    ASSERT_TRUE(player.StartGroupCutin(&first, 60));
    std::vector<const CActCast*> expected{&first};
    expected.insert(expected.end(), thrown.begin(), thrown.begin() + 15);
    EXPECT_EQ(Casts(), expected);
    EXPECT_FLOAT_EQ(player.m_vPos.x, 4.0f);
    EXPECT_EQ(CActCastManager::GetSubList()->countB, 0u) << "no player partner: no pair entry";
}

// Reuses the cut-in fixture's player, opponents and registry, and adds a brain and the shared game
// work values that the taunt depends on.
class Taunt : public GroupCutin {
protected:
    void SetUp() override {
        GroupCutin::SetUp();
        GetGameWork().player = 0;
        GetGameWork().chara[0].statisticC = 10000; // the taunt's rank
        player.SetBrainPtr(&pad);
    }
    void TearDown() override {
        // The brains are members of this class and are destroyed before the base's player, so the
        // pointer has to be taken away first.
        player.SetBrainPtr(nullptr);
        // The game work is shared by the whole process, so the values are put back for the tests
        // that run after this one.
        GetGameWork().player = savedPlayer;
        GetGameWork().chara[0].statisticC = savedStatistic;
        GroupCutin::TearDown();
    }
    // The taunt's request, then the round's hand-over.
    void TauntAndFlush() {
        player.TauntEnemies();
        player.FlushOutbox();
    }

    // The initializers run when the fixture is built, before SetUp overwrites the shared values,
    // so they hold what was there before.
    decltype(GetGameWork().player) savedPlayer = GetGameWork().player;
    decltype(GetGameWork().chara[0].statisticC) savedStatistic = GetGameWork().chara[0].statisticC;
    CBrainBase pad{kBrainKindPad};
    CBrainBase ai{2};
};

TEST_F(Taunt, pullsTheLiveOpponentsThatMoveNormallyForItsTime) {
    Opponent& zako = Add(OBJ_TYPE_CHARA2, 3.0f, false, false);
    Opponent& rival = Add(OBJ_TYPE_PLAYER, 5.0f, false, false);
    Opponent& dead = Add(OBJ_TYPE_CHARA2, 4.0f, false, false);
    // Differs from the pulled opponents in its vitality alone, just as the next one is told apart
    // by its character id 41.
    dead.SetVitality(0.0f);
    Opponent& special = Add(OBJ_TYPE_CHARA3, 6.0f, false, false);
    special.SetCharaId(41);
    Register();
    TauntAndFlush();
    EXPECT_EQ(zako.m_pForcedTarget, &player);
    EXPECT_FLOAT_EQ(zako.m_forcedTargetTime, 300.0f);
    EXPECT_EQ(rival.m_pForcedTarget, &player) << "any opponent character";
    EXPECT_EQ(dead.m_pForcedTarget, nullptr);
    EXPECT_EQ(special.m_pForcedTarget, nullptr) << "a special body keeps its own mind";
    // Two ticks of 200 against a time of 300: the first leaves 100 and the second would give -100,
    // which is held at 0.
    zako.Tick(200.0f);
    EXPECT_FLOAT_EQ(zako.m_forcedTargetTime, 100.0f);
    zako.Tick(200.0f);
    EXPECT_FLOAT_EQ(zako.m_forcedTargetTime, 0.0f) << "down to 0, not below";
}

// The order matters: the case without a registry has to run before Register. Every refusal leaves
// the target null, so one opponent serves all cases, and the last call succeeds with the same
// opponent once all conditions hold.
TEST_F(Taunt, needsThePadTheSkillAndARegistry) {
    Opponent& zako = Add(OBJ_TYPE_CHARA2, 3.0f, false, false);
    TauntAndFlush();
    EXPECT_EQ(zako.m_pForcedTarget, nullptr) << "no registry";
    Register();
    player.SetBrainPtr(&ai);
    TauntAndFlush();
    EXPECT_EQ(zako.m_pForcedTarget, nullptr) << "an AI's character";
    player.SetBrainPtr(&pad);
    // One below the 10000 that unlocks the skill, so this tests the exact limit.
    GetGameWork().chara[0].statisticC = 9999;
    TauntAndFlush();
    EXPECT_EQ(zako.m_pForcedTarget, nullptr) << "the skill is not unlocked";
    GetGameWork().chara[0].statisticC = 10000;
    TauntAndFlush();
    EXPECT_EQ(zako.m_pForcedTarget, &player);
}

} // namespace
