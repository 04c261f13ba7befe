#pragma once
// Figures of the machine's and the process's memory, as the kernel reports them.

#include <cstdint>

namespace platform::os {

// Physical memory available to new work, in bytes (0 when the system does not say).
std::uint64_t AvailablePhysicalMemory();
// Resident set size of this process in bytes (0 when unknown).
std::uint64_t ResidentMemory();

} // namespace platform::os
