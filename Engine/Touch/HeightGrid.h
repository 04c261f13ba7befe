#pragma once
// A ground-height map in layers ("HGB" blocks): for a point, the height of the highest ground at or
// below it and that ground's attribute, or a bilinear height across four cells. An alternative to the
// collision mesh for ground queries; the block is bound in place and must outlive the grid.

#include "Source_Dx11/System/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <limits>

class HeightGrid {
public:
    // What a query answers where there is no ground.
    static constexpr float kNoGround = std::numeric_limits<float>::lowest();

    // Null empties the grid (and succeeds). A block whose header, parameters or layers do not hold
    // inside its size is refused with a debug-log line and leaves the grid empty.
    bool Bind(const void* block, std::size_t size);
    bool IsBound() const { return m_block != nullptr; }

    // The ground under (x, y, z); the cell's attribute goes to `attribute` when there is ground.
    float GetHeight(float x, float y, float z, std::int32_t* attribute = nullptr) const;
    float GetHeight(const Vector4& position, std::int32_t* attribute = nullptr) const {
        return GetHeight(position.x, position.y, position.z, attribute);
    }
    // The four cells around the point blended; far below any ground when a corner has none.
    float GetHeightSmooth(float x, float y, float z, std::int32_t* attribute = nullptr) const;
    float GetHeightSmooth(const Vector4& position, std::int32_t* attribute = nullptr) const {
        return GetHeightSmooth(position.x, position.y, position.z, attribute);
    }

private:
    struct Params {
        float heightScale;
        float lowX;
        float baseHeight;
        float lowZ;
        float cellX;
        float layerThickness;
        float cellZ;
        std::uint32_t layerCount;
    };
    struct Layer {
        float originX;
        float originZ;
        std::uint32_t cellsX;
        std::uint32_t cellsZ;
        std::uint32_t dataOffset;
    };
    static_assert(sizeof(Params) == 32 && sizeof(Layer) == 20);

    // The ground of layer `layer` under (x, z), if its cell has any.
    bool LayerGround(std::uint32_t layer, float x, float z, float* height, std::int32_t* attribute) const;
    Layer LayerAt(std::uint32_t layer) const;

    const std::uint8_t* m_block = nullptr;
    Params m_params{};
    const std::uint8_t* m_layers = nullptr; // m_params.layerCount records
};
