#pragma once
// Linear allocator: hands out its region front to back; freeing a block gives back it and everything
// handed out after it.

#include "Source_Dx11/System/AllocatorBase.h"

namespace Vyxlib {

class CIncrementAllocator : public CAllocatorBase {
public:
    CIncrementAllocator() = default;
    CIncrementAllocator(std::uint64_t base, std::uint64_t size)
        : CAllocatorBase(base, size), m_current(base) {}

    void SetBuffer(std::uint64_t base, std::uint64_t size) override;
    // No rounding and no alignment.
    std::uint64_t Alloc(std::uint64_t size) override;
    // Any non-zero alignment, with no minimum.
    std::uint64_t AllocAlign(std::uint64_t alignment, std::uint64_t size) override;
    void Free(std::uint64_t address) override;
    // Gives back the whole region; returns its base.
    std::uint64_t Reset() override;
    std::uint64_t GetUseSize() const override { return m_current - m_base; }

private:
    std::uint64_t Place(std::uint64_t address, std::uint64_t size);

    std::uint64_t m_current = 0;
};

} // namespace Vyxlib
