// The cast registry over a small test cast: dealing to the workers, the main-thread casts, searches
// and their cache, team tables, the pair step's skip rules and order, the move batches, the limits, and
// jobs that find no engine thread.
#include "Game/Obj/ActCast/CastRegistry.h"
#include "Source_Dx11/System/EventFlag.h"
#include "Source_Dx11/System/Thread.h"
#include "platform/os/DebugLog.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The atomics make this type neither copyable nor movable, which is why the fixture holds each
// cast through a unique_ptr. They are the counters that worker jobs raise.
struct TestCast {
    bool active = true;
    bool drawable = true;
    bool mainThread = false;
    bool small = false;
    std::int32_t objType = 2;
    std::int32_t team = -1;
    std::int32_t shapeKind = 0;
    std::uint32_t flags = 0;
    std::int32_t cell = 0;
    std::int32_t charaState = 0;
    bool shadow = true;
    std::int32_t level = 0;
    float x = 0.0f; // touches every cast less than one unit away
    float z = 0.0f;
    std::atomic<int> updates{0};
    std::atomic<int> moves{0};
    int syncs = 0;
    int damages = 0;
    // Starts at -2, a value ShapeTest here does not report, so an untouched cast can be told from
    // a touched one.
    std::int32_t touchedPart = -2;
    std::thread::id updateThread;
};

// Records calls in the order the registry makes them, which the counters in the casts cannot show.
// The entries are bare pointers to the running test's casts, so SetUp clears the log before a test
// makes new ones.
struct PairLog {
    std::mutex lock;
    std::vector<std::pair<const TestCast*, const TestCast*>> tests;   // first, second of each shape test
    std::vector<std::pair<const TestCast*, const TestCast*>> damages; // target, other
    std::vector<const TestCast*> syncs;
    std::vector<const TestCast*> flushes;
    void Clear() {
        tests.clear();
        damages.clear();
        syncs.clear();
        flushes.clear();
    }
};
PairLog g_log;

} // namespace

template <> struct CastRegistryTraits<TestCast> {
    static bool IsMainThreadUpdate(TestCast& c) { return c.mainThread; }
    // Keeps the thread id so that a test can tell a worker's update from one run by the caller.
    static void Update(TestCast& c, float, Vyxlib::CCamera*) {
        c.updateThread = std::this_thread::get_id();
        c.updates.fetch_add(1, std::memory_order_relaxed);
    }
    static void Sync(TestCast& c) {
        ++c.syncs;
        g_log.syncs.push_back(&c);
    }
    static bool IsActive(TestCast& c) { return c.active; }
    static bool IsDrawable(TestCast& c) { return c.drawable; }
    static std::int32_t GetObjType(TestCast& c) { return c.objType; }
    static std::int32_t GetTeam(TestCast& c) { return c.team; }
    static std::int32_t GetShapeKind(TestCast& c) { return c.shapeKind; }
    static bool IsFlag(TestCast& c, std::uint32_t flag) { return (c.flags & flag) != 0; }
    static bool IsSmallShape(TestCast& c) { return c.small; }
    // Cells 0 and 1 are near, 0 and 5 are not.
    static bool IsNearCell(TestCast& b, TestCast& a) { return std::abs(b.cell - a.cell) <= 1; }
    static void UpdateMove(TestCast& c) { c.moves.fetch_add(1, std::memory_order_relaxed); }
    // The target is logged first, so the list shows who was damaged before whom.
    static void Damage(TestCast& target, TestCast& other) {
        ++target.damages;
        g_log.damages.emplace_back(&target, &other);
    }
    // Logs the pair before measuring it, so the log counts pairs that reached the shape test
    // whether or not they touch. With x 0 and 0.5 they touch, with 0 and 10 they don't. Part 7 is
    // a marker to look for in touchedPart.
    static bool ShapeTest(TestCast& first, TestCast& second, std::int32_t* part) {
        g_log.tests.emplace_back(&first, &second);
        *part = 7;
        return std::fabs(first.x - second.x) < 1.0f;
    }
    static void RecordTouchedPart(TestCast& c, std::int32_t part) { c.touchedPart = part; }
    static std::int32_t GetCharaState(TestCast& c) { return c.charaState; }
    static bool IsShadow(TestCast& c) { return c.shadow; }
    static Vector4 GetPos(TestCast& c) { return {c.x, 0.0f, c.z, 1.0f}; }
    static std::int32_t GetCellLevel(TestCast& c) { return c.level; }
    static Vector4 GetCenterPos(TestCast& c) { return GetPos(c); }
    static Vector4 GetTopPos(TestCast& c) { return GetPos(c); }
    static float GetHeightValue(TestCast&) { return 0.0f; }
    static void FlushOutbox(TestCast& c) { g_log.flushes.push_back(&c); }
};

