/*
 * Checks the memory controller, which splits reserved memory into named regions, each with its own
 * heap, and serves them all under one lock. Most tests use a fixture that starts the tracker,
 * shrinks the regions and then starts the controller, because the controller records its blocks
 * with the tracker and fixes its sizes when it starts. They cover the size and placement of
 * blocks, refusals, locking, shutdown and restart, and use by many threads. The last two tests
 * leave the fixture out, to run without a tracker and at full size.
 */
#include "Engine/Memory/MemoryCtrl.h"

#include "Source_Dx11/System/AllocatorRegistry.h"
#include "Source_Dx11/System/EventFlag.h"
#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Mutex.h"
#include "platform/os/DebugLog.h"
#include "platform/os/SystemMemory.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kShift = 8; // regions at 1/256 of their size keep the tests light

std::uint64_t AddressOf(const void* block) {
    return reinterpret_cast<std::uint64_t>(block);
}

// The shift must be set before Init, which is when the regions get their sizes. It is global, so
// TearDown puts it back to 0 for tests that need full-size regions. The tracker starts first and
// ends last because Init and Exit both work on its records.
class MemoryRegions : public testing::Test {
protected:
    void SetUp() override {
        Vyxlib::InitMemoryTrack();
        MemoryCtrl::SetSizeShift(kShift);
        MemoryCtrl::Init();
    }
    void TearDown() override {
        MemoryCtrl::Exit();
        MemoryCtrl::SetSizeShift(0);
        Vyxlib::ExitMemoryTrack();
    }
};

struct RegionCase {
    MemoryRegion region;
    const char* name;
    std::uint64_t fullSize;
    MemoryKind kind;
};

// GoogleTest finds this by argument type and shows the region name in failure messages instead of
// raw bytes.
void PrintTo(const RegionCase& c, std::ostream* out) {
    *out << c.name;
}

class MemoryRegionTable : public MemoryRegions, public testing::WithParamInterface<RegionCase> {};

TEST_P(MemoryRegionTable, eachRegionHasItsSizeNameAndTrackedBlock) {
    const RegionCase& c = GetParam();
    // RESOURCE_CPU, for example, is 0x400000 >> 8 = 0x4000 bytes here.
    const std::uint64_t size = c.fullSize >> kShift;
    EXPECT_STREQ(MemoryCtrl::GetRegionName(c.region), c.name);
    EXPECT_EQ(MemoryCtrl::GetRegionSize(c.region), size);
    const Vyxlib::CHeapOrgAllocator& heap = MemoryCtrl::GetAllocator(c.region);
    EXPECT_EQ(heap.GetSize(), size);
    const int record = FindMemoryRecord(heap.GetBase());
    ASSERT_GE(record, 0);
    const MemoryRecord tracked = GetMemoryRecord(record);
    EXPECT_EQ(tracked.kind, c.kind);
    EXPECT_STREQ(tracked.function, "MemoryCtrl::Init");
    // The tracked block may be larger than the region it serves, but never smaller.
    EXPECT_GE(tracked.size, size);
    bool registered = false;
    for (const AllocatorRegistry::Entry& entry : GetAllocatorRegistry().entries) {
        // The allocator is compared first, so names are only read for the entry that belongs to
        // this heap.
        registered = registered || (entry.allocator == &heap && std::strcmp(entry.name, c.name) == 0);
    }
    EXPECT_TRUE(registered);
    // The whole region serves one block from either end.
    void* low = MemoryCtrl::Alloc(c.region, size);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(AddressOf(low), heap.GetBase());
    // The region is completely full at this point, so the tail allocation below can only succeed
    // after this.
    MemoryCtrl::Free(c.region, low);
    void* high = MemoryCtrl::AllocTail(c.region, 16);
    EXPECT_EQ(AddressOf(high), heap.GetBase() + size - 16);
    MemoryCtrl::Free(c.region, high);
    EXPECT_EQ(heap.GetUseSize(), 0u);
}

