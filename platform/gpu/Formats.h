#pragma once
// Pixel and vertex formats, numbered as DXGI numbers them so that format values read from data files
// and tables can be cast straight to Format.

#include <cstddef>
#include <cstdint>

namespace platform::gpu {

enum class Format : std::uint32_t {
    kUnknown = 0,
    kR32G32B32A32Typeless = 1,
    kR32G32B32A32Float = 2,
    kR32G32B32A32Uint = 3,
    kR32G32B32A32Sint = 4,
    kR32G32B32Typeless = 5,
    kR32G32B32Float = 6,
    kR32G32B32Uint = 7,
    kR32G32B32Sint = 8,
    kR16G16B16A16Typeless = 9,
    kR16G16B16A16Float = 10,
    kR16G16B16A16Unorm = 11,
    kR16G16B16A16Uint = 12,
    kR16G16B16A16Snorm = 13,
    kR16G16B16A16Sint = 14,
    kR32G32Typeless = 15,
    kR32G32Float = 16,
    kR32G32Uint = 17,
    kR32G32Sint = 18,
    kR10G10B10A2Typeless = 23,
    kR10G10B10A2Unorm = 24,
    kR10G10B10A2Uint = 25,
    kR11G11B10Float = 26,
    kR8G8B8A8Typeless = 27,
    kR8G8B8A8Unorm = 28,
    kR8G8B8A8UnormSrgb = 29,
    kR8G8B8A8Uint = 30,
    kR8G8B8A8Snorm = 31,
    kR8G8B8A8Sint = 32,
    kR16G16Typeless = 33,
    kR16G16Float = 34,
    kR16G16Unorm = 35,
    kR16G16Uint = 36,
    kR16G16Snorm = 37,
    kR16G16Sint = 38,
    kR32Typeless = 39,
    kD32Float = 40,
    kR32Float = 41,
    kR32Uint = 42,
    kR32Sint = 43,
    kR24G8Typeless = 44,
    kD24UnormS8Uint = 45,
    kR24UnormX8Typeless = 46,
    kX24TypelessG8Uint = 47,
    kR8G8Typeless = 48,
    kR8G8Unorm = 49,
    kR8G8Uint = 50,
    kR8G8Snorm = 51,
    kR8G8Sint = 52,
    kR16Typeless = 53,
    kR16Float = 54,
    kD16Unorm = 55,
    kR16Unorm = 56,
    kR16Uint = 57,
    kR16Snorm = 58,
    kR16Sint = 59,
    kR8Typeless = 60,
    kR8Unorm = 61,
    kR8Uint = 62,
    kR8Snorm = 63,
    kR8Sint = 64,
    kA8Unorm = 65,
    kBC1Typeless = 70,
    kBC1Unorm = 71,
    kBC1UnormSrgb = 72,
    kBC2Typeless = 73,
    kBC2Unorm = 74,
    kBC2UnormSrgb = 75,
    kBC3Typeless = 76,
    kBC3Unorm = 77,
    kBC3UnormSrgb = 78,
    kBC4Typeless = 79,
    kBC4Unorm = 80,
    kBC4Snorm = 81,
    kBC5Typeless = 82,
    kBC5Unorm = 83,
    kBC5Snorm = 84,
    kB8G8R8A8Unorm = 87,
    kB8G8R8X8Unorm = 88,
    kB8G8R8A8Typeless = 90,
    kB8G8R8A8UnormSrgb = 91,
    kB8G8R8X8Typeless = 92,
    kB8G8R8X8UnormSrgb = 93,
    kBC6HTypeless = 94,
    kBC6HUf16 = 95,
    kBC6HSf16 = 96,
    kBC7Typeless = 97,
    kBC7Unorm = 98,
    kBC7UnormSrgb = 99,
};

// False for numbers this layer cannot create resources or views of.
bool IsSupportedFormat(Format format);
// Block-compressed formats store 4 x 4 texel blocks.
bool IsBlockCompressed(Format format);
bool IsDepthFormat(Format format);
// Bytes of one texel, or of one 4 x 4 block for block-compressed formats; 0 when unsupported.
std::uint32_t FormatElementBytes(Format format);
// Bytes of one row of texels (of blocks for block-compressed formats) of a level `width` wide.
std::uint32_t RowPitch(Format format, std::uint32_t width);
// Bytes of one level of width x height texels, rows packed at RowPitch.
std::size_t LevelSize(Format format, std::uint32_t width, std::uint32_t height);

} // namespace platform::gpu
