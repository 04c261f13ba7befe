// The final battle's stage director over bodies the test holds: the formation choice on a seeded
// engine, the rings that share their turn, and a two-stage table played from the first placement to
// the second stage's set-up.
#include "Game/Obj/Brain/BrainPad.h"
#include "Game/Obj/CObj/GimmickParameter.h"
#include "Game/Obj/Enemy/EnemyCtrl.h"
#include "Game/Obj/Player/PlayerCtrl.h"
#include "Game/Scene/FinalBattle/StageDirector.h"
#include "Game/Global/GameWork.h"
#include "tests/Game/Scene/FinalBattle/FighterBodies.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

using namespace final_battle;
using finalbattletest::Fighter;

// The bodies the enemy controller would list, the loader and the sound banks as the test sets them.
class HeldDirector : public CStageDirector {
public:
    // The order of this list is the order in which the director sees the bodies, so it also
    // decides each body's place in the parking ring.
    std::vector<Fighter*> fighters;
    std::vector<EnemyAppearRecord> appeared;
    std::vector<std::int32_t> requested;
    std::vector<std::int32_t> released;
    // While set, TryAdvance refuses to change the stage even when the fighters have settled.
    bool busy = false;
    std::int32_t registered = 0;

protected:
    std::int32_t ListFighters(CActPlayable* out[kFighterMax]) override {
        std::int32_t n = 0;
        for (Fighter* f : fighters) {
            out[n++] = f;
        }
        return n;
    }
    void Appear(const EnemyAppearRecord& record) override { appeared.push_back(record); }
    bool IsLoaderBusy() const override { return busy; }
    void RegisterBanks() override { ++registered; }
    void RequestBank(std::int32_t bank) override { requested.push_back(bank); }
    void ReleaseBank(std::int32_t bank) override { released.push_back(bank); }
    // No bank counts as held at any time, so the requests the tests see do not depend on what was
    // loaded earlier.
    bool IsBankHeld(std::int32_t) const override { return false; }
};

Vector4 PosOf(const CActCharacter& c) {
    Vector4 p;
    c.GetPos(&p);
    return p;
}

// A seed whose first draw of 0..99 satisfies `want`.
std::uint32_t SeedDrawing(const std::function<bool(std::int32_t)>& want) {
    // Tries seeds 1, 2, 3 and so on, with no upper limit, so the condition must be one that some
    // draw of 0 to 99 can meet. The engine is left one draw past the seed it returns, and the
    // caller has to seed again before using it.
    for (std::uint32_t seed = 1;; ++seed) {
        CGimmickParameter::SeedRandom(seed);
        if (want(CGimmickParameter::RandomInt(0, 99))) {
            return seed;
        }
    }
}

class Director : public finalbattletest::FighterBodies {
protected:
    void SetUp() override {
        FighterBodies::SetUp();
        // Party {0} against {1, 2}, then {0, 10} against {3}; 3 brings no sound bank of its own.
        table = FinalBattleTable{};
        for (const int id : {0, 1, 2, 3, 10}) {
            table.state[id] = 1;
        }
        table.state[3] = 2;
        table.count = 2;
        table.stages[0] = {{0, -1, -1, -1, -1}, {1, 2, -1, -1, -1}};
        table.stages[1] = {{0, 10, -1, -1, -1}, {3, -1, -1, -1, -1}};
        // The unused stages are filled with -1 by hand, since a slot left at 0 would name
        // character 0.
        for (std::size_t s = 2; s < kStageMax; ++s) {
            table.stages[s] = {{-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}};
        }
        for (const int id : {0, 1, 2, 3, 10}) {
            director.fighters.push_back(&AddFighter(id));
        }
        // The director is given addresses, not values. A test may therefore change the table after
        // Bind and the director works from the change, and these members have to outlive its use
        // of them.
        links.player = &player;
        links.pad = &pad;
        director.Bind(nullptr, &links, &table);
    }
    // The bodies go before the pad brain some of them hold.
    void TearDown() override {
        // The player controller lets go of its body before the bodies are destroyed, so it is not
        // left pointing at one that is gone.
        player.SetFirstPlayer(nullptr);
        bodies.clear();
    }

