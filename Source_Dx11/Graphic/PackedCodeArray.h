#pragma once
// An array of 3-bit codes packed ten to a 32-bit word; code 7 means none.

#include <cstdint>
#include <memory>

namespace Vyxlib {

class PackedCodeArray {
public:
    static constexpr std::int32_t kNone = 7;

    static std::uint32_t WordsFor(std::uint32_t count) { return (count + 9) / 10; }

    // Allocates the words for `count` codes (all zero); a second Create replaces the first.
    void Create(std::uint32_t count);
    std::uint32_t Count() const { return m_Count; }
    // Indices at or past the count are refused: Get answers none, Set does nothing.
    std::int32_t Get(std::uint32_t index) const;
    // A negative value stores none; values above 7 keep their low three bits.
    void Set(std::uint32_t index, std::int32_t value);

private:
    std::unique_ptr<std::uint32_t[]> m_Words;
    std::uint32_t m_Count = 0;
};

// Releases a held object and clears the pointer; 0 always.
template <typename T> int ReleaseComPointer(std::shared_ptr<T>* pointer) {
    if (pointer != nullptr && *pointer) {
        pointer->reset();
    }
    return 0;
}

} // namespace Vyxlib
