#pragma once
// Writes the virtual room's obstacle file: an i32 count, then 48-byte records (position, rotation, then
// width, height and depth, three spare words).

#include "tools/datakit/BinBlockWriter.h"

#include <array>
#include <vector>

namespace datakit {

struct ObstacleDesc {
    std::array<float, 3> position{};
    std::array<float, 3> rotation{};
    float width = 1.0f;
    float height = 1.0f;
    float depth = 1.0f;
};

Bytes ObstacleFile(const std::vector<ObstacleDesc>& obstacles);

} // namespace datakit
