// The effect controller: creation, the thinning drain, handles, lookups, stops and data sets.
#include "Engine/Effect/EffectCtrl.h"
#include "bench/AllocCounter.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/StrCrc.h"
#include "fx/EffectData.h"
#include "tests/Engine/Effect/EffectTestData.h"
#include "tests/support/LogText.h"
#include "tests/support/MemoryRegions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

using fxgametest::ControllerRig;
using fxgametest::Named;
using fxgametest::Request;

// gtest builds a new fixture for every test, so each one starts with its own controller: handles
// count from 1, and the three effects below sit alone in data set 0.
class EffectCtrlTest : public testing::Test {
protected:
    // Register hands back the index of the data set it filled. Tests that add a second set rely on
    // this one being 0 and expect 1 for theirs.
    void SetUp() override { ASSERT_EQ(m_rig.Register({Named("fx_a"), Named("fx_b"), Named("com_explosion01")}), 0); }

    // The x of every live effect, in live-list order (the tests put a request's queue index there).
    std::vector<int> LiveXs() {
        // The list is built by probing handles upward, so the values come out in handle order.
        // Callers that only care which effects exist sort it first.
        std::vector<int> xs;
        // A handle that was never given out, or whose effect is gone, yields null and is skipped.
        // Handles of 400 and above would be missed, so a test that starts more effects than that
        // must raise the bound.
        for (EffectHandle h = 1; h < 400; ++h) {
            if (CEffect* e = m_rig.ctrl.GetEffect(h)) {
                xs.push_back(static_cast<int>(e->GetPosition().x));
            }
        }
        return xs;
    }

    // Holds the controller under test as ctrl; its Frame() runs the update and the sync walk
    // together, while the tests that call ctrl.Update alone stop before the sync.
    ControllerRig m_rig;
};

// Within a group the requests count k from 0, and k 0, k 1 and every k divisible by 3 are created.
// Of ten, that leaves 0, 1, 3, 6 and 9, while 2, 4, 5, 7 and 8 are dropped.
TEST_F(EffectCtrlTest, tenSameEffectRequestsInAFrameCreateTheFirstSecondAndEveryThird) {
    EffectRequest other = Request("fx_b");
    // An x of 100 cannot be mistaken for one of the queue indices 0 to 9.
    other.position[0] = 100.0f;
    for (int i = 0; i < 10; ++i) {
        EffectRequest r = Request("fx_a");
        r.position[0] = static_cast<float>(i);
        ASSERT_TRUE(m_rig.ctrl.RequestEffect(r));
        // Queued in the middle on purpose. If it counted with the fx_a group it would be k 5 and
        // dropped, and the later requests would shift by one, so x 5 and 8 would be created in
        // place of 6 and 9.
        if (i == 4) {
            ASSERT_TRUE(m_rig.ctrl.RequestEffect(other)); // grouped on its own, created
        }
    }
    m_rig.ctrl.Update(1.0f);
    // Dropped requests leave the queue as well; they are not kept for a later frame.
    EXPECT_EQ(m_rig.ctrl.GetQueueCount(), 0);
    std::vector<int> xs = LiveXs();
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{0, 1, 3, 6, 9, 100}));
}

