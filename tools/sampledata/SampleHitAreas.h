#pragma once
// The sample pointer hit areas (file 14574): every screen's whole range of area numbers as list rows.

#include <cstdint>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSampleHitAreaFile = 14574;

// The resident file: a raw-data block whose data is the hit-area section.
std::vector<std::uint8_t> SampleHitAreaBlock();

} // namespace sampledata
