// The versus observer and its referees on bare characters: the points rule, the flag, death-match
// and survival ends, point drops through the item control, the point awards and the rankings.
#include "Game/Obj/Battle/BattleReferees.h"

#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Global/GameWork.h"
#include "Game/Obj/ActCast/AtkHitObj.h"
#include "Game/Obj/Chara/ActCharacter.h"
#include "Game/Obj/Item/ItemCtrl.h"
#include "Source_Dx11/System/GameClock.h"
#include "tests/Engine/File/ResourceTestData.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Puts two characters of 100 vitality into one observer as entries 0 and 1 and checks how downs,
// hits and kills move their points. A test calls a referee's handler directly or lets the
// observer's Update drive it, then reads the shared participant entries. OnDown, OnDamaged and
// AddScoreA are called on the struck side's referee, which credits the opponent's entry. The game
// clock and play work are shared between tests, so the fixture resets both before anyone joins.
// Drops adds the memory, file and item services that thrown points need.
class Fighter : public CActCharacter {
public:
    Fighter() {
        ResetData();
        SetObjType(OBJ_TYPE_CHARA2);
        SetMaxVitality(100.0f);
        SetVitality(100.0f);
    }
    // Exit runs here, while the CActCharacter part still exists.
    ~Fighter() override { Exit(); }
};

class Versus : public testing::Test {
protected:
    Versus() {
        Vyxlib::ResetGameTime();
        GetPlayWork() = PlayWork{};
        m_observer.Reset();
        m_a.SetTeam(0);
        m_b.SetTeam(1);
    }
    // Either referee may be null when a test needs rules for one side only. The referees are
    // locals of the test body and are destroyed before the fixture, so fixture teardown must not
    // update the observer.
    void JoinBoth(CBattleReferee* ra, CBattleReferee* rb) {
        m_observer.Join(0, &m_a, ra, 0);
        m_observer.Join(1, &m_b, rb, 1);
    }
    // Dereferences the entry unchecked, so JoinBoth has to come first.
    BattleParticipant& A() { return *m_observer.GetEntry(0); }
    BattleParticipant& B() { return *m_observer.GetEntry(1); }

    CBattleObserver m_observer;
    Fighter m_a;
    Fighter m_b;
};

TEST_F(Versus, everyChangeOfPointsStaysWithinZeroAndTheLimitOutsideModeFour) {
    struct Case {
        std::uint32_t mode, limit;
        std::int64_t asked;
        bool frozen;
        std::int32_t kept;
    };
    // A limit of 0 means no upper bound, so 123456 is kept whole, while below zero still becomes
    // 0. With limit 500, mode 2 cuts 900 to 500 but mode 4 keeps 900. Frozen entries stay at their
    // starting 7 whatever is asked, even -1.
    const Case cases[] = {
        {0, 0, -40, false, 0},     {0, 0, 123456, false, 123456}, {2, 500, 900, false, 500},
        {4, 500, 900, false, 900}, {2, 500, 300, true, 7},        {7, 0, -1, true, 7},
    };
    for (const Case& c : cases) {
        m_observer.SetMode(c.mode);
        m_observer.SetPointLimit(c.limit);
        m_observer.SetFrozen(c.frozen);
        BattleParticipant entry;
        entry.points = 7;
        m_observer.ClampPoints(entry, c.asked);
        EXPECT_EQ(entry.points, c.kept) << "mode " << c.mode << " asked " << c.asked;
    }
}

TEST_F(Versus, aFlagHolderAtOnePointDownedEndsAtZeroAndTheAttackerGainsIt) {
    CGetFlagReferee ra;
    CGetFlagReferee rb;
    JoinBoth(&ra, &rb);
    // One point is the edge case: the down takes the last one, which also makes team 1 count as
    // not alive.
    B().points = 1;
    rb.OnDown(&m_a);
    EXPECT_EQ(B().points, 0);
    EXPECT_EQ(A().points, 1);
    EXPECT_EQ(B().downs, 1);
    EXPECT_FALSE(m_observer.IsTeamAlive(1));
    // Not holding: only the base down.
    rb.OnDown(&m_a);
    EXPECT_EQ(A().points, 1);
    EXPECT_EQ(B().downs, 2);
}