// The request that opens a group decides what is compared. An opening name request takes in an id
// request that carries the same name, but an opening id request does not take in one made by name.
TEST_F(EffectCtrlTest, anIdRequestAndANameRequestGroupOnlyWhenTheFirstMatchesTheOther) {
    const std::uint32_t id = datakit::EffectIdOf("com_explosion01");
    struct Row {
        bool idFirst;
        bool idCarriesName;
        std::int32_t created;
    };
    // Two of a group are always both created (k 0 and 1), so a third request tells grouping apart:
    // grouped, the third is k 2 and dropped.
    const Row rows[] = {{true, false, 3}, {true, true, 3}, {false, false, 3}, {false, true, 2}};
    // Each row sends first, second, first. The third request equals the first and joins its group
    // in every row, so the total depends only on whether the second joined too: 3 when it stands
    // alone, 2 when all three share a group.
    for (const Row& row : rows) {
        // Clears what the row before left alive. One sync releases the stopped effects and the
        // next removes them, hence two frames; with fewer, the old effects would be counted in
        // this row's result.
        m_rig.ctrl.StopAllEffect(true);
        m_rig.Frame();
        m_rig.Frame();
        ASSERT_EQ(m_rig.ctrl.GetLiveCount(), 0);
        EffectRequest byId = Request(row.idCarriesName ? "com_explosion01" : "");
        byId.id = id;
        const EffectRequest byName = Request("com_explosion01");
        const EffectRequest& first = row.idFirst ? byId : byName;
        const EffectRequest& second = row.idFirst ? byName : byId;
        ASSERT_TRUE(m_rig.ctrl.RequestEffect(first));
        ASSERT_TRUE(m_rig.ctrl.RequestEffect(second));
        ASSERT_TRUE(m_rig.ctrl.RequestEffect(first));
        m_rig.ctrl.Update(1.0f);
        EXPECT_EQ(m_rig.ctrl.GetLiveCount(), row.created)
            << "id first " << row.idFirst << ", id request names it " << row.idCarriesName;
    }
}

// The three requests name different effects, so each is k 0 of its own group and thinning drops
// none of them. Only the room in the pool decides, and it goes in queue order: 191 live plus fx_b
// makes 192.
TEST_F(EffectCtrlTest, with191LiveAFrameOfThreeDifferentEffectsCreatesOnlyTheFirst) {
    EffectRequest loop = Request("fx_a");
    // Looping keeps all 191 alive through the update; one that ended would free a place for the
    // second request.
    loop.loop = 1;
    for (int i = 0; i < 191; ++i) {
        // CreateEffect starts the effect at once, without the queue, so 191 starts of the same
        // effect are not thinned.
        ASSERT_GT(m_rig.ctrl.CreateEffect(loop), 0);
    }
    ASSERT_TRUE(m_rig.ctrl.RequestEffect(Request("fx_b")));
    ASSERT_TRUE(m_rig.ctrl.RequestEffect(Request("com_explosion01")));
    ASSERT_TRUE(m_rig.ctrl.RequestEffect(Request("fx_a")));
    m_rig.ctrl.Update(1.0f);
    EXPECT_EQ(m_rig.ctrl.GetLiveCount(), 192);
    // A null owner asks about effects that belong to no cast, which here tells by name which of
    // the requests got the last place.
    EXPECT_TRUE(m_rig.ctrl.IsOwnerEffect(nullptr, "fx_b"));
    EXPECT_FALSE(m_rig.ctrl.IsOwnerEffect(nullptr, "com_explosion01"));
    // With no place left, a direct start is refused with -1, never with a valid handle.
    EXPECT_EQ(m_rig.ctrl.CreateEffect(loop), -1) << "the pool is full";
}

// The cast workers start effects side by side, each asking first whether the pool has room: the count
// they read is the one the others' starts move, and together they fill the pool to its last effect.
TEST_F(EffectCtrlTest, startsFromFourThreadsThatCountTheLiveFirstFillThePoolExactly) {
    EffectRequest loop = Request("fx_a");
    loop.loop = 1;
    // Counts successful starts over all threads, so it has to be atomic; a plain integer could
    // lose increments.
    std::atomic<std::int32_t> started{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            // Each thread tries as often as the pool has places, so even one thread running alone
            // could fill it. A thread that finds the pool full just runs out its remaining tries.
            for (int i = 0; i < CEffectCtrl::kMaxEffects; ++i) {
                // Another thread may take the last place between the count and the start.
                // CreateEffect then returns no positive handle and the try is not counted, so the
                // total still comes to exactly the pool size.
                if (m_rig.ctrl.GetLiveCount() < CEffectCtrl::kMaxEffects && m_rig.ctrl.CreateEffect(loop) > 0) {
                    ++started;
                }
            }
        });
    }
    for (std::thread& worker : workers) {
        // Every worker has to finish before the counts are read, and destroying a thread that is
        // still joinable ends the program.
        worker.join();
    }
    EXPECT_EQ(started.load(), CEffectCtrl::kMaxEffects);
    EXPECT_EQ(m_rig.ctrl.GetLiveCount(), CEffectCtrl::kMaxEffects);
}