namespace {

using valkor::test::PrintTo;

using Registry = CCastRegistry<TestCast>;

// Opens two of the registry's internal counters to the tests: how often a search really walked the
// casts, and how many batches the move step made.
class TestRegistry : public Registry {
public:
    std::uint32_t SearchWalks() const { return m_searchWalks; }
    std::uint32_t MoveBatches() const { return m_moveBatches; }
};

// Gives each test a fresh registry with its workers started. TearDown calls Exit before the
// members are destroyed, so the registry has stopped by the time the casts it was given are freed.
class CastRegistryTest : public testing::Test {
protected:
    void SetUp() override {
        g_log.Clear();
        m_registry = std::make_unique<TestRegistry>();
        m_registry->Init();
    }
    void TearDown() override { m_registry->Exit(); }

    // Replaces the casts of an earlier call, so pointers to those are dead afterwards. The count
    // must be at least 1, because front() on an empty vector is undefined.
    TestCast* Make(int count) {
        m_casts.clear();
        m_casts.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // Each cast has its own allocation, so the address given to the registry stays valid
            // however the vector grows.
            m_casts.push_back(std::make_unique<TestCast>());
            m_casts.back()->x = static_cast<float>(i) * 10.0f; // apart unless a test moves them
        }
        return m_casts.front().get();
    }
    TestCast& At(int i) { return *m_casts[static_cast<std::size_t>(i)]; }
    // Registers in index order, so on an empty registry, with none refused, At(i) is also
    // registration index i.
    void RegistAll() {
        for (auto& cast : m_casts) {
            m_registry->RegistCast(cast.get());
        }
    }
    // Stops short of the hand-over, so a test can look at the pairs, moves and counts of the frame
    // still in progress.
    void UpdateAndPairs() {
        m_registry->Update(1.0f, nullptr);
        m_registry->HitAsideMove();
    }
    // A whole frame in the order the registry expects. ResetRegist comes last: it hands this
    // frame's casts to the searches and leaves the list empty for the next registration.
    void Frame() {
        UpdateAndPairs();
        m_registry->MainSync();
        m_registry->ResetRegist();
    }

    std::unique_ptr<TestRegistry> m_registry;
    std::vector<std::unique_ptr<TestCast>> m_casts;
};

// A worker list runs whole on one engine thread: casts 0 and 8 share one.
TEST_F(CastRegistryTest, dealsByRegistrationIndexWithMainThreadCastsOnTheCaller) {
    // A precondition for the thread checks below: a job that gets no engine thread runs on the
    // caller, and the test would then fail for a reason other than the dealing.
    ASSERT_EQ(m_registry->GetWorkers().GetRunningCount(), CCastWorkers::kWorkerCount);
    Make(9);
    At(3).mainThread = true;
    RegistAll();
    m_registry->Update(1.0f, nullptr);

    EXPECT_EQ(m_registry->GetWorkerOf(0), 0);
    EXPECT_EQ(m_registry->GetWorkerOf(8), 0);
    // A main-thread cast has no worker, shown as -1, but still uses up its index: cast 4 goes to
    // worker 4, not to 3.
    EXPECT_EQ(m_registry->GetWorkerOf(3), -1);
    EXPECT_EQ(m_registry->GetWorkerOf(4), 4);
    EXPECT_EQ(At(0).updateThread, At(8).updateThread);
    EXPECT_EQ(At(3).updateThread, std::this_thread::get_id());
    for (int i : {0, 1, 2, 4, 5, 6, 7, 8}) {
        EXPECT_NE(At(i).updateThread, std::this_thread::get_id()) << i; // on the cast workers
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(At(i).updates.load(), 1) << i;
    }
}

