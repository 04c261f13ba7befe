#pragma once
// First-fit heap over a caller-given region. Its bookkeeping is a fixed table of 8,192 block
// descriptors inside the object, so it needs no other allocator; blocks are never split or merged.
// Instances are large: keep them in static storage or on the heap, never on the stack.

#include "Source_Dx11/System/AllocatorBase.h"

#include <array>
#include <cstdint>

namespace Vyxlib {

struct HeapBlock {
    HeapBlock* prev = nullptr;
    HeapBlock* next = nullptr;
    std::uint64_t address = 0; // 0: the descriptor is free
    std::uint64_t size = 0;    // already rounded
};

class CHeapOrgAllocator : public CAllocatorBase {
public:
    static constexpr int kBlockCount = 8192;
    static constexpr std::uint64_t kMinAlignment = 16;

    CHeapOrgAllocator();
    CHeapOrgAllocator(std::uint64_t base, std::uint64_t size);

    void SetBuffer(std::uint64_t base, std::uint64_t size) override;
    std::uint64_t Alloc(std::uint64_t size) override { return AllocAlign(kMinAlignment, size); }
    // First fit from the low end. Alignments are powers of two, at least 16; the size is rounded up to
    // a multiple of the alignment. A request of 0 bytes, or with another alignment, fails.
    std::uint64_t AllocAlign(std::uint64_t alignment, std::uint64_t size) override;
    // The same rules, placing from the high end; for long-lived blocks.
    std::uint64_t AllocTail(std::uint64_t alignment, std::uint64_t size);
    // An address the heap does not hold is ignored.
    void Free(std::uint64_t address) override;
    std::uint64_t Reset() override;
    std::uint64_t GetUseSize() const override;
    // The bar is a map of the region: one red piece per block.
    void DrawInfo(const char* name, float x, float y, CUsageCanvas& canvas) const override;
    int DebugCheck() const override;

    // The listed blocks in address order.
    const HeapBlock* GetHead() const { return m_head; }
    const HeapBlock* GetTail() const { return m_tail; }
    int GetBlockCount() const { return kBlockCount - m_freeCount; }

private:
    static constexpr int kLookupSize = 2 * kBlockCount;
    using Index = std::uint16_t;

    void Clear();
    bool Round(std::uint64_t alignment, std::uint64_t size, std::uint64_t* effective,
               std::uint64_t* rounded) const;
    std::uint64_t Link(std::uint64_t address, std::uint64_t size, HeapBlock* prev, HeapBlock* next);
    std::uint64_t End() const { return m_base + m_size; }

    // Descriptor lookup by address and the stack of free descriptors keep Free and placement
    // from scanning the whole table.
    static std::uint32_t Hash(std::uint64_t address);
    void LookupInsert(std::uint64_t address, Index index);
    int LookupSlot(std::uint64_t address) const;
    void LookupEraseAt(std::uint32_t hole);

    std::array<HeapBlock, kBlockCount> m_blocks{};
    HeapBlock* m_head = nullptr;
    HeapBlock* m_tail = nullptr;
    std::array<Index, kBlockCount> m_freeStack{};
    int m_freeCount = 0;
    std::array<Index, kLookupSize> m_lookup{}; // descriptor index + 1; 0 is empty
};

} // namespace Vyxlib
