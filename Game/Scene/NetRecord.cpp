/*
 * Checks and reads field records from outside and keeps one copied state plus borrowed list
 * blocks. Bind accepts a record only when its sizes and checksum agree; the reader's later walks
 * rely on that and do not check again. Store copies the state out of a bound reader's field 0,
 * while list blocks are kept as pointers and measured anew at each lookup. The bound record and
 * the list blocks must therefore stay alive and unchanged while they are in use.
 */
#include "Game/Scene/NetRecord.h"

#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

std::uint32_t ReadU32(const std::uint8_t* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// The span the checksum covers (from byte 4), or 0 when the record states more than it holds.
std::uint64_t CheckedSpan(const std::uint8_t* record, std::size_t size) {
    if (record == nullptr || size < 8) {
        return 0;
    }
    // Only the lowest byte of the count's word is used, so n is at most 255. With n = 2 and
    // lengths 3 and 5 the table part is 12 and the fields take 4 + 6 = 10: the span is 22 and the
    // record needs 26 bytes.
    const std::uint32_t n = record[4];
    const std::uint64_t table = (static_cast<std::uint64_t>(n) + 1) * 4;
    if (4 + table > size) {
        return 0;
    }
    std::uint64_t fields = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        fields += static_cast<std::uint64_t>(ReadU32(record + 8 + 4 * i)) + 1;
        if (fields > size) {
            return 0; // also keeps the sum far from overflowing
        }
    }
    const std::uint64_t span = fields + table;
    return 4 + span <= size ? span : 0;
}

} // namespace

bool NetFieldReader::IsValid(const std::uint8_t* record, std::size_t size) {
    const std::uint64_t span = CheckedSpan(record, size);
    if (span == 0) {
        return false;
    }
    std::uint32_t sum = 0;
    for (std::uint64_t i = 0; i < span; ++i) {
        sum += record[4 + i];
        // Taking off 255 folds the carry back in: 200 + 100 gives 45. A sum of exactly 255 stays,
        // so only all-zero bytes end at 0.
        if (sum > 255) {
            sum -= 255;
        }
    }
    return (sum & 0xFF) == record[0];
}

void NetFieldReader::Clear() {
    m_lengths = nullptr;
    m_count = 0;
    m_data = nullptr;
}

bool NetFieldReader::Bind(const std::uint8_t* record, std::size_t size) {
    Clear();
    if (!IsValid(record, size)) {
        return false;
    }
    m_count = record[4];
    m_lengths = record + 8;
    m_data = record + 4 + (static_cast<std::size_t>(m_count) + 1) * 4;
    return true;
}

const std::uint8_t* NetFieldReader::GetField(std::uint32_t i) const {
    if (i >= m_count) {
        return nullptr;
    }
    const std::uint8_t* at = m_data;
    for (std::uint32_t k = 0; k < i; ++k) {
        at += static_cast<std::size_t>(ReadU32(m_lengths + 4 * k)) + 1;
    }
    return at;
}

std::uint32_t NetFieldReader::GetFieldLength(std::uint32_t i) const {
    return i < m_count ? ReadU32(m_lengths + 4 * i) : 0;
}

bool NetStateBlock::Store(const NetFieldReader& source) {
    if (source.GetFieldLength(0) < kStateSize) {
        // A refused state leaves an earlier one in place. The length test also stops an unbound
        // reader, whose length reads 0, before the copy would take a null source.
        platform::os::DebugPrint("NetStateBlock::Store: a state of %u bytes is refused (%zu needed)\n",
                                 source.GetFieldLength(0), kStateSize);
        return false;
    }
    std::memcpy(m_state, source.GetField(0), kStateSize);
    m_hasData = 1;
    return true;
}

bool NetStateBlock::Load(std::uint8_t* destination) const {
    if (m_hasData == 0 || destination == nullptr) {
        return false;
    }
    std::memcpy(destination, m_state, kStateSize);
    return true;
}

void NetStateBlock::SetList(std::int32_t slot, const std::uint8_t* block, std::size_t size) {
    if (slot < 0 || slot >= kListSlots) {
        return;
    }
    m_lists[slot] = block;
    m_listSizes[slot] = block == nullptr ? 0 : size;
    m_listPresent[slot] = block != nullptr ? 1 : 0;
}

const std::uint8_t* NetStateBlock::FindList(std::int32_t slot, std::int32_t list,
                                            std::uint32_t* count) const {
    *count = 0;
    if (slot < 0 || slot >= kListSlots || list < 0 || m_listPresent[slot] == 0) {
        return nullptr;
    }
    const std::uint8_t* block = m_lists[slot];
    const std::size_t size = m_listSizes[slot];
    std::size_t at = 0;
    // There is no index, so the lists before the wanted one are stepped over. In a 20-byte block
    // with counts 2 and 1, list 1 starts at 12; list 2 would start at 20, where no count word
    // fits.
    for (std::int32_t l = 0;; ++l) {
        if (size - at < 4) {
            return nullptr;
        }
        const std::uint32_t n = ReadU32(block + at);
        // Dividing the room left avoids overflow from a huge count and keeps at within size, so
        // the subtractions cannot wrap.
        if (n > (size - at - 4) / 4) {
            return nullptr; // a count past the block
        }
        if (l == list) {
            *count = n;
            return block + at;
        }
        at += 4 + static_cast<std::size_t>(n) * 4;
    }
}

std::uint32_t NetStateBlock::GetListCount(std::int32_t slot, std::int32_t list) const {
    std::uint32_t count = 0;
    (void)FindList(slot, list, &count);
    return count;
}

std::uint32_t NetStateBlock::GetListValue(std::int32_t slot, std::int32_t list, std::uint32_t k) const {
    std::uint32_t count = 0;
    const std::uint8_t* at = FindList(slot, list, &count);
    return at == nullptr || k >= count ? 0 : ReadU32(at + 4 + 4 * static_cast<std::size_t>(k));
}

// An empty list still gives a non-null pointer; GetListCount tells how many values may be read
// from it.
const std::uint8_t* NetStateBlock::GetListValues(std::int32_t slot, std::int32_t list) const {
    std::uint32_t count = 0;
    const std::uint8_t* at = FindList(slot, list, &count);
    return at == nullptr ? nullptr : at + 4;
}
