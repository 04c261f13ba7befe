#pragma once
// Writes DDS images and the texture pack that carries them: data start, image count, data size,
// the image offsets (from the data start), then the images.

#include <cstdint>
#include <vector>

namespace datakit {

enum class DdsFormat { kRgba8, kBc1, kBc3 };

struct DdsImage {
    std::uint32_t width = 4;
    std::uint32_t height = 4;
    std::uint32_t mipCount = 1;
    DdsFormat format = DdsFormat::kRgba8;
    // Every mip level, largest first; when empty the levels are filled with `fill`.
    std::vector<std::uint8_t> pixels;
    std::uint8_t fill = 0;
};

// Bytes of all mip levels of the image.
std::uint64_t DdsPixelBytes(const DdsImage& image);
std::vector<std::uint8_t> DdsBytes(const DdsImage& image);

// A pack of the given complete image files; `dataStart` is the offset of the first image (at least the
// header, rounded up to 16 when 0).
std::vector<std::uint8_t> TexturePack(const std::vector<std::vector<std::uint8_t>>& images,
                                      std::uint32_t dataStart = 0);

} // namespace datakit