// Sizes are the full ones, before the shift. Names are padded with spaces to 13 characters, and
// the padding is part of what GetRegionName must return.
const RegionCase kRegionCases[] = {
    {MemoryRegion::kResourceCpu, "RESOURCE_CPU ", 0x400000, MemoryKind::kCpu},
    {MemoryRegion::kResourceVram, "RESOURCE_VRAM", 0xA000000, MemoryKind::kGpu},
    {MemoryRegion::kGameCpu, "GAME_CPU     ", 0x26000000, MemoryKind::kCpu},
    {MemoryRegion::kGameGpu, "GAME_GPU     ", 0x1000000, MemoryKind::kGpu},
    {MemoryRegion::kGameVram, "GAME_VRAM    ", 0x1E00000, MemoryKind::kGpu},
    {MemoryRegion::kSoundMem, "SOUND_MEM    ", 0x7000000, MemoryKind::kCpu},
    {MemoryRegion::kPhysicsMem, "PHYSICS_MEM  ", 0x1400000, MemoryKind::kCpu},
    {MemoryRegion::kMovieMem, "MOVIE_MEM    ", 0x3000000, MemoryKind::kHeap},
    {MemoryRegion::kMovieTexMem, "MOVIE_TEX_MEM", 0x1000000, MemoryKind::kGpu},
    {MemoryRegion::kCamSystem, "CAM_SYSTEM   ", 0x500000, MemoryKind::kCpu},
    {MemoryRegion::kCamSysShare, "CAM_SYS_SHARE", 0x200000, MemoryKind::kCpu},
    {MemoryRegion::kCamGpuShare, "CAM_GPU_SHARE", 0x1900000, MemoryKind::kCpu},
};

INSTANTIATE_TEST_SUITE_P(Regions, MemoryRegionTable, testing::ValuesIn(kRegionCases),
                         [](const testing::TestParamInfo<RegionCase>& row) {
                             std::string name = row.param.name;
                             // Test names may not contain spaces, so "GAME_CPU     " becomes
                             // "GAME_CPU".
                             name.erase(name.find_last_not_of(' ') + 1);
                             return name;
                         });

// The values 13 and -1 lie outside the known regions and must be caught before they are used to
// pick a heap. Free gets an address that was never allocated, so it has to return without touching
// it.
TEST_F(MemoryRegions, micRegionAndUnknownRegionsRefuseEveryAllocation) {
    EXPECT_EQ(MemoryCtrl::GetRegionSize(MemoryRegion::kMicMem), 0u);
    for (MemoryRegion region :
         {MemoryRegion::kMicMem, static_cast<MemoryRegion>(13), static_cast<MemoryRegion>(-1)}) {
        EXPECT_EQ(MemoryCtrl::Alloc(region, 16), nullptr);
        EXPECT_EQ(MemoryCtrl::AllocAlign(region, 256, 16), nullptr);
        EXPECT_EQ(MemoryCtrl::AllocTail(region, 16), nullptr);
        EXPECT_EQ(MemoryCtrl::AllocTail(region, 256, 16), nullptr);
        MemoryCtrl::Free(region, reinterpret_cast<void*>(std::uintptr_t{0x1000}));
    }
}

TEST_F(MemoryRegions, placementsFollowTheRegionHeap) {
    const MemoryRegion region = MemoryRegion::kGameCpu;
    const std::uint64_t base = MemoryCtrl::GetAllocator(region).GetBase();
    const std::uint64_t end = base + MemoryCtrl::GetRegionSize(region);
    void* first = MemoryCtrl::Alloc(region, 10);
    void* aligned = MemoryCtrl::AllocAlign(region, 4096, 10);
    void* tail = MemoryCtrl::AllocTail(region, 100);
    void* tailAligned = MemoryCtrl::AllocTail(region, 1024, 10);
    EXPECT_EQ(AddressOf(first), base);
    EXPECT_EQ(AddressOf(aligned) % 4096, 0u);
    // 100 bytes are rounded up to a multiple of 16, which is 112.
    EXPECT_EQ(AddressOf(tail), end - 112);
    // The block takes a full 1024 bytes although 10 were asked for. If end is a multiple of 1024,
    // end - 1136 rounds down to end - 2048.
    EXPECT_EQ(AddressOf(tailAligned), (end - 112 - 1024) / 1024 * 1024);
    EXPECT_EQ(MemoryCtrl::Alloc(region, 0), nullptr);
    EXPECT_EQ(MemoryCtrl::AllocTail(region, 0), nullptr);
    // The region is big enough only when empty, and four blocks are live.
    EXPECT_EQ(MemoryCtrl::Alloc(region, MemoryCtrl::GetRegionSize(region)), nullptr);
    for (void* block : {first, aligned, tail, tailAligned}) {
        MemoryCtrl::Free(region, block);
    }
    MemoryCtrl::Free(region, nullptr);
    EXPECT_EQ(MemoryCtrl::GetAllocator(region).GetUseSize(), 0u);
}

