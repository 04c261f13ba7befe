/*
 * Hands out aligned system memory and notes each block in a table entry, so usage can be summed by
 * group and kind. The Cpu and Gpu calls pass through RoundedAlloc, the heap calls go to
 * TrackedAlloc directly; there a free entry is found, the block allocated and the entry filled
 * under one hold of the lock. Freeing clears the entry by address first, then returns the block.
 * InitMemoryTrack has to run before any of this, as allocations are refused without a table.
 * Helpers ending in Locked expect the caller to hold the lock, which is not recursive.
 */
#include "Source_Dx11/System/MemoryTrack.h"

#include "Source_Dx11/System/AllocatorRegistry.h"
#include "Source_Dx11/System/FormatText.h"
#include "Source_Dx11/System/UsageCanvas.h"
#include "platform/os/SystemMemory.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

struct Tracker {
    // Guards the table, the groups and the current group: tracked allocations come from any thread.
    std::mutex lock;
    // Null before InitMemoryTrack and after ExitMemoryTrack; that alone decides whether the
    // tracker counts as active.
    std::unique_ptr<MemoryRecord[]> records;
    std::array<MemoryGroup, kMemoryGroupCount> groups{};
    // Points into groups above, and stays null until the first InitMemoryTrack.
    MemoryGroup* current = nullptr;
};

// Built on the first call, so the order in which other files' static objects are constructed does
// not matter.
Tracker& State() {
    static Tracker tracker;
    return tracker;
}

// Names longer than their field are cut, never refused.
void CopyCut(char* target, std::size_t capacity, const char* text) {
    Vyxlib::FormatText(target, capacity, "%s", text != nullptr ? text : "");
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 leaves 32.
// Zero is ruled out separately because it would pass the bit test.
bool IsPowerOfTwo(std::uint64_t value) {
    return value != 0 && (value & (value - 1)) == 0;
}

// With value 1500 and multiple 1024, (1500 + 1023) / 1024 is 2, giving 2048. The multiple must not
// be 0. When the sum would overflow, the result is false and *result is left as it was.
bool RoundUp(std::uint64_t value, std::uint64_t multiple, std::uint64_t* result) {
    if (value > UINT64_MAX - (multiple - 1)) {
        return false;
    }
    *result = (value + multiple - 1) / multiple * multiple;
    return true;
}

// Returns the lowest free index, or -1 both for a full table and for no table, so callers need no
// separate check for an inactive tracker.
int FirstFreeLocked(const Tracker& tracker) {
    if (!tracker.records) {
        return -1;
    }
    for (int i = 0; i < kMemoryRecordCount; ++i) {
        if (tracker.records[static_cast<std::size_t>(i)].address == 0) {
            return i;
        }
    }
    return -1;
}

int FindLocked(const Tracker& tracker, std::uint64_t address) {
    // Free entries hold address 0, so a search for 0 would match one of them; it is refused here.
    if (!tracker.records || address == 0) {
        return -1;
    }
    for (int i = 0; i < kMemoryRecordCount; ++i) {
        if (tracker.records[static_cast<std::size_t>(i)].address == address) {
            return i;
        }
    }
    return -1;
}

// The lock is needed even when record lies outside the table, because the current group's name is
// read here.
void FillLocked(const Tracker& tracker, MemoryRecord* record, std::uint64_t address, std::uint64_t size,
                MemoryKind kind, const char* file, const char* function, std::uint32_t line) {
    record->address = address;
    record->size = size;
    record->kind = kind;
    CopyCut(record->file, sizeof record->file, file);
    CopyCut(record->function, sizeof record->function, function);
    CopyCut(record->group, sizeof record->group, tracker.current != nullptr ? tracker.current->name : "");
    record->line = line;
}

// Address 0 is what frees the entry. The names and line keep their old text until the entry is
// filled again, so they mean nothing while the address is 0.
void ClearLocked(MemoryRecord& record) {
    record.address = 0;
    record.size = 0;
    record.kind = MemoryKind::kHeap;
}

// alignment: what the system allocation is aligned to; recorded: the size the record shows.
void* TrackedAlloc(std::uint64_t alignment, std::uint64_t recorded, MemoryKind kind, const char* file,
                   const char* function, std::uint32_t line) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    // The entry is found before memory is requested, so a full table costs no allocation. The lock
    // stays held until FillLocked, otherwise another thread could take the same entry.
    const int index = FirstFreeLocked(tracker);
    std::uint64_t bytes = 0;
    // A request for 0 bytes is treated as 1 and so becomes one whole alignment unit, while the
    // record still shows 0.
    if (index < 0 || !RoundUp(recorded == 0 ? 1 : recorded, alignment, &bytes)) {
        return nullptr;
    }
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* block = std::aligned_alloc(static_cast<std::size_t>(alignment), static_cast<std::size_t>(bytes));
    if (block == nullptr) {
        return nullptr;
    }
    FillLocked(tracker, &tracker.records[static_cast<std::size_t>(index)],
               reinterpret_cast<std::uint64_t>(block), recorded, kind, file, function, line);
    return block;
}

