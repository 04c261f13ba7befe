// The attack-hit pool: the free search, the live count against the objects Update finds, the
// lifetimes that Remove and time end, handles that outlive their object, and creators on many threads.
#include "Game/Obj/ActCast/ActCastRegistry.h"
#include "Game/Obj/Attack/AtkHitCtrl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

AtkHitParam Block(float life) {
    AtkHitParam a;
    InitAtkHitParam(&a);
    a.m_team = 0;
    a.m_life = life;
    a.m_damage = 10.0f;
    a.m_shape.kind = HIT_SHAPE_SPHERE;
    a.m_shape.d[0] = 1.0f;
    return a;
}

// One frame of the hit objects as the registry would run them.
void RunDown(CAtkHitCtrl& pool, float dt) {
    for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
        if (pool.GetObj(i)->IsActive()) {
            pool.GetObj(i)->Update(0, dt, nullptr);
        }
    }
}

std::int32_t CountActive(CAtkHitCtrl& pool) {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
        n += pool.GetObj(i)->IsActive() ? 1 : 0;
    }
    return n;
}

class AtkHitPool : public testing::Test {
protected:
    AtkHitPool() { m_pool.Init(nullptr); }
    ~AtkHitPool() override { m_pool.Exit(); }
    CAtkHitCtrl m_pool;
};

TEST_F(AtkHitPool, isPublishedWhileItRuns) {
    EXPECT_EQ(CAtkHitCtrl::GetActive(), &m_pool);
    EXPECT_EQ(GetAtkHitSink(), &m_pool);
    m_pool.Exit();
    EXPECT_EQ(CAtkHitCtrl::GetActive(), nullptr);
    EXPECT_EQ(GetAtkHitSink(), nullptr);
    m_pool.Init(nullptr);
}

TEST_F(AtkHitPool, startsTheBlockAsAnAttackObject) {
    AtkHitParam a = Block(5.0f);
    a.m_team = 3;
    a.m_pos = {1.0f, 2.0f, 3.0f, 1.0f};
    const std::int32_t i = m_pool.Create(a);
    ASSERT_EQ(i, 0);
    const CAtkHitObj& obj = *m_pool.GetObj(i);
    EXPECT_TRUE(obj.IsActive());
    EXPECT_EQ(obj.m_iObjType, OBJ_TYPE_ATKHIT);
    EXPECT_EQ(obj.GetTeam(), 3);
    EXPECT_EQ(obj.GetFlags(), 26u);
    EXPECT_FLOAT_EQ(obj.m_vPos.y, 2.0f);
    EXPECT_FLOAT_EQ(obj.GetLife(), 5.0f);
    EXPECT_EQ(obj.GetTouchedHitPart(), -1);
    EXPECT_EQ(m_pool.GetLiveCount(), 1);
}

TEST_F(AtkHitPool, theFullPoolRefusesAndChangesNothing) {
    std::vector<std::uint32_t> serials;
    for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
        ASSERT_EQ(m_pool.Create(Block(5.0f)), i);
        serials.push_back(m_pool.GetObj(i)->GetCastId());
    }
    EXPECT_EQ(m_pool.Create(Block(5.0f)), -1);
    EXPECT_FALSE(m_pool.CreateHandle(Block(5.0f)).IsValid());
    EXPECT_EQ(m_pool.GetLiveCount(), CAtkHitCtrl::kObjNum);
    for (std::int32_t i = 0; i < CAtkHitCtrl::kObjNum; ++i) {
        EXPECT_EQ(m_pool.GetObj(i)->GetCastId(), serials[static_cast<std::size_t>(i)]);
        EXPECT_FLOAT_EQ(m_pool.GetLifeTime(i), 5.0f);
    }
}

