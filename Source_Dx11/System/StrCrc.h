#pragma once
// The name hash. Tables in data files hold these values, so the rule is fixed to the bit: reflected
// CRC-32 (polynomial 0xEDB88320), register seeded with the byte count, no final inversion, 0 for nothing.

#include <array>
#include <cstdint>

namespace str_crc_detail {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t r = i;
        for (int bit = 0; bit < 8; ++bit) {
            r = (r & 1u) != 0 ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        }
        table[i] = r;
    }
    return table;
}

inline constexpr std::array<std::uint32_t, 256> kTable = MakeTable();
static_assert(kTable[1] == 0x77073096u && kTable[255] == 0x2D02EF8Du);

// Hashes n units; only the low 8 bits of each unit enter the register.
template <typename Unit> constexpr std::uint32_t Hash(const Unit* units, std::uint32_t n) {
    std::uint32_t r = n;
    for (std::uint32_t i = 0; i < n; ++i) {
        const auto byte = static_cast<std::uint8_t>(units[i]);
        r = kTable[(r ^ byte) & 0xFFu] ^ (r >> 8);
    }
    return r;
}

constexpr std::uint32_t Length(const char* text) {
    std::uint32_t n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}

// The hash of a number's decimal text, with a leading '-' when negative.
constexpr std::uint32_t HashDecimal(std::uint32_t magnitude, bool negative) {
    char buffer[12] = {};
    char* first = buffer + sizeof(buffer);
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        *--first = '-';
    }
    return Hash(first, static_cast<std::uint32_t>(buffer + sizeof(buffer) - first));
}

} // namespace str_crc_detail

// Bytes of a known length (0 gives 0).
inline std::uint32_t CalcCrc(const void* data, std::uint32_t length) {
    return length == 0 ? 0u : str_crc_detail::Hash(static_cast<const std::uint8_t*>(data), length);
}

// A zero-terminated string; null and empty give 0.
constexpr std::uint32_t CalcStrCrc(const char* text) {
    return text == nullptr ? 0u : str_crc_detail::Hash(text, str_crc_detail::Length(text));
}

// 16-bit characters: the low byte of each is hashed and the register starts at the character count.
constexpr std::uint32_t CalcWideCrc(const char16_t* text, std::uint32_t count) {
    return count == 0 ? 0u : str_crc_detail::Hash(text, count);
}

// The hash of the number's unsigned decimal text ("%u").
constexpr std::uint32_t CalcUIntCrc(std::uint32_t value) {
    return str_crc_detail::HashDecimal(value, false);
}

// The hash of the number's signed decimal text ("%d").
constexpr std::uint32_t CalcIntCrc(std::int32_t value) {
    const bool negative = value < 0;
    const auto bits = static_cast<std::uint32_t>(value);
    return str_crc_detail::HashDecimal(negative ? 0u - bits : bits, negative);
}

// A held name hash. Comparisons hash their argument first (numbers through their decimal text).
class StrCrc {
public:
    constexpr StrCrc() = default;
    // The text must not be null.
    constexpr explicit StrCrc(const char* text) : m_Crc(CalcStrCrc(text)) {}
    StrCrc(const void* data, std::uint32_t length) : m_Crc(data == nullptr ? 0u : CalcCrc(data, length)) {}
    constexpr explicit StrCrc(std::uint32_t value) : m_Crc(CalcUIntCrc(value)) {}
    constexpr explicit StrCrc(std::int32_t value) : m_Crc(CalcIntCrc(value)) {}

    constexpr std::uint32_t Value() const { return m_Crc; }

    constexpr bool operator==(const char* text) const { return m_Crc == CalcStrCrc(text); }
    constexpr bool operator<(const char* text) const { return m_Crc < CalcStrCrc(text); }
    constexpr bool operator>(const char* text) const { return m_Crc > CalcStrCrc(text); }

    constexpr bool operator==(std::uint32_t value) const { return m_Crc == CalcUIntCrc(value); }
    constexpr bool operator!=(std::uint32_t value) const { return m_Crc != CalcUIntCrc(value); }
    constexpr bool operator<(std::uint32_t value) const { return m_Crc < CalcUIntCrc(value); }
    constexpr bool operator>(std::uint32_t value) const { return m_Crc > CalcUIntCrc(value); }

    constexpr bool operator==(std::int32_t value) const { return m_Crc == CalcIntCrc(value); }
    constexpr bool operator!=(std::int32_t value) const { return m_Crc != CalcIntCrc(value); }
    constexpr bool operator<(std::int32_t value) const { return m_Crc < CalcIntCrc(value); }
    constexpr bool operator>(std::int32_t value) const { return m_Crc > CalcIntCrc(value); }

private:
    std::uint32_t m_Crc = 0;
};
static_assert(sizeof(StrCrc) == 4);
static_assert(CalcStrCrc("abc") == 0xC8232689u && CalcStrCrc("") == 0u);
