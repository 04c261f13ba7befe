#pragma once
// The sample data of the player characters: character 0's event and break-reaction motions and the
// resident accessory mesh table (file 14386).

#include "tools/datakit/ActionDataWriter.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sampledata {

// Character 0's own motions of the break reaction (13, 46), the transformation (15, 7), the first
// secret art (15, 8), whose frame 30 asks for a costume break, the defeat (15, 17), the secret art
// (15, 33) and the pair finish (15, 38).
// The transformation's category-15 record names the camera motion "pl00_tenshin_cam", played over
// its first kSampleTransformCameraWindow frames; the pair finish's record plays it over its whole motion.
void AddSamplePlayerMotions(datakit::AnimInfoFile& file);
inline constexpr float kSampleTransformCameraWindow = 30.0f;
// The common motions' category-15 records of the transformation and the pair finish (no motion, no
// camera).
void AddSampleCommonEventRecords(datakit::AnimInfoFile& file);

// The raw content of a player file the samples hold, or none.
std::optional<std::vector<std::uint8_t>> SamplePlayerTable(std::int32_t id);

} // namespace sampledata