// Size rounded up to a multiple of the alignment, which is at least minimum; null for a bad alignment.
void* RoundedAlloc(std::uint64_t alignment, std::uint64_t minimum, std::uint64_t size, MemoryKind kind,
                   const char* file, const char* function, std::uint32_t line) {
    // The minimum is applied before the power-of-two test, so a small odd alignment such as 3 is
    // raised and accepted, whereas 24576 with a minimum of 16384 stays as it is and gives null.
    const std::uint64_t align = alignment < minimum ? minimum : alignment;
    std::uint64_t rounded = 0;
    if (!IsPowerOfTwo(align) || !RoundUp(size, align, &rounded)) {
        return nullptr;
    }
    // The rounded size is what gets recorded: GpuMemoryAlloc(20000) takes and records 32768 bytes.
    return TrackedAlloc(align, rounded, kind, file, function, line);
}

constexpr std::uint64_t kHeapAlignment = 16;
// Both units serve as alignment and as rounding step, so they must stay powers of two or
// RoundedAlloc would refuse the calls that use them.
constexpr std::uint64_t kCpuUnit = 1024;
constexpr std::uint64_t kPageUnit = 16384;

} // namespace

namespace Vyxlib {

// Calling this again replaces the table with an empty one: blocks handed out earlier remain
// allocated but are no longer known to MemoryRelease.
void InitMemoryTrack() {
    {
        Tracker& tracker = State();
        std::lock_guard<std::mutex> guard(tracker.lock);
        tracker.records = std::make_unique<MemoryRecord[]>(kMemoryRecordCount);
        for (int i = 0; i < kMemoryGroupCount; ++i) {
            MemoryGroup& group = tracker.groups[static_cast<std::size_t>(i)];
            // Neighbours in the array are linked in order; the null links at the two ends are what
            // stop PopMemoryGroup and PushMemoryGroup.
            group.prev = i > 0 ? &tracker.groups[static_cast<std::size_t>(i - 1)] : nullptr;
            group.next =
                i + 1 < kMemoryGroupCount ? &tracker.groups[static_cast<std::size_t>(i + 1)] : nullptr;
            if (i == 0) {
                CopyCut(group.name, sizeof group.name, "Default");
            } else {
                FormatText(group.name, sizeof group.name, "%d", i);
            }
        }
        tracker.current = &tracker.groups[0];
    }
    // Runs after the tracker's lock is released, so the two are not held up by each other.
    ClearAllocatorRegistry();
}

// Only the records go. MemoryFree still returns a block afterwards, while MemoryRelease finds no
// entry and leaves it alone.
void ExitMemoryTrack() {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    tracker.records.reset();
}

bool IsMemoryTrackActive() {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    return tracker.records != nullptr;
}

void* MemoryAlloc(std::uint64_t size, const char* file, const char* function, std::uint32_t line) {
    return MemoryAllocAlign(kHeapAlignment, size, file, function, line);
}

// Unlike the Cpu and Gpu calls, the record keeps the size asked for: alignment 64 and size 100
// take 128 bytes from the system but record 100.
void* MemoryAllocAlign(std::uint64_t alignment, std::uint64_t size, const char* file, const char* function,
                       std::uint32_t line) {
    const std::uint64_t align = alignment < kHeapAlignment ? kHeapAlignment : alignment;
    if (!IsPowerOfTwo(align)) {
        return nullptr;
    }
    return TrackedAlloc(align, size, MemoryKind::kHeap, file, function, line);
}

void* CpuMemoryAlloc(std::uint64_t size, const char* file, const char* function, std::uint32_t line) {
    return RoundedAlloc(kCpuUnit, kCpuUnit, size, MemoryKind::kCpu, file, function, line);
}

void* CpuMemoryAllocAlign(std::uint64_t alignment, std::uint64_t size, const char* file, const char* function,
                          std::uint32_t line) {
    return RoundedAlloc(alignment, kPageUnit, size, MemoryKind::kCpu, file, function, line);
}

void* GpuMemoryAlloc(std::uint64_t size, const char* file, const char* function, std::uint32_t line) {
    return RoundedAlloc(kPageUnit, kPageUnit, size, MemoryKind::kGpu, file, function, line);
}

void* GpuMemoryAllocAlign(std::uint64_t alignment, std::uint64_t size, const char* file, const char* function,
                          std::uint32_t line) {
    return RoundedAlloc(alignment, kPageUnit, size, MemoryKind::kGpu, file, function, line);
}

void MemoryFree(void* address) {
    if (address == nullptr) {
        return;
    }
    // The entry must be cleared before the block is freed. In the other order, another thread
    // could be given the same address and record it, and this call would then wipe the new entry.
    ClearMemoryRecord(reinterpret_cast<std::uint64_t>(address));
    std::free(address);
}

void MemoryRelease(void* address) {
    // Index 0 is a valid entry, hence >= 0. A null address is never found, so it needs no test of
    // its own.
    if (ClearMemoryRecord(reinterpret_cast<std::uint64_t>(address)) >= 0) {
        std::free(address);
    }
}

void SetMemoryRecord(MemoryRecord* record, std::uint64_t address, std::uint64_t size, MemoryKind kind,
                     const char* file, const char* function, std::uint32_t line) {
    if (record == nullptr) {
        return;
    }
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    FillLocked(tracker, record, address, size, kind, file, function, line);
}

// Overwrites whatever the entry held; a record with address 0 makes the entry free.
void StoreMemoryRecord(int index, const MemoryRecord& record) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    if (tracker.records && index >= 0 && index < kMemoryRecordCount) {
        tracker.records[static_cast<std::size_t>(index)] = record;
    }
}

