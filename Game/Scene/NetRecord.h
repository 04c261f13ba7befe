#pragma once
// The online scene's record formats. A field record: byte 0 a checksum, byte 4 the field count n, from
// byte 8 n u32 field lengths, then the fields, each followed by one terminating byte. A state block: a
// 136-byte state copied whole and up to 16 list blocks (runs of a u32 count and that many u32 values).
// Records come from outside: every length and count is checked against the size received.

#include <cstddef>
#include <cstdint>

class NetFieldReader {
public:
    // The checksum covers the count's word, the length table and the fields: bytes are summed and the
    // sum brought below 256 by taking 255 off. False when the stated span passes `size`.
    static bool IsValid(const std::uint8_t* record, std::size_t size);

    void Clear();
    // False (and cleared) for a record that is not valid.
    bool Bind(const std::uint8_t* record, std::size_t size);
    std::uint32_t GetCount() const { return m_count; }
    // Null when i is not below the count.
    const std::uint8_t* GetField(std::uint32_t i) const;
    // 0 when i is not below the count.
    std::uint32_t GetFieldLength(std::uint32_t i) const;

private:
    const std::uint8_t* m_lengths = nullptr;
    std::uint32_t m_count = 0;
    const std::uint8_t* m_data = nullptr;
};

class NetStateBlock {
public:
    static constexpr std::size_t kStateSize = 136;
    static constexpr std::int32_t kListSlots = 16;

    // The state from the record's first field; a field shorter than the state is refused (logged).
    bool Store(const NetFieldReader& source);
    // False while nothing is stored.
    bool Load(std::uint8_t* destination) const;
    bool HasData() const { return m_hasData != 0; }
    // A list block of `size` bytes (kept, not copied); null clears the slot.
    void SetList(std::int32_t slot, const std::uint8_t* block, std::size_t size);
    // 0 without a block or such a list.
    std::uint32_t GetListCount(std::int32_t slot, std::int32_t list) const;
    // 0 beyond the count.
    std::uint32_t GetListValue(std::int32_t slot, std::int32_t list, std::uint32_t k) const;
    // The first value's bytes; null without a block or such a list.
    const std::uint8_t* GetListValues(std::int32_t slot, std::int32_t list) const;

private:
    // The list's count word, or null when the block ends first.
    const std::uint8_t* FindList(std::int32_t slot, std::int32_t list, std::uint32_t* count) const;

    std::uint8_t m_state[kStateSize] = {};
    std::uint8_t m_hasData = 0;
    const std::uint8_t* m_lists[kListSlots] = {};
    std::size_t m_listSizes[kListSlots] = {};
    std::uint8_t m_listPresent[kListSlots] = {};
};
