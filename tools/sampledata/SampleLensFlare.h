#pragma once
// The lens flare's resident image pack (file 14385): the six sprites the flare's elements name by
// image index.

#include <cstdint>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSampleLensFlareFile = 14385;
inline constexpr std::int32_t kSampleLensFlareImages = 6;

// The file's block: one texture pack of the six images, white with alpha profiles (a soft glow, a
// disc, a ring, a hexagon, a small dot, a horizontal streak).
std::vector<std::uint8_t> SampleLensFlareBlock();

} // namespace sampledata
