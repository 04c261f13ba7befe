#pragma once
// Writes colour-grading table packs: a texture pack whose images are 16 x 16 x 16 tables, each a
// 256 x 16 RGBA8 DDS strip of blue slices (texel (16 b + r, g) is the output for input (r, g, b) / 15).

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace datakit {

inline constexpr std::uint32_t kGradingTableSize = 16;

// RGBA8 texels of one table, row 0 (green 0) first.
using GradingTable = std::vector<std::uint8_t>;

// A table whose entry for input (r, g, b) in 0..1 is `grade` of it (each channel clamped to 0..1).
GradingTable MakeGradingTable(const std::function<std::array<float, 3>(float, float, float)>& grade);
GradingTable IdentityGradingTable();
// Empty when a table does not hold exactly 16 x 16 x 16 texels.
std::vector<std::uint8_t> ColorGradingPack(const std::vector<GradingTable>& tables);

} // namespace datakit
