/*
 * Sends new and delete of derived classes through the tracker, which records these operators as
 * the call site.
 */
#include "Source_Dx11/System/PlacementMemory.h"

#include "Source_Dx11/System/MemoryTrack.h"

namespace Vyxlib {

// Being noexcept, a null result makes the new expression yield null without running the
// constructor.
void* CPlacementMemory::operator new(std::size_t size) noexcept {
    return MemoryAlloc(size, __FILE__, "Vyxlib::CPlacementMemory::operator new", __LINE__);
}

void* CPlacementMemory::operator new[](std::size_t size) noexcept {
    return MemoryAlloc(size, __FILE__, "Vyxlib::CPlacementMemory::operator new[]", __LINE__);
}

void CPlacementMemory::operator delete(void* address) noexcept {
    MemoryFree(address);
}

void CPlacementMemory::operator delete[](void* address) noexcept {
    MemoryFree(address);
}

} // namespace Vyxlib
