/*
 * Drives a tree of scripted tasks frame by frame and checks the calls they log, the links between
 * them and the number deleted. A frame syncs, updates, draws and then reaps, and the state of each
 * task decides whether it is initialised, updated or passed over. The update walk follows the live
 * child and sibling links, while the draw walk follows separate draw links published by the sync.
 * The last test runs both walks on two threads to prove that separation.
 */
#include "Source_Dx11/System/Task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace Vyxlib {
namespace {

using Log = std::vector<std::string>;

// A task that records every call into a shared log and returns what the test scripts.
class ScriptedTask : public CTask {
public:
    // The log is held by reference and must outlive the task. A null deaths pointer leaves the
    // deletion uncounted, as for the fixture's root.
    ScriptedTask(std::string name, Log& log, int* deaths = nullptr)
        : m_name(std::move(name)), m_log(log), m_deaths(deaths) {}
    ~ScriptedTask() override {
        if (m_deaths != nullptr) {
            ++*m_deaths;
        }
    }

    std::uint32_t Init() override {
        m_log.push_back(m_name + ".Init");
        return m_initResult;
    }
    std::uint32_t Update() override {
        m_log.push_back(m_name + ".Update");
        // The hook runs inside the update walk, after the call is logged, so a test can change the
        // tree while it is being walked.
        if (m_onUpdate) {
            m_onUpdate();
        }
        return m_updateResult;
    }
    void Sync() override { m_log.push_back(m_name + ".Sync"); }
    void Draw() override { m_log.push_back(m_name + ".Draw"); }
    std::uint32_t OnMessage(std::uint32_t message) override {
        m_log.push_back(m_name + ".OnMessage" + std::to_string(message));
        // Handing back the current state means a message asks for no state change.
        return m_state;
    }

    std::string m_name;
    Log& m_log;
    int* m_deaths;
    // Becomes the task's state after Init: kTaskRun lets updates begin, kTaskInit repeats Init
    // next frame, and kTaskChildrenOnly passes over the task but not its children.
    std::uint32_t m_initResult = kTaskRun;
    std::uint32_t m_updateResult = kTaskRun;
    std::function<void()> m_onUpdate;
};

// One frame as the main loop runs it: sync, the two worker walks, then the reap after present.
void RunFrame(CTask& root) {
    CTask::SyncTree(&root);
    CTask::UpdateTree(&root);
    CTask::DrawTree(&root);
    // Reaping starts at the first child, so the root itself is never deleted; in the fixture it is
    // a member, not a heap object.
    CTask::ReapTree(root.m_child);
}

std::vector<std::uint32_t> ChainPriorities(const CTask& parent) {
    std::vector<std::uint32_t> priorities;
    for (const CTask* task = parent.m_child; task != nullptr; task = task->m_sibling) {
        priorities.push_back(task->m_priority);
    }
    return priorities;
}

class TaskTree : public testing::Test {
protected:
    // The tree owns the new task and deletes it on a reap, a kill or the destruction of its
    // parent, so the returned pointer is good only until then.
    ScriptedTask* Add(CTask* parent, const std::string& name, TASK_PRIORITY priority = 0) {
        return static_cast<ScriptedTask*>(
            CTask::AddChild(parent, new ScriptedTask(name, m_log, &m_deaths), priority));
    }
    Log TakeLog() { return std::exchange(m_log, {}); }

    Log m_log;
    int m_deaths = 0;
    // Declared last so that it is destroyed first: deleting the remaining children still
    // increments m_deaths, and they hold a reference to m_log.
    ScriptedTask m_root{"root", m_log};
};

TEST_F(TaskTree, childrenAreKeptInDescendingPriorityWhateverTheOrderOfAdding) {
    Add(&m_root, "a", 0);
    Add(&m_root, "b", 31);
    Add(&m_root, "c", 16);
    EXPECT_EQ(ChainPriorities(m_root), (std::vector<std::uint32_t>{31, 16, 0}));
    for (const CTask* task = m_root.m_child; task != nullptr; task = task->m_sibling) {
        EXPECT_EQ(task->m_parent, &m_root);
    }
}

TEST_F(TaskTree, equalPrioritiesKeepTheOrderInWhichTheyWereAdded) {
    ScriptedTask* first = Add(&m_root, "first", 16);
    Add(&m_root, "high", 31);
    ScriptedTask* second = Add(&m_root, "second", 16);
    // A newcomer goes behind tasks of equal priority, giving high, first, second.
    EXPECT_EQ(m_root.m_child->m_sibling, first);
    EXPECT_EQ(first->m_sibling, second);
}

TEST_F(TaskTree, aTaskWhoseInitReturnsZeroIsInitialisedAgainEveryFrame) {
    Add(&m_root, "t")->m_initResult = kTaskInit;
    RunFrame(m_root);
    RunFrame(m_root);
    RunFrame(m_root);
    const Log log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "t.Init"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "t.Update"), 0);
}