    // Searches by the id a body has now, not the one it was made with. After SetCharaId(20) on
    // body 10, Body(20) finds it and Body(10) fails.
    Fighter& Body(std::int32_t id) {
        for (Fighter* f : director.fighters) {
            if (f->GetCharaId() == id) {
                return *f;
            }
        }
        ADD_FAILURE() << "no body " << id;
        // ADD_FAILURE marks the test as failed but does not leave the function, and a reference
        // has to be returned, so the first body stands in.
        return *director.fighters.front();
    }
    // What the scene does before play: every fighter made and parked, then the first stage placed.
    void StartBattle() {
        // The order is fixed: Park does nothing before fighters have been made, and the two
        // placing calls take their fighters out of the ring that Park has put everyone in. The -1
        // means that no slot is singled out and all are parked.
        director.AppearAll(30, nullptr);
        director.Park(-1);
        director.PlaceParty();
        director.PlaceOpponents();
    }
    // TryAdvance holds the stage while a fighter is still in another action such as damage, so
    // tests call this before they expect it to succeed.
    void SettleAll() {
        for (Fighter* f : director.fighters) {
            f->Enter(kActStand, 0);
        }
    }

    FinalBattleTable table{};
    CPlayerCtrl player;
    CBrainPad pad;
    ControlLinks links;
    HeldDirector director;
};

// One case of the formation choice: where the local body stands, how much vitality it has and what
// the first draw must be like. The draw is given as a condition and turned into a seed by
// SeedDrawing, so the rows hold for whatever numbers the engine gives.
struct FormationRow {
    const char* name;
    bool local;
    Vector4 pos;
    float life;                             // of 300
    std::function<bool(std::int32_t)> draw; // null: the engine is not drawn
    Formation expected;
};

TEST_F(Director, theOpponentsFormationFollowsTheLocalBodyAndOneDraw) {
    // Distance is tested first: (5, 5) lies 7.07 from the centre, just over 7, and gives A without
    // a draw, while (1, 1) lies at 1.41 and goes on to draw. An odd draw with vitality at 150 of
    // 300 gives C. The other drawn rows are split at 50, A below and B from there up.
    const FormationRow rows[] = {
        {"noLocalBody", false, {}, 300.0f, nullptr, Formation::B},
        {"fartherThanSeven", true, {5.0f, 0.0f, 5.0f, 0.0f}, 300.0f, nullptr, Formation::A},
        {"oddDrawLowLife", true, {1.0f, 0.0f, 1.0f, 0.0f}, 150.0f, [](int r) { return r % 2 == 1 && r < 50; },
         Formation::C},
        {"oddDrawHighLifeBelowFifty", true, {1.0f, 0.0f, 1.0f, 0.0f}, 240.0f,
         [](int r) { return r % 2 == 1 && r < 50; }, Formation::A},
        {"oddDrawHighLifeFromFifty", true, {}, 240.0f, [](int r) { return r % 2 == 1 && r >= 50; }, Formation::B},
        {"evenDrawLowLifeBelowFifty", true, {}, 30.0f, [](int r) { return r % 2 == 0 && r < 50; }, Formation::A},
        {"evenDrawLowLifeFromFifty", true, {}, 30.0f, [](int r) { return r % 2 == 0 && r >= 50; }, Formation::B},
    };
    Fighter& local = Body(0);
    for (const FormationRow& row : rows) {
        SCOPED_TRACE(row.name);
        local.SetPos(row.pos);
        local.SetVitality(row.life);
        const std::uint32_t seed = row.draw ? SeedDrawing(row.draw) : 7u;
        CGimmickParameter::SeedRandom(seed);
        // Notes what this seed draws first, then seeds again so that the choice starts from the
        // same point. If the choice drew nothing, the next draw after it is still this first one.
        const std::int32_t first = CGimmickParameter::RandomInt(0, 99);
        CGimmickParameter::SeedRandom(seed);
        EXPECT_EQ(ChooseFormation(row.local ? &local : nullptr), row.expected);
        if (!row.draw) {
            EXPECT_EQ(CGimmickParameter::RandomInt(0, 99), first) << "no draw without a choice to make";
        }
    }
}

