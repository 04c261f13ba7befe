#pragma once
// The effect files the scenes load: the stage's lists 14090 (with a swap model-id list; the stage
// names it as its own swap file) and 15051, the story's 14163, and the result screen's 14164. Each
// holds the sample effects and their four images.

#include "tools/datakit/FileNameTableWriter.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace sampledata {

inline constexpr std::int32_t kSampleEffectFile = 14090;
inline constexpr std::int32_t kSampleEffectFile2 = 15051;
inline constexpr std::int32_t kSampleResultEffectFile = 14164;
inline constexpr std::int32_t kSampleStoryEffectFile = 14163;

// The file's bytes; nullopt for an id that is not an effect file.
std::optional<std::vector<std::uint8_t>> SampleEffectFileBlock(std::int32_t id);
bool WriteSampleEffectFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
