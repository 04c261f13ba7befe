#pragma once
// The cut-in and stage-intro data of the sample: the common intro file 10424 with its camera flight over
// stage 0 (a KAZ of kSampleIntroFrames frames that circles in from high behind the stage and ends behind
// the start point looking at the centre), and the title card's texts.

#include "tools/datakit/BinBlockWriter.h"

#include <cstdint>
#include <filesystem>

namespace datakit {
class FileNameTableWriter;
class SystemTextFileWriter;
} // namespace datakit

namespace sampledata {

inline constexpr std::int32_t kSampleIntroFile = 10424;
inline constexpr std::uint16_t kSampleIntroFrames = 240;

// The KAZ block (kind 4) of the intro flight.
datakit::Bytes SampleIntroBlock();
// The title card's texts of the sample mission (mission 0 on stage 0) and its help lines.
void AddSampleIntroTexts(datakit::SystemTextFileWriter& file);
bool WriteSampleCutin(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
