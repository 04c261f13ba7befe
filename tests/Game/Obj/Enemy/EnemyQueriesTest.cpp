// The enemy controller's answers to the AI: attack weights and permissions, room and crowd, role
// choice, groups, cooperative slots, formations, the dancers' spots and routes.
#include "Source_Dx11/System/Random.h"
#include "tests/Game/Obj/Enemy/EnemyFixture.h"
#include "tests/Game/Obj/Zako/ZakoTestHits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using enemytest::EnemyWorld;
using enemytest::Record;

// The tests address enemies by slot number: after the fresh controller state, appearances fill
// slots 0, 1, 2 and so on, and a second PlaceMany carries on where the first stopped.
class EnemyQueriesTest : public enemytest::EnemySuite {
protected:
    // n enemies of `id` at `at`, set up; the first slot.
    void PlaceMany(std::int32_t n, std::int32_t id, const Vector4& at) {
        // ASSERT_NE returns from this helper alone, so a failed appearance is reported but the
        // calling test still runs on with fewer enemies than it asked for.
        for (std::int32_t k = 0; k < n; ++k) {
            ASSERT_NE(enemies->Appear(Record(id, at.x, at.y, at.z), 1, false), nullptr);
        }
        enemies->AppearSetup();
        s_world->Vitalize();
    }
    // Kind `id`'s counts of roles 1, 2 and 3.
    std::vector<std::int32_t> RoleCounts(std::int32_t id) const {
        // The counts start at -1, which no count can be, so an output that GetRoleCounts leaves
        // unwritten shows up in the comparison instead of passing for zero.
        std::int32_t r1 = -1;
        std::int32_t r2 = -1;
        std::int32_t r3 = -1;
        // The outputs come in the order role 2, role 3, role 1; the return below puts them back in
        // role order.
        enemies->GetRoleCounts(id, &r2, &r3, &r1);
        return {r1, r2, r3};
    }
};

TEST_F(EnemyQueriesTest, attackWeightIsWholeAloneAndNoneWithSixSameKindAttackers) {
    PlaceMany(1, 70, Vector4{});
    CActCharacter* asking = enemies->GetActor(0);
    asking->SetObjType(OBJ_TYPE_CHARA2);
    CActZako target;
    target.ResetData();
    EXPECT_FLOAT_EQ(enemies->GetAttackWeight(asking, 70, &target), 1.0f);
    // These six take slots 1 to 6 beside the asking enemy in slot 0, which is why the loop starts
    // at 1.
    PlaceMany(6, 70, Vector4{});
    for (std::int32_t i = 1; i < 7; ++i) {
        CActCharacter* other = enemies->GetActor(i);
        other->SetObjType(OBJ_TYPE_CHARA2);
        // An enemy weighs on the answer here by its attack action (category 4) together with a
        // brain aimed at the same target, so both are set on each of the six.
        other->SetActKind(4);
        enemies->Slot(i).Brain.SetTarget(&target);
    }
    EXPECT_FLOAT_EQ(enemies->GetAttackWeight(asking, 70, &target), 0.0f);
    // The kind is taken from the argument and not from the asking enemy. The same six attackers
    // give 0 when asked for their own kind 70, but 1 / (6 * 0.6), about 0.28, when asked for kind
    // 71.
    EXPECT_FLOAT_EQ(enemies->GetAttackWeight(asking, 71, &target), 1.0f / 3.6f) << "six of 0.6, none of its kind";
}

TEST_F(EnemyQueriesTest, theCloseRingAdmitsUpTo7) {
    CActZako target;
    target.ResetData();
    // Eight stand ready from the start but only seven get the target, so the eighth can close the
    // ring later without another appearance.
    PlaceMany(8, 70, Vector4{});
    for (std::int32_t i = 0; i < 7; ++i) {
        enemies->Slot(i).Brain.SetTarget(&target);
    }
    enemies->Update(1.0f);
    bool a = false;
    bool b = false;
    bool c = false;
    // The return value is not a summary of the three flags: it is false here although all three
    // rings are open. A caller has to read the flags.
    EXPECT_FALSE(enemies->GetAttackPermission(&target, &a, &b, &c));
    EXPECT_TRUE(a && b && c);
    enemies->Slot(7).Brain.SetTarget(&target);
    enemies->Update(1.0f);
    enemies->GetAttackPermission(&target, &a, &b, &c);
    EXPECT_FALSE(a);
    EXPECT_TRUE(b && c);
    // With no target the three flags are written as open, even though the first was left closed by
    // the call before.
    enemies->GetAttackPermission(nullptr, &a, &b, &c);
    EXPECT_TRUE(a && b && c);
}