// Life L at frame factor 1 lives through L + 1 updates.
TEST_F(AtkHitPool, lifetimesEndAtTheNextUpdateAfterFallingBelowZero) {
    struct Case {
        float life;
        int updatesAlive;
    } const cases[] = {{0.0f, 1}, {1.0f, 2}, {5.0f, 6}};
    for (const Case& c : cases) {
        const std::int32_t i = m_pool.Create(Block(c.life));
        int alive = 0;
        for (int frame = 0; frame < 20 && m_pool.GetObj(i)->IsActive(); ++frame) {
            m_pool.Update();
            m_pool.Sync();
            if (m_pool.GetObj(i)->IsActive()) {
                ++alive;
                RunDown(m_pool, 1.0f);
            }
        }
        EXPECT_EQ(alive, c.updatesAlive) << c.life;
        EXPECT_EQ(m_pool.GetLiveCount(), 0) << "the update that ends it counts it out";
    }
}

TEST_F(AtkHitPool, removeEndsMortalObjectsOnly) {
    const std::int32_t mortal = m_pool.Create(Block(5.0f));
    const std::int32_t immortal = m_pool.Create(Block(-1.0f));
    m_pool.Remove(mortal);
    m_pool.Remove(immortal);
    m_pool.Remove(-1);
    m_pool.Remove(CAtkHitCtrl::kObjNum);
    m_pool.Remove(100); // never started
    EXPECT_TRUE(m_pool.GetObj(mortal)->IsActive()) << "Remove only marks";
    m_pool.Update();
    m_pool.Sync();
    EXPECT_FALSE(m_pool.GetObj(mortal)->IsActive());
    EXPECT_TRUE(m_pool.GetObj(immortal)->IsActive());
    EXPECT_FALSE(m_pool.GetObj(100)->IsActive());
    for (int frame = 0; frame < 10; ++frame) {
        RunDown(m_pool, 1.0f);
        m_pool.Update();
        m_pool.Sync();
    }
    EXPECT_TRUE(m_pool.GetObj(immortal)->IsActive()) << "neither time nor Remove ends it";
    EXPECT_EQ(m_pool.GetLiveCount(), 1);
}

// The render worker may still draw an ended object from last frame's lists: it keeps its slot and
// fields until the sync walk, while the game already counts it out.
TEST_F(AtkHitPool, anEndedObjectStaysWholeUntilTheSyncWalk) {
    AtkHitParam a = Block(5.0f);
    a.m_pos = {1.0f, 2.0f, 3.0f, 1.0f};
    const AtkHitHandle ended = m_pool.CreateHandle(a);
    const std::int32_t kept = m_pool.Create(Block(5.0f));
    m_pool.Remove(ended);
    m_pool.Update();
    const CAtkHitObj& obj = *m_pool.GetObj(ended.index);
    EXPECT_TRUE(obj.IsActive());
    EXPECT_EQ(obj.GetCastId(), ended.serial);
    EXPECT_FLOAT_EQ(obj.m_vPos.y, 2.0f);
    EXPECT_EQ(m_pool.GetLiveCount(), 1);
    EXPECT_EQ(m_pool.Resolve(ended), nullptr);
    const std::int32_t other = m_pool.Create(Block(5.0f));
    EXPECT_NE(other, ended.index) << "its slot is not given out before the sync walk";
    m_pool.Update();
    EXPECT_TRUE(obj.IsActive()) << "a second update neither clears nor counts it";
    EXPECT_EQ(m_pool.GetLiveCount(), 2);
    m_pool.Sync();
    EXPECT_FALSE(obj.IsActive());
    EXPECT_TRUE(m_pool.GetObj(kept)->IsActive());
    EXPECT_TRUE(m_pool.GetObj(other)->IsActive());
    EXPECT_EQ(m_pool.Create(Block(5.0f)), ended.index);
    EXPECT_EQ(m_pool.GetLiveCount(), CountActive(m_pool));
}

// Started again between its end and the sync walk, an object lives on.
TEST_F(AtkHitPool, aRestartBeforeTheSyncWalkKeepsTheObject) {
    const std::int32_t i = m_pool.Create(Block(5.0f));
    m_pool.Remove(i);
    m_pool.Update();
    m_pool.Restart(m_pool.GetObj(i), Block(5.0f));
    m_pool.Sync();
    EXPECT_TRUE(m_pool.GetObj(i)->IsActive());
}

