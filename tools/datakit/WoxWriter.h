#pragma once
// Writes texture-animation tables: per entry the id list and the slots (pattern byte, value), packed
// without alignment, and the block of kind 8 whose entries pair a name table with one table each.

#include <cstdint>
#include <string>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

struct WoxSlotDesc {
    std::uint8_t pattern = 0;
    std::uint32_t value = 0;
};

struct WoxTableDesc {
    std::vector<std::string> names; // the entry's name table
    std::vector<std::uint32_t> ids;
    std::vector<WoxSlotDesc> slots;
};

Bytes WoxTableBytes(const WoxTableDesc& table);
Bytes WoxBlock(const std::vector<WoxTableDesc>& tables);

} // namespace datakit
