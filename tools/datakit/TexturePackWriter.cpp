/*
 * Works in two layers: DdsBytes turns one image into a complete DDS file, and TexturePack joins
 * finished files behind an offset table without looking into them. LevelBytes holds the size rule
 * for one mip level; both the header's size field for compressed images and the pixel total from
 * DdsPixelBytes come from it, so header and data agree.
 */
#include "tools/datakit/TexturePackWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <algorithm>

namespace datakit {
namespace {

std::uint64_t LevelBytes(DdsFormat format, std::uint32_t width, std::uint32_t height) {
    if (format == DdsFormat::kRgba8) {
        return 4ull * width * height;
    }
    // Block formats store whole 4 x 4 blocks, so sizes round up: a 6 x 4 BC1 level is 2 * 1
    // blocks, 16 bytes.
    const std::uint64_t blocks =
        std::max(1u, (width + 3) / 4) * static_cast<std::uint64_t>(std::max(1u, (height + 3) / 4));
    return blocks * (format == DdsFormat::kBc1 ? 8 : 16);
}

} // namespace

std::uint64_t DdsPixelBytes(const DdsImage& image) {
    std::uint64_t total = 0;
    std::uint32_t width = image.width;
    std::uint32_t height = image.height;
    // A mip count of 0 is treated as 1. Sides halve but stop at 1: an 8 x 2 RGBA image with three
    // levels takes 64 + 16 + 8 = 88 bytes.
    for (std::uint32_t level = 0; level < std::max(1u, image.mipCount); ++level) {
        total += LevelBytes(image.format, width, height);
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
    return total;
}

std::vector<std::uint8_t> DdsBytes(const DdsImage& image) {
    constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                            kMipCount = 0x20000, kLinearSize = 0x80000;
    const bool compressed = image.format != DdsFormat::kRgba8;
    ByteWriter out;
    out.Bytes("DDS ", 4);
    out.U32(124);
    out.U32(kCaps | kHeight | kWidth | kPixelFormat | (image.mipCount > 1 ? kMipCount : 0) |
            (compressed ? kLinearSize : kPitch));
    out.U32(image.height);
    out.U32(image.width);
    // Must match the flag set above: the whole top level in bytes for compressed data, one row in
    // bytes for RGBA.
    out.U32(static_cast<std::uint32_t>(compressed ? LevelBytes(image.format, image.width, image.height)
                                                  : 4ull * image.width));
    out.U32(0); // depth
    out.U32(std::max(1u, image.mipCount));
    out.Zeros(11 * 4);
    // Pixel format.
    out.U32(32);
    if (compressed) {
        out.U32(0x4); // four-cc
        out.Bytes(image.format == DdsFormat::kBc1 ? "DXT1" : "DXT5", 4);
        out.Zeros(5 * 4);
    } else {
        out.U32(0x41); // RGB with alpha
        out.U32(0);
        out.U32(32);
        // Masks for red, green, blue and alpha; red in the lowest byte means the pixels lie in
        // memory as R, G, B, A.
        out.U32(0x000000FF);
        out.U32(0x0000FF00);
        out.U32(0x00FF0000);
        out.U32(0xFF000000);
    }
    out.U32(0x1000 | (image.mipCount > 1 ? 0x400008u : 0u)); // texture (+ mipmap, complex)
    out.Zeros(4 * 4);
    const std::uint64_t bytes = DdsPixelBytes(image);
    if (image.pixels.empty()) {
        std::vector<std::uint8_t> fill(bytes, image.fill);
        out.Bytes(fill.data(), fill.size());
    } else {
        std::vector<std::uint8_t> pixels = image.pixels;
        // Short pixel data is padded with zeros and long data cut, so the file has exactly the
        // size its header implies.
        pixels.resize(bytes, 0);
        out.Bytes(pixels.data(), pixels.size());
    }
    return out.Take();
}

std::vector<std::uint8_t> TexturePack(const std::vector<std::vector<std::uint8_t>>& images,
                                      std::uint32_t dataStart) {
    const auto count = static_cast<std::uint32_t>(images.size());
    const std::uint32_t header = 12 + 4 * count;
    // A start inside the header, 0 included, moves to the next multiple of 16: three images need
    // 24 bytes and start at 32. A start past the header is kept as given, aligned or not.
    if (dataStart < header) {
        dataStart = (header + 15) / 16 * 16;
    }
    ByteWriter out;
    out.U32(dataStart);
    out.U32(count);
    out.U32(0); // data size, patched below
    std::uint32_t offset = 0;
    for (const auto& image : images) {
        out.U32(offset);
        offset += static_cast<std::uint32_t>(image.size());
    }
    out.Zeros(dataStart - out.Size());
    for (const auto& image : images) {
        out.Bytes(image.data(), image.size());
    }
    // After the loop offset is the sum of all image sizes, as the images follow each other without
    // padding.
    out.PatchU32(8, offset);
    return out.Take();
}

} // namespace datakit
