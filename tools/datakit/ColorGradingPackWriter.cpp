/*
 * Samples a grading function over an evenly spaced colour cube and packs the resulting tables as
 * images. The texel order chosen while sampling is already the row order of the image strip, so
 * packing hands the bytes over without rearranging them; a change to one side needs the same
 * change to the other.
 */
#include "tools/datakit/ColorGradingPackWriter.h"

#include "tools/datakit/TexturePackWriter.h"

#include <algorithm>
#include <cmath>

namespace datakit {

GradingTable MakeGradingTable(const std::function<std::array<float, 3>(float, float, float)>& grade) {
    constexpr std::uint32_t n = kGradingTableSize;
    GradingTable texels(std::size_t{n} * n * n * 4);
    // Clamping comes before the cast, so an out-of-range grade saturates instead of wrapping; 0.5
    // gives 127.5 and rounds to 128.
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    for (std::uint32_t g = 0; g < n; ++g) {
        for (std::uint32_t b = 0; b < n; ++b) {
            for (std::uint32_t r = 0; r < n; ++r) {
                // Dividing by n - 1 puts the first and last entries at 0 and 1, so black and white
                // are sampled themselves.
                const float scale = 1.0f / static_cast<float>(n - 1);
                const std::array<float, 3> out = grade(r * scale, g * scale, b * scale);
                // Green picks the row, blue the 16-texel slice and red the place in it: r = 3, g =
                // 2, b = 1 is texel 512 + 16 + 3 = 531, at byte 2124.
                std::uint8_t* texel = &texels[(std::size_t{g} * n * n + b * n + r) * 4];
                texel[0] = byte(out[0]);
                texel[1] = byte(out[1]);
                texel[2] = byte(out[2]);
                texel[3] = 255;
            }
        }
    }
    return texels;
}

// Entries come back as multiples of 17: red step 3 is 3 / 15, stored as 51.
GradingTable IdentityGradingTable() {
    return MakeGradingTable([](float r, float g, float b) { return std::array<float, 3>{r, g, b}; });
}

std::vector<std::uint8_t> ColorGradingPack(const std::vector<GradingTable>& tables) {
    constexpr std::size_t kTableBytes =
        std::size_t{kGradingTableSize} * kGradingTableSize * kGradingTableSize * 4;
    std::vector<std::vector<std::uint8_t>> images;
    for (const GradingTable& table : tables) {
        // A short or long table would be padded or cut to the image size, so it is refused whole.
        if (table.size() != kTableBytes) {
            return {};
        }
        DdsImage image;
        image.width = kGradingTableSize * kGradingTableSize;
        image.height = kGradingTableSize;
        image.pixels = table;
        images.push_back(DdsBytes(image));
    }
    return TexturePack(images);
}

} // namespace datakit