TEST_F(CastRegistryTest, syncsMainThreadCastsAfterTheOthers) {
    Make(4);
    At(1).mainThread = true;
    RegistAll();
    m_registry->Update(1.0f, nullptr);
    m_registry->MainSync();
    ASSERT_EQ(g_log.syncs.size(), 4u);
    // Registration order holds within each group: 0, 2, 3 first, then main-thread cast 1.
    EXPECT_EQ(g_log.syncs[0], &At(0));
    EXPECT_EQ(g_log.syncs[1], &At(2));
    EXPECT_EQ(g_log.syncs[2], &At(3));
    EXPECT_EQ(g_log.syncs[3], &At(1));
}

// Whichever job ran first, the requests apply in registration order, the main-thread casts in place.
TEST_F(CastRegistryTest, flushesTheOutboxesInRegistrationOrder) {
    // Ten casts go past one round of the workers, so flushing worker by worker would put cast 8
    // straight after cast 0 and fail the order check.
    Make(10);
    At(4).mainThread = true;
    RegistAll();
    UpdateAndPairs();
    m_registry->FlushOutboxes();
    ASSERT_EQ(g_log.flushes.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(g_log.flushes[static_cast<std::size_t>(i)], &At(i)) << i;
    }
}

TEST_F(CastRegistryTest, searchesReadThePreviousFrameAndAreCachedUntilTheHandOver) {
    Make(4);
    At(0).objType = 1;
    At(1).objType = 2;
    At(2).objType = 2;
    At(3).objType = 2;
    At(2).active = false;
    m_registry->RegistCast(&At(0));
    m_registry->RegistCast(&At(1));
    m_registry->RegistCast(&At(2));
    // The same type as the searched one, but registered without search, so it must not turn up in
    // the results.
    m_registry->RegistCastNoSearch(&At(3));
    // This search takes a slot as well. The hand-over inside Frame frees it, otherwise its empty
    // answer would be found again below.
    EXPECT_EQ(m_registry->GetSearchNum(m_registry->SearchObjType(2)), 0u); // nothing handed over yet
    Frame();

    // Of the four, cast 0 has another type, cast 2 is inactive and cast 3 is unsearched, which
    // leaves cast 1.
    const std::int32_t slot = m_registry->SearchObjType(2);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(m_registry->GetSearchNum(slot), 1u); // inactive and unsearched casts are not found
    EXPECT_EQ(m_registry->GetSearchCast(slot, 0), &At(1));
    // Read after the first search, so that repeating it can be shown to cost no further walk.
    const std::uint32_t walks = m_registry->SearchWalks();
    EXPECT_EQ(m_registry->SearchObjType(2), slot);
    EXPECT_EQ(m_registry->SearchWalks(), walks);
    EXPECT_NE(m_registry->SearchObjTeam(2), slot); // another kind, same key

    m_registry->ResetRegist();
    EXPECT_EQ(m_registry->SearchObjType(2), 0); // freed and walked anew
    // One walk for the team search above and one for this search, now that its cached list is
    // gone.
    EXPECT_EQ(m_registry->SearchWalks(), walks + 2);
}

