/*
 * Checks where a two-ended first-fit heap places its blocks, how it counts them and how it draws
 * them. A table of short operation scripts fixes the placement at the edges, and single tests
 * cover the block limit, emptying the heap and the soundness of its linked list. Random traffic
 * then runs through the heap and a plain model side by side; because both must return the same
 * address at each step, one list of live blocks serves for both. Random sequences come from fixed
 * seeds, so a failure repeats on the next run.
 */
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
// An offset of 0 is a valid place, the region's base, so failure needs a value that no offset can
// have.
constexpr std::int64_t kFails = -1;

enum class OpKind { kAlloc, kAllocAlign, kAllocTail, kFree, kFreeOffset };

struct Op {
    OpKind kind;
    std::uint64_t alignment;
    std::uint64_t size;        // for kFree: the index of the op whose block is freed; kFreeOffset: the offset
    std::int64_t expected = 0; // offset from the region's base, or kFails; unused for frees
};

// Calls the heap's Alloc, which takes no alignment; the 16 only fills the field.
Op Alloc(std::uint64_t size, std::int64_t expected) {
    return {OpKind::kAlloc, 16, size, expected};
}
Op Align(std::uint64_t alignment, std::uint64_t size, std::int64_t expected) {
    return {OpKind::kAllocAlign, alignment, size, expected};
}
Op Tail(std::uint64_t alignment, std::uint64_t size, std::int64_t expected) {
    return {OpKind::kAllocTail, alignment, size, expected};
}
// Counts operations from 0 with frees included, and the operation named must come earlier in the
// list.
Op Free(std::uint64_t op) {
    return {OpKind::kFree, 0, op};
}
// Passes an address that need not be the start of a block.
Op FreeOffset(std::uint64_t offset) {
    return {OpKind::kFreeOffset, 0, offset};
}

struct HeapCase {
    const char* name;
    std::uint64_t base;
    std::uint64_t size;
    std::vector<Op> ops;
    // The sum of the live blocks at their rounded sizes, not at the sizes asked for.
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
        // Frees store a 0 as well. Without that entry, the indices used by later frees would no
        // longer match the operation list.
        results.push_back(result);
        if (op.kind != OpKind::kFree && op.kind != OpKind::kFreeOffset) {
            // The heap reports failure as address 0. In a region based at 0, a block at offset 0
            // would look the same, so the row with that base expects only failures.
            const std::int64_t offset = result == 0 ? kFails : static_cast<std::int64_t>(result - c.base);
            EXPECT_EQ(offset, op.expected) << "op " << i;
        }
    }
    EXPECT_EQ(heap->GetUseSize(), c.useSizeAfter);
    EXPECT_EQ(heap->GetFreeSize(), c.size - c.useSizeAfter);
}

