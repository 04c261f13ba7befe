#pragma once
// The sample AI rule files: character 0 and the common enemies wait, close in, surround and attack,
// with a chained follow-up attack; the scout (72) goes by the fight's AI area, the boss by its phase.

#include "tools/datakit/AIFileWriter.h"

#include <cstdint>
#include <vector>

namespace sampledata {

// The group id of the sample stage's AI area (type 45, over the fight), which the scout's rules choose.
inline constexpr std::int16_t kSampleBrainAreaId = 1;

datakit::AIFileContent SampleAIContent(std::int32_t charaId);
std::vector<std::uint8_t> SampleAIFile(std::int32_t charaId);

// The sample stage's route graph: 2 m cells tiling the 40 x 40 floor, each linked to its four
// neighbours, the pit's cell at (15, 15) left out, so routes lead round the pit.
std::vector<std::uint8_t> SampleStageRouteBlock();

} // namespace sampledata
