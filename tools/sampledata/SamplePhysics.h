#pragma once
// Character 0's physics in the sample data: five costume categories (costume 0 in category 0), bust
// records for every costume, and category 0's chains: six four-joint skirt strands round "hips" that
// keep their spacing, with the two thigh capsules; hair 0's tail; costume 0's bust.

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSamplePhysicsCategories = 5;
// Hair 0's chain: a five-joint tail with the head's sphere.
inline constexpr std::int32_t kSampleHairShakeFile = 10894;
inline constexpr std::int32_t kSampleHairCollisionFile = 12139;
// Costume 0's bust chain (its spring points).
inline constexpr std::int32_t kSampleBustShakeFile = 11044;
inline constexpr std::int32_t kSampleBustCollisionFile = 12289;

// The chains of the members' sets beside character 0's own: each one's hairstyle and costume carry
// character 0's hair and bust chains; a default accessory has an empty chain. Every id SamplePhysicsFile
// answers for them.
std::vector<std::int32_t> SampleMemberPhysicsFiles();

// The resident block of a physics file the start-up loader reads, or nothing for another id.
std::optional<std::vector<std::uint8_t>> SamplePhysicsFile(std::int32_t id);

} // namespace sampledata
