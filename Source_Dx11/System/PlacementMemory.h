#pragma once
// Mix-in base: objects of classes that derive from it are allocated through the memory tracker.
// A failed allocation gives a null object rather than an exception.

#include <cstddef>

namespace Vyxlib {

class CPlacementMemory {
public:
    static void* operator new(std::size_t size) noexcept;
    static void* operator new[](std::size_t size) noexcept;
    static void operator delete(void* address) noexcept;
    static void operator delete[](void* address) noexcept;
    // Construction in memory that the caller already owns stays possible.
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

} // namespace Vyxlib