TEST_F(Versus, theFlagHolderFightsHarderAndDrainsWhileTheOthersStayPlain) {
    CGetFlagReferee ra;
    JoinBoth(&ra, nullptr);
    A().points = 10;
    ra.Update();
    EXPECT_FLOAT_EQ(m_a.GetVersusFactor(0), 2.0f);
    EXPECT_FLOAT_EQ(m_a.GetVersusFactor(1), 1.5f);
    EXPECT_FLOAT_EQ(m_a.GetVersusFactor(2), 0.65f);
    EXPECT_LT(m_a.GetVitality(), 100.0f);
    // Losing the last point has to undo the boost, so the next Update must write the factors back
    // to 1 rather than just stop raising them.
    A().points = 0;
    ra.Update();
    EXPECT_FLOAT_EQ(m_a.GetVersusFactor(0), 1.0f);
    EXPECT_FLOAT_EQ(m_a.GetVersusFactor(2), 1.0f);
}

TEST_F(Versus, aLoneDeathMatchSurvivorEndsTheBattleHundredTwentyFramesLater) {
    CDeathMatchReferee ra;
    JoinBoth(&ra, nullptr);
    A().points = 3;
    B().points = 2;
    m_observer.Update();
    EXPECT_EQ(ra.GetTimer(), 0.0f) << "two standing restart the timer";
    EXPECT_FALSE(m_observer.IsEnded());
    // B's vitality is untouched; having no points is enough to leave A as the only one standing.
    B().points = 0;
    // Updates 1 to 119 must leave the battle running and the one after the loop must end it, so a
    // timer off by one either way fails.
    for (int frame = 1; frame < 120; ++frame) {
        m_observer.Update();
        ASSERT_FALSE(m_observer.IsEnded()) << frame;
    }
    m_observer.Update();
    EXPECT_TRUE(m_observer.IsEnded());
}

TEST_F(Versus, survivalEndsWhenNobodyStandsWithVitality) {
    CSurvivalReferee ra;
    JoinBoth(&ra, nullptr);
    EXPECT_FALSE(ra.IsEnd());
    // The two sides drop out differently: A has no vitality left, while B still has its 100 but is
    // marked out. Either is enough not to stand.
    m_a.SetVitality(0.0f);
    B().out = 1;
    EXPECT_TRUE(ra.IsEnd());
}

TEST_F(Versus, aCountedHitCreditsBothSidesAndALethalOneDownsTheTarget) {
    CBattleReferee ra;
    CBattleReferee rb;
    JoinBoth(&ra, &rb);
    AtkHitParam param;
    InitAtkHitParam(&param);
    // The attacker is found through the hit's owner, which is how A's entry gets the credit.
    param.m_pOwner = &m_a;
    CAtkHitObj hit;
    hit.Start(param);
    rb.OnDamaged(hit, false);
    EXPECT_EQ(B().hitsTaken, 0u) << "an uncounted hit is ignored";
    rb.OnDamaged(hit, true);
    EXPECT_EQ(rb.GetLastAttacker(), &m_a);
    EXPECT_EQ(A().hitsGiven, 1u);
    EXPECT_EQ(B().hitsTaken, 1u);
    EXPECT_EQ(A().scoreA, 0);
    // OnDamaged judges a kill by the vitality the target has when it is called. The same hit at
    // 100 vitality above gave no score, and at 0 it gives a score and a down.
    m_b.SetVitality(0.0f);
    rb.OnDamaged(hit, true);
    EXPECT_EQ(A().scoreA, 1);
    EXPECT_EQ(B().downs, 1);
    hit.Exit();
}

TEST_F(Versus, countedActionsAreKindOneOrTwoAndTheOnceRuleCountsEachOnlyOnce) {
    struct Case {
        std::int32_t kind, number, counted;
    };
    // The number means something only together with the kind: 7 counts under kind 4 but not under
    // kind 15, and 6 counts under 4 but not under 3.
    const Case cases[] = {{4, 6, 1},  {4, 7, 1},   {4, 8, 2},  {4, 5, 0},
                          {15, 9, 1}, {15, 10, 2}, {15, 7, 0}, {3, 6, 0}};
    for (const Case& c : cases) {
        m_a.SetActKind(c.kind);
        m_a.SetActNo(c.number);
        EXPECT_EQ(CBattleReferee::CountedKindOf(m_a), c.counted) << c.kind << "," << c.number;
    }
    CNinpoOnceHit once;
    JoinBoth(&once, nullptr);
    m_a.SetActKind(4);
    m_a.SetActNo(6);
    EXPECT_TRUE(once.IsCountedAction(&A(), 1));
    EXPECT_FALSE(once.IsCountedAction(&A(), 1));
    once.Update(); // still attacking
    EXPECT_FALSE(once.IsCountedAction(&A(), 1));
    // The once rule forgets an action only when an Update sees the character out of it. Without
    // the Update between the two kind changes, the last check would still be refused. The number
    // stays 6 throughout.
    m_a.SetActKind(0);
    once.Update();
    m_a.SetActKind(4);
    EXPECT_TRUE(once.IsCountedAction(&A(), 1));
}