// A lasting attack keeps a handle; once its object ended and went to another attacker, the handle
// neither reaches nor ends the newcomer.
TEST_F(AtkHitPool, aStaleHandleLeavesTheNextAttackerAlone) {
    const AtkHitHandle first = m_pool.CreateHandle(Block(999999.0f));
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(m_pool.Resolve(first), m_pool.GetObj(first.index));
    m_pool.Remove(first);
    m_pool.Update();
    m_pool.Sync();
    const AtkHitHandle second = m_pool.CreateHandle(Block(999999.0f));
    ASSERT_EQ(second.index, first.index);
    EXPECT_NE(second.serial, first.serial);
    EXPECT_EQ(m_pool.Resolve(first), nullptr);
    m_pool.Remove(first);
    m_pool.Update();
    m_pool.Sync();
    EXPECT_TRUE(m_pool.GetObj(second.index)->IsActive());
    EXPECT_EQ(m_pool.Resolve(second), m_pool.GetObj(second.index));
}

TEST_F(AtkHitPool, restartGivesANewSerialWithoutCounting) {
    const std::int32_t i = m_pool.Create(Block(5.0f));
    CAtkHitObj* obj = m_pool.GetObj(i);
    const std::uint32_t before = obj->GetCastId();
    AtkHitParam again = Block(9.0f);
    m_pool.Restart(obj, again);
    EXPECT_NE(obj->GetCastId(), before);
    EXPECT_FLOAT_EQ(obj->GetLife(), 9.0f);
    EXPECT_EQ(m_pool.GetLiveCount(), 1);
}

// What a target makes of the pool's objects: one hit per object, a new object hits again, and a
// lethal guard leaves 1.
TEST_F(AtkHitPool, aTargetTakesEachObjectOnce) {
    CActCast target;
    target.SetTeam(1);
    target.SetMaxVitality(50.0f);
    target.SetVitality(50.0f);
    CAtkHitObj* hit = m_pool.GetObj(m_pool.Create(Block(5.0f)));
    target.Damage(hit);
    target.Damage(hit);
    EXPECT_FLOAT_EQ(target.GetVitality(), 40.0f);
    CAtkHitObj* next = m_pool.GetObj(m_pool.Create(Block(5.0f)));
    target.Damage(next);
    EXPECT_FLOAT_EQ(target.GetVitality(), 30.0f);
    AtkHitParam lethal = Block(5.0f);
    lethal.m_damage = 100.0f;
    lethal.m_bNonLethal = 1;
    target.Damage(m_pool.GetObj(m_pool.Create(lethal)));
    EXPECT_FLOAT_EQ(target.GetVitality(), 1.0f);
}

// Eight creators at once, many frames: no object is given twice in a frame and the count matches
// the active objects after each Update.
TEST_F(AtkHitPool, creatorsOnEightThreadsNeverShareAnObject) {
    constexpr int kThreads = 8;
    constexpr int kFrames = 200;
    for (int frame = 0; frame < kFrames; ++frame) {
        std::vector<std::int32_t> got[kThreads];
        std::vector<std::thread> jobs;
        for (int t = 0; t < kThreads; ++t) {
            jobs.emplace_back([&, t] {
                for (int k = 0; k < 16; ++k) {
                    const std::int32_t i = m_pool.Create(Block(static_cast<float>((t + k + frame) % 3)));
                    if (i >= 0) {
                        got[t].push_back(i);
                    }
                }
            });
        }
        for (std::thread& job : jobs) {
            job.join();
        }
        std::set<std::int32_t> seen;
        for (const auto& list : got) {
            for (std::int32_t i : list) {
                EXPECT_TRUE(seen.insert(i).second) << "object " << i << " given twice in frame " << frame;
            }
        }
        RunDown(m_pool, 1.0f);
        m_pool.Update();
        m_pool.Sync();
        ASSERT_EQ(m_pool.GetLiveCount(), CountActive(m_pool)) << frame;
    }
}

} // namespace

