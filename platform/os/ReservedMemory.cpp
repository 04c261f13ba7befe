/*
 * Owns one anonymous private mapping, obtained in the constructor and handed back to the kernel by
 * Release, with moves passing on the sole ownership.
 */
#include "platform/os/ReservedMemory.h"

#include "platform/os/DebugLog.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <utility>

namespace platform::os {

ReservedMemory::ReservedMemory(std::size_t size) {
    // mmap rejects a zero length, so this request quietly leaves the object empty instead of
    // logging a failure.
    if (size == 0) {
        return;
    }
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (data == MAP_FAILED) {
        DebugPrint("ReservedMemory: mmap of %zu bytes failed: %s\n", size, std::strerror(errno));
        return;
    }
    m_data = data;
    m_size = size;
}

ReservedMemory::~ReservedMemory() { Release(); }

// The source is left null, so its destructor does not unmap the range a second time.
ReservedMemory::ReservedMemory(ReservedMemory&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

ReservedMemory& ReservedMemory::operator=(ReservedMemory&& other) noexcept {
    // Without this test a self-move would unmap the range it is meant to keep.
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void ReservedMemory::Release() {
    if (m_data != nullptr) {
        munmap(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }
}

} // namespace platform::os
