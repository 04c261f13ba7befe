/*
 * Reads two byte tables in place: nothing is copied, so the caller's block must outlive the
 * binding. Each Bind drops the earlier binding first, checks the header's counts against the
 * block's size, and only then keeps a pointer just behind the header. The Get calls rely on that
 * check and test only their indices, so an unbound or refused table fails every lookup.
 */
#include "Game/Obj/Cast/HairTable.h"

#include "platform/os/DebugLog.h"

#include <cstring>

namespace {

// Copies the bytes out because the address may be odd for a 16-bit load; the value keeps the
// machine's own byte order.
std::uint16_t U16(const std::uint8_t* p) {
    std::uint16_t v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}

} // namespace

bool CHairStyleTable::Bind(const void* data, std::uint64_t size) {
    *this = CHairStyleTable{};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < kHairTableHeaderSize) {
        return false;
    }
    const std::uint64_t styles = U16(bytes);
    const std::uint64_t row = U16(bytes + 2);
    // The size is at least the header's here, so the subtraction cannot wrap, and two 16-bit
    // counts cannot overflow 64 bits. 3 styles of 20 bytes need a size of 64.
    if (styles * row > size - kHairTableHeaderSize) {
        platform::os::DebugPrint("CHairStyleTable: %llu styles of %llu bytes do not fit %llu bytes\n",
                                 static_cast<unsigned long long>(styles),
                                 static_cast<unsigned long long>(row), static_cast<unsigned long long>(size));
        return false;
    }
    m_Rows = bytes + kHairTableHeaderSize;
    m_Styles = static_cast<std::int32_t>(styles);
    m_RowLength = static_cast<std::int32_t>(row);
    return true;
}

bool CHairStyleTable::Get(std::int32_t style, std::int32_t mesh, std::uint8_t* out) const {
    if (m_Rows == nullptr || style < 0 || style >= m_Styles || mesh < 0 || mesh >= m_RowLength) {
        return false;
    }
    *out = m_Rows[static_cast<std::int64_t>(style) * m_RowLength + mesh];
    return true;
}

bool CHairHighlightTable::Bind(const void* data, std::uint64_t size) {
    *this = CHairHighlightTable{};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    if (bytes == nullptr || size < kHairTableHeaderSize) {
        return false;
    }
    const std::uint64_t colours = bytes[0];
    const std::uint64_t variants = bytes[1];
    const std::uint64_t entry = bytes[2];
    // Entries too short for the six parameter bytes are refused, because Get hands out a bare
    // pointer without a length.
    if (entry < kHairHighlightParams || colours * variants * entry > size - kHairTableHeaderSize) {
        platform::os::DebugPrint(
            "CHairHighlightTable: %llu x %llu entries of %llu bytes do not fit %llu bytes\n",
            static_cast<unsigned long long>(colours), static_cast<unsigned long long>(variants),
            static_cast<unsigned long long>(entry), static_cast<unsigned long long>(size));
        return false;
    }
    m_Entries = bytes + kHairTableHeaderSize;
    m_Colours = static_cast<std::int32_t>(colours);
    m_Variants = static_cast<std::int32_t>(variants);
    m_EntryBytes = static_cast<std::int32_t>(entry);
    return true;
}

const std::uint8_t* CHairHighlightTable::Get(std::int32_t colour, std::int32_t variant) const {
    if (m_Entries == nullptr || colour < 0 || colour >= m_Colours || variant < 0 || variant >= m_Variants) {
        return nullptr;
    }
    // With 4 variants of 8 bytes, colour 2 and variant 1 start at byte (2 * 4 + 1) * 8 = 72.
    return m_Entries + (static_cast<std::int64_t>(colour) * m_Variants + variant) * m_EntryBytes;
}
