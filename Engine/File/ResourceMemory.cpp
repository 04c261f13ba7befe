/*
 * Serves the resource layer's blocks from the C library's heap; the region argument is ignored, so
 * blocks of every region share that one heap.
 */
#include "Engine/File/ResourceMemory.h"

#include <cstdlib>

namespace resmem {

void* Alloc(Region /*region*/, std::size_t alignment, std::size_t size) {
    if (size == 0) {
        return nullptr;
    }
    if (alignment < 16) {
        alignment = 16;
    }
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 16 become 112.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded);
}

void Free(Region /*region*/, void* block) {
    std::free(block);
}

} // namespace resmem