TEST_F(TaskTree, aTaskIsFirstUpdatedTheFrameAfterItsInitButItsChildrenAreWalkedAtOnce) {
    ScriptedTask* parent = Add(&m_root, "p");
    Add(parent, "c");
    RunFrame(m_root);
    // One walk initialises all three levels. Nothing is drawn in this frame, although the draw
    // walk comes after the Inits.
    EXPECT_EQ(TakeLog(), (Log{"root.Init", "p.Init", "c.Init"}));
    RunFrame(m_root);
    EXPECT_EQ(TakeLog(), (Log{"root.Update", "p.Update", "c.Update", "root.Draw", "p.Draw", "c.Draw"}));
}

TEST_F(TaskTree, aTaskInChildrenOnlyStateIsSkippedButItsChildrenRunAndItsMessagesArrive) {
    ScriptedTask* parent = Add(&m_root, "p");
    parent->m_initResult = kTaskChildrenOnly;
    Add(parent, "c");
    RunFrame(m_root);
    RunFrame(m_root);
    RunFrame(m_root);
    parent->PostMessage(7);
    TakeLog();
    RunFrame(m_root);
    // The message to p arrives after its child has been updated, and p itself is neither updated
    // nor drawn.
    EXPECT_EQ(TakeLog(), (Log{"root.Update", "c.Update", "p.OnMessage7", "root.Draw", "c.Draw"}));
}

TEST_F(TaskTree, aMessagePostedBeforeInitWaitsUntilTheTaskRuns) {
    ScriptedTask* task = Add(&m_root, "t");
    task->m_initResult = kTaskInit;
    task->PostMessage(5);
    RunFrame(m_root);
    RunFrame(m_root);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "t.OnMessage5"), 0);
    // In the third frame Init succeeds, and the waiting message is delivered within that same
    // frame.
    task->m_initResult = kTaskRun;
    RunFrame(m_root);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "t.OnMessage5"), 1);
    EXPECT_EQ(task->m_msgPending, 0);
}

TEST_F(TaskTree, aSuspendedSubtreeIsNeitherUpdatedNorDrawnNorReapedButStillSyncs) {
    ScriptedTask* parent = Add(&m_root, "p");
    // Sync is called only on tasks that set this, which is why the other logs contain no Sync
    // entries.
    parent->m_sync = 1;
    Add(parent, "c");
    RunFrame(m_root);
    RunFrame(m_root);
    // Suspension is a flag added to the state, so the end stays recorded but has no effect until
    // Resume removes the flag. The next frame then reaps p and c, two deletions.
    parent->m_state = kTaskEnd | kTaskSuspended;
    TakeLog();
    RunFrame(m_root);
    RunFrame(m_root);
    EXPECT_EQ(TakeLog(), (Log{"p.Sync", "root.Update", "root.Draw", "p.Sync", "root.Update", "root.Draw"}));
    EXPECT_EQ(m_deaths, 0);
    CTask::Resume(parent);
    RunFrame(m_root);
    EXPECT_EQ(m_deaths, 2);
    EXPECT_EQ(m_root.m_child, nullptr);
}

