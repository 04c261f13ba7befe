#pragma once
// The sample AI rule files: character 0 and the common enemies of kinds 70 and 83 wait, close in,
// surround and attack, with a chained follow-up attack.

#include "tools/datakit/AIFileWriter.h"

#include <cstdint>
#include <vector>

namespace sampledata {

datakit::AIFileContent SampleAIContent(std::int32_t charaId);
std::vector<std::uint8_t> SampleAIFile(std::int32_t charaId);

} // namespace sampledata
