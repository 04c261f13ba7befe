/*
 * Reserves a block of address space for each configured region, plus the CPU block, the GPU block
 * and the file cache, and hands out pieces of the regions through one heap allocator per region.
 * Init takes the blocks and binds the heaps; allocations then pass through Place, which checks the
 * region and holds the shared lock; Exit unbinds the heaps and gives the blocks back. All state
 * sits in one function-local object. The size shift scales every block and must be set before
 * Init.
 */
#include "Engine/Memory/MemoryCtrl.h"

#include "Source_Dx11/System/AllocatorRegistry.h"
#include "Source_Dx11/System/FormatText.h"
#include "Source_Dx11/System/HeapOrgAllocator.h"
#include "Source_Dx11/System/MemoryTrack.h"
#include "Source_Dx11/System/Mutex.h"
#include "Source_Dx11/System/UsageCanvas.h"
#include "platform/os/DebugLog.h"
#include "platform/os/ReservedMemory.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

// How a block is taken; mirrors the rounding and alignment of the tracked allocators.
enum class BlockSource : std::int32_t {
    kCpu = 0,
    kGpu = 1,
    kVram = 2,
    kHeap = 3,
    kCpuAligned = 4,
    kHeapAligned = 5,
};

// One row of the region table; `size` is the full size, before the shift.
struct RegionConfig {
    std::uint64_t size;
    BlockSource source;
    const char* name;
};

// Indexed by MemoryRegion, so the rows must keep the enum's order. A size of 0 means the region
// gets no block. The names are padded to one width to keep the report's columns aligned.
constexpr std::array<RegionConfig, kMemoryRegionCount> kRegions = {{
    {0x400000, BlockSource::kCpu, "RESOURCE_CPU "},
    {0xA000000, BlockSource::kVram, "RESOURCE_VRAM"},
    {0x26000000, BlockSource::kCpu, "GAME_CPU     "},
    {0x1000000, BlockSource::kGpu, "GAME_GPU     "},
    {0x1E00000, BlockSource::kVram, "GAME_VRAM    "},
    {0x7000000, BlockSource::kCpu, "SOUND_MEM    "},
    {0x1400000, BlockSource::kCpu, "PHYSICS_MEM  "},
    {0x3000000, BlockSource::kHeap, "MOVIE_MEM    "},
    {0x1000000, BlockSource::kVram, "MOVIE_TEX_MEM"},
    {0, BlockSource::kCpuAligned, "MIC_MEM      "},
    {0x500000, BlockSource::kCpuAligned, "CAM_SYSTEM   "},
    {0x200000, BlockSource::kCpuAligned, "CAM_SYS_SHARE"},
    {0x1900000, BlockSource::kCpuAligned, "CAM_GPU_SHARE"},
}};

constexpr std::uint64_t kCpuBlockSize = 0x4A3B0000;
constexpr std::uint64_t kGpuBlockSize = 0x31000000;
constexpr std::uint64_t kCacheSize = 0x3F400000;

struct SourceRule {
    std::uint64_t alignment;
    std::uint64_t sizeUnit; // the size is rounded up to a multiple of this
    MemoryKind kind;
};

// Gives the start alignment, rounding unit and tracker kind of a source. A request of 1000 bytes
// takes 1024 from kCpu and 16384 from kGpu or kVram, while the two heap sources keep it at 1000.
SourceRule RuleOf(BlockSource source) {
    switch (source) {
    case BlockSource::kCpu:
        return {1024, 1024, MemoryKind::kCpu};
    case BlockSource::kGpu:
    case BlockSource::kVram:
        return {16384, 16384, MemoryKind::kGpu};
    case BlockSource::kHeap:
        return {16, 1, MemoryKind::kHeap};
    case BlockSource::kCpuAligned:
        return {0x20000, 0x20000, MemoryKind::kCpu};
    case BlockSource::kHeapAligned:
        return {256, 1, MemoryKind::kHeap};
    }
    // Reached only by a value outside the enum, which is treated like kHeap.
    return {16, 1, MemoryKind::kHeap};
}

