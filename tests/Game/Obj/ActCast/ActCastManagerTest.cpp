// The cast pools over test kinds: the block-size rule, the layout of the pools and lists, lends in
// order and past a pool, refused counts and creations, and Exit destroying what Create built.
#include "Game/Obj/ActCast/ActCastManager.h"
#include "Engine/Memory/MemoryCtrl.h"
#include "Game/Obj/ActCast/ActCast.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "platform/os/DebugLog.h"
#include "tests/support/NamedRows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using valkor::test::PrintTo;

// A pooled object whose action-cast part does not sit at its start, as with a virtual base.
struct TestObject {
    // Goes up with each construction and down with each destruction, so it shows how many pooled
    // objects exist. It is shared by all tests of the process, which is why TearDown expects it
    // back at 0.
    static int s_live;
    std::uint64_t head[6] = {1, 2, 3, 4, 5, 6};
    // Sits at offset 48 (six 8-byte words, already a multiple of 16), so the cast pointer differs
    // from the object pointer. Code that mixed up the two would pass with SmallObject but not
    // here.
    alignas(16) std::uint8_t castPart[16] = {};
    TestObject() { ++s_live; }
    ~TestObject() { --s_live; }
};
int TestObject::s_live = 0;
// 48 + 16. The layout test's offsets are written out by hand from this size and from the 48 above.
static_assert(sizeof(TestObject) == 64);

// Size, construct in place, destroy in place, and the step from an object to its cast part, in the
// order of the members. No CActCast lives at the address the last one returns, so it may be
// compared but not called through.
const CastPoolKind kTestKind{
    sizeof(TestObject),
    [](void* place) { new (place) TestObject(); },
    [](void* object) { static_cast<TestObject*>(object)->~TestObject(); },
    [](void* object) { return reinterpret_cast<CActCast*>(static_cast<TestObject*>(object)->castPart); },
};
// 40 bytes: a pool of one is rounded up to 64.
struct SmallObject {
    std::uint64_t words[5] = {};
};
// Here the cast part is the object's own start, so object and cast pointers are equal. It has no
// live counter: s_live says nothing about pools of this kind.
const CastPoolKind kSmallKind{
    sizeof(SmallObject),
    [](void* place) { new (place) SmallObject(); },
    [](void* object) { static_cast<SmallObject*>(object)->~SmallObject(); },
    [](void* object) { return static_cast<CActCast*>(object); },
};

using Counts = std::int32_t[kCastPoolCount];

// Each test starts with a running heap, four registered kinds and an initialised manager without
// pools. kCastPoolZako is left without a kind on purpose, as the refused rows need one.
class ActCastManagerTest : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        // Set before Init and put back only after Exit, so the heap runs its whole life under one
        // shift.
        MemoryCtrl::SetSizeShift(6);
        MemoryCtrl::Init();
        for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
            // Clearing a kind hands back what was registered before. This keeps the tests
            // independent of registrations made elsewhere in the process, and TearDown restores
            // them.
            m_saved[k] = SetCastPoolKind(static_cast<CAST_POOL>(k), nullptr);
        }
        SetCastPoolKind(kCastPoolCast, &kSmallKind);
        SetCastPoolKind(kCastPoolPlayable, &kTestKind);
        SetCastPoolKind(kCastPoolGimicZako, &kTestKind);
        SetCastPoolKind(kCastPoolZudize, &kTestKind);
        m_manager = std::make_unique<CActCastManager>();
        m_manager->Init();
    }
    void TearDown() override {
        // Exit comes first: the objects are destroyed while their kinds are still registered and
        // the heap that gave the block still runs. The live count means something only after it.
        m_manager->Exit();
        EXPECT_EQ(TestObject::s_live, 0);
        for (std::int32_t k = 0; k < kCastPoolCount; ++k) {
            SetCastPoolKind(static_cast<CAST_POOL>(k), m_saved[k]);
        }
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }

    const CastPoolKind* m_saved[kCastPoolCount] = {};
    std::unique_ptr<CActCastManager> m_manager;
};