TEST_F(Director, ringsWithNobodyToShareTheirTurnPlaceNothing) {
    // The 9s are marks: a refused call must leave them as they are.
    Vector4 pos{9.0f, 9.0f, 9.0f, 0.0f};
    float angle = 0.0f;
    // The count of sharers is 0 here, and formations B and C divide the turn by it. Formation A
    // below accepts the same 0, because its angle comes from the local body's direction.
    EXPECT_FALSE(FormationPoint(Formation::B, 0, 0, {}, &pos, &angle));
    EXPECT_FALSE(FormationPoint(Formation::C, 0, 0, {}, &pos, &angle));
    EXPECT_FLOAT_EQ(pos.x, 9.0f);
    // Formation A opposes the local body: behind the centre from it, at 18 × 0.5555.
    ASSERT_TRUE(FormationPoint(Formation::A, 0, 0, {0.0f, 0.0f, 5.0f, 0.0f}, &pos, &angle));
    EXPECT_NEAR(pos.z, -18.0f * 0.5555f, 1e-4f);
    EXPECT_NEAR(pos.x, 0.0f, 1e-4f);
    // Formation C stands close around the local body.
    ASSERT_TRUE(FormationPoint(Formation::C, 1, 2, {4.0f, 0.0f, 4.0f, 0.0f}, &pos, &angle));
    EXPECT_NEAR(pos.z, 4.0f - 18.0f * 0.111111f, 1e-4f);

    // Nothing made, nothing parked (the ring's step would divide by none).
    const Vector4 before = PosOf(Body(1));
    director.Park(-1);
    EXPECT_FALSE(Body(1).IsStandBy());
    EXPECT_FLOAT_EQ(PosOf(Body(1)).z, before.z);
}

TEST_F(Director, everyFlaggedCharacterIsMadeOnceAndParkedInTheRing) {
    // Set after Bind, and still counted below: the five of the fixture and this one make 6.
    table.state[20] = 1;
    director.fighters.push_back(&AddFighter(20));

    director.AppearAll(30, nullptr);
    ASSERT_EQ(director.appeared.size(), 6u);
    EXPECT_EQ(director.GetAppeared(), 6);
    for (std::size_t i = 0; i < director.appeared.size(); ++i) {
        EXPECT_EQ(director.appeared[i].Level, 30);
        // Indices run from 0 without gaps, although the ids 0, 1, 2, 3, 10 and 20 have them.
        EXPECT_EQ(director.appeared[i].PlacementIndex, static_cast<std::int32_t>(i));
    }
    director.Park(-1);
    for (std::size_t k = 0; k < director.fighters.size(); ++k) {
        const Fighter& f = *director.fighters[k];
        // Six fighters stand a sixth of a turn apart at radius 18. For k = 1 the angle is 60
        // degrees, which gives x = 15.59 and z = 9.
        const float a = static_cast<float>(k) * 2.0f * std::numbers::pi_v<float> / 6.0f;
        EXPECT_TRUE(f.IsStandBy());
        // Team 11 and flags 18 belong to the parked state. Placing a fighter changes them: a
        // placed opponent has flags 1 and a placed party member team 0.
        EXPECT_EQ(f.GetTeam(), 11);
        EXPECT_EQ(f.GetFlags(), 18u);
        EXPECT_NEAR(PosOf(f).x, 18.0f * std::sin(a), 1e-4f);
        EXPECT_NEAR(PosOf(f).z, 18.0f * std::cos(a), 1e-4f);
        EXPECT_EQ(f.IsActive(), f.GetCharaId() != 20) << "the second form waits inactive";
    }
}

