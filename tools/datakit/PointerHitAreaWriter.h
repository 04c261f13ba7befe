#pragma once
// Writes the pointer hit-area section: a 20-byte header ("HITA"), the 20 screens' block offsets, then
// each screen's block (its area count and 56-byte area records, corners in layout pixels).

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

struct PointerAreaSpec {
    std::array<std::array<float, 2>, 4> corners{}; // top left, top right, bottom left, bottom right
    std::int32_t shape = 0;
};

// How many area numbers screen s (0..19) owns in the game's fixed table; 0 outside.
int PointerAreaCountOfScreen(int screen);

// The rectangle (x, y, width, height) in layout pixels, shape 0.
PointerAreaSpec PointerRect(float x, float y, float width, float height);

// screens[s] lists screen s's areas in area-number order; an empty list gives the screen no block.
std::vector<std::uint8_t> PointerHitAreaSection(const std::array<std::vector<PointerAreaSpec>, 20>& screens);

} // namespace datakit
