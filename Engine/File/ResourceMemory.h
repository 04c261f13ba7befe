#pragma once
// The heap regions the resource layer takes its blocks from, in one place so that every block of the
// layer is obtained and returned the same way.

#include <cstddef>

namespace resmem {

enum class Region { kResourceCpu, kResourceVram, kGameCpu };

// Null for size 0 or when the region cannot satisfy the request. Alignment is at least 16.
void* Alloc(Region region, std::size_t alignment, std::size_t size);
void Free(Region region, void* block);

} // namespace resmem
