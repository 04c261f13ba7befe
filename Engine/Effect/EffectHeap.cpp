/*
 * Hands out blocks of one caller-supplied buffer by first fit, keeping its bookkeeping in a fixed
 * descriptor table outside that buffer. Used descriptors form a doubly linked list in offset
 * order, and free space is simply the gaps between them, so Free needs no merging. Nothing here
 * locks, so callers must serialise their calls.
 */
#include "Engine/Effect/EffectHeap.h"

#include "platform/os/DebugLog.h"

void CEffectHeap::Init(void* buffer, std::uint32_t size) {
    m_base = static_cast<std::uint8_t*>(buffer);
    // A null buffer gives size 0, and Alloc then returns null.
    m_size = buffer != nullptr ? size : 0;
    m_used = 0;
    m_lastSize = 0;
    m_blocks = 0;
    m_head = -1;
    for (Descriptor& d : m_table) {
        d = Descriptor{};
    }
}

void* CEffectHeap::Alloc(std::uint32_t size) {
    if (m_base == nullptr || size > m_size) {
        return nullptr;
    }
    // Rounded in 64 bits, since a size near the 32-bit limit would wrap to a small number. The
    // second size test is needed because rounding up can pass the end of the buffer.
    const std::uint64_t rounded64 = (static_cast<std::uint64_t>(size) + (kAlign - 1)) & ~std::uint64_t{kAlign - 1};
    if (rounded64 > m_size) {
        return nullptr;
    }
    const auto rounded = static_cast<std::uint32_t>(rounded64);
    std::uint32_t offset = 0;
    std::int32_t after = -1; // the used block the new one follows; -1: at the head
    // A request that fits before the first block goes to offset 0. Otherwise the walk tries the
    // gap after each block: with blocks at 0x40 to 0x80 and 0xC0 to 0x100, a request of 0x80 skips
    // the 0x40 gap and lands at 0x100.
    if (m_head >= 0 && rounded > m_table[m_head].offset) {
        std::int32_t at = m_head;
        bool placed = false;
        while (at >= 0) {
            const Descriptor& d = m_table[at];
            const std::uint32_t end = d.offset + d.size;
            const std::uint32_t limit = d.next >= 0 ? m_table[d.next].offset : m_size;
            if (limit >= end && limit - end >= rounded) {
                offset = end;
                after = at;
                placed = true;
                break;
            }
            at = d.next;
        }
        if (!placed) {
            return nullptr;
        }
    }
    std::int32_t free = -1;
    for (std::int32_t i = 0; i < kBlockCount; ++i) {
        if (m_table[i].used == 0) {
            free = i;
            break;
        }
    }
    // A full table fails the request even when a gap was found; the list is still unchanged here.
    if (free < 0) {
        platform::os::DebugPrint("error sendnum over\n");
        return nullptr;
    }
    Descriptor& d = m_table[free];
    d.used = 1;
    d.offset = offset;
    d.size = rounded;
    if (after < 0) {
        d.prev = -1;
        d.next = m_head;
        if (m_head >= 0) {
            m_table[m_head].prev = free;
        }
        m_head = free;
    } else {
        d.prev = after;
        // The old successor is read before the predecessor's link is overwritten below.
        d.next = m_table[after].next;
        if (d.next >= 0) {
            m_table[d.next].prev = free;
        }
        m_table[after].next = free;
    }
    m_used += rounded;
    m_lastSize = rounded;
    ++m_blocks;
    return m_base + offset;
}

void CEffectHeap::Free(const void* address) {
    if (m_base == nullptr || address == nullptr) {
        return;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const auto base = reinterpret_cast<std::uintptr_t>(m_base);
    if (at < base || at - base >= m_size) {
        return;
    }
    const auto offset = static_cast<std::uint32_t>(at - base);
    for (std::int32_t i = m_head; i >= 0; i = m_table[i].next) {
        Descriptor& d = m_table[i];
        // An address that is not the start of a used block matches nothing and changes nothing.
        if (d.offset != offset) {
            continue;
        }
        if (d.prev >= 0) {
            m_table[d.prev].next = d.next;
        } else {
            m_head = d.next;
        }
        if (d.next >= 0) {
            m_table[d.next].prev = d.prev;
        }
        m_used -= d.size;
        --m_blocks;
        // Clearing comes last, after the links and size have been used, and makes the slot
        // available to Alloc again.
        d = Descriptor{};
        return;
    }
}
