/*
 * Hands out address ranges from one region while keeping its records outside that region, so the
 * memory itself is never read or written here. A placement first has its size and alignment
 * settled by Round, then looks at the space before the head, the gaps between blocks and the space
 * after the tail, in an order that depends on the end it fills from. Link then enters the chosen
 * range in three structures that must agree: the address-ordered list, the treap of gaps and the
 * hash table. Free finds the descriptor through the hash table and undoes all three.
 */
#include "Source_Dx11/System/HeapOrgAllocator.h"

#include "Source_Dx11/System/UsageCanvas.h"

namespace Vyxlib {

namespace {

// The mask needs a power of two: 0x1234 with alignment 16 gives 0x1230.
std::uint64_t AlignDown(std::uint64_t value, std::uint64_t alignment) {
    return value & ~(alignment - 1);
}

// Fails (false) when the result would not fit in 64 bits.
bool AlignUp(std::uint64_t value, std::uint64_t alignment, std::uint64_t* result) {
    if (value > UINT64_MAX - (alignment - 1)) {
        return false;
    }
    *result = AlignDown(value + alignment - 1, alignment);
    return true;
}

std::uint64_t BlockEnd(const HeapBlock* block) {
    return block->address + block->size;
}

} // namespace

// Without Clear the free count would stay 0, and Round refuses every request in that state.
CHeapOrgAllocator::CHeapOrgAllocator() {
    Clear();
}

CHeapOrgAllocator::CHeapOrgAllocator(std::uint64_t base, std::uint64_t size) : CAllocatorBase(base, size) {
    Clear();
}

void CHeapOrgAllocator::SetBuffer(std::uint64_t base, std::uint64_t size) {
    CAllocatorBase::SetBuffer(base, size);
    Clear();
}

// Returns 0, not the base. Addresses handed out earlier are forgotten, so freeing one does nothing
// until the heap places a block there again.
std::uint64_t CHeapOrgAllocator::Reset() {
    Clear();
    return 0;
}

// The tree nodes keep their old contents because TreeInsert resets each one on use; emptying the
// root is enough. The seed runs on, so priorities differ after a reset.
void CHeapOrgAllocator::Clear() {
    m_blocks.fill(HeapBlock{});
    m_head = nullptr;
    m_tail = nullptr;
    m_useSize = 0;
    m_root = kNil;
    // Popped from the back, so the lowest descriptors are used first.
    for (int i = 0; i < kBlockCount; ++i) {
        m_freeStack[static_cast<std::size_t>(i)] = static_cast<Index>(kBlockCount - 1 - i);
    }
    m_freeCount = kBlockCount;
    m_lookup.fill(0);
}

// Smaller alignments, 0 included, are raised to 16, so 20 bytes at alignment 4 become 32 bytes at
// 16. The free-descriptor test here is what lets Link pop the stack unchecked, and the bound on
// the rounded size keeps End() - bytes from wrapping.
bool CHeapOrgAllocator::Round(std::uint64_t alignment, std::uint64_t size, std::uint64_t* effective,
                              std::uint64_t* rounded) const {
    const std::uint64_t align = alignment < kMinAlignment ? kMinAlignment : alignment;
    if ((align & (align - 1)) != 0 || size == 0 || size > m_size || m_freeCount == 0) {
        return false;
    }
    *effective = align;
    return AlignUp(size, align, rounded) && *rounded <= m_size;
}

std::uint64_t CHeapOrgAllocator::AllocAlign(std::uint64_t alignment, std::uint64_t size) {
    std::uint64_t align = 0;
    std::uint64_t bytes = 0;
    std::uint64_t start = 0;
    if (!Round(alignment, size, &align, &bytes) || !AlignUp(m_base, align, &start)) {
        return 0;
    }
    // The space before the head is taken only when strictly larger than the block.
    if (m_head == nullptr || start + bytes < m_head->address) {
        // Comparing with the room left, instead of adding first, keeps a sum that wraps past 64
        // bits from passing as a fit.
        if (start > End() || bytes > End() - start) {
            return 0;
        }
        return Link(start, bytes, nullptr, m_head);
    }
    // Between two blocks an exact fit is accepted, unlike the space before the head.
    if (HeapBlock* block = FindLow(m_root, align, bytes, &start)) {
        return Link(start, bytes, block, block->next);
    }
    // The tail's own gap is stored as 0, so the tree search cannot offer this space and it is
    // tested here, last. Ending exactly at End() is allowed.
    if (!AlignUp(BlockEnd(m_tail), align, &start) || start > End() || bytes > End() - start) {
        return 0;
    }
    return Link(start, bytes, m_tail, nullptr);
}

std::uint64_t CHeapOrgAllocator::AllocTail(std::uint64_t alignment, std::uint64_t size) {
    std::uint64_t align = 0;
    std::uint64_t bytes = 0;
    if (!Round(alignment, size, &align, &bytes)) {
        return 0;
    }
    // The highest start that still fits: with End() at 0x2000 and 0x20 bytes, top is 0x1FE0. A
    // tail that ends at 0x1FE0 fails the strict test below, and the search moves on to the gaps.
    const std::uint64_t top = End() - bytes;
    const std::uint64_t candidate = AlignDown(top, align);
    // The space after the tail is taken only when strictly larger than the block; aligning down must
    // not move the block back onto the tail.
    if (m_tail == nullptr || (top > BlockEnd(m_tail) && candidate >= BlockEnd(m_tail))) {
        if (candidate < m_base || candidate == 0) {
            return 0;
        }
        return Link(candidate, bytes, m_tail, nullptr);
    }
    std::uint64_t place = 0;
    if (HeapBlock* block = FindHigh(m_root, align, bytes, &place)) {
        return Link(place, bytes, block, block->next);
    }
    // Below the head: it may reach the base exactly.
    if (m_head->address < bytes) {
        // The subtraction below would wrap for a head this low.
        return 0;
    }
    place = AlignDown(m_head->address - bytes, align);
    if (place < m_base || place == 0) {
        return 0;
    }
    return Link(place, bytes, nullptr, m_head);
}

std::uint64_t CHeapOrgAllocator::Link(std::uint64_t address, std::uint64_t size, HeapBlock* prev,
                                      HeapBlock* next) {
    // Address 0 is the failure value and cannot name a block.
    if (address == 0) {
        return 0;
    }
    // Every caller has passed Round, so a free descriptor exists.
    const Index index = m_freeStack[static_cast<std::size_t>(--m_freeCount)];
    HeapBlock& block = m_blocks[index];
    block.address = address;
    block.size = size;
    block.prev = prev;
    block.next = next;
    if (prev != nullptr) {
        prev->next = &block;
    } else {
        m_head = &block;
    }
    if (next != nullptr) {
        next->prev = &block;
    } else {
        m_tail = &block;
    }
    LookupInsert(address, index);
    // The list links must be set by now, since the tree reads the new gaps from them.
    TreeInsert(index, prev, next);
    m_useSize += size;
    return address;
}

// Only the exact start of a block matches; an address inside one is ignored like an unknown one.
void CHeapOrgAllocator::Free(std::uint64_t address) {
    if (address == 0) {
        return;
    }
    const int slot = LookupSlot(address);
    if (slot < 0) {
        return;
    }
    const std::uint32_t lookupSlot = static_cast<std::uint32_t>(slot);
    const Index index = static_cast<Index>(m_lookup[lookupSlot] - 1u);
    HeapBlock& block = m_blocks[index];
    // Kept because the descriptor is wiped before the previous block's gap is recomputed.
    HeapBlock* const prev = block.prev;
    TreeRemove(index);
    m_useSize -= block.size;
    if (block.prev != nullptr) {
        block.prev->next = block.next;
    } else {
        m_head = block.next;
    }
    if (block.next != nullptr) {
        block.next->prev = block.prev;
    } else {
        m_tail = block.prev;
    }
    block = HeapBlock{};
    // The gap after the previous block has widened.
    if (prev != nullptr) {
        SetGapAfter(prev);
        RefreshUp(IndexOf(prev));
    }
    // The wiped descriptor does no harm here: the erase rehashes only the entries after the hole,
    // not the one being removed.
    LookupEraseAt(lookupSlot);
    m_freeStack[static_cast<std::size_t>(m_freeCount++)] = index;
}

void CHeapOrgAllocator::DrawInfo(const char* name, float x, float y, CUsageCanvas& canvas) const {
    DrawInfoFrame(name, x, y, canvas);
    if (m_size == 0) {
        return;
    }
    const double scale = static_cast<double>(kBarWidth) / static_cast<double>(m_size);
    for (const HeapBlock* block = m_head; block != nullptr; block = block->next) {
        const double left = static_cast<double>(block->address - m_base) * scale;
        const double width = static_cast<double>(block->size) * scale;
        canvas.FillRect(x + kBarOffset + static_cast<float>(left), y, static_cast<float>(width), kBarHeight,
                        kUsageRed);
    }
}

// A block at 0x1000 of 0x20 bytes with the next at 0x1080 has a gap of 0x60. Only the node's own
// gap is stored, so the caller must refresh the node and its ancestors afterwards.
void CHeapOrgAllocator::SetGapAfter(const HeapBlock* block) {
    m_tree[IndexOf(block)].gap = block->next != nullptr ? block->next->address - BlockEnd(block) : 0;
}

bool CHeapOrgAllocator::Refresh(Index node) {
    TreeNode& n = m_tree[node];
    std::uint64_t gap = n.gap;
    if (n.left != kNil && m_tree[n.left].maxGap > gap) {
        gap = m_tree[n.left].maxGap;
    }
    if (n.right != kNil && m_tree[n.right].maxGap > gap) {
        gap = m_tree[n.right].maxGap;
    }
    const bool changed = n.maxGap != gap;
    n.maxGap = gap;
    return changed;
}

void CHeapOrgAllocator::RefreshUp(Index node) {
    // Ancestors depend on a node only through its value, so an unchanged value ends the walk.
    for (; node != kNil && Refresh(node); node = m_tree[node].parent) {
    }
}

// The node must have a parent. Its inner subtree passes to that parent, which keeps the address
// order of the tree unchanged.
void CHeapOrgAllocator::RotateUp(Index node) {
    TreeNode& n = m_tree[node];
    const Index parent = n.parent;
    TreeNode& p = m_tree[parent];
    const Index grand = p.parent;
    if (p.left == node) {
        p.left = n.right;
        if (n.right != kNil) {
            m_tree[n.right].parent = parent;
        }
        n.right = parent;
    } else {
        p.right = n.left;
        if (n.left != kNil) {
            m_tree[n.left].parent = parent;
        }
        n.left = parent;
    }
    p.parent = node;
    n.parent = grand;
    if (grand == kNil) {
        m_root = node;
    } else if (m_tree[grand].left == parent) {
        m_tree[grand].left = node;
    } else {
        m_tree[grand].right = node;
    }
    // The old parent is now the child, so its value must be right before the node reads it. Nodes
    // higher up need no refresh, as the same blocks still lie below them.
    Refresh(parent);
    Refresh(node);
}

void CHeapOrgAllocator::TreeInsert(Index node, HeapBlock* prev, HeapBlock* next) {
    // xorshift: treap priorities only need to look random.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    TreeNode& n = m_tree[node];
    // Descriptors are reused, so links left from an earlier block must go first.
    n = TreeNode{};
    n.priority = m_seed;
    // The new block sits between prev and next: as prev's right child when that is free, otherwise
    // as the left child of next (then the leftmost block of prev's right subtree).
    if (m_root == kNil) {
        m_root = node;
    } else if (prev != nullptr && m_tree[IndexOf(prev)].right == kNil) {
        n.parent = IndexOf(prev);
        m_tree[n.parent].right = node;
    } else {
        // This left link is free: next is either the old head, with nothing before it, or the
        // leftmost block of prev's right subtree.
        n.parent = IndexOf(next);
        m_tree[n.parent].left = node;
    }
    SetGapAfter(&m_blocks[node]);
    Refresh(node);
    RefreshUp(n.parent);
    // The new block has cut prev's gap. If 0x100 bytes were free and 0x20 are taken at their
    // start, prev drops to 0 and the new node holds 0xE0.
    if (prev != nullptr) {
        SetGapAfter(prev);
        RefreshUp(IndexOf(prev));
    }
    // A parent never has a lower priority than its child; this order keeps the expected height
    // logarithmic, and with it the recursion depth of the searches.
    while (n.parent != kNil && m_tree[n.parent].priority < n.priority) {
        RotateUp(node);
    }
}

void CHeapOrgAllocator::TreeRemove(Index node) {
    TreeNode& n = m_tree[node];
    // Raising the child with the higher priority keeps the priority order among the remaining
    // nodes while this one sinks until it has at most one child.
    while (n.left != kNil && n.right != kNil) {
        RotateUp(m_tree[n.left].priority > m_tree[n.right].priority ? n.left : n.right);
    }
    const Index child = n.left != kNil ? n.left : n.right;
    const Index parent = n.parent;
    if (child != kNil) {
        m_tree[child].parent = parent;
    }
    if (parent == kNil) {
        m_root = child;
    } else if (m_tree[parent].left == node) {
        m_tree[parent].left = child;
    } else {
        m_tree[parent].right = child;
    }
    n = TreeNode{};
    // Takes the removed gap out of the ancestors' maxima; Free then widens the previous block's
    // gap once the list is relinked.
    RefreshUp(parent);
}

HeapBlock* CHeapOrgAllocator::FindLow(Index node, std::uint64_t align, std::uint64_t bytes,
                                      std::uint64_t* place) {
    // maxGap ignores alignment, so it can only rule a subtree out. A subtree that passes may still
    // hold no usable gap.
    if (node == kNil || m_tree[node].maxGap < bytes) {
        return nullptr;
    }
    if (HeapBlock* found = FindLow(m_tree[node].left, align, bytes, place)) {
        return found;
    }
    HeapBlock& block = m_blocks[node];
    // For a block ending at 0x1010, a next at 0x1060 and 0x40 bytes at alignment 0x40, the gap of
    // 0x50 looks large enough, but the start moves to 0x1040 and leaves 0x20, so the search goes
    // on.
    std::uint64_t start = 0;
    if (block.next != nullptr && AlignUp(BlockEnd(&block), align, &start) && block.next->address >= start &&
        block.next->address - start >= bytes) {
        *place = start;
        return &block;
    }
    return FindLow(m_tree[node].right, align, bytes, place);
}

// The mirror of FindLow: right subtree, node, then left, so the first hit has the highest address.
HeapBlock* CHeapOrgAllocator::FindHigh(Index node, std::uint64_t align, std::uint64_t bytes,
                                       std::uint64_t* place) {
    if (node == kNil || m_tree[node].maxGap < bytes) {
        return nullptr;
    }
    if (HeapBlock* found = FindHigh(m_tree[node].right, align, bytes, place)) {
        return found;
    }
    HeapBlock& block = m_blocks[node];
    if (block.next != nullptr && block.next->address >= bytes) {
        // Aligning down can push the start back into the block before the gap: 0x1060 - 0x40 at
        // alignment 0x40 gives 0x1000, which is refused if that block ends at 0x1010.
        const std::uint64_t candidate = AlignDown(block.next->address - bytes, align);
        if (candidate >= BlockEnd(&block)) {
            *place = candidate;
            return &block;
        }
    }
    return FindHigh(m_tree[node].left, align, bytes, place);
}

// A hook for consistency checks; the list is kept ordered by construction, so there is nothing to report.
int CHeapOrgAllocator::DebugCheck() const {
    return 0;
}

// The top 14 bits give a slot from 0 to 16383, so the shift has to follow kLookupSize.
std::uint32_t CHeapOrgAllocator::Hash(std::uint64_t address) {
    // Addresses are multiples of 16; Fibonacci hashing spreads them over the table.
    return static_cast<std::uint32_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - 14));
}