namespace {

// The registry meets the hits by their owners' serials, each owner's in the order it made them,
// whichever creator's job took a slot first: a pair step that followed the slots played one frame two
// ways on a loaded machine.
TEST(AtkHitPoolOrder, theRegistryMeetsTheHitsByOwnerWhicheverCreatorTookASlotFirst) {
    CActCast earlier;
    CActCast later;
    earlier.CreateCast(CastCreate{}, nullptr, 0);
    later.CreateCast(CastCreate{}, nullptr, 0);
    struct Row {
        const char* name;
        std::vector<CActCast*> creators;
    };
    const Row rows[] = {
        {"the earlier owner first", {&earlier, &later, &later}},
        {"the later owner first", {&later, &earlier, &later}},
        {"the later owner twice first", {&later, &later, &earlier}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CActCastThreadCtrl registry;
        registry.Init();
        CAtkHitCtrl pool;
        pool.Init(&registry);
        std::vector<std::uint32_t> madeByLater;
        for (CActCast* creator : row.creators) {
            AtkHitParam a = Block(5.0f);
            a.m_pOwner = creator;
            CAtkHitObj* obj = pool.GetObj(pool.Create(a));
            if (creator == &later) {
                madeByLater.push_back(obj->GetCastId());
            }
        }
        pool.Update();
        registry.Update(0.0f, nullptr);
        std::vector<const CActCast*> owners;
        std::vector<std::uint32_t> laterSeen;
        for (std::int32_t i = 0; registry.GetHitCast(i) != nullptr; ++i) {
            const auto* hit = static_cast<const CAtkHitObj*>(registry.GetHitCast(i));
            owners.push_back(hit->GetOwner());
            if (hit->GetOwner() == &later) {
                laterSeen.push_back(hit->GetCastId());
            }
        }
        EXPECT_EQ(owners, (std::vector<const CActCast*>{&earlier, &later, &later}));
        EXPECT_EQ(laterSeen, madeByLater);
        registry.HitAsideMove();
        registry.MainSync();
        registry.ResetRegist();
        pool.Exit();
        registry.Exit();
    }
}

} // namespace

namespace {

// A cast on a registry job that reads a hit's life as an owner does, waiting a little for it to move.
class LifeReader : public CActCast {
public:
    explicit LifeReader(const CAtkHitObj& hit) : m_hit(hit) {}
    void Update(std::uint32_t, float, const Vyxlib::CCamera*) override {
        const float start = m_hit.GetLife();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
        while (m_hit.GetLife() == start && std::chrono::steady_clock::now() < until) {
        }
        seen.push_back(m_hit.GetLife());
    }
    std::vector<float> seen;

private:
    const CAtkHitObj& m_hit;
};

// An owner's job sees the life its hit began the frame with, however long it runs: the hit's life
// runs down only after the jobs.
TEST(AtkHitLife, anOwnersJobSeesTheLifeTheFrameBeganWith) {
    CActCastThreadCtrl registry;
    registry.Init();
    CAtkHitObj hit;
    hit.Start(Block(10.0f));
    LifeReader reader(hit);
    reader.CreateCast(CastCreate{}, nullptr, 0);
    reader.SetActive(1);
    for (int frame = 0; frame < 3; ++frame) {
        registry.RegistCast(&reader);
        registry.RegistCast(&hit);
        registry.Update(1.0f, nullptr);
        registry.HitAsideMove();
        registry.MainSync();
        registry.ResetRegist();
    }
    EXPECT_EQ(reader.seen, (std::vector<float>{10.0f, 9.0f, 8.0f}));
    EXPECT_FLOAT_EQ(hit.GetLife(), 7.0f);
    registry.Exit();
}

} // namespace