// Each role's ring closes at its own count of brains of that role on one target: 8 in role 0, 36 in
// role 1, 51 in role 2; the other two stay open.
TEST_F(EnemyQueriesTest, eachRolesRingClosesAtItsOwnCount) {
    struct Case {
        std::int32_t role;
        // The largest number of brains at which the ring is still open; one more closes it, so 7,
        // 35 and 50 here stand for the limits 8, 36 and 51.
        std::int32_t open;
    };
    for (const Case c : {Case{0, 7}, Case{1, 35}, Case{2, 50}}) {
        SCOPED_TRACE(c.role);
        // The framework runs SetUp once for the whole test, so each case calls it again. Otherwise
        // the eight enemies of the first case would keep slots 0 to 7 and the slot numbers below
        // would point at them.
        EnemySuite::SetUp();
        CActZako target;
        target.ResetData();
        PlaceMany(c.open + 1, 70, Vector4{});
        for (std::int32_t i = 0; i <= c.open; ++i) {
            enemies->Slot(i).Brain.SetRole(c.role);
            // The last enemy has the role but no target, which leaves exactly c.open brains on the
            // target for the first question.
            enemies->Slot(i).Brain.SetTarget(i < c.open ? &target : nullptr);
        }
        bool open[3] = {};
        enemies->Update(1.0f);
        enemies->GetAttackPermission(&target, &open[0], &open[1], &open[2]);
        EXPECT_TRUE(open[0] && open[1] && open[2]) << c.open << " of the role";
        enemies->Slot(c.open).Brain.SetTarget(&target);
        enemies->Update(1.0f);
        enemies->GetAttackPermission(&target, &open[0], &open[1], &open[2]);
        for (std::int32_t r = 0; r < 3; ++r) {
            // Just the ring of the case's role may be shut: with 36 brains of role 1 the flags are
            // open, closed, open.
            EXPECT_EQ(open[r], r != c.role) << "ring " << r << " with " << c.open + 1 << " of role " << c.role;
        }
    }
}

