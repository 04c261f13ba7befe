#pragma once
// The cut-in and stage-intro data of the sample: one cut-in table entry (below), the common intro file 10424 with its camera flight over
// stage 0 (a KAZ of kSampleIntroFrames frames that circles in from high behind the stage and ends behind
// the start point looking at the centre), stage 0's own flight for its model pack (as long, low along
// the water strip towards the flag first, ending where the common one ends), and the title card's texts.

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

// Entry 0 of the cut-in motion table (the performance 46), cut-in set file 10395: a body motion of
// kSampleTableCutinFrames frames on character 0's skeleton (the chest bows and straightens) and a
// camera motion of kSampleTableCutinCameraFrames frames swinging round the performer's front.
inline constexpr std::int32_t kSampleTableCutinFile = 10395;
inline constexpr std::int32_t kSampleTableCutinEvent = 46;
inline constexpr std::uint16_t kSampleTableCutinFrames = 120;
inline constexpr std::uint16_t kSampleTableCutinCameraFrames = 60;

// The cut-in background 9226: four models with their texture sets. Models 0 and 1 (team cut-ins) and 2
// and 3 (stage cut-ins) are each a backdrop box round the stage's centre, seen from inside, and a ring of
// upright bands; the stage pair is white and grey so the performer's tint shows.
inline constexpr std::int32_t kSampleCutinBackgroundFile = 9226;
datakit::Bytes SampleCutinBackgroundFile();

datakit::Bytes SampleTableCutinFile();
// The KAZ block (kind 4) of the intro flight.
datakit::Bytes SampleIntroBlock();
// Stage 0's own flight: the KAZ bytes of one camera motion.
inline constexpr const char* kSampleStage0FlightName = "st000_intro";
datakit::Bytes SampleStage0Flight();
// The title card's texts of the sample mission (mission 0 on stage 0) and its help lines.
void AddSampleIntroTexts(datakit::SystemTextFileWriter& file);
bool WriteSampleCutin(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
