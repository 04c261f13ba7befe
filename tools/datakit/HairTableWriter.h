#pragma once
// Writes the two resident hair tables: the styles (u16 style count, u16 row length, then one row of
// bytes per style, a byte above 0 marking a mesh that takes the highlight) and the highlights (u8
// colour count, u8 variant count, u8 bytes per entry, u8 reserved, then colour x variant entries whose
// first six bytes are the highlight parameters).

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

// Every row as long as the first.
Bytes HairStyleTableBytes(const std::vector<std::vector<std::uint8_t>>& styles);

struct HairHighlightDesc {
    std::uint8_t colours = 0;
    std::uint8_t variants = 0;
    std::uint8_t entryBytes = 6;
    // Row-major by colour: entry (c, v) at c x variants + v; missing entries are zero.
    std::vector<std::array<std::uint8_t, 6>> entries;
};
Bytes HairHighlightTableBytes(const HairHighlightDesc& desc);

} // namespace datakit
