#pragma once
// Stage 0's touch table (file 14015): a floor block and a wall block, gridded.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/FileNameTableWriter.h"

#include <cstdint>
#include <filesystem>

namespace sampledata {

inline constexpr std::int32_t kStageTouchFile = 14015;

// A 40 x 40 floor at y 0 in 16 quads over two parts, a 2 x 2 pit at (15, 15) cut as a hole, a ramp from
// y 0 at x 10 up to y 2 at x 20 over z -5..5.
datakit::Bytes StageFloorBlock();
// Four walls 3 high at x, z = +-20, facing inward.
datakit::Bytes StageWallBlock();
// The touch table file: "touch_yuka" the floor, "touch_kabe" the walls.
datakit::Bytes StageTouchFile();

// Names and writes the file below `gameData`; false (and a message) on failure.
bool WriteSampleStage(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
