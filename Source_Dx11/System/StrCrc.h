#pragma once
// The name hash. Tables in data files hold these values, so the rule is fixed to the bit: reflected
// CRC-32 (polynomial 0xEDB88320), register seeded with the byte count, no final inversion, 0 for nothing.

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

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

// kSlices[k][b]: the register after byte b followed by k zero bytes, so eight bytes can be folded with
// eight independent lookups instead of a chain of eight.
constexpr std::array<std::array<std::uint32_t, 256>, 8> MakeSlices() {
    std::array<std::array<std::uint32_t, 256>, 8> slices{};
    slices[0] = kTable;
    for (int k = 1; k < 8; ++k) {
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t previous = slices[k - 1][i];
            slices[k][i] = (previous >> 8) ^ kTable[previous & 0xFFu];
        }
    }
    return slices;
}

inline constexpr auto kSlices = MakeSlices();

constexpr std::uint32_t Step(std::uint32_t r, std::uint8_t byte) {
    return kTable[(r ^ byte) & 0xFFu] ^ (r >> 8);
}

constexpr std::uint32_t Load32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// The same steps as Hash, eight bytes at a time.
inline std::uint32_t HashBytes(const std::uint8_t* p, std::uint32_t n) {
    std::uint32_t r = n;
    for (; n >= 8; n -= 8, p += 8) {
        const std::uint32_t lo = Load32(p) ^ r;
        const std::uint32_t hi = Load32(p + 4);
        r = kSlices[7][lo & 0xFFu] ^ kSlices[6][(lo >> 8) & 0xFFu] ^ kSlices[5][(lo >> 16) & 0xFFu] ^
            kSlices[4][lo >> 24] ^ kSlices[3][hi & 0xFFu] ^ kSlices[2][(hi >> 8) & 0xFFu] ^
            kSlices[1][(hi >> 16) & 0xFFu] ^ kSlices[0][hi >> 24];
    }
    for (; n > 0; --n, ++p) {
        r = Step(r, *p);
    }
    return r;
}

// Hashes n units; only the low 8 bits of each unit enter the register.
template <typename Unit> constexpr std::uint32_t Hash(const Unit* units, std::uint32_t n) {
    if constexpr (sizeof(Unit) == 1) {
        if (!std::is_constant_evaluated()) {
            return HashBytes(reinterpret_cast<const std::uint8_t*>(units), n);
        }
    }
    std::uint32_t r = n;
    for (std::uint32_t i = 0; i < n; ++i) {
        r = Step(r, static_cast<std::uint8_t>(units[i]));
    }
    return r;
}

constexpr std::uint32_t Length(const char* text) {
    return static_cast<std::uint32_t>(std::char_traits<char>::length(text));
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
