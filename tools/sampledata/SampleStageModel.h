#pragma once
// Stage 0's model pack: what the player sees of the touch table's floor, pit, ramp, walls and water,
// plus a flag that waves on a looping motion, a backdrop that stays put and the stage's intro flight.

#include "tools/datakit/BinBlockWriter.h"

#include <cstdint>

namespace sampledata {

inline constexpr std::int32_t kStageModelFile = 9177;
// The floor's checker cells, in units; the pit takes the cell at (14, 14).
inline constexpr float kStageFloorCell = 2.0f;

datakit::Bytes StageModelFile();

} // namespace sampledata
