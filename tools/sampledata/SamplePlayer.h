#pragma once
// The sample data of the player characters: the resident accessory mesh table (file 14386).

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

// The raw content of a player file the samples hold, or none.
std::optional<std::vector<std::uint8_t>> SamplePlayerTable(std::int32_t id);

} // namespace sampledata
