#pragma once
// A frame read back on the render worker: the previous frame's finished target, as RGBA bytes.

#include "Source_Dx11/Graphic/PostEffect.h"
#include "Source_Dx11/Graphic/RenderTarget.h"
#include "Source_Dx11/Graphic/Texture.h"
#include "tests/Source_Dx11/Graphic/EngineStart.h"

#include <cstdint>
#include <vector>

struct FrameCapture {
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0, height = 0;

    // Render worker.
    void ReadPrevious() {
        struct Reader : EngineStart {
            using EngineStart::ReadPixels;
        };
        platform::gpu::Texture2D& texture = *GetPreviousFrameTarget()->GetTexture()->m_Texture;
        width = texture.Desc().width;
        height = texture.Desc().height;
        pixels = Reader::ReadPixels(texture);
    }
    // The pixel at a fraction of the width and the height.
    const std::uint8_t* At(float fx, float fy) const {
        const auto x = static_cast<std::uint32_t>(fx * static_cast<float>(width));
        const auto y = static_cast<std::uint32_t>(fy * static_cast<float>(height));
        return &pixels[(std::size_t{y} * width + x) * 4];
    }
    // Pixels of the rows between the fractions fy0 and fy1 (the whole width) that pass `test`.
    template <typename Test> int Count(float fy0, float fy1, Test test) const {
        int count = 0;
        const auto y1 = static_cast<std::uint32_t>(fy1 * static_cast<float>(height));
        for (auto y = static_cast<std::uint32_t>(fy0 * static_cast<float>(height)); y < y1; ++y) {
            for (std::uint32_t x = 0; x < width; ++x) {
                count += test(&pixels[(std::size_t{y} * width + x) * 4]) ? 1 : 0;
            }
        }
        return count;
    }
};