// One object of 40 bytes takes 64, and a list of one 8-byte pointer takes 32, 96 in all. A plain
// cast is no character, so the second list stays empty and adds nothing.
TEST_F(ActCastManagerTest, sizeOfOnePlainCastIsItsRoundedSizeAndOneListRun) {
    const Counts one = {1};
    EXPECT_EQ(CActCastManager::CalcSize(one), 64u + 32u);
    const Counts none = {};
    EXPECT_EQ(CActCastManager::CalcSize(none), 0u);
    // Six casts go into the list of all casts, but only the three of the other kinds into the
    // character list. The total is 416 bytes.
    Counts mixed = {};
    mixed[kCastPoolCast] = 3;     // 120 -> 128
    mixed[kCastPoolPlayable] = 2; // 128
    mixed[kCastPoolZudize] = 1;   // 64
    // lists: 6 x 8 = 48 -> 64, 3 x 8 = 24 -> 32
    EXPECT_EQ(CActCastManager::CalcSize(mixed), 128u + 128u + 64u + 64u + 32u);
}

TEST_F(ActCastManagerTest, sizesTooLargeForThirtyTwoBitsStayExact) {
    Counts counts = {};
    counts[kCastPoolPlayable] = kCastPoolMaxCount;
    counts[kCastPoolGimicZako] = kCastPoolMaxCount;
    counts[kCastPoolZudize] = kCastPoolMaxCount;
    const std::uint64_t perKind = 64u * 65535u;
    // Three full pools need 8 x 196605 = 1572840 bytes of pointers, rounded up to 1572864. With no
    // plain casts both lists have the same length, hence the factor 2 below.
    const std::uint64_t lists = ((8u * 3u * 65535u + 31u) & ~31ull);
    EXPECT_EQ(CActCastManager::CalcSize(counts), 3 * perKind + 2 * lists);
}

// A bad count for one kind, with the exact debug line it must give, newline included.
struct RefusedCase {
    const char* name;
    CAST_POOL kind;
    std::int32_t count;
    const char* line;
};
// One count below the range, one just past the largest allowed 65535, and a count of 1 that would
// be fine if the kind had a class.
const RefusedCase kRefusedCases[] = {
    {"negativeCount", kCastPoolCast, -1, "CActCastManager::CalcSize kind 0 count -1 refused\n"},
    {"countPastSixteenBits", kCastPoolPlayable, 65536,
     "CActCastManager::CalcSize kind 1 count 65536 refused\n"},
    {"kindWithoutClass", kCastPoolZako, 1,
     "CActCastManager::CalcSize kind 2 has no class, count 1 refused\n"},
};

class RefusedCountTest : public ActCastManagerTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCountTest, isRefusedWithItsLineAndLeavesThePoolsEmpty) {
    Counts counts = {};
    // A good count next to the bad one: the request must be refused as a whole, not built in part.
    // In the negativeCount row the next line overwrites it, as that row uses the same kind.
    counts[kCastPoolCast] = 2;
    counts[GetParam().kind] = GetParam().count;
    std::vector<std::string> lines;
    // The sink has to be in place before the first CalcSize, since the test counts lines. Each
    // view is copied into a string because the vector outlives the call.
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(CActCastManager::CalcSize(counts), 0u);
    EXPECT_FALSE(m_manager->Create(counts));
    EXPECT_EQ(m_manager->GetBlock(), nullptr);
    EXPECT_EQ(m_manager->GetCapacity(kCastPoolCast), 0);
    EXPECT_EQ(m_manager->LendCast(1), nullptr);
    ASSERT_EQ(lines.size(), 3u); // CalcSize, Create's own CalcSize, the lend from the empty pool
    EXPECT_EQ(lines[0], GetParam().line);
    EXPECT_EQ(lines[1], GetParam().line);
}
// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RefusedCountTest, testing::ValuesIn(kRefusedCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Asking for nothing is a success without a block, unlike a refused count, which returns false.
TEST_F(ActCastManagerTest, allCountsZeroTakeNoBlock) {
    const Counts none = {};
    EXPECT_TRUE(m_manager->Create(none));
    EXPECT_EQ(m_manager->GetBlock(), nullptr);
    void* out[kCastPoolCount];
    // Filled with a non-null pattern first, so the nulls checked below must have been written by
    // LendCastAll.
    std::memset(out, 0xAB, sizeof out);
    m_manager->LendCastAll(out, none);
    for (void* entry : out) {
        EXPECT_EQ(entry, nullptr);
    }
    EXPECT_EQ(m_manager->GetAllCount(), 0u);
    EXPECT_EQ(m_manager->GetAllCasts(), nullptr);
}

