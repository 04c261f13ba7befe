#pragma once
// Writes the move-list data (file 14409): a block whose section 0 names each character's block by
// word 5 + c; a character's block names each style's three step records by word 5 + s of its section 0.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datakit {

struct ComboStep {
    std::int32_t button = -1; // -1 empty, 0 square, 1 triangle
    std::uint8_t mark = 0;
    std::uint8_t hold = 0;
    std::uint8_t rapid = 0;
    std::uint8_t unlock = 0; // the style value that opens the step
    std::int32_t link[2][2] = {{-1, -1}, {-1, -1}};
};

// Three records of 18 steps (nine square, nine triangle).
using ComboStyle = std::array<std::array<ComboStep, 18>, 3>;

struct ComboChara {
    std::vector<std::optional<ComboStyle>> styles; // none: word 0
};

std::vector<std::uint8_t> BuildComboData(const std::vector<std::optional<ComboChara>>& charas);

} // namespace datakit
