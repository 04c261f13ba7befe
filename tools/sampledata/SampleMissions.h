#pragma once
// The sample mission blocks: story missions 0, 1, 40, 81, 82..85, 111..113 and 121 (the others empty), and
// empty blocks for the other categories.

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

// School 2's third mission: boss 95 alone on a stage of its own.
inline constexpr std::int32_t kBossMission = 113;

// The content of mission block `id` (14198..14202, before the resource block around it); none otherwise.
std::optional<std::vector<std::uint8_t>> SampleMissionBlock(std::int32_t id);

} // namespace sampledata
