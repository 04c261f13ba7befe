#pragma once
// A texture-animation table: a list of ids and a list of slots, each slot a pattern byte and a 32-bit
// value. The cast's texture swaps ask whether a slot's value is one of the ids and which pattern byte
// the slot holds.

#include <cstdint>

class CWox {
public:
    static constexpr std::int32_t kMaxIds = 64;
    static constexpr std::int32_t kMaxSlots = 128;

    CWox() = default;
    virtual ~CWox() = default;

    // Copies `size` bytes of table data (id count, ids, slot count, slot bytes, then the slot values,
    // packed). A refused call leaves the object as it was.
    bool SetData(const void* data, std::uint64_t size);

    std::int32_t GetSlotCount() const { return m_SlotCount; }
    // 255 for a slot outside the table.
    std::uint32_t GetSlotByte(std::int32_t slot) const;
    // 0 for a slot outside the table.
    std::uint32_t GetSlotValue(std::int32_t slot) const;
    bool HasId(std::uint32_t id) const;
    // The first position of the id, 0xFFFFFFFF when absent.
    std::uint32_t FindId(std::uint32_t id) const;

private:
    std::int32_t m_IdCount = 0;
    std::uint32_t m_Ids[kMaxIds] = {};
    std::int32_t m_SlotCount = 0;
    std::uint8_t m_SlotBytes[kMaxSlots] = {};
    std::uint32_t m_SlotValues[kMaxSlots] = {};
};
