#pragma once
// The characters' resident effect and motion tables of the sample data set: the attached effects
// (14210) and the body lean (14569).

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

// The block of resident file `id` when it is one of these tables.
std::optional<std::vector<std::uint8_t>> SampleCharaEffectTable(std::int32_t id);

} // namespace sampledata