TEST_F(CastRegistryTest, teamSearchesAndTables) {
    Make(5);
    const std::int32_t teams[] = {0, 0, 1, -1, 3};
    for (int i = 0; i < 5; ++i) {
        At(i).team = teams[i];
        At(i).objType = i == 1 ? 9 : 2;
    }
    At(2).charaState = 5;
    RegistAll();
    // Two rounds are needed: searches read the casts handed over by this frame, while the team
    // tables are built by the Update of the frame that follows.
    Frame();
    RegistAll();
    m_registry->Update(1.0f, nullptr);

    // Casts 0 and 1. The search for other teams finds the remaining three: 2, 3 and 4.
    EXPECT_EQ(m_registry->GetSearchNum(m_registry->SearchObjTeam(0)), 2u);
    EXPECT_EQ(m_registry->GetSearchNum(m_registry->SearchNonObjTeam(0)), 3u); // no team counts as other
    EXPECT_EQ(m_registry->CountTeam(0, nullptr), 2u);
    EXPECT_EQ(m_registry->CountTeam(0, &At(0)), 1u);
    EXPECT_EQ(m_registry->CountTeam(0, &At(2)), 2u);       // own cast of another team
    EXPECT_EQ(m_registry->CountTeamChara(0, nullptr), 1u); // the attack-hit object is no character
    EXPECT_EQ(m_registry->CountTeamChara(0, &At(0)), 0u);
    // Cast 2 is the one member of team 1 and has state 5, so leaving it out leaves nobody to
    // match.
    EXPECT_TRUE(m_registry->IsTeamCharaState(1, 5, nullptr));
    EXPECT_FALSE(m_registry->IsTeamCharaState(1, 5, &At(2)));
    EXPECT_EQ(m_registry->GetTeamCast(3, 0), &At(4));
    // A team number past the tables gives null, and -1 below gives a count of zero although cast 3
    // has that team, so callers may ask with either.
    EXPECT_EQ(m_registry->GetTeamCast(13, 0), nullptr);
    EXPECT_EQ(m_registry->CountTeam(-1, nullptr), 0u);
}

// Team 12 is the last that has a table. Team 13 is turned away with one debug line, and the cast
// beside it is still counted.
TEST_F(CastRegistryTest, aCastOutsideTheTeamsIsRefusedFromTheTables) {
    Make(2);
    At(0).team = 13;
    At(1).team = 12;
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    RegistAll();
    m_registry->Update(1.0f, nullptr);
    EXPECT_EQ(m_registry->CountTeam(12, nullptr), 1u);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CActCastThreadCtrl::Update team 13 Over\n");
}