TEST_F(ActCastManagerTest, poolsFollowEachOtherAndTheListsHoldTheCastParts) {
    Counts counts = {};
    counts[kCastPoolCast] = 1;
    counts[kCastPoolPlayable] = 2;
    counts[kCastPoolZudize] = 1;
    ASSERT_TRUE(m_manager->Create(counts));
    // The const is cast away just to do byte arithmetic on the address; nothing is written through
    // it.
    auto* base = static_cast<std::uint8_t*>(const_cast<void*>(m_manager->GetBlock()));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(base) % 16, 0u);
    EXPECT_EQ(m_manager->GetPool(kCastPoolCast), base);
    EXPECT_EQ(m_manager->GetPool(kCastPoolPlayable), base + 64);
    EXPECT_EQ(m_manager->GetPool(kCastPoolZako), nullptr);
    // The empty kinds between take no room: the boss follows the playables.
    EXPECT_EQ(m_manager->GetPool(kCastPoolZudize), base + 64 + 128);
    // Two playables and one boss; the plain cast does not count itself.
    EXPECT_EQ(TestObject::s_live, 3);
    ASSERT_EQ(m_manager->GetAllCount(), 4u);
    ASSERT_EQ(m_manager->GetCharaCount(), 3u);
    // The pools end at 64 + 128 + 64 = 256. The list of all casts holds four pointers, exactly 32
    // bytes, so the character list starts at 288.
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(m_manager->GetAllCasts()), base + 256);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(m_manager->GetCharaCasts()), base + 256 + 32);
    EXPECT_EQ(m_manager->GetAllCasts()[0], reinterpret_cast<CActCast*>(base));
    // Entry 0 is the plain cast, so entry 1 is the first playable: its object at 64 plus the cast
    // part's 48.
    EXPECT_EQ(m_manager->GetAllCasts()[1], reinterpret_cast<CActCast*>(base + 64 + 48));
    // The character list skips the plain cast, so index 2 is the boss behind the two playables.
    EXPECT_EQ(m_manager->GetCharaCasts()[2], reinterpret_cast<CActCast*>(base + 192 + 48));
}

// A lend of n objects returns the first of a consecutive run. The first call takes playables 0 to
// 2, so the second starts at index 3; a kind asked for with 0 gives null to that caller and stays
// free for the next.
TEST_F(ActCastManagerTest, twoControllersLendThreeThenTwo) {
    Counts counts = {};
    counts[kCastPoolPlayable] = 5;
    counts[kCastPoolZudize] = 1;
    ASSERT_TRUE(m_manager->Create(counts));
    Counts first = {};
    first[kCastPoolPlayable] = 3;
    Counts second = {};
    second[kCastPoolPlayable] = 2;
    second[kCastPoolZudize] = 1;
    void* a[kCastPoolCount];
    void* b[kCastPoolCount];
    m_manager->LendCastAll(a, first);
    m_manager->LendCastAll(b, second);
    EXPECT_EQ(a[kCastPoolPlayable], m_manager->GetPoolObject(kCastPoolPlayable, 0));
    EXPECT_EQ(b[kCastPoolPlayable], m_manager->GetPoolObject(kCastPoolPlayable, 3));
    EXPECT_EQ(a[kCastPoolZudize], nullptr);
    EXPECT_EQ(b[kCastPoolZudize], m_manager->GetPool(kCastPoolZudize));
    EXPECT_EQ(m_manager->GetPlayableNum(), 5);
}

