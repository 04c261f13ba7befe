#pragma once
// The resident accessory mesh table (file 14386): for 70 characters x 8 costume pieces a u32
// custom-list flag and eight i16 mesh indices (negative = none); 20 bytes a piece, 11,200 in all.

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

using Bytes = std::vector<std::uint8_t>;

struct AccessoryMeshPiece {
    std::int32_t chara = 0; // 0..69
    std::int32_t piece = 0; // 0..7
    std::array<std::int16_t, 8> meshes{-1, -1, -1, -1, -1, -1, -1, -1};
};

// Pieces not listed have the flag 0 (every mesh shows); listed pieces have the flag 1.
Bytes BuildAccessoryMeshTable(const std::vector<AccessoryMeshPiece>& pieces);

} // namespace datakit
