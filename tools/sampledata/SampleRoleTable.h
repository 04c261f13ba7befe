#pragma once
// The sample weapon table (file 10547) of the playable roles.

#include <cstdint>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSampleRoleTableFile = 10547;

// Character 0 hangs weapon 0 on "hand_R" and weapon 1 on "hand_L"; the rest of the table is empty.
std::vector<std::uint8_t> SampleRoleTable();

} // namespace sampledata