// The placements' room is made in the sync walk after the data came in, so filling the whole pool,
// each effect its first time, allocates nothing on the heap (this program's operator new counts).
TEST_F(EffectCtrlTest, startingAnEffectInEverySlotOfThePoolMakesNoHeapAllocation) {
    // This frame runs the sync walk that makes the room. Without it, the first starts would have
    // to allocate and the count below would not be 0.
    m_rig.Frame();
    EffectRequest loop = Request("com_explosion01");
    loop.loop = 1;
    // Opened only after the frame and the request are done, so the allocations they make are not
    // counted against the starts.
    const bench::CAllocationSpan span;
    for (int i = 0; i < CEffectCtrl::kMaxEffects; ++i) {
        ASSERT_GT(m_rig.ctrl.CreateEffect(loop), 0);
    }
    EXPECT_EQ(span.News(), 0u);
}

TEST_F(EffectCtrlTest, aRequestQueuedWhileTheUpdateRunsIsKeptForTheNextFrame) {
    // The matrix jobs run after the drain: a request made meanwhile (as a cast job's would be) must
    // neither be lost with the drained queue nor created twice.
    EffectJobRunner runner;
    // The run callback is a plain function pointer and its lambda can capture nothing, so the
    // controller reaches it through context.
    runner.context = &m_rig.ctrl;
    runner.run = [](void* context, void (*job)(void*, std::int32_t), void* argument, std::int32_t count) {
        auto* ctrl = static_cast<CEffectCtrl*>(context);
        EffectRequest late = Request("fx_b");
        late.loop = 1;
        // Runs inside Update, after the drain has taken the first request, which is the moment the
        // test is about.
        ASSERT_TRUE(ctrl->RequestEffect(late));
        // A runner has to call the job once for each index from 0 to count - 1 before it returns,
        // because the update goes on as if the work were done.
        for (std::int32_t i = 0; i < count; ++i) {
            job(argument, i);
        }
    };
    EffectRequest first = Request("fx_a");
    // Looping keeps this effect live through both updates, so the final count of 2 is this one
    // plus the late one.
    first.loop = 1;
    ASSERT_TRUE(m_rig.ctrl.RequestEffect(first));
    m_rig.ctrl.SetJobRunner(runner);
    m_rig.ctrl.Update(1.0f);
    // Back to the default runner before the second update; otherwise the callback would queue
    // another late request and the queue would not end empty.
    m_rig.ctrl.SetJobRunner(EffectJobRunner{});
    EXPECT_EQ(m_rig.ctrl.GetLiveCount(), 1);
    EXPECT_EQ(m_rig.ctrl.GetQueueCount(), 1) << "the late request waits";
    m_rig.ctrl.Update(1.0f);
    EXPECT_EQ(m_rig.ctrl.GetLiveCount(), 2);
    EXPECT_TRUE(m_rig.ctrl.IsOwnerEffect(nullptr, "fx_b"));
    EXPECT_EQ(m_rig.ctrl.GetQueueCount(), 0);
}

TEST_F(EffectCtrlTest, the33rdRequestOfAFrameIsRefused) {
    // All the requests name the same effect and are still accepted: thinning happens in the drain,
    // not on entry. No update runs in between, so the queue only fills.
    for (int i = 0; i < CEffectCtrl::kQueueLength; ++i) {
        ASSERT_TRUE(m_rig.ctrl.RequestEffect(Request("fx_a")));
    }
    EXPECT_FALSE(m_rig.ctrl.RequestEffect(Request("fx_a")));
}