TEST_F(MemoryRegions, zeroSizeReturnsNullWithoutTakingTheLock) {
    Vyxlib::CEventFlag held;
    Vyxlib::CEventFlag done;
    held.Create();
    done.Create();
    // The lock is held by another thread because the thread that owns it may take it again, which
    // would hide a call that locks.
    std::thread holder([&] {
        Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
        held.Set();
        done.Wait();
    });
    held.Wait();
    // Would block until the holder lets go if it took the lock.
    EXPECT_EQ(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 0), nullptr);
    EXPECT_EQ(MemoryCtrl::AllocAlign(MemoryRegion::kGameCpu, 64, 0), nullptr);
    // The holder lets go only after this, so an allocation that waited for the lock would hang the
    // test rather than fail an expectation.
    done.Set();
    holder.join();
}

// Alloc and Free take the same lock inside, so it has to be recursive; with a plain mutex this
// thread would wait for itself.
TEST_F(MemoryRegions, aHolderOfTheLockMayAllocateAgain) {
    Vyxlib::CMutexGuard guard(MemoryCtrl::GetAllocLock());
    void* block = MemoryCtrl::Alloc(MemoryRegion::kSoundMem, 64);
    ASSERT_NE(block, nullptr);
    MemoryCtrl::Free(MemoryRegion::kSoundMem, block);
}

TEST_F(MemoryRegions, cacheAndCategoryBlocksReadAsZero) {
    struct Big {
        void* base;
        std::uint64_t size;
        std::uint64_t fullSize;
    };
    for (const Big& big : {Big{MemoryCtrl::GetCacheBase(), MemoryCtrl::GetCacheSize(), 0x3F400000},
                           Big{MemoryCtrl::GetCpuBlockBase(), MemoryCtrl::GetCpuBlockSize(), 0x4A3B0000},
                           Big{MemoryCtrl::GetGpuBlockBase(), MemoryCtrl::GetGpuBlockSize(), 0x31000000}}) {
        ASSERT_NE(big.base, nullptr);
        EXPECT_EQ(big.size, big.fullSize >> kShift);
        // First, middle and last byte stand for the whole block, and reading the last one also
        // shows that the full size is accessible.
        const auto* bytes = static_cast<const std::uint8_t*>(big.base);
        EXPECT_EQ(bytes[0], 0);
        EXPECT_EQ(bytes[big.size / 2], 0);
        EXPECT_EQ(bytes[big.size - 1], 0);
        EXPECT_GE(FindMemoryRecord(AddressOf(big.base)), 0);
    }
}

TEST_F(MemoryRegions, exitGivesEverythingBackAndTheRegionsRefuseAfterwards) {
    // The address is taken while the region exists, to look for its record after Exit.
    const std::uint64_t heapBase = MemoryCtrl::GetAllocator(MemoryRegion::kGameCpu).GetBase();
    MemoryCtrl::Exit();
    EXPECT_EQ(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 16), nullptr);
    EXPECT_EQ(MemoryCtrl::GetCacheBase(), nullptr);
    EXPECT_EQ(MemoryCtrl::GetCacheSize(), 0u);
    EXPECT_EQ(FindMemoryRecord(heapBase), -1);
    // Record 0 being free again shows that the records were given back, not just the memory.
    EXPECT_EQ(FindFreeMemoryRecord(), 0);
    for (const AllocatorRegistry::Entry& entry : GetAllocatorRegistry().entries) {
        EXPECT_EQ(entry.allocator, nullptr);
    }
    // The tracker is still running, so Init can take its records again. It also leaves a started
    // controller for TearDown to exit.
    MemoryCtrl::Init(); // and they come back
    EXPECT_NE(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 16), nullptr);
}

TEST_F(MemoryRegions, infoLineShowsUseFreeAndTotal) {
    void* block = MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 20);
    char text[512];
    MemoryCtrl::FormatInfo(MemoryRegion::kGameCpu, text, sizeof text);
    // The total is 0x260000 = 2490368 bytes. The 20 bytes asked for count as 32, which leaves
    // 2490336 free.
    const std::uint64_t total = 0x26000000 >> kShift;
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "[ 2 ][ GAME_CPU      ] Use[         32 ] Free[ %11lu ] Total[ %11lu ]\n",
                  static_cast<unsigned long>(total - 32), static_cast<unsigned long>(total));
    EXPECT_STREQ(text, expected);
    MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
}

