#pragma once
// Writes a height grid ("HGB", version 2): the header, the eight parameters, the layer table and each
// layer's cells. The layout tells tests where each part landed, to break it.

#include <cstdint>
#include <vector>

namespace datakit {

struct HeightCell {
    std::uint16_t height = 0;         // in steps of the height scale
    std::uint8_t attribute = 255;     // 255: no ground
};

struct HeightLayer {
    float originX = 0.0f;
    float originZ = 0.0f;
    std::uint32_t cellsX = 0;
    std::uint32_t cellsZ = 0;
    std::vector<HeightCell> cells; // row-major, cellsX a row
};

struct HeightGridParams {
    float heightScale = 0.01f;
    float lowX = 0.0f;
    float baseHeight = 0.0f;
    float lowZ = 0.0f;
    float cellX = 1.0f;
    float layerThickness = 4.0f;
    float cellZ = 1.0f;
};

struct HeightGridLayout {
    std::uint32_t paramsAt = 0;
    std::uint32_t layersAt = 0;
    std::vector<std::uint32_t> cellsAt; // per layer
};

std::vector<std::uint8_t> BuildHeightGrid(const HeightGridParams& params, const std::vector<HeightLayer>& layers,
                                          HeightGridLayout* layout = nullptr);

} // namespace datakit