// Sizes round up to the alignment, which is at least 16: in the second row 50 becomes 64 and fills
// the freed gap exactly. Space before the first block is different and must be larger than the
// request. With that block at 64, a request for 64 goes to 128, while one for 48 goes to 0,
// leaving 64 + 64 + 48 = 176 in use. In the row based at kBase + 16, alignment 256 puts the block
// at offset 240 and turns 10 bytes into 256. From the high end, 100 bytes become 112, so the first
// block starts at 4096 - 112 = 3984.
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
    // Leaves room for ten more blocks, so the refusals below come from the block limit and not
    // from a lack of space.
    auto heap = std::make_unique<CHeapOrgAllocator>(kBase, (kBlocks + 10) * 16);
    for (std::uint64_t i = 0; i < kBlocks; ++i) {
        ASSERT_EQ(heap->Alloc(16), kBase + i * 16) << i;
    }
    EXPECT_EQ(heap->Alloc(16), 0u);
    EXPECT_EQ(heap->AllocTail(16, 16), 0u);
    EXPECT_EQ(heap->GetBlockCount(), CHeapOrgAllocator::kBlockCount);
    heap->Free(kBase + 100 * 16);
    // One free makes one new block possible, and the lowest fitting gap is the one just opened.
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
    // The 16 bytes allocated above are still held here, so this shows that SetBuffer empties the
    // heap by itself.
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
            // Overwrites the freed entry with the last one and shortens the vector, which is quick
            // because the order of live blocks does not matter here.
            live[pick] = live.back();
            live.pop_back();
            continue;
        }
        // Gives 16, 32, 64, 128 or 256, with sizes from 1 to 600.
        const std::uint64_t alignment = std::uint64_t{16} << (random() % 5);
        const std::uint64_t size = 1 + random() % 600;
        const std::uint64_t address =
            random() % 2 == 0 ? heap->AllocAlign(alignment, size) : heap->AllocTail(alignment, size);
        // A 0 only means that no place was found; the step then leaves no live block behind.
        if (address != 0) {
            ASSERT_EQ(address % alignment, 0u);
            live.emplace_back(address, alignment);
        }
    }
    std::uint64_t listed = 0;
    // Starting at the region's base lets one comparison per block cover the lower bound, the order
    // and the absence of overlaps.
    std::uint64_t previousEnd = kBase;
    for (const HeapBlock* block = heap->GetHead(); block != nullptr; block = block->next) {
        ASSERT_GE(block->address, previousEnd);
        // A block without a successor must be the tail, and the tail must have no successor.
        ASSERT_EQ(block->next == nullptr, block == heap->GetTail());
        if (block->next != nullptr) {
            ASSERT_EQ(block->next->prev, block);
        }
        previousEnd = block->address + block->size;
        ++listed;
    }
    EXPECT_LE(previousEnd, kBase + kSize);
    // A block lost from the list or left in it after its free would make these counts differ.
    EXPECT_EQ(listed, live.size());
    // Frees in an order unrelated to the addresses, so blocks are unlinked from the middle of the
    // list as well as from its ends.
    for (const auto& [address, alignment] : live) {
        heap->Free(address);
    }
    EXPECT_EQ(heap->GetUseSize(), 0u);
    EXPECT_EQ(heap->GetBlockCount(), 0);
}

// The placement rules written as plainly as possible over a sorted vector, to hold the heap to them.
class ReferenceHeap {
public:
    ReferenceHeap(std::uint64_t base, std::uint64_t size) : m_base(base), m_end(base + size), m_size(size) {}

