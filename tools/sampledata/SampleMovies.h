#pragma once
// The sample movies: the two logos, the endings, the promotion movie, the opening and the fourth movie
// of the volume table, each the moving colour bars with the frame number in blocks over a 440 Hz tone.

#include "tools/datakit/FileNameTableWriter.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace sampledata {

struct SampleMovie {
    std::int32_t id;
    const char* name; // below GameData/
    float seconds;
};
std::span<const SampleMovie> SampleMovies();

inline constexpr std::uint32_t kSampleMovieWidth = 1280;
inline constexpr std::uint32_t kSampleMovieHeight = 720;
inline constexpr float kSampleToneHertz = 440.0f;
inline constexpr std::int32_t kSampleMovieQuality = 16;

// Writes every sample movie below `gameData` and enters it in the table; false (with a message on
// standard error) on failure.
bool WriteSampleMovies(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
