#pragma once
// Large address ranges reserved up front; pages are committed by the kernel when first touched
// and read as zero, so callers never clear them by hand.

#include <cstddef>

namespace platform::os {

class ReservedMemory {
public:
    ReservedMemory() = default;
    explicit ReservedMemory(std::size_t size);
    ~ReservedMemory();
    ReservedMemory(ReservedMemory&& other) noexcept;
    ReservedMemory& operator=(ReservedMemory&& other) noexcept;
    ReservedMemory(const ReservedMemory&) = delete;
    ReservedMemory& operator=(const ReservedMemory&) = delete;

    void* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }
    bool Valid() const { return m_data != nullptr; }

private:
    void Release();

    void* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace platform::os
