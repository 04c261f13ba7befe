#pragma once
// A field of a data file at any alignment: its bytes are copied, never cast through a pointer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Vyxlib {

template <typename T> T ReadAs(const void* bytes, std::size_t offset = 0) {
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(bytes) + offset, sizeof(T));
    return value;
}

} // namespace Vyxlib
