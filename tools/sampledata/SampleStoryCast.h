#pragma once
// The story characters' sample files: the shared story motion archive (file 10305, the sample
// character's walk, idle and wave), the story's motion table (file 14082) over it, and the second
// school-0 speaker's model under its own files; the three props (files 9348 to 9350).

#include "tools/sampledata/SampleCharacter.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datakit {
class FileNameTableWriter;
}

namespace sampledata {

inline constexpr std::int32_t kSampleStoryMotionFile = 10305;
// The story's motion numbers (each three phase records of the table).
inline constexpr std::int32_t kSampleStoryIdle = 0;
inline constexpr std::int32_t kSampleStoryWave = 1;
inline constexpr std::int32_t kSampleStoryWalk = 2;
// The senior student of school 0's chapter: the sample character's model under character 5's files.
inline constexpr std::int32_t kSampleStorySenior = 5;
// The three story props (files 9348 to 9350), one box model each under its prop's name.
inline constexpr std::int32_t kSampleStoryPropFile = 9348;

std::vector<std::uint8_t> SampleStoryMotionTable();
std::vector<SampleFileBytes> SampleStoryCastFiles();
std::vector<SampleFileBytes> SampleStoryPropFiles();
bool WriteSampleStoryCast(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