TEST_F(TaskTree, reapingAnEndedParentDeletesItsRunningChildren) {
    ScriptedTask* parent = Add(&m_root, "p");
    Add(parent, "c1");
    Add(parent, "c2");
    ScriptedTask* other = Add(&m_root, "other");
    RunFrame(m_root);
    RunFrame(m_root);
    // The state returned by Update is acted on by the reap of the same frame: p, c1 and c2 go at
    // once, three deletions.
    parent->m_updateResult = kTaskEnd;
    RunFrame(m_root);
    EXPECT_EQ(m_deaths, 3);
    EXPECT_EQ(m_root.m_child, other);
    EXPECT_EQ(other->m_sibling, nullptr);
    // The draw side lost the reaped task too: the next frames draw only the survivor.
    TakeLog();
    RunFrame(m_root);
    EXPECT_EQ(TakeLog(), (Log{"root.Update", "other.Update", "root.Draw", "other.Draw"}));
}

TEST_F(TaskTree, reapingAMiddleSiblingKeepsTheChainWhole) {
    ScriptedTask* a = Add(&m_root, "a", 3);
    ScriptedTask* b = Add(&m_root, "b", 2);
    ScriptedTask* c = Add(&m_root, "c", 1);
    RunFrame(m_root);
    RunFrame(m_root);
    // Two neighbours end together, so the reap must pick up the next link before it deletes b, or
    // it could not go on to c.
    b->m_updateResult = kTaskEnd;
    c->m_updateResult = kTaskEnd;
    RunFrame(m_root);
    EXPECT_EQ(m_root.m_child, a);
    EXPECT_EQ(a->m_sibling, nullptr);
    // The draw links are checked before another sync can republish them, so the reap itself must
    // have removed b and c from both chains.
    EXPECT_EQ(m_root.m_drawChild, a);
    EXPECT_EQ(a->m_drawSibling, nullptr);
    EXPECT_EQ(m_deaths, 2);
}

TEST_F(TaskTree, endAndNotifyParentPostsTheMessageAndReturnsEnd) {
    ScriptedTask* child = Add(&m_root, "c");
    EXPECT_EQ(CTask::EndAndNotifyParent(child, 42), kTaskEnd);
    EXPECT_EQ(m_root.m_msgPending, 1);
    EXPECT_EQ(m_root.m_msg, 42u);
    // A task without a parent has nobody to notify, yet must still get kTaskEnd back.
    ScriptedTask orphan("orphan", m_log);
    EXPECT_EQ(CTask::EndAndNotifyParent(&orphan, 1), kTaskEnd);
}

TEST_F(TaskTree, suspendChildrenMarksOnlyTheFirstLevelAndResumeChildrenClearsAllBelow) {
    ScriptedTask* a = Add(&m_root, "a");
    ScriptedTask* grandchild = Add(a, "g");
    ScriptedTask* b = Add(&m_root, "b");
    // Suspending the grandchild by hand gives ResumeChildren something to clear below the first
    // level.
    CTask::Suspend(grandchild);
    CTask::SuspendChildren(&m_root);
    EXPECT_TRUE(a->m_state & kTaskSuspended);
    EXPECT_TRUE(b->m_state & kTaskSuspended);
    CTask::ResumeChildren(&m_root);
    EXPECT_EQ(a->m_state, kTaskInit);
    EXPECT_EQ(b->m_state, kTaskInit);
    EXPECT_EQ(grandchild->m_state, kTaskInit);
}

TEST_F(TaskTree, removeDeletesTheSubtreeAndUnlinksButKeepsTheTask) {
    ScriptedTask* a = Add(&m_root, "a", 2);
    Add(a, "a1");
    Add(a, "a2");
    ScriptedTask* b = Add(&m_root, "b", 1);
    // Remove deletes a1 and a2 but hands a itself back to the caller, who must delete it, as
    // happens below.
    CTask::Remove(a);
    EXPECT_EQ(m_deaths, 2);
    EXPECT_EQ(a->m_child, nullptr);
    EXPECT_EQ(m_root.m_child, b);
    delete a;
    EXPECT_EQ(m_deaths, 3);
}

TEST_F(TaskTree, killChildrenDeletesTheWholeSubtreeAtOnce) {
    ScriptedTask* a = Add(&m_root, "a");
    Add(Add(a, "a1"), "a1x");
    Add(a, "a2");
    CTask::KillChildren(a);
    // Counts a1, a1x and a2; the task passed in survives.
    EXPECT_EQ(m_deaths, 3);
    EXPECT_EQ(a->m_child, nullptr);
}