TEST_F(CastRegistryTest, allSixteenSlotsTakenGiveMinusOne) {
    Make(1);
    RegistAll();
    Frame();
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    // Each new key takes the next slot, even when it finds nothing: the single cast has type 2,
    // yet keys 0 to 15 use up all sixteen.
    for (int key = 0; key < kRegistSearchSlots; ++key) {
        EXPECT_EQ(m_registry->SearchObjType(key), key);
    }
    // A search that already has its slot is still answered when the table is full. The new one
    // below is refused, and that accounts for the single debug line.
    EXPECT_EQ(m_registry->SearchObjType(3), 3);
    EXPECT_EQ(m_registry->SearchObjTeam(0), -1);
    // The refused slot number can be passed on unchecked: it reads as an empty result with no
    // list.
    EXPECT_EQ(m_registry->GetSearchNum(-1), 0u);
    EXPECT_EQ(m_registry->GetSearchList(-1), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CActCastThreadCtrl::Search In Loop Search Over\n");
}

// One registration run against the two limits, the whole list and the main-thread list, with the
// accepted and refused counts it should give.
struct LimitCase {
    const char* name;
    int casts;
    int mainThread; // the first this many are main-thread casts
    int registered;
    int refusals;
};
// Each limit is tried exactly full and then exceeded. Of 66 main-thread casts, 64 are taken and 2
// refused, although the whole list still has room.
const LimitCase kLimitCases[] = {
    {"exactlyTheCapacity", kRegistCastMax, 0, kRegistCastMax, 0},
    {"oneCastTooMany", kRegistCastMax + 1, 0, kRegistCastMax, 1},
    {"sixtyFourMainThreadCasts", 64, 64, 64, 0},
    {"theSixtyFifthMainThreadCast", 66, 66, 64, 2},
};

class RegistLimitTest : public CastRegistryTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(RegistLimitTest, refusesPastTheLists) {
    const LimitCase& row = GetParam();
    Make(row.casts);
    for (int i = 0; i < row.mainThread; ++i) {
        At(i).mainThread = true;
    }
    int refusals = 0;
    // Compares the full line, so other output, such as a line for the null registration below, is
    // not counted as a refusal.
    platform::os::ScopedDebugSink sink([&](std::string_view line) {
        refusals += line == "CActCastThreadCtrl::RegistCast RegistNum Over\n" ? 1 : 0;
    });
    RegistAll();
    // Null must neither take a place nor count as a refusal for lack of room.
    m_registry->RegistCast(nullptr);
    EXPECT_EQ(m_registry->GetRegistCount(), row.registered);
    EXPECT_EQ(refusals, row.refusals);
    Frame();
    int updated = 0;
    for (auto& cast : m_casts) {
        updated += cast->updates.load();
    }
    // Each cast adds its own update count, so the sum shows that the accepted casts ran and the
    // refused ones did not.
    EXPECT_EQ(updated, row.registered);
}
// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RegistLimitTest, testing::ValuesIn(kLimitCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(CastRegistryTest, aNullRegistrationIsRefusedWithItsLine) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    m_registry->RegistCastNoSearch(nullptr);
    EXPECT_EQ(m_registry->GetRegistCount(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CActCastThreadCtrl::RegistCastNoSearch pRegist is null \n");
}

// Two touching casts (x 0 and 0.5), with what each row changes; tested = the pair reached the shape test.
struct PairCase {
    const char* name;
    std::int32_t teamA, teamB;
    std::uint32_t flagsA, flagsB;
    bool smallA, smallB;
    std::int32_t cellB;
    bool drawableB;
    bool tested;
};
// Flag 8 on either cast skips a pair of the same team; flag 16 skips when both have it. Two small
// shapes must be in near cells, but one small shape alone is not held to that. An undrawable cast
// is skipped if it has flag 32.
const PairCase kPairCases[] = {
    {"sameTeamWithoutFlagEight", 1, 1, 0, 0, false, false, 0, true, true},
    {"sameTeamFlagEightOnA", 1, 1, 8, 0, false, false, 0, true, false},
    {"sameTeamFlagEightOnB", 1, 1, 0, 8, false, false, 0, true, false},
    {"otherTeamsFlagEight", 1, 2, 8, 8, false, false, 0, true, true},
    {"flagSixteenOnBoth", 1, 2, 16, 16, false, false, 0, true, false},
    {"flagSixteenOnOne", 1, 2, 16, 0, false, false, 0, true, true},
    {"smallShapesInNeighbourCells", 1, 2, 0, 0, true, true, 1, true, true},
    {"smallShapesFarApart", 1, 2, 0, 0, true, true, 5, true, false},
    {"oneSmallShapeFarApart", 1, 2, 0, 0, true, false, 5, true, true},
    {"hiddenWithFlagThirtyTwo", 1, 2, 0, 32, false, false, 0, false, false},
    {"hiddenWithoutFlagThirtyTwo", 1, 2, 0, 0, false, false, 0, false, true},
};

class PairSkipTest : public CastRegistryTest, public testing::WithParamInterface<PairCase> {};

TEST_P(PairSkipTest, skipsByTheRules) {
    const PairCase& row = GetParam();
    Make(2);
    At(0).team = row.teamA;
    At(1).team = row.teamB;
    At(0).flags = row.flagsA;
    At(1).flags = row.flagsB;
    At(0).small = row.smallA;
    At(1).small = row.smallB;
    At(1).cell = row.cellB;
    At(1).drawable = row.drawableB;
    // Brings the casts within touching distance, so the damage count follows from the skip rules
    // alone.
    At(1).x = 0.5f;
    RegistAll();
    UpdateAndPairs();
    EXPECT_EQ(g_log.tests.size(), row.tested ? 1u : 0u);
    EXPECT_EQ(At(0).damages, row.tested ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Rows, PairSkipTest, testing::ValuesIn(kPairCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Two separate orders: the shape test gets kind 1 before kind 4, so cast 1 comes first, while
// damage follows registration, so cast 0 comes first.
TEST_F(CastRegistryTest, theSmallerKindIsTestedFirstAndTheEarlierEntryDamagedFirst) {
    Make(2);
    At(0).shapeKind = 4;
    At(1).shapeKind = 1;
    At(1).x = 0.5f;
    RegistAll();
    UpdateAndPairs();
    ASSERT_EQ(g_log.tests.size(), 1u);
    EXPECT_EQ(g_log.tests[0].first, &At(1));
    ASSERT_EQ(g_log.damages.size(), 2u);
    EXPECT_EQ(g_log.damages[0].first, &At(0));
    EXPECT_EQ(g_log.damages[1].first, &At(1));
}

TEST_F(CastRegistryTest, shapeKindsOutsideTheTableNeverTouch) {
    Make(2);
    At(0).shapeKind = 6;
    At(1).shapeKind = 7;
    At(1).x = 0.5f;
    RegistAll();
    UpdateAndPairs();
    // An empty log means the pair was dropped before the shape test, not that the test found a
    // gap.
    EXPECT_TRUE(g_log.tests.empty());
}

// Cast 0 at x 0 and the attack at 0.2 are tested in both walks and touch each time, hence two
// damages. Cast 2 at 0.4 is close enough to both, but its kind of -1 keeps it out.
TEST_F(CastRegistryTest, aCastBeforeAnAttackHitObjectMeetsItTwice) {
    Make(3);
    At(1).objType = kObjTypeAttackHit;
    At(1).x = 0.2f;
    At(2).shapeKind = -1; // not touchable
    At(2).x = 0.4f;
    RegistAll();
    UpdateAndPairs();
    ASSERT_EQ(g_log.tests.size(), 2u); // in cast 0's walk and in the attack-hit object's
    EXPECT_EQ(At(0).damages, 2);       // the attack's own acceptance turns the second away
    EXPECT_EQ(At(1).touchedPart, 7);
    EXPECT_EQ(At(2).damages, 0);
}

// One cast more than a single batch takes, so the last batch is a short one, and its cast must
// still move exactly once.
TEST_F(CastRegistryTest, fortyOneCastsMoveInTwoBatchesAndUnsearchedCastsStay) {
    Make(42);
    for (int i = 0; i < 41; ++i) {
        m_registry->RegistCast(&At(i));
    }
    m_registry->RegistCastNoSearch(&At(41));
    UpdateAndPairs();
    EXPECT_EQ(m_registry->MoveBatches(), 2u);
    for (int i = 0; i < 41; ++i) {
        EXPECT_EQ(At(i).moves.load(), 1) << i;
    }
    // A cast registered without search is updated like the others but is left out of the hit list,
    // and so out of the moves.
    EXPECT_EQ(At(41).moves.load(), 0);
    EXPECT_EQ(At(41).updates.load(), 1);
    EXPECT_EQ(m_registry->GetHitCount(), 41);
}

// Takes every free engine thread until released, so that the workers cannot start.
class ThreadTableFiller {
public:
    // Creates the flag before any thread can wait on it, then starts threads until Create returns
    // a negative slot, which means that none is free.
    ThreadTableFiller() {
        m_release.Create();
        for (;;) {
            const int slot = CThread::Create(&Hold, &m_release);
            if (slot < 0) {
                break;
            }
            m_slots.push_back(slot);
        }
    }
    // The flag must be set before the waits, since the threads stay in Hold until then. Waiting
    // for each of them also keeps the flag alive for as long as a thread may use it.
    ~ThreadTableFiller() {
        m_release.Set();
        for (int slot : m_slots) {
            CThread::Wait(slot, 0, nullptr);
        }
    }

private:
    // Gets the address of the filler's own flag, so the filler must outlive its threads.
    static std::uint32_t Hold(void* release) {
        static_cast<Vyxlib::CEventFlag*>(release)->Wait();
        return 0;
    }
    Vyxlib::CEventFlag m_release;
    std::vector<int> m_slots;
};

TEST_F(CastRegistryTest, jobsWithoutAnEngineThreadRunOnTheCaller) {
    // Gives back the threads that SetUp's Init took. Otherwise the registry would already have its
    // workers before the table is filled.
    m_registry->Exit();
    {
        ThreadTableFiller filler;
        m_registry->Init();
        EXPECT_EQ(m_registry->GetWorkers().GetRunningCount(), 0);
        // More casts than one move batch takes, so the fallback has to run several move jobs as
        // well as the updates.
        Make(50);
        RegistAll();
        m_registry->Update(1.0f, nullptr);
        m_registry->HitAsideMove();
        for (int i = 0; i < 50; ++i) {
            EXPECT_EQ(At(i).updates.load(), 1) << i;
            EXPECT_EQ(At(i).moves.load(), 1) << i;
            EXPECT_EQ(At(i).updateThread, std::this_thread::get_id()) << i;
        }
        // Stops the registry while the table is still full. TearDown then calls Exit a second time
        // on the stopped registry.
        m_registry->Exit();
    }
    EXPECT_EQ(m_registry->GetWorkers().GetRunningCount(), 0);
}

// Casts around a focus centre at the origin, the eye at (0, 0, -100); takes = in the shadow map.
struct ShadowCase {
    const char* name;
    float x, z;
    std::int32_t objType;
    bool small, searched, drawable, shadow;
    std::int32_t level;
    bool takes;
};
// The centre limit lies between 74 and 76; type 5 is exempt from it. A searched small shape goes
// by the eye: z -60 is 40 away and taken, z 10 is 110 away and refused although it is near the
// centre. It may be 25 levels off but not 26. Unsearched, the same shape at z 10 is judged by the
// centre and taken.
const ShadowCase kShadowCases[] = {
    {"seventyFourFromTheCentre", 74.0f, 0.0f, 2, false, true, true, true, 0, true},
    {"seventySixFromTheCentre", 76.0f, 0.0f, 2, false, true, true, true, 0, false},
    {"aFieldCastAtAnyDistance", 500.0f, 0.0f, 5, false, true, true, true, 0, true},
    {"aHiddenFieldCast", 0.0f, 0.0f, 5, false, true, false, true, 0, false},
    {"aCastWithoutShadow", 0.0f, 0.0f, 2, false, true, true, false, 0, false},
    {"aSmallShapeNearTheEye", 0.0f, -60.0f, 2, true, true, true, true, 25, true},
    {"aSmallShapeTooManyLevelsAway", 0.0f, -60.0f, 2, true, true, true, true, 26, false},
    {"aSmallShapeNearTheCentreFarFromTheEye", 0.0f, 10.0f, 2, true, true, true, true, 0, false},
    {"anUnsearchedSmallShapeGoesByTheCentre", 0.0f, 10.0f, 2, true, false, true, true, 0, true},
};
class ShadowChoiceTest : public CastRegistryTest, public testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowChoiceTest, choosesByTheHandOverCopy) {
    const ShadowCase& row = GetParam();
    Make(1);
    TestCast& c = At(0);
    c.x = row.x;
    c.z = row.z;
    c.objType = row.objType;
    c.small = row.small;
    c.drawable = row.drawable;
    c.shadow = row.shadow;
    c.level = row.level;
    if (row.searched) {
        m_registry->RegistCast(&c);
    } else {
        m_registry->RegistCastNoSearch(&c);
    }
    // The hand-over copies the cast's position, shadow and other values here, so the fields must
    // be set before this.
    Frame();
    // Reading the live cast would now give other answers: the one at 76 would sit on the centre,
    // and each shadow setting is reversed.
    c.x = c.z = 0.0f; // the update side moves on; the choice reads the hand-over
    c.shadow = !row.shadow;
    // Returns how many casts were chosen, which is 0 or 1 with a single cast. The flag list below
    // holds the same choice by hand-over index.
    EXPECT_EQ(m_registry->ChooseShadowCasters({0, 0, 0, 1}, 0, {0, 0, -100, 0}), row.takes ? 1 : 0);
    EXPECT_EQ(m_registry->GetShadowFlags()[0], row.takes ? 1 : 0);
    ASSERT_NE(m_registry->FindHandOverView(&c), nullptr);
    // The view still has the position from the hand-over, although the cast itself is at 0 by now.
    EXPECT_EQ(m_registry->FindHandOverView(&c)->pos.x, row.x);
}
INSTANTIATE_TEST_SUITE_P(Rows, ShadowChoiceTest, testing::ValuesIn(kShadowCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
