#pragma once
// The generated data set: every file the program reads at run time, made from code.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace sampledata {

// Writes <root>/GameData/...; false (with a message on standard error) on failure.
bool WriteSampleData(const std::filesystem::path& root);

// The block the data set holds for resident file `id` (the same bytes WriteSampleData writes).
std::vector<std::uint8_t> ResidentFileBlock(std::int32_t id);

// The system-text files of language 0..5 (another value gives English's) and the common one, as written.
std::vector<std::uint8_t> SampleLanguageTextFile(std::size_t language);
std::vector<std::uint8_t> SampleCommonTextFile();

} // namespace sampledata
