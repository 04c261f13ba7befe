#pragma once
// The flag battle's flag, file 9299: a pole with a cloth of eight bones on a chain of twelve joints, and
// four counter meshes on the pole that the capture counter shows one by one.

#include "tools/datakit/FileNameTableWriter.h"

#include <filesystem>

namespace sampledata {

inline constexpr std::int32_t kFlagModelFile = 9299;
inline constexpr std::int32_t kFlagJoints = 12;
inline constexpr std::int32_t kFlagCounterMeshes = 4;

bool WriteSampleFlag(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
