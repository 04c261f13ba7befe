// The head act a player's face is given for its action, without parts: which kind each action gives,
// the event actions that keep or clear it, and the embarrassed act's hold.
#include "Game/Global/ActionData.h"
#include "Game/Obj/Brain/BrainBase.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

namespace {

using namespace playertest;

// One action and the head act it must give. A kind of -1 gives none and lets the action choose.
struct HeadActCase {
    const char* name;
    std::int32_t category;
    std::int32_t number;
    std::int32_t kind; // the argument
    std::int32_t expected;
};

// Damage numbers 12 to 59 count as lying hurt and give 1, while 5 and 60 on either side give 3. A
// given kind replaces the action's own, 0 in place of the attack's 2, but not while down: there a
// given 2 still ends as 1.
const HeadActCase kHeadActCases[] = {
    {"standingIsIdle", kActStand, 0, -1, 0},
    {"anAttackIsFighting", kActAttack, 3, -1, 2},
    {"aGuardIsFighting", kActGuard, 0, -1, 2},
    {"aLightHitIsDamage", kActDamage, 5, -1, 3},
    {"lyingHurtFromTwelve", kActDamage, 12, -1, 1},
    {"lyingHurtToFiftyNine", kActDamage, 59, -1, 1},
    {"pastFiftyNineIsDamageAgain", kActDamage, 60, -1, 3},
    {"downIsHurt", kActDead, 1, -1, 1},
    {"eventThirtyNineChoosesTheEventFace", kActScript, 39, -1, 1},
    {"eventFortyClearsIt", kActScript, 40, -1, -1},
    {"aKindGivenOutsideTheDownWins", kActAttack, 3, 0, 0},
    {"aKindGivenWhileDownIsIgnored", kActDead, 1, 2, 1},
};

class PlayerHeadAct : public testing::TestWithParam<HeadActCase> {
protected:
    LentPlayer player;
};

TEST_P(PlayerHeadAct, followsTheAction) {
    const HeadActCase& row = GetParam();
    // The action is written directly into the fields, so the player needs no motions or action
    // table here.
    player.m_actKind = row.category;
    player.m_actNo = row.number;
    player.SetHeadAct(row.kind);
    EXPECT_EQ(player.m_HeadActKind, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayerHeadAct, testing::ValuesIn(kHeadActCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PlayerHeadActHold, theEmbarrassedActHoldsThroughActionsButNotDownThenGivesWayToIdle) {
    LentPlayer player;
    player.m_actKind = kActAttack;
    player.SetHeadAct(4);
    EXPECT_EQ(player.m_HeadActKind, 4);
    EXPECT_FLOAT_EQ(player.m_HeadActTime, 180.0f);
    // With no kind given an attack would choose 2, so the 4 that stays is the hold at work.
    player.SetHeadAct(-1);
    EXPECT_EQ(player.m_HeadActKind, 4) << "held over an action change";
    // Lowered so that the restart shows: without it the time would stay at 10.
    player.m_HeadActTime = 10.0f;
    player.SetHeadAct(4);
    EXPECT_FLOAT_EQ(player.m_HeadActTime, 180.0f) << "a second break restarts the hold";
    player.m_actKind = kActStand;
    // This leaves 1 of the 180. The next call brings the hold to 0, and the standing action then
    // gives idle.
    player.UpdateHeadActByCostume(179.0f);
    EXPECT_EQ(player.m_HeadActKind, 4);
    player.UpdateHeadActByCostume(1.0f);
    EXPECT_EQ(player.m_HeadActKind, 0) << "the hold over, idle again";
    // A new hold of 180 starts, and going down ends it at once with no time passed.
    player.SetHeadAct(4);
    player.m_actKind = kActDead;
    player.SetHeadAct(-1);
    EXPECT_EQ(player.m_HeadActKind, 1) << "going down ends the hold";
}

TEST(PlayerLookTarget, thePadLooksAtTheHeldOneInAFlyingSpecialAndTheAiOnlyAtALiveLockOnInRange) {
    LentPlayer player;
    LentPlayer held;
    LentPlayer locked;
    CBrainBase pad{kBrainKindPad};
    CBrainBase ai{2};
    player.SetPos({0.0f, 0.0f, 0.0f, 1.0f});
    locked.SetPos({0.0f, 0.0f, 3.0f, 1.0f});
    locked.SetVitality(100.0f);
    player.m_pLockOnTarget = &locked;
    player.m_pHishouTarget = &held;
    struct Row {
        CBrainBase* brain;
        float hishouTime;
        float lockedVitality;
        float range;
        const CActCharacter* expected;
        const char* what;
    };
    // The lock-on stands 3 away, inside a range of 10 and outside a range of 1. A flying special
    // is on with a time of 10 and off with -1; it changes the pad's answer but not the AI's.
    const Row rows[] = {
        {&pad, 10.0f, 100.0f, 10.0f, &held, "the pad in a flying special: the held one"},
        {&pad, -1.0f, 100.0f, 10.0f, &locked, "the pad otherwise: its lock-on"},
        {&ai, 10.0f, 100.0f, 10.0f, &locked, "the AI: its lock-on, special or not"},
        {&ai, -1.0f, 0.0f, 10.0f, nullptr, "the AI: not a fallen one"},
        {&ai, -1.0f, 100.0f, 1.0f, nullptr, "the AI: not one out of range"},
    };
    for (const Row& row : rows) {
        player.SetBrainPtr(row.brain);
        player.m_hishouTime = row.hishouTime;
        locked.SetVitality(row.lockedVitality);
        EXPECT_EQ(player.GetLookTarget(row.range), row.expected) << row.what;
    }
    // The targets and brains are locals declared after the player and so are destroyed before it.
    // Its pointers to them are cleared while they still exist.
    player.m_pLockOnTarget = nullptr;
    player.m_pHishouTarget = nullptr;
    player.SetBrainPtr(nullptr);
}

} // namespace
