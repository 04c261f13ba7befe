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
    std::uint64_t GetUseSize() const override { return m_useSize; }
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
    static constexpr Index kNil = 0xFFFF;

    // The listed blocks also form a treap by address; each node knows the largest gap after any block
    // of its subtree, so placement finds the first (or last) gap that fits without walking the list.
    struct TreeNode {
        std::uint64_t gap = 0; // from this block's end to the next block; 0 for the tail
        std::uint64_t maxGap = 0;
        std::uint32_t priority = 0;
        Index left = kNil;
        Index right = kNil;
        Index parent = kNil;
    };

    void Clear();
    bool Round(std::uint64_t alignment, std::uint64_t size, std::uint64_t* effective,
               std::uint64_t* rounded) const;
    std::uint64_t Link(std::uint64_t address, std::uint64_t size, HeapBlock* prev, HeapBlock* next);
    std::uint64_t End() const { return m_base + m_size; }

    Index IndexOf(const HeapBlock* block) const { return static_cast<Index>(block - m_blocks.data()); }
    void SetGapAfter(const HeapBlock* block);
    // Recomputes a node's largest gap from its children; returns whether it changed.
    bool Refresh(Index node);
    // Refreshes from node towards the root until a node's value stays the same.
    void RefreshUp(Index node);
    void RotateUp(Index node);
    void TreeInsert(Index node, HeapBlock* prev, HeapBlock* next);
    void TreeRemove(Index node);
    // The first block in address order with a gap after it that takes the block, or null.
    HeapBlock* FindLow(Index node, std::uint64_t align, std::uint64_t bytes, std::uint64_t* place);
    // The last block (not the tail) with a gap after it that takes the block from its high end, or null.
    HeapBlock* FindHigh(Index node, std::uint64_t align, std::uint64_t bytes, std::uint64_t* place);

    // Descriptor lookup by address and the stack of free descriptors keep Free and placement
    // from scanning the whole table.
    static std::uint32_t Hash(std::uint64_t address);
    void LookupInsert(std::uint64_t address, Index index);
    int LookupSlot(std::uint64_t address) const;
    void LookupEraseAt(std::uint32_t hole);

    std::array<HeapBlock, kBlockCount> m_blocks{};
    HeapBlock* m_head = nullptr;
    HeapBlock* m_tail = nullptr;
    std::uint64_t m_useSize = 0;
    std::array<Index, kBlockCount> m_freeStack{};
    int m_freeCount = 0;
    std::array<Index, kLookupSize> m_lookup{}; // descriptor index + 1; 0 is empty
    std::array<TreeNode, kBlockCount> m_tree{};
    Index m_root = kNil;
    std::uint32_t m_seed = 0x9E3779B9u;
};

} // namespace Vyxlib
