// 100 brains on the cast workers calling the enemy controller's groups, cooperative slots, formations
// and role counts at once, beside its Update on another thread, over many rounds: every table ends as
// consistent as it began; and appearances asked from every job at once. Run it under the thread
// sanitizer to see the locks hold.
#include "Game/Obj/ActCast/CastWorkers.h"
#include "tests/Game/Obj/Enemy/EnemyWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

using enemytest::EnemyWorld;
using enemytest::Record;

constexpr std::int32_t kBrains = 100;
constexpr int kRounds = 200;

struct StressWork {
    CEnemyCtrl* enemies = nullptr;
    std::atomic<int> registered{0};
    std::atomic<int> joinedFormations{0};
};

PlacementRecord Group(std::int32_t k) {
    PlacementRecord record{};
    record.head.kind = kPlacementGroupKind;
    record.head.pos[0] = static_cast<float>(k);
    record.group.AreaSize[0] = 4;
    record.group.Member[0] = {70, 40};
    return record;
}

// What one brain does in one update: a group, a cooperative action, a formation place and a role.
void BrainJob(void* argument, std::int32_t item) {
    StressWork& work = *static_cast<StressWork*>(argument);
    CEnemyCtrl& enemies = *work.enemies;
    const std::int32_t kind = 70 + item % 5;
    const std::int32_t group = enemies.JoinGroup(kind, static_cast<std::uint64_t>(1 + item % 20));
    EnemyCoopRecord coop;
    coop.owner = enemies.GetActor(item);
    coop.keyA = static_cast<std::uint32_t>(item % 3);
    coop.keyB = static_cast<std::uint32_t>(item);
    coop.slot = static_cast<std::uint32_t>(1 + item % 3);
    coop.timer = 100.0f;
    coop.radius = 50.0f;
    const bool owner = enemies.CoopRegister(coop);
    (void)enemies.CoopFind(coop.keyA, Vector4{}, 0);
    (void)enemies.CoopJoin(coop.keyA, coop.keyB);
    (void)enemies.CoopMarkDone(coop.keyA, coop.keyB);
    (void)enemies.CoopIsDone(coop.keyA, coop.keyB);
    Vector4 point;
    std::int32_t place = -1;
    float offset = 0.0f;
    const std::int32_t formation = enemies.FormationJoin(Group(item % 2), &point, &place, &offset);
    enemies.AddRoleCount(kind, enemies.ChooseRole(kind));
    (void)enemies.GetGroupCount(kind, static_cast<std::uint64_t>(1 + item % 20));
    if (formation >= 0) {
        enemies.FormationLeave(formation);
    }
    if (owner) {
        work.registered.fetch_add(1, std::memory_order_relaxed);
        enemies.CoopRemove(coop.keyA, coop.keyB);
    }
    enemies.LeaveGroup(kind, group);
}

TEST(EnemyStress, brainsOnTheWorkersShareTheLockedTablesBesideUpdate) {
    EnemyWorld world;
    ASSERT_TRUE(world.created);
    CEnemyCtrl& enemies = *world.enemies;
    for (std::int32_t k = 0; k < kBrains; ++k) {
        ASSERT_NE(enemies.Appear(Record(70 + k % 5, static_cast<float>(k % 10), 0.0f, static_cast<float>(k / 10)),
                                 1, false),
                  nullptr);
    }
    enemies.AppearSetup();
    world.Vitalize();
    CCastWorkers workers;
    ASSERT_GT(workers.Init(), 0);
    StressWork work;
    work.enemies = &enemies;
    std::atomic<bool> done{false};
    // Update reads only its own tables and takes the lock for the shared ones.
    std::thread updater([&] {
        while (!done.load(std::memory_order_acquire)) {
            enemies.Update(1.0f);
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        workers.Run(&BrainJob, &work, kBrains);
    }
    done.store(true, std::memory_order_release);
    updater.join();
    workers.Exit();
    EXPECT_GT(work.registered.load(), 0);
    EXPECT_EQ(enemies.CoopInUse(), 0);
    for (std::int32_t kind = 70; kind < 75; ++kind) {
        for (std::uint64_t key = 1; key <= 20; ++key) {
            EXPECT_EQ(enemies.GetGroupCount(kind, key), 0) << kind << " " << key;
        }
    }
    float value = 0.0f;
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    for (std::int32_t f = 0; f < kEnemyFormations; ++f) {
        EXPECT_TRUE(enemies.FormationLeaveIfReleased(f)) << "formation " << f << " is free again";
        EXPECT_TRUE(enemies.FormationGet(f, &value, &a, &b));
    }
}

// Characters summon from their own updates: 8 jobs of 20 appearances each at once take 160 slots,
// none of them twice.
struct SummonWork {
    CEnemyCtrl* enemies = nullptr;
    std::atomic<EnemySlot*> slots[160] = {};
};

void SummonJob(void* argument, std::int32_t item) {
    SummonWork& work = *static_cast<SummonWork*>(argument);
    for (std::int32_t n = 0; n < 20; ++n) {
        work.slots[item * 20 + n] = work.enemies->Appear(Record(70 + n % 5, static_cast<float>(n)), 1, false);
    }
}

TEST(EnemyStress, appearancesFromEveryJobAtOnceTakeASlotEach) {
    EnemyWorld world;
    ASSERT_TRUE(world.created);
    CCastWorkers workers;
    ASSERT_GT(workers.Init(), 0);
    SummonWork work;
    work.enemies = world.enemies.get();
    workers.Run(&SummonJob, &work, 8);
    workers.Exit();
    std::set<EnemySlot*> taken;
    for (const std::atomic<EnemySlot*>& slot : work.slots) {
        ASSERT_NE(slot.load(), nullptr);
        EXPECT_TRUE(taken.insert(slot.load()).second) << "a slot lent twice";
    }
    world.enemies->AppearSetup();
    EXPECT_EQ(world.enemies->GetNum(), 160) << "each one built";
}

} // namespace