// An immediate stop takes two syncs. After the first the effect is inactive but still found by its
// handle, and after the second the handle finds nothing. Handles run 1, 2, 3 and the freed 1 does
// not come back.
TEST_F(EffectCtrlTest, handlesKeepGrowingAndAnImmediateStopIsFoundUntilTheSecondSync) {
    EffectRequest r = Request("fx_a");
    r.loop = 1;
    const EffectHandle first = m_rig.ctrl.CreateEffect(r);
    EXPECT_EQ(first, 1);
    m_rig.Frame();
    m_rig.ctrl.StopEffect(first, true);
    m_rig.Frame();
    ASSERT_NE(m_rig.ctrl.GetEffect(first), nullptr) << "the first sync releases it";
    EXPECT_FALSE(m_rig.ctrl.IsEffectActive(first));
    EXPECT_EQ(m_rig.ctrl.CreateEffect(r), 2) << "a released effect is not reused before it is removed";
    m_rig.Frame();
    EXPECT_EQ(m_rig.ctrl.GetEffect(first), nullptr) << "the second removes it";
    // SearchEffect is called on the class without naming a controller, and gives the same answers
    // as GetEffect on this one.
    EXPECT_EQ(CEffectCtrl::SearchEffect(first), nullptr);
    EXPECT_NE(CEffectCtrl::SearchEffect(2), nullptr);
    // -1 is what a refused CreateEffect returns, so a caller may look up its result without
    // testing it first.
    EXPECT_EQ(CEffectCtrl::SearchEffect(-1), nullptr);
    EXPECT_EQ(m_rig.ctrl.CreateEffect(r), 3);
}

// A dataSet of 0 or more limits the search to that set, with no fallback to the others, and -1
// searches them all. An index nobody registered is refused with -1, like a missing name.
TEST_F(EffectCtrlTest, aRequestNamingADataSetSearchesOnlyThatSet) {
    ASSERT_EQ(m_rig.Register({Named("only_in_1")}, 15051), 1);
    EffectRequest r = Request("fx_a");
    r.dataSet = 1;
    EXPECT_EQ(m_rig.ctrl.CreateEffect(r), -1) << "set 1 lacks it though set 0 has it";
    r.dataSet = 3;
    EXPECT_EQ(m_rig.ctrl.CreateEffect(r), -1) << "an unregistered set";
    r.dataSet = -1;
    EXPECT_GT(m_rig.ctrl.CreateEffect(r), 0);
    EffectRequest other = Request("only_in_1");
    EXPECT_GT(m_rig.ctrl.CreateEffect(other), 0) << "every set is searched";
    EXPECT_TRUE(m_rig.ctrl.HasEffectData("only_in_1"));
    EXPECT_FALSE(m_rig.ctrl.HasEffectData("nowhere"));
}

// The stops run from narrow to wide, and each step checks the effect that must stay untouched as
// well as the one that must stop. No frame runs after them, so both handles can still be looked up
// at the end.
TEST_F(EffectCtrlTest, stopsByNameGroupAndAllReachTheirEffectsOnly) {
    EffectRequest a = Request("fx_a");
    a.loop = 1;
    EffectRequest b = Request("fx_b");
    b.loop = 1;
    b.group = 2;
    const EffectHandle ha = m_rig.ctrl.CreateEffect(a);
    const EffectHandle hb = m_rig.ctrl.CreateEffect(b);
    m_rig.Frame();
    // A blank name matches no effect; it does not mean all of them.
    m_rig.ctrl.StopEffectByName("");
    EXPECT_TRUE(m_rig.ctrl.GetEffect(ha)->IsLoop());
    EXPECT_TRUE(m_rig.ctrl.GetEffect(hb)->IsLoop());
    // The layer number is not the group number: layer 0 reaches the effect of group 2 and leaves
    // the one whose group was not set. A stop that is not immediate only clears the loop flag.
    m_rig.ctrl.StopLayerEffect(0, false);
    EXPECT_TRUE(m_rig.ctrl.GetEffect(ha)->IsLoop());
    EXPECT_FALSE(m_rig.ctrl.GetEffect(hb)->IsLoop());
    m_rig.ctrl.StopEffectByName("fx_a");
    EXPECT_FALSE(m_rig.ctrl.GetEffect(ha)->IsLoop());
    // An immediate stop marks the effects killed at once, even those already winding down; their
    // removal is left to the syncs.
    m_rig.ctrl.StopAllEffect(true);
    EXPECT_TRUE(m_rig.ctrl.GetEffect(ha)->IsKilled());
    EXPECT_TRUE(m_rig.ctrl.GetEffect(hb)->IsKilled());
}

