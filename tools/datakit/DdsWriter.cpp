/*
 * Describes a texture as a plain struct, then serialises it. The two makers only fill in fields,
 * so a caller can alter the result before it is turned into bytes; the writer copies most values
 * as given and derives the flag words from the mip count, the cube caps and the FourCC.
 */
#include "tools/datakit/DdsWriter.h"

#include "tools/datakit/ByteWriter.h"

#include <utility>

namespace datakit {

// The pixel format comes from the struct's defaults, which already describe 32-bit RGBA.
DdsFile RgbaDds(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> rgba) {
    DdsFile file;
    file.width = width;
    file.height = height;
    file.pixels = std::move(rgba);
    return file;
}

DdsFile Dx10Dds(std::uint32_t width, std::uint32_t height, std::uint32_t dxgiFormat,
                std::vector<std::uint8_t> pixels) {
    DdsFile file;
    file.width = width;
    file.height = height;
    // The format now lives in the extension header, so the bit count and masks are cleared.
    file.pixelFlags = 0x4;
    file.fourCc = DdsFourCc("DX10");
    file.bitCount = 0;
    file.masks[0] = file.masks[1] = file.masks[2] = file.masks[3] = 0;
    file.dxgiFormat = dxgiFormat;
    file.pixels = std::move(pixels);
    return file;
}

std::vector<std::uint8_t> DdsFileBytes(const DdsFile& file) {
    constexpr std::uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPixelFormat = 0x1000,
                            kMipCount = 0x20000;
    ByteWriter out;
    out.Bytes("DDS ", 4);
    out.U32(124);
    // One plain level gives 0x1007, several levels 0x21007. A mip count of 0 is written below but
    // does not set the flag.
    out.U32(kCaps | kHeight | kWidth | kPixelFormat | (file.mipCount > 1 ? kMipCount : 0));
    out.U32(file.height);
    out.U32(file.width);
    out.U32(0); // pitch or linear size: not read
    out.U32(0); // depth
    out.U32(file.mipCount);
    out.Zeros(11 * 4);
    out.U32(32); // pixel-format size
    out.U32(file.pixelFlags);
    out.U32(file.fourCc);
    out.U32(file.bitCount);
    for (const std::uint32_t mask : file.masks) {
        out.U32(mask);
    }
    // Mip chains add the mipmap and complex bits, cube maps the complex bit: 0x401008 for several
    // levels, 0x1008 for a one-level cube.
    out.U32(0x1000 | (file.mipCount > 1 ? 0x400008u : 0u) | (file.caps2 != 0 ? 0x8u : 0u));
    out.U32(file.caps2);
    out.Zeros(3 * 4);
    // These 20 bytes move the pixels from offset 128 to 148.
    if (file.fourCc == DdsFourCc("DX10")) {
        out.U32(file.dxgiFormat);
        out.U32(3); // resource dimension: 2-D texture
        out.U32(file.caps2 != 0 ? 0x4u : 0u);
        out.U32(1); // array size (cubes count as one)
        out.U32(0);
    }
    // The pixel size is not compared with the width, height or level count.
    out.Bytes(file.pixels.data(), file.pixels.size());
    return out.Take();
}

} // namespace datakit
