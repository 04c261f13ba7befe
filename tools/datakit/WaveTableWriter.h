#pragma once
// The enemy wave table: a u32 wave count, then per wave a u32 entry count and 6-byte entries
// (kind offset, count, unused, drop item, level + 1, sub kind).

#include <cstdint>
#include <vector>

namespace datakit {

struct WaveEntrySpec {
    std::int8_t kind = 0;
    std::int8_t count = 1;
    std::int8_t dropItem = -1;
    std::int8_t levelPlusOne = 1;
    std::int8_t subKind = 0;
};

using WaveSpec = std::vector<WaveEntrySpec>;

std::vector<std::uint8_t> WaveTableBytes(const std::vector<WaveSpec>& waves);

} // namespace datakit
