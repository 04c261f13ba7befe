// Any bytes as a height grid: bound, then asked plain and smooth heights at fixed and extreme points.
#include "Engine/Touch/HeightGrid.h"

#include <cstdint>
#include <limits>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    // A copy of its own size, so reads past the block are caught.
    std::vector<std::uint8_t> block(data, data + size);
    HeightGrid grid;
    if (!grid.Bind(block.data(), block.size())) {
        return 0;
    }
    constexpr float kBig = std::numeric_limits<float>::max();
    const float values[] = {0.0f, 0.5f, 3.0f, -2.0f, 1e6f, kBig, -kBig, std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    std::int32_t attribute = 0;
    for (float x : values) {
        for (float y : values) {
            for (float z : values) {
                grid.GetHeight(x, y, z, &attribute);
                grid.GetHeightSmooth(x, y, z, &attribute);
            }
        }
    }
    return 0;
}
