#pragma once
// The memory tracker: every block the engine takes from the system is remembered in a fixed table of
// 2,048 records, with its size, kind, call site and the memory group that was current. The tracker
// has its own lock, so any thread may allocate and free through it.

#include <cstdint>

namespace Vyxlib {
class CUsageCanvas;
}

enum class MemoryKind : std::uint32_t { kHeap = 0, kCpu = 1, kGpu = 2 };

struct MemoryRecord {
    std::uint64_t address = 0; // 0: the record is free
    std::uint64_t size = 0;    // as allocated, after rounding
    MemoryKind kind = MemoryKind::kHeap;
    char file[128] = {};
    char function[32] = {};
    char group[16] = {};
    std::uint32_t line = 0;
};

struct MemoryGroup {
    MemoryGroup* next = nullptr;
    MemoryGroup* prev = nullptr;
    char name[16] = {};
};

inline constexpr int kMemoryRecordCount = 2048;
inline constexpr int kMemoryGroupCount = 16;

namespace Vyxlib {

// Start and end; until started (and after the end) every tracked allocation returns null.
void InitMemoryTrack();
void ExitMemoryTrack();
bool IsMemoryTrackActive();

// Tracked allocations: null when the tracker is absent, when all records are taken (nothing is
// allocated then) or when the system refuses. Alignments are powers of two.
void* MemoryAlloc(std::uint64_t size, const char* file, const char* function, std::uint32_t line);
void* MemoryAllocAlign(std::uint64_t alignment, std::uint64_t size, const char* file, const char* function,
                       std::uint32_t line);
// Sizes rounded up to 1 KiB, aligned to 1 KiB.
void* CpuMemoryAlloc(std::uint64_t size, const char* file, const char* function, std::uint32_t line);
// Alignment at least 16 KiB; the size rounded up to a multiple of it.
void* CpuMemoryAllocAlign(std::uint64_t alignment, std::uint64_t size, const char* file, const char* function,
                          std::uint32_t line);
// Sizes rounded up to 16 KiB, aligned to 16 KiB.
void* GpuMemoryAlloc(std::uint64_t size, const char* file, const char* function, std::uint32_t line);
void* GpuMemoryAllocAlign(std::uint64_t alignment, std::uint64_t size, const char* file, const char* function,
                          std::uint32_t line);

// Clears the block's record when there is one and returns the block to the system in every case.
void MemoryFree(void* address);
// Returns the block to the system only when the tracker holds it; anything else is left alone.
void MemoryRelease(void* address);

// Fills a record as the allocations do (with the current group's name); the table is not touched.
void SetMemoryRecord(MemoryRecord* record, std::uint64_t address, std::uint64_t size, MemoryKind kind,
                     const char* file, const char* function, std::uint32_t line);
// Copies a record into the table at index; a negative or too large index is ignored.
void StoreMemoryRecord(int index, const MemoryRecord& record);
// Stores the record in the first free entry in one step and returns its index, or -1 when none is
// free. Code that allocates by other means records its blocks with this: a separate find and store
// could hand one entry to two threads.
int StoreMemoryRecord(const MemoryRecord& record);

// Groups: a stack of 16 named groups; allocations carry the current group's name.
void PushMemoryGroup(const char* name);
// The name of the group that becomes current, or null at "Default".
const char* PopMemoryGroup();
const char* CurrentMemoryGroup();

// Usage by group and kind, at half scale, one line every 32 units; the compact form shows only the
// header and the totals.
void DrawMemoryInfo(float x, float y, CUsageCanvas& canvas, bool compact = false);

} // namespace Vyxlib

int FindFreeMemoryRecord();
int FindMemoryRecord(std::uint64_t address);
// A copy of the record at index (an empty record for an index out of range).
MemoryRecord GetMemoryRecord(int index);
// Returns the index of the cleared record, -1 when no record has the address.
int ClearMemoryRecord(std::uint64_t address);
// Returns the address the record held.
std::uint64_t ClearMemoryRecordAt(int index);
// The machine's available physical memory (the low 32 bits of the byte count); other is always 0.
void GetSystemMemoryInfo(std::uint32_t* available, std::uint32_t* other);
