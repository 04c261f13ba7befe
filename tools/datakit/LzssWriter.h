#pragma once
// Packs bytes into the LZSS-style image the unpacker reads: u32 unpacked size, u32 packed size (header
// included), u32 marker word, then literals, doubled markers and (marker, distance, length) codes.

#include <cstdint>
#include <vector>

namespace datakit {

std::vector<std::uint8_t> LzssPack(const std::vector<std::uint8_t>& data);

} // namespace datakit
