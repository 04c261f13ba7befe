/*
 * Stores and reads 3-bit codes by splitting an index into a word (index / 10) and a bit shift.
 */
#include "Source_Dx11/Graphic/PackedCodeArray.h"

namespace Vyxlib {

void PackedCodeArray::Create(std::uint32_t count) {
    m_Count = count;
    m_Words = std::make_unique<std::uint32_t[]>(WordsFor(count));
}

std::int32_t PackedCodeArray::Get(std::uint32_t index) const {
    if (index >= m_Count) {
        return kNone;
    }
    // Index 13 reads word 1 at shift 9, that is bits 9 to 11.
    return static_cast<std::int32_t>((m_Words[index / 10] >> (3 * (index % 10))) & 7u);
}

void PackedCodeArray::Set(std::uint32_t index, std::int32_t value) {
    if (index >= m_Count) {
        return;
    }
    const std::uint32_t shift = 3 * (index % 10);
    std::uint32_t& word = m_Words[index / 10];
    const std::uint32_t code = value >= 0 ? static_cast<std::uint32_t>(value) & 7u : 7u;
    // The old three bits are cleared first, leaving the nine neighbours untouched.
    word = (word & ~(7u << shift)) | (code << shift);
}

} // namespace Vyxlib
