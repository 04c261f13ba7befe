/*
 * Draws the lens flare's sprites in code and returns them as one texture pack block.
 * SampleLensFlareBlock hands Sprite one alpha formula per image; Sprite samples it at each texel
 * and encodes the result as a DDS. Names and images grow side by side, and the order of the add
 * calls fixes the image index.
 */
#include "tools/sampledata/SampleLensFlare.h"

#include "Source_Dx11/Io/BinBlock.h"
#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/DdsWriter.h"
#include "tools/datakit/TexturePackWriter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace sampledata {
namespace {

constexpr std::uint32_t kSize = 32;

// An image whose alpha is `profile` of the texel's offset from the centre (-1..1 on both axes).
datakit::Bytes Sprite(const std::function<float(float, float)>& profile) {
    std::vector<std::uint8_t> texels(kSize * kSize * 4, 255);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            // The half texel samples centres, so column 0 gives -0.96875 and column 31 gives
            // 0.96875, symmetric about the middle.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            // Profiles may run past 0 and 1; the clamp turns a steep slope into a flat core with a
            // short soft edge.
            const float a = std::clamp(profile(dx, dy), 0.0f, 1.0f);
            texels[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    }
    return datakit::DdsFileBytes(datakit::RgbaDds(kSize, kSize, std::move(texels)));
}

float Radius(float dx, float dy) {
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

std::vector<std::uint8_t> SampleLensFlareBlock() {
    std::vector<std::string> names;
    std::vector<datakit::Bytes> images;
    const auto add = [&](const char* name, const std::function<float(float, float)>& profile) {
        names.emplace_back(name);
        images.push_back(Sprite(profile));
    };
    add("flare_glow", [](float x, float y) { return std::pow(1.0f - Radius(x, y), 2.0f); });
    add("flare_disc", [](float x, float y) { return (1.0f - Radius(x, y)) * 6.0f; });
    // Opaque at radius 0.8 and gone 0.125 to either side, at 0.675 and 0.925.
    add("flare_ring", [](float x, float y) { return 1.0f - std::abs(Radius(x, y) - 0.8f) * 8.0f; });
    add("flare_hexagon", [](float x, float y) {
        const float ax = std::abs(x), ay = std::abs(y);
        return (0.9f - std::max(ax * 0.866f + ay * 0.5f, ay)) * 8.0f;
    });
    add("flare_dot", [](float x, float y) { return (0.4f - Radius(x, y)) * 5.0f; });
    add("flare_streak", [](float x, float y) { return (1.0f - std::abs(x)) * (1.0f - std::abs(y) * 8.0f); });
    return datakit::PackBlock(Vyxlib::kBinTexturePack, {{names, datakit::TexturePack(images)}});
}

} // namespace sampledata
