#pragma once
// The files a sample stage's load asks for that no other part of the sample gives: hit-part files
// without parts for the characters the sample plays and places (each takes hits on its whole body, as
// it did without the file), and the fixed files and character-set files the load requests and releases
// but nothing reads yet, as placeholder blocks that grow with their readers.

#include "tools/datakit/FileNameTableWriter.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace sampledata {

// The characters whose hit-part files are empty.
std::span<const std::int32_t> SampleCharasWithoutHitParts();
// The stage's files that only stand in until their readers land.
std::span<const std::int32_t> SampleStagePlaceholderFiles();

bool WriteSampleStageFiles(const std::filesystem::path& gameData, datakit::FileNameTableWriter& names);

} // namespace sampledata