TEST_F(Versus, aPointAwardEarlyInTheTimerToARankThreeCharacterGrowsTwice) {
    CPointReferee ra;
    CPointReferee rb;
    JoinBoth(&ra, &rb);
    m_b.CActCharacter::AddScore(10000);
    ASSERT_EQ(m_b.GetRank(), 3);
    // The timer that matters belongs to the receiver's referee, not to the one giving the award.
    rb.ResetTimer();
    ra.AwardPoints(&B(), 500);
    // Rank 3 turns 500 into 750, and the early timer raises that by a fifth to 900. At 601 the
    // early bonus is gone and only the 750 is added.
    EXPECT_EQ(B().points, 900);
    rb.SetTimer(601.0f);
    ra.AwardPoints(&B(), 500);
    EXPECT_EQ(B().points, 900 + 750);
}

TEST_F(Versus, aKillAwardsByTheTeamsRanks) {
    CPointReferee ra;
    CPointReferee rb;
    JoinBoth(&ra, &rb);
    // Level teams: the base award.
    rb.AddScoreA(&A(), 0);
    EXPECT_EQ(A().points, 1500);
    EXPECT_EQ(A().scoreA, 1);
    // A now leads: the base plus 5 % of the struck points.
    B().points = 1000;
    A().points = 2000;
    rb.AddScoreA(&A(), 15);
    // A held 2000 and gets 2250 for this kill, plus 50 as 5 % of B's 1000, which makes 4300.
    EXPECT_EQ(A().points, 2000 + 2250 + 50);
    // B behind the leader strikes it: 4000 plus 10 %.
    ra.AddScoreA(&B(), 0);
    // The 10 % is taken from A's 4300, giving 430. B still starts from 1000, so being struck
    // earlier cost it no points.
    EXPECT_EQ(B().points, 1000 + 4000 + 430);
}

TEST_F(Versus, ranksCountTheEntriesAboveAndBreakTiesByScoreDownsAndCounts) {
    // Teams 0, 1 and 2 tie on 10 points. Team 0 has no score and falls behind the other two, and
    // team 2's two downs put it below team 1. Teams with equal records share a rank: four entries
    // stand above the empty ones, so those get 4.
    std::array<BattleTeamTotal, CBattleObserver::kTeamRecords> totals{};
    totals[0].points = 10;
    totals[1].points = 10;
    totals[1].scoreA = 1;
    totals[2].points = 10;
    totals[2].scoreA = 1;
    totals[2].downs = 2;
    totals[3].points = 30;
    std::array<std::int32_t, CBattleObserver::kTeamRecords> ranks{};
    CBattleObserver::RankTeams(totals, &ranks);
    EXPECT_EQ(ranks[3], 0);
    EXPECT_EQ(ranks[1], 1);
    EXPECT_EQ(ranks[2], 2);
    EXPECT_EQ(ranks[0], 3);
    EXPECT_EQ(ranks[12], 4) << "the extra record ranks with the empty teams";
}

TEST_F(Versus, theObserverEndsAtThePointLimitExceptInTheWaveAndCountdownModes) {
    JoinBoth(nullptr, nullptr);
    m_observer.SetMode(2);
    m_observer.SetPointLimit(100);
    A().points = 99;
    m_observer.Update();
    EXPECT_FALSE(m_observer.IsEnded());
    A().points = 100;
    m_observer.Update();
    EXPECT_TRUE(m_observer.IsEnded());
    // A keeps its 100 points and the end flag is cleared by hand, so staying unended shows that
    // the mode 5 update itself dropped the limit to 0.
    m_observer.SetEnded(false);
    m_observer.SetMode(5);
    m_observer.Update();
    EXPECT_EQ(m_observer.GetPointLimit(), 0u);
    EXPECT_FALSE(m_observer.IsEnded());
}