TEST_F(Director, aTwoStageBattleHandsOverTheLeaderAndParksOnlyWhoLeaves) {
    StartBattle();
    EXPECT_EQ(player.GetPlayable(0), &Body(0)) << "the first stage's leader is the player's";
    EXPECT_TRUE(Body(0).IsPadBrain());
    EXPECT_EQ(director.GetOpponents(), 2);
    for (const int id : {1, 2}) {
        EXPECT_FALSE(Body(id).IsStandBy());
        EXPECT_EQ(Body(id).GetFlags(), 1u);
        EXPECT_FLOAT_EQ(Body(id).GetVitality(), 300.0f);
    }
    EXPECT_TRUE(Body(3).IsStandBy()) << "the second stage's opponent waits parked";
    // The scene's first stage change takes the table to stage 1 (stage 0 fought).
    SettleAll();
    director.PrepareNextStage();
    ASSERT_TRUE(director.TryAdvance());
    // The number runs one ahead of the table's row: stage 1 is fought by row 0's opponents 1 and
    // 2, and stage 2 by row 1's opponent 3.
    ASSERT_EQ(director.GetStage(), 1);
    EXPECT_FALSE(director.IsStageDown());

    // One opponent down is not enough; the stage is down when both have entered the dead action.
    Body(1).Enter(kActDead, 2);
    EXPECT_FALSE(director.IsStageDown());
    Body(2).Enter(kActDead, 2);
    EXPECT_TRUE(director.IsStageDown());

    director.PrepareNextStage();
    // Slots 0 to 4 are the party and 5 to 9 the opponents, compared between row 0 and row 1. Slot
    // 0 keeps character 0, slot 1 goes from empty to 10, slot 5 from 1 to 3, and slot 6 from 2 to
    // empty.
    EXPECT_FALSE(director.IsChanged(0)) << "the leader stays";
    EXPECT_TRUE(director.IsChanged(1));
    EXPECT_TRUE(director.IsChanged(5));
    EXPECT_TRUE(director.IsChanged(6));
    // A character's bank is its id + 9, so these are the banks of 0, 1 and 2. The leader's bank is
    // released too, though he stays, and is requested again with the next stage's.
    EXPECT_EQ(director.released, (std::vector<std::int32_t>{9, 10, 11}));
    director.LoadNextBanks();
    EXPECT_EQ(director.requested, (std::vector<std::int32_t>{9, 19})) << "3 brings no bank";

    // An arbitrary spot, so that a leader parked or placed again by the stage change would be
    // noticed by his position.
    Body(0).SetPos({2.0f, 0.0f, 3.0f, 0.0f});
    director.busy = true;
    EXPECT_FALSE(director.TryAdvance());
    director.busy = false;
    // Fighter 10 has not been placed yet, but any listed body that is still in an action keeps the
    // change from happening.
    Body(10).Enter(kActDamage, 8);
    EXPECT_FALSE(director.TryAdvance()) << "a fighter that has not settled holds the stage";
    SettleAll();
    ASSERT_TRUE(director.TryAdvance());
    EXPECT_EQ(director.GetStage(), 2);
    EXPECT_FALSE(Body(0).IsStandBy()) << "an unchanged slot is not parked";
    EXPECT_NEAR(PosOf(Body(0)).x, 2.0f, 1e-5f);
    EXPECT_FALSE(Body(10).IsStandBy());
    EXPECT_EQ(Body(10).GetTeam(), 0);
    EXPECT_FALSE(Body(3).IsStandBy());
    EXPECT_TRUE(Body(1).IsStandBy());
    EXPECT_TRUE(Body(2).IsStandBy());
    EXPECT_EQ(director.registered, 2);
}

TEST_F(Director, aSwitchHandsThePadToTheNewBodyWithItsHeatEmpty) {
    StartBattle();
    ASSERT_TRUE(Body(0).IsPadBrain());
    // Heat is given first, so the zeros at the end come from the switch and not from a fresh body.
    Body(10).SetHeatStock(2);
    Body(10).SetHeatGauge(0.5f);
    director.SwitchPlayer(10);
    EXPECT_EQ(player.GetPlayable(0), &Body(10));
    EXPECT_TRUE(Body(10).IsPadBrain());
    EXPECT_EQ(GetGameWork().player, 10u);
    EXPECT_EQ(Body(10).GetHeatStock(), 0);
    EXPECT_FLOAT_EQ(Body(10).GetHeatGauge(), 0.0f);
}

TEST_F(Director, theSecondFormAsLocalBodySwitchesNobody) {
    director.AppearAll(30, nullptr);
    // Gives body 10 the id of the second form, 20, and makes it the player's body. PlaceParty
    // would otherwise hand the pad to the stage's leader, character 0.
    Body(10).SetCharaId(20);
    player.SetFirstPlayer(&Body(20));
    director.PlaceParty();
    EXPECT_EQ(player.GetPlayable(0), &Body(20));
    EXPECT_FALSE(Body(0).IsPadBrain());
}

TEST_F(Director, aTableWithoutStagesIsDownAtOnce) {
    // The rows of the table stay filled; the count alone makes the director find no leader and no
    // opponents. With nobody to beat, the stage is down from the start.
    table.count = 0;
    StartBattle();
    EXPECT_EQ(director.GetOpponents(), 0);
    EXPECT_TRUE(director.IsStageDown());
    EXPECT_EQ(director.GetLeader(0), -1);
}

// The bank is the id + 9: 4 gives 13 and 69 gives 78. State 2 means the character brings no bank,
// and -1 is the answer for that as well as for an empty slot.
TEST(StageSoundBank, aCharactersBankUnlessItBringsNoneOrPassesTheLast) {
    FinalBattleTable table{};
    table.state[4] = 1;
    table.state[5] = 2;
    table.state[69] = 1;
    EXPECT_EQ(StageSoundBank(table, 4), 13);
    EXPECT_EQ(StageSoundBank(table, 5), -1);
    EXPECT_EQ(StageSoundBank(table, 69), 78);
    EXPECT_EQ(StageSoundBank(table, -1), -1);
    EXPECT_EQ(StageSoundBank(table, 123), -1) << "bank 132 is past the last";
}

} // namespace