struct LendCase {
    const char* name;
    CAST_POOL kind;
    std::int32_t before; // lent first
    std::int32_t n;
    // Whether a pointer comes back; it must then be the object at index `before`, the first one
    // still free.
    bool lends;
    std::int32_t lentAfter;
};
// The kinds differ at zero: a plain cast needs n of at least 1, while a playable lend of 0 returns
// the next free object and leaves the count alone. A lend that does not fit is refused whole: with
// 1 of 3 lent, asking for 3 leaves the count at 1.
const LendCase kLendCases[] = {
    {"castForZeroIsNull", kCastPoolCast, 0, 0, false, 0},
    {"castForNegativeIsNull", kCastPoolCast, 0, -2, false, 0},
    {"playableForZeroLendsWithoutCounting", kCastPoolPlayable, 0, 0, true, 0},
    {"playableForNegativeIsNull", kCastPoolPlayable, 0, -1, false, 0},
    {"lastObjectOfThePool", kCastPoolCast, 2, 1, true, 3},
    {"onePastThePool", kCastPoolCast, 3, 1, false, 3},
    {"moreThanIsLeft", kCastPoolCast, 1, 3, false, 1},
    {"playableForZeroWhenAllAreLent", kCastPoolPlayable, 3, 0, false, 3},
};

class LendTest : public ActCastManagerTest, public testing::WithParamInterface<LendCase> {};

