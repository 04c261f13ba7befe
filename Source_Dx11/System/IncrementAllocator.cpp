/*
 * Moves a single cursor through the region, and every allocation goes through Place, which alone
 * checks the bounds.
 */
#include "Source_Dx11/System/IncrementAllocator.h"

namespace Vyxlib {

void CIncrementAllocator::SetBuffer(std::uint64_t base, std::uint64_t size) {
    CAllocatorBase::SetBuffer(base, size);
    m_current = base;
}

std::uint64_t CIncrementAllocator::Place(std::uint64_t address, std::uint64_t size) {
    const std::uint64_t offset = address - m_base;
    // Comparing with the room left avoids an overflowing sum: at offset 0xF0 of 0x100, a request
    // for 0x20 fails. The cursor then stays put, so no padding is lost.
    if (address < m_current || offset > m_size || size > m_size - offset) {
        return 0;
    }
    m_current = address + size;
    return address;
}

std::uint64_t CIncrementAllocator::Alloc(std::uint64_t size) {
    return Place(m_current, size);
}

std::uint64_t CIncrementAllocator::AllocAlign(std::uint64_t alignment, std::uint64_t size) {
    if (alignment <= 1) {
        return Alloc(size);
    }
    const std::uint64_t remainder = m_current % alignment;
    if (remainder == 0) {
        return Alloc(size);
    }
    // The remainder works for alignments that are not powers of two: cursor 100 at alignment 24
    // steps 20 to 120.
    const std::uint64_t step = alignment - remainder;
    if (m_current + step < m_current) {
        return 0;
    }
    return Place(m_current + step, size);
}

void CIncrementAllocator::Free(std::uint64_t address) {
    // An address below the region is not one of ours: moving the cursor there would corrupt the use size.
    if (address >= m_base && address < m_current) {
        m_current = address;
    }
}

std::uint64_t CIncrementAllocator::Reset() {
    m_current = m_base;
    return m_base;
}

} // namespace Vyxlib
