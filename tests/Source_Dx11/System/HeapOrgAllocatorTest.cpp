#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "Source_Dx11/System/HeapAllocator.h"

#include "RecordingCanvas.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

namespace Vyxlib {
namespace {

constexpr std::uint64_t kBase = 0x100000; // heaps never touch their region, so any address serves
constexpr std::int64_t kFails = -1;

enum class OpKind { kAlloc, kAllocAlign, kAllocTail, kFree, kFreeOffset };

struct Op {
    OpKind kind;
    std::uint64_t alignment;
    std::uint64_t size;        // for kFree: the index of the op whose block is freed; kFreeOffset: the offset
    std::int64_t expected = 0; // offset from the region's base, or kFails; unused for frees
};

Op Alloc(std::uint64_t size, std::int64_t expected) {
    return {OpKind::kAlloc, 16, size, expected};
}
Op Align(std::uint64_t alignment, std::uint64_t size, std::int64_t expected) {
    return {OpKind::kAllocAlign, alignment, size, expected};
}
Op Tail(std::uint64_t alignment, std::uint64_t size, std::int64_t expected) {
    return {OpKind::kAllocTail, alignment, size, expected};
}
Op Free(std::uint64_t op) {
    return {OpKind::kFree, 0, op};
}
Op FreeOffset(std::uint64_t offset) {
    return {OpKind::kFreeOffset, 0, offset};
}

struct HeapCase {
    const char* name;
    std::uint64_t base;
    std::uint64_t size;
    std::vector<Op> ops;
    std::uint64_t useSizeAfter;
};

void PrintTo(const HeapCase& c, std::ostream* out) {
    *out << c.name;
}

class HeapPlacement : public testing::TestWithParam<HeapCase> {};

TEST_P(HeapPlacement, placesEachBlockWhereFirstFitSays) {
    const HeapCase& c = GetParam();
    auto heap = std::make_unique<CHeapOrgAllocator>(c.base, c.size);
    std::vector<std::uint64_t> results;
    for (std::size_t i = 0; i < c.ops.size(); ++i) {
        const Op& op = c.ops[i];
        std::uint64_t result = 0;
        switch (op.kind) {
        case OpKind::kAlloc:
            result = heap->Alloc(op.size);
            break;
        case OpKind::kAllocAlign:
            result = heap->AllocAlign(op.alignment, op.size);
            break;
        case OpKind::kAllocTail:
            result = heap->AllocTail(op.alignment, op.size);
            break;
        case OpKind::kFree:
            heap->Free(results.at(op.size));
            break;
        case OpKind::kFreeOffset:
            heap->Free(c.base + op.size);
            break;
        }
        results.push_back(result);
        if (op.kind != OpKind::kFree && op.kind != OpKind::kFreeOffset) {
            const std::int64_t offset = result == 0 ? kFails : static_cast<std::int64_t>(result - c.base);
            EXPECT_EQ(offset, op.expected) << "op " << i;
        }
    }
    EXPECT_EQ(heap->GetUseSize(), c.useSizeAfter);
    EXPECT_EQ(heap->GetFreeSize(), c.size - c.useSizeAfter);
}

const HeapCase kHeapCases[] = {
    {"wholeRegionThenNothingThenTheBaseAgain",
     kBase,
     4096,
     {Alloc(4096, 0), Alloc(1, kFails), Free(0), Alloc(1, 0)},
     16},
    {"gapOfExactlyTheRoundedSizeIsTaken",
     kBase,
     4096,
     {Alloc(64, 0), Alloc(64, 64), Alloc(64, 128), Free(1), Align(16, 50, 64)},
     192},
    {"spaceBeforeTheHeadOfExactlyTheSizeIsPassedOver",
     kBase,
     4096,
     {Alloc(64, 0), Alloc(64, 64), Free(0), Alloc(64, 128), Alloc(48, 0)},
     176},
    {"largerAlignmentRoundsAddressAndSize", kBase + 16, 4096, {Align(256, 10, 240), Alloc(16, 0)}, 272},
    {"smallAlignmentIsRaisedTo16", kBase, 4096, {Align(1, 1, 0), Align(4, 3, 16)}, 32},
    {"tailOnAnEmptyHeapThenTheNextLowerPlace", kBase, 4096, {Tail(16, 100, 3984), Tail(16, 100, 3872)}, 224},
    {"tailIsAlignedDown", kBase, 4096, {Tail(256, 10, 3840)}, 256},
    {"spaceAfterTheTailOfExactlyTheSizeIsPassedOver",
     kBase,
     4096,
     {Tail(16, 64, 4032), Tail(16, 64, 3968), Free(0), Tail(16, 64, 3904)},
     128},
    {"tailFillsAGapBetweenBlocks",
     kBase,
     256,
     {Alloc(64, 0), Alloc(64, 64), Alloc(128, 128), Free(1), Tail(16, 64, 64), Tail(16, 16, kFails)},
     256},
    {"tailBelowTheHeadReachesTheBaseExactly", kBase, 128, {Tail(16, 64, 64), Tail(16, 64, 0)}, 128},
    {"lowEndAndHighEndMeet",
     kBase,
     256,
     {Tail(16, 128, 128), Alloc(64, 0), Alloc(64, 64), Alloc(1, kFails)},
     256},
    // Aligning the high-end place down would drop it onto the tail block; it must look below instead.
    {"tailNeverOverlapsTheTailWhenAligningDown", kBase, 0xF18, {Alloc(16, 0), Tail(256, 0xF00, kFails)}, 16},
    {"tooLargeFailsAtBothEnds", kBase, 4096, {Alloc(4097, kFails), Tail(16, 4097, kFails)}, 0},
    {"zeroSizeAndOddAlignmentFail",
     kBase,
     4096,
     {Alloc(0, kFails), Tail(16, 0, kFails), Align(48, 16, kFails), Tail(24, 16, kFails)},
     0},
    {"emptyRegionRefusesEverything", 0, 0, {Alloc(1, kFails), Tail(16, 1, kFails)}, 0},
    {"freeOfAnAddressNotHeldIsIgnored", kBase, 4096, {Alloc(64, 0), FreeOffset(16), FreeOffset(4000)}, 64},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeapPlacement, testing::ValuesIn(kHeapCases),
                         [](const testing::TestParamInfo<HeapCase>& row) { return row.param.name; });

TEST(CHeapOrgAllocator, refusesThe8193rdLiveBlockWhateverSpaceIsLeft) {
    constexpr std::uint64_t kBlocks = CHeapOrgAllocator::kBlockCount;
    auto heap = std::make_unique<CHeapOrgAllocator>(kBase, (kBlocks + 10) * 16);
    for (std::uint64_t i = 0; i < kBlocks; ++i) {
        ASSERT_EQ(heap->Alloc(16), kBase + i * 16) << i;
    }
    EXPECT_EQ(heap->Alloc(16), 0u);
    EXPECT_EQ(heap->AllocTail(16, 16), 0u);
    EXPECT_EQ(heap->GetBlockCount(), CHeapOrgAllocator::kBlockCount);
    heap->Free(kBase + 100 * 16);
    EXPECT_EQ(heap->Alloc(16), kBase + 100 * 16);
}

TEST(CHeapOrgAllocator, resetAndSetBufferEmptyTheHeap) {
    auto heap = std::make_unique<CHeapAllocator>(kBase, 4096);
    heap->Alloc(100);
    heap->AllocTail(16, 100);
    heap->Reset();
    EXPECT_EQ(heap->GetUseSize(), 0u);
    EXPECT_EQ(heap->GetHead(), nullptr);
    EXPECT_EQ(heap->Alloc(16), kBase);
    heap->SetBuffer(kBase * 2, 512);
    EXPECT_EQ(heap->GetUseSize(), 0u);
    EXPECT_EQ(heap->GetSize(), 512u);
    EXPECT_EQ(heap->Alloc(16), kBase * 2);
}

// Random traffic at both ends: the list must stay ordered, in the region, aligned and without overlaps.
TEST(CHeapOrgAllocator, randomTrafficKeepsTheBlockListSound) {
    constexpr std::uint64_t kSize = 1 << 20;
    auto heap = std::make_unique<CHeapOrgAllocator>(kBase, kSize);
    std::mt19937 random(12345);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> live; // address, alignment
    for (int step = 0; step < 20000; ++step) {
        if (!live.empty() && random() % 3 == 0) {
            const std::size_t pick = random() % live.size();
            heap->Free(live[pick].first);
            live[pick] = live.back();
            live.pop_back();
            continue;
        }
        const std::uint64_t alignment = std::uint64_t{16} << (random() % 5);
        const std::uint64_t size = 1 + random() % 600;
        const std::uint64_t address =
            random() % 2 == 0 ? heap->AllocAlign(alignment, size) : heap->AllocTail(alignment, size);
        if (address != 0) {
            ASSERT_EQ(address % alignment, 0u);
            live.emplace_back(address, alignment);
        }
    }
    std::uint64_t listed = 0;
    std::uint64_t previousEnd = kBase;
    for (const HeapBlock* block = heap->GetHead(); block != nullptr; block = block->next) {
        ASSERT_GE(block->address, previousEnd);
        ASSERT_EQ(block->next == nullptr, block == heap->GetTail());
        if (block->next != nullptr) {
            ASSERT_EQ(block->next->prev, block);
        }
        previousEnd = block->address + block->size;
        ++listed;
    }
    EXPECT_LE(previousEnd, kBase + kSize);
    EXPECT_EQ(listed, live.size());
    for (const auto& [address, alignment] : live) {
        heap->Free(address);
    }
    EXPECT_EQ(heap->GetUseSize(), 0u);
    EXPECT_EQ(heap->GetBlockCount(), 0);
}

TEST(CHeapOrgAllocator, usageBarMapsEveryBlockIntoTheRegion) {
    auto heap = std::make_unique<CHeapOrgAllocator>(kBase, 1000 * 16);
    heap->Alloc(100 * 16);
    heap->AllocTail(16, 250 * 16);
    test::RecordingCanvas canvas(24.0f);
    heap->DrawInfo("GAME_CPU", 10.0f, 20.0f, canvas);
    ASSERT_EQ(canvas.texts.size(), 1u);
    EXPECT_EQ(canvas.texts[0].text, "        GAME_CPU:  5.5KB/ 15.6KB");
    EXPECT_FLOAT_EQ(canvas.texts[0].scale, 16.0f / 24.0f);
    ASSERT_EQ(canvas.rects.size(), 3u);
    EXPECT_FLOAT_EQ(canvas.rects[0].x, 274.0f);
    EXPECT_FLOAT_EQ(canvas.rects[0].width, 200.0f);
    EXPECT_FLOAT_EQ(canvas.rects[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(canvas.rects[1].x, 274.0f);
    EXPECT_FLOAT_EQ(canvas.rects[1].width, 20.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].x, 274.0f + 150.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].width, 50.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].color.r, 1.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].color.g, 0.0f);
}

} // namespace
} // namespace Vyxlib