// A reserved block, recorded in the memory tracker like the tracked allocators' blocks.
struct Block {
    platform::os::ReservedMemory memory;
    // Aligned start inside the mapping; 0 means no block is held, which Data() reports as null.
    std::uint64_t base = 0;
    // The bytes asked for, not the rounded size that was reserved and recorded.
    std::uint64_t size = 0;

    // Sets the members only after both the reservation and the tracker record have succeeded. On
    // failure the block keeps its former state and the local reservation ends with the call.
    bool Take(std::uint64_t bytes, BlockSource source, const char* name, std::uint32_t line) {
        const SourceRule rule = RuleOf(source);
        const std::uint64_t rounded = (bytes + rule.sizeUnit - 1) / rule.sizeUnit * rule.sizeUnit;
        // The mapping is only page aligned; reserve enough to align the block inside it.
        platform::os::ReservedMemory reserved(rounded + rule.alignment);
        if (!reserved.Valid()) {
            platform::os::DebugPrint("MemoryCtrl::Init: no block for %s\n", name);
            return false;
        }
        const std::uint64_t start = reinterpret_cast<std::uint64_t>(reserved.Data());
        // With alignment 0x20000, a mapping at 0x7001000 gives a block at 0x7020000. The skipped
        // 0x1F000 bytes are covered by the additional `rule.alignment` reserved above.
        const std::uint64_t aligned = (start + rule.alignment - 1) / rule.alignment * rule.alignment;
        MemoryRecord record;
        Vyxlib::SetMemoryRecord(&record, aligned, rounded, rule.kind, __FILE__, "MemoryCtrl::Init", line);
        if (Vyxlib::StoreMemoryRecord(record) < 0) {
            platform::os::DebugPrint("MemoryCtrl::Init: no memory record for %s\n", name);
            return false;
        }
        // `aligned` was computed from the mapping's address, so the move must leave the mapping
        // where it is.
        memory = std::move(reserved);
        base = aligned;
        size = bytes;
        return true;
    }

    void Give() {
        // A block that was never taken has no tracker record to clear. The record is found by its
        // base, so this comes before the base is reset.
        if (memory.Valid()) {
            ClearMemoryRecord(base);
        }
        // Replacing the reservation with an empty one lets go of the old mapping.
        memory = platform::os::ReservedMemory();
        base = 0;
        size = 0;
    }

    void* Data() const { return base != 0 ? reinterpret_cast<void*>(base) : nullptr; }
};

// allocLock guards the heaps. The other members change only in Init, Exit and SetSizeShift and are
// read without the lock, so those three must not run beside other calls.
struct Memory {
    std::array<Vyxlib::CHeapOrgAllocator, kMemoryRegionCount> heaps;
    std::array<Block, kMemoryRegionCount> regionBlocks;
    Block cpuBlock;
    Block gpuBlock;
    Block cache;
    Vyxlib::CMutex allocLock;
    unsigned sizeShift = 0;
    bool initialised = false;
};

Memory& State() {
    // Built on first use, so a call made during another unit's static initialisation still finds
    // it constructed.
    static Memory memory;
    return memory;
}

// Guards the table and array lookups against values cast from outside the enum.
bool Valid(MemoryRegion region) {
    const auto index = static_cast<std::int32_t>(region);
    return index >= 0 && index < kMemoryRegionCount;
}

std::size_t IndexOf(MemoryRegion region) {
    return static_cast<std::size_t>(region);
}

// A shift of 4 turns 0x400000 into 0x40000. A shift large enough to give 0 makes Init skip the
// region.
std::uint64_t Scaled(std::uint64_t size) {
    return size >> State().sizeShift;
}

using Placement = std::uint64_t (*)(Vyxlib::CHeapOrgAllocator&, std::uint64_t alignment, std::uint64_t size);