// SetEffectVisible writes the game side, and the draw side copies it in the sync, so a frame has
// to pass before IsDrawShown gives the new value.
TEST_F(EffectCtrlTest, visibilityAndTheHoldFlagAreSetByHandle) {
    EffectRequest r = Request("fx_a");
    r.loop = 1;
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.ctrl.SetEffectVisible(h, false);
    m_rig.Frame();
    EXPECT_FALSE(m_rig.ctrl.GetEffect(h)->IsDrawShown()) << "the draw side takes it in the sync";
    m_rig.ctrl.SetEffectVisible(h, true);
    m_rig.ctrl.SetEffectLoop(h, false);
    m_rig.Frame();
    EXPECT_TRUE(m_rig.ctrl.GetEffect(h)->IsDrawShown());
    EXPECT_FALSE(m_rig.ctrl.GetEffect(h)->IsLoop());
    m_rig.ctrl.SetEffectVisible(999, false); // not live: nothing
}

// Creating a second controller makes it the current one. Exit of the older one must not reset that
// pointer, or static lookups would stop finding the newer one's effects.
TEST_F(EffectCtrlTest, exitOfAControllerThatIsNotCurrentLeavesTheCurrentOne) {
    ControllerRig second;
    ASSERT_EQ(CEffectCtrl::GetActive(), &second.ctrl);
    m_rig.ctrl.Exit();
    EXPECT_EQ(CEffectCtrl::GetActive(), &second.ctrl);
}

// Unlike StopEffect, clearing a set ends its effects on the spot: the handle is already gone on
// the next line, with no sync in between.
TEST_F(EffectCtrlTest, clearingADataSetEndsItsEffectsFirst) {
    EffectRequest r = Request("fx_a");
    r.loop = 1;
    const EffectHandle h = m_rig.ctrl.CreateEffect(r);
    m_rig.Frame();
    // Taken while the effect lives, to show that it does hold heap blocks; without this, the 0
    // after clearing would prove nothing.
    const std::uint32_t used = m_rig.ctrl.GetHeap().GetUsed();
    ASSERT_GT(used, 0u);
    m_rig.ctrl.ClearEffectData(0);
    EXPECT_EQ(m_rig.ctrl.GetEffect(h), nullptr);
    EXPECT_EQ(m_rig.ctrl.GetHeap().GetUsed(), 0u) << "its blocks went back";
    EXPECT_EQ(m_rig.ctrl.GetDataSetCount(), 0);
    m_rig.Frame(); // nothing left to step
}

TEST_F(EffectCtrlTest, the33rdDataSetIsRefused) {
    // Starts at 1 because SetUp already filled set 0. Each set gets the next index, and an effect
    // name that other sets already hold is no reason to refuse it.
    for (std::int32_t i = 1; i < CEffectCtrl::kDataSetCount; ++i) {
        ASSERT_EQ(m_rig.Register({Named("fx_a")}, 20000 + i), i);
    }
    EXPECT_EQ(m_rig.Register({Named("fx_a")}, 30000), -1);
    EXPECT_EQ(m_rig.ctrl.GetDataSetCount(), CEffectCtrl::kDataSetCount);
}

