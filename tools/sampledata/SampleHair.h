#pragma once
// The resident hair tables of the sample data (styles 14209, highlights 14208) with rows for the sample
// character's hair "pl00_hair" (hair files 1633 and 1483 are style 0).

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSampleHairStyles = 18;
inline constexpr std::uint8_t kSampleHairColours = 26;
inline constexpr std::uint8_t kSampleHairVariants = 3;

// The table's bytes for 14208 or 14209; none for other ids.
std::optional<std::vector<std::uint8_t>> SampleHairTable(std::int32_t id);

} // namespace sampledata
