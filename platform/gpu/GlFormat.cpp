/*
 * Translates the DXGI-numbered formats into OpenGL terms through two constant tables, one for
 * textures and one for vertex attributes. FindGlFormat scans the first, and the size and
 * classification functions all go through it, so a format's row alone decides what they answer.
 * FindGlVertexFormat scans the second, much shorter table, so a format that works for textures may
 * still have no vertex form. Nothing here is mutable, so calls need no lock, setup or current
 * context. Numbers without a row come out as null, false or zero.
 */
#include "platform/gpu/GlFormat.h"

#include <array>

namespace platform::gpu {
namespace {

// Marks rows whose channels need no remapping. The exceptions are kA8Unorm, whose single channel
// is stored as red in GL_R8; the B8G8R8X8 formats, whose fourth byte is not alpha; and
// kX24TypelessG8Uint, since GL returns sampled stencil in red while Direct3D has it in green.
constexpr Swizzle kNo = Swizzle::kNone;
// Marks color rows; depth and stencil rows spell their plane out. A row reads: format, bytes per
// texel or block, block flag, GL internal format, depth internal format or 0, transfer format and
// type, swizzle, plane, integer flag. GL has no typeless storage, so typeless rows name a concrete
// format, such as GL_RGBA8 for kR8G8B8A8Typeless. Block rows have 0 for transfer format and type,
// because compressed uploads are described by the internal format instead. The B8G8R8A8 rows store
// RGBA and leave the byte order to the GL_BGRA transfer format.
constexpr Plane kC = Plane::kColor;

// clang-format off
constexpr std::array kFormats = {
    GlFormat{Format::kR32G32B32A32Typeless, 16, false, GL_RGBA32F, 0, GL_RGBA, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kR32G32B32A32Float, 16, false, GL_RGBA32F, 0, GL_RGBA, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kR32G32B32A32Uint, 16, false, GL_RGBA32UI, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT, kNo, kC, true},
    GlFormat{Format::kR32G32B32A32Sint, 16, false, GL_RGBA32I, 0, GL_RGBA_INTEGER, GL_INT, kNo, kC, true},
    GlFormat{Format::kR32G32B32Typeless, 12, false, GL_RGB32F, 0, GL_RGB, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kR32G32B32Float, 12, false, GL_RGB32F, 0, GL_RGB, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kR32G32B32Uint, 12, false, GL_RGB32UI, 0, GL_RGB_INTEGER, GL_UNSIGNED_INT, kNo, kC, true},
    GlFormat{Format::kR32G32B32Sint, 12, false, GL_RGB32I, 0, GL_RGB_INTEGER, GL_INT, kNo, kC, true},
    GlFormat{Format::kR16G16B16A16Typeless, 8, false, GL_RGBA16, 0, GL_RGBA, GL_UNSIGNED_SHORT, kNo, kC, false},
    GlFormat{Format::kR16G16B16A16Float, 8, false, GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT, kNo, kC, false},
    GlFormat{Format::kR16G16B16A16Unorm, 8, false, GL_RGBA16, 0, GL_RGBA, GL_UNSIGNED_SHORT, kNo, kC, false},
    GlFormat{Format::kR16G16B16A16Uint, 8, false, GL_RGBA16UI, 0, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, kNo, kC, true},
    GlFormat{Format::kR16G16B16A16Snorm, 8, false, GL_RGBA16_SNORM, 0, GL_RGBA, GL_SHORT, kNo, kC, false},
    GlFormat{Format::kR16G16B16A16Sint, 8, false, GL_RGBA16I, 0, GL_RGBA_INTEGER, GL_SHORT, kNo, kC, true},
    GlFormat{Format::kR32G32Typeless, 8, false, GL_RG32F, 0, GL_RG, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kR32G32Float, 8, false, GL_RG32F, 0, GL_RG, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kR32G32Uint, 8, false, GL_RG32UI, 0, GL_RG_INTEGER, GL_UNSIGNED_INT, kNo, kC, true},
    GlFormat{Format::kR32G32Sint, 8, false, GL_RG32I, 0, GL_RG_INTEGER, GL_INT, kNo, kC, true},
    GlFormat{Format::kR10G10B10A2Typeless, 4, false, GL_RGB10_A2, 0, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, kNo, kC, false},
    GlFormat{Format::kR10G10B10A2Unorm, 4, false, GL_RGB10_A2, 0, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, kNo, kC, false},
    GlFormat{Format::kR10G10B10A2Uint, 4, false, GL_RGB10_A2UI, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV, kNo, kC, true},
    GlFormat{Format::kR11G11B10Float, 4, false, GL_R11F_G11F_B10F, 0, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, kNo, kC, false},
    GlFormat{Format::kR8G8B8A8Typeless, 4, false, GL_RGBA8, 0, GL_RGBA, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kR8G8B8A8Unorm, 4, false, GL_RGBA8, 0, GL_RGBA, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kR8G8B8A8UnormSrgb, 4, false, GL_SRGB8_ALPHA8, 0, GL_RGBA, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kR8G8B8A8Uint, 4, false, GL_RGBA8UI, 0, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE, kNo, kC, true},
    GlFormat{Format::kR8G8B8A8Snorm, 4, false, GL_RGBA8_SNORM, 0, GL_RGBA, GL_BYTE, kNo, kC, false},
    GlFormat{Format::kR8G8B8A8Sint, 4, false, GL_RGBA8I, 0, GL_RGBA_INTEGER, GL_BYTE, kNo, kC, true},
    GlFormat{Format::kR16G16Typeless, 4, false, GL_RG16, 0, GL_RG, GL_UNSIGNED_SHORT, kNo, kC, false},
    GlFormat{Format::kR16G16Float, 4, false, GL_RG16F, 0, GL_RG, GL_HALF_FLOAT, kNo, kC, false},
    GlFormat{Format::kR16G16Unorm, 4, false, GL_RG16, 0, GL_RG, GL_UNSIGNED_SHORT, kNo, kC, false},
    GlFormat{Format::kR16G16Uint, 4, false, GL_RG16UI, 0, GL_RG_INTEGER, GL_UNSIGNED_SHORT, kNo, kC, true},
    GlFormat{Format::kR16G16Snorm, 4, false, GL_RG16_SNORM, 0, GL_RG, GL_SHORT, kNo, kC, false},
    GlFormat{Format::kR16G16Sint, 4, false, GL_RG16I, 0, GL_RG_INTEGER, GL_SHORT, kNo, kC, true},
    GlFormat{Format::kR32Typeless, 4, false, GL_R32F, GL_DEPTH_COMPONENT32F, GL_RED, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kD32Float, 4, false, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, kNo, Plane::kDepth, false},
    GlFormat{Format::kR32Float, 4, false, GL_R32F, GL_DEPTH_COMPONENT32F, GL_RED, GL_FLOAT, kNo, kC, false},
    GlFormat{Format::kR32Uint, 4, false, GL_R32UI, 0, GL_RED_INTEGER, GL_UNSIGNED_INT, kNo, kC, true},
    GlFormat{Format::kR32Sint, 4, false, GL_R32I, 0, GL_RED_INTEGER, GL_INT, kNo, kC, true},
    GlFormat{Format::kR24G8Typeless, 4, false, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, kNo, Plane::kDepthStencil, false},
    GlFormat{Format::kD24UnormS8Uint, 4, false, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, kNo, Plane::kDepthStencil, false},
    GlFormat{Format::kR24UnormX8Typeless, 4, false, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, kNo, Plane::kDepth, false},
    GlFormat{Format::kX24TypelessG8Uint, 4, false, GL_DEPTH24_STENCIL8, GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, Swizzle::kStencilInG, Plane::kStencil, true},
    GlFormat{Format::kR8G8Typeless, 2, false, GL_RG8, 0, GL_RG, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kR8G8Unorm, 2, false, GL_RG8, 0, GL_RG, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kR8G8Uint, 2, false, GL_RG8UI, 0, GL_RG_INTEGER, GL_UNSIGNED_BYTE, kNo, kC, true},
    GlFormat{Format::kR8G8Snorm, 2, false, GL_RG8_SNORM, 0, GL_RG, GL_BYTE, kNo, kC, false},
    GlFormat{Format::kR8G8Sint, 2, false, GL_RG8I, 0, GL_RG_INTEGER, GL_BYTE, kNo, kC, true},
    GlFormat{Format::kR16Typeless, 2, false, GL_R16, GL_DEPTH_COMPONENT16, GL_RED, GL_UNSIGNED_SHORT, kNo, kC, false},
    GlFormat{Format::kR16Float, 2, false, GL_R16F, 0, GL_RED, GL_HALF_FLOAT, kNo, kC, false},
    GlFormat{Format::kD16Unorm, 2, false, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, kNo, Plane::kDepth, false},
    GlFormat{Format::kR16Unorm, 2, false, GL_R16, GL_DEPTH_COMPONENT16, GL_RED, GL_UNSIGNED_SHORT, kNo, kC, false},
    GlFormat{Format::kR16Uint, 2, false, GL_R16UI, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT, kNo, kC, true},
    GlFormat{Format::kR16Snorm, 2, false, GL_R16_SNORM, 0, GL_RED, GL_SHORT, kNo, kC, false},
    GlFormat{Format::kR16Sint, 2, false, GL_R16I, 0, GL_RED_INTEGER, GL_SHORT, kNo, kC, true},
    GlFormat{Format::kR8Typeless, 1, false, GL_R8, 0, GL_RED, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kR8Unorm, 1, false, GL_R8, 0, GL_RED, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kR8Uint, 1, false, GL_R8UI, 0, GL_RED_INTEGER, GL_UNSIGNED_BYTE, kNo, kC, true},
    GlFormat{Format::kR8Snorm, 1, false, GL_R8_SNORM, 0, GL_RED, GL_BYTE, kNo, kC, false},
    GlFormat{Format::kR8Sint, 1, false, GL_R8I, 0, GL_RED_INTEGER, GL_BYTE, kNo, kC, true},
    GlFormat{Format::kA8Unorm, 1, false, GL_R8, 0, GL_RED, GL_UNSIGNED_BYTE, Swizzle::kAlphaOnly, kC, false},
    GlFormat{Format::kBC1Typeless, 8, true, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC1Unorm, 8, true, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC1UnormSrgb, 8, true, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC2Typeless, 16, true, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC2Unorm, 16, true, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC2UnormSrgb, 16, true, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC3Typeless, 16, true, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC3Unorm, 16, true, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC3UnormSrgb, 16, true, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC4Typeless, 8, true, GL_COMPRESSED_RED_RGTC1, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC4Unorm, 8, true, GL_COMPRESSED_RED_RGTC1, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC4Snorm, 8, true, GL_COMPRESSED_SIGNED_RED_RGTC1, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC5Typeless, 16, true, GL_COMPRESSED_RG_RGTC2, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC5Unorm, 16, true, GL_COMPRESSED_RG_RGTC2, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC5Snorm, 16, true, GL_COMPRESSED_SIGNED_RG_RGTC2, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kB8G8R8A8Unorm, 4, false, GL_RGBA8, 0, GL_BGRA, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kB8G8R8X8Unorm, 4, false, GL_RGBA8, 0, GL_BGRA, GL_UNSIGNED_BYTE, Swizzle::kOpaque, kC, false},
    GlFormat{Format::kB8G8R8A8Typeless, 4, false, GL_RGBA8, 0, GL_BGRA, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kB8G8R8A8UnormSrgb, 4, false, GL_SRGB8_ALPHA8, 0, GL_BGRA, GL_UNSIGNED_BYTE, kNo, kC, false},
    GlFormat{Format::kB8G8R8X8Typeless, 4, false, GL_RGBA8, 0, GL_BGRA, GL_UNSIGNED_BYTE, Swizzle::kOpaque, kC, false},
    GlFormat{Format::kB8G8R8X8UnormSrgb, 4, false, GL_SRGB8_ALPHA8, 0, GL_BGRA, GL_UNSIGNED_BYTE, Swizzle::kOpaque, kC, false},
    GlFormat{Format::kBC6HTypeless, 16, true, GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC6HUf16, 16, true, GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC6HSf16, 16, true, GL_COMPRESSED_RGB_BPTC_SIGNED_FLOAT, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC7Typeless, 16, true, GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC7Unorm, 16, true, GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0, 0, kNo, kC, false},
    GlFormat{Format::kBC7UnormSrgb, 16, true, GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM, 0, 0, 0, kNo, kC, false},
};
// clang-format on

} // namespace

// Linear search over about ninety rows, repeated on every call, so code that needs several
// properties of one format does better to keep the pointer. It points into the constant table: it
// stays valid for the whole run and must not be freed.
const GlFormat* FindGlFormat(Format format) {
    for (const GlFormat& entry : kFormats) {
        if (entry.format == format) {
            return &entry;
        }
    }
    // Reached for kUnknown and for numbers in the gaps of the enum, such as 66 to 69, which a cast
    // from file data can produce. Every other named Format has a row.
    return nullptr;
}

// Typeless formats count as supported too. The answer covers the texture table only; for vertex
// input, FindGlVertexFormat decides.
bool IsSupportedFormat(Format format) {
    return FindGlFormat(format) != nullptr;
}

bool IsBlockCompressed(Format format) {
    const GlFormat* entry = FindGlFormat(format);
    // An unsupported format also gives false, so false does not prove that the format has plain
    // texels.
    return entry != nullptr && entry->block;
}

bool IsDepthFormat(Format format) {
    const GlFormat* entry = FindGlFormat(format);
    // Goes by the plane, not by the name or the depth internal format. kR24G8Typeless,
    // kR24UnormX8Typeless and kX24TypelessG8Uint therefore count as depth formats, while
    // kR32Typeless and kR16Typeless do not, although their rows carry a depth internal format.
    return entry != nullptr && entry->plane != Plane::kColor;
}

std::uint32_t FormatElementBytes(Format format) {
    const GlFormat* entry = FindGlFormat(format);
    // The unit depends on the format: kR8G8B8A8Unorm gives 4 per texel, kBC1Unorm gives 8 per
    // block of 16 texels. Check for 0 before dividing by the result.
    return entry != nullptr ? entry->elementBytes : 0;
}

std::uint32_t RowPitch(Format format, std::uint32_t width) {
    const GlFormat* entry = FindGlFormat(format);
    if (entry == nullptr) {
        return 0;
    }
    // Rounds up to whole blocks before multiplying, so a partial block still takes its full size:
    // kBC1Unorm at width 5 gives (5 + 3) / 4 = 2 blocks, 16 bytes, and the small mip levels of
    // width 1 or 2 still take 8. Plain texels are packed without padding: kR8Unorm at width 5
    // gives 5 bytes, which does not match GL's default 4-byte row alignment. The result is 32 bits
    // wide, so 16-byte texels wrap from a width of 2^28.
    return entry->block ? (width + 3) / 4 * entry->elementBytes : width * entry->elementBytes;
}

std::size_t LevelSize(Format format, std::uint32_t width, std::uint32_t height) {
    // Counts rows of blocks for compressed formats, to match the unit of RowPitch. A kBC3Unorm
    // level of 10 x 6 has 2 block rows of 3 * 16 = 48 bytes, 96 in all. The type is size_t so that
    // the product below is not cut to 32 bits where size_t is wider: 16384 x 16384 texels of 16
    // bytes come to exactly 2^32.
    const std::size_t rows = IsBlockCompressed(format) ? (height + 3) / 4 : height;
    // For an unsupported format the pitch is 0, and so is the size.
    return rows * RowPitch(format, width);
}

namespace {

// clang-format off
constexpr GlVertexFormat kVertexFormats[] = {
    {Format::kR32G32B32A32Float, 4, GL_FLOAT, false, false},
    {Format::kR32G32B32Float, 3, GL_FLOAT, false, false},
    {Format::kR32G32Float, 2, GL_FLOAT, false, false},
    {Format::kR32Float, 1, GL_FLOAT, false, false},
    {Format::kR32G32B32A32Uint, 4, GL_UNSIGNED_INT, false, true},
    {Format::kR32G32B32A32Sint, 4, GL_INT, false, true},
    {Format::kR32G32Uint, 2, GL_UNSIGNED_INT, false, true},
    {Format::kR32Uint, 1, GL_UNSIGNED_INT, false, true},
    {Format::kR32Sint, 1, GL_INT, false, true},
    {Format::kR16G16B16A16Float, 4, GL_HALF_FLOAT, false, false},
    {Format::kR16G16Float, 2, GL_HALF_FLOAT, false, false},
    {Format::kR16G16B16A16Snorm, 4, GL_SHORT, true, false},
    {Format::kR16G16B16A16Unorm, 4, GL_UNSIGNED_SHORT, true, false},
    {Format::kR16G16Snorm, 2, GL_SHORT, true, false},
    {Format::kR16G16Unorm, 2, GL_UNSIGNED_SHORT, true, false},
    {Format::kR16G16B16A16Uint, 4, GL_UNSIGNED_SHORT, false, true},
    {Format::kR16G16B16A16Sint, 4, GL_SHORT, false, true},
    {Format::kR8G8B8A8Unorm, 4, GL_UNSIGNED_BYTE, true, false},
    {Format::kR8G8B8A8Snorm, 4, GL_BYTE, true, false},
    {Format::kR8G8B8A8Uint, 4, GL_UNSIGNED_BYTE, false, true},
    {Format::kR8G8B8A8Sint, 4, GL_BYTE, false, true},
    {Format::kB8G8R8A8Unorm, GL_BGRA, GL_UNSIGNED_BYTE, true, false},
};
// clang-format on

} // namespace

// Looks up how a vertex attribute is fetched: component count, component type, normalized flag,
// integer flag. Normalized rows scale to a unit range, so a byte of 255 in kR8G8B8A8Unorm reads as
// 1.0, while in kR8G8B8A8Uint it stays the integer 255. The count for kB8G8R8A8Unorm is the
// constant GL_BGRA, which GL accepts in place of a size for normalized bytes, so never compute a
// stride from that field; FormatElementBytes has the size of every format listed here.
const GlVertexFormat* FindGlVertexFormat(Format format) {
    for (const GlVertexFormat& entry : kVertexFormats) {
        if (entry.format == format) {
            return &entry;
        }
    }
    // Null is a normal answer for formats that are valid for textures, such as kR32G32Sint,
    // kR11G11B10Float or kR10G10B10A2Unorm, so callers must test for it.
    return nullptr;
}

} // namespace platform::gpu