// One frame calls the runner twice with one item per live effect, so 5 effects give 2 rounds and
// 10 items.
TEST_F(EffectCtrlTest, matrixUpdatesRunOnTheJobRunnerTheSceneSets) {
    struct Jobs {
        std::int32_t rounds = 0;
        std::int32_t items = 0;
    } jobs;
    EffectJobRunner runner;
    runner.context = &jobs;
    runner.run = [](void* context, void (*job)(void*, std::int32_t), void* argument, std::int32_t count) {
        auto* j = static_cast<Jobs*>(context);
        ++j->rounds;
        j->items += count;
        for (std::int32_t i = count - 1; i >= 0; --i) {
            job(argument, i); // any order: each job touches its own effect
        }
    };
    m_rig.ctrl.SetJobRunner(runner);
    EffectRequest r = Request("fx_a");
    r.loop = 1;
    for (int i = 0; i < 5; ++i) {
        r.position[0] = static_cast<float>(i);
        ASSERT_GT(m_rig.ctrl.CreateEffect(r), 0);
    }
    m_rig.Frame();
    EXPECT_EQ(jobs.rounds, 2) << "the matrices in the update, the particle steps in the sync walk";
    EXPECT_EQ(jobs.items, 10);
    // Handle h was created with x = h - 1. The jobs ran backwards, so a matrix written to the
    // wrong effect would show up here.
    for (EffectHandle h = 1; h <= 5; ++h) {
        EXPECT_FLOAT_EQ(m_rig.ctrl.GetEffect(h)->GetDrawMatrix().m[3][0], static_cast<float>(h - 1));
    }
}

TEST(EffectSyncJobs, particleStepsOnParallelJobsMatchTheStepsInOrder) {
    // Four threads a round, each taking items as they come; every effect steps on its own random
    // stream, so the order the items run in changes nothing.
    EffectJobRunner threads;
    threads.run = [](void*, void (*job)(void*, std::int32_t), void* argument, std::int32_t count) {
        // next++ hands out each index exactly once. A thread stops when it draws a number at or
        // past count, so with count 0 no job runs at all.
        std::atomic<std::int32_t> next{0};
        std::vector<std::thread> pool;
        for (int t = 0; t < 4; ++t) {
            pool.emplace_back([&] {
                for (std::int32_t i = next++; i < count; i = next++) {
                    job(argument, i);
                }
            });
        }
        for (std::thread& t : pool) {
            // The runner may return only when the whole round is done; the sync walk reads the
            // results right after.
            t.join();
        }
    };
    ControllerRig inOrder;
    ControllerRig onJobs;
    // 32 particles with lives drawn between 0.2 and 0.6 make the ending depend on the random
    // stream. If effects shared one stream, the order of the threads would change when they die,
    // and the comparisons below would fail.
    fxgametest::NamedEffect spray = Named("fx_spray");
    spray.emitter.particleCount = 32;
    spray.motion.lifeMin = 0.2f;
    spray.motion.lifeMax = 0.6f;
    for (ControllerRig* rig : {&inOrder, &onJobs}) {
        ASSERT_GE(rig->Register({spray, Named("fx_a")}), 0);
    }
    onJobs.ctrl.SetJobRunner(threads);
    std::int32_t most = 0;
    for (int frame = 0; frame < 90; ++frame) {
        for (ControllerRig* rig : {&inOrder, &onJobs}) {
            // Starts fall on frames 0, 3, 6 up to 39, which is 14 effects and the reason the
            // handle loop below ends at 14. Even frames start the spray and odd ones fx_a, so both
            // kinds overlap.
            if (frame < 40 && frame % 3 == 0) {
                EffectRequest r = Request(frame % 2 == 0 ? "fx_spray" : "fx_a");
                r.position[0] = static_cast<float>(frame);
                rig->ctrl.CreateEffect(r);
            }
            rig->Frame();
        }
        ASSERT_EQ(onJobs.ctrl.GetLiveCount(), inOrder.ctrl.GetLiveCount()) << frame;
        most = std::max(most, onJobs.ctrl.GetLiveCount());
        // Equal heap use after every frame shows that both controllers free their blocks in the
        // same frame, not just that they end up alike.
        ASSERT_EQ(onJobs.ctrl.GetHeap().GetUsed(), inOrder.ctrl.GetHeap().GetUsed()) << frame;
        for (EffectHandle h = 1; h <= 14; ++h) {
            const CEffect* a = inOrder.ctrl.GetEffect(h);
            const CEffect* b = onJobs.ctrl.GetEffect(h);
            // Checks that both are live or both gone before either pointer is used.
            ASSERT_EQ(a == nullptr, b == nullptr) << frame << " handle " << h;
            if (a != nullptr) {
                EXPECT_EQ(a->GetNode().IsAlive(), b->GetNode().IsAlive()) << frame << " handle " << h;
            }
        }
    }
    // Guards against an empty comparison: two controllers with nothing live would match as well.
    EXPECT_GE(most, 10) << "the rounds had effects to step";
    onJobs.ctrl.SetJobRunner(EffectJobRunner{});
}

} // namespace

