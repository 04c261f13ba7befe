/*
 * Hashes names with a table-driven, reflected CRC-32 whose table is computed at compile time; null
 * and empty names hash to 0.
 */
#include "Engine/File/NameHash.h"

#include <array>
#include <cstring>

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t value = i;
        for (int bit = 0; bit < 8; ++bit) {
            value = (value & 1u) != 0 ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        }
        table[i] = value;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

} // namespace

std::uint32_t FileNameHash(const char* bytes, std::uint32_t length) {
    if (bytes == nullptr || length == 0) {
        return 0;
    }
    // The seed is the length and the result is not inverted, so values differ from a standard
    // CRC-32 and must be computed here.
    std::uint32_t crc = length;
    for (std::uint32_t i = 0; i < length; ++i) {
        crc = kTable[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    }
    return crc;
}

std::uint32_t FileNameHash(const char* name) {
    return name == nullptr ? 0 : FileNameHash(name, static_cast<std::uint32_t>(std::strlen(name)));
}