int StoreMemoryRecord(const MemoryRecord& record) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    const int index = FirstFreeLocked(tracker);
    if (index >= 0) {
        tracker.records[static_cast<std::size_t>(index)] = record;
    }
    return index;
}

// Moves to the next slot and renames it. At the sixteenth group there is no next slot, so the call
// neither moves nor renames.
void PushMemoryGroup(const char* name) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    if (tracker.current != nullptr && tracker.current->next != nullptr) {
        tracker.current = tracker.current->next;
        CopyCut(tracker.current->name, sizeof tracker.current->name, name);
    }
}

const char* PopMemoryGroup() {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    if (tracker.current == nullptr || tracker.current->prev == nullptr) {
        return nullptr;
    }
    // The slot being left keeps its name, so DrawMemoryInfo goes on counting its blocks under that
    // name until a later push reuses the slot.
    tracker.current = tracker.current->prev;
    return tracker.current->name;
}

// The pointer leads to the group's own buffer, whose text a later push may replace; copy the name
// if it has to last.
const char* CurrentMemoryGroup() {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    return tracker.current != nullptr ? tracker.current->name : nullptr;
}

void DrawMemoryInfo(float x, float y, CUsageCanvas& canvas, bool compact) {
    constexpr float kScale = 0.5f;
    constexpr float kLineStep = 32.0f;
    constexpr int kKinds = 3;
    struct Line {
        char name[16];
        std::uint64_t sums[kKinds];
    };
    // One line for each group, plus a last one for the total.
    std::array<Line, kMemoryGroupCount + 1> lines{};
    {
        Tracker& tracker = State();
        std::lock_guard<std::mutex> guard(tracker.lock);
        for (int g = 0; g < kMemoryGroupCount; ++g) {
            // Copies the whole field, so Line::name must stay the same size as MemoryGroup::name.
            std::memcpy(lines[static_cast<std::size_t>(g)].name,
                        tracker.groups[static_cast<std::size_t>(g)].name, sizeof(Line::name));
        }
        CopyCut(lines.back().name, sizeof(Line::name), "Total");
        for (int i = 0; tracker.records && i < kMemoryRecordCount; ++i) {
            const MemoryRecord& record = tracker.records[static_cast<std::size_t>(i)];
            const auto kind = static_cast<std::size_t>(record.kind);
            // StoreMemoryRecord accepts records filled by the caller, so a kind beyond the three
            // is skipped here rather than used to index past sums.
            if (record.address == 0 || kind >= kKinds) {
                continue;
            }
            // By name, as the records carry it: groups pushed with one name count the same blocks.
            for (int g = 0; g < kMemoryGroupCount; ++g) {
                Line& line = lines[static_cast<std::size_t>(g)];
                // If slot 1 was "Level" and is pushed again as "Ui", blocks recorded under "Level"
                // match no line and appear in the total alone.
                if (std::strncmp(line.name, record.group, sizeof record.group) == 0) {
                    line.sums[kind] += record.size;
                }
            }
            // The total counts each block once, whatever the groups' names are now.
            lines.back().sums[kind] += record.size;
        }
    }
    // Drawing works from the copied names and sums, so the lock is not held during formatting and
    // canvas calls.
    canvas.PrintText(x, y, kScale, kUsageWhite, "        :  Heap |  Cpu  |  Gpu");
    // The compact form starts at index 16, the total line, and so skips the sixteen groups.
    for (std::size_t g = compact ? kMemoryGroupCount : 0; g < lines.size(); ++g) {
        y += kLineStep;
        const Line& line = lines[g];
        int units[kKinds] = {};
        double values[kKinds] = {};
        for (int k = 0; k < kKinds; ++k) {
            values[k] = ToMemoryUnit(line.sums[k], &units[k]);
        }
        char text[512];
        FormatText(text, sizeof text, "%8s:%5.1f%s|%5.1f%s|%5.1f%s", line.name, values[0],
                   MemoryUnitText(units[0]), values[1], MemoryUnitText(units[1]), values[2],
                   MemoryUnitText(units[2]));
        canvas.PrintText(x, y, kScale, kUsageWhite, text);
    }
}

} // namespace Vyxlib