// The common path of all four allocation calls. Size 0 and unknown regions are turned away before
// the lock is taken, and the heap's address 0 becomes null.
void* Place(MemoryRegion region, std::uint64_t alignment, std::uint64_t size, Placement placement) {
    if (size == 0 || !Valid(region)) {
        return nullptr;
    }
    Memory& memory = State();
    Vyxlib::CMutexGuard guard(memory.allocLock);
    const std::uint64_t address = placement(memory.heaps[IndexOf(region)], alignment, size);
    return address != 0 ? reinterpret_cast<void*>(address) : nullptr;
}

// PlaceLow and PlaceHigh give the two heap calls one signature, so that Place can do the checks
// and the locking for both.
std::uint64_t PlaceLow(Vyxlib::CHeapOrgAllocator& heap, std::uint64_t alignment, std::uint64_t size) {
    return heap.AllocAlign(alignment, size);
}

std::uint64_t PlaceHigh(Vyxlib::CHeapOrgAllocator& heap, std::uint64_t alignment, std::uint64_t size) {
    return heap.AllocTail(alignment, size);
}

// Used by the allocation calls that take no alignment.
constexpr std::uint64_t kDefaultAlignment = 16;

} // namespace

namespace MemoryCtrl {

// A region whose block cannot be taken does not stop the start: its heap is left without a buffer
// and unregistered, and the loop goes on.
void Init() {
    Memory& memory = State();
    if (memory.initialised) {
        return;
    }
    for (int i = 0; i < kMemoryRegionCount; ++i) {
        const RegionConfig& config = kRegions[static_cast<std::size_t>(i)];
        const std::uint64_t size = Scaled(config.size);
        Block& block = memory.regionBlocks[static_cast<std::size_t>(i)];
        if (size == 0 || !block.Take(size, config.source, config.name, __LINE__)) {
            continue;
        }
        Vyxlib::CHeapOrgAllocator& heap = memory.heaps[static_cast<std::size_t>(i)];
        {
            Vyxlib::CMutexGuard guard(memory.allocLock);
            // The heap gets the requested size, so any bytes added by rounding stay unused.
            heap.SetBuffer(block.base, block.size);
        }
        RegisterAllocator(&heap, config.name);
    }
    // Fresh reservations read as zero, so the file cache and the category windows need no clearing.
    memory.cpuBlock.Take(Scaled(kCpuBlockSize), BlockSource::kCpu, "CPU block", __LINE__);
    // The results of these three calls are not checked here. A failed one leaves its block empty,
    // and the getters then return null and 0.
    memory.gpuBlock.Take(Scaled(kGpuBlockSize), BlockSource::kGpu, "GPU block", __LINE__);
    memory.cache.Take(Scaled(kCacheSize), BlockSource::kCpu, "file cache", __LINE__);
    // Set even if some blocks failed, so a second Init does not retry them; that takes an Exit
    // first.
    memory.initialised = true;
}

// Each heap is unregistered and emptied before its block goes, so neither the registry nor the
// heap refers to memory that is gone. Pointers still held by callers become invalid. Clearing
// `initialised` lets Init and SetSizeShift take effect again.
void Exit() {
    Memory& memory = State();
    for (int i = 0; i < kMemoryRegionCount; ++i) {
        Vyxlib::CHeapOrgAllocator& heap = memory.heaps[static_cast<std::size_t>(i)];
        // Also runs for heaps that Init skipped and never registered.
        UnregisterAllocator(&heap);
        {
            // The heap must not keep handing out memory that is given back below.
            Vyxlib::CMutexGuard guard(memory.allocLock);
            heap.SetBuffer(0, 0);
        }
        memory.regionBlocks[static_cast<std::size_t>(i)].Give();
    }
    memory.cpuBlock.Give();
    memory.gpuBlock.Give();
    memory.cache.Give();
    memory.initialised = false;
}

void SetSizeShift(unsigned shift) {
    Memory& memory = State();
    // A change while blocks are held would make GetRegionSize disagree with the heaps. Shifts from
    // 32 up are ignored.
    if (!memory.initialised && shift < 32) {
        memory.sizeShift = shift;
    }
}

void* Alloc(MemoryRegion region, std::uint64_t size) {
    return AllocAlign(region, kDefaultAlignment, size);
}

void* AllocAlign(MemoryRegion region, std::uint64_t alignment, std::uint64_t size) {
    return Place(region, alignment, size, &PlaceLow);
}

void* AllocTail(MemoryRegion region, std::uint64_t size) {
    return AllocTail(region, kDefaultAlignment, size);
}

void* AllocTail(MemoryRegion region, std::uint64_t alignment, std::uint64_t size) {
    return Place(region, alignment, size, &PlaceHigh);
}

// The region must be the one the block was allocated from, since only that region's heap is asked
// to free it.
void Free(MemoryRegion region, void* address) {
    if (address == nullptr || !Valid(region)) {
        return;
    }
    Memory& memory = State();
    Vyxlib::CMutexGuard guard(memory.allocLock);
    memory.heaps[IndexOf(region)].Free(reinterpret_cast<std::uint64_t>(address));
}

// The reference outlives Exit, which empties the heaps but does not destroy them.
Vyxlib::CHeapOrgAllocator& GetAllocator(MemoryRegion region) {
    // An invalid region gets region 9's heap, which never has a block.
    return State().heaps[Valid(region) ? IndexOf(region) : IndexOf(MemoryRegion::kMicMem)];
}

Vyxlib::CMutex& GetAllocLock() {
    return State().allocLock;
}

const char* GetRegionName(MemoryRegion region) {
    return Valid(region) ? kRegions[IndexOf(region)].name : "";
}

// Taken from the table, not the block, so it gives the configured size even before Init or when
// the reservation failed.
std::uint64_t GetRegionSize(MemoryRegion region) {
    return Valid(region) ? Scaled(kRegions[IndexOf(region)].size) : 0;
}

void* GetCacheBase() {
    return State().cache.Data();
}
std::uint64_t GetCacheSize() {
    return State().cache.size;
}
void* GetCpuBlockBase() {
    return State().cpuBlock.Data();
}
std::uint64_t GetCpuBlockSize() {
    return State().cpuBlock.size;
}
void* GetGpuBlockBase() {
    return State().gpuBlock.Data();
}
std::uint64_t GetGpuBlockSize() {
    return State().gpuBlock.size;
}

int FormatInfo(MemoryRegion region, char* buffer, std::uint64_t count) {
    if (!Valid(region)) {
        return 0;
    }
    Memory& memory = State();
    std::uint64_t used = 0;
    std::uint64_t free = 0;
    {
        // Both figures are read under one lock, so they describe the same moment; the formatting
        // runs after its release.
        Vyxlib::CMutexGuard guard(memory.allocLock);
        const Vyxlib::CHeapOrgAllocator& heap = memory.heaps[IndexOf(region)];
        used = heap.GetUseSize();
        free = heap.GetSize() - used;
    }
    // Total is the configured size, so for a region without a block it can be nonzero while Use
    // and Free come from an empty heap.
    return Vyxlib::FormatText(
        buffer, static_cast<std::size_t>(count), "[ %01d ][ %s ] Use[ %10lu ] Free[ %11lu ] Total[ %11lu ]\n",
        static_cast<int>(region), GetRegionName(region), static_cast<unsigned long>(used),
        static_cast<unsigned long>(free), static_cast<unsigned long>(GetRegionSize(region)));
}

void DrawInfo(MemoryRegion region, Vyxlib::CUsageCanvas& canvas) {
    // Near the right edge of the 1920 x 1080 screen, at 0.7 of its height.
    constexpr float kX = 1200.0f;
    constexpr float kY = 1080.0f * 0.7f;
    char text[512];
    // An invalid region formats nothing and returns 0, which leaves `text` unset, so it must not
    // be drawn.
    if (FormatInfo(region, text, sizeof text) > 0) {
        canvas.PrintText(kX, kY, 1.0f, Vyxlib::kUsageWhite, text);
    }
}

} // namespace MemoryCtrl