TEST_P(LendTest, staysInsideItsPool) {
    const LendCase& row = GetParam();
    Counts counts = {};
    counts[kCastPoolCast] = 3;
    counts[kCastPoolPlayable] = 3;
    ASSERT_TRUE(m_manager->Create(counts));
    // Done before the sink is set, so the lines counted later come from the lend under test alone.
    if (row.before > 0) {
        ASSERT_NE(m_manager->Lend(row.kind, row.before), nullptr);
    }
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    void* got = m_manager->Lend(row.kind, row.n);
    EXPECT_EQ(got, row.lends ? m_manager->GetPoolObject(row.kind, row.before) : nullptr);
    EXPECT_EQ(m_manager->GetLent(row.kind), row.lentAfter);
    // Only a request that is valid for its kind but finds too little room is reported. Playable 0
    // with all three lent gives a line, while plain cast 0 or any negative n returns null
    // silently.
    const bool over = row.n >= (row.kind == kCastPoolPlayable ? 0 : 1) && !row.lends;
    ASSERT_EQ(lines.size(), over ? 1u : 0u);
    if (over) {
        EXPECT_EQ(lines[0], row.kind == kCastPoolPlayable ? "Error LendPlayable CastLendNum Over\n"
                                                          : "Error LendCast CastLendNum Over\n");
    }
}
INSTANTIATE_TEST_SUITE_P(Rows, LendTest, testing::ValuesIn(kLendCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The refusal must leave the first pools as they were, so the block address is compared before and
// after.
TEST_F(ActCastManagerTest, aSecondCreationIsRefused) {
    Counts counts = {};
    counts[kCastPoolCast] = 2;
    ASSERT_TRUE(m_manager->Create(counts));
    const void* block = m_manager->GetBlock();
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(m_manager->Create(counts));
    EXPECT_EQ(m_manager->GetBlock(), block);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CActCastManager is already created!\n");
}

TEST_F(ActCastManagerTest, aBlockTheHeapCannotGiveLeavesThePoolsEmpty) {
    Counts counts = {};
    counts[kCastPoolPlayable] = kCastPoolMaxCount;
    counts[kCastPoolGimicZako] = kCastPoolMaxCount;
    counts[kCastPoolZudize] = kCastPoolMaxCount;
    // Makes sure the request really exceeds the region under the shift set in SetUp; otherwise the
    // refusal below would prove nothing.
    ASSERT_GT(CActCastManager::CalcSize(counts), MemoryCtrl::GetRegionSize(MemoryRegion::kGameCpu));
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_FALSE(m_manager->Create(counts));
    EXPECT_EQ(m_manager->GetBlock(), nullptr);
    EXPECT_EQ(TestObject::s_live, 0);
    EXPECT_EQ(m_manager->LendPlayable(1), nullptr);
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 matches at the start alone, so this checks a prefix and
    // leaves the rest of the line open.
    EXPECT_EQ(lines[0].rfind("CActCastManager::Create the heap cannot give", 0), 0u);
}

TEST_F(ActCastManagerTest, exitDestroysEveryObjectAndUnpublishes) {
    Counts counts = {};
    counts[kCastPoolPlayable] = 4;
    counts[kCastPoolGimicZako] = 2;
    ASSERT_TRUE(m_manager->Create(counts));
    EXPECT_EQ(CActCastManager::GetInstance(), m_manager.get());
    EXPECT_EQ(CActCastManager::GetSubList(), CActCastManager::GetSubList());
    EXPECT_NE(CActCastManager::GetSubList(), nullptr);
    EXPECT_EQ(TestObject::s_live, 6);
    m_manager->Exit();
    EXPECT_EQ(TestObject::s_live, 0);
    EXPECT_EQ(CActCastManager::GetInstance(), nullptr);
    EXPECT_EQ(CActCastManager::GetSubList(), nullptr);
    m_manager->Init(); // TearDown's Exit again
}

TEST_F(ActCastManagerTest, aGimmickEnemyIsFoundByItsCastPart) {
    Counts counts = {};
    counts[kCastPoolGimicZako] = 3;
    ASSERT_TRUE(m_manager->Create(counts));
    auto* second = static_cast<TestObject*>(m_manager->GetPoolObject(kCastPoolGimicZako, 1));
    // The search takes the cast part's address and returns the object 48 bytes before it. The
    // object's own start, tried next, is no cast part and finds nothing.
    EXPECT_EQ(m_manager->SearchGimicZako(reinterpret_cast<CActCast*>(second->castPart)),
              reinterpret_cast<CActGimicZako*>(second));
    EXPECT_EQ(m_manager->SearchGimicZako(reinterpret_cast<CActCast*>(second)), nullptr);
}

// Pools of the real action cast, as the cut-ins use them.
TEST_F(ActCastManagerTest, setActiveAllLeavesTheExceptedTheKeptAndTheInactiveCasts) {
    // Replaces the small test kind set by SetUp, and must come before Create, so that the pool
    // holds real casts whose methods can be called. TearDown puts the earlier kind back.
    RegisterActCastPoolKind();
    Counts counts = {};
    counts[kCastPoolCast] = 5;
    ASSERT_TRUE(m_manager->Create(counts));
    CActCast* casts[5];
    for (int i = 0; i < 5; ++i) {
        casts[i] = m_manager->LendCast(1);
        ASSERT_NE(casts[i], nullptr);
        // The last cast is inactive but keeps its update and draw flags, so a change to them by
        // SetActiveAll would show.
        casts[i]->SetActive(i == 4 ? 0 : 1);
    }
    // The null ahead of casts[2] matters: an empty entry must be skipped, not taken as the end of
    // the list.
    CActCast* keep[16] = {nullptr, casts[2]};
    m_manager->SetActiveAll(casts[1], false, false, keep);
    EXPECT_FALSE(casts[0]->IsUpdateEnable());
    EXPECT_FALSE(casts[0]->IsDrawEnable());
    EXPECT_FALSE(casts[3]->IsUpdateEnable());
    for (int i : {1, 2, 4}) {
        EXPECT_TRUE(casts[i]->IsUpdateEnable()) << i;
        EXPECT_TRUE(casts[i]->IsDrawEnable()) << i;
    }
    EXPECT_EQ(m_manager->GetCharaById(casts[0]->GetCastId()), nullptr); // kind 0 is no character
}

} // namespace
