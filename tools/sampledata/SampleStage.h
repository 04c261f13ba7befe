#pragma once
// Stage 0's files: its touch table (a floor, walls, a switch gate and a water strip, gridded), its stage
// file with two paths, its placement, the virtual room's obstacle file and the field objects' parameters.

#include "tools/datakit/BinBlockWriter.h"
#include "tools/datakit/FileNameTableWriter.h"

#include <cstdint>
#include <filesystem>

namespace sampledata {

inline constexpr std::int32_t kStageTouchFile = 14015;
inline constexpr std::int32_t kStageFile = 13722;
inline constexpr std::int32_t kStagePlacementFile = 13397;
// The boss mission's stage id: stage 0's field with a placement of its own.
inline constexpr std::int16_t kBossStage = 5;
inline constexpr std::int32_t kBossPlacementFile = kStagePlacementFile + kBossStage;
// The story event's stage: stage 0's field with a placement of its own, whose event area ahead of the
// start plays the sample's mission event.
inline constexpr std::int16_t kEventStage = 6;
inline constexpr std::int32_t kEventPlacementFile = kStagePlacementFile + kEventStage;
// School 2's second mission: stage 0's field with a placement of its own, the yard's enemies with a ring
// of dancers and the boss all brought in as play begins.
inline constexpr std::int16_t kYardStage = 7;
inline constexpr std::int32_t kYardPlacementFile = kStagePlacementFile + kYardStage;
inline constexpr std::int32_t kObstacleFile = 10549;
inline constexpr std::int32_t kGimmickParamFile = 14089;
// Stage 0's route graph: its resource file (3866 + its stage table entry 0) + 10546.
inline constexpr std::int32_t kStageRouteFile = 14412;
inline constexpr std::int32_t kRouteGraphSection = 5;

// A 40 x 40 floor at y 0 in 16 quads over two parts, a 2 x 2 pit at (15, 15) cut as a hole, a ramp from
// y 0 at x 10 up to y 2 at x 20 over z -5..5.
datakit::Bytes StageFloorBlock();
// Four walls 3 high at x, z = +-20, facing inward.
datakit::Bytes StageWallBlock();
// A gate across x = 0 (switch node 0) and a water strip at y -0.5 over x -20..-10.
datakit::Bytes StageSwitchBlock();
datakit::Bytes StageWaterBlock();
// The touch table file: "touch_yuka" the floor, "touch_kabe" the walls, "touch_switch", "touch_water".
datakit::Bytes StageTouchFile();
// Stage file C: an event area and two paths.
datakit::Bytes StageFile();
// Enemies of kinds 70 and 83 and a group of 70s in area 0, a crate, a goal area.
datakit::Bytes StagePlacementFile();
// The boss stage's placement: the boss alone, brought in as play begins.
datakit::Bytes BossPlacementFile();
// The event stage's placement: one soldier far off, the story event's area ahead of the start.
datakit::Bytes EventPlacementFile();
// Mission 112's placement.
datakit::Bytes YardPlacementFile();
datakit::Bytes ObstacleFile();
// A crate, a breakable that breaks late and a drum that blows up.
datakit::Bytes GimmickParamFile();
// The route-graph file: a data file whose block holds the graph of SampleStageRouteBlock as the first
// entry of its section 5.
datakit::Bytes StageRouteFile();

// Names and writes the file below `gameData`; false (and a message) on failure.
bool WriteSampleStage(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
