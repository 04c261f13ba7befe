#pragma once
// The head-act table of the sample data set (14570): the fighters turn their heads toward what they
// look at.

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

// Degrees of the sample rows' turn limits, their cone, follow frames and look range (hundredths).
inline constexpr std::int32_t kSampleHeadTurnLimit = 90;
inline constexpr std::int32_t kSampleHeadCone = 80;
inline constexpr std::int32_t kSampleHeadFollowFrames = 10;
inline constexpr std::int32_t kSampleHeadLookRange = 1000;

// The block of resident file `id` when it is the head-act table.
std::optional<std::vector<std::uint8_t>> SampleFaceTable(std::int32_t id);

} // namespace sampledata
