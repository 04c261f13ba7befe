/*
 * Binds a block of layered height cells in place and answers ground-height queries from it. Bind
 * checks the header, the parameters and each layer's cell range once and sets the members only
 * after that, so the queries index the block without checking it again. GetHeight picks the layer
 * a point's height falls in and walks down through LayerGround until a cell has ground;
 * GetHeightSmooth blends four such answers. The queries change no member, while Bind replaces all
 * that they read.
 */
#include "Engine/Touch/HeightGrid.h"

#include "Source_Dx11/System/ByteRead.h"
#include "platform/os/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::uint16_t kVersion = 2;
constexpr std::size_t kCellSize = 4;
constexpr std::uint8_t kNoGroundAttribute = 255;

// Compares by subtraction because offset + length could wrap. With size 100, offset 90 and length
// 20, 20 <= 10 fails; an offset past the size fails first, so size - offset can't drop below zero.
bool Fits(std::uint64_t offset, std::uint64_t length, std::size_t size) {
    return offset <= size && length <= size - offset;
}

bool IsPositiveFinite(float value) {
    return std::isfinite(value) && value > 0.0f;
}

} // namespace

bool HeightGrid::Bind(const void* block, std::size_t size) {
    // Emptied before any check, so each early return below leaves an unbound grid whose GetHeight
    // answers kNoGround.
    m_block = nullptr;
    m_layers = nullptr;
    m_params = {};
    if (block == nullptr) {
        return true;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    if (size < kHeaderSize || std::memcmp(bytes, "HGB", 4) != 0 || Vyxlib::ReadAs<std::uint16_t>(bytes, 4) != 0 ||
        Vyxlib::ReadAs<std::uint16_t>(bytes, 6) != kVersion) {
        platform::os::DebugPrint("HeightGrid: not a version-2 HGB block (%zu bytes)\n", size);
        return false;
    }
    const std::uint32_t paramsAt = Vyxlib::ReadAs<std::uint32_t>(bytes, 8);
    const std::uint32_t layersAt = Vyxlib::ReadAs<std::uint32_t>(bytes, 12);
    if (!Fits(paramsAt, sizeof(Params), size)) {
        platform::os::DebugPrint("HeightGrid: parameters at %u pass the block's %zu bytes\n", paramsAt, size);
        return false;
    }
    Params params;
    // Copied out instead of cast, since an offset in the block need not be aligned for floats.
    std::memcpy(&params, bytes + paramsAt, sizeof(params));
    // Every lookup divides by these; a grid without them answers nothing sensible.
    if (!IsPositiveFinite(params.cellX) || !IsPositiveFinite(params.cellZ) ||
        !IsPositiveFinite(params.layerThickness) || !std::isfinite(params.heightScale) ||
        !std::isfinite(params.baseHeight) || !std::isfinite(params.lowX) || !std::isfinite(params.lowZ)) {
        platform::os::DebugPrint("HeightGrid: cell sizes and layer thickness must be positive\n");
        return false;
    }
    if (!Fits(layersAt, static_cast<std::uint64_t>(params.layerCount) * sizeof(Layer), size)) {
        platform::os::DebugPrint("HeightGrid: %u layers at %u pass the block's %zu bytes\n", params.layerCount,
                                 layersAt, size);
        return false;
    }
    for (std::uint32_t n = 0; n < params.layerCount; ++n) {
        Layer layer;
        std::memcpy(&layer, bytes + layersAt + static_cast<std::size_t>(n) * sizeof(Layer), sizeof(layer));
        const std::uint64_t cells = static_cast<std::uint64_t>(layer.cellsX) * layer.cellsZ;
        if (!std::isfinite(layer.originX) || !std::isfinite(layer.originZ) ||
            !Fits(layer.dataOffset, cells * kCellSize, size)) {
            platform::os::DebugPrint("HeightGrid: layer %u (%u x %u cells at %u) does not fit the block's %zu bytes\n",
                                     n, layer.cellsX, layer.cellsZ, layer.dataOffset, size);
            return false;
        }
    }
    m_block = bytes;
    m_params = params;
    m_layers = bytes + layersAt;
    return true;
}

HeightGrid::Layer HeightGrid::LayerAt(std::uint32_t layer) const {
    Layer out;
    std::memcpy(&out, m_layers + static_cast<std::size_t>(layer) * sizeof(Layer), sizeof(out));
    return out;
}

// The height is raw value * heightScale + layer * layerThickness + baseHeight: raw 10, scale 0.5,
// layer 2, thickness 8 and base 100 give 5 + 16 + 100 = 121. On false neither output is written,
// so GetHeight can try the next layer with the same pointers.
bool HeightGrid::LayerGround(std::uint32_t layer, float x, float z, float* height, std::int32_t* attribute) const {
    const Layer cells = LayerAt(layer);
    // The negated comparisons also refuse NaN coordinates, which would otherwise reach the integer
    // casts below.
    if (cells.cellsX == 0 || cells.cellsZ == 0 || !(x >= cells.originX) || !(z >= cells.originZ)) {
        return false;
    }
    const float column = (x - cells.originX) / m_params.cellX;
    const float row = (z - cells.originZ) / m_params.cellZ;
    if (!(column < static_cast<float>(cells.cellsX)) || !(row < static_cast<float>(cells.cellsZ))) {
        return false;
    }
    // A float just below the count can still round to it.
    const std::uint64_t c = static_cast<std::uint64_t>(column);
    const std::uint64_t r = static_cast<std::uint64_t>(row);
    if (c >= cells.cellsX || r >= cells.cellsZ) {
        return false;
    }
    // Cells lie row by row. With cellsX 10, column 3 of row 2 is cell 23, 92 bytes past
    // dataOffset.
    const std::uint8_t* cell = m_block + cells.dataOffset + (r * cells.cellsX + c) * kCellSize;
    if (cell[2] == kNoGroundAttribute) {
        return false;
    }
    *height = static_cast<float>(Vyxlib::ReadAs<std::uint16_t>(cell)) * m_params.heightScale +
              static_cast<float>(layer) * m_params.layerThickness + m_params.baseHeight;
    if (attribute != nullptr) {
        *attribute = cell[2];
    }
    return true;
}

float HeightGrid::GetHeight(float x, float y, float z, std::int32_t* attribute) const {
    if (m_block == nullptr || m_params.layerCount == 0) {
        return kNoGround;
    }
    const float h = y - m_params.baseHeight;
    if (!(h >= 0.0f)) {
        return kNoGround;
    }
    // A point above every layer walks down into the top one: start there instead of stepping.
    const float level = h / m_params.layerThickness;
    std::uint32_t layer = m_params.layerCount - 1;
    // With a layer thickness of 4, a point 9 above the base has level 2.25 and starts in layer 2.
    // Comparing as floats first keeps a huge level away from the integer cast.
    if (level < static_cast<float>(m_params.layerCount)) {
        layer = std::min(layer, static_cast<std::uint32_t>(level));
    }
    for (;; --layer) {
        float height = 0.0f;
        if (LayerGround(layer, x, z, &height, attribute)) {
            return height;
        }
        // Tested before the decrement, because layer is unsigned and would wrap past 0.
        if (layer == 0) {
            return kNoGround;
        }
    }
}

float HeightGrid::GetHeightSmooth(float x, float y, float z, std::int32_t* attribute) const {
    // Below the low corner std::fmod would give a negative remainder, and the blend weights would
    // leave the range 0 to 1.
    if (m_block == nullptr || !(x >= m_params.lowX) || !(z >= m_params.lowZ)) {
        return kNoGround;
    }
    // With thickness 4, a point 7 above the base samples at 9 and starts in layer 2 instead of 1,
    // so ground just over a layer boundary is still found.
    const float sampleY = y + 0.5f * m_params.layerThickness;
    // Only this corner gets the attribute pointer, so the attribute is that of the cell under the
    // point.
    const float h00 = GetHeight(x, sampleY, z, attribute);
    const float h10 = GetHeight(x + m_params.cellX, sampleY, z);
    const float h01 = GetHeight(x, sampleY, z + m_params.cellZ);
    const float h11 = GetHeight(x + m_params.cellX, sampleY, z + m_params.cellZ);
    // With lowX 0 and cellX 2, x = 5.5 leaves a remainder of 1.5 and a weight of 0.75 toward the
    // next column.
    const float fx = std::fmod(x - m_params.lowX, m_params.cellX) / m_params.cellX;
    const float fz = std::fmod(z - m_params.lowZ, m_params.cellZ) / m_params.cellZ;
    const float near = h00 + (h10 - h00) * fx;
    const float far = h01 + (h11 - h01) * fx;
    return near + (far - near) * fz;
}
