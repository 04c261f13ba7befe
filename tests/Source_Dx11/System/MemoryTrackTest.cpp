#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/PlacementMemory.h"

#include "RecordingCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Vyxlib {
namespace {

class MemoryTrack : public testing::Test {
protected:
    void SetUp() override { InitMemoryTrack(); }
    void TearDown() override { ExitMemoryTrack(); }
};

std::uint64_t AddressOf(const void* block) {
    return reinterpret_cast<std::uint64_t>(block);
}

TEST(MemoryTrackAbsent, allocatesNothingAndReleasesNothing) {
    ASSERT_FALSE(IsMemoryTrackActive());
    EXPECT_EQ(MemoryAlloc(16, "f", "g", 1), nullptr);
    EXPECT_EQ(CpuMemoryAlloc(16, "f", "g", 1), nullptr);
    EXPECT_EQ(FindFreeMemoryRecord(), -1);
    void* block = std::malloc(32);
    MemoryRelease(block); // must leave the block alone
    static_cast<char*>(block)[31] = 1;
    std::free(block);
}

enum class Source { kHeap, kHeapAlign, kCpu, kCpuAlign, kGpu, kGpuAlign };

struct RoundingCase {
    const char* name;
    Source source;
    std::uint64_t alignment;
    std::uint64_t size;
    std::uint64_t recordedSize;
    std::uint64_t addressAlignment;
    MemoryKind kind;
};

void PrintTo(const RoundingCase& c, std::ostream* out) {
    *out << c.name;
}

void* Allocate(const RoundingCase& c) {
    const char* file = "Game/Test.cpp";
    switch (c.source) {
    case Source::kHeap:
        return MemoryAlloc(c.size, file, "Make", 7);
    case Source::kHeapAlign:
        return MemoryAllocAlign(c.alignment, c.size, file, "Make", 7);
    case Source::kCpu:
        return CpuMemoryAlloc(c.size, file, "Make", 7);
    case Source::kCpuAlign:
        return CpuMemoryAllocAlign(c.alignment, c.size, file, "Make", 7);
    case Source::kGpu:
        return GpuMemoryAlloc(c.size, file, "Make", 7);
    case Source::kGpuAlign:
        return GpuMemoryAllocAlign(c.alignment, c.size, file, "Make", 7);
    }
    return nullptr;
}

class MemoryTrackRounding : public MemoryTrack, public testing::WithParamInterface<RoundingCase> {};

TEST_P(MemoryTrackRounding, recordsTheRoundedSizeAtAnAlignedAddress) {
    const RoundingCase& c = GetParam();
    void* block = Allocate(c);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(AddressOf(block) % c.addressAlignment, 0u);
    const int index = FindMemoryRecord(AddressOf(block));
    ASSERT_EQ(index, 0);
    const MemoryRecord record = GetMemoryRecord(index);
    EXPECT_EQ(record.size, c.recordedSize);
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_STREQ(record.file, "Game/Test.cpp");
    EXPECT_STREQ(record.function, "Make");
    EXPECT_STREQ(record.group, "Default");
    EXPECT_EQ(record.line, 7u);
    // The whole rounded size is usable.
    static_cast<char*>(block)[c.recordedSize - 1] = 1;
    MemoryRelease(block);
    EXPECT_EQ(FindMemoryRecord(AddressOf(block)), -1);
}

const RoundingCase kRoundingCases[] = {
    {"heapKeepsItsSize", Source::kHeap, 0, 100, 100, 16, MemoryKind::kHeap},
    {"heapWithAlignment", Source::kHeapAlign, 256, 10, 10, 256, MemoryKind::kHeap},
    {"cpuOneByteTakesOneKilobyte", Source::kCpu, 0, 1, 1024, 1024, MemoryKind::kCpu},
    {"cpuRoundsToWholeKilobytes", Source::kCpu, 0, 1025, 2048, 1024, MemoryKind::kCpu},
    {"cpuAlignAtLeast16Kilobytes", Source::kCpuAlign, 64, 100, 16384, 16384, MemoryKind::kCpu},
    {"cpuAlignRegionBlocks", Source::kCpuAlign, 0x20000, 5, 0x20000, 0x20000, MemoryKind::kCpu},
    {"gpuOneByteTakes16Kilobytes", Source::kGpu, 0, 1, 16384, 16384, MemoryKind::kGpu},
    {"gpuAlign64Of100", Source::kGpuAlign, 64, 100, 16384, 16384, MemoryKind::kGpu},
    {"gpuAlignLarger", Source::kGpuAlign, 32768, 16385, 32768, 32768, MemoryKind::kGpu},
};

INSTANTIATE_TEST_SUITE_P(Cases, MemoryTrackRounding, testing::ValuesIn(kRoundingCases),
                         [](const testing::TestParamInfo<RoundingCase>& row) { return row.param.name; });

TEST_F(MemoryTrack, badAlignmentIsRefused) {
    EXPECT_EQ(MemoryAllocAlign(48, 10, "f", "g", 1), nullptr);
    EXPECT_EQ(GpuMemoryAllocAlign(3 << 14, 10, "f", "g", 1), nullptr);
    EXPECT_EQ(FindFreeMemoryRecord(), 0);
}

TEST_F(MemoryTrack, withAllRecordsTakenTheNextAllocationFailsUntilOneIsFreed) {
    std::vector<void*> blocks;
    for (int i = 0; i < kMemoryRecordCount; ++i) {
        void* block = MemoryAlloc(16, "f", "g", 1);
        ASSERT_NE(block, nullptr) << i;
        blocks.push_back(block);
    }
    EXPECT_EQ(FindFreeMemoryRecord(), -1);
    EXPECT_EQ(MemoryAlloc(16, "f", "g", 1), nullptr);
    EXPECT_EQ(GpuMemoryAlloc(16, "f", "g", 1), nullptr);
    MemoryFree(blocks[100]);
    EXPECT_EQ(FindFreeMemoryRecord(), 100);
    blocks[100] = CpuMemoryAlloc(16, "f", "g", 1);
    ASSERT_NE(blocks[100], nullptr);
    EXPECT_EQ(FindMemoryRecord(AddressOf(blocks[100])), 100); // lowest free record is reused
    for (void* block : blocks) {
        MemoryFree(block);
    }
    EXPECT_EQ(FindFreeMemoryRecord(), 0);
}

TEST_F(MemoryTrack, freeReturnsAnUntrackedBlockButReleaseLeavesIt) {
    void* kept = MemoryAlloc(16, "a.cpp", "Keep", 1);
    const int keptIndex = FindMemoryRecord(AddressOf(kept));
    ASSERT_GE(keptIndex, 0);
    const int freeIndex = FindFreeMemoryRecord();

    auto* untracked = static_cast<unsigned char*>(std::malloc(64));
    std::memset(untracked, 0x5A, 64);
    EXPECT_EQ(FindMemoryRecord(AddressOf(untracked)), -1);
    MemoryRelease(untracked);
    // Left alone: the table is as it was, and the allocator wrote nothing into the block (a free
    // would have put its list links in the first bytes).
    EXPECT_EQ(FindMemoryRecord(AddressOf(kept)), keptIndex);
    EXPECT_EQ(FindFreeMemoryRecord(), freeIndex);
    EXPECT_EQ(std::count(untracked, untracked + 64, 0x5A), 64);
    MemoryFree(untracked);
    EXPECT_EQ(FindMemoryRecord(AddressOf(kept)), keptIndex);

    MemoryRelease(kept);
    EXPECT_EQ(FindMemoryRecord(AddressOf(kept)), -1);
    EXPECT_EQ(GetMemoryRecord(keptIndex).address, 0u);
    MemoryFree(nullptr);
    MemoryRelease(nullptr);
    EXPECT_EQ(FindFreeMemoryRecord(), std::min(freeIndex, keptIndex));
}

TEST_F(MemoryTrack, longNamesAreCut) {
    const std::string file(200, 'f');
    void* block = MemoryAlloc(8, file.c_str(), "AVeryLongFunctionNameThatDoesNotFit", 3);
    const MemoryRecord record = GetMemoryRecord(FindMemoryRecord(AddressOf(block)));
    EXPECT_EQ(std::string(record.file), std::string(127, 'f'));
    EXPECT_EQ(std::string(record.function), "AVeryLongFunctionNameThatDoesNo");
    MemoryFree(block);
}

TEST_F(MemoryTrack, recordLevelOperations) {
    MemoryRecord record;
    SetMemoryRecord(&record, 0x5000, 64, MemoryKind::kGpu, "a.cpp", "Fill", 9);
    EXPECT_STREQ(record.group, "Default");
    StoreMemoryRecord(-1, record); // ignored
    EXPECT_EQ(FindMemoryRecord(0x5000), -1);
    StoreMemoryRecord(3, record);
    EXPECT_EQ(FindMemoryRecord(0x5000), 3);
    SetMemoryRecord(&record, 0x6000, 64, MemoryKind::kCpu, "a.cpp", "Fill", 10);
    EXPECT_EQ(StoreMemoryRecord(record), 0);
    EXPECT_EQ(ClearMemoryRecordAt(3), 0x5000u);
    EXPECT_EQ(GetMemoryRecord(3).size, 0u);
    EXPECT_EQ(ClearMemoryRecord(0x6000), 0);
    EXPECT_EQ(ClearMemoryRecord(0x6000), -1);
    EXPECT_EQ(GetMemoryRecord(kMemoryRecordCount).address, 0u);
}

TEST_F(MemoryTrack, groupsStackUpTo15PushesAndPopBackToDefault) {
    char name[16];
    for (int i = 1; i <= 15; ++i) {
        std::snprintf(name, sizeof name, "g%d", i);
        PushMemoryGroup(name);
    }
    EXPECT_STREQ(CurrentMemoryGroup(), "g15");
    PushMemoryGroup("over");
    EXPECT_STREQ(CurrentMemoryGroup(), "g15");
    for (int i = 14; i >= 1; --i) {
        std::snprintf(name, sizeof name, "g%d", i);
        EXPECT_STREQ(PopMemoryGroup(), name);
    }
    EXPECT_STREQ(PopMemoryGroup(), "Default");
    EXPECT_EQ(PopMemoryGroup(), nullptr);
    EXPECT_STREQ(CurrentMemoryGroup(), "Default");
    PushMemoryGroup("a_name_longer_than_fifteen");
    EXPECT_STREQ(CurrentMemoryGroup(), "a_name_longer_t");
}

TEST_F(MemoryTrack, statisticsSumEachGroupByKind) {
    PushMemoryGroup("Gfx");
    void* gfx = CpuMemoryAlloc(2048, "f", "g", 1);
    void* gfxGpu = GpuMemoryAlloc(1, "f", "g", 1);
    PopMemoryGroup();
    void* plain = MemoryAlloc(100, "f", "g", 1);
    test::RecordingCanvas canvas;
    DrawMemoryInfo(10.0f, 20.0f, canvas);
    ASSERT_EQ(canvas.texts.size(), 18u);
    EXPECT_EQ(canvas.texts[0].text, "        :  Heap |  Cpu  |  Gpu");
    EXPECT_EQ(canvas.texts[1].text, " Default:100.0 B|  0.0 B|  0.0 B");
    EXPECT_EQ(canvas.texts[2].text, "     Gfx:  0.0 B|  2.0KB| 16.0KB");
    EXPECT_EQ(canvas.texts[3].text, "       2:  0.0 B|  0.0 B|  0.0 B");
    EXPECT_EQ(canvas.texts[17].text, "   Total:100.0 B|  2.0KB| 16.0KB");
    EXPECT_FLOAT_EQ(canvas.texts[17].y, 20.0f + 17 * 32.0f);
    EXPECT_FLOAT_EQ(canvas.texts[17].scale, 0.5f);

    test::RecordingCanvas compact;
    DrawMemoryInfo(0.0f, 0.0f, compact, true);
    ASSERT_EQ(compact.texts.size(), 2u);
    EXPECT_EQ(compact.texts[1].text, canvas.texts[17].text);
    MemoryFree(gfx);
    MemoryFree(gfxGpu);
    MemoryFree(plain);
}

TEST_F(MemoryTrack, threadsAllocatingAtOnceNeverShareARecord) {
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&faults, t] {
            for (int round = 0; round < kRounds; ++round) {
                void* blocks[4];
                for (void*& block : blocks) {
                    block = MemoryAlloc(32, "f", "g", static_cast<std::uint32_t>(t));
                }
                for (void* block : blocks) {
                    const int index = FindMemoryRecord(AddressOf(block));
                    if (block == nullptr || index < 0 ||
                        GetMemoryRecord(index).line != static_cast<std::uint32_t>(t)) {
                        ++faults[static_cast<std::size_t>(t)];
                    }
                    MemoryFree(block);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(faults, std::vector<int>(kThreads, 0));
    EXPECT_EQ(FindFreeMemoryRecord(), 0);
}

struct Tracked : CPlacementMemory {
    double values[6] = {};
};

TEST_F(MemoryTrack, placementMemoryObjectsAreTrackedAndFreed) {
    auto* object = new Tracked;
    ASSERT_NE(object, nullptr);
    const MemoryRecord record = GetMemoryRecord(FindMemoryRecord(AddressOf(object)));
    EXPECT_EQ(record.size, sizeof(Tracked));
    EXPECT_STREQ(record.function, "Vyxlib::CPlacementMemory::opera");
    auto* array = new Tracked[3];
    ASSERT_NE(array, nullptr);
    EXPECT_GE(FindMemoryRecord(AddressOf(array)), 0);
    delete object;
    delete[] array;
    EXPECT_EQ(FindFreeMemoryRecord(), 0);
    EXPECT_EQ(GetMemoryRecord(1).address, 0u);
}

TEST(MemoryTrackAbsent, placementMemoryGivesNullWithoutTheTracker) {
    Tracked* object = new Tracked;
    EXPECT_EQ(object, nullptr);
}

TEST(MemoryTrackAbsent, systemMemoryInfoLeavesTheSecondValueZero) {
    std::uint32_t available = 0;
    std::uint32_t other = 7;
    GetSystemMemoryInfo(&available, &other);
    EXPECT_EQ(other, 0u);
}

} // namespace
} // namespace Vyxlib