TEST_F(Versus, teamKeyedHelpersActOnTheFirstEntryOfTheTeam) {
    JoinBoth(nullptr, nullptr);
    // No entry has team 7, and -1 tells that apart from a team with 0 points.
    EXPECT_EQ(m_observer.GetTeamPoints(7), -1);
    m_observer.SetTeamPoints(1, 40);
    // Taking 50 from 40 stops at 0 instead of going negative.
    m_observer.TakeTeamPoints(1, 50);
    EXPECT_EQ(m_observer.GetTeamPoints(1), 0);
    m_observer.SetTeamAlive(1, 0);
    m_observer.AddTeamScoreA(1);
    EXPECT_EQ(B().scoreA, 1);
    // The team was set to 0 just before, so it reads as alive here because the added score raised
    // it again.
    EXPECT_TRUE(m_observer.IsTeamAlive(1));
    m_observer.SetTeamLocked(1, true);
    m_observer.SetTeamAlive(1, 0);
    EXPECT_TRUE(m_observer.IsTeamAlive(1)) << "a locked team only takes 1";
    EXPECT_TRUE(m_observer.IsTeamAlive(12));
}

class Drops : public Versus {
protected:
    // A running loader over an empty folder: the drops' voices find no bank and stay quiet.
    Drops() {
        MemoryCtrl::Init();
        m_env = std::make_unique<restest::ResourceEnvironment>();
        m_folder = std::make_unique<restest::DataFolder>();
        EXPECT_TRUE(m_folder->InstallTable());
        m_items->Init();
    }
    // Takes the services down in the reverse of the order they came up, with the memory last since
    // the others were started on top of it.
    ~Drops() override {
        m_items->Exit();
        m_folder.reset();
        m_env.reset();
        MemoryCtrl::Exit();
    }
    // Returns the active items in slot order, which on a fresh controller is the order they were
    // thrown. The pointers refer to the controller's own items and hold only while it exists.
    std::vector<const CItem*> Live() {
        std::vector<const CItem*> out;
        for (std::int32_t i = 0; i < CItemCtrl::kItemCount; ++i) {
            if (m_items->GetItem(i).IsItemActive()) {
                out.push_back(&m_items->GetItem(i));
            }
        }
        return out;
    }
    std::unique_ptr<restest::ResourceEnvironment> m_env;
    std::unique_ptr<restest::DataFolder> m_folder;
    // Created before the constructor body and destroyed after the destructor body, so its Init and
    // Exit calls are what keep its work inside the life of the memory and file services.
    std::unique_ptr<CItemCtrl> m_items = std::make_unique<CItemCtrl>();
};

TEST_F(Drops, aDropOf237ThrowsHundredsTensAndOnesWalkingFourDirections) {
    PointDropRequest request;
    request.position = Vector4{1.0f, 2.0f, 3.0f, 1.0f};
    request.amount = 237;
    request.direction = 0;
    m_observer.DropPoints(request);
    const std::vector<const CItem*> items = Live();
    ASSERT_EQ(items.size(), 12u);
    const DropDirections dirs = MakeDropDirections();
    // 237 splits into 2 hundreds, 3 tens and 7 ones, 12 items in all. The direction index runs on
    // across the values, so the last ten, item 4, is back at direction 0.
    const std::int32_t values[] = {100, 100, 10, 10, 10, 1, 1, 1, 1, 1, 1, 1};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->GetKind(), 19);
        EXPECT_EQ(items[i]->GetValue(), values[i]) << i;
        EXPECT_FLOAT_EQ(items[i]->GetItemVelocity().x, dirs[i % 4].x) << i;
        EXPECT_FLOAT_EQ(items[i]->GetItemVelocity().z, dirs[i % 4].z) << i;
    }
}

TEST_F(Drops, aPantsDropThrowsAtMostTheOwnPoints) {
    CGetPantsReferee ra;
    JoinBoth(&ra, nullptr);
    A().points = 12;
    ra.OnEventF(nullptr); // asks 30
    EXPECT_EQ(A().points, 0);
    std::int32_t thrown = 0;
    for (const CItem* item : Live()) {
        thrown += item->GetValue();
    }
    EXPECT_EQ(thrown, 12);
    ra.OnPickup(7);
    EXPECT_EQ(A().points, 7);
}

} // namespace
