#pragma once
// The memory every live effect takes its two blocks from: at most 512 blocks, first fit in address
// order over one buffer. It belongs to its controller (two controllers never share a table). Blocks
// are taken inside the controller's lock and returned in the sync walk.

#include <cstdint>

class CEffectHeap {
public:
    static constexpr std::int32_t kBlockCount = 512;
    // Our records hold 16-aligned matrices.
    static constexpr std::uint32_t kAlign = 16;

    void Init(void* buffer, std::uint32_t size);
    // Null when no gap fits or every descriptor is used ("error sendnum over").
    void* Alloc(std::uint32_t size);
    // Addresses that start no used block are ignored.
    void Free(const void* address);

    std::uint32_t GetSize() const { return m_size; }
    std::uint32_t GetUsed() const { return m_used; }
    std::int32_t GetBlockCount() const { return m_blocks; }
    std::uint32_t GetLastSize() const { return m_lastSize; }
    std::uintptr_t GetBase() const { return reinterpret_cast<std::uintptr_t>(m_base); }

private:
    struct Descriptor {
        std::uint8_t used = 0;
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        std::int32_t prev = -1;
        std::int32_t next = -1;
    };
    std::uint8_t* m_base = nullptr;
    std::uint32_t m_size = 0;
    std::uint32_t m_used = 0;
    std::uint32_t m_lastSize = 0;
    std::int32_t m_blocks = 0;
    std::int32_t m_head = -1;
    Descriptor m_table[kBlockCount];
};
