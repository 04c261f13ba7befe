// The head act a player's face is given for its action, without parts: which kind each action gives,
// the event actions that keep or clear it, and the embarrassed act's hold.
#include "Game/Global/ActionData.h"
#include "Game/Obj/Playable/ActPlayable.h"
#include "tests/Game/Obj/Playable/PlayerTestData.h"

#include <gtest/gtest.h>

namespace {

using namespace playertest;

struct HeadActCase {
    const char* name;
    std::int32_t category;
    std::int32_t number;
    std::int32_t kind; // the argument
    std::int32_t expected;
};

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
    player.SetHeadAct(-1);
    EXPECT_EQ(player.m_HeadActKind, 4) << "held over an action change";
    player.m_HeadActTime = 10.0f;
    player.SetHeadAct(4);
    EXPECT_FLOAT_EQ(player.m_HeadActTime, 180.0f) << "a second break restarts the hold";
    player.m_actKind = kActStand;
    player.UpdateHeadActByCostume(179.0f);
    EXPECT_EQ(player.m_HeadActKind, 4);
    player.UpdateHeadActByCostume(1.0f);
    EXPECT_EQ(player.m_HeadActKind, 0) << "the hold over, idle again";
    player.SetHeadAct(4);
    player.m_actKind = kActDead;
    player.SetHeadAct(-1);
    EXPECT_EQ(player.m_HeadActKind, 1) << "going down ends the hold";
}

} // namespace
