/*
 * Serialises the touchable areas of 20 screens into one section whose offsets count from the
 * section's first byte.
 */
#include "tools/datakit/PointerHitAreaWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

int PointerAreaCountOfScreen(int screen) {
    static constexpr int kCounts[20] = {4, 8, 82, 41, 2, 201, 6, 5, 1, 7, 13, 94, 4, 6, 5, 7, 3, 10, 15, 10};
    return screen >= 0 && screen < 20 ? kCounts[screen] : 0;
}

PointerAreaSpec PointerRect(float x, float y, float width, float height) {
    PointerAreaSpec area;
    // Corners run row by row, not around the outline, so the third is bottom left.
    area.corners = {{{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}}};
    return area;
}

std::vector<std::uint8_t> PointerHitAreaSection(const std::array<std::vector<PointerAreaSpec>, 20>& screens) {
    ByteWriter out;
    out.Bytes("HITA", 4);
    out.Zeros(16);
    const std::size_t table = out.Size();
    out.Zeros(4 * screens.size());
    for (std::size_t s = 0; s < screens.size(); ++s) {
        if (screens[s].empty()) {
            continue;
        }
        // The table was reserved as zeros and is patched once a block's position is known; a
        // skipped screen keeps 0. The first block starts at 20 + 80 = 100, and if it holds two
        // areas the next starts at 100 + 16 + 2 * 56 = 228.
        out.PatchU32(table + 4 * s, static_cast<std::uint32_t>(out.Size()));
        out.U32(0);
        out.I32(static_cast<std::int32_t>(screens[s].size()));
        out.Zeros(8);
        for (const PointerAreaSpec& area : screens[s]) {
            out.Zeros(16);
            for (const auto& corner : area.corners) {
                out.F32(corner[0]);
                out.F32(corner[1]);
            }
            out.I32(area.shape);
            out.I32(0);
        }
    }
    return out.Take();
}

} // namespace datakit
