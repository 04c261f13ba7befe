#pragma once
// Writes DDS files field by field, so tests can make every pixel format the loader reads (FourCC,
// DX10 extension, RGB masks), cube maps, mip chains and broken headers.

#include <cstdint>
#include <string_view>
#include <vector>

namespace datakit {

struct DdsFile {
    std::uint32_t width = 4;
    std::uint32_t height = 4;
    std::uint32_t mipCount = 1;      // header value; 0 is written as is
    std::uint32_t pixelFlags = 0x41; // 0x4 FourCC, 0x40 RGB masks, 0x1 alpha mask
    std::uint32_t fourCc = 0;
    std::uint32_t bitCount = 32;
    std::uint32_t masks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}; // red, green, blue, alpha
    std::uint32_t caps2 = 0;      // 0xFE00: a cube map with all six faces
    std::uint32_t dxgiFormat = 0; // written (as the DX10 extension header) when fourCc is "DX10"
    // Pixel data after the header(s), faces and levels as the file stores them.
    std::vector<std::uint8_t> pixels;
};

constexpr std::uint32_t DdsFourCc(std::string_view text) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[0])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(text[3])) << 24;
}

// A file of 32-bit RGBA texels (masks R 0xFF, G 0xFF00, B 0xFF0000, A 0xFF000000), one level; `rgba`
// holds width x height texels, row 0 at the top.
DdsFile RgbaDds(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba);
// A file of the given DXGI format behind a DX10 extension header.
DdsFile Dx10Dds(std::uint32_t width, std::uint32_t height, std::uint32_t dxgiFormat,
                std::vector<std::uint8_t> pixels);

std::vector<std::uint8_t> DdsFileBytes(const DdsFile& file);

} // namespace datakit