    // Searches upwards from the base and returns 0 when nothing fits.
    std::uint64_t Low(std::uint64_t alignment, std::uint64_t size) {
        std::uint64_t align = 0;
        std::uint64_t bytes = 0;
        if (!Round(alignment, size, &align, &bytes)) {
            return 0;
        }
        const std::uint64_t start = Up(m_base, align);
        // Strictly less, so space of exactly the requested size before the first block is passed
        // over, as the heap does.
        if (m_blocks.empty() || start + bytes < m_blocks.front().first) {
            return start + bytes > m_end ? 0 : Insert(0, start, bytes);
        }
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            const std::uint64_t place = Up(End(i), align);
            if (i + 1 == m_blocks.size()) {
                // Only the place after the last block can run past the region; a place in a gap is
                // already limited by the next block.
                return place + bytes > m_end ? 0 : Insert(i + 1, place, bytes);
            }
            // Here equality is enough, so a gap of exactly the rounded size is taken.
            if (m_blocks[i + 1].first >= place + bytes) {
                return Insert(i + 1, place, bytes);
            }
        }
        return 0;
    }

    std::uint64_t High(std::uint64_t alignment, std::uint64_t size) {
        std::uint64_t align = 0;
        std::uint64_t bytes = 0;
        if (!Round(alignment, size, &align, &bytes)) {
            return 0;
        }
        // Cannot wrap below zero, because Round has refused sizes larger than the region.
        const std::uint64_t top = m_end - bytes;
        const std::uint64_t candidate = top / align * align;
        // The first test is strict and passes over space of exactly the size after the last block.
        // The second keeps a place that was aligned down from landing on that block: with the
        // block ending at 0x10 and top at 0x18, alignment 256 would drop the place to 0.
        if (m_blocks.empty() || (top > End(m_blocks.size() - 1) && candidate >= End(m_blocks.size() - 1))) {
            // Aligning down can also fall below the base when the base is less aligned than the
            // request.
            return candidate < m_base ? 0 : Insert(m_blocks.size(), candidate, bytes);
        }
        // Visits the blocks from last to first and tries the space just below each. The decrement
        // inside the condition lets an unsigned index reach 0 and still stop.
        for (std::size_t i = m_blocks.size(); i-- > 0;) {
            // Guards the unsigned subtraction on the next line, which would wrap for a block at an
            // address smaller than the size.
            const bool fits = m_blocks[i].first >= bytes;
            const std::uint64_t place = fits ? (m_blocks[i].first - bytes) / align * align : 0;
            if (i == 0) {
                return !fits || place < m_base ? 0 : Insert(0, place, bytes);
            }
            if (fits && place >= End(i - 1)) {
                return Insert(i, place, bytes);
            }
        }
        return 0;
    }

    // An address that no block starts at changes nothing, the same rule that the table sets for
    // the heap.
    void Free(std::uint64_t address) {
        for (std::size_t i = 0; i < m_blocks.size(); ++i) {
            if (m_blocks[i].first == address) {
                m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::uint64_t UseSize() const {
        std::uint64_t used = 0;
        for (const auto& block : m_blocks) {
            used += block.second;
        }
        return used;
    }

private:
    // Rounds up to a multiple by division, for example (50 + 15) / 16 * 16 = 64. The alignment
    // must not be 0.
    static std::uint64_t Up(std::uint64_t value, std::uint64_t align) {
        return (value + align - 1) / align * align;
    }
    std::uint64_t End(std::size_t i) const { return m_blocks[i].first + m_blocks[i].second; }
    // Raises the alignment to at least 16, rounds the size to it and reports whether a search may
    // start. It refuses a size of zero, a size over the region and a full block table. It does not
    // check for powers of two, so callers must pass only those.
    bool Round(std::uint64_t alignment, std::uint64_t size, std::uint64_t* align,
               std::uint64_t* bytes) const {
        *align = alignment < 16 ? 16 : alignment;
        *bytes = Up(size, *align);
        return size != 0 && *bytes <= m_size && m_blocks.size() < CHeapOrgAllocator::kBlockCount;
    }
    // The caller gives the index that keeps the blocks sorted by address; both searches take
    // neighbours in the vector to be neighbours in the region.
    std::uint64_t Insert(std::size_t at, std::uint64_t address, std::uint64_t bytes) {
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(at), {address, bytes});
        return address;
    }

    std::uint64_t m_base;
    std::uint64_t m_end;
    std::uint64_t m_size;
    // Address and rounded size of each live block, in ascending address order.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_blocks;
};

struct TrafficCase {
    const char* name;
    unsigned seed;
    std::uint64_t regionSize;
    std::uint64_t maxSize; // request sizes are 1 .. maxSize, or multiples of 16 up to it when exact
    bool exactSizes;
    unsigned maxAlignmentLog2; // alignments are 1 .. 2^maxAlignmentLog2
};

void PrintTo(const TrafficCase& c, std::ostream* out) {
    *out << c.name;
}

class HeapTraffic : public testing::TestWithParam<TrafficCase> {};

TEST_P(HeapTraffic, placesExactlyWhereThePlainWalkDoes) {
    const TrafficCase& c = GetParam();
    // The base is 0x100030, so an alignment of 64 already moves the first low place 16 bytes up.
    const std::uint64_t regionBase = kBase + 48; // not aligned beyond 16
    auto heap = std::make_unique<CHeapOrgAllocator>(regionBase, c.regionSize);
    ReferenceHeap reference(regionBase, c.regionSize);
    std::mt19937 random(c.seed);
    std::vector<std::uint64_t> live;
    for (int step = 0; step < 40000; ++step) {
        // 0 to 3 frees, 4 to 6 allocates from the low end and 7 to 9 from the high end. With
        // nothing live, 0 to 3 allocates low instead.
        const unsigned action = random() % 10;
        if (!live.empty() && action < 4) {
            const std::size_t pick = random() % live.size();
            heap->Free(live[pick]);
            reference.Free(live[pick]);
            live[pick] = live.back();
            live.pop_back();
            continue;
        }
        // Starts at 1, so alignments below the minimum of 16 are tried too.
        const std::uint64_t alignment = std::uint64_t{1} << (random() % (c.maxAlignmentLog2 + 1));
        const std::uint64_t size =
            c.exactSizes ? 16 * (1 + random() % (c.maxSize / 16)) : 1 + random() % c.maxSize;
        const bool high = action >= 7;
        const std::uint64_t expected =
            high ? reference.High(alignment, size) : reference.Low(alignment, size);
        const std::uint64_t got = high ? heap->AllocTail(alignment, size) : heap->AllocAlign(alignment, size);
        // Stops at the first difference; after that the two heaps would hold different blocks and
        // later steps would prove nothing.
        ASSERT_EQ(got, expected) << "step " << step << (high ? " tail " : " low ") << alignment << " "
                                 << size;
        if (got != 0) {
            live.push_back(got);
        }
    }
    EXPECT_EQ(heap->GetUseSize(), reference.UseSize());
}

// The first region ends 8 bytes past a multiple of 16, so high places must be aligned down. The
// second uses multiples of 16 up to 128 in 4096 bytes, which makes gaps of exactly the requested
// size common. In the third, blocks of up to 20000 bytes share 65536, so only a few large ones fit
// and refusals matter more.
const TrafficCase kTrafficCases[] = {
    {"mixedSizesAndAlignments", 777, (1 << 18) + 40, 3000, false, 10},
    {"exactFitsInASmallFullRegion", 31, 4096, 128, true, 4},
    {"largeBlocksNearlyFillingTheRegion", 5, 1 << 16, 20000, false, 8},
};

INSTANTIATE_TEST_SUITE_P(Cases, HeapTraffic, testing::ValuesIn(kTrafficCases),
                         [](const testing::TestParamInfo<TrafficCase>& row) { return row.param.name; });

TEST(CHeapOrgAllocator, usageBarMapsEveryBlockIntoTheRegion) {
    // A region of 1000 units of 16 bytes keeps the expected widths round.
    auto heap = std::make_unique<CHeapOrgAllocator>(kBase, 1000 * 16);
    heap->Alloc(100 * 16);
    heap->AllocTail(16, 250 * 16);
    test::RecordingCanvas canvas(24.0f);
    heap->DrawInfo("GAME_CPU", 10.0f, 20.0f, canvas);
    ASSERT_EQ(canvas.texts.size(), 1u);
    // 350 units are 5600 bytes, 5.47 KB, and the region's 16000 bytes are 15.6 KB. The name is
    // padded on the left to 16 characters.
    EXPECT_EQ(canvas.texts[0].text, "        GAME_CPU:  5.5KB/ 15.6KB");
    EXPECT_FLOAT_EQ(canvas.texts[0].scale, 16.0f / 24.0f);
    // The first rectangle is the bar's background, followed by one for each block in address
    // order.
    ASSERT_EQ(canvas.rects.size(), 3u);
    EXPECT_FLOAT_EQ(canvas.rects[0].x, 274.0f);
    EXPECT_FLOAT_EQ(canvas.rects[0].width, 200.0f);
    EXPECT_FLOAT_EQ(canvas.rects[0].color.g, 0.5f);
    EXPECT_FLOAT_EQ(canvas.rects[1].x, 274.0f);
    // The 200 wide bar stands for 1000 units, so 100 units are 20 wide. The high block starts at
    // unit 750, which is 150 along, and its 250 units are 50 wide.
    EXPECT_FLOAT_EQ(canvas.rects[1].width, 20.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].x, 274.0f + 150.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].width, 50.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].color.r, 1.0f);
    EXPECT_FLOAT_EQ(canvas.rects[2].color.g, 0.0f);
}

} // namespace
} // namespace Vyxlib