// The kind's role counts are the common enemies moving this frame (action category 1), by their brains'
// roles 0, 1, 2 as roles 1, 2, 3; the next frame counts afresh.
TEST_F(EnemyQueriesTest, movingCommonEnemiesCountForTheirKindsRoles) {
    PlaceMany(6, 72, Vector4{});
    const std::int32_t roles[6] = {0, 1, 1, 2, 2, 2};
    for (std::int32_t i = 0; i < 6; ++i) {
        enemies->Slot(i).Brain.SetRole(roles[i]);
        // Slots 0 to 4 move and the sixth attacks. Their roles 0, 1, 1, 2, 2 give the counts 1, 2,
        // 2; the sixth has role 2 and would make the last count 3 if it were included.
        enemies->GetActor(i)->SetActKind(i < 5 ? 1 : 4);
    }
    enemies->Update(1.0f);
    EXPECT_EQ(RoleCounts(72), (std::vector<std::int32_t>{1, 2, 2})) << "the attacking one is not counted";
    // Role 1 has one enemy against two in each of the others, so there is no tie and the choice
    // does not depend on the random numbers.
    EXPECT_EQ(enemies->ChooseRole(72), 1);
    for (std::int32_t i = 0; i < 6; ++i) {
        enemies->GetActor(i)->SetActKind(0);
    }
    enemies->Update(1.0f);
    EXPECT_EQ(RoleCounts(72), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(EnemyQueriesTest, roomEndsWith35EnemiesWithin8) {
    // These stand just inside the radius of 8 and the next five just outside it. If those five
    // counted, taking one enemy away below would not make room again.
    PlaceMany(34, 70, Vector4{7.9f, 0.0f, 0.0f, 1.0f});
    PlaceMany(5, 70, Vector4{8.5f, 0.0f, 0.0f, 1.0f});
    PlaceMany(1, 71, Vector4{});
    // The slots are 0 to 33, 34 to 38, then this one. It is of another kind than the crowd, so the
    // count goes by distance and not by kind.
    CActCharacter* asking = enemies->GetActor(39);
    EXPECT_FALSE(enemies->HasRoom(asking)) << "34 and itself";
    // An inactive enemy drops out at once, with no Update between: 33 others and the asking one
    // make 34, one below the limit.
    enemies->GetActor(0)->SetActive(0);
    EXPECT_TRUE(enemies->HasRoom(asking));
}

TEST_F(EnemyQueriesTest, theCrowdFactorRisesAt40And60) {
    // The three placements add up to 39, 40 and 60 enemies, so the steps are met from just below
    // 40, at 40 and at 60.
    PlaceMany(39, 70, Vector4{});
    EXPECT_FLOAT_EQ(enemies->GetCrowdFactor(), 4.0f);
    PlaceMany(1, 70, Vector4{});
    EXPECT_FLOAT_EQ(enemies->GetCrowdFactor(), 5.0f);
    PlaceMany(20, 70, Vector4{});
    EXPECT_FLOAT_EQ(enemies->GetCrowdFactor(), 6.0f);
}

TEST_F(EnemyQueriesTest, theActionLimitCountsTheShownEnemiesActionsAsTheFrameStarted) {
    PlaceMany(22, 70, Vector4{});
    for (std::int32_t i = 0; i < 22; ++i) {
        enemies->GetActor(i)->SetVisible(true);
        // Slots 0 to 20 are in action 6 and slot 21 is in action 0, which makes 21 shown enemies
        // in the action.
        enemies->GetActor(i)->SetActKind(i < 21 ? 6 : 0);
    }
    enemies->Update(1.0f);
    EXPECT_FALSE(enemies->IsActionBelowLimit(6)) << "21 in the action";
    EXPECT_TRUE(enemies->IsActionBelowLimit(0));
    // What the enemies' own jobs change meanwhile counts from the next frame.
    enemies->GetActor(0)->SetActKind(0);
    enemies->GetActor(1)->SetVisible(false);
    EXPECT_FALSE(enemies->IsActionBelowLimit(6));
    enemies->Update(1.0f);
    // Slot 0 has left the action and slot 1 is hidden, so this frame counts 19.
    EXPECT_TRUE(enemies->IsActionBelowLimit(6));
    // Slot 21 joins the action and slot 1, still in it, is shown again: 19 and 2 are 21, over the
    // limit once more.
    enemies->GetActor(21)->SetActKind(6);
    enemies->GetActor(1)->SetVisible(true);
    enemies->Update(1.0f);
    EXPECT_FALSE(enemies->IsActionBelowLimit(6)) << "a hidden enemy counts again once shown";
}

TEST_F(EnemyQueriesTest, kindsAreCountedAndIndexedInSlotOrder) {
    // The layout the answers below rest on: slots 0 and 1 are kind 70 at the origin, slot 2 is
    // kind 71 at x 3, and slot 3 is kind 70 at x 10.
    PlaceMany(2, 70, Vector4{});
    PlaceMany(1, 71, Vector4{3.0f, 0.0f, 0.0f, 1.0f});
    PlaceMany(1, 70, Vector4{10.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(enemies->CountKind(70), 3);
    // The index counts within the kind, not over the slots: slot 3 is the third enemy of kind 70,
    // so it gets 2.
    EXPECT_EQ(enemies->GetKindIndexOf(enemies->GetActor(3), 70), 2);
    EXPECT_EQ(enemies->GetKindIndexOf(nullptr, 70), -1);
    EXPECT_EQ(enemies->FindKind(71), 2);
    EXPECT_EQ(enemies->FindKind(72), -1);
    EXPECT_EQ(enemies->CountKindInRange(Vector4{}, 70, -1, 5.0f), 2);
    EXPECT_EQ(enemies->SearchInRangeY(Vector4{}, 70, -1, 20.0f, 1.0f, true), 3);
    // The search leaves its finds in the controller in slot order, so entry 2 is slot 3, skipping
    // the kind 71 enemy in slot 2.
    EXPECT_EQ(enemies->GetSearchResult()[2], enemies->GetActor(3));
    // The asking enemy is of the wanted kind and at distance 0 from itself, yet it is left out and
    // the one beside it is found.
    EXPECT_EQ(enemies->SearchNearestKind(70, enemies->GetActor(0), 50.0f), enemies->GetActor(1));
    EXPECT_EQ(enemies->SearchNearestKind(71, enemies->GetActor(0), 2.0f), nullptr);
    EXPECT_EQ(enemies->IsSlotNear(3, Vector4{}), 1);
    // The answer is a number and not a bool: a slot with no enemy gives -1, which would count as
    // true in a plain condition. Slots 0 to 3 are the ones filled here.
    EXPECT_EQ(enemies->IsSlotNear(50, Vector4{}), -1);
}

TEST_F(EnemyQueriesTest, tiedRolesAreChosenAboutEquallyAndTheLeastCountedWins) {
    // A fixed seed makes the 3000 draws repeat from run to run, so the tolerance below cannot fail
    // by chance.
    Vyxlib::SeedStageRand(12345);
    // Roles run from 1 to 3 and index the array directly; entry 0 stays for a role that should not
    // come out.
    std::int32_t chosen[4] = {};
    for (std::int32_t n = 0; n < 3000; ++n) {
        ++chosen[enemies->ChooseRole(72)];
    }
    for (std::int32_t role = 1; role <= 3; ++role) {
        EXPECT_NEAR(chosen[role], 1000, 100) << role;
    }
    enemies->AddRoleCount(72, 2);
    enemies->AddRoleCount(72, 3);
    EXPECT_EQ(enemies->ChooseRole(72), 1);
    // Choosing a role does not count it: after 3001 choices the counts hold just the two
    // AddRoleCount calls.
    EXPECT_EQ(RoleCounts(72), (std::vector<std::int32_t>{0, 1, 1}));
    enemies->AddRoleCount(72, 4); // no such role
    enemies->AddRoleCount(40, 1); // no such kind
    EXPECT_EQ(RoleCounts(72), (std::vector<std::int32_t>{0, 1, 1}));
}

TEST_F(EnemyQueriesTest, aSixteenthGroupGetsIndex15AndNoEntry) {
    for (std::uint64_t key = 1; key <= 15; ++key) {
        // Each new key takes the next entry, so key 1 gets index 0 and key 15 gets index 14, which
        // fills the kind's table.
        EXPECT_EQ(enemies->JoinGroup(75, std::uint64_t{key}), static_cast<std::int32_t>(key - 1));
    }
    // A full table answers 15, one past the last entry, and not -1. The joiner gets an index, but
    // no count is kept for it.
    EXPECT_EQ(enemies->JoinGroup(75, std::uint64_t{16}), 15);
    EXPECT_EQ(enemies->GetGroupCount(75, 16u), 0);
    // A known key finds its entry even in a full table and raises its count, here to 2.
    EXPECT_EQ(enemies->JoinGroup(75, std::uint64_t{3}), 2);
    EXPECT_EQ(enemies->GetGroupCount(75, 3u), 2);
    // Joining goes by key but leaving by index: 2 is the entry of key 3. It was joined twice, so
    // it takes two leaves to empty it.
    enemies->LeaveGroup(75, 2);
    enemies->LeaveGroup(75, 2);
    EXPECT_EQ(enemies->GetGroupCount(75, 3u), 0);
    EXPECT_EQ(enemies->JoinGroup(75, std::uint64_t{16}), 2) << "the cleared group is free again";
    // Key 0 names no group, and kind 60 has no groups; both answer -1, unlike the full table's 15.
    EXPECT_EQ(enemies->JoinGroup(75, std::uint64_t{0}), -1);
    EXPECT_EQ(enemies->JoinGroup(60, std::uint64_t{1}), -1);
    enemies->LeaveGroup(75, 15); // ignored
}

TEST_F(EnemyQueriesTest, theCommonEnemiesAttackerTableAndCrowdAreTheControllers) {
    ASSERT_EQ(GetZakoAttackerTable(), enemies);
    ASSERT_EQ(GetZakoCrowd(), enemies);
    CActZako targets[16];
    for (std::int32_t k = 0; k < 15; ++k) {
        EXPECT_EQ(GetZakoAttackerTable()->Join(80, &targets[k]), k);
    }
    // Unlike the groups above, a full attacker table refuses with -1. A target that already has an
    // entry is still let in, as the next line shows.
    EXPECT_EQ(GetZakoAttackerTable()->Join(80, &targets[15]), -1) << "every entry serves another target";
    EXPECT_EQ(GetZakoAttackerTable()->Join(80, &targets[4]), 4);
    EXPECT_EQ(GetZakoAttackerTable()->Join(80, nullptr), -1);
    // Target 4 joined twice above and so is left twice before the sixteenth target takes over its
    // entry.
    GetZakoAttackerTable()->Leave(80, 4);
    GetZakoAttackerTable()->Leave(80, 4);
    EXPECT_EQ(GetZakoAttackerTable()->Join(80, &targets[15]), 4);
    PlaceMany(3, 76, Vector4{});
    PlaceMany(1, 76, Vector4{20.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(GetZakoCrowd()->CountKindNear(76, Vector4{}, 5.0f), 3);
}

TEST_F(EnemyQueriesTest, theNearestWaitingRideWithin5AndAHalfIsFound) {
    PlaceMany(1, 89, Vector4{5.0f, 0.0f, 0.0f, 1.0f});
    PlaceMany(1, 89, Vector4{3.0f, 0.0f, 0.0f, 1.0f});
    PlaceMany(1, 89, Vector4{0.0f, 0.0f, 9.0f, 1.0f});
    PlaceMany(1, 70, Vector4{});
    const CActCharacter* walker = enemies->GetActor(3);
    // The nearer ride is in the second slot on purpose: a search that stopped at the first ride
    // within reach would return slot 0.
    const EnemySlot& near = enemies->GetSlot(1);
    ASSERT_NE(near.pRide, nullptr);
    EXPECT_EQ(enemies->FindRideNear(walker), nullptr) << "a hostile ride takes no rider";
    for (std::int32_t i = 0; i < 3; ++i) {
        enemies->GetSlot(i).pRide->StartIdleAction(5); // parked, waiting for a rider
    }
    EXPECT_EQ(enemies->FindRideNear(walker), near.pRide);
    enemies->GetActor(1)->SetActive(0);
    // The ride in slot 0 stands 5 away, still within the reach of 5.5.
    EXPECT_EQ(enemies->FindRideNear(walker), enemies->GetSlot(0).pRide);
    enemies->GetActor(0)->SetActive(0);
    EXPECT_FALSE(enemies->IsRideNear(walker)) << "the third stands 9 away";
    EXPECT_EQ(enemies->FindRideNear(nullptr), nullptr);
}

// A player body next to a waiting ride mounts it (the ride takes it in its sync); with an attack of
// its own, or with nothing within reach, it does not.
TEST_F(EnemyQueriesTest, aPlayerNextToAWaitingRideMountsIt) {
    PlaceMany(1, 89, Vector4{3.0f, 0.0f, 0.0f, 1.0f});
    // Kind 0 appears with a playable body, which the slot hands out as pPlayable.
    PlaceMany(1, 0, Vector4{});
    CActRide* ride = enemies->GetSlot(0).pRide;
    CActPlayable* player = enemies->GetSlot(1).pPlayable;
    ASSERT_TRUE(ride != nullptr && player != nullptr);
    EXPECT_FALSE(player->TryRideOn()) << "the ride is not waiting for a rider";
    ride->StartIdleAction(5);
    ASSERT_TRUE(player->TryRideOn());
    // TryRideOn only asks for the seat; the ride takes its rider in its own Sync, so GetRider is
    // read after it.
    ride->Sync();
    EXPECT_EQ(ride->GetRider(), player);
    EXPECT_FALSE(player->TryRideOn()) << "taken";
}

TEST_F(EnemyQueriesTest, cooperativeSlotsTakeOnlyNumbers1To3) {
    PlaceMany(1, 70, Vector4{});
    EnemyCoopRecord record;
    record.owner = enemies->GetActor(0);
    record.keyA = 5;
    record.keyB = 9;
    record.timer = 10.0f;
    record.radius = 4.0f;
    // Slot numbers start at 1, and 0 is no slot. The largest value is what a -1 becomes in the
    // unsigned field.
    for (const std::uint32_t bad : {0u, 4u, 0xFFFFFFFFu}) {
        record.slot = bad;
        EXPECT_FALSE(enemies->CoopRegister(record)) << bad;
    }
    record.slot = 2;
    EXPECT_TRUE(enemies->CoopRegister(record));
    EXPECT_FALSE(enemies->CoopRegister(record)) << "the entry has its owner";
    EXPECT_EQ(enemies->CoopInUse(), 1);
    // The first key and a position find the entry, and the second key is the answer. The last
    // argument limits the search to one slot, while 0 searches without that limit.
    EXPECT_EQ(enemies->CoopFind(5, Vector4{1.0f, 0.0f, 0.0f, 1.0f}, 0), 9);
    EXPECT_EQ(enemies->CoopFind(5, Vector4{9.0f, 0.0f, 0.0f, 1.0f}, 0), -1) << "outside the radius";
    EXPECT_EQ(enemies->CoopFind(5, Vector4{}, 1), -1) << "entry 1 alone";
    EXPECT_EQ(enemies->CoopGetSlot(9), 2u);
    EXPECT_TRUE(enemies->CoopJoin(5, 9));
    EXPECT_TRUE(enemies->CoopJoin(5, 9));
    EXPECT_EQ(enemies->CoopGetJoined(5, 9), 2);
    // Marking alone does not make the entry done. With both joined CoopIsDone still says false; it
    // turns true after one of the two has left.
    EXPECT_TRUE(enemies->CoopMarkDone(5, 9));
    EXPECT_FALSE(enemies->CoopIsDone(5, 9));
    EXPECT_TRUE(enemies->CoopLeave(5, 9));
    EXPECT_TRUE(enemies->CoopIsDone(5, 9));
    EXPECT_EQ(enemies->CoopFindOwner(5, 9, Vector4{}), enemies->GetActor(0));
    // The timers run down in Update.
    enemies->Update(6.0f);
    // The timer was set to 10: the first step leaves 4 and the second uses it up, so the entry
    // goes without a CoopRemove. Its joined count then reads -1, not 0.
    enemies->Update(6.0f);
    EXPECT_EQ(enemies->CoopGetJoined(5, 9), -1);
    EXPECT_EQ(enemies->CoopInUse(), 0);
    EXPECT_FALSE(enemies->CoopRemove(5, 9));
}

PlacementRecord GroupRecord(std::uint8_t places, std::int16_t radius, std::uint16_t areaType = 0) {
    // Fields not set below stay zero, so two calls with the same arguments give equal records, and
    // equal records share one formation.
    PlacementRecord record{};
    record.head.kind = kPlacementGroupKind;
    // The centre is x 10, z -4; the tests measure a place's distance from it with point.x - 10 and
    // point.z + 4.
    record.head.pos[0] = 10.0f;
    record.head.pos[2] = -4.0f;
    record.group.AreaSize[0] = radius;
    record.group.AreaType = areaType;
    record.group.Member[0] = {70, places};
    return record;
}

TEST_F(EnemyQueriesTest, formationPlacesLieOnTheRingWithinItsJitter) {
    Vyxlib::SeedStageRand(7);
    const PlacementRecord record = GroupRecord(4, 6);
    std::int32_t formation = -1;
    for (std::int32_t k = 0; k < 4; ++k) {
        Vector4 point{0.0f, 2.5f, 0.0f, 1.0f};
        std::int32_t place = -1;
        float offset = 0.0f;
        // Joining with the same record returns the same formation and hands out its next place,
        // from 0 to 3.
        const std::int32_t f = enemies->FormationJoin(record, &point, &place, &offset);
        if (k == 0) {
            formation = f;
        }
        EXPECT_EQ(f, formation);
        EXPECT_EQ(place, k);
        EXPECT_GE(offset, -0.35f);
        EXPECT_LE(offset, 0.35f);
        const float radius = std::hypot(point.x - 10.0f, point.z + 4.0f);
        // The offset moves the place along the radius, so with a radius of 6 the places lie
        // between 5.65 and 6.35 from the centre.
        EXPECT_NEAR(radius, 6.0f + offset, 1e-4f);
        EXPECT_FLOAT_EQ(point.y, 2.5f) << "the caller's own height";
    }
    Vector4 point;
    std::int32_t place = -1;
    float offset = 0.0f;
    EXPECT_FALSE(enemies->FormationNext(formation, &point, &place, &offset)) << "all four places given";
    // Area type 1 is a rectangle of size 3, so the ring has half of that, 1.5, and a place lies at
    // most 1.85 from the centre.
    const std::int32_t other = enemies->FormationJoin(GroupRecord(2, 3, 1), &point, &place, &offset);
    EXPECT_NE(other, formation);
    EXPECT_LE(std::hypot(point.x - 10.0f, point.z + 4.0f), 1.5f + 0.35f + 1e-4f) << "a rectangle's half size";
    enemies->FormationMarkRelease(formation);
    EXPECT_TRUE(enemies->FormationLeaveIfReleased(formation));
    enemies->FormationSet(other, 1.5f, 3, 4);
    float value = 0.0f;
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    EXPECT_TRUE(enemies->FormationGet(other, &value, &a, &b));
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(a + b, 7);
}

TEST_F(EnemyQueriesTest, aFormationOfNoPlacesHasOne) {
    Vector4 point;
    std::int32_t place = -1;
    float offset = 0.0f;
    const std::int32_t f = enemies->FormationJoin(GroupRecord(0, 5), &point, &place, &offset);
    ASSERT_GE(f, 0);
    // Zero places must not reach a division, which would show here as an infinite or undefined
    // coordinate.
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.z));
    EXPECT_FALSE(enemies->FormationNext(f, &point, &place, &offset));
}

// A dancer appears as the event controller places it: the record it came from copied in first.
CActFestivalZako* AppearDancer(enemytest::TestEnemyCtrl& enemies, const PlacementRecord& from, float x, float z) {
    enemies.SetAppearPlacement(from);
    EnemyAppearRecord record = Record(85, x, 0.0f, z);
    record.AppearMode = 5;
    EnemySlot* slot = enemies.Appear(record, 1, false);
    if (slot == nullptr) {
        return nullptr;
    }
    enemies.AppearSetup();
    // The cast gives null when the body is of another class, so the callers' null check covers
    // that as well as a failed appearance.
    return dynamic_cast<CActFestivalZako*>(slot->pChara);
}

// The dancers of a group record share its spot: the record's places round its point, the first dancer the
// leader, whose frame the spot keeps. One attack-hit on any of them ends the whole
// spot's dance at their next update, and the spot is free for the next dancers.
TEST_F(EnemyQueriesTest, theDancersOfAGroupRecordDanceItsRingUntilOneStrikeFreesTheSpot) {
    Vyxlib::SeedStageRand(3);
    PlacementRecord group = GroupRecord(3, 2);
    // GroupRecord fills in kind 70; the member has to be the dancers' own kind for them to take
    // the record as their spot.
    group.group.Member[0] = {85, 3};
    std::vector<CActFestivalZako*> dancers;
    for (std::int32_t k = 0; k < 3; ++k) {
        // Scattered over the group's circle first, as the event controller does.
        CActFestivalZako* d = AppearDancer(*enemies, group, 9.0f + static_cast<float>(k), -3.0f);
        ASSERT_NE(d, nullptr);
        dancers.push_back(d);
    }
    const std::int32_t spot = dancers[0]->GetSpotIndex();
    ASSERT_GE(spot, 0);
    for (std::int32_t k = 0; k < 3; ++k) {
        const CActFestivalZako& d = *dancers[static_cast<std::size_t>(k)];
        EXPECT_TRUE(d.IsDancing()) << k;
        EXPECT_EQ(d.GetSpotIndex(), spot) << k;
        EXPECT_EQ(d.GetRingSlot(), k);
        // The dancers appeared at most about 1.41 from the centre, short of the ring's inner edge
        // at 1.65, so this holds only if joining the spot moved them.
        EXPECT_NEAR(std::hypot(d.m_vPos.x - 10.0f, d.m_vPos.z + 4.0f), 2.0f, 0.35f + 1e-4f) << "on the ring";
        EXPECT_TRUE(d.IsAction(kActStand, 1));
    }
    ZakoDanceSpot seen;
    ASSERT_TRUE(enemies->ReadDanceSpot(spot, &seen));
    EXPECT_EQ(seen.active, 1);
    EXPECT_EQ(seen.interrupted, 0);
    EXPECT_FLOAT_EQ(seen.leaderFrame, 15.0f);
    EXPECT_FLOAT_EQ(seen.ringRadius, 2.0f);
    // Spots are numbered from 0 to kEnemyFormations - 1, so this is the first index out of range
    // and the read is refused.
    EXPECT_FALSE(enemies->ReadDanceSpot(kEnemyFormations, &seen));

    CActCast attacker;
    CAtkHitObj strike;
    zakotest::StartStrike(strike, &attacker, 1.0f);
    // The strike hits the second dancer and not the leader, to show that a hit on one member is
    // enough to stop the others.
    dancers[1]->Damage(&strike);
    for (CActFestivalZako* d : dancers) {
        EXPECT_TRUE(d->IsDancing()) << "until the sync walk has latched the strike";
    }
    // The order matters: the strike is noted on the spot, the latch makes it visible to the
    // dancers, and their updates then act on it.
    enemies->LatchDanceSpots();
    for (CActFestivalZako* d : dancers) {
        d->Update(0, 1.0f, nullptr);
        EXPECT_FALSE(d->IsDancing());
        EXPECT_EQ(d->GetSpotIndex(), -1);
    }
    // The dancers left during their updates, so the spot is latched again before it is read.
    enemies->LatchDanceSpots();
    ASSERT_TRUE(enemies->ReadDanceSpot(spot, &seen));
    EXPECT_EQ(seen.active, 0) << "the last dancer out freed the spot";
    // A spot that is already free refuses a release, so a late second release changes nothing.
    EXPECT_FALSE(enemies->ReleaseDanceSpot(spot));
    CActFestivalZako* next = AppearDancer(*enemies, group, 9.0f, -3.0f);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsDancing());
    EXPECT_EQ(next->GetRingSlot(), 0) << "a new ring's leader";
}

// A dancer taken out of play while dancing (beaten by something other than an attack-hit, or removed)
// leaves its spot: the spot is free once the last of its dancers is gone.
TEST_F(EnemyQueriesTest, theLastDancerTakenOutOfPlayFreesItsSpot) {
    PlacementRecord group = GroupRecord(2, 2);
    group.group.Member[0] = {85, 2};
    CActFestivalZako* first = AppearDancer(*enemies, group, 9.0f, -3.0f);
    CActFestivalZako* second = AppearDancer(*enemies, group, 9.0f, -3.0f);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    const std::int32_t spot = first->GetSpotIndex();
    ASSERT_GE(spot, 0);
    ZakoDanceSpot seen;
    // Removal is used here and not a strike, because a strike would end the dance for both at
    // once.
    EXPECT_TRUE(enemies->RemoveChara(first));
    enemies->LatchDanceSpots();
    ASSERT_TRUE(enemies->ReadDanceSpot(spot, &seen));
    EXPECT_EQ(seen.active, 1) << "one dancer still holds it";
    EXPECT_TRUE(enemies->RemoveChara(second));
    enemies->LatchDanceSpots();
    ASSERT_TRUE(enemies->ReadDanceSpot(spot, &seen));
    EXPECT_EQ(seen.active, 0);
    // Leaving the spot also clears the dancer's own index, so a removed dancer cannot release the
    // spot a second time through it.
    EXPECT_EQ(second->GetSpotIndex(), -1);
}

// Which record a dancer came from decides its dance: a lone dancer's record of enemy type 1 dances alone
// where the record stands, any other lone dancer's record a spot of its own at its own place, and a
// dancer from no dancer's record (summoned, or after a record of another kind) fights.
TEST_F(EnemyQueriesTest, aDancersRecordDecidesItsSpot) {
    PlacementRecord solo{};
    solo.head.kind = 85;
    solo.head.pos[0] = -6.0f;
    solo.head.pos[2] = 6.0f;
    solo.enemy.Enemy = 1;
    // It appears at the origin but the record stands at x -6, so the position checked below shows
    // that it was moved there.
    CActFestivalZako* alone = AppearDancer(*enemies, solo, 0.0f, 0.0f);
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->IsSoloDancer());
    EXPECT_TRUE(alone->IsDancing());
    EXPECT_FLOAT_EQ(alone->m_vPos.x, -6.0f) << "at the record's place";
    // A solo dancer holds no spot, so an index of -1 does not mean that an enemy is not dancing;
    // IsDancing tells that.
    EXPECT_EQ(alone->GetSpotIndex(), -1);

    PlacementRecord single = solo;
    single.enemy.Enemy = 0;
    single.head.pos[0] = 4.0f;
    CActFestivalZako* own = AppearDancer(*enemies, single, 4.0f, 6.0f);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->IsSoloDancer());
    EXPECT_TRUE(own->IsDancing());
    EXPECT_GE(own->GetSpotIndex(), 0);
    EXPECT_EQ(own->GetRingSlot(), 0);
    // Alone on its own spot it stands exactly at the record's place, with no ring radius or offset
    // added.
    EXPECT_FLOAT_EQ(own->m_vPos.x, 4.0f);

    PlacementRecord soldier{};
    soldier.head.kind = 70;
    CActFestivalZako* summoned = AppearDancer(*enemies, soldier, 1.0f, 1.0f);
    ASSERT_NE(summoned, nullptr);
    EXPECT_FALSE(summoned->IsDancing()) << "no spot: it fights";
    EXPECT_EQ(summoned->GetSpotIndex(), -1);
}

TEST_F(EnemyQueriesTest, allThreeFormationsTakenAnswersNone) {
    Vector4 point;
    std::int32_t place = -1;
    float offset = 0.0f;
    for (std::int16_t k = 0; k < 3; ++k) {
        PlacementRecord record = GroupRecord(2, 4);
        // The three records differ only in their x, 0, 1 and 2, which is enough to make them
        // separate formations.
        record.head.pos[0] = static_cast<float>(k);
        ASSERT_GE(enemies->FormationJoin(record, &point, &place, &offset), 0);
    }
    EXPECT_EQ(enemies->FormationJoin(GroupRecord(2, 4), &point, &place, &offset), -1);
    PlacementRecord first = GroupRecord(2, 4);
    first.head.pos[0] = 0.0f;
    // The record is built anew, so it is matched by content and not by address. It finds its
    // formation although none is free, and that formation has its second place left.
    EXPECT_EQ(enemies->FormationJoin(first, &point, &place, &offset), 0) << "an equal record joins its own";
}

// Areas as the event controller would list them: index, position, type and the three values.
struct RouteArea {
    Vector4 pos;
    std::int32_t type;
    std::int16_t values[3];
};
// The list is at file scope because the callbacks below capture nothing and can reach it only this
// way.
std::vector<RouteArea> g_routeAreas;

TEST_F(EnemyQueriesTest, routesSkipNumbersOutsideTheirTable) {
    // The three values are the route, the point on it and the number the search asks for, here 7.
    // Two areas make route 1 with points 0 and 1; the others have route 32, point 64, route -1 and
    // type 12, each a reason to be left out.
    g_routeAreas = {
        {{0.0f, 0.0f, 0.0f, 1.0f}, 13, {1, 0, 7}},  {{5.0f, 0.0f, 0.0f, 1.0f}, 13, {1, 1, 7}},
        {{9.0f, 0.0f, 0.0f, 1.0f}, 13, {32, 0, 7}}, {{9.0f, 0.0f, 0.0f, 1.0f}, 13, {2, 64, 7}},
        {{9.0f, 0.0f, 0.0f, 1.0f}, 13, {-1, 0, 7}}, {{9.0f, 0.0f, 0.0f, 1.0f}, 12, {1, 2, 7}},
    };
    EnemyStageLinks links;
    links.routeAreaCount = [] { return static_cast<std::int32_t>(g_routeAreas.size()); };
    links.routeArea = [](std::int32_t i, Vector4* pos, std::int32_t* type, std::int16_t values[3]) {
        if (i < 0 || i >= static_cast<std::int32_t>(g_routeAreas.size())) {
            return false;
        }
        *pos = g_routeAreas[static_cast<std::size_t>(i)].pos;
        *type = g_routeAreas[static_cast<std::size_t>(i)].type;
        // An array parameter is really a pointer and cannot be assigned as a whole, so the three
        // values are copied one by one.
        std::copy(std::begin(g_routeAreas[static_cast<std::size_t>(i)].values),
                  std::end(g_routeAreas[static_cast<std::size_t>(i)].values), values);
        return true;
    };
    enemies->SetStageLinks(links);
    enemies->SetupRoutes(100);
    std::int32_t route = -1;
    std::int32_t point = -1;
    EXPECT_EQ(enemies->FindNearestRoutePoint(7, Vector4{}, &route, &point), -1) << "not a route mission";
    enemies->SetupRoutes(563);
    // From x 4 the point at x 5 is 1 away and the one at x 0 is 4 away, so point 1 of route 1 is
    // the nearest.
    EXPECT_EQ(enemies->FindNearestRoutePoint(7, Vector4{4.0f, 0.0f, 0.0f, 1.0f}, &route, &point), 1);
    EXPECT_EQ(route, 1);
    EXPECT_EQ(point, 1);
    EXPECT_EQ(enemies->GetNextRoutePoint(1, 0), 1);
    // The area of type 12 carries route 1, point 2. If its type were not checked, it would be the
    // next point here.
    EXPECT_EQ(enemies->GetNextRoutePoint(1, 1), -1);
    EXPECT_EQ(enemies->GetNextRoutePoint(2, 0), -1) << "the point past 63 was left out";
    EXPECT_EQ(enemies->GetNextRoutePoint(40, 0), -1);
    // The controller outlives this test in the shared world, so the callbacks are taken out again.
    enemies->SetStageLinks(EnemyStageLinks{});
}

} // namespace