// Threads allocate, fill and check their blocks at once across three regions; a heap call outside the
// lock would hand two threads overlapping blocks or break a heap's list.
TEST_F(MemoryRegions, manyThreadsAllocateThroughTheRegionsUnderTheOneLock) {
    constexpr int kThreads = 8;
    constexpr int kSteps = 3000;
    const MemoryRegion regions[] = {MemoryRegion::kGameCpu, MemoryRegion::kSoundMem,
                                    MemoryRegion::kPhysicsMem};
    // Each thread counts in its own element, so no lock is needed; the totals are read only after
    // every join.
    std::vector<int> faults(kThreads, 0);
    Vyxlib::CEventFlag start;
    start.Create();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            struct Live {
                MemoryRegion region;
                std::uint8_t* data;
                std::size_t size;
            };
            std::vector<Live> live;
            // Fixed seeds give each thread the same stream of random numbers in every run; only
            // the interleaving differs.
            std::mt19937 random(static_cast<unsigned>(t) + 1);
            // Marks run from 1 to 8, so a foreign block and zeroed memory both differ from a
            // thread's own mark.
            const auto mark = static_cast<std::uint8_t>(t + 1);
            // Checks that the block still holds only this thread's mark, counting at most one
            // fault per block, then frees it. The last entry fills the gap, as the order of the
            // list does not matter.
            auto release = [&](std::size_t pick) {
                const Live block = live[pick];
                for (std::size_t i = 0; i < block.size; ++i) {
                    if (block.data[i] != mark) {
                        ++faults[static_cast<std::size_t>(t)];
                        break;
                    }
                }
                MemoryCtrl::Free(block.region, block.data);
                live[pick] = live.back();
                live.pop_back();
            };
            start.Wait();
            for (int step = 0; step < kSteps; ++step) {
                // Caps a thread at 25 live blocks; below that, about one step in three releases
                // one.
                if (live.size() > 24 || (!live.empty() && random() % 3 == 0)) {
                    release(random() % live.size());
                    continue;
                }
                const MemoryRegion region = regions[random() % 3];
                const std::size_t size = 1 + random() % 1024;
                void* block =
                    random() % 2 == 0 ? MemoryCtrl::Alloc(region, size) : MemoryCtrl::AllocTail(region, size);
                // Null is a valid answer here: 8 threads with 25 blocks of up to 1024 bytes can
                // ask for 204800 bytes, while PHYSICS_MEM has only 81920 at this scale.
                if (block != nullptr) {
                    std::memset(block, mark, size);
                    live.push_back({region, static_cast<std::uint8_t*>(block), size});
                }
            }
            while (!live.empty()) {
                release(live.size() - 1);
            }
        });
    }
    // Threads wait until all are created, so that they compete from the first step. This one Set
    // must release all eight.
    start.Set();
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(faults, std::vector<int>(kThreads, 0));
    for (MemoryRegion region : regions) {
        // With every block freed, bytes in use or blocks left over would mean that a heap lost
        // track of its list.
        EXPECT_EQ(MemoryCtrl::GetAllocator(region).GetUseSize(), 0u);
        EXPECT_EQ(MemoryCtrl::GetAllocator(region).GetBlockCount(), 0);
    }
}

// Uses no fixture because the fixture would start the tracker. Without records Init must leave the
// regions unusable and log the reason, starting with the first region, instead of crashing.
TEST(MemoryRegionsWithoutTracker, noBlockCanBeTakenSoEveryRegionRefuses) {
    std::vector<std::string> lines;
    platform::os::ScopedDebugSink sink([&lines](std::string_view line) { lines.emplace_back(line); });
    MemoryCtrl::SetSizeShift(kShift);
    MemoryCtrl::Init();
    EXPECT_EQ(MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 16), nullptr);
    EXPECT_EQ(MemoryCtrl::GetCacheBase(), nullptr);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "MemoryCtrl::Init: no memory record for RESOURCE_CPU \n");
    MemoryCtrl::Exit();
    MemoryCtrl::SetSizeShift(0);
}

// The full reservation is about 4 GiB; only what is touched may become resident.
TEST(MemoryRegionsAtFullSize, residentMemoryStaysSmall) {
    Vyxlib::InitMemoryTrack();
    // Measured after the tracker has started, so that its own memory is not counted.
    const std::uint64_t before = platform::os::ResidentMemory();
    MemoryCtrl::Init();
    // The unshifted sizes confirm that no earlier test left a size shift behind.
    EXPECT_EQ(MemoryCtrl::GetCacheSize(), 0x3F400000u);
    EXPECT_EQ(MemoryCtrl::GetRegionSize(MemoryRegion::kGameCpu), 0x26000000u);
    void* block = MemoryCtrl::Alloc(MemoryRegion::kGameCpu, 1 << 20);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 1 << 20);
    const std::uint64_t after = platform::os::ResidentMemory();
    // Only 1 MiB is written, so 64 MiB leaves ample room for bookkeeping but would be exceeded if
    // Init touched the large blocks, for instance by clearing them.
    EXPECT_LT(after - before, std::uint64_t{64} << 20);
    MemoryCtrl::Free(MemoryRegion::kGameCpu, block);
    MemoryCtrl::Exit();
    Vyxlib::ExitMemoryTrack();
}

} // namespace
