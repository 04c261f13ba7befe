#pragma once
// A small table of named allocators for the developer usage display. Filled and emptied on the main
// thread (memory start-up and shut-down); it has no lock.

#include <array>

namespace Vyxlib {
class CAllocatorBase;
class CUsageCanvas;
} // namespace Vyxlib

struct AllocatorRegistry {
    static constexpr int kEntryCount = 64;
    struct Entry {
        char name[16] = {};
        Vyxlib::CAllocatorBase* allocator = nullptr;
    };
    std::array<Entry, kEntryCount> entries{};
};

// Takes the first free entry; the name is cut to 15 characters (empty when null). A full table
// ignores the call.
void RegisterAllocator(Vyxlib::CAllocatorBase* allocator, const char* name);
void UnregisterAllocator(const Vyxlib::CAllocatorBase* allocator);
void ClearAllocatorRegistry();
const AllocatorRegistry& GetAllocatorRegistry();
// Every registered allocator's usage display, in table order, one line of 18 units each.
void DrawAllocators(float x, float y, Vyxlib::CUsageCanvas& canvas);