namespace {

// The brains count their kind's attackers inside the update jobs, while the others' own jobs change
// their actions: the counts read the stage's copy taken before the jobs, not the casts.
TEST_F(EnemyQueriesTest, theKindsActionCountsReadTheStagesCopyWhileTheJobsRun) {
    PlaceMany(3, 70, Vector4{});
    for (std::int32_t i = 0; i < 3; ++i) {
        enemies->GetActor(i)->SetActKind(2);
        enemies->GetActor(i)->SetActNo(4);
    }
    CBrainScene scene;
    scene.Clear();
    for (std::int32_t i = 0; i < 3; ++i) {
        // The capture holds the actions as they are now, kind 2 and number 4 for each of the
        // three.
        ASSERT_TRUE(scene.Add(CBrainScene::Capture(enemies->GetActor(i))));
    }
    CBrainScene::SetStage(&scene);
    // One enemy's job starts another action after the copy was taken.
    enemies->GetActor(1)->SetActKind(4);
    enemies->GetActor(1)->SetActNo(0);
    EXPECT_EQ(enemies->CountKindAction(70, 2, 4), 3);
    EXPECT_EQ(enemies->CountKindAction(70, 4, 0), 0);
    // Slot 1 still counts by its copied action, so slot 2 is the third in the action and has index
    // 2; read from the casts themselves it is the second, with index 1.
    EXPECT_EQ(enemies->GetKindActionIndexOf(enemies->GetActor(2), 70, 2, 4), 2);
    // The stage pointer is shared and the scene is a local, so it must be cleared before the test
    // ends. No ASSERT stands between setting and clearing it that could return early.
    CBrainScene::SetStage(nullptr);
    EXPECT_EQ(enemies->CountKindAction(70, 2, 4), 2) << "without a stage's copy, the casts themselves";
    EXPECT_EQ(enemies->GetKindActionIndexOf(enemies->GetActor(2), 70, 2, 4), 1);
}

} // namespace
