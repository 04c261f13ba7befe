#pragma once
// The sample mission blocks: story missions 0, 1, 40, 81 and 82..85 (the others empty), and empty blocks
// for the other categories.

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

// The content of mission block `id` (14198..14202, before the resource block around it); none otherwise.
std::optional<std::vector<std::uint8_t>> SampleMissionBlock(std::int32_t id);

} // namespace sampledata
