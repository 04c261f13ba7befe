#pragma once
// Texture packs for tests: data start, image count, data size, offsets from the data start, images.

#include <cstdint>
#include <cstring>
#include <vector>

namespace Vyxlib::testing {

inline std::vector<std::uint8_t> MakeTexturePack(const std::vector<std::vector<std::uint8_t>>& images,
                                                 std::uint32_t dataStart = 0) {
    const auto count = static_cast<std::uint32_t>(images.size());
    if (dataStart < 12 + 4 * count) {
        dataStart = 12 + 4 * count;
    }
    std::vector<std::uint32_t> header{dataStart, count, 0};
    for (const auto& image : images) {
        header.push_back(header[2]);
        header[2] += static_cast<std::uint32_t>(image.size());
    }
    std::vector<std::uint8_t> pack(dataStart);
    std::memcpy(pack.data(), header.data(), header.size() * 4);
    for (const auto& image : images) {
        pack.insert(pack.end(), image.begin(), image.end());
    }
    return pack;
}

} // namespace Vyxlib::testing