TEST(TaskTreeRoot, deletingARootDeletesTheWholeTree) {
    Log log;
    int deaths = 0;
    auto* root = new ScriptedTask("root", log, &deaths);
    CTask* a = CTask::AddChild(root, new ScriptedTask("a", log, &deaths), 1);
    CTask::AddChild(a, new ScriptedTask("a1", log, &deaths), 0);
    CTask::AddChild(root, new ScriptedTask("b", log, &deaths), 0);
    delete root;
    // Root, a, a1 and b are each deleted exactly once.
    EXPECT_EQ(deaths, 4);
}

// The update walk may add and re-sort children while the draw walk runs: the draw walk sees the
// chain as the last sync published it, and the new chain from the next frame on.
TEST_F(TaskTree, childrenAddedDuringTheUpdateReachTheDrawWalkAfterTheNextSync) {
    ScriptedTask* parent = Add(&m_root, "p");
    Add(parent, "old", 5);
    RunFrame(m_root);
    RunFrame(m_root);
    RunFrame(m_root);
    // The hook runs before the children of p are walked. With priority 9, new goes ahead of old
    // and is initialised in the same walk, yet the published draw chain still holds old alone.
    parent->m_onUpdate = [&] { Add(parent, "new", 9); };
    TakeLog();
    RunFrame(m_root);
    EXPECT_EQ(TakeLog(),
              (Log{"root.Update", "p.Update", "new.Init", "old.Update", "root.Draw", "p.Draw", "old.Draw"}));
    // Left in place, the hook would add another task in every later frame.
    parent->m_onUpdate = nullptr;
    RunFrame(m_root);
    EXPECT_EQ(TakeLog(), (Log{"root.Update", "p.Update", "new.Update", "old.Update", "root.Draw", "p.Draw",
                              "new.Draw", "old.Draw"}));
}

// The same on two real threads: every draw walk sees exactly the chain of the last sync, in order,
// however the update thread relinks the live chain meanwhile.
std::vector<std::uint32_t>* g_drawn = nullptr; // written by the render thread only

class DrawnTask : public CTask {
public:
    // Needs no lock, because the vector belongs to the render thread until it is joined.
    void Draw() override { g_drawn->push_back(m_priority); }
};

class GrowingTask : public CTask {
public:
    std::uint32_t Update() override {
        for (int i = 0; i < 4; ++i) {
            // Since 7919 % 101 is 41, the priorities run 0, 41, 82, 22 and so on, which scatters
            // the insertions over the chain. Setting the state directly skips Init, so the tasks
            // are ready to draw after the next sync.
            AddChild(this, new DrawnTask, (m_next++ * 7919u) % 101u)->m_state = kTaskRun;
        }
        return kTaskRun;
    }
    std::uint32_t m_next = 0;
};

TEST(TaskTreeThreads, theDrawWalkNeverSeesAChainThatTheUpdateIsRelinking) {
    GrowingTask root;
    root.m_state = kTaskRun;
    CTask::AddChild(&root, new DrawnTask, 50)->m_state = kTaskRun;
    for (int frame = 0; frame < 200; ++frame) {
        CTask::SyncTree(&root);
        // The expected order is copied after the sync and before the render thread starts, while
        // nothing else touches the links.
        std::vector<std::uint32_t> published;
        for (const CTask* task = root.m_drawChild; task != nullptr; task = task->m_drawSibling) {
            published.push_back(task->m_priority);
        }
        std::vector<std::uint32_t> drawn;
        g_drawn = &drawn;
        std::thread render([&] { CTask::DrawTree(&root); });
        CTask::UpdateTree(&root);
        // The join must precede both the reading of drawn and the next SyncTree, which rewrites
        // the links the render thread follows.
        render.join();
        ASSERT_EQ(drawn, published) << "frame " << frame;
        // Reverse iterators turn the ascending test into a descending one; equal neighbours are
        // allowed, and repeats are certain with hundreds of tasks over 101 priorities.
        ASSERT_TRUE(std::is_sorted(drawn.rbegin(), drawn.rend()));
    }
    // No frame here reaps, so 200 * 4 + 1 = 801 children have gathered under a root that lives on
    // the stack.
    CTask::KillChildren(&root);
}

} // namespace
} // namespace Vyxlib