// Region 2 short of room: a data set keeps what fits, says what it could not take, and gives its
// blocks back when cleared.
TEST(EffectDataSetRegion, aShortRegionGivesADataSetWithoutWhatDidNotFitAndOneLine) {
    struct Row {
        const char* what;
        bool roomForTables; // else no room at all
        bool roomForModels;
    };
    const Row rows[] = {
        {"nothing left", false, false},
        {"room for the tables only", true, false},
        {"room for both", true, true},
    };
    const std::vector<std::uint8_t> block = fxgametest::EffectBlock({Named("fx_a"), Named("fx_b")});
    // Rounds the table size up to a multiple of 32: 100 becomes 128, and 128 stays 128.
    const std::size_t tables = (Fx::SetupSize(block.data(), block.size()) + 31) & ~std::size_t{31};
    ASSERT_GT(tables, 0u);
    const EffectFileParts::Model images[3] = {};
    EffectFileParts parts;
    parts.models = images;
    parts.modelCount = 3;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const valkor::test::MemoryRegions regions;
        Vyxlib::CHeapOrgAllocator& heap = MemoryCtrl::GetAllocator(MemoryRegion::kGameCpu);
        void* filler = nullptr;
        // Fills the region from its tail until only the wanted room is left: none in the first
        // row, the tables plus 32 bytes in the second. The last row takes no filler and has the
        // whole region.
        if (!row.roomForModels) {
            std::uint64_t free = 0;
            {
                // The free size is read under the allocation lock, and the inner scope gives the
                // lock back before AllocTail is called.
                Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
                free = heap.GetFreeSize();
            }
            const std::uint64_t left = row.roomForTables ? tables + 32 : 0;
            filler = MemoryCtrl::AllocTail(MemoryRegion::kGameCpu, free - left);
            ASSERT_NE(filler, nullptr);
        }
        auto used = [&heap] {
            Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
            return heap.GetUseSize();
        };
        // Measured after the filler went in, so only the data set's own blocks can move it.
        const std::uint64_t before = used();
        {
            // The inner scope destroys the controller before the filler is freed and the regions
            // go away.
            CEffectCtrl ctrl;
            ctrl.Init();
            ctrl.SetupBuffer(nullptr, 0);
            valkor::test::LogText log;
            const std::int32_t set = ctrl.CreateEffectData(block.data(), block.size(), 14090, nullptr, 0, -1, parts);
            // Running out of room is not an error for the caller: the set index is valid even when
            // neither tables nor models fitted, and the lookups on it then find nothing.
            ASSERT_EQ(set, 0) << "the file still takes its record";
            const fxAppDataSet* d = ctrl.GetDataSet(set);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(Fx::FindEffect(d->set.tables, CalcCrc("fx_b", 4)) >= 0, row.roomForTables);
            // Starting an effect from a set without tables is refused like an unknown name.
            EXPECT_EQ(ctrl.CreateEffect(Request("fx_b")) > 0, row.roomForTables);
            EXPECT_EQ(d->set.modelCount, row.roomForModels ? 3 : 0);
            // Tables and models are reported separately, so the row with no room at all expects
            // both texts and the row with full room expects neither.
            EXPECT_EQ(log.Has("file 14090: no room in region 2 for its"), !row.roomForTables);
            EXPECT_EQ(log.Has("file 14090: no room in region 2 for 3 models"), !row.roomForModels);
            ctrl.Sync();
            ctrl.ClearEffectData();
            EXPECT_EQ(used(), before) << "the data set's blocks went back";
            ctrl.Exit();
        }
        // In the row with room for both, filler is still null here.
        MemoryCtrl::Free(MemoryRegion::kGameCpu, filler);
    }
}
