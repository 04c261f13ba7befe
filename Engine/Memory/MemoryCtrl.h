#pragma once
// The game's memory: thirteen named heap regions, the CPU and GPU blocks that hold the residency
// categories' windows, and the resource manager's file cache. Everything is reserved at start and
// committed by the system only when touched. Every call into a region's heap, from any thread, is
// made under the one allocation lock.

#include <cstdint>

namespace Vyxlib {
class CHeapOrgAllocator;
class CMutex;
class CUsageCanvas;
} // namespace Vyxlib

enum class MemoryRegion : std::int32_t {
    kResourceCpu = 0,
    kResourceVram = 1,
    kGameCpu = 2,
    kGameGpu = 3,
    kGameVram = 4,
    kSoundMem = 5,
    kPhysicsMem = 6,
    kMovieMem = 7,
    kMovieTexMem = 8,
    kMicMem = 9, // no block, no heap
    kCamSystem = 10,
    kCamSysShare = 11,
    kCamGpuShare = 12,
};

inline constexpr int kMemoryRegionCount = 13;

namespace MemoryCtrl {

// Takes every block (the memory tracker must have started) and gives the regions their heaps.
// Runs on the main thread before the workers start; a second call without Exit does nothing.
void Init();
// Gives every block back; the regions then refuse every allocation. After the workers stop.
void Exit();

// Shrinks every block and region to size >> shift for the next Init (tests); 0 is full size.
void SetSizeShift(unsigned shift);

// Null for size 0 (without taking the lock), for a region without a heap, or when the heap is full.
void* Alloc(MemoryRegion region, std::uint64_t size);
void* AllocAlign(MemoryRegion region, std::uint64_t alignment, std::uint64_t size);
// From the heap's high end, for long-lived blocks that should not fragment the low end.
void* AllocTail(MemoryRegion region, std::uint64_t size);
void* AllocTail(MemoryRegion region, std::uint64_t alignment, std::uint64_t size);
// A null pointer does nothing.
void Free(MemoryRegion region, void* address);

// For callers that use a region's heap directly: hold GetAllocLock() around every call.
Vyxlib::CHeapOrgAllocator& GetAllocator(MemoryRegion region);
Vyxlib::CMutex& GetAllocLock();

const char* GetRegionName(MemoryRegion region);
// The region's configured size (after the size shift); 0 for region 9.
std::uint64_t GetRegionSize(MemoryRegion region);

// Null / 0 until Init and when the block could not be taken.
void* GetCacheBase();
std::uint64_t GetCacheSize();
void* GetCpuBlockBase();
std::uint64_t GetCpuBlockSize();
void* GetGpuBlockBase();
std::uint64_t GetGpuBlockSize();

// Developer report of one region: "[ i ][ name ] Use[ .. ] Free[ .. ] Total[ .. ]".
int FormatInfo(MemoryRegion region, char* buffer, std::uint64_t count);
void DrawInfo(MemoryRegion region, Vyxlib::CUsageCanvas& canvas);

} // namespace MemoryCtrl