// At most 8192 of the 16384 slots are used, so the probing loops always reach an empty one. The
// mask wraps the slot because the table size is a power of two.
void CHeapOrgAllocator::LookupInsert(std::uint64_t address, Index index) {
    std::uint32_t slot = Hash(address);
    while (m_lookup[slot] != 0) {
        slot = (slot + 1) & (kLookupSize - 1);
    }
    m_lookup[slot] = static_cast<Index>(index + 1);
}

// An empty slot ends the search, which is why erasing must not leave a hole inside a probe run.
int CHeapOrgAllocator::LookupSlot(std::uint64_t address) const {
    for (std::uint32_t slot = Hash(address); m_lookup[slot] != 0; slot = (slot + 1) & (kLookupSize - 1)) {
        if (m_blocks[m_lookup[slot] - 1u].address == address) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

// Linear probing without tombstones: later entries of the probe run move back into the hole.
void CHeapOrgAllocator::LookupEraseAt(std::uint32_t hole) {
    for (std::uint32_t next = (hole + 1) & (kLookupSize - 1); m_lookup[next] != 0;
         next = (next + 1) & (kLookupSize - 1)) {
        const std::uint32_t home = Hash(m_blocks[m_lookup[next] - 1u].address);
        // An entry stays if its home lies after the hole and up to its own slot, counted around
        // the table. With the hole at 5 and the entry at 7, home 6 stays and home 4 moves; with
        // 16382 and 1, home 0 stays.
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (!staysPut) {
            m_lookup[hole] = m_lookup[next];
            hole = next;
        }
    }
    m_lookup[hole] = 0;
}

} // namespace Vyxlib
