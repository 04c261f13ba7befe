#pragma once
// The program's back buffer read back to the CPU (RGBA rows), and the two counts the frame tests compare.

#include "Source_Dx11/Graphic/ContextDx11.h"
#include "Source_Dx11/Graphic/DeviceDx11.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "platform/gpu/Context.h"
#include "platform/gpu/Device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace readback {

inline std::vector<std::uint8_t> ReadBackBuffer(std::uint32_t* width, std::uint32_t* height) {
    namespace gpu = platform::gpu;
    DeviceDx11* device = GetDeviceObject();
    gpu::Texture2D& texture = *GetBackBufferTarget()->m_Image.m_Texture;
    gpu::Texture2DDesc desc = texture.Desc();
    *width = desc.width;
    *height = desc.height;
    desc.usage = gpu::Usage::kStaging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = gpu::kCpuAccessRead;
    auto staging = device->m_Device->CreateTexture2D(desc);
    gpu::DeviceContext& context = *device->m_ImmediateContext;
    context.CopyResource(staging.get(), &texture);
    gpu::MappedSubresource mapped;
    std::vector<std::uint8_t> pixels;
    if (!staging || !context.Map(staging.get(), 0, gpu::MapType::kRead, &mapped)) {
        ADD_FAILURE() << "no read-back";
        return pixels;
    }
    for (std::uint32_t y = 0; y < desc.height; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(mapped.data) + static_cast<std::size_t>(y) * mapped.rowPitch;
        pixels.insert(pixels.end(), row, row + 4 * desc.width);
    }
    context.Unmap(staging.get(), 0);
    return pixels;
}

// Pixels brighter than near-black in any channel.
inline std::size_t LitPixels(const std::vector<std::uint8_t>& pixels) {
    std::size_t lit = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        lit += pixels[i] > 24 || pixels[i + 1] > 24 || pixels[i + 2] > 24 ? 1 : 0;
    }
    return lit;
}

inline std::size_t ChangedPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        changed += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
    }
    return changed;
}

// Pixels of the screen's middle (a third across, the upper three quarters down: where the followed
// leader and what it fights stand) whose colour moved by more than a quarter of the range.
inline std::size_t MovedMiddlePixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                     std::uint32_t width, std::uint32_t height) {
    std::size_t moved = 0;
    for (std::uint32_t y = height / 8; y < height * 7 / 8; ++y) {
        for (std::uint32_t x = width / 3; x < width * 2 / 3; ++x) {
            const std::size_t i = (std::size_t{y} * width + x) * 4;
            if (i + 2 >= a.size() || i + 2 >= b.size()) {
                return moved;
            }
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                d += std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            }
            moved += d > 192 ? 1 : 0;
        }
    }
    return moved;
}

// A grab for a person to look at, when VALKOR_SHOT_DIR names a folder (binary PPM, rows as read back).
inline void SaveShot(const char* name, const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                     std::uint32_t height) {
    const char* dir = std::getenv("VALKOR_SHOT_DIR");
    if (dir == nullptr || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return;
    }
    const std::string path = std::string(dir) + "/" + name + ".ppm";
    if (std::FILE* f = std::fopen(path.c_str(), "wb"); f != nullptr) {
        std::fprintf(f, "P6 %u %u 255\n", width, height);
        for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p) {
            std::fwrite(&rgba[p * 4], 1, 3, f);
        }
        std::fclose(f);
    }
}

// The finished frame read back and kept by SaveShot; nothing is read back without VALKOR_SHOT_DIR.
// Between frames.
inline void SaveFrameShot(const char* name) {
    if (std::getenv("VALKOR_SHOT_DIR") == nullptr) {
        return;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    const std::vector<std::uint8_t> pixels = ReadBackBuffer(&width, &height);
    SaveShot(name, pixels, width, height);
}

} // namespace readback