int FindFreeMemoryRecord() {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    return FirstFreeLocked(tracker);
}

int FindMemoryRecord(std::uint64_t address) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    return FindLocked(tracker, address);
}

MemoryRecord GetMemoryRecord(int index) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    if (!tracker.records || index < 0 || index >= kMemoryRecordCount) {
        return MemoryRecord{};
    }
    return tracker.records[static_cast<std::size_t>(index)];
}

// Forgets the block without freeing it; MemoryRelease uses the returned index to decide whether
// the block may go back to the system.
int ClearMemoryRecord(std::uint64_t address) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    const int index = FindLocked(tracker, address);
    if (index >= 0) {
        ClearLocked(tracker.records[static_cast<std::size_t>(index)]);
    }
    return index;
}

std::uint64_t ClearMemoryRecordAt(int index) {
    Tracker& tracker = State();
    std::lock_guard<std::mutex> guard(tracker.lock);
    if (!tracker.records || index < 0 || index >= kMemoryRecordCount) {
        return 0;
    }
    MemoryRecord& record = tracker.records[static_cast<std::size_t>(index)];
    // Read before ClearLocked sets it to 0. The block itself is not freed, so the caller still has
    // to deal with the returned address.
    const std::uint64_t address = record.address;
    ClearLocked(record);
    return address;
}

// Either pointer may be null when that value is not wanted. As only the low 32 bits are kept, 6
// GiB available is reported as 2 GiB.
void GetSystemMemoryInfo(std::uint32_t* available, std::uint32_t* other) {
    if (available != nullptr) {
        *available = static_cast<std::uint32_t>(platform::os::AvailablePhysicalMemory() & 0xFFFFFFFFu);
    }
    if (other != nullptr) {
        *other = 0;
    }
}
