/*
 * Writes the grid in one forward pass: fixed header and parameters, then the layer table, then all
 * cells. The cell offsets are worked out from the sizes before any cell is written, so both loops
 * must visit the layers in the same order.
 */
#include "tools/datakit/HeightGridWriter.h"

#include "tools/datakit/ByteWriter.h"

namespace datakit {

std::vector<std::uint8_t> BuildHeightGrid(const HeightGridParams& params, const std::vector<HeightLayer>& layers,
                                          HeightGridLayout* layout) {
    constexpr std::uint32_t kParamsAt = 16;
    constexpr std::uint32_t kLayersAt = kParamsAt + 32;
    ByteWriter out;
    // Four bytes, so the string's terminating zero is part of the mark.
    out.Bytes("HGB", 4);
    out.U16(0);
    out.U16(2);
    out.U32(kParamsAt);
    out.U32(kLayersAt);
    out.F32(params.heightScale);
    out.F32(params.lowX);
    out.F32(params.baseHeight);
    out.F32(params.lowZ);
    out.F32(params.cellX);
    out.F32(params.layerThickness);
    out.F32(params.cellZ);
    out.U32(static_cast<std::uint32_t>(layers.size()));
    HeightGridLayout where{kParamsAt, kLayersAt, {}};
    std::uint32_t cellsAt = kLayersAt + static_cast<std::uint32_t>(layers.size()) * 20;
    for (const HeightLayer& layer : layers) {
        out.F32(layer.originX);
        out.F32(layer.originZ);
        out.U32(layer.cellsX);
        out.U32(layer.cellsZ);
        out.U32(cellsAt);
        where.cellsAt.push_back(cellsAt);
        // Four bytes a cell, counted from the cells supplied, which must therefore number cellsX
        // times cellsZ. With two layers the first starts at 48 + 40 = 88; if it has 6 cells, the
        // second starts at 112.
        cellsAt += static_cast<std::uint32_t>(layer.cells.size()) * 4;
    }
    for (const HeightLayer& layer : layers) {
        for (const HeightCell& cell : layer.cells) {
            out.U16(cell.height);
            out.U8(cell.attribute);
            out.U8(0);
        }
    }
    if (layout != nullptr) {
        *layout = where;
    }
    return out.Take();
}

} // namespace datakit
